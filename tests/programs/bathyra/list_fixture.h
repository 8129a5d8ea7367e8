// The plotter's record lists brought to a given length through their own
// operations, for tests that need a list holding so many entries.
#pragma once

#include "programs/bathyra/engine/edit_log.h"
#include "programs/bathyra/engine/record_lists.h"

#include <cstdint>
#include <span>

namespace marvik::bathyra::test_lists {

// Cuts `list` to `n` entries or adds blank ones (record number 0, naming
// no record of the file) until it holds `n` or is full.
template <class List>
void fill_to(List& list, std::int32_t n)
{
    list.truncate(n);
    while (list.count() < n && list.add(TplottedRecord{})) {}
}

// The same for the edit log's added records, each added as a command.
inline void fill_added_to(EditLog& log, std::int32_t n)
{
    log.added.truncate(n);
    const TplottedRecord blank{};
    while (log.added.count() < n && log.add_records(std::span<const TplottedRecord>(&blank, 1)) > 0) {}
}

}  // namespace marvik::bathyra::test_lists
