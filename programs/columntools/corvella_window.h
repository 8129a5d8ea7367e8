// Corvella's one window: GO, the interpolation switch and distance, Help and
// the message list. The merge itself is corvella_run.h.
#pragma once

#include "programs/columntools/engine/corvella_run.h"
#include "programs/columntools/form_kit.h"
#include "programs/columntools/engine/program_start.h"

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace marvik::columntools {

class TFormCorvella : public RunForm {
public:
    // Reads the settings; the command line (`args` without the program
    // name) is taken at the first show.
    explicit TFormCorvella(const std::vector<std::string>& args, QWidget* parent = nullptr);
    ~TFormCorvella() override;

    CorvellaState& state() { return s_; }
    // False once the first show has failed; the program then ends.
    bool usable() const { return usable_; }

    void ButtonGoClick();
    void buttonHelpClick();

    QPushButton* buttonGO;
    QCheckBox* CheckBoxUsePrimaryNav;
    QLabel* labelMaxInterpDist;
    QLineEdit* EditMaxInterpDist;
    QLabel* labelNauticalMiles;
    QPushButton* buttonHelp;

protected:
    void FormShow() override;
    std::vector<QWidget*> runButtons() const override;

private:
    std::vector<std::string> args_;
    ProgramFolders folders_;
    CorvellaState s_;
    bool usable_ = true;
};

}  // namespace marvik::columntools
