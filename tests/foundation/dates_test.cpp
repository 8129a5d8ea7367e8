#include "foundation/dates.h"

#include "fake_system.h"
#include "support/raised.h"
#include "support/recording_prompts.h"

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

namespace marvik {

TEST(Dates, CheckDateAndTimeZone)
{
    int d = 0;
    EXPECT_TRUE(check_date_ymd(2001, 2, 30, d, 1950));  // day not checked against month
    EXPECT_EQ(d, 20010230);
    EXPECT_FALSE(check_date_ymd(9999, 1, 1, d, 1950));
    EXPECT_EQ(d, 99999999);
    EXPECT_FALSE(check_date_ymd(1949, 1, 1, d, 1950));
    EXPECT_EQ(d, 99999999);
    EXPECT_FALSE(check_date_ymd(current_year() + 1, 1, 1, d, 1950));
    EXPECT_FALSE(check_date_ymd(2001, 13, 1, d, 1950));
    EXPECT_TRUE(year_in_range(current_year(), 1950));

    int tz = 0;
    EXPECT_TRUE(parse_time_zone("-14", tz));
    EXPECT_EQ(tz, -14);
    EXPECT_TRUE(parse_time_zone("99", tz));
    for (const char* bad : {"14", "x", "", "-15"}) {
        tz = 0;
        EXPECT_FALSE(parse_time_zone(bad, tz)) << bad;
        EXPECT_EQ(tz, 99);
    }
}

TEST(Dates, TodayIsThePlatformClocksDay)
{
    // The last day of a year: a date in the next year is in the future for
    // every check that compares with today.
    test::FakeSystem sys;
    sys.now = LocalTime{2026, 12, 31, 23, 59, 59};
    EXPECT_EQ(today_yyyymmdd(), 20261231);
    EXPECT_TRUE(year_in_range(2026, 1950));
    EXPECT_FALSE(year_in_range(2027, 1950));
    int d = 0;
    EXPECT_FALSE(check_date_ymd(2027, 1, 1, d, 1950));
    EXPECT_EQ(d, 99999999);
}

TEST(Dates, JulianDaysFollowTheCalendar)
{
    struct Case {
        int year, jday;
        bool ok;
        int month, day;
    } cases[] = {
        {1900, 60, true, 3, 1},   {2000, 60, true, 2, 29},   {2100, 366, false, 7, 7},
        {2001, 60, true, 3, 1},   {2000, 366, true, 12, 31}, {2001, 365, true, 12, 31},
        {2001, 366, false, 7, 7}, {2001, 0, false, 7, 7},    {2001, -3, false, 7, 7},
    };
    for (const auto& c : cases) {
        int m = 7, d = 7;
        EXPECT_EQ(julian_to_month_day(c.year, c.jday, m, d), c.ok) << c.year << " " << c.jday;
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
    }
}

TEST(Dates, TimeEncodings)
{
    int t = 0;
    EXPECT_TRUE(encode_hhmm(23, 59999, t));
    EXPECT_EQ(t, 2359999);
    EXPECT_FALSE(encode_hhmm(24, 0, t));
    EXPECT_EQ(t, 9999999);
    EXPECT_TRUE(encode_hhmm(99, 99999, t));  // the missing value itself
    EXPECT_FALSE(encode_hhmm(12, 60000, t));

    double s = 0;
    EXPECT_TRUE(encode_hhmmss(1, 2, s, 3.5f));
    EXPECT_DOUBLE_EQ(s, 10203.5);
    EXPECT_FALSE(encode_hhmmss(1, 60, s, 0));
    EXPECT_EQ(s, -1.0);
    EXPECT_FALSE(encode_hhmmss(1, 2, s, 60.0f));

    int h = 0, m = 0;
    float sec = 0;
    timesecs_to_hourminsec(h, m, sec, 3725.5);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 2);
    EXPECT_FLOAT_EQ(sec, 5.5f);
    timemins_to_hourminsec(h, m, sec, 62.5);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 2);
    EXPECT_FLOAT_EQ(sec, 30.0f);
    // Too large to split: raised with the routine's name for the caller to
    // show, no box of its own.
    test::RecordingPrompts prompts;
    EXPECT_EQ(test::raised_message([&] { timesecs_to_hourminsec(h, m, sec, 1e300); }),
              "timesecs_to_hourminsec:\r\nInvalid floating point operation");
    EXPECT_EQ(test::raised_message([&] { timemins_to_hourminsec(h, m, sec, -1e300); }),
              "timemins_to_hourminsec:\r\nInvalid floating point operation");
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

TEST(Dates, MinutesFromStartYear)
{
    EXPECT_EQ(ie4intmins_from_start_year(2000, 20010101, 0, 0), 366LL * 24 * 60 * 10000);
    // Across 29 February of a leap year: one day plus the time of day.
    const std::int64_t a = ie4intmins_from_start_year(2000, 20040228, 0, 2330);
    const std::int64_t b = ie4intmins_from_start_year(2000, 20040301, 0, 30.5);
    EXPECT_EQ(b - a, 15005000);  // 1 day 1 hour 0.5 minute, 29 February counted
    // The time-zone hours shift the key.
    EXPECT_EQ(ie4intmins_from_start_year(2000, 20000101, -5, 0), -5LL * 60 * 10000);

    // Dates that give no key are raised with the routine's message; the
    // caller shows it once.
    test::RecordingPrompts prompts;
    EXPECT_EQ(test::raised_message([] { ie4intmins_from_start_year(2000, 19991231, 0, 0); }),
              "ie4intmins_from_start_year Error:\r\nDate Year less than Start Year:1999  2000");
    // A month outside 1..12 fails instead of reading past the month table.
    EXPECT_EQ(test::raised_message([] { ie4intmins_from_start_year(2000, 20011301, 0, 0); }),
              "ie4intmins_from_start_year Error:\r\nDate Month out of range:13");
    EXPECT_EQ(test::raised_message([] { ie4intmins_from_start_year(2000, 20010001, 0, 0); }),
              "ie4intmins_from_start_year Error:\r\nDate Month out of range:0");
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

TEST(Dates, CalendarDaysAcrossMonthAndYearEnds)
{
    struct Case {
        int date;
        bool valid;
        int jday;
        int next;
    } cases[] = {
        {20200131, true, 31, 20200201}, {20200228, true, 59, 20200229},  // a leap year
        {20190228, true, 59, 20190301}, {20201231, true, 366, 20210101}, {20191231, true, 365, 20200101},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(valid_yyyymmdd(c.date), c.valid) << c.date;
        EXPECT_EQ(day_of_year(c.date), c.jday) << c.date;
        EXPECT_EQ(next_day_yyyymmdd(c.date), c.next) << c.date;
    }
    for (int bad : {20001345, 20190229, 20200431, 20200100, 0, -20200101}) EXPECT_FALSE(valid_yyyymmdd(bad)) << bad;
    EXPECT_EQ(days_in_year(2019), 365);
}

// One leap-year rule for every check and count, against the standard
// library's calendar: 1900 and 2100 have no 29 February, 2000 has.
TEST(Dates, EveryCheckAndCountTakesTheCalendarsLeapYears)
{
    for (int year = 1800; year <= 2400; ++year) {
        const bool leap = std::chrono::year{year}.is_leap();
        const int feb29 = year * 10000 + 229;
        EXPECT_EQ(is_leap_year(year), leap) << year;
        EXPECT_EQ(days_in_year(year), leap ? 366 : 365) << year;
        EXPECT_EQ(valid_yyyymmdd(feb29), leap) << year;
        EXPECT_EQ(date_exists(feb29), leap) << year;
        EXPECT_EQ(next_day_yyyymmdd(year * 10000 + 228), leap ? feb29 : year * 10000 + 301) << year;
        EXPECT_EQ(day_of_year(year * 10000 + 1231), leap ? 366 : 365) << year;
    }
    // Hours from the start year: 1900 counts 365 days.
    EXPECT_EQ(ie4intmins_from_start_year(1900, 19010101, 0, 0), 365LL * 24 * 60 * 10000);
}

// The days a date read from a user's file may name: those of the calendar,
// where 1800 and 1900 had no 29 February and 2000 had.
TEST(Dates, DaysThatExist)
{
    for (int day : {20000229, 20040229, 19991231, 18000101, 20200430}) EXPECT_TRUE(date_exists(day)) << day;
    for (int day : {19000229, 18000229, 20010229, 20010230, 20200431, 20001301, 20000100, 0})
        EXPECT_FALSE(date_exists(day)) << day;
    EXPECT_EQ(test::raised_message([] { refuse_unless_date(20010230, "023001"); }),
              "STOP! Date does not exist: 20010230 (field \"023001\")");
    for (int yy = 0; yy <= 99; ++yy) EXPECT_EQ(year_of_two_digits(yy), yy <= 30 ? 2000 + yy : 1900 + yy) << yy;
}

// A time rounded to the decimals of its last field carries a 60 into the
// minute, the hour and the next day; a field given out of range stays.
TEST(Dates, RoundedTimesCarryIntoMinuteHourAndDay)
{
    struct Case {
        double packed;
        PackedTime layout;
        int decimals;
        double rounded;
        bool nextDay;
    } cases[] = {
        {125959.9996, PackedTime::HHMMSS, 3, 130000.0, false}, {235959.9996, PackedTime::HHMMSS, 3, 0.0, true},
        {5959.9996, PackedTime::HHMMSS, 3, 10000.0, false},    {125958.9996, PackedTime::HHMMSS, 3, 125959.0, false},
        {123059.9996, PackedTime::HHMMSS, 3, 123100.0, false}, {123015.25, PackedTime::HHMMSS, 3, 123015.25, false},
        {127559.9996, PackedTime::HHMMSS, 3, 127600.0, false},  // minute 75 as given
        {2359.9999, PackedTime::HHMM, 3, 0.0, true},           {1259.99996, PackedTime::HHMM, 3, 1300.0, false},
        {1259.99996, PackedTime::HHMM, 5, 1259.99996, false},  {2359.99999, PackedTime::HHMM, 4, 0.0, true},
        {2459.9999, PackedTime::HHMM, 3, 2500.0, false},  // hour 24 as given
        {1230.25, PackedTime::HHMM, 4, 1230.25, false},
    };
    for (const Case& c : cases) {
        const RoundedTime r = round_time_of_day(c.packed, c.layout, c.decimals);
        EXPECT_NEAR(r.packed, c.rounded, 1e-9) << c.packed;
        EXPECT_EQ(r.nextDay, c.nextDay) << c.packed;
    }
    EXPECT_EQ(date_after_carry("20011231", true), "20020101");
    EXPECT_EQ(date_after_carry("20000228", true), "20000229");
    EXPECT_EQ(date_after_carry("20011231", false), "20011231");
    EXPECT_EQ(date_after_carry("", true), "");
    EXPECT_EQ(date_after_carry("2001123", true), "2001123");
}

}  // namespace marvik
