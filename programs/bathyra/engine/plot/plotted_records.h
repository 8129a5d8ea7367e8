// The records the last plot pass kept, for the map's identify, editing,
// profiles and markers. A pass counts every record it plots; it keeps them
// up to the capacity (Options > Program Preferences), and a map that plotted
// more than it kept cannot be identified or edited until zoomed in. The
// records are held from index 0 in the order plotted; the identify, the
// editor, the profiles and the probe name them by their record number, from
// 1 (0: none), which number_of() and the numbered accessors turn into an
// index and back. Room for the capacity is reserved, not filled, so memory
// follows what is plotted.
#pragma once

#include "foundation/records.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace marvik::bathyra {

class PlottedRecords {
public:
    // Not explicit when empty, so that the state holding it can still be
    // made as an aggregate (BathyraState{}).
    PlottedRecords() : PlottedRecords(300000) {}
    explicit PlottedRecords(std::int32_t capacity) : capacity_(capacity) {}

    // The most records a pass keeps. A new capacity takes effect at the
    // next fit_storage() and pass.
    std::int32_t capacity() const { return capacity_; }
    void set_capacity(std::int32_t capacity) { capacity_ = capacity; }

    // Records the last pass counted, kept or not.
    std::int32_t counted() const { return counted_; }
    // The pass kept every record it counted.
    bool all_kept() const { return counted_ <= capacity_; }
    // Records the last pass kept.
    std::size_t size() const
    {
        const auto kept = std::min<std::int64_t>(counted_, capacity_);
        return static_cast<std::size_t>(std::clamp<std::int64_t>(kept, 0, static_cast<std::int64_t>(recs_.size())));
    }
    // Record `i` (from 0) of the last pass.
    TplottedRecord& operator[](std::size_t i) { return recs_[i]; }
    const TplottedRecord& operator[](std::size_t i) const { return recs_[i]; }

    // The record number of index `i`.
    static std::int32_t number_of(std::size_t i) { return static_cast<std::int32_t>(i) + 1; }
    // Record number `n` is one the last pass kept.
    bool holds(std::int32_t n) const { return n >= 1 && static_cast<std::size_t>(n) <= size(); }
    // Record number `n` has storage, filled by this pass or an earlier one.
    bool stored(std::int32_t n) const { return n >= 1 && static_cast<std::size_t>(n) <= recs_.size(); }
    // Record number `n`, which must be stored.
    TplottedRecord& numbered(std::int32_t n) { return recs_[index_of(n)]; }
    const TplottedRecord& numbered(std::int32_t n) const { return recs_[index_of(n)]; }

    // A new pass: nothing counted yet (the storage stays).
    void start_pass() { counted_ = 0; }
    // Counts one more record and gives its slot, or null past the capacity
    // (the record is counted but not kept).
    TplottedRecord* next();

    // Fits the storage to the capacity: records beyond it are dropped and
    // their memory freed, and room for the capacity is reserved. The count
    // stays, so a map holding more records than the new capacity is drawn
    // again by the caller.
    void fit_storage();
    // Room is reserved for the capacity.
    bool fitted() const { return static_cast<std::int64_t>(recs_.capacity()) >= capacity_; }
    // Records the storage holds (kept by this pass or an earlier one), and
    // the records it has room for without growing.
    std::size_t stored_count() const { return recs_.size(); }
    std::size_t room() const { return recs_.capacity(); }

private:
    static std::size_t index_of(std::int32_t n) { return static_cast<std::size_t>(n) - 1; }

    std::int32_t capacity_;
    std::int32_t counted_ = 0;
    std::vector<TplottedRecord> recs_;
};

}  // namespace marvik::bathyra
