// The coastline output-format choice: the eight formats a coastline can be
// saved in, with an optional distance for extra points of the XYZ format,
// and the rule that only shapefile sources can be saved as a shapefile. The
// variables the caller presets and reads back, the control values the
// dialog keeps between showings, and the OK step, widget-free. The dialog
// (coast_format_dialog.h) works on one ChooseFormatState owned by the
// program.
//
//     s.chooseFormatCoastType = coastType;
//     if (dialog.exec() == QDialog::Accepted) use(s.chosenCoastFormat, ...);
#pragma once

#include "foundation/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace marvik::litora {

inline constexpr int coastFormatCount = 8;
inline constexpr int coastFormatXyzItem = 6;
inline constexpr int coastFormatShapeItem = 7;

// The items of the format group, in order.
inline constexpr std::array<const char*, coastFormatCount> coastFormatItems = {
    "MARVIK VCT00 ASCII Vector Format",
    "GMT/ASCII Coast Format",
    "ARC/INFO Ungenerate Format",
    "MATLAB Coastline Format",
    "SPLUS  Coastline Format",
    "MAPGEN  Coastline Format",
    "XYZ (x,y,zero) Space Delimited Format",
    "ESRI ShapeFile Format",
};

struct ChooseFormatState {
    // Set by the caller before showing: the map's coastline source.
    std::uint8_t chooseFormatCoastType = 0;

    // Results, changed only by an accepted OK.
    TdataFormat chosenCoastFormat = dfNONE;
    std::int32_t chosenInterpDistance = -1;  // metres between extra XYZ points; -1 none
    std::string chosenCoastDelim;            // text between longitude and latitude
    std::string chosenSegmentMarker;         // line that starts each segment

    // The controls, kept from one showing to the next.
    int selectedItem = -1;  // none when first shown
    bool interpTicked = false;
    std::string interpText;

    // The controls as the user leaves them, for the next showing.
    void keep_controls(int item, bool ticked, std::string text)
    {
        selectedItem = item;
        interpTicked = ticked;
        interpText = std::move(text);
    }
};

// The XYZ distance controls show for the item whose text names XYZ.
bool coast_format_xyz_visible(int item);

// OK with the controls' values in `s`. True when the dialog closes with the
// results set. False, after its message, when no format is chosen ("Stop!
// Choose Output Format!"), when the shapefile format is asked for a source
// that is not a shapefile set (GSHHS 5 or imported shapefiles 10), or when
// the ticked distance is not a whole number ("Coast Output Format ERROR").
// The results keep their earlier values then, except the distance, which
// is -1 from the start of every OK.
bool choose_format_ok(ChooseFormatState& s);

// The save dialog's default extension and filter of a format.
struct CoastFormatFile {
    const char* extension;  // with the dot
    const char* filter;
};
CoastFormatFile coast_format_file(TdataFormat format);

}  // namespace marvik::litora
