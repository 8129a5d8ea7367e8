// Small MGD77T and MAG88T records for the format's tests: the columns named
// are set, every other column is empty.
#pragma once

#include "formats/mgd77t/m77t_tables.h"
#include "formats/mgd77t/m77t_records.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace marvik::test {

inline Tm77tRay m77t_rec(std::initializer_list<std::pair<Mgd77tColumn, std::string>> set)
{
    Tm77tRay r;
    for (const auto& [column, text] : set) r[column] = text;
    return r;
}

inline Tm88tRay m88t_rec(std::initializer_list<std::pair<Mag88tColumn, std::string>> set)
{
    Tm88tRay r;
    for (const auto& [column, text] : set) r[column] = text;
    return r;
}

// A fix of survey AB12 on 3 February 2001 at 12:30, 45.5 N 12 W.
inline Tm77tRay m77t_fix()
{
    return m77t_rec(
        {{m77tSURVEY_ID, "AB12"}, {m77tDATE, "20010203"}, {m77tTIME, "1230"}, {m77tLAT, "45.5"}, {m77tLON, "-12"}});
}

// Every column holding its own name, so a moved column shows where it came from.
inline Tm77tRay m77t_named()
{
    Tm77tRay r;
    for (int i = 0; i < mgd77tColumnCount; ++i) r[i] = std::string(Mgd77tColumnNames[i]);
    return r;
}

// The data line of a record with its CR LF.
inline std::string m77t_text(const Tm77tRay& r) { return join_m77t_line(r) + "\r\n"; }
inline std::string m88t_text(const Tm88tRay& r) { return join_m88t_line(r) + "\r\n"; }

}  // namespace marvik::test
