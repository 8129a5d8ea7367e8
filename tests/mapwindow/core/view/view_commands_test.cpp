/*
 * Drives the view commands of the map window without widgets: world views, undo, zooming, moving
 * the plot, measuring distances and locating a position. A Harness owns the map state and the menu
 * items, and gives a ViewController hooks that record hints, cursors and redraw reasons. Commands
 * and mouse events go in through the controller, and the tests then read the state, the recorded
 * reasons and the pixels of an image that stands for the screen. Most command tests call
 * draw_first() beforehand, because undo and restoring need an earlier picture. The functions that
 * only compute limits or parse text are also tested directly with tables of cases.
 */
#include "mapwindow/core/view/view_commands.h"

#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "mapwindow/core/view/map_frame.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <optional>

#include <QImage>

namespace marvik {
namespace {

using test::RecordingPrompts;

// The same 800 x 500 as the harness's screen image, so that positions from the layout fall on that
// image.
const PlotArea area{0, 800, 500};

void lay_out(MapState& s)
{
    // ASSERT_TRUE leaves only this helper, not the calling test. After a refused layout the state
    // keeps its old scale and offsets and the test runs on, already marked as failed.
    FrameLayout f = layout_frame(s.mapLimits, area, s.mapMargin);
    ASSERT_TRUE(f.ok) << f.error;
    apply_layout(s, f);
}

QByteArray bytes(const QImage& img)
{
    // A copy of the pixels, not a view of them, so that a picture taken earlier can be compared
    // after more drawing.
    return QByteArray(reinterpret_cast<const char*>(img.constBits()), static_cast<int>(img.sizeInBytes()));
}

// The phase of the distance being measured; none when nothing is measured.
std::optional<DistanceTool::Phase> distance_phase(const MapState& s)
{
    const DistanceTool* d = s.tools.current_as<DistanceTool>();
    return d ? std::optional(d->phase()) : std::nullopt;
}

// A map window without widgets: the program window's draw_map lays the
// frame out (as its setup would) and then succeeds or not.
struct Harness {
    // The controller works on these two objects directly, so tests may read them after a command
    // or change them before one.
    MapState s;
    ViewItems items;
    std::vector<TuserMapType> reasons;
    // False plays a redraw that is given up after the new layout has already been applied to the
    // state.
    bool drawResult = true;
    std::string hint, position;
    MapCursor cursor = MapCursor::Default;
    int timerStarts = 0;
    ImageCanvas screen{800, 500};
    Tlimits boxAnswer;
    bool boxOk = false;
    // Declared last because members are built in order of declaration: the state, the items and
    // everything the hooks touch exist before the controller receives them. The hooks keep this
    // object's address, so a Harness must not be copied or moved.
    ViewController ctl;

    explicit Harness(Tlimits view = world_limits_180()) : ctl(s, items, hooks())
    {
        // The margin goes in before lay_out(), which reads it to work out the scale.
        s.mapMargin = 38;
        s.labelHeight = 13;
        s.mapLimits = view;
        lay_out(s);
    }

    ViewHooks hooks()
    {
        ViewHooks h;
        h.drawMap = [this](TuserMapType r) {
            reasons.push_back(r);
            lay_out(s);  // the setup ran before the redraw was abandoned or finished
            // Only a finished picture records its style, so after an abandoned redraw
            // lastDrawnStyle still describes the earlier one.
            if (drawResult) s.lastDrawnStyle = s.mapLimits.style;
            return drawResult;
        };
        h.setHint = [this](const std::string& t) { hint = t; };
        h.setPosition = [this](const std::string& t) { position = t; };
        h.setCursor = [this](MapCursor c) { cursor = c; };
        h.screenCanvas = [this]() -> Canvas* { return &screen; };
        h.startDistanceTimer = [this] { ++timerStarts; };
        h.latLonBox = [this](Tlimits& io) {
            // Like a cancelled dialog, a false answer leaves the caller's limits untouched.
            if (boxOk) io = boxAnswer;
            return boxOk;
        };
        return h;
    }

    // A first successful picture, as after opening a file.
    void draw_first()
    {
        ASSERT_TRUE(ctl.show_view(s.mapLimits, mtUSEROPENFILE));
        ctl.enable_view_items();
        // Forgets the reason of this first picture, so that the tests see only the redraws their
        // own commands cause.
        reasons.clear();
    }
};

TEST(ViewCommands, WorldViewsOriginalAndUndoCallDrawMapWithTheirReasons)
{
    Harness h(Tlimits{lsORIGINAL, 10000000, 0, 0, 20000000, false});
    // original() goes back to origLimits, which a fresh state fills with something else, so the
    // opening view is stored there first.
    h.s.origLimits = h.s.mapLimits;
    h.draw_first();

    h.ctl.world_360();
    EXPECT_EQ(h.reasons.back(), mtUSERWORLDMAP);
    EXPECT_EQ(h.s.mapLimits, world_limits_360());
    EXPECT_TRUE(h.items.world360Checked);
    EXPECT_FALSE(h.items.world180Checked);
    EXPECT_FALSE(h.items.originalChecked);
    EXPECT_TRUE(h.items.undoEnabled);

    h.ctl.original();
    EXPECT_EQ(h.reasons.back(), mtUSERORIGINALAREA);
    EXPECT_TRUE(h.items.originalChecked);
    EXPECT_FALSE(h.items.world360Checked);

    // Undo goes back to World (0-360) as a world redraw, one level only.
    h.ctl.undo();
    EXPECT_EQ(h.reasons.back(), mtUSERWORLDMAP);
    EXPECT_EQ(h.s.mapLimits, world_limits_360());
    EXPECT_TRUE(h.items.world360Checked);
    EXPECT_FALSE(h.items.originalChecked);
    EXPECT_FALSE(h.items.undoEnabled);

    // A zoomed view goes back with a plain refresh.
    h.ctl.original();
    // From 0..10 N and 0..20 E this gives -4..14 and -4..24. It is neither a world view nor the
    // original, which is why the undo below reports a refresh instead of a world redraw.
    h.ctl.zoom_out();
    h.ctl.world_180();
    h.ctl.undo();
    EXPECT_EQ(h.reasons.back(), mtUSERREFRESHMAP);
    EXPECT_EQ(h.s.mapLimits.style, lsZOOMED);
    EXPECT_FALSE(h.items.world180Checked);
}

TEST(ViewCommands, AbandonedRedrawRestoresViewScaleAndOffsets)
{
    Harness h(Tlimits{lsZOOMED, 10000000, 0, 0, 20000000, false});
    h.draw_first();
    // A full copy, taken before the failing commands, because the drawMap hook overwrites scale,
    // offsets and edges in the live state even when it returns false.
    const MapState before = h.s;
    const ViewItems itemsBefore = h.items;
    h.drawResult = false;
    h.ctl.world_180();
    h.ctl.zoom_out();
    // Both commands did reach drawMap, so the equalities below come from restoring the state and
    // not from commands that were never carried out.
    EXPECT_EQ(h.reasons.size(), 2u);
    EXPECT_EQ(h.s.mapLimits, before.mapLimits);
    EXPECT_EQ(h.s.mapScale, before.mapScale);
    EXPECT_EQ(h.s.mapOffsetX, before.mapOffsetX);
    EXPECT_EQ(h.s.imageHeight, before.imageHeight);
    EXPECT_EQ(h.s.leftDeg, before.leftDeg);
    EXPECT_EQ(h.s.lastDrawnStyle, before.lastDrawnStyle);
    // The readout still names the positions of the picture on screen.
    EXPECT_EQ(h.s.x_to_lon(before.lon_to_x(5000000)), 5000000);
    EXPECT_EQ(h.items.undoEnabled, itemsBefore.undoEnabled);
    EXPECT_EQ(h.items.originalChecked, itemsBefore.originalChecked);
}

TEST(ViewCommands, ZoomOut)
{
    // The limits expected below grow on every side by a fifth of the longer span, and are then cut
    // to the range. For 170 E..179 E and 0..10 N the longer span is 10 degrees, so each side moves
    // by 2, giving 168..181 and -2..12.
    struct Case {
        Tlimits from;
        Tlimits want;
        TuserMapType reason;
    };
    const Case cases[] = {
        // 60 N..60 S, 150 W..150 E reaches the whole world.
        {{lsZOOMED, 60000000, -60000000, -150000000, 150000000, false}, world_limits_180(), mtUSERWORLDMAP},
        // 0..360 views stay within 0..360.
        {{lsZOOMED, 10000000, 0, 10000000, 350000000, true},
         {lsZOOMED, 78000000, -68000000, 0, 360000000, true},
         mtUSERAREASELECT},
        {{lsZOOMED, 90000000, -90000000, 0, 350000000, true}, world_limits_360(), mtUSERWORLDMAP},
        // West of the date line: into 0..360 numbering.
        {{lsZOOMED, 10000000, 0, -179000000, -170000000, false},
         {lsZOOMED, 12000000, -2000000, 179000000, 192000000, true},
         mtUSERAREASELECT},
        // Growing past 180 from the east: 0..360 with the values kept.
        {{lsZOOMED, 10000000, 0, 170000000, 179000000, false},
         {lsZOOMED, 12000000, -2000000, 168000000, 181000000, true},
         mtUSERAREASELECT},
        // Straddling Greenwich: the right side stops at 180.
        {{lsZOOMED, 10000000, 0, -10000000, 170000000, false},
         {lsZOOMED, 46000000, -36000000, -46000000, 180000000, false},
         mtUSERAREASELECT},
    };
    for (const auto& k : cases) {
        // Starts at a value no case expects, so a reason that was never written would fail the
        // comparison.
        TuserMapType reason = mtNONE;
        EXPECT_EQ(zoom_out_limits(k.from, reason), k.want) << k.from.left << " " << k.from.right;
        EXPECT_EQ(reason, k.reason);
    }
    // The first case once more through the controller, which also has to tick the world item and
    // allow undo.
    Harness h(cases[0].from);
    h.draw_first();
    h.ctl.zoom_out();
    EXPECT_EQ(h.reasons.back(), mtUSERWORLDMAP);
    EXPECT_TRUE(h.items.world180Checked);
    EXPECT_TRUE(h.items.undoEnabled);
}

TEST(ViewCommands, MovePlotKeepsTheCentre)
{
    // The size of the view is kept unless it crosses a limit. Then both sides lose the same
    // amount, so the chosen point stays in the middle: 40 degrees around latitude 80 would be
    // 60..100, which is 10 too far, and becomes 70..90.
    struct Case {
        Tlimits from;
        std::int32_t lat, lon;
        Tlimits want;
    };
    const Case cases[] = {
        // Latitude 80 on a 40-degree-high view: 70..90, not 50..90.
        {{lsZOOMED, 20000000, -20000000, -20000000, 20000000, false},
         80000000,
         0,
         {lsZOOMED, 90000000, 70000000, -20000000, 20000000, false}},
        {{lsZOOMED, 20000000, -20000000, -20000000, 20000000, false},
         -85000000,
         0,
         {lsZOOMED, -80000000, -90000000, -20000000, 20000000, false}},
        // Longitude 170 on a 40-degree-wide view: 150..190 in 0..360.
        {{lsZOOMED, 20000000, -20000000, -20000000, 20000000, false},
         0,
         170000000,
         {lsZOOMED, 20000000, -20000000, 150000000, 190000000, true}},
        {{lsZOOMED, 20000000, -20000000, -20000000, 20000000, false},
         0,
         -170000000,
         {lsZOOMED, 20000000, -20000000, 170000000, 210000000, true}},
        // A 0..360 view: a western centre is numbered past 180.
        {{lsZOOMED, 20000000, -20000000, 150000000, 190000000, true},
         0,
         -175000000,
         {lsZOOMED, 20000000, -20000000, 165000000, 205000000, true}},
        // Trimmed on both sides around the centre, like at the poles.
        {{lsZOOMED, 20000000, -20000000, 150000000, 190000000, true},
         0,
         10000000,
         {lsZOOMED, 20000000, -20000000, 0, 20000000, true}},
    };
    for (const auto& k : cases) EXPECT_EQ(move_plot_limits(k.from, k.lat, k.lon), k.want) << k.lat << " " << k.lon;

    Harness h(cases[0].from);
    h.draw_first();
    h.ctl.arm_move_plot();
    EXPECT_EQ(h.cursor, MapCursor::HandPoint);
    // Latitude 80 lies outside this view, 636 pixels above its top edge at 10.6 pixels per degree,
    // and the click is taken there without clamping. Both coordinates fall on whole pixels, so the
    // new limits can be compared exactly.
    h.ctl.mouse_down(h.s.lon_to_x(0), h.s.lat_to_y(80000000), MouseButton::Left);
    EXPECT_EQ(h.reasons.back(), mtUSERAREASELECT);
    EXPECT_EQ(h.s.mapLimits, cases[0].want);
    EXPECT_EQ(h.cursor, MapCursor::Default);
    EXPECT_EQ(h.s.tools.current(), nullptr);
    EXPECT_TRUE(h.items.undoEnabled);
    // The undo slot holds the view from before the click, not the one just drawn.
    EXPECT_EQ(h.s.undoLimits, cases[0].from);
}

TEST(ViewCommands, ZoomBoxRubberBandErasesItselfAndZooms)
{
    Harness h(Tlimits{lsZOOMED, 20000000, -20000000, 150000000, 230000000, true});
    h.draw_first();
    // A plain background makes any leftover of the earlier boxes visible in the comparison.
    h.screen.image().fill(Qt::white);
    h.ctl.arm_zoom_box();
    EXPECT_NE(h.s.tools.current_as<ZoomBoxTool>(), nullptr);
    // A box wholly east of 180 in the 0..360 view.
    const int x1 = h.s.lon_to_x(190000000), x2 = h.s.lon_to_x(200000000);
    const int y1 = h.s.lat_to_y(10000000), y2 = h.s.lat_to_y(0);
    h.ctl.mouse_down(x1, y1, MouseButton::Left);
    h.ctl.mouse_move(x1 + 20, y1 + 20, true);
    // Each move must invert the previous box once more before drawing the next; leaving that out
    // would keep the 20-pixel box on the picture.
    h.ctl.mouse_move(x2, y2, true);
    // Only the last box remains on the picture.
    ImageCanvas want(800, 500);
    want.pen = Pen{3, PenStyle::Solid, PenMode::Invert, clBlack};
    want.polyline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
    // Compared before the button is released, while the rubber band is still on the screen.
    EXPECT_EQ(bytes(h.screen.image()), bytes(want.image()));

    h.ctl.mouse_up(x2, y2);
    EXPECT_EQ(h.reasons.back(), mtUSERZOOMIN);
    EXPECT_EQ(h.s.tools.current(), nullptr);
    // The box lies entirely past 180, so its 190..200 degrees are renumbered as -170..-160 and the
    // view leaves the 0..360 form.
    EXPECT_FALSE(h.s.mapLimits.zero360);
    EXPECT_EQ(h.s.mapLimits.style, lsZOOMEDIN);
    // Box corners are whole pixels and one pixel is about 110,000 micro-degrees here (9.05 pixels
    // per degree), hence the tolerance.
    EXPECT_NEAR(h.s.mapLimits.left, -170000000, 200000);
    EXPECT_NEAR(h.s.mapLimits.right, -160000000, 200000);
    EXPECT_NEAR(h.s.mapLimits.top, 10000000, 200000);
}

TEST(ViewCommands, ZoomBoxWithoutSpanIsRefused)
{
    // The object is not handed to the controller, yet beeps and questions reach it, so it has to
    // exist before the commands run.
    RecordingPrompts prompts;
    Harness h(Tlimits{lsZOOMED, 20000000, -20000000, -20000000, 20000000, false});
    h.draw_first();
    const Tlimits view = h.s.mapLimits;
    h.ctl.arm_zoom_box();
    // Released on the anchor's column: nothing happens, still armed.
    h.ctl.mouse_down(200, 200, MouseButton::Left);
    h.ctl.mouse_up(200, 300);
    EXPECT_TRUE(h.reasons.empty());
    EXPECT_NE(h.s.tools.current_as<ZoomBoxTool>(), nullptr);
    // Pressed left of the frame (clamped onto its edge) and released in the
    // left margin: after clipping to the view the box has no width.
    h.ctl.mouse_down(2, 100, MouseButton::Left);
    EXPECT_EQ(h.s.anchorX, h.s.mapOffsetX);
    h.ctl.mouse_up(5, 300);
    EXPECT_TRUE(h.reasons.empty());
    EXPECT_NE(h.s.tools.current_as<ZoomBoxTool>(), nullptr);
    EXPECT_EQ(h.s.mapLimits, view);
    // One beep over both attempts. In either case the view stays and the tool remains armed, so
    // the user can simply draw another box.
    EXPECT_EQ(prompts.beeps, 1);
}

TEST(ViewCommands, ZoomDialogStylesAndReasons)
{
    Harness h(Tlimits{lsORIGINAL, 20000000, -20000000, -20000000, 20000000, false});
    h.s.origLimits = h.s.mapLimits;
    h.draw_first();
    // The cases run on one harness, so their order matters: each answer is judged against the view
    // the one before left. The third equals origLimits in everything but its style and still
    // counts as the original area, so the style must not take part in that comparison.
    struct Case {
        Tlimits answer;
        TuserMapType reason;
        TlimitsStyle style;
    };
    const Case cases[] = {
        {{lsZOOMED, 10000000, 0, 0, 10000000, false}, mtUSERZOOMIN, lsZOOMEDIN},    // inside the view
        {{lsZOOMED, 50000000, 0, 0, 10000000, false}, mtUSERAREASELECT, lsZOOMED},  // outside
        {{lsZOOMED, 20000000, -20000000, -20000000, 20000000, false}, mtUSERORIGINALAREA, lsORIGINAL},
        {world_limits_360(), mtUSERWORLDMAP, lsWORLD0360},
    };
    for (const auto& k : cases) {
        h.boxOk = true;
        h.boxAnswer = k.answer;
        h.ctl.zoom_dialog();
        EXPECT_EQ(h.reasons.back(), k.reason);
        EXPECT_EQ(h.s.mapLimits.style, k.style);
    }
    EXPECT_TRUE(h.items.world360Checked);
    EXPECT_TRUE(h.items.undoEnabled);
    const std::size_t n = h.reasons.size();
    // A cancelled dialog must cause no redraw, and the hint is empty afterwards.
    h.boxOk = false;
    h.ctl.zoom_dialog();
    EXPECT_EQ(h.reasons.size(), n);
    EXPECT_EQ(h.hint, "");
}

TEST(ViewCommands, DistanceOfThreeClicksAndADoubleClick)
{
    Harness h(Tlimits{lsZOOMED, 20000000, -20000000, -20000000, 20000000, false});
    h.draw_first();
    h.ctl.toggle_distance();
    EXPECT_TRUE(h.items.distanceDown);
    EXPECT_EQ(distance_phase(h.s), DistanceTool::Phase::FirstPoint);
    EXPECT_EQ(h.hint, " Click Mouse at Points, Double-Click Last Pt");
    const std::vector<std::pair<int, int>> pts = {{100, 100}, {200, 100}, {200, 250}, {300, 300}};
    // The length of the segment that ends at point i, so i runs from 1 to 3. It converts pixels
    // with the same transforms as the map, so the expected distances include the rounding to whole
    // pixels.
    auto nm = [&](int i) {
        return flat_distance_nm(false, h.s.y_to_lat_deg(pts[i - 1].second), h.s.x_to_lon_deg(pts[i - 1].first),
                                h.s.y_to_lat_deg(pts[i].second), h.s.x_to_lon_deg(pts[i].first));
    };
    for (int i = 0; i < 3; ++i) {
        h.ctl.mouse_down(pts[i].first, pts[i].second, MouseButton::Left);
        h.ctl.mouse_up(pts[i].first, pts[i].second);
    }
    h.ctl.mouse_move(250, 280, false);
    // With position 0, rfind tests whether the hint begins with this text; the distance after it
    // is not checked.
    EXPECT_EQ(h.hint.rfind("Running Seg Dist:", 0), 0u);
    // The double-click on the last point: press, release, double-click, press, release.
    h.ctl.mouse_down(pts[3].first, pts[3].second, MouseButton::Left);
    h.ctl.mouse_up(pts[3].first, pts[3].second);
    h.ctl.double_click();
    h.ctl.mouse_down(pts[3].first, pts[3].second, MouseButton::Left);
    h.ctl.mouse_up(pts[3].first, pts[3].second);
    // Three segments for four points. The double-click and the press after it hit the last point
    // again and must not add a segment or reset the last one to zero.
    const double total = nm(1) + nm(2) + nm(3);
    // A nautical mile is 1852 metres. The metres are computed from the unrounded miles, not from
    // the two decimals shown.
    EXPECT_EQ(h.hint, "Seg:" + format_fixed(nm(3), 2) + " nm, " + std::to_string(saturate_round(nm(3) * 1852)) +
                          " meters  Tot:" + format_fixed(total, 2) + " nm, " +
                          std::to_string(saturate_round(total * 1852)) + " meters");
    // The tool is not removed at the double-click: it waits in LastTaken, with the button already
    // up and the cursor reset, until the timer fires. Only then is there no current tool.
    EXPECT_EQ(h.timerStarts, 1);
    EXPECT_EQ(distance_phase(h.s), DistanceTool::Phase::LastTaken);
    EXPECT_FALSE(h.items.distanceDown);
    EXPECT_EQ(h.cursor, MapCursor::Default);
    h.ctl.distance_timer_fired();
    EXPECT_EQ(h.s.tools.current(), nullptr);
    h.ctl.toggle_distance();
    EXPECT_EQ(distance_phase(h.s), DistanceTool::Phase::FirstPoint);
}

TEST(ViewCommands, RubberBandOfTheDistanceErasesItself)
{
    Harness h(Tlimits{lsZOOMED, 20000000, -20000000, -20000000, 20000000, false});
    h.draw_first();
    h.screen.image().fill(Qt::white);
    h.ctl.toggle_distance();
    h.ctl.mouse_down(100, 100, MouseButton::Left);
    // Taken after the first click, because the mark at that point is meant to stay; only the line
    // that follows the mouse has to vanish.
    const QByteArray afterCircle = bytes(h.screen.image());
    h.ctl.mouse_move(150, 130, false);
    h.ctl.mouse_move(100, 100, false);  // back onto the anchor: a line of no length
    EXPECT_EQ(bytes(h.screen.image()), afterCircle);
}

// One tool waits for the mouse at a time: each command gives up the tool
// before it, except that a distance being measured goes on under a zoom box
// and under the view commands.
TEST(ViewCommands, EachCommandLeavesOneToolForTheMouse)
{
    enum class Tool { None, ZoomBox, MovePlot, Distance };
    // Reports only the tool that receives the mouse now. A distance waiting under a zoom box does
    // not show until the box is gone.
    auto tool_of = [](const MapState& s) {
        if (s.tools.current_as<ZoomBoxTool>()) return Tool::ZoomBox;
        if (s.tools.current_as<MovePlotTool>()) return Tool::MovePlot;
        if (s.tools.current_as<DistanceTool>()) return Tool::Distance;
        return Tool::None;
    };
    using Step = void (*)(Harness&);
    // Includes one click, so that the measurement has a starting point when the next command
    // comes.
    const Step measure = [](Harness& h) {
        h.ctl.toggle_distance();
        h.ctl.mouse_down(100, 100, MouseButton::Left);
    };
    const Step zoomBox = [](Harness& h) { h.ctl.arm_zoom_box(); };
    const Step movePlot = [](Harness& h) { h.ctl.arm_move_plot(); };
    const Step zoomOut = [](Harness& h) { h.ctl.zoom_out(); };
    const Step image = [](Harness& h) { h.ctl.move_plot_image(); };
    const Step distance = [](Harness& h) { h.ctl.toggle_distance(); };
    // Each case starts with a new harness, applies its steps in order and checks which tool has
    // the mouse. The field afterProgramCommand then shows what lay beneath: a zoom box or move
    // plot is dropped, while a distance survives, whether it was current or waiting under the box.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Tool current;
        Tool afterProgramCommand;  // a program command that takes the mouse
        bool distanceDown;
    };
    const Case cases[] = {
        {"zoom box over a distance", {measure, zoomBox}, Tool::ZoomBox, Tool::Distance, true},
        {"zoom out under a distance", {measure, zoomBox, zoomOut}, Tool::Distance, Tool::Distance, true},
        {"move plot ends the distance", {measure, zoomBox, movePlot}, Tool::MovePlot, Tool::None, false},
        {"zoom box ends move plot", {movePlot, zoomBox}, Tool::ZoomBox, Tool::None, false},
        {"distance ends the zoom box", {zoomBox, distance}, Tool::Distance, Tool::Distance, true},
        {"distance toggled off under a zoom box", {measure, zoomBox, distance}, Tool::None, Tool::None, false},
        {"moving the image keeps move plot", {movePlot, image}, Tool::MovePlot, Tool::None, false},
        {"moving the image ends a distance", {measure, zoomBox, image}, Tool::None, Tool::None, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Harness h(Tlimits{lsZOOMED, 20000000, -20000000, -20000000, 20000000, false});
        h.draw_first();
        for (Step step : k.steps) step(h);
        EXPECT_EQ(tool_of(h.s), k.current);
        // The button follows the measurement, not the current tool, so it stays down while a zoom
        // box lies on top.
        EXPECT_EQ(h.items.distanceDown, k.distanceDown);
        h.s.tools.drop_view_click();
        EXPECT_EQ(tool_of(h.s), k.afterProgramCommand);
    }

    // A zoom box drawn while measuring hands the mouse back to the
    // measurement, which goes on from its last point.
    Harness h(Tlimits{lsZOOMED, 20000000, -20000000, -20000000, 20000000, false});
    h.draw_first();
    measure(h);
    zoomBox(h);
    // These two events belong to the zoom box. The measurement must not take them as a point,
    // although it is still in progress.
    h.ctl.mouse_down(200, 200, MouseButton::Left);
    h.ctl.mouse_up(300, 300);
    EXPECT_EQ(h.reasons.back(), mtUSERZOOMIN);
    EXPECT_EQ(distance_phase(h.s), DistanceTool::Phase::Measuring);
    EXPECT_TRUE(h.items.distanceDown);
}

TEST(Locate, DefaultTextReadsBackIntoTheSameHemisphere)
{
    // The default is the centre of the view. In format 2 the minus sign stands before the degrees
    // only, even when they are 0: a centre of -0.5 degrees is written as "-0 30 0.00", as a plain
    // 0 would read back as north or east.
    struct Case {
        Tlimits view;
        std::uint8_t format;
        std::string text;
    };
    const Case cases[] = {
        {{lsZOOMED, 0, -1000000, -1000000, 0, false}, 2, "-0 30 0.00  |  -0 30 0.00"},
        {{lsZOOMED, 20000000, -45000000, -30000000, 5000000, false}, 2, "-12 30 0.00  |  -12 30 0.00"},
        {{lsZOOMED, 46000000, 44000000, 10000000, 11000000, false}, 1, "45.000000  |  10.500000"},
        {{lsZOOMED, 0, -1000000, 179000000, 190000000, true}, 2, "-0 30 0.00  |  184 30 0.00"},
    };
    for (const auto& k : cases) {
        MapState s;
        s.mapLimits = k.view;
        s.latLonFormat = k.format;
        EXPECT_EQ(locate_default_text(s), k.text);
        std::int32_t lat = 0, lon = 0;
        std::string error;
        ASSERT_TRUE(parse_locate_text(k.text, k.format, lat, lon, error)) << error;
        EXPECT_EQ(lat,
                  static_cast<std::int32_t>(k.view.bottom + (k.view.top - static_cast<long long>(k.view.bottom)) / 2));
        EXPECT_EQ(lon,
                  static_cast<std::int32_t>(k.view.left + (k.view.right - static_cast<long long>(k.view.left)) / 2));
    }
}

TEST(Locate, ParsesBothFormsAndRefusesWhatDoesNotFit)
{
    // One sign covers the whole angle: -120 0 0.5 is 120 degrees and half a second, about 139
    // micro-degrees more, made negative. It has to be taken from the text, since -0 as a number
    // has lost it.
    struct Case {
        std::string text;
        std::uint8_t format;
        bool ok;
        std::int32_t lat, lon;
    };
    const Case cases[] = {
        {"-12 30 0 | 45 0 0", 2, true, -12500000, 45000000},
        {"12 30 36.00|-120 0 0.5", 2, true, 12510000, -120000139},
        {"-0 15 0 | 0 15 0", 2, true, -250000, 250000},
        {"45.5 | -123.25", 1, true, 45500000, -123250000},
        {"abc | 1 2 3", 2, false, 0, 0},
        {"1 2 | 3 4 5", 2, false, 0, 0},        // no seconds
        {"1 2 3 4 5", 2, false, 0, 0},          // no "|"
        {"40000 0 0 | 0 0 0", 2, false, 0, 0},  // degrees beyond a 16-bit field
        {"0 70000 0 | 0 0 0", 2, false, 0, 0},
        {"0 0 400 | 0 0 0", 2, false, 0, 0},   // 40,000 hundredths of seconds
        {"3000 0 0 | 0 0 0", 2, false, 0, 0},  // beyond 32 bits
        {"3000 | 0", 1, false, 0, 0},
        {"1.5 | x", 1, false, 0, 0},
    };
    for (const auto& k : cases) {
        // The 7 shows whether a refused text has written to the latitude, which must keep its old
        // value.
        std::int32_t lat = 7, lon = 7;
        std::string error;
        EXPECT_EQ(parse_locate_text(k.text, k.format, lat, lon, error), k.ok) << k.text;
        if (k.ok) {
            EXPECT_EQ(lat, k.lat) << k.text;
            EXPECT_EQ(lon, k.lon) << k.text;
        } else {
            EXPECT_FALSE(error.empty()) << k.text;
            EXPECT_EQ(lat, 7);
        }
    }
}

TEST(Locate, MarkerTogglesAndBadInputLeavesItAlone)
{
    RecordingPrompts prompts;
    Harness h(Tlimits{lsZOOMED, 20000000, -20000000, -20000000, 20000000, false});
    h.draw_first();
    // The marker inverts pixels, so this picture tells below whether it has been drawn an odd or
    // an even number of times.
    const QByteArray clean = bytes(h.screen.image());
    prompts.queryAnswers = {"5 0 0 | 5 0 0"};
    h.ctl.locate_command();
    EXPECT_TRUE(h.s.locateActive);
    EXPECT_TRUE(h.items.locateDown);
    EXPECT_EQ(h.s.locatedLat, 5000000);
    EXPECT_EQ(prompts.messages[0].caption, "Locate a Postion on Map");
    EXPECT_EQ(prompts.messages[0].text, "Enter lat,lon as dd mm ss.ss | ddd mm ss.ss");
    const QByteArray marked = bytes(h.screen.image());
    EXPECT_NE(marked, clean);
    // The program window draws it again on its new picture without toggling.
    EXPECT_TRUE(h.ctl.locate_position(LocateCaller::ProgramWindow));
    EXPECT_TRUE(h.s.locateActive);
    // The picture was not replaced here, so drawing the marker again erased it while locateActive
    // stayed true. The next call puts it back; otherwise the command that removes the marker would
    // draw it instead.
    EXPECT_EQ(bytes(h.screen.image()), clean);
    h.ctl.locate_position(LocateCaller::ProgramWindow);
    // The command again takes the marker off without asking.
    h.ctl.locate_command();
    EXPECT_FALSE(h.s.locateActive);
    EXPECT_FALSE(h.items.locateDown);
    EXPECT_EQ(bytes(h.screen.image()), clean);
    // Still one question in total: taking the marker off did not ask for a position.
    EXPECT_EQ(prompts.messages.size(), 1u);

    prompts.queryAnswers = {"five | 5 0 0"};
    h.ctl.locate_command();
    EXPECT_FALSE(h.s.locateActive);
    // The position from the earlier, valid answer survives the unreadable one.
    EXPECT_EQ(h.s.locatedLat, 5000000);
    EXPECT_EQ(bytes(h.screen.image()), clean);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(prompts.messages.back().kind, MsgKind::Error);
    EXPECT_EQ(prompts.messages.back().text.rfind("Locate Pointer Error:", 0), 0u);
}

TEST(Readout, DegreesMinutesSecondsOrDecimal)
{
    MapState s;
    // At 10 pixels per degree, row 125 is 12.5 degrees south of the top edge at 0, and column 127
    // is 12.7 degrees east of -20, thus -7.3 or -7 degrees -18 minutes. Latitude comes first
    // although x is the first argument. Here each nonzero part shows its sign, unlike in the
    // locate text.
    s.mapLimits = Tlimits{lsZOOMED, 0, -20000000, -20000000, 0, false};
    s.mapScale = 1e-5;  // 10 pixels per degree
    s.mapOffsetX = s.mapOffsetY = 0;
    // -12.5 degrees of latitude, -7.25 of longitude.
    EXPECT_EQ(position_readout(s, 127, 125), "-12 -30 0.00 , -7 -18 0.00");
    s.latLonFormat = 1;
    EXPECT_EQ(position_readout(s, 127, 125), "-12.500000,-7.300000");
}

TEST(WindowSize, AnswersAreReadAndRangeChecked)
{
    struct Case {
        std::string text;
        bool ok;
        int w, h;
    };
    // The maximum passed in below is itself allowed, while one pixel more in either direction is
    // refused, as is a side of 199. Spaces and the case of the X do not matter, but the X must be
    // there.
    const Case cases[] = {
        {"640 X 480", true, 640, 480},     {"800x600", true, 800, 600}, {"  300  x  400 ", true, 300, 400},
        {"199 X 300", false, 0, 0},        {"300 X 199", false, 0, 0},  {"1921 X 300", false, 0, 0},
        {"300 X 1081", false, 0, 0},       {"abc", false, 0, 0},        {"300 400", false, 0, 0},
        {"1920 X 1080", true, 1920, 1080},
    };
    for (const auto& k : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(parse_window_size(k.text, 1920, 1080, w, h), k.ok) << k.text;
        if (k.ok) {
            EXPECT_EQ(w, k.w);
            EXPECT_EQ(h, k.h);
        }
    }
    RecordingPrompts prompts;
    // The first answer is too small, so the question is put again and the second is taken. The
    // last call finds no answer left, which acts as a cancel.
    prompts.queryAnswers = {"10 X 10", "300 X 300"};
    int w = 0, h = 0;
    EXPECT_TRUE(ask_window_size(488, 449, 1920, 1080, w, h));
    EXPECT_EQ(w, 300);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].caption, "Resize MARVIK Map Window");
    EXPECT_EQ(prompts.messages[0].text, "Enter width X height in Pixels");
    EXPECT_FALSE(ask_window_size(488, 449, 1920, 1080, w, h));
}

TEST(ViewItems, EnableAndDisable)
{
    Harness h;
    h.items.undoEnabled = true;
    h.items.distanceDown = true;
    // Enabling ticks the original view and lifts the distance button, but leaves undo as it was.
    // Disabling clears undo as well.
    h.ctl.enable_view_items();
    EXPECT_TRUE(h.items.viewItemsEnabled);
    EXPECT_TRUE(h.items.originalChecked);
    EXPECT_FALSE(h.items.distanceDown);
    EXPECT_TRUE(h.items.undoEnabled);
    h.ctl.disable_view_items();
    EXPECT_FALSE(h.items.viewItemsEnabled);
    EXPECT_FALSE(h.items.undoEnabled);
    EXPECT_FALSE(h.items.originalChecked);
}

}  // namespace
}  // namespace marvik
