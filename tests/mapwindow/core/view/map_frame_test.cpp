#include "support/recording_canvas.h"
#include "mapwindow/core/view/map_frame.h"

#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace marvik {
namespace {

using test::RecordingPrompts;

TEST(FrameLayout, WideViewSpansTheWidthAndTallViewTheHeight)
{
    // The world (2:1) in an area 800 x 500 with 38-pixel margins: usable
    // 724 x 424 is narrower than 2:1, so the image spans the width.
    FrameLayout w = layout_frame(world_limits_180(), PlotArea{38, 800, 500}, 38);
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_TRUE(w.spansWidth);
    EXPECT_EQ(w.imageLeft, 0);
    EXPECT_EQ(w.imageWidth, 800);
    EXPECT_EQ(w.imageHeight, 362 + 76);
    EXPECT_EQ(w.imageTop, 38 + 31);
    EXPECT_EQ(w.freeSpace, 62);
    EXPECT_DOUBLE_EQ(w.scale, 724.0 / 360e6);
    EXPECT_DOUBLE_EQ(w.fullLonSpan, 360e6);
    EXPECT_DOUBLE_EQ(w.fullLatSpan, 210828729);  // 424 / 362 x 180 degrees, rounded

    // A view 10 degrees wide and 20 high spans the height.
    FrameLayout t = layout_frame(Tlimits{lsZOOMED, 20000000, 0, 0, 10000000, false}, PlotArea{38, 800, 500}, 38);
    ASSERT_TRUE(t.ok);
    EXPECT_FALSE(t.spansWidth);
    EXPECT_EQ(t.imageTop, 38);
    EXPECT_EQ(t.imageHeight, 500);
    EXPECT_EQ(t.imageWidth, 212 + 76);
    EXPECT_EQ(t.imageLeft, 256);
    EXPECT_DOUBLE_EQ(t.scale, 424 / 20e6);
    EXPECT_DOUBLE_EQ(t.fullLatSpan, 20e6);
}

TEST(FrameLayout, ViewsThatCannotBeDrawnAreRefused)
{
    struct Case {
        Tlimits view;
        PlotArea area;
    };
    const Case cases[] = {
        {Tlimits{lsZOOMED, 10, 10, 0, 1000, false}, PlotArea{0, 800, 500}},  // no latitude span
        {Tlimits{lsZOOMED, 1000, 0, 5, 5, false}, PlotArea{0, 800, 500}},    // no longitude span
        {Tlimits{lsZOOMED, 1000, 0, 10, 5, false}, PlotArea{0, 800, 500}},   // reversed
        {world_limits_180(), PlotArea{0, 70, 500}},                          // narrower than the margins
        {world_limits_180(), PlotArea{0, 800, 76}},
        {Tlimits{lsZOOMED, 1, 0, -180000000, 180000000, false}, PlotArea{0, 800, 500}},  // sub-pixel frame
    };
    for (const auto& k : cases) {
        FrameLayout f = layout_frame(k.view, k.area, 38);
        EXPECT_FALSE(f.ok) << k.view.top << " " << k.area.width;
        EXPECT_FALSE(f.error.empty());
        EXPECT_EQ(f.scale, 0.0);
    }
}

TEST(FrameLayout, MovingTheImageAsksUntilTheValueFits)
{
    RecordingPrompts prompts;
    prompts.queryAnswers = {"x", "-1", "63", " 20 "};
    FrameLayout f = layout_frame(world_limits_180(), PlotArea{38, 800, 500}, 38);
    ask_image_position(f, PlotArea{38, 800, 500});
    EXPECT_EQ(f.imageTop, 58);
    // Four questions (queries are recorded with the messages), no error box.
    ASSERT_EQ(prompts.messages.size(), 4u);
    EXPECT_EQ(prompts.messages[0].caption, "MARVIK Bathyra: Move plot-image in Window");
    EXPECT_EQ(prompts.messages[0].text,
              "Enter pixel position in plotting area for top of plot-imageValue must be between 0 and 62");

    // Cancel keeps the centred image; a tall view asks for the left side.
    FrameLayout t = layout_frame(Tlimits{lsZOOMED, 20000000, 0, 0, 10000000, false}, PlotArea{38, 800, 500}, 38);
    ask_image_position(t, PlotArea{38, 800, 500});
    EXPECT_EQ(t.imageLeft, 256);
    EXPECT_EQ(prompts.messages.back().text,
              "Enter pixel position in plotting area for left-side of plot-imageValue must be between 0 and 512");
}

TEST(GraticuleStep, RowsOfTheStepTable)
{
    struct Case {
        double full, view;
        bool lat;
        GraticuleStep want;
    };
    const Case cases[] = {
        {200000, 200000, false, {1, 1}},          {260000, 125000, false, {1, 2}},
        {260000, 122000, false, {1, 1}},  // longitude needs 125,000
        {260000, 122000, true, {1, 2}},   // latitude only 120,000
        {600000, 250000, false, {1, 5}},          {5000000, 2000000, false, {1, 15}},
        {7000000, 3000000, true, {2, 30}},        {7000000, 2999999, true, {1, 15}},
        {20000000, 10000000, false, {5, 60}},     {40000000, 20000000, false, {10, 120}},
        {50000000, 30000000, false, {15, 300}},   {100000000, 60000000, false, {30, 600}},
        {360000000, 360000000, false, {45, 600}}, {210000000, 180000000, true, {45, 600}},
        {400000000, 350000000, false, {30, 600}},  // not exactly the whole world
        {179000000, 180000000, true, {30, 600}},   // full span below the whole
        {500000000, 10000000, false, {5, 60}},     // a wide window on a narrow view
    };
    for (const auto& k : cases)
        EXPECT_EQ(graticule_step(k.full, k.view, k.lat), k.want) << k.full << " " << k.view << " " << k.lat;
}

TEST(GraticulePlan, WorldUsesFortyFiveDegreeLines)
{
    GraticulePlan p = plan_graticule(world_limits_180(), 360e6, 210828729);
    EXPECT_EQ(p.lon.step, (GraticuleStep{45, 600}));
    EXPECT_EQ(p.lat.step, (GraticuleStep{45, 600}));
    EXPECT_EQ(p.lon.firstDeg, -180);
    EXPECT_EQ(p.lon.lastDeg, 180);
    EXPECT_EQ(p.lat.firstDeg, -90);
    EXPECT_EQ(p.lat.lastDeg, 90);
    EXPECT_EQ(p.lon.firstMin, -10800);
    EXPECT_EQ(p.lon.lastMin, 10800);
}

TEST(GraticulePlan, RangesAreExactForFractionalLimits)
{
    // 0.3 degrees is exactly 18 minutes: the tick there is inside.
    Tlimits v{lsZOOMED, 45300000, 45100000, -12300000, -12000000, false};
    GraticulePlan p = plan_graticule(v, 300000, 200000);
    EXPECT_EQ(p.lon.step, (GraticuleStep{1, 2}));
    EXPECT_EQ(p.lon.firstMin, -738);
    EXPECT_EQ(p.lon.lastMin, -720);
    EXPECT_EQ(p.lon.firstDeg, -12);
    EXPECT_EQ(p.lon.lastDeg, -12);
    EXPECT_EQ(p.lat.step, (GraticuleStep{1, 1}));
    EXPECT_EQ(p.lat.firstMin, 2706);
    EXPECT_EQ(p.lat.lastMin, 2718);
    EXPECT_GT(p.lat.firstDeg, p.lat.lastDeg);  // no whole degree in view
}

// A state laid out like the window would, measured with fixed-width text.
struct Laid {
    MapState state;
    GraticulePlan plan;
    TextMeasure measure;
};

Laid lay(const Tlimits& view, PlotArea area = PlotArea{0, 800, 500})
{
    Laid l;
    l.state.mapLimits = view;
    l.state.mapMargin = 38;
    l.state.labelHeight = 13;
    FrameLayout f = layout_frame(view, area, 38);
    EXPECT_TRUE(f.ok) << f.error;
    apply_layout(l.state, f);
    l.plan = plan_graticule(view, f.fullLonSpan, f.fullLatSpan);
    l.measure.width = [](const std::string& t, bool small) { return static_cast<int>(t.size()) * (small ? 5 : 6); };
    l.measure.height = [](const std::string&, bool small) { return small ? 11 : 13; };
    return l;
}

std::vector<std::string> texts(const std::vector<GridLabel>& labels, bool small)
{
    std::vector<std::string> out;
    for (const auto& l : labels)
        if (l.small == small && std::find(out.begin(), out.end(), l.text) == out.end()) out.push_back(l.text);
    return out;
}

TEST(GridLabels, WorldAndZeroTo360Labels)
{
    Laid w = lay(world_limits_180());
    auto labels = plan_grid_labels(w.state, w.plan, w.measure);
    EXPECT_EQ(texts(labels, false), (std::vector<std::string>{"180", "135W", "90W", "45W", "0", "45E", "90E", "135E",
                                                              "90S", "45S", "45N", "90N"}));
    EXPECT_TRUE(texts(labels, true).empty());
    // "0" centred on Greenwich below the frame and above it.
    const int x0 = w.state.lon_to_x(0) - 3;
    EXPECT_NE(std::find(labels.begin(), labels.end(), GridLabel{x0, w.state.imageHeight - 38 + 5, "0", false}),
              labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), GridLabel{x0, 38 - 13 - 5, "0", false}), labels.end());
    // 45N left of the frame and right of it.
    const int y45 = w.state.lat_to_y(45000000) - 6;  // 13 / 2 = 6.5 rounds to 6
    EXPECT_NE(std::find(labels.begin(), labels.end(), GridLabel{38 - 18 - 3, y45, "45N", false}), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), GridLabel{800 - 38 + 3, y45, "45N", false}), labels.end());

    Laid z = lay(world_limits_360());
    auto zl = texts(plan_grid_labels(z.state, z.plan, z.measure), false);
    EXPECT_EQ(zl[0], "0");
    EXPECT_EQ(zl[4], "180");
    EXPECT_EQ(zl[5], "135W");  // 225 degrees
    EXPECT_EQ(zl[8], "0W");    // 360 degrees, the far edge
}

TEST(GridLabels, SmallViewGetsMinuteLabelsAndOneDegreeLabel)
{
    // 0.2 degrees high, 0.3 wide, no whole degree inside.
    Laid l = lay(Tlimits{lsZOOMED, 45300000, 45100000, -12350000, -12050000, false});
    auto labels = plan_grid_labels(l.state, l.plan, l.measure);
    auto big = texts(labels, false);
    // The one degree label of each axis, with the degree sign.
    EXPECT_EQ(big, (std::vector<std::string>{"12\xB0", "45\xB0"}));
    auto small = texts(labels, true);
    EXPECT_NE(std::find(small.begin(), small.end(), "20'"), small.end());  // 12 deg 20 min W
    EXPECT_NE(std::find(small.begin(), small.end(), "6'"), small.end());   // 45 deg 6 min N
    // The longitude degree label sits left of the first tick, below only.
    auto it = std::find_if(labels.begin(), labels.end(), [](const GridLabel& g) { return g.text == "12\xB0"; });
    ASSERT_NE(it, labels.end());
    EXPECT_EQ(l.plan.lon.firstMin, -740);
    EXPECT_EQ(it->x, l.state.lon_min_to_x(-740) - 18 - 18);
    EXPECT_EQ(it->y, l.state.imageHeight - 38 + 3);
    EXPECT_EQ(std::count_if(labels.begin(), labels.end(), [](const GridLabel& g) { return g.text == "12\xB0"; }), 1);
}

TEST(GridLabels, EveryLabelIsWholeInsideTheImage)
{
    // The small views put a degree label left of the first minute label, in
    // the bottom-left corner, where it ran past the image's left edge.
    const std::vector<Tlimits> views{world_limits_180(), world_limits_360(),
                                     Tlimits{lsZOOMED, 45300000, 45100000, -12350000, -12050000, false},
                                     Tlimits{lsZOOMED, 41250000, 41050000, -179950000, -179650000, false},
                                     Tlimits{lsZOOMED, -41050000, -41250000, 179650000, 179950000, false}};
    for (const Tlimits& v : views) {
        Laid l = lay(v);
        for (const GridLabel& g : plan_grid_labels(l.state, l.plan, l.measure)) {
            EXPECT_GE(g.x, 0) << g.text << " in view " << v.top << " " << v.left;
            EXPECT_LE(g.x + l.measure.width(g.text, g.small), l.state.imageWidth) << g.text;
        }
    }
    // The latitude degree label of the small view keeps its row, at the edge.
    Laid l = lay(Tlimits{lsZOOMED, 45300000, 45100000, -12350000, -12050000, false});
    auto labels = plan_grid_labels(l.state, l.plan, l.measure);
    auto it = std::find_if(labels.begin(), labels.end(), [](const GridLabel& g) { return g.text == "45\xB0"; });
    ASSERT_NE(it, labels.end());
    EXPECT_EQ(it->x, 0);
    EXPECT_EQ(it->y, l.state.lat_min_to_y(l.plan.lat.firstMin) - 6);  // 13 / 2 = 6.5 rounds to 6
}

TEST(Graticule, DrawsDashedLinesTicksAndASolidFrame)
{
    Laid l = lay(Tlimits{lsZOOMED, 46000000, 44000000, 10000000, 13000000, false});
    RecordingCanvas c(800, 500);
    draw_graticule(c, l.state, l.plan);
    auto lines = c.of_kind(CanvasOp::Line);
    ASSERT_GE(lines.size(), 4u);
    // Last four segments: the frame, 2 pixels, solid, closed.
    const auto& s = l.state;
    const int xl = s.lon_to_x(10000000), xr = s.lon_to_x(13000000), yt = s.lat_to_y(46000000),
              yb = s.lat_to_y(44000000);
    std::vector<std::string> frame;
    for (std::size_t i = lines.size() - 4; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].pen.width, 2);
        EXPECT_EQ(lines[i].pen.style, PenStyle::Solid);
        frame.push_back(lines[i].describe());
    }
    auto xy = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    EXPECT_EQ(frame[0], "line " + xy(xl, yt) + " " + xy(xr, yt));
    EXPECT_EQ(frame[3], "line " + xy(xl, yb) + " " + xy(xl, yt));
    // Degree lines at 10..13 E and 44..46 N, dashed; a tick is 6 pixels.
    int dashed = 0;
    for (const auto& op : lines)
        if (op.pen.style == PenStyle::Dash && (op.x1 == op.x2 ? std::abs(op.y2 - op.y1) : std::abs(op.x2 - op.x1)) > 6)
            ++dashed;
    EXPECT_EQ(dashed, 4 + 3);
    EXPECT_EQ(l.plan.lon.step, (GraticuleStep{1, 15}));
    const int tick = s.lon_min_to_x(10 * 60 + 15);
    auto hasTick = std::find_if(lines.begin(), lines.end(), [&](const CanvasOp& o) {
        return o.describe() == "line " + xy(tick, yb) + " " + xy(tick, yb - 6);
    });
    EXPECT_NE(hasTick, lines.end());
}

TEST(Graticule, MarginsCoverAllButTheFrame)
{
    MapState s;
    s.mapOffsetX = s.mapOffsetY = 30;
    s.mapBackColor = clSilver;
    RecordingCanvas c(300, 200);
    paint_margins(c, s);
    EXPECT_EQ(c.described(), (std::vector<std::string>{"fill 0,0 29,200", "fill 0,0 300,29", "fill 271,0 300,200",
                                                       "fill 0,171 300,200"}));
    EXPECT_EQ(c.ops[0].brush.colour, clSilver);
}

}  // namespace
}  // namespace marvik
