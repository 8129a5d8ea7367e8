#include "bathyra_lines.h"
#include "probe_run.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace marvik::test {

namespace {
std::string p1_line(int lat, int lon, int depth, int tc)
{
    char line[64];
    std::snprintf(line, sizeof line, "%-8s%9d%10d%6d%1d%03d\r\n", "P1", lat, lon, depth, tc / 1000, tc % 1000);
    return line;
}
// One binary HYD93 record, little-endian field by field.
std::string b93_record(std::int32_t lat, std::int32_t lon, std::int32_t depth, std::int16_t tc)
{
    std::string b;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    put(static_cast<std::uint32_t>(lat), 4);
    put(static_cast<std::uint32_t>(lon), 4);
    put(static_cast<std::uint32_t>(depth), 4);
    put(static_cast<std::uint16_t>(tc), 2);
    return b;
}
}  // namespace

TEST(ProbeRead, ReportsWhatTheOpeningReadLeaves)
{
    TempDir dir;
    const std::string file = dir.write("p.a93", p1_line(40500000, -70000000, 1234, 711) +
                                                    p1_line(40600000, -70100000, 120000, 711) +
                                                    p1_line(40700000, -70200000, 55, 4711));
    ProbeResult r = run_probe({"read", file, "--format", "a93", "--qc", "depth,carto", "--dump"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("records"), "3");
    EXPECT_EQ(r.value("bounds"), "40700000,40500000,-70200000,-70000000");
    EXPECT_EQ(r.value("range"), "-12340,-12340");
    EXPECT_EQ(r.value("edit_log"), "2");
    EXPECT_EQ(r.value("markers"), "2");
    EXPECT_EQ(r.value("report"),
              "\\n\\n1 Bad Depth Records Deleted\\n\\n1 Bad Type/CartoCodes, Records Deleted are MARKERED!");
    EXPECT_NE(r.out.find("rec\t1\t40500000\t-70000000\t-12340\t711\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("rec\t2\t40600000\t-70100000\t-1200000\t9711\n"), std::string::npos) << r.out;

    // XYZ depths stated as positive values.
    const std::string xyz = dir.write("p.xyz", "-70.5\t42.25\t123.4\n");
    r = run_probe({"read", xyz, "--format", "xya", "--positive-depths"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("range"), "-12340,-12340");
}

// A binary depth whose plotted value (hundredths, negative down) does not
// fit 32 bits is refused, not wrapped into a height of thousands of kilometres.
TEST(ProbeRead, BinaryDepthBeyondThePlottedRangeIsRefused)
{
    TempDir dir;
    const std::string fits = b93_record(40500000, -70000000, 214748364, 711);
    ProbeResult r = run_probe({"read", dir.write("fits.b93", fits), "--format", "b93", "--dump"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("rec\t1\t40500000\t-70000000\t-2147483640\t711\n"), std::string::npos) << r.out;
    for (std::int32_t depth : {214748365, -214748365, INT32_MAX, INT32_MIN}) {
        const std::string file = dir.write("deep.b93", fits + b93_record(40500000, -70000000, depth, 711));
        r = run_probe({"read", file, "--format", "b93"});
        EXPECT_EQ(r.status, 1) << depth << ": " << r.out;
        EXPECT_NE(r.err.find("ERROR in Input Data File Read.  2\nNumber out of range: depth " + std::to_string(depth)),
                  std::string::npos)
            << r.err;
    }
}

TEST(ProbeRead, RefusedReadsNameTheRecord)
{
    TempDir dir;
    const std::string file = dir.write("bad.a93", p1_line(40500000, -70000000, 1234, 711) + "P1        40500x00\r\n");
    ProbeResult r = run_probe({"read", file, "--format", "a93"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ERROR in Input Data File Read.  2\n"), std::string::npos) << r.err;
    EXPECT_EQ(run_probe({"read", file, "--format", "abc"}).status, 1);
    EXPECT_EQ(run_probe({"read", file, "--format", "a93", "--qc", "fast"}).status, 1);
}

// The box of a file of one point is padded to make a drawable area, and
// stays on the globe: a point at a pole is padded on one side only. In
// Bathyra's opening read and in the area Formelle hands to Litora.
TEST(ProbeRead, OnePointBoxStaysOnTheGlobe)
{
    for (const int lat : {-89999999, 89999999, -90000000, 90000000, 45000000}) {
        SCOPED_TRACE(lat);
        TempDir dir;
        char z[96];
        std::snprintf(z, sizeof z, "-70 %.6f 100\r\n", lat / 1e6);
        const std::string xyz = dir.write("p.xyz", z);
        // Bathyra grows its box only by points short of the poles (and pads
        // a box of one point by 10,000 micro-degrees).
        if (lat > -90000000 && lat < 90000000) {
            const std::string top = std::to_string(std::min(90000000, lat + 10000)),
                              bottom = std::to_string(std::max(-90000000, lat - 10000));
            const std::string bounds = top + "," + bottom + ",-70010000,-69990000";
            for (const auto& [file, format] :
                 {std::pair{dir.write("p.a93", p1_line(lat, -70000000, 100, 711)), "a93"}, std::pair{xyz, "xya"}}) {
                const ProbeResult r = run_probe({"read", file, "--format", format});
                ASSERT_EQ(r.status, 0) << r.err;
                EXPECT_EQ(r.value("bounds"), bounds) << format;
            }
        }
        // Formelle pads by 1,000 micro-degrees.
        const ProbeResult layers = run_probe({"layers", xyz, "--out", dir.file(""), "--params", "5", "--xyz", "ascii"});
        ASSERT_EQ(layers.status, 0) << layers.err;
        const std::string area = " " + std::to_string(std::min(90000000, lat + 1000)) + " " +
                                 std::to_string(std::max(-90000000, lat - 1000)) + " -70001000 -69999000 ";
        EXPECT_NE(layers.value("litora").find(area), std::string::npos) << layers.value("litora");
    }
}

// The quality-control report says the records it counted are markered; where
// the markers' list (or the edit log before it) cannot hold them all, it
// says how many are shown.
TEST(ProbeRead, ReportSaysHowManyMarkersAreShown)
{
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        const char* format;
        const char* qc;
        const char* line;  // the report line of the counter
        int counted;
    };
    std::string few, many, sameTime;
    for (int i = 0; i < 5; ++i) few += p1_line(40500000 + i * 1000, -70000000, 1234, i < 3 ? 1711 : 711);
    for (int i = 0; i < 20000; ++i) many += p1_line(40500000 + i * 10, -70000000, 1234, 1711);
    many += p1_line(40400000, -70000000, 1234, 711);  // one to plot
    for (int i = 0; i < 10005; ++i) sameTime += m77t_line(std::to_string(45 + i * 1e-5), "-70", "9", "", "1000");
    const Case cases[] = {
        {"3 bad codes", "p.a93", few, "a93", "carto", " Bad Type/CartoCodes, Records Deleted", 3},
        {"20000 bad codes", "p.a93", many, "a93", "carto", " Bad Type/CartoCodes, Records Deleted", 20000},
        {"10004 times not advancing", "p.m77t", sameTime, "m77t", "speed", " MGD77/MAG88 Negative or Zero Time Diffs",
         10004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const ProbeResult r = run_probe({"read", dir.write(c.file, c.bytes), "--format", c.format, "--qc", c.qc});
        ASSERT_EQ(r.status, 0) << r.err;
        const int shown = std::stoi(r.value("markers"));
        EXPECT_LE(shown, c.counted);
        const std::string note = shown < c.counted ? " (Only " + std::to_string(shown) + " Markers Shown)"
                                                   : std::string(" are MARKERED!");
        EXPECT_EQ(r.value("report"), "\\n\\n" + std::to_string(c.counted) + c.line + note);
    }
}

}  // namespace marvik::test
