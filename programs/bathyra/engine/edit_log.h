// The plotter's edit buffer, the edit log: changes and deletions of records
// of the data file, each entry a record's new values named by its record
// number, waiting for the save, which walks the file in record order and
// writes them. Deletions wait for the save too. The log holds at most its
// capacity, which Options > Program Preferences sets; one edit of an MGD77T
// or MAG88T record can log three entries (data quality, navigation quality
// and value), so an edit starts only with room for three. Its added part
// holds the records added by hand and by interpolation, at most their own
// capacity, which the preferences set too.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/editing/edit_buffer.h"
#include "programs/bathyra/engine/edit/added_records.h"

#include <cstdint>
#include <span>

namespace marvik::bathyra {

inline constexpr std::int32_t entriesPerRecordEdit = 3;
// The added records held until the preferences say otherwise.
inline constexpr std::int32_t addedRecordsCapacity = 1000;

class EditLog : public editing::EditBuffer<TplottedRecord, AddedRecords> {
public:
    explicit EditLog(std::int32_t capacity, std::int32_t addedCapacity = addedRecordsCapacity)
        : EditBuffer({.deletions = editing::Deletions::heldUntilSave,
                      .capacity = capacity,
                      .entriesPerEdit = entriesPerRecordEdit,
                      .addedCapacity = addedCapacity})
    {}

    // A record typed by the user, added as one command (room checked first).
    void add_by_hand(const TplottedRecord& r) { add_records(std::span<const TplottedRecord>(&r, 1)); }
    // The first `n` records of the seeding run are kept as interpolated,
    // as one command, and the run ends.
    void keep_interpolated(std::int32_t n)
    {
        add_records(added.kept_run(n));
        added.start_run();
    }
};

}  // namespace marvik::bathyra
