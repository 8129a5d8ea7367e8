// The user's pending edits by record number. The edit log is kept in the
// order the edits were made (undo cancels an entry by giving it record number
// 0); the redraw and the save walk the file in record order and need the
// entries of each record as they pass it, without searching the whole log at
// every record.
#pragma once

#include "foundation/records.h"
#include "programs/bathyra/engine/edit_log.h"

#include <cstdint>
#include <span>
#include <vector>

namespace marvik::bathyra {

class EditLogIndex {
public:
    EditLogIndex() = default;
    // Indexes the active entries (record number above 0) of the log.
    explicit EditLogIndex(const std::vector<TplottedRecord>& log) { build(log); }
    void build(const std::vector<TplottedRecord>& log);
    explicit EditLogIndex(const EditLog& log) { build(log.entries()); }
    void build(const EditLog& log) { build(log.entries()); }

    // Log indexes (from 0) of the entries for record `numread`, in log order. Asking
    // in ascending record order costs nothing beyond the step forward; any
    // other order falls back to a binary search.
    std::span<const std::int32_t> entries_for(std::int32_t numread);
    // Whether some active entry names record `numread`.
    bool has(std::int32_t numread) const;
    // Number of active entries.
    std::size_t size() const { return nums_.size(); }
    bool empty() const { return nums_.empty(); }

private:
    std::vector<std::int32_t> nums_;  // record numbers, ascending
    std::vector<std::int32_t> idx_;   // log index of each, log order within one number
    std::size_t cursor_ = 0;
};

}  // namespace marvik::bathyra
