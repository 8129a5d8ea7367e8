// The main window of Trakora: the base map window with the trackline
// plotter's File, Options, Markers and View commands and their speed
// buttons. It owns the plotter's session (TrakoraSession: the state and
// what the commands decide, without widgets), shows the menus, buttons and
// dialogs and hands each command to the session. It implements the map's
// callbacks: every view change redraws through draw_map, which scans the
// records in view, lets the plot options set the classes and draws the
// tracks. A click identifies a record and opens it in the record editor of
// the file's format; deletion polygons, markers, quality control, Carter's
// correction, profiles and the histogram work on the same session.
//
// Every command runs through run(), which catches what the command raises
// and shows it in an error box.
#pragma once

#include "mapwindow/view/map_window.h"
#include "mapwindow/core/tools/plot_colours.h"
#include "mapwindow/core/tools/plot_windows_data.h"
#include "programs/trakora/engine/trakora_qc_state.h"
#include "programs/trakora/trakora_dialogs.h"
#include "programs/trakora/engine/trakora_session.h"
#include "programs/trakora/engine/trakora_state.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QShortcut;
class QToolButton;

namespace marvik {
class FormProgress;
class TdialogPlotOptions;
class TformLegend;
class TFormHistoVal;
class TFormTrackProfiles;
}  // namespace marvik

namespace marvik::trakora {

class RecordEditorWindow;

class TrakoraWindow : public MapWindow, public MapProgramWindow {
public:
    // Runs the create handler: the base window's, then the plotter's with
    // the command line `args` (data file, reference file).
    TrakoraWindow(TrakoraDialogs& dialogs, const std::vector<std::string>& args, QWidget* parent = nullptr);
    ~TrakoraWindow() override;

    TrakoraState& plotter() { return st_; }
    PlotOptionsState& plot_options_state() { return session_.plotOptions; }
    // The plot options dialog, the two record editors and the two tool
    // windows are made when first wanted: made with the window they would
    // delay its first paint.
    TdialogPlotOptions& plot_options_dialog();
    TformLegend& legend() { return *legend_; }
    // The progress window of reading and saving the data file, made when
    // first wanted; its Cancel ends the read or save.
    FormProgress& job_progress();
    QcDialogState& qc_state() { return session_.qc; }
    RecordEditorWindow& editor77() { return editor(false); }
    RecordEditorWindow& editor88() { return editor(true); }
    TFormHistoVal& histogram_window();
    TFormTrackProfiles& profile_window();
    // Folder of Carter's tables (the suite's programs folder by default).
    std::string carterFolder;

    // ------------------------------------------------------------ File
    // Open: a path given (the command line) or the open dialog (empty).
    void open_command(const std::string& path = {});
    void close_command();
    void save_command();
    void open_reference_command(const std::string& path = {});
    void close_reference_command();
    void show_reference_command();
    void refresh_command();
    // The command-line files, as the first showing opens them.
    void open_command_line_files();

    // ------------------------------------------------------------ Options
    void plot_options_command();
    void choose_parameter_command();
    void specify_units_command();
    void quality_control_command();
    void correct_depths_command();

    // ------------------------------------------------------------ polygons (the four buttons)
    void poly_define_command(bool down);
    void poly_undo_command();
    void poly_clear_all_command();
    void poly_delete_command(bool down);

    // ------------------------------------------------------------ Markers
    void add_markers_command();
    void mark_point_command();
    void mark_edited_command();
    void mark_deleted_command();
    void clear_markers_command();
    void edit_markers_command();
    void show_markers_command();

    // ------------------------------------------------------------ View
    void info_command();
    void profile_command();
    void histogram_command(bool fromUser);
    // The histogram window hidden, its menu item and button up.
    void hide_histogram();
    // The polygon part of the move-plot command (the base window moves the plot).
    void move_plot_command();

    // ------------------------------------------------------------ map mouse
    void map_mouse_down(int x, int y, MouseButton button);
    void map_mouse_move(int x, int y);
    void map_double_click();
    bool show_edit_delete_record(int x, int y);
    // Record i (its 0-based place among the primary or reference records)
    // identified: opened in the editor of the file's format and marked, or
    // taken for the profile being picked.
    void identify_record(std::int32_t i, bool reference);

    // ------------------------------------------------------------ map callbacks
    bool draw_map(TuserMapType usermaptype) override;
    void hilite_imported_polyshapes(const std::vector<int>& polyshapes) override;
    void enable_view_items() override;
    void profile_window_closed() override;

    // The parameter chooser for the primary or the reference data.
    void choose_geo_parameter(bool reference);
    // Enables "Save Changes to File" when anything waits for it.
    void sync_save_item();

    // ------------------------------------------------------------ components
    QMenu* menuMarkers = nullptr;
    QAction* menuOpen = nullptr;
    QAction* menuClose = nullptr;
    QAction* menuSaveFileChanges = nullptr;
    QAction* menuOpenRef = nullptr;
    QAction* menuCloseRef = nullptr;
    QAction* menuShowHideRef = nullptr;
    QAction* menuRefreshPlot = nullptr;
    QAction* menuExit = nullptr;
    QAction* menuMapOptions = nullptr;
    QAction* MenuGeoParam = nullptr;
    QAction* menuSpecifyUnits = nullptr;
    QAction* menuQualControl = nullptr;
    QAction* menuCorrectDepths = nullptr;
    QAction* menuProgPreferences = nullptr;
    QAction* menuAddMarkers = nullptr;
    QAction* menuMarkEdited = nullptr;
    QAction* menuMarkDeleted = nullptr;
    QAction* menuClearMarkers = nullptr;
    QAction* menuEditMarkers = nullptr;
    QAction* menuShowMarkers = nullptr;
    QAction* menuHistoVal = nullptr;
    QAction* menuProfileTrk = nullptr;
    QAction* menuInfo = nullptr;
    QToolButton* sbuttonOpen = nullptr;
    QToolButton* sbuttonClose = nullptr;
    QToolButton* sbuttonRefreshPlot = nullptr;
    QToolButton* sbuttonMapOptions = nullptr;
    QToolButton* sbuttonPolyDefine = nullptr;
    QToolButton* sbuttonPolyUndo = nullptr;
    QToolButton* sbuttonPolyClearAll = nullptr;
    QToolButton* sbuttonPolyDelete = nullptr;
    QToolButton* sbuttonProfileTrk = nullptr;
    QToolButton* sbuttonHistoVal = nullptr;
    QToolButton* sbuttonInfo = nullptr;
    QToolButton* sbuttonMarkPt = nullptr;

    static constexpr const char* helpKeyword = "h_howbq";

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The hints of the Define and Delete buttons when up.
    static constexpr const char* polygonHint = "Draw a Polygon for Deletes";
    static constexpr const char* deleteHint = "Delete Recs in Polygon(s)";

    // The menus and speed buttons (trakora_window_menus.cpp).
    void build_commands();
    void closed_menus();
    void opened_menus();
    void reset_polygon_buttons();
    void define_button_up();

    void run(const char* what, const std::function<void()>& command);
    // The open dialog for trackline files; empty on Cancel.
    std::string choose_data_file(const char* caption);
    bool close_file(bool askUnsaved);
    void prepare_plot_options();
    // draw_map's steps: the map without a file; the plot options the
    // redraw asks for (false when the user cancelled them, which closes the
    // file); the picture; the windows and menus that follow a new picture.
    void draw_empty_map();
    bool settle_plot_options(TuserMapType reason);
    void paint_map();
    void show_import_bounds();
    void after_map_drawn();
    void draw_overlays();
    bool histogram_visible() const;
    bool profiles_visible() const;
    void make_track_profile(bool reference, TdataType param);
    // A vertex of the polygon being drawn.
    void draw_vertex_circle(int x, int y);

    // The record editors, the identified record and the markers
    // (trakora_window_records.cpp).
    RecordEditorWindow* open_editor();
    RecordEditorWindow& editor(bool mag88);
    // What closing a record editor does; `e` null for one never made.
    void editor_closed(RecordEditorWindow* e);
    // Closes both record editors, made or not.
    void close_editors();
    // Open record editors follow their record to its new pixel.
    void point_editors_at_their_records();
    void set_markers_shown(bool shown);
    void markers_changed(bool redraw);

    TrakoraDialogs& dialogs_;
    TrakoraSession session_;
    TrakoraState& st_ = session_.st;
    TdialogPlotOptions* plotDialog_ = nullptr;
    TformLegend* legend_ = nullptr;
    std::unique_ptr<FormProgress> jobProgress_;
    TFormHistoVal* histogram_ = nullptr;
    TFormTrackProfiles* profiles_ = nullptr;
    RecordEditorWindow* editor77_ = nullptr;
    RecordEditorWindow* editor88_ = nullptr;
    QShortcut* helpShortcut_ = nullptr;

    std::string cmdLineDataFile_, cmdLineReferenceFile_;
    std::string openFolder_;
    // The polygon being drawn: pixels of its first and last vertex and of
    // the rubber band's end.
    int polyFirstX_ = 0, polyFirstY_ = 0, polyLastX_ = 0, polyLastY_ = 0, rubberX_ = 0, rubberY_ = 0;
    bool shown_ = false;
    bool closing_ = false;
};

}  // namespace marvik::trakora
