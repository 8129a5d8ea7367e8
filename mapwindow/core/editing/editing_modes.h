// The modes of the map editors' commands, shared by the plotters that edit
// records on a map.
#pragma once

#include <cstdint>

namespace marvik::editing {

// Where the selection-polygon entry stands. `noFile`: nothing to select
// from; `idle`: clicks are plain clicks; `armed`: the next click is a first
// vertex; `drawing`: clicks add vertices; `closing`: the end of the polygon
// was asked for (a double-click) and the next click ends it.
enum class PolygonEntry : std::uint8_t { noFile, idle, armed, drawing, closing };

}  // namespace marvik::editing
