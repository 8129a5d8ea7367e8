// "Quality Control Specifications": the checks and limits the sounding
// plotter applies when it opens a file. See qual_control_state.h. Trakora's
// quality control asks other things and has a dialog of its own.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "programs/bathyra/engine/read/qual_control_state.h"

#include <array>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace marvik {

class TdialogBathyraQualControl : public MarvikDialog {
public:
    explicit TdialogBathyraQualControl(QWidget* parent = nullptr);

    QualControlState& state() { return state_; }

    QLabel* labelNote;
    QCheckBox* CheckBoxQualControl;
    QCheckBox* CheckBoxSpeed;
    QCheckBox* CheckBoxXyz;
    QCheckBox* CheckBoxDepth;
    QCheckBox* CheckBoxMagTot;
    QCheckBox* CheckBoxGravObs;
    QCheckBox* CheckBoxLatLonLimits;
    QCheckBox* CheckBoxFormat;
    QCheckBox* CheckBoxCorrectDepths;
    QCheckBox* CheckBoxCcode;
    QCheckBox* CheckBoxResetSuspectSpeeds;
    QLineEdit* EditSpeedMin;
    QLineEdit* EditSpeedMax;
    QLineEdit* EditXyzMin;
    QLineEdit* EditXyzMax;
    QLineEdit* EditDepthMin;
    QLineEdit* EditDepthMax;
    QLineEdit* EditMagTotMin;
    QLineEdit* EditMagTotMax;
    QLineEdit* EditGravObsMin;
    QLineEdit* EditGravObsMax;
    QLineEdit* EditCcodeMin;
    QLineEdit* EditCcodeMax;
    QLineEdit* editTopLat;
    QLineEdit* editBottomLat;
    QLineEdit* editLeftLon;
    QLineEdit* editRightLon;
    QPushButton* buttonOK;
    QPushButton* buttonDefaults;
    QPushButton* buttonCancel;
    QPushButton* buttonHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void make_checks();
    void make_edits();
    QGridLayout* limit_rows();
    QGroupBox* box_group();
    void lay_out();
    void connect_controls();
    void formShow();
    void buttonDefaultsClick();
    void buttonOKClick();
    // Runs `rule` over the controls' values and shows the outcome.
    template <typename Rule>
    void apply(Rule rule);
    QcControls controls() const;
    void writeControls(const QcControls& c);

    QualControlState state_;
    std::array<QCheckBox*, qcCheckCount> checks_{};
    std::array<QLineEdit*, 12> limits_{};
    std::array<QLineEdit*, 4> box_{};
    bool writing_ = false;
};

}  // namespace marvik
