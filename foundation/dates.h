// Date and time checks and encodings of the MGD77, MGD77T and MAG88T formats.
// Missing values are nines: year 9999, month/day/time zone 99, a date
// 99999999, an encoded time 9999999. Leap years are the calendar's
// (Gregorian): every fourth year, save the centuries not divisible by 400.
#pragma once

#include <cstdint>
#include <string>

namespace marvik {

inline constexpr int missingYear = 9999;
inline constexpr int missingMonthDay = 99;
inline constexpr int missingTimeZone = 99;
inline constexpr int missingDate = 99999999;
inline constexpr int missingHhmm = 9999999;

// Today's local date as YYYYMMDD, and the current year.
int today_yyyymmdd();
int current_year();

// startyear <= year <= the current year.
bool year_in_range(int year, int startyear);

// Builds year*10000 + month*100 + day and checks it (the day is not compared
// with its month's length); 99999999 when missing or out of range.
bool check_date_ymd(int year, int month, int day, int& yyyymmdd, int startyear);

// A time-zone correction in whole hours: 99 (missing) or -14..13.
bool parse_time_zone(const std::string& s, int& tz);

// Day of the year to month and day; month and day stay unchanged on failure.
bool julian_to_month_day(int year, int jday, int& month, int& day);
// The calendar's leap years: 2000 is one, 1900 and 2100 are not. Every
// date check, day count and hour count of the suite takes this one rule.
bool is_leap_year(int year);
// The days of a year (366 in a leap year).
int days_in_year(int year);
// A real calendar day: month 1..12 and a day that the month has.
bool valid_yyyymmdd(int yyyymmdd);
// Day of the year (1-based) of a valid date.
int day_of_year(int yyyymmdd);
// The calendar day after a valid date, across month and year ends.
int next_day_yyyymmdd(int yyyymmdd);

// A day of the calendar (1800 and 1900 have no 29 February, 2000 has).
// Dates read from a user's file are checked with this, so that no date
// that never was is written.
bool date_exists(int yyyymmdd);
// Raises MyException "STOP! Date does not exist: " + the date + the field
// it came from, unless date_exists.
void refuse_unless_date(int yyyymmdd, const std::string& field);

// The year of a two-digit year: 31..99 in the 1900s, 00..30 in the 2000s.
int year_of_two_digits(int yy);

// A time of day packed as HHMM.mmm (hours and decimal minutes) or
// HHMMSS.sss, rounded to `decimals` decimals of its last field. Where the
// rounding makes 60 of the seconds or the minutes, that is carried into the
// minute and the hour, and an hour 24 made so is hour 0 of the next day
// (`nextDay`): 23:59:59.9996 to thousandths of a second is 00:00:00.000 of
// the next day, 12:59:59.9996 is 13:00:00.000. A field that was given out
// of range (a minute 75) is left as it was given; so is a negative time.
enum class PackedTime { HHMM, HHMMSS };
struct RoundedTime {
    double packed = 0.0;
    bool nextDay = false;
};
RoundedTime round_time_of_day(double packed, PackedTime layout, int decimals);

// A date text YYYYMMDD moved on by one day when `nextDay` and the text is a
// date; otherwise as it was.
std::string date_after_carry(const std::string& yyyymmdd, bool nextDay);

// hour*100000 + minutes in thousandths; 9999999 and false when out of range.
bool encode_hhmm(int hour, int minutes1000, int& hhmmmmm);

// hour*10000 + minute*100 + seconds; -1 and false when out of range.
bool encode_hhmmss(int hour, int minute, double& hhmmss, float seconds);

// Time since 1 January of `startyear` in ten-thousandths of a minute, for the
// date, the time `hhmm` (hours*100 + decimal minutes) and the time-zone
// correction in hours. A date or time that gives no key raises MyException
// with "ie4intmins_from_start_year Error:", CR LF and the reason; the caller
// adds what it was reading and shows it once.
std::int64_t ie4intmins_from_start_year(int startyear, int yyyymmdd, double tzhours, double hhmm);

// Split a number of seconds or minutes into hours, minutes and seconds. A
// number too large to split raises MyException with the routine's name and a
// colon ("timesecs_to_hourminsec:"), CR LF and the reason.
void timesecs_to_hourminsec(int& hours, int& minutes, float& seconds, double totalsecs);
void timemins_to_hourminsec(int& hours, int& minutes, float& seconds, double totalmins);

}  // namespace marvik
