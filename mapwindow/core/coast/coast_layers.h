// The coastline and boundary layers of one map: the state beyond the source
// code and file list of the map state, the dispatcher that draws the chosen
// source, the per-view resolution of the suite and GSHHS sources, and the
// painter that draws the layers onto the map's canvas.
#pragma once

#include "mapwindow/core/coast/coast_choice.h"
#include "mapwindow/core/coast/coast_painter.h"
#include "mapwindow/core/view/map_state.h"
#include "mapwindow/core/coast/shape_layers.h"

#include <cstdint>
#include <string>

namespace marvik {

struct CoastLayers {
    std::string coastFile;             // the .b00 file, the ASCII file, or the shapefile being drawn
    std::int16_t coastResolution = 1;  // .b00 point-code divisor; GSHHS resolution code
    std::uint8_t coastShapeKind = 10;  // 7 GSHHS shoreline, 8 WDB2 river, 9 WDB2 border, 10 other
    TdataFormat coastShapeType = dfNONE;
    Tlimits coastLimits;  // extent of an imported ASCII coastline
    std::string coastAsciiDelim;
    BoundsLayer bounds;      // imported polygon boundaries
    SuiteCoastChoice suite;  // the suite coastline dialog's values
    GshhsChoice gshhs;       // the GSHHS dialog's values
    CoastFolderHooks hooks = CoastFolderHooks::defaults();
};

// Start folders of the two choices from the settings file: [Path] COAST
// (default the application-data folder), COASTGSHHS and COASTWDB2 (default
// "GSHHS_shp/" and "WDBII_shp/" beside the programs, where the suite ships
// its crude set).
void load_coast_folders(CoastLayers& layers);

// The [Options] USECOAST value to act on: the setting itself, or, when the
// settings file names no source, "GSHHS" if a GSHHS set lies in its folder
// (the suite ships the crude set beside the programs), so that a first run
// shows coastlines without asking anything.
std::string use_coast_or_default(const std::string& setting, const CoastLayers& layers);

// Turns the suite or GSHHS source into files for the current view and the
// window's outer size (run at every redraw, before drawing); other sources
// are left alone.
void resolve_coast_for_view(MapState& state, CoastLayers& layers, int width, int height);
// The suite coastline picked in its chooser (layers.suite) becomes the one
// drawn: its file, resolution and type.
void take_suite_pick(MapState& state, CoastLayers& layers);
// The GSHHS and WDB2 sets picked in their chooser (layers.gshhs) likewise.
void take_gshhs_pick(MapState& state, CoastLayers& layers);

// Draws the current source for the view. An invalid source code raises
// "PROGRAM ERROR, Unknown Coastline Type".
void draw_coastline(MapState& state, CoastLayers& layers, CoastPainter& painter);

// The suite .b00 file `coastFile` with divisor `coastResolution`; a read
// error shows "draw_coast " and the message, keeping what was drawn.
void draw_coast(const MapState& state, const CoastLayers& layers, CoastPainter& painter);

// The pen colour of a coastline shapefile of `kind`.
Colour coast_shape_colour(const MapState& state, std::uint8_t kind);

// Draws the layers onto a canvas through the map's transforms.
class CanvasCoastPainter : public CoastPainter {
public:
    CanvasCoastPainter(Canvas& canvas, const MapState& state) : canvas_(canvas), state_(state) {}
    void set_pen(const CoastPen& pen) override;
    void move_to(std::int32_t lat, std::int32_t lon) override;
    void line_to(std::int32_t lat, std::int32_t lon) override;
    void polyline(const std::vector<TlatlonPoint>& points) override;
    void hatch_polygon(const std::vector<TlatlonPoint>& points) override;

private:
    std::vector<CanvasPoint> pixels(const std::vector<TlatlonPoint>& points) const;
    Canvas& canvas_;
    const MapState& state_;
};

}  // namespace marvik
