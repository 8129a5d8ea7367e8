/*
 * Turns the stored control values into the settings of an export, and gives each format its file
 * extension and dialog filter. choose_format_ok() checks the item, then the coastline source, then
 * the distance, and reports the first problem in a message box. Formats other than XYZ take their
 * results from a table indexed by item.
 */
#include "programs/litora/coast_format_state.h"

#include "foundation/numtext.h"
#include "foundation/prompts.h"

#include <cstring>

namespace marvik::litora {

namespace {

// One row per item, in the order of coastFormatItems; a row out of place would give an item
// another format's results.
struct FormatItem {
    TdataFormat format;
    const char* delim;
    const char* marker;
};

// What OK sets for items 0..5 and 7; the XYZ item keeps the delimiter and
// marker (its writer uses neither).
constexpr std::array<FormatItem, coastFormatCount> itemResults = {{
    {dfA00, "", ""},
    {dfCST_GMTASC, "\t", ">"},
    {dfCST_UNGEN, ",", ""},
    {dfCST_MATLAB, "\t", "nan nan"},
    {dfCST_SPLUS, "\t", "NA NA"},
    {dfCST_MAPGEN, "\t", "# -b"},
    {dfXYA, "", ""},
    {dfSHPT_ARC, "", ""},
}};

}  // namespace

// The range test comes before the lookup, so -1 for no choice gives false. Of the present texts
// only item 6 contains "XYZ".
bool coast_format_xyz_visible(int item)
{
    return item >= 0 && item < coastFormatCount && std::strstr(coastFormatItems[item], "XYZ") != nullptr;
}

bool choose_format_ok(ChooseFormatState& s)
{
    s.chosenInterpDistance = -1;
    const int item = s.selectedItem;
    if (item < 0 || item >= coastFormatCount) {
        beep();
        warning_box("Stop! Choose Output Format!");
        return false;
    }
    // With item 7, source type 5 or 10 passes, while type 3 is refused.
    if (item == coastFormatShapeItem && s.chooseFormatCoastType != 5 && s.chooseFormatCoastType != 10) {
        beep();
        plain_box("Sorry, only GSHHS and Imported Shape File coasts can be exported to shapefiles at this time.");
        return false;
    }
    if (item == coastFormatXyzItem) {
        // The text is parsed only when ticked: "500" gives 500, and an unticked box leaves -1
        // whatever the text says.
        if (s.interpTicked) {
            std::int32_t metres = 0;
            if (!parse_int(s.interpText, metres)) {
                beep();
                error_box("Coast Output Format ERROR\n'" + s.interpText + "' is not a valid integer value");
                return false;
            }
            s.chosenInterpDistance = metres;
        }
        s.chosenCoastFormat = dfXYA;
        return true;
    }
    // Item 2, for example, yields dfCST_UNGEN with a comma as delimiter and an empty marker.
    const FormatItem& r = itemResults[static_cast<std::size_t>(item)];
    s.chosenCoastFormat = r.format;
    s.chosenCoastDelim = r.delim;
    s.chosenSegmentMarker = r.marker;
    return true;
}

CoastFormatFile coast_format_file(TdataFormat format)
{
    switch (format) {
    case dfA00: return {".a00", "VCT00 ASCII Format (*.a00)"};
    case dfCST_GMTASC: return {".dat", "GMT ASCII Coast File (*.dat)"};
    case dfCST_UNGEN: return {".gen", "ArcInfo Ungenerate File (*.gen)"};
    case dfCST_MATLAB: return {".dat", "Matlab ASCII Coast File (*.dat)"};
    case dfCST_SPLUS: return {".dat", "Splus ASCII Coast File (*.dat)"};
    case dfCST_MAPGEN: return {".dat", "Mapgen ASCII Coast File (*.dat)"};
    case dfXYA: return {".xyz", "ASCII Space Delimited XYZ File (*.xyz)"};
    case dfSHPT_ARC: return {".shp", "ESRI PolyLine Shapefile (*.shp)"};
    default: return {"", ""};
    }
}

}  // namespace marvik::litora
