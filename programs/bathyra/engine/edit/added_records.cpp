/*
 * Keeps hand-added and interpolated records in one list, told apart by numread, which is maxInt32
 * for interpolated ones. A save of one kind empties the list only when none of the other kind
 * waits.
 */
#include "programs/bathyra/engine/edit/added_records.h"

#include "foundation/records.h"

#include <algorithm>

namespace marvik::bathyra {

using Base = editing::AddedRecords<TplottedRecord>;

std::int32_t AddedRecords::live() const
{
    std::int32_t n = 0;
    for (std::size_t i = 0; i < entries().size(); ++i) n += waiting(i) && (*this)[i].numread != maxInt32;
    return n;
}

std::span<const TplottedRecord> AddedRecords::kept_run(std::int32_t n)
{
    const auto kept = static_cast<std::size_t>(std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(run_.size())));
    interpolated_ += n;
    return std::span<const TplottedRecord>(run_.data(), kept);
}

void AddedRecords::interpolations_saved()
{
    for (std::size_t i = 0; i < entries().size(); ++i)
        if ((*this)[i].numread == maxInt32) written(i);
    interpolated_ = 0;
    // Base::clear empties the entries but leaves run_ alone, which clear() would drop too.
    if (live() == 0) Base::clear();
}

void AddedRecords::data_saved(bool grid)
{
    if (!grid && interpolated_ == 0) Base::clear();
}

void AddedRecords::clear()
{
    Base::clear();
    interpolated_ = 0;
    run_.clear();
}

}  // namespace marvik::bathyra
