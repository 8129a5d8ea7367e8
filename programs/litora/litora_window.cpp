#include "programs/litora/litora_window.h"

#include "foundation/gui/form_progress.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/standard_dialogs.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/system.h"
#include "mapwindow/coast/coast_dialogs.h"
#include "mapwindow/coast/map_coastlines.h"
#include "mapwindow/dialogs/nav_warning_dialog.h"
#include "programs/litora/engine/save_coast.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>

namespace marvik::litora {

namespace {

// The hourglass for the length of a redraw, back to normal on every way out.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

std::string name_without_folder_and_extension(const std::string& path) { return strip_extension(path); }

bool is_text_format(TdataFormat f) { return f != dfSHPT_ARC; }

}  // namespace

LitoraWindow::LitoraWindow(const std::vector<std::string>& params, QWidget* parent)
    : MapWindow(SizeBehaviour::A, parent)
{
    register_program_window(this);
    // The about box and the format dialog are made on first use and live
    // for the run. The help windows are the program's.
    build_litora_ui();
    s_.take_command_line(params);
    apply_command_line();

    suiteCoastRunner = [this] { return coastlines().suite_dialog().exec() == QDialog::Accepted; };
    gshhsCoastRunner = [this] { return coastlines().gshhs_dialog().exec() == QDialog::Accepted; };
    formatRunner = [this] { return format_dialog().exec() == QDialog::Accepted; };
    warningRunner = [this](bool& keepWarning) {
        TdialogWarning& d = warning_dialog();
        d.state().warningKind = 0;
        d.CheckBoxContinueWarning->setChecked(false);
        if (d.exec() != QDialog::Accepted) return false;
        keepWarning = !d.state().navigationWarningOff;
        return true;
    };
    helpPageRunner = [](const std::string& keyword) {
        if (TFormMarvikHelp* help = program_help_window()) help->show_help_item(keyword);
    };
    // The about box of the run, captioned for Litora as of its first show.
    aboutRunner = [this] { about_box().exec(); };
}

LitoraWindow::~LitoraWindow() = default;

TaboutboxMARVIK& LitoraWindow::about_box()
{
    if (!aboutBox_) {
        aboutBox_ = std::make_unique<TaboutboxMARVIK>(this);
        if (firstShowDone_) caption_about_box();
    }
    return *aboutBox_;
}

void LitoraWindow::caption_about_box()
{
    aboutBox_->setWindowTitle("About MARVIK Litora");
    aboutBox_->labelProgramName->setText("MARVIK Litora");
    aboutBox_->labelVersion->setText(qs(aboutVersion_));
}

void LitoraWindow::build_litora_ui()
{
    setWindowTitle("MARVIK Litora");

    QMenu* menuFile = menu(MapMenu::File);
    QWidget* panelSpeedButtons = speed_button_panel();
    menuFile->menuAction()->setVisible(true);
    menuPlot = menuFile->addAction("&Plot", [this] { plot_command(); });
    menuFile->addSeparator();
    menuSaveAs = menuFile->addAction("&Save As...", [this] { save_as_command(); });
    menuFile->addSeparator();
    menuExit = menuFile->addAction("E&xit", [this] { exit_command(); });
    menu(MapMenu::Options)->menuAction()->setVisible(false);
    name_help_items("Litora &Help", "&About Litora", QKeySequence());

    auto* row = static_cast<QHBoxLayout*>(panelSpeedButtons->layout());
    auto button = [&](int at, const char* name, const char* text, const char* hint, void (LitoraWindow::*run)()) {
        auto* b = new QToolButton(panelSpeedButtons);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setFixedSize(QSize(25 + 20, 25));
        connect(b, &QToolButton::clicked, this, [this, run] { (this->*run)(); });
        row->insertWidget(at, b);
        return b;
    };
    sbuttonPlot = button(0, "sbuttonPlot", "Plot", "Plot Coast", &LitoraWindow::plot_command);
    sbuttonSaveAs = button(1, "sbuttonSaveAs", "Save", "Save Coastline File", &LitoraWindow::save_as_command);
    row->insertSpacing(2, 12);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] {
        if (helpPageRunner) helpPageRunner(helpKeyword);
    });
}

void LitoraWindow::apply_command_line()
{
    const LitoraCommandLine& c = s_.cmd;
    if (!c.used()) return;
    if (c.areaRead) {
        state().worldLimits = c.area;
        state().mapLimits = c.area;
    }
    if (!c.error.empty()) error_box(c.error);
}

TdialogChooseFormat& LitoraWindow::format_dialog()
{
    if (!formatDialog_) formatDialog_ = std::make_unique<TdialogChooseFormat>(s_.format, this);
    return *formatDialog_;
}

TdialogWarning& LitoraWindow::warning_dialog()
{
    if (!warningDialog_) warningDialog_ = std::make_unique<TdialogWarning>(this);
    return *warningDialog_;
}

// ---------------------------------------------------------------- show

void LitoraWindow::showEvent(QShowEvent* e)
{
    MapWindow::showEvent(e);
    // What follows is set up once per run, however often the window shows.
    if (!e->spontaneous() && !firstShowDone_) {
        firstShowDone_ = true;
        first_show_setup();
    }
}

void LitoraWindow::first_show_setup()
{
    const SuiteSettings& st = suite_settings();
    aboutVersion_ = "Version " + (st.suiteIni ? st.suiteIni->read_string("General", "VERSION", "?") : std::string("?"));
    if (aboutBox_) caption_about_box();

    // Litora's own pages: contents cont_lt.htm, index index_lt.htm, home
    // h_lt.htm, and the tip h_lt.rtf until a dialog asks for its own.
    const std::string folder = st.helpFolder;
    set_program_help(folder, "lt");
    if (HelpPagesState* help = program_help_pages()) help->currentPage = "h_lt";
    if (HelpTipState* t = program_help_tip_state()) {
        t->tipKeyword = "h_lt";
        t->tipFileName = "h_lt.rtf";
        t->tipPath = folder + t->tipFileName;
    }

    state().mapBackColor = rgb_colour(0xC0, 0xFF, 0xFF);  // pale cyan margins
    setWindowTitle("MARVIK Litora");
    sbuttonSaveAs->setEnabled(false);
    menuSaveAs->setEnabled(false);
    // The chooser divides the map's span by this before it proposes a
    // resolution: a divisor of 2 proposes the detail of an area half as wide.
    if (s_.cmd.divisor > 1) coastlines().layers().gshhs.gshhsSpanDivisor = s_.cmd.divisor;
}

// ---------------------------------------------------------------- redraw

bool LitoraWindow::choose_coast_for_draw()
{
    MapState& st = state();
    CoastLayers& layers = coastlines().layers();
    if (st.coastType >= 1 && st.coastType <= 4) {
        set_hint("Choose MARVIK Coastline and Resolution");
        if (!suiteCoastRunner()) {
            set_hint(" ");
            return false;
        }
        take_suite_pick(st, layers);
    } else if (st.coastType == 5) {
        set_hint("Choose GSHHS Coast Type(s) and Resolution");
        if (!gshhsCoastRunner()) {
            set_hint(" ");
            return false;
        }
        take_gshhs_pick(st, layers);
    }
    return true;
}

bool LitoraWindow::draw_map(TuserMapType)
{
    MapState& st = state();
    if (!st.inSizeMove && !choose_coast_for_draw()) return false;
    set_hint(" ");
    {
        WaitCursor wait;
        draw_map_setup();
        coastlines().draw_coastline();
        if (st.boundsImported) coastlines().draw_bounds_layer();
        draw_map_finish();
        if (st.locateActive) locate_position(LocateCaller::ProgramWindow);
    }
    coastlines().sync_source_checks();
    set_hint(qs(coast_status_text(st.coastType, coastlines().layers().coastResolution)));
    setFocus();
    return true;
}

void LitoraWindow::hilite_imported_polyshapes(const std::vector<int>& polyshapes)
{
    for (int n : polyshapes) coastlines().hilite_imported_polyshape(n);
}

void LitoraWindow::enable_view_items() { MapWindow::enable_view_items(); }

// ---------------------------------------------------------------- File menu

void LitoraWindow::plot_command()
{
    try {
        if (!mapWarningAccepted_) {
            // Accepted with the box left unticked, the warning is not shown
            // again in this run.
            bool keepWarning = false;
            if (!warningRunner || !warningRunner(keepWarning)) return;
            if (!keepWarning) mapWarningAccepted_ = true;
        }
        // The base window's lat/lon entry, run here so that its failures
        // come to this command's error box.
        view().zoom_dialog();
        if (state().lastDrawnStyle != lsNONE) {
            menuSaveAs->setEnabled(true);
            sbuttonSaveAs->setEnabled(true);
            MapWindow::enable_view_items();
        }
        if (s_.take_coast_hint(state().coastType)) plain_box("Choose Coastlines, etc. from \"Coastlines+\" Menu");
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("Plot ERROR\n") + message_of(e));
    }
}

void LitoraWindow::save_as_command()
{
    MapState& st = state();
    s_.preset_format(st.coastType);
    if (!formatRunner || !formatRunner()) return;
    s_.take_format_choice();
    const ExportState& ex = s_.exportState;

    const CoastFormatFile file = coast_format_file(ex.exportFormat);
    FileChoice choice;
    choice.caption = "Save As";
    choice.filter = file.filter;
    choice.overwritePrompt = true;
    if (s_.cmd.used()) {
        choice.folder = s_.cmd.outFolder;
        choice.fileName = s_.cmd.outFile;
    }
    const std::string chosen = prompts().choose_save_file(choice);
    if (chosen.empty()) return;
    const std::string name = save_path_with_extension(chosen, file.extension);
    const std::string shown = name_without_folder_and_extension(name);

    SaveOutcome outcome;
    {
        WaitCursor wait;
        FormProgress::Job job(job_progress(), "Saving.  Please Wait.");
        outcome = save_coast(st, coastlines().layers(), ex, name, ex.exportFormat, &job.progress());
    }
    // A shapefile set of the wrong type has switched the coastline off.
    coastlines().sync_source_checks();
    if (outcome.cancelled) {
        // The user's own choice: no box, the output under way is gone.
        set_hint(qs("Coastline File Save Canceled: " + shown));
    } else if (!outcome.ok) {
        error_box("Coastline File Save Failed:\n" + shown);
    } else if (outcome.files.empty()) {
        // Nothing was there to save: no file was written, and no success is
        // claimed for it.
        const char* why = st.coastType == 0 || st.coastType == 11 ? "Sorry, no coastline is chosen to save."
                                                                  : "Sorry, the map area holds no coastline.";
        warning_box(std::string(why) + "\nNo file written: " + shown);
    } else {
        // The text formats carry longitudes in -180..180 whatever the view;
        // a shapefile keeps the view's frame.
        const bool zero360 = st.mapLimits.zero360 && !is_text_format(ex.exportFormat);
        info_box("Coastline file(s) saved:\n" + shown + "\n" +
                 (zero360 ? "Output is in zero to 360 deg reference" : "Output is in -180 to 180 deg reference"));
    }
}

FormProgress& LitoraWindow::job_progress()
{
    if (!jobProgress_) jobProgress_ = std::make_unique<FormProgress>(this, "MARVIK Litora");
    return *jobProgress_;
}

void LitoraWindow::exit_command()
{
    close();
    QApplication::quit();
}

}  // namespace marvik::litora
