/*
 * Keeps one Carter mark per record and counts the settings made since the last save.
 */
#include "programs/trakora/engine/pending_changes.h"

namespace marvik::trakora {

void PendingChanges::carter_set(std::int32_t i, std::int8_t code, std::int32_t depth)
{
    carterDepths_[i] = {code, depth};
    ++(code == carterCorrected ? corrections_ : failures_);
}

std::int8_t PendingChanges::carter_code(std::int32_t i, std::int32_t depth) const
{
    const auto it = carterDepths_.find(i);
    // A mark of code 63 at depth 120 answers 63 for 120, but 0 once the depth is 121.
    return it != carterDepths_.end() && it->second.depth == depth ? it->second.code : std::int8_t{0};
}

void PendingChanges::saved() { corrections_ = failures_ = 0; }

void PendingChanges::clear()
{
    saved();
    carterDepths_.clear();
}

}  // namespace marvik::trakora
