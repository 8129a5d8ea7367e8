// The two coastline choice dialogs: the suite's .b00 sets with their
// resolutions, and the GSHHS shorelines with the WDB2 rivers and borders.
// Both show the default rule's suggestion for the view and let the user
// change it; their values live in the map's coastline layers, so the rules
// that run at every redraw and the dialogs share one state.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "mapwindow/coast_choice.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace marvik {

class TdialogChooseCoast : public MarvikDialog {
public:
    TdialogChooseCoast(SuiteCoastChoice& choice, const CoastFolderHooks& hooks, QWidget* parent = nullptr);

    // The set buttons (index 1..3; 0 is unused) and the resolution items.
    std::array<QRadioButton*, 4> setButtons{};
    QButtonGroup* setGroup = nullptr;
    QButtonGroup* resolutionGroup = nullptr;
    QLabel* labelNote = nullptr;
    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;
    QPushButton* buttonDefault = nullptr;
    QPushButton* buttonHelp = nullptr;

    void formShow();
    void buttonDefaultClick();
    void buttonOKClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void applyDefault();
    SuiteCoastChoice& c_;
    const CoastFolderHooks& hooks_;
};

class TdialogChooseCoastGSHHS : public MarvikDialog {
public:
    TdialogChooseCoastGSHHS(GshhsChoice& choice, const CoastFolderHooks& hooks, QWidget* parent = nullptr);

    QButtonGroup* resolutionGroup = nullptr;
    std::array<QCheckBox*, 4> levelBoxes{};   // land, lakes, islands in lakes, lakes on islands
    std::array<QCheckBox*, 3> riverBoxes{};   // major, medium, smaller
    std::array<QCheckBox*, 3> borderBoxes{};  // country, state/province, oceanic
    QLabel* labelNote = nullptr;
    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;
    QPushButton* buttonDefault = nullptr;
    QPushButton* buttonHelp = nullptr;

    void formShow();
    void buttonDefaultClick();
    void buttonOKClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void selectResolution();
    void enableWdb2Boxes();
    GshhsChoice& c_;
    const CoastFolderHooks& hooks_;
};

}  // namespace marvik
