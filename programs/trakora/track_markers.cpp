/*
 * Keeps the list of marked track records and copies it to and from the form the marker dialog
 * edits. Markers fill slots 1 to trackMarkerCount, with slot 0 unused, and a marker holds a copy
 * of the record's position, so it does not follow later changes. mark_record refuses a record that
 * is already marked, while mark_by_criteria adds whatever passes its tests.
 */
#include "programs/trakora/track_markers.h"

#include "programs/trakora/track_values.h"

namespace marvik::trakora {

void add_marker(TrakoraState& st, std::int32_t i, std::int32_t value)
{
    const TplotValues7788& r = st.primaryRecs[static_cast<std::size_t>(i)];
    TptMarker m;
    m.survid = st.primaryRecs.survid(static_cast<std::size_t>(i));
    m.numread = r.numread;
    m.lat = r.lat;
    m.lon = r.lon;
    m.value = value;
    // Cutting to count + 1 first makes push_back land in the slot the new count names: with 2
    // markers the size is 3 and the new one takes slot 3.
    st.trackMarkers.resize(static_cast<std::size_t>(st.trackMarkerCount) + 1);
    st.trackMarkers.push_back(m);
    ++st.trackMarkerCount;
}

bool has_marker(const TrakoraState& st, std::int32_t numread)
{
    for (std::int32_t k = 1; k <= st.trackMarkerCount; ++k)
        if (st.trackMarkers[static_cast<std::size_t>(k)].numread == numread) return true;
    return false;
}

void clear_markers(TrakoraState& st)
{
    st.trackMarkerCount = 0;
    st.trackMarkers.resize(1);
    st.markersShown = false;
}

bool mark_record(TrakoraState& st, std::int32_t i)
{
    if (i < 1 || i > st.primaryCount || has_marker(st, st.primaryRecs[static_cast<std::size_t>(i)].numread))
        return false;
    add_marker(st, i, 0);
    return true;
}

void mark_edited(TrakoraState& st)
{
    // A negative number is an edit taken back and gets no marker.
    for (std::size_t k = 1; k < st.editedOriginals.size(); ++k)
        if (st.editedOriginals[k].numread > 0) mark_record(st, st.editedOriginals[k].numread);
}

void mark_deleted(TrakoraState& st)
{
    for (std::int32_t i = 1; i <= st.primaryCount; ++i)
        if (st.primaryRecs[static_cast<std::size_t>(i)].edit_code == -1) mark_record(st, i);
}

std::int32_t mark_by_criteria(TrakoraState& st, const HighlightState& c, TdataType param)
{
    std::int32_t added = 0;
    for (std::int32_t i = 1; i <= st.primaryCount; ++i) {
        const TplotValues7788& r = st.primaryRecs[static_cast<std::size_t>(i)];
        const std::int32_t value = has_value_field(param) ? record_value(r, param) : 0;
        if (c.markBySurvId && st.primaryRecs.survid(static_cast<std::size_t>(i)) != c.markSurvId) continue;
        // A record without a value of the parameter meets no value range.
        if (c.markByValue && (value == noDataInteger || value < c.markMinValue || value > c.markMaxValue)) continue;
        // The record range includes both ends: 10 to 20 lets 20 through but not 21.
        if (c.markByRecNum && (r.numread < c.markStartRec || r.numread > c.markEndRec)) continue;
        // Any code but 0 passes, so deleted records (-1) are marked as well.
        if (c.markEditedRecs && r.edit_code == 0) continue;
        add_marker(st, i, value);
        ++added;
    }
    return added;
}

MarkerListState marker_list_of(const TrakoraState& st)
{
    MarkerListState list;
    list.markerListFormat = st.primaryFormat;
    for (std::int32_t k = 1; k <= st.trackMarkerCount; ++k) {
        const TptMarker& m = st.trackMarkers[static_cast<std::size_t>(k)];
        TplottedRecord r;
        r.survid = m.survid;
        r.numread = m.numread;
        r.lat = m.lat;
        r.lon = m.lon;
        // The depth field carries the marker's value whatever the parameter; take_marker_list
        // reads it back from there.
        r.depth = m.value;
        list.markerList.push_back(r);
    }
    list.markerListCount = st.trackMarkerCount;
    return list;
}

void take_marker_list(TrakoraState& st, const MarkerListState& list)
{
    std::vector<TptMarker> kept(1);
    for (std::size_t k = 1; k < list.markerList.size() && static_cast<int>(k) <= list.markerListCount; ++k) {
        const TplottedRecord& r = list.markerList[k];
        // Entries without a positive record number are dropped, so the count is taken from what
        // was kept, less slot 0.
        if (r.numread > 0) kept.push_back(TptMarker{r.survid, r.numread, r.lat, r.lon, r.depth});
    }
    st.trackMarkers = std::move(kept);
    st.trackMarkerCount = static_cast<std::int32_t>(st.trackMarkers.size()) - 1;
}

}  // namespace marvik::trakora
