// What waits for Trakora's save besides the edits the edit buffer keeps:
// the depths Carter's correction set, with the counts the save reports, and
// the mark that tells how a corrected depth was made, so it stays with its
// record through later edits that leave that depth as it is.
#pragma once

#include <cstdint>
#include <map>

namespace marvik::trakora {

class PendingChanges {
public:
    // Carter's correction set record `i`'s corrected depth to `depth`:
    // `carterCorrected` from the tables, `carterFailed` at 1500 m/s.
    static constexpr std::int8_t carterCorrected = 63, carterFailed = 97;
    void carter_set(std::int32_t i, std::int8_t code, std::int32_t depth);
    // The code the correction gave record `i` while `depth` is still the
    // depth it set; 0 otherwise.
    std::int8_t carter_code(std::int32_t i, std::int32_t depth) const;

    std::int32_t carter_corrections() const { return corrections_; }
    std::int32_t carter_failures() const { return failures_; }
    // Corrected depths that wait for the save.
    std::int32_t count() const { return corrections_ + failures_; }

    // The save wrote them: nothing waits any more. The correction's marks
    // stay with their records.
    void saved();
    // The records went (another file, or none).
    void clear();

private:
    struct CarterMark {
        std::int8_t code = 0;
        std::int32_t depth = 0;
    };
    std::int32_t corrections_ = 0, failures_ = 0;
    std::map<std::int32_t, CarterMark> carterDepths_;
};

}  // namespace marvik::trakora
