// What waits for Trakora's save besides the edited values: the deletions
// and the depths Carter's correction set, with the counts the save reports.
// A deletion takes effect in the records at once (their edit code -1); this
// keeps what an undelete gives back, and the mark that tells how a
// corrected depth was made, so it stays with its record through later
// edits that leave that depth as it is.
#pragma once

#include <cstdint>
#include <map>

namespace marvik::trakora {

class PendingChanges {
public:
    // Record `i` (by place) was deleted; `code` is the edit code it had.
    void deleted(std::int32_t i, std::int8_t code);
    // Record `i` came back: the edit code it had when it was deleted.
    std::int8_t undeleted(std::int32_t i);

    // Carter's correction set record `i`'s corrected depth to `depth`:
    // `carterCorrected` from the tables, `carterFailed` at 1500 m/s.
    static constexpr std::int8_t carterCorrected = 63, carterFailed = 97;
    void carter_set(std::int32_t i, std::int8_t code, std::int32_t depth);
    // The code the correction gave record `i` while `depth` is still the
    // depth it set; 0 otherwise.
    std::int8_t carter_code(std::int32_t i, std::int32_t depth) const;

    std::int32_t deletions() const { return deletions_; }
    std::int32_t carter_corrections() const { return corrections_; }
    std::int32_t carter_failures() const { return failures_; }
    // Deletions and corrected depths that wait for the save.
    std::int32_t count() const { return deletions_ + corrections_ + failures_; }

    // The save wrote them: nothing waits any more. The correction's marks
    // stay with their records, and so do the codes of deleted records.
    void saved();
    // The records went (another file, or none).
    void clear();

private:
    struct CarterMark {
        std::int8_t code = 0;
        std::int32_t depth = 0;
    };
    std::int32_t deletions_ = 0, corrections_ = 0, failures_ = 0;
    std::map<std::int32_t, std::int8_t> codeBeforeDelete_;
    std::map<std::int32_t, CarterMark> carterDepths_;
};

}  // namespace marvik::trakora
