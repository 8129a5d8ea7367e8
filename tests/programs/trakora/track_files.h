// Small MGD77T and MAG88T files for the trackline plotter's tests: lines are
// built column by column, every column not named stays empty.
#pragma once

#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_tables.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace marvik::test {

inline std::string m77t_line(std::initializer_list<std::pair<Mgd77tColumn, std::string>> cols)
{
    Tm77tRay f;
    for (const auto& [c, v] : cols) f[static_cast<std::size_t>(c)] = v;
    std::string s;
    for (std::size_t i = 0; i < f.size(); ++i) s += (i ? "\t" : "") + f[i];
    return s + "\r\n";
}

inline std::string m88t_line(std::initializer_list<std::pair<Mag88tColumn, std::string>> cols)
{
    Tm88tRay f;
    for (const auto& [c, v] : cols) f[static_cast<std::size_t>(c)] = v;
    std::string s;
    for (std::size_t i = 0; i < f.size(); ++i) s += (i ? "\t" : "") + f[i];
    return s + "\r\n";
}

// A plain MGD77T track point: survey, position, date, time, depth (metres,
// positive down) and total field.
inline std::string m77t_point(const std::string& survey, const std::string& lat, const std::string& lon,
                              const std::string& depth = "", const std::string& mag = "",
                              const std::string& time = "1200", const std::string& date = "20130105")
{
    return m77t_line({{m77tSURVEY_ID, survey},
                      {m77tDATE, date},
                      {m77tTIME, time},
                      {m77tLAT, lat},
                      {m77tLON, lon},
                      {m77tCORR_DEPTH, depth},
                      {m77tMAG_TOT, mag}});
}

inline std::string m77t_title() { return m77t_title_line() + "\r\n"; }

// A track of `n` points north-east from 10 N 20 E with depths: a file large
// enough that reading and saving it take several steps of their progress.
inline std::string long_track(int n)
{
    std::string text = m77t_title_line() + "\r\n";
    for (int i = 0; i < n; ++i)
        text += m77t_point("S1", std::to_string(10 + i / 10000.0), std::to_string(20 + i / 10000.0),
                           std::to_string(1000 + i % 500));
    return text;
}
inline std::string m88t_title() { return m88t_title_line() + "\r\n"; }

}  // namespace marvik::test
