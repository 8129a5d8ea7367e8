// "Quality Control Specifications" of the trackline plotter: the widgets over
// QcDialogState. Showing writes the state into the controls, every change
// goes back into it, OK runs its checks and stays open on a refusal.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "programs/trakora/engine/trakora_qc_state.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace marvik::trakora {

class TdialogQualControl : public MarvikDialog {
public:
    explicit TdialogQualControl(QcDialogState& state, QWidget* parent = nullptr);
    QcDialogState& state() { return s_; }
    // Puts the state into the controls (the show handler's work).
    void write_controls();
    // The Defaults button.
    void defaults_click();
    // OK: true when the dialog closed with the results stored.
    bool ok_click();

    QCheckBox* CheckBoxQualControl;
    QCheckBox* CheckBoxSpeed;
    QLineEdit* EditSpeedMin;
    QLineEdit* EditSpeedMax;
    QComboBox* ComboBoxNavQual;
    QCheckBox* CheckBoxValue;
    QLineEdit* EditValueMin;
    QLineEdit* EditValueMax;
    QLabel* LabelUnits;
    QLabel* LabelValue;
    QGroupBox* RadioGroupValueAction;
    std::array<QRadioButton*, 4> valueActions{};
    QComboBox* ComboBoxValueQual;
    QRadioButton* radioSetMarkers;
    QRadioButton* radioApply;
    QGroupBox* RadioGroupAreaApply;
    std::array<QRadioButton*, 3> areaChoices{};
    QCheckBox* CheckBoxLatLonLimits;
    QGroupBox* panelLatLon;
    QLineEdit* editTopLat;
    QLineEdit* editBottomLat;
    QLineEdit* editLeftLon;
    QLineEdit* editRightLon;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void read_controls();
    QcDialogState& s_;
    bool writing_ = false;
};

}  // namespace marvik::trakora
