/*
 * Runs the plotter's main window. It builds menu items and speed buttons from one table, sends
 * their clicks through one runner that catches exceptions, and then copies the stored item states
 * back to the widgets. Opening, closing, saving and preferences work on the shared state st_, and
 * drawing goes through draw_map, which passes this window to the redraw routine as its host. File
 * commands, plot parameters and closing the window first settle a record edit or new record that
 * is still pending.
 */
#include "programs/bathyra/window/bathyra_window.h"

#include "formats/cartocodes/cartocodes.h"
#include "foundation/file_swap.h"
#include "foundation/gui/dialog_kit.h"
#include "foundation/gui/form_progress.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "mapwindow/coast/bounds_list.h"
#include "mapwindow/tools/chart_windows.h"
#include "mapwindow/tools/colour_legend.h"
#include "mapwindow/coast/map_coastlines.h"
#include "mapwindow/tools/plot_options_dialog.h"
#include "programs/bathyra/engine/read/data_read.h"
#include "programs/bathyra/engine/read/file_rules.h"
#include "programs/bathyra/engine/read/open_data.h"
#include "programs/bathyra/engine/read/format_kinds.h"
#include "programs/bathyra/engine/edit/polygons.h"
#include "programs/bathyra/engine/save/save_changes.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace marvik::bathyra {

namespace {

// Where each command lives: its menu ("" none), the item's text and name,
// and its speed button ("" none) with the button's text and hint.
struct CommandDef {
    Cmd cmd;
    const char* menu;
    const char* caption;
    const char* actionName;
    const char* buttonName;
    const char* buttonText;
    const char* hint;
    // Applied to the menu action and to the button alike; sync_items then sets the mark from the
    // item's checked state.
    bool checkable;
};

// Table order is the order of the items within each menu and of the File buttons at the head of
// the row. An empty button name means no button is made, so code that uses buttons_ has to test
// the pointer.
constexpr CommandDef commandDefs[] = {
    {Cmd::Open, "File", "&Open", "menuOpen", "sbuttonOpen", "Open", "Open", false},
    {Cmd::OpenRef, "File", "Open &Reference Data", "menuOpenRef", "", "", "", false},
    {Cmd::CloseRef, "File", "C&lose Reference Data", "menuCloseRef", "", "", "", false},
    {Cmd::RefreshPlot, "File", "&Refresh Plot", "menuRefreshPlot", "sbuttonRefreshPlot", "Refresh", "Refresh Plot",
     false},
    {Cmd::Close, "File", "&Close", "menuClose", "sbuttonClose", "Close", "Close", false},
    {Cmd::Exit, "File", "E&xit", "menuExit", "", "", "", false},
    {Cmd::Info, "View", "Plotted Data Information", "menuInfo", "sbuttonInfo", "Info", "Plotted Data Info", false},
    {Cmd::MapOptions, "Options", "Plot Parameters...", "menuMapOptions", "sbuttonMapOptions", "Params",
     "Change Plot Parameters", false},
    {Cmd::SpecifyUnits, "Options", "Specify Units", "menuSpecifyUnits", "", "", "", false},
    {Cmd::InterpDist, "Options", "Set Interpolate Dist", "menuInterpDist", "", "", "", false},
    {Cmd::QualControl, "Options", "Quality Control", "menuQualControl", "", "", "", true},
    {Cmd::ProgPreferences, "Options", "Program Preferences", "menuProgPreferences", "", "", "", false},
};

// Gives the index shared by items_, actions_, buttons_ and handlers_.
std::size_t idx(Cmd c) { return static_cast<std::size_t>(c); }

// Drops the mnemonic marks so a caption can be used in an error message: "&Refresh Plot" becomes
// "Refresh Plot".
std::string plain_caption(const std::string& caption)
{
    std::string s;
    for (char c : caption)
        if (c != '&') s += c;
    return s;
}

// Two semicolons separate the choices in a Qt file filter. This list offers the grid types *.bil,
// *.den and *.rad, which the reference filter leaves out.
const char* dataFilter = "Data Files (*.a93 *.b93 *.a77 *.m77t *.m88t *.xyz);;"
                         "Grid Files (*.asc *.bil *.bin *.flt *.den *.rad);;"
                         "Selected Shape File Types (*.shp);;All Files (*)";
const char* referenceFilter = "Data Files (*.a93 *.b93 *.a77 *.m77t *.m88t *.xyz);;"
                              "Grid Files (*.asc *.bin *.flt);;Selected Shape File Types (*.shp);;All Files (*)";

// The edit box and the new record of the map, as the save sees them.
class WindowPending : public PendingEdits {
public:
    // Keeps references only, so an object is made on the stack for one settle or one save and must
    // not outlive the state or the editor.
    WindowPending(BathyraState& st, RecordEditor& editor) : st_(st), editor_(editor) {}
    // The edit menu's state doubles as the flag: an edit is pending as long as the menu offers to
    // save the record. New records work the same way through addRec.
    bool record_edit_pending() override { return st_.edit.menu().saveRec; }
    bool save_record_edit() override { return editor_.save_record_changes(); }
    void drop_record_edit() override { st_.edit.drop_record_edit(); }
    bool new_record_pending() override { return st_.edit.menu().addRec; }
    bool add_new_record() override { return editor_.add_this_record(); }
    void drop_new_record() override { st_.edit.drop_new_record(); }

private:
    BathyraState& st_;
    RecordEditor& editor_;
};

}  // namespace

// ---------------------------------------------------------------- creation

BathyraWindow::BathyraWindow(BathyraDialogs& dialogs, const std::vector<std::string>& args, QWidget* parent)
    : MapWindow(SizeBehaviour::A, parent), dialogs_(dialogs)
{
    setObjectName("formMvMapX");
    register_program_window(this);
    // Has to exist before wire_widget_layers, which hands the raw pointer to the edit widgets.
    carto_ = std::make_unique<CartoCodeTable>(suite_settings().appDataFolder, &cartoWarnings_);
    legend_ = new TformLegend(this);
    legend_->openHelpPage = [this](const std::string& keyword) { dialogs_.show_help_page(keyword); };
    keep_map_clear_of(legend_);
    // Picking a profile and entering a polygon take the map's tool slot like
    // the editor's other tools.
    st_.profile.use_tools(&state().tools);
    st_.polygons.use_tools(&state().tools);

    // The File buttons lead the speed buttons; the widget layers add theirs after the view buttons.
    build_commands();
    install_default_commands();

    // The selection layer is given a reference to the edit layer, so the edit layer is built first
    // and, in the destructor, released last.
    editWidgets_ = std::make_unique<MapEditWidgets>(*this, st_);
    selectionWidgets_ = std::make_unique<MapSelectionWidgets>(*this, st_, *editWidgets_, this);
    wire_widget_layers();
    route_mouse();
    wire_help();

    // Comes after the widget layers are built and wired, because it ends in sync_items, which
    // syncs them too.
    create_handler(args);
    install_map_controllers(*this);
}

// The widget layers reach the window's redraw, save and dialogs through
// these.
void BathyraWindow::wire_widget_layers()
{
    editWidgets_->redrawMap = [this](TuserMapType reason) { return draw_map(reason); };
    editWidgets_->chooseOption = [this](const std::string& note, const std::vector<std::string>& items,
                                        const std::string& help) { return dialogs_.choose_option(note, items, help); };
    editWidgets_->saveChangesToFile = [this] { save_changes_to_file(); };
    editWidgets_->enableViewItems = [this] { enable_view_items(); };
    // The edit layer is built before the selection layer, so these two calls reach the selection
    // layer by way of the window.
    editWidgets_->acceptProfilePoint = [this] { selectionWidgets_->accept_profile_point(); };
    editWidgets_->endProfilePicking = [this] { selectionWidgets_->end_profile_picking(); };
    editWidgets_->cartoTable = carto_.get();
    selectionWidgets_->redrawMap = [this](TuserMapType reason) { return draw_map(reason); };
}

// The map's mouse goes to the controllers in the order they were added,
// until one uses the event.
void BathyraWindow::route_mouse()
{
    // Each event is offered from the front of the list again. A controller that used the press
    // gets no preference for the move or release that follows; one ahead of it in the list can
    // still take those.
    onMouseDown = [this](int x, int y, MouseButton b) {
        for (auto& c : controllers_)
            if (c->mouse_down(x, y, b)) break;
    };
    onMouseMove = [this](int x, int y) {
        for (auto& c : controllers_)
            if (c->mouse_move(x, y)) break;
    };
    onMouseUp = [this](int x, int y) {
        for (auto& c : controllers_)
            if (c->mouse_up(x, y)) break;
    };
    onDoubleClick = [this] {
        for (auto& c : controllers_)
            if (c->double_click()) break;
    };
}

void BathyraWindow::wire_help()
{
    helpShortcut_ = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpShortcut_, &QShortcut::activated, this, [this] { help_key(); });
    helpContentsRunner = [this] { dialogs_.show_help_page("cont_bq"); };
    aboutRunner = [this] {
        // The question mark stands in both when there is no suite ini and when the ini has no
        // VERSION entry.
        const std::string version = suite_settings().suiteIni
                                        ? suite_settings().suiteIni->read_string("General", "VERSION", "?")
                                        : std::string("?");
        dialogs_.show_about(AboutTexts{"About MARVIK-NG Bathyra", "MARVIK-NG Bathyra", "MARVIK Version " + version,
                                       "Bathyra Version " + get_file_version_str("", "%d.%d.%d.%d")});
    };
}

// The map menu's "Save Changes to File": the polygons in polygon mode, else
// the data file's changes.
void BathyraWindow::save_changes_to_file()
{
    try {
        // A save that does not end as Saved, a cancelled one included, skips the renumbering and
        // the redraw, so the plotted records keep the numbers they had.
        if (selectionWidgets_->polygon_mode()) selectionWidgets_->save_polygons();
        else if (save_changes()) {
            // The records are numbered anew in the corrected file; the
            // plotted ones must be too before anything else is edited.
            selectionWidgets_->file_saved();
            draw_map(mtUSERREFRESHMAP);
        }
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("Save Changes to File ERROR") + CRLF + message_of(e));
    }
    sync_items();
}

TdialogPlotOptions& BathyraWindow::plot_options_dialog()
{
    // Made on first use, so code that reads plotDialog_ directly must test it for null, as
    // specify_units does. The label text set here is only a start; set_plot_option_captions
    // replaces it.
    if (!plotDialog_) {
        plotDialog_ = new TdialogPlotOptions(plotOptions_, legend_, "h_bqopt", this);
        plotDialog_->labelRange->setText("Search Surveys:");
    }
    return *plotDialog_;
}

BathyraWindow::~BathyraWindow()
{
    // The widget layers' windows and controls are the window's children;
    // the layers go first, while those still exist.
    selectionWidgets_.reset();
    editWidgets_.reset();
}

void BathyraWindow::build_commands()
{
    setWindowTitle("MARVIK Bathyra");
    QMenu* menuFile = menu(MapMenu::File);
    QMenu* menuView = menu(MapMenu::View);
    QWidget* panelSpeedButtons = speed_button_panel();
    menuFile->menuAction()->setVisible(true);
    menuView->addSeparator();
    // Seventeen buttons share the row: a small font and narrow spacing keep
    // the window's least width moderate.
    compact_speed_buttons();

    // The cast is unchecked: it relies on the base window laying out this panel with a
    // QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(panelSpeedButtons->layout());
    int frontButtons = 0;
    for (const CommandDef& d : commandDefs) {
        const std::size_t i = idx(d.cmd);
        // Stored here as well because sync_items rewrites an action's text whenever it differs
        // from the item's caption.
        items_[i].caption = d.caption;
        QMenu* menu = nullptr;
        const std::string m = d.menu;
        if (m == "File") menu = menuFile;
        else if (m == "View")
            menu = menuView;
        else if (m == "Options")
            menu = this->menu(MapMenu::Options);
        if (menu) {
            if (d.cmd == Cmd::Exit) menu->addSeparator();
            QAction* a = menu->addAction(d.caption);
            a->setObjectName(d.actionName);
            a->setCheckable(d.checkable);
            // The command is captured by value, since d changes with each turn of the loop. The
            // button below calls run_command too, so both ways in share one handler and one error
            // report.
            connect(a, &QAction::triggered, this, [this, c = d.cmd] { run_command(c); });
            actions_[i] = a;
        }
        if (*d.buttonName) {
            auto* b = new QToolButton(panelSpeedButtons);
            b->setObjectName(d.buttonName);
            b->setText(d.buttonText);
            b->setToolTip(d.hint);
            b->setCheckable(d.checkable);
            connect(b, &QToolButton::clicked, this, [this, c = d.cmd] { run_command(c); });
            // The File buttons lead the row, the others follow the view buttons.
            const bool fileButton = d.cmd == Cmd::Open || d.cmd == Cmd::Close || d.cmd == Cmd::RefreshPlot;
            // Open, Refresh and Close take positions 0, 1 and 2 as frontButtons counts up. Another
            // button goes in just before the row's last item: with 9 items it gets position 8, and
            // the item that was there moves to 9 and stays last.
            row->insertWidget(fileButton ? frontButtons++ : row->count() - 1, b);
            buttons_[i] = b;
        }
    }
}

void BathyraWindow::install_default_commands()
{
    // The six File commands share one handler, so the step that settles pending edits is written
    // only once, in file_command.
    for (Cmd c : {Cmd::Open, Cmd::OpenRef, Cmd::CloseRef, Cmd::RefreshPlot, Cmd::Close, Cmd::Exit})
        set_command(c, [this, c] { file_command(c); });
    set_command(Cmd::Info, [this] { editor().show_plotted_data_info(); });
    set_command(Cmd::MapOptions, [this] {
        // A refused pending edit ends the command without a redraw. No dialog is opened here: the
        // reason passed to draw_map goes on to the redraw routine, which can reach
        // show_plot_options through this window.
        if (settle_pending_edits()) draw_map(mtUSERPLOTOPTIONS);
    });
    set_command(Cmd::SpecifyUnits, [this] { specify_units(); });
    set_command(Cmd::InterpDist, [this] { ask_interpolation_distance(st_); });
    set_command(Cmd::QualControl, [this] { quality_control(); });
    set_command(Cmd::ProgPreferences, [this] { program_preferences(); });
}

// A later call replaces the earlier handler, so the defaults can be overridden. An empty function
// turns the command into a no-op, because run_command tests the handler before calling it.
void BathyraWindow::set_command(Cmd cmd, std::function<void()> handler) { handlers_[idx(cmd)] = std::move(handler); }

void BathyraWindow::run_command(Cmd cmd)
{
    const std::size_t i = idx(cmd);
    // A toggle's check mark follows the command's own decision, not the click.
    if (actions_[i] && actions_[i]->isCheckable()) actions_[i]->setChecked(items_[i].checked);
    // Qt has flipped the mark by the time the click is reported. Putting it back first means that
    // a cancelled Quality Control dialog leaves the old mark standing.
    if (buttons_[i] && buttons_[i]->isCheckable()) buttons_[i]->setChecked(items_[i].checked);
    try {
        if (handlers_[i]) handlers_[i]();
    } catch (const std::exception& e) {
        // An exception must not leave the event loop: it would end the program.
        beep();
        // An error in "E&xit" is headed "Exit ERROR"; an item with no caption is reported as
        // "Bathyra ERROR".
        error_box(plain_caption(items_[i].caption.empty() ? std::string("Bathyra") : items_[i].caption) + " ERROR" +
                  CRLF + message_of(e));
    }
    // Needed after a failure as well, since the handler may have changed items_ before it threw.
    sync_items();
}

void BathyraWindow::sync_items()
{
    // Copying goes one way, from items_ to the widgets. Enabling or hiding an action directly
    // lasts only until the next sync, so a command's state has to be changed through its item.
    for (int n = 0; n < cmdCount; ++n) {
        const CommandItem& it = items_[static_cast<std::size_t>(n)];
        if (QAction* a = actions_[static_cast<std::size_t>(n)]) {
            a->setEnabled(it.enabled);
            a->setVisible(it.visible);
            if (a->isCheckable()) a->setChecked(it.checked);
            if (a->text() != qs(it.caption)) a->setText(qs(it.caption));
        }
        if (QToolButton* b = buttons_[static_cast<std::size_t>(n)]) {
            b->setEnabled(it.enabled);
            b->setVisible(it.visible);
            if (b->isCheckable()) b->setChecked(it.checked);
        }
    }
    // The layers are null until the constructor has built them and again once the destructor has
    // released them.
    if (editWidgets_) editWidgets_->sync();
    if (selectionWidgets_) selectionWidgets_->sync();
}

void BathyraWindow::add_controller(std::unique_ptr<MapMouseController> controller)
{
    // Takes ownership. The place in the list is also the priority for mouse events, so the order
    // of these calls matters.
    controllers_.push_back(std::move(controller));
}

void BathyraWindow::create_handler(const std::vector<std::string>& args)
{
    // Positions read in decimal degrees.
    show_decimal_degrees();
    try {
        // Comes before the command line is read, so the commands are in their no-file state even
        // if that fails.
        closed_menus();
        take_command_line(st_, args);
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("BATHYRA FATAL ERROR!") + CRLF + message_of(e));
        // Makes closeEvent skip its questions about unsaved work. The close itself is queued for
        // the event loop, because the window is still being constructed at this point.
        fatal_ = true;
        QTimer::singleShot(0, this, [this] { close(); });
    }
    sync_items();
}

void BathyraWindow::showEvent(QShowEvent* e)
{
    MapWindow::showEvent(e);
    // A window can receive several show events, for instance after being minimised; the set-up
    // must run for the first one only.
    if (shown_) return;
    shown_ = true;
    show_handler();
}

void BathyraWindow::show_handler()
{
    MapWindow::state().mapBackColor = rgb_color(255, 255, 192);
    set_program_help(suite_settings().helpFolder, "bq");
    setWindowTitle("MARVIK Bathyra");
    // The record lists take their room when a file is first read or a record
    // first added, not before the window's first paint.
    apply_role();
    sync_items();
    // The command-line file opens once the window is on screen, as the
    // user's own Open would.
    if (!st_.data.commandLine.empty()) QTimer::singleShot(0, this, [this] { open_command_line_files(); });
}

void BathyraWindow::apply_role()
{
    const std::string& role = suite_settings().userRole;
    // The interpolation distance is offered to the in-house role alone. The call to sync_items
    // that follows in show_handler carries this to the menu.
    item(Cmd::InterpDist).visible = role == inHouseRole;
    if (role == "dez") dialogs_.narrow_quality_control_for_role();
    editor().set_edit_menu_items(role);
}

void BathyraWindow::open_command_line_files()
{
    // Tested again because the timer calls this later, when the name may already have been taken.
    if (st_.data.commandLine.empty()) return;
    try {
        // open_main reports a failed read of the main file itself. The catch below serves for what
        // escapes from settling the edits or from opening the reference file.
        if (settle_pending_edits()) open_main(true);
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("Data Plot ERROR") + CRLF + message_of(e));
    }
    sync_items();
}

void BathyraWindow::help_key() { dialogs_.show_help_page(helpKeyword); }

// ---------------------------------------------------------------- File menu

bool BathyraWindow::settle_pending_edits()
{
    // A change the editor refuses stays pending; the command waits.
    WindowPending pending(st_, editor());
    // The prefix selects the free function; without it the name would find this member instead.
    if (!bathyra::settle_pending_edits(pending)) return false;
    // Reached only when nothing is pending any more, so a refused edit leaves the cursor and the
    // view tool as they were.
    imageMap()->unsetCursor();
    MapWindow::state().tools.drop_view_click();
    return true;
}

void BathyraWindow::file_command(Cmd cmd)
{
    if (cmd == Cmd::Exit) {
        // The close handler asks about what is not saved.
        close();
        return;
    }
    // Exit has left already, because closeEvent settles the edits itself. For the remaining File
    // commands a refusal here cancels the command before it touches any data.
    if (!settle_pending_edits()) return;
    switch (cmd) {
    case Cmd::Open: open_main(false); break;
    case Cmd::OpenRef: open_reference(false); break;
    case Cmd::RefreshPlot: refresh_plot(); break;
    case Cmd::CloseRef: close_reference(); break;
    case Cmd::Close: close_data(); break;
    default: break;
    }
}

void BathyraWindow::open_main(bool fromCommandLine)
{
    // Applies to the command line as well. Declining the warning returns before the command-line
    // name is taken.
    if (!dialogs_.navigation_warning_off() && !dialogs_.show_navigation_warning()) return;
    std::string path;
    if (fromCommandLine) {
        path = st_.data.take_command_line();
    } else {
        FileChoice c;
        c.caption = "Open Data to Plot";
        c.folder = openFolder_;
        c.filter = dataFilter;
        path = prompts().choose_open_file(c);
        if (path.empty()) return;
    }
    // Remembered even if the read then fails, so the next file dialog, for main or reference data,
    // starts in this folder.
    openFolder_ = extract_dir(path);
    // Stays false when the open throws, so an exception and a plain refusal both lead to the same
    // clean-up below.
    bool read = false;
    try {
        read = open_main_file(path);
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("Data Plot ERROR") + CRLF + message_of(e));
    }
    if (!read) {
        // Whatever the failed open had read goes with it: the window is
        // left as it was before any file, menus and buttons alike.
        clear_for_open(st_);
        closed_menus();
        return;
    }
    // A reference file named on the command line waits for main data and is opened then, even if
    // the user picked the main file in the dialog.
    if (!st_.ref.commandLine.empty()) open_reference(true);
    st_.data.show_name(path);
}

bool BathyraWindow::open_main_file(const std::string& path)
{
    bool read = false;
    {
        // The block ends the job's lifetime before the map is drawn, so the reading message does
        // not span the drawing.
        FormProgress::Job job(job_progress(), "Reading.  Please Wait.");
        read = open_main_data(st_, path, dialogs_, MapWindow::state().mapLimits.zero360, &job.progress());
    }
    if (!read) return false;
    // Both sets of limits start as the extent of the data, and must be set before draw_map so that
    // the first plot covers it.
    MapWindow::state().mapLimits = st_.data.extent.bounds;
    MapWindow::state().origLimits = st_.data.extent.bounds;
    // The result of this method tells whether the file was read, not whether it was drawn; the
    // menus open only after a successful draw.
    if (draw_map(mtUSEROPENFILE)) opened_menus();
    return true;
}

void BathyraWindow::opened_menus()
{
    // With Open disabled, the current file has to be closed before another is opened.
    item(Cmd::Open).enabled = false;
    // Close being enabled also serves as the test for an open file in specify_units and
    // quality_control, so it must not be switched for other reasons. CloseRef is left out here
    // because only a loaded reference file enables it.
    for (Cmd c : {Cmd::Close, Cmd::OpenRef, Cmd::MapOptions, Cmd::RefreshPlot, Cmd::Info}) item(c).enabled = true;
    MapWindow::enable_view_items();
    selectionWidgets_->file_opened();
    editor().set_edit_menu_items(suite_settings().userRole);
}

void BathyraWindow::closed_menus()
{
    item(Cmd::Open).enabled = true;
    // Lists CloseRef as well, unlike opened_menus, because closing the main data or failing to
    // open it leaves no reference to close.
    for (Cmd c : {Cmd::Close, Cmd::OpenRef, Cmd::CloseRef, Cmd::MapOptions, Cmd::RefreshPlot, Cmd::Info})
        item(c).enabled = false;
    close_edit_menu(st_);
    if (selectionWidgets_) selectionWidgets_->file_closed();
}

void BathyraWindow::open_reference(bool fromCommandLine)
{
    std::string path;
    if (fromCommandLine) {
        path = st_.ref.take_command_line();
    } else {
        FileChoice c;
        c.caption = "Locate file of Reference Data";
        c.folder = openFolder_;
        c.filter = referenceFilter;
        path = prompts().choose_open_file(c);
        if (path.empty()) return;
        // One file however it was named: a relative name, "./", a link.
        if (same_text(path, st_.data.fileName) || same_file(path, st_.data.fileName)) {
            error_box("STOP! Reference File is the same as the Plotted Data File!");
            return;
        }
    }
    open_reference_file(path, fromCommandLine);
}

bool BathyraWindow::open_reference_file(const std::string& path, bool)
{
    // A cancelled or refused open leaves the polygons and polygon entry as
    // they were.
    const ReferenceOpenStart before = start_reference_open(st_, path);
    // start_reference_open may already have changed the polygon state, so the widgets are brought
    // into line here and again after each undo.
    selectionWidgets_->sync();
    bool loaded = false;
    try {
        loaded = open_reference_data(st_, path, dialogs_);
    } catch (...) {
        // Undone first and then thrown on, so the caller reports the error with the polygon state
        // already restored.
        undo_reference_open(st_, before);
        selectionWidgets_->sync();
        throw;
    }
    if (!loaded) {
        undo_reference_open(st_, before);
        selectionWidgets_->sync();
        return false;
    }
    if (draw_map(mtUSERMAKEMAP)) {
        // The two items swap, which allows one reference file at a time. draw_map has synced
        // already, so this change reaches the menu with the sync_items of the calling command.
        item(Cmd::OpenRef).enabled = false;
        item(Cmd::CloseRef).enabled = true;
        return true;
    }
    // Reference data that cannot be plotted would fail every later redraw
    // too: it is dropped and the main data drawn alone.
    drop_reference(st_);
    undo_reference_open(st_, before);
    selectionWidgets_->sync();
    draw_map(mtUSERMAKEMAP);
    return false;
}

void BathyraWindow::refresh_plot()
{
    // Comes before anything is switched or drawn, so a blocked refresh changes nothing here.
    if (polygon_blocks_refresh(st_)) return;
    MapSelectionWidgets& sel = *selectionWidgets_;
    if (sel.profiles_visible() && !sel.menuProfileTrk->isEnabled()) {
        // The menu item and its speed button are separate widgets and have to be enabled together.
        sel.menuProfileTrk->setEnabled(true);
        sel.sbuttonProfileTrk->setEnabled(true);
        enable_view_items();
    }
    draw_map(mtUSERMAKEMAP);
    // Toggled only while the tool is down, so this call can release it but not switch it on. It
    // follows the redraw, and the view items are then synced to show the change.
    if (view_items().distanceDown) {
        view().toggle_distance();
        sync_view_items();
    }
}

void BathyraWindow::close_reference()
{
    close_reference_data(st_);
    // If the redraw fails, Close Reference Data stays enabled and can be chosen again; the
    // shapefile is released only once a map without the reference has been drawn.
    if (draw_map(mtUSERMAKEMAP)) {
        item(Cmd::OpenRef).enabled = true;
        item(Cmd::CloseRef).enabled = false;
        st_.ref.release_shapefile();
    }
}

bool BathyraWindow::ask_unsaved_changes()
{
    // Enter neither writes the file nor drops the changes.
    switch (ask("WAIT! File Changes Not Saved!  Save Changes?", MsgButtons::YesNoCancel, MsgAnswer::Cancel)) {
    case MsgAnswer::Yes:
        // A save that is cancelled or fails keeps the file open with every
        // change pending, rather than closing it and losing them.
        if (!save_changes()) return false;
        st_.edit.changes_settled();
        return true;
    // Nothing is written, but the changes count as settled and the caller may go on to close.
    case MsgAnswer::No: st_.edit.changes_settled(); return true;
    // Cancel ends here, and false tells close_data or closeEvent to stop.
    default: return false;
    }
}

bool BathyraWindow::save_changes()
{
    WindowPending pending(st_, editor());
    SaveOptions options;
    options.carterFolder = suite_settings().softwareFolder;
    // This pointer and the one to the progress refer to objects of this call, so the options must
    // not be kept beyond it.
    options.pending = &pending;
    FormProgress::Job job(job_progress(), "Saving.  Please Wait.");
    options.progress = &job.progress();
    // Any other result is false, which ask_unsaved_changes takes as a reason to keep the file
    // open.
    return save_file_changes(st_, options) == SaveResult::Saved;
}

FormProgress& BathyraWindow::job_progress()
{
    // One form, made on first use, serves both reading and saving; each job brings its own
    // message.
    if (!jobProgress_) jobProgress_ = std::make_unique<FormProgress>(this, "MARVIK Bathyra");
    return *jobProgress_;
}

bool BathyraWindow::close_data()
{
    if (selectionWidgets_->polygon_mode()) {
        MapWindow::enable_view_items();
        st_.polygons.leave_entry();
        selectionWidgets_->sync();
    }
    // The last point at which closing can be refused; the steps after it take down the map, the
    // data and the menus.
    if (st_.edit.menu().saveChanges && !ask_unsaved_changes()) return false;
    legend_->hide();
    coastlines().hide_bounds_list();
    // The map is cleared while the data is still loaded, and the menus change only once the data
    // is closed.
    clear_map();
    close_main_data(st_);
    closed_menus();
    // The caption named the file and its parameter; no file, no name.
    setWindowTitle("MARVIK Bathyra");
    MapWindow::disable_view_items();
    clear_status();
    main_data_closed(st_);
    editor().set_edit_menu_items(suite_settings().userRole);
    return true;
}

void BathyraWindow::clear_map()
{
    MapWindow::clear_map();
    // The edit state has to learn that the map is empty before the edit widgets are synced from
    // it.
    st_.edit.map_cleared();
    editWidgets_->sync();
}

void BathyraWindow::closeEvent(QCloseEvent* e)
{
    // After a failed start there is nothing to ask about, so the window closes without questions.
    if (!fatal_) {
        bool go = false;
        try {
            // The pending record is settled first, so the test of saveChanges already sees the
            // outcome. If a step throws, go stays false and the window remains open.
            go = settle_pending_edits() && (!st_.edit.menu().saveChanges || ask_unsaved_changes());
        } catch (const std::exception& ex) {
            beep();
            error_box(std::string("Exit ERROR") + CRLF + message_of(ex));
        }
        sync_items();
        if (!go) {
            e->ignore();
            return;
        }
    }
    release_shapefiles(st_);
    legend_->hide();
    selectionWidgets_->hide_tool_windows();
    MapWindow::closeEvent(e);
    // Ends the event loop even if other top-level windows are still open.
    QCoreApplication::quit();
}

// ---------------------------------------------------------------- Options menu

void BathyraWindow::specify_units()
{
    imageMap()->unsetCursor();
    UnitsAnswer u;
    UnitsRequest r;
    r.label = "Units of the Data File";
    r.unitsDataFormat = dfA00;
    // Cancelling returns before the units are taken, so the state and the legend keep their old
    // ones.
    if (!dialogs_.choose_units(r, u)) return;
    take_specified_units(st_, plotOptions_, u);
    // The legend shows the new units at once, redrawn or not.
    if (plotDialog_) plotDialog_->refreshUnitWords();
    if (item(Cmd::Close).enabled) draw_map(mtUSERREFRESHMAP);
}

void BathyraWindow::quality_control()
{
    imageMap()->unsetCursor();
    // These settings can be changed only while no file is open; with one open, the user is shown
    // the settings in force instead.
    if (item(Cmd::Close).enabled) {
        info_box(quality_control_locked_text(st_.qcInForce));
        return;
    }
    // The dialog works on a copy, so a cancel leaves the settings in force untouched.
    QcInForce settings = st_.qcInForce;
    if (!dialogs_.quality_control(settings)) return;
    take_quality_control(st_, settings);
    // Read back from the state, so the mark shows what took effect; run_command then copies it to
    // the menu.
    item(Cmd::QualControl).checked = st_.qcInForce.qcEnabled;
}

void BathyraWindow::program_preferences()
{
    imageMap()->unsetCursor();
    // Also a copy, so nothing changes in the state until apply_preferences takes the new sizes.
    Capacities sizes = st_.capacities();
    if (!dialogs_.program_preferences(sizes)) return;
    // Set by apply_preferences through the reference, and used only if that call returns true.
    bool redraw = false;
    if (apply_preferences(st_, sizes, redraw) && redraw) draw_map(mtUSERREFRESHMAP);
}

// ---------------------------------------------------------------- map callbacks

bool BathyraWindow::draw_map(TuserMapType usermaptype)
{
    // Callers use the result to decide what the menus offer, so an error that has been reported
    // here must still come back as false.
    bool drawn = false;
    try {
        if (st_.data.format == dfNONE) {
            // No data: the map alone (a coastline chosen before any file).
            choose_coastline();
            Canvas& canvas = setup_frame();
            draw_coastline(canvas);
            // The result of the drawing decides whether the list is shown or hidden; without
            // imported bounds the list is left alone.
            if (bounds_imported()) show_bounds_list(draw_import_bounds(canvas));
            finish_picture(canvas);
            MapWindow::state().lastDrawnStyle = MapWindow::state().mapLimits.style;
            drawn = true;
        } else {
            drawn = bathyra::draw_map(st_, *this, usermaptype);
        }
    } catch (const std::exception& e) {
        // The view commands of the base window call here from their own
        // handlers; nothing may escape into the event loop.
        QApplication::restoreOverrideCursor();
        beep();
        error_box(std::string("Plot Map ERROR") + CRLF + message_of(e));
        drawn = false;
    }
    sync_items();
    return drawn;
}

void BathyraWindow::hilite_imported_polyshapes(const std::vector<int>& polyshapes)
{
    for (int g : polyshapes) coastlines().hilite_imported_polyshape(g);
}

void BathyraWindow::enable_view_items() { MapWindow::enable_view_items(); }

void BathyraWindow::profile_window_closed() { selectionWidgets_->profile_window_closed(); }

// ---------------------------------------------------------------- redraw host

bool BathyraWindow::record_change_pending() { return st_.edit.menu().saveRec; }
void BathyraWindow::save_record_changes()
{
    // A change the editor refuses stays in the edit box.
    keepRecordChange_ = !editor().save_record_changes();
}
void BathyraWindow::drop_record_change()
{
    // Works as a pair with save_record_changes: if the editor refuses the change, the flag is set
    // and the drop that follows is skipped, which keeps the user's text in the edit box. Without a
    // refused save the drop goes ahead.
    if (!keepRecordChange_) st_.edit.drop_record_edit();
    // Cleared after one use, so a refusal does not block a later drop.
    keepRecordChange_ = false;
}
bool BathyraWindow::new_record_pending() { return st_.edit.menu().addRec; }
// Sets the same kind of flag for a new record: false from the editor makes the next
// drop_new_record keep it.
void BathyraWindow::add_new_record() { keepNewRecord_ = !editor().add_this_record(); }
void BathyraWindow::drop_new_record()
{
    if (!keepNewRecord_) st_.edit.drop_new_record();
    keepNewRecord_ = false;
}

void BathyraWindow::choose_coastline() { coastlines().resolve_for_view(); }

void BathyraWindow::set_busy(bool busy)
{
    // Qt stacks override cursors, so each call with true needs one with false. The catch in
    // draw_map takes one off in case a pass fails while busy.
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

Canvas& BathyraWindow::setup_frame()
{
    // Must run before the bitmap is fetched, so that the canvas returned is the one prepared for
    // this drawing.
    draw_map_setup();
    return bitmap();
}

void BathyraWindow::draw_coastline(Canvas&) { coastlines().draw_coastline(); }

void BathyraWindow::prepare_legend(int legendWidth) { legend_->legendWidth = legendWidth; }

int BathyraWindow::legend_text_width(const std::string& text)
{
    // Measured in the legend's own font, since the width of a text in another font would not fit
    // that window.
    return QFontMetrics(legend_->font()).horizontalAdvance(qs(text));
}

void BathyraWindow::show_legend(const std::string& caption)
{
    legend_->setWindowTitle(qs(caption));
    legend_->show();
}

void BathyraWindow::set_plot_defaults() { plot_options_dialog().set_defaults(); }

void BathyraWindow::set_plot_contours() { plot_options_dialog().set_contours(); }

void BathyraWindow::set_plot_option_captions(const std::string& range, const std::string& features,
                                             bool featuresEnabled)
{
    TdialogPlotOptions& d = plot_options_dialog();
    d.labelRange->setText(qs(range));
    // An empty text keeps the caption from the last call, whereas the enabled state is set either
    // way.
    if (!features.empty()) d.chkbxFeatures->setText(qs(features));
    d.chkbxFeatures->setEnabled(featuresEnabled);
    d.labelMinValue->setVisible(true);
    d.labelMaxValue->setVisible(true);
    d.labelUnits->setVisible(false);
}

bool BathyraWindow::show_plot_options() { return dialogs_.show_plot_options(plot_options_dialog()); }

void BathyraWindow::close_data_file() { close_data(); }

void BathyraWindow::set_caption(const std::string& caption) { setWindowTitle(qs(caption)); }

PlotContext BathyraWindow::plot_context(Canvas& canvas)
{
    // Made afresh on each call, so it carries the polygon mode of the moment. It holds the
    // addresses of window members and must not outlive the window.
    return PlotContext{MapWindow::state(), canvas,  carto_.get(),
                       &plotOptions_,      nullptr, selectionWidgets_->polygon_mode()};
}

void BathyraWindow::after_pass(const PlotOutcome& outcome)
{
    editWidgets_->after_plot(outcome);
    selectionWidgets_->after_plot(outcome);
    // A pass that sets no range leaves the labels of the last one in place. Setting them may
    // create the dialog, as plot_options_dialog makes it on first use.
    if (outcome.rangeSet) {
        plot_options_dialog().labelMinValue->setText(qs(outcome.minLabel));
        plot_options_dialog().labelMaxValue->setText(qs(outcome.maxLabel));
    }
}

bool BathyraWindow::bounds_imported() { return coastlines().layers().bounds.imported; }

bool BathyraWindow::draw_import_bounds(Canvas&)
{
    const bool shown = coastlines().draw_import_bounds();
    // Drawn after the bounds themselves so that the highlights lie on top, and only if there were
    // bounds to draw.
    if (shown) coastlines().draw_hilited_bounds();
    return shown;
}

void BathyraWindow::show_bounds_list(bool show)
{
    if (!show) {
        coastlines().hide_bounds_list();
        return;
    }
    coastlines().show_bounds_list();
}

void BathyraWindow::finish_picture(Canvas&) { draw_map_finish(); }

void BathyraWindow::draw_overlays()
{
    if (MapWindow::state().locateActive) locate_position(LocateCaller::ProgramWindow);
    selectionWidgets_->draw_overlays();
    // Only queues a repaint, so it comes after the overlays and brings them all to the screen
    // together.
    imageMap()->update();
}

void BathyraWindow::show_histogram(bool show) { selectionWidgets_->show_histogram(show); }

}  // namespace marvik::bathyra
