// The records the last plot pass kept, for the map's identify, editing,
// profiles and markers. A pass counts every record it plots; it keeps them
// up to the capacity (Options > Program Preferences), and a map that plotted
// more than it kept cannot be identified or edited until zoomed in. Records
// are numbered from 1 in the order plotted, as the identify and edit state
// names them (0: none). Room for the capacity is reserved, not filled, so
// memory follows what is plotted.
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
    // The last number holding a record of the last pass.
    std::int32_t last() const
    {
        const auto stored = static_cast<std::int64_t>(recs_.size()) - 1;
        return static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min<std::int64_t>({counted_, capacity_, stored})));
    }
    // Record `n` is one the last pass kept.
    bool holds(std::int32_t n) const { return n >= 1 && n <= last(); }
    // Record `n` has storage, filled by this pass or an earlier one.
    bool stored(std::int32_t n) const { return n >= 1 && n < static_cast<std::int64_t>(recs_.size()); }

    // Record `n` (from 1), which must be stored.
    TplottedRecord& at(std::int32_t n) { return recs_[static_cast<std::size_t>(n)]; }
    const TplottedRecord& at(std::int32_t n) const { return recs_[static_cast<std::size_t>(n)]; }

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
    bool fitted() const { return static_cast<std::int64_t>(recs_.capacity()) >= std::int64_t(capacity_) + 1; }
    // Records the storage holds (kept by this pass or an earlier one), and
    // the records it has room for without growing.
    std::size_t stored_count() const { return recs_.empty() ? 0 : recs_.size() - 1; }
    std::size_t room() const { return recs_.capacity() ? recs_.capacity() - 1 : 0; }

private:
    std::int32_t capacity_;
    std::int32_t counted_ = 0;
    std::vector<TplottedRecord> recs_;  // element 0 holds no record
};

}  // namespace marvik::bathyra
