// The one window of Magrelo and Gravelo: GO, the two options-file buttons,
// Copy All, Help and the message list. It owns the converter (column_run.h),
// and gives it the choose-one dialog, the field chooser, the message list and
// the hourglass; a test replaces the dialogs by overriding the
// ConverterDialogs methods.
#pragma once

#include "programs/columntools/engine/column_run.h"
#include "programs/columntools/form_kit.h"
#include "programs/columntools/engine/program_start.h"

#include <memory>
#include <string>
#include <vector>

class QPushButton;

namespace marvik {
class TdialogDualListBox;
class TdialogMyRadioGroup;
}  // namespace marvik

namespace marvik::columntools {

class TFormConverter : public RunForm, public ConverterDialogs {
public:
    // Reads the settings and, for Magrelo, the command line (`args` without
    // the program name).
    TFormConverter(const ConverterTexts& texts, const std::vector<std::string>& args, QWidget* parent = nullptr);
    ~TFormConverter() override;

    ColumnConverter& converter() { return *converter_; }
    const ProgramFolders& folders() const { return folders_; }
    ConverterSettings& settings() { return settings_; }

    void ButtonGoClick();
    void ButtonSaveOptionsClick() { converter_->save_options(); }
    void ButtonOpenOptionsClick() { converter_->open_options(); }
    void buttonCopyToClipboardClick();
    void buttonHelpClick();

    // ConverterDialogs, on the program's dialogs.
    int choose_option(const std::string& note, const std::vector<std::string>& options, int preselect) override;
    bool choose_fields(bool showRanges, std::vector<int>& kinds, std::vector<std::string>& ranges) override;
    void preset_fields(const std::vector<int>& kinds, const std::vector<std::string>& ranges) override;

    // Each made when first wanted, set up as the first show sets it up.
    TdialogMyRadioGroup* radioDialog();
    TdialogDualListBox* fieldChooser();

    QPushButton* buttonGO;
    QPushButton* ButtonSaveOptions;
    QPushButton* ButtonOpenOptions;
    QPushButton* buttonCopyToClipboard;
    QPushButton* buttonHelp;

protected:
    // The first show: the dialogs' captions and labels, the help folder.
    void FormShow() override;
    std::vector<QWidget*> runButtons() const override;

private:
    const ConverterTexts& texts_;
    ProgramFolders folders_;
    ConverterSettings settings_;
    std::unique_ptr<ColumnConverter> converter_;
    void set_up_radio_dialog();
    void set_up_field_chooser();

    TdialogMyRadioGroup* dialogRadio_ = nullptr;
    TdialogDualListBox* dialogFields_ = nullptr;
    bool formShown_ = false;
};

// The window's caption and size for each converter.
const char* converter_caption(OutputKind kind);

}  // namespace marvik::columntools
