/*
 * Turns the edit log into two parallel arrays sorted by record number, so that a walk through the
 * file can pick up each record's entries as it passes. Both build functions go through index,
 * differing only in which entries count as in force. entries_for moves a shared cursor, so one
 * index serves one walk at a time, and its spans hold only until the next build.
 */
#include "programs/bathyra/engine/edit_log_index.h"

#include <algorithm>
#include <numeric>

namespace marvik::bathyra {

void EditLogIndex::build(const EditLog& log)
{
    index(log.entries(), [&log](std::size_t i) { return !log.taken_back(i); });
}

void EditLogIndex::build(const std::vector<TplottedRecord>& log)
{
    index(log, [](std::size_t) { return true; });
}

template <class InForce>
void EditLogIndex::index(const std::vector<TplottedRecord>& log, InForce in_force)
{
    nums_.clear();
    idx_.clear();
    cursor_ = 0;
    std::vector<std::int32_t> order;
    order.reserve(log.size());
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].numread > 0 && in_force(i)) order.push_back(static_cast<std::int32_t>(i));
    // Stable: entries of one record stay in the order they were made, so the
    // last edit of a record is still the one that wins.
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return log[static_cast<std::size_t>(a)].numread < log[static_cast<std::size_t>(b)].numread;
    });
    nums_.reserve(order.size());
    for (std::int32_t i : order) nums_.push_back(log[static_cast<std::size_t>(i)].numread);
    idx_ = std::move(order);
}

std::span<const std::int32_t> EditLogIndex::entries_for(std::int32_t numread)
{
    // Searches again only when the cursor has passed the wanted number. With numbers 3, 3, 7,
    // asking for 3 leaves the cursor at 2; 7 then steps on from there, while 3 again goes back to
    // 0.
    if (cursor_ > 0 && (cursor_ > nums_.size() || nums_[cursor_ - 1] >= numread))
        cursor_ = static_cast<std::size_t>(std::lower_bound(nums_.begin(), nums_.end(), numread) - nums_.begin());
    while (cursor_ < nums_.size() && nums_[cursor_] < numread) ++cursor_;
    std::size_t end = cursor_;
    while (end < nums_.size() && nums_[end] == numread) ++end;
    std::span<const std::int32_t> out(idx_.data() + cursor_, end - cursor_);
    cursor_ = end;
    return out;
}

bool EditLogIndex::has(std::int32_t numread) const { return std::binary_search(nums_.begin(), nums_.end(), numread); }

}  // namespace marvik::bathyra
