/*
 * Turns the trimmed text of one record field into a number, a code or a date. The scaling
 * conversions parse the text as a double, multiply it by a factor and only then round or compare,
 * so range and no-data checks see the scaled result, not the text. quality_code and read_date
 * parse a whole number instead, and report an unusable text in their result rather than by
 * raising.
 */
#include "formats/mgd77t/m77t_values.h"

#include "formats/mgd77t/m77t_records.h"
#include "foundation/numtext.h"

#include <limits>
#include <string>

namespace marvik::mgd77t {

namespace {

MyException out_of_range(std::string_view column, std::string_view text)
{
    return MyException(std::string(column) + " value out of range: " + std::string(text));
}

}  // namespace

double required_number(std::string_view text)
{
    double v = 0.0;
    if (read_number(text, v) != Read::Value) throw not_a_number(text);
    return v;
}

std::int32_t micro_degrees(std::string_view text) { return round_to_int32(required_number(text) * 1000000.0); }

std::int32_t micro_degrees(std::string_view text, std::string_view column)
{
    double v = 0.0;
    // Empty fails this test as well as Bad, so both are refused with the column named.
    if (read_number(text, v) != Read::Value)
        throw MyException(std::string(not_a_number(text).what()) + " (" + std::string(column) + ")");
    return round_to_int32(v * 1000000.0);
}

bool micro_degrees(std::string_view text, std::int32_t& out)
{
    return round_half_even(required_number(text) * 1000000.0, out);
}

std::int32_t scaled_value(std::string_view text, double factor, std::int32_t noData, std::string_view column)
{
    double v = 0.0;
    if (!number(text, v)) return noData;
    std::int32_t out = 0;
    // A value that would read as no value would be dropped unseen.
    if (!round_half_even(v * factor, out) || out == noData) throw out_of_range(column, text);
    return out;
}

std::int16_t scaled_small_value(std::string_view text, double factor, std::int16_t noData, std::string_view column)
{
    double v = 0.0;
    if (!number(text, v)) return noData;
    std::int32_t out = 0;
    // Checked in 32 bits before the narrowing cast: "400" with a factor of 100 gives 40000, which
    // is refused here instead of wrapping.
    if (!round_half_even(v * factor, out) || out <= noData || out > std::numeric_limits<std::int16_t>::max())
        throw out_of_range(column, text);
    return static_cast<std::int16_t>(out);
}

double unit_value(std::string_view text, double factor, double noData, std::string_view column)
{
    double v = 0.0;
    if (!number(text, v)) return noData;
    const double out = v * factor;
    if (out == noData) throw out_of_range(column, text);
    return out;
}

double m77t_hundredths_factor(Mgd77tColumn column)
{
    switch (column) {
    // The sound travels down and back, so one second is 750 m: "2" gives -150000, that is 1500 m
    // down.
    case m77tBAT_TTIME: return -75000.0;
    case m77tCORR_DEPTH: return -100.0;
    default: return 100.0;
    }
}

std::optional<std::int32_t> quality_code(std::string_view text, MissingCode missing)
{
    std::int32_t v = 0;
    const bool code = !text.empty() && parse_int(text, v);
    // Any whole number passes here, 0 and 42 included; only an empty or malformed text becomes 9.
    if (missing == MissingCode::Unspecified) return code ? v : 9;
    if (!code || v < 1 || v > 6) return std::nullopt;
    return v;
}

Read read_date(std::string_view text, std::int32_t& ymd)
{
    // ymd keeps the caller's value here.
    if (text.empty()) return Read::Empty;
    return parse_int(text, ymd) ? Read::Value : Read::Bad;
}

}  // namespace marvik::mgd77t
