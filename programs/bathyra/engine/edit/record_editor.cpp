#include "programs/bathyra/engine/edit/record_editor.h"
#include "programs/bathyra/engine/edit/editing_refusal.h"

#include "foundation/prompts.h"
#include "mapwindow/core/view/view_commands.h"
#include "programs/bathyra/engine/edit/identify.h"
#include "programs/bathyra/engine/edit/interpolation.h"
#include "programs/bathyra/engine/edit/polygons.h"
#include "programs/bathyra/engine/edit/record_edit.h"

namespace marvik::bathyra {

namespace {

const char* const noFurtherStart =
    "Ctrl-Click on Label to Accept Pt as Start of Profile.   No (further) hidden point(s) here.";
const char* const noFurtherEnd =
    "Ctrl-Click on Label to Accept Pt as End of Profile.   No (further) hidden point(s) here.";
const char* const noFurtherEdit = "Right Click Map to Edit Data Record.  No (further) hidden point(s) here.";

}  // namespace

bool RecordEditor::polygon_mode() const { return st_.polygons.entry >= PolygonEntry::armed; }

void RecordEditor::set_polygon_menu(const PolygonMenu& m)
{
    st_.edit.menu.deleteRec = m.deleteItem;
    st_.edit.menu.undoRec = m.undeleteItem;
    st_.edit.menu.saveChanges = m.saveItem;
}

bool RecordEditor::identify_point(int x, int y, std::string& text)
{
    EditState& e = st_.edit;
    const HitResult h = find_hit(st_, x, y, hit_tolerance(st_.plot.settings.pixelSize), e.revealIndex);
    const std::int32_t before = h.index ? h.hits - 1 : h.hits;
    if (before > 0) {
        if (st_.profile.mode() == ProfileMode::pickStart) e.status = noFurtherStart;
        else if (st_.profile.mode() == ProfileMode::pickEnd)
            e.status = noFurtherEnd;
        else if (!e.seedingArmed)
            e.status = noFurtherEdit;
    }
    if (!h.index) return false;
    text = label_text(st_, st_.plotted.numbered(h.index), host_.carto());
    e.prevIdentIndex = e.identIndex;
    e.identIndex = h.index;
    e.identX = x;
    e.identY = y;
    return true;
}

void RecordEditor::place_label(int x, int y, const std::string& text)
{
    EditState& e = st_.edit;
    e.labelText = text;
    e.labelLeft = x + 5;
    e.labelTop = y - host_.label_height(text) / 2;
}

void RecordEditor::pointer_at_record(std::int32_t index, const char* type)
{
    if (!st_.plotted.stored(index)) return;
    const TplottedRecord& r = st_.plotted.numbered(index);
    host_.draw_pointer(r.x, r.y, type, 1);
}

void RecordEditor::map_click(int x, int y, ClickKeys keys, bool fromLabel)
{
    EditState& e = st_.edit;
    MapState& map = host_.map();
    if (e.menu.saveRec || e.menu.addRec) map.tools.drop_view_click();
    if (map.tools.view_has_press() || map.tools.find<DistanceTool>() || !e.labelEnabled) return;

    if (e.menu.saveRec) {
        if (ask("WAIT! Record was Changed.  Save Changes?", MsgButtons::YesNo) == MsgAnswer::Yes) save_record_changes();
        else
            e.menu.saveRec = false;
    }
    if (e.menu.addRec) {
        if (ask("WAIT! New Record Not Added!  Add the Record?", MsgButtons::YesNo) == MsgAnswer::Yes) add_this_record();
        else
            e.menu.addRec = false;
    }
    if (e.addRecordArmed) {
        place_new_record(x, y);
        return;
    }
    if (e.seedingArmed && keys.ctrl) {
        pick_seed(x, y, keys.alt);
        return;
    }

    e.revealIndex = fromLabel ? e.revealIndex + 1 : 1;
    const bool wasVisible = e.labelVisible;
    std::string text;
    if (!identify_point(x, y, text)) return;
    place_label(x, y, text);
    if (wasVisible) pointer_at_record(e.prevIdentIndex, "mark");
    e.editBoxVisible = false;
    pointer_at_record(e.identIndex, "mark");
    e.labelVisible = true;
    e.markPointEnabled = true;

    if (e.seedingArmed) return;
    const LabelMenu m = menu_for_label(text, st_.data.type);
    e.menu.deleteRec = m.deleteRec;
    e.menu.editRec = m.editRec;
    e.menu.undoRec = m.undoRec;
    e.menu.saveRec = false;
    e.menu.createRec = false;
    e.menu.hideLabel = true;
    if (st_.profile.mode() == ProfileMode::pickStart)
        e.status =
            "Ctrl-Click on Label to Accept Pt as Start of Profile.  (Alt-Click Label to reveal hidden point(s).)";
    else if (st_.profile.mode() == ProfileMode::pickEnd)
        e.status = "Ctrl-Click on Label to Accept Pt as End of Profile.  (Alt-Click Label to reveal hidden point(s).)";
    else
        e.status = "Right Click Map to Edit Data Record.  (Alt-Click Label to reveal hidden point(s).)";
}

void RecordEditor::label_released(ClickKeys keys)
{
    const EditState& e = st_.edit;
    if (keys.alt && !keys.ctrl && !keys.shift) map_click(e.identX, e.identY, keys, true);
    else if (keys.ctrl && !keys.alt && !keys.shift)
        host_.accept_profile_point();
}

void RecordEditor::open_edit_box()
{
    EditState& e = st_.edit;
    const EditText t = record_to_edit_text(st_, host_.map(), e.identIndex, 0, 0);
    e.editText = t.text;
    e.editHint = t.hint;
    e.editBoxVisible = true;
    e.menu.editRec = false;
    e.status = "Change Record Fields, then Right Click Map to Save";
}

void RecordEditor::edit_record()
{
    if (st_.edit.identIndex == 0) return;
    if (st_.editLog.full()) {
        warning_box(std::string("STOP! Maximum number of Edits reached!") + CRLF + "Save Changes to File First");
        return;
    }
    try {
        open_edit_box();
    } catch (const std::exception& ex) {
        error_box(message_of(ex));
    }
}

void RecordEditor::edit_text_changed(const std::string& text)
{
    EditState& e = st_.edit;
    e.editText = text;
    if (e.editBoxVisible && e.labelText.find("Create New Record") == std::string::npos) e.menu.saveRec = true;
}

bool RecordEditor::save_record_changes()
{
    const std::int32_t index = st_.edit.identIndex;
    if (!apply_record_edit(st_, host_.map(), index, st_.edit.editText)) return false;
    hide_labels();
    // The record shows its new value at once, not only after the next redraw.
    if (st_.plotted.stored(index)) host_.draw_record(st_.plotted.numbered(index));
    return true;
}

void RecordEditor::delete_command()
{
    EditState& e = st_.edit;
    if (polygon_mode()) {
        if (!delete_in_polygons(st_)) return;
        set_polygon_menu(polygon_menu(st_));
        host_.redraw(mtUSERREFRESHMAP);
        return;
    }
    if (std::string why = editing_refusal(st_.data.format); !why.empty()) {
        error_box(why);
        return;
    }
    if (!st_.plotted.stored(e.identIndex)) return;
    if (st_.editLog.full()) {
        warning_box(std::string("STOP! Maximum number of Edits reached!") + CRLF + "Save Changes to File First");
        return;
    }
    TplottedRecord& rec = st_.plotted.numbered(e.identIndex);
    if (st_.data.format == dfA77 || st_.data.format == dfM77T) {
        const int choice =
            host_.choose_option("Please Choose",
                                {"Delete Complete Record", "Only Delete " + st_.data.paramName + " value"}, "h_bqedit");
        if (choice < 0) return;
        if (choice == 1) {
            // The record without its value goes into the edit box; the user
            // completes it with "Save Record Changes".
            const std::int32_t old = rec.depth;
            const bool oldNone = rec.noValue;
            rec.depth = st_.units.noValue;
            rec.noValue = true;
            try {
                open_edit_box();
            } catch (const std::exception& ex) {
                rec.depth = old;
                rec.noValue = oldNone;
                error_box(message_of(ex));
                return;
            }
            rec.depth = old;
            rec.noValue = oldNone;
            e.menu.saveRec = true;
            e.status = st_.data.paramName + " Record set to No-Data. Right Click Map to Save";
            return;
        }
    }
    const std::int32_t index = e.identIndex;
    if (!delete_record(st_, index)) return;
    hide_labels();
    pointer_at_record(index, "delete");
    e.menu.deleteRec = false;
    e.menu.editRec = false;
}

bool RecordEditor::undo_command()
{
    EditState& e = st_.edit;
    if (polygon_mode()) {
        undelete_polygons(st_);
        set_polygon_menu(polygon_menu(st_));
        host_.redraw(mtUSERREFRESHMAP);
        return true;
    }
    const std::int32_t index = e.identIndex;
    if (!undo_record(st_, index)) return false;
    hide_labels();
    pointer_at_record(index, "undo");
    return true;
}

void RecordEditor::create_record()
{
    EditState& e = st_.edit;
    if (std::string why = editing_refusal(st_.data.format); !why.empty()) {
        error_box(why);
        return;
    }
    if (st_.editLog.added.full()) {
        warning_box(std::string("STOP! Maximum number of New Records reached!") + CRLF + "Save Changes to File First");
        return;
    }
    // A map holding more records than are kept takes no clicks on records,
    // so the placing click would never come.
    if (!e.labelEnabled) {
        warning_box(std::string("STOP! Too many points plotted to place a new record.") + CRLF + "Zoom-In to " +
                    std::to_string(st_.plotted.capacity()) + " or less points to display/edit pts.");
        return;
    }
    e.status = "Click Mouse at position of new record";
    e.menu.createRec = false;
    e.menu.interpRecs = false;
    e.menu.hideLabel = true;
    e.addRecordArmed = true;
    e.seedingArmed = false;
    e.handCursor = true;
}

void RecordEditor::place_new_record(int x, int y)
{
    EditState& e = st_.edit;
    EditText t;
    try {
        t = record_to_edit_text(st_, host_.map(), 0, x, y);
    } catch (const std::exception& ex) {
        error_box(message_of(ex));
        return;
    }
    place_label(x, y, std::string("Create New Record") + CRLF + "by editing fields!");
    host_.draw_pointer(x, y, "add", 1);
    host_.draw_pointer(x, y, "mark", 1);
    e.labelVisible = true;
    e.markPointEnabled = true;
    e.editText = t.text;
    e.editHint = t.hint;
    e.editBoxVisible = true;
    e.menu.editRec = false;
    e.menu.createRec = false;
    e.menu.addRec = true;
    e.menu.hideLabel = true;
    e.addRecordArmed = false;
    e.status = "Change Fields of New Rec, then Right Click Map to Add";
    e.handCursor = false;
    e.newRecX = x;
    e.newRecY = y;
}

bool RecordEditor::add_this_record()
{
    EditState& e = st_.edit;
    if (!apply_new_record(st_, e.editText)) return false;
    host_.draw_pointer(e.newRecX, e.newRecY, "mark", 1);
    e.labelVisible = false;
    e.editBoxVisible = false;
    e.markPointEnabled = false;
    e.menu.addRec = false;
    e.menu.hideLabel = false;
    creating_ends();
    e.status = idleStatus;
    return true;
}

void RecordEditor::hide_labels()
{
    EditState& e = st_.edit;
    const bool labelShown = e.labelVisible;
    e.labelVisible = false;
    e.editBoxVisible = false;
    e.markPointEnabled = false;
    if (e.menu.addRec) {
        host_.draw_pointer(e.newRecX, e.newRecY, "mark", 1);
        host_.draw_pointer(e.newRecX, e.newRecY, "add", 1);
        // The record being created is given up with its label: nothing is
        // left for "Add This Record" or for the next redraw to ask about.
        e.menu.addRec = false;
        creating_ends();
    } else if (e.addRecordArmed) {
        e.addRecordArmed = false;
        creating_ends();
        e.menu.addRec = false;
        e.handCursor = false;
        e.menu.hideLabel = false;
    } else if (e.seedingArmed) {
        e.seedingArmed = false;
        creating_ends();
        if (st_.editLog.added.interpolated() > 0) e.menu.saveInterp = true;
        e.menu.addRec = false;
        e.handCursor = false;
        end_interpolation_run(st_, false);
        host_.redraw(mtUSERREFRESHMAP);
    } else if (st_.profile.picking()) {
        if (st_.plotted.all_kept()) {
            st_.profile.stop();
            host_.end_profile_picking();
        }
    } else if (labelShown && e.identIndex != 0) {
        pointer_at_record(e.identIndex, "mark");
    }
    e.menu.saveRec = false;
    e.menu.deleteRec = false;
    e.menu.editRec = false;
    e.menu.hideLabel = false;
    e.status = idleStatus;
    host_.enable_view_items();
}

void RecordEditor::start_interpolation()
{
    EditState& e = st_.edit;
    if (st_.editLog.added.full()) {
        warning_box(std::string("STOP! Maximum number of Interpolated Records reached!") + CRLF +
                    "Save Interpolated Recs First");
        return;
    }
    e.status = "Cntrl-Click Seed Soundings, Cntl-Alt-Click Last (Regular-Click Soundings for info)";
    e.menu.interpRecs = false;
    e.menu.editRec = false;
    e.menu.deleteRec = false;
    e.menu.createRec = false;
    e.menu.addRec = false;
    e.menu.hideLabel = true;
    e.addRecordArmed = false;
    e.seedingArmed = true;
    e.interpRunCount = 0;
}

void RecordEditor::pick_seed(int x, int y, bool lastSeed)
{
    EditState& e = st_.edit;
    e.revealIndex = 1;
    std::string text;
    if (!identify_point(x, y, text)) return;
    // A record without value would lend its missing-value marker to every
    // record made from it.
    const std::int16_t code = st_.plotted.numbered(e.identIndex).type_ccode;
    if (code / 1000 == 9 || is_deleted_code(code)) {
        warning_box("Stop! Cannot use Deleted or Empty Records for Interpolation.");
        return;
    }
    place_label(x, y, text + CRLF + "(Interpolation Seed)");
    pointer_at_record(e.identIndex, "seed");
    e.labelVisible = true;
    e.markPointEnabled = true;
    const bool ok = interpolate_records(st_, host_.map(), e.identIndex,
                                        [&](int px, int py) { host_.draw_pointer(px, py, "interpolate", 1); });
    if (ok && !lastSeed) return;  // the run goes on with the next Ctrl-click
    // A run that failed keeps what it made unless that is a lone first seed.
    const bool keep = ok || e.interpRunCount > 1;
    end_interpolation_run(st_, keep);
    if (keep) e.menu.saveInterp = true;
    e.seedingArmed = false;
    creating_ends();
    // Seeding is over: the status no longer asks for seeds.
    e.status = keep ? "Interpolated Recs kept. Right Click Map to Save Iterpolated Recs" : idleStatus;
}

bool RecordEditor::save_interpolated()
{
    if (!save_interpolated_records(st_)) return false;
    st_.edit.menu.saveInterp = false;
    host_.redraw(mtUSERREFRESHMAP);
    return true;
}

void RecordEditor::show_plotted_data_info()
{
    MapState& map = host_.map();
    if (!map.mapDebugText.empty()) {
        plain_box(map.mapDebugText);
        map.mapDebugText.clear();
    }
    info_box(plotted_data_info(st_, map));
}

void RecordEditor::after_plot(const PlotOutcome& outcome)
{
    if (!outcome.statusSet) return;
    EditState& e = st_.edit;
    e.status = outcome.statusHint;
    e.labelEnabled = outcome.identifyEnabled;
    e.labelVisible = false;
    e.editBoxVisible = false;
    e.markPointEnabled = false;
    e.handCursor = false;
    if (e.seedingArmed) {
        // The plot ends a seeding run as Cancel does: its entries go.
        e.seedingArmed = false;
        end_interpolation_run(st_, false);
    }
    e.addRecordArmed = false;
    if (!polygon_mode() && !e.menu.addRec) creating_ends();
    // The plotted records are new: an index kept from before would name
    // another record, so nothing stays identified.
    e.identIndex = e.prevIdentIndex = 0;
    e.menu.editRec = e.menu.deleteRec = e.menu.undoRec = false;
}

bool RecordEditor::selection_mode_entered()
{
    if (!polygon_mode_on(st_)) return false;
    EditState& e = st_.edit;
    PopupMenuState& m = e.menu;
    m.editRec = m.saveRec = m.createRec = m.addRec = m.interpRecs = m.hideLabel = false;
    e.disarm_clicks();
    e.status =
        " Click each pt of Polygon. Double-Click last pt (do not repeat 1st pt). Right Click for Polygon options.";
    st_.profile.stop();
    return true;
}

bool RecordEditor::profile_started(const ProfileData& profiles)
{
    std::string status;
    if (!profile_start(st_, profiles, status)) return false;
    EditState& e = st_.edit;
    e.addRecordArmed = false;
    e.handCursor = false;
    e.labelVisible = false;
    e.markPointEnabled = false;
    e.status = status;
    return true;
}

ProfilePickResult RecordEditor::pick_profile_point()
{
    ProfilePickResult r = profile_accept(st_, st_.edit.identIndex);
    if (r.pick != ProfilePick::NotPicking) st_.edit.status = r.status;
    return r;
}

void RecordEditor::selection_mode_left()
{
    EditState& e = st_.edit;
    const bool all = st_.plotted.all_kept();
    if (all) {
        e.status = std::to_string(st_.plotted.counted()) +
                   " pts. plotted.  Click Mouse on Data Point to display value!";
    } else {
        e.status = std::to_string(st_.plotted.counted()) + " pts. plotted.  Zoom-In to " +
                   std::to_string(st_.plotted.capacity()) + " or less points to display/edit pts.";
        e.seedingArmed = false;
    }
    e.labelEnabled = all;
    e.labelVisible = e.editBoxVisible = false;
    e.addRecordArmed = false;
    e.markPointEnabled = false;
    e.menu.deleteRec = e.menu.undoRec = false;
    creating_ends();
    e.menu.saveChanges = save_changes_offered(st_);
}

void RecordEditor::set_edit_menu_items(const std::string& userRole)
{
    PopupMenuState& m = st_.edit.menu;
    const TdataFormat f = st_.data.format;
    m.deleteCaption = is_data_grid(f) ? "Set Cell to Empty" : "Delete Record";
    m.editRec = m.saveRec = m.deleteRec = m.undoRec = false;
    m.createRec = true;
    m.addRec = m.interpRecs = m.saveInterp = false;
    m.hideLabel = false;
    if (!save_changes_offered(st_)) st_.edit.menu.saveChanges = false;
    m.editingVisible = m.createVisible = m.addVisible = true;
    m.interpVisible = userRole == "zqm";
    if (st_.data.type == dtLINEID || st_.data.type == dtSURVID) {
        m.createRec = false;
        m.addVisible = false;
        m.interpVisible = false;
    }
    if (!editing_refusal(f).empty()) {
        m.editingVisible = m.createVisible = m.addVisible = m.interpVisible = false;
    } else if (is_data_grid(f)) {
        m.createVisible = m.addVisible = m.interpVisible = false;
    }
    m.createOffered = m.createRec;
    m.interpRecs = m.interpVisible;
}

// Placing a record and seeding an interpolation each switch the other's
// command off while they run; when one ends, both are offered again, or
// the user could not create or interpolate again until the next file.
void RecordEditor::creating_ends()
{
    PopupMenuState& m = st_.edit.menu;
    m.createRec = m.createOffered;
    m.interpRecs = m.interpVisible;
}

}  // namespace marvik::bathyra
