// "Bathyra Program Preferences": the sizes of the sounding plotter's record
// arrays. See bathyra_options_state.h.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "programs/bathyra/window/bathyra_options_state.h"

#include <array>

class QLineEdit;

namespace marvik {

class TdialogBathyraOptions : public MarvikDialog {
public:
    explicit TdialogBathyraOptions(QWidget* parent = nullptr);

    // Gives out the dialog's own state by reference, so a caller reads the sizes OK stored, and a
    // change made there appears at the next show.
    BathyraOptionsState& state() { return state_; }

    QLineEdit* EditSIZEOF_PLOTTED;
    QLineEdit* EditSIZEOF_EDITED;
    QLineEdit* EditSIZEOF_NEWDATA;
    QLineEdit* EditSIZEOF_MARKERS;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonDefault;
    QPushButton* buttonHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void writeTexts(const PreferenceTexts& t);
    void buttonOKClick();

    BathyraOptionsState state_;
    // The same widgets as the four named pointers, in the order of preferenceEdits, so loops can
    // match them by index.
    std::array<QLineEdit*, 4> edits_{};
};

}  // namespace marvik
