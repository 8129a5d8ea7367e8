/*
 * Runs polygon selection, profiles, the histogram and the markers: a button, menu item or map
 * event calls an engine function on the shared BathyraState, and the controls are then set from
 * the state or from the result it returns. Polygon and marker commands share the map with record
 * editing, so they first settle or disarm what is pending there and afterwards bring the editing
 * widgets along through edit_. The tool windows are made on first use around data members of this
 * object, which are filled before a window shows them. File opening, file closing and plot passes
 * set which controls are enabled.
 */
#include "programs/bathyra/window/map_selection_widgets.h"

#include "foundation/gui/screen_fit.h"
#include "foundation/prompts.h"
#include "mapwindow/tools/chart_loader.h"
#include "mapwindow/view/map_window.h"
#include "programs/bathyra/engine/read/format_kinds.h"
#include "programs/bathyra/window/map_edit_widgets.h"
#include "programs/bathyra/engine/edit/click_tools.h"
#include "programs/bathyra/engine/edit/polygons.h"
#include "programs/bathyra/engine/plot/profiles.h"
#include "programs/bathyra/engine/edit/record_edit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace marvik::bathyra {

namespace {

const char* const activateHint = "Activate Polygon Mode";
const char* const deactivateHint = "De-activate Polygon Mode";

}  // namespace

MapSelectionWidgets::MapSelectionWidgets(MapWindow& window, BathyraState& state, MapEditWidgets& edit,
                                         MapProgramWindow* program)
    : window_(window), program_(program), st_(state), edit_(edit)
{
    // The default way to run a dialog; as a replaceable function, it lets the owner run dialogs
    // differently. Only Accepted counts as yes.
    runDialog = [](QDialog& d) { return d.exec() == QDialog::Accepted; };

    // Speed buttons, after the base window's own.
    QWidget* panel = window_.speed_button_panel();
    // Null if the panel has some other kind of layout; the buttons are then still made but not
    // placed in a row.
    auto* row = qobject_cast<QHBoxLayout*>(panel->layout());
    auto button = [&](QToolButton*& b, const char* name, const char* text, const char* hint, bool toggle,
                      std::function<void(bool)> run) {
        b = new QToolButton(panel);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(toggle);
        b->setEnabled(false);
        // For a toggle button, down is the state after the click, so handlers see what the user
        // asked for; for the others it is false.
        QObject::connect(b, &QToolButton::clicked, b, [run](bool down) { run(down); });
        // Inserts before the row's last item, which stays last, so the buttons keep the order of
        // the calls. In a row of 6 items the first goes to index 5 and the next to index 6.
        if (row) row->insertWidget(row->count() - 1, b);
    };
    button(sbuttonPolyDefine, "sbuttonPolyDefine", "Polygon", activateHint, true,
           [this](bool down) { polygon_button_clicked(down); });
    button(sbuttonPolyUndo, "sbuttonPolyUndo", "Undo Poly", "Undo Last Polygon", false,
           [this](bool) { undo_last_polygon_clicked(); });
    button(sbuttonPolyClearAll, "sbuttonPolyClearAll", "Clear Polys", "Clear All Polygons", false,
           [this](bool) { clear_all_polygons_clicked(); });
    button(sbuttonMarkPt, "sbuttonMarkPt", "Mark", "Mark Labled Point", false, [this](bool) { mark_labeled_point(); });
    button(sbuttonProfileTrk, "sbuttonProfileTrk", "Profile", "View Profile(s) of Trackline or Gridded Data", false,
           [this](bool) { profile_command(); });
    // The toggle's own state is ignored: histogram_command decides by whether the window is
    // visible and then sets the button to match.
    button(sbuttonHistoVal, "sbuttonHistoVal", "Histogram", "View Histogram of Plotted Data", true,
           [this](bool) { histogram_command(true); });

    // View menu items.
    QMenu* menuView = window_.menu(MapMenu::View);
    menuView->addSeparator();
    menuHistoVal = menuView->addAction("Histogram of Plotted Data", [this] { histogram_command(true); });
    menuHistoVal->setCheckable(true);
    menuProfileTrk = menuView->addAction("Profile(s) of Track/Grid Data", [this] { profile_command(); });
    menuHistoVal->setEnabled(false);
    menuProfileTrk->setEnabled(false);

    // The Markers menu, before Options.
    menuMarkers = new QMenu("&Markers", &window_);
    window_.insert_menu(menuMarkers, MapMenu::Options);
    menuAddMarkers = menuMarkers->addAction("Add Marker(s)", [this] { add_markers(); });
    menuDeleteMarkers = menuMarkers->addAction("Clear All Markers", [this] { clear_markers(); });
    menuEditMarkers = menuMarkers->addAction("Edit Markers", [this] { edit_markers(); });
    menuDeleteMarkedRecs = menuMarkers->addAction("Delete Marked Recs", [this] { delete_marked_records(); });
    menuShowMarkers = menuMarkers->addAction("Show Markers", [this] { show_or_hide_markers(); });
    for (QAction* a : menuMarkers->actions()) a->setEnabled(false);

    // Moving the plot ends polygon mode.
    auto movePlot = [this] {
        st_.polygons.leave_entry();
        // setChecked does not emit clicked, so this does not run polygon_button_clicked and its
        // settling of edits.
        sbuttonPolyDefine->setChecked(false);
        sbuttonPolyDefine->setToolTip(activateHint);
        sync();
    };
    window_.after_move_plot(sbuttonPolyDefine, movePlot);

    // The mark button follows the point label, which the editing widgets keep.
    edit_.synced = [this] { sbuttonMarkPt->setEnabled(st_.edit.label().markPoint); };
}

// This body runs before the data members are destroyed, so the windows go while their data still
// exists. A window that was never asked for is null, which delete ignores.
MapSelectionWidgets::~MapSelectionWidgets()
{
    // The windows see this object's data; they go with it.
    delete histogram_;
    delete profiles_;
    delete dialogHighlightWhat_;
    delete dialogEditMarkers_;
}

TFormHistoVal& MapSelectionWidgets::histogram_window()
{
    // The window keeps working on histogramData itself, so later calls refill that member and do
    // not make a new window.
    if (!histogram_) histogram_ = chart_windows().histogram(histogramData, &window_);
    return *histogram_;
}

TFormTrackProfiles& MapSelectionWidgets::profiles_window()
{
    if (!profiles_) profiles_ = chart_windows().profiles(profileData, program_, &window_);
    return *profiles_;
}

TdialogHighlightWhat& MapSelectionWidgets::highlight_dialog()
{
    if (!dialogHighlightWhat_) dialogHighlightWhat_ = new TdialogHighlightWhat(highlightState, &window_);
    return *dialogHighlightWhat_;
}

TdialogEditMarkers& MapSelectionWidgets::edit_markers_dialog()
{
    if (!dialogEditMarkers_) dialogEditMarkers_ = new TdialogEditMarkers(markerList, &window_);
    return *dialogEditMarkers_;
}

// Asks without making the window, so a window never opened counts as not visible.
bool MapSelectionWidgets::histogram_visible() const { return histogram_ && histogram_->isVisible(); }

bool MapSelectionWidgets::profiles_visible() const { return profiles_ && profiles_->isVisible(); }

void MapSelectionWidgets::hide_tool_windows()
{
    if (histogram_) histogram_->hide();
    if (profiles_) profiles_->hide();
}

bool MapSelectionWidgets::redraw(TuserMapType reason) { return redrawMap ? redrawMap(reason) : false; }

void MapSelectionWidgets::screen_changed() { window_.imageMap()->update(); }

// Depends on the order of the PolygonEntry values: armed and whatever follows it count as polygon
// mode, so a new value must be placed with care.
bool MapSelectionWidgets::polygon_mode() const { return st_.polygons.entry() >= PolygonEntry::armed; }

void MapSelectionWidgets::sync()
{
    const bool fileOpen = st_.polygons.entry() != PolygonEntry::noFile;
    sbuttonPolyDefine->setEnabled(fileOpen);
    sbuttonPolyDefine->setChecked(polygon_mode());
    // Also puts the button right after a refused click, since Qt has already flipped it by the
    // time the handler runs.
    sbuttonPolyDefine->setToolTip(polygon_mode() ? deactivateHint : activateHint);
    sbuttonMarkPt->setEnabled(st_.edit.label().markPoint);
}

// ---------------------------------------------------------------- polygons

void MapSelectionWidgets::settle_pending_edit()
{
    // Comes first so that an unfinished record edit is not left open while the selection changes.
    // The distance tool is looked up before toggling, because a bare toggle would switch measuring
    // on when it was off.
    edit_.editor().settle_record_change();
    // Measuring distances ends.
    if (window_.state().tools.find<DistanceTool>()) window_.view().toggle_distance();
    window_.sync_view_items();
}

void MapSelectionWidgets::apply_polygon_menu()
{
    // The speed buttons and the right-click items take their state from this one result, so they
    // cannot disagree.
    const PolygonMenu m = polygon_menu(st_);
    sbuttonPolyUndo->setEnabled(m.undoButton);
    sbuttonPolyClearAll->setEnabled(m.clearButton);
    edit_.apply_polygon_menu(m);
}

void MapSelectionWidgets::set_profile_items(bool enabled)
{
    // This item's enabled state also serves as a flag: profile_command turns it off while points
    // are picked, and profile_window_closed reads it.
    menuProfileTrk->setEnabled(enabled);
    sbuttonProfileTrk->setEnabled(enabled);
}

void MapSelectionWidgets::polygon_button_clicked(bool down)
{
    settle_pending_edit();
    if (down) {
        // When the editor refuses the mode, sync lets the button come back up and the profile
        // items stay as they were.
        if (!edit_.editor().selection_mode_entered()) {
            sync();
            return;
        }
        set_profile_items(false);
        apply_polygon_menu();
    } else {
        // A refusal to leave works the other way round: the button goes down again and the mode
        // stays on.
        if (!polygon_mode_off(st_)) {
            sync();
            return;
        }
        polygon_mode_off_items();
    }
    sync();
    edit_.sync();
}

void MapSelectionWidgets::polygon_mode_off_items()
{
    edit_.editor().selection_mode_left();
    // Profiles come back only if all_kept holds for the plotted records, the same test file_opened
    // uses.
    set_profile_items(st_.plotted.all_kept());
}

void MapSelectionWidgets::undo_last_polygon_clicked()
{
    settle_pending_edit();
    // The menu is worked out after the undo, so that the Undo and Clear buttons reflect the
    // polygons that are left.
    undo_last_polygon(st_);
    apply_polygon_menu();
    window_.enable_view_items();
    redraw(mtUSERREFRESHMAP);
    sync();
}

void MapSelectionWidgets::clear_all_polygons_clicked()
{
    settle_pending_edit();
    clear_all_polygons(st_);
    window_.enable_view_items();
    // The polygon button comes up, as a click on it would.
    polygon_mode_off_items();
    apply_polygon_menu();
    redraw(mtUSERREFRESHMAP);
    sync();
    edit_.sync();
}

bool MapSelectionWidgets::map_left_down(int x, int y, MouseButton button)
{
    const MapState& map = window_.state();
    // A press the view tools already hold is left alone. False hands the event on to the next
    // controller; true ends it here.
    if (button != MouseButton::Left || map.tools.view_has_press()) return false;
    const std::int32_t lat = map.y_to_lat(y), lon = map.x_to_lon(x);
    // The vertex is passed both in pixels, for drawing and closeness, and as a position on the
    // map.
    switch (polygon_vertex(st_, x, y, lat, lon, map.mapLimits.zero360, &window_.image_canvas())) {
    case VertexResult::FirstVertex:
        screen_changed();
        // View commands stay off while a polygon is under way; Restarted below, or a redraw that
        // loses the polygon, turns them on again.
        window_.disable_view_items();
        apply_polygon_menu();
        return true;
    case VertexResult::Added: screen_changed(); return true;
    // A refused vertex still uses up the press, or the click would go on to identify a record.
    case VertexResult::Refused: return true;
    case VertexResult::Restarted: window_.enable_view_items(); return true;
    default: return false;  // a plain click, or a vertex too close to take
    }
}

void MapSelectionWidgets::map_mouse_move(int x, int y)
{
    // Repaints only if the rubber band changed, since this runs for each mouse move.
    if (polygon_rubber_band(st_, x, y, window_.image_canvas())) screen_changed();
}

void MapSelectionWidgets::map_double_click()
{
    if (!polygon_double_click(st_, &window_.image_canvas())) return;
    screen_changed();
    apply_polygon_menu();
}

void MapSelectionWidgets::save_polygons() { save_polygons_command(st_); }

void MapSelectionWidgets::draw_overlays()
{
    Canvas& c = window_.image_canvas();
    // Without an open file draw_polygons is not called at all. A true result means that a
    // half-drawn polygon was lost.
    if (st_.polygons.entry() != PolygonEntry::noFile && draw_polygons(st_, window_.state(), c)) {
        // The polygon being drawn went with the old picture.
        window_.enable_view_items();
        apply_polygon_menu();
    }
    // Markers come after the polygons and so lie on top of them.
    if (st_.markerDisplay.shown()) draw_markers(st_, window_.state(), c);
    screen_changed();
    sync();
}

// ---------------------------------------------------------------- profiles

void MapSelectionWidgets::profile_command()
{
    // If the editor does not start picking, nothing here changes.
    if (!edit_.editor().profile_started(profileData)) return;
    window_.disable_view_items();
    window_.state().tools.drop_view_click();
    set_profile_items(false);
    sync();
    edit_.sync();
    // Must follow edit_.sync, which can itself set the hand cursor.
    window_.imageMap()->unsetCursor();
}

void MapSelectionWidgets::accept_profile_point()
{
    const ProfilePickResult r = edit_.editor().pick_profile_point();
    // Any result other than NotPicking and Made, such as a pick that does not complete the path,
    // only refreshes the editing widgets.
    if (r.pick == ProfilePick::NotPicking) return;
    if (r.pick == ProfilePick::Made) {
        // Turning the items on marks picking as finished, so closing the profile window later is
        // not taken for a broken-off pick.
        set_profile_items(true);
        window_.enable_view_items();
        draw_profile_path(st_, r.path, profileData, window_.image_canvas());
        screen_changed();
        // Runs before make_a_profile, because the window works on this same profileData.
        profile_points(st_, r.path, window_.state().mapLimits.zero360, profileData);
        TFormTrackProfiles& profiles = profiles_window();
        show_tool_window(&profiles, &window_);
        profiles.raise();
        profiles.activateWindow();
        profiles.make_a_profile();
    }
    edit_.sync();
}

void MapSelectionWidgets::end_profile_picking()
{
    // Picking stops first; the items then follow the plotted records and are not simply switched
    // on.
    st_.profile.stop();
    set_profile_items(st_.plotted.all_kept());
}

void MapSelectionWidgets::profile_window_closed()
{
    // A disabled item means that a new profile was being picked when the window closed, so the
    // pick is dropped and the view commands return.
    if (!menuProfileTrk->isEnabled()) {
        window_.enable_view_items();
        st_.profile.stop();
    }
    set_profile_items(true);
    // The profile path was drawn straight onto the picture and draw_overlays does not repeat it,
    // so a fresh picture is needed.
    redraw(mtUSERREFRESHMAP);
}

// ---------------------------------------------------------------- histogram

void MapSelectionWidgets::histogram_command(bool fromUser)
{
    // Only a user's command toggles. With fromUser false, a visible histogram is filled again and
    // stays open.
    if (fromUser && histogram_visible()) {
        hide_histogram_window();
        return;
    }
    show_histogram_window(false);
}

void MapSelectionWidgets::show_histogram_window(bool focus)
{
    // The data is refilled on each showing, before the window is fetched and drawn, so the
    // histogram matches the current plot.
    fill_histogram(st_, histogramData);
    TFormHistoVal& histogram = histogram_window();
    histogram.make_histogram();
    show_tool_window(&histogram, &window_);
    // Set explicitly because a click has flipped only the control that was used; the menu item and
    // the button must agree.
    menuHistoVal->setChecked(true);
    sbuttonHistoVal->setChecked(true);
    if (focus) {
        histogram.raise();
        histogram.activateWindow();
    }
}

void MapSelectionWidgets::hide_histogram_window()
{
    if (histogram_) histogram_->hide();
    menuHistoVal->setChecked(false);
    sbuttonHistoVal->setChecked(false);
}

void MapSelectionWidgets::show_histogram(bool show)
{
    if (show) show_histogram_window(true);
    else if (histogram_visible())
        hide_histogram_window();
}

// ---------------------------------------------------------------- plot and file

void MapSelectionWidgets::after_plot(const PlotOutcome& outcome)
{
    // A pass that set no status leaves the profile items as they were.
    if (outcome.statusSet) set_profile_items(outcome.identifyEnabled);
    // An empty result means that the pass has nothing to say about markers, so their menu stays
    // unchanged.
    if (auto m = marker_menu_after_pass(outcome.markers, st_.data.format)) apply_marker_menu(*m);
    sync();
}

void MapSelectionWidgets::file_opened()
{
    menuHistoVal->setEnabled(true);
    menuHistoVal->setChecked(false);
    sbuttonHistoVal->setEnabled(true);
    sbuttonHistoVal->setChecked(false);
    set_profile_items(st_.plotted.all_kept());
    menuAddMarkers->setEnabled(true);
    // Markers must be both on display and present: shown() with an empty list gives the default
    // menu. For shape formats one of the items stays off.
    if (st_.markerDisplay.shown() && !st_.markers.empty())
        apply_marker_menu(MarkerMenu{true, true, !is_shape_format(st_.data.format), true, true});
    else
        apply_marker_menu(MarkerMenu{});
    apply_polygon_menu();
    sync();
}

void MapSelectionWidgets::file_saved()
{
    // Acts only if the save left no markers; otherwise their menu is still right.
    if (st_.markers.empty()) apply_marker_menu(MarkerMenu{});
}

void MapSelectionWidgets::file_closed()
{
    if (histogram_visible()) hide_histogram_window();
    // Closed before the profile items are switched off, because profile_window_closed turns them
    // on if the close leads there.
    if (profiles_visible()) profiles_->close();
    menuHistoVal->setEnabled(false);
    sbuttonHistoVal->setEnabled(false);
    set_profile_items(false);
    menuAddMarkers->setEnabled(false);
    apply_marker_menu(MarkerMenu{});
    sbuttonPolyUndo->setEnabled(false);
    sbuttonPolyClearAll->setEnabled(false);
    // Comes before sync, which reads the label state for the mark button. polygons.entry is not
    // changed in this method, yet sync decides by it whether the polygon button stays enabled.
    st_.edit.file_closed();
    sync();
}

// ---------------------------------------------------------------- markers

void MapSelectionWidgets::apply_marker_menu(const MarkerMenu& m)
{
    menuDeleteMarkers->setEnabled(m.clearItem);
    menuEditMarkers->setEnabled(m.editItem);
    menuDeleteMarkedRecs->setEnabled(m.deleteMarkedItem);
    menuShowMarkers->setEnabled(m.showItem);
    // The caption doubles as the command's state: show_or_hide_markers reads it to choose, so
    // changing the wording here changes what the item does.
    menuShowMarkers->setText(m.hideCaption ? "Hide Markers" : "Show Markers");
}

void MapSelectionWidgets::apply(const MarkerCommandResult& r)
{
    // A command that returns no menu leaves the items alone. The redraw comes before both syncs,
    // so they show the state after the new plot pass.
    if (r.menu) apply_marker_menu(*r.menu);
    if (r.redraw) redraw(mtUSERREFRESHMAP);
    sync();
    edit_.sync();
}

// What every marker command does first: no record placement or seeding, no
// profile picking.
static void marker_command_start(BathyraState& st, MapToolSlot& tools, MapSelectionWidgets& w)
{
    disarm_clicks(tools);
    // Guarded, because end_profile_picking also resets the profile items, which should not change
    // when no pick is running.
    if (st.profile.picking()) w.end_profile_picking();
}

void MapSelectionWidgets::add_markers()
{
    marker_command_start(st_, window_.state().tools, *this);
    // Fills highlightState before the dialog is made or shown, since the dialog is built around
    // it.
    preset_add_markers(st_, highlightState);
    const EditState& e = st_.edit;
    // stored guards the numbered call below: the identified index must belong to a stored record
    // before it is looked up.
    if (e.label().visible && st_.plotted.stored(e.identified())) {
        HighlightEdits edits = highlight_dialog().edits();
        preset_from_label(edits, st_.plotted.numbered(e.identified()).numread);
        highlight_dialog().set_edits(edits);
    }
    const bool accepted = runDialog(highlight_dialog());
    // Called after Cancel as well, with accepted false, so the engine decides what a cancelled
    // dialog leaves behind.
    apply(take_add_markers(st_, highlightState, accepted));
}

void MapSelectionWidgets::mark_labeled_point()
{
    marker_command_start(st_, window_.state().tools, *this);
    const std::int32_t i = st_.edit.identified();
    // With no stored record under the label nothing is marked, though pending clicks and picking
    // have already ended.
    if (!st_.plotted.stored(i)) return;
    // The namespace is written out because this method has the same name and would hide the engine
    // function.
    MarkerCommandResult r = bathyra::mark_labeled_point(st_, st_.plotted.numbered(i), &window_.image_canvas());
    screen_changed();
    apply(r);
}

void MapSelectionWidgets::edit_markers()
{
    marker_command_start(st_, window_.state().tools, *this);
    // The dialog edits this separate list. Cancel returns before take_edited_markers, so the
    // plotter's own markers stay as they were.
    markerList = markers_for_editing(st_);
    if (!runDialog(edit_markers_dialog())) return;
    apply(take_edited_markers(st_, markerList));
}

void MapSelectionWidgets::clear_markers()
{
    marker_command_start(st_, window_.state().tools, *this);
    apply(clear_all_markers(st_));
}

void MapSelectionWidgets::delete_marked_records()
{
    marker_command_start(st_, window_.state().tools, *this);
    // The question goes through the editing widgets' option dialog, where -1 stands for Cancel.
    apply(bathyra::delete_marked_records(st_, [this](const std::string& note, const std::vector<std::string>& items) {
        return edit_.choose_option(note, items, "h_bqedit");
    }));
}

void MapSelectionWidgets::show_or_hide_markers()
{
    marker_command_start(st_, window_.state().tools, *this);
    // Goes by the caption that apply_marker_menu last set, so the command does what the item says.
    apply(menuShowMarkers->text().contains("Hide") ? hide_markers(st_) : show_markers(st_));
}

}  // namespace marvik::bathyra
