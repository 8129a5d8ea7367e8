/*
 * Keeps the label, the edit box, the menu flags and the status line in step as the user
 * identifies, edits, creates or interpolates records. offer_items lays down what the file and the
 * role allow. Placing and seeding then switch createRec and interpRecs off, and creating_ends
 * brings them back from createOffered and interpVisible. So offer_items has to run for a file
 * before these modes start, and a path that ends one of them has to pass through creating_ends.
 */
#include "programs/bathyra/engine/edit/edit_state.h"

#include "foundation/records.h"

namespace marvik::bathyra {

using editing::ProfileMode;

void EditState::identified(std::int32_t index, int x, int y)
{
    // The old index is saved before it is overwritten: with 12 identified, a click that finds 30
    // leaves previous 12 and index 30.
    ident_.previous = ident_.index;
    ident_.index = index;
    ident_.x = x;
    ident_.y = y;
    ++ident_.made;
}

void EditState::no_further_point(ProfileMode mode, bool seeding)
{
    if (mode == ProfileMode::pickStart)
        status_ = "Ctrl-Click on Label to Accept Pt as Start of Profile.   No (further) hidden point(s) here.";
    else if (mode == ProfileMode::pickEnd)
        status_ = "Ctrl-Click on Label to Accept Pt as End of Profile.   No (further) hidden point(s) here.";
    else if (!seeding)
        status_ = "Right Click Map to Edit Data Record.  No (further) hidden point(s) here.";
}

void EditState::show_label(const std::string& text, LabelPlace place)
{
    label_.text = text;
    label_.left = place.left;
    label_.top = place.top;
    label_.visible = true;
    label_.markPoint = true;
}

void EditState::hide_label_and_box()
{
    // The texts stay stored, so a reader has to test visible before using them, as text_typed
    // does.
    label_.visible = false;
    box_.visible = false;
    label_.markPoint = false;
}

void EditState::record_labelled(const std::string& text, LabelPlace place, const LabelMenu& items, ProfileMode mode,
                                bool seeding)
{
    show_label(text, place);
    box_.visible = false;
    // While seeds are picked the label is for information: the menu and the prompt for seeds stay
    // as they are.
    if (seeding) return;
    menu_.deleteRec = items.deleteRec;
    menu_.editRec = items.editRec;
    menu_.undoRec = items.undoRec;
    // The box was closed above, so a change typed in it is no longer offered for saving; a caller
    // settles it beforehand.
    menu_.saveRec = false;
    menu_.createRec = false;
    menu_.hideLabel = true;
    if (mode == ProfileMode::pickStart)
        status_ = "Ctrl-Click on Label to Accept Pt as Start of Profile.  (Alt-Click Label to reveal hidden point(s).)";
    else if (mode == ProfileMode::pickEnd)
        status_ = "Ctrl-Click on Label to Accept Pt as End of Profile.  (Alt-Click Label to reveal hidden point(s).)";
    else
        status_ = "Right Click Map to Edit Data Record.  (Alt-Click Label to reveal hidden point(s).)";
}

void EditState::seed_labelled(const std::string& text, LabelPlace place)
{
    show_label(text + CRLF + "(Interpolation Seed)", place);
}

void EditState::record_box_opened(const std::string& text, const std::string& hint)
{
    box_ = {true, text, hint};
    menu_.editRec = false;
    status_ = "Change Record Fields, then Right Click Map to Save";
}

void EditState::value_removal_opened(const std::string& text, const std::string& hint, const std::string& paramName)
{
    // Comes first because it writes a status of its own, replaced below. The text handed in is
    // already the change, so the save is offered without waiting for typing.
    record_box_opened(text, hint);
    menu_.saveRec = true;
    status_ = paramName + " Record set to No-Data. Right Click Map to Save";
}

void EditState::text_typed(const std::string& text)
{
    box_.text = text;
    // The label text tells a new record from an identified one. If newRecordLabel lost these
    // words, typing in a new record would offer "Save Record Changes" beside "Add This Record".
    if (box_.visible && label_.text.find("Create New Record") == std::string::npos) menu_.saveRec = true;
}

void EditState::record_deleted()
{
    menu_.deleteRec = false;
    menu_.editRec = false;
}

void EditState::placing_started()
{
    status_ = "Click Mouse at position of new record";
    menu_.createRec = false;
    menu_.interpRecs = false;
    menu_.hideLabel = true;
}

void EditState::new_record_placed(int x, int y, LabelPlace place, const std::string& text, const std::string& hint)
{
    show_label(newRecordLabel, place);
    box_ = {true, text, hint};
    // The record identified before has lost its label and its box to the
    // new record: nothing may act on it while it is not shown.
    menu_.editRec = menu_.saveRec = menu_.deleteRec = menu_.undoRec = false;
    menu_.createRec = false;
    menu_.addRec = true;
    menu_.hideLabel = true;
    status_ = "Change Fields of New Rec, then Right Click Map to Add";
    newRecX_ = x;
    newRecY_ = y;
}

void EditState::new_record_added()
{
    hide_label_and_box();
    menu_.addRec = false;
    menu_.hideLabel = false;
    creating_ends();
    status_ = idleStatus;
}

void EditState::seeding_started()
{
    status_ = "Cntrl-Click Seed Soundings, Cntl-Alt-Click Last (Regular-Click Soundings for info)";
    menu_.interpRecs = false;
    menu_.editRec = false;
    menu_.deleteRec = false;
    menu_.createRec = false;
    menu_.addRec = false;
    menu_.hideLabel = true;
}

void EditState::seeding_ended(bool kept)
{
    // A run that kept nothing does not clear the flag here; seeding_run_begun did that at the
    // first seed.
    if (kept) menu_.saveInterp = true;
    creating_ends();
    // Seeding is over: the status no longer asks for seeds.
    status_ = kept ? "Interpolated Recs kept. Right Click Map to Save Iterpolated Recs" : idleStatus;
}

// Placing a record and seeding an interpolation each switch the other's
// command off while they run; when one ends, both are offered again, or
// the user could not create or interpolate again until the next file.
void EditState::creating_ends()
{
    // Goes back to what offer_items settled, not simply to true: for a plotted line or survey id
    // createOffered is false, and the command stays off.
    menu_.createRec = menu_.createOffered;
    menu_.interpRecs = menu_.interpVisible;
}

void EditState::new_record_given_up()
{
    // Nothing is left for "Add This Record" or for the next redraw to ask about.
    menu_.addRec = false;
    creating_ends();
}

void EditState::placing_given_up()
{
    creating_ends();
    menu_.addRec = false;
    menu_.hideLabel = false;
}

void EditState::seeding_given_up(bool waiting)
{
    creating_ends();
    if (waiting) menu_.saveInterp = true;
    menu_.addRec = false;
}

void EditState::labels_removed()
{
    menu_.saveRec = false;
    menu_.deleteRec = false;
    menu_.editRec = false;
    menu_.hideLabel = false;
    status_ = idleStatus;
}

void EditState::offer_items(const EditMenuOffer& offer)
{
    PopupMenuState& m = menu_;
    m.deleteCaption = offer.grid ? "Set Cell to Empty" : "Delete Record";
    m.editRec = m.saveRec = m.deleteRec = m.undoRec = false;
    m.createRec = true;
    m.addRec = m.interpRecs = m.saveInterp = false;
    m.hideLabel = false;
    // This can withdraw the item but not raise it; changes_made and offer_save_changes do that.
    if (!offer.saveChanges) m.saveChanges = false;
    m.editingVisible = m.createVisible = m.addVisible = true;
    m.interpVisible = offer.interpolation;
    // The tests from here on narrow what was set above, so they must follow it: interpolation the
    // role allows still ends up hidden for an id parameter, a grid or a format that may not be
    // edited.
    if (offer.identifier) {
        m.createRec = false;
        m.addVisible = false;
        m.interpVisible = false;
    }
    if (!offer.editable) {
        m.editingVisible = m.createVisible = m.addVisible = m.interpVisible = false;
    } else if (offer.grid) {
        m.createVisible = m.addVisible = m.interpVisible = false;
    }
    // Taken after the tests, because creating_ends later restores from these results.
    m.createOffered = m.createRec;
    m.interpRecs = m.interpVisible;
}

void EditState::plotted(const std::string& status, bool labelEnabled, bool creatingGoesOn)
{
    status_ = status;
    label_.enabled = labelEnabled;
    hide_label_and_box();
    // While a mode goes on, both commands must stay off, or a mere redraw would offer them in the
    // middle of it.
    if (!creatingGoesOn) creating_ends();
    // The plotted records are new: an index kept from before would name
    // another record, so nothing stays identified.
    ident_.index = ident_.previous = 0;
    menu_.editRec = menu_.deleteRec = menu_.undoRec = false;
}

void EditState::map_cleared()
{
    label_.visible = label_.enabled = false;
    box_.visible = false;
    menu_.hideLabel = false;
}

void EditState::polygon_items(bool deleteItem, bool undeleteItem, bool saveItem)
{
    // Polygon mode borrows the flags of the record items, so selection_mode_left clears the first
    // two and takes saveChanges afresh from its caller.
    menu_.deleteRec = deleteItem;
    menu_.undoRec = undeleteItem;
    menu_.saveChanges = saveItem;
}

void EditState::selection_mode_entered()
{
    PopupMenuState& m = menu_;
    m.editRec = m.saveRec = m.createRec = m.addRec = m.interpRecs = m.hideLabel = false;
    status_ =
        " Click each pt of Polygon. Double-Click last pt (do not repeat 1st pt). Right Click for Polygon options.";
}

void EditState::selection_mode_left(std::int32_t counted, std::int32_t capacity, bool saveChanges)
{
    // Reaching the capacity exactly still counts as all kept: with a capacity of 5000, 5000
    // records enable the label, while 5001 disable it and ask for a zoom-in.
    const bool all = counted <= capacity;
    if (all) status_ = std::to_string(counted) + " pts. plotted.  Click Mouse on Data Point to display value!";
    else
        status_ = std::to_string(counted) + " pts. plotted.  Zoom-In to " + std::to_string(capacity) +
                  " or less points to display/edit pts.";
    label_.enabled = all;
    hide_label_and_box();
    menu_.deleteRec = menu_.undoRec = false;
    creating_ends();
    menu_.saveChanges = saveChanges;
}

void EditState::profile_started(const std::string& status)
{
    // The edit box goes with the label, so nothing typed can reach a
    // record whose label is hidden.
    hide_label_and_box();
    menu_.saveRec = false;
    status_ = status;
}

}  // namespace marvik::bathyra
