// The main window of Bathyra: the base map window with the sounding
// plotter's File and Options commands, "Plotted Data Information" and their
// speed buttons. It owns the plotter's state and implements the map's
// callbacks: every view change redraws through the plotter's redraw
// sequence.
//
// Every command runs through run_command, which catches what a command
// raises and shows it in the error box. The window's items and buttons are
// made in one table (one Cmd each) and show the CommandItem states; a
// command can be replaced with set_command. Two widget layers it owns bring
// the rest: MapEditWidgets (point label, record edit box, the editing items
// of the map's right-click menu) and MapSelectionWidgets (polygons,
// profiles, histogram, Markers menu). The map's mouse reaches them through
// MapMouseController objects, in the order install_map_controllers adds them.
#pragma once

#include "foundation/prompts.h"
#include "mapwindow/view/map_window.h"
#include "mapwindow/core/tools/plot_colours.h"
#include "mapwindow/core/tools/plot_windows_data.h"
#include "programs/bathyra/window/bathyra_dialogs.h"
#include "programs/bathyra/engine/bathyra_state.h"
#include "programs/bathyra/window/map_edit_widgets.h"
#include "programs/bathyra/window/map_selection_widgets.h"
#include "programs/bathyra/engine/edit/redraw.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QShortcut;

namespace marvik {
class CartoCodeTable;
class FormProgress;
class TdialogPlotOptions;
class TformLegend;
}  // namespace marvik

namespace marvik::bathyra {

// The window's own commands: menu items and their speed buttons.
enum class Cmd : int {
    // File
    Open,
    OpenRef,
    CloseRef,
    RefreshPlot,
    Close,
    Exit,
    // View
    Info,
    // Options
    MapOptions,
    SpecifyUnits,
    InterpDist,
    QualControl,
    ProgPreferences,
    Count
};
inline constexpr int cmdCount = static_cast<int>(Cmd::Count);

// The shown state of a command's menu item and speed button.
struct CommandItem {
    bool enabled = true;
    bool visible = true;
    bool checked = false;  // a checked item, a button held down
    std::string caption;   // the menu item's text
};

// One piece of the map's mouse work (polygon entry, identify and record
// placement). The window passes each event to its controllers in the order
// they were added, after the base window's own view work, until one says it
// used the event.
class MapMouseController {
public:
    virtual ~MapMouseController() = default;
    virtual bool mouse_down(int x, int y, MouseButton button) { return false; }
    virtual bool mouse_move(int x, int y) { return false; }
    virtual bool mouse_up(int x, int y) { return false; }
    virtual bool double_click() { return false; }
};

class BathyraWindow : public MapWindow, public MapProgramWindow, private RedrawHost {
public:
    // Runs the create handler: the base window's, then the plotter's with
    // the command line `args` (data file, reference file).
    BathyraWindow(BathyraDialogs& dialogs, const std::vector<std::string>& args, QWidget* parent = nullptr);
    ~BathyraWindow() override;

    BathyraState& plotter() { return st_; }
    BathyraDialogs& dialogs() { return dialogs_; }
    MapEditWidgets& edit_widgets() { return *editWidgets_; }
    MapSelectionWidgets& selection_widgets() { return *selectionWidgets_; }
    RecordEditor& editor() { return editWidgets_->editor(); }
    PlotOptionsState& plot_options_state() { return plotOptions_; }
    // Made when first wanted (a plot's captions and range, the Plot Parameters
    // command), not before the window's first paint.
    TdialogPlotOptions& plot_options_dialog();
    TformLegend& legend() { return *legend_; }
    CartoCodeTable& carto_table() { return *carto_; }
    // The progress window of saving the data file, made when first wanted;
    // its Cancel ends the save with every file as it was.
    FormProgress& job_progress();

    // ------------------------------------------------------------ commands
    // Runs a command as its menu item or button does.
    void run_command(Cmd cmd);
    // Installs the command of an item (replacing what it did before).
    void set_command(Cmd cmd, std::function<void()> handler);
    CommandItem& item(Cmd cmd) { return items_[static_cast<std::size_t>(cmd)]; }
    // Shows the item states, and the map menu's from the editing state.
    void sync_items();
    QAction* action(Cmd cmd) const { return actions_[static_cast<std::size_t>(cmd)]; }
    QToolButton* button(Cmd cmd) const { return buttons_[static_cast<std::size_t>(cmd)]; }

    void add_controller(std::unique_ptr<MapMouseController> controller);

    // The File command of a start-up with a data file on the command line:
    // the main file, then the reference file, without an open dialog.
    void open_command_line_files();
    // F1 in the window.
    void help_key();

    // ------------------------------------------------------------ map callbacks
    bool draw_map(TuserMapType usermaptype) override;
    void hilite_imported_polyshapes(const std::vector<int>& polyshapes) override;
    void enable_view_items() override;
    void profile_window_closed() override;
    // The base window's clear_map, and the point label and edit box gone.
    void clear_map();

    // Where the program's help lives for the HTML help window.
    static constexpr const char* helpKeyword = "h_howbq";

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build_commands();
    void wire_widget_layers();
    void route_mouse();
    void wire_help();
    void save_changes_to_file();
    void create_handler(const std::vector<std::string>& args);
    void show_handler();
    void apply_role();
    void install_default_commands();

    // File menu and the map menu's "Save Changes to File".
    bool settle_pending_edits();
    bool save_changes();
    void file_command(Cmd cmd);
    void open_main(bool fromCommandLine);
    bool open_main_file(const std::string& path);
    void open_reference(bool fromCommandLine);
    bool open_reference_file(const std::string& path, bool fromCommandLine);
    void refresh_plot();
    void close_reference();
    bool close_data();
    bool ask_unsaved_changes();
    void opened_menus();
    void closed_menus();

    // Options menu.
    void specify_units();
    void quality_control();
    void program_preferences();

    // RedrawHost.
    bool record_change_pending() override;
    void save_record_changes() override;
    void drop_record_change() override;
    bool new_record_pending() override;
    void add_new_record() override;
    void drop_new_record() override;
    void choose_coastline() override;
    void set_busy(bool busy) override;
    Canvas& setup_frame() override;
    void draw_coastline(Canvas& canvas) override;
    MapState& map() override { return MapWindow::state(); }
    PlotOptionsState& plot_options() override { return plotOptions_; }
    void prepare_legend(int legendWidth) override;
    int legend_text_width(const std::string& text) override;
    void show_legend(const std::string& caption) override;
    void set_plot_defaults() override;
    void set_plot_contours() override;
    void set_plot_option_captions(const std::string& range, const std::string& features, bool featuresEnabled) override;
    bool show_plot_options() override;
    void close_data_file() override;
    void set_caption(const std::string& caption) override;
    PlotContext plot_context(Canvas& canvas) override;
    void after_pass(const PlotOutcome& outcome) override;
    bool bounds_imported() override;
    bool draw_import_bounds(Canvas& canvas) override;
    void show_bounds_list(bool show) override;
    void finish_picture(Canvas& canvas) override;
    void draw_overlays() override;
    void show_histogram(bool show) override;

    BathyraDialogs& dialogs_;
    BathyraState st_;
    std::unique_ptr<MapEditWidgets> editWidgets_;
    std::unique_ptr<MapSelectionWidgets> selectionWidgets_;
    PlotOptionsState plotOptions_;
    BoxWarnings cartoWarnings_;  // a carto-code file that cannot be read, told once
    std::unique_ptr<CartoCodeTable> carto_;
    std::unique_ptr<FormProgress> jobProgress_;
    TformLegend* legend_ = nullptr;
    TdialogPlotOptions* plotDialog_ = nullptr;
    QShortcut* helpShortcut_ = nullptr;

    std::array<CommandItem, cmdCount> items_{};
    std::array<QAction*, cmdCount> actions_{};
    std::array<QToolButton*, cmdCount> buttons_{};
    std::array<std::function<void()>, cmdCount> handlers_{};
    std::vector<std::unique_ptr<MapMouseController>> controllers_;

    std::string openFolder_;  // where the open dialog starts
    // A pending edit the editor refused stays pending through the redraw.
    bool keepRecordChange_ = false, keepNewRecord_ = false;
    bool shown_ = false;
    bool fatal_ = false;
};

// Adds the map's mouse controllers of the plotter's parts to the window.
void install_map_controllers(BathyraWindow& window);

}  // namespace marvik::bathyra
