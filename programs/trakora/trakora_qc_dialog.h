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
class QVBoxLayout;

namespace marvik::trakora {

class TdialogTrakoraQualControl : public MarvikDialog {
public:
    explicit TdialogTrakoraQualControl(QcDialogState& state, QWidget* parent = nullptr);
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
    // The constructor's steps: the boxes from top to bottom, the buttons,
    // and what a change of each control does.
    void build_speed_box(QVBoxLayout* main);
    void build_value_box(QVBoxLayout* main);
    void build_mark_box(QVBoxLayout* main);
    void build_area_box(QVBoxLayout* main);
    void build_lat_lon_panel(QVBoxLayout* main);
    void build_buttons(QVBoxLayout* main);
    void connect_controls();
    void read_controls();
    QButtonGroup* actionGroup_ = nullptr;
    QButtonGroup* areaGroup_ = nullptr;
    QcDialogState& s_;
    bool writing_ = false;
};

}  // namespace marvik::trakora
