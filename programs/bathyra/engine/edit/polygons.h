// Selection polygons of the sounding plotter: the user draws closed polygons
// on the map vertex by vertex, may switch all of them into delete mode (the
// save then drops every record inside one), and may save them as an ARC/INFO
// Ungenerate file. The store, the entry state machine, the drawing and the
// file writer live here, widget-free: the window passes clicks, moves and
// commands in and applies the menu state that comes back. Drawing on the
// picture goes through a Canvas, so the tests see every line.
#pragma once

#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/map_state.h"
#include "programs/bathyra/engine/bathyra_state.h"

#include <string>
#include <vector>

namespace marvik::bathyra {

// Vertices closer than this (nautical miles) to the last one are not taken.
inline constexpr double minVertexSpacingNm = 0.002;

// The closed polygons' vertices in the order they were drawn.
std::vector<std::vector<TlatlonPoint>> stored_polygons(const BathyraState& state);
// The number of closed polygons; the same number negated while they are in
// delete mode (pending until the save).
std::int32_t polygon_count(const BathyraState& state);

// Edits, deletions or added records waiting for "Save Changes to File".
bool edits_to_save(const BathyraState& state);

// The polygon items of the map menu and the two polygon buttons.
struct PolygonMenu {
    bool deleteItem = false;    // "Delete Records in Polygon(s)"
    bool undeleteItem = false;  // "Un-delete Records in Polygon(s)"
    bool saveItem = false;      // "Save Polygon(s) as File"
    bool undoButton = false;    // "Undo Last Polygon"
    bool clearButton = false;   // "Clear All Polygons"
};
// The menu for the polygons there are. The save item is offered whenever
// there is something to save: polygons, or edits when there are none.
PolygonMenu polygon_menu(const BathyraState& state);

// "Activate Polygon Mode": idle becomes waiting for the first vertex. False
// when there is no data file (nothing changes).
bool polygon_mode_on(BathyraState& state);
// "De-activate Polygon Mode": refused with "Please complete current Polygon
// (or Undo it)!" while a polygon is being drawn (false); otherwise idle.
bool polygon_mode_off(BathyraState& state);

// "Refresh Plot" waits while a polygon is being drawn: true after telling
// the user "Please complete current Polygon (or Undo it)!".
bool polygon_blocks_refresh(const BathyraState& state);

enum class VertexResult {
    NotPolygonClick,  // polygon mode is not taking vertices: a plain click
    FirstVertex,      // a new polygon started: view commands off, Undo on
    Added,            // one more vertex
    TooClose,         // "TOO CLOSE! Point Discarded!": handle as a plain click
    Refused,          // no room for the vertex (message shown); nothing changed
    Restarted         // the click after a close: ready for the next polygon
};

// A left click at pixel (x, y), position (lat, lon) in micro-degrees. The
// vertex circle and nothing else is drawn on `screen` (when given) with an
// inverting pen. `zero360` is the view's date-line mode for the distance.
VertexResult polygon_vertex(BathyraState& state, int x, int y, std::int32_t lat, std::int32_t lon, bool zero360,
                            Canvas* screen);
// The pointer moved to (x, y) while a polygon is being drawn: the old rubber
// line is inverted away and the new one drawn. False when not drawing.
bool polygon_rubber_band(BathyraState& state, int x, int y, Canvas& screen);
// A double-click: closes the polygon being drawn when it has three or more
// vertices, drawing the closing edge on `screen` (when given). True when a
// polygon was closed.
bool polygon_double_click(BathyraState& state, Canvas* screen);

// "Undo Last Polygon": drops the polygon being drawn, or else the last
// closed one (delete mode stays while polygons remain).
void undo_last_polygon(BathyraState& state);
// "Clear All Polygons": no polygons, polygon entry idle.
void clear_all_polygons(BathyraState& state);

// "Delete Records in Polygon(s)": every polygon into delete mode. Shapefile
// data, described-layout data and grids are refused with their messages;
// false when refused or there is no polygon to switch.
bool delete_in_polygons(BathyraState& state);
// "Un-delete Records in Polygon(s)": delete mode off. False when it was off.
bool undelete_polygons(BathyraState& state);

// Draws every closed polygon over the finished map: green, or red with a
// "delete" pointer at each vertex in delete mode. A polygon left unclosed
// (the map was redrawn while it was being drawn) is dropped, and entry waits
// for a new first vertex; true when that happened, so the window switches
// its view commands on again. A failure beeps and shows "draw_polygons " +
// the reason.
bool draw_polygons(BathyraState& state, const MapState& map, Canvas& canvas);

// Writes the polygons as an ARC/INFO Ungenerate text file through the
// coastline codec (write_ungenerate_polygons): a failure leaves any earlier
// file of that name as it was, beeps, shows "save_polygons_as_file " + the
// reason and answers false.
bool save_polygons_as_file(const BathyraState& state, const std::string& path);

// "Save Polygon(s) as File": asks for the name and saves under it.
// Answers the name written, or empty when cancelled or failed.
std::string save_polygons_command(const BathyraState& state);
// Saves under the name chosen (".gen" added to a name without an
// extension) and reports "Polygon(s) saved as " + the name. Answers the name
// written, or empty after a failure.
std::string save_polygons_named(const BathyraState& state, std::string chosen);

}  // namespace marvik::bathyra
