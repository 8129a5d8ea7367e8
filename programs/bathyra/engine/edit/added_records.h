// The records added on the map, the edit log's added part: those the user
// typed ("Add This Record", waiting for the data file's save) and those
// interpolation made (numbered maxInt32, waiting for "Save Iterpolated
// Recs", never counted as added by hand). The part knows how many
// hand-added records are still live, so the saves know when it may be
// emptied. Records reach it through the edit log (EditLog::add_by_hand,
// EditLog::keep_interpolated), one command each record typed and each run.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/editing/edit_buffer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace marvik::bathyra {

class AddedRecords : public editing::AddedRecords<TplottedRecord> {
public:
    using editing::AddedRecords<TplottedRecord>::AddedRecords;

    // One more record was added by hand (by the command that added it).
    void counted_by_hand() { ++added_; }
    // Cancels entry `i` (from 0; undo); a hand-added one counts as undone.
    void cancel(std::size_t i);
    // Hand-added records still live.
    std::int32_t live() const { return added_ - undone_; }

    // The records a seeding run under way has made, not yet kept: a new
    // run starts them afresh.
    const std::vector<TplottedRecord>& run() const { return run_; }
    std::int32_t run_count() const { return static_cast<std::int32_t>(run_.size()); }
    void start_run() { run_.clear(); }
    void extend_run(const TplottedRecord& r) { run_.push_back(r); }
    // The first `n` records of the seeding run, counted as interpolated
    // (the run ends once the log has kept them).
    std::span<const TplottedRecord> kept_run(std::int32_t n);
    // Interpolated records waiting for their save.
    std::int32_t interpolated() const { return interpolated_; }
    // The interpolated records were saved to their file: they go, and the
    // list empties when no hand-added record is live.
    void interpolations_saved();
    // The data file was saved with the records written: undone ones are
    // forgotten, and unless the file is a grid (whose added cells stay
    // shown) the hand-added ones too, emptying the list when no
    // interpolated record waits.
    void data_saved(bool grid);

    // Empties the list and its counts.
    void clear();

private:
    std::int32_t added_ = 0, undone_ = 0, interpolated_ = 0;
    std::vector<TplottedRecord> run_;
};

}  // namespace marvik::bathyra
