// Data lines the Bathyra probe tests write.
#pragma once

#include <cstdio>
#include <string>

namespace marvik::test {

// One ASCII HYD93 sounding (carto code 711): survey id, latitude and
// longitude in micro-degrees, depth in decimetres.
inline std::string a93_line(const char* id, int lat, int lon, int depth)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%-8s%9.7d%10.7d%6d0711\r\n", id, lat, lon, depth);
    return buf;
}

}  // namespace marvik::test
