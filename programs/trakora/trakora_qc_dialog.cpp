/*
 * Builds the quality control dialog and moves its contents between the widgets and a QcDialogState
 * that the caller owns. The state is the master copy: a change is read into s_, the qc_ functions
 * adjust the fields that depend on it, and write_controls shows the outcome. While write_controls
 * runs, writing_ stops the signals it causes from reading half-written controls back. Edits reach
 * the state before OK, so the caller has to go by the dialog's result.
 */
#include "programs/trakora/trakora_qc_dialog.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace marvik::trakora {

// Keeps a reference to the state, which must therefore outlive the dialog. The speed box is built
// before the value box, which fills the combo boxes of both, and connect_controls comes last so
// that filling them does not read empty controls into the state.
TdialogTrakoraQualControl::TdialogTrakoraQualControl(QcDialogState& state, QWidget* parent)
    : MarvikDialog(parent), s_(state)
{
    setObjectName("dialogQualControl");
    setWindowTitle("Quality Control Specifications");
    setHelpKeyword("h_bqqc");
    auto* main = new QVBoxLayout(this);
    main->setSpacing(4);

    CheckBoxQualControl = new QCheckBox("Quality Control Enabled", this);
    main->addWidget(CheckBoxQualControl);
    build_speed_box(main);
    build_value_box(main);
    build_mark_box(main);
    build_area_box(main);
    build_lat_lon_panel(main);
    build_buttons(main);
    connect_controls();
}

// The code combo box is made empty here and gets its items in build_value_box.
void TdialogTrakoraQualControl::build_speed_box(QVBoxLayout* main)
{
    auto* speedBox = new QGroupBox(this);
    auto* sg = new QGridLayout(speedBox);
    CheckBoxSpeed = new QCheckBox("Platform Speed", speedBox);
    EditSpeedMin = new QLineEdit(speedBox);
    EditSpeedMax = new QLineEdit(speedBox);
    ComboBoxNavQual = new QComboBox(speedBox);
    sg->addWidget(CheckBoxSpeed, 0, 0);
    sg->addWidget(EditSpeedMin, 0, 1);
    sg->addWidget(new QLabel("to", speedBox), 0, 2);
    sg->addWidget(EditSpeedMax, 0, 3);
    sg->addWidget(new QLabel("Knots", speedBox), 0, 4);
    sg->addWidget(new QLabel("Set Code for Speeds Outside Limits:", speedBox), 1, 0, 1, 2);
    sg->addWidget(ComboBoxNavQual, 1, 2, 1, 3);
    main->addWidget(speedBox);
}

void TdialogTrakoraQualControl::build_value_box(QVBoxLayout* main)
{
    auto* valueBox = new QGroupBox(this);
    auto* vg = new QGridLayout(valueBox);
    CheckBoxValue = new QCheckBox("Value", valueBox);
    EditValueMin = new QLineEdit(valueBox);
    EditValueMax = new QLineEdit(valueBox);
    LabelUnits = new QLabel("Units", valueBox);
    LabelValue = new QLabel("For Values Outside Limits:", valueBox);
    vg->addWidget(CheckBoxValue, 0, 0);
    vg->addWidget(EditValueMin, 0, 1);
    vg->addWidget(new QLabel("to", valueBox), 0, 2);
    vg->addWidget(EditValueMax, 0, 3);
    vg->addWidget(LabelUnits, 0, 4);
    vg->addWidget(LabelValue, 1, 0, 1, 5);
    RadioGroupValueAction = new QGroupBox(valueBox);
    // The actions two by two: the dialog fits below a map window's menu bar
    // on a screen 768 pixels high.
    auto* ag = new QGridLayout(RadioGroupValueAction);
    actionGroup_ = new QButtonGroup(this);
    // Four actions give (4 + 1) / 2 = 2 rows, so buttons 0 and 1 fill the left column and 2 and 3
    // the right. Rounding up keeps room for an odd number.
    const int actionRows = static_cast<int>(valueActions.size() + 1) / 2;
    for (std::size_t i = 0; i < valueActions.size(); ++i) {
        // The button has no caption yet; write_controls sets it from the state.
        valueActions[i] = new QRadioButton(RadioGroupValueAction);
        // The id is the button's index, the same number that fields.action holds.
        actionGroup_->addButton(valueActions[i], static_cast<int>(i));
        ag->addWidget(valueActions[i], static_cast<int>(i) % actionRows, static_cast<int>(i) / actionRows);
    }
    ComboBoxValueQual = new QComboBox(RadioGroupValueAction);
    // Row actionRows is the first one below the buttons.
    ag->addWidget(ComboBoxValueQual, actionRows, 0, 1, 2);
    vg->addWidget(RadioGroupValueAction, 2, 0, 1, 5);
    main->addWidget(valueBox);
    // Both lists hold the same items in the same order, so speedCode and valueCode are indexes
    // into qcCodeItems.
    for (const char* item : qcCodeItems) {
        ComboBoxNavQual->addItem(qs(item));
        ComboBoxValueQual->addItem(qs(item));
    }
}

void TdialogTrakoraQualControl::build_mark_box(QVBoxLayout* main)
{
    auto* markBox = new QGroupBox(this);
    auto* mg = new QHBoxLayout(markBox);
    // The two buttons have one parent, so Qt keeps just one of them checked without a button
    // group.
    radioSetMarkers = new QRadioButton("Set Markers", markBox);
    radioApply = new QRadioButton("Apply (Delete/Edit Records/Values)", markBox);
    mg->addWidget(radioSetMarkers);
    mg->addWidget(radioApply);
    main->addWidget(markBox);
}

void TdialogTrakoraQualControl::build_area_box(QVBoxLayout* main)
{
    RadioGroupAreaApply = new QGroupBox(this);
    auto* rg = new QVBoxLayout(RadioGroupAreaApply);
    areaGroup_ = new QButtonGroup(this);
    for (std::size_t i = 0; i < areaChoices.size(); ++i) {
        areaChoices[i] = new QRadioButton(qs(qcAreaItems[i]), RadioGroupAreaApply);
        areaGroup_->addButton(areaChoices[i], static_cast<int>(i));
        rg->addWidget(areaChoices[i]);
    }
    main->addWidget(RadioGroupAreaApply);
}

void TdialogTrakoraQualControl::build_lat_lon_panel(QVBoxLayout* main)
{
    CheckBoxLatLonLimits = new QCheckBox("Delete Recs Outside Lat/Lon Area:", this);
    main->addWidget(CheckBoxLatLonLimits);
    panelLatLon = new QGroupBox(this);
    auto* pg = new QGridLayout(panelLatLon);
    editTopLat = new QLineEdit(panelLatLon);
    editBottomLat = new QLineEdit(panelLatLon);
    editLeftLon = new QLineEdit(panelLatLon);
    editRightLon = new QLineEdit(panelLatLon);
    editTopLat->setMaxLength(10);
    editBottomLat->setMaxLength(10);
    // Longitudes get one character more than latitudes, room for a third digit of degrees.
    editLeftLon->setMaxLength(11);
    editRightLon->setMaxLength(11);
    // Each latitude with its word beside it rather than above or below it.
    auto* top = new QLabel("Top", panelLatLon);
    auto* bottom = new QLabel("Bottom", panelLatLon);
    top->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pg->addWidget(top, 0, 0);
    pg->addWidget(editTopLat, 0, 1);
    pg->addWidget(editLeftLon, 1, 0);
    pg->addWidget(editRightLon, 1, 2);
    pg->addWidget(bottom, 2, 0);
    pg->addWidget(editBottomLat, 2, 1);
    main->addWidget(panelLatLon);
}

void TdialogTrakoraQualControl::build_buttons(QVBoxLayout* main)
{
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = makeButton("buttonOK", "&OK");
    QPushButton* help = makeButton("buttonHelp", "&Help");
    QPushButton* defaults = makeButton("buttonDefaults", "&Defaults");
    QPushButton* cancel = makeButton("buttonCancel", "Cancel");
    for (QPushButton* b : {ok, help, defaults, cancel}) buttons->addWidget(b);
    main->addLayout(buttons);
    settleButtons(ok);

    // ok_click decides whether the dialog may close, so OK is not wired to accept directly.
    connect(ok, &QPushButton::clicked, this, [this] { ok_click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] { helpRequested(); });
    connect(defaults, &QPushButton::clicked, this, [this] { defaults_click(); });
}

void TdialogTrakoraQualControl::connect_controls()
{
    // For controls whose change affects no others: the state is updated and nothing is written
    // back.
    auto changed = [this] {
        if (!writing_) read_controls();
    };
    for (QCheckBox* b : {CheckBoxQualControl, CheckBoxSpeed, CheckBoxValue, CheckBoxLatLonLimits})
        connect(b, &QCheckBox::toggled, this, [this, b] {
            // write_controls makes the boxes emit toggled as well; without this test a
            // half-written dialog would overwrite the state.
            if (writing_) return;
            read_controls();
            // The main switch is only stored. Ticking one of the others may alter further fields
            // through qc_box_ticked, so the controls are written again.
            if (b != CheckBoxQualControl) {
                qc_box_ticked(s_);
                write_controls();
            }
        });
    // textEdited comes from typing, not from setText, so write_controls does not set this off.
    for (QLineEdit* e : {EditSpeedMin, EditSpeedMax})
        connect(e, &QLineEdit::textEdited, this, [this] {
            read_controls();
            // Typing a limit ticks its box. This has to follow read_controls, which would put back
            // the unticked state.
            s_.fields.speed = true;
            qc_box_ticked(s_);
            write_controls();
        });
    for (QLineEdit* e : {EditValueMin, EditValueMax})
        connect(e, &QLineEdit::textEdited, this, [this] {
            read_controls();
            s_.fields.value = true;
            qc_box_ticked(s_);
            write_controls();
        });
    for (QLineEdit* e : {editTopLat, editBottomLat, editLeftLon, editRightLon})
        connect(e, &QLineEdit::textEdited, this, changed);
    // idClicked reports clicks only, so write_controls can check a button without a guard here.
    connect(areaGroup_, &QButtonGroup::idClicked, this, [this] {
        read_controls();
        qc_area_choice(s_);
        write_controls();
    });
    connect(actionGroup_, &QButtonGroup::idClicked, this, changed);
    // One signal serves both radio buttons, since switching to either one toggles this one.
    connect(radioSetMarkers, &QRadioButton::toggled, this, changed);
    connect(ComboBoxNavQual, &QComboBox::currentIndexChanged, this, changed);
    connect(ComboBoxValueQual, &QComboBox::currentIndexChanged, this, changed);
}

void TdialogTrakoraQualControl::showEvent(QShowEvent* event)
{
    // No choice yet (-1) becomes the first one, and qc_area_choice settles the fields that go with
    // it before they are written.
    if (s_.fields.area < 0) s_.fields.area = 0;
    qc_area_choice(s_);
    write_controls();
    MarvikDialog::showEvent(event);
}

void TdialogTrakoraQualControl::write_controls()
{
    writing_ = true;
    const QcDialogFields& f = s_.fields;
    CheckBoxQualControl->setChecked(f.enabled);
    CheckBoxSpeed->setChecked(f.speed);
    CheckBoxValue->setChecked(f.value);
    CheckBoxLatLonLimits->setChecked(f.latLon);
    EditSpeedMin->setText(qs(f.speedMin));
    EditSpeedMax->setText(qs(f.speedMax));
    EditValueMin->setText(qs(f.valueMin));
    EditValueMax->setText(qs(f.valueMax));
    EditValueMin->setEnabled(f.valueFieldsEnabled);
    EditValueMax->setEnabled(f.valueFieldsEnabled);
    CheckBoxValue->setText(qs(f.valueCaption));
    LabelUnits->setText(qs(f.unitsLabel));
    LabelValue->setText(qs(f.valueLabel));
    for (std::size_t i = 0; i < valueActions.size(); ++i) {
        valueActions[i]->setText(qs(f.actions[i]));
        // The button group is exclusive: checking the chosen button clears the former one.
        valueActions[i]->setChecked(f.action == static_cast<int>(i));
    }
    ComboBoxNavQual->setCurrentIndex(f.speedCode);
    ComboBoxValueQual->setCurrentIndex(f.valueCode);
    radioSetMarkers->setChecked(!f.apply);
    radioApply->setChecked(f.apply);
    for (std::size_t i = 0; i < areaChoices.size(); ++i) areaChoices[i]->setChecked(f.area == static_cast<int>(i));
    editTopLat->setText(qs(f.top));
    editBottomLat->setText(qs(f.bottom));
    editLeftLon->setText(qs(f.left));
    editRightLon->setText(qs(f.right));
    panelLatLon->setEnabled(f.areaPanelEnabled);
    // An early return above this line would leave writing_ set and the guarded handlers silent.
    writing_ = false;
}

void TdialogTrakoraQualControl::read_controls()
{
    QcDialogFields& f = s_.fields;
    f.enabled = CheckBoxQualControl->isChecked();
    f.speed = CheckBoxSpeed->isChecked();
    f.value = CheckBoxValue->isChecked();
    f.latLon = CheckBoxLatLonLimits->isChecked();
    f.speedMin = ss(EditSpeedMin->text());
    f.speedMax = ss(EditSpeedMax->text());
    f.valueMin = ss(EditValueMin->text());
    f.valueMax = ss(EditValueMax->text());
    // -1 stands when no button is checked; otherwise the button's index replaces it.
    f.action = -1;
    for (std::size_t i = 0; i < valueActions.size(); ++i)
        if (valueActions[i]->isChecked()) f.action = static_cast<int>(i);
    f.speedCode = ComboBoxNavQual->currentIndex();
    f.valueCode = ComboBoxValueQual->currentIndex();
    f.apply = radioApply->isChecked();
    f.area = -1;
    for (std::size_t i = 0; i < areaChoices.size(); ++i)
        if (areaChoices[i]->isChecked()) f.area = static_cast<int>(i);
    f.top = ss(editTopLat->text());
    f.bottom = ss(editBottomLat->text());
    f.left = ss(editLeftLon->text());
    f.right = ss(editRightLon->text());
}

// Reads first, so that fields the defaults leave alone keep what the user typed.
void TdialogTrakoraQualControl::defaults_click()
{
    read_controls();
    qc_set_defaults(s_);
    write_controls();
}

bool TdialogTrakoraQualControl::ok_click()
{
    read_controls();
    std::string message;
    if (!qc_ok(s_, message)) {
        // rfind with position 0 is a test for the prefix: a message beginning with "ERROR!" beeps,
        // another one only shows its box.
        if (message.rfind("ERROR!", 0) == 0) beep();
        error_box(message);
        return false;
    }
    accept();
    return true;
}

}  // namespace marvik::trakora
