/*
 * Checks the record codecs for HYD93, MGD77 and XYZ data against literal lines and round trips.
 * Text is decoded into a record or point, and positions come out as integer micro-degrees with
 * longitudes beyond 180 wrapped to the negative side. Values for plotting are scaled integers,
 * with depths negative. Failures are returned as false or as a Read result rather than thrown, and
 * the decoded values arrive through reference arguments.
 */
#include "formats/hyd93/hyd93.h"
#include "formats/mgd77/mgd77.h"
#include "formats/xyz.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik {

namespace {
// A 120-character MGD77 record built from (column, text) pieces over blanks.
std::string mgd77_line(std::initializer_list<std::pair<int, std::string>> parts)
{
    // Columns count from 1, hence the col - 1. A piece must end by column 120, since replace would
    // otherwise lengthen the line.
    std::string line(120, ' ');
    for (const auto& [col, t] : parts) line.replace(static_cast<std::size_t>(col - 1), t.size(), t);
    return line;
}
}  // namespace

TEST(Hyd93, AsciiRecordDecodesAndEncodesByColumns)
{
    // The fields are 8 characters of survey id, 9 of latitude, 10 of longitude, 6 of depth and 4
    // of type, 37 in total.
    const std::string line = "SURVEY01  1234567 -12345678001234" "0711";
    ASSERT_EQ(line.size(), hyd93::asciiLength);
    hyd93::Record r;
    std::string err;
    ASSERT_TRUE(hyd93::decode_ascii(line, r, err)) << err;
    EXPECT_EQ(r.survid, "SURVEY01");
    EXPECT_EQ(r.lat, 1234567);
    EXPECT_EQ(r.lon, -12345678);
    // The plotted value is the stored depth times -10: 1234 becomes -12340. The second argument is
    // what a record without a depth returns instead.
    EXPECT_EQ(hyd93::plotted_value(r.depth, -999999), -12340);
    EXPECT_EQ(r.type_ccode, 711);

    std::string back;
    ASSERT_TRUE(hyd93::encode_ascii(r, back, err));
    // Encoding pads the depth with blanks where the input had zeros, so the text differs from the
    // first line. Decoding it again shows that both forms mean 1234.
    EXPECT_EQ(back, "SURVEY01  1234567 -12345678  12340711");
    hyd93::Record again;
    ASSERT_TRUE(hyd93::decode_ascii(back, again, err));
    EXPECT_EQ(again.depth, 1234);

    // The no-value depth survives a round trip as 999999.
    r.depth = hyd93::noDepth;
    ASSERT_TRUE(hyd93::encode_ascii(r, back, err));
    EXPECT_EQ(back.substr(27, 6), "999999");
    EXPECT_EQ(hyd93::plotted_value(r.depth, -999999), -999999);
}

TEST(Hyd93, RefusesWhatDoesNotFit)
{
    hyd93::Record r;
    std::string err;
    EXPECT_FALSE(hyd93::decode_ascii("SURVEY01  12345", r, err));  // short line
    EXPECT_FALSE(hyd93::decode_ascii("SURVEY01  1234x67 -12345678001234" "0711", r, err));
    // The message must quote the offending field, so a bad line can be found from it.
    EXPECT_NE(err.find("1234x67"), std::string::npos);
    r = {"S", 0, 0, 1000000, 711};  // seven digits of depth
    std::string line;
    EXPECT_FALSE(hyd93::encode_ascii(r, line, err));
    // Nine characters do not fit the eight-column survey id; the record must be refused, not cut
    // short.
    r = {"TOOLONGID", 0, 0, 5, 711};
    EXPECT_FALSE(hyd93::encode_ascii(r, line, err));
}

TEST(Hyd93, BinaryRecordWrapsLongitude)
{
    // 190 degrees comes back as 190 - 360 = -170. The test fixes this for the round trip and
    // leaves open which of the two calls does the wrapping.
    hyd93::Record r{"", 45000000, 190000000, 55, 9711};
    unsigned char b[14];
    hyd93::encode_binary(r, b);
    hyd93::Record back;
    hyd93::decode_binary(b, back);
    EXPECT_EQ(back.lon, -170000000);
    EXPECT_EQ(back.type_ccode, 9711);
}

TEST(Mgd77, FirstLineClassification)
{
    // A header line is known by its first character together with 01 in columns 79 and 80. With
    // those columns blank, the same line counts as malformed. Data records are told apart by a
    // leading 3 (old) or 5 (current).
    std::string header(80, ' ');
    header[0] = '4';
    header.replace(78, 2, "01");
    EXPECT_EQ(mgd77::classify_first_line(header), mgd77::FirstLine::AttachedHeader);
    header[0] = '1';
    EXPECT_EQ(mgd77::classify_first_line(header), mgd77::FirstLine::AttachedHeader);
    header.replace(78, 2, "  ");
    EXPECT_EQ(mgd77::classify_first_line(header), mgd77::FirstLine::Malformed);
    EXPECT_EQ(mgd77::classify_first_line("X"), mgd77::FirstLine::Malformed);
    EXPECT_EQ(mgd77::classify_first_line(""), mgd77::FirstLine::Malformed);
    EXPECT_EQ(mgd77::classify_first_line(mgd77_line({{1, "3"}})), mgd77::FirstLine::OldFormat);
    EXPECT_EQ(mgd77::classify_first_line(mgd77_line({{1, "5"}})), mgd77::FirstLine::Current);
}

TEST(Mgd77, FieldsValuesAndNoValueForms)
{
    std::string line = mgd77_line({{1, "5"}, {2, "TEST0001"}, {10, "+99"}, {13, "19990102"}, {21, "03"},
                                   {23, "30500"}, {28, "+4512345"}, {36, "-17000000"}, {46, "012345"},
                                   {52, "999999"}, {61, "504321"}, {73, "+99999"}, {91, "9812345"},
                                   {104, "-9999"}, {120, "9"}});
    std::int32_t lat = 0, lon = 0, v = 0;
    ASSERT_TRUE(mgd77::read_position(line, lat, lon));
    // The position fields hold hundred-thousandths of a degree, so the digits are multiplied by 10
    // to give micro-degrees: 4512345 becomes 45123450.
    EXPECT_EQ(lat, 45123450);
    EXPECT_EQ(lon, -170000000);
    EXPECT_EQ(mgd77::plotted_value(line, dtTTIME, -999999, v), mgd77::Read::Value);
    EXPECT_EQ(v, -92588);  // round(12345 * -7.5), the half to even
    EXPECT_EQ(mgd77::plotted_value(line, dtTOPO, -999999, v), mgd77::Read::NoValue);
    EXPECT_EQ(v, -999999);
    EXPECT_EQ(mgd77::plotted_value(line, dtRESMAG, -999999, v), mgd77::Read::NoValue);
    EXPECT_EQ(mgd77::plotted_value(line, dtFREEAIR, -999999, v), mgd77::Read::NoValue);  // -9999
    EXPECT_EQ(mgd77::plotted_value(line, dtTOTMAG, -999999, v), mgd77::Read::Value);
    EXPECT_EQ(v, 5043210);
    EXPECT_EQ(mgd77::plotted_value(line, dtOBSGRAV, -999999, v), mgd77::Read::Value);
    EXPECT_EQ(v, 98123450);
    EXPECT_EQ(mgd77::read_int(line, mgd77::Field::TimeZone, v), mgd77::Read::NoValue);
    EXPECT_EQ(mgd77::date_text(line), "1999/01/02");
    // Minutes are stored in thousandths: 30500 is 30.5 minutes, which makes 30 minutes and 30
    // seconds.
    EXPECT_EQ(mgd77::time_text(line), "03:30:30");

    // Index 51 is column 52, the start of the depth field. A letter among the digits must give
    // Bad, which callers can tell from NoValue.
    line.replace(51, 6, "12a456");
    EXPECT_EQ(mgd77::plotted_value(line, dtTOPO, -999999, v), mgd77::Read::Bad);
}

TEST(Mgd77, OldFormatTwoDigitYears)
{
    // The century turns between 12 and 13: up to 12 means 20xx, from 13 on 19xx. The two digits
    // stand in columns 15 and 16 with the century columns blank.
    struct Case { const char* yy; int year; } cases[] = {{"12", 2012}, {"13", 1913}, {"00", 2000}, {"99", 1999}};
    for (const auto& c : cases) {
        std::string line = mgd77_line({{1, "3"}, {15, c.yy}});
        std::int32_t y = 0;
        EXPECT_EQ(mgd77::read_year(line, y), mgd77::Read::Value);
        EXPECT_EQ(y, c.year) << c.yy;
    }
    std::int32_t y = 0;
    EXPECT_EQ(mgd77::read_year(mgd77_line({{1, "3"}, {13, "9999"}}), y), mgd77::Read::NoValue);
    EXPECT_EQ(mgd77::read_year(mgd77_line({{1, "5"}, {13, "2004"}}), y), mgd77::Read::Value);
    EXPECT_EQ(y, 2004);
}

TEST(Xyz, DelimiterSniffingAndDecoding)
{
    // A tab wins over a comma in the same line, and a comma wins over blanks.
    EXPECT_EQ(xyz::sniff_delimiter("1\t2,3"), xyz::Delimiter::Tab);
    EXPECT_EQ(xyz::sniff_delimiter("-70.5,42.25,-123.4"), xyz::Delimiter::Comma);
    EXPECT_EQ(xyz::sniff_delimiter("-70.5 42.25 -123.4 word"), xyz::Delimiter::Blank);

    xyz::Point p;
    ASSERT_TRUE(xyz::decode_ascii("-70.5,42.25,-123.4", xyz::Delimiter::Comma, p));
    std::int32_t lat = 0, lon = 0, v = 0;
    // x is the longitude and y the latitude, while to_record returns latitude first. The factor
    // 100 turns -123.4 into -12340.
    ASSERT_TRUE(xyz::to_record(p, 100, lat, lon, v));
    EXPECT_EQ(lat, 42250000);
    EXPECT_EQ(lon, -70500000);
    EXPECT_EQ(v, -12340);
    // In blank mode, runs of blanks and tabs count as one delimiter, and text after the third
    // number is ignored. Fewer than three numbers is a failure.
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
    // Three 8-byte values fill 24 bytes and three 4-byte values fill 12. Exact comparison holds
    // for the 4-byte form because 10.0 has an exact float representation.
    EXPECT_EQ(xyz::decode_binary8(b8).x, 200.0);
    xyz::encode_binary4(q, b4);
    EXPECT_EQ(xyz::decode_binary4(b4).y, 10.0);
    // A longitude that cannot be held in the 32-bit result must be refused, not converted.
    EXPECT_FALSE(xyz::to_record(xyz::Point{1e300, 0, 0}, 100, lat, lon, v));
}

}  // namespace marvik
