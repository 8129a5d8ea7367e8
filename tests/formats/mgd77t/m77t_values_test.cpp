/*
 * Checks how the text of an MGD77T field becomes a number, a scaled integer, a quality code or a
 * date. The basic reading tells empty, valid and bad text apart. The stricter calls throw where a
 * value is required or will not fit, and the scaled ones turn empty text into a no-data number the
 * caller passes in.
 */
#include "formats/mgd77t/m77t_values.h"

#include "foundation/records.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik::mgd77t {

TEST(Mgd77tValues, NumbersAreEmptyValuesOrRefused)
{
    struct Case {
        const char* text;
        Read read;
        double value;
    };
    const Case cases[] = {
        {"", Read::Empty, 0},   {"12.5", Read::Value, 12.5},   {"-0.25", Read::Value, -0.25},
        {"+3", Read::Value, 3}, {"99999", Read::Value, 99999}, {"-999999", Read::Value, -999999},
        {"12,5", Read::Bad, 0}, {"1 2", Read::Bad, 0},         {"x", Read::Bad, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double v = 0;
        EXPECT_EQ(read_number(c.text, v), c.read);
        if (c.read == Read::Value) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
        if (c.read == Read::Bad) {
            EXPECT_THROW(number(c.text, v), MyException);
            EXPECT_THROW(required_number(c.text), MyException);
        }
    }
    EXPECT_THROW(required_number(""), MyException);
    EXPECT_EQ(micro_degrees("-12.3456785"), -12345678);  // half to even
    // 5000 degrees is 5,000,000,000 micro-degrees, beyond 32 bits. This form throws, while the
    // two-argument form below returns false for it but still throws on empty or bad text.
    EXPECT_THROW(micro_degrees("5000"), MyException);
    std::int32_t micro = 0;
    EXPECT_TRUE(micro_degrees("-12.3456785", micro));
    EXPECT_EQ(micro, -12345678);
    EXPECT_FALSE(micro_degrees("5000", micro));  // left to the caller to name
    EXPECT_THROW(micro_degrees("", micro), MyException);
    EXPECT_THROW(micro_degrees("12,5", micro), MyException);
}

TEST(Mgd77tValues, ScaledValuesNeverReadAsTheirNoDataNumber)
{
    EXPECT_EQ(scaled_value("", 100.0, noDataInteger, "MAG_TOT"), noDataInteger);
    // 1875.125 times -100 is -187512.5, a tie that rounds to the even -187512.
    EXPECT_EQ(scaled_value("1875.125", -100.0, noDataInteger, "CORR_DEPTH"), -187512);
    // A travel time of 2.5 gives -187500, so its factor is -75000, against -100 for CORR_DEPTH.
    EXPECT_EQ(scaled_value("2.5", m77t_hundredths_factor(m77tBAT_TTIME), noDataInteger, "BAT_TTIME"), -187500);
    EXPECT_EQ(m77t_hundredths_factor(m77tCORR_DEPTH), -100.0);
    EXPECT_EQ(m77t_hundredths_factor(m77tFREEAIR), 100.0);
    try {
        // The text -999999 times 100 is -99999900, the number that marks an empty field, so
        // storing it would make a value look missing.
        scaled_value("-999999", 100.0, noDataInteger, "MAG_TOT");
        ADD_FAILURE() << "the no-data number was taken as a value";
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "MAG_TOT value out of range: -999999");
    }
    EXPECT_THROW(scaled_value("1e9", 100.0, noDataInteger, "MAG_TOT"), MyException);
    EXPECT_EQ(scaled_small_value("-12.5", 100.0, noDataSmallInt, "MAG_DICORR"), -1250);
    // -327.67 scales to -32767, which 16 bits can hold, so it is refused as the no-data number;
    // 327.68 scales to 32768, one past the 16-bit maximum.
    EXPECT_THROW(scaled_small_value("-327.67", 100.0, noDataSmallInt, "MAG_DICORR"), MyException);
    EXPECT_THROW(scaled_small_value("327.68", 100.0, noDataSmallInt, "MAG_DICORR"), MyException);
    EXPECT_EQ(unit_value("", -1.0, noDataDouble, "CORR_DEPTH"), noDataDouble);
    EXPECT_EQ(unit_value("12", -750.0, noDataDouble, "BAT_TTIME"), -9000.0);
    EXPECT_THROW(unit_value("999999", -1.0, noDataDouble, "CORR_DEPTH"), MyException);
}

TEST(Mgd77tValues, QualityCodesByEachReading)
{
    struct Case {
        const char* text;
        int unspecified;  // the sounding plotter's reading
        int outOfRange;   // the trackline plotter's; 0 no code
    };
    const Case cases[] = {{"", 9, 0},  {"1", 1, 1},   {"6", 6, 6},  {"7", 7, 0},   {"0", 0, 0},
                          {"9", 9, 0}, {"55", 55, 0}, {"5x", 9, 0}, {"6.0", 9, 0}, {"x", 9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects -1, so this reading must yield a code each time: empty or unreadable text
        // becomes 9 and whole numbers such as 55 pass through. The other reading keeps just 1 to
        // 6.
        EXPECT_EQ(quality_code(c.text, MissingCode::Unspecified).value_or(-1), c.unspecified);
        EXPECT_EQ(quality_code(c.text, MissingCode::OutOfRange).value_or(0), c.outOfRange);
    }
}

TEST(Mgd77tValues, Dates)
{
    std::int32_t ymd = 0;
    EXPECT_EQ(read_date("", ymd), Read::Empty);
    EXPECT_EQ(read_date("20010203", ymd), Read::Value);
    EXPECT_EQ(ymd, 20010203);
    EXPECT_EQ(read_date("2001-02-03", ymd), Read::Bad);
}

}  // namespace marvik::mgd77t
