// Quarion's own mouse tools on the search map: the search box dragged with
// the mouse and the search polygon clicked vertex by vertex. They take the
// map's one tool slot like the view's tools, so arming one gives up a zoom
// box or a distance, and no search tool current is the plain mode. The
// search window hands their presses in with its canvas (press_on_map).
#pragma once

#include "mapwindow/core/view/map_state.h"
#include "mapwindow/core/view/map_tool.h"
#include "programs/quarion/engine/quarion_state.h"

#include <string>

namespace marvik::quarion {

// What a press while a search area is drawn asks the window to show: the
// status, or the refusal of a vertex (the polygon unchanged).
struct AreaPress {
    std::string status;
    std::string refusal;
};

class SearchAreaTool : public MapTool {
public:
    // The press comes with the search's state (press_on_map), after the
    // view's tools have had theirs.
    bool press(int, int, MouseButton) override { return false; }
    virtual AreaPress area_press(QuarionState& st, MapState& ms, int x, int y) = 0;
    // A box being dragged or a polygon being clicked.
    virtual bool under_way() const = 0;
};

// "Drag Box w/ Mouse": the next press starts the box, the release after a
// drag makes it the search area.
class SearchBoxTool final : public SearchAreaTool {
public:
    AreaPress area_press(QuarionState& st, MapState& ms, int x, int y) override;
    bool under_way() const override { return dragging_; }

private:
    bool dragging_ = false;
};

// "Define Polygon w/ Mouse": the next press is the first vertex, each press
// after it the next one; a double-click closes the polygon.
class SearchPolygonTool final : public SearchAreaTool {
public:
    AreaPress area_press(QuarionState& st, MapState& ms, int x, int y) override;
    bool under_way() const override { return started_; }

private:
    bool started_ = false;
};

// Back to the plain mode: the search tool, if current, is given up.
inline void end_search_tool(QuarionState& st)
{
    if (st.mapTools) st.mapTools->drop_found<SearchAreaTool>();
}

}  // namespace marvik::quarion
