#include "programs/bathyra/engine/edit/added_records.h"

#include "foundation/records.h"

#include <algorithm>

namespace marvik::bathyra {

using Base = editing::AddedRecords<TplottedRecord>;

void AddedRecords::cancel(std::size_t i)
{
    if (waiting(i) && (*this)[i].numread != maxInt32) ++undone_;
    Base::cancel(i);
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
    if (added_ == undone_) Base::clear();
}

void AddedRecords::data_saved(bool grid)
{
    undone_ = 0;
    if (grid) return;
    added_ = 0;
    if (interpolated_ == 0) Base::clear();
}

void AddedRecords::clear()
{
    Base::clear();
    added_ = undone_ = interpolated_ = 0;
    run_.clear();
}

}  // namespace marvik::bathyra
