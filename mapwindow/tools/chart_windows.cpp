/*
 * Draws the histogram and track profile windows with Qt Charts and exports the function that hands
 * their makers to the program. ChartToolWindow supplies the shared zoom, pan, help and status
 * handling, in which the zoom and pan buttons switch each other off. make_histogram replaces the
 * whole plot and make_a_profile adds one curve; both reset the tools first and set the axis ranges
 * last. Help requests go to programHelp, which stays empty until marvik_chart_windows has received
 * the callbacks.
 */
#include "mapwindow/tools/chart_windows.h"

#include "foundation/gui/qt_prompts.h"
#include "mapwindow/tools/form_helpers.h"

#include <QAreaSeries>
#include <QChart>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace marvik {

namespace {

// The help of the program that opened the module.
ChartHelp programHelp;

void show_help(const std::string& keyword)
{
    // Without a callback from the program a help request does nothing.
    if (programHelp.show) programHelp.show(keyword);
}

void close_help()
{
    if (programHelp.close) programHelp.close();
}

QPushButton* tool_button(QWidget* parent, const char* name, const char* text, bool checkable)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(checkable);
    b->setAutoDefault(false);
    return b;
}

QValueAxis* value_axis(const char* title)
{
    auto* a = new QValueAxis;
    a->setTitleText(QString::fromLatin1(title));
    return a;
}

// Ticks of a count axis: at whole numbers from 0, some four to nine of them
// over the range shown (1, 2 or 5 times a power of ten apart), labelled
// without decimals.
void tick_whole_numbers(QValueAxis* axis)
{
    const double span = axis->max() - axis->min();
    // An empty range would put zero into the logarithm below, so it counts as 1.
    const double rough = span > 0 ? span / 8 : 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Used when 1, 2 and 5 are all too small. A range of 0 to 55 gives rough 6.875 and power 1, so
    // the step is 10; 0 to 330 gives 41.25 and 10, so 5 times 10 fits and the step is 50.
    double step = 10 * power;
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= rough) {
            step = m * power;
            break;
        }
    // Zoomed in to 0 to 1.1 the step would be 0.2, which rounds to 0; the floor of 1 keeps ticks
    // on whole numbers.
    step = std::max(1.0, std::round(step));
    axis->setTickType(QValueAxis::TicksDynamic);
    // Anchored at 0, ticks stay on multiples of the step however the view is panned.
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setMinorTickCount(0);
    axis->setLabelFormat("%.0f");
}

}  // namespace

// ---------------------------------------------------------------- panning

void PanningChartView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons, and the left one while panning is off, go to QChartView, which needs them for
    // its zoom box.
    if (panning && event->button() == Qt::LeftButton) {
        dragging_ = true;
        last_ = event->position();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void PanningChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) {
        QPointF d = event->position() - last_;
        // Moved along with each event, so d is the step since the last one and not the whole drag.
        last_ = event->position();
        // The plot follows the mouse: dragging right shows smaller x values. The y sign differs
        // because widget coordinates grow downwards and the chart's upwards.
        chart()->scroll(-d.x(), d.y());
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void PanningChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        viewport()->setCursor(Qt::OpenHandCursor);
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- tool window

ChartToolWindow::ChartToolWindow(const char* objectName, const char* caption, const char* helpKeyword,
                                 const char* defaultStatus, QWidget* parent)
    : QWidget(parent, Qt::Window), helpKeyword_(helpKeyword), defaultStatus_(QString::fromLatin1(defaultStatus))
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QString::fromLatin1(caption));

    chart = new QChart;
    chart->setBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    // The view takes ownership of the chart, so the window must not delete it.
    chartView = new PanningChartView(chart, this);
    chartView->setObjectName("chartView");
    chartView->setRenderHint(QPainter::Antialiasing, false);
    chartView->setStyleSheet("QRubberBand { border: 2px solid black; }");  // the zoom box

    auto* panel = new QWidget(this);
    panel->setObjectName("panelTools");
    sbuttonZoomIn = tool_button(panel, "sbuttonZoomIn", "Zoom-In", true);
    sbuttonZoomOut = tool_button(panel, "sbuttonZoomOut", "Zoom-Out to Full", false);
    sbuttonPan = tool_button(panel, "sbuttonPan", "Pan", true);
    sbuttonHelp = tool_button(panel, "sbuttonHelp", "Help", false);
    auto* tools = new QVBoxLayout(panel);
    tools->addWidget(sbuttonZoomIn);
    tools->addWidget(sbuttonZoomOut);
    tools->addWidget(sbuttonPan);
    tools->addStretch();
    tools->addWidget(sbuttonHelp);

    statusLine = new QLabel(this);
    statusLine->setObjectName("statusLine");
    statusLine->setFrameShape(QFrame::StyledPanel);
    setDefaultStatus();

    // The chart takes what the tool panel and the status line leave.
    auto* row = new QHBoxLayout;
    row->addWidget(chartView, 1);
    row->addWidget(panel);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    main->addLayout(row, 1);
    main->addWidget(statusLine);
    resize(720, 440);

    // toggled, unlike clicked, also fires when code calls setChecked. The handlers rely on this to
    // switch the other tool off completely.
    connect(sbuttonZoomIn, &QPushButton::toggled, this, [this](bool on) { zoomInToggled(on); });
    connect(sbuttonZoomOut, &QPushButton::clicked, this, [this] { zoomOutClick(); });
    connect(sbuttonPan, &QPushButton::toggled, this, [this](bool on) { panToggled(on); });
    connect(sbuttonHelp, &QPushButton::clicked, this, [this] { show_help(helpKeyword_); });
}

bool ChartToolWindow::zoomingOn() const { return chartView->rubberBand() != QChartView::NoRubberBand; }
bool ChartToolWindow::panningOn() const { return chartView->panning; }

void ChartToolWindow::setDefaultStatus() { statusLine->setText(defaultStatus_); }

void ChartToolWindow::zoomInToggled(bool on)
{
    if (on) {
        // Runs panToggled(false) at once. As Zoom-In is already checked, that call leaves status
        // line and cursor alone, and they are set below.
        sbuttonPan->setChecked(false);
        chartView->setRubberBand(QChartView::RectangleRubberBand);
        statusLine->setText(" Drag Box with (Primary) Mouse Button to Zoom.");
        chartView->viewport()->setCursor(Qt::CrossCursor);
    } else {
        chartView->setRubberBand(QChartView::NoRubberBand);
        // When Pan has just taken over, it sets its own text and cursor; restoring the defaults is
        // right only with no tool left on.
        if (!sbuttonPan->isChecked()) {
            setDefaultStatus();
            chartView->viewport()->unsetCursor();
        }
    }
}

void ChartToolWindow::zoomOutClick()
{
    sbuttonZoomIn->setChecked(false);
    sbuttonPan->setChecked(false);
    chart->zoomReset();
    setDefaultStatus();
    chartView->viewport()->unsetCursor();
}

void ChartToolWindow::panToggled(bool on)
{
    // Set before Zoom-In is unchecked, so the view is in pan mode by the time the other handler
    // has run.
    chartView->panning = on;
    if (on) {
        sbuttonZoomIn->setChecked(false);
        statusLine->setText(" Drag Mouse with (Primary) Button Down to Pan.");
        chartView->viewport()->setCursor(Qt::OpenHandCursor);
    } else if (!sbuttonZoomIn->isChecked()) {
        setDefaultStatus();
        chartView->viewport()->unsetCursor();
    }
}

void ChartToolWindow::resetTools()
{
    // Closing the histogram window only minimises it, so a new plot has to bring it back.
    if (isMinimized()) showNormal();
    sbuttonZoomIn->setChecked(false);
    sbuttonPan->setChecked(false);
    chartView->setRubberBand(QChartView::NoRubberBand);
    chartView->panning = false;
    // Comes before the callers set new axis ranges; done afterwards, it could put back those from
    // before the zoom.
    chart->zoomReset();
    setDefaultStatus();
    chartView->viewport()->unsetCursor();
}

void ChartToolWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        show_help(helpKeyword_);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChartToolWindow::changeEvent(QEvent* event)
{
    // Leaving the window gives the default cursor back.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) unsetCursor();
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------- histogram

TFormHistoVal::TFormHistoVal(HistogramData& data, QWidget* parent)
    : ChartToolWindow("FormHistoVal", "Histogram of Values", "h_histov",
                      " To Revise Histogram parameters, change Plot Parameters (Option menu in main window).", parent),
      d_(data)
{
    chart->setObjectName("ChartHistoVal");
    axisX = value_axis("Value");
    axisY = value_axis("Number of Values");
    // The axes are added once and outlive the series, which make_histogram throws away and
    // attaches afresh.
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    chart->legend()->setAlignment(Qt::AlignRight);
    // Resizing and zooming change the bars' width in pixels.
    connect(chart, &QChart::plotAreaChanged, this, [this] { fitCountLabels(); });
    connect(axisX, &QValueAxis::rangeChanged, this, [this] { fitCountLabels(); });
    // Counts are whole numbers, also in a zoomed or panned view.
    connect(axisY, &QValueAxis::rangeChanged, this, [this] { tick_whole_numbers(axisY); });
}

void TFormHistoVal::fitCountLabels()
{
    // Null before the first histogram and while one is being rebuilt, when axis signals can
    // already arrive here.
    if (!marks_) return;
    const double span = axisX->max() - axisX->min();
    // A plot 600 pixels wide showing 30 units gives a bar of width 1 just 20 pixels. A count 19
    // pixels wide needs 21 with its margin, so the counts are hidden.
    const double barPixels = span > 0 ? chart->plotArea().width() * barWidth_ / span : 0;
    const QFontMetrics fm(marks_->pointLabelsFont());
    int widest = 0;
    for (const QPointF& p : marks_->points()) widest = std::max(widest, fm.horizontalAdvance(QString::number(p.y())));
    // Counts wider than their bars would run into each other: zooming in
    // brings them back.
    marks_->setPointLabelsVisible(widest + 2 <= barPixels);
}

void TFormHistoVal::make_histogram()
{
    resetTools();
    // removeAllSeries deletes the series this points to, so it is cleared first; otherwise a
    // signal during the rebuild would use a dead object.
    marks_ = nullptr;
    chart->removeAllSeries();
    axisX->setTitleText(qs(d_.histoParamName + " in " + d_.histoUnitsText));
    const int n = d_.usable_classes();
    chart->legend()->setVisible(HistogramData::legend_shown(n));

    // Bars fill their class: as wide as the closest two centres lie apart.
    std::vector<float> centres(d_.histoCenters.begin(), d_.histoCenters.begin() + n);
    // Sorts a copy, because the original order ties each centre to its count and colour.
    std::sort(centres.begin(), centres.end());
    double width = 0;
    for (int i = 1; i < n; ++i) {
        double gap = static_cast<double>(centres[i]) - centres[i - 1];
        // Equal centres are passed over: 1, 2, 2, 4.5 have gaps 1, 0 and 2.5 and give width 1.
        if (gap > 0 && (width == 0 || gap < width)) width = gap;
    }
    // Reached with fewer than two different centres, where no gap exists to measure.
    if (width == 0) width = 1.0;

    auto* marks = new QScatterSeries;  // the count above each bar
    marks->setObjectName("NumValsMarks");
    marks->setMarkerSize(1);
    marks->setColor(Qt::transparent);
    marks->setBorderColor(Qt::transparent);
    marks->setPointLabelsVisible(true);
    marks->setPointLabelsFormat("@yPoint");
    marks->setPointLabelsClipping(false);
    // Starting at 1 gives the count axis a height even when every count is 0.
    double top = 1;
    for (int i = 0; i < n; ++i) {
        const double x = d_.histoCenters[i];
        const double h = d_.histoCounts[i];
        auto* upper = new QLineSeries;
        upper->append(x - width / 2, h);
        upper->append(x + width / 2, h);
        auto* lower = new QLineSeries;
        lower->append(x - width / 2, 0);
        lower->append(x + width / 2, 0);
        auto* bar = new QAreaSeries(upper, lower);
        bar->setName(QString::number(x));
        bar->setColor(qcolor(d_.histoColors[i]));
        bar->setBorderColor(Qt::black);
        chart->addSeries(bar);
        // A series can be attached to an axis only once it is in the chart, so addSeries comes
        // first.
        bar->attachAxis(axisX);
        bar->attachAxis(axisY);
        marks->append(x, h);
        top = std::max(top, h);
    }
    chart->addSeries(marks);
    marks->attachAxis(axisX);
    marks->attachAxis(axisY);
    // The counts are no class of their own and get no legend entry; their marker exists only after
    // addSeries.
    for (QLegendMarker* m : chart->legend()->markers(marks)) m->setVisible(false);
    // Set together with barWidth_ before the ranges change, since each range change calls
    // fitCountLabels, which reads both.
    marks_ = marks;
    barWidth_ = width;
    // Half a bar is added at each end: centres 1 to 5 with width 1 show 0.5 to 5.5. Without
    // classes there is no front or back to read.
    if (n > 0) axisX->setRange(centres.front() - width / 2, centres.back() + width / 2);
    else
        axisX->setRange(0, 1);
    // A tenth of headroom leaves space for the count above the tallest bar: 50 gives an axis up to
    // 55.
    axisY->setRange(0, top * 1.1);
    // Called directly as well, because setting an unchanged range sends no signal.
    fitCountLabels();
}

void TFormHistoVal::closeEvent(QCloseEvent* event)
{
    close_help();
    // Refusing the close keeps the window and its plot; the user gets it minimised instead.
    event->ignore();
    showMinimized();
}

void TFormHistoVal::hideEvent(QHideEvent* event)
{
    close_help();
    ChartToolWindow::hideEvent(event);
}

// ---------------------------------------------------------------- profiles

TFormTrackProfiles::TFormTrackProfiles(ProfileData& data, MapProgramWindow* program, QWidget* parent)
    : ChartToolWindow("FormTrackProfiles", "Track Profiles", "h_trkpro",
                      " Use main screen menu View -> Profile(s) of Plotted Data to add additonal Profile(s)", parent),
      d_(data), program_(program)
{
    chart->setObjectName("ChartTrackProfiles");
    axisX = value_axis("Distace in NM");
    axisY = value_axis("Value");
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setVisible(true);
}

bool TFormTrackProfiles::make_a_profile()
{
    resetTools();
    // The index is that of the last curve, -1 for none, so maxProfileSeries - 1 means full. The
    // tools have been reset even when the profile is refused.
    if (d_.profileSeriesIndex + 1 >= maxProfileSeries) return false;
    ++d_.profileSeriesIndex;
    auto* series = new QLineSeries;
    series->setName(qs(d_.profileName));
    // Uses the index just raised, so the first curve takes colour 0.
    series->setColor(qcolor(profile_series_color(d_.profileSeriesIndex)));
    const int n = d_.usable_points();
    QList<QPointF> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) points.append(QPointF(d_.profileX[i], d_.profileY[i]));
    // Sets all points in one go instead of signalling a change for each.
    series->replace(points);
    chart->addSeries(series);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    fitAxes();
    return true;
}

void TFormTrackProfiles::fitAxes()
{
    // Starts with the limits reversed, so x0 > x1 afterwards means that no series had a point.
    double x0 = std::numeric_limits<double>::max(), x1 = -x0, y0 = x0, y1 = -x0;
    for (QAbstractSeries* s : chart->series()) {
        // The cast holds because make_a_profile is the only place that adds series here, and it
        // adds line series.
        for (const QPointF& p : static_cast<QXYSeries*>(s)->points()) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
    }
    if (x0 > x1) {
        axisX->setRange(0, 1);
        axisY->setRange(0, 1);
        return;
    }
    if (x0 == x1) x1 = x0 + 1;
    // A flat profile at 7 is widened to 6 to 8, and with the 5 percent margin below the axis runs
    // from 5.9 to 8.1.
    if (y0 == y1) {
        y0 -= 1;
        y1 += 1;
    }
    double pad = (y1 - y0) * 0.05;
    axisX->setRange(x0, x1);
    axisY->setRange(y0 - pad, y1 + pad);
}

void TFormTrackProfiles::closeEvent(QCloseEvent* event)
{
    close_help();
    chart->removeAllSeries();
    // Reset together with the curves, so the next profile starts again at the first place and
    // colour.
    d_.profileSeriesIndex = -1;
    ChartToolWindow::closeEvent(event);
    // Told last, when the curves are gone and the base class has handled the event. The program
    // pointer may be null.
    if (program_) program_->profile_window_closed();
}

}  // namespace marvik

// C linkage keeps the exported name plain, so the program can look it up by its text.
extern "C" const marvik::ChartWindowMaker* marvik_chart_windows(const marvik::ChartHelp* help)
{
    using namespace marvik;
    // Copied, because the caller's object may end after the call. A null pointer leaves earlier
    // callbacks in place.
    if (help) programHelp = *help;
    // Static, so the returned pointer stays valid after the call. Each maker returns a new window
    // built on the data object it is given.
    static const ChartWindowMaker maker{[](HistogramData& data, QWidget* parent) {
                                            return new TFormHistoVal(data, parent);
                                        },
                                        [](ProfileData& data, MapProgramWindow* program, QWidget* parent) {
                                            return new TFormTrackProfiles(data, program, parent);
                                        }};
    return &maker;
}
