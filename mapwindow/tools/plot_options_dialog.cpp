/*
 * Builds the Plot Data Parameters dialog and keeps its controls, the shared PlotOptionsState and
 * the legend's colour bar in step. A change made by the user goes to a handler that checks it,
 * stores it in the state and calls update_colorbar, which refills the colour table and paints the
 * bar. Contour values are held in tenths of a unit, while the range spin boxes show whole units.
 * Two flags order the work: writing_ mutes the handlers while the dialog writes its own controls,
 * and colorbarReady holds painting back while the state is half changed. Point size and the two
 * switches reach the state on OK.
 */
#include "mapwindow/tools/plot_options_dialog.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/prompts.h"
#include "mapwindow/tools/colour_legend.h"
#include "mapwindow/tools/form_helpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace marvik {

namespace {

// The parent owns the label and deletes it. Text and name are read as Latin-1, so literals passed
// here must stay within that character set.
QLabel* make_label(QWidget* parent, const char* name, const char* text)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The range starts at 0 and ends at max inclusive, and the bar itself clamps whatever setValue
// gets. The hue and percent handlers rely on this for their outer limits.
QScrollBar* make_bar(QWidget* parent, const char* name, int max, int pageStep)
{
    auto* b = new QScrollBar(Qt::Horizontal, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setRange(0, max);
    b->setPageStep(pageStep);
    b->setMinimumWidth(160);
    return b;
}

// The spin edits hold whole units without limits of their own; tenths of
// any such value still fit a 32-bit integer.
constexpr int spinLimit = std::numeric_limits<int>::max() / 10;

}  // namespace

// The two buttons take the pair's name plus Up or Down, for example SpinButtonContourUp. Both
// clicks go through step, so the position is kept in one place.
ArrowPair::ArrowPair(QWidget* parent, const char* objectName) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    up = new QToolButton(this);
    up->setObjectName(QString::fromLatin1(objectName) + "Up");
    up->setArrowType(Qt::UpArrow);
    up->setFixedSize(18, 11);
    down = new QToolButton(this);
    down->setObjectName(QString::fromLatin1(objectName) + "Down");
    down->setArrowType(Qt::DownArrow);
    down->setFixedSize(18, 11);
    l->addWidget(up);
    l->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { step(true); });
    connect(down, &QToolButton::clicked, this, [this] { step(false); });
}

// Moves the position by one increment, keeps it within minimum and maximum, then tells the owner.
// The sum is made in 64 bits so that a large increment can't overflow before the clamp. With
// position 29950, increment 100 and maximum 30000, the sum 30050 becomes 30000. The callback runs
// after the position is stored, so it can read the new value, and it also runs when the limit
// stopped the move.
void ArrowPair::step(bool isUp)
{
    long long next = static_cast<long long>(position) + (isUp ? increment : -increment);
    position = static_cast<int>(std::clamp<long long>(next, minimum, maximum));
    if (clicked) clicked(isUp);
}

TdialogPlotOptions::TdialogPlotOptions(PlotOptionsState& state, TformLegend* legend, const std::string& helpKeyword,
                                       QWidget* parent)
    : MarvikDialog(parent), s_(state), legend_(legend)
{
    setObjectName("dialogPlotOptions");
    setWindowTitle("Plot Data Parameters");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setHelpKeyword(helpKeyword);

    // The order matters: the build steps create the controls that lay_out and connect_controls use
    // through plain pointers, so those two must come after them. show_state comes last and fills
    // the finished controls.
    QFrame* panelInfo = build_info_panel();
    build_contour_boxes();
    build_symbol_boxes();
    build_colour_box();
    build_buttons();
    lay_out(panelInfo);
    connect_controls();
    show_state();
}

// The top panel: what the data hold.
QFrame* TdialogPlotOptions::build_info_panel()
{
    auto* panelInfo = new QFrame(this);
    panelInfo->setObjectName("PanelInfo");
    panelInfo->setFrameShape(QFrame::StyledPanel);
    labelRange = make_label(panelInfo, "labelRange", "Depth Range:");
    labelMinValue = make_label(panelInfo, "labelMinValue", "");
    labelMaxValue = make_label(panelInfo, "labelMaxValue", "");
    labelUnits = make_label(panelInfo, "labelUnits", "");
    // Only this label is made bold; the copy of its font is changed and set back, which leaves the
    // other labels in the panel as they are.
    QFont bold = labelRange->font();
    bold.setBold(true);
    labelRange->setFont(bold);
    auto* infoRow = new QHBoxLayout(panelInfo);
    infoRow->addWidget(labelRange);
    infoRow->addSpacing(12);
    infoRow->addWidget(labelMinValue);
    infoRow->addSpacing(12);
    infoRow->addWidget(labelMaxValue);
    infoRow->addWidget(labelUnits);
    infoRow->addStretch();
    return panelInfo;
}

// The colour interval and the range of the legend's colours.
void TdialogPlotOptions::build_contour_boxes()
{
    GroupBoxContour = new QGroupBox("Color Interval", this);
    GroupBoxContour->setObjectName("GroupBoxContour");
    EditContour = named_edit(GroupBoxContour, "EditContour", 70);
    // The interval is changed by the arrows, which go through spin_interval, and not by typing.
    EditContour->setReadOnly(true);
    SpinButtonContour = new ArrowPair(GroupBoxContour, "SpinButtonContour");
    labelContour = make_label(GroupBoxContour, "labelContour", "");
    auto* contourRow = new QHBoxLayout(GroupBoxContour);
    contourRow->addWidget(EditContour);
    contourRow->addWidget(SpinButtonContour);
    contourRow->addWidget(labelContour);
    contourRow->addStretch();

    GroupBoxStartEndContour = new QGroupBox("Range of Legend Colors", this);
    GroupBoxStartEndContour->setObjectName("GroupBoxStartEndContour");
    spineditStartContour = new QSpinBox(GroupBoxStartEndContour);
    spineditStartContour->setObjectName("spineditStartContour");
    spineditEndContour = new QSpinBox(GroupBoxStartEndContour);
    spineditEndContour->setObjectName("spineditEndContour");
    for (QSpinBox* sp : {spineditStartContour, spineditEndContour}) {
        // Handlers and state work in tenths, so the limit is a tenth of the largest int: 214748364
        // units make 2147483640 tenths, which still fits.
        sp->setRange(-spinLimit, spinLimit);
        sp->setKeyboardTracking(false);  // a value counts once typed, not at every key
        sp->setMinimumWidth(90);
    }
    labelStartContour = make_label(GroupBoxStartEndContour, "labelStartContour", "");
    labelEndContour = make_label(GroupBoxStartEndContour, "labelEndContour", "");
    auto* rangeRow = new QHBoxLayout(GroupBoxStartEndContour);
    rangeRow->addWidget(spineditStartContour);
    rangeRow->addWidget(labelStartContour);
    rangeRow->addWidget(spineditEndContour);
    rangeRow->addWidget(labelEndContour);
    rangeRow->addStretch();
}

// Hydro features, the plotted symbol's size and the colour scheme.
void TdialogPlotOptions::build_symbol_boxes()
{
    GroupBoxFeatures = new QGroupBox(this);
    GroupBoxFeatures->setObjectName("GroupBoxFeatures");
    chkbxFeatures = new QCheckBox("Plot Hydro Features", GroupBoxFeatures);
    chkbxFeatures->setObjectName("chkbxFeatures");
    auto* featRow = new QVBoxLayout(GroupBoxFeatures);
    featRow->addWidget(chkbxFeatures);

    radiogroupPixPer = new QGroupBox("Plotted Data Size", this);
    radiogroupPixPer->setObjectName("radiogroupPixPer");
    pixelGroup = new QButtonGroup(this);
    auto* pixCol = new QVBoxLayout(radiogroupPixPer);
    const char* pixItems[] = {"  1  Pixel", "  2  Pixels", "  3  Pixels", " 4 Pixels", " 5 Pixels"};
    for (int i = 0; i < 5; ++i) {
        auto* rb = new QRadioButton(QString::fromLatin1(pixItems[i]), radiogroupPixPer);
        rb->setObjectName(QString("radiogroupPixPer%1").arg(i));
        // The button's id is its place in the list, 0 to 4, so the size in pixels is the id plus
        // 1. buttonOKClick depends on this.
        pixelGroup->addButton(rb, i);
        pixCol->addWidget(rb);
    }

    groupStyle = new QGroupBox("Color Scheme", this);
    groupStyle->setObjectName("groupStyle");
    radioLandSea = new QRadioButton("Land/Sea Split", groupStyle);
    radioLandSea->setObjectName("radioLandSea");
    radioBlue = new QRadioButton(" Shades of Blue", groupStyle);
    radioBlue->setObjectName("radioBlue");
    radioAllColor = new QRadioButton(" All Colors", groupStyle);
    radioAllColor->setObjectName("radioAllColor");
    auto* styleCol = new QVBoxLayout(groupStyle);
    for (QRadioButton* rb : {radioLandSea, radioBlue, radioAllColor}) {
        styleCol->addWidget(rb);
        // The clicked signal comes from the user and not from setChecked, so code that checks a
        // scheme itself must call radioStyleClick too, as set_defaults does. The handler touches
        // controls made later in build_colour_box, which is fine because no click can arrive
        // during construction.
        connect(rb, &QRadioButton::clicked, this, [this, rb] { radioStyleClick(rb); });
    }
}

// The land/sea break and the hue, saturation and luminance of the colours.
void TdialogPlotOptions::build_colour_box()
{
    GroupBoxColors = new QGroupBox(this);
    GroupBoxColors->setObjectName("GroupBoxColors");
    labelSplitContour = make_label(GroupBoxColors, "labelSplitContour", "land/sea color break");
    EditSplitContour = named_edit(GroupBoxColors, "EditSplitContour", 60);
    UpDownSplitContour = new ArrowPair(GroupBoxColors, "UpDownSplitContour");
    labelStartHue = make_label(GroupBoxColors, "labelStartHue", "Start Hue");
    editStartHue = named_edit(GroupBoxColors, "editStartHue", 45);
    hsbStartHue = make_bar(GroupBoxColors, "hsbStartHue", 360, 5);
    labelEndHue = make_label(GroupBoxColors, "labelEndHue", "End Hue");
    editEndHue = named_edit(GroupBoxColors, "editEndHue", 45);
    hsbEndHue = make_bar(GroupBoxColors, "hsbEndHue", 360, 5);
    labelSat = make_label(GroupBoxColors, "labelSat", "Saturation");
    hsbSat = make_bar(GroupBoxColors, "hsbSat", 100, 5);
    editSat = named_edit(GroupBoxColors, "editSat", 45);
    labelLum = make_label(GroupBoxColors, "labelLum", "Luminance");
    hsbLum = make_bar(GroupBoxColors, "hsbLum", 100, 10);
    editLum = named_edit(GroupBoxColors, "editLum", 45);
    auto* colours = new QGridLayout(GroupBoxColors);
    auto* splitBox = new QHBoxLayout;
    splitBox->addWidget(EditSplitContour);
    splitBox->addWidget(UpDownSplitContour);
    splitBox->addStretch();
    colours->addWidget(labelSplitContour, 0, 0);
    colours->addLayout(splitBox, 0, 1, 1, 2);
    colours->addWidget(labelStartHue, 1, 0);
    colours->addWidget(editStartHue, 1, 1);
    colours->addWidget(hsbStartHue, 1, 2);
    colours->addWidget(labelEndHue, 2, 0);
    colours->addWidget(editEndHue, 2, 1);
    colours->addWidget(hsbEndHue, 2, 2);
    colours->addWidget(labelSat, 3, 0);
    colours->addWidget(editSat, 3, 1);
    colours->addWidget(hsbSat, 3, 2);
    colours->addWidget(labelLum, 4, 0);
    colours->addWidget(editLum, 4, 1);
    colours->addWidget(hsbLum, 4, 2);
}

void TdialogPlotOptions::build_buttons()
{
    CheckBoxSetDefaults = new QCheckBox("Set Plotted Data Size and Color Scheme as Default", this);
    CheckBoxSetDefaults->setObjectName("CheckBoxSetDefaults");
    chkbxShowHistoVal = new QCheckBox("Show Histogram of Plotted Data", this);
    chkbxShowHistoVal->setObjectName("chkbxShowHistoVal");

    buttonOK = makeButton("buttonOK", "&OK");
    buttonDefault = makeButton("buttonDefault", "&Defaults");
    buttonSetContours = makeButton("buttonSetContours", "Set &Colors");
    buttonHelp = makeButton("buttonHelp", "&Help");
}

// Places the finished boxes in the dialog; each box already has its own inner layout from its
// build step. panelInfo is passed in because it isn't kept as a member.
void TdialogPlotOptions::lay_out(QFrame* panelInfo)
{
    auto* topRow = new QHBoxLayout;
    topRow->addWidget(GroupBoxContour);
    topRow->addWidget(GroupBoxStartEndContour, 1);
    auto* midRow = new QHBoxLayout;
    midRow->addWidget(groupStyle);
    midRow->addWidget(radiogroupPixPer);
    auto* featuresCol = new QVBoxLayout;
    featuresCol->addWidget(GroupBoxFeatures);
    featuresCol->addStretch();
    midRow->addLayout(featuresCol, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonDefault);
    buttons->addWidget(buttonSetContours);
    buttons->addStretch();
    buttons->addWidget(buttonHelp);
    auto* main = new QVBoxLayout(this);
    main->addWidget(panelInfo);
    main->addLayout(topRow);
    main->addLayout(midRow);
    main->addWidget(GroupBoxColors);
    main->addWidget(CheckBoxSetDefaults);
    main->addWidget(chkbxShowHistoVal);
    main->addLayout(buttons);
    settleButtons(buttonOK);
}

// From here on, setting a spin box or scroll bar to a new value runs its handler at once, even
// when the dialog does it. Code that writes these controls therefore has to set writing_ around
// the writes.
void TdialogPlotOptions::connect_controls()
{
    // The interval's pair is used just for its direction, since spin_interval works out the next
    // value. The land/sea pair is the other way round: the direction is dropped and splitClick
    // reads the position that step has already moved.
    SpinButtonContour->clicked = [this](bool up) { spinContourClick(up); };
    UpDownSplitContour->clicked = [this](bool) { splitClick(); };
    connect(spineditStartContour, &QSpinBox::valueChanged, this, [this](int v) { rangeSpinChanged(true, v); });
    connect(spineditEndContour, &QSpinBox::valueChanged, this, [this](int v) { rangeSpinChanged(false, v); });
    connect(hsbStartHue, &QScrollBar::valueChanged, this, [this](int v) { hueBarChanged(true, v); });
    connect(hsbEndHue, &QScrollBar::valueChanged, this, [this](int v) { hueBarChanged(false, v); });
    connect(hsbSat, &QScrollBar::valueChanged, this, [this](int v) { percentBarChanged(hsbSat, v); });
    connect(hsbLum, &QScrollBar::valueChanged, this, [this](int v) { percentBarChanged(hsbLum, v); });
    // textEdited fires when the user types but not on setText, so writing a corrected value back
    // into the edit doesn't start the handler again.
    for (QLineEdit* e : {editStartHue, editEndHue, editSat, editLum})
        connect(e, &QLineEdit::textEdited, this, [this, e] { hsvEditChanged(e); });
    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonDefault, &QPushButton::clicked, this, [this] { set_defaults(); });
    connect(buttonSetContours, &QPushButton::clicked, this, [this] { set_contours(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
}

// The controls set from the state the dialog opens with.
void TdialogPlotOptions::show_state()
{
    // Passes the state's own values through setHueSatLum so that bars and edits are written
    // together with writing_ set.
    setHueSatLum(s_.startHue, s_.endHue, s_.colorSaturation, s_.colorLuminance);
    // The land/sea break has a meaning in one scheme only, so its controls stay hidden until
    // radioStyleClick sees that scheme chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{labelSplitContour, EditSplitContour, UpDownSplitContour})
        w->setVisible(false);
    setPixelIndex(s_.defaultPixelIndex);
}

int TdialogPlotOptions::pixelIndex() const { return pixelGroup->checkedId(); }

// Checks the point size with this index. An index without a button, such as -1, leaves no size
// checked, and pixelIndex then returns -1.
void TdialogPlotOptions::setPixelIndex(int index)
{
    QAbstractButton* b = pixelGroup->button(index);
    if (b) {
        b->setChecked(true);
        return;
    }
    // An exclusive group won't let its checked button be unchecked, so exclusivity is lifted while
    // the buttons are cleared and then put back.
    pixelGroup->setExclusive(false);
    for (QAbstractButton* other : pixelGroup->buttons()) other->setChecked(false);
    pixelGroup->setExclusive(true);
}

// The all-colours scheme is the fallback, so with no radio button checked, as after set_defaults
// meets an unknown scheme name, the bar is still painted with a definite scheme.
ColorSchemeKind TdialogPlotOptions::checkedScheme() const
{
    if (radioLandSea->isChecked()) return ColorSchemeKind::LandSea;
    if (radioBlue->isChecked()) return ColorSchemeKind::Blue;
    return ColorSchemeKind::AllColors;
}

// The word is worked out from the units code and the text held so far, stored in the state, and
// then written to each label that shows it. The legend's label is updated too when there is a
// legend.
void TdialogPlotOptions::refreshUnitWords()
{
    s_.unitsText = units_word(s_.plotUnits, s_.unitsText);
    const QString word = qs(s_.unitsText);
    labelMinValue->setText("Min Value: " + qs(tenths_text(s_.plotMinValue)));
    labelMaxValue->setText("Max Value: " + qs(tenths_text(s_.plotMaxValue)) + " " + word);
    labelContour->setText(word);
    labelEndContour->setText(word);
    labelStartContour->setText(word + " to");
    if (legend_) legend_->labelUnits->setText(word);
}

// Brings the dialog in line with state the program may have changed while it was hidden. Locked
// contours disable the interval, the range and the scheme, but not the hue, saturation and
// luminance controls.
void TdialogPlotOptions::setup_components()
{
    refreshUnitWords();
    const bool on = !s_.contoursLocked;
    for (QWidget* w : std::initializer_list<QWidget*>{EditContour, SpinButtonContour, spineditStartContour,
                                                      spineditEndContour, radioLandSea, radioBlue, radioAllColor})
        w->setEnabled(on);
}

void TdialogPlotOptions::showEvent(QShowEvent* event)
{
    // The words and enabled controls are settled before the base class handles the event. A
    // colorCount of 0 means that no contours have been set up yet, so there is nothing to paint.
    setup_components();
    // The legend resets its size when shown; paint the bar for the new size.
    if (s_.colorCount != 0) update_colorbar();
    MarvikDialog::showEvent(event);
}

// Copies interval, start and end from the state into the controls and puts the land/sea break back
// to 0. Callers must have stored the new contours, with splitContour at 0, before the call. In ID
// mode the spin boxes step by the interval's full number, and with idIncrements false they keep
// the step they had.
void TdialogPlotOptions::writeContourControls(bool idIncrements)
{
    writing_ = true;
    // The interval is in tenths and the step in whole units, with a floor of 1 so that the arrows
    // still move. An interval of 50 gives a step of 5; an interval of 5 would divide to 0 and
    // gives 1.
    const int u = std::max(s_.colorInterval / 10, 1);
    if (!s_.idMode) {
        spineditStartContour->setSingleStep(u);
        spineditEndContour->setSingleStep(u);
    } else if (idIncrements) {
        spineditStartContour->setSingleStep(s_.colorInterval);
        spineditEndContour->setSingleStep(s_.colorInterval);
    }
    EditContour->setText(qs(tenths_text(s_.colorInterval)));
    // Integer division drops the tenths towards zero, so a start of 125 shows as 12 and one of
    // -125 as -12. The state keeps the exact value, because writing_ stops the handler from
    // storing the rounded one.
    spineditStartContour->setValue(s_.startContour / 10);
    spineditEndContour->setValue(s_.endContour / 10);
    EditSplitContour->setText("0");
    // The arrows of the break work in tenths like the state, so the increment is the interval
    // itself and not divided by 10.
    UpDownSplitContour->increment = s_.colorInterval;
    UpDownSplitContour->position = 0;
    writing_ = false;
}

// Resets the scheme, its colours, the contours, the point size and the features box, then paints
// once at the end. Saved choices come before the built-in ones: a saved scheme name replaces the
// current one, and a saved point size is used unless it is -1.
void TdialogPlotOptions::set_defaults()
{
    try {
        // With the flag down and the count at 0, the radioStyleClick call further on sets its
        // preset without painting from contours that aren't complete yet. Both are restored just
        // before the final update_colorbar.
        s_.colorbarReady = false;
        s_.colorCount = 0;
        chkbxFeatures->setChecked(chkbxFeatures->isEnabled() && s_.featuresDefault);
        if (!s_.savedSchemeName.empty()) s_.schemeName = s_.savedSchemeName;
        bool known = false;
        ColorSchemeKind scheme = scheme_from_name(s_.schemeName, &known);
        // An unknown name gives no button, so all three end up unchecked and no preset is applied;
        // the hues, saturation and luminance then stay as they were.
        QRadioButton* radio = !known                               ? nullptr
                              : scheme == ColorSchemeKind::LandSea ? radioLandSea
                              : scheme == ColorSchemeKind::Blue    ? radioBlue
                                                                   : radioAllColor;
        for (QRadioButton* rb : {radioLandSea, radioBlue, radioAllColor}) {
            // A checked radio button that is auto-exclusive can't be unchecked by itself. Lifting
            // the rule for the moment of the write lets each button take exactly the wanted value.
            rb->setAutoExclusive(false);
            rb->setChecked(rb == radio);
            rb->setAutoExclusive(true);
        }
        ContourRange r = compute_contours(s_.plotMinValue, s_.plotMaxValue, s_.idMode);
        s_.colorInterval = r.interval;
        s_.startContour = r.start;
        s_.endContour = r.end;
        s_.splitContour = 0;
        writeContourControls(true);
        setPixelIndex(s_.savedPixelIndex != -1 ? s_.savedPixelIndex : s_.defaultPixelIndex);
        // Checking the button above doesn't emit clicked, so the scheme's preset and the
        // visibility of the break are applied by this direct call.
        if (radio) radioStyleClick(radio);
        s_.colorCount = r.count;
        s_.colorbarReady = true;
        update_colorbar();
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("Plot Options set_defaults Error: ") + message_of(e));
        // The flag goes back up even after a failure; otherwise every later update_colorbar would
        // return without painting.
        s_.colorbarReady = true;
    }
}

// Fits the interval and range to the present minimum and maximum but, unlike set_defaults, keeps
// the scheme, its hues, the point size and the features box. It passes false for idIncrements, so
// in ID mode the spin boxes keep their steps.
void TdialogPlotOptions::set_contours()
{
    try {
        refreshUnitWords();
        s_.colorbarReady = false;
        ContourRange r = compute_contours(s_.plotMinValue, s_.plotMaxValue, s_.idMode);
        s_.colorInterval = r.interval;
        s_.startContour = r.start;
        s_.endContour = r.end;
        s_.splitContour = 0;
        writeContourControls(false);
        s_.colorCount = r.count;
        s_.colorbarReady = true;
        update_colorbar();
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("Plot Options set_contours Error: ") + message_of(e));
        s_.colorbarReady = true;
    }
}

// Stores the four values and shows them in bars and edits without painting; a caller that wants
// the bar redrawn calls update_colorbar itself. Without writing_, the first setValue would run
// hueBarChanged, which compares the new start with the end hue and could correct a pair that is
// valid as a whole.
void TdialogPlotOptions::setHueSatLum(int startHue, int endHue, int saturation, int luminance)
{
    s_.startHue = startHue;
    s_.endHue = endHue;
    s_.colorSaturation = saturation;
    s_.colorLuminance = luminance;
    writing_ = true;
    hsbStartHue->setValue(startHue);
    hsbEndHue->setValue(endHue);
    hsbSat->setValue(saturation);
    hsbLum->setValue(luminance);
    editStartHue->setText(QString::number(startHue));
    editEndHue->setText(QString::number(endHue));
    editSat->setText(QString::number(saturation));
    editLum->setText(QString::number(luminance));
    writing_ = false;
}

// Applies a scheme: shows or hides the break, enables the colour controls and loads the scheme's
// preset, which replaces hues the user had set. For the blue scheme saturation and luminance are
// fixed to the preset by disabling their controls.
void TdialogPlotOptions::radioStyleClick(QRadioButton* which)
{
    const bool landSea = which == radioLandSea;
    const bool blue = which == radioBlue;
    for (QWidget* w : std::initializer_list<QWidget*>{labelSplitContour, EditSplitContour, UpDownSplitContour})
        w->setVisible(landSea);
    for (QWidget* w :
         std::initializer_list<QWidget*>{labelStartHue, editStartHue, hsbStartHue, labelEndHue, editEndHue, hsbEndHue})
        w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{labelSat, hsbSat, editSat, labelLum, hsbLum, editLum})
        w->setEnabled(!blue);
    const ColorSchemeKind scheme = landSea ? ColorSchemeKind::LandSea
                                   : blue  ? ColorSchemeKind::Blue
                                           : ColorSchemeKind::AllColors;
    HsvPreset p = scheme_preset(scheme);
    setHueSatLum(p.startHue, p.endHue, p.saturation, p.luminance);
    // During set_defaults the count is 0, so painting waits until the contours are in place.
    if (s_.colorCount != 0) update_colorbar();
}

// Moves the interval one step up or down. spin_interval decides whether the step is possible; on
// success the interval, range and break are read back from the state into the controls, all under
// writing_, and the bar is painted once. Clicks are ignored until there are contours.
void TdialogPlotOptions::spinContourClick(bool up)
{
    if (s_.colorCount == 0) return;
    std::string message;
    if (spin_interval(s_, up, message)) {
        writing_ = true;
        const int u = std::max(s_.colorInterval / 10, 1);
        EditContour->setText(qs(tenths_text(s_.colorInterval)));
        spineditStartContour->setSingleStep(u);
        spineditEndContour->setSingleStep(u);
        spineditStartContour->setValue(s_.startContour / 10);
        spineditEndContour->setValue(s_.endContour / 10);
        EditSplitContour->setText(qs(tenths_text(s_.splitContour)));
        UpDownSplitContour->increment = s_.colorInterval;
        UpDownSplitContour->position = s_.splitContour;
        writing_ = false;
        s_.colorbarReady = true;
        update_colorbar();
        return;
    }
    beep();
    if (message.empty()) return;  // the end of the ladder only beeps
    error_box("Color Interval: \n" + message);
    writing_ = true;
    spineditStartContour->setSingleStep(s_.colorInterval / 10);
    spineditEndContour->setSingleStep(s_.colorInterval / 10);
    EditContour->setText(qs(tenths_text(s_.colorInterval)));
    writing_ = false;
    s_.colorbarReady = true;
}

// Offers the new start or end, in whole units, to the state. If the state's function refuses it,
// the spin box is put back to the value the state still holds, with writing_ set so that this
// write doesn't come round as another change, and the bar is left alone.
void TdialogPlotOptions::rangeSpinChanged(bool start, int units)
{
    if (writing_) return;
    if (start ? change_start_contour(s_, units) : change_end_contour(s_, units)) {
        update_colorbar();
        return;
    }
    writing_ = true;
    if (start) spineditStartContour->setValue(s_.startContour / 10);
    else
        spineditEndContour->setValue(s_.endContour / 10);
    writing_ = false;
    beep();
}

// The position is already clamped by ArrowPair::step and is in tenths, so the default limits of
// 30000 either way allow a break of up to 3000 units on each side of zero.
void TdialogPlotOptions::splitClick()
{
    s_.splitContour = UpDownSplitContour->position;
    EditSplitContour->setText(qs(tenths_text(s_.splitContour)));
    update_colorbar();
}

// Keeps the start hue below the end hue while a bar is dragged. With an end hue of 240, dragging
// the start to 250 beeps and puts it at 239; the end hue is held one above the start in the same
// way.
void TdialogPlotOptions::hueBarChanged(bool start, int position)
{
    if (writing_) return;
    QScrollBar* bar = start ? hsbStartHue : hsbEndHue;
    if (start && position >= s_.endHue) {
        beep();
        position = s_.endHue - 1;
    } else if (!start && position <= s_.startHue) {
        beep();
        position = s_.startHue + 1;
    }
    writing_ = true;
    // The corrected position can fall outside the bar, for example -1 when the end hue is 0. The
    // bar clamps it, so the edit and the state take the bar's value and not the position.
    bar->setValue(position);
    (start ? editStartHue : editEndHue)->setText(QString::number(bar->value()));
    writing_ = false;
    (start ? s_.startHue : s_.endHue) = bar->value();
    update_colorbar();
}

// Serves both percent bars, telling them apart by pointer. The position needs no check because the
// bars run from 0 to 100.
void TdialogPlotOptions::percentBarChanged(QScrollBar* bar, int position)
{
    if (writing_) return;
    (bar == hsbSat ? s_.colorSaturation : s_.colorLuminance) = position;
    writing_ = true;
    (bar == hsbSat ? editSat : editLum)->setText(QString::number(position));
    writing_ = false;
    update_colorbar();
}

// Checks a typed hue or percentage and carries it to the matching bar, the state and back to the
// edit. The branch picks the bar, the limits and the field to write; the last branch is the end
// hue. The limits of one hue depend on where the other hue's bar stands.
void TdialogPlotOptions::hsvEditChanged(QLineEdit* edit)
{
    if (writing_) return;
    QScrollBar* bar = nullptr;
    int low = 0, high = 100;
    std::string rangeMessage;
    int* target = nullptr;
    if (edit == editSat) {
        bar = hsbSat;
        rangeMessage = "Saturation must be between 0 and 100!";
        target = &s_.colorSaturation;
    } else if (edit == editLum) {
        bar = hsbLum;
        rangeMessage = "Luminance must be between 0 and 100!";
        target = &s_.colorLuminance;
    } else if (edit == editStartHue) {
        bar = hsbStartHue;
        high = hsbEndHue->value();
        rangeMessage = "Start Hue must be between 0 and End Hue!";
        target = &s_.startHue;
    } else {
        bar = hsbEndHue;
        low = hsbStartHue->value();
        high = 360;
        rangeMessage = "End Hue must be between Start Hue and 360!";
        target = &s_.endHue;
    }
    int value = 0;
    // An empty message means the text was accepted and value holds the number.
    std::string message = read_hsv_edit(ss(edit->text()), low, high, rangeMessage, value);
    writing_ = true;
    if (message.empty()) {
        bar->setValue(value);
    } else {
        beep();
        error_box(message);
    }
    *target = bar->value();
    edit->setText(QString::number(bar->value()));
    writing_ = false;
    if (s_.colorCount != 0) update_colorbar();
}

// The single way to repaint: it refills the colour table for the checked scheme and then draws it,
// in that order because the painting reads the table. It does nothing while colorbarReady is down.
void TdialogPlotOptions::update_colorbar()
{
    if (!s_.colorbarReady) return;
    try {
        fill_color_table(s_, checkedScheme());
        paintColorbar();
    } catch (const std::exception& e) {
        beep();
        // OK drops the error and lets the dialog go on; Cancel throws the same exception on to the
        // caller. set_defaults and set_contours catch it and report it under their own names.
        if (prompts().message(MsgKind::Error, "Error", std::string("update_colorbar: ") + message_of(e),
                              MsgButtons::OKCancel) == MsgAnswer::Cancel)
            throw;
    }
}

// Draws the legend's bar into an image: colour rows at the left, ticks and labels beside them.
// Without a legend there is nothing to draw. The text height is measured in the same font the
// painter uses, so rows and labels fit each other.
void TdialogPlotOptions::paintColorbar()
{
    if (!legend_) return;
    const int n = std::clamp(s_.colorCount, 0, maxColorClasses);
    const int textHeight = QFontMetrics(font()).boundingRect("999 meters").height();
    int rowHeight = 0;
    const int height = legend_bar_height(legend_->barHeight(), textHeight, n, rowHeight);
    // The bar is resized first, by the difference between the needed and the present height, and
    // the image is then made to the needed height.
    legend_->growBar(height - legend_->barHeight());

    QImage image(legend_->barWidth(), height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font());
    // The table runs from the bottom of the bar to the top. With 8 classes, row 0 at the top takes
    // entry 7 and row 7 takes entry 0. The rows start one text height down, which leaves room for
    // the upper half of a label at the top edge.
    for (int i = 0; i < n; ++i)
        p.fillRect(0, textHeight + i * rowHeight, 50, rowHeight, qcolor(s_.colorTable[n - 1 - i]));
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine));
    for (const LegendLabel& label : legend_labels(s_)) {
        // A tick sits on the edge between two rows, or half a row lower in ID mode, where it marks
        // the row itself. With a text height of 14 and rows of 20, edge 2 gives 14 + 40 - 1 = 53,
        // or 63 in ID mode.
        int y = textHeight + label.edge * rowHeight - 1 + (s_.idMode ? rowHeight / 2 : 0);
        p.drawLine(50, y, 53, y);
        // Centres the text on its tick: a tick at 53 with a text height of 14 puts the top of the
        // text at 46.
        int top = y - static_cast<int>(std::nearbyint(textHeight / 2.0));
        p.drawText(QRect(62, top, image.width() - 62, textHeight), Qt::AlignLeft | Qt::AlignTop, qs(label.text));
    }
    // The painter must let go of the image before it is handed to the legend.
    p.end();
    legend_->setBarImage(image);
    // The units as they are now: a parameter or units chosen since the
    // dialog last showed changes the word under the bar too.
    refreshUnitWords();
}

// Gathers the choices that aren't stored while the dialog is open: scheme, point size, features
// and histogram. The interval, range and colours are already in the state through their handlers.
// An exception is reported and, if it came before accept, the dialog stays open.
void TdialogPlotOptions::buttonOKClick()
{
    try {
        dialog_close_help();
        s_.colorScheme = static_cast<std::uint8_t>(checkedScheme());
        // The index counts from 0, so the item for 3 pixels has index 2 and is stored as 3.
        s_.pixelSize = pixelIndex() + 1;
        s_.plotFeatures = chkbxFeatures->isChecked();
        s_.showHistogram = chkbxShowHistoVal->isChecked();
        if (CheckBoxSetDefaults->isChecked()) {
            // These saved values are what set_defaults goes back to. The box is then cleared, so a
            // later OK doesn't replace the defaults unless the user ticks it again.
            s_.savedPixelIndex = s_.defaultPixelIndex = pixelIndex();
            s_.savedSchemeName = scheme_name(checkedScheme());
            CheckBoxSetDefaults->setChecked(false);
        }
        accept();
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("Map Options: ") + message_of(e));
    }
}

}  // namespace marvik
