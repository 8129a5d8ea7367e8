// MGD77 text as the archives write it, for the tests that hand it to GMT's
// mgd77convert and compare the programs with GMT's reading of it: the 24
// header cards and data records with a position and a depth.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace marvik::test {

// The 24 header cards, each 80 characters with its number in columns 79-80
// and CR LF; `card1` and `card2` are the text of the first two cards (the
// survey, the data centre, the platform), the others blank.
inline std::string mgd77_header_cards(const std::string& card1, const std::string& card2 = {})
{
    std::string cards;
    char card[96];
    for (int n = 1; n <= 24; ++n) {
        std::snprintf(card, sizeof card, "%-78s%02d\r\n", n == 1 ? card1.c_str() : n == 2 ? card2.c_str() : "", n);
        cards += card;
    }
    return cards;
}

// A current-format MGD77 data record (120 characters, no line end) of survey
// `survey` at `lat`, `lon` (hundred-thousandths of a degree) with the
// corrected depth `depth` (tenths of a metre, 999999 for none) and the
// magnetic field `mag` (columns 77-82): time zone, date and time, position
// type, travel time, correction and type codes, the other magnetic and
// gravity fields at their no-value forms, seismic line and shot point,
// navigation quality.
inline std::string mgd77_record(const std::string& survey, int lat, int lon, int depth = 12345,
                                const std::string& mag = "999999")
{
    char line[160];
    std::snprintf(line, sizeof line,
                  "5%-8s+00199506151230000%+08d%+09d1999999%06d991%s999999+999999+9999+99999"
                  "9999999+99999+9999999999999991",
                  survey.c_str(), lat, lon, depth, mag.c_str());
    return line;
}

// One record with CR LF per depth, the first at 45.12345 N 70.12345 W and
// each next one 0.1 degree further north and west.
inline std::string mgd77_depth_records(const std::string& survey, const std::vector<int>& depths)
{
    std::string records;
    for (std::size_t i = 0; i < depths.size(); ++i) {
        const int step = static_cast<int>(i) * 10000;
        records += mgd77_record(survey, 4512345 + step, -7012345 - step, depths[i]) + "\r\n";
    }
    return records;
}

}  // namespace marvik::test
