// The "Output Coastline File Format" dialog over ChooseFormatState
// (coast_format_state.h). It is made once and kept for the run, so every
// showing starts from the last choice, tick and distance.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "programs/litora/engine/coast_format_state.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace marvik::litora {

class TdialogChooseFormat : public MarvikDialog {
public:
    explicit TdialogChooseFormat(ChooseFormatState& state, QWidget* parent = nullptr);

    ChooseFormatState& state() { return s_; }

    QGroupBox* radiogroupFormat;
    QButtonGroup* formatGroup;
    std::array<QRadioButton*, coastFormatCount> formatItems{};
    QCheckBox* CheckBoxInterpXYZ;
    QLineEdit* EditInterpXYZ;
    QLabel* LabelInterpXYZ;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonHelp;

    // The selected item, -1 for none.
    int selected_item() const;
    void select_item(int item);
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void formShow();
    void radiogroupFormatClick();
    void buttonOKClick();
    void showXyzControls(bool visible);
    void keepControls();

    ChooseFormatState& s_;
};

}  // namespace marvik::litora
