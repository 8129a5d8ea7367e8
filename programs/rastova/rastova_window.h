// Rastova's main window: a File and a Help menu, the progress bar and the
// Cancel button of a translation, and a status line. It owns the program's
// state and dialogs and gives the commands (rastova_commands.h) their
// dialogs and progress; a test replaces the dialogs by overriding the
// RastovaUi methods.
#pragma once

#include "programs/rastova/engine/rastova_commands.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QProgressBar;
class QPushButton;
class QStatusBar;

#include <functional>

namespace marvik {
class BarProgress;
class TaboutboxMARVIK;
class TdialogGridTool;
}  // namespace marvik

namespace marvik::rastova {

class TdialogGridOutOptions;

class TformRastova : public QMainWindow, public RastovaUi {
public:
    // Runs the creation steps with `args` (the command line without the
    // program name); a failure shows "RASTOVA FATAL ERROR!" and leaves
    // created() false, and the program then ends.
    explicit TformRastova(const std::vector<std::string>& args, QWidget* parent = nullptr);
    ~TformRastova() override;

    bool created() const { return created_; }
    RastovaState& state() { return s_; }
    bool busy() const { return busy_; }

    // The menu commands.
    void menuFileOpenClick();
    void menuHelpClick();
    void menuAboutClick();
    void buttonCancelClick() { s_.request_cancel(); }

    // The first show's work: the window's size, the one-time set-up and the
    // translation of a grid named on the command line. Runs once, from the
    // show event (deferred until the window is on screen).
    void formShow();

    // RastovaUi, on the program's dialogs.
    bool choose_grid_format(TdataFormat& chosen) override;
    bool show_grid_tool(GridToolState& grid) override;
    bool show_out_options(GridOutOptions& options) override;
    void set_status(const std::string& text) override;
    void set_cancel_enabled(bool enabled) override;
    Progress& start_progress(int rows) override;

    // Made when first wanted, captioned as the first show captions it.
    TaboutboxMARVIK* aboutBox();
    // Shows the about box; a test may replace it.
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
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs one open-and-translate with the menu disabled; errors end as the
    // caller's rules say.
    void translate(const std::string& path, OpenFrom from);
    void fitToContents();
    // The one-time set-up of the shared windows on the first show.
    void setUpSharedWindows();
    void caption_about_box();

    RastovaState s_;
    bool created_ = false;
    bool shown_ = false;
    bool busy_ = false;
    std::unique_ptr<BarProgress> progress_;
    std::string aboutVersion_;  // set at the first show
    TaboutboxMARVIK* aboutbox_ = nullptr;
    TdialogGridTool* dialogGridTool_ = nullptr;
    TdialogGridOutOptions* dialogGridOutOptions_ = nullptr;
};

}  // namespace marvik::rastova
