/*
 * Draws small text coastlines into a RecordingPainter and checks which strokes come out. A line of
 * the file gives longitude and then latitude in degrees, while the painter receives latitude first
 * in micro-degrees, so 15 5 becomes 5000000,15000000.
 */
#include "mapwindow/core/coast/ascii_coast.h"

#include "coast_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

// The map's drawing of ASCII coastlines; the dialects, delimiters, extent
// and point lines are the codec's, tested with it.
namespace marvik::test {
namespace {

TEST(AsciiCoast, SeparatorLinesBreakTheLine)
{
    TempDir dir;
    // The row with a third number breaks the line like a separator does: its point is dropped, and
    // 4, 4 is not joined to 6, 6.
    const std::string path = dir.write("g.dat", ">\n1\t1\n2\t2\n>\n3\t3\n4\t4\n5\t5 6\n6\t6\n7\t7\n");
    RecordingPainter painter;
    draw_ascii_coast(path, "\t", view_box(10, 0, 0, 10), clGray, painter);
    EXPECT_EQ(painter.pen, (CoastPen{clGray, 1, false}));
    EXPECT_EQ(painter.lines,
              (std::vector<std::string>{"1000000,1000000-2000000,2000000", "3000000,3000000-4000000,4000000",
                                        "6000000,6000000-7000000,7000000"}));
}

TEST(AsciiCoast, StepsAreDrawnWhenOneEndIsInView)
{
    TempDir dir;
    const std::string path = dir.write("w.dat", "5 5\n15 5\n16 6\n6 6\n");
    RecordingPainter painter;
    draw_ascii_coast(path, " ", view_box(10, 0, 0, 10), clGray, painter);
    EXPECT_EQ(painter.lines,
              (std::vector<std::string>{"5000000,5000000-5000000,15000000", "6000000,16000000-6000000,6000000"}));
}

TEST(AsciiCoast, LongitudesFollowTheView)
{
    TempDir dir;
    const std::string path = dir.write("l.dat", "190 10\n-175 11\n0 12\n");
    RecordingPainter flat;
    draw_ascii_coast(path, " ", view_box(20, 0, -180, -160), clGray, flat);
    // Entry 0 is the pen. Longitude 190 moves into the view as 190 - 360 = -170; the view from 180
    // to 360 below turns -175 into 185 and 0 into 360.
    EXPECT_EQ(flat.ops[1], "move 10000000,-170000000");
    RecordingPainter wrapped;
    draw_ascii_coast(path, " ", view_box(20, 0, 180, 360, true), clGray, wrapped);
    EXPECT_EQ(wrapped.lines, (std::vector<std::string>{"10000000,190000000-11000000,185000000",
                                                       "11000000,185000000-12000000,360000000"}));
}

}  // namespace
}  // namespace marvik::test
