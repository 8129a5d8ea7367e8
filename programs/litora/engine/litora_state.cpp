/*
 * Turns start parameters into a checked map area, keeps the one-time coastline hint, and builds
 * the status text and save path. Parsing fills a fresh result and stops at the first bad limit, so
 * what was read earlier stays beside the error text. The format dialog's choices reach the export
 * settings only through an explicit copy.
 */
#include "programs/litora/engine/litora_state.h"

#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/system.h"

namespace marvik::litora {

namespace {

constexpr std::int32_t deg90 = 90000000;
constexpr std::int32_t deg180 = 180000000;
constexpr std::int32_t deg360 = 360000000;

// Blanks around the number are tolerated, but the message quotes the text as given; on success
// `error` is left alone.
bool read_int(const std::string& text, std::int32_t& out, std::string& error)
{
    if (parse_int(trim(text), out)) return true;
    error = "'" + text + "' is not a valid integer value";
    return false;
}

}  // namespace

LitoraCommandLine read_command_line(const std::vector<std::string>& params)
{
    LitoraCommandLine c;
    c.paramCount = params.size();
    if (!c.used()) return c;
    c.outFolder = params[0];
    c.outFile = params[1];
    std::int32_t v[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!read_int(params[static_cast<std::size_t>(2 + i)], v[i], c.error)) return c;
    // Case matters: "true" or "1" gives the other frame.
    const bool zero360 = params[6] == "True";
    // An area the map cannot show is refused rather than drawn as nonsense.
    if (v[0] > deg90 || v[1] < -deg90 || v[0] <= v[1] || v[2] < -deg180 || v[3] > deg360 || v[2] >= v[3]) {
        // Left must be below right, so 350000000 to 10000000 is refused, while the same strip
        // passes as -10000000 to 10000000.
        c.error = "Not an area on the globe (top, bottom, left, right in micro-degrees): " + format_int(v[0]) + " " +
                  format_int(v[1]) + " " + format_int(v[2]) + " " + format_int(v[3]);
        return c;
    }
    c.area.style = lsNONE;
    c.area.top = v[0];
    c.area.bottom = v[1];
    c.area.left = v[2];
    c.area.right = v[3];
    c.area.zero360 = zero360;
    // Set before the divisor is read: a bad divisor leaves an error beside a usable area, so test
    // this flag, not `error`.
    c.areaRead = true;
    if (params.size() >= 8) {
        std::int32_t d = 1;
        if (read_int(params[7], d, c.error)) c.divisor = d;
    }
    return c;
}

bool LitoraState::take_coast_hint(int coastType)
{
    // A plot with a coastline returns here without using up the hint.
    if (coastType != 0 || !showCoastHint) return false;
    showCoastHint = false;
    return true;
}

void LitoraState::take_format_choice()
{
    exportState.exportFormat = format.chosenCoastFormat;
    exportState.exportInterpDist = format.chosenInterpDistance;
    exportState.exportDelimiter = format.chosenCoastDelim;
    exportState.exportSeparator = format.chosenSegmentMarker;
}

std::string coast_status_text(int coastType, int coastResolution)
{
    std::string name;
    switch (coastType) {
    case 0: name = "No Coastline"; break;
    case 1: name = "Tessels World Coastline"; break;
    case 2: name = "World Vector Shoreline"; break;
    case 3: name = "NOS U.S. Coastline"; break;
    case 5: name = "GSHHS Shapefile Shorelines"; break;
    case 10: name = "Imported Shape File Shorelines"; break;
    case 11:
    case 12: name = "Imported ASCII Coastline"; break;
    case 13: name = "GMT/ASCII Coast Coastline"; break;
    case 14: name = "ARC/INFO Ungenerate Coastline"; break;
    case 15: name = "MATLAB Coastline"; break;
    case 16: name = "SPLUS Coastline"; break;
    case 17: name = "MAPGEN Coastline"; break;
    default: name = "Imported Coastline"; break;
    }
    // Stays null for a code without a resolution name; the status is then the coastline's name
    // alone.
    const char* res = nullptr;
    switch (coastResolution) {
    case 1: res = "Full Resolution"; break;
    case 2: res = "High Resolution"; break;
    case 3: res = "Medium-High Resolution"; break;
    case 5: res = "Medium Resolution"; break;
    case 7: res = "Medium-Low Resolution"; break;
    case 11: res = "Low Resolution"; break;
    case 13: res = "Crude Resolution"; break;
    default: break;
    }
    return res ? name + "  " + res : name;
}

std::string save_path_with_extension(const std::string& chosen, const std::string& extension)
{
    // With ".dat", "maps.v2/coast" becomes "maps.v2/coast.dat", while "coast.txt" is kept.
    return extract_name(chosen).find('.') == std::string::npos ? chosen + extension : chosen;
}

}  // namespace marvik::litora
