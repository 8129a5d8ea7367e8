#include "formats/hyd93/hyd93.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace marvik {

TEST(Hyd93, AsciiRecordDecodesAndEncodesByColumns)
{
    const std::string line = "SURVEY01  1234567 -12345678001234"
                             "0711";
    ASSERT_EQ(line.size(), hyd93::asciiLength);
    hyd93::Record r;
    std::string err;
    ASSERT_TRUE(hyd93::decode_ascii(line, r, err)) << err;
    EXPECT_EQ(r.survid, "SURVEY01");
    EXPECT_EQ(r.lat, 1234567);
    EXPECT_EQ(r.lon, -12345678);
    EXPECT_EQ(hyd93::plotted_value(r.depth, -999999), -12340);
    EXPECT_EQ(r.type_ccode, 711);

    std::string back;
    ASSERT_TRUE(hyd93::encode_ascii(r, back, err));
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
    EXPECT_FALSE(hyd93::decode_ascii("SURVEY01  1234x67 -12345678001234"
                                     "0711",
                                     r, err));
    EXPECT_NE(err.find("1234x67"), std::string::npos);
    r = {"S", 0, 0, 1000000, 711};  // seven digits of depth
    std::string line;
    EXPECT_FALSE(hyd93::encode_ascii(r, line, err));
    r = {"TOOLONGID", 0, 0, 5, 711};
    EXPECT_FALSE(hyd93::encode_ascii(r, line, err));
}

// Records written as lines, against a model built with the C library
// ("%-8s%9.7d%10.7d%6d%1d%03d" and CR LF), the values at and beyond their
// columns' edges: what fits is the model's text, what does not is refused
// with the same message by both writers and appends nothing.
TEST(Hyd93, AsciiRecordsAppendAsPrintfLaysThemOut)
{
    const hyd93::Record cases[] = {
        {"SURVEY01", 1234567, -12345678, 1234, 711},
        {"", 0, 0, 0, 0},
        {"A", -1, 1, -1, 9999},
        {"AB CD", 999999999, 999999999, 999999, 1},
        {"12345678", -99999999, -999999999, -99999, 9000},
        {"S", -89999999, 179999999, hyd93::noDepth, 711},
        {"S", 1000000000, 0, 0, 711},   // latitude one digit too wide
        {"S", -100000000, 0, 0, 711},   // its minus one too many
        {"S", 0, -1000000000, 0, 711},  // longitude
        {"S", 0, 0, 1000000, 711},      // depth
        {"S", 0, 0, -100000, 711},
        {"S", 0, 0, 0, 10000},  // type beyond 9
        {"S", 0, 0, 0, -5},     // negative code
        {"TOOLONGID", 0, 0, 0, 711},
    };
    for (const hyd93::Record& r : cases) {
        SCOPED_TRACE(r.survid + " " + std::to_string(r.lat) + " " + std::to_string(r.lon) + " " +
                     std::to_string(r.depth) + " " + std::to_string(r.type_ccode));
        char model[128];
        const int n = std::snprintf(model, sizeof model, "%-8s%9.7d%10.7d%6d%1d%03d\r\n", r.survid.c_str(), r.lat,
                                    r.lon, r.depth, r.type_ccode / 1000, r.type_ccode % 1000);
        const bool fits = n == static_cast<int>(hyd93::asciiLength) + 2 && r.type_ccode >= 0;
        std::string line, err;
        std::string bytes = "before";
        EXPECT_EQ(hyd93::encode_ascii(r, line, err), fits);
        if (fits) {
            EXPECT_EQ(line + "\r\n", std::string(model, static_cast<std::size_t>(n)));
            hyd93::append_ascii(bytes, r);
            EXPECT_EQ(bytes, "before" + std::string(model, static_cast<std::size_t>(n)));
        } else {
            EXPECT_EQ(err.rfind("HYD93 record does not fit its columns: ", 0), 0u) << err;
            try {
                hyd93::append_ascii(bytes, r);
                ADD_FAILURE() << "appended a record that does not fit";
            } catch (const MyException& e) {
                EXPECT_EQ(std::string(e.what()), err);
            }
            EXPECT_EQ(bytes, "before");
        }
    }
}

TEST(Hyd93, BinaryRecordIsLittleEndianWithoutPadding)
{
    hyd93::TrecordB93 r{-45123456, 170000001, -12345, 711};
    unsigned char b[hyd93::TrecordB93::diskSize + 1] = {};
    b[14] = 0xAA;  // guard byte: the record must stop at 14 bytes
    hyd93::encode(r, b);
    EXPECT_EQ(b[14], 0xAA);
    // -45123456 is 0xFD4F7880, written lowest byte first.
    const unsigned char lat[4] = {0x80, 0x78, 0x4F, 0xFD};
    EXPECT_TRUE(std::equal(lat, lat + 4, b));
    EXPECT_EQ(b[12], 711 & 0xFF);
    EXPECT_EQ(b[13], 711 >> 8);
    hyd93::TrecordB93 back = hyd93::decode_b93(b);
    EXPECT_EQ(back.lat, r.lat);
    EXPECT_EQ(back.lon, r.lon);
    EXPECT_EQ(back.depth, r.depth);
    EXPECT_EQ(back.type_ccode, r.type_ccode);
}

TEST(Hyd93, BinaryRecordWrapsLongitude)
{
    hyd93::Record r{"", 45000000, 190000000, 55, 9711};
    unsigned char b[14];
    hyd93::encode_binary(r, b);
    hyd93::Record back;
    hyd93::decode_binary(b, back);
    EXPECT_EQ(back.lon, -170000000);
    EXPECT_EQ(back.type_ccode, 9711);
}

#if defined(__SSE2__) && defined(__x86_64__)
// The vector reading of right-aligned records against the reading column by
// column, which takes every form: whatever the vector path accepts, the
// columns give the same four numbers. Records with each column of each
// field changed to a tricky character, then random records of the
// characters a field can hold.
TEST(Hyd93, VectorReadingAgreesWithColumnReading)
{
    struct Numbers {
        std::int32_t lat = 0, lon = 0, depth = 0, tc = 0;
        bool operator==(const Numbers&) const = default;
    };
    auto by_columns = [](const std::string& t, Numbers& n) {
        for (int i = 0; i < 8; ++i)
            if (t[i] == '\r' || t[i] == '\n') return false;
        const char* p = t.data();
        return hyd93::detail::plain_int<9>(p + 8, n.lat) && hyd93::detail::plain_int<10>(p + 17, n.lon) &&
               hyd93::detail::plain_int<6>(p + 27, n.depth) && hyd93::detail::plain_int<4>(p + 33, n.tc);
    };
    long taken = 0, checked = 0;
    auto check = [&](const std::string& t) {
        ASSERT_EQ(t.size(), hyd93::asciiLength);
        Numbers v, c;
        const bool columns = by_columns(t, c);
        if (hyd93::detail::right_aligned(t.data(), v.lat, v.lon, v.depth, v.tc)) {
            ++taken;
            ASSERT_TRUE(columns) << "'" << t << "'";
            ASSERT_EQ(v, c) << "'" << t << "'";
        }
        hyd93::Sounding s;
        ASSERT_EQ(hyd93::decode_fixed(t.data(), s), columns) << "'" << t << "'";
        ++checked;
    };
    const std::string bases[] = {"SURVEY01 40007919 -69895271  1370 711", "SURVEY01999999999-999999999999999-999",
                                 "SURVEY01-99999999+999999999-99999+999", "        00000000000000000000000000000",
                                 "ID      0        0         0     0   ", "ID      +123456782147483647  12349711",
                                 "ID      -123456782147483648     1   1", "ID      12345678999999999999999999999",
                                 "ID             -1        -1    -1  -1", "ID              1         1     1   1"};
    const char tricky[] = {' ', '-', '+', '0', '9', 'x', '/', ':', '\t', '\r', '\n', '\0', '\x80', '.', 'e'};
    for (const std::string& base : bases) {
        check(base);
        for (std::size_t col = 0; col < hyd93::asciiLength; ++col)
            for (char c : tricky) {
                std::string t = base;
                t[col] = c;
                check(t);
            }
    }
    // Random fields: mostly right-aligned numbers, some with a stray
    // character or a short run of blanks among the digits.
    std::uint64_t seed = 12345;
    auto next = [&seed](std::uint64_t n) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return (seed >> 33) % n;
    };
    const std::size_t widths[] = {9, 10, 6, 4};
    const std::string odd = " -+x\t\r\n.";
    for (int k = 0; k < 200000; ++k) {
        std::string t = "RANDOM  ";
        for (std::size_t w : widths) {
            const std::size_t digits = 1 + next(w);
            std::string field(w - digits, ' ');
            if (!field.empty() && next(3) == 0) field.back() = next(2) ? '-' : '+';
            for (std::size_t i = 0; i < digits; ++i) field += static_cast<char>('0' + next(10));
            if (next(20) == 0) field[next(w)] = odd[next(odd.size())];
            t += field;
        }
        check(t);
    }
    EXPECT_GT(taken, checked / 2);  // the vector path is the common one
}
#endif

}  // namespace marvik
