// Litora's main window: the base map window with a File menu (Plot, Save
// As, Exit) and two speed buttons. The area comes from the command line or
// the lat/lon entry of Plot, the coastline from the Coastlines+ menu; Save
// As writes the coastline inside the view in the format the user picks.
#pragma once

#include "mapwindow/view/map_window.h"
#include "programs/litora/coast_format_dialog.h"
#include "programs/litora/engine/litora_state.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QToolButton;

namespace marvik {
class FormProgress;
class TaboutboxMARVIK;
class TdialogWarning;
}  // namespace marvik

namespace marvik::litora {

class LitoraWindow : public MapWindow, public MapProgramWindow {
public:
    // Creates the window with the program's parameters (without the
    // program's name): settings, placement, then the command line.
    explicit LitoraWindow(const std::vector<std::string>& params, QWidget* parent = nullptr);
    ~LitoraWindow() override;

    LitoraState& litora() { return s_; }

    // ------------------------------------------------------------ callbacks of the base
    bool draw_map(TuserMapType usermaptype) override;
    void hilite_imported_polyshapes(const std::vector<int>& polyshapes) override;
    void enable_view_items() override;

    // ------------------------------------------------------------ File menu
    void plot_command();
    void save_as_command();
    void exit_command();

    QToolButton* sbuttonPlot = nullptr;
    QToolButton* sbuttonSaveAs = nullptr;
    QAction* menuPlot = nullptr;
    QAction* menuSaveAs = nullptr;
    QAction* menuExit = nullptr;

    TdialogChooseFormat& format_dialog();
    TdialogWarning& warning_dialog();
    // Made when first wanted, with the captions and version of the first
    // show.
    TaboutboxMARVIK& about_box();

    // The modal steps, replaceable in tests. The defaults show the dialogs.
    // The not-for-navigation warning, shown with "Continue to Receive this
    // Warning" unticked: true on Accept, with `keepWarning` telling whether
    // the user ticked the box to see it again at the next Plot.
    std::function<bool(bool& keepWarning)> warningRunner;
    // The coastline choice dialogs: true on OK (the choice is then in the
    // layers' suite or GSHHS values).
    std::function<bool()> suiteCoastRunner;
    std::function<bool()> gshhsCoastRunner;
    // The format dialog: true on OK.
    std::function<bool()> formatRunner;
    // F1: the help page of a keyword (default: the program's help window,
    // which the program's start-up makes).
    std::function<void(const std::string&)> helpPageRunner;

    // The window's help keyword (F1).
    static constexpr const char* helpKeyword = "h_howlt";

    // The progress window of the coastline save, made when first wanted;
    // its Cancel ends the save.
    FormProgress& job_progress();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void build_litora_ui();
    void apply_command_line();
    void first_show_setup();
    void caption_about_box();
    bool choose_coast_for_draw();

    LitoraState s_;
    std::unique_ptr<TaboutboxMARVIK> aboutBox_;
    std::unique_ptr<FormProgress> jobProgress_;
    std::string aboutVersion_;  // set at the first show
    std::unique_ptr<TdialogChooseFormat> formatDialog_;
    std::unique_ptr<TdialogWarning> warningDialog_;
    bool firstShowDone_ = false;
    bool mapWarningAccepted_ = false;
};

}  // namespace marvik::litora
