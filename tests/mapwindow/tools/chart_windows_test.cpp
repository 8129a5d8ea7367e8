/*
 * Checks the histogram and track profile windows through their chart, axes and buttons. The test
 * owns the data struct and changes it in place; the window sees the new content when
 * make_histogram or make_a_profile is called. A histogram call replaces the former picture and
 * resets zoom and tools, while profile calls add series until the window is closed. Label fit and
 * ticks depend on the laid-out chart, so those tests run the event loop before they measure.
 */
#include "mapwindow/tools/chart_windows.h"

#include "support/dialog_driver.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QFontMetrics>
#include <QScatterSeries>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPushButton>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>

namespace marvik {
namespace {

// Makes n classes 10 units apart with rising counts: class 3 has its centre at -95 + 30 = -65 and
// the count 3 * 3 + 1 = 10. With n = 0 the vectors stay empty but the name and units are still
// set.
HistogramData classes(int n)
{
    HistogramData d;
    d.histoParamName = "Depth";
    d.histoUnitsText = "meters";
    d.histoClassCount = n;
    for (int i = 0; i < n; ++i) {
        d.histoCenters.push_back(-95.0f + 10.0f * i);
        d.histoCounts.push_back(i * 3 + 1);
        d.histoColors.push_back(hsvToColor(i % 300, 75, 75));
    }
    return d;
}

// Picks out the area series in chart order, so that an index here is a class index. The cast gives
// null for a series of another type, which is left out.
std::vector<QAreaSeries*> bars(QChart* chart)
{
    std::vector<QAreaSeries*> out;
    for (QAbstractSeries* s : chart->series())
        if (auto* a = qobject_cast<QAreaSeries*>(s)) out.push_back(a);
    return out;
}

TEST(HistogramWindow, OneColouredBarPerClassAndLegendOnlyForFewClasses)
{
    // 18 classes is the largest number that still shows the legend; 19 below hides it.
    HistogramData data = classes(18);
    TFormHistoVal w(data);
    w.show();
    w.make_histogram();
    auto b = bars(w.chart);
    ASSERT_EQ(b.size(), 18u);
    EXPECT_EQ(b[3]->color(), QColor(color_red(data.histoColors[3]), color_green(data.histoColors[3]),
                                    color_blue(data.histoColors[3])));
    // Point 0 of the upper series is the left end of the bar's top, so its y is the count of class
    // 3.
    EXPECT_DOUBLE_EQ(b[3]->upperSeries()->at(0).y(), 10.0);
    EXPECT_DOUBLE_EQ(b[3]->upperSeries()->at(0).x(), -70.0);  // centre -65, bars 10 wide
    EXPECT_TRUE(w.chart->legend()->isVisible());
    EXPECT_EQ(w.axisX->titleText(), "Depth in meters");
    QApplication::processEvents();
    test::grab_if_asked(w, "histogram");

    // The assignment changes the object the window already refers to, so no new window is needed.
    data = classes(19);
    w.make_histogram();
    EXPECT_FALSE(w.chart->legend()->isVisible());

    data = classes(256);  // every class the plot options can make
    w.make_histogram();
    EXPECT_EQ(bars(w.chart).size(), 256u);

    // An empty histogram has to remove the 256 bars before it and still take the new axis title.
    data = classes(0);
    data.histoParamName = "Gravity";
    data.histoUnitsText = "mgals";
    w.make_histogram();
    EXPECT_TRUE(bars(w.chart).empty());
    EXPECT_EQ(w.axisX->titleText(), "Gravity in mgals");
}

// The counts above the bars are shown while each fits its bar: many classes
// with large counts would print them over each other, and zooming in brings
// them back.
TEST(HistogramWindow, CountsShowOnlyWhereTheyFitTheirBars)
{
    HistogramData data = classes(18);
    TFormHistoVal w(data);
    w.resize(720, 440);
    w.show();
    w.make_histogram();
    QApplication::processEvents();
    ASSERT_NE(w.countMarks(), nullptr);
    EXPECT_TRUE(w.countMarks()->pointLabelsVisible()) << "18 small counts fit";

    data = classes(60);
    // The largest count is 12000 + 37 * 59 = 14183, the text measured below.
    for (int i = 0; i < 60; ++i) data.histoCounts[static_cast<std::size_t>(i)] = 12000 + 37 * i;
    w.make_histogram();
    QApplication::processEvents();
    EXPECT_FALSE(w.countMarks()->pointLabelsVisible()) << "five-digit counts over bars a few pixels wide";
    test::grab_if_asked(w, "histogram_many");
    // Each shown count must fit its bar: an independent measure of the bars.
    const double barPixels = w.chart->plotArea().width() * 10.0 / (w.axisX->max() - w.axisX->min());
    // A bar covers 10 axis units, so its pixel width is the plot width times 10 over the axis
    // range: with 600 units on 660 pixels it would be 11. That is compared with the width of the
    // longest count in the label's own font.
    EXPECT_LT(barPixels, QFontMetrics(w.countMarks()->pointLabelsFont()).horizontalAdvance("14183"));

    // The range is changed without a new make_histogram, so the window itself must notice the zoom
    // and show the counts again.
    w.axisX->setRange(-100, -50);  // five bars
    QApplication::processEvents();
    EXPECT_TRUE(w.countMarks()->pointLabelsVisible());
}

TEST(HistogramWindow, NewDataResetZoomAndTools)
{
    HistogramData data = classes(10);
    TFormHistoVal w(data);
    w.show();
    w.make_histogram();
    const double fullMin = w.axisX->min();
    w.sbuttonZoomIn->click();
    EXPECT_TRUE(w.zoomingOn());
    EXPECT_EQ(w.statusLine->text(), " Drag Box with (Primary) Mouse Button to Zoom.");
    w.sbuttonPan->click();  // pan releases zoom
    EXPECT_TRUE(w.panningOn());
    EXPECT_FALSE(w.zoomingOn());
    EXPECT_FALSE(w.sbuttonZoomIn->isChecked());
    // Zooming in narrows the range about its middle, which moves the minimum up.
    w.chart->zoom(3.0);
    EXPECT_GT(w.axisX->min(), fullMin);
    w.make_histogram();
    EXPECT_FALSE(w.panningOn());
    EXPECT_FALSE(w.sbuttonPan->isChecked());
    EXPECT_DOUBLE_EQ(w.axisX->min(), fullMin);
    EXPECT_EQ(w.statusLine->text().left(19), " To Revise Histogra");

    w.close();  // closing from the caption only minimises
    EXPECT_TRUE(w.isVisible());
}

// The values the axis puts its ticks at, worked out from its settings.
std::vector<double> tick_values(const QValueAxis& a)
{
    std::vector<double> out;
    if (a.tickType() == QValueAxis::TicksFixed) {
        // Fixed ticks include both ends, so n ticks make n - 1 steps. Qt keeps the tick count at 2
        // or more, so the divisor is not zero.
        for (int i = 0; i < a.tickCount(); ++i) out.push_back(a.min() + i * (a.max() - a.min()) / (a.tickCount() - 1));
        return out;
    }
    // An interval of zero or less would divide by zero or keep the loop below from ending.
    if (a.tickInterval() <= 0) return out;
    // The first tick is the lowest anchor multiple not below the minimum: with anchor 0, interval
    // 5 and minimum 12, ceil(2.4) = 3 gives 15.
    const double first = a.tickAnchor() + std::ceil((a.min() - a.tickAnchor()) / a.tickInterval()) * a.tickInterval();
    // The small allowance keeps a tick that lies on the maximum when the repeated sums come out
    // slightly above it.
    for (double v = first; v <= a.max() + 1e-9; v += a.tickInterval()) out.push_back(v);
    return out;
}

// The label printed at `v` by the axis's label format.
QString tick_label(const QValueAxis& a, double v)
{
    const QByteArray f = a.labelFormat().toLatin1();
    // A d or i conversion needs an integer argument, so the double cannot be passed as it is.
    if (f.contains('d') || f.contains('i')) return QString::asprintf(f.constData(), static_cast<long long>(v));
    return QString::asprintf(f.isEmpty() ? "%g" : f.constData(), v);
}

// Counts are whole numbers: the count axis has its ticks at whole numbers
// and prints them without decimals, for any largest count and after a zoom.
TEST(HistogramWindow, TheCountAxisTicksAtWholeNumbers)
{
    HistogramData data = classes(10);
    TFormHistoVal w(data);
    w.resize(720, 440);
    w.show();
    for (int top : {1, 3, 7, 31, 100, 2841, 123457}) {
        SCOPED_TRACE(top);
        // Integer division scales the counts so that the last class holds exactly top. For top = 1
        // the first nine are 0 and the last is 1.
        for (int i = 0; i < 10; ++i) data.histoCounts[static_cast<std::size_t>(i)] = top * (i + 1) / 10;
        w.make_histogram();
        QApplication::processEvents();
        EXPECT_GE(w.axisY->max(), top);
        for (bool zoomed : {false, true}) {
            SCOPED_TRACE(zoomed ? "zoomed in" : "full view");
            if (zoomed) {
                // The uneven factor leaves the axis ends between whole numbers, where ticks
                // counted from the minimum would print fractions.
                w.chart->zoom(2.7);
                QApplication::processEvents();
            }
            const std::vector<double> ticks = tick_values(*w.axisY);
            // A zoom into less than one count may hold no whole number.
            if (!zoomed) {
                EXPECT_GE(ticks.size(), 2u);
            }
            // Without an upper bound, one tick for each count would also pass the whole-number
            // test, even at 123457.
            EXPECT_LE(ticks.size(), 12u);
            for (double v : ticks) {
                EXPECT_EQ(v, std::round(v)) << "a tick at " << v;
                EXPECT_EQ(tick_label(*w.axisY, v), QString::number(std::llround(v)));
            }
        }
    }
}

// Stands in for the program window and counts how often it is told that the profile window closed.
// The other overrides do nothing.
struct RecordingProgram : MapProgramWindow {
    bool draw_map(TuserMapType) override { return true; }
    void hilite_imported_polyshapes(const std::vector<int>&) override {}
    void enable_view_items() override {}
    void profile_window_closed() override { ++closed; }
    int closed = 0;
};

TEST(ProfileWindow, UpToNineColouredSeriesOfAnyLength)
{
    ProfileData data;
    RecordingProgram program;
    TFormTrackProfiles w(data, &program);
    w.show();
    for (int k = 0; k < 9; ++k) {
        data.profileName = "Profile " + std::to_string(k + 1);
        int n = k == 0 ? 30000 : 50;  // longer than any fixed array the callers once had
        data.profileX.assign(n, 0.0f);
        data.profileY.assign(n, 0.0f);
        for (int i = 0; i < n; ++i) {
            // The two scales give long and short profiles nearly the same width: 30000 * 0.001 and
            // 50 * 0.6 are both 30.
            data.profileX[i] = i * (k == 0 ? 0.001f : 0.6f);
            data.profileY[i] = -100.0f - 5.0f * k - 3.0f * std::sin(i * 0.3f + k);
        }
        data.profilePointCount = n;
        ASSERT_TRUE(w.make_a_profile());
    }
    auto series = w.chart->series();
    ASSERT_EQ(series.size(), 9);
    auto* first = static_cast<QLineSeries*>(series[0]);
    // The vectors have been refilled with 50 points since, so 30000 shows that the series keeps
    // its own points.
    EXPECT_EQ(first->count(), 30000);
    EXPECT_EQ(first->color(), QColor(255, 0, 0));
    EXPECT_EQ(static_cast<QLineSeries*>(series[8])->color(), QColor(0, 0, 255));
    EXPECT_EQ(first->name(), "Profile 1");
    // The index is that of the latest series, so it is 8 after nine and -1 once closing has
    // emptied the chart.
    EXPECT_EQ(data.profileSeriesIndex, 8);
    QApplication::processEvents();
    test::grab_if_asked(w, "profiles");
    EXPECT_FALSE(w.make_a_profile());  // a tenth is refused
    EXPECT_EQ(w.chart->series().size(), 9);

    w.close();
    EXPECT_EQ(program.closed, 1);
    EXPECT_EQ(data.profileSeriesIndex, -1);
    EXPECT_TRUE(w.chart->series().isEmpty());
    w.show();
    // The vectors still hold the last profile's 50 points; the count is set apart from their size.
    // The colours start again at red after a close.
    data.profilePointCount = 2;
    ASSERT_TRUE(w.make_a_profile());
    EXPECT_EQ(static_cast<QLineSeries*>(w.chart->series()[0])->color(), QColor(255, 0, 0));
}

}  // namespace
}  // namespace marvik
