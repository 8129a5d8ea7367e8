// Litora's coastline export on the command line: `coast-export` saves the
// coastline of a source inside a view through the program's own exporters,
// as Save As does, never asking anything.
#include "probe.h"
#include "probe_quiet.h"
#include "probe_render.h"

#include "foundation/numtext.h"
#include "foundation/system.h"
#include "formats/coast/ascii_coast.h"
#include "mapwindow/core/coast/coast_layers.h"
#include "programs/litora/engine/coast_format_state.h"
#include "programs/litora/engine/save_coast.h"

#include <filesystem>

namespace marvik::probe {
namespace {

// Has to stay above coastExport: both are initialised at start-up in the order they are written,
// and the registration uses this string.
const std::string usage =
    "coast-export --view T,B,L,R[,360] --format a00|gmt|matlab|splus|mapgen|gen|xyz|shp --out PATH "
    "[--b00 FILE DIVISOR | --shp FILE... | --gshhs DIR | --ascii FILE] [--interp METRES]";

struct FormatName {
    const char* name;
    int item;  // of the format dialog
};
// The item numbers follow the dialog, not the order in the usage text; chosen_format hands the
// number over as the selected item.
constexpr FormatName formatNames[] = {{"a00", 0},   {"gmt", 1},    {"gen", 2}, {"matlab", 3},
                                      {"splus", 4}, {"mapgen", 5}, {"xyz", 6}, {"shp", 7}};

std::string with_slash(std::string folder)
{
    // An empty folder stays empty; adding a slash would turn it into the root directory.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool is_dir(const std::string& path)
{
    // With the error code a missing or unreadable path gives false where the other overload would
    // throw.
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// What the command line asks for: the view, the output and one source.
struct ExportRequest {
    // An empty string stands for an option that was not given, and use_source picks the source by
    // testing for it.
    std::string view, format, outPath, b00, gshhs, ascii, interp;
    std::int32_t divisor = 1;
    std::vector<std::string> shp;
    int formatItem = -1;
};

ExportRequest parse_request(const Args& a)
{
    ExportRequest r;
    int sources = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Looks k places past the option without moving i; each branch then advances i by the
        // number of values it used. For "--b00 FILE 2", value(1) is FILE, value(2) is 2 and i
        // moves by 2.
        auto value = [&](std::size_t k) -> const std::string& {
            if (i + k >= a.size()) throw ProbeRefused("usage: marvik-probe " + usage);
            return a[i + k];
        };
        if (a[i] == "--view") {
            r.view = value(1);
            ++i;
        } else if (a[i] == "--format") {
            r.format = value(1);
            ++i;
        } else if (a[i] == "--out") {
            r.outPath = value(1);
            ++i;
        } else if (a[i] == "--interp") {
            r.interp = value(1);
            ++i;
        } else if (a[i] == "--b00") {
            r.b00 = value(1);
            if (!parse_int(value(2), r.divisor) || r.divisor < 1)
                throw ProbeRefused("--b00: the divisor is not a positive whole number: '" + value(2) + "'");
            i += 2;
            ++sources;
        } else if (a[i] == "--gshhs") {
            r.gshhs = value(1);
            ++i;
            ++sources;
        } else if (a[i] == "--ascii") {
            r.ascii = value(1);
            ++i;
            ++sources;
        } else if (a[i] == "--shp") {
            while (i + 1 < a.size() && a[i + 1].rfind("--", 0) != 0) r.shp.push_back(a[++i]);
            // The list runs up to the next argument that begins with "--" or to the end, so "--shp
            // a.shp b.shp --out x" takes two files. Both belong to one source; a second --shp adds
            // to the same list but counts as another source and is refused below.
            if (r.shp.empty()) throw ProbeRefused("--shp: no shapefile given");
            ++sources;
        } else {
            throw ProbeRefused("unknown option " + a[i] + "; usage: marvik-probe " + usage);
        }
    }
    if (r.view.empty() || r.format.empty() || r.outPath.empty()) throw ProbeRefused("usage: marvik-probe " + usage);
    // No source at all is accepted; use_source then leaves the coastline type that MapState starts
    // with.
    if (sources > 1) throw ProbeRefused("give one coastline source; usage: marvik-probe " + usage);
    for (const FormatName& f : formatNames)
        if (r.format == f.name) r.formatItem = f.item;
    // Names are compared exactly, so "SHP" finds no entry, formatItem stays -1 and the request is
    // refused here.
    if (r.formatItem < 0) throw ProbeRefused("unknown format '" + r.format + "'; usage: marvik-probe " + usage);
    return r;
}

// The GSHHS source: the folder holding GSHHS_shp and WDBII_shp, or
// GSHHS_shp itself; the set is chosen for the view as the map does.
void use_gshhs(const std::string& gshhs, MapState& map, CoastLayers& layers)
{
    const std::string root = with_slash(gshhs);
    // Decides which of the two folders was named. For "/data" holding GSHHS_shp the sets are
    // /data/GSHHS_shp/ and /data/WDBII_shp/. For "/data/GSHHS_shp" itself that folder is used as
    // it is, and WDBII_shp is looked for beside it: the final slash is cut off first so that
    // extract_dir yields the parent. The name is not empty here, because use_source tests for
    // that, so there is a slash to cut.
    const bool holdsSets = is_dir(root + "GSHHS_shp");
    layers.gshhs.gshhsFolder = holdsSets ? root + "GSHHS_shp/" : root;
    layers.gshhs.wdb2Folder = holdsSets ? root + "WDBII_shp/"
                                        : extract_dir(root.substr(0, root.size() - 1)) + "WDBII_shp/";
    // Type 5 asks for GSHHS. Resolving may change it, and any other value afterwards is taken to
    // mean that no set was found, which is refused so that the export does not quietly use a
    // different coastline.
    map.coastType = 5;
    QuietPrompts quiet;
    resolve_coast_for_view(map, layers, 800, 600);
    if (map.coastType != 5)
        throw ProbeRefused("no GSHHS set in " + gshhs + (quiet.messages.empty() ? "" : "\n" + quiet.all()));
}

// The map's coastline as the request names it.
void use_source(const ExportRequest& r, MapState& map, CoastLayers& layers)
{
    // At most one branch applies, as parse_request has refused a second source. Each sets the
    // coastline type along with the layer or map fields that go with it, and the type must be in
    // place before chosen_format copies it.
    if (!r.b00.empty()) {
        map.coastType = 4;
        layers.coastFile = r.b00;
        layers.coastResolution = static_cast<std::int16_t>(r.divisor);
    } else if (!r.shp.empty()) {
        map.coastType = 10;
        map.coastFileList = r.shp;
    } else if (!r.ascii.empty()) {
        QuietPrompts quiet;
        const AsciiExamination ex = examine_ascii_coast(r.ascii, "");
        // The dialect found by the examination serves directly as the coastline type, and the
        // delimiter found with it is kept for reading the file.
        map.coastType = ex.dialect;
        layers.coastFile = r.ascii;
        layers.coastAsciiDelim = ex.delim;
    } else if (!r.gshhs.empty()) {
        use_gshhs(r.gshhs, map, layers);
    }
}

// The format dialog's answer for the request, refused as the dialog refuses.
litora::ExportState chosen_format(const ExportRequest& r, const MapState& map)
{
    // Fills in what a user would have chosen, lets the dialog's own OK handler check it, and
    // copies the chosen values into the export state. The interpolation text is passed on
    // unparsed, so judging it is left to that handler; the box counts as ticked whenever --interp
    // has a value.
    litora::ChooseFormatState choice;
    choice.chooseFormatCoastType = map.coastType;
    choice.selectedItem = r.formatItem;
    choice.interpTicked = !r.interp.empty();
    choice.interpText = r.interp;
    {
        // Confined to this block so that it is gone before the command sets up its own prompts for
        // the save.
        QuietPrompts quiet;
        if (!litora::choose_format_ok(choice)) throw ProbeRefused(quiet.all());
    }
    litora::ExportState ex;
    ex.exportFormat = choice.chosenCoastFormat;
    ex.exportInterpDist = choice.chosenInterpDistance;
    ex.exportDelimiter = choice.chosenCoastDelim;
    ex.exportSeparator = choice.chosenSegmentMarker;
    return ex;
}

Register coastExport("coast-export", usage, [](const Args& a) {
    const ExportRequest r = parse_request(a);
    MapState map;
    map.mapLimits = parse_view(r.view);
    // Set after the assignment above, which replaces the whole of mapLimits, and before
    // use_source, which may choose a GSHHS set from the view.
    map.mapLimits.style = lsZOOMED;
    CoastLayers layers;
    // Both hooks are stubbed, so this run records no path and each offer to browse is declined.
    layers.hooks.writePath = [](const std::string&, const std::string&) {};
    layers.hooks.offerBrowse = [](const std::string&, const std::string&) { return false; };
    use_source(r, map, layers);
    const litora::ExportState ex = chosen_format(r, map);

    QuietPrompts quiet;
    const litora::SaveOutcome outcome = litora::save_coast(map, layers, ex, r.outPath, ex.exportFormat);
    // The messages collected during the save explain the refusal; the fixed text is used only when
    // there were none.
    if (!outcome.ok) throw ProbeRefused(quiet.all().empty() ? "Coastline File Save Failed: " + r.outPath : quiet.all());
    std::cout << "segments=" << outcome.segments << " points=" << outcome.points << " out=" << r.outPath << '\n';
    for (const std::string& f : outcome.files) out("file", f);
    // Notes the export showed on its way (files outside the view, the VCT00
    // note) are told, not refused.
    for (const std::string& m : quiet.messages) out("note", m);
    return 0;
});

}  // namespace
}  // namespace marvik::probe
