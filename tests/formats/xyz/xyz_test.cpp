#include "formats/xyz/xyz.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace marvik
