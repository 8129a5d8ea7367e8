/*
 * Fills the list of point markers in the state and passes it to and from the marker dialog. A
 * marker copies a record's survey id, number and position, so it does not follow later changes of
 * the record. Single, edited and deleted records go through mark_record, which skips numbers
 * already marked, while marking by criteria calls add_marker directly.
 */
#include "programs/trakora/engine/track_markers.h"

#include "programs/trakora/engine/track_values.h"

namespace marvik::trakora {

void add_marker(TrakoraState& st, std::int32_t i, std::int32_t value)
{
    const TplotValues7788& r = st.primary.recs[static_cast<std::size_t>(i)];
    TptMarker m;
    m.survid = st.primary.recs.survid(static_cast<std::size_t>(i));
    m.numread = r.numread;
    m.lat = r.lat;
    m.lon = r.lon;
    m.value = value;
    st.markers.add(m);
}

bool has_marker(const TrakoraState& st, std::int32_t numread) { return st.markers.has(numread); }

void clear_markers(TrakoraState& st) { st.markers.clear(); }

bool mark_record(TrakoraState& st, std::int32_t i)
{
    // The bounds come first because the record is then read for its number, by which duplicates
    // are judged.
    if (i < 0 || i >= record_count(st.primary.recs) ||
        has_marker(st, st.primary.recs[static_cast<std::size_t>(i)].numread))
        return false;
    add_marker(st, i, 0);
    return true;
}

void mark_edited(TrakoraState& st)
{
    for (const auto place : st.edits.changed()) mark_record(st, static_cast<std::int32_t>(place));
}

void mark_deleted(TrakoraState& st)
{
    for (std::int32_t i = 0; i < record_count(st.primary.recs); ++i)
        if (st.primary.recs[static_cast<std::size_t>(i)].edit_code == -1) mark_record(st, i);
}

std::int32_t mark_by_criteria(TrakoraState& st, const HighlightState& c, TdataType param)
{
    std::int32_t added = 0;
    for (std::int32_t i = 0; i < record_count(st.primary.recs); ++i) {
        const TplotValues7788& r = st.primary.recs[static_cast<std::size_t>(i)];
        // A parameter without a value field counts as 0, in the range test and in the marker.
        const std::int32_t value = has_value_field(param) ? record_value(r, param) : 0;
        if (c.markBySurvId && st.primary.recs.survid(static_cast<std::size_t>(i)) != c.markSurvId) continue;
        // A record without a value of the parameter meets no value range.
        if (c.markByValue && (value == noDataInteger || value < c.markMinValue || value > c.markMaxValue)) continue;
        if (c.markByRecNum && (r.numread < c.markStartRec || r.numread > c.markEndRec)) continue;
        if (c.markEditedRecs && r.edit_code == 0) continue;
        add_marker(st, i, value);
        ++added;
    }
    return added;
}

MarkerListState marker_list_of(const TrakoraState& st)
{
    MarkerListState list;
    list.markerListFormat = st.primary.format;
    for (const TptMarker& m : st.markers.items()) {
        TplottedRecord r;
        r.survid = m.survid;
        r.numread = m.numread;
        r.lat = m.lat;
        r.lon = m.lon;
        // The marker's value travels in the depth field, whatever parameter it came from.
        r.depth = m.value;
        list.markerList.push_back(r);
    }
    list.markerListCount = static_cast<std::int32_t>(st.markers.size());
    return list;
}

void take_marker_list(TrakoraState& st, const MarkerListState& list)
{
    std::vector<TptMarker> kept;
    // Entries count from 1: with a markerListCount of 3, entries 1 to 3 are read and entry 0 is
    // passed over. The size test covers a count larger than the list.
    for (std::size_t k = 1; k < list.markerList.size() && static_cast<int>(k) <= list.markerListCount; ++k) {
        const TplottedRecord& r = list.markerList[k];
        if (r.numread > 0) kept.push_back(TptMarker{r.survid, r.numread, r.lat, r.lon, r.depth});
    }
    st.markers.assign(std::move(kept));
}

std::int32_t offered_marker_record(const TrakoraState& st, bool editorShown)
{
    // From 0-based place to record number: 4 offers 5, and -1 gives 0 for none.
    return editorShown ? st.hitIndex + 1 : 0;
}

const char* show_markers_text(const TrakoraState& st) { return st.markers.shown() ? "Hide Markers" : "Show Markers"; }

}  // namespace marvik::trakora
