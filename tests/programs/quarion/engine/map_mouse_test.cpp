#include "support/recording_canvas.h"
#include "programs/quarion/engine/map_layer.h"

#include "mapwindow/core/view/view_commands.h"
#include "programs/quarion/engine/criteria.h"
#include "programs/quarion/engine/search_commands.h"

#include <gtest/gtest.h>

#include <vector>

namespace marvik::quarion {
namespace {

// 0..10 N, 0..10 E at 10 pixels per degree, no margin: pixel (x, y) is
// x / 10 degrees east, 10 - y / 10 degrees north.
MapState view_0_10()
{
    MapState m;
    m.mapLimits = Tlimits{lsZOOMED, 10000000, 0, 0, 10000000, false};
    m.mapScale = 1e-5;
    m.imageWidth = m.imageHeight = 100;
    return m;
}

// A new search whose mouse tools go to the map `ms`.
QuarionState fresh_search(MapState& ms)
{
    QuarionState st;
    st.mapTools = &ms.tools;
    reset_search_criteria(st, world_limits_180());
    return st;
}

// The search tool under way (a box dragged, a polygon clicked), if any.
const SearchAreaTool* under_way(const MapState& ms)
{
    const SearchAreaTool* t = ms.tools.current_as<SearchAreaTool>();
    return t && t->under_way() ? t : nullptr;
}

bool all_inverted(const RecordingCanvas& c)
{
    for (const CanvasOp& op : c.ops)
        if (op.pen.mode != PenMode::Invert) return false;
    return !c.ops.empty();
}

TEST(MapMouse, ADraggedBoxFollowsTheMouseAndBecomesTheSearchArea)
{
    MapState ms = view_0_10();
    QuarionState st = fresh_search(ms);
    st.searchKey = "old";
    RecordingCanvas canvas;
    arm_drag_box(st);
    const MapPress press = press_on_map(st, ms, canvas, 20, 30);
    EXPECT_EQ(press.area.status, " Drag box to define rectangular area");
    EXPECT_FALSE(press.drew);
    EXPECT_TRUE(dynamic_cast<const SearchBoxTool*>(under_way(ms)));
    // Without a button held the box does not follow.
    EXPECT_FALSE(follow_mouse(st, ms, canvas, 50, 50, false));
    EXPECT_TRUE(canvas.ops.empty());
    EXPECT_TRUE(follow_mouse(st, ms, canvas, 60, 80, true));
    EXPECT_TRUE(all_inverted(canvas));
    EXPECT_EQ(ms.rubberX, 60);
    EXPECT_EQ(ms.rubberY, 80);
    // A move past the frame keeps the box inside it.
    EXPECT_TRUE(follow_mouse(st, ms, canvas, 160, 80, true));
    EXPECT_EQ(ms.rubberX, 100);

    EXPECT_EQ(release_on_map(st, ms, canvas, 60, 80), MapRelease::NewSearch);
    EXPECT_TRUE(st.crit.areaActive);
    EXPECT_EQ(st.crit.searchArea.left, 2000000);
    EXPECT_EQ(st.crit.searchArea.right, 6000000);
    EXPECT_EQ(st.crit.searchArea.top, 7000000);
    EXPECT_EQ(st.crit.searchArea.bottom, 2000000);
    EXPECT_EQ(st.searchKey, "");
    // Released again without a drag: nothing happens.
    EXPECT_EQ(release_on_map(st, ms, canvas, 60, 80), MapRelease::Nothing);
}

TEST(MapMouse, TargetModeDrawsThePickBoxAndAnArmedViewCommandTakesThePress)
{
    MapState ms = view_0_10();
    QuarionState st = fresh_search(ms);
    RecordingCanvas canvas;
    target_survey_mode(ms, true);
    const MapPress press = press_on_map(st, ms, canvas, 40, 40);
    EXPECT_TRUE(press.drew);
    EXPECT_FALSE(press.pick.found);  // no survey drawn
    ASSERT_EQ(canvas.of_kind(CanvasOp::Rectangle).size(), 1u);
    EXPECT_EQ(canvas.of_kind(CanvasOp::Rectangle)[0].describe(), "rect 34,34 46,46");
    EXPECT_EQ(release_on_map(st, ms, canvas, 40, 40), MapRelease::Drew);
    EXPECT_EQ(canvas.of_kind(CanvasOp::Rectangle).size(), 2u);
    EXPECT_TRUE(all_inverted(canvas));

    target_survey_mode(ms, false);
    // The zoom box armed after the search box takes its place.
    ASSERT_NE(arm_drag_box(st), "");
    ViewItems items;
    ViewController view(ms, items, {});
    view.arm_zoom_box();
    RecordingCanvas untouched;
    const MapPress taken = press_on_map(st, ms, untouched, 40, 40);
    EXPECT_FALSE(taken.drew);
    EXPECT_EQ(taken.area.status, "");
    EXPECT_EQ(ms.tools.find<SearchAreaTool>(), nullptr);
    EXPECT_TRUE(untouched.ops.empty());
}

TEST(MapMouse, TheTargetSurveyModeGivesUpTheSearchToolAndWaitsUnderAZoomBox)
{
    MapState ms = view_0_10();
    QuarionState st = fresh_search(ms);
    ASSERT_NE(arm_drag_box(st), "");
    target_survey_mode(ms, true);
    EXPECT_EQ(ms.tools.find<SearchAreaTool>(), nullptr);

    // The zoom box takes the press; the release still draws the pick box,
    // and once the box is given up (a distance toggled on and off again)
    // the mode picks again.
    ViewItems items;
    ViewController view(ms, items, {});
    view.arm_zoom_box();
    RecordingCanvas canvas;
    EXPECT_FALSE(press_on_map(st, ms, canvas, 40, 40).drew);
    EXPECT_EQ(release_on_map(st, ms, canvas, 40, 40), MapRelease::Drew);
    view.toggle_distance();
    view.toggle_distance();
    EXPECT_NE(ms.tools.current_as<TargetSurveyTool>(), nullptr);
    EXPECT_TRUE(press_on_map(st, ms, canvas, 40, 40).drew);

    // Move Plot armed over it leaves it waiting too; a redraw of the search
    // ends it.
    view.arm_move_plot();
    EXPECT_TRUE(target_survey_on(ms.tools));
    ASSERT_TRUE(begin_search_pass(st, ms, false, false, false));
    EXPECT_FALSE(target_survey_on(ms.tools));
}

TEST(MapMouse, ADoubleClickClosesAPolygonOfThreeVertices)
{
    MapState ms = view_0_10();
    QuarionState st = fresh_search(ms);
    RecordingCanvas canvas;
    arm_polygon(st);
    press_on_map(st, ms, canvas, 10, 10);
    EXPECT_TRUE(dynamic_cast<const SearchPolygonTool*>(under_way(ms)));
    EXPECT_TRUE(follow_mouse(st, ms, canvas, 50, 10, false));  // the rubber line needs no button
    press_on_map(st, ms, canvas, 50, 10);
    std::string refusal;
    EXPECT_FALSE(close_polygon_on_double_click(st, ms, refusal));
    EXPECT_EQ(refusal, "");
    EXPECT_FALSE(st.crit.areaActive);
    press_on_map(st, ms, canvas, 50, 50);
    EXPECT_TRUE(close_polygon_on_double_click(st, ms, refusal));
    EXPECT_EQ(refusal, "");
    EXPECT_TRUE(st.crit.areaActive);
    EXPECT_EQ(st.crit.searchPolygon.size(), 3u);
}

TEST(MapMouse, AHighlightOfTheWrongSurveyIsNotedAndDrawsNothing)
{
    MapState ms = view_0_10();
    QuarionState st = fresh_search(ms);
    st.marineSurveys.resize(1);
    st.marineSurveys[0].invSurvid = "M1";
    ViewItems items;
    ViewController view(ms, items, {});
    target_survey_mode(ms, true);
    view.arm_zoom_box();
    RecordingCanvas canvas;
    const std::string msg = hilite_survey(st, "m2", 0, dptMARINE, canvas, ms);
    EXPECT_EQ(msg, "PROGRAM ERR hilite_survey mismatch:M2 M1");
    EXPECT_EQ(st.diagnostics, (std::vector<std::string>{msg}));
    EXPECT_TRUE(canvas.ops.empty());
    EXPECT_EQ(ms.tools.current(), nullptr);
    EXPECT_FALSE(target_survey_on(ms.tools));

    EXPECT_EQ(hilite_survey(st, "m1", 0, dptMARINE, canvas, ms), "");
    EXPECT_EQ(st.statusHint, "Survey M1 high-lighted! Use Seach Results Actions tab for options.");
    EXPECT_EQ(st.diagnostics.size(), 1u);
}

// Either search tool takes the mouse in the plain mode or in place of the
// other one waiting for its first press, never while a box is dragged or a
// polygon clicked, nor in place of itself.
TEST(MapMouse, ASearchToolIsArmedOnlyWhileTheMouseIsFree)
{
    enum class Arm { Box, Polygon };
    struct Case {
        const char* name;
        std::vector<Arm> arms;
        bool pressFirst;  // the first tool has had its first press
        bool armed;       // the last arm took the mouse
        Arm current;      // the tool that has the mouse then
    };
    const Case cases[] = {
        {"box in the plain mode", {Arm::Box}, false, true, Arm::Box},
        {"polygon in the plain mode", {Arm::Polygon}, false, true, Arm::Polygon},
        {"box in place of a waiting polygon", {Arm::Polygon, Arm::Box}, false, true, Arm::Box},
        {"polygon in place of a waiting box", {Arm::Box, Arm::Polygon}, false, true, Arm::Polygon},
        {"box again", {Arm::Box, Arm::Box}, false, false, Arm::Box},
        {"polygon again", {Arm::Polygon, Arm::Polygon}, false, false, Arm::Polygon},
        {"box while a polygon is clicked", {Arm::Polygon, Arm::Box}, true, false, Arm::Polygon},
        {"polygon while a box is dragged", {Arm::Box, Arm::Polygon}, true, false, Arm::Box},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MapState ms = view_0_10();
        QuarionState st = fresh_search(ms);
        RecordingCanvas canvas;
        std::string status;
        for (std::size_t i = 0; i < k.arms.size(); ++i) {
            status = k.arms[i] == Arm::Box ? arm_drag_box(st) : arm_polygon(st);
            if (i == 0 && k.pressFirst) press_on_map(st, ms, canvas, 20, 20);
        }
        EXPECT_EQ(!status.empty(), k.armed);
        EXPECT_EQ(ms.tools.current_as<SearchBoxTool>() != nullptr, k.current == Arm::Box);
        EXPECT_EQ(ms.tools.current_as<SearchPolygonTool>() != nullptr, k.current == Arm::Polygon);
    }
}

}  // namespace
}  // namespace marvik::quarion
