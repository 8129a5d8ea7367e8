// Formelle's main window: a small fixed form with a File and a Help menu, a
// progress bar, a Cancel button that stays disabled (a run cannot be
// stopped half-way) and a status line. It owns the program's state and
// dialogs and answers the commands' questions (formelle_ui.h) with them; a
// test replaces a dialog by overriding its FormelleUi method.
#pragma once

#include "programs/formelle/engine/formelle_run.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace marvik {
class BarProgress;
class TaboutboxMARVIK;
class TdialogChooseUnits;
class TdialogDataType;
class TdialogDataType88T;
class TdialogMyRadioGroup;
}  // namespace marvik

namespace marvik::formelle {

class TdialogMyListBox;
class TdialogShapeFileOptions;

class TFormMain : public QMainWindow, public FormelleUi {
public:
    // Reads the settings; a failure shows "MARVIK FORMELLE FATAL ERROR!"
    // and leaves created() false, and the program then ends.
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    bool created() const { return created_; }
    FormelleState& state() { return s_; }

    void menuFileOpenClick();
    void menuHelpClick();
    void menuAboutClick();

    // FormelleUi, on the program's dialogs.
    bool choose_xyz_format(TdataFormat& format) override;
    bool show_layer_options(LayerOptions& options, bool metaEnabled) override;
    bool choose_m77_params(const TparamFlags& available, std::vector<int>& codes) override;
    bool choose_m88_params(const TparamFlags& available, std::vector<int>& codes) override;
    bool choose_xyz_param(int& code) override;
    bool choose_depth_units(TdataUnits& units, bool& positive) override;
    bool choose_meta_attributes(const std::string& caption, const std::vector<std::string>& items,
                                std::vector<bool>& selected) override;
    void set_status(const std::string& text) override;
    void set_busy(bool busy) override;
    Progress& start_progress() override;

    // Each made when first wanted, set up as the first show sets them up.
    TaboutboxMARVIK* aboutBox();
    TdialogShapeFileOptions* optionsDialog();
    TdialogMyListBox* listDialog();
    std::function<void()> aboutRunner;

    QAction* menuFileOpen;
    QAction* menuFileExit;
    QAction* menuHelpContents;
    QAction* menuHelpAbout;
    QProgressBar* pbarTranslate;
    QPushButton* buttonCancel;
    QStatusBar* statusbarMain;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpSharedWindows();
    void caption_about_box();
    void set_up_list_dialog();
    TdialogMyRadioGroup& radio_dialog();
    TdialogDataType& data_type_dialog();
    TdialogDataType88T& data_type88_dialog();
    TdialogChooseUnits& units_dialog();

    FormelleState s_;
    bool created_ = false;
    bool shown_ = false;
    std::unique_ptr<BarProgress> progress_;
    std::string aboutVersion_;  // set at the first show
    TaboutboxMARVIK* aboutbox_ = nullptr;
    TdialogShapeFileOptions* dialogShapeFileOptions_ = nullptr;
    TdialogMyListBox* dialogMyListBox_ = nullptr;
    TdialogMyRadioGroup* dialogMyRadioGroup_ = nullptr;
    TdialogDataType* dialogDataType_ = nullptr;
    TdialogDataType88T* dialogDataType88T_ = nullptr;
    TdialogChooseUnits* dialogChooseUnits_ = nullptr;
};

}  // namespace marvik::formelle
