// The plotter's edit buffer, the edit log: changes and deletions of records
// of the data file, each entry a record's new values named by its record
// number, waiting for the save, which walks the file in record order and
// writes them. Deletions wait for the save too. The log holds at most its
// capacity, which Options > Program Preferences sets; one edit of an MGD77T
// or MAG88T record can log three entries (data quality, navigation quality
// and value), so an edit starts only with room for three.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/editing/edit_buffer.h"

#include <cstdint>

namespace marvik::bathyra {

inline constexpr std::int32_t entriesPerRecordEdit = 3;

class EditLog : public editing::EditBuffer<TplottedRecord> {
public:
    explicit EditLog(std::int32_t capacity)
        : EditBuffer({.deletions = editing::Deletions::heldUntilSave,
                      .capacity = capacity,
                      .entriesPerEdit = entriesPerRecordEdit})
    {}
};

}  // namespace marvik::bathyra
