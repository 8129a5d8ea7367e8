/*
 * Changes track records in place and keeps beside them what undoes the change: originals of edited
 * records, the code a record had before deletion, and the polygon that deleted it. Polygon
 * deletion runs through delete_record and undelete_record, so it shares their counter with
 * deletion by hand. The record, original and polygon arrays are used from slot 1. The sign of
 * polygonCount is state too: -3 means three polygons whose records are deleted, 3 means three
 * whose records are kept.
 */
#include "programs/trakora/track_edit.h"

#include "foundation/geometry.h"

#include <cstdlib>

namespace marvik::trakora {

namespace {

// A negative numread marks an original whose edit was taken back: after a revert record 7 is held
// as -7 and still found here.
TplotData7788* entry_of(TrakoraState& st, std::int32_t numrec)
{
    for (std::size_t k = 1; k < st.editedOriginals.size(); ++k)
        if (std::abs(st.editedOriginals[k].numread) == numrec) return &st.editedOriginals[k];
    return nullptr;
}

}  // namespace

void add_edited_orig(TrakoraState& st, std::int32_t numrec)
{
    if (TplotData7788* e = entry_of(st, numrec)) {
        if (e->numread < 0) {
            e->numread = -e->numread;
            ++st.editCount;
            --st.revertCount;
        }
        return;
    }
    if (numrec < 1 || numrec > st.primaryCount) return;
    // The copy shows the record as it stands, so for a first edit this must run before the values
    // change.
    st.editedOriginals.push_back(st.primaryRecs.record(static_cast<std::size_t>(numrec)));
    st.editedOriginals.back().numread = numrec;
    ++st.editCount;
}

// Keeps the original and only negates its number, so a later add_edited_orig can switch it on
// again.
void remove_edited_orig(TrakoraState& st, std::int32_t numrec)
{
    TplotData7788* e = entry_of(st, numrec);
    if (!e || e->numread < 0) return;
    e->numread = -e->numread;
    --st.editCount;
    ++st.revertCount;
}

const TplotData7788* edited_original(const TrakoraState& st, std::int32_t numrec)
{
    for (std::size_t k = 1; k < st.editedOriginals.size(); ++k)
        if (st.editedOriginals[k].numread == numrec) return &st.editedOriginals[k];
    return nullptr;
}

bool delete_record(TrakoraState& st, std::int32_t i)
{
    TplotValues7788& r = st.primaryRecs[static_cast<std::size_t>(i)];
    if (r.edit_code == -1) return false;
    // Code 0 is not stored; undelete_record reads a missing entry as 0.
    if (r.edit_code != 0) st.codeBeforeDelete[i] = r.edit_code;
    r.edit_code = -1;
    ++st.deleteCount;
    return true;
}

bool undelete_record(TrakoraState& st, std::int32_t i)
{
    TplotValues7788& r = st.primaryRecs[static_cast<std::size_t>(i)];
    if (r.edit_code != -1) return false;
    std::int8_t code = 0;
    if (auto it = st.codeBeforeDelete.find(i); it != st.codeBeforeDelete.end()) code = it->second;
    st.codeBeforeDelete.erase(i);
    st.deletedByPolygon.erase(i);
    // An active original outranks the remembered code, so the record comes back as edited.
    if (edited_original(st, i)) {
        code = 1;
    } else if (code == 1) {
        // Edited before it was deleted: its values are still the edited
        // ones, so its original comes back into the list.
        add_edited_orig(st, i);
    }
    r.edit_code = code;
    --st.deleteCount;
    return true;
}

// ------------------------------------------------------------ polygons

bool in_polygon(const TplotPolygon& p, const TplotValues7788& r)
{
    return point_in_polygon(r.lat, r.lon, p.polyLatLonPointRay, p.polyNumRecs, p.polyZero360);
}

// The slot after the finished polygons: a count of 2 or -2 gives slot 3.
TplotPolygon& polygon_in_progress(TrakoraState& st)
{
    const std::size_t n = static_cast<std::size_t>(std::abs(st.polygonCount)) + 1;
    if (st.polygons.size() < n + 1) st.polygons.resize(n + 1);
    return st.polygons[n];
}

void start_polygon(TrakoraState& st, TlatlonPoint first)
{
    const std::size_t n = static_cast<std::size_t>(std::abs(st.polygonCount)) + 1;
    st.polygons.resize(n + 1);
    TplotPolygon& p = st.polygons[n];
    p = TplotPolygon{};
    p.polyNum = static_cast<std::int32_t>(n);
    p.polyLatLonPointRay.push_back(first);
    p.polyNumRecs = 1;
    st.polygonState = 3;
}

namespace {

void delete_by_polygon(TrakoraState& st, std::int32_t i, std::int32_t polygon)
{
    // Only a call that really deletes is noted, so records deleted by hand are not brought back
    // with a polygon.
    if (delete_record(st, i)) st.deletedByPolygon[i] = polygon;
}

// Brings back the records deleted by polygon `polygon`, or by any polygon (0).
void undelete_polygon_records(TrakoraState& st, std::int32_t polygon)
{
    // Collected first, because undelete_record erases from deletedByPolygon, which would
    // invalidate the loop's iterator.
    std::vector<std::int32_t> records;
    for (const auto& [i, k] : st.deletedByPolygon)
        if (polygon == 0 || k == polygon) records.push_back(i);
    for (std::int32_t i : records) undelete_record(st, i);
}

}  // namespace

void close_polygon(TrakoraState& st, TlatlonPoint last, bool zero360View)
{
    TplotPolygon& p = polygon_in_progress(st);
    p.polyLatLonPointRay.push_back(last);
    p.polyNumRecs = static_cast<std::int32_t>(p.polyLatLonPointRay.size());
    p.polyZero360 = zero360View;
    // With deletion on, the new polygon deletes its records at once and the count goes from -2 to
    // -3.
    if (st.polygonCount < 0) {
        for (std::int32_t i = 1; i <= st.primaryCount; ++i)
            if (in_polygon(p, st.primaryRecs[static_cast<std::size_t>(i)])) delete_by_polygon(st, i, p.polyNum);
        --st.polygonCount;
    } else {
        ++st.polygonCount;
    }
    st.polygonState = 1;
}

void undo_polygon(TrakoraState& st)
{
    const std::int32_t n = std::abs(st.polygonCount);
    if (n == 0) return;
    if (st.polygonCount < 0) {
        // A record inside an earlier polygon as well was deleted by that one
        // and stays deleted.
        undelete_polygon_records(st, n);
        ++st.polygonCount;
    } else {
        --st.polygonCount;
    }
    st.polygonState = 1;
}

void clear_polygons(TrakoraState& st)
{
    if (st.polygonCount < 0) apply_polygons(st, false);
    st.polygonCount = 0;
    st.polygonState = 1;
    st.deletedByPolygon.clear();
}

void apply_polygons(TrakoraState& st, bool remove)
{
    const std::int32_t n = std::abs(st.polygonCount);
    if (remove) {
        // The lowest-numbered polygon that holds a record is credited with its deletion.
        for (std::int32_t i = 1; i <= st.primaryCount; ++i)
            for (std::int32_t k = 1; k <= n; ++k)
                if (in_polygon(st.polygons[static_cast<std::size_t>(k)], st.primaryRecs[static_cast<std::size_t>(i)])) {
                    delete_by_polygon(st, i, k);
                    break;
                }
    } else {
        undelete_polygon_records(st, 0);
    }
    st.polygonCount = remove ? -n : n;
    st.polygonState = 1;
}

// ------------------------------------------------------------ hit test

std::int32_t record_at(const TrackRecords& recs, std::int32_t first, std::int32_t last, int x, int y,
                       int tolerance)
{
    if (first < 1) first = 1;
    if (last >= static_cast<std::int32_t>(recs.size())) last = static_cast<std::int32_t>(recs.size()) - 1;
    for (std::int32_t i = first; i <= last; ++i) {
        const TplotValues7788& r = recs[static_cast<std::size_t>(i)];
        // A square test with its edges included: tolerance 3 round x 100 hits 97 to 103, and the
        // first record in order wins.
        if (std::abs(y - r.y) <= tolerance && std::abs(x - r.x) <= tolerance) return i;
    }
    // Records start at 1, so 0 means that none was hit.
    return 0;
}

}  // namespace marvik::trakora
