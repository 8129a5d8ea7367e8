#include "formats/coast/b00.h"

#include "support/coast_files.h"
#include "support/raised.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik::test {
namespace {

using Points = std::vector<std::array<std::int32_t, 3>>;

// Records what the walk hands on: "segment", "point LAT,LON,CODE" and the
// steps "open", "directory", "block".
class RecordingVisitor : public B00Visitor {
public:
    void step(Step s) override
    {
        steps.push_back(s == Step::open ? "open" : s == Step::directory ? "directory" : "block");
    }
    void begin_segment() override { items.push_back("segment"); }
    void point(const B00Point& p) override
    {
        items.push_back("point " + std::to_string(p.lat) + "," + std::to_string(p.lon) + "," + std::to_string(p.code));
    }
    std::vector<std::string> items, steps;
};

std::string point(double lat, double lon, int code)
{
    return "point " + std::to_string(mdeg(lat)) + "," + std::to_string(mdeg(lon)) + "," + std::to_string(code);
}

std::vector<std::string> walk(const std::string& bytes, int divisor, const Tlimits& view)
{
    TempDir dir;
    RecordingVisitor v;
    visit_b00_file(dir.write("coast.b00", bytes), divisor, view, v);
    return v.items;
}

TEST(B00File, PointCodesFollowTheDivisor)
{
    // Code 0 always starts a line; code 6 belongs to divisors 1, 2 and 3 only.
    const std::string bytes = b00_bytes(
        {b00_segment({{mdeg(10), mdeg(10), 0}, {mdeg(11), mdeg(11), 6}, {mdeg(12), mdeg(12), 78}})});
    const std::string p0 = point(10, 10, 0), p1 = point(11, 11, 6), p2 = point(12, 12, 78);
    struct Case {
        int divisor;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {1, {"segment", p0, p1, p2}}, {2, {"segment", p0, p1, p2}}, {3, {"segment", p0, p1, p2}}, {5, {"segment", p0}},
        {7, {"segment", p0}},         {11, {"segment", p0}},        {13, {"segment", p0, p2}},
    };
    for (const Case& c : cases) EXPECT_EQ(walk(bytes, c.divisor, view_box(20, 0, 0, 20)), c.items) << c.divisor;
    TempDir dir;
    RecordingVisitor v;
    EXPECT_EQ(raised_message([&] { visit_b00_file(dir.write("c.b00", bytes), 0, view_box(20, 0, 0, 20), v); }),
              "Invalid coastline resolution divisor 0");
}

// The rules every program reads the files by (the map, the coastline export
// and the survey plots each had a reader of their own before, and the plots
// chose otherwise where the table says "plot before").
TEST(B00File, SegmentsAreChosenByTheirDirectory)
{
    const B00FixtureSegment seg = b00_segment({{mdeg(30), mdeg(5), 0}, {mdeg(35), mdeg(6), 1}});
    const std::vector<std::string> read = {"segment", point(30, 5, 0), point(35, 6, 1)};
    const std::string plain = b00_bytes({seg});
    // The only entry carries the end marker itself.
    std::string markedFirst = b00_bytes({seg}, false);
    markedFirst[8] = '\xFF';
    markedFirst[9] = '\xFF';
    // An entry of no points whose first record number is 0, before the segment.
    B00FixtureSegment empty = seg;
    empty.points.clear();
    std::string emptyFirst = b00_bytes({empty, seg});
    emptyFirst[0] = '\0';
    struct Case {
        const char* what;
        std::string bytes;
        Tlimits view;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"overlapping", plain, view_box(40, 20, 0, 10), read},
        // plot before: drawn, as its boxes overlapped edges included
        {"south equals the view top", plain, view_box(30, 0, 0, 10), {}},
        {"north equals the view bottom", plain, view_box(50, 35, 0, 10), {}},
        {"east equals the view left", plain, view_box(40, 20, 6, 10), {}},
        {"west equals the view right", plain, view_box(40, 20, -10, 5), {}},
        // plot before: nothing, as its directory ended at any end marker
        {"first entry with the end marker", markedFirst, view_box(40, 20, 0, 10), read},
        // plot before: refused as damaged
        {"entry of no points numbered 0",
         emptyFirst,
         view_box(40, 20, 0, 10),
         {"segment", point(30, 5, 0), point(35, 6, 1)}},
    };
    for (const Case& c : cases) EXPECT_EQ(walk(c.bytes, 1, c.view), c.items) << c.what;
}

TEST(B00File, ZeroTo360ViewShiftsWesternSegments)
{
    // A segment from 170 W to 160 W is tested as 190..200 E and handed on there.
    const std::string bytes = b00_bytes({b00_segment({{mdeg(10), mdeg(-170), 0}, {mdeg(12), mdeg(-160), 1}})});
    EXPECT_EQ(walk(bytes, 1, view_box(20, 0, 180, 210, true)),
              (std::vector<std::string>{"segment", point(10, 190, 0), point(12, 200, 1)}));
    // The same view without the shift sees nothing of it.
    EXPECT_TRUE(walk(bytes, 1, view_box(20, 0, 0, 30, true)).empty());
    // In a -180..180 view it stays where it is.
    EXPECT_EQ(walk(bytes, 1, view_box(20, 0, -180, -150)),
              (std::vector<std::string>{"segment", point(10, -170, 0), point(12, -160, 1)}));
}

TEST(B00File, ADirectoryBoxFarBeyond180IsShiftedWithoutOverflow)
{
    // A damaged entry claiming an east edge near the largest integer: in a
    // 0..360 view its shifted box still reaches into the view (and its
    // points are handed on as any other's), instead of wrapping round.
    std::string bytes = b00_bytes({b00_segment({{mdeg(10), mdeg(-170), 0}, {mdeg(12), mdeg(-160), 1}})});
    for (int i = 34; i < 37; ++i) bytes[static_cast<std::size_t>(i)] = '\xFF';
    bytes[37] = '\x7F';
    EXPECT_EQ(walk(bytes, 1, view_box(20, 0, 180, 210, true)),
              (std::vector<std::string>{"segment", point(10, 190, 0), point(12, 200, 1)}));
}

TEST(B00File, LongSegmentsAreReadWholeInBlocks)
{
    Points pts;
    const int n = static_cast<int>(b00BlockRecords) + 7;
    for (int i = 0; i < n; ++i) pts.push_back({1000 * i, 0, i == 0 ? 0 : 1});
    TempDir dir;
    RecordingVisitor v;
    visit_b00_file(dir.write("long.b00", b00_bytes({b00_segment(pts)})), 1, view_box(80, -1, -1, 1), v);
    ASSERT_EQ(static_cast<int>(v.items.size()), n + 1);
    EXPECT_EQ(v.items.back(), "point " + std::to_string(1000 * (n - 1)) + ",0,1");
    EXPECT_EQ(v.steps, (std::vector<std::string>{"open", "directory", "block", "block", "directory"}));
}

TEST(B00File, DamagedFilesAreRefusedAfterWhatCameBefore)
{
    const auto seg = b00_segment({{mdeg(1), mdeg(1), 0}, {mdeg(2), mdeg(2), 1}, {mdeg(3), mdeg(3), 1}});
    const std::string whole = b00_bytes({seg});
    std::string huge = whole;  // a point count far beyond the file
    huge[4] = '\xFF';
    huge[5] = '\xFF';
    huge[6] = '\xFF';
    huge[7] = '\x7F';
    std::string negative = whole;  // a negative first record number
    negative[3] = '\x80';
    std::string second = b00_bytes({seg, seg});
    second[40 + 4] = '\x50';  // the second segment claims 80 points
    TempDir dir;
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
        std::size_t itemsBefore;
    };
    const std::string path = dir.file("coast.b00");
    const Case cases[] = {
        {"cut inside the points", whole.substr(0, whole.size() - 5),
         "Coastline file is damaged: segment 1 runs past the end of " + path, 0},
        {"shorter than an entry", whole.substr(0, 20), "Coastline file is too short: " + path, 0},
        // plot before: an empty plot of no coastline
        {"empty", std::string(), "Coastline file is too short: " + path, 0},
        {"count beyond the file", huge, "Coastline file is damaged: segment 1 runs past the end of " + path, 0},
        {"negative first record", negative, "Coastline file is damaged: segment 1 runs past the end of " + path, 0},
        {"second segment damaged", second, "Coastline file is damaged: segment 2 runs past the end of " + path, 4},
    };
    for (const Case& c : cases) {
        dir.write("coast.b00", c.bytes);
        RecordingVisitor v;
        EXPECT_EQ(raised_message([&] { visit_b00_file(path, 1, view_box(10, 0, 0, 10), v); }), c.message) << c.what;
        EXPECT_EQ(v.items.size(), c.itemsBefore) << c.what;
    }
    RecordingVisitor v;
    EXPECT_EQ(raised_message([&] { visit_b00_file(dir.file("gone.b00"), 1, view_box(10, 0, 0, 10), v); }),
              "Unable to open coastline file " + dir.file("gone.b00"));
    EXPECT_EQ(v.steps, (std::vector<std::string>{"open"}));
}

TEST(B00File, DirectoryWithoutEndMarkerStopsAtTheEndOfTheFile)
{
    // Only directory entries, none with the end marker and all of them empty.
    EXPECT_TRUE(walk(std::string(40 * 5, '\0'), 1, view_box(10, 0, 0, 10)).empty());
}

}  // namespace
}  // namespace marvik::test
