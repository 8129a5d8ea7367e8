// The values of an MGD77T or MAG88T record: the text of a field (trimmed by
// the reader) turned into a number, an absent value or a refusal. Every
// program that takes values from these records decodes them here, so an
// empty field, a code or a malformed number gets one verdict everywhere.
//
// The rules:
// - an empty field holds no value; the formats have no numeric no-value
//   code, so nines ("99999", "-999999") are values like any other;
// - a field that is not a decimal number (an optional sign and point, "."
//   whatever the locale) is refused with "'text' is not a valid floating
//   point value", never read as no value;
// - a scaled value is rounded half to even; one that does not fit its field,
//   or that would read as the field's own no-data number, is refused rather
//   than wrapped or dropped.
#pragma once

#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/numtext.h"
#include "foundation/records.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace marvik::mgd77t {

// What a field holds.
enum class Read { Empty, Value, Bad };

// A numeric field. Inline and allocating nothing: every field of every
// record of every read and redraw passes here.
inline Read read_number(std::string_view text, double& v)
{
    if (text.empty()) return Read::Empty;
    return parse_double(text, v) ? Read::Value : Read::Bad;
}
// The same, raising the refusal for a text that is not a number; false when
// the field is empty.
inline bool number(std::string_view text, double& v)
{
    const Read r = read_number(text, v);
    if (r == Read::Bad) throw not_a_number(text);
    return r == Read::Value;
}
// A field that must hold a number (LAT, LON): an empty one is refused too.
double required_number(std::string_view text);

// Degrees as micro-degrees, rounded half to even; raises for a position
// that is empty, not a number, or beyond any micro-degree count.
std::int32_t micro_degrees(std::string_view text);
// The same, naming the column in the refusal of a text that is not a number:
// "'1x' is not a valid floating point value (LAT)".
std::int32_t micro_degrees(std::string_view text, std::string_view column);
// As micro_degrees(text), leaving a position beyond any micro-degree count to the caller,
// which names it: false then. Raises for one that is empty or no number.
bool micro_degrees(std::string_view text, std::int32_t& out);

// A numeric field scaled to the integer the program keeps (hundredths of
// the unit, say): `noData` when the field is empty. A value out of range for
// 32 bits, or one equal to `noData`, is refused naming `column`.
std::int32_t scaled_value(std::string_view text, double factor, std::int32_t noData, std::string_view column);
// The same for a 16-bit field: anything at or below `noData` or above 32767
// is refused.
std::int16_t scaled_small_value(std::string_view text, double factor, std::int16_t noData, std::string_view column);

// A numeric field in its unit times `factor`, for tables that write
// floating point numbers: `noData` when the field is empty; a value that
// would read as `noData` is refused naming `column`.
double unit_value(std::string_view text, double factor, double noData, std::string_view column);

// The factor from a numeric MGD77T column's text to hundredths of the
// plotted unit, depths negative downwards: BAT_TTIME (seconds of two-way
// travel at 1500 m/s) -75,000, CORR_DEPTH -100, the other columns 100.
double m77t_hundredths_factor(Mgd77tColumn column);

// A quality code (NAV_QUALCO, BAT_QUALCO, ...): a whole number, or no code
// when the field is empty or holds anything else ("5x", "6.0"). The two
// plotters ask different things of a missing code:
enum class MissingCode {
    Unspecified,  // read as 9, "no problem identified", the sounding plotter's reading
    OutOfRange,   // only 1..6 are codes, anything else no code: the trackline plotter's reading
};
std::optional<std::int32_t> quality_code(std::string_view text, MissingCode missing);

// A DATE field (YYYYMMDD): Empty, Value (any whole number) or Bad.
Read read_date(std::string_view text, std::int32_t& ymd);

}  // namespace marvik::mgd77t
