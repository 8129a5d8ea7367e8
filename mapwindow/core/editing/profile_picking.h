// The picking of a track profile on the map: where it stands, the records
// picked as its start and its end, and which set of records the start lies in.
// While a start or an end is to be picked, the picking is a tool in the
// map's one tool slot (ProfilePickTool): arming it gives up the tool before,
// and a program tool armed meanwhile gives it up.
#pragma once

#include "mapwindow/core/view/map_tool.h"

#include <cstdint>
#include <memory>

namespace marvik::editing {

// Where the picking of a profile stands: its first record or its last is
// to be picked next, or the profile is made.
enum class ProfileMode : std::uint8_t { none, pickStart, pickEnd, made };

// The map's tool while a profile's start or end is to be picked. The clicks
// reach the editor as identifications (the editor asks whether the tool is
// there); a zoom box or Move Plot armed meanwhile leaves it beneath.
class ProfilePickTool final : public MapTool {
public:
    bool press(int, int, MouseButton) override { return false; }
    bool waits_under_view_click() const override { return true; }

    bool endNext = false;  // the end is to be picked next, not the start
};

class ProfilePicking {
public:
    // The map's tool slot the picking arms its tool in. Until one is given
    // (a run without a map window) the picking keeps a slot of its own.
    void use_tools(MapToolSlot* tools) { tools_ = tools; }

    ProfileMode mode() const
    {
        if (const ProfilePickTool* t = tool()) return t->endNext ? ProfileMode::pickEnd : ProfileMode::pickStart;
        return made_ ? ProfileMode::made : ProfileMode::none;
    }
    // A start or an end is to be picked next.
    bool picking() const { return tool() != nullptr; }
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

    // The start is to be picked next (a new profile, or its start again):
    // the picking's tool is armed unless it is there already.
    void begin()
    {
        made_ = false;
        if (ProfilePickTool* t = tool()) t->endNext = false;
        else
            slot().arm_program_tool(std::make_shared<ProfilePickTool>());
    }
    // Takes `index` as the start, a record of the reference data when
    // `fromReference`: the end is to be picked next.
    void take_start(std::int32_t index, bool fromReference = false)
    {
        start_ = index;
        startFromReference_ = fromReference;
        if (ProfilePickTool* t = tool()) t->endNext = true;
    }
    // Takes `index` as the end; the profile is made from start() to end().
    void take_end(std::int32_t index) { end_ = index; }
    // The end was taken and the profile made.
    void finish()
    {
        slot().drop_found<ProfilePickTool>();
        made_ = true;
    }
    // No profile is being picked.
    void stop()
    {
        slot().drop_found<ProfilePickTool>();
        made_ = false;
    }

private:
    MapToolSlot& slot() { return tools_ ? *tools_ : own_; }
    const MapToolSlot& slot() const { return tools_ ? *tools_ : own_; }
    ProfilePickTool* tool() const { return slot().find<ProfilePickTool>(); }

    MapToolSlot* tools_ = nullptr;
    MapToolSlot own_;
    bool made_ = false;
    std::int32_t start_ = 0;  // a plotted record's index
    std::int32_t end_ = 0;
    bool startFromReference_ = false;
};

}  // namespace marvik::editing
