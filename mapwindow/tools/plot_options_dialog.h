// "Plot Data Parameters": the colour interval, the range of values that get
// colours, the colour scheme with its hues, saturation and luminance, the
// point size and two switches. While it is open every change refills the
// colour table and repaints the legend's colour bar. It works on the
// program's PlotOptionsState (plot_colours.h), which outlives it.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "mapwindow/core/tools/plot_colours.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QToolButton;

namespace marvik {

class TformLegend;

// Two arrow buttons: the spin button of the interval and the up-down of the
// land/sea break (which also keeps a position, an increment and limits).
class ArrowPair : public QWidget {
public:
    ArrowPair(QWidget* parent, const char* objectName);
    QToolButton* up;
    QToolButton* down;
    int position = 0;
    int increment = 1;
    int minimum = -30000;
    int maximum = 30000;
    std::function<void(bool up)> clicked;

private:
    void step(bool isUp);
};

class TdialogPlotOptions : public MarvikDialog {
public:
    // `helpKeyword`: "h_bqopt" in Bathyra, "h_tkopt" in Trakora.
    TdialogPlotOptions(PlotOptionsState& state, TformLegend* legend, const std::string& helpKeyword,
                       QWidget* parent = nullptr);

    PlotOptionsState& state() { return s_; }

    void set_defaults();
    void set_contours();
    // The units words of the dialog and the legend, from the units the
    // state holds now (after the program changed them).
    void refreshUnitWords();
    void setup_components();
    void update_colorbar();
    void setHueSatLum(int startHue, int endHue, int saturation, int luminance);

    // The scheme whose radio button is checked (all colours when none is).
    ColorSchemeKind checkedScheme() const;

    QLabel* labelRange;
    QLabel* labelMinValue;
    QLabel* labelMaxValue;
    QLabel* labelUnits;
    QGroupBox* GroupBoxContour;
    QLineEdit* EditContour;
    ArrowPair* SpinButtonContour;
    QLabel* labelContour;
    QGroupBox* GroupBoxStartEndContour;
    QSpinBox* spineditStartContour;
    QLabel* labelStartContour;
    QSpinBox* spineditEndContour;
    QLabel* labelEndContour;
    QGroupBox* GroupBoxFeatures;
    QCheckBox* chkbxFeatures;
    QGroupBox* radiogroupPixPer;
    QButtonGroup* pixelGroup;
    QGroupBox* groupStyle;
    QRadioButton* radioLandSea;
    QRadioButton* radioBlue;
    QRadioButton* radioAllColor;
    QGroupBox* GroupBoxColors;
    QLabel* labelSplitContour;
    QLineEdit* EditSplitContour;
    ArrowPair* UpDownSplitContour;
    QLabel* labelStartHue;
    QLineEdit* editStartHue;
    QScrollBar* hsbStartHue;
    QLabel* labelEndHue;
    QLineEdit* editEndHue;
    QScrollBar* hsbEndHue;
    QLabel* labelSat;
    QScrollBar* hsbSat;
    QLineEdit* editSat;
    QLabel* labelLum;
    QScrollBar* hsbLum;
    QLineEdit* editLum;
    QPushButton* buttonOK;
    QPushButton* buttonDefault;
    QPushButton* buttonSetContours;
    QPushButton* buttonHelp;
    QCheckBox* CheckBoxSetDefaults;
    QCheckBox* chkbxShowHistoVal;

    // The point-size item checked (-1 none) and checking one.
    int pixelIndex() const;
    void setPixelIndex(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The constructor's steps, in the order the controls are made.
    QFrame* build_info_panel();
    void build_contour_boxes();
    void build_symbol_boxes();
    void build_colour_box();
    void build_buttons();
    void lay_out(QFrame* panelInfo);
    void connect_controls();
    void show_state();
    void writeContourControls(bool idIncrements);
    void radioStyleClick(QRadioButton* which);
    void spinContourClick(bool up);
    void rangeSpinChanged(bool start, int units);
    void splitClick();
    void hueBarChanged(bool start, int position);
    void percentBarChanged(QScrollBar* bar, int position);
    void hsvEditChanged(QLineEdit* edit);
    void buttonOKClick();
    void paintColorbar();

    PlotOptionsState& s_;
    TformLegend* legend_;
    bool writing_ = false;  // controls are being written by the dialog itself
};

}  // namespace marvik
