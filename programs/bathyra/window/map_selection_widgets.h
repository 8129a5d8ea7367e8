// The widgets of selection polygons, profiles, the histogram and markers on
// Bathyra's map: the polygon speed buttons and the vertex clicks, rubber band
// and double-click on the map; the profile item and button with the picks on
// the point label and the profile window; the histogram item and button with
// the histogram window; the Markers menu with the "Mark Labled Point" button
// and the two marker dialogs. A thin layer over the polygon, profile and
// marker engines: the mouse and the commands go in, the widgets show the
// state, and the point label, its menu and the status line stay with the
// editing widgets.
#pragma once

#include "mapwindow/tools/chart_windows.h"
#include "mapwindow/core/view/map_callbacks.h"
#include "mapwindow/tools/marker_dialogs.h"
#include "mapwindow/core/view/view_commands.h"
#include "programs/bathyra/engine/bathyra_state.h"
#include "programs/bathyra/engine/edit/marker_commands.h"
#include "programs/bathyra/engine/plot/plot_pass.h"

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QToolButton;

namespace marvik {
class MapWindow;
}

namespace marvik::bathyra {

class MapEditWidgets;

class MapSelectionWidgets {
public:
    // `program` is told when the profile window closes.
    MapSelectionWidgets(MapWindow& window, BathyraState& state, MapEditWidgets& edit, MapProgramWindow* program);
    ~MapSelectionWidgets();
    MapSelectionWidgets(const MapSelectionWidgets&) = delete;
    MapSelectionWidgets& operator=(const MapSelectionWidgets&) = delete;

    // What the program window supplies.
    std::function<bool(TuserMapType)> redrawMap;
    // Shows a marker dialog modally: true on OK. Tests answer in its place.
    std::function<bool(QDialog&)> runDialog;

    // The mouse on the map. A left press that polygon entry takes answers
    // true; any other goes on to identification.
    bool map_left_down(int x, int y, MouseButton button);
    void map_mouse_move(int x, int y);
    void map_double_click();

    // The redraw: the polygons and markers over the finished picture, and
    // the histogram window shown or hidden at the end.
    void draw_overlays();
    void show_histogram(bool show);
    // A plot pass is done: its markers and the profile controls.
    void after_plot(const PlotOutcome& outcome);
    // A data file was opened (the map drawn) or closed.
    void file_opened();
    void file_closed();
    // The corrected file is saved: markers of the records it dropped went
    // with them, and with none left the items that need markers go off.
    void file_saved();

    // Ctrl-release on the point label, and "Cancel / Remove Labels" while a
    // profile is being picked.
    void accept_profile_point();
    void end_profile_picking();
    // The profile window has closed.
    void profile_window_closed();

    // Polygon mode is on: the map menu's save item saves the polygons.
    bool polygon_mode() const;
    void save_polygons();
    // Shows the state in the buttons and items.
    void sync();

    // Commands.
    void polygon_button_clicked(bool down);
    void undo_last_polygon_clicked();
    void clear_all_polygons_clicked();
    void profile_command();
    void histogram_command(bool fromUser);
    void add_markers();
    void mark_labeled_point();
    void edit_markers();
    void clear_markers();
    void delete_marked_records();
    void show_or_hide_markers();

    QToolButton* sbuttonPolyDefine = nullptr;
    QToolButton* sbuttonPolyUndo = nullptr;
    QToolButton* sbuttonPolyClearAll = nullptr;
    QToolButton* sbuttonMarkPt = nullptr;
    QToolButton* sbuttonProfileTrk = nullptr;
    QToolButton* sbuttonHistoVal = nullptr;
    QAction* menuProfileTrk = nullptr;
    QAction* menuHistoVal = nullptr;
    QMenu* menuMarkers = nullptr;
    QAction* menuAddMarkers = nullptr;
    QAction* menuDeleteMarkers = nullptr;
    QAction* menuEditMarkers = nullptr;
    QAction* menuDeleteMarkedRecs = nullptr;
    QAction* menuShowMarkers = nullptr;

    HistogramData histogramData;
    ProfileData profileData;
    HighlightState highlightState;
    MarkerListState markerList;

    // The two tool windows and the two marker dialogs, made when first
    // wanted: made with the map window they would delay its first paint.
    TFormHistoVal& histogram_window();
    TFormTrackProfiles& profiles_window();
    TdialogHighlightWhat& highlight_dialog();
    TdialogEditMarkers& edit_markers_dialog();
    // On the screen (never, before it is made).
    bool histogram_visible() const;
    bool profiles_visible() const;
    // Hides both tool windows (the program is closing).
    void hide_tool_windows();

private:
    void apply_polygon_menu();
    void apply_marker_menu(const MarkerMenu& m);
    void apply(const MarkerCommandResult& r);
    bool redraw(TuserMapType reason);
    void settle_pending_edit();
    void polygon_mode_off_items();
    void set_profile_items(bool enabled);
    void show_histogram_window(bool focus);
    void hide_histogram_window();
    void screen_changed();

    MapWindow& window_;
    MapProgramWindow* program_;
    TFormHistoVal* histogram_ = nullptr;
    TFormTrackProfiles* profiles_ = nullptr;
    TdialogHighlightWhat* dialogHighlightWhat_ = nullptr;
    TdialogEditMarkers* dialogEditMarkers_ = nullptr;
    BathyraState& st_;
    MapEditWidgets& edit_;
};

}  // namespace marvik::bathyra
