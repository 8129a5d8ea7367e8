// The two coastline choice dialogs: the suite's .b00 sets with their
// resolutions, and the GSHHS shorelines with the WDB2 rivers and borders.
// Both show the default rule's suggestion for the view and let the user
// change it; their values live in the map's coastline layers, so the rules
// that run at every redraw and the dialogs share one state.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "mapwindow/core/coast/coast_choice.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLayout;
class QPushButton;
class QRadioButton;

namespace marvik {

// What both choice dialogs share: OK, Cancel, Default and Help down the
// right, the red note below, and the show handler run at every showing.
class CoastChoiceDialog : public MarvikDialog {
public:
    QLabel* labelNote = nullptr;
    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;
    QPushButton* buttonDefault = nullptr;
    QPushButton* buttonHelp = nullptr;

    virtual void formShow() = 0;
    virtual void buttonDefaultClick() = 0;
    virtual void buttonOKClick() = 0;

protected:
    CoastChoiceDialog(const char* name, const char* caption, const char* note, QWidget* parent);
    // Lays out the dialog: `groups` beside the buttons, the note below.
    void arrange(QLayout* groups);
    void showEvent(QShowEvent* e) override;
};

class TdialogChooseCoast : public CoastChoiceDialog {
public:
    TdialogChooseCoast(SuiteCoastChoice& choice, const CoastFolderHooks& hooks, QWidget* parent = nullptr);

    // The set buttons (index 1..3; 0 is unused) and the resolution items.
    std::array<QRadioButton*, 4> setButtons{};
    QButtonGroup* setGroup = nullptr;
    QButtonGroup* resolutionGroup = nullptr;

    void formShow() override;
    void buttonDefaultClick() override;
    void buttonOKClick() override;

private:
    void applyDefault();
    SuiteCoastChoice& c_;
    const CoastFolderHooks& hooks_;
};

class TdialogChooseCoastGSHHS : public CoastChoiceDialog {
public:
    TdialogChooseCoastGSHHS(GshhsChoice& choice, const CoastFolderHooks& hooks, QWidget* parent = nullptr);

    QButtonGroup* resolutionGroup = nullptr;
    std::array<QCheckBox*, 4> levelBoxes{};   // land, lakes, islands in lakes, lakes on islands
    std::array<QCheckBox*, 3> riverBoxes{};   // major, medium, smaller
    std::array<QCheckBox*, 3> borderBoxes{};  // country, state/province, oceanic

    void formShow() override;
    void buttonDefaultClick() override;
    void buttonOKClick() override;

private:
    void selectResolution();
    void enableWdb2Boxes();
    GshhsChoice& c_;
    const CoastFolderHooks& hooks_;
};

}  // namespace marvik
