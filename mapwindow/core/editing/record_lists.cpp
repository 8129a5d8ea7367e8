/*
 * Appends to, trims and cancels entries of lists numbered from 1, with storage allocated only at
 * the first add.
 */
#include "mapwindow/core/editing/record_lists.h"

#include <algorithm>

namespace marvik::editing {

bool RecordList::add(const TplottedRecord& r)
{
    if (full()) return false;
    if (!sized()) size_to_capacity();
    recs_[static_cast<std::size_t>(++count)] = r;
    return true;
}

std::int32_t RecordList::last() const
{
    // Storage may be unsized or shrunk below count; with none the inner value is -1, raised to 0,
    // so loops from 1 do not run.
    return std::max<std::int32_t>(0, std::min<std::int32_t>(count, static_cast<std::int32_t>(recs_.size()) - 1));
}

void RecordList::size_to_capacity() { recs_.resize(static_cast<std::size_t>(std::max(capacity, 0)) + 1); }

std::vector<TplottedRecord> RecordList::head(std::int32_t n) const
{
    // For n = 3 this is four elements, 0 to 3; a negative n leaves only element 0.
    const auto end = std::min<std::size_t>(recs_.size(), static_cast<std::size_t>(std::max(n, 0)) + 1);
    std::vector<TplottedRecord> h(recs_.begin(), recs_.begin() + static_cast<std::ptrdiff_t>(end));
    if (h.empty()) h.resize(1);
    return h;
}

std::int32_t EditLog::undo(std::int32_t numread)
{
    std::int32_t cancelled = 0;
    for (std::int32_t i = 1; i <= last(); ++i) {
        TplottedRecord& e = (*this)[static_cast<std::size_t>(i)];
        if (e.numread != numread) continue;
        // Zeroing the number keeps the other entries' indices and stops a repeated undo from
        // counting this one twice.
        e.numread = 0;
        ++undone;
        ++cancelled;
    }
    return cancelled;
}

bool MarkerList::add_within_limit(const TplottedRecord& r)
{
    if (count >= limit()) return false;
    return add(r);
}

}  // namespace marvik::editing
