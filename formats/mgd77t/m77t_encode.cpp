/*
 * Turns numbers, times, dates and codes into the text of a data field. Fixed-form numbers and both
 * packed times go through number_text, which formats to a width and then tidies. The time
 * functions round first and report a carry past midnight in nextDay, which the caller must apply
 * to the date.
 */
#include "formats/mgd77t/m77t_encode.h"

#include "foundation/dates.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"

#include <cmath>

namespace marvik::mgd77t {

std::string number_text(double v, ColumnForm form, PointZero pointZero)
{
    // Writers call this for every value of their files: the fixed text is
    // made on the stack (the general way only for a text longer than it).
    char text[400];
    const std::size_t n = format_fixed_to(text, sizeof text, v, form.width, form.decimals);
    std::string s = n != 0 ? std::string(text, n) : format_fixed(v, form.width, form.decimals);
    // Blanks must become zeros before the tidying, which would strip them: 930.5 at width 10 with
    // 5 decimals is " 930.50000", then "0930.50000", and ends as "0930.5".
    if (form.zeroFilled) replace_char(s, ' ', '0');
    return tidy_number_str(s, true, pointZero == PointZero::Dropped);
}

std::string m77t_time_text(double hours, double minutes, bool& nextDay, ColumnForm form)
{
    // Hour 9 and minute 30.5 pack to 930.5. Rounding here to the form's own decimals leaves
    // number_text nothing to round up to a minute 60.
    const RoundedTime t = round_time_of_day(hours * 100.0 + minutes, PackedTime::HHMM, form.decimals);
    nextDay = t.nextDay;
    return number_text(t.packed, form);
}

std::string m88t_time_text(double hhmmss, bool& nextDay)
{
    const ColumnForm form = Mag88tColumnForms[m88tTIME];
    const RoundedTime t = round_time_of_day(hhmmss, PackedTime::HHMMSS, form.decimals);
    nextDay = t.nextDay;
    return number_text(t.packed, form);
}

std::string folded_lon_text(double degrees) { return format_general(degrees, 15); }

std::string code_text(std::optional<int> code, CodeForm form)
{
    if (!code || (form == CodeForm::NineIsEmpty && (*code == 0 || *code == 9))) return {};
    return std::to_string(*code);
}

std::string date_text(std::int32_t yyyymmdd) { return std::to_string(yyyymmdd); }

std::string date_text(int year, int month, int day)
{
    return std::to_string(year) + format_int(month, 0, 2) + format_int(day, 0, 2);
}

std::string m88t_whole_time_text(std::int64_t hhmmss) { return format_int(hhmmss, 0, 6); }

std::string tidied_text(const std::string& number) { return tidy_number_str(number, true, true); }

}  // namespace marvik::mgd77t
