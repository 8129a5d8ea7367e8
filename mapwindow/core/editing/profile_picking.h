// The picking of a track profile on the map: where it stands, the records
// picked as its start and its end, and which set of records the start lies in.
#pragma once

#include <cstdint>

namespace marvik::editing {

// Where the picking of a profile stands: its first record or its last is
// to be picked next, or the profile is made.
enum class ProfileMode : std::uint8_t { none, pickStart, pickEnd, made };

class ProfilePicking {
public:
    ProfileMode mode() const { return mode_; }
    // A start or an end is to be picked next.
    bool picking() const { return mode_ == ProfileMode::pickStart || mode_ == ProfileMode::pickEnd; }
    // The plotted record taken as the start; meaningful while the end is
    // picked and once the profile is made.
    std::int32_t start() const { return start_; }
    // The record taken as the end; meaningful once it was taken.
    std::int32_t end() const { return end_; }

    // Whether the start is a record of the reference data shown beside the
    // program's own (a program without one never picks from it).
    bool start_from_reference() const { return startFromReference_; }
    // Whether an end from the reference data (`fromReference`) or from the
    // program's own makes a profile with the start: one profile runs along
    // one set of records, so a pair from both does not.
    bool pairs_with_start(bool fromReference) const { return fromReference == startFromReference_; }

    // The start is to be picked next (a new profile, or its start again).
    void begin() { mode_ = ProfileMode::pickStart; }
    // Takes `index` as the start, a record of the reference data when
    // `fromReference`: the end is to be picked next.
    void take_start(std::int32_t index, bool fromReference = false)
    {
        start_ = index;
        startFromReference_ = fromReference;
        mode_ = ProfileMode::pickEnd;
    }
    // Takes `index` as the end; the profile is made from start() to end().
    void take_end(std::int32_t index) { end_ = index; }
    // The end was taken and the profile made.
    void finish() { mode_ = ProfileMode::made; }
    // No profile is being picked.
    void stop() { mode_ = ProfileMode::none; }

private:
    ProfileMode mode_ = ProfileMode::none;
    std::int32_t start_ = 0;  // a plotted record's index
    std::int32_t end_ = 0;
    bool startFromReference_ = false;
};

}  // namespace marvik::editing
