// The picking of a track profile on the map: where it stands and the
// records picked as its start and its end.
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

    // The start is to be picked next (a new profile, or its start again).
    void begin() { mode_ = ProfileMode::pickStart; }
    // Takes `index` as the start: the end is to be picked next.
    void take_start(std::int32_t index)
    {
        start_ = index;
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
};

}  // namespace marvik::editing
