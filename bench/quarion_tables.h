// The survey inventories the Quarion benchmarks generate: a marine survey
// table and its navigation-coverage table, the same for every run.
#pragma once

#include "formats/mgd77t/inventory.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/textio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace marvik::bench {

// Both tables are built in memory as text, one survey per turn of the loop, and written out at the
// end. A survey's id goes into its table row and its coverage line, and its box is taken from the
// same points as its track text, so the two tables agree. Values vary only with the loop index or
// a generator of fixed seed, so adding or reordering a draw changes the surveys after it.
inline const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

inline std::string fixed(double v, int decimals)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

// A deterministic spread of surveys over the oceans: each has five tracks
// of forty points, its box the tracks' extent; one in fifty runs across
// 180 degrees. With `lackingNav` a second coverage table is written there,
// the same but for the lines of the surveys `lacks` picks.
inline void write_inventory(const std::string& table, const std::string& nav, long n,
                            const std::string& lackingNav = {}, const std::function<bool(long)>& lacks = {})
{
    std::string t = inventory_title_line(dptMARINE) + "\r\n";
    std::string c = "-- navigation coverage\r\ncolumns (survey_id, geom)\r\n";
    std::string lacking = c;
    unsigned long seed = 12345;
    auto next = [&seed] {
        // Unsigned overflow wraps, so the step is well defined; 24 bits of the seed over 2^24 give
        // a value from 0 up to, but not including, 1.
        seed = seed * 6364136223846793005UL + 1442695040888963407UL;
        return static_cast<double>((seed >> 33) & 0xFFFFFF) / double(0x1000000);
    };
    for (long i = 0; i < n; ++i) {
        const std::string id = "BS" + std::to_string(100000 + i);
        const bool across = i % 50 == 7;
        const double lat0 = -70.0 + 140.0 * next();
        // The other surveys start below 171 and run about 3 degrees east, so only those starting
        // at 178.5 pass 180.
        const double lon0 = across ? 178.5 : -179.0 + 350.0 * next();
        double top = -90, bottom = 90, left = 360, right = -360;
        std::string geom = "(";
        for (int trk = 0; trk < 5; ++trk) {
            if (trk) geom += ", ";
            geom += "(";
            for (int p = 0; p < 40; ++p) {
                const double lat = lat0 + 0.1 * trk + 0.05 * p * next();
                double lon = lon0 + 0.075 * p + 0.02 * trk;
                if (lon > 180.0) lon -= 360.0;
                if (p) geom += ", ";
                geom += fixed(lon, 6) + " " + fixed(lat, 6);
                top = std::max(top, lat);
                bottom = std::min(bottom, lat);
                // A wrapped longitude is put back past 180 for the box: from 178.5, point 21 of
                // the first track is 180.075, written as -179.925 and measured as 180.075 again.
                const double unwrapped = lon < lon0 - 1.0 ? lon + 360.0 : lon;
                left = std::min(left, unwrapped);
                right = std::max(right, unwrapped);
            }
            geom += ")";
        }
        geom += ")";
        // A crossing survey thus ends with its left edge greater than its right: 178.5 and
        // -178.495.
        if (right > 180.0) right -= 360.0;
        // The year keeps the first two digits of 70 to 109, so 100 and above all become 10: survey
        // 35 is dated 08-DEC-10.
        std::map<std::string, std::string> v{{"SURVEY_ID", id},
                                             {"PLATFORM", "Vema"},
                                             {"LAT_TOP", fixed(top, 6)},
                                             {"LAT_BOTTOM", fixed(bottom, 6)},
                                             {"LON_LEFT", fixed(left, 6)},
                                             {"LON_RIGHT", fixed(right, 6)},
                                             {"DATE_ADDED",
                                              std::string(i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) + "-" +
                                                  months[i % 12] + "-" +
                                                  fixed(static_cast<double>(i % 40 + 70), 0).substr(0, 2)},
                                             {"INST_SHORT", i % 3 ? "LDEO" : "SIO"},
                                             {"PARAM_BATH", "DIGITAL"},
                                             {"PARAM_MAG", i % 4 ? "DIGITAL" : "ANALOG"},
                                             {"START_YR", std::to_string(1960 + i % 60)},
                                             {"END_YR", std::to_string(1961 + i % 60)},
                                             {"COUNT_ALL", std::to_string(2000 + i % 5000)},
                                             {"PUBLISH", "Y"}};
        // Columns follow the order of the field names; one without a value here stays empty but
        // keeps its tab, so later columns do not shift.
        for (int f = 0; f < mgd77InventoryFieldCount; ++f) {
            if (f) t += '\t';
            const auto it = v.find(std::string(Mgd77InventoryFieldNames[static_cast<std::size_t>(f)]));
            if (it != v.end()) t += it->second;
        }
        t += "\r\n";
        // The Python model finds these lines by a pattern, so the quotes, the comma without a
        // space and the closing bracket must stay as they are.
        const std::string line = "insert into nav_cov values ('" + id + "','MULTILINESTRING " + geom + "');\r\n";
        c += line;
        // An empty `lacks` is tested before it is called; the second table then gets every survey.
        if (!lackingNav.empty() && !(lacks && lacks(i))) lacking += line;
    }
    if (!write_file_replacing(table, t) || !write_file_replacing(nav, c) ||
        (!lackingNav.empty() && !write_file_replacing(lackingNav, lacking))) {
        std::fprintf(stderr, "cannot write the inventory in %s\n", table.c_str());
        std::exit(1);
    }
}

}  // namespace marvik::bench
