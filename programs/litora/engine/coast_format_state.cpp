/*
 * Checks the stored control values and turns them into the settings of an export, and gives each
 * format its file extension and dialog filter. The item selects a format from a table, and
 * coast_text_layout() supplies the delimiter, segment marker and extension belonging to it. The
 * shapefile extension is set here instead.
 */
#include "programs/litora/engine/coast_format_state.h"

#include "formats/coast/coast_text_writer.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"

#include <cstring>

namespace marvik::litora {

namespace {

// The format each item chooses; the delimiter and segment marker are those
// of the format's text layout.
constexpr std::array<TdataFormat, coastFormatCount> itemFormats = {
    dfA00, dfCST_GMTASC, dfCST_UNGEN, dfCST_MATLAB, dfCST_SPLUS, dfCST_MAPGEN, dfXYA, dfSHPT_ARC,
};

}  // namespace

// Tests the range before indexing, so -1 gives false; matching on the text ties the result to the
// item's wording.
bool coast_format_xyz_visible(int item)
{
    return item >= 0 && item < coastFormatCount && std::strstr(coastFormatItems[item], "XYZ") != nullptr;
}

bool choose_format_ok(ChooseFormatState& s)
{
    // Reset before any check, so that no distance from an earlier OK survives into a refused one
    // or into another format.
    s.chosenInterpDistance = -1;
    const int item = s.selectedItem;
    if (item < 0 || item >= coastFormatCount) {
        beep();
        warning_box("Stop! Choose Output Format!");
        return false;
    }
    // The source type matters for item 7 alone; the other items skip this test.
    if (item == coastFormatShapeItem && s.chooseFormatCoastType != 5 && s.chooseFormatCoastType != 10) {
        beep();
        plain_box("Sorry, only GSHHS and Imported Shape File coasts can be exported to shapefiles at this time.");
        return false;
    }
    if (item == coastFormatXyzItem) {
        if (s.interpTicked) {
            std::int32_t metres = 0;
            if (!parse_int(s.interpText, metres)) {
                beep();
                error_box("Coast Output Format ERROR\n'" + s.interpText + "' is not a valid integer value");
                return false;
            }
            // Reached only after a successful parse: a ticked "250" stores 250, while an unticked
            // box keeps -1.
            s.chosenInterpDistance = metres;
        }
        s.chosenCoastFormat = dfXYA;
        return true;
    }
    // The XYZ item has returned above: it keeps the delimiter and marker,
    // which its writer uses neither of.
    s.chosenCoastFormat = itemFormats[static_cast<std::size_t>(item)];
    // Looked up from the format just stored, so delimiter and marker always match it.
    const CoastTextLayout layout = coast_text_layout(s.chosenCoastFormat);
    s.chosenCoastDelim = layout.delimiter;
    s.chosenSegmentMarker = layout.separator;
    return true;
}

CoastFormatFile coast_format_file(TdataFormat format)
{
    // The pointer is passed on to the caller, so the layout's extension must point to text that
    // outlasts this call.
    const char* extension = coast_text_layout(format).extension;
    switch (format) {
    case dfA00: return {extension, "VCT00 ASCII Format (*.a00)"};
    case dfCST_GMTASC: return {extension, "GMT ASCII Coast File (*.dat)"};
    case dfCST_UNGEN: return {extension, "ArcInfo Ungenerate File (*.gen)"};
    case dfCST_MATLAB: return {extension, "Matlab ASCII Coast File (*.dat)"};
    case dfCST_SPLUS: return {extension, "Splus ASCII Coast File (*.dat)"};
    case dfCST_MAPGEN: return {extension, "Mapgen ASCII Coast File (*.dat)"};
    case dfXYA: return {extension, "ASCII Space Delimited XYZ File (*.xyz)"};
    case dfSHPT_ARC: return {".shp", "ESRI PolyLine Shapefile (*.shp)"};
    // Formats not listed, such as dfNONE, get empty texts rather than null pointers.
    default: return {"", ""};
    }
}

}  // namespace marvik::litora
