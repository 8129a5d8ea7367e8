// The map editor's own mouse tools: placing a new record and picking
// interpolation seeds. They take the map's one tool slot like the view's
// tools; one armed while a distance is measured waits beneath it. The
// editor takes their clicks with the keys held (RecordEditor::map_click).
#pragma once

#include "mapwindow/core/view/map_tool.h"

namespace marvik::bathyra {

// "Create Record": the next click places the new record.
class AddRecordTool final : public MapTool {
public:
    bool press(int, int, MouseButton) override { return false; }
    std::optional<MapCursor> cursor() const override { return MapCursor::HandPoint; }
};

// "Interpolate New Recs": Ctrl-clicks pick the seeds, a plain click
// identifies as always.
class SeedingTool final : public MapTool {
public:
    bool press(int, int, MouseButton) override { return false; }
};

// Clicks on the map neither place a new record nor pick seeds.
inline void disarm_clicks(MapToolSlot& tools)
{
    tools.drop_found<AddRecordTool>();
    tools.drop_found<SeedingTool>();
}

}  // namespace marvik::bathyra
