/*
 * Turns map clicks, label releases and menu commands into edits of plotted records. A click passes
 * through map_click, which settles a waiting change first, then hands the click to record placing,
 * seed picking or plain identification. The record identified last is kept in EditState, and the
 * edit, save, delete, undo and profile commands act on that index, so a record must be identified
 * before them. The edits themselves go through the record_edit and interpolation functions, while
 * drawing goes through the host. Pointers toggle: drawing the same one twice at a spot removes it,
 * so mark calls must stay paired.
 */
#include "programs/bathyra/engine/edit/record_editor.h"
#include "programs/bathyra/engine/edit/editing_refusal.h"

#include "foundation/prompts.h"
#include "mapwindow/core/view/view_commands.h"
#include "programs/bathyra/engine/edit/identify.h"
#include "programs/bathyra/engine/edit/interpolation.h"
#include "programs/bathyra/engine/edit/polygons.h"
#include "programs/bathyra/engine/edit/record_edit.h"

namespace marvik::bathyra {

// Relies on the order of the PolygonEntry values: armed and everything after it counts as polygon
// mode.
bool RecordEditor::polygon_mode() const { return st_.polygons.entry() >= PolygonEntry::armed; }

void RecordEditor::set_polygon_menu(const PolygonMenu& m)
{
    st_.edit.polygon_items(m.deleteItem, m.undeleteItem, m.saveItem);
}

bool RecordEditor::identify_point(int x, int y, std::string& text)
{
    EditState& e = st_.edit;
    const HitResult h = find_hit(st_, x, y, hit_tolerance(st_.plot.settings.pixelSize), e.ident().reveal);
    // A record that was found is itself among the hits, so it is taken off. One hit with a record
    // found gives 0 and no notice; two hits with none found gives 2, so the notice is given before
    // the method returns false.
    const std::int32_t before = h.index ? h.hits - 1 : h.hits;
    if (before > 0) e.no_further_point(st_.profile.mode(), seeding());
    if (!h.index) return false;
    text = label_text(st_, st_.plotted.numbered(h.index), host_.carto());
    e.identified(h.index, x, y);
    return true;
}

LabelPlace RecordEditor::label_place(int x, int y, const std::string& text)
{
    // Five pixels right of the click and centred on it vertically: with a label 30 pixels high, a
    // click at y 200 puts the top at 185.
    return {x + 5, y - host_.label_height(text) / 2};
}

void RecordEditor::pointer_at_record(std::int32_t index, const char* type)
{
    // An index of a record that is not stored draws nothing, so callers may pass an index without
    // checking it first.
    if (!st_.plotted.stored(index)) return;
    const TplottedRecord& r = st_.plotted.numbered(index);
    host_.draw_pointer(r.x, r.y, type, 1);
}

void RecordEditor::map_click(int x, int y, ClickKeys keys, bool fromLabel)
{
    EditState& e = st_.edit;
    MapState& map = host_.map();
    if (e.menu().saveRec || e.menu().addRec) map.tools.drop_view_click();
    if (map.tools.view_has_press() || map.tools.find<DistanceTool>() || !e.label().enabled) return;

    // Must come before a new record is identified: the save writes the box text to the identified
    // index, which the code below replaces.
    settle_record_change();
    if (e.menu().addRec) {
        if (ask("WAIT! New Record Not Added!  Add the Record?", MsgButtons::YesNo) == MsgAnswer::Yes) add_this_record();
        else
            e.drop_new_record();
    }
    // Placing comes first, whatever keys are held. Seeding takes just the Ctrl-clicks, with Alt
    // marking the last seed; a click without Ctrl falls through and identifies a record even while
    // seeding.
    if (map.tools.current_as<AddRecordTool>()) {
        place_new_record(x, y);
        return;
    }
    if (map.tools.current_as<SeedingTool>() && keys.ctrl) {
        pick_seed(x, y, keys.alt);
        return;
    }

    e.start_reveal(fromLabel);
    // Read before the new label is shown, since it tells whether the previous record still carries
    // a mark.
    const bool wasVisible = e.label().visible;
    std::string text;
    if (!identify_point(x, y, text)) return;
    // Drawing the mark a second time takes it off the previous record; without a visible label
    // there is no mark to remove, and drawing would add one. When no record is found the method
    // has already returned, so the old mark stays.
    if (wasVisible) pointer_at_record(e.ident().previous, "mark");
    pointer_at_record(e.identified(), "mark");
    e.record_labelled(text, label_place(x, y, text), menu_for_label(text, st_.data.type), st_.profile.mode(),
                      seeding());
}

void RecordEditor::settle_record_change()
{
    if (!st_.edit.menu().saveRec) return;
    if (ask("WAIT! Record was Changed.  Save Changes?", MsgButtons::YesNo) == MsgAnswer::Yes) save_record_changes();
    else
        st_.edit.drop_record_edit();
}

PopupCaptions popup_captions(const BathyraState& st)
{
    if (st.polygons.entry() >= PolygonEntry::armed)
        return {"Delete Records in Polygon(s)", "Un-delete Records in Polygon(s)", "Save Polygon(s) as File"};
    return {st.edit.menu().deleteCaption, "Undo Edit/Add/Delete", "Save Changes to File"};
}

void RecordEditor::label_released(ClickKeys keys)
{
    const EditState& e = st_.edit;
    // Alt alone repeats the click at the remembered position, not at the mouse, so the next record
    // under that same spot can be found. Ctrl alone offers the record to the profile; other key
    // combinations do nothing.
    if (keys.alt && !keys.ctrl && !keys.shift) map_click(e.ident().x, e.ident().y, keys, true);
    else if (keys.ctrl && !keys.alt && !keys.shift)
        host_.accept_profile_point();
}

void RecordEditor::open_edit_box()
{
    const EditText t = record_to_edit_text(st_, host_.map(), st_.edit.identified(), 0, 0);
    st_.edit.record_box_opened(t.text, t.hint);
}

void RecordEditor::edit_record()
{
    // Index 0 has to stop here, because record_to_edit_text takes it as a request for a new
    // record.
    if (st_.edit.identified() == 0) return;
    if (st_.editLog.full()) {
        warning_box(std::string("STOP! Maximum number of Edits reached!") + CRLF + "Save Changes to File First");
        return;
    }
    try {
        // When the text cannot be built, the exception skips record_box_opened, so the edit box
        // state is left as it was.
        open_edit_box();
    } catch (const std::exception& ex) {
        error_box(message_of(ex));
    }
}

void RecordEditor::edit_text_changed(const std::string& text) { st_.edit.text_typed(text); }

bool RecordEditor::save_record_changes()
{
    // Kept in a local because the record is drawn after hide_labels has closed its label. A
    // refused edit returns before that, leaving the label and the typed text in place.
    const std::int32_t index = st_.edit.identified();
    if (!apply_record_edit(st_, host_.map(), index, st_.edit.box().text)) return false;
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
    if (!st_.plotted.stored(e.identified())) return;
    if (st_.editLog.full()) {
        warning_box(std::string("STOP! Maximum number of Edits reached!") + CRLF + "Save Changes to File First");
        return;
    }
    TplottedRecord& rec = st_.plotted.numbered(e.identified());
    if (st_.data.format == dfA77 || st_.data.format == dfM77T) {
        const int choice =
            host_.choose_option("Please Choose",
                                {"Delete Complete Record", "Only Delete " + st_.data.paramName + " value"}, "h_bqedit");
        // Cancel is -1 and ends the command; 0 goes on to the full deletion below; 1 opens the
        // edit box instead and deletes nothing yet.
        if (choice < 0) return;
        if (choice == 1) {
            // The record without its value goes into the edit box; the user
            // completes it with "Save Record Changes".
            const std::int32_t old = rec.depth;
            // The plotted record loses its value just while the text is built from it. Both the
            // normal path and the catch block put depth and noValue back, so the map data stays
            // unchanged until the edit is saved; a new exit added here must restore them too.
            const bool oldNone = rec.noValue;
            rec.depth = st_.units.noValue;
            rec.noValue = true;
            EditText t;
            try {
                t = record_to_edit_text(st_, host_.map(), e.identified(), 0, 0);
            } catch (const std::exception& ex) {
                rec.depth = old;
                rec.noValue = oldNone;
                error_box(message_of(ex));
                return;
            }
            rec.depth = old;
            rec.noValue = oldNone;
            e.value_removal_opened(t.text, t.hint, st_.data.paramName);
            return;
        }
    }
    const std::int32_t index = e.identified();
    if (!delete_record(st_, index)) return;
    // Comes before the delete pointer: hide_labels takes the mark off the record while its label
    // still counts as shown.
    hide_labels();
    pointer_at_record(index, "delete");
    e.record_deleted();
}

bool RecordEditor::undo_command()
{
    if (polygon_mode()) {
        undelete_polygons(st_);
        set_polygon_menu(polygon_menu(st_));
        host_.redraw(mtUSERREFRESHMAP);
        return true;
    }
    const std::int32_t index = st_.edit.identified();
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
    if (!e.label().enabled) {
        warning_box(std::string("STOP! Too many points plotted to place a new record.") + CRLF + "Zoom-In to " +
                    std::to_string(st_.plotted.capacity()) + " or less points to display/edit pts.");
        return;
    }
    // A profile being picked also waits for clicks on the map, so it is ended before the placing
    // tool is armed.
    end_profile_picking();
    e.placing_started();
    tools().arm_program_tool(std::make_shared<AddRecordTool>());
}

void RecordEditor::place_new_record(int x, int y)
{
    EditState& e = st_.edit;
    EditText t;
    try {
        // Index 0 asks for new-record text at this pixel. If that fails, the tool is not dropped
        // and another click can try again.
        t = record_to_edit_text(st_, host_.map(), 0, x, y);
    } catch (const std::exception& ex) {
        error_box(message_of(ex));
        return;
    }
    host_.draw_pointer(x, y, "add", 1);
    // Two pointers are drawn for a waiting record. Adding it removes the mark and leaves the add
    // pointer; cancelling in hide_labels draws both again and so removes both.
    host_.draw_pointer(x, y, "mark", 1);
    e.new_record_placed(x, y, label_place(x, y, newRecordLabel), t.text, t.hint);
    tools().drop_found<AddRecordTool>();
}

bool RecordEditor::add_this_record()
{
    EditState& e = st_.edit;
    // A refusal leaves the box, the pointers and the waiting state alone, so the text can be
    // corrected.
    if (!apply_new_record(st_, e.box().text)) return false;
    host_.draw_pointer(e.new_record_x(), e.new_record_y(), "mark", 1);
    e.new_record_added();
    return true;
}

void RecordEditor::hide_labels()
{
    EditState& e = st_.edit;
    // Must be read before the label is hidden, as the last branch below removes the mark just for
    // a label that was showing.
    const bool labelShown = e.label().visible;
    e.hide_label_and_box();
    // One activity is given up per call, in this order: a waiting new record, an armed placing
    // tool, seeding, profile picking, and last the plain mark of an identified record.
    if (e.menu().addRec) {
        host_.draw_pointer(e.new_record_x(), e.new_record_y(), "mark", 1);
        host_.draw_pointer(e.new_record_x(), e.new_record_y(), "add", 1);
        // The record being created is given up with its label.
        e.new_record_given_up();
    } else if (tools().find<AddRecordTool>()) {
        tools().drop_found<AddRecordTool>();
        e.placing_given_up();
    } else if (seeding()) {
        give_up_seeding();
    } else if (st_.profile.picking()) {
        if (st_.plotted.all_kept()) {
            st_.profile.stop();
            host_.end_profile_picking();
        }
    } else if (labelShown && e.identified() != 0) {
        pointer_at_record(e.identified(), "mark");
    }
    e.labels_removed();
    host_.enable_view_items();
}

void RecordEditor::give_up_seeding()
{
    tools().drop_found<SeedingTool>();
    // The count of interpolated records is taken before end_interpolation_run discards the run's
    // entries; afterwards it would no longer include them.
    st_.edit.seeding_given_up(st_.editLog.added.interpolated() > 0);
    end_interpolation_run(st_, false);
    host_.redraw(mtUSERREFRESHMAP);
}

void RecordEditor::end_profile_picking()
{
    // Without this test the view items would be switched back on even when no profile was being
    // picked.
    if (!st_.profile.picking()) return;
    host_.end_profile_picking();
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
    end_profile_picking();
    e.seeding_started();
    tools().arm_program_tool(std::make_shared<SeedingTool>());
    // Opens the run to which the following seeds add; pick_seed later reads its size with
    // run_count.
    st_.editLog.added.start_run();
}

void RecordEditor::pick_seed(int x, int y, bool lastSeed)
{
    EditState& e = st_.edit;
    e.start_reveal(false);
    std::string text;
    if (!identify_point(x, y, text)) return;
    // A record without value would lend its missing-value marker to every
    // record made from it.
    const std::int16_t code = st_.plotted.numbered(e.identified()).type_ccode;
    // Integer division catches codes 9000 to 9999: 9123 / 1000 is 9, while 8999 / 1000 is 8. The
    // test stands before the seed pointer and the interpolation, so a refused record leaves no
    // trace in the run, which stays open for another seed.
    if (code / 1000 == 9 || is_deleted_code(code)) {
        warning_box("Stop! Cannot use Deleted or Empty Records for Interpolation.");
        return;
    }
    pointer_at_record(e.identified(), "seed");
    // The place is measured with the extra line included, so the taller label is still centred on
    // the click.
    e.seed_labelled(text, label_place(x, y, text + CRLF + "(Interpolation Seed)"));
    const bool ok = interpolate_records(st_, host_.map(), e.identified(),
                                        [&](int px, int py) { host_.draw_pointer(px, py, "interpolate", 1); });
    if (ok && !lastSeed) return;  // the run goes on with the next Ctrl-click
    // A run that failed keeps what it made unless that is a lone first seed.
    const bool keep = ok || st_.editLog.added.run_count() > 1;
    end_interpolation_run(st_, keep);
    tools().drop_found<SeedingTool>();
    e.seeding_ended(keep);
}

bool RecordEditor::save_interpolated()
{
    if (!save_interpolated_records(st_)) return false;
    st_.edit.interpolations_saved();
    host_.redraw(mtUSERREFRESHMAP);
    return true;
}

void RecordEditor::show_plotted_data_info()
{
    MapState& map = host_.map();
    if (!map.mapDebugText.empty()) {
        plain_box(map.mapDebugText);
        // Cleared once shown, so the same text does not appear at the next call.
        map.mapDebugText.clear();
    }
    info_box(plotted_data_info(st_, map));
}

void RecordEditor::after_plot(const PlotOutcome& outcome)
{
    // A plot that set no status leaves the armed tools, the seeding run and the edit state
    // untouched.
    if (!outcome.statusSet) return;
    EditState& e = st_.edit;
    if (seeding()) {
        // The plot ends a seeding run as Cancel does: its entries go.
        tools().drop_found<SeedingTool>();
        end_interpolation_run(st_, false);
    }
    tools().drop_found<AddRecordTool>();
    e.plotted(outcome.statusHint, outcome.identifyEnabled, polygon_mode() || e.menu().addRec);
}

bool RecordEditor::selection_mode_entered()
{
    if (!polygon_mode_on(st_)) return false;
    st_.edit.selection_mode_entered();
    disarm_clicks(tools());
    st_.profile.stop();
    return true;
}

bool RecordEditor::profile_started(const ProfileData& profiles)
{
    std::string status;
    // The edit box closes with the label: the user first says what becomes
    // of a change typed there, while its record is still shown.
    settle_record_change();
    // The picking takes the map's clicks in place of the seeding.
    if (seeding()) give_up_seeding();
    // The box change is settled and seeding given up by now, and both stand even if the profile is
    // refused; the placing tool is dropped just on success.
    if (!profile_start(st_, profiles, status)) return false;
    EditState& e = st_.edit;
    tools().drop_found<AddRecordTool>();
    e.profile_started(status);
    return true;
}

ProfilePickResult RecordEditor::pick_profile_point()
{
    ProfilePickResult r = profile_accept(st_, st_.edit.identified());
    // When nothing is being picked, the status line keeps its present text.
    if (r.pick != ProfilePick::NotPicking) st_.edit.say(r.status);
    return r;
}

void RecordEditor::selection_mode_left()
{
    EditState& e = st_.edit;
    if (!st_.plotted.all_kept()) tools().drop_found<SeedingTool>();
    tools().drop_found<AddRecordTool>();
    // Asked afresh here because polygons left in delete mode also count as changes to save.
    e.selection_mode_left(st_.plotted.counted(), st_.plotted.capacity(), save_changes_offered(st_));
}

void RecordEditor::set_edit_menu_items(const std::string& userRole)
{
    const TdataFormat f = st_.data.format;
    st_.edit.offer_items({.grid = is_data_grid(f),
                          .editable = editing_refusal(f).empty(),
                          .identifier = st_.data.type == dtLINEID || st_.data.type == dtSURVID,
                          .interpolation = userRole == "zqm",
                          .saveChanges = save_changes_offered(st_)});
}

}  // namespace marvik::bathyra
