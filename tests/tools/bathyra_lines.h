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

// The same with its record type and carto code as HYD93 writes them
// (type x 1000 + code).
inline std::string a93_line(const char* id, int lat, int lon, int depth, int typeCode)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%-8s%9.7d%10.7d%6d%04d\r\n", id, lat, lon, depth, typeCode);
    return buf;
}

// An MGD77 record of survey TEST0001 on 15 January 1999 at 12:30 with a
// position in hundred-thousandths of a degree, the 6-character two-way
// travel time and corrected depth fields and the navigation quality code;
// every other field no value.
inline std::string a77_line(int lat1e5, int lon1e5, const char* ttime, const char* depth, char nav = '9')
{
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "5TEST0001+00199901151230000%+08d%+09d1%6s%6s999999999999999+999999+9999+999999999999+99999+"
                  "999999999999999%c\r\n",
                  lat1e5, lon1e5, ttime, depth, nav);
    return buf;
}

// An MGD77T line of survey T1 (TAB-separated, trailing empty columns left
// off): latitude, longitude, navigation code, travel time, corrected depth.
inline std::string m77t_line(const std::string& lat, const std::string& lon, const std::string& nav,
                             const std::string& ttime, const std::string& depth)
{
    std::string line = "T1\t\t19990115\t1230\t" + lat + "\t" + lon + "\t\t" + nav + "\t" + ttime + "\t" + depth;
    while (!line.empty() && line.back() == '\t') line.pop_back();
    return line + "\r\n";
}

}  // namespace marvik::test
