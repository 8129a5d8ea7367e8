/*
 * Carries out the marker commands on the state and returns the menu and redraw the window should
 * apply. Markers arrive singly from an identified record, from an edited list, or through a
 * request that a later plot pass answers, after which marker_menu_after_pass supplies the menu.
 * Showing and hiding only flip the display switch and keep the markers. Deleting turns the markers
 * of file records into edit-log entries and leaves the marker list itself alone. Longitudes are
 * folded when a record is marked and shifted again for drawing in a 0..360 view.
 */
#include "programs/bathyra/engine/edit/marker_commands.h"

#include "foundation/prompts.h"
#include "mapwindow/core/view/pointers.h"
#include "programs/bathyra/engine/edit_log_index.h"
#include "programs/bathyra/engine/edit/editing_refusal.h"
#include "foundation/geometry.h"

namespace marvik::bathyra {

namespace {

// The menu while markers exist: every item on, "Delete Marked Recs" only for
// data the editing commands can change.
MarkerMenu markers_on(TdataFormat f, bool hideCaption)
{
    return MarkerMenu{true, true, !is_shape_format(f), true, hideCaption};
}

const MarkerMenu noMarkers{};

std::string too_many_text()
{
    return std::string("Stop! Too many markers for this data file.") + CRLF + "Please Clear All Markers!";
}

}  // namespace

// An unset result leaves the menu alone when the pass had no request to answer.
// TooManyKeptPrevious gets the same menu as Shown because the earlier markers still stand; the
// outcomes under default switch every item off.
std::optional<MarkerMenu> marker_menu_after_pass(MarkerOutcome outcome, TdataFormat format)
{
    switch (outcome) {
    case MarkerOutcome::NotRequested: return std::nullopt;
    case MarkerOutcome::Shown:
    case MarkerOutcome::TooManyKeptPrevious: return markers_on(format, true);
    default: return noMarkers;
    }
}

// The markerCount set here is also the way back: take_add_markers reads -1 in it as the wish to
// clear the current markers.
void preset_add_markers(const BathyraState& st, HighlightState& d)
{
    d.markParamName = st.plot.paramCaption;
    d.markDataFormat = st.data.format;
    d.markUnitsText = st.units.text;
    d.markerCount = st.markers.count();
    d.editedRecCount = st.editLog.live();
}

void preset_from_label(HighlightEdits& e, std::int32_t numread)
{
    e.survIdOn = e.valueOn = e.codeOn = e.recNumOn = false;
    e.recNum1 = std::to_string(numread);
    e.recNum2.clear();
}

MarkerCommandResult take_add_markers(BathyraState& st, const HighlightState& d, bool accepted)
{
    MarkerCommandResult r;
    // Tested before `accepted`, so the clearing holds after Cancel too, and the early return below
    // still carries its menu and redraw.
    if (d.markerCount == -1) {
        st.clear_markers();
        r.menu = noMarkers;
        r.redraw = true;
    }
    if (!accepted) return r;
    MarkerCriteria c;
    c.bySurvId = d.markBySurvId;
    c.byValue = d.markByValue;
    c.byCartoCode = d.markByCartoCode;
    c.byRecNum = d.markByRecNum;
    c.editedOnly = d.markEditedRecs;
    c.survId = d.markSurvId;
    c.minValue = d.markMinValue;
    c.maxValue = d.markMaxValue;
    c.cartoCode = d.markCartoCode;
    c.startRec = d.markStartRec;
    c.endRec = d.markEndRec;
    // Nothing is marked yet. The redraw asked for here brings the plot pass that collects the
    // markers, so the menu for them is not set at this point.
    st.markerDisplay.request(c);
    r.redraw = true;
    return r;
}

MarkerCommandResult mark_labeled_point(BathyraState& st, const TplottedRecord& identified, Canvas* screen)
{
    MarkerCommandResult r;
    TplottedRecord m = identified;
    m.lon = fold_longitude_micro(identified.lon);  // markers keep file positions, as the plot collects them
    // A full list refuses the marker before anything is drawn or shown, and the empty result
    // leaves the menu as it was.
    if (!st.markers.add(m)) {
        error_box("Stop! Data File contains Maximum Number of Markers (" + std::to_string(st.markers.limit()) + ")");
        return r;
    }
    // Uses the pixel position stored with the identified record, so the one new pointer appears
    // without a redraw of the map.
    if (screen) draw_sounding_pointer(*screen, identified.x, identified.y, "marker", st.plot.settings.pixelSize);
    st.markerDisplay.show();
    r.menu = markers_on(st.data.format, true);
    return r;
}

MarkerListState markers_for_editing(const BathyraState& st)
{
    // Slot 0 is a blank filler: three markers give a list of four entries, with the markers at 1
    // to 3.
    MarkerListState l;
    // The dialog's list numbers its markers from 1, as it shows them.
    l.markerList.assign(1, TplottedRecord{});
    l.markerList.insert(l.markerList.end(), st.markers.begin(), st.markers.end());
    l.markerListCount = st.markers.count();
    l.markerListFormat = st.data.format;
    return l;
}

// Rebuilds the markers from the dialog's list, which must be a separate copy because the old
// markers are cleared first.
MarkerCommandResult take_edited_markers(BathyraState& st, const MarkerListState& l)
{
    st.markers.clear();
    // Bounded by the count and by the entries really there: a count of 5 with a list of 4 entries
    // stops at 3, since slot 0 holds no marker.
    const std::int32_t last = std::min<std::int32_t>(l.markerListCount,
                                                     static_cast<std::int32_t>(l.markerList.size()) - 1);
    for (std::int32_t i = 1; i <= last; ++i) {
        const TplottedRecord& e = l.markerList[static_cast<std::size_t>(i)];
        // A record number of 0 is how an entry cleared in the dialog is recognised.
        if (e.numread != 0) st.markers.add(e);
    }
    const std::int32_t n = st.markers.count();
    MarkerCommandResult r;
    if (st.markers.full()) {
        warning_box(too_many_text());
        st.markerDisplay.hide();
        r.menu = markers_on(st.data.format, false);
    } else if (n == 0) {
        st.markerDisplay.hide();
        r.redraw = true;
        r.menu = noMarkers;
    } else {
        st.markerDisplay.show();
        r.redraw = true;
        r.menu = markers_on(st.data.format, true);
    }
    return r;
}

MarkerCommandResult clear_all_markers(BathyraState& st)
{
    st.clear_markers();
    return MarkerCommandResult{true, noMarkers};
}

// A full list is refused with a warning and the menu stays; an empty one switches the display off
// and disables the items without a redraw.
MarkerCommandResult show_markers(BathyraState& st)
{
    if (st.markers.full()) {
        warning_box(too_many_text());
        return {};
    }
    if (st.markers.empty()) {
        st.markerDisplay.hide();
        return MarkerCommandResult{false, noMarkers};
    }
    st.markerDisplay.show();
    return MarkerCommandResult{true, markers_on(st.data.format, true)};
}

MarkerCommandResult hide_markers(BathyraState& st)
{
    st.markerDisplay.hide();
    return MarkerCommandResult{true, markers_on(st.data.format, false)};
}

// The format check, the room check and the question all come before the first entry is added, so a
// refusal or Cancel leaves the edit log untouched.
MarkerCommandResult delete_marked_records(BathyraState& st, const ChoiceQuestion& choose)
{
    MarkerCommandResult r;
    if (std::string refusal = editing_refusal(st.data.format); !refusal.empty()) {
        error_box(refusal);
        return r;
    }
    // Only records of the file can be deleted through the edit log; markers
    // of reference records and added records are passed over.
    std::vector<const TplottedRecord*> marked;
    for (const TplottedRecord& m : st.markers)
        if (m.numread > 0) marked.push_back(&m);
    const std::int32_t skipped = st.markers.count() - static_cast<std::int32_t>(marked.size());
    // Room is needed only for the records to be deleted: five markers with two skipped need three
    // entries.
    if (!st.editLog.has_room(static_cast<std::int64_t>(marked.size()))) {
        error_box(std::string("STOP! Maximum number of Edits reached!") + CRLF + "Save Changes to File First");
        return r;
    }
    bool valueOnly = false;
    if (!marked.empty() && (st.data.format == dfA77 || st.data.format == dfM77T)) {
        const int choice = choose("Please Choose",
                                  {"Delete Complete Record", "Only Delete " + st.data.paramName + " value"});
        if (choice < 0) return r;
        valueOnly = choice == 1;
    }
    const bool grid = is_data_grid(st.data.format);
    // A marker keeps the record as it was when marked. The writers put an
    // entry's position and survey id back into the record, so a record the
    // user moved or renamed since takes those from its latest edit, or the
    // value-only entry would undo that edit.
    EditLogIndex earlier(st.editLog);
    for (const TplottedRecord* m : marked) {
        // Works on a copy, so the marker keeps the record as it was marked.
        TplottedRecord e = *m;
        if (const auto prior = earlier.entries_for(e.numread); !prior.empty()) {
            const TplottedRecord& last = st.editLog[static_cast<std::size_t>(prior.back())];
            e.lat = last.lat;
            e.lon = last.lon;
            e.survid = last.survid;
        }
        e.lon = fold_longitude_micro(e.lon);
        if (valueOnly) {
            // A value entry, as "Delete Record" with only the value makes
            // it: the marker's navigation code would make the writers take
            // it for a navigation-code edit and leave the value.
            e.depth = st.units.noValue;
            e.noValue = true;
            e.type_ccode = 9711;
            e.ident2 = 0;
        } else {
            e.type_ccode = deleted_code(e.type_ccode);
            // In a grid the deleted entry also has to carry the no-value figure and flag, besides
            // its deletion code.
            if (grid) {
                e.depth = st.units.noValue;
                e.noValue = true;
            }
        }
        e.ident = 0;
        st.editLog.add(e);
    }
    if (skipped > 0)
        info_box(std::to_string(skipped) + " marked Reference or Added Record(s) not Deleted." + CRLF +
                 "(Only Records of the Data File can be Deleted this way.)");
    // With only skipped markers the user has seen the message, but nothing was logged, so no
    // change is recorded and no redraw asked.
    if (marked.empty()) return r;
    st.edit.changes_made();
    r.redraw = true;
    return r;
}

// Draws whether or not the display switch is on; the caller has to test that.
void draw_markers(const BathyraState& st, const MapState& map, Canvas& canvas)
{
    const Tlimits& v = map.mapLimits;
    for (const TplottedRecord& m : st.markers) {
        std::int32_t lon = m.lon;
        // Brings a folded longitude into the view's numbering before the limits are compared: -170
        // degrees becomes 190. Markers exactly on a limit are drawn.
        if (v.zero360 && lon < 0) lon += deg360;
        if (m.lat < v.bottom || m.lat > v.top || lon < v.left || lon > v.right) continue;
        draw_sounding_pointer(canvas, map.lon_to_x(lon), map.lat_to_y(m.lat), "marker", st.plot.settings.pixelSize);
    }
}

}  // namespace marvik::bathyra
