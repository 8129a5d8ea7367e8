/*
 * Builds the modal choosers and moves values between their controls and a plain state struct; the
 * functions called with state_ decide what is enabled, shown or accepted. Showing a dialog runs
 * its formShow, which sets the controls from the state. OK hands the control values to a function
 * that may throw MyException: the message is then shown and the dialog stays open, otherwise it is
 * accepted. The two data-type choosers share DataTypeChooser, which builds its controls from
 * tables, so the order of a table fixes the meaning of each index.
 */
#include "foundation/gui/choosers.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/radio_group.h"
#include "foundation/prompts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace marvik {

namespace {

// The stretch comes first, so the buttons sit at the right end. The row has no parent until the
// caller adds it to a layout, which then owns it.
QHBoxLayout* button_row(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

}  // namespace

// ================================================================ data format

TdialogDataFormat::TdialogDataFormat(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogDataFormat");
    setWindowTitle("Format of Data File");
    setHelpKeyword("h_filemv");

    groupFormat = new QGroupBox("Data File Format", this);
    groupFormat->setObjectName("groupFormat");
    auto* inGroup = new QVBoxLayout(groupFormat);
    // The position in dataFormatButtons is the index that radioFormatClick and checkedIndex pass
    // on, and the named pointers below are picked by it too. Reordering the table means changing
    // those assignments as well.
    for (std::size_t i = 0; i < dataFormatButtons.size(); ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(dataFormatButtons[i].caption), groupFormat);
        r->setObjectName(QString::fromLatin1(dataFormatButtons[i].widget));
        inGroup->addWidget(r);
        radios_.push_back(r);
        // Qt emits clicked for a press but not for setChecked, so a button preset from code does
        // not run radioFormatClick.
        connect(r, &QRadioButton::clicked, this, [this, i] { radioFormatClick(static_cast<int>(i)); });
    }
    radioA93 = radios_[0];
    radioB93 = radios_[1];
    radioA77 = radios_[2];
    radioM77T = radios_[3];
    radioXYZ = radios_[4];
    radioASCGRID = radios_[5];
    radioBINGRID = radios_[6];
    radioSHP = radios_[7];
    radioOTHER = radios_[8];
    // The hidden button keeps its place in radios_, so the buttons after it keep their index:
    // radioOTHER is 8 whether or not this one is shown.
    radioSHP->hide();

    CheckBoxYXZorder = new QCheckBox("Field Order is Y X Z  (e.g. Latitude, Longitude, Value)", this);
    CheckBoxYXZorder->setObjectName("CheckBoxYXZorder");
    CheckBoxYXZorder->hide();

    buttonOK = makeButton("buttonOK", "OK");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonHelp = makeButton("buttonHelp", "&Help");

    auto* top = new QVBoxLayout(this);
    top->addWidget(groupFormat);
    top->addWidget(CheckBoxYXZorder);
    top->addLayout(button_row({buttonOK, buttonCancel, buttonHelp}));
    // With a fixed size constraint the dialog follows its layout's size hint, so it grows and
    // shrinks as the check box is shown and hidden.
    top->setSizeConstraint(QLayout::SetFixedSize);
    // Must follow the makeButton calls, since it only reaches buttons that already exist.
    settleButtons(buttonOK);

    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
}

void TdialogDataFormat::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Running formShow then would clear a tick the user had just set.
    if (!event->spontaneous()) formShow();
    MarvikDialog::showEvent(event);
}

void TdialogDataFormat::formShow()
{
    // The tick starts off at each showing, while the radio buttons are left as they were.
    CheckBoxYXZorder->setChecked(false);
    CheckBoxYXZorder->setVisible(yxz_box_on_show(state_));
}

void TdialogDataFormat::radioFormatClick(int index)
{
    const bool shown = yxz_box_on_click(state_, index);
    // buttonOKClick reads the tick whether or not the box is visible, so it is cleared on hiding;
    // otherwise a tick the user can no longer see would go along with the new format.
    if (!shown) CheckBoxYXZorder->setChecked(false);
    CheckBoxYXZorder->setVisible(shown);
}

// Gives the index of the checked button in radios_, or -1 when none is checked. buttonOKClick
// hands the -1 on to data_format_ok unchanged.
int TdialogDataFormat::checkedIndex() const
{
    for (std::size_t i = 0; i < radios_.size(); ++i)
        if (radios_[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

void TdialogDataFormat::buttonOKClick()
{
    try {
        data_format_ok(state_, checkedIndex(), CheckBoxYXZorder->isChecked());
    } catch (const MyException& e) {
        warning_box(e.what());
        return;
    }
    dialog_close_help();
    accept();
}

// ================================================================ units

TdialogChooseUnits::TdialogChooseUnits(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogChooseUnits");
    setWindowTitle("Choose Data Units");

    labelNote = new QLabel(unitsNoteDefault, this);
    labelNote->setObjectName("labelNote");
    radiogroupUnits = new RadioGroup(QString(), this);
    radiogroupUnits->setObjectName("radiogroupUnits");
    radiogroupSign = new RadioGroup(QString(), this);
    radiogroupSign->setObjectName("radiogroupSign");
    // The sign items are set once here; the units list is filled by writeControls from what
    // units_show and units_clicked leave in the struct.
    radiogroupSign->setItems({unitsSignItems[0], unitsSignItems[1]});
    buttonOK = makeButton("buttonOK", "OK");
    buttonCancel = makeButton("buttonCancel", "Cancel");

    auto* top = new QVBoxLayout(this);
    top->addWidget(labelNote);
    top->addWidget(radiogroupUnits);
    top->addWidget(radiogroupSign);
    top->addLayout(button_row({buttonOK, buttonCancel}));
    top->setSizeConstraint(QLayout::SetFixedSize);
    settleButtons(buttonOK);

    radiogroupUnits->onClick = [this] { radiogroupUnitsClick(); };
    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TdialogChooseUnits::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) formShow();
    MarvikDialog::showEvent(event);
}

// Takes a snapshot of both groups, which units_show, units_clicked and units_ok work on without
// touching a widget.
UnitsControls TdialogChooseUnits::controls() const
{
    UnitsControls c;
    for (const QString& item : radiogroupUnits->items()) c.items.push_back(ss(item));
    c.unitsIndex = radiogroupUnits->itemIndex();
    // isHidden tells the group's own setting. isVisible would also be false whenever the dialog
    // itself is not on screen.
    c.signShown = !radiogroupSign->isHidden();
    c.signIndex = radiogroupSign->itemIndex();
    return c;
}

void TdialogChooseUnits::writeControls(const UnitsControls& c)
{
    QStringList items;
    for (const std::string& item : c.items) items << qs(item);
    // The items go in before the index, because the index counts within the new list. An equal
    // list is not set again.
    if (items != radiogroupUnits->items()) radiogroupUnits->setItems(items);
    radiogroupUnits->setItemIndex(c.unitsIndex);
    radiogroupSign->setItemIndex(c.signIndex);
    radiogroupSign->setVisible(c.signShown);
}

// Reads the controls, lets units_show change the copy and writes the whole copy back, so whatever
// units_show leaves alone stays as the user left it.
void TdialogChooseUnits::formShow()
{
    UnitsControls c = controls();
    units_show(state_, c);
    writeControls(c);
}

// The same round trip as formShow, run when a unit is clicked, so that the sign group and the
// items can follow the chosen unit.
void TdialogChooseUnits::radiogroupUnitsClick()
{
    UnitsControls c = controls();
    units_clicked(state_, c);
    writeControls(c);
}

void TdialogChooseUnits::buttonOKClick()
{
    // Nothing is written back to the controls here, so after an error the user finds the same
    // choices still set.
    try {
        units_ok(state_, controls());
    } catch (const MyException& e) {
        beep();
        warning_box(e.what());
        return;
    }
    accept();
}

// ================================================================ data type

DataTypeChooser::DataTypeChooser(const DataTypeControl* radioTable, const DataTypeControl* checkTable,
                                 std::size_t count, QWidget* parent)
    : MarvikDialog(parent), radioTable_(radioTable), checkTable_(checkTable)
{
    setHelpKeyword("h_dattyp");
    labelNote = new QLabel(this);
    labelNote->setObjectName("labelNote");
    labelNote->setWordWrap(true);
    groupRadio = new QGroupBox("Data Types", this);
    groupRadio->setObjectName("groupRadio");
    groupCheck = new QGroupBox("Data Types", this);
    groupCheck->setObjectName("groupCheck");
    auto* radioLayout = new QVBoxLayout(groupRadio);
    auto* checkLayout = new QVBoxLayout(groupCheck);
    // Both tables must hold at least `count` entries. Entry i makes radio button i and check box
    // i, and the derived constructors pick their named pointers by that index.
    for (std::size_t i = 0; i < count; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(radioTable[i].caption), groupRadio);
        r->setObjectName(QString::fromLatin1(radioTable[i].widget));
        radioLayout->addWidget(r);
        radios_.push_back(r);
        auto* c = new QCheckBox(QString::fromLatin1(checkTable[i].caption), groupCheck);
        c->setObjectName(QString::fromLatin1(checkTable[i].widget));
        checkLayout->addWidget(c);
        checks_.push_back(c);
    }
    buttonOK = makeButton("buttonOK", "OK");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonHelp = makeButton("buttonHelp", "&Help");

    auto* top = new QVBoxLayout(this);
    top->addWidget(labelNote);
    top->addWidget(groupRadio);
    top->addWidget(groupCheck);
    top->addLayout(button_row({buttonOK, buttonCancel, buttonHelp}));
    top->setSizeConstraint(QLayout::SetFixedSize);
    settleButtons(buttonOK);

    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Calls dialog_show_help itself instead of helpRequested, because TdialogDataType88T overrides
    // helpRequested with an empty body and its Help button still has to open the tip.
    connect(buttonHelp, &QPushButton::clicked, this, [this] { dialog_show_help(helpKeyword()); });
}

void DataTypeChooser::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) formShow();
    MarvikDialog::showEvent(event);
}

// The captions are read from the buttons and not from the table, so a caption the caller has
// changed is the one passed on.
DataTypeControls DataTypeChooser::radioValues() const
{
    DataTypeControls c;
    for (QRadioButton* r : radios_) {
        c.enabled.push_back(r->isEnabled());
        c.checked.push_back(r->isChecked());
        c.captions.push_back(ss(r->text()));
    }
    return c;
}

DataTypeControls DataTypeChooser::checkValues() const
{
    DataTypeControls c;
    for (QCheckBox* b : checks_) {
        c.enabled.push_back(b->isEnabled());
        c.checked.push_back(b->isChecked());
        c.captions.push_back(ss(b->text()));
    }
    return c;
}

// Both arguments need an entry in enabled and checked for each control, as the indexes are not
// tested; radioValues and checkValues give exactly that. Captions are not written back.
void DataTypeChooser::writeChecks(const DataTypeControls& radios, const DataTypeControls& checks)
{
    for (std::size_t i = 0; i < radios_.size(); ++i) {
        radios_[i]->setEnabled(radios.enabled[i]);
        // A plain setChecked(false) would leave the checked button of the group on. To move the
        // choice from button 0 to button 1, the loop first unchecks 0, leaving none checked for a
        // moment, then checks 1.
        set_radio_checked(radios_[i], radios.checked[i]);
    }
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        checks_[i]->setEnabled(checks.enabled[i]);
        checks_[i]->setChecked(checks.checked[i]);
    }
}

void DataTypeChooser::showControls(bool multiple, const TparamFlags& available)
{
    DataTypeControls r = radioValues();
    DataTypeControls c = checkValues();
    // The tables are kept as pointers and read again at each showing, so they must outlive the
    // dialog.
    data_type_enable(available, radioTable_, r);
    data_type_enable(available, checkTable_, c);
    writeChecks(r, c);
    // Both groups were updated above, whichever is shown; here exactly one of them becomes
    // visible.
    groupRadio->setVisible(!multiple);
    groupCheck->setVisible(multiple);
}

TdialogDataType::TdialogDataType(QWidget* parent)
    : DataTypeChooser(dataTypeRadios.data(), dataTypeChecks.data(), 8, parent)
{
    setObjectName("dialogDataType");
    setWindowTitle("Choose MGD77 Data Type");
    // The indexes run from 0 to 7, matching the count of 8 given to the base. The two lists part
    // at the end: index 6 is radioLineIdPtId among the radio buttons but CheckBoxLineId among the
    // check boxes.
    const auto& r = radios();
    const auto& c = checks();
    radioTTime = r[0];
    radioTopo = r[1];
    radioTotMag = r[2];
    radioResMag = r[3];
    radioObsGrav = r[4];
    radioFreeAir = r[5];
    radioLineIdPtId = r[6];
    radioSurveyId = r[7];
    CheckBoxTTime = c[0];
    CheckBoxTopo = c[1];
    CheckBoxTotMag = c[2];
    CheckBoxResMag = c[3];
    CheckBoxObsGrav = c[4];
    CheckBoxFreeAir = c[5];
    CheckBoxLineId = c[6];
    CheckBoxPointId = c[7];
}

void TdialogDataType::formShow()
{
    // Runs at each showing, so captions the caller changed since the last one reach the state
    // before the user chooses.
    data_type_names_from_captions(state_, ss(radioTTime->text()), ss(radioTopo->text()), ss(CheckBoxTTime->text()),
                                  ss(CheckBoxTopo->text()));
    // Mode 2 shows the check boxes; any other value shows the radio buttons.
    showControls(state_.dataTypeChooserMode == 2, state_.dataTypeAvailable);
}

void TdialogDataType::buttonOKClick()
{
    try {
        // The values of both groups are passed, the hidden one's too; the mode that tells them
        // apart is in state_.
        data_type_ok(state_, radioValues(), checkValues());
    } catch (const MyException& e) {
        warning_box(e.what());
        return;
    }
    dialog_close_help();
    accept();
}

TdialogDataType88T::TdialogDataType88T(QWidget* parent)
    : DataTypeChooser(dataType88TRadios.data(), dataType88TChecks.data(), 12, parent)
{
    setObjectName("dialogDataType88T");
    setWindowTitle("Choose MAG88T Data Type");
    // Twelve entries here, indexes 0 to 11. The lists part at index 10: radioLineIdPtId against
    // CheckBoxLineId.
    const auto& r = radios();
    const auto& c = checks();
    radioTotMag = r[0];
    radioTotMag2 = r[1];
    radioResMag = r[2];
    radioDeclin = r[3];
    radioHoriz = r[4];
    radioXNrth = r[5];
    radioYEast = r[6];
    radioZVert = r[7];
    radioInclin = r[8];
    radioDicorr = r[9];
    radioLineIdPtId = r[10];
    radioSurveyId = r[11];
    CheckBoxTotMag = c[0];
    CheckBoxTotMag2 = c[1];
    CheckBoxResMag = c[2];
    CheckBoxDeclin = c[3];
    CheckBoxHoriz = c[4];
    CheckBoxXNrth = c[5];
    CheckBoxYEast = c[6];
    CheckBoxZVert = c[7];
    CheckBoxInclin = c[8];
    CheckBoxDicorr = c[9];
    CheckBoxLineId = c[10];
    CheckBoxPointId = c[11];
}

// Unlike TdialogDataType, this chooser passes no captions to its state on showing; they still
// reach data_type_88t_ok inside the values.
void TdialogDataType88T::formShow() { showControls(state_.dataType88TChooserMode == 2, state_.dataType88TAvailable); }

void TdialogDataType88T::buttonOKClick()
{
    try {
        data_type_88t_ok(state_, radioValues(), checkValues());
    } catch (const MyException& e) {
        warning_box(e.what());
        return;
    }
    dialog_close_help();
    accept();
}

}  // namespace marvik
