/*
 * Runs single number and date routines on arguments from the command line and prints their
 * results. Each command checks its argument count with need, converts numbers through int_arg or
 * real_arg, and refuses bad input with ProbeRefused. Arguments beyond those needed are ignored.
 */
#include "probe.h"

#include "foundation/dates.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"

namespace marvik::probe {

namespace {
// Local to these commands; probe_render.h declares another int_arg, which takes `what` as a
// std::string.
int int_arg(const std::string& s, const char* what)
{
    int v = 0;
    if (!parse_int(s, v)) throw ProbeRefused(std::string(what) + " is not an integer: " + s);
    return v;
}
double real_arg(const std::string& s, const char* what)
{
    double v = 0;
    if (!parse_double(s, v)) throw ProbeRefused(std::string(what) + " is not a number: " + s);
    return v;
}
}  // namespace

// text= is the tidied text (trimmed), dropped= the same with a final ".0" dropped.
static Register tidyCommand("tidy", "tidy TEXT", [](const Args& a) {
    need(a, 1, "tidy TEXT");
    out("text", tidy_number_str(a[0], true, false));
    out("dropped", tidy_number_str(a[0], true, true));
    return 0;
});

// The year decides where a day falls: day 60 is 29 February in 2000 but 1 March in 2001.
static Register julianCommand("julian", "julian YEAR DAY", [](const Args& a) {
    need(a, 2, "julian YEAR DAY");
    int month = 0, day = 0;
    if (!julian_to_month_day(int_arg(a[0], "YEAR"), int_arg(a[1], "DAY"), month, day))
        throw ProbeRefused("day " + a[1] + " is not a day of year " + a[0]);
    out("month", month);
    out("day", day);
    return 0;
});

// The routine takes the time zone before the time of day, the reverse of the command line, hence
// a[3] ahead of a[2].
static Register ie4Command("ie4mins", "ie4mins START_YEAR YYYYMMDD HHMM.MM TZ", [](const Args& a) {
    need(a, 4, "ie4mins START_YEAR YYYYMMDD HHMM.MM TZ");
    // A date that gives no key refuses with the routine's own message.
    out("minutes", ie4intmins_from_start_year(int_arg(a[0], "START_YEAR"), int_arg(a[1], "YYYYMMDD"),
                                              real_arg(a[3], "TZ"), real_arg(a[2], "HHMM.MM")));
    return 0;
});

}  // namespace marvik::probe
