// The main window's record editors, the record a click identifies (shown
// in the editor of the file's format, or taken as a profile point) and the
// Markers commands.
#include "programs/trakora/trakora_window.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/screen_fit.h"
#include "mapwindow/tools/colour_legend.h"
#include "programs/trakora/engine/record_fields.h"
#include "programs/trakora/engine/track_markers.h"
#include "programs/trakora/engine/track_values.h"
#include "programs/trakora/record_editor_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace marvik::trakora {

// Connects one lazily made editor window per record format to the map. A click passes from
// show_edit_delete_record, which finds the record's index, to identify_record, which loads the
// editor and draws the pointer; mark_point_command later marks whichever record that editor then
// holds, so the editor's session is the state they share. Bulk marker changes go through session_
// and then markers_changed, which brings the menus and, where asked, the map up to date.
RecordEditorWindow& TrakoraWindow::editor(bool mag88)
{
    // A reference to the member pointer, so the window made below is stored in editor88_ or
    // editor77_ and found again on the next call.
    RecordEditorWindow*& e = mag88 ? editor88_ : editor77_;
    if (!e) {
        e = new RecordEditorWindow(st_, mag88, this);
        e->redrawMap = [this] { draw_map(mtUSERREFRESHMAP); };
        e->changesChanged = [this] { sync_save_item(); };
        // The pointer is copied into the callback, which lets editor_closed read the session of
        // the very editor that closed.
        e->closed = [this, made = e] { editor_closed(made); };
    }
    return *e;
}

void TrakoraWindow::editor_closed(RecordEditorWindow* e)
{
    // Without an editor there is no session to read, and without an open primary file or while the
    // main window closes nothing is drawn. The record is forgotten and the button disabled in all
    // these cases.
    if (e && !closing_ && st_.primary.format != dfNONE) {
        const TplotData7788& r = e->session().current;
        draw_sounding_pointer(r.x, r.y, "mark", st_.plot.pixelSize);
    }
    session_.forget_identified();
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

void TrakoraWindow::point_editors_at_their_records()
{
    // A hidden editor is passed over; a visible one whose record can no longer be found is hidden.
    for (RecordEditorWindow* e : {editor77_, editor88_}) {
        if (!e || !e->isVisible()) continue;
        const TplotValues7788* r = editor_record(st_, e->session());
        if (!r) {
            e->hide();
            continue;
        }
        // The position is stored before drawing because editor_closed and identify_record later
        // draw the pointer from session().current.
        e->session().current.x = r->x;
        e->session().current.y = r->y;
        draw_sounding_pointer(r->x, r->y, "mark", st_.plot.pixelSize);
        sbuttonMarkPt->setEnabled(true);
    }
}

// Any format other than dfM88T, dfNONE included, gets the editor77_ window. The editor is made if
// need be but not shown.
RecordEditorWindow* TrakoraWindow::open_editor() { return &editor(st_.primary.format == dfM88T); }

bool TrakoraWindow::show_edit_delete_record(int x, int y)
{
    bool reference = false;
    // A negative index means no record lies under the point; otherwise reference says which of the
    // two files the index belongs to.
    const std::int32_t i = session_.record_under(x, y, reference);
    if (i < 0) return false;
    identify_record(i, reference);
    return true;
}

void TrakoraWindow::identify_record(std::int32_t i, bool reference)
{
    try {
        session_.record_identified(i);
        const TdataType param = st_.file(reference).paramCode;
        RecordEditorWindow* editor = open_editor();
        const EditorSession session = session_for(st_, i, reference);
        if (param != editor->param_code()) editor->adjust_param_label_fonts(param);
        if (editor->isVisible()) {
            // prev refers into the editor's own session, so the old position has to be used before
            // show_session brings in the new record.
            const TplotData7788& prev = editor->session().current;
            draw_sounding_pointer(prev.x, prev.y, "mark", st_.plot.pixelSize);
        }
        editor->show_session(session);
        // First beside the map, clear of the legend; after that where the
        // user put it.
        show_tool_window(editor, this);
        const TplotData7788& r = session.current;
        draw_sounding_pointer(r.x, r.y, "mark", st_.plot.pixelSize);
        sbuttonMarkPt->setEnabled(true);

        // The hint and the profile are independent results: a pick may give a hint, ask for the
        // profile, do both or neither.
        const ProfilePick pick = session_.pick_profile_point(i, reference, r);
        if (!pick.hint.empty()) set_hint(qs(pick.hint));
        if (pick.makeProfile) {
            make_track_profile(reference, param);
            enable_view_items();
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
    // Showing comes first, since the caption below is worked out from st_ as it then stands. The
    // three menu items depend on whether markers exist, not on whether they are shown.
    st_.markers.show(shown);
    const bool any = !st_.markers.empty();
    menuClearMarkers->setEnabled(any);
    menuEditMarkers->setEnabled(any);
    menuShowMarkers->setEnabled(any);
    menuShowMarkers->setText(show_markers_text(st_));
}

void TrakoraWindow::markers_changed(bool redraw)
{
    // An empty list counts as not shown, so clearing the last marker also disables the menu items.
    set_markers_shown(!st_.markers.empty());
    if (redraw) draw_map(mtUSERREFRESHMAP);
}

void TrakoraWindow::add_markers_command()
{
    HighlightState h = session_.marker_criteria();
    RecordEditorWindow* editor = open_editor();
    const std::int32_t offered = offered_marker_record(st_, editor->isVisible());
    if (session_.take_marker_answer(dialogs_.add_markers(h, offered), h)) markers_changed(true);
}

void TrakoraWindow::mark_point_command()
{
    session_.stop_profile_pick();
    RecordEditorWindow* editor = open_editor();
    // Only a record of the primary file, open in a visible editor, can be marked.
    if (!editor->isVisible() || editor->session().reference) return;
    if (!mark_record(st_, editor->session().recIndex)) return;
    const TplotValues7788* r = editor_record(st_, editor->session());
    // The single new marker is drawn directly, so this command does without the full draw_map the
    // bulk commands ask for.
    draw_sounding_pointer(r->x, r->y, "marker", st_.plot.pixelSize);
    set_markers_shown(true);
    imageMap()->update();
}

void TrakoraWindow::mark_edited_command()
{
    session_.mark_edited();
    markers_changed(true);
}

void TrakoraWindow::mark_deleted_command()
{
    session_.mark_deleted();
    markers_changed(true);
}

void TrakoraWindow::clear_markers_command()
{
    session_.clear_markers();
    // With no file open the menus are still brought up to date, but the map is not redrawn.
    markers_changed(st_.primary.format != dfNONE);
}

void TrakoraWindow::edit_markers_command()
{
    MarkerListState list = session_.marker_list();
    // Cancelling, or accepting without removing a marker, leaves the markers and the map as they
    // were.
    if (!dialogs_.edit_markers(list) || list.removedCount == 0) return;
    session_.take_marker_list(list);
    markers_changed(true);
}

void TrakoraWindow::show_markers_command()
{
    session_.stop_profile_pick();
    // The menu caption serves as the switch: while it contains "Hide" the command hides the
    // markers but keeps them, and otherwise it shows them again.
    if (menuShowMarkers->text().contains("Hide")) {
        st_.markers.set_shown(false);
        menuShowMarkers->setText("Show Markers");
        draw_map(mtUSERREFRESHMAP);
        return;
    }
    markers_changed(!st_.markers.empty());
}

}  // namespace marvik::trakora
