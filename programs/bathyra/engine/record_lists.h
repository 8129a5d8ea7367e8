// The record lists the plotter keeps between redraws: the markers (the
// edit log, EditLog, is the plotter's edit buffer, and holds the records
// added by hand or by interpolation, with the same capacity rules). Each holds its
// entries from index 0 and knows how many it holds, at most its capacity,
// which Options > Program Preferences sets. The lists answer whether there
// is room, so every command that appends asks the same question the same
// way.
#pragma once

#include "foundation/records.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace marvik::bathyra {

class RecordList {
public:
    explicit RecordList(std::int32_t capacity) : capacity(capacity) {}

    // The most entries the list may hold.
    std::int32_t capacity;

    // Entries held.
    std::int32_t count() const { return static_cast<std::int32_t>(recs_.size()); }
    bool empty() const { return recs_.empty(); }
    // No further entry may be appended.
    bool full() const { return count() >= capacity; }
    // Room for `n` more entries.
    bool has_room(std::int64_t n) const { return std::int64_t(count()) + n <= capacity; }
    // Appends `r`; false, with nothing changed, when full.
    bool add(const TplottedRecord& r);
    // Empties the list.
    void clear() { recs_.clear(); }
    // Keeps the first `n` entries.
    void truncate(std::int32_t n);

    // Room in memory for `capacity` entries; the entries held stay.
    void reserve_capacity();
    bool reserved() const { return recs_.capacity() >= static_cast<std::size_t>(std::max(capacity, 0)); }

    TplottedRecord& operator[](std::size_t i) { return recs_[i]; }
    const TplottedRecord& operator[](std::size_t i) const { return recs_[i]; }
    std::vector<TplottedRecord>::iterator begin() { return recs_.begin(); }
    std::vector<TplottedRecord>::iterator end() { return recs_.end(); }
    std::vector<TplottedRecord>::const_iterator begin() const { return recs_.begin(); }
    std::vector<TplottedRecord>::const_iterator end() const { return recs_.end(); }
    const std::vector<TplottedRecord>& entries() const { return recs_; }

    // Entries are shown and typed numbered from 1: the one numbered `n`.
    static std::size_t index_of_number(std::int32_t n) { return static_cast<std::size_t>(n - 1); }
    static std::int32_t number_of_index(std::size_t i) { return static_cast<std::int32_t>(i) + 1; }

private:
    std::vector<TplottedRecord> recs_;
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

}  // namespace marvik::bathyra
