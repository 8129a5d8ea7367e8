/*
 * Builds the form for the quality control limits and keeps its controls consistent while the user
 * works. A toggled check box, an edited latitude or longitude, a showing of the form and the
 * Defaults button all go through apply, which reads the widgets into a QcControls, lets a rule
 * function change that copy and writes it back. The writing_ flag stops the signals of that write
 * from starting further rules. OK passes the controls to qc_ok together with state_, and the form
 * stays open if that throws.
 */
#include "programs/bathyra/window/qual_control_dialog.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "mapwindow/tools/form_helpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace marvik {

namespace {

// Asked afresh for each rule, so a changed role counts from the next rule on.
bool in_house() { return suite_settings().userRole == inHouseRole; }

}  // namespace

TdialogBathyraQualControl::TdialogBathyraQualControl(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogQualControl");
    setWindowTitle("Quality Control Specifications");
    setHelpKeyword("h_bqqc");
    // The checks, edits and buttons have to exist before lay_out, which places them through their
    // pointers.
    make_checks();
    make_edits();
    buttonOK = makeButton("buttonOK", "OK");
    buttonDefaults = makeButton("buttonDefaults", "&Defaults");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonHelp = makeButton("buttonHelp", "&Help");
    lay_out();
    settleButtons(buttonOK);
    // Connected last: make_edits fills the box edits with setText, which would otherwise emit
    // textChanged and run a rule on a half-built form.
    connect_controls();
}

void TdialogBathyraQualControl::make_checks()
{
    labelNote = new QLabel("Determine the acceptable limits for file(s) to be opened.", this);
    labelNote->setObjectName("labelNote");
    labelNote->setStyleSheet("color: red");
    CheckBoxQualControl = new QCheckBox("Quality Control Enabled", this);
    CheckBoxQualControl->setObjectName("CheckBoxQualControl");
    // Entry i of qcCheckBoxes becomes checks_[i], and the code below indexes checks_ by QcCheck,
    // so the table has to keep the order of that enum.
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        checks_[i] = new QCheckBox(QString::fromLatin1(qcCheckBoxes[i].caption), this);
        checks_[i]->setObjectName(QString::fromLatin1(qcCheckBoxes[i].widget));
    }
    // The named members are second pointers to the widgets in the array, not widgets of their own.
    CheckBoxSpeed = checks_[qcbSpeed];
    CheckBoxXyz = checks_[qcbXyz];
    CheckBoxDepth = checks_[qcbDepth];
    CheckBoxMagTot = checks_[qcbMagTot];
    CheckBoxGravObs = checks_[qcbGravObs];
    CheckBoxLatLonLimits = checks_[qcbLatLon];
    CheckBoxFormat = checks_[qcbFormat];
    CheckBoxCorrectDepths = checks_[qcbCorrectDepths];
    CheckBoxCcode = checks_[qcbCcode];
    CheckBoxResetSuspectSpeeds = checks_[qcbResetSuspectSpeeds];
}

// The limit and box edits, holding the designed values.
void TdialogBathyraQualControl::make_edits()
{
    // A default-constructed QcControls carries the designed texts, so they are not repeated here.
    const QcControls designed;
    for (std::size_t i = 0; i < limits_.size(); ++i) {
        limits_[i] = named_edit(this, qcLimitEdits[i].widget, 80);
        limits_[i]->setText(qs(designed.limits[i]));
    }
    // The edits sit in pairs, minimum at the even index and maximum right after it, as with 4 and
    // 5 for depth. limit_rows relies on this.
    EditSpeedMin = limits_[0];
    EditSpeedMax = limits_[1];
    EditXyzMin = limits_[2];
    EditXyzMax = limits_[3];
    EditDepthMin = limits_[4];
    EditDepthMax = limits_[5];
    EditMagTotMin = limits_[6];
    EditMagTotMax = limits_[7];
    EditGravObsMin = limits_[8];
    EditGravObsMax = limits_[9];
    EditCcodeMin = limits_[10];
    EditCcodeMax = limits_[11];
    for (std::size_t i = 0; i < box_.size(); ++i) {
        box_[i] = named_edit(this, qcBoxEdits[i], 70);
        // Indexes 0 and 1 are the latitudes, with 7 characters, and 2 and 3 the longitudes, with
        // 8. The length also cuts text set by code, such as that from writeControls.
        box_[i]->setMaxLength(i < 2 ? 7 : 8);
        box_[i]->setText(qs(designed.box[i]));
    }
    editTopLat = box_[0];
    editBottomLat = box_[1];
    editLeftLon = box_[2];
    editRightLon = box_[3];
}

// One row per checked quantity: its box, minimum, maximum and unit.
QGridLayout* TdialogBathyraQualControl::limit_rows()
{
    // Has no parent yet; lay_out's addLayout hands it to the dialog's layout.
    auto* rows = new QGridLayout;
    rows->addWidget(new QLabel("Minimum", this), 0, 1);
    rows->addWidget(new QLabel("Maximum", this), 0, 2);
    struct Row {
        QcCheck check;
        int firstEdit;
        const char* unit;
    };
    // The number is the index of the minimum edit, and the maximum is the next one: the depth
    // entry, with 4, puts limits_[4] and limits_[5] in its row.
    const Row table[] = {{qcbSpeed, 0, "Knots"},       {qcbXyz, 2, "Units"},         {qcbDepth, 4, "Meters"},
                         {qcbMagTot, 6, "Nanoteslas"}, {qcbGravObs, 8, "Milligals"}, {qcbCcode, 10, ""}};
    // Row 0 holds the two headings.
    int r = 1;
    for (const Row& row : table) {
        rows->addWidget(checks_[row.check], r, 0);
        rows->addWidget(limits_[static_cast<std::size_t>(row.firstEdit)], r, 1);
        rows->addWidget(limits_[static_cast<std::size_t>(row.firstEdit) + 1], r, 2);
        rows->addWidget(new QLabel(row.unit, this), r, 3);
        ++r;
    }
    // Row 3 is the depth row, as the third table entry with rows counted from 1; the position is
    // fixed, so reordering the table means moving this label too.
    rows->addWidget(new QLabel("(depths negative, elevations positive)", this), 3, 4);
    return rows;
}

// The latitude and longitude box, laid out as a map reads.
QGroupBox* TdialogBathyraQualControl::box_group()
{
    auto* boxGroup = new QGroupBox(this);
    auto* boxGrid = new QGridLayout(boxGroup);
    // The widgets were created as children of the dialog; adding them to this grid makes the group
    // box their parent, while the member pointers stay valid.
    boxGrid->addWidget(CheckBoxLatLonLimits, 0, 0, 1, 3);
    boxGrid->addWidget(new QLabel("Top Lat", this), 1, 1);
    boxGrid->addWidget(editTopLat, 2, 1);
    boxGrid->addWidget(new QLabel("Left Lon", this), 3, 0);
    boxGrid->addWidget(editLeftLon, 4, 0);
    boxGrid->addWidget(new QLabel("Right Lon", this), 3, 2);
    boxGrid->addWidget(editRightLon, 4, 2);
    boxGrid->addWidget(editBottomLat, 5, 1);
    boxGrid->addWidget(new QLabel("Bottom Lat", this), 6, 1);
    return boxGroup;
}

void TdialogBathyraQualControl::lay_out()
{
    QGridLayout* rows = limit_rows();
    QGroupBox* boxGroup = box_group();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {buttonOK, buttonDefaults, buttonCancel, buttonHelp}) buttons->addWidget(b);

    auto* top = new QVBoxLayout(this);
    top->addWidget(labelNote);
    top->addWidget(CheckBoxQualControl);
    top->addLayout(rows);
    top->addWidget(boxGroup);
    top->addWidget(CheckBoxFormat);
    top->addWidget(CheckBoxCorrectDepths);
    top->addWidget(CheckBoxResetSuspectSpeeds);
    top->addLayout(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);
}

// Every change of a control runs its rule over all of them.
void TdialogBathyraQualControl::connect_controls()
{
    // The toggled signal also fires when code calls setChecked with a new value, which is why
    // apply needs its guard.
    connect(CheckBoxQualControl, &QCheckBox::toggled, this,
            [this] { apply([](QcControls& c, bool h) { qc_master_changed(c, h); }); });
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        // Captured by value, so each connection keeps its own check after the loop has moved on.
        const auto which = static_cast<QcCheck>(i);
        connect(checks_[i], &QCheckBox::toggled, this,
                [this, which] { apply([which](QcControls& c, bool h) { qc_check_changed(c, which, h); }); });
    }
    // Only the four box edits are watched. The limit edits run no rule while being typed in; their
    // text is picked up by the next call of controls, at the latest on OK.
    for (QLineEdit* e : box_)
        connect(e, &QLineEdit::textChanged, this,
                [this] { apply([](QcControls& c, bool h) { qc_box_text_changed(c, h); }); });
    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonDefaults, &QPushButton::clicked, this, [this] { buttonDefaultsClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
}

// The signal arrives after the widget has changed, so the copy the rule receives already holds the
// new value. For example, a tick runs qc_check_changed once, and any other boxes that rule
// switches emit toggled while writing_ is set and return at once.
template <typename Rule>
void TdialogBathyraQualControl::apply(Rule rule)
{
    // The rules themselves set controls; those changes are part of the run.
    if (writing_) return;
    QcControls c = controls();
    rule(c, in_house());
    writeControls(c);
}

// Takes the edits as raw text without parsing, so half-typed or malformed numbers pass through
// here unchanged.
QcControls TdialogBathyraQualControl::controls() const
{
    QcControls c;
    c.master = CheckBoxQualControl->isChecked();
    for (std::size_t i = 0; i < checks_.size(); ++i) c.checks[i] = checks_[i]->isChecked();
    for (std::size_t i = 0; i < limits_.size(); ++i) c.limits[i] = ss(limits_[i]->text());
    for (std::size_t i = 0; i < box_.size(); ++i) c.box[i] = ss(box_[i]->text());
    return c;
}

void TdialogBathyraQualControl::writeControls(const QcControls& c)
{
    // Has to be set before the first setChecked and cleared after the last setText, or the writes
    // would start rules on a partly written form.
    writing_ = true;
    CheckBoxQualControl->setChecked(c.master);
    for (std::size_t i = 0; i < checks_.size(); ++i) checks_[i]->setChecked(c.checks[i]);
    for (std::size_t i = 0; i < limits_.size(); ++i)
        if (limits_[i]->text() != qs(c.limits[i])) limits_[i]->setText(qs(c.limits[i]));
    // Equal text is left alone because setText moves the cursor to the end: a rule runs at each
    // keystroke in these edits, and typing in the middle of a number would otherwise jump.
    for (std::size_t i = 0; i < box_.size(); ++i)
        if (box_[i]->text() != qs(c.box[i])) box_[i]->setText(qs(c.box[i]));
    writing_ = false;
}

void TdialogBathyraQualControl::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window; running qc_show then could disturb entries in progress.
    if (!event->spontaneous()) formShow();
    MarvikDialog::showEvent(event);
}

void TdialogBathyraQualControl::formShow()
{
    // Runs at each opening, not just the first, since the dialog object is reused and state_ may
    // have been changed in between.
    apply([this](QcControls& c, bool h) { qc_show(state_, c, h); });
}

void TdialogBathyraQualControl::buttonDefaultsClick()
{
    // Works on the open form and does not close it; the user still has to press OK or Cancel.
    apply([this](QcControls& c, bool h) { qc_defaults(state_, c, h); });
}

void TdialogBathyraQualControl::buttonOKClick()
{
    // Either exception returns before accept, so the form stays open with the user's entries in
    // place. The box error has its own handler first to get its own heading.
    try {
        qc_ok(state_, controls());
    } catch (const QcBoxError& e) {
        beep();
        error_box(std::string("Latitude Longitude Limits Error!") + CRLF + e.what());
        return;
    } catch (const MyException& e) {
        beep();
        error_box(std::string("ERROR!") + CRLF + e.what());
        return;
    }
    // Reached only when qc_ok did not throw.
    dialog_close_help();
    accept();
}

}  // namespace marvik
