#include "programs/bathyra/engine/edit/added_records.h"

#include "foundation/records.h"

#include <algorithm>

namespace marvik::bathyra {

void AddedRecords::add_by_hand(const TplottedRecord& r)
{
    add(r);
    ++added_;
}

void AddedRecords::cancel(std::size_t i)
{
    TplottedRecord& n = (*this)[i];
    if (n.numread != maxInt32) ++undone_;
    n.numread = 0;
}

void AddedRecords::keep_interpolated(std::int32_t n)
{
    const auto kept = static_cast<std::size_t>(std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(run_.size())));
    for (std::size_t i = 0; i < kept; ++i) add(run_[i]);
    interpolated_ += n;
    run_.clear();
}

void AddedRecords::interpolations_saved()
{
    for (TplottedRecord& e : *this)
        if (e.numread == maxInt32) e.numread = 0;
    interpolated_ = 0;
    if (added_ == undone_) RecordList::clear();
}

void AddedRecords::data_saved(bool grid)
{
    undone_ = 0;
    if (grid) return;
    added_ = 0;
    if (interpolated_ == 0) RecordList::clear();
}

void AddedRecords::clear()
{
    RecordList::clear();
    added_ = undone_ = interpolated_ = 0;
    run_.clear();
}

}  // namespace marvik::bathyra
