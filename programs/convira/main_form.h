// Convira's one window: Proceed runs the dialog chain and the batch
// (convira_run.h), the list shows the run messages, Copy All puts them on the
// clipboard. The form answers the chain's choices with the suite's choosers;
// a test replaces a choice by overriding its ConviraUi method.
#pragma once

#include "programs/convira/engine/convira_run.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace marvik {
class TdialogChooseUnits;
class TdialogDataFormat;
class TdialogDataType;
class TdialogDualListBox;
class TdialogMyRadioGroup;
class TFormProgressOnly;
class FormProgress;
}  // namespace marvik

namespace marvik::convira {

inline constexpr const char* programCaption = "MARVIK Convira";

class TFormMain : public QWidget, public ConviraUi {
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    ConviraRun& run() { return run_; }

    void ButtonGoClick();
    void buttonHelpClick();
    void buttonCopyToClipboardClick();
    void buttonExitClick() { close(); }

    // ConviraUi on the program's dialogs.
    bool choose_format(const FormatRequest& request, FormatAnswer& answer) override;
    bool choose_option(const std::string& note, const std::vector<std::string>& items, int& index) override;
    bool choose_data_type(const DataTypeRequest& request, DataTypeAnswer& answer) override;
    bool choose_units(const std::string& note, TdataUnits& units, int& depthSign) override;
    void preset_meta_fields() override;
    bool single_file_checked() const override;
    void add_line(const std::string& line) override;
    bool choose_meta_fields(std::vector<std::string>& keys, std::vector<int>& indexes) override;
    Progress& progress() override;
    void busy(bool on) override;
    void work_ended() override;

    // Each choice's dialog set up as the chain shows it (choose_... then runs
    // it modally); for callers that look at a dialog without running it.
    void prepare_format(const FormatRequest& request);
    void prepare_option(const std::string& note, const std::vector<std::string>& items);
    void prepare_data_type(const DataTypeRequest& request);
    void prepare_units(const std::string& note);

    // The dialogs of the chain, for callers that look at them.
    // Each made when first wanted.
    TdialogDataFormat& dialogDataFormat();
    TdialogMyRadioGroup& dialogMyRadioGroup();
    TdialogDataType& dialogDataType();
    TdialogChooseUnits& dialogChooseUnits();
    TdialogDualListBox& dialogDualListBox();
    TFormProgressOnly& formProgress() { return *formProgress_; }

    QPushButton* buttonGO;
    QPushButton* buttonCopyToClipboard;
    QPushButton* buttonExit;
    QPushButton* buttonHelp;
    QCheckBox* CheckBoxToSingleFile;
    QListWidget* ListBoxBackup;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();

    ConviraRun run_;
    TdialogDataFormat* dialogDataFormat_ = nullptr;
    TdialogMyRadioGroup* dialogMyRadioGroup_ = nullptr;
    TdialogDataType* dialogDataType_ = nullptr;
    TdialogChooseUnits* dialogChooseUnits_ = nullptr;
    TdialogDualListBox* dialogDualListBox_ = nullptr;
    TFormProgressOnly* formProgress_;
    std::unique_ptr<FormProgress> progress_;
    bool shown_ = false;
    bool helpShown_ = true;  // false when the settings name no help folder
    bool running_ = false;   // a run of Proceed is under way
};

}  // namespace marvik::convira
