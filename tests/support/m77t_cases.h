// MGD77T and MAG88T files of every shape the programs must agree on (title
// lines, a header at the top, empty trailing fields, line ends, a field after
// the last column, empty lines), for the tables that give them to each
// program's read and show its verdict.
#pragma once

#include "formats/mgd77t/m77t_tables.h"
#include "formats/mgd77t/m77t_records.h"

#include <string>
#include <vector>

namespace marvik::test::m77t_cases {

// An MGD77T or MAG88T record at `lat`, `lon` with a depth (MGD77T) or a
// total field (MAG88T), every column written, as the suite's writers do.
inline std::string record(bool mag, const std::string& time, const std::string& lat, const std::string& lon)
{
    if (mag) {
        Tm88tRay f;
        f[m88tSURVEY_ID] = "S1", f[m88tDATE] = "20140214", f[m88tTIME] = time + "00";
        f[m88tLAT] = lat, f[m88tLON] = lon, f[m88tMAG_TOTOBS] = "51000.5";
        return join_m88t_line(f) + "\r\n";
    }
    Tm77tRay f;
    f[m77tSURVEY_ID] = "S1", f[m77tTIMEZONE] = "0", f[m77tDATE] = "20140214", f[m77tTIME] = time;
    f[m77tLAT] = lat, f[m77tLON] = lon, f[m77tCORR_DEPTH] = "1234.5", f[m77tMAG_TOT] = "51000.5";
    return join_m77t_line(f) + "\r\n";
}

// Without its trailing TABs, as other tools write a line whose last columns
// are empty.
inline std::string trimmed(std::string line)
{
    line.resize(line.size() - 2);
    while (line.back() == '\t') line.pop_back();
    return line + "\r\n";
}
inline std::string lf(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}
inline std::string with_field_after_the_last(std::string line) { return line.insert(line.size() - 2, "\t-12.5"); }

// What each program says when it refuses record `n` (on line `line` of the
// file) for `why`.
struct Refusal {
    int record, line;
    std::string why;
};

struct Case {
    const char* name;
    std::string text;
    Refusal refusal;  // record 0: taken, as two records
};

// The cases, for MGD77T or MAG88T.
inline std::vector<Case> cases(bool mag)
{
    const std::string r1 = record(mag, "1000", "10.5", "20.5"), r2 = record(mag, "1010", "10.6", "20.6");
    const std::string title = (mag ? m88t_title_line() : m77t_title_line()) + "\r\n";
    // GMT writes the header's title line and record above the data's title.
    const std::string header = (mag ? h88t_title_line() : h77t_title_line()) + "\r\nGMT1\t" +
                               (mag ? "MAG88T" : "MGD77T") + "\t\t20140301\r\n";
    return {
        {"no title line", r1 + r2, {}},
        {"title line at the top", title + r1 + r2, {}},
        {"header at the top as GMT writes it", header + title + r1 + r2, {}},
        {"empty trailing fields", trimmed(r1) + r2.substr(0, r2.size() - 2) + "\t\t \t\r\n", {}},
        {"LF line ends", lf(title + r1 + r2), {}},
        {"no line end after the last record", r1 + r2.substr(0, r2.size() - 2), {}},
        {"empty lines at the end", r1 + r2 + "\r\n \t\r\n", {}},
        // Text after the last column is not read (the format says so, and
        // GMT reads such lines); the line was refused ("more than 26 fields").
        {"a field after the last column", title + r1 + with_field_after_the_last(r2), {}},
        {"empty line between records", r1 + " \r\n" + r2, {2, 3, "empty line before this record"}},
    };
}

}  // namespace marvik::test::m77t_cases
