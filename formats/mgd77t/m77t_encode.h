// Writing values into MGD77T and MAG88T data lines: every text a writer of
// the suite puts into a field is made here, so a value is written the same
// way by every program. Where a program writes a field in a form of its own
// (more or fewer decimals than the column's form, a quality code 9 left
// empty), it says so by one of the named forms below; nothing else differs.
// The line itself is joined by join_m77t_line / join_m88t_line and headed by
// m77t_title_line / m88t_title_line (m77t_records.h).
#pragma once

#include "formats/mgd77t/m77t_records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace marvik::mgd77t {

// Whether a tidied number keeps a final ".0": the corrected-record writer's
// format repair rewrites positions with it (30 is written 30.0).
enum class PointZero { Dropped, Kept };

// A number in a fixed form: fixed point of the form's width and decimals,
// blanks made "0" for a zero-filled form, then tidied (leading blanks,
// trailing zeros and, unless kept, a final ".0" go). "." whatever the locale.
std::string number_text(double v, ColumnForm form, PointZero pointZero = PointZero::Dropped);

// A value in its column's own form (the column tables' widths and decimals).
inline std::string field_text(Mgd77tColumn column, double v) { return number_text(v, Mgd77tColumnForms[column]); }
inline std::string field_text(Mag88tColumn column, double v) { return number_text(v, Mag88tColumnForms[column]); }
// No value: an empty field.
inline std::string field_text(Mgd77tColumn column, std::optional<double> v)
{
    return v ? field_text(column, *v) : std::string();
}
inline std::string field_text(Mag88tColumn column, std::optional<double> v)
{
    return v ? field_text(column, *v) : std::string();
}

// Forms some writers use instead of the column's own.
namespace forms {
// The sounding plotter writes an edited or added travel time with four
// decimals of seconds; the column's form has five.
inline constexpr ColumnForm plotterTravelTime{7, 4};
// The sounding plotter's format repair rewrites TIME with five decimals of
// minutes (the column's form has four), and MAG88T times turned into MGD77T
// keep their milliseconds with as many.
inline constexpr ColumnForm repairedTime{10, 5, true};
// Declinations and inclinations the MAG88T converter derives from the
// vector components have four decimals (the columns' form has two).
inline constexpr ColumnForm derivedAngle{9, 4};
}  // namespace forms

// MGD77T TIME (HHMM.mmmm) of a whole hour and decimal minutes, in `form`
// (the column's own, or forms::repairedTime), and MAG88T TIME of a time
// packed as HHMMSS.sss. Minutes or seconds that the form's decimals round up
// to 60 carry into the minute and the hour (12:59:59.9999 is 1300 in
// MGD77T, 125959.9996 is 130000 in MAG88T): no reader takes a minute or
// second 60. A carry past midnight writes hour 0 and sets `nextDay`; the
// writer moves the record's DATE on by a day (date_after_carry, dates.h).
std::string m77t_time_text(double hours, double minutes, bool& nextDay, ColumnForm form = Mgd77tColumnForms[m77tTIME]);
std::string m88t_time_text(double hhmmss, bool& nextDay);

// Latitude ("%10.6f") and longitude ("%11.6f") in degrees, tidied.
inline std::string lat_text(double degrees, PointZero pointZero = PointZero::Dropped)
{
    return number_text(degrees, Mgd77tColumnForms[m77tLAT], pointZero);
}
inline std::string lon_text(double degrees, PointZero pointZero = PointZero::Dropped)
{
    return number_text(degrees, Mgd77tColumnForms[m77tLON], pointZero);
}
// A longitude brought into -180..180 by the sounding plotter's reader is
// written back as a general number of up to 15 significant digits, so that
// the fold adds no rounding of its own.
std::string folded_lon_text(double degrees);

// A quality or navigation code. AnyCode writes every code as its number;
// NineIsEmpty leaves 0 (none given) and 9 (unspecified) empty, as the
// sounding plotter writes the codes the user enters. No code: empty.
enum class CodeForm { AnyCode, NineIsEmpty };
std::string code_text(std::optional<int> code, CodeForm form);

// DATE as YYYYMMDD from the whole number year * 10000 + month * 100 + day,
// or from its parts (the year's digits, then two digits of month and day).
std::string date_text(std::int32_t yyyymmdd);
std::string date_text(int year, int month, int day);

// MAG88T TIME of a whole number of seconds as six digits ("%6.6d"), as the
// MAG88T converter writes an hour and minute without seconds.
std::string m88t_whole_time_text(std::int64_t hhmmss);

// A number given as text (a value taken over from an input file as it
// stands), tidied: leading blanks and "+", trailing zeros and a final ".0"
// go. The text must be a number; callers check it.
std::string tidied_text(const std::string& number);

}  // namespace marvik::mgd77t
