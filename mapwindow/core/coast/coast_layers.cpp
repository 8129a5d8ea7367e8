/*
 * Connects the coastline choice to the map: it loads the data folders, resolves files for the
 * current view and draws them by source type. load_coast_folders should run first, since it
 * supplies the folders and settings hooks that the rules use. resolve_coast_for_view then runs
 * before draw_coastline, because the drawing reads the file, the file list and the type left in
 * MapState and CoastLayers. Drawing can also change that state, as when an imported file's dialect
 * is detected. CanvasCoastPainter is the last step, turning latitudes and longitudes into canvas
 * pixels.
 */
#include "mapwindow/core/coast/coast_layers.h"

#include "mapwindow/core/coast/ascii_coast.h"
#include "mapwindow/core/coast/b00_coast.h"
#include "foundation/geometry.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/system.h"

#include <filesystem>

namespace marvik {

namespace {

std::string with_slash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool folder_exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// Without an open settings file the default is returned, so folder lookup works before one exists.
std::string read_path_key(const std::string& key, const std::string& def)
{
    const SuiteSettings& s = suite_settings();
    return s.suiteIni ? s.suiteIni->read_string("Path", key, def) : def;
}

// Draws the files in list order, so later layers lie over earlier ones. A file that cannot be
// opened is skipped, and a failure while drawing is reported without stopping the files after it.
// layers.coastFile follows the current path.
void draw_shapefile_list(MapState& state, CoastLayers& layers, CoastPainter& painter)
{
    const std::vector<std::string> paths = state.coastFileList;
    for (const std::string& path : paths) {
        layers.coastFile = path;
        Shapefile file;
        if (!open_shapefile(file, true, path)) continue;
        if (!is_line_or_polygon_type(file.shapeType)) {
            plain_box("Stop! Coastline Shapefile(s) must be PolyLine or Polygon shapefile type");
            file.close();
            // A wrong shape type ends the whole list, and type 0 makes later draw_coastline calls
            // draw nothing, so the message does not return at each redraw.
            state.coastType = 0;
            layers.coastFile.clear();
            return;
        }
        layers.coastShapeType = file.shapeType;
        if (boxes_overlap_simple(file.bounds, state.mapLimits)) {
            layers.coastShapeKind = coast_shape_kind(path);
            try {
                draw_shape_coast(file, coast_shape_colour(state, layers.coastShapeKind), state.mapLimits, painter);
            } catch (const std::exception& e) {
                beep();
                error_box("draw_shape_coast " + path + "\n" + message_of(e));
            }
        }
        // Placed after the try block so that the file is closed when drawing failed as well as
        // when it was outside the view.
        file.close();
    }
}

void draw_ascii_source(MapState& state, CoastLayers& layers, CoastPainter& painter)
{
    try {
        // The examination replaces asciiUndetected with the dialect, so later redraws reuse the
        // stored delimiter and limits. If it throws, the type is unchanged and the next drawing
        // examines the file again. It must come before the limit tests, which read what it stores.
        if (state.coastType == asciiUndetected) {
            const AsciiExamination ex = examine_ascii_coast(layers.coastFile, layers.coastAsciiDelim);
            state.coastType = ex.dialect;
            layers.coastAsciiDelim = ex.delim;
            layers.coastLimits = ex.limits;
        }
        if (layers.coastLimits.style == lsNONE) {
            plain_box("Imported Coast holds no readable longitude/latitude lines: " + layers.coastFile);
            return;
        }
        if (!boxes_overlap_simple(layers.coastLimits, state.mapLimits)) {
            plain_box("Imported Coast not within map limits");
            return;
        }
        draw_ascii_coast(layers.coastFile, layers.coastAsciiDelim, state.mapLimits, state.coastColor, painter);
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("draw_imported_coast_ASC ") + message_of(e));
    }
}

}  // namespace

// The folders fall back in steps: an empty software folder becomes the program folder, and an
// empty application data folder becomes the software folder. The .b00 sets default to the latter,
// the shapefile sets to subfolders of the software folder.
void load_coast_folders(CoastLayers& layers)
{
    const SuiteSettings& s = suite_settings();
    const std::string software = with_slash(s.softwareFolder.empty() ? get_program_dir() : s.softwareFolder);
    const std::string appData = s.appDataFolder.empty() ? software : with_slash(s.appDataFolder);
    layers.suite.coastFolder = with_slash(read_path_key("COAST", appData));
    // Where the settings name no folder that exists (a file of the older
    // Windows layout names C:\Program Files\...), the sets shipped beside
    // the programs serve; the file is left as it is.
    auto shipped_unless_named = [&](const std::string& key, const std::string& name) {
        const std::string named = with_slash(read_path_key(key, software + name + "/"));
        const std::string shipped = with_slash(get_program_dir()) + name + "/";
        // The shipped folder is used only if the named one is absent and the shipped one exists.
        // With neither present the named path is kept, so the GSHHS folder chooser still opens
        // with it.
        return !folder_exists(named) && folder_exists(shipped) ? shipped : named;
    };
    layers.gshhs.gshhsFolder = shipped_unless_named("COASTGSHHS", "GSHHS_shp");
    layers.gshhs.wdb2Folder = shipped_unless_named("COASTWDB2", "WDBII_shp");
    layers.hooks.readPath = [](const std::string& key) { return read_path_key(key, ""); };
    layers.hooks.writePath = [](const std::string& key, const std::string& value) {
        SuiteSettings& st = suite_settings();
        if (!st.suiteIni) return;
        st.suiteIni->write_string("Path", key, value);
        // Flushed at once, so a folder the user has just located is not held back until some later
        // write.
        ini_flush();
    };
}

// A setting wins unchecked; the installed shorelines are considered only when it is empty, and an
// empty result means there is no default either.
std::string use_coast_or_default(const std::string& setting, const CoastLayers& layers)
{
    if (!setting.empty()) return setting;
    return gshhs_set_present(layers.gshhs) ? "GSHHS" : std::string();
}

// A resolved suite type is again 1 to 3, so the next redraw comes back here and the detail can
// follow the zoom. Imported types match neither branch and keep their files.
void resolve_coast_for_view(MapState& state, CoastLayers& layers, int width, int height)
{
    if (state.coastType >= 1 && state.coastType <= 4) {
        layers.suite.coastPickLimits = state.mapLimits;
        layers.suite.coastPickWidth = width;
        layers.suite.coastPickHeight = height;
        if (get_default_coast(layers.suite, layers.hooks)) {
            layers.coastFile = layers.suite.coastPickFile;
            layers.coastResolution = layers.suite.coastPickDivisor;
            state.coastType = layers.suite.coastPickType;
        } else {
            // The type is kept while the empty file name makes draw_coast return without drawing.
            layers.coastFile.clear();
        }
    } else if (state.coastType == 5) {
        layers.gshhs.gshhsPickLimits = state.mapLimits;
        layers.gshhs.gshhsPickWidth = width;
        layers.gshhs.gshhsPickHeight = height;
        if (get_default_gshhs_coast(layers.gshhs, layers.hooks)) take_gshhs_pick(state, layers);
        else
            layers.coastFile.clear();
    }
}

void take_suite_pick(MapState& state, CoastLayers& layers)
{
    const SuiteCoastChoice& c = layers.suite;
    layers.coastFile = c.coastPickFile;
    layers.coastResolution = c.coastPickDivisor;
    state.coastType = c.coastPickType;
    state.coastFileList = {c.coastPickFile};
}

// coastFile is not set here, since draw_shapefile_list fills it with each path as it draws.
void take_gshhs_pick(MapState& state, CoastLayers& layers)
{
    const GshhsChoice& c = layers.gshhs;
    state.coastFileList = c.gshhsPickFiles;
    layers.coastResolution = c.gshhsPickRes;
    state.coastType = c.gshhsPickType;
}

// Kinds other than 7, 8 and 9 take the general coast colour, so a shapefile without a colour of
// its own is still drawn.
Colour coast_shape_colour(const MapState& state, std::uint8_t kind)
{
    switch (kind) {
    case 7: return state.shorelineColor;
    case 8: return state.riverColor;
    case 9: return state.borderColor;
    default: return state.coastColor;
    }
}

// An error ends this coastline with a message and does not reach the caller, so the rest of the
// map can still be drawn.
void draw_coast(const MapState& state, const CoastLayers& layers, CoastPainter& painter)
{
    if (layers.coastFile.empty()) return;
    try {
        draw_b00_file(layers.coastFile, layers.coastResolution, state.mapLimits, state.coastColor, painter);
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("draw_coast ") + message_of(e));
    }
}

void draw_coastline(MapState& state, CoastLayers& layers, CoastPainter& painter)
{
    const int t = state.coastType;
    if (t >= 1 && t <= 4) {
        // 4 is resolved before drawing; one the rule could not resolve has
        // no file and draws nothing.
        draw_coast(state, layers, painter);
    } else if (t == 5 || t == 10) {
        draw_shapefile_list(state, layers, painter);
    } else if (t >= asciiUndetected && t <= asciiMapgen) {
        draw_ascii_source(state, layers, painter);
    } else if (t != 0) {
        // Thrown outside the handlers of the single sources, so an unknown type reaches the caller
        // instead of becoming a message box.
        throw MyException("PROGRAM ERROR, Unknown Coastline Type");
    }
}

// ---------------------------------------------------------------- canvas painter

void CanvasCoastPainter::set_pen(const CoastPen& pen)
{
    canvas_.pen.width = pen.width;
    canvas_.pen.style = PenStyle::Solid;
    canvas_.pen.mode = pen.invert ? PenMode::Invert : PenMode::Copy;
    // In invert mode the canvas pen keeps its earlier colour; pen.color is not used.
    if (!pen.invert) canvas_.pen.colour = pen.color;
}

void CanvasCoastPainter::move_to(std::int32_t lat, std::int32_t lon)
{
    // The order swaps here: points come as latitude, longitude, while the canvas takes x from the
    // longitude and y from the latitude.
    canvas_.move_to(state_.lon_to_x(lon), state_.lat_to_y(lat));
}

void CanvasCoastPainter::line_to(std::int32_t lat, std::int32_t lon)
{
    canvas_.line_to(state_.lon_to_x(lon), state_.lat_to_y(lat));
}

std::vector<CanvasPoint> CanvasCoastPainter::pixels(const std::vector<TlatlonPoint>& points) const
{
    std::vector<CanvasPoint> out;
    out.reserve(points.size());
    for (const TlatlonPoint& p : points) out.push_back({state_.lon_to_x(p.lon), state_.lat_to_y(p.lat)});
    return out;
}

void CanvasCoastPainter::polyline(const std::vector<TlatlonPoint>& points) { canvas_.polyline(pixels(points)); }

void CanvasCoastPainter::hatch_polygon(const std::vector<TlatlonPoint>& points)
{
    // The brush is shared with whatever else draws on this canvas, so it is put back after the
    // hatching; the outline uses the pen from set_pen.
    const Brush saved = canvas_.brush;
    canvas_.brush.style = BrushStyle::BDiagonal;
    canvas_.polygon(pixels(points));
    canvas_.brush = saved;
}

}  // namespace marvik
