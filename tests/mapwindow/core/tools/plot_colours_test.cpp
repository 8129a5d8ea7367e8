/*
 * Checks the arithmetic behind a colour scale: choosing an interval and range for the data,
 * filling one colour per class, and labelling the legend. Most tests share the pattern of setting
 * the data range in a PlotOptionsState, calling apply_contours to derive interval, edges and class
 * count, and then running the colour, legend or spin function that reads them. Values and edges
 * are whole tenths of a unit, and interval, edges and count must agree, since later steps rely on
 * them together. Colour rows count upwards, so the highest class has the last index.
 */
#include "mapwindow/core/tools/plot_colours.h"

#include <gtest/gtest.h>

namespace marvik {
namespace {

// One data range and the scale expected for it, in tenths. With id set the values are identifiers
// times ten, so 10 to 3000 means identifiers 1 to 300.
struct ScaleCase {
    int min, max;
    bool id;
    int interval, start, end, count;
};

TEST(ColourScale, IntervalRangeAndClassesFollowTheLadders)
{
    const ScaleCase cases[] = {
        {-50000, -123, false, 1000, -50000, 0, 50},  // -5000 .. -12.3 m
        {0, 59, false, 1, 0, 60, 60},
        {0, 60, false, 2, 0, 60, 30},              // exactly 60 takes the next row
        {0, 300000, false, 10000, 0, 300000, 30},  // exactly 300,000: the last row
        {4, 6, false, 1, 0, 10, 10},               // 0.4 .. 0.6 units
        {120, 120, false, 1, 120, 130, 10},        // end not above start moves up
        {-15, -5, false, 1, -20, 0, 20},           // start rounds towards minus infinity
        {10, 3000, true, 20, 0, 3000, 150},        // identifiers 1 .. 300
        {10, 50, true, 10, 0, 50, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.id ? " id" : ""));
        // Edges are rounded outwards: -15 to -5 becomes -20 to 0, which is 20 classes of 1. For
        // identifiers the start lies one interval below the first, so 1 to 5 (10 to 50) run from 0
        // to 50 and get five classes of 10.
        ContourRange r = compute_contours(c.min, c.max, c.id);
        EXPECT_EQ(r.interval, c.interval);
        EXPECT_EQ(r.start, c.start);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.count, c.count);
        // The classes must fill the range exactly, with no partial class at the end, whichever row
        // of the ladder was chosen.
        EXPECT_EQ(r.end - r.start, r.count * r.interval);
    }
}

TEST(ColourScale, HsvAndBlueShades)
{
    struct {
        int h, s, v, r, g, b;
    } hsv[] = {
        {0, 100, 100, 255, 0, 0},    {120, 100, 100, 0, 255, 0},
        {240, 100, 100, 0, 0, 255},  {360, 100, 100, 0, 0, 0},  // hue 360 falls off the circle: black
        {200, 0, 50, 127, 127, 127},                            // no saturation: grey
        {0, 75, 75, 191, 47, 47},    {30, 50, 100, 255, 191, 127},
    };
    for (const auto& c : hsv) {
        SCOPED_TRACE(testing::Message() << "hsv " << c.h << " " << c.s << " " << c.v);
        // Channels are cut off, not rounded: 75 percent of 255 is 191.25 and gives 191, and half
        // of 255 is 127.5 and gives 127. The blue shades below round instead, so the same 127.5
        // becomes 128 there.
        TColor col = hsvToColor(c.h, c.s, c.v);
        EXPECT_EQ(color_red(col), c.r);
        EXPECT_EQ(color_green(col), c.g);
        EXPECT_EQ(color_blue(col), c.b);
    }
    // The first half of the circle takes green from 255 down to 0 with blue full; the second half
    // takes blue down to 0, ending in black.
    EXPECT_EQ(hueToBlueShade(0), rgb_color(0, 255, 255));
    EXPECT_EQ(hueToBlueShade(180), rgb_color(0, 0, 255));
    EXPECT_EQ(hueToBlueShade(360), rgb_color(0, 0, 0));
    EXPECT_EQ(hueToBlueShade(90), rgb_color(0, 128, 255));  // 127.5 to the even neighbour
    EXPECT_EQ(hueToBlueShade(270), rgb_color(0, 0, 128));
    // Red is the lowest byte and blue the third, the reverse of the usual RGB hex order.
    EXPECT_EQ(rgb_color(1, 2, 3), 1u + 256u * 2u + 65536u * 3u);
}

// Builds a state the way the table functions need it: the data range goes in first because
// apply_contours derives the scale from it, then the scheme's hues, saturation and luminance are
// copied over. The break is left at its default.
PlotOptionsState state_for(int min, int max, ColorSchemeKind scheme)
{
    PlotOptionsState s;
    s.plotMinValue = min;
    s.plotMaxValue = max;
    apply_contours(s);
    HsvPreset p = scheme_preset(scheme);
    s.startHue = p.startHue;
    s.endHue = p.endHue;
    s.colorSaturation = p.saturation;
    s.colorLuminance = p.luminance;
    return s;
}

TEST(ColourTable, LandSeaSplitColoursLandByHueAndSeaByBlueShade)
{
    // -100 .. 100 m by 10 m, break at 0: ten land rows, ten sea rows.
    PlotOptionsState s = state_for(-1000, 1000, ColorSchemeKind::LandSea);
    // The derived scale for this range has 40 classes, so all four fields are replaced together to
    // get 20: 2000 / 100.
    s.colorInterval = 100;
    s.startContour = -1000;
    s.endContour = 1000;
    s.colorCount = 20;
    fill_color_table(s, ColorSchemeKind::LandSea);
    for (int i = 0; i < 10; ++i)  // rows from the top: highest class first
        EXPECT_EQ(s.colorTable[19 - i], hsvToColor(i * 17, 75, 75)) << "land row " << i;
    // Sea rows share the whole circle, 360 / 10 = 36 degrees each, and the count starts again at
    // hue 0 just below the break.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.colorTable[9 - i], hueToBlueShade(i * 36)) << "sea row " << i;
    EXPECT_EQ(s.colorTable[9], rgb_color(0, 255, 255));  // first class below the break is cyan
    // The entry one past the last class is black as well, so the table needs room for colorCount +
    // 1 entries.
    EXPECT_EQ(s.colorTable[20], 0u);
}

TEST(ColourTable, BreakOnEitherEdgeOrOutsideNeedsNoDivisionByZero)
{
    PlotOptionsState s = state_for(-1000, 1000, ColorSchemeKind::LandSea);
    ASSERT_EQ(s.colorCount, 40);
    // A break at or above the end leaves no land row, and one at or below the start leaves no sea
    // row. Either way one side has zero rows over which to spread its hues.
    for (int split : {s.endContour, s.startContour, s.endContour + 500, s.startContour - 500}) {
        SCOPED_TRACE(split);
        s.splitContour = split;
        fill_color_table(s, ColorSchemeKind::LandSea);
        int m = land_rows_above_break(s);
        EXPECT_TRUE(m == 0 || m == s.colorCount);
        if (m == 0) EXPECT_EQ(s.colorTable[s.colorCount - 1], rgb_color(0, 255, 255));
        else
            EXPECT_EQ(s.colorTable[s.colorCount - 1], hsvToColor(0, 75, 75));
    }
}

TEST(ColourTable, ZeroClassesLeaveOnlyTheBlackEntry)
{
    // Identifiers spanning less than one interval give no class at all.
    PlotOptionsState s;
    s.idMode = true;
    s.plotMinValue = 3000;
    s.plotMaxValue = 3000;
    apply_contours(s);
    ASSERT_EQ(s.colorCount, 0);
    // Filling with a colour other than black first makes sure that a black entry 0 was written by
    // fill_color_table and is not left from initialisation.
    s.colorTable.fill(rgb_color(1, 1, 1));
    for (auto scheme : {ColorSchemeKind::LandSea, ColorSchemeKind::Blue, ColorSchemeKind::AllColors}) {
        fill_color_table(s, scheme);
        EXPECT_EQ(s.colorTable[0], 0u);
    }
    EXPECT_TRUE(legend_labels(s).empty());
    int rowHeight = 0;
    // With no rows there is nothing to divide the height by, and the bar keeps the height it was
    // given.
    EXPECT_EQ(legend_bar_height(454, 13, 0, rowHeight), 454);
}

TEST(ColourTable, BlueAndAllColourSchemesStepTheHue)
{
    PlotOptionsState s = state_for(0, 1000, ColorSchemeKind::Blue);  // interval 20, 50 classes
    ASSERT_EQ(s.colorCount, 50);
    fill_color_table(s, ColorSchemeKind::Blue);
    // round(360 / 50) = 7 degrees per row from the top.
    EXPECT_EQ(s.colorTable[49], hueToBlueShade(0));
    // The rounded step of 7 puts the bottom row at hue 343, short of the full 360.
    EXPECT_EQ(s.colorTable[0], hueToBlueShade(49 * 7));
    s = state_for(0, 1000, ColorSchemeKind::AllColors);
    fill_color_table(s, ColorSchemeKind::AllColors);
    EXPECT_EQ(s.colorTable[49], hsvToColor(0, 75, 75));
    EXPECT_EQ(s.colorTable[0], hsvToColor(49 * 6, 75, 75));  // 300 div 50 = 6
    EXPECT_EQ(s.colorTable[50], 0u);
}

TEST(Legend, LabelStepAndWhichEdgesAreLabelled)
{
    EXPECT_EQ(legend_label_step(50, 1000, false), 3000);
    // The step is a whole number of classes before it is adjusted: 3 for 50 or 45 classes, 6 for
    // 150. So 45 classes of 25 give 75, cut to 70, and 150 classes of 20 give 120.
    EXPECT_EQ(legend_label_step(10, 1, false), 10);   // at least 10
    EXPECT_EQ(legend_label_step(45, 25, false), 70);  // 75 rounded down to a multiple of 10
    EXPECT_EQ(legend_label_step(150, 20, true), 120);

    PlotOptionsState s;
    s.plotMinValue = -50000;
    s.plotMaxValue = -123;
    apply_contours(s);  // -50000 .. 0 by 1000, 50 classes, step 3000
    auto labels = legend_labels(s);
    ASSERT_FALSE(labels.empty());
    // Stepping down from 0 by 3000 last reaches -48000, as -51000 would lie below the start. In
    // tenths that reads -4800, and the start edge itself gets no label.
    EXPECT_EQ(labels.front().text, "-4800");  // edges counted from the top, bottom first
    EXPECT_EQ(labels.back().text, "0");
    EXPECT_EQ(labels.back().edge, 0);

    // Data below the start leave the top (end) label out, data above the end
    // the bottom (start) one.
    s.plotMaxValue = 10;
    s.plotMinValue = -51000;
    labels = legend_labels(s);
    EXPECT_NE(labels.back().edge, 0);
    s.endContour = 3000;
    s.startContour = 0;
    s.colorInterval = 1000;
    s.colorCount = 3;
    s.plotMinValue = -5;
    s.plotMaxValue = 3000;
    labels = legend_labels(s);
    ASSERT_EQ(labels.size(), 3u);  // 0, 100, 200 shown; 300 left out
    EXPECT_EQ(labels.front().text, "0");
    EXPECT_EQ(labels.back().text, "200");
    s.plotMinValue = 0;
    s.plotMaxValue = 3001;
    labels = legend_labels(s);
    ASSERT_EQ(labels.size(), 3u);  // 100, 200, 300 shown; 0 left out
    EXPECT_EQ(labels.front().text, "100");
}

TEST(Legend, IdentifierLabelsComeFromTheLabelListAndNeverReadPastIt)
{
    PlotOptionsState s;
    s.idMode = true;
    s.plotMinValue = 10;
    s.plotMaxValue = 30;
    apply_contours(s);  // interval 10, start 0, end 30: three classes
    s.idLabels = {"ALPHA", "BRAVO"};
    s.idLabelCount = 3;  // one more than the list holds
    auto labels = legend_labels(s);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, "ALPHA");
    EXPECT_EQ(labels[1].text, "BRAVO");
    // The count promises three labels but the list holds two, so the third class falls back to its
    // identifier number, 30 / 10.
    EXPECT_EQ(labels[2].text, "3");
}

TEST(Legend, BarGrowsUntilEveryRowIsTwoPixels)
{
    int h = 0;
    // The numbers fit 13 pixels kept free at each end: 454 - 26 = 428 is under two pixels for 256
    // rows, so the bar grows to 26 + 2 * 256 = 538. With 50 rows 428 / 50 gives 8 and no growth is
    // needed.
    EXPECT_EQ(legend_bar_height(454, 13, 256, h), 538);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(legend_bar_height(454, 13, 50, h), 454);
    EXPECT_EQ(h, 8);
}

TEST(IntervalSpin, MovesAlongItsLadderAndRefusesTooFewOrTooManyClasses)
{
    PlotOptionsState s;
    s.plotMinValue = 0;
    s.plotMaxValue = 2000;
    s.colorInterval = 100;
    s.startContour = 0;
    s.endContour = 2000;
    s.colorCount = 20;
    s.splitContour = 170;
    std::string msg;
    ASSERT_TRUE(spin_interval(s, true, msg));
    EXPECT_EQ(s.colorInterval, 150);  // the spin ladder holds 150
    EXPECT_EQ(s.startContour, 0);
    EXPECT_EQ(s.endContour, 2100);  // 1950 lies below the data's maximum
    EXPECT_EQ(s.colorCount, 14);
    // The break moves to a multiple of the new interval, from 170 to 150, so that it still falls
    // on a class edge.
    EXPECT_EQ(s.splitContour, 150);
    ASSERT_TRUE(spin_interval(s, false, msg));
    ASSERT_TRUE(spin_interval(s, false, msg));
    EXPECT_EQ(s.colorInterval, 50);

    struct {
        int interval, max;
        bool up;
        const char* refusal;  // nullptr: beep only
    } refused[] = {
        {5000, 20000, true, nullptr},
        {10000, 300000, true, nullptr},  // off the spin ladder at the top
        {1, 50, false, nullptr},
        {50, 100, true, "Stop! Less than 2 contour steps for this combination"},
        {2, 500, false, "Stop! Too many contours required for this combination"},
    };
    // The two worded refusals come from the class count after the step: 100 at the next interval
    // of 100 is one class, and 500 at an interval of 1 is 500 classes. A refused spin must leave
    // the state as it was, hence the copy in before.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.interval);
        PlotOptionsState r;
        r.plotMaxValue = c.max;
        r.colorInterval = c.interval;
        r.endContour = c.max;
        r.colorCount = c.max / c.interval;
        PlotOptionsState before = r;
        EXPECT_FALSE(spin_interval(r, c.up, msg));
        EXPECT_EQ(msg, c.refusal ? c.refusal : "");
        EXPECT_EQ(r.colorInterval, before.colorInterval);
        EXPECT_EQ(r.colorCount, before.colorCount);
    }
    PlotOptionsState top;
    top.plotMaxValue = 300000;
    top.colorInterval = 10000;
    top.endContour = 300000;
    top.colorCount = 30;
    // An interval of 10000 can come from the automatic scale although the spin cannot step up to
    // it. Spinning down from there still works and joins the ladder at 5000.
    ASSERT_TRUE(spin_interval(top, false, msg));
    EXPECT_EQ(top.colorInterval, 5000);
}

TEST(RangeSpins, TakeOnlyTwoTo256Classes)
{
    PlotOptionsState s;
    s.colorInterval = 100;
    s.startContour = 0;
    s.endContour = 2000;
    s.colorCount = 20;
    // The argument is in whole units and the state in tenths, so -100 is stored as -1000 and the
    // range of 3000 gives 30 classes.
    EXPECT_TRUE(change_start_contour(s, -100));
    EXPECT_EQ(s.startContour, -1000);
    EXPECT_EQ(s.colorCount, 30);
    EXPECT_FALSE(change_start_contour(s, 195));  // one class only
    EXPECT_FALSE(change_end_contour(s, 5000));   // 510 classes
    EXPECT_EQ(s.endContour, 2000);
    // The refused calls changed nothing, so this one starts from -1000 to 2000; moving the end to
    // 3000 gives 4000 / 100 = 40 classes.
    EXPECT_TRUE(change_end_contour(s, 300));
    EXPECT_EQ(s.colorCount, 40);
}

TEST(HsvEdits, EmptyCountsAsZeroAndBadTextIsRefused)
{
    // Starting at -1 shows that empty text really stores 0. An empty return value means the edit
    // was accepted; otherwise it is the message to show.
    int v = -1;
    EXPECT_EQ(read_hsv_edit("", 0, 100, "Saturation must be between 0 and 100!", v), "");
    EXPECT_EQ(v, 0);
    EXPECT_EQ(read_hsv_edit(" ", 0, 100, "x", v), "");
    EXPECT_EQ(read_hsv_edit("55", 0, 100, "x", v), "");
    EXPECT_EQ(v, 55);
    EXPECT_EQ(read_hsv_edit("101", 0, 100, "Saturation must be between 0 and 100!", v),
              "Saturation must be between 0 and 100!");
    EXPECT_NE(read_hsv_edit("abc", 0, 100, "x", v).find("abc"), std::string::npos);
}

TEST(UnitWords, KnownUnitsAndTheOnesThatKeepTheWord)
{
    EXPECT_EQ(units_word(duMETERS, "x"), "meters");
    EXPECT_EQ(units_word(duNONE, "x"), "units");
    EXPECT_EQ(units_word(duSEISLINE, "x"), "line");
    EXPECT_EQ(units_word(duDEGREES, "fathoms"), "fathoms");
    EXPECT_EQ(tenths_text(125), "12.5");
    // The sign has to be kept apart from the whole part, since -5 / 10 is 0 in integers and would
    // lose it.
    EXPECT_EQ(tenths_text(-5), "-0.5");
    EXPECT_EQ(tenths_text(-5000), "-500");
}

}  // namespace
}  // namespace marvik
