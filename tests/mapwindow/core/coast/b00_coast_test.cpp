#include "mapwindow/core/coast/b00_coast.h"

#include "coast_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

// The map's drawing of the .b00 files; the reading rules (divisor, choice of
// segments, damaged files) are the codec's, tested with it.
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

TEST(B00Coast, LinesJoinPointsOnlyWhenOneEndIsInView)
{
    // in -> out -> out -> in: the first step is drawn out of the view, the
    // second not at all, the third again from the outside point.
    const Points pts = {{mdeg(5), mdeg(5), 0}, {mdeg(5), mdeg(15), 1}, {mdeg(6), mdeg(16), 1}, {mdeg(6), mdeg(6), 1}};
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
