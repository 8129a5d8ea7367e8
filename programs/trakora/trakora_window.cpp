#include "programs/trakora/trakora_window.h"

#include "foundation/dates.h"
#include "foundation/geometry.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/screen_fit.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "formats/mgd77t/m77t_file.h"
#include "mapwindow/coast/bounds_list.h"
#include "mapwindow/tools/chart_loader.h"
#include "mapwindow/tools/colour_legend.h"
#include "mapwindow/coast/map_coastlines.h"
#include "mapwindow/tools/plot_options_dialog.h"
#include "programs/trakora/record_editor_window.h"
#include "programs/trakora/engine/track_edit.h"
#include "programs/trakora/engine/track_markers.h"
#include "programs/trakora/engine/track_plot.h"
#include "programs/trakora/engine/track_qc.h"
#include "programs/trakora/engine/track_read.h"
#include "programs/trakora/engine/track_save.h"
#include "programs/trakora/engine/track_values.h"
#include "programs/trakora/engine/track_views.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <filesystem>

namespace marvik::trakora {

namespace {

const char* const dataFilter = "Data Files (*.m77t;*.m88t)|*.m77t;*.m88t|All Files (*.*)|*.*";
const char* const onlyTrackFiles = "Sorry, Only MGD77T (*.m77t) and MAG88T (*.m88t) data files at this time";
const char* const polygonHint = "Draw a Polygon for Deletes";
const char* const deleteHint = "Delete Recs in Polygon(s)";

TdataFormat format_of(const std::string& path)
{
    mgd77t::Form form;
    if (!mgd77t::recognise(extract_name(path), form)) return dfNONE;
    return form == mgd77t::Form::Mgd77t ? dfM77T : dfM88T;
}

std::int32_t floor_tenths(std::int32_t v) { return static_cast<std::int32_t>(std::floor(v / 10.0)); }
std::int32_t ceil_tenths(std::int32_t v) { return static_cast<std::int32_t>(std::ceil(v / 10.0)); }

}  // namespace

// ---------------------------------------------------------------- creation

TrakoraWindow::TrakoraWindow(TrakoraDialogs& dialogs, const std::vector<std::string>& args, QWidget* parent)
    : MapWindow(SizeBehaviour::A, parent), dialogs_(dialogs)
{
    setObjectName("formMvMapX");
    register_program_window(this);
    legend_ = new TformLegend(this);
    legend_->openHelpPage = [this](const std::string& keyword) { dialogs_.show_help_page(keyword); };
    keep_map_clear_of(legend_);
    build_commands();

    onMouseDown = [this](int x, int y, MouseButton b) { run("Map", [&] { map_mouse_down(x, y, b); }); };
    onMouseMove = [this](int x, int y) { map_mouse_move(x, y); };
    onDoubleClick = [this] { map_double_click(); };
    helpShortcut_ = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpShortcut_, &QShortcut::activated, this, [this] { dialogs_.show_help_page(helpKeyword); });
    helpContentsRunner = [this] { dialogs_.show_help_page("cont_tk"); };
    aboutRunner = [this] {
        const std::string version = suite_settings().suiteIni
                                        ? suite_settings().suiteIni->read_string("General", "VERSION", "?")
                                        : std::string("?");
        dialogs_.show_about("About MARVIK-NG Trakora", "MARVIK-NG Trakora", "MARVIK Version " + version,
                            "Trakora Version " + get_file_version_str("", "%d.%d.%d.%d"));
    };

    // The create handler of the plotter.
    MapWindow::state().latLonFormat = 1;
    popupDegDec->setChecked(true);
    popupDegMinSec->setChecked(false);
    st_.plotParamUnits = duMETERS;
    closed_menus();
    std::error_code ec;
    auto take = [&](const std::string& name, std::string& into) {
        into = name;
        if (!std::filesystem::is_regular_file(name, ec)) plain_box("Unable to open Input file: " + name);
    };
    if (!args.empty()) take(args[0], cmdLineDataFile_);
    if (args.size() >= 2) take(args[1], cmdLineReferenceFile_);
}

TrakoraWindow::~TrakoraWindow() { closing_ = true; }

TdialogPlotOptions& TrakoraWindow::plot_options_dialog()
{
    if (!plotDialog_) {
        plotDialog_ = new TdialogPlotOptions(plotOptions_, legend_, "h_bqopt", this);
        plot_options_dialog().labelRange->setText("Range:");
        plot_options_dialog().chkbxFeatures->setText("Plot No-Data Values");
    }
    return *plotDialog_;
}

TFormHistoVal& TrakoraWindow::histogram_window()
{
    if (!histogram_) histogram_ = chart_windows().histogram(histo_, this);
    return *histogram_;
}

TFormTrackProfiles& TrakoraWindow::profile_window()
{
    if (!profiles_) profiles_ = chart_windows().profiles(profile_, this, this);
    return *profiles_;
}

bool TrakoraWindow::histogram_visible() const { return histogram_ && histogram_->isVisible(); }

bool TrakoraWindow::profiles_visible() const { return profiles_ && profiles_->isVisible(); }

RecordEditorWindow& TrakoraWindow::editor(bool mag88)
{
    RecordEditorWindow*& e = mag88 ? editor88_ : editor77_;
    if (!e) {
        e = new RecordEditorWindow(st_, mag88, this);
        e->redrawMap = [this] { draw_map(mtUSERREFRESHMAP); };
        e->changesChanged = [this] { sync_save_item(); };
        e->closed = [this, made = e] { editor_closed(made); };
    }
    return *e;
}

void TrakoraWindow::editor_closed(RecordEditorWindow* e)
{
    if (e && !closing_ && st_.primaryFormat != dfNONE) {
        const TplotData7788& r = e->session().current;
        draw_sounding_pointer(r.x, r.y, "mark", st_.plot.pixelSize);
    }
    st_.hitIndex = st_.prevHitIndex = 0;
    if (sbuttonMarkPt) sbuttonMarkPt->setEnabled(false);
}

void TrakoraWindow::close_editors()
{
    // Closing an editor, shown or not, lets go of the marked record; one
    // never made does the same.
    for (RecordEditorWindow* e : {editor77_, editor88_}) {
        if (e) e->close();
        else
            editor_closed(nullptr);
    }
}

void TrakoraWindow::build_commands()
{
    setWindowTitle("MARVIK Trakora");
    menuFile->menuAction()->setVisible(true);
    panelSpeedButtons->setStyleSheet("QToolButton { padding: 1px 2px; font-size: 8pt; }");
    panelSpeedButtons->layout()->setSpacing(1);
    auto* row = static_cast<QHBoxLayout*>(panelSpeedButtons->layout());
    int front = 0;

    auto action = [this](QMenu* menu, const char* text, const char* name, std::function<void()> f) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, text, f] { run(text, f); });
        return a;
    };
    auto button = [&](const char* name, const char* text, const char* hint, bool checkable, bool atFront,
                      std::function<void(bool)> f) {
        auto* b = new QToolButton(panelSpeedButtons);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(checkable);
        connect(b, &QToolButton::clicked, this, [this, hint, f](bool down) { run(hint, [&] { f(down); }); });
        row->insertWidget(atFront ? front++ : row->count() - 1, b);
        return b;
    };

    menuOpen = action(menuFile, "&Open", "menuOpen", [this] { open_command(); });
    menuClose = action(menuFile, "&Close", "menuClose", [this] { close_command(); });
    menuSaveFileChanges = action(menuFile, "&Save Changes to File", "menuSaveFileChanges", [this] { save_command(); });
    menuFile->addSeparator();
    menuOpenRef = action(menuFile, "Open &Reference Data", "menuOpenRef", [this] { open_reference_command(); });
    menuCloseRef = action(menuFile, "C&lose Reference Data", "menuCloseRef", [this] { close_reference_command(); });
    menuShowHideRef = action(menuFile, "Show Reference Data", "menuShowHideRef", [this] { show_reference_command(); });
    menuFile->addSeparator();
    menuRefreshPlot = action(menuFile, "&Refresh Plot", "menuRefreshPlot", [this] { refresh_command(); });
    menuFile->addSeparator();
    menuExit = action(menuFile, "E&xit", "menuExit", [this] { close(); });

    menuView->addSeparator();
    menuHistoVal = action(menuView, "Histogram of Plotted Data", "menuHistoVal", [this] { histogram_command(true); });
    menuHistoVal->setCheckable(true);
    menuProfileTrk = action(menuView, "Profile(s) of Track/Grid Data", "menuProfileTrk", [this] { profile_command(); });
    menuInfo = action(menuView, "Plotted Data Information", "menuInfo", [this] { info_command(); });

    menuMapOptions = action(menuOptions, "Map Plotting Options...", "menuMapOptions",
                            [this] { plot_options_command(); });
    MenuGeoParam = action(menuOptions, "Choose Geo Parameter", "MenuGeoParam", [this] { choose_parameter_command(); });
    menuSpecifyUnits = action(menuOptions, "Specify Units", "menuSpecifyUnits", [this] { specify_units_command(); });
    menuQualControl = action(menuOptions, "Quality Control", "menuQualControl", [this] { quality_control_command(); });
    menuCorrectDepths = action(menuOptions, "Correct Depths (Carter's)", "menuCorrectDepths",
                               [this] { correct_depths_command(); });
    menuProgPreferences = action(menuOptions, "Program Preferences", "menuProgPreferences", [] {});

    menuMarkers = new QMenu("&Markers", this);
    menuMarkers->setObjectName("menuMarkers");
    menuBar()->insertMenu(menuHelp->menuAction(), menuMarkers);
    menuAddMarkers = action(menuMarkers, "Add Marker(s)", "menuAddMarkers", [this] { add_markers_command(); });
    menuMarkEdited = action(menuMarkers, "Mark Edited Recs", "menuMarkEdited", [this] { mark_edited_command(); });
    menuMarkDeleted = action(menuMarkers, "MarkDeleted Recs", "menuMarkDeleted", [this] { mark_deleted_command(); });
    menuClearMarkers = action(menuMarkers, "Clear All Markers", "menuClearMarkers",
                              [this] { clear_markers_command(); });
    menuEditMarkers = action(menuMarkers, "Edit Markers", "menuEditMarkers", [this] { edit_markers_command(); });
    menuShowMarkers = action(menuMarkers, "Show Markers", "menuShowMarkers", [this] { show_markers_command(); });

    sbuttonOpen = button("sbuttonOpen", "Open", "Open", false, true, [this](bool) { open_command(); });
    sbuttonClose = button("sbuttonClose", "Close", "Close", false, true, [this](bool) { close_command(); });
    sbuttonRefreshPlot = button("sbuttonRefreshPlot", "Refresh", "Refresh Plot", false, true,
                                [this](bool) { refresh_command(); });
    sbuttonMapOptions = button("sbuttonMapOptions", "Params", "Change Plot Parameters", false, false,
                               [this](bool) { plot_options_command(); });
    sbuttonPolyDefine = button("sbuttonPolyDefine", "Poly", polygonHint, true, false,
                               [this](bool down) { poly_define_command(down); });
    sbuttonPolyUndo = button("sbuttonPolyUndo", "Undo Poly", "Undo Last Polygon", false, false,
                             [this](bool) { poly_undo_command(); });
    sbuttonPolyClearAll = button("sbuttonPolyClearAll", "Clear Polys", "Clear All Polygons", false, false,
                                 [this](bool) { poly_clear_all_command(); });
    sbuttonPolyDelete = button("sbuttonPolyDelete", "Delete", deleteHint, true, false,
                               [this](bool down) { poly_delete_command(down); });
    sbuttonProfileTrk = button("sbuttonProfileTrk", "Profile", "View Profile(s) of Trackline or Gridded Data", false,
                               false, [this](bool) { profile_command(); });
    sbuttonHistoVal = button("sbuttonHistoVal", "Histo", "View Histogram of Plotted Data", true, false,
                             [this](bool) { histogram_command(true); });
    sbuttonInfo = button("sbuttonInfo", "Info", "Plotted Data Info", false, false, [this](bool) { info_command(); });
    sbuttonMarkPt = button("sbuttonMarkPt", "Mark", "Mark Labled Point", false, false,
                           [this](bool) { mark_point_command(); });
    // After the base window's move-plot command: no polygon is being drawn.
    connect(sbuttonMovePlot, &QToolButton::clicked, this, [this] { move_plot_command(); });
    connect(menuViewMovePlot, &QAction::triggered, this, [this] { move_plot_command(); });
    (void)front;
}

void TrakoraWindow::run(const char* what, const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        // Nothing may escape into the event loop: it would end the program.
        QApplication::restoreOverrideCursor();
        beep();
        error_box(std::string(what) + " ERROR" + CRLF + message_of(e));
    }
}

void TrakoraWindow::showEvent(QShowEvent* e)
{
    MapWindow::showEvent(e);
    if (shown_) return;
    shown_ = true;
    MapWindow::state().mapBackColor = rgb_colour(255, 255, 192);  // $C0FFFF
    set_program_help(suite_settings().helpFolder, "tk");
    setWindowTitle("MARVIK Trakora");
    if (!cmdLineDataFile_.empty()) QTimer::singleShot(0, this, [this] { open_command_line_files(); });
}

void TrakoraWindow::open_command_line_files()
{
    if (cmdLineDataFile_.empty()) return;
    const std::string path = cmdLineDataFile_;
    cmdLineDataFile_.clear();
    run("Data Plot", [&] { open_command(path); });
}

// ---------------------------------------------------------------- menus

void TrakoraWindow::reset_polygon_buttons()
{
    st_.polygons.entry = PolygonEntry::idle;
    sbuttonPolyDefine->setEnabled(true);
    sbuttonPolyDefine->setChecked(false);
    sbuttonPolyDefine->setToolTip(polygonHint);
    for (QToolButton* b : {sbuttonPolyUndo, sbuttonPolyClearAll, sbuttonPolyDelete}) b->setEnabled(false);
    sbuttonPolyDelete->setChecked(false);
    sbuttonPolyDelete->setToolTip(deleteHint);
}

void TrakoraWindow::define_button_up()
{
    sbuttonPolyDefine->setChecked(false);
    sbuttonPolyDefine->setToolTip(polygonHint);
}

void TrakoraWindow::closed_menus()
{
    menuSaveFileChanges->setEnabled(false);
    for (QAction* a :
         {menuClose,      menuOpenRef,      menuCloseRef,     menuShowHideRef,   menuHistoVal,        menuProfileTrk,
          menuInfo,       menuAddMarkers,   menuClearMarkers, menuEditMarkers,   menuShowMarkers,     menuMapOptions,
          MenuGeoParam,   menuSpecifyUnits, menuQualControl,  menuCorrectDepths, menuProgPreferences, menuRefreshPlot,
          menuMarkEdited, menuMarkDeleted})
        a->setEnabled(false);
    menuOpen->setEnabled(true);
    sbuttonOpen->setEnabled(true);
    menuShowHideRef->setText("Show Reference Data");
    menuShowMarkers->setText("Show Markers");
    menuHistoVal->setChecked(false);
    for (QToolButton* b :
         {sbuttonClose, sbuttonHistoVal, sbuttonProfileTrk, sbuttonInfo, sbuttonMapOptions, sbuttonRefreshPlot,
          sbuttonPolyDefine, sbuttonPolyUndo, sbuttonPolyClearAll, sbuttonPolyDelete, sbuttonMarkPt})
        b->setEnabled(false);
    sbuttonHistoVal->setChecked(false);
}

void TrakoraWindow::opened_menus()
{
    menuOpen->setEnabled(false);
    sbuttonOpen->setEnabled(false);
    for (QAction* a :
         {menuClose, menuOpenRef, menuMapOptions, MenuGeoParam, menuQualControl, menuRefreshPlot, menuHistoVal,
          menuProfileTrk, menuInfo, menuAddMarkers, menuMarkEdited, menuMarkDeleted, menuSpecifyUnits})
        a->setEnabled(true);
    menuHistoVal->setChecked(false);
    for (QToolButton* b : {sbuttonClose, sbuttonMapOptions, sbuttonRefreshPlot, sbuttonPolyDefine, sbuttonHistoVal,
                           sbuttonProfileTrk, sbuttonInfo})
        b->setEnabled(true);
    sbuttonHistoVal->setChecked(false);
    menuCorrectDepths->setEnabled(st_.carterEnabled);
    MapWindow::enable_view_items();
}

void TrakoraWindow::sync_save_item() { menuSaveFileChanges->setEnabled(st_.changes_pending()); }

// ---------------------------------------------------------------- File

bool TrakoraWindow::open_log(const std::string& path)
{
    const std::string base = strip_extension(path);
    const std::string logName = extract_dir(path) + base + ".log";
    const bool existed = file_exists(logName);
    std::string why;
    if (!st_.log.open(logName, why)) {
        // The file can still be looked at; its changes are saved elsewhere.
        warning_box("The change log cannot be written: " + why);
        return false;
    }
    if (!existed) st_.log_text("    Log File for Survey(s) File: " + base + CRLF);
    const int today = today_yyyymmdd();
    st_.log_text(std::string(CRLF) + "Trakora log for " + base + ": " + std::to_string(today / 10000) + "/" +
                 format_int((today % 10000) / 100, 2, 2) + "/" + format_int(today % 100, 2, 2) + CRLF);
    return true;
}

std::string TrakoraWindow::choose_data_file(const char* caption)
{
    FileChoice c;
    c.caption = caption;
    c.folder = openFolder_;
    c.filter = dataFilter;
    return prompts().choose_open_file(c);
}

void TrakoraWindow::open_command(const std::string& given)
{
    imageMap()->unsetCursor();
    MapWindow::state().zoomBoxArmed = MapWindow::state().movePlotArmed = false;
    const std::string path = given.empty() ? choose_data_file("Open Data to Plot") : given;
    if (path.empty()) return;
    openFolder_ = extract_dir(path);
    try {
        // A fresh start for the file.
        st_.primaryBaseName = strip_extension(path);
        forget_records(st_);
        reset_polygon_buttons();
        clear_markers(st_);
        menuClearMarkers->setEnabled(false);
        menuEditMarkers->setEnabled(false);
        menuShowMarkers->setEnabled(false);
        menuShowMarkers->setText("Show Markers");
        st_.primaryFormat = dfNONE;
        const TdataFormat format = format_of(path);
        if (format == dfNONE) {
            info_box(onlyTrackFiles);
            return;
        }
        st_.log.close();
        open_log(path);
        qc_.defaults.depth.max = 0;
        st_.primaryFileName = path;
        st_.primaryFormat = format;
        if (!read_primary_data(st_)) {
            st_.primaryFormat = dfNONE;
            st_.primaryRecs.clear();
            return;
        }
        MapWindow::state().mapLimits = st_.dataLimits;
        MapWindow::state().origLimits = st_.dataLimits;
        st_.plotParamCode = dtNONE;
        st_.polygons.entry = PolygonEntry::idle;
        choose_geo_parameter('3', st_.primaryFormat, st_.primaryParamFlags, st_.plotParamCode, st_.plotParamUnits,
                             st_.plotParamLabel, st_.plotParamField);
        if (draw_map(mtUSEROPENFILE)) {
            opened_menus();
            if (!cmdLineReferenceFile_.empty()) {
                const std::string ref = cmdLineReferenceFile_;
                cmdLineReferenceFile_.clear();
                open_reference_command(ref);
            }
        }
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("Data Plot ERROR") + CRLF + message_of(e));
    }
}

void TrakoraWindow::open_reference_command(const std::string& given)
{
    imageMap()->unsetCursor();
    const std::string path = given.empty() ? choose_data_file("Locate file of Reference Data") : given;
    if (path.empty()) return;
    st_.refParamCode = dtNONE;
    st_.refParamUnits = duNONE;
    st_.polygons.forget();
    reset_polygon_buttons();
    const TdataFormat format = format_of(path);
    if (format == dfNONE) {
        info_box(onlyTrackFiles);
        return;
    }
    st_.referenceFormat = format;
    st_.referenceFileName = path;
    if (!read_reference_data(st_)) return;
    st_.referenceLoaded = st_.referenceShown = true;
    std::string label = st_.plotParamLabel;
    choose_geo_parameter('4', st_.referenceFormat, st_.referenceParamFlags, st_.refParamCode, st_.refParamUnits, label,
                         st_.refParamField);
    if (st_.refParamUnits != duNONE && st_.refParamUnits != st_.plotParamUnits) {
        error_box(std::string("Stop! Data Units of Reference Data do not agree with current Plotted Data:") + CRLF +
                  "Use menu Options -> Specify Units to set main data units");
        st_.referenceLoaded = st_.referenceShown = false;
    }
    if (!st_.referenceLoaded) {
        error_box("Stop!Reference Data Type will not work with current Plotted Data!");
        return;
    }
    st_.referenceTitle = "  Reference Data: " + extract_name(path);
    st_.polygons.entry = PolygonEntry::idle;
    if (draw_map(mtUSERREFRESHMAP)) {
        menuOpenRef->setEnabled(false);
        menuCloseRef->setEnabled(true);
        menuShowHideRef->setEnabled(true);
        menuShowHideRef->setText("Hide Reference Data");
    }
}

void TrakoraWindow::close_reference_command()
{
    st_.referenceLoaded = st_.referenceShown = false;
    st_.referenceTitle.clear();
    st_.referenceRecs.clear();
    st_.polygons.entry = PolygonEntry::idle;
    if (draw_map(mtUSERREFRESHMAP)) {
        menuOpenRef->setEnabled(true);
        menuCloseRef->setEnabled(false);
        menuShowHideRef->setEnabled(false);
        menuShowHideRef->setText("Show Reference Data");
    }
    define_button_up();
}

void TrakoraWindow::show_reference_command()
{
    st_.referenceShown = !st_.referenceShown;
    menuShowHideRef->setText(st_.referenceShown ? "Hide Reference Data" : "Show Reference Data");
    if (draw_map(mtUSERREFRESHMAP)) define_button_up();
    else
        error_box("Program ERROR, draw_map Fail!");
}

void TrakoraWindow::refresh_command()
{
    if (st_.polygons.entry == PolygonEntry::drawing) {
        info_box("Please complete current Polygon (or Undo it)!");
        return;
    }
    if (profiles_visible() && !sbuttonProfileTrk->isEnabled()) {
        menuProfileTrk->setEnabled(true);
        sbuttonProfileTrk->setEnabled(true);
        enable_view_items();
    }
    draw_map(mtUSERREFRESHMAP);
    MapWindow::state().distanceMode = 0;
    menuViewCalculateDistance->setChecked(false);
    sbuttonCalculateDistance->setChecked(false);
}

bool TrakoraWindow::close_file(bool askUnsaved)
{
    if (askUnsaved && st_.changes_pending()) {
        const MsgAnswer a = prompts().message(MsgKind::Warning, "Warning",
                                              std::string("Stop! Edits, Deletes, etc. for File are Not Saved!") + CRLF +
                                                  "Save File Changes before Closing File?",
                                              MsgButtons::YesNoCancel);
        // Cancel goes back to the file with its changes, as every other
        // question about unsaved work of the suite allows.
        if (a == MsgAnswer::Cancel) return false;
        if (a == MsgAnswer::Yes) {
            // A save that did not write the file keeps it open, changes and all.
            if (!save_file_changes(st_)) return false;
        } else {
            info_box(std::string("File Changes Not Saved!") + CRLF + "Please Remove Messages from log file!");
        }
    }
    if (sbuttonPolyDefine->isChecked()) {
        enable_view_items();
        define_button_up();
    }
    legend_->hide();
    closing_ = true;
    close_editors();
    closing_ = false;
    if (histogram_) histogram_->hide();
    if (profiles_) profiles_->hide();
    coastlines().hide_bounds_list();
    MapWindow::clear_map();
    st_.polygons.forget();
    reset_polygon_buttons();
    clear_markers(st_);
    st_.referenceLoaded = st_.referenceShown = false;
    st_.referenceRecs.clear();
    closed_menus();
    // The caption named the file and its parameter; no file, no name.
    setWindowTitle("MARVIK Trakora");
    MapWindow::disable_view_items();
    statusbarPos->clear();
    statusbarHint->clear();
    st_.primaryFormat = dfNONE;
    forget_records(st_);
    st_.log.close();
    return true;
}

void TrakoraWindow::close_command()
{
    imageMap()->unsetCursor();
    close_file(true);
}

void TrakoraWindow::save_command()
{
    if (!save_file_changes(st_)) return;
    menuSaveFileChanges->setEnabled(false);
    st_.originals.clear();
    clear_markers(st_);
    close_file(false);
}

void TrakoraWindow::closeEvent(QCloseEvent* e)
{
    if (st_.primaryFormat != dfNONE && !close_file(true)) {
        e->ignore();
        return;
    }
    closing_ = true;
    for (QWidget* w :
         {static_cast<QWidget*>(legend_), static_cast<QWidget*>(histogram_), static_cast<QWidget*>(profiles_)})
        if (w) w->hide();
    MapWindow::closeEvent(e);
}

// ---------------------------------------------------------------- parameter

void TrakoraWindow::choose_geo_parameter(char which, TdataFormat format, const TparamFlags& flags, TdataType& code,
                                         TdataUnits& units, std::string& label, std::string& field)
{
    const std::string source = which == '3' ? "Primary Map Data" : "Reference Data";
    if (format != dfM77T && format != dfM88T) return;
    ParameterChoice choice;
    if (dialogs_.choose_parameter(format == dfM88T, flags, "Choose MGD77T Geophysical Parameter for " + source,
                                  choice)) {
        code = choice.code;
        field = choice.field;
    } else if (st_.plotParamCode == dtNONE) {
        info_box(std::string("STOP! No data parameter has been chosen!") + CRLF +
                 "Use Options menu to choose Geo-Parameter");
        return;
    }
    if (const ParamInfo p = param_info(code); p.known) units = p.units;
    if (const ParamInfo p = param_info(st_.plotParamCode); p.known) label = p.label;
}

// ---------------------------------------------------------------- drawing

void TrakoraWindow::take_plot_settings()
{
    TrackPlotSettings& p = st_.plot;
    p.colorCount = plotOptions_.colorCount;
    p.colorInterval = plotOptions_.colorInterval;
    p.startContour = plotOptions_.startContour;
    p.endContour = plotOptions_.endContour;
    p.pixelSize = plotOptions_.pixelSize < 1 ? 1 : plotOptions_.pixelSize;
    p.plotNoDataValues = plotOptions_.plotFeatures;
    p.showHisto = plotOptions_.showHistogram;
    p.colorTable.assign(plotOptions_.colorTable.begin(),
                        plotOptions_.colorTable.begin() + std::clamp(plotOptions_.colorCount, 0, maxColorClasses));
    p.unitsText = plotOptions_.unitsText;
}

void TrakoraWindow::prepare_plot_options()
{
    plotOptions_.plotMinValue = floor_tenths(st_.plotRangeMin);
    plotOptions_.plotMaxValue = ceil_tenths(st_.plotRangeMax);
    plotOptions_.plotUnits = st_.plotParamUnits;
    plotOptions_.colorCount = 0;
    plotOptions_.idMode = plotOptions_.contoursLocked = false;
    legend_->legendWidth = 125;
    plot_options_dialog().labelRange->setText(qs(st_.primaryBaseName));
    plot_options_dialog().labelMinValue->setVisible(true);
    plot_options_dialog().labelMaxValue->setVisible(true);
    plot_options_dialog().labelUnits->setVisible(false);
    plot_options_dialog().chkbxFeatures->setText("Plot No-Data Values");
    plot_options_dialog().chkbxFeatures->setEnabled(true);
    plotOptions_.featuresDefault = false;
    plotOptions_.schemeName = "radioAllColor";
    if (categorical(st_.plotParamCode)) {
        plotOptions_.idMode = plotOptions_.contoursLocked = true;
        plotOptions_.idLabels = st_.inViewIdList.items();
        plotOptions_.idLabelCount = st_.inViewIdList.count();
        int widest = 0;
        const QFontMetrics fm(legend_->font());
        for (const std::string& id : plotOptions_.idLabels) widest = std::max(widest, fm.horizontalAdvance(qs(id)));
        legend_->legendWidth = widest + 72;
    }
    plot_options_dialog().set_defaults();
    legend_->setWindowTitle(qs(strip_extension(st_.primaryFileName)));
}

bool TrakoraWindow::draw_map(TuserMapType reason)
{
    bool drawn = false;
    run("Plot Map", [&] {
        coastlines().resolve_for_view();
        if (st_.primaryFormat == dfNONE) {
            draw_empty_map();
            drawn = true;
            return;
        }
        std::string warning;
        if (!scan_view(st_, MapWindow::state().mapLimits, reason, warning)) {
            warning_box(warning);
            return;
        }
        if (!settle_plot_options(reason)) return;
        paint_map();
        after_map_drawn();
        drawn = true;
    });
    imageMap()->update();
    return drawn;
}

void TrakoraWindow::draw_empty_map()
{
    MapState& map = MapWindow::state();
    draw_map_setup();
    coastlines().draw_coastline();
    draw_map_finish();
    map.lastDrawnStyle = map.mapLimits.style;
}

bool TrakoraWindow::settle_plot_options(TuserMapType reason)
{
    switch (reason) {
    case mtUSEROPENFILE:
    case mtUSERMAKEMAP:
    case mtUSERPARAMCHANGE:
        prepare_plot_options();
        // A new parameter is drawn in its own classes at once.
        if (reason == mtUSERPARAMCHANGE) take_plot_settings();
        break;
    case mtUSERAREASELECT:
    case mtUSERZOOMIN:
    case mtUSERORIGINALAREA:
    case mtUSERWORLDMAP:
        plotOptions_.plotMinValue = floor_tenths(st_.plotRangeMin);
        plotOptions_.plotMaxValue = ceil_tenths(st_.plotRangeMax);
        plot_options_dialog().set_contours();
        take_plot_settings();
        break;
    default: break;
    }
    if (reason == mtUSEROPENFILE) legend_->show();
    if (reason == mtUSEROPENFILE || reason == mtUSERMAKEMAP || reason == mtUSERPLOTOPTIONS) {
        if (!dialogs_.show_plot_options(plot_options_dialog())) {
            beep();
            setWindowTitle(qs("MARVIK Trakora Options Canceled " + st_.plotParamLabel + ": " + st_.primaryFileName +
                              "  " + st_.referenceTitle));
            close_file(false);
            return false;
        }
        take_plot_settings();
        st_.plotParamUnits = plotOptions_.plotUnits;
        st_.plotUnitsText = plotOptions_.unitsText;
    }
    return true;
}

void TrakoraWindow::paint_map()
{
    MapState& map = MapWindow::state();
    setWindowTitle(
        qs("MARVIK-NG Trakora " + st_.plotParamLabel + ": " + st_.primaryFileName + "  " + st_.referenceTitle));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    draw_map_setup();
    coastlines().draw_coastline();
    st_.pointsPlotted = st_.refPointsPlotted = 0;
    plot_data_points(st_, map, bitmap());
    show_import_bounds();
    draw_map_finish();
    QApplication::restoreOverrideCursor();
    map.lastDrawnStyle = map.mapLimits.style;
    draw_overlays();
}

void TrakoraWindow::show_import_bounds()
{
    if (!coastlines().layers().bounds.imported) return;
    TFormBoundsList& list = coastlines().bounds_list();
    if (coastlines().draw_import_bounds()) {
        coastlines().draw_hilited_bounds();
        if (list.isMinimized()) list.showNormal();
        else
            list.show();
    } else if (list.isVisible()) {
        list.hide();
    }
}

void TrakoraWindow::after_map_drawn()
{
    if (st_.plot.showHisto) {
        histogram_command(false);
    } else if (histogram_visible()) {
        histogram_->hide();
        menuHistoVal->setChecked(false);
        sbuttonHistoVal->setChecked(false);
    }
    point_editors_at_their_records();
    sync_save_item();
    if (profiles_) profiles_->hide();
    menuProfileTrk->setEnabled(true);
    sbuttonProfileTrk->setEnabled(true);
    define_button_up();
    enable_view_items();
    statusbarHint->setText(
        qs(std::to_string(st_.pointsPlotted) + " pts. plotted.  Click Mouse on Data Point to display value!"));
}

void TrakoraWindow::point_editors_at_their_records()
{
    for (RecordEditorWindow* e : {editor77_, editor88_}) {
        if (!e || !e->isVisible()) continue;
        const EditorSession& s = e->session();
        if (s.reference && !st_.referenceShown) {
            e->hide();
            continue;
        }
        const TplotValues7788& r =
            s.reference ? numbered(st_.referenceRecs, s.recIndex) : numbered(st_.primaryRecs, s.recIndex);
        e->session().current.x = r.x;
        e->session().current.y = r.y;
        draw_sounding_pointer(r.x, r.y, "mark", st_.plot.pixelSize);
        sbuttonMarkPt->setEnabled(true);
    }
}

void TrakoraWindow::draw_overlays()
{
    MapState& map = MapWindow::state();
    if (map.locateActive) locate_position(LocateCaller::ProgramWindow);
    if (!st_.polygons.empty()) draw_polygons(st_, map, image_canvas());
    if (st_.markers.shown())
        draw_markers(st_, map, [this](int x, int y) { draw_sounding_pointer(x, y, "marker", st_.plot.pixelSize); });
}

void TrakoraWindow::hilite_imported_polyshapes(const std::vector<int>& polyshapes)
{
    for (int g : polyshapes) coastlines().hilite_imported_polyshape(g);
}

void TrakoraWindow::enable_view_items() { MapWindow::enable_view_items(); }

void TrakoraWindow::profile_window_closed()
{
    st_.profileMode = ProfileMode::none;
    menuProfileTrk->setEnabled(true);
    sbuttonProfileTrk->setEnabled(true);
    enable_view_items();
    if (st_.primaryFormat != dfNONE) draw_map(mtUSERREFRESHMAP);
}

// ---------------------------------------------------------------- Options

void TrakoraWindow::plot_options_command() { draw_map(mtUSERPLOTOPTIONS); }

void TrakoraWindow::choose_parameter_command()
{
    imageMap()->unsetCursor();
    choose_geo_parameter('3', st_.primaryFormat, st_.primaryParamFlags, st_.plotParamCode, st_.plotParamUnits,
                         st_.plotParamLabel, st_.plotParamField);
    if (st_.referenceLoaded) {
        std::string label = st_.plotParamLabel;
        choose_geo_parameter('4', st_.referenceFormat, st_.referenceParamFlags, st_.refParamCode, st_.refParamUnits,
                             label, st_.refParamField);
    }
    if (!st_.markers.empty()) clear_markers_command();
    for (RecordEditorWindow* e : {editor77_, editor88_})
        if (e) e->hide();
    if (draw_map(mtUSERPARAMCHANGE)) opened_menus();
}

void TrakoraWindow::specify_units_command()
{
    imageMap()->unsetCursor();
    TdataUnits units = duNONE;
    std::string text;
    if (!dialogs_.choose_units(units, text)) return;
    st_.plotParamUnits = units;
    st_.plotUnitsText = text;
    plotOptions_.plotUnits = units;
    plotOptions_.unitsText = text;
    if (st_.primaryFormat != dfNONE) draw_map(mtUSERREFRESHMAP);
}

void TrakoraWindow::quality_control_command()
{
    imageMap()->unsetCursor();
    qc_.trkQcDataBox = st_.dataLimits;
    qc_.trkQcViewBox = MapWindow::state().mapLimits;
    if (st_.primaryFormat != qc_.trkQcFormat || st_.plotParamCode != qc_.trkQcParam) {
        qc_.trkQcFormat = st_.primaryFormat;
        qc_.trkQcParam = st_.plotParamCode;
        qc_set_defaults(qc_);
    }
    if (!dialogs_.quality_control(qc_)) return;
    st_.qcRunSettings = qc_.results;
    clear_markers_command();
    if (!st_.qcRunSettings.enabled) return;
    const std::int32_t markers = mark_qc_failures(st_, st_.qcRunSettings, st_.plotParamCode,
                                                  MapWindow::state().mapLimits.zero360);
    sync_save_item();
    if (!st_.qcRunSettings.markOnly) return;
    if (markers > 0) {
        set_markers_shown(true);
        draw_map(mtUSERREFRESHMAP);
        info_box(std::to_string(markers) + " Markers for your Quality Control Criteria");
    } else {
        info_box("Sorry, No Markers for your Quality Control Criteria");
    }
}

void TrakoraWindow::correct_depths_command()
{
    imageMap()->unsetCursor();
    const std::string folder = carterFolder.empty() ? suite_settings().softwareFolder : carterFolder;
    if (!correct_depths_carter(st_, folder)) return;
    menuCorrectDepths->setEnabled(false);
    sync_save_item();
}

// ---------------------------------------------------------------- polygons

void TrakoraWindow::poly_define_command(bool down)
{
    MapWindow::state().distanceMode = 0;
    sbuttonCalculateDistance->setChecked(false);
    menuViewCalculateDistance->setChecked(false);
    sbuttonPolyDefine->setChecked(down);
    if (down) {
        sbuttonPolyDefine->setToolTip("Drawing a Polygon (Click to Cancel)");
        st_.polygons.entry = PolygonEntry::armed;
        statusbarHint->setText(
            " Click each pt of Polygon. Double-Click last pt (do not repeat 1st pt). Right Click for "
            "Polygon options.");
        menuProfileTrk->setEnabled(false);
        sbuttonProfileTrk->setEnabled(false);
        st_.profileMode = ProfileMode::none;
        for (QToolButton* b : {sbuttonPolyUndo, sbuttonPolyClearAll, sbuttonPolyDelete}) b->setEnabled(false);
        MapWindow::disable_view_items();
        return;
    }
    if (st_.polygons.entry == PolygonEntry::drawing || st_.polygons.entry == PolygonEntry::closing) {
        info_box("Current Polygon Canceled!");
        st_.polygons.entry = PolygonEntry::idle;
        define_button_up();
        draw_map(mtUSERREFRESHMAP);
    } else {
        st_.polygons.entry = PolygonEntry::idle;
        define_button_up();
        enable_view_items();
    }
}

void TrakoraWindow::poly_undo_command()
{
    undo_polygon(st_);
    if (st_.polygons.empty()) reset_polygon_buttons();
    st_.polygons.entry = PolygonEntry::idle;
    define_button_up();
    draw_map(mtUSERREFRESHMAP);
}

void TrakoraWindow::poly_clear_all_command()
{
    clear_polygons(st_);
    reset_polygon_buttons();
    draw_map(mtUSERREFRESHMAP);
}

void TrakoraWindow::poly_delete_command(bool down)
{
    sbuttonPolyDelete->setChecked(down);
    sbuttonPolyDelete->setToolTip(down ? "Un-Delete Recs in Polygon(s)" : deleteHint);
    apply_polygons(st_, down);
    draw_map(mtUSERREFRESHMAP);
}

// ---------------------------------------------------------------- map mouse

void TrakoraWindow::map_mouse_down(int x, int y, MouseButton button)
{
    MapState& map = MapWindow::state();
    map.movePlotArmed = false;
    if (button != MouseButton::Left || map.zoomBoxArmed || st_.primaryFormat == dfNONE) return;
    Canvas& c = image_canvas();
    auto circle = [&](int cx, int cy) {
        c.pen = Pen{1, PenStyle::Solid, PenMode::Invert, clBlack};
        c.brush.style = BrushStyle::Clear;
        c.ellipse(cx - 5, cy - 5, cx + 5, cy + 5);
    };
    // A vertex is kept in the view's own numbering (past 180 in a 0..360
    // view, and past the edge for a click in the margin), so the polygon
    // holds the area drawn on the map.
    const TlatlonPoint here{map.y_to_lat(y), map.x_to_lon_raw(x)};
    switch (st_.polygons.entry) {
    case PolygonEntry::armed:
        polyFirstX_ = polyLastX_ = rubberX_ = x;
        polyFirstY_ = polyLastY_ = rubberY_ = y;
        polyLast_ = here;
        st_.polygons.start(here);
        circle(x, y);
        imageMap()->update();
        return;
    case PolygonEntry::drawing: {
        const double nm = flat_distance_nm(map.mapLimits.zero360, polyLast_.lat / 1e6, polyLast_.lon / 1e6,
                                           here.lat / 1e6, here.lon / 1e6);
        if (nm < 0.002) {
            info_box("TOO CLOSE! Point Discarded!");
            break;
        }
        st_.polygons.add_vertex(here);
        polyLast_ = here;
        polyLastX_ = rubberX_ = x;
        polyLastY_ = rubberY_ = y;
        circle(x, y);
        imageMap()->update();
        return;
    }
    case PolygonEntry::closing:
        close_polygon(st_, here, map.mapLimits.zero360);
        c.pen = Pen{1, PenStyle::Solid, PenMode::Copy, clBlack};
        c.move_to(x, y);
        c.line_to(polyFirstX_, polyFirstY_);
        circle(x, y);
        define_button_up();
        for (QToolButton* b : {sbuttonPolyUndo, sbuttonPolyClearAll, sbuttonPolyDelete}) b->setEnabled(true);
        draw_map(mtUSERREFRESHMAP);
        return;
    default: break;
    }
    if (map.distanceMode == 0) show_edit_delete_record(x, y);
}

void TrakoraWindow::map_mouse_move(int x, int y)
{
    if (st_.polygons.entry != PolygonEntry::drawing) return;
    Canvas& c = image_canvas();
    c.pen = Pen{1, PenStyle::Solid, PenMode::Invert, clBlack};
    c.move_to(polyLastX_, polyLastY_);
    c.line_to(rubberX_, rubberY_);
    c.move_to(polyLastX_, polyLastY_);
    c.line_to(x, y);
    rubberX_ = x;
    rubberY_ = y;
    imageMap()->update();
}

void TrakoraWindow::map_double_click()
{
    if (st_.polygons.entry == PolygonEntry::drawing && st_.polygons.open().polyLatLonPointRay.size() >= 2)
        st_.polygons.entry = PolygonEntry::closing;
}

RecordEditorWindow* TrakoraWindow::open_editor() { return &editor(st_.primaryFormat == dfM88T); }

bool TrakoraWindow::show_edit_delete_record(int x, int y)
{
    const int t = st_.plot.pixelSize / 2 + 1;
    bool reference = false;
    std::int32_t i = record_at(st_.primaryRecs, st_.firstInView, st_.lastInView, x, y, t);
    if (i == 0 && st_.referenceShown) {
        i = record_at(st_.referenceRecs, st_.refFirstInView, st_.refLastInView, x, y, t);
        reference = i != 0;
    }
    if (i == 0) return false;
    identify_record(i, reference);
    return true;
}

void TrakoraWindow::identify_record(std::int32_t i, bool reference)
{
    try {
        st_.prevHitIndex = st_.hitIndex;
        st_.hitIndex = i;
        const TdataType param = reference ? st_.refParamCode : st_.plotParamCode;
        RecordEditorWindow* editor = open_editor();
        const EditorSession session = reference ? session_for_reference(st_, i) : session_for_primary(st_, i);
        if (param != editor->param_code()) editor->adjust_param_label_fonts(param);
        if (editor->isVisible()) {
            const TplotData7788& prev = editor->session().current;
            draw_sounding_pointer(prev.x, prev.y, "mark", st_.plot.pixelSize);
        }
        editor->show_session(session);
        if (!editor->isVisible()) {
            // First beside the map, clear of the legend; after that where
            // the user put it.
            if (!editor->placed) show_beside(editor, this, 0, {legend_});
            editor->placed = true;
            editor->show();
        }
        const TplotData7788& r = session.current;
        draw_sounding_pointer(r.x, r.y, "mark", st_.plot.pixelSize);
        sbuttonMarkPt->setEnabled(true);

        const bool hasValue = !has_value_field(param) || record_value(r, param) != noDataInteger;
        if (st_.profileMode == ProfileMode::pickStart) {
            if (!hasValue) {
                info_box("Sorry, this Start Profile Point contains No " + st_.plotParamLabel + "Data! Try Again.");
            } else {
                st_.profileStartIndex = i;
                st_.profileFromReference = reference;
                st_.profileMode = ProfileMode::pickEnd;
                statusbarHint->setText("Click End Point of current Profile.");
            }
        } else if (st_.profileMode == ProfileMode::pickEnd) {
            if (!hasValue) {
                info_box("Sorry, this End Profile Point contains No " + st_.plotParamLabel + "Data! Try Again.");
            } else if (reference != st_.profileFromReference) {
                // One profile measures along one array; a pair from both is refused.
                info_box(std::string(st_.profileFromReference
                                         ? "Sorry, Start Profile Point is Reference, End Point is "
                                           "Non-Reference!"
                                         : "Sorry, Start Profile Point is Non-Reference, End Point "
                                           "is Reference!") +
                         CRLF + "Start Again.");
                st_.profileMode = ProfileMode::pickStart;
                statusbarHint->setText("Click Start Point of current Profile.");
            } else {
                st_.profileEndIndex = i;
                statusbarHint->setText("Displaying Profile(s).");
                make_track_profile(reference, param);
                enable_view_items();
            }
        }
        imageMap()->update();
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("show_edit_delete_record ERROR!") + CRLF + message_of(e));
    }
}

// ---------------------------------------------------------------- Markers

void TrakoraWindow::set_markers_shown(bool shown)
{
    st_.markers.show(shown);
    const bool any = !st_.markers.empty();
    menuClearMarkers->setEnabled(any);
    menuEditMarkers->setEnabled(any);
    menuShowMarkers->setEnabled(any);
    menuShowMarkers->setText(st_.markers.shown() ? "Hide Markers" : "Show Markers");
}

void TrakoraWindow::markers_changed(bool redraw)
{
    set_markers_shown(!st_.markers.empty());
    if (redraw) draw_map(mtUSERREFRESHMAP);
}

void TrakoraWindow::add_markers_command()
{
    st_.profileMode = ProfileMode::none;
    HighlightState h;
    h.markDataFormat = st_.primaryFormat;
    h.markParamName = st_.plotParamLabel;
    h.markUnitsText = unit_word(st_.plotParamUnits);
    h.markerCount = static_cast<std::int32_t>(st_.markers.size());
    h.editedRecCount = st_.originals.active_count();
    RecordEditorWindow* editor = open_editor();
    const std::int32_t editorRecord = editor->isVisible() ? st_.hitIndex : 0;
    const AddMarkersAnswer a = dialogs_.add_markers(h, editorRecord);
    if (a == AddMarkersAnswer::Cancel) return;
    if (a == AddMarkersAnswer::Clear || h.markerCount == -1) {
        clear_markers(st_);
        markers_changed(true);
        return;
    }
    mark_by_criteria(st_, h, st_.plotParamCode);
    markers_changed(true);
}

void TrakoraWindow::mark_point_command()
{
    st_.profileMode = ProfileMode::none;
    RecordEditorWindow* editor = open_editor();
    if (!editor->isVisible() || editor->session().reference) return;
    const std::int32_t i = editor->session().recIndex;
    if (!mark_record(st_, i)) return;
    const TplotValues7788& r = numbered(st_.primaryRecs, i);
    draw_sounding_pointer(r.x, r.y, "marker", st_.plot.pixelSize);
    set_markers_shown(true);
    imageMap()->update();
}

void TrakoraWindow::mark_edited_command()
{
    st_.profileMode = ProfileMode::none;
    mark_edited(st_);
    markers_changed(true);
}

void TrakoraWindow::mark_deleted_command()
{
    st_.profileMode = ProfileMode::none;
    mark_deleted(st_);
    markers_changed(true);
}

void TrakoraWindow::clear_markers_command()
{
    st_.profileMode = ProfileMode::none;
    clear_markers(st_);
    markers_changed(st_.primaryFormat != dfNONE);
}

void TrakoraWindow::edit_markers_command()
{
    st_.profileMode = ProfileMode::none;
    MarkerListState list = marker_list_of(st_);
    if (!dialogs_.edit_markers(list) || list.removedCount == 0) return;
    take_marker_list(st_, list);
    markers_changed(true);
}

void TrakoraWindow::show_markers_command()
{
    st_.profileMode = ProfileMode::none;
    if (menuShowMarkers->text().contains("Hide")) {
        st_.markers.set_shown(false);
        menuShowMarkers->setText("Show Markers");
        draw_map(mtUSERREFRESHMAP);
        return;
    }
    markers_changed(!st_.markers.empty());
}

// ---------------------------------------------------------------- View

void TrakoraWindow::info_command()
{
    if (st_.primaryFormat == dfNONE) return;
    info_box(plotted_data_info(st_, MapWindow::state().mapLimits));
}

void TrakoraWindow::profile_command()
{
    if (profile_.profileSeriesIndex >= 8) {
        info_box("Sorry, Only 9 Track Profiles allowed. Close Profile Window for more Profiles.");
        return;
    }
    if (!has_value_field(st_.plotParamCode)) {
        info_box("Sorry, " + st_.plotParamLabel + " has no values to profile.");
        return;
    }
    define_button_up();
    st_.polygons.entry = PolygonEntry::idle;
    MapWindow::disable_view_items();
    MapWindow::state().zoomBoxArmed = MapWindow::state().movePlotArmed = false;
    menuProfileTrk->setEnabled(false);
    sbuttonProfileTrk->setEnabled(false);
    st_.profileMode = ProfileMode::pickStart;
    statusbarHint->setText("Click Start Point of current Profile.");
    sbuttonMarkPt->setEnabled(false);
    imageMap()->unsetCursor();
}

void TrakoraWindow::make_track_profile(bool reference, TdataType param)
{
    std::vector<std::int32_t> path;
    const ProfileData p = track_profile(st_, reference, param, st_.profileStartIndex, st_.profileEndIndex,
                                        MapWindow::state().mapLimits.zero360, &path);
    const TrackRecords& recs = reference ? st_.referenceRecs : st_.primaryRecs;
    Canvas& c = image_canvas();
    c.pen = Pen{3, PenStyle::Solid, PenMode::Copy, reference ? rgb_colour(0, 128, 0) : clRed};
    c.brush.style = BrushStyle::Clear;
    const MapState& map = MapWindow::state();
    for (std::size_t k = 0; k < path.size(); ++k) {
        const TplotValues7788& r = numbered(recs, path[k]);
        const int x = map.lon_to_x(r.lon), y = map.lat_to_y(r.lat);
        if (k == 0) c.move_to(x, y);
        else
            c.line_to(x, y);
    }
    imageMap()->update();
    const int series = profile_.profileSeriesIndex;
    profile_.profileX = p.profileX;
    profile_.profileY = p.profileY;
    profile_.profilePointCount = p.profilePointCount;
    profile_.profileName = p.profileName;
    profile_.profileStartRec = p.profileStartRec;
    profile_.profileEndRec = p.profileEndRec;
    profile_.profileSeriesIndex = series;
    TFormTrackProfiles& profiles = profile_window();
    if (profiles.isVisible()) profiles.activateWindow();
    else
        profiles.show();
    profiles.make_a_profile();
    statusbarHint->setText("Click Profile Start Point to add Profile, or Close Profile Window");
    st_.profileMode = ProfileMode::pickStart;
}

void TrakoraWindow::histogram_command(bool fromUser)
{
    if (fromUser && histogram_visible()) {
        histogram_->hide();
        menuHistoVal->setChecked(false);
        sbuttonHistoVal->setChecked(false);
        return;
    }
    histo_ = track_histogram(st_);
    TFormHistoVal& histogram = histogram_window();
    histogram.make_histogram();
    if (!histogram.isVisible()) histogram.show();
    menuHistoVal->setChecked(true);
    sbuttonHistoVal->setChecked(true);
}

void TrakoraWindow::move_plot_command()
{
    define_button_up();
    st_.polygons.entry = PolygonEntry::idle;
}

}  // namespace marvik::trakora
