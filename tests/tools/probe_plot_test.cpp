#include "probe_run.h"

#include "support/coast_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace marvik::test {
namespace {

// Eleven soundings from 10 m to 110 m along 40.5 N, 70 W .. 69 W; the fourth
// has no depth.
std::string soundings(const TempDir& dir)
{
    std::string text;
    for (int i = 0; i <= 10; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%-8s%9d%10d%6d%1d%03d\r\n", "T1", 40500000, -70000000 + i * 100000,
                      i == 3 ? 999999 : 100 + i * 100, 0, 711);
        text += line;
    }
    return dir.write("t.a93", text);
}

}  // namespace

TEST(ProbePlot, OpensPlotsAndDrawsTheMap)
{
    TempDir dir;
    const std::string file = soundings(dir);
    const std::string png = dir.file("map.png");
    ProbeResult r = run_probe({"plot", file, "--format", "a93", "--size", "400x300", "--out", png});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("plotted"), "11");
    EXPECT_EQ(r.value("range"), "-1100,-100");
    EXPECT_NE(r.value("classes"), "0");
    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // The IHDR width, big-endian at byte 16.
    EXPECT_EQ((static_cast<unsigned char>(bytes[18]) << 8) | static_cast<unsigned char>(bytes[19]), 400);

    // A zoomed view keeps only what lies inside it (limits included): 69.5 .. 69.2 W.
    r = run_probe({"plot", file, "--format", "dfA93", "--view", "41000000,40000000,-69500000,-69200000"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("plotted"), "4");
    EXPECT_EQ(r.value("range"), "-900,-600");
}

TEST(ProbePlot, RefusesWhatItCannotOpen)
{
    TempDir dir;
    const std::string file = soundings(dir);
    EXPECT_EQ(run_probe({"plot", file, "--format", "dfNONE"}).status, 1);
    EXPECT_EQ(run_probe({"plot", file}).status, 1);
    ProbeResult r = run_probe({"plot", dir.write("bad.a93", "not a sounding\r\n"), "--format", "a93"});
    EXPECT_EQ(r.status, 1);
}

// A shapefile whose table ends before its last shapes: those shapes have no
// value, so they neither widen the range nor fill a colour class as 0.
TEST(ProbePlot, ShapesPastTheEndOfTheTableHaveNoValue)
{
    TempDir dir;
    TableShapefile t;
    t.fields = {{"Depth", FTDouble, 12, 3}};
    for (int i = 0; i < 5; ++i) t.shapes.push_back({{{-69.9 + 0.1 * i, 40.9 - 0.1 * i, 0.0}}});
    t.rows = {{"-12"}, {"-15.5"}, {"-14"}, {"-13"}, {"-11"}};
    t.tableRows = 2;
    write_table_shapefile(dir.file("short"), SHPT_POINT, t);
    const ProbeResult r = run_probe({"plot", dir.file("short.shp"), "--format", "SHP", "--param", "Depth"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("range"), "-155,-120");
    long counted = 0;
    std::string counts = r.value("class_counts");
    for (std::size_t at = 0; at <= counts.size();) {
        const std::size_t comma = std::min(counts.find(',', at), counts.size());
        counted += std::stol(counts.substr(at, comma - at));
        at = comma + 1;
    }
    EXPECT_EQ(counted, 2) << counts;
}

}  // namespace marvik::test
