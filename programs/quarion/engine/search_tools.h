// Quarion's own mouse tools on the search map: the search box dragged with
// the mouse, the search polygon clicked vertex by vertex and the picking of
// a survey with the Target Survey button. They take the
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

// "Target Survey": each press picks the survey under it (press_on_map) and
// each release draws the pick box again, until a pick, a redraw or the
// button ends the mode. A zoom box or Move Plot armed meanwhile leaves it
// waiting beneath, as the button stays down.
class TargetSurveyTool final : public MapTool {
public:
    bool press(int, int, MouseButton) override { return false; }
    bool waits_under_view_click() const override { return true; }
};

// Whether the Target Survey mode is on, current or beneath a view tool.
inline bool target_survey_on(const MapToolSlot& tools) { return tools.find<TargetSurveyTool>() != nullptr; }

// The Target Survey mode ends (the button goes up).
inline void end_target_survey(MapToolSlot& tools) { tools.drop_found<TargetSurveyTool>(); }
inline void end_target_survey(QuarionState& st)
{
    if (st.mapTools) end_target_survey(*st.mapTools);
}

// Back to the plain mode: the search tool, if current, is given up.
inline void end_search_tool(QuarionState& st)
{
    if (st.mapTools) st.mapTools->drop_found<SearchAreaTool>();
}

}  // namespace marvik::quarion
