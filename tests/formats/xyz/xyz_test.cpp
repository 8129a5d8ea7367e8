#include "formats/xyz/xyz.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik {

TEST(Xyz, DelimiterSniffingAndDecoding)
{
    EXPECT_EQ(xyz::sniff_delimiter("1\t2,3"), xyz::Delimiter::Tab);
    EXPECT_EQ(xyz::sniff_delimiter("-70.5,42.25,-123.4"), xyz::Delimiter::Comma);
    EXPECT_EQ(xyz::sniff_delimiter("-70.5 42.25 -123.4 word"), xyz::Delimiter::Blank);

    xyz::Point p;
    ASSERT_TRUE(xyz::decode_ascii("-70.5,42.25,-123.4", xyz::Delimiter::Comma, p));
    std::int32_t lat = 0, lon = 0, v = 0;
    ASSERT_TRUE(xyz::to_record(p, 100, lat, lon, v));
    EXPECT_EQ(lat, 42250000);
    EXPECT_EQ(lon, -70500000);
    EXPECT_EQ(v, -12340);
    ASSERT_TRUE(xyz::decode_ascii("  -70.5 \t 42.25   -123.4 word", xyz::Delimiter::Blank, p));
    EXPECT_EQ(p.z, -123.4);
    EXPECT_FALSE(xyz::decode_ascii("-70.5 42.25", xyz::Delimiter::Blank, p));
    EXPECT_FALSE(xyz::decode_ascii("a,b,c", xyz::Delimiter::Comma, p));

    xyz::Point q{123.4 - 123.4 + 200.0, 10.0, 123.4};
    ASSERT_TRUE(xyz::to_record(q, -100, lat, lon, v));  // depths stated positive
    EXPECT_EQ(lon, -160000000);
    EXPECT_EQ(v, -12340);

    unsigned char b8[24], b4[12];
    xyz::encode_binary8(q, b8);
    EXPECT_EQ(xyz::decode_binary8(b8).x, 200.0);
    xyz::encode_binary4(q, b4);
    EXPECT_EQ(xyz::decode_binary4(b4).y, 10.0);
    EXPECT_FALSE(xyz::to_record(xyz::Point{1e300, 0, 0}, 100, lat, lon, v));
}

TEST(Xyz, LineVerdictsNameThePartThatIsNoNumber)
{
    using V = xyz::LineVerdict;
    struct Case {
        const char* line;
        xyz::Delimiter d;
        V verdict;
    } cases[] = {
        {"-70.5,42.25,-123.4", xyz::Delimiter::Comma, V::Numbers},
        {" -70.5 , 42.25 , -123.4 ", xyz::Delimiter::Comma, V::Numbers},
        {"+70.5,-.25,+1e2", xyz::Delimiter::Comma, V::Numbers},
        {"lon,lat,depth", xyz::Delimiter::Comma, V::BadLongitude},
        {",42.25,1", xyz::Delimiter::Comma, V::BadLongitude},
        {"-70.5", xyz::Delimiter::Comma, V::BadLongitude},
        {"-70.5,north,1", xyz::Delimiter::Comma, V::BadLatitude},
        {"-70.5,42.25", xyz::Delimiter::Comma, V::BadValue},
        {"-70.5,42.25,", xyz::Delimiter::Comma, V::BadValue},
        {"-70.5,42.25,1,2", xyz::Delimiter::Comma, V::Numbers},  // Z is the third field
        {"-70.5,42.25,,2", xyz::Delimiter::Comma, V::BadValue},
        {"-70.5,42.25,--1", xyz::Delimiter::Comma, V::BadValue},
        {"-70.5\t42.25\t-123.4\tmore", xyz::Delimiter::Tab, V::Numbers},
        {"-70.5\t42.25\t", xyz::Delimiter::Tab, V::NotThreeNumbers},
        {"-70.5\t\t42.25\t1", xyz::Delimiter::Tab, V::Numbers},  // runs of separators
        {"lon lat depth", xyz::Delimiter::Blank, V::NotThreeNumbers},
        {"-70.5 42.25 1,5", xyz::Delimiter::Blank, V::NotThreeNumbers},
        {"-70.5 42.25 1", xyz::Delimiter::None, V::Numbers},
        // A value written NaN (GMT's tables) is a point without one; a
        // position written so is no position.
        {"-70.5\t42.25\tNaN", xyz::Delimiter::Tab, V::Numbers},
        {"-70.5,42.25,-nan,7", xyz::Delimiter::Comma, V::Numbers},
        {"-70.5 42.25 +NAN", xyz::Delimiter::Blank, V::Numbers},
        {"-70.5 42.25 nano", xyz::Delimiter::Blank, V::NotThreeNumbers},
        {"NaN 42.25 1", xyz::Delimiter::Blank, V::NotThreeNumbers},
        {"-70.5,nan,1", xyz::Delimiter::Comma, V::BadLatitude},
    };
    for (const Case& c : cases) {
        xyz::Point p;
        EXPECT_EQ(xyz::decode_line(c.line, c.d, p), c.verdict) << c.line;
        // As the map and the writers that carry records over take the line:
        // only a comma line without its numbers is kept.
        const bool kept = c.verdict == V::Numbers || c.d == xyz::Delimiter::Comma;
        std::string refusal;
        try {
            EXPECT_EQ(xyz::decode_map_line(c.line, c.d, p), c.verdict) << c.line;
        } catch (const MyException& e) {
            refusal = e.what();
        }
        EXPECT_EQ(refusal, kept ? "" : std::string("Line does not start with three numbers: ") + c.line);
    }
}

TEST(Xyz, AsciiReaderTakesTheFirstLinesDelimiterAndNumbersRecordsAsTheFileHoldsThem)
{
    test::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        xyz::Delimiter delimiter;
        int records;          // read before the end or the refusal
        std::string refusal;  // empty: read to the end
    } cases[] = {
        {"CR LF", "1,2,3\r\n4,5,6\r\n", xyz::Delimiter::Comma, 2, ""},
        {"LF", "1\t2\t3\n4\t5\t6\n", xyz::Delimiter::Tab, 2, ""},
        {"no final line end", "1 2 3\r\n4 5 6", xyz::Delimiter::Blank, 2, ""},
        {"TAB before comma", "1\t2\t3\tnote, with a comma\r\n", xyz::Delimiter::Tab, 1, ""},
        {"empty lines at the end", "1 2 3\r\n4 5 6\r\n\r\n \t\r\n", xyz::Delimiter::Blank, 2, ""},
        {"empty file", "", xyz::Delimiter::None, 0, ""},
        // Empty lines separate records wherever they stand; the delimiter
        // is that of the first line holding anything.
        {"empty line between records", "1 2 3\r\n\r\n4 5 6\r\n", xyz::Delimiter::Blank, 2, ""},
        {"empty first lines", "\r\n \r\n1,2,3\r\n \t\r\n4,5,6\r\n", xyz::Delimiter::Comma, 2, ""},
        // The numbers of a blank or TAB record run across line ends.
        {"record across line ends", "1 2\r\n3\r\n4 5 6\r\n", xyz::Delimiter::Blank, 2, ""},
        {"one number a line", "1\n2\n3\n4\n5\n6\n", xyz::Delimiter::None, 2, ""},
        {"TAB record across a line end, LF", "1\t2\n\t3\n4\t5\t6\n", xyz::Delimiter::Tab, 2, ""},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("x.xyz", c.bytes);
        xyz::AsciiReader in;
        ASSERT_TRUE(in.open(path));
        EXPECT_EQ(in.delimiter(), c.delimiter) << c.name;
        int n = 0;
        std::string refusal;
        try {
            while (in.next()) {
                ++n;
                EXPECT_EQ(in.record_number(), n) << c.name;
                xyz::Point p;
                EXPECT_EQ(in.decode(p), xyz::LineVerdict::Numbers) << c.name;
                EXPECT_EQ(p.x, n == 1 ? 1.0 : 4.0) << c.name;
            }
        } catch (const MyException& e) {
            refusal = e.what();
            EXPECT_EQ(in.record_number(), n + 1) << c.name;  // the refused record's number
        }
        EXPECT_EQ(n, c.records) << c.name;
        EXPECT_EQ(refusal, c.refusal) << c.name;
        EXPECT_EQ(in.position(), refusal.empty() ? c.bytes.size() : in.position()) << c.name;
    }
    xyz::AsciiReader missing;
    EXPECT_FALSE(missing.open(dir.file("none.xyz")));
    EXPECT_FALSE(missing.is_open());
}

// A record whose numbers run across line ends is one record: its text holds
// its lines with the line ends between them, as the file does, so a writer
// that copies it gives it back whole. Lines that do not complete it exactly
// (an empty line, more numbers or a word) leave the short line alone, for
// the refusal it always had, and are read as they come after it.
TEST(Xyz, AsciiRecordsRunAcrossLineEndsOnlyWhenTheLinesCompleteThem)
{
    test::TempDir dir;
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;  // the records' texts
    } cases[] = {
        {"1 2\r\n3\r\n4 5 6\r\n", {"1 2\r\n3", "4 5 6"}},
        {"1\n2\r\n3 \n4\t5\t6 7", {"1\n2\r\n3 ", "4\t5\t6 7"}},
        {"1 2\r\n3 4 5\r\n", {"1 2", "3 4 5"}},
        {"1 2\r\n3 x\r\n", {"1 2", "3 x"}},
        {"1 2\r\n\r\n3\r\n", {"1 2", "3"}},
        {"1\n2\nx\n", {"1", "2", "x"}},
        {"1 2", {"1 2"}},
        {"1 x\r\n3\r\n", {"1 x", "3"}},
        {"1,2\r\n3\r\n", {"1,2", "3"}},              // comma lines are cut at their commas
        {"1\r2\r3\r4 5 6\r", {"1\r2\r3", "4 5 6"}},  // lone CRs
        {"1 2\n3", {"1 2\n3"}},                      // the last line without an end
        {"1 2\n-nan\n", {"1 2\n-nan"}},              // a value written NaN
        {"1\nnan\n3\n", {"1", "nan", "3"}},          // a position never is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        xyz::AsciiReader in;
        ASSERT_TRUE(in.open(dir.write("x.xyz", c.bytes)));
        std::vector<std::string> lines;
        while (in.next()) lines.push_back(in.line());
        EXPECT_EQ(lines, c.lines);
    }
}

// What a map takes in of each variant's records, numbered as the file
// holds them: a comma part that is no number keeps a record without a value,
// a TAB or blank line without three numbers and a number beyond the 32-bit
// range are refused, naming the record.
TEST(Xyz, MapReaderTakesEveryVariantsRecordsOntoTheMap)
{
    test::TempDir dir;
    auto bytes = [](std::initializer_list<xyz::Point> pts, bool eight) {
        std::string out;
        unsigned char b[xyz::binary8Length];
        for (const xyz::Point& p : pts) {
            if (eight) xyz::encode_binary8(p, b);
            else
                xyz::encode_binary4(p, b);
            out.append(reinterpret_cast<const char*>(b), eight ? xyz::binary8Length : xyz::binary4Length);
        }
        return out;
    };
    const xyz::MapScale depths{-100, -999999};  // depths stated as positive values
    struct Case {
        const char* name;
        xyz::Variant variant;
        std::string bytes;
        std::vector<std::string> records;  // "number lat lon value code"
        std::string refusal;
    } cases[] = {
        {"comma",
         xyz::Variant::Ascii,
         "-70.5,42.25,123.4\r\n190,x,1\r\n-70.3,42.3,\r\n1,2,3e300\r\n",
         {"1 42250000 -70500000 -12340 711", "2 90000000 0 -999999 9711", "3 42300000 -70300000 -999999 9711",
          "4 2000000 1000000 -999999 9711"},
         ""},
        {"blank",
         xyz::Variant::Ascii,
         "190 -42.5 10 note\n-70 45 1\nabc 1 2\n",
         {"1 -42500000 -170000000 -1000 711", "2 45000000 -70000000 -100 711"},
         "Line does not start with three numbers: abc 1 2"},
        {"too large", xyz::Variant::Ascii, "1\t2\t3e300\n", {}, "Number out of range in line: 1\t2\t3e300"},
        {"8-byte",
         xyz::Variant::Binary8,
         bytes({{200.0, 42.5, 5.25}, {1.0, 2.5, 1e300}}, true),
         {"1 42500000 -160000000 -525 711"},
         "Number out of range: 1 2.5 1E300"},
        {"4-byte",
         xyz::Variant::Binary4,
         bytes({{-70.5f, 42.25f, 5.5f}}, false),
         {"1 42250000 -70500000 -550 711"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xyz::MapReader in;
        in.open(dir.write("m.xyz", c.bytes), c.variant, depths);
        std::vector<std::string> got;
        std::string refusal;
        xyz::MapPoint p;
        try {
            while (in.next(p))
                got.push_back(std::to_string(in.record_number()) + " " + std::to_string(p.lat) + " " +
                              std::to_string(p.lon) + " " + std::to_string(p.value) + " " +
                              std::to_string(p.type_ccode));
        } catch (const MyException& e) {
            refusal = e.what();
            EXPECT_EQ(in.record_number(), static_cast<std::int32_t>(got.size()) + 1);
        }
        EXPECT_EQ(got, c.records);
        EXPECT_EQ(refusal, c.refusal);
    }
    xyz::MapReader missing;
    EXPECT_THROW(missing.open(dir.file("none.xyz"), xyz::Variant::Ascii, depths), MyException);
    EXPECT_THROW(missing.open(dir.file("none.xyd"), xyz::Variant::Binary8, depths), MyException);
}

TEST(Xyz, BinaryRecordsAreLittleEndianWithoutPadding)
{
    xyz::TrecordXYD d{-170.25, 45.5, -1234.75};
    unsigned char bd[xyz::TrecordXYD::diskSize + 1] = {};
    bd[24] = 0xAA;  // guard byte
    xyz::encode(d, bd);
    EXPECT_EQ(bd[24], 0xAA);
    // 45.5 is 0x4046C00000000000, lowest byte first, after the longitude.
    EXPECT_EQ(bd[8 + 6], 0x46);
    EXPECT_EQ(bd[8 + 7], 0x40);
    EXPECT_EQ(xyz::decode_xyd(bd).lon, -170.25);
    EXPECT_EQ(xyz::decode_xyd(bd).depth, -1234.75);
    xyz::TrecordXYS s{-170.25f, 45.5f, -12.5f};
    unsigned char bs[xyz::TrecordXYS::diskSize + 1] = {};
    bs[12] = 0xAA;
    xyz::encode(s, bs);
    EXPECT_EQ(bs[12], 0xAA);
    // -12.5f is 0xC1480000.
    EXPECT_EQ(bs[8 + 3], 0xC1);
    EXPECT_EQ(bs[8 + 2], 0x48);
    EXPECT_EQ(xyz::decode_xys(bs).lat, 45.5f);
    EXPECT_EQ(xyz::decode_xys(bs).depth, -12.5f);
}

TEST(Xyz, AsciiLinesAreWrittenInEachProgramsNumberForm)
{
    std::string out;
    xyz::append_line(out, xyz::Point{-70.5, 42.25, 12.3456}, xyz::Delimiter::Comma, {{9, 6}, {8, 6}, {9, 2}});
    xyz::append_line(out, xyz::Point{359.9, -0.5, -4050.25}, xyz::Delimiter::Tab, {{9, 6}, {8, 6}, {7, 1}});
    xyz::append_line(out, xyz::Point{10.25, 1, 5}, xyz::Delimiter::Blank, {{10, 6, true}, {9, 6, true}, {9, 1, true}});
    xyz::append_line(out, "-70.5", "42.25", "-123.4", xyz::Delimiter::None);
    EXPECT_EQ(out, "-70.500000,42.250000,12.35\r\n"
                   "359.900000\t-0.500000\t-4050.2\r\n"
                   "10.25 1.0 5.0\r\n"
                   "-70.5 42.25 -123.4\r\n");
}

}  // namespace marvik
