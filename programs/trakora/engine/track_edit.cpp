#include "programs/trakora/engine/track_edit.h"

#include <algorithm>
#include <cstdlib>

namespace marvik::trakora {

void forget_records(TrakoraState& st)
{
    st.primary.recs.clear();
    st.polygons.forget();
    st.edits.clear();
    st.pending.clear();
}

void add_edited_orig(TrakoraState& st, std::int32_t i)
{
    if (i < 0 || i >= record_count(st.primary.recs)) return;
    const auto place = static_cast<std::size_t>(i);
    st.edits.change(static_cast<editing::EditBuffer<TplotData7788>::Key>(place), st.primary.recs.record(place));
}

void remove_edited_orig(TrakoraState& st, std::int32_t i)
{
    if (i >= 0) st.edits.revert(i);
}

const TplotData7788* edited_original(const TrakoraState& st, std::int32_t i)
{
    return i < 0 ? nullptr : st.edits.original(i);
}

namespace {

// The primary records as the edit buffer deletes and gives them back: a
// deleted record keeps its place with edit code -1, and comes back with the
// code it had (the buffer keeps the record as it was).
class HeldRecords final : public PrimaryPlaces {
public:
    using PrimaryPlaces::PrimaryPlaces;
    bool remove(std::size_t i) override;
    bool restore(std::size_t i) override;
};

bool HeldRecords::remove(std::size_t at)
{
    TplotValues7788& r = st_.primary.recs[at];
    if (r.edit_code == -1) return false;
    r.edit_code = -1;
    return true;
}

bool HeldRecords::restore(std::size_t at)
{
    TrakoraState& st = st_;
    const auto i = static_cast<std::int32_t>(at);
    TplotValues7788& r = st.primary.recs[at];
    if (r.edit_code != -1) return false;
    // The edit code it had when it was deleted.
    const TplotData7788* before = st.edits.deleted(i);
    std::int8_t code = before ? before->edit_code : std::int8_t{0};
    st.polygons.release(static_cast<std::size_t>(i));
    if (edited_original(st, i)) {
        code = 1;
    } else if (code == 1) {
        // Edited before it was deleted: its values are still the edited
        // ones, so its original comes back into the list.
        add_edited_orig(st, i);
    }
    r.edit_code = code;
    return true;
}

}  // namespace

bool delete_record(TrakoraState& st, std::int32_t i)
{
    const auto at = static_cast<std::size_t>(i);
    if (st.primary.recs[at].edit_code == -1) return false;
    HeldRecords records(st);
    return st.edits.remove(i, st.primary.recs.record(at), records);
}

bool undelete_record(TrakoraState& st, std::int32_t i)
{
    HeldRecords records(st);
    return st.edits.restore(i, records);
}

// ------------------------------------------------------------ polygons

namespace {

// Any change to the polygons ends the map editor's polygon entry.
void end_entry(TrakoraState& st) { st.polygons.set_entry(PolygonEntry::idle); }

}  // namespace

void close_polygon(TrakoraState& st, TlatlonPoint last, bool zero360View)
{
    PrimaryStore store(st);
    st.polygons.close(last, zero360View, store);
    end_entry(st);
}

void undo_polygon(TrakoraState& st)
{
    PrimaryStore store(st);
    st.polygons.undo(store);
    end_entry(st);
}

void clear_polygons(TrakoraState& st)
{
    PrimaryStore store(st);
    st.polygons.clear(store);
    st.polygons.set_entry(PolygonEntry::idle);
}

void apply_polygons(TrakoraState& st, bool remove)
{
    PrimaryStore store(st);
    st.polygons.apply(store, remove);
    end_entry(st);
}

// ------------------------------------------------------------ hit test

std::int32_t record_at(const TrackRecords& recs, std::int32_t first, std::int32_t last, int x, int y, int tolerance)
{
    first = std::max(first, 0);
    last = std::min(last, record_count(recs) - 1);
    for (std::int32_t i = first; i <= last; ++i) {
        const TplotValues7788& r = recs[static_cast<std::size_t>(i)];
        if (std::abs(y - r.y) <= tolerance && std::abs(x - r.x) <= tolerance) return i;
    }
    return -1;
}

}  // namespace marvik::trakora
