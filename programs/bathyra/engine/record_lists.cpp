/*
 * Adds to and shortens the in-memory record lists, refusing entries beyond their limits.
 */
#include "programs/bathyra/engine/record_lists.h"

namespace marvik::bathyra {

bool RecordList::add(const TplottedRecord& r)
{
    if (full()) return false;
    recs_.push_back(r);
    return true;
}

void RecordList::truncate(std::int32_t n)
{
    // Resizing upward would append blank records, so a larger count changes nothing, nor does a
    // negative one.
    if (n >= 0 && static_cast<std::size_t>(n) < recs_.size()) recs_.resize(static_cast<std::size_t>(n));
}

void RecordList::reserve_capacity() { recs_.reserve(static_cast<std::size_t>(std::max(capacity, 0))); }

bool MarkerList::add_within_limit(const TplottedRecord& r)
{
    if (count() >= limit()) return false;
    return add(r);
}

}  // namespace marvik::bathyra
