/*
 * Checks the reader of text coastlines: recognising a file's dialect, delimiter and extent,
 * parsing single lines, and handing points and gaps to a visitor. The examination comes first in
 * use, because reading needs the delimiter it finds. The last test runs that whole path over files
 * made by the coastline export, so a change to either the writer's layouts or the reader's rules
 * shows up here.
 */
#include "formats/coast/ascii_coast.h"

#include "formats/coast/coast_text_writer.h"
#include "support/coast_files.h"
#include "support/raised.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik::test {
namespace {

TEST(AsciiCoast, DialectAndDelimiterOfEachLayout)
{
    struct Case {
        const char* what;
        std::string text;
        std::uint8_t dialect;
        std::string delim;
    };
    // An integer on the first line is not enough for Ungenerate: without an END line the same
    // start counts as plain. The last case has lone CR line ends and two spaces between its
    // columns, and its delimiter is still a single space.
    const Case cases[] = {
        {"GMT", ">\r\n-70.5\t42.0\r\n-70.0\t42.5\r\n>\r\n-69.0\t41.0\r\n", asciiGmt, "\t"},
        {"Ungenerate", "1\r\n-70.5,42.0\r\n-70.0,42.5\r\nEND\r\n2\r\n-69.0,41.0\r\nEND\r\nEND\r\n", asciiUngenerate,
         ","},
        {"integer first line, no END", "1\r\n-70.5,42.0\r\n-70.0,42.5\r\n", asciiPlain, ","},
        {"MATLAB", "nan nan\n-70.5 42.0\nnan nan\n", asciiMatlab, " "},
        {"SPLUS", "NA NA\n-70.5 42.0\nNA NA\n", asciiSplus, " "},
        {"MAPGEN", "# -b\n-70.5\t42.0\n# -b\n", asciiMapgen, "\t"},
        {"plain", "-71.0  43.0\r-70.5  42.0\r-70.0 42.5\r", asciiPlain, " "},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const auto ex = examine_ascii_coast(dir.write("coast.dat", c.text), "");
        EXPECT_EQ(ex.dialect, c.dialect) << c.what;
        EXPECT_EQ(ex.delim, c.delim) << c.what;
        // This style shows that at least one point was read with the delimiter found; a file where
        // nothing reads gives lsNONE.
        EXPECT_EQ(ex.limits.style, lsORIGINAL) << c.what;
    }
}

TEST(AsciiCoast, ExtentStartsAtTheSecondLine)
{
    TempDir dir;
    const auto ex = examine_ascii_coast(dir.write("p.dat", "-71.0 43.0\n-70.5 42.0\n-70.0 42.5\n"), "");
    // Limits are in millionths of a degree, so 42.5 N is 42500000. The first line would also have
    // moved the left edge to -71000000.
    EXPECT_EQ(ex.limits.top, 42500000);  // the first point (43 N) is not part of it
    EXPECT_EQ(ex.limits.bottom, 42000000);
    EXPECT_EQ(ex.limits.left, -70500000);
    EXPECT_EQ(ex.limits.right, -70000000);
}

TEST(AsciiCoast, SecondLineWithoutDelimiterKeepsTheOldOne)
{
    TempDir dir;
    const std::string path = dir.write("n.dat", ">\n>\n1,2\n");
    // The delimiter is sought in the second line, here a bare ">", so the caller's comma is kept
    // although the third line has one of its own.
    EXPECT_EQ(examine_ascii_coast(path, ",").delim, ",");
    const auto none = examine_ascii_coast(path, "");
    // With no delimiter to keep, even "1,2" cannot be split, and the extent stays empty.
    EXPECT_EQ(none.delim, "");
    EXPECT_EQ(none.limits.style, lsNONE);  // nothing reads
    EXPECT_THROW(examine_ascii_coast(dir.file("missing.dat"), ""), MyException);
}

TEST(AsciiCoast, PointLines)
{
    struct Case {
        std::string line, delim;
        bool ok;
        std::int32_t lat, lon;
    };
    // Longitude stands first in a line but latitude first in the results. Longitudes beyond 180
    // are wrapped by a full turn: 190 becomes 190 - 360 = -170. A number too large for the result,
    // such as 1e300, makes the line no point instead of overflowing.
    const Case cases[] = {
        {"-70.5\t42.25", "\t", true, 42250000, -70500000},
        {"-70.5,   42.25", ",", true, 42250000, -70500000},
        {"190 10", " ", true, 10000000, -170000000},
        {"-190 10", " ", true, 10000000, 170000000},
        {"1 2 3", " ", false, 0, 0},  // a third column spoils the latitude
        {"nan nan", " ", false, 0, 0},
        {"NA NA", " ", false, 0, 0},
        {"END", ",", false, 0, 0},
        {"1,2", "", false, 0, 0},
        {"1e300,2", ",", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::int32_t lat = 0, lon = 0;
        EXPECT_EQ(read_ascii_point(c.line, c.delim, lat, lon), c.ok) << c.line;
        // The outputs are compared only for lines that read; what a refused line leaves in them is
        // not laid down here.
        if (c.ok) {
            EXPECT_EQ(lat, c.lat) << c.line;
            EXPECT_EQ(lon, c.lon) << c.line;
        }
    }
}

// Records "point LAT,LON" and "gap" in file order.
class RecordingVisitor : public AsciiCoastVisitor {
public:
    void point(std::int32_t lat, std::int32_t lon) override
    {
        items.push_back("point " + std::to_string(lat) + "," + std::to_string(lon));
    }
    void gap() override { items.push_back("gap"); }
    std::vector<std::string> items;
};

TEST(AsciiCoast, ReadHandsOnPointsAndGapsLineByLine)
{
    TempDir dir;
    RecordingVisitor v;
    // Each line that is no point gives a gap of its own, without merging: END, the blank line and
    // "1,2,3" make three in a row. Spaces around a line are ignored, and the last line counts
    // although nothing ends it.
    read_ascii_coast(dir.write("u.gen", "1\r\n  -70.5,42.0 \r\n190, 10\r\nEND\r\n\r\n1,2,3\r\n-69,41"), ",", v);
    EXPECT_EQ(v.items, (std::vector<std::string>{"gap", "point 42000000,-70500000", "point 10000000,-170000000", "gap",
                                                 "gap", "gap", "point 41000000,-69000000"}));
    EXPECT_EQ(raised_message([&] { read_ascii_coast(dir.file("gone.dat"), ",", v); }),
              "Unable to open " + dir.file("gone.dat"));
}

// What the coastline export writes in each layout the reader knows is read
// back as the same points, broken where the segments start, with the
// dialect and delimiter the layout stands for.
TEST(AsciiCoast, TheExportLayoutsReadBack)
{
    struct Rec {
        std::int32_t lat, lon;
        int pen;
    };
    // Two segments, of two and three points. Only penStart begins a segment; the other pen values
    // vary to show that they all continue one. Values such as -12345678 need all six decimals to
    // come back unchanged.
    const std::vector<Rec> recs = {{41500000, -70250000, penStart},
                                   {41750000, -70000000, 5},
                                   {-12345678, 179999999, penStart},
                                   {-12000000, -179500000, 30030},
                                   {0, 0, 1}};
    struct Case {
        TdataFormat format;
        std::string delimiter, separator;
        std::uint8_t dialect;
    };
    const Case cases[] = {
        {dfCST_GMTASC, "\t", ">", asciiGmt},      {dfCST_MATLAB, "\t", "nan nan", asciiMatlab},
        {dfCST_SPLUS, "\t", "NA NA", asciiSplus}, {dfCST_MAPGEN, "\t", "# -b", asciiMapgen},
        {dfCST_UNGEN, ",", "", asciiUngenerate},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.file("out.dat");
        CoastTextWriter w(CoastTextOptions{c.format, -1, c.delimiter, c.separator}, false);
        w.open(path);
        for (const Rec& r : recs) w.write_coast_rec(c.format, r.lat, r.lon, r.pen, 0, 0, -1, 0.0);
        // Closing must come before the file is examined: for Ungenerate it also writes the END
        // lines that the dialect is recognised by and that the expected list ends with.
        w.close(c.format);

        // No delimiter is passed in, so the one compared below must have come from the file
        // itself.
        const AsciiExamination ex = examine_ascii_coast(path, "");
        EXPECT_EQ(ex.dialect, c.dialect) << c.separator;
        EXPECT_EQ(ex.delim, c.delimiter) << c.separator;
        RecordingVisitor v;
        read_ascii_coast(path, ex.delim, v);
        std::vector<std::string> want;
        for (const Rec& r : recs) {
            // The first record is told by its address, which works because r is a reference into
            // recs; a copy would never match. For Ungenerate the second segment gets two gaps, END
            // and its number, while a separator line gives the other layouts one.
            if (r.pen == penStart) {
                // Ungenerate closes the segment before with "END" and numbers the next.
                if (c.format == dfCST_UNGEN && &r != &recs.front()) want.push_back("gap");
                want.push_back("gap");
            }
            want.push_back("point " + std::to_string(r.lat) + "," + std::to_string(r.lon));
        }
        // One END closes the last segment and a second one closes the file.
        if (c.format == dfCST_UNGEN) want.insert(want.end(), {"gap", "gap"});
        EXPECT_EQ(v.items, want) << c.separator;
    }
}

}  // namespace
}  // namespace marvik::test
