/*
 * Runs the plotter's main window: menu, button and mouse commands change the session, and draw_map
 * then rebuilds the picture from it. A redraw scans the view, settles the plot options, paints
 * coastline and data, adds polygons and markers on top, and brings menus, histogram and editors
 * into line. draw_map answers false when no new picture came about, and several callers hold back
 * their menu changes until it is true. The histogram, profile and options windows are built at
 * first use, so their pointers may be null. close_file takes a plotted file down again.
 */
#include "programs/trakora/trakora_window.h"

#include "foundation/gui/form_progress.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/screen_fit.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/system.h"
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
#include "programs/trakora/engine/track_views.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace marvik::trakora {

namespace {

// Pairs of caption and pattern, separated by bars.
const char* const dataFilter = "Data Files (*.m77t;*.m88t)|*.m77t;*.m88t|All Files (*.*)|*.*";

}  // namespace

// ---------------------------------------------------------------- creation

TrakoraWindow::TrakoraWindow(TrakoraDialogs& dialogs, const std::vector<std::string>& args, QWidget* parent)
    : MapWindow(SizeBehaviour::B, parent), dialogs_(dialogs)
{
    setObjectName("formMvMapX");
    register_program_window(this);
    legend_ = new TformLegend(this);
    legend_->openHelpPage = [this](const std::string& keyword) { dialogs_.show_help_page(keyword); };
    keep_map_clear_of(legend_);
    // Picking a profile and entering a polygon take the map's tool slot like
    // the view's tools.
    st_.profile.use_tools(&MapWindow::state().tools);
    st_.polygons.use_tools(&MapWindow::state().tools);
    build_commands();

    // run keeps an error raised by a press from reaching the event loop.
    onMouseDown = [this](int x, int y, MouseButton b) { run("Map", [&] { map_mouse_down(x, y, b); }); };
    onMouseMove = [this](int x, int y) { map_mouse_move(x, y); };
    onDoubleClick = [this] { map_double_click(); };
    helpShortcut_ = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpShortcut_, &QShortcut::activated, this, [this] { dialogs_.show_help_page(helpKeyword); });
    helpContentsRunner = [this] { dialogs_.show_help_page("cont_tk"); };
    aboutRunner = [this] {
        dialogs_.show_about("About MARVIK-NG Trakora", "MARVIK-NG Trakora",
                            "MARVIK Version " + suite_version(suite_settings().suiteIni.get()),
                            "Trakora Version " + get_file_version_str("", "%d.%d.%d.%d"));
    };

    // The create handler of the plotter.
    show_decimal_degrees();
    closed_menus();
    auto take = [](const std::string& name, std::string& into) {
        into = name;
        if (const std::string note = unopened_input_note(name); !note.empty()) plain_box(note);
    };
    // The first argument is the data file, the second the reference file; both names are kept here
    // and opened after the first show.
    if (!args.empty()) take(args[0], cmdLineDataFile_);
    if (args.size() >= 2) take(args[1], cmdLineReferenceFile_);
}

TrakoraWindow::~TrakoraWindow() { closing_ = true; }

TdialogPlotOptions& TrakoraWindow::plot_options_dialog()
{
    if (!plotDialog_) {
        plotDialog_ = new TdialogPlotOptions(session_.plotOptions, legend_, "h_bqopt", this);
        // plotDialog_ is already set, so these nested calls return it at once instead of building
        // a second dialog.
        plot_options_dialog().labelRange->setText("Range:");
        plot_options_dialog().chkbxFeatures->setText("Plot No-Data Values");
    }
    return *plotDialog_;
}

TFormHistoVal& TrakoraWindow::histogram_window()
{
    if (!histogram_) histogram_ = chart_windows().histogram(session_.histogram, this);
    return *histogram_;
}

TFormTrackProfiles& TrakoraWindow::profile_window()
{
    if (!profiles_) profiles_ = chart_windows().profiles(session_.profileData, this, this);
    return *profiles_;
}

bool TrakoraWindow::histogram_visible() const { return histogram_ && histogram_->isVisible(); }

bool TrakoraWindow::profiles_visible() const { return profiles_ && profiles_->isVisible(); }

// Turns an exception from the command into a beep and an error box headed by `what`. The override
// cursor is taken off first, because paint_map may have thrown between setting and restoring it.
// The caller is not told of the failure, so draw_map keeps its own drawn flag.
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
    // Show events repeat, for instance after the window was hidden; the set-up below runs once.
    if (shown_) return;
    shown_ = true;
    MapWindow::state().mapBackColor = rgb_colour(255, 255, 192);  // $C0FFFF
    set_program_help(suite_settings().helpFolder, "tk");
    setWindowTitle("MARVIK Trakora");
    // The timer lets the show event finish first, so the dialogs of the opening come over a window
    // already shown.
    if (!cmdLineDataFile_.empty()) QTimer::singleShot(0, this, [this] { open_command_line_files(); });
}

void TrakoraWindow::open_command_line_files()
{
    if (cmdLineDataFile_.empty()) return;
    const std::string path = cmdLineDataFile_;
    // Cleared before opening, so that another call finds nothing to do.
    cmdLineDataFile_.clear();
    run("Data Plot", [&] { open_command(path); });
}

// ---------------------------------------------------------------- File

std::string TrakoraWindow::choose_data_file(const char* caption)
{
    FileChoice c;
    c.caption = caption;
    c.folder = openFolder_;
    c.filter = dataFilter;
    return prompts().choose_open_file(c);
}

// A given path skips the question; an empty answer is a cancelled choice and ends the command.
void TrakoraWindow::open_command(const std::string& given)
{
    imageMap()->unsetCursor();
    MapWindow::state().tools.drop_view_click();
    const std::string path = given.empty() ? choose_data_file("Open Data to Plot") : given;
    if (path.empty()) return;
    openFolder_ = extract_dir(path);
    try {
        reset_polygon_buttons();
        menuClearMarkers->setEnabled(false);
        menuEditMarkers->setEnabled(false);
        menuShowMarkers->setEnabled(false);
        menuShowMarkers->setText("Show Markers");
        bool opened = false;
        {
            // The braces end the job before the parameter chooser can open.
            FormProgress::Job job(job_progress(), "Reading.  Please Wait.");
            opened = session_.open_primary(path, &job.progress());
        }
        if (!opened) return;
        // The view and the original limits both start at the data's bounds, before the draw that
        // scans the view.
        MapWindow::state().mapLimits = st_.dataLimits;
        MapWindow::state().origLimits = st_.dataLimits;
        choose_geo_parameter(false);
        // false also covers a cancelled options dialog, where the file has been closed already, so
        // the menus must not be opened.
        if (!draw_map(mtUSEROPENFILE)) return;
        opened_menus();
        if (!cmdLineReferenceFile_.empty()) {
            const std::string ref = cmdLineReferenceFile_;
            // Used once: a file opened later by hand does not bring this reference with it.
            cmdLineReferenceFile_.clear();
            open_reference_command(ref);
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
    reset_polygon_buttons();
    bool opened = false;
    {
        FormProgress::Job job(job_progress(), "Reading.  Please Wait.");
        opened = session_.open_reference(path, &job.progress());
    }
    if (!opened) return;
    choose_geo_parameter(true);
    // The menus change only once the reference is accepted and drawn; the caption then offers the
    // opposite step, hiding it.
    if (!session_.accept_reference(path) || !draw_map(mtUSERREFRESHMAP)) return;
    menuOpenRef->setEnabled(false);
    menuCloseRef->setEnabled(true);
    menuShowHideRef->setEnabled(true);
    menuShowHideRef->setText("Hide Reference Data");
}

void TrakoraWindow::close_reference_command()
{
    session_.close_reference();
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
    // toggle_reference answers whether the reference is now shown, and the caption offers the
    // opposite.
    menuShowHideRef->setText(session_.toggle_reference() ? "Hide Reference Data" : "Show Reference Data");
    if (draw_map(mtUSERREFRESHMAP)) define_button_up();
    else
        error_box("Program ERROR, draw_map Fail!");
}

void TrakoraWindow::refresh_command()
{
    if (!session_.may_refresh()) return;
    if (profiles_visible() && !sbuttonProfileTrk->isEnabled()) {
        menuProfileTrk->setEnabled(true);
        sbuttonProfileTrk->setEnabled(true);
        enable_view_items();
    }
    draw_map(mtUSERREFRESHMAP);
    end_distance();
}

// The only false answer comes when unsaved changes were not settled, and then nothing has been
// closed. save_command and settle_plot_options pass false to skip that question.
bool TrakoraWindow::close_file(bool askUnsaved)
{
    if (askUnsaved) {
        FormProgress::Job job(job_progress(), "Saving.  Please Wait.");
        if (!session_.settle_unsaved_changes(&job.progress())) return false;
    }
    if (sbuttonPolyDefine->isChecked()) {
        enable_view_items();
        define_button_up();
    }
    legend_->hide();
    // closing_ is raised only while the editors close; the window itself goes on and may open
    // another file.
    closing_ = true;
    close_editors();
    closing_ = false;
    if (histogram_) histogram_->hide();
    if (profiles_) profiles_->hide();
    coastlines().hide_bounds_list();
    MapWindow::clear_map();
    reset_polygon_buttons();
    // The session lets the file go before closed_menus sets the menus for having none.
    session_.forget_file();
    closed_menus();
    // The caption named the file and its parameter; no file, no name.
    setWindowTitle("MARVIK Trakora");
    MapWindow::disable_view_items();
    clear_status();
    return true;
}

void TrakoraWindow::close_command()
{
    imageMap()->unsetCursor();
    close_file(true);
}

// A successful save closes the file without asking again, since its changes are already written; a
// failed one leaves it open.
void TrakoraWindow::save_command()
{
    {
        FormProgress::Job job(job_progress(), "Saving.  Please Wait.");
        if (!session_.save(&job.progress())) return;
    }
    menuSaveFileChanges->setEnabled(false);
    close_file(false);
}

// One progress form is made at first use and shared by the reading and saving jobs.
FormProgress& TrakoraWindow::job_progress()
{
    if (!jobProgress_) jobProgress_ = std::make_unique<FormProgress>(this, "MARVIK Trakora");
    return *jobProgress_;
}

// With no file loaded there is nothing to ask. A refusal in close_file keeps the window open by
// ignoring the event.
void TrakoraWindow::closeEvent(QCloseEvent* e)
{
    if (st_.primary.format != dfNONE && !close_file(true)) {
        e->ignore();
        return;
    }
    closing_ = true;
    // The casts give the list one type; the histogram and profile windows may never have been
    // built, hence the null test.
    for (QWidget* w :
         {static_cast<QWidget*>(legend_), static_cast<QWidget*>(histogram_), static_cast<QWidget*>(profiles_)})
        if (w) w->hide();
    MapWindow::closeEvent(e);
}

// ---------------------------------------------------------------- parameter

void TrakoraWindow::choose_geo_parameter(bool reference)
{
    const ParameterQuestion q = parameter_question(st_, reference);
    if (!q.ask) return;
    ParameterChoice choice;
    const bool chosen = dialogs_.choose_parameter(q.mag88, q.flags, q.caption, choice);
    // Cancel is passed on too: the session decides what an unmade choice means.
    session_.take_parameter(reference, chosen, choice);
}

// ---------------------------------------------------------------- drawing

void TrakoraWindow::prepare_plot_options()
{
    session_.fresh_plot_range();
    // legend_ outlives a file, so a width set for long ids has to go back before the new scheme is
    // known.
    legend_->legendWidth = plainLegendWidth;
    TdialogPlotOptions& d = plot_options_dialog();
    d.labelRange->setText(qs(st_.primary.baseName));
    d.labelMinValue->setVisible(true);
    d.labelMaxValue->setVisible(true);
    d.labelUnits->setVisible(false);
    d.chkbxFeatures->setText("Plot No-Data Values");
    d.chkbxFeatures->setEnabled(true);
    if (session_.fresh_plot_scheme()) {
        const QFontMetrics fm(legend_->font());
        // The callback measures a label in the legend's font, so id_legend_width needs no widget.
        legend_->legendWidth = id_legend_width(session_.plotOptions.idLabels,
                                               [&fm](const std::string& id) { return fm.horizontalAdvance(qs(id)); });
    }
    d.set_defaults();
    legend_->setWindowTitle(qs(strip_extension(st_.primary.fileName)));
}

// drawn turns true only at the end of either path, so an exception, a refused view or cancelled
// options all give false. An empty map counts as drawn.
bool TrakoraWindow::draw_map(TuserMapType reason)
{
    bool drawn = false;
    run("Plot Map", [&] {
        coastlines().resolve_for_view();
        if (st_.primary.format == dfNONE) {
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
    // Stands outside run, so the widget is repainted after a failure as well.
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

// plot_options_steps says which steps a reason needs. Their order matters: fresh defaults come
// first, then the contours, and only then are the settings taken or shown to the user.
bool TrakoraWindow::settle_plot_options(TuserMapType reason)
{
    const PlotOptionsSteps steps = plot_options_steps(reason);
    if (steps.fresh) prepare_plot_options();
    if (steps.recontour) {
        session_.view_plot_range();
        plot_options_dialog().set_contours();
    }
    if (steps.takeAtOnce) session_.take_plot_settings();
    if (steps.showLegend) legend_->show();
    if (!steps.ask) return true;
    if (!dialogs_.show_plot_options(plot_options_dialog())) {
        beep();
        setWindowTitle(qs(session_.options_cancelled_caption()));
        close_file(false);
        // Tells draw_map that the file is closed and there is nothing to paint.
        return false;
    }
    session_.take_plot_settings(true);
    return true;
}

// Paints from back to front: coastline, data, imported bounds, then polygons and markers after
// draw_map_finish. The wait cursor is lifted before the overlays; if painting throws, run lifts
// it.
void TrakoraWindow::paint_map()
{
    MapState& map = MapWindow::state();
    setWindowTitle(qs(session_.plotted_caption()));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    draw_map_setup();
    coastlines().draw_coastline();
    st_.picture_started();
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
    if (coastlines().draw_import_bounds()) {
        // The highlight goes over the bounds, so it is drawn after them.
        coastlines().draw_hilited_bounds();
        coastlines().show_bounds_list();
    } else {
        coastlines().hide_bounds_list();
    }
}

void TrakoraWindow::after_map_drawn()
{
    if (st_.plot.showHisto) {
        histogram_command(false);
    } else if (histogram_visible()) {
        hide_histogram();
    }
    point_editors_at_their_records();
    sync_save_item();
    // Only hidden, not destroyed: the next profile uses the same window again.
    if (profiles_) profiles_->hide();
    menuProfileTrk->setEnabled(true);
    sbuttonProfileTrk->setEnabled(true);
    define_button_up();
    enable_view_items();
    set_hint(qs(plotted_status(st_)));
}

void TrakoraWindow::draw_overlays()
{
    MapState& map = MapWindow::state();
    if (map.locateActive) locate_position(LocateCaller::ProgramWindow);
    if (!st_.polygons.empty()) draw_polygons(st_, map, image_canvas());
    // The callback lends the engine the window's pointer drawing at the plot's pixel size.
    if (st_.markers.shown())
        draw_markers(st_, map, [this](int x, int y) { draw_sounding_pointer(x, y, "marker", st_.plot.pixelSize); });
}

void TrakoraWindow::hilite_imported_polyshapes(const std::vector<int>& polyshapes)
{
    for (int g : polyshapes) coastlines().hilite_imported_polyshape(g);
}

void TrakoraWindow::enable_view_items() { MapWindow::enable_view_items(); }

// Ends a pick still waiting and gives back the commands that profile_command disabled.
void TrakoraWindow::profile_window_closed()
{
    session_.stop_profile_pick();
    menuProfileTrk->setEnabled(true);
    sbuttonProfileTrk->setEnabled(true);
    enable_view_items();
    if (st_.primary.format != dfNONE) draw_map(mtUSERREFRESHMAP);
}

// ---------------------------------------------------------------- Options

void TrakoraWindow::plot_options_command() { draw_map(mtUSERPLOTOPTIONS); }

void TrakoraWindow::choose_parameter_command()
{
    imageMap()->unsetCursor();
    choose_geo_parameter(false);
    if (st_.referenceLoaded) choose_geo_parameter(true);
    // Markers may hold values of the parameter that was chosen when they were set, so they do not
    // outlive the change.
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
    session_.set_units(units, text);
    // Units are passed to the session without a file too; only the redraw needs one.
    if (st_.primary.format != dfNONE) draw_map(mtUSERREFRESHMAP);
}

void TrakoraWindow::quality_control_command()
{
    imageMap()->unsetCursor();
    session_.prepare_quality_control(MapWindow::state().mapLimits);
    if (!dialogs_.quality_control(session_.qc)) return;
    session_.take_qc_results();
    // Old markers go before the run, which may set its own.
    clear_markers_command();
    // This local run hides the member function run for the rest of the method.
    const QcOutcome run = quality_control_outcome(st_,
                                                  session_.run_quality_control(MapWindow::state().mapLimits.zero360));
    if (!run.ran) return;
    sync_save_item();
    if (run.showMarkers) {
        // Switched on first, because draw_overlays leaves out markers that are not shown; the
        // report waits until they are on the map.
        set_markers_shown(true);
        draw_map(mtUSERREFRESHMAP);
    }
    if (!run.report.empty()) info_box(run.report);
}

void TrakoraWindow::correct_depths_command()
{
    imageMap()->unsetCursor();
    if (!correct_depths_carter(st_, carter_tables_folder(carterFolder, suite_settings().softwareFolder))) return;
    // Disabled after a success, so the same depths are not corrected twice.
    menuCorrectDepths->setEnabled(false);
    sync_save_item();
}

// ---------------------------------------------------------------- polygons

void TrakoraWindow::poly_define_command(bool down)
{
    end_distance();
    sbuttonPolyDefine->setChecked(down);
    if (down) {
        sbuttonPolyDefine->setToolTip("Drawing a Polygon (Click to Cancel)");
        session_.arm_polygon();
        set_hint(" Click each pt of Polygon. Double-Click last pt (do not repeat 1st pt). Right Click for "
                 "Polygon options.");
        menuProfileTrk->setEnabled(false);
        sbuttonProfileTrk->setEnabled(false);
        for (QToolButton* b : {sbuttonPolyUndo, sbuttonPolyClearAll, sbuttonPolyDelete}) b->setEnabled(false);
        // The view's own commands are off while vertices are clicked, until the polygon is closed
        // or cancelled.
        MapWindow::disable_view_items();
        return;
    }
    const bool dropped = session_.cancel_polygon();
    define_button_up();
    // A polygon already started has left lines on the image that need a redraw to go, and the
    // redraw enables the view items itself.
    if (dropped) draw_map(mtUSERREFRESHMAP);
    else
        enable_view_items();
}

void TrakoraWindow::poly_undo_command()
{
    if (session_.undo_last_polygon()) reset_polygon_buttons();
    define_button_up();
    draw_map(mtUSERREFRESHMAP);
}

void TrakoraWindow::poly_clear_all_command()
{
    clear_polygons(st_);
    reset_polygon_buttons();
    draw_map(mtUSERREFRESHMAP);
}

// Down deletes the records inside the polygons, up brings them back; the button's tip names the
// next step.
void TrakoraWindow::poly_delete_command(bool down)
{
    sbuttonPolyDelete->setChecked(down);
    sbuttonPolyDelete->setToolTip(down ? "Un-Delete Recs in Polygon(s)" : deleteHint);
    apply_polygons(st_, down);
    draw_map(mtUSERREFRESHMAP);
}

// ---------------------------------------------------------------- map mouse

void TrakoraWindow::draw_vertex_circle(int x, int y)
{
    Canvas& c = image_canvas();
    c.pen = Pen{1, PenStyle::Solid, PenMode::Invert, clBlack};
    c.brush.style = BrushStyle::Clear;
    // The box reaches 5 pixels each way: a click at x 100 gives a circle from 95 to 105.
    c.ellipse(x - 5, y - 5, x + 5, y + 5);
}

void TrakoraWindow::map_mouse_down(int x, int y, MouseButton button)
{
    MapState& map = MapWindow::state();
    // A press Move Plot did not take (a middle one) gives it up.
    if (map.tools.current_as<MovePlotTool>()) map.tools.drop();
    // A press belongs first to the view's own tools, and without a file there is nothing to pick.
    if (button != MouseButton::Left || map.tools.view_has_press() || st_.primary.format == dfNONE) return;
    // A vertex is kept in the view's own numbering (past 180 in a 0..360
    // view, and past the edge for a click in the margin), so the polygon
    // holds the area drawn on the map.
    const TlatlonPoint here{map.y_to_lat(y), map.x_to_lon_raw(x)};
    switch (session_.polygon_click(here, map.mapLimits.zero360)) {
    case PolygonClick::started:
        // Kept for the closing line; the fall-through also makes this the last vertex.
        polyFirstX_ = x;
        polyFirstY_ = y;
        [[fallthrough]];
    case PolygonClick::added:
        // The rubber line starts with no length at the new vertex.
        polyLastX_ = rubberX_ = x;
        polyLastY_ = rubberY_ = y;
        draw_vertex_circle(x, y);
        imageMap()->update();
        return;
    case PolygonClick::closed: {
        Canvas& c = image_canvas();
        c.pen = Pen{1, PenStyle::Solid, PenMode::Copy, clBlack};
        c.move_to(x, y);
        c.line_to(polyFirstX_, polyFirstY_);
        draw_vertex_circle(x, y);
        define_button_up();
        for (QToolButton* b : {sbuttonPolyUndo, sbuttonPolyClearAll, sbuttonPolyDelete}) b->setEnabled(true);
        draw_map(mtUSERREFRESHMAP);
        return;
    }
    default: break;
    }
    // Reached when the click was not taken for a polygon; while a distance is being measured no
    // editor is opened.
    if (!map.tools.find<DistanceTool>()) show_edit_delete_record(x, y);
}

void TrakoraWindow::map_mouse_move(int x, int y)
{
    if (st_.polygons.entry() != PolygonEntry::drawing) return;
    Canvas& c = image_canvas();
    // Drawing a line twice with an inverting pen gives the old pixels back: the first line wipes
    // out the former rubber line, the second draws the new one. rubberX_ and rubberY_ must hold
    // the end last drawn, or a stray line stays on the map.
    c.pen = Pen{1, PenStyle::Solid, PenMode::Invert, clBlack};
    c.move_to(polyLastX_, polyLastY_);
    c.line_to(rubberX_, rubberY_);
    c.move_to(polyLastX_, polyLastY_);
    c.line_to(x, y);
    rubberX_ = x;
    rubberY_ = y;
    imageMap()->update();
}

void TrakoraWindow::map_double_click() { session_.polygon_double_click(); }

// ---------------------------------------------------------------- View

void TrakoraWindow::info_command()
{
    if (st_.primary.format == dfNONE) return;
    info_box(plotted_data_info(st_, MapWindow::state().mapLimits));
}

// Puts the map into picking a start point, with the profile and view commands off until a redraw
// or the closing of the profile window gives them back.
void TrakoraWindow::profile_command()
{
    if (!session_.may_start_profile()) return;
    define_button_up();
    session_.start_profile();
    MapWindow::disable_view_items();
    MapWindow::state().tools.drop_view_click();
    menuProfileTrk->setEnabled(false);
    sbuttonProfileTrk->setEnabled(false);
    set_hint("Click Start Point of current Profile.");
    sbuttonMarkPt->setEnabled(false);
    imageMap()->unsetCursor();
}

void TrakoraWindow::make_track_profile(bool reference, TdataType param)
{
    // The session makes the profile before the window, built on session_.profileData, is told to
    // show it.
    session_.make_profile(reference, param, MapWindow::state(), image_canvas());
    imageMap()->update();
    TFormTrackProfiles& profiles = profile_window();
    if (profiles.isVisible()) profiles.activateWindow();
    else
        show_tool_window(&profiles, this);
    profiles.make_a_profile();
    set_hint("Click Profile Start Point to add Profile, or Close Profile Window");
}

// From the user it is a toggle; a redraw passes false and gets a fresh histogram even when one is
// showing.
void TrakoraWindow::histogram_command(bool fromUser)
{
    if (fromUser && histogram_visible()) return hide_histogram();
    session_.make_histogram();
    TFormHistoVal& histogram = histogram_window();
    histogram.make_histogram();
    show_tool_window(&histogram, this);
    menuHistoVal->setChecked(true);
    sbuttonHistoVal->setChecked(true);
}

// histogram_ must exist here, so the calls test histogram_visible first.
void TrakoraWindow::hide_histogram()
{
    histogram_->hide();
    menuHistoVal->setChecked(false);
    sbuttonHistoVal->setChecked(false);
}

// Moving the plot and entering a polygon both use the map's clicks, so an entry under way is
// stopped.
void TrakoraWindow::move_plot_command()
{
    define_button_up();
    session_.stop_polygon_entry();
}

}  // namespace marvik::trakora
