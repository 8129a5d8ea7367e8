// The histogram of plotted values and the track profiles: two tool windows
// beside the map, each a chart with the same small tool panel (zoom in, zoom
// out to full, pan, help) and a status line. The map program fills their
// data (plot_windows_data.h) and calls make_histogram or make_a_profile.
//
// They draw with Qt Charts, which brings Qt OpenGL and its libraries: loading
// those took a tenth of a map program's start. So these windows are a module
// of their own, which a program opens when it first shows one of them
// (chart_loader.h) and reaches only through `ChartWindowMaker` and virtual
// calls, so that the program itself links neither the module nor Qt Charts.
#pragma once

#include "mapwindow/core/view/map_callbacks.h"
#include "mapwindow/core/tools/plot_windows_data.h"

#include <QChartView>
#include <QWidget>

#include <string>

class QChart;
class QLabel;
class QPushButton;
class QScatterSeries;
class QValueAxis;

namespace marvik {

// What the windows ask of the program that opened them: its help pages.
struct ChartHelp {
    void (*show)(const std::string& keyword) = nullptr;
    void (*close)() = nullptr;
};

// A chart view that scrolls the chart while the left button drags, when
// panning is on.
class PanningChartView : public QChartView {
public:
    using QChartView::QChartView;
    bool panning = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
    QPointF last_;
};

class ChartToolWindow : public QWidget {
public:
    ChartToolWindow(const char* objectName, const char* caption, const char* helpKeyword, const char* defaultStatus,
                    QWidget* parent);

    QChart* chart;
    PanningChartView* chartView;
    QPushButton* sbuttonZoomIn;
    QPushButton* sbuttonZoomOut;
    QPushButton* sbuttonPan;
    QPushButton* sbuttonHelp;
    QLabel* statusLine;

    bool zoomingOn() const;
    bool panningOn() const;

protected:
    // New data: normal size, default cursor, both toggles up, zoom undone.
    void resetTools();
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void zoomInToggled(bool on);
    void zoomOutClick();
    void panToggled(bool on);
    void setDefaultStatus();

    std::string helpKeyword_;
    QString defaultStatus_;
};

class TFormHistoVal : public ChartToolWindow {
public:
    explicit TFormHistoVal(HistogramData& data, QWidget* parent = nullptr);

    HistogramData& data() { return d_; }
    virtual void make_histogram();

    QValueAxis* axisX;
    QValueAxis* axisY;
    // The counts above the bars; shown only while each fits its bar's width.
    QScatterSeries* countMarks() const { return marks_; }

protected:
    // Closing from the caption only minimises the window.
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fitCountLabels();
    HistogramData& d_;
    QScatterSeries* marks_ = nullptr;
    double barWidth_ = 1.0;
};

class TFormTrackProfiles : public ChartToolWindow {
public:
    // `program` (may be null) is told when the window closes.
    TFormTrackProfiles(ProfileData& data, MapProgramWindow* program, QWidget* parent = nullptr);

    ProfileData& data() { return d_; }
    // Adds the next profile as a series; false (nothing added) when nine
    // series are shown already.
    virtual bool make_a_profile();

    QValueAxis* axisX;
    QValueAxis* axisY;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fitAxes();

    ProfileData& d_;
    MapProgramWindow* program_;
};

// The module's makers of the two windows, each made with `parent`.
struct ChartWindowMaker {
    TFormHistoVal* (*histogram)(HistogramData& data, QWidget* parent);
    TFormTrackProfiles* (*profiles)(ProfileData& data, MapProgramWindow* program, QWidget* parent);
};

}  // namespace marvik

// The module's entry, looked up by this name: the makers, with `help` kept for
// every window of the module (a window made otherwise has no help).
#define MARVIK_CHART_WINDOWS_ENTRY "marvik_chart_windows"
extern "C" const marvik::ChartWindowMaker* marvik_chart_windows(const marvik::ChartHelp* help);
