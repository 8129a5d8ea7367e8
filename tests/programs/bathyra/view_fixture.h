// A small map view the Bathyra tests draw into.
#pragma once

#include "mapwindow/core/view/map_state.h"

namespace marvik::bathyra {

// 40..41 N, 70..69 W at 100 pixels per degree, no margin: a position
// (40 + b/100, -70 + a/100) degrees lands on pixel (a, 100 - b).
inline MapState view_40_70()
{
    MapState m;
    m.mapLimits = Tlimits{lsZOOMED, 41000000, 40000000, -70000000, -69000000, false};
    m.mapScale = 1e-4;
    m.topDeg = 41;
    m.bottomDeg = 40;
    m.leftDeg = -70;
    m.rightDeg = -69;
    return m;
}

inline std::int32_t lat_at(int b) { return 40000000 + b * 10000; }
inline std::int32_t lon_at(int a) { return -70000000 + a * 10000; }

}  // namespace marvik::bathyra
