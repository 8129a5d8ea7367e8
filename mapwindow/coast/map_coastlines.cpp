/*
 * Connects a map window's coastline and boundary commands to the layers they change and to the
 * steps that paint them. A menu command writes the chosen source into the window's MapState and
 * into layers_, sets the check marks from that state and asks the program window to redraw. When
 * drawing, the source is resolved to files for the view and then painted through a
 * CanvasCoastPainter, while imported boundaries are grouped before their outlines and list are
 * shown. The list window and the two dialogs are created on first request and then kept.
 */
#include "mapwindow/coast/map_coastlines.h"

#include "foundation/gui/screen_fit.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "formats/coast/ascii_coast.h"
#include "formats/shapefile/shape_reader.h"
#include "mapwindow/coast/bounds_list.h"
#include "mapwindow/coast/coast_dialogs.h"
#include "mapwindow/view/map_window.h"

namespace marvik {

namespace {

FileChoice open_choice(const char* caption, const char* filter)
{
    FileChoice fc;
    fc.caption = caption;
    fc.filter = filter;
    return fc;
}

}  // namespace

MapCoastlines::MapCoastlines(MapWindow& window) : w_(window)
{
    load_coast_folders(layers_);
    // These handlers capture this object, so it must stay alive for as long as the window can call
    // them.
    w_.coastlinesHandler = [this](CoastMenuItem item) { coastlines_click(item); };
    w_.closeLayers = [this] { close_layers(); };
    w_.importBoundsHandler = [this] { import_bounds_click(); };
}

// Defined here because the header only forward-declares the list window and the dialogs, and
// unique_ptr needs their complete types to delete them.
MapCoastlines::~MapCoastlines() = default;

TFormBoundsList& MapCoastlines::bounds_list()
{
    if (!boundsList_) boundsList_ = std::make_unique<TFormBoundsList>(&w_);
    return *boundsList_;
}

void MapCoastlines::show_bounds_list()
{
    TFormBoundsList& list = bounds_list();
    if (list.isMinimized()) list.showNormal();
    else
        show_tool_window(&list, &w_);
}

void MapCoastlines::hide_bounds_list()
{
    if (boundsList_ && boundsList_->isVisible()) boundsList_->hide();
}

TdialogChooseCoast& MapCoastlines::suite_dialog()
{
    if (!suiteDialog_) suiteDialog_ = std::make_unique<TdialogChooseCoast>(layers_.suite, layers_.hooks, &w_);
    // The dialog is built once but holds a reference to layers_.suite, so writing the present
    // limits and frame size there on each call keeps its suggestion in step with the map.
    layers_.suite.coastPickLimits = w_.state().mapLimits;
    layers_.suite.coastPickWidth = w_.frameGeometry().width();
    layers_.suite.coastPickHeight = w_.frameGeometry().height();
    return *suiteDialog_;
}

TdialogChooseCoastGSHHS& MapCoastlines::gshhs_dialog()
{
    if (!gshhsDialog_) gshhsDialog_ = std::make_unique<TdialogChooseCoastGSHHS>(layers_.gshhs, layers_.hooks, &w_);
    layers_.gshhs.gshhsPickLimits = w_.state().mapLimits;
    layers_.gshhs.gshhsPickWidth = w_.frameGeometry().width();
    layers_.gshhs.gshhsPickHeight = w_.frameGeometry().height();
    return *gshhsDialog_;
}

// ---------------------------------------------------------------- Coastlines menu

void MapCoastlines::sync_source_checks() { w_.show_coast_source(w_.state().coastType); }

bool MapCoastlines::choose_suite_default()
{
    SuiteCoastChoice& c = layers_.suite;
    // get_default_coast receives only the choice and the hooks, so the view and the window size
    // have to be in the choice before the call.
    c.coastPickLimits = w_.state().mapLimits;
    c.coastPickWidth = w_.frameGeometry().width();
    c.coastPickHeight = w_.frameGeometry().height();
    if (!get_default_coast(c, layers_.hooks)) return false;
    // The map state changes only after a successful pick; a failed one leaves the earlier source
    // and its files in place.
    MapState& s = w_.state();
    s.coastType = 4;
    s.coastFileList = {c.coastPickFile};
    layers_.coastFile = c.coastPickFile;
    layers_.coastResolution = c.coastPickDivisor;
    return true;
}

bool MapCoastlines::choose_gshhs_default()
{
    GshhsChoice& c = layers_.gshhs;
    c.gshhsPickLimits = w_.state().mapLimits;
    c.gshhsPickWidth = w_.frameGeometry().width();
    c.gshhsPickHeight = w_.frameGeometry().height();
    if (!get_default_gshhs_coast(c, layers_.hooks)) return false;
    MapState& s = w_.state();
    // A successful call may still pick nothing. Type 0 then ends the current source and empties
    // its file list, and the false result makes coastlines_click skip the redraw.
    if (c.gshhsPickType == 0) {
        s.coastType = 0;
        s.coastFileList.clear();
        sync_source_checks();
        return false;
    }
    s.coastType = 5;
    s.coastFileList = c.gshhsPickFiles;
    layers_.coastResolution = c.gshhsPickRes;
    return true;
}

void MapCoastlines::coastlines_click(CoastMenuItem item)
{
    MapState& s = w_.state();
    bool go = true;
    switch (item) {
    case CoastMenuItem::Marvik: go = choose_suite_default(); break;
    case CoastMenuItem::Gshhs: go = choose_gshhs_default(); break;
    case CoastMenuItem::ImportAscii: {
        const std::string file = prompts().choose_open_file(
            open_choice("Import ASCII Coastline (GMT ASCII, ArcInfo Ungenerate, Matlab, Splus, Mapgen)",
                        "ASCII Coast File (*.dat *.gen)"));
        if (file.empty()) {
            go = false;
            break;
        }
        layers_.coastFile = file;
        s.coastFileList = {file};
        // No format is examined at this point, so the same undetected type is stored whichever of
        // the listed formats the file has.
        s.coastType = asciiUndetected;
        break;
    }
    case CoastMenuItem::ImportShp: {
        const std::vector<std::string> files = prompts().choose_open_files(
            open_choice("Import Coastline File(s) (as shapefile(s))", "Shape Files (*.shp)"));
        if (files.empty()) {
            go = false;
            break;
        }
        if (!recognise_shapefile(files.front())) {
            plain_box("Imported Shapefile Coastlines must be Shapefile (*.shp)");
            go = false;
            break;
        }
        s.coastFileList = files;
        layers_.coastFile = files.front();
        s.coastType = 10;
        break;
    }
    case CoastMenuItem::None: s.coastType = 0; break;
    // This case changes no source: coastType stays as it is and go stays true, so the current
    // coastline is redrawn with the new setting.
    case CoastMenuItem::ExcludeWdb2:
        // The item has toggled its own check mark.
        set_exclude_wdb2(layers_.gshhs, w_.wdb2_excluded());
        break;
    }
    // A stopped command leaves the source, and its check mark, as they were.
    sync_source_checks();
    if (go) redraw_after_coast_click();
}

void MapCoastlines::redraw_after_coast_click()
{
    if (w_.state().lastDrawnStyle == lsNONE) return;
    MapProgramWindow* program = w_.program_window();
    if (!program || !program->draw_map(mtUSERCOASTCLICK)) info_box("re-draw_map Failed");
    // A source ended while drawing (a shapefile of the wrong type) shows "None".
    sync_source_checks();
}

// ---------------------------------------------------------------- Import Boundaries

void MapCoastlines::import_bounds_click()
{
    BoundsLayer& b = layers_.bounds;
    const bool drawn = w_.state().lastDrawnStyle != lsNONE;
    // The menu item works as a switch: with boundaries loaded, a click removes them, hides the
    // list and refreshes a drawn map without opening a file prompt.
    if (b.imported) {
        close_bounds(b);
        w_.show_bounds_imported(false);
        hide_bounds_list();
        if (drawn && w_.program_window()) w_.program_window()->draw_map(mtUSERREFRESHMAP);
        return;
    }
    // The mark is cleared first and set again only after import_bounds_file succeeds, so a
    // cancelled prompt, a rejected file or a failed import returns with it off.
    w_.show_bounds_imported(false);
    const std::string file = prompts().choose_open_file(
        open_choice("Import Polygon Shapefile for Plotting Boundaries", "Shape File (*.shp)"));
    if (file.empty()) return;
    if (!recognise_shapefile(file)) {
        plain_box("Imported Boundaries must be in a Shapefile (*.shp)");
        return;
    }
    if (!import_bounds_file(b, file)) return;
    w_.show_bounds_imported(true);
    bounds_list().set_field_header(b.header);
    if (drawn && w_.program_window()) w_.program_window()->draw_map(mtUSERREFRESHMAP);
}

// ---------------------------------------------------------------- drawing steps

void MapCoastlines::resolve_for_view()
{
    resolve_coast_for_view(w_.state(), layers_, w_.frameGeometry().width(), w_.frameGeometry().height());
}

void MapCoastlines::draw_coastline()
{
    CanvasCoastPainter painter(w_.bitmap(), w_.state());
    // Without the namespace qualifier the name would resolve to this member function, which takes
    // no arguments.
    marvik::draw_coastline(w_.state(), layers_, painter);
}

bool MapCoastlines::draw_import_bounds()
{
    bool shown = false;
    try {
        shown = build_bounds_groups(layers_.bounds, w_.state().mapLimits);
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("draw_import_bounds ") + message_of(e));
        // After an exception shown is still false, and any partly built result is dropped so that
        // later steps do not draw or list it.
        layers_.bounds.groups.clear();
        layers_.bounds.lines.clear();
    }
    if (shown) {
        bounds_list().set_program_window(w_.program_window());
        bounds_list().fill(layers_.bounds.lines);
    }
    return shown;
}

void MapCoastlines::draw_hilited_bounds()
{
    CanvasCoastPainter painter(w_.bitmap(), w_.state());
    try {
        marvik::draw_hilited_bounds(layers_.bounds, w_.state().boundsColor, w_.state().mapLimits, painter);
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("draw_hilited_bounds ") + message_of(e));
    }
}

void MapCoastlines::draw_bounds_layer()
{
    if (!layers_.bounds.imported) return;
    // The groups must be rebuilt before the outlines, because draw_hilited_bounds works from the
    // same layers_.bounds that this call fills for the current view.
    if (draw_import_bounds()) {
        draw_hilited_bounds();
        show_bounds_list();
    } else {
        hide_bounds_list();
    }
}

void MapCoastlines::hilite_imported_polyshape(int group)
{
    // Paints on the image canvas instead of the bitmap used by the drawing steps, so the change
    // appears without running draw_map.
    CanvasCoastPainter painter(w_.image_canvas(), w_.state());
    try {
        marvik::hilite_imported_polyshape(layers_.bounds, group, w_.state().mapLimits, painter);
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("hilite_imported_polyshape ") + message_of(e));
    }
    if (w_.imageMap()) w_.imageMap()->update();
}

void MapCoastlines::close_layers()
{
    close_bounds(layers_.bounds);
    if (boundsList_) boundsList_->close_from_program();
}

}  // namespace marvik
