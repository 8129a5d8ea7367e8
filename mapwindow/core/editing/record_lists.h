// The record lists the plotter keeps between redraws: the edit log, the
// markers and the records added by hand or by interpolation. Each is
// numbered from 1 (element 0 holds no record) and holds at most its
// capacity, which Options > Program Preferences sets. The lists answer
// whether there is room, so every command that appends asks the same
// question the same way.
#pragma once

#include "foundation/records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace marvik::editing {

class RecordList {
public:
    explicit RecordList(std::int32_t capacity) : capacity(capacity) {}

    // Entries in use (1..count) and the most the list may hold.
    std::int32_t count = 0;
    std::int32_t capacity;

    // No further entry may be appended.
    bool full() const { return count >= capacity; }
    // Room for `n` more entries.
    bool has_room(std::int64_t n) const { return std::int64_t(count) + n <= capacity; }
    // Appends `r` at count + 1; false, with nothing changed, when full.
    bool add(const TplottedRecord& r);
    // Empties the list (the storage stays).
    void clear() { count = 0; }

    // The last index holding an entry: count, never past the storage.
    std::int32_t last() const;

    // Storage for `capacity` entries besides element 0; entries already held
    // stay up to the new length.
    void size_to_capacity();
    bool sized() const { return recs_.size() >= static_cast<std::size_t>(capacity) + 1; }
    // Elements stored, element 0 included.
    std::size_t size() const { return recs_.size(); }

    TplottedRecord& operator[](std::size_t i) { return recs_[i]; }
    const TplottedRecord& operator[](std::size_t i) const { return recs_[i]; }
    // The elements 0..n.
    std::vector<TplottedRecord> head(std::int32_t n) const;

private:
    std::vector<TplottedRecord> recs_;
};

// Changes and deletions of records of the data file, waiting for the save.
// Entries are appended and never removed; undo cancels an entry by setting
// its record number to 0.
class EditLog : public RecordList {
public:
    using RecordList::RecordList;

    // Entries cancelled by undo.
    std::int32_t undone = 0;

    // One edit of an MGD77T or MAG88T record can append three entries (data
    // quality, navigation quality and value), and one more is kept free.
    bool has_room_for_edit() const { return has_room(3); }
    // Cancels every entry of file record `numread`; answers how many.
    std::int32_t undo(std::int32_t numread);
    // Entries still in force.
    std::int32_t live() const { return count - undone; }
    void clear()
    {
        RecordList::clear();
        undone = 0;
    }
};

// Records the user keeps an eye on. The program names one less than the
// capacity as the most markers it shows: a list filled to the capacity is
// "too many" and is not drawn until cleared or pruned.
class MarkerList : public RecordList {
public:
    using RecordList::RecordList;

    // The most markers shown (the number the messages name).
    std::int32_t limit() const { return capacity - 1; }
    // Appends `r` while fewer than limit() are held, so markers found by
    // the reader can always be shown; false when the limit is reached.
    bool add_within_limit(const TplottedRecord& r);
};

}  // namespace marvik::editing
