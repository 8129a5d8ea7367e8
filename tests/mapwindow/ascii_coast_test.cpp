/*
 * Checks how text coastlines are examined, parsed and drawn. Examining a file yields its dialect,
 * delimiter and extent; parsing and drawing are handed a delimiter, here given by each test. The
 * files hold degrees with longitude first, while results are micro-degrees, and the painter's
 * records put latitude first.
 */
#include "mapwindow/ascii_coast.h"

#include "coast_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik::test {
namespace {

// An integer first line alone does not make a file Ungenerate: without END lines the same start
// counts as plain. The plain case also has bare CR line ends and a run of two blanks, which still
// gives a single blank as delimiter.
TEST(AsciiCoast, DialectAndDelimiterOfEachLayout)
{
    struct Case {
        const char* what;
        std::string text;
        std::uint8_t dialect;
        std::string delim;
    };
    const Case cases[] = {
        {"GMT", ">\r\n-70.5\t42.0\r\n-70.0\t42.5\r\n>\r\n-69.0\t41.0\r\n", asciiGmt, "\t"},
        {"Ungenerate", "1\r\n-70.5,42.0\r\n-70.0,42.5\r\nEND\r\n2\r\n-69.0,41.0\r\nEND\r\nEND\r\n", asciiUngenerate, ","},
        {"integer first line, no END", "1\r\n-70.5,42.0\r\n-70.0,42.5\r\n", asciiPlain, ","},
        {"MATLAB", "nan nan\n-70.5 42.0\nnan nan\n", asciiMatlab, " "},
        {"SPLUS", "NA NA\n-70.5 42.0\nNA NA\n", asciiSplus, " "},
        {"MAPGEN", "# -b\n-70.5\t42.0\n# -b\n", asciiMapgen, "\t"},
        {"plain", "-71.0  43.0\r-70.5  42.0\r-70.0 42.5\r", asciiPlain, " "},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // With no earlier delimiter passed in, the one expected has to come from the text itself.
        const auto ex = examine_ascii_coast(dir.write("coast.dat", c.text), "");
        EXPECT_EQ(ex.dialect, c.dialect) << c.what;
        EXPECT_EQ(ex.delim, c.delim) << c.what;
        EXPECT_EQ(ex.limits.style, lsORIGINAL) << c.what;
    }
}

TEST(AsciiCoast, ExtentStartsAtTheSecondLine)
{
    TempDir dir;
    // The first line is left out even when it holds a good point, so neither 43 N nor 71 W widens
    // the extent.
    const auto ex = examine_ascii_coast(dir.write("p.dat", "-71.0 43.0\n-70.5 42.0\n-70.0 42.5\n"), "");
    EXPECT_EQ(ex.limits.top, 42500000);  // the first point (43 N) is not part of it
    EXPECT_EQ(ex.limits.bottom, 42000000);
    EXPECT_EQ(ex.limits.left, -70500000);
    EXPECT_EQ(ex.limits.right, -70000000);
}

TEST(AsciiCoast, SecondLineWithoutDelimiterKeepsTheOldOne)
{
    TempDir dir;
    // Only the second line is searched for a delimiter, so the comma in the third goes unnoticed.
    // The caller's delimiter then stands, and if that is empty no point can be parsed.
    const std::string path = dir.write("n.dat", ">\n>\n1,2\n");
    EXPECT_EQ(examine_ascii_coast(path, ",").delim, ",");
    const auto none = examine_ascii_coast(path, "");
    EXPECT_EQ(none.delim, "");
    EXPECT_EQ(none.limits.style, lsNONE);  // nothing reads
    EXPECT_THROW(examine_ascii_coast(dir.file("missing.dat"), ""), MyException);
}

TEST(AsciiCoast, PointLines)
{
    // Longitudes beyond 180 degrees are folded by a full turn: 190 becomes -170 and -190 becomes
    // 170. Blanks after a comma are skipped, and an empty delimiter refuses even a good pair.
    struct Case {
        std::string line, delim;
        bool ok;
        std::int32_t lat, lon;
    };
    const Case cases[] = {
        {"-70.5\t42.25", "\t", true, 42250000, -70500000},
        {"-70.5,   42.25", ",", true, 42250000, -70500000},
        {"190 10", " ", true, 10000000, -170000000},
        {"-190 10", " ", true, 10000000, 170000000},
        {"1 2 3", " ", false, 0, 0},     // a third column spoils the latitude
        {"nan nan", " ", false, 0, 0},
        {"NA NA", " ", false, 0, 0},
        {"END", ",", false, 0, 0},
        {"1,2", "", false, 0, 0},
        {"1e300,2", ",", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::int32_t lat = 0, lon = 0;
        EXPECT_EQ(read_ascii_point(c.line, c.delim, lat, lon), c.ok) << c.line;
        // The outputs are compared only for accepted lines; nothing is asked of them after a
        // refusal.
        if (c.ok) {
            EXPECT_EQ(lat, c.lat) << c.line;
            EXPECT_EQ(lon, c.lon) << c.line;
        }
    }
}

TEST(AsciiCoast, SeparatorLinesBreakTheLine)
{
    TempDir dir;
    // The line with a third number does not parse, so it breaks the coast just as ">" does:
    // nothing joins 4,4 to 6,6.
    const std::string path =
        dir.write("g.dat", ">\n1\t1\n2\t2\n>\n3\t3\n4\t4\n5\t5 6\n6\t6\n7\t7\n");
    RecordingPainter painter;
    draw_ascii_coast(path, "\t", view_box(10, 0, 0, 10), clGray, painter);
    EXPECT_EQ(painter.pen, (CoastPen{clGray, 1, false}));
    EXPECT_EQ(painter.lines, (std::vector<std::string>{"1000000,1000000-2000000,2000000",
                                                       "3000000,3000000-4000000,4000000",
                                                       "6000000,6000000-7000000,7000000"}));
}

TEST(AsciiCoast, StepsAreDrawnWhenOneEndIsInView)
{
    TempDir dir;
    // The second and third points both lie east of the view, so the step between them is dropped.
    // The last step enters from outside and must start at longitude 16, not at the end of the
    // first step. Unlike the extent, drawing does use the first line.
    const std::string path = dir.write("w.dat", "5 5\n15 5\n16 6\n6 6\n");
    RecordingPainter painter;
    draw_ascii_coast(path, " ", view_box(10, 0, 0, 10), clGray, painter);
    EXPECT_EQ(painter.lines, (std::vector<std::string>{"5000000,5000000-5000000,15000000",
                                                       "6000000,16000000-6000000,6000000"}));
}

TEST(AsciiCoast, LongitudesFollowTheView)
{
    TempDir dir;
    // In the view from -180 to -160, 190 is drawn at -170. In the one from 180 to 360 it stays
    // 190, while -175 becomes 185 and 0 becomes 360, so the line runs on without a jump across the
    // map.
    const std::string path = dir.write("l.dat", "190 10\n-175 11\n0 12\n");
    RecordingPainter flat;
    draw_ascii_coast(path, " ", view_box(20, 0, -180, -160), clGray, flat);
    EXPECT_EQ(flat.ops[1], "move 10000000,-170000000");
    RecordingPainter wrapped;
    draw_ascii_coast(path, " ", view_box(20, 0, 180, 360, true), clGray, wrapped);
    EXPECT_EQ(wrapped.lines, (std::vector<std::string>{"10000000,190000000-11000000,185000000",
                                                       "11000000,185000000-12000000,360000000"}));
}

}  // namespace
}  // namespace marvik::test
