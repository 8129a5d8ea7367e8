// The picking of a track profile on the map: where it stands and the
// record picked as its start.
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

    // The start is to be picked next (a new profile, or its start again).
    void begin() { mode_ = ProfileMode::pickStart; }
    // Takes `index` as the start: the end is to be picked next.
    void take_start(std::int32_t index)
    {
        start_ = index;
        mode_ = ProfileMode::pickEnd;
    }
    // The end was taken and the profile made.
    void finish() { mode_ = ProfileMode::made; }
    // No profile is being picked.
    void stop() { mode_ = ProfileMode::none; }

private:
    ProfileMode mode_ = ProfileMode::none;
    std::int32_t start_ = 0;  // a plotted record's index
};

}  // namespace marvik::editing
