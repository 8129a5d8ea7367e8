#include "probe_run.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace marvik::test {

namespace {
std::string a93_line(int lat, int lon, int depth, int tc)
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
    const std::string file = dir.write("p.a93", a93_line(40500000, -70000000, 1234, 711) +
                                                    a93_line(40600000, -70100000, 120000, 711) +
                                                    a93_line(40700000, -70200000, 55, 4711));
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
    const std::string file = dir.write("bad.a93", a93_line(40500000, -70000000, 1234, 711) + "P1        40500x00\r\n");
    ProbeResult r = run_probe({"read", file, "--format", "a93"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ERROR in Input Data File Read.  2\n"), std::string::npos) << r.err;
    EXPECT_EQ(run_probe({"read", file, "--format", "abc"}).status, 1);
    EXPECT_EQ(run_probe({"read", file, "--format", "a93", "--qc", "fast"}).status, 1);
}

}  // namespace marvik::test
