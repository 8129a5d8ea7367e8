// What the search map draws and how its mouse builds criteria: the tracks of
// the selected surveys, the outline of the search area, one survey
// highlighted, the pick of a survey near a click, the vertices of a search
// polygon and the box of a drag. All on the map's Canvas and MapState, so
// the tests draw into a recording canvas.
#pragma once

#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/map_state.h"
#include "programs/quarion/engine/quarion_state.h"
#include "programs/quarion/engine/search_tools.h"

#include <string>

namespace marvik::quarion {

inline constexpr Colour marineTrackColour = clBlue;
inline constexpr Colour airborneTrackColour = rgb_colour(0, 128, 0);
inline constexpr Colour highlightColour = rgb_colour(255, 255, 0);

// Draws the tracks of the surveys whose criteria all passed (in-view ones),
// counting them in st.surveysPlotted.
void plot_tracks(QuarionState& st, TdataPlatType platform, Canvas& canvas, const MapState& ms);

// The start of a pass of the search map: with `listCriteria` the listing's
// head of criteria anew; the mouse back to its plain mode, the view
// criterion from the view, and with `select` the surveys selected (only
// the view test again with `areaOnly`). False when the selection failed
// (shown).
bool begin_search_pass(QuarionState& st, MapState& ms, bool listCriteria, bool select, bool areaOnly);
// The search's layers of a pass: for a new listing its body, then the
// selected tracks and the search area's outline.
void draw_search_layers(QuarionState& st, Canvas& canvas, MapState& ms, bool listing);

// The tracks of both inventories' selected surveys, each platform's run
// noted in the map's debug text; a failure is shown and the drawing goes
// on.
void plot_selected_tracks(QuarionState& st, Canvas& canvas, MapState& ms);
// The outline of an active search area, box or polygon.
void draw_search_area(const QuarionState& st, Canvas& canvas, const MapState& ms);

// The search box or polygon outline (red, width 2).
void draw_latlonrect(const QuarionState& st, Canvas& canvas, const MapState& ms);
void draw_polygon(const QuarionState& st, Canvas& canvas, const MapState& ms);

// Draws one survey's tracks thick and yellow, ending the view commands'
// armed modes and Target Survey. Empty on success, else the message for a
// survey that is not the one at `index`, also noted in the diagnostics.
std::string hilite_survey(QuarionState& st, const std::string& survid, int index, TdataPlatType platform,
                          Canvas& canvas, MapState& ms);

struct SurveyPick {
    bool found = false;
    TdataPlatType platform = dptNONE;
    int index = -1;  // in its inventory
    int row = 0;     // row of the actions grid (1 = first survey)
};

// The drawn survey with a point within 6 pixels of (x, y).
SurveyPick pick_survey(const QuarionState& st, int x, int y, const MapState& ms);

// Polygon entry with the mouse. The first vertex starts the polygon; a
// further one is refused (the message returned) when it lies within 0.1
// nautical miles of the last; a segment spanning 180 degrees or more gets
// intermediate vertices. Closing needs three vertices and refuses a last
// vertex within 0.1 nautical miles of the first; it turns the area on.
void start_polygon(QuarionState& st, const MapState& ms, int x, int y);
std::string add_polygon_vertex(QuarionState& st, const MapState& ms, int anchorX, int anchorY, int x, int y);
// Returns false (nothing changed) with fewer than three vertices; `message`
// tells a refused last vertex.
bool close_polygon(QuarionState& st, MapState& ms, int anchorX, int anchorY, std::string& message);

// The search box of a drag from (ax, ay) to (x, y); sets the area
// criterion (off for the whole world) and its menu marks.
void finish_drag_box(QuarionState& st, MapState& ms, int ax, int ay, int x, int y);

// A press on the map for the current search tool: the dragged box starts,
// or the polygon gets its first or next vertex.
AreaPress press_for_area(QuarionState& st, MapState& ms, int x, int y);

// Keeps a point inside the map frame.
void clamp_to_frame(const MapState& ms, int& x, int& y);

// ------------------------------------------------------------ the mouse on the map
// The mouse's marks are drawn inverted, so that drawing one again takes it
// away: the pick box of Target Survey, the rubber box of a drag, the rubber
// line from the polygon's last vertex.
void draw_pick_box(Canvas& canvas, int x, int y);
void draw_rubber_box(Canvas& canvas, int x1, int y1, int x2, int y2);
void draw_rubber_line(Canvas& canvas, int x1, int y1, int x2, int y2);

// A press on the map. A press the view's tool has is left to it; in Target
// Survey mode the pick box is drawn and the survey near the press picked;
// otherwise the current search tool builds the area (press_for_area).
struct MapPress {
    bool drew = false;
    SurveyPick pick;
    AreaPress area;
};
MapPress press_on_map(QuarionState& st, MapState& ms, Canvas& canvas, int x, int y);
// A move: the drag's rubber box (while a button is held) or the polygon's
// rubber line follows the mouse. True when drawn.
bool follow_mouse(QuarionState& st, MapState& ms, Canvas& canvas, int x, int y, bool buttonHeld);
// A release. In Target Survey mode the pick box goes again; at the end of a
// drag the box becomes the search area, the search loses its key and its
// criteria are listed anew.
enum class MapRelease { Nothing, Drew, NewSearch };
MapRelease release_on_map(QuarionState& st, MapState& ms, Canvas& canvas, int x, int y);
// A double click closes the polygon being drawn (three vertices at least):
// true when closed, its criteria listed anew; `refusal` tells a refused
// last vertex.
bool close_polygon_on_double_click(QuarionState& st, MapState& ms, std::string& refusal);

}  // namespace marvik::quarion
