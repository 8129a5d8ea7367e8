#include "programs/bathyra/engine/edit/added_records.h"

#include "foundation/records.h"

namespace marvik::bathyra {

void AddedRecords::add_by_hand(const TplottedRecord& r)
{
    add(r);
    ++added_;
}

void AddedRecords::cancel(std::int32_t i)
{
    TplottedRecord& n = (*this)[static_cast<std::size_t>(i)];
    if (n.numread != maxInt32) ++undone_;
    n.numread = 0;
}

void AddedRecords::keep_interpolated(std::int32_t n)
{
    interpolated_ += n;
    count += n;
}

void AddedRecords::interpolations_saved()
{
    const std::int32_t end = last();
    for (std::int32_t i = 1; i <= end; ++i) {
        TplottedRecord& e = (*this)[static_cast<std::size_t>(i)];
        if (e.numread == maxInt32) e.numread = 0;
    }
    interpolated_ = 0;
    if (added_ == undone_) count = 0;
}

void AddedRecords::data_saved(bool grid)
{
    undone_ = 0;
    if (grid) return;
    added_ = 0;
    if (interpolated_ == 0) count = 0;
}

void AddedRecords::clear()
{
    editing::RecordList::clear();
    added_ = undone_ = interpolated_ = 0;
}

}  // namespace marvik::bathyra
