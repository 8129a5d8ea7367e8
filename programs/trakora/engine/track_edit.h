// Changing the primary records in memory: the edit buffer that keeps each
// record as it was before its first edit, deleting and
// undeleting records, the deletion polygons, and finding the plotted record
// under a pixel. Widget-free; the window redraws after these.
#pragma once

#include "foundation/records.h"
#include "programs/trakora/engine/trakora_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::trakora {

// Records are named by their 0-based place in the store.

// No primary records and no change waiting for them: the polygons, the
// edit buffer (originals and deletions) and Carter's corrections go (a
// file opened afresh, or closed).
void forget_records(TrakoraState& st);

// Before the first change of record `i` is stored: a record whose changes
// were taken back takes them up again with the original it had, else a
// copy of the record as it stands now is kept as its original.
void add_edited_orig(TrakoraState& st, std::int32_t i);
// Record `i` went back to its original values: its changes are taken back.
void remove_edited_orig(TrakoraState& st, std::int32_t i);
// The original of record `i` while it holds changes, or null.
const TplotData7788* edited_original(const TrakoraState& st, std::int32_t i);

// Marks record `i` deleted unless it is (the edit buffer's deletion, at
// once); true when it changed.
bool delete_record(TrakoraState& st, std::int32_t i);
// A deleted record comes back edited (when its entry is active) or original.
bool undelete_record(TrakoraState& st, std::int32_t i);

// The primary records' count and places, as the map-editing model asks
// for them; what deleting and bringing back one means is the stores' own.
class PrimaryPlaces : public editing::RecordStore {
public:
    explicit PrimaryPlaces(TrakoraState& st) : st_(st) {}
    std::size_t size() const override { return st_.primary.recs.size(); }
    TlatlonPoint position(std::size_t i) const override
    {
        const TplotValues7788& r = st_.primary.recs[i];
        return {r.lat, r.lon};
    }

protected:
    TrakoraState& st_;
};

// The primary records as the map-editing model sees them: deleting or
// bringing back one through it keeps the rules above.
class PrimaryStore final : public PrimaryPlaces {
public:
    using PrimaryPlaces::PrimaryPlaces;
    // Each record a polygon deletes or gives back gets its line in the
    // change log, as the editor's deletions do.
    bool remove(std::size_t i) override
    {
        if (!delete_record(st_, static_cast<std::int32_t>(i))) return false;
        st_.log_text("  Polygon Deleted Rec Num: " + std::to_string(i + 1) + CRLF);
        return true;
    }
    bool restore(std::size_t i) override
    {
        if (!undelete_record(st_, static_cast<std::int32_t>(i))) return false;
        st_.log_text("  Polygon Un-Deleted Rec Num: " + std::to_string(i + 1) + CRLF);
        return true;
    }
};

// ------------------------------------------------------------ polygons
// Each of these ends the polygon entry (idle): the next polygon waits
// until the entry is armed again.

// Closes the polygon being drawn at its last vertex: with the polygons
// already applied its records are deleted at once, otherwise it waits.
// The vertices are in the numbering of the view they were clicked in
// (`zero360View`: 0..360, west longitudes past 180), as the map draws them.
void close_polygon(TrakoraState& st, TlatlonPoint last, bool zero360View);
// Undo of the last polygon (when applied, the records it deleted come back).
void undo_polygon(TrakoraState& st);
// Every polygon gone (when applied, the records they deleted come back);
// polygon entry idle.
void clear_polygons(TrakoraState& st);
// Deletes the records inside any polygon, or brings back the records the
// polygons deleted; the polygons are then applied (or pending again).
void apply_polygons(TrakoraState& st, bool remove);

// ------------------------------------------------------------ hit test

// The place of the first record of places first..last whose stored pixel
// lies within `tolerance` of (x, y); -1 when none.
std::int32_t record_at(const TrackRecords& recs, std::int32_t first, std::int32_t last, int x, int y, int tolerance);

}  // namespace marvik::trakora
