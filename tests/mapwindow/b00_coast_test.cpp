#include "mapwindow/b00_coast.h"

#include "coast_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik::test {
namespace {

using Points = std::vector<std::array<std::int32_t, 3>>;

std::vector<std::string> draw(const std::string& bytes, int divisor, const Tlimits& view)
{
    TempDir dir;
    const std::string path = dir.write("coast.b00", bytes);
    RecordingPainter painter;
    draw_b00_file(path, divisor, view, rgb_colour(128, 128, 128), painter);
    return painter.ops;
}

std::vector<std::string> ops_after_pen(std::vector<std::string> ops)
{
    EXPECT_FALSE(ops.empty());
    if (!ops.empty()) {
        EXPECT_EQ(ops.front(), "pen 8421504 1 copy");
        ops.erase(ops.begin());
    }
    return ops;
}

TEST(B00Coast, PointCodesFollowTheDivisor)
{
    // Code 0 always starts a line; code 6 belongs to divisors 1, 2 and 3 only.
    const Points pts = {{mdeg(10), mdeg(10), 0}, {mdeg(11), mdeg(11), 6}, {mdeg(12), mdeg(12), 13 * 6}};
    const std::string bytes = b00_bytes({b00_segment(pts)});
    const Tlimits view = view_box(20, 0, 0, 20);
    struct Case {
        int divisor;
        std::vector<std::string> ops;
    };
    const std::string p0 = "move 10000000,10000000";
    const std::string l1 = "line 11000000,11000000";
    const std::string l2 = "line 12000000,12000000";
    const Case cases[] = {
        {1, {p0, l1, l2}}, {2, {p0, l1, l2}}, {3, {p0, l1, l2}}, {5, {p0}},
        {7, {p0}},         {11, {p0}},        {13, {p0, l2}},
    };
    for (const Case& c : cases) EXPECT_EQ(ops_after_pen(draw(bytes, c.divisor, view)), c.ops) << c.divisor;
}

TEST(B00Coast, SegmentsAreChosenByTheirDirectoryBox)
{
    const Points pts = {{mdeg(30), mdeg(5), 0}, {mdeg(35), mdeg(6), 1}};
    B00FixtureSegment seg = b00_segment(pts);
    struct Case {
        const char* what;
        Tlimits view;
        bool drawn;
    };
    const Case cases[] = {
        {"south equals the view top", view_box(30, 0, 0, 10), false},
        {"north equals the view bottom", view_box(50, 35, 0, 10), false},
        {"east equals the view left", view_box(40, 20, 6, 10), false},
        {"west equals the view right", view_box(40, 20, -10, 5), false},
        {"overlapping", view_box(40, 20, 0, 10), true},
    };
    for (const Case& c : cases) {
        const auto ops = ops_after_pen(draw(b00_bytes({seg}), 1, c.view));
        EXPECT_EQ(!ops.empty(), c.drawn) << c.what;
    }
}

TEST(B00Coast, ZeroTo360ViewShiftsWesternSegments)
{
    // A segment from 170 W to 160 W is tested as 190..200 E and drawn there.
    B00FixtureSegment seg = b00_segment({{mdeg(10), mdeg(-170), 0}, {mdeg(12), mdeg(-160), 1}});
    const auto ops = ops_after_pen(draw(b00_bytes({seg}), 1, view_box(20, 0, 180, 210, true)));
    EXPECT_EQ(ops, (std::vector<std::string>{"move 10000000,190000000", "line 12000000,200000000"}));
    // The same view without the shift sees nothing of it.
    EXPECT_TRUE(ops_after_pen(draw(b00_bytes({seg}), 1, view_box(20, 0, 0, 30, true))).empty());
}

TEST(B00Coast, FirstEntryIsDrawnEvenWhenItCarriesTheEndMarker)
{
    std::string bytes = b00_bytes({b00_segment({{mdeg(1), mdeg(1), 0}, {mdeg(2), mdeg(2), 1}})}, false);
    bytes[8] = '\xFF';
    bytes[9] = '\xFF';
    const auto ops = ops_after_pen(draw(bytes, 1, view_box(10, 0, 0, 10)));
    EXPECT_EQ(ops.size(), 2u);
}

TEST(B00Coast, LinesJoinPointsOnlyWhenOneEndIsInView)
{
    // in -> out -> out -> in: the first step is drawn out of the view, the
    // second not at all, the third again from the outside point.
    const Points pts = {{mdeg(5), mdeg(5), 0},
                        {mdeg(5), mdeg(15), 1},
                        {mdeg(6), mdeg(16), 1},
                        {mdeg(6), mdeg(6), 1}};
    const auto ops = ops_after_pen(draw(b00_bytes({b00_segment(pts)}), 1, view_box(10, 0, 0, 10)));
    EXPECT_EQ(ops, (std::vector<std::string>{"move 5000000,5000000", "line 5000000,15000000", "move 6000000,16000000",
                                             "line 6000000,6000000"}));
}

TEST(B00Coast, SegmentNeverStartsWithALineFromTheLastSegment)
{
    // The second segment's first point has a non-zero code: it must start a
    // new line, not join the end of the first segment.
    const auto a = b00_segment({{mdeg(1), mdeg(1), 0}, {mdeg(2), mdeg(2), 1}});
    const auto b = b00_segment({{mdeg(8), mdeg(8), 1}, {mdeg(9), mdeg(9), 1}});
    const auto c = b00_segment({{mdeg(5), mdeg(20), 1}, {mdeg(5), mdeg(5), 1}});
    const auto ops = ops_after_pen(draw(b00_bytes({a, b, c}), 1, view_box(10, 0, 0, 10)));
    EXPECT_EQ(ops, (std::vector<std::string>{"move 1000000,1000000", "line 2000000,2000000", "move 8000000,8000000",
                                             "line 9000000,9000000", "move 5000000,20000000", "line 5000000,5000000"}));
}

TEST(B00Coast, LongSegmentsAreReadWhole)
{
    // More points than one read block holds: every point is drawn.
    Points pts;
    const int n = static_cast<int>(b00BlockRecords) + 7;
    for (int i = 0; i < n; ++i) pts.push_back({1000 * i, 0, i == 0 ? 0 : 1});
    const auto ops = ops_after_pen(draw(b00_bytes({b00_segment(pts)}), 1, view_box(80, -1, -1, 1)));
    ASSERT_EQ(static_cast<int>(ops.size()), n);
    EXPECT_EQ(ops.back(), "line " + std::to_string(1000 * (n - 1)) + ",0");
}

TEST(B00Coast, DamagedFilesAreRefusedWithoutCrashing)
{
    const auto seg = b00_segment({{mdeg(1), mdeg(1), 0}, {mdeg(2), mdeg(2), 1}, {mdeg(3), mdeg(3), 1}});
    const std::string whole = b00_bytes({seg});
    const Tlimits view = view_box(10, 0, 0, 10);

    // Cut inside the point records: the segment runs past the end.
    EXPECT_THROW(draw(whole.substr(0, whole.size() - 5), 1, view), MyException);
    // Too short to hold one directory entry.
    EXPECT_THROW(draw(whole.substr(0, 20), 1, view), MyException);
    EXPECT_THROW(draw(std::string(), 1, view), MyException);

    // A segment count far beyond the file.
    std::string huge = whole;
    huge[4] = '\xFF';
    huge[5] = '\xFF';
    huge[6] = '\xFF';
    huge[7] = '\x7F';
    EXPECT_THROW(draw(huge, 1, view), MyException);

    // A negative first record number.
    std::string negative = whole;
    negative[3] = '\x80';
    EXPECT_THROW(draw(negative, 1, view), MyException);

    // Missing file.
    RecordingPainter painter;
    EXPECT_THROW(draw_b00_file("/nonexistent/coast.b00", 1, view, 0, painter), MyException);
}

TEST(B00Coast, DirectoryWithoutEndMarkerStopsAtTheEndOfTheFile)
{
    // Only directory entries, none with the end marker and all of them empty:
    // the reader must stop when the file ends.
    std::string bytes(40 * 5, '\0');
    EXPECT_TRUE(ops_after_pen(draw(bytes, 1, view_box(10, 0, 0, 10))).empty());
}

TEST(B00Coast, SegmentsBeforeADamagedOneStayDrawn)
{
    const auto good = b00_segment({{mdeg(1), mdeg(1), 0}, {mdeg(2), mdeg(2), 1}});
    std::string bytes = b00_bytes({good, good});
    bytes[40 + 4] = '\x50';  // the second segment claims 80 points
    TempDir dir;
    const std::string path = dir.write("coast.b00", bytes);
    RecordingPainter painter;
    EXPECT_THROW(draw_b00_file(path, 1, view_box(10, 0, 0, 10), 0, painter), MyException);
    EXPECT_EQ(painter.lines.size(), 1u);
}

}  // namespace
}  // namespace marvik::test
