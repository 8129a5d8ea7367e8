// The records added on the map, the edit log's added part: those the user
// typed ("Add This Record", waiting for the data file's save) and those
// interpolation made (numbered maxInt32, waiting for "Save Iterpolated
// Recs", never counted as added by hand). The part knows how many
// hand-added records still wait, so the saves know when it may be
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

    // Hand-added records still waiting: neither taken back nor written.
    std::int32_t live() const;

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
    // The data file was saved with the records written: unless the file is
    // a grid, the list empties when no interpolated record waits.
    void data_saved(bool grid);

    // Empties the list and its counts.
    void clear();

private:
    std::int32_t interpolated_ = 0;
    std::vector<TplottedRecord> run_;
};

}  // namespace marvik::bathyra
