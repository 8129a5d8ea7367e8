// One table: the same lines of a user-described file given to every program
// that reads such files, through the programs' own paths (Bathyra's opening
// read with an .opt77t layout, Gravelo's conversion to MGD77T with it and
// Magrelo's conversion to MAG88T with the same layout in its own
// catalogue), and each program's verdict and values. They read through one
// described-file reader, so the lines, fields and no-value texts are taken
// alike; the one difference the converters ask for is where an unquoted
// no-value text may stand in a field (Magrelo: anywhere).
#include "probe_run.h"

#include "foundation/strings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace marvik::test {

namespace {

struct Verdict {
    bool accepted;
    std::string message;              // a part of the refusal; empty when accepted
    std::vector<std::string> values;  // the plotted or written value of each record ("" none)
};

struct Case {
    const char* name;
    std::string noValue;  // as the options file holds it
    std::string lines;
    Verdict bathyra, gravelo, magrelo;
};

Verdict ok(std::vector<std::string> values) { return {true, "", std::move(values)}; }
Verdict no(std::string m) { return {false, std::move(m), {}}; }

std::string options(const std::string& noValue, const char* valueKey)
{
    return "inputFormat=1\r\nnoValueStr=" + noValue + "\r\nnumFormatFields=3\r\nLAT=\r\nLON=\r\n" + valueKey + "=\r\n";
}

// Bathyra's value of each record from the read's dump (hundredths of a
// metre, negative downwards; "" for a record without a value).
std::vector<std::string> plotted_values(const ProbeResult& r)
{
    std::vector<std::string> out;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("rec\t", 0) != 0) continue;
        std::vector<std::string> f(6);
        split_delimited(line, f, "\t", true);
        out.push_back(f[5] == "9711" ? std::string() : f[4]);
    }
    return out;
}

// The text of column `column` (0-based) of each record written, after the title line.
std::vector<std::string> written_values(const std::string& path, std::size_t column)
{
    std::vector<std::string> out;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    bool title = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (title) {
            title = false;
            continue;
        }
        std::vector<std::string> f(column + 1);
        split_delimited(line, f, "\t", false);
        out.push_back(f[column]);
    }
    return out;
}

}  // namespace

TEST(LayoutVerdicts, EveryProgramReadsTheSameDescribedLinesAlike)
{
    const Case cases[] = {
        {"records", "", "45.5,-70.25,120.5\r\n45.6,-70.35,130\r\n", ok({"-12050", "-13000"}), ok({"120.5", "130"}),
         ok({"120.5", "130"})},
        // The quoted text blanks only a whole field. Bathyra took the quotes
        // as part of the text and blanked nothing.
        {"quoted no-value", "\"9999\"", "45.5,-70.25,9999\r\n45.6,-70.35,99990\r\n45.7,-70.45,+9999\r\n",
         ok({"", "-9999000", "-999900"}), ok({"", "99990", "9999"}), ok({"", "99990", "9999"})},
        // Without quotes it blanks a field that begins with it; Magrelo's
        // blanks one that holds it anywhere.
        {"unquoted no-value", "9999", "45.5,-70.25,9999\r\n45.6,-70.35,99990\r\n45.7,-70.45,+99990\r\n",
         ok({"", "", "-9999000"}), ok({"", "", "99990"}), ok({"", "", ""})},
        {"empty line between records", "", "45.5,-70.25,120.5\r\n\r\n45.6,-70.35,130\r\n",
         no("ERROR in Input Data File Read.  2\nempty line before this record"),
         no("empty line before this record  At Record Num=3"), no("empty line before this record  At Record Num=3")},
        {"blank line before the first record", "", "  \r\n45.5,-70.25,120.5\r\n",
         no("ERROR in Input Data File Read.  1\nempty line before this record"),
         no("empty line before this record  At Record Num=2"), no("empty line before this record  At Record Num=2")},
        {"empty lines at the end", "", "45.5,-70.25,120.5\r\n\r\n \r\n", ok({"-12050"}), ok({"120.5"}), ok({"120.5"})},
        {"blanks around delimited fields", "\"9999\"", "45.5 , -70.25 , 9999 \r\n 45.6,\t-70.35,130 \r\n",
         ok({"", "-13000"}), ok({"", "130"}), ok({"", "130"})},
        {"empty trailing field", "", "45.5,-70.25,\r\n45.6,-70.35\r\n45.7,-70.45,130\r\n", ok({"", "", "-13000"}),
         ok({"", "", "130"}), ok({"", "", "130"})},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string data = dir.write("x.txt", c.lines);
        const std::string opt77 = dir.write("x.opt77t", options(c.noValue, "CORR_DEPTH_M_POS"));
        const std::string opt88 = dir.write("x.opt88t", options(c.noValue, "MAG_RES"));
        const ProbeResult read = run_probe({"read", data, "--format", "other", "--layout", opt77, "--dump"});
        const ProbeResult gravelo = run_probe({"described-convert", "gravelo", opt77, data, dir.file("g.m77t")});
        const ProbeResult magrelo = run_probe({"described-convert", "magrelo", opt88, data, dir.file("m.m88t")});
        struct Run {
            const char* program;
            const ProbeResult& r;
            const Verdict& v;
            std::vector<std::string> values;
        } runs[] = {
            {"Bathyra", read, c.bathyra, plotted_values(read)},
            {"Gravelo", gravelo, c.gravelo, written_values(dir.file("g.m77t"), 9)},   // CORR_DEPTH
            {"Magrelo", magrelo, c.magrelo, written_values(dir.file("m.m88t"), 15)},  // MAG_RES
        };
        for (const Run& run : runs) {
            EXPECT_EQ(run.r.status == 0, run.v.accepted) << c.name << ", " << run.program << ": " << run.r.err;
            if (!run.v.accepted) {
                EXPECT_NE(run.r.err.find(run.v.message), std::string::npos)
                    << c.name << ", " << run.program << ": " << run.r.err;
                continue;
            }
            EXPECT_EQ(run.values, run.v.values) << c.name << ", " << run.program;
        }
    }
}

// Positions given as degree, minute and second fields: a minus sign on any
// part makes the position south or west in every program, also on a part of
// zero ("-00"), whose number alone has no sign. The shared parser (Bathyra's
// described layouts, Gravelo) put "-00", "30" north while Magrelo put it
// south. The model: the parts' sizes, negative when any text begins with "-".
TEST(LayoutVerdicts, AMinusSignOnAnyDegreePartMakesThePositionSouthOrWest)
{
    struct Parts {
        const char* d;
        const char* m;
        const char* s;
    };
    const Parts cases[] = {
        {"-00", "30", "0"},  {"-45", "30", "36"}, {"00", "-30", "0"}, {"-000", "-00", "18"},
        {"00", "00", "-36"}, {"0", "00", "-0"},   {"45", "30", "36"}, {"0", "0", "0"},
    };
    auto model = [](const Parts& p) {
        const double v = std::fabs(std::stod(p.d)) + std::fabs(std::stod(p.m)) / 60.0 +
                         std::fabs(std::stod(p.s)) / 3600.0;
        return (p.d[0] == '-' || p.m[0] == '-' || p.s[0] == '-') ? -v : v;
    };
    std::string lines;
    std::vector<double> lats, lons;
    for (const Parts& lat : cases) {
        // The longitude parts of the line are the latitude's one case on.
        const Parts& lon = cases[(&lat - cases + 1) % std::size(cases)];
        lines += std::string(lat.d) + "," + lat.m + "," + lat.s + "," + lon.d + "," + lon.m + "," + lon.s + ",100\r\n";
        lats.push_back(model(lat));
        lons.push_back(model(lon));
    }
    auto layout = [](const char* valueKey) {
        return std::string("inputFormat=1\r\nnumFormatFields=7\r\nLAT_sDD=\r\nLAT_sMM=\r\nLAT_sSS=\r\nLON_sDDD=\r\n"
                           "LON_sMM=\r\nLON_sSS=\r\n") +
               valueKey + "=\r\n";
    };
    TempDir dir;
    const std::string data = dir.write("x.txt", lines);
    const std::string opt77 = dir.write("x.opt77t", layout("CORR_DEPTH_M_POS"));
    const std::string opt88 = dir.write("x.opt88t", layout("MAG_RES"));
    const ProbeResult read = run_probe({"read", data, "--format", "other", "--layout", opt77, "--dump"});
    const ProbeResult gravelo = run_probe({"described-convert", "gravelo", opt77, data, dir.file("g.m77t")});
    const ProbeResult magrelo = run_probe({"described-convert", "magrelo", opt88, data, dir.file("m.m88t")});
    ASSERT_EQ(read.status, 0) << read.err;
    ASSERT_EQ(gravelo.status, 0) << gravelo.err;
    ASSERT_EQ(magrelo.status, 0) << magrelo.err;

    // Bathyra: micro-degrees of each record from the read's dump.
    std::vector<std::pair<double, double>> plotted;
    std::istringstream in(read.out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("rec\t", 0) != 0) continue;
        std::vector<std::string> f(6);
        split_delimited(line, f, "\t", true);
        plotted.emplace_back(std::stod(f[2]) / 1e6, std::stod(f[3]) / 1e6);
    }
    const std::vector<std::string> gLat = written_values(dir.file("g.m77t"), 4),
                                   gLon = written_values(dir.file("g.m77t"), 5);
    const std::vector<std::string> mLat = written_values(dir.file("m.m88t"), 3),
                                   mLon = written_values(dir.file("m.m88t"), 4);
    ASSERT_EQ(plotted.size(), std::size(cases));
    ASSERT_EQ(gLat.size(), std::size(cases));
    ASSERT_EQ(mLat.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].d) + " " + cases[i].m + " " + cases[i].s);
        EXPECT_NEAR(plotted[i].first, lats[i], 1e-6) << "Bathyra";
        EXPECT_NEAR(plotted[i].second, lons[i], 1e-6) << "Bathyra";
        EXPECT_NEAR(std::stod(gLat[i]), lats[i], 1e-6) << "Gravelo";
        EXPECT_NEAR(std::stod(gLon[i]), lons[i], 1e-6) << "Gravelo";
        EXPECT_NEAR(std::stod(mLat[i]), lats[i], 1e-6) << "Magrelo";
        EXPECT_NEAR(std::stod(mLon[i]), lons[i], 1e-6) << "Magrelo";
    }
}

// Gravelo writes TIME as HHMM.mmmm: seconds within the last half of a step
// of four decimals before a whole minute round it up to that minute, carried
// into the hour (and past midnight to hour 0), never to minute 60 (2360 is
// no time of day).
TEST(LayoutVerdicts, GraveloTimesNeverReachMinute60)
{
    struct Case {
        const char* hms;
        const char* time;
    } cases[] = {{"12,30,15", "1230.25"},
                 {"23,59,59.9999", "0000"},
                 {"23,59,59.996", "2359.9999"},
                 {"09,59,59.9999", "1000"},
                 {"23,59,59.99", "2359.9998"}};
    std::string lines;
    for (const Case& c : cases) lines += std::string(c.hms) + ",45.5,-70.25,100\r\n";
    TempDir dir;
    const std::string data = dir.write("x.txt", lines);
    const std::string opt =
        dir.write("x.opt77t", "inputFormat=1\r\nnumFormatFields=6\r\nHOUR_HH=\r\nMIN_MM=\r\nSEC_SS=\r\nLAT=\r\nLON=\r\n"
                              "CORR_DEPTH_M_POS=\r\n");
    const ProbeResult r = run_probe({"described-convert", "gravelo", opt, data, dir.file("g.m77t")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> times = written_values(dir.file("g.m77t"), 3);
    ASSERT_EQ(times.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(times[i], cases[i].time) << cases[i].hms;
        const double t = std::stod(times[i]);
        EXPECT_LT(t - std::trunc(t / 100.0) * 100.0, 60.0) << cases[i].hms;
    }
}

}  // namespace marvik::test
