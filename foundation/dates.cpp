/*
 * Converts, checks and rounds dates packed as yyyymmdd integers and times of day packed as decimal
 * digits. The arithmetic on dates looks up month lengths in a table without checking the month, so
 * a date should pass valid_yyyymmdd before its day of year or next day is asked for. Rounding a
 * time can carry it past midnight; the flag it returns then goes to date_after_carry, which moves
 * the date on. Some functions report bad input by returning false, others by raising MyException.
 */
#include "foundation/dates.h"

#include "foundation/numtext.h"
#include "foundation/records.h"
#include "foundation/system.h"

#include <cmath>
#include <limits>

namespace marvik {

namespace {

bool leap(int year) { return is_leap_year(year); }

// Hours before the first day of each month in a common year.
constexpr int hoursBeforeMonth[12] = {0, 744, 1416, 2160, 2880, 3624, 4344, 5088, 5832, 6552, 7296, 8016};
constexpr int daysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Truncation toward zero into a 32-bit integer; false when it does not fit.
bool trunc_int(double v, int& out)
{
    // NaN and infinity, like values beyond the int range below, must be refused before the cast,
    // whose result would be undefined.
    if (!std::isfinite(v)) return false;
    double t = std::trunc(v);
    if (t > std::numeric_limits<int>::max() || t < std::numeric_limits<int>::min()) return false;
    out = static_cast<int>(t);
    return true;
}

}  // namespace

// The date comes from the platform layer's clock, so tests can set the day.
int today_yyyymmdd()
{
    // The clock is read once, so year, month and day belong to the same moment even around
    // midnight.
    const LocalTime t = system_services().local_time();
    return t.year * 10000 + t.month * 100 + t.day;
}

int current_year() { return system_services().local_time().year; }

bool year_in_range(int year, int startyear) { return startyear <= year && year <= current_year(); }

// The day is held only against 31, not against the month's length: 2021, 2, 30 passes as 20210230
// when the year is in range. Whether the day exists is for valid_yyyymmdd to tell. On false the
// output is missingDate.
bool check_date_ymd(int year, int month, int day, int& yyyymmdd, int startyear)
{
    if (year == missingYear || month == missingMonthDay || day == missingMonthDay) {
        yyyymmdd = missingDate;
        return false;
    }
    yyyymmdd = year * 10000 + month * 100 + day;
    bool ok = year_in_range(year, startyear) && month >= 1 && month <= 12 && day >= 1 && day <= 31;
    if (!ok) yyyymmdd = missingDate;
    return ok;
}

// Accepts whole hours from -14 to 13 and the missing marker itself. A failure stores that marker
// too, so only the return value tells a missing zone from a bad one.
bool parse_time_zone(const std::string& s, int& tz)
{
    int v = 0;
    if (!parse_int(s, v) || !(v == missingTimeZone || (v >= -14 && v <= 13))) {
        tz = missingTimeZone;
        return false;
    }
    tz = v;
    return true;
}

bool is_leap_year(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int days_in_year(int year) { return leap(year) ? 366 : 365; }

namespace {
// The month must be 1 to 12, as it indexes the table unchecked.
int month_length(int year, int month) { return daysInMonth[month - 1] + ((month == 2 && leap(year)) ? 1 : 0); }
}  // namespace

bool valid_yyyymmdd(int yyyymmdd)
{
    if (yyyymmdd <= 0) return false;
    const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    // The month is tested first, so that month_length is reached only with a month inside its
    // table.
    return month >= 1 && month <= 12 && day >= 1 && day <= month_length(year, month);
}

// Adds the lengths of the months before to the day: 20240301 gives 1 + 31 + 29 = 61.
int day_of_year(int yyyymmdd)
{
    const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100;
    int jday = yyyymmdd % 100;
    for (int m = 1; m < month; ++m) jday += month_length(year, m);
    return jday;
}

int next_day_yyyymmdd(int yyyymmdd)
{
    // The day may run one past the month's end here and is then folded back: 20231231 becomes day
    // 32, then month 13, then 20240101.
    int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100 + 1;
    if (day > month_length(year, month)) {
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return year * 10000 + month * 100 + day;
}

bool date_exists(int yyyymmdd) { return valid_yyyymmdd(yyyymmdd); }

void refuse_unless_date(int yyyymmdd, const std::string& field)
{
    if (!date_exists(yyyymmdd))
        throw MyException("STOP! Date does not exist: " + std::to_string(yyyymmdd) + " (field \"" + field + "\")");
}

// The century turns at 31: 31 gives 1931 and 30 gives 2030.
int year_of_two_digits(int yy) { return yy >= 31 && yy <= 99 ? 1900 + yy : 2000 + yy; }

RoundedTime round_time_of_day(double packed, PackedTime layout, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    std::int64_t ticks = 0;
    // Written as a negated comparison so that NaN is caught with the negative values; these, and a
    // value that cannot be rounded, come back unchanged.
    if (!(packed >= 0.0) || !round_half_even(packed * scale, ticks)) return {packed, false};
    // The fields as given, above the one rounded: a carry is made only into
    // fields the rounding itself brings to 60 or 24.
    const bool seconds = layout == PackedTime::HHMMSS;
    const std::int64_t unit = static_cast<std::int64_t>(std::llround(scale));
    const std::int64_t hourUnit = unit * (seconds ? 10000 : 100);
    const double givenHour = std::trunc(packed / (seconds ? 10000.0 : 100.0));
    const double givenRest = packed - givenHour * (seconds ? 10000.0 : 100.0);
    const double givenMinute = seconds ? std::trunc(givenRest / 100.0) : givenRest;
    const double givenLast = seconds ? givenRest - givenMinute * 100.0 : givenRest;

    // From here on the fields are whole ticks of the last decimal kept. With HHMMSS and no
    // decimals, 235959.7 becomes 235960: the 60 seconds carry to minute 60, that to hour 24, and
    // the result is 0 with nextDay set. A given 1275 in the other layout stays 1275, since its
    // minutes were past 59 before rounding.
    std::int64_t hour = ticks / hourUnit, rest = ticks % hourUnit;
    std::int64_t minute = seconds ? rest / (100 * unit) : 0, last = seconds ? rest % (100 * unit) : rest;
    bool carry = last >= 60 * unit && givenLast < 60.0;
    if (carry) {
        last -= 60 * unit;
        if (seconds) {
            ++minute;
            // From here carry means that the hour goes up; without seconds, the minutes' own carry
            // already means that.
            carry = minute == 60 && givenMinute < 60.0;
            if (carry) minute = 0;
        }
    }
    RoundedTime out;
    if (carry) {
        ++hour;
        if (hour == 24 && givenHour < 24.0) {
            hour = 0;
            out.nextDay = true;
        }
    }
    const std::int64_t total = hour * hourUnit + (seconds ? minute * 100 * unit : 0) + last;
    out.packed = static_cast<double>(total) / scale;
    return out;
}

std::string date_after_carry(const std::string& yyyymmdd, bool nextDay)
{
    std::int32_t date = 0;
    // Text that is not an eight-character existing date is returned as it came, even when the time
    // did carry.
    if (!nextDay || yyyymmdd.size() != 8 || !parse_int(yyyymmdd, date) || !valid_yyyymmdd(date)) return yyyymmdd;
    return std::to_string(next_day_yyyymmdd(date));
}

bool julian_to_month_day(int year, int jday, int& month, int& day)
{
    int last = leap(year) ? 366 : 365;
    // This range check also ends the loop below within the table. On false, month and day are left
    // untouched.
    if (jday < 1 || jday > last) return false;
    int m = 0, d = jday;
    while (true) {
        int len = daysInMonth[m] + ((m == 1 && leap(year)) ? 1 : 0);
        if (d <= len) break;
        d -= len;
        ++m;
    }
    month = m + 1;
    day = d;
    return true;
}

// Packs the hour above thousandths of a minute: 13 and 45500 give 1345500. Parts that add up to
// missingHhmm count as a valid missing time, so that test comes before the ranges.
bool encode_hhmm(int hour, int minutes1000, int& hhmmmmm)
{
    long long v = static_cast<long long>(hour) * 100000 + minutes1000;
    if (v == missingHhmm) {
        hhmmmmm = missingHhmm;
        return true;
    }
    if (hour >= 0 && hour <= 23 && minutes1000 >= 0 && minutes1000 < 60000) {
        hhmmmmm = static_cast<int>(v);
        return true;
    }
    hhmmmmm = missingHhmm;
    return false;
}

bool encode_hhmmss(int hour, int minute, double& hhmmss, float seconds)
{
    if (hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && seconds >= 0.0f && seconds <= 59.9999f) {
        hhmmss = hour * 10000.0 + minute * 100.0 + seconds;
        return true;
    }
    hhmmss = -1.0;
    return false;
}

// Counts ten-thousandths of a minute from the start of startyear, with tzhours added to the time.
// From 2020, 20200301 at 130.5 in zone 0 is 1440 hours plus 90.5 minutes, or 864905000. The day is
// used unchecked.
std::int64_t ie4intmins_from_start_year(int startyear, int yyyymmdd, double tzhours, double hhmm)
{
    try {
        int year = yyyymmdd / 10000;
        int month = (yyyymmdd % 10000) / 100;
        int day = yyyymmdd % 100;
        if (year < startyear)
            throw MyException("Date Year less than Start Year:" + std::to_string(year) + "  " +
                              std::to_string(startyear));
        // A month outside the table would read past it; refuse it instead.
        if (month < 1 || month > 12) throw MyException("Date Month out of range:" + std::to_string(month));
        std::int64_t hours = 0;
        for (int y = startyear; y < year; ++y) hours += leap(y) ? 8784 : 8760;
        hours += hoursBeforeMonth[month - 1];
        // The table is for common years, so the leap day is added from March on.
        if (month > 2 && leap(year)) hours += 24;
        hours += static_cast<std::int64_t>(day - 1) * 24;
        int h = 0;
        if (!trunc_int(hhmm / 100.0, h)) throw MyException("Time out of range: " + format_general(hhmm));
        // Trades the 100 that each hour takes in hhmm for 60 minutes: 130.5 becomes 90.5.
        double m = hhmm - 100.0 * h + 60.0 * h;
        std::int64_t rest = 0;
        if (!round_half_even(tzhours * 60.0 * 10000.0 + m * 10000.0, rest))
            throw MyException("Time out of range: " + format_general(hhmm));
        return hours * 60 * 10000 + rest;
    } catch (const std::exception& e) {
        throw MyException(std::string("ie4intmins_from_start_year Error:") + CRLF + message_of(e));
    }
}

// Truncation is toward zero, so a negative total gives parts that are negative or zero: -90 gives
// 0, -1 and -30. The outputs are set only once both conversions fit.
void timesecs_to_hourminsec(int& hours, int& minutes, float& seconds, double totalsecs)
{
    int h = 0, m = 0;
    if (!trunc_int(totalsecs / 3600.0, h) || !trunc_int((totalsecs - h * 3600.0) / 60.0, m))
        throw MyException(std::string("timesecs_to_hourminsec:") + CRLF + "Invalid floating point operation");
    hours = h;
    minutes = m;
    seconds = static_cast<float>(totalsecs - h * 3600.0 - m * 60.0);
}

// The fraction of a minute becomes seconds: 90.25 gives 1, 30 and 15.
void timemins_to_hourminsec(int& hours, int& minutes, float& seconds, double totalmins)
{
    int h = 0, m = 0;
    if (!trunc_int(totalmins / 60.0, h) || !trunc_int(totalmins - h * 60.0, m))
        throw MyException(std::string("timemins_to_hourminsec:") + CRLF + "Invalid floating point operation");
    hours = h;
    minutes = m;
    seconds = static_cast<float>((totalmins - h * 60.0 - m) * 60.0);
}

}  // namespace marvik
