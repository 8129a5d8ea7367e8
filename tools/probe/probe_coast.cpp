// Coastline layers on the command line. `coast-default` runs the default
// rules of the suite and GSHHS coastline choices for a view and a window
// size, never asking the user; `render` gains the layers --b00, --shp,
// --ascii and --boundaries, drawn through the map window's own code.
#include "probe.h"
#include "probe_quiet.h"
#include "probe_render.h"

#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "mapwindow/core/coast/b00_coast.h"
#include "mapwindow/core/coast/coast_layers.h"

namespace marvik::probe {
namespace {

// Leaves an empty folder empty, so that "not given" never turns into the root "/". "data" becomes
// "data/" and "data/" stays as it is.
std::string with_slash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Must stay above the Register object below: objects at namespace scope are built in the order
// they stand in a file, and the registration uses this string.
const std::string coastDefaultUsage =
    "coast-default --view T,B,L,R[,360] --size WxH [--suite DIR] [--gshhs DIR --wdb2 DIR]";

Register coastDefault("coast-default", coastDefaultUsage, [](const Args& a) {
    std::string view, size, suite, gshhs, wdb2;
    // Options come in pairs, a name and its value.
    for (std::size_t i = 0; i < a.size(); i += 2) {
        // An odd number of words leaves the last name without a value. It is refused here, before
        // a[i + 1] is read past the end.
        if (i + 1 >= a.size()) throw ProbeRefused("usage: marvik-probe " + coastDefaultUsage);
        const std::string& v = a[i + 1];
        if (a[i] == "--view") view = v;
        else if (a[i] == "--size")
            size = v;
        else if (a[i] == "--suite")
            suite = v;
        else if (a[i] == "--gshhs")
            gshhs = v;
        else if (a[i] == "--wdb2")
            wdb2 = v;
        else
            throw ProbeRefused("unknown option " + a[i] + "; usage: marvik-probe " + coastDefaultUsage);
    }
    // View and size are required. An option given with an empty value counts as missing too.
    if (view.empty() || size.empty()) throw ProbeRefused("usage: marvik-probe " + coastDefaultUsage);
    const Tlimits limits = parse_view(view);
    const PlotArea window = parse_size(size);

    QuietPrompts quiet;
    // Folders not given come from the settings file, as in the programs;
    // nothing is written back.
    open_suite_ini(false);
    CoastLayers layers;
    load_coast_folders(layers);
    // Both hooks are replaced before either pick below receives them: the path writer does
    // nothing, and the browse offer answers false.
    layers.hooks.writePath = [](const std::string&, const std::string&) {};
    layers.hooks.offerBrowse = [](const std::string&, const std::string&) { return false; };
    // The command line comes after load_coast_folders so that it wins. Each folder is replaced
    // separately: with only --gshhs given, the suite and wdb2 folders keep what was loaded.
    if (!suite.empty()) layers.suite.coastFolder = with_slash(suite);
    if (!gshhs.empty()) layers.gshhs.gshhsFolder = with_slash(gshhs);
    if (!wdb2.empty()) layers.gshhs.wdb2Folder = with_slash(wdb2);

    SuiteCoastChoice& s = layers.suite;
    // The choice struct carries the inputs of the pick as well as its results, so view and window
    // size have to be in place before get_default_coast runs.
    s.coastPickLimits = limits;
    s.coastPickWidth = window.width;
    s.coastPickHeight = window.height;
    const bool suiteFound = get_default_coast(s, layers.hooks);
    // The fields are printed only after a successful pick. Otherwise the line reads suite=0
    // divisor=0 file= and shows nothing that may be left in the struct.
    std::cout << "suite=" << (suiteFound ? int(s.coastPickType) : 0)
              << " divisor=" << (suiteFound ? s.coastPickDivisor : 0)
              << " file=" << (suiteFound ? s.coastPickFile : std::string()) << '\n';

    GshhsChoice& g = layers.gshhs;
    g.gshhsPickLimits = limits;
    g.gshhsPickWidth = window.width;
    g.gshhsPickHeight = window.height;
    // The two picks are independent, so this one runs whether or not a suite coast was found.
    // Success prints the resolution and then one line per file; failure prints 0 and no file
    // lines.
    if (get_default_gshhs_coast(g, layers.hooks)) {
        out("gshhs", g.gshhsPickRes);
        for (const std::string& f : g.gshhsPickFiles) out("file", f);
    } else {
        out("gshhs", 0);
    }
    // Finding no coastline is an answer, not a refusal, so the command still returns 0.
    return 0;
});

// ---------------------------------------------------------------- render layers

void draw_source(MapState& state, CoastLayers& layers, Canvas& bitmap)
{
    // Shared by the --b00, --shp and --ascii layers. The caller must already have set
    // state.coastType and the file or file list that goes with it. Messages are looked at only
    // once the drawing has finished.
    QuietPrompts quiet;
    CanvasCoastPainter painter(bitmap, state);
    draw_coastline(state, layers, painter);
    quiet.refuse_on_messages();
}

// The 2 matches the values the function reads: v[0] is the file and v[1] the divisor.
RegisterRenderLayer b00Layer({"--b00", 2, "[--b00 FILE DIVISOR]", [](const Args& v, MapState& state, Canvas& bitmap) {
                                  std::int32_t divisor = 0;
                                  // Text that is no number and numbers below 1 get the same
                                  // refusal, with the text quoted: "abc", "0" and "-3" all end
                                  // here.
                                  if (!parse_int(v[1], divisor) || divisor < 1)
                                      throw ProbeRefused("--b00: the divisor is not a positive whole number: '" + v[1] +
                                                         "'");
                                  // Each drawing starts with a fresh CoastLayers, so no file or
                                  // divisor carries over from another layer. The coastType set
                                  // below lives in the caller's MapState and stays there after the
                                  // call.
                                  CoastLayers layers;
                                  layers.coastFile = v[0];
                                  layers.coastResolution = static_cast<std::int16_t>(divisor);
                                  state.coastType = 1;
                                  draw_source(state, layers, bitmap);
                              }});

RegisterRenderLayer shpLayer({"--shp", -1, "[--shp FILE...]", [](const Args& v, MapState& state, Canvas& bitmap) {
                                  CoastLayers layers;
                                  state.coastType = 10;
                                  // Here the files go into the map state, not into CoastLayers as
                                  // with the single-file layers, and the whole argument list is
                                  // taken.
                                  state.coastFileList = v;
                                  draw_source(state, layers, bitmap);
                              }});

RegisterRenderLayer asciiLayer({"--ascii", 1, "[--ascii FILE]", [](const Args& v, MapState& state, Canvas& bitmap) {
                                    CoastLayers layers;
                                    layers.coastFile = v[0];
                                    state.coastType = 11;
                                    draw_source(state, layers, bitmap);
                                }});

RegisterRenderLayer boundsLayer({"--boundaries", 1, "[--boundaries FILE.shp]",
                                 [](const Args& v, MapState& state, Canvas& bitmap) {
                                     QuietPrompts quiet;
                                     BoundsLayer bounds;
                                     // Grouping runs only after a successful import, and drawing
                                     // only when both succeed. Boundaries take their colour and
                                     // limits from the map state and do not use coastType, so this
                                     // layer does not go through draw_source.
                                     if (import_bounds_file(bounds, v[0]) &&
                                         build_bounds_groups(bounds, state.mapLimits)) {
                                         CanvasCoastPainter painter(bitmap, state);
                                         draw_hilited_bounds(bounds, state.boundsColor, state.mapLimits, painter);
                                     }
                                     quiet.refuse_on_messages();
                                     // Tests the import alone. A file that was imported but could
                                     // not be grouped for these limits leaves the bitmap without
                                     // boundaries and is not refused here. The message check comes
                                     // first, so this text is the fallback for an import that
                                     // failed without one.
                                     if (!bounds.imported) throw ProbeRefused("No boundaries imported from " + v[0]);
                                 }});

}  // namespace
}  // namespace marvik::probe
