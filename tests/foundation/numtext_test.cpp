/*
 * Holds the conversions between numbers and text to exact results: half-to-even rounding, strict
 * parsing, and padded, scientific and printf-style output. Where the C library follows the same
 * rule, its answer on the same input is the expected value; elsewhere small tables state the text
 * or number wanted. Parsers and the checked rounding report refusal by returning false, the
 * formatting calls by throwing. The tests pass nothing to one another, but the locale is
 * process-wide, so the last test has to put it back for the strtod comparison to stay valid.
 */
#include "foundation/numtext.h"
#include "foundation/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace marvik {

TEST(NumText, RoundHalfEvenWithRangeCheck)
{
    // 0.49999999999999994 is the double just below a half: adding 0.5 to it gives exactly 1.0, so
    // rounding by "add a half and cut" would answer 1 instead of 0. The lowest value is written as
    // -2147483647 - 1 because the literal 2147483648 does not fit an int.
    struct Case {
        double v;
        std::int32_t want;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.49999999999999994, 0},
        {2147483647.4, 2147483647},
        {-2147483648.0, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        std::int32_t out = 0;
        ASSERT_TRUE(round_half_even(c.v, out)) << c.v;
        EXPECT_EQ(out, c.want) << c.v;
    }
    // The 7 shows that a refused value leaves the output untouched.
    std::int32_t out = 7;
    // The range is judged after rounding: 2147483647.4 goes down and fits, while this tie goes to
    // the even 2147483648, one past the top.
    EXPECT_FALSE(round_half_even(2147483647.5, out));
    EXPECT_FALSE(round_half_even(-2147483649.0, out));
    EXPECT_FALSE(round_half_even(std::numeric_limits<double>::quiet_NaN(), out));
    EXPECT_EQ(out, 7);
    EXPECT_THROW(round_to_int32(1e12), MyException);
    std::int64_t big = 0;
    // A tie beyond 32 bits: 5270400000 is already even, so the half is dropped.
    EXPECT_TRUE(round_half_even(5270400000.5, big));
    EXPECT_EQ(big, 5270400000);
    // Against the library's nearbyint (halves to even in the default mode),
    // on halves, near-halves and large values of both signs.
    for (double base : {0.0, 1.0, 1e6, 4503599627370495.0, 4503599627370496.0, 9.2e18})
        for (double part : {0.0, 0.25, 0.5, 0.49999999999999994, 0.5000000000000001, 0.75, 1.5, 2.5})
            for (double sign : {1.0, -1.0}) {
                // The sum is itself rounded to a double before the function sees it. At
                // 4503599627370495 halves still exist, so adding 0.5 makes a true tie that goes to
                // 4503599627370496; from there on doubles are whole numbers, and near 9.2e18 they
                // lie 1024 apart, so the small parts vanish.
                const double v = sign * (base + part);
                std::int64_t got = 0;
                // Even the largest base, 9.2e18, stays below the 64-bit limit of about 9.22e18, so
                // no case may be refused.
                ASSERT_TRUE(round_half_even(v, got)) << v;
                EXPECT_EQ(got, static_cast<std::int64_t>(std::nearbyint(v))) << v;
            }
}

TEST(NumText, StrictParsing)
{
    std::int32_t i = 0;
    // Leading zeros do not mean octal.
    EXPECT_TRUE(parse_int("+007", i));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(parse_int("-2147483648", i));
    // Blanks are refused at either end, and 2147483648 is one past the type although its negative
    // was just accepted.
    for (const char* bad : {"", " 1", "1 ", "12a", "+", "-", "+-1", "2147483648", "1.0", "0x10"})
        EXPECT_FALSE(parse_int(bad, i)) << bad;
    double d = 0;
    EXPECT_TRUE(parse_double("-12.5e2", d));
    EXPECT_EQ(d, -1250.0);
    EXPECT_TRUE(parse_double(".5", d));
    EXPECT_EQ(d, 0.5);
    // strtod alone would take "nan" and "inf", and would stop quietly at the comma or the trailing
    // blank; here the whole text has to be a finite decimal.
    for (const char* bad : {"", "1,5", "nan", "inf", "1.5 ", "--1", "e5"}) EXPECT_FALSE(parse_double(bad, d)) << bad;
}

// Integers of up to nine digits (the fixed-column fields) and longer ones
// take the same rule: one optional sign, then digits only, within the type.
// The model: the C library's strtoll on the same text, its sign rule stated.
TEST(NumText, StrictIntegersAgreeWithStrtollAtEveryLength)
{
    // The lengths sit around nine and ten digits, and the values at both edges of the 32-bit and
    // 64-bit types. "/" and ":" are the characters just before '0' and just after '9', which catch
    // a digit test that is off by one.
    const char* texts[] = {"0",
                           "-0",
                           "+0",
                           "7",
                           "000000000",
                           "999999999",
                           "-999999999",
                           "+999999999",
                           "1234567890",
                           "-123456789",
                           "2147483647",
                           "2147483648",
                           "-2147483648",
                           "-2147483649",
                           "99999999999",
                           "9223372036854775807",
                           "-9223372036854775808",
                           "9223372036854775808",
                           "",
                           "+",
                           "-",
                           "++1",
                           "--1",
                           "+-1",
                           "-+1",
                           "1-",
                           "1+",
                           "12 ",
                           " 12",
                           "\t1",
                           "9x",
                           "x9",
                           "+ 1",
                           "1.0",
                           "12345678a",
                           "/",
                           ":",
                           "+:",
                           "-/5"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const std::string s = t;
        // Only one sign is taken off, so "++1" leaves "+1" and fails the digits-only test below.
        const std::string body = !s.empty() && (s[0] == '+' || s[0] == '-') ? s.substr(1) : s;
        const bool digits = !body.empty() && body.find_first_not_of("0123456789") == std::string::npos;
        // strtoll sets errno on overflow but never clears it, so an earlier out-of-range text
        // would otherwise spoil the next one.
        errno = 0;
        char* end = nullptr;
        // strtoll skips leading blanks and stops at the first odd character, reading both " 12"
        // and "12 " as 12, so it is asked only about texts that passed the digit check. It gets
        // the sign too, since -9223372036854775808 fits while the same digits without the sign do
        // not.
        const long long model = digits ? std::strtoll(s.c_str(), &end, 10) : 0;
        const bool inRange = digits && errno == 0;
        std::int32_t i = -7;
        // A text such as "2147483648" is refused as 32-bit here and still accepted as 64-bit
        // below.
        const bool fits32 = inRange && model >= INT32_MIN && model <= INT32_MAX;
        EXPECT_EQ(parse_int(s, i), fits32);
        if (fits32) {
            EXPECT_EQ(i, model);
        }
        std::int64_t l = -7;
        EXPECT_EQ(parse_int64(s, l), inRange);
        if (inRange) {
            EXPECT_EQ(l, model);
        }
    }
}

// Decimals as the text formats write them, read to the same double as the C
// library's strtod reads them (correctly rounded in both): short and long
// digit runs, many decimals, leading zeros, signs, a point at either end,
// exponents; and the texts no number is, refused by both ways alike.
TEST(NumText, DecimalsReadToTheDoubleStrtodReads)
{
    // Sixteen nines exceed 2^53, where doubles are 2 apart, and so round to 10000000000000000;
    // fifteen nines are held exactly.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "+0",
                                      "0.0",
                                      "-0.000",
                                      ".5",
                                      "5.",
                                      "-.5",
                                      "-5.",
                                      "41.94986",
                                      "-69.850029",
                                      "-492.0",
                                      "999999999999999",
                                      "9999999999999999",
                                      "0.000000000000001",
                                      "123456789012345.6",
                                      "1.23456789012345",
                                      "0.1",
                                      "0.3",
                                      "2.675",
                                      "1e5",
                                      "-1.5E-3",
                                      "00001.25",
                                      "+12.5"};
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    unsigned seed = 12345;
    // Unsigned arithmetic wraps by definition. The low eight bits are dropped because in a
    // generator of this form they repeat after short periods.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFFu; };
    for (int i = 0; i < 20000; ++i) {
        std::string t = next() % 3 == 0 ? "-" : "";
        const int whole = static_cast<int>(next() % 10), decimals = static_cast<int>(next() % 12);
        for (int k = 0; k < whole; ++k) t += static_cast<char>('0' + next() % 10);
        // A text without whole digits always gets a point; with no decimals either it becomes "."
        // or "-.", which has to be refused. Otherwise about one text in four stays an integer and
        // its decimals count goes unused.
        if (whole == 0 || next() % 4 != 0) {
            t += '.';
            for (int k = 0; k < decimals; ++k) t += static_cast<char>('0' + next() % 10);
        }
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        const std::string body = !t.empty() && t[0] == '+' ? t.substr(1) : t;
        // One digit anywhere is enough to call a text a number, because the texts collected above
        // are otherwise well formed.
        const bool number = body.find_first_of("0123456789") != std::string::npos;
        double got = 42.0;
        EXPECT_EQ(parse_double(t, got), number) << t;
        if (!number) continue;
        // strtod expects the decimal point of the current locale, so this holds only while that
        // point is ".".
        const double want = std::strtod(t.c_str(), nullptr);
        // Comparing bytes rather than values tells -0.0 from 0.0, which == treats as equal; "-0"
        // has to keep its sign.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << t << " " << got << " " << want;
    }
    double d = 0;
    // strtod would read "0x1" as hexadecimal and accept the leading part of "1.2.3"; both are
    // refused here.
    for (const char* bad : {".", "-.", "-", "1.2.3", "1..2", "12-", "1 2", "0x1", "1,5"})
        EXPECT_FALSE(parse_double(bad, d)) << bad;
}

TEST(NumText, FixedTextTiesAndSigns)
{
    struct Case {
        double v;
        // w is the least width, filled with blanks on the left, and d the number of decimals: 5.5
        // with 9 and 4 is "5.5000" behind three blanks.
        int w, d;
        const char* want;
    } cases[] = {
        {0.125, 0, 2, "0.12"},  // exact half: even digit
        {0.375, 0, 2, "0.38"},
        {2.675, 0, 2, "2.67"},  // binary value is below the half
        {1.005, 0, 2, "1.00"},
        {-0.125, 0, 2, "-0.12"},
        {2.5, 0, 0, "2"},
        {3.5, 0, 0, "4"},
        {5.5, 9, 4, "   5.5000"},
        {0.0, 9, 4, "   0.0000"},
        {5.5, 8, 3, "   5.500"},
        {-0.001, 0, 2, "0.00"},  // no negative zero in files
        {-0.0, 6, 1, "   0.0"},
        {-45.123456789, 10, 6, "-45.123457"},
        {1234567.0, 3, 1, "1234567.0"},  // too wide: never cut
    };
    for (const auto& c : cases) EXPECT_EQ(format_fixed(c.v, c.w, c.d), c.want) << c.v;
}

// The integer forms against the C library's "%*.*lld" (which writes no
// digit for a zero of precision 0, where ours writes "0"), into a string and
// into a buffer alike; a buffer too small takes nothing.
TEST(NumText, IntegersMatchPrintfInStringsAndBuffers)
{
    // The lowest long long is included because its magnitude does not fit the type, so negating it
    // to get the digits would overflow.
    const long long values[] = {0,
                                1,
                                -1,
                                9,
                                -9,
                                10,
                                999999,
                                -99999,
                                1234567,
                                -12345678,
                                999999999,
                                -1000000000,
                                2147483647,
                                -2147483648LL,
                                std::numeric_limits<long long>::max(),
                                std::numeric_limits<long long>::min()};
    for (long long v : values)
        for (int width : {-1, 0, 1, 3, 6, 9, 10, 25})
            for (int precision : {-1, 0, 1, 3, 7, 22}) {
                if (v == 0 && precision == 0) continue;
                char want[64];
                // printf takes a negative "*" width as "align left", while format_int treats it as
                // no width, hence the max with 0.
                const int n = precision < 0
                                  ? std::snprintf(want, sizeof want, "%*lld", std::max(width, 0), v)
                                  : std::snprintf(want, sizeof want, "%*.*lld", std::max(width, 0), precision, v);
                SCOPED_TRACE(std::to_string(v) + " " + std::to_string(width) + " " + std::to_string(precision));
                EXPECT_EQ(format_int(v, width, precision), std::string(want, static_cast<std::size_t>(n)));
                char got[64];
                // The filler shows a write past the promised length: the buffer is offered exactly
                // n characters, and got[n] has to survive, so no terminating zero is added.
                std::memset(got, '#', sizeof got);
                ASSERT_EQ(format_int_to(got, static_cast<std::size_t>(n), v, width, precision),
                          static_cast<std::size_t>(n));
                EXPECT_EQ(std::string(got, static_cast<std::size_t>(n)),
                          std::string(want, static_cast<std::size_t>(n)));
                EXPECT_EQ(got[n], '#');
                std::memset(got, '#', sizeof got);
                // One character short has to give 0 and leave even the first byte alone, not a
                // cut-off number.
                EXPECT_EQ(format_int_to(got, static_cast<std::size_t>(n - 1), v, width, precision), 0u);
                EXPECT_EQ(got[0], '#');
            }
    EXPECT_EQ(format_int(0, 3, 0), "  0");
    char got[4];
    EXPECT_EQ(format_int_to(got, sizeof got, 0, 0, 0), 1u);
    EXPECT_EQ(got[0], '0');
}

TEST(NumText, IntegersSignificantDigitsAndGeneral)
{
    EXPECT_EQ(format_int(-5, 8, 6), " -000005");
    EXPECT_EQ(format_int(42, 5), "   42");
    EXPECT_EQ(format_int(0, 0, 0), "0");
    EXPECT_EQ(format_fixed_sig(1234.5678, 6, 2), "1234.57");
    // Rounding to five significant digits comes first, giving 1234.6; the third argument then pads
    // to three decimals with zeros.
    EXPECT_EQ(format_fixed_sig(1234.5678, 5, 3), "1234.600");
    // Six whole digits do not fit five significant ones, so the form changes to scientific.
    EXPECT_EQ(format_fixed_sig(123456.0, 5, 2), "1.2346E+005");
    EXPECT_EQ(format_scientific(1e20, 15, 3), "1.00000000000000E+020");
    EXPECT_EQ(format_scientific(-2.5e-7, 3, 3), "-2.50E-007");
    EXPECT_EQ(format_general(0.1), "0.1");
    EXPECT_EQ(format_general(-1250.0), "-1250");
    EXPECT_EQ(format_general(1e20), "1E20");
    EXPECT_EQ(format_general(0.0001), "0.0001");
    // 0.0001 above stays in plain form, while this smaller value takes an exponent, written
    // without padding zeros.
    EXPECT_EQ(format_general(0.000015), "1.5E-5");
    EXPECT_EQ(format_general(123456789012345.0), "123456789012345");
    // At most fifteen significant digits are written.
    EXPECT_EQ(format_general(1.0 / 3.0), "0.333333333333333");
}

TEST(NumText, PrintfStyleFormats)
{
    EXPECT_EQ(fmtv("%8.3f", 5.5), "   5.500");
    EXPECT_EQ(fmtv("%.0f", 2.5), "2");
    EXPECT_EQ(fmtv("%8.6d", -5), " -000005");
    EXPECT_EQ(fmtv("%d.%d.%d.%d", 1, 2, 3, 4), "1.2.3.4");
    EXPECT_EQ(fmtv("%-6s|%5s|%%", "ab", "xyz"), "ab    |  xyz|%");
    EXPECT_EQ(fmtv("%+05d", 42), "+0042");
    EXPECT_EQ(fmtv("%10.6f %11.6f", 45.5, -170.25), " 45.500000 -170.250000");
    EXPECT_EQ(fmtv("%e", 1.5), "1.500000e+00");
    // An argument of the wrong kind, or a missing one as in the next line, throws instead of
    // printing garbage as C's printf might.
    EXPECT_THROW(fmtv("%d", 1.5), MyException);
    EXPECT_THROW(fmtv("%d %d", 1), MyException);
    // Each text is first read as the number its conversion asks for, so "5.5" can be printed with
    // three decimals and "x" is refused.
    EXPECT_EQ(fmt_texts("%8.3f|%d", {"5.5", "-7"}), "   5.500|-7");
    EXPECT_THROW(fmt_texts("%d", {"x"}), MyException);
}

TEST(NumText, LocaleNeverChangesFileText)
{
    // A desktop under a comma-decimal locale must still write and read ".".
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    std::string saved = old ? old : "C";
    // A failed setlocale changes nothing, so skipping here leaves no locale to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale on this machine";
    EXPECT_EQ(format_fixed(1234.5, 0, 1), "1234.5");
    EXPECT_EQ(fmtv("%8.3f", 5.5), "   5.500");
    double d = 0;
    EXPECT_TRUE(parse_double("3.25", d));
    EXPECT_EQ(d, 3.25);
    // The checks above are EXPECTs, so a failed one still reaches this line.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace marvik
