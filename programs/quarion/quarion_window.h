// The search window of Quarion: the base map window with the Task and
// Criteria menus, their speed buttons, Target Survey and Plotted Data Info.
// It owns the run's QuarionState, the results window and the header views,
// draws the selected surveys' tracks for every view change and builds
// search areas with the mouse.
#pragma once

#include "mapwindow/view/map_window.h"
#include "programs/quarion/engine/criteria.h"
#include "programs/quarion/engine/download.h"
#include "programs/quarion/engine/quarion_state.h"
#include "programs/quarion/engine/search_commands.h"
#include "programs/quarion/engine/search_results.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QDialog;
class QToolButton;

namespace marvik {
class FormProgress;
}  // namespace marvik

namespace marvik::quarion {

class TFormSearchResults;
class TchildMGD77T;
class TchildMGD77TX;
class TformH88TS;
class TdialogDate;
class TdialogYear;
class TdialogSurvids;
class TdialogSourceProj;
class TdialogDownloadOptions;

class QuarionWindow : public MapWindow, public MapProgramWindow {
public:
    explicit QuarionWindow(const std::vector<std::string>& args, QWidget* parent = nullptr);
    ~QuarionWindow() override;

    QuarionState& search() { return st_; }
    // Made when first wanted (the start-up after the first paint), not with
    // the window.
    TFormSearchResults& results();
    TchildMGD77T& marine_header();
    TchildMGD77TX& marine_extras();
    TformH88TS& airborne_header();

    // The start-up after the first show: role, tables, loads, first map.
    // False when the program must end (already reported).
    bool start_up();

    // ------------------------------------------------------------ map callbacks
    bool draw_map(TuserMapType usermaptype) override;
    void hilite_imported_polyshapes(const std::vector<int>& polyshapes) override;
    void enable_view_items() override;

    // ------------------------------------------------------------ commands
    void FileItemClick(Task task);
    void menuCriteriaItemClick(Crit item, int param = 0);
    void sbuttonTargetSurvClick(bool down);
    void sbuttonInfoClick();
    void survey_action(SurveyAction action, TdataPlatType platform, int index);

    // The lat/lon dialog of the area criterion (its second default button
    // gives the map's limits); tests replace it.
    std::function<bool(Tlimits&)> areaBoxRunner;
    // Runs a modal dialog; tests replace it to fill the dialog and answer.
    std::function<int(QDialog&)> execDialog;
    // Hands a document (quick plot, new track plot) to the desktop.
    std::function<void(const std::string&)> openDocument;
    // Starts another program (Trakora); false when it cannot start.
    std::function<bool(const std::vector<std::string>&)> startProgram;
    // Fetches web files for the download; the Qt network layer by default.
    UrlFetcher* fetcher = nullptr;

    TdialogDate& date_dialog();
    TdialogYear& year_dialog();
    TdialogSurvids& ids_dialog();
    TdialogSourceProj& source_dialog();
    TdialogDownloadOptions& download_dialog();
    // The progress window of the download, made when first wanted; its
    // Cancel stops the transfer.
    FormProgress& job_progress();

    QAction* criteria_action(Crit item, int param = 0) const;
    QAction* task_action(Task task) const;
    QToolButton* sbuttonTargetSurvey = nullptr;
    QToolButton* sbuttonSaveSearch = nullptr;

private:
    void build_menus();
    void build_task_menu();
    void build_criteria_menu();
    void build_speed_buttons();
    void sync_menus();
    void redraw_after_criteria_change();
    // The Criteria items with a dialog or a mouse mode of their own.
    void click_latlon_dialog();
    void click_mouse_area(TickedItem item);
    void click_date_added();
    void click_survey_year();
    void click_source_proj();
    void click_survey_ids();
    void refresh_results(bool show);
    void setup_coast();
    // The coastline for the view, and the note when the map has none.
    void settle_coast();
    void show_status(const std::string& hint);
    void run_task(Task task);
    void mouse_down(int x, int y);
    void mouse_move(int x, int y);
    void mouse_up(int x, int y);
    void double_click();
    void show_drawn_search(bool listing, bool openedFile);
    void hilite(const std::string& id, int index, TdataPlatType platform);
    // The actions of the results window on one survey.
    void close_headers(TdataPlatType platform);
    void show_quick_plot(const TtrkSurvData& s);
    void show_header(TdataPlatType platform, const TtrkSurvData& s);
    void open_in_trakora(const TtrkSurvData& s);
    bool save_search_as_command();
    void open_previous_search();
    void download_command();
    void check_data_command();

    QuarionState st_;
    std::vector<std::string> args_;
    TFormSearchResults* results_ = nullptr;
    std::unique_ptr<FormProgress> jobProgress_;
    std::unique_ptr<TchildMGD77T> marineHeader_;
    std::unique_ptr<TchildMGD77TX> marineExtras_;
    std::unique_ptr<TformH88TS> airborneHeader_;
    std::unique_ptr<TdialogDate> dateDialog_;
    std::unique_ptr<TdialogYear> yearDialog_;
    std::unique_ptr<TdialogSurvids> idsDialog_;
    std::unique_ptr<TdialogSourceProj> sourceDialog_;
    std::unique_ptr<TdialogDownloadOptions> downloadDialog_;
    std::unique_ptr<UrlFetcher> netFetcher_;
    std::map<int, QAction*> critActions_;
    std::map<int, QAction*> taskActions_;
    QMenu* menuTask_ = nullptr;
    QMenu* menuCriteria_ = nullptr;
    QAction* menuUserAccess_ = nullptr;
    QAction* menuPlatDataType_ = nullptr;
    QAction* menuParam_ = nullptr;
    QAction* menuArea_ = nullptr;
    bool started_ = false;
};

}  // namespace marvik::quarion
