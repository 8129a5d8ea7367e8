/*
 * Drives the survey search from its map window: menus, speed buttons and the mouse change the
 * search state st_ and the map state, and draw_map then runs a pass over both and brings the
 * results window up to date. The rules of the search sit in free functions that take st_; the
 * methods here ask the user, call them in order and show what they answer. Widgets never hold the
 * truth: sync_menus sets them from the state after each command. The constructor builds the
 * window, but start_up has to load the inventories before a search can be drawn.
 */
#include "programs/quarion/quarion_window.h"

#include "formats/mgd77t/inventory.h"
#include "foundation/gui/form_progress.h"
#include "foundation/gui/standard_dialogs.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/screen_fit.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/temp_output.h"
#include "mapwindow/core/coast/coast_choice.h"
#include "mapwindow/dialogs/latlon_box_dialog.h"
#include "mapwindow/coast/map_coastlines.h"
#include "programs/quarion/engine/check_data.h"
#include "programs/quarion/engine/criteria.h"
#include "programs/quarion/criteria_dialogs.h"
#include "programs/quarion/header_views.h"
#include "programs/quarion/engine/listing.h"
#include "programs/quarion/engine/map_layer.h"
#include "programs/quarion/engine/network_fetcher.h"
#include "programs/quarion/results_window.h"
#include "programs/quarion/engine/startup.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>

#include <filesystem>

namespace marvik::quarion {

namespace {

// The caption of the progress window while no table loads.
const QString programCaption = QStringLiteral("MARVIK-NG Quarion");

// Qt stacks override cursors, so each set needs its own restore. Tying the pair to a scope keeps
// them matched on early returns and exceptions too.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The key of an action in critActions_. Only Param0 adds its parameter, so parameter 3 is stored
// at Param0 + 3 and other items ignore param. The piCount values from Param0 up must not belong to
// other items, or one action would replace another in the map.
int key(Crit c, int param = 0) { return static_cast<int>(c) + (c == Crit::Param0 ? param : 0); }

}  // namespace

// ------------------------------------------------------------ window

QuarionWindow::QuarionWindow(const std::vector<std::string>& args, QWidget* parent)
    : MapWindow(SizeBehaviour::B, parent), args_(args)
{
    setObjectName("formMvMapX");
    register_program_window(this);
    // Comes before build_menus, which ends by setting the widgets from st_.
    start_search(st_, suite_settings(), state());
    // The dialogs, the document viewer, the program starter and the fetcher are reached through
    // members that can be set anew; the commands below call these and not Qt directly.
    execDialog = [](QDialog& d) { return d.exec(); };
    // io brings in the box to edit and is written only when the dialog was accepted, so after a
    // cancel the caller still has its own values.
    areaBoxRunner = [this](Tlimits& io) {
        TdialogLatLonBox dialog(this);
        LatLonBoxState& s = dialog.state();
        s.latLonBoxMode = 3;
        s.latLonBoxLimits = io;
        s.latLonBoxDefault2Limits = state().mapLimits;
        dialog.buttonDefault2->setText("Map Limits");
        dialog.buttonDefault2->setVisible(true);
        dialog.buttonDefault2->setEnabled(true);
        if (dialog.exec() != QDialog::Accepted) return false;
        io = dialog.state().latLonBoxLimits;
        return true;
    };
    openDocument = [](const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(qpath(path))); };
    startProgram = [](const std::vector<std::string>& argv) {
        std::int64_t pid = 0;
        return system_services().start_process(argv, ShowMode::Normal, true, false, pid);
    };
    // netFetcher_ owns the object and fetcher only points at it. The download command goes through
    // fetcher, so whatever it is pointed at has to outlive the command.
    netFetcher_ = std::make_unique<NetworkFetcher>();
    fetcher = netFetcher_.get();
    build_menus();
    // The button is dropped here: a press is handled alike whichever button made it.
    onMouseDown = [this](int x, int y, MouseButton) { mouse_down(x, y); };
    onMouseMove = [this](int x, int y) { mouse_move(x, y); };
    onMouseUp = [this](int x, int y) { mouse_up(x, y); };
    onDoubleClick = [this] { double_click(); };
    aboutRunner = [this] {
        QMessageBox box(this);
        box.setWindowTitle("About MARVIK-NG Quarion");
        box.setText(qs(about_text(suite_version(suite_settings().suiteIni.get()))));
        box.exec();
    };
    state().mapBackColor = rgb_colour(0xC0, 0xFF, 0xFF);
    setWindowTitle(quarionCaption);
}

// Defined here, where the types owned by the unique_ptr members are complete, as deleting them
// requires.
QuarionWindow::~QuarionWindow() = default;

// Makes the results window at the first call and gives back the same one after that. What the user
// does to a survey there comes back through onAction to survey_action.
TFormSearchResults& QuarionWindow::results()
{
    if (!results_) {
        results_ = new TFormSearchResults(st_, this);
        results_->onAction = [this](SurveyAction a, TdataPlatType p, int i) { survey_action(a, p, i); };
    }
    return *results_;
}

void QuarionWindow::build_menus()
{
    menu(MapMenu::Options)->menuAction()->setVisible(false);
    build_task_menu();
    build_criteria_menu();
    // F1 opens the program's help, as in the other map programs.
    name_help_items("Quarion &Help", "&About Quarion", QKeySequence(Qt::Key_F1));
    build_speed_buttons();
    // Has to be last: it uses the criteria submenus, the Save action and the speed buttons without
    // asking whether they exist.
    sync_menus();
}

void QuarionWindow::build_task_menu()
{
    menuTask_ = new QMenu("&Task", this);
    // Puts the menu first on the bar. On an empty bar value(0) is null, and Qt then appends it.
    menuBar()->insertMenu(menuBar()->actions().value(0), menuTask_);
    auto task = [&](Task t, const char* name, const char* text) {
        QAction* a = menuTask_->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, t] { FileItemClick(t); });
        taskActions_[static_cast<int>(t)] = a;
    };
    task(Task::ResetAll, "menuResetMap", "Reset All (clear criteria)");
    task(Task::Redraw, "menuReDrawSearch", "Redraw Map (current Search)");
    menuTask_->addSeparator();
    task(Task::OpenSearch, "menuOpenSearch", "Open Previous Search...");
    task(Task::SaveSearch, "menuSaveSearch", "&Save Search As...");
    menuTask_->addSeparator();
    task(Task::Download, "menuDownload", "Download Data Files");
    task(Task::CheckData, "menuCheckDataFiles", "Check Data Files (current Search)");
    menuTask_->addSeparator();
    task(Task::Exit, "menuExit", "E&xit");
}

void QuarionWindow::build_criteria_menu()
{
    menuCriteria_ = new QMenu("&Criteria", this);
    insert_menu(menuCriteria_, MapMenu::Coastlines);
    // Qt sends triggered for a user's click but not for setChecked, so sync_menus can set these
    // ticks without starting a search.
    auto crit = [&](QMenu* m, Crit c, const char* name, const char* text, int param = 0) {
        QAction* a = m->addAction(text);
        a->setObjectName(name);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, c, param] { menuCriteriaItemClick(c, param); });
        critActions_[key(c, param)] = a;
    };
    QMenu* access = menuCriteria_->addMenu("User Access");
    menuUserAccess_ = access->menuAction();
    crit(access, Crit::Public, "menuCriteriaPublic", "Public Data");
    crit(access, Crit::NonPublic, "menuCriteriaNonpublic", "Non-Public Data");
    crit(access, Crit::PublicNonPublic, "menuCriteriaPublicNonPublic", "Public and NonPublic");
    QMenu* plat = menuCriteria_->addMenu("Data Type");
    menuPlatDataType_ = plat->menuAction();
    crit(plat, Crit::Marine, "menuCriteriaMarine", "Marine");
    crit(plat, Crit::Airborne, "menuCriteriaAirborne", "Airborne");
    crit(plat, Crit::MarineAirborne, "menuCriteriaMarineAirborne", "Marine and Airborne");
    QMenu* params = menuCriteria_->addMenu("Parameter(s)");
    menuParam_ = params->menuAction();
    // These actions all carry the same object name; only the index in their key tells them apart.
    for (int i = 0; i < piCount; ++i) crit(params, Crit::Param0, "menuCriteriaParam", paramItemNames[i], i);
    QMenu* area = menuCriteria_->addMenu("Area");
    menuArea_ = area->menuAction();
    crit(area, Crit::LatLonDialog, "menuCriteriaLatLonDialog", "Dialog Lat/Lon Entry");
    crit(area, Crit::DragBox, "menuCriteriaDragBox", "Drag Box w/ Mouse");
    crit(area, Crit::PolyDefine, "menuCriteriaPolyDefine", "Define Polygon w/ Mouse");
    crit(menuCriteria_, Crit::DateAdded, "menuCriteriaDateAdded", "Date Added...");
    crit(menuCriteria_, Crit::SurveyYear, "menuCriteriaYear", "Survey Year...");
    crit(menuCriteria_, Crit::SourceProj, "menuCriteriaSourceProj", "Source/Project...");
    crit(menuCriteria_, Crit::SurveyIds, "menuCriteriaSurveyIds", "Survey Id(s)...");
    // A submenu's own entry can carry a tick as well; sync_menus uses it to show that the group
    // has a criterion set.
    for (QAction* a : {menuUserAccess_, menuPlatDataType_, menuParam_, menuArea_}) a->setCheckable(true);
}

void QuarionWindow::build_speed_buttons()
{
    QWidget* panelSpeedButtons = speed_button_panel();
    // The cast is unchecked: the panel of the base window must be laid out by a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(panelSpeedButtons->layout());
    // Counts the buttons put in from the left: Open goes to 0 and Reset to 4, ahead of whatever
    // the panel already held.
    int at = 0;
    auto button = [&](const char* name, const char* text, const char* hintText, std::function<void()> run) {
        auto* b = new QToolButton(panelSpeedButtons);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hintText);
        connect(b, &QToolButton::clicked, this, [run] { run(); });
        row->insertWidget(at++, b);
        return b;
    };
    button("sbuttonOpenSearch", "Open", "Open Previous Search", [this] { FileItemClick(Task::OpenSearch); });
    sbuttonSaveSearch = button("sbuttonSaveSearch", "Save", "Save Search As",
                               [this] { FileItemClick(Task::SaveSearch); });
    button("sbuttonDownload", "Download", "Download Search Data Files", [this] { FileItemClick(Task::Download); });
    button("sbuttonRedrawSearch", "Redraw", "Redraw Map (current Search)", [this] { FileItemClick(Task::Redraw); });
    button("sbuttonResetMap", "Reset", "Reset All (clear criteria)", [this] { FileItemClick(Task::ResetAll); });
    // The rest goes in before the row's last item, which keeps its place at the end. If the panel
    // came with one item, the row now counts 6: the stretch goes to 5, Target to 6 and Info to 7,
    // and the old item ends at 8.
    row->insertStretch(row->count() - 1, 0);
    sbuttonTargetSurvey = new QToolButton(panelSpeedButtons);
    sbuttonTargetSurvey->setObjectName("sbuttonTargetSurv");
    sbuttonTargetSurvey->setText("Target");
    sbuttonTargetSurvey->setToolTip("Target Survey");
    sbuttonTargetSurvey->setCheckable(true);
    // clicked passes the state the button has just taken and is not sent by setChecked, so
    // sync_menus can put the button up or down without calling back.
    connect(sbuttonTargetSurvey, &QToolButton::clicked, this, [this](bool down) { sbuttonTargetSurvClick(down); });
    row->insertWidget(row->count() - 1, sbuttonTargetSurvey);
    auto* info = new QToolButton(panelSpeedButtons);
    info->setObjectName("sbuttonInfo");
    info->setText("Info");
    info->setToolTip("Plotted Data Info");
    connect(info, &QToolButton::clicked, this, [this] { sbuttonInfoClick(); });
    row->insertWidget(row->count() - 1, info);
}

// Null when the menu has no such item; param counts for Param0 alone.
QAction* QuarionWindow::criteria_action(Crit item, int param) const
{
    auto it = critActions_.find(key(item, param));
    return it == critActions_.end() ? nullptr : it->second;
}

QAction* QuarionWindow::task_action(Task task) const
{
    auto it = taskActions_.find(static_cast<int>(task));
    return it == taskActions_.end() ? nullptr : it->second;
}

// Copies the state to the widgets, never the other way. Qt flips a checkable item by itself when
// it is clicked, even if the command is then cancelled or refused, so the commands come here at
// the end to put the ticks right.
void QuarionWindow::sync_menus()
{
    const CriteriaMenu& m = st_.menu;
    menuUserAccess_->setChecked(m.userAccess);
    menuPlatDataType_->setChecked(m.platDataType);
    menuParam_->setChecked(m.param);
    menuArea_->setChecked(m.area);
    // A mark whose item has no action in the menu is passed over.
    for (const CriteriaMark& mark : criteria_marks(m))
        if (QAction* a = criteria_action(mark.item, mark.param)) {
            a->setChecked(mark.checked);
            a->setEnabled(mark.enabled);
        }
    task_action(Task::SaveSearch)->setEnabled(st_.saveSearchEnabled);
    sbuttonSaveSearch->setEnabled(st_.saveSearchEnabled);
    setWindowTitle(qs(st_.caption));
    sbuttonTargetSurvey->setChecked(target_survey_on(state().tools));
}

// Keeps the hint in st_ as well as on the window, so code that sees only the state knows the
// present status.
void QuarionWindow::show_status(const std::string& hint)
{
    st_.set_status(hint);
    set_hint(qs(hint));
}

// Refills the listing, the grid and the diagnostics together. With show false the window is filled
// but neither shown nor raised, as after a failed load.
void QuarionWindow::refresh_results(bool show)
{
    results().show_listing();
    results().show_grid();
    results().show_diagnostics();
    if (show) {
        results().show();
        results().raise();
    }
}

// The folder is looked up once, when the window is first needed. The extras below look for a
// different file, so the two may settle on different folders.
TchildMGD77T& QuarionWindow::marine_header()
{
    if (!marineHeader_) {
        const std::string folder = marine_code_folder(st_, suite_settings().suiteIni.get(), "mosvit.cli");
        marineHeader_ = std::make_unique<TchildMGD77T>(folder, this);
    }
    return *marineHeader_;
}

TchildMGD77TX& QuarionWindow::marine_extras()
{
    if (!marineExtras_) {
        const std::string folder = marine_code_folder(st_, suite_settings().suiteIni.get(), "mosvit.cin");
        marineExtras_ = std::make_unique<TchildMGD77TX>(folder, this);
    }
    return *marineExtras_;
}

TformH88TS& QuarionWindow::airborne_header()
{
    if (!airborneHeader_) airborneHeader_ = std::make_unique<TformH88TS>(st_.appDataFolder, this);
    return *airborneHeader_;
}

TdialogDate& QuarionWindow::date_dialog()
{
    // The dialogs from here on are made at first use and then kept. As an old one comes back each
    // time, most click handlers put the present values in and call prepare() before they show it.
    if (!dateDialog_) dateDialog_ = std::make_unique<TdialogDate>(this);
    return *dateDialog_;
}
TdialogYear& QuarionWindow::year_dialog()
{
    if (!yearDialog_) yearDialog_ = std::make_unique<TdialogYear>(this);
    return *yearDialog_;
}
TdialogSurvids& QuarionWindow::ids_dialog()
{
    if (!idsDialog_) idsDialog_ = std::make_unique<TdialogSurvids>(this);
    return *idsDialog_;
}
TdialogSourceProj& QuarionWindow::source_dialog()
{
    // The institutions and projects are handed over only when the dialog is made, so both lists
    // have to be filled before it is first opened.
    if (!sourceDialog_) sourceDialog_ = std::make_unique<TdialogSourceProj>(st_.allInstitutions, st_.allProjects, this);
    return *sourceDialog_;
}
TdialogDownloadOptions& QuarionWindow::download_dialog()
{
    if (!downloadDialog_) downloadDialog_ = std::make_unique<TdialogDownloadOptions>(this);
    return *downloadDialog_;
}

// ------------------------------------------------------------ start-up

bool QuarionWindow::start_up()
{
    // A failure in here ends the start: the user gets one error box, and the false makes main
    // close the window and leave with exit code 1.
    try {
        begin_run(st_, args_);
        results().setWindowTitle(qs(results_caption(st_)));
        set_program_help(suite_settings().helpFolder, "qn");
        settle_run_folders(st_);
    } catch (const std::exception& e) {
        beep();
        error_box(terminate_start(st_, message_of(e)));
        return false;
    }
    {
        // The one progress window, captioned for each table as it loads and
        // for the program again after.
        TFormProgressOnly& form = job_progress().form();
        bool ok = false;
        {
            // In a block of its own so that the job is over before the caption goes back to the
            // program's name and before a failed load is dealt with.
            FormProgress::Job job(job_progress(), "Loading.  Please Wait.");
            // The load is given a progress to report to only when this window is on the screen;
            // otherwise it gets null.
            ok = load_inventories(st_, isVisible() ? &job.progress() : nullptr,
                                  [&form](const std::string& caption) { form.setWindowTitle(qs(caption)); });
        }
        form.setWindowTitle(programCaption);
        if (!ok) {
            // Fills the results without bringing them up, since the program is about to close.
            refresh_results(false);
            return false;
        }
    }
    started_ = true;
    // Placed before it first shows: a window the window manager is framing
    // does not reliably take a new place.
    results().place_on_screen(frame_of(this), this);
    // The first search is a plain Reset All, which sets the world limits, clears the criteria and
    // draws. It also writes the status, so the note on limited tables has to come after it.
    FileItemClick(Task::ResetAll);
    state().lastDrawnStyle = lsSEARCH;
    // A search over part of a table must not pass for one over all of it.
    if (!st_.tableLimitNotes.empty()) show_status(join_delimited(st_.tableLimitNotes, " ", true, false));
    // Chosen after the reset, because a pass that makes a new listing turns to page 0.
    results().show_page(start_up_page(st_));
    refresh_results(true);
    return true;
}

// ------------------------------------------------------------ drawing

void QuarionWindow::setup_coast() { coastlines().resolve_for_view(); }

// For callers that have just changed the map limits: the coast is resolved for the new view, and
// the user is told if there is something to say about the choice.
void QuarionWindow::settle_coast()
{
    setup_coast();
    if (const std::string note = coast_note(state()); !note.empty()) plain_box(note);
}

// Runs one pass: search_pass turns the map type into what has to be done, begin_search_pass
// readies or refuses it, then the map is drawn and the results follow. False means refused, not
// set up or failed; an exception inside the try has already been shown to the user by then.
bool QuarionWindow::draw_map(TuserMapType usermaptype)
{
    const SearchPass pass = search_pass(usermaptype);
    MapState& ms = state();
    try {
        // A refused pass leaves here, before the coast, the status line or the drawing is touched.
        if (!begin_search_pass(st_, ms, pass.listing || pass.openedFile, pass.listing, pass.reason == mtUSERAREASELECT))
            return false;
        setup_coast();
        show_status(" ");
        // Lives inside the try, so the waiting cursor is gone before the catch shows its box.
        BusyCursor busy;
        if (!draw_map_setup()) return false;
        coastlines().draw_coastline();
        coastlines().draw_bounds_layer();
        // Painted after the coast and the bounds, so the search's layers lie on top of them.
        draw_search_layers(st_, bitmap(), ms, pass.listing);
        draw_map_finish();
        show_drawn_search(pass.listing, pass.openedFile);
        return true;
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("Plot Map ERROR") + CRLF + message_of(e));
        return false;
    }
}

// The results after a pass: a new listing is finished and shown; another
// pass brings the actions grid up to date.
void QuarionWindow::show_drawn_search(bool listing, bool openedFile)
{
    if (listing) {
        finish_listing(st_);
        results().show_page(0);
        refresh_results(true);
    } else {
        results().show_grid();
    }
    // A new listing leaves the view commands on.
    if (listing || openedFile) MapWindow::enable_view_items();
    show_status(changeCriteriaStatus);
    sync_menus();
    // refresh_results may have raised the results window; this makes the map the active one again.
    activateWindow();
}

void QuarionWindow::hilite_imported_polyshapes(const std::vector<int>& polyshapes)
{
    for (int g : polyshapes) coastlines().hilite_imported_polyshape(g);
}

void QuarionWindow::enable_view_items() { MapWindow::enable_view_items(); }

// Draws the highlight on the image canvas, which shows only after the update below. A message back
// from hilite_survey means it was refused: the user sees the reason, and the map is not repainted.
void QuarionWindow::hilite(const std::string& id, int index, TdataPlatType platform)
{
    const std::string msg = hilite_survey(st_, id, index, platform, image_canvas(), state());
    if (!msg.empty()) {
        plain_box(msg);
        results().show_diagnostics();
        return;
    }
    imageMap()->update();
    show_status(st_.statusHint);
    sync_menus();
}

void QuarionWindow::sbuttonInfoClick()
{
    if (const std::string info = take_plotted_info(state()); !info.empty()) plain_box(info);
}

void QuarionWindow::sbuttonTargetSurvClick(bool down)
{
    show_status(target_survey_mode(state(), down));
    // The button follows the tools' state, not the click, so it springs back if the mode was not
    // taken on.
    sync_menus();
}

// ------------------------------------------------------------ mouse

void QuarionWindow::mouse_down(int x, int y)
{
    // One press can have several results, so the drawing, the picked survey and the area step are
    // looked at separately, not as alternatives.
    const MapPress press = press_on_map(st_, state(), image_canvas(), x, y);
    if (press.drew) imageMap()->update();
    if (press.pick.found) {
        // A found pick must name a survey that is in st_, as the answer of survey_at is used
        // unchecked here.
        hilite(survey_at(st_, press.pick.platform, press.pick.index)->invSurvid, press.pick.index, press.pick.platform);
        results().show_page(1);
        // The pick counts its rows from 1 and the table from 0: row 5 selects table row 4.
        results().StringGridActions->setCurrentCell(press.pick.row - 1, 0);
    }
    if (!press.area.status.empty()) show_status(press.area.status);
    if (!press.area.refusal.empty()) plain_box(press.area.refusal);
}

void QuarionWindow::mouse_move(int x, int y)
{
    // Either button counts as held, in keeping with mouse_down, which does not tell them apart.
    const bool held = QApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton);
    if (follow_mouse(st_, state(), image_canvas(), x, y, held)) imageMap()->update();
}

void QuarionWindow::double_click()
{
    std::string refusal;
    // Three outcomes: the polygon closed and a new search starts, it could not be closed and the
    // reason is shown, or the double click meant nothing here and passes silently.
    if (close_polygon_on_double_click(st_, state(), refusal)) {
        clear_map();
        draw_map(mtUSERMAKEMAP);
    } else if (!refusal.empty()) {
        plain_box(refusal);
    }
}

void QuarionWindow::mouse_up(int x, int y)
{
    // A release can finish an area, which starts a new search; one that only drew needs no more
    // than a repaint.
    switch (release_on_map(st_, state(), image_canvas(), x, y)) {
    case MapRelease::Drew: imageMap()->update(); break;
    case MapRelease::NewSearch:
        clear_map();
        draw_map(mtUSERMAKEMAP);
        break;
    case MapRelease::Nothing: break;
    }
}

// ------------------------------------------------------------ criteria menu

void QuarionWindow::redraw_after_criteria_change()
{
    // The click handlers come here when a criterion was set or taken off, not after a cancel or a
    // refusal, so those leave the map and the listing as they are.
    list_user_criteria(st_);
    clear_map();
    draw_map(mtUSERMAKEMAP);
}

void QuarionWindow::menuCriteriaItemClick(Crit item, int param)
{
    begin_criteria_item(st_, state());
    switch (item) {
    case Crit::LatLonDialog: click_latlon_dialog(); break;
    case Crit::DragBox: click_mouse_area(TickedItem::DragBox); break;
    case Crit::PolyDefine: click_mouse_area(TickedItem::PolyDefine); break;
    case Crit::DateAdded: click_date_added(); break;
    case Crit::SurveyYear: click_survey_year(); break;
    case Crit::SourceProj: click_source_proj(); break;
    case Crit::SurveyIds: click_survey_ids(); break;
    case Crit::Param0: (void)param; break;  // parameters follow the command line only
    default:
        // The user access and data type items land here. Only a choice that was taken on costs a
        // new search.
        if (choose_listed_item(st_, item)) redraw_after_criteria_change();
        break;
    }
    // Needed even when nothing was done: a click on a parameter item has flipped its tick in Qt
    // though the search ignores it, and this flips it back.
    sync_menus();
}

// A click on a ticked item takes the criterion off and searches again. Otherwise the area may come
// from one item at a time, so another ticked area item refuses this one before the dialog opens.
void QuarionWindow::click_latlon_dialog()
{
    if (untick_criterion(st_, TickedItem::LatLonDialog)) return redraw_after_criteria_change();
    if (const std::string refusal = other_area_item_ticked(st_, TickedItem::LatLonDialog); !refusal.empty())
        return plain_box(refusal);
    // A copy is edited, so the criteria stay untouched until set_area_box.
    Tlimits box = area_box_to_edit(st_.crit, state().mapLimits);
    show_status(" Enter latitude and longitude limits for area");
    // With no runner set the click counts as cancelled.
    if (!areaBoxRunner || !areaBoxRunner(box)) return show_status("");
    set_area_box(st_, box);
    redraw_after_criteria_change();
}

// The box or the polygon drawn with the mouse: the item arms the mouse.
void QuarionWindow::click_mouse_area(TickedItem item)
{
    // Nothing is searched when the mouse is armed: that waits for the release in mouse_up or the
    // double click that closes the polygon. Any item other than DragBox arms the polygon, so
    // callers pass just those two.
    if (untick_criterion(st_, item)) return redraw_after_criteria_change();
    if (const std::string refusal = other_area_item_ticked(st_, item); !refusal.empty()) return plain_box(refusal);
    const std::string status = item == TickedItem::DragBox ? arm_drag_box(st_) : arm_polygon(st_);
    if (!status.empty()) show_status(status);
}

void QuarionWindow::click_date_added()
{
    if (untick_criterion(st_, TickedItem::DateAdded)) return redraw_after_criteria_change();
    TdialogDate& d = date_dialog();
    d.dialogDateFrom = st_.crit.critDateFrom;
    d.dialogDateTo = st_.crit.critDateTo;
    d.prepare();
    // set_date_range is reached only after the dialog was accepted; a range it does not take ends
    // like a cancel, with the status cleared and no search.
    if (execDialog(d) != QDialog::Accepted || !set_date_range(st_, d.dialogDateFrom, d.dialogDateTo))
        return show_status("");
    redraw_after_criteria_change();
}

void QuarionWindow::click_survey_year()
{
    if (untick_criterion(st_, TickedItem::SurveyYear)) return redraw_after_criteria_change();
    TdialogYear& d = year_dialog();
    // Writes both years of the dialog through its reference arguments; the range is then judged as
    // for the dates.
    year_dialog_start(st_.crit, d.dialogYearFrom, d.dialogYearTo);
    d.prepare();
    if (execDialog(d) != QDialog::Accepted || !set_year_range(st_, d.dialogYearFrom, d.dialogYearTo))
        return show_status("");
    redraw_after_criteria_change();
}

void QuarionWindow::click_source_proj()
{
    if (untick_criterion(st_, TickedItem::SourceProj)) return redraw_after_criteria_change();
    // Unlike its neighbours this dialog is not given the present criteria first, and a cancel
    // leaves the status line alone.
    TdialogSourceProj& d = source_dialog();
    if (execDialog(d) != QDialog::Accepted) return;
    set_sources_projects(st_, d.dialogSources, d.dialogProjects);
    redraw_after_criteria_change();
}

void QuarionWindow::click_survey_ids()
{
    if (untick_criterion(st_, TickedItem::SurveyIds)) return redraw_after_criteria_change();
    TdialogSurvids& d = ids_dialog();
    d.dialogSurvIds = st_.crit.critSurvIds;
    d.prepare();
    if (execDialog(d) != QDialog::Accepted) return show_status("");
    set_survey_ids(st_, d.dialogSurvIds);
    redraw_after_criteria_change();
}

// ------------------------------------------------------------ task menu

void QuarionWindow::FileItemClick(Task task)
{
    try {
        run_task(task);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        beep();
        error_box(message_of(e));
    }
    sync_menus();
    results().show_diagnostics();
}

void QuarionWindow::run_task(Task task)
{
    switch (task) {
    case Task::ResetAll:
        // The limits come first because the coast is resolved for the view they describe.
        state().mapLimits = state().worldLimits;
        settle_coast();
        reset_search_criteria(st_, state().worldLimits);
        clear_map();
        draw_map(mtUSERMAKEMAP);
        // draw_map leaves its own status line when it succeeds, so the one for the reset has to
        // follow it.
        show_status(finish_reset_all(st_));
        break;
    case Task::Redraw:
        // draw_map reports what fails in its own try. This catch is for the rest, under a heading
        // that the plain message in FileItemClick would lack.
        try {
            draw_map(mtUSERREFRESHMAP);
            enable_view_items();
        } catch (const std::exception& e) {
            beep();
            error_box(std::string("Search ERROR") + CRLF + message_of(e));
        }
        break;
    case Task::OpenSearch: open_previous_search(); break;
    case Task::SaveSearch: save_search_as_command(); break;
    case Task::Download: download_command(); break;
    case Task::CheckData: check_data_command(); break;
    case Task::Exit:
        close();
        // Ends the event loop whatever windows are still open. The call returns, so FileItemClick
        // still finishes its updates.
        QApplication::quit();
        break;
    }
}

// The answer matters to the download command, which uses this as its hook for saving: false means
// no search was saved, and then the results and the status stay as they were.
bool QuarionWindow::save_search_as_command()
{
    if (!save_search_command(st_, state())) return false;
    results().show_listing();
    results().show_page(0);
    show_status(st_.statusHint);
    return true;
}

void QuarionWindow::open_previous_search()
{
    const std::string path = choose_previous_search(st_);
    if (path.empty()) return;
    try {
        // Qualified because this method hides the free function of the same name. The limits are
        // assigned only if the file was read; after an exception they are still the old ones, the
        // menus are set from what st_ now holds, and FileItemClick reports the error.
        state().mapLimits = quarion::open_previous_search(st_, path, state().worldLimits);
    } catch (const std::exception&) {
        sync_menus();
        throw;
    }
    // Follows the new limits, and has to be done before the draw.
    settle_coast();
    settle_opened_search(st_, path);
    draw_map(mtUSERMAKEMAP);
    opened_search_drawn(st_);
}

void QuarionWindow::download_command()
{
    // The engine leads the download and calls back where it needs the user or the window: to save
    // the search, to choose the options and to say that the transfer starts.
    DownloadCommandHooks hooks;
    hooks.saveSearchAs = [this] { return save_search_as_command(); };
    hooks.chooseOptions = [this](DownloadResult& r) {
        TdialogDownloadOptions& d = download_dialog();
        d.downloadPlatform = st_.crit.critPlatform;
        d.prepare();
        if (execDialog(d) != QDialog::Accepted) return false;
        r = d.result;
        return true;
    };
    // Both are made only when the transfer starts, so the save and option dialogs come up under
    // the normal cursor. They are held out here because they must outlast the callback that makes
    // them.
    std::unique_ptr<BusyCursor> busy;
    // The transfer in the progress window, whose Cancel stops it.
    std::unique_ptr<FormProgress::Job> job;
    hooks.transferStarts = [this, &busy, &job, &hooks] {
        busy = std::make_unique<BusyCursor>();
        job = std::make_unique<FormProgress::Job>(job_progress(), "Downloading.  Please Wait.");
        // Set in the hooks object that the running command was given, as there is no progress to
        // offer before the job exists.
        hooks.progress = &job->progress();
    };
    // A slow transfer shows that it moves: the status counts its bytes.
    fetcher->progress = [this](const std::string& file, long long received, long long total) {
        show_status(download_progress_status(file, received, total));
        return true;
    };
    quarion::download_command(st_, *fetcher, hooks);
    fetcher->progress = nullptr;
    // The progress window and the waiting cursor go before the results come up.
    job.reset();
    busy.reset();
    results().show_listing();
    // The status points to the diagnostics when files did not come.
    if (const int page = download_results_page(st_); page >= 0) results().show_page(page);
    refresh_results(true);
    show_status(st_.statusHint);
}

FormProgress& QuarionWindow::job_progress()
{
    // One form serves both the loading of the tables and the downloads.
    if (!jobProgress_) jobProgress_ = std::make_unique<FormProgress>(this, programCaption);
    return *jobProgress_;
}

void QuarionWindow::check_data_command()
{
    CheckDataHooks hooks;
    hooks.openDocument = openDocument;
    CoastLayers& layers = coastlines().layers();
    // Picks the coast for the box a check asks about, at this window's present width and height.
    hooks.coast = [&layers, this](const Tlimits& box, std::string& file, int& divisor) {
        return pick_default_coast(layers, box, width(), height(), file, divisor);
    };
    // Held by pointer so that the cursor can be given back before the results are shown; an
    // exception gives it back too.
    std::unique_ptr<BusyCursor> busy = std::make_unique<BusyCursor>();
    check_data_files(st_, hooks);
    busy.reset();
    results().show_page(2);
    refresh_results(true);
}

// ------------------------------------------------------------ actions of the results window

void QuarionWindow::survey_action(SurveyAction action, TdataPlatType platform, int index)
{
    // Taken first because closing needs no survey: the index is not looked at.
    if (action == SurveyAction::CloseHeaders) return close_headers(platform);
    const TtrkSurvData* survey = survey_at(st_, platform, index);
    // An index that names no survey is ignored without a message.
    if (!survey) return;
    const TtrkSurvData& s = *survey;
    switch (action) {
    case SurveyAction::Highlight: hilite(s.invSurvid, index, platform); break;
    case SurveyAction::QuickPlot: show_quick_plot(s); break;
    case SurveyAction::ViewHeader: show_header(platform, s); break;
    case SurveyAction::OpenInTrakora: open_in_trakora(s); break;
    default: break;
    }
}

void QuarionWindow::close_headers(TdataPlatType platform)
{
    if (platform == dptMARINE) {
        // Tests the members and not the accessors, which would make a window only to hide it.
        if (marineHeader_) marineHeader_->hide();
        if (marineExtras_) marineExtras_->hide();
    } else if (platform == dptAIRBORNE && airborneHeader_) {
        airborneHeader_->hide();
    }
}

void QuarionWindow::show_quick_plot(const TtrkSurvData& s)
{
    const QuickPlot plot = quick_plot_of(st_, s);
    results().set_status(plot.status);
    try {
        openDocument(plot.path);
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("Sorry, Cannot Display PDF plot on this system") + CRLF + message_of(e));
    }
}

void QuarionWindow::show_header(TdataPlatType platform, const TtrkSurvData& s)
{
    if (platform == dptMARINE) {
        Th77tsRay f;
        // Split once into fields that fill both marine windows. Any platform other than dptMARINE
        // takes the airborne branch.
        split_inventory_line(s.h7788tsrecord, f);
        marine_header().show();
        marine_header().get_h77tsray_data(f);
        marine_extras().show();
        marine_extras().get_h77tsray_data(f);
    } else {
        Th88tsRay f;
        split_inventory_line(s.h7788tsrecord, f);
        airborne_header().show();
        // Called by hand after the window is up and before the survey's fields go in.
        airborne_header().FormShow();
        airborne_header().get_h77ts_data(f);
    }
    results().set_status(header_up_status(s, platform));
}

void QuarionWindow::open_in_trakora(const TtrkSurvData& s)
{
    const TrakoraFile file = trakora_working_copy(st_, s);
    // An empty path means there is no working copy to open: the old status is cleared and the
    // refusal says why.
    if (file.path.empty()) {
        results().set_status("");
        return plain_box(file.refusal);
    }
    // Must hold at least the program, as its first element is named when the start fails.
    const std::vector<std::string> command = trakora_command(file.path, suite_settings().softwareFolder,
                                                             get_program_dir());
    // The status names the file only when Trakora was started with it.
    if (startProgram(command)) results().set_status(trakora_started_status(s, file.path));
    else
        plain_box(trakora_refusal(command[0]));
}

}  // namespace marvik::quarion
