// The user's pending edits by record number. The edit log is kept in the
// order the edits were made (an entry taken back by undo stays in it); the redraw and the save walk the file in record order and need the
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
    // Indexes the entries in force (not taken back, naming a record of
    // the file: number above 0) of the log.
    explicit EditLogIndex(const EditLog& log) { build(log); }
    void build(const EditLog& log);
    // Indexes entries of which none was taken back.
    explicit EditLogIndex(const std::vector<TplottedRecord>& log) { build(log); }
    void build(const std::vector<TplottedRecord>& log);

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
    template <class InForce>
    void index(const std::vector<TplottedRecord>& log, InForce in_force);

    std::vector<std::int32_t> nums_;  // record numbers, ascending
    std::vector<std::int32_t> idx_;   // log index of each, log order within one number
    std::size_t cursor_ = 0;
};

}  // namespace marvik::bathyra
