/*
 * Hands out slots for plotted records and fits their storage to the capacity.
 */
#include "programs/bathyra/engine/plot/plotted_records.h"

namespace marvik::bathyra {

TplottedRecord* PlottedRecords::next()
{
    ++counted_;
    if (counted_ > capacity_) return nullptr;
    const auto i = static_cast<std::size_t>(counted_) - 1;
    // A slot reused from an earlier pass still holds its old record.
    if (i >= recs_.size()) recs_.resize(i + 1);
    return &recs_[i];
}

void PlottedRecords::fit_storage()
{
    // A negative capacity, cast unclamped, would become a huge size.
    const auto plotted = static_cast<std::size_t>(std::max(capacity_, 0));
    if (recs_.size() > plotted) {
        recs_.resize(plotted);
        recs_.shrink_to_fit();
    }
    recs_.reserve(plotted);
}

}  // namespace marvik::bathyra
