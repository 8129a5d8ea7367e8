/*
 * Runs the probe's view and render commands and checks what they print and write. Expected pixels
 * are worked out again from the printed scale and margin, so the tests hold the projection's
 * arithmetic without fixing the margin's exact size. Coordinates are whole microdegrees: north,
 * south, west, east for a view, latitude before longitude for a point.
 */
#include "probe_run.h"

#include "foundation/numtext.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace marvik::test {
namespace {

// Gives one entry for each line with the key, in printed order, so entry i belongs to the i-th
// point asked for. The match is anchored at the line start and includes the =, so x does not pick
// up offx=.
std::vector<std::string> values(const ProbeResult& r, const std::string& key)
{
    std::vector<std::string> out;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + "=", 0) == 0) out.push_back(line.substr(key.size() + 1));
    return out;
}

long to_long(const std::string& s) { return std::stol(s); }

TEST(ProbeView, ProjectsPositionsAndPixelsBothWays)
{
    ProbeResult r = run_probe({"view", "--view", "90000000,-90000000,-180000000,180000000", "--size", "800x500", "--ll",
                               "0", "0", "--ll", "45000000", "-90000000", "--xy", "300", "200"});
    ASSERT_EQ(r.status, 0) << r.err;
    double scale = 0;
    ASSERT_TRUE(parse_double(r.value("scale"), scale)) << r.out;
    const long off = to_long(r.value("offx"));
    EXPECT_EQ(r.value("offy"), r.value("offx"));
    EXPECT_GT(off, 20);
    // The world spans the width: the frame is 800 - 2 margins wide.
    EXPECT_NEAR(scale, (800.0 - 2 * off) / 360e6, 1e-15);
    auto xs = values(r, "x"), ys = values(r, "y");
    ASSERT_EQ(xs.size(), 2u);
    // Longitude 0 is half the span from the left edge, so x comes to 400 whatever the margin: off
    // + (800 - 2 * off) / 2.
    EXPECT_EQ(to_long(xs[0]), off + std::lround(180e6 * scale));
    EXPECT_EQ(to_long(ys[0]), off + std::lround(90e6 * scale));
    EXPECT_EQ(to_long(xs[1]), off + std::lround(90e6 * scale));
    EXPECT_EQ(to_long(ys[1]), off + std::lround(45e6 * scale));
    auto lat = values(r, "lat"), lon = values(r, "lon");
    ASSERT_EQ(lat.size(), 1u);
    EXPECT_NEAR(to_long(lon[0]), -180e6 + (300 - off) / scale, 1);
    EXPECT_NEAR(to_long(lat[0]), 90e6 - (200 - off) / scale, 1);
}

TEST(ProbeView, ZeroTo360ViewNumbersWesternLongitudesPast180)
{
    ProbeResult r = run_probe({"view", "--view", "10000000,-10000000,170000000,190000000,360", "--size", "600x600",
                               "--ll", "0", "-175000000", "--ll", "0", "185000000"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto xs = values(r, "x");
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs[0], xs[1]);
    ProbeResult back = run_probe(
        {"view", "--view", "10000000,-10000000,170000000,190000000,360", "--size", "600x600", "--xy", xs[0], "300"});
    // A whole pixel cannot give the longitude back exactly: 20 degrees over at most 600 pixels is
    // at least 0.033 degrees each, hence the tolerance of 0.1. The answer returns to the -180 to
    // 180 numbering.
    EXPECT_NEAR(to_long(back.value("lon")), -175000000, 100000);
}

TEST(ProbeView, RefusesWhatCannotBeDrawn)
{
    const std::vector<std::vector<std::string>> cases = {
        {"view", "--view", "5,5,0,100", "--size", "400x300"},   // no latitude span
        {"view", "--view", "10,0,50,50", "--size", "400x300"},  // no longitude span
        {"view", "--view", "10,0,0,10", "--size", "60x300"},    // smaller than the margins
        {"view", "--view", "10,0,0", "--size", "400x300"},
        {"view", "--view", "10,0,0,x", "--size", "400x300"},
        {"view", "--view", "10,0,0,10", "--size", "400"},
        {"view", "--view", "10,0,0,10"},
        {"view", "--view", "10,0,0,10", "--size", "400x300", "--ll", "1"},
        {"render", "--view", "10,0,0,10", "--size", "400x300"},  // no output file
        {"render", "--view", "10,0,0,10", "--size", "400x300", "--out", "/x.png", "--bogus"},
    };
    for (const auto& args : cases) {
        ProbeResult r = run_probe(args);
        // args[2] is the view text, so a new case needs at least three arguments.
        EXPECT_EQ(r.status, 1) << args[2] << " " << r.out;
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(ProbeRender, WritesThePictureOfTheView)
{
    TempDir dir;
    const std::string png = dir.file("map.png");
    ProbeResult r = run_probe(
        {"render", "--view", "46000000,44000000,10000000,13500000", "--size", "700x450", "--out", png});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("view"), "46000000,44000000,10000000,13500000");
    const std::string bytes = dir.read("map.png");
    // The height field ends at byte 23, so this guards the reads below.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto be32 = [&](std::size_t at) {
        // The casts prevent sign extension: 700 is 02 BC in hex, and BC as a signed char would
        // make the result negative.
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    // A view 3.5 degrees wide and 2 high spans the 700-pixel width.
    EXPECT_EQ(be32(16), 700);
    EXPECT_LT(be32(20), 450);
}

}  // namespace
}  // namespace marvik::test
