// The not-for-navigation notice ("MARVIK"); see nav_warning_state.h.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "mapwindow/core/dialogs/nav_warning_state.h"

class QCheckBox;
class QPlainTextEdit;

namespace marvik {

class TdialogWarning : public MarvikDialog {
public:
    explicit TdialogWarning(QWidget* parent = nullptr);

    // The reference is valid only as long as the dialog, so read the outcome before destroying it.
    WarningState& state() { return state_; }

    QPlainTextEdit* memoWarning;
    QCheckBox* CheckBoxContinueWarning;
    QPushButton* buttonAccept;
    QPushButton* buttonAbort;
    QPushButton* buttonHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Copies state_ into the widgets, so the state must be set before the dialog is shown.
    void formShow();
    void buttonAcceptClick();

    WarningState state_;
};

}  // namespace marvik
