/*
 * Turns the split fields of one input line into the text columns of one MGD77T record.
 * parse_input_line_to_rec makes a new LineParser for the line, empties no-value fields and hands
 * each field with its kind to apply, which finds the rule in a table and calls it. Some rules
 * write a column at once; others keep a date, time or position part in LineState until the field
 * that completes it arrives, so the order of the layout's fields matters. A time rounded past
 * midnight moves the date only in finish, after the last field. Bad input leaves as MyException.
 */
#include "formats/layout/input_parser.h"

#include "formats/layout/input_positions.h"
#include "formats/layout/layout_options.h"

#include "foundation/dates.h"
#include "formats/mgd77t/m77t_encode.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"

#include <cmath>

namespace marvik {

namespace {

// Working values of one line. Year and month start unknown, so a MONTH, DAY
// or JDAY without the parts before it in the same line is refused instead of
// making a date of year 0.
struct LineState {
    int year = -1;
    int month = -1;
    // An hour or minute of -1 means the line has no usable time. The start values are 0, so a
    // layout without an hour or minute field still gets a time from its seconds field, with 0 for
    // the absent part.
    double hour = 0.0, minute = 0.0, second = 0.0;
    // Latitude and longitude parts share this one set, so the seconds field of one coordinate must
    // come before the degree field of the other.
    DegreeParts parts;
    double lat = 0.0, lon = 0.0;
    // Zero until a position rule sets a letter. Once it is 'S' or 'W', a position given in parts
    // later in the line is negative whatever its own signs say.
    char latHemi = 0, lonHemi = 0;
    // The line's time was rounded past midnight: its date moves on a day.
    bool timeNextDay = false;
    // A hemisphere field may stand before its value: "S" or "W" seen while
    // the line has no value of that coordinate yet waits for it.
    bool latGiven = false, lonGiven = false;
    bool latSouthPending = false, lonWestPending = false;
    std::string dateError;
};

// Characters first..last (1-based) of a fixed-position field; a field too
// short for them gives the conversion error of what it holds.
std::string chars(const std::string& s, std::size_t first, std::size_t last = std::string::npos)
{
    // Tested first because substr throws when its start lies beyond the end of the text. For
    // chars("2001032", 5, 7) the start is index 4 and the length 3, which gives "032".
    if (first - 1 >= s.size()) return {};
    return s.substr(first - 1, last == std::string::npos ? std::string::npos : last - first + 1);
}

// Fixed-position pieces can hold padding blanks, so they are trimmed before conversion: " 9" is
// read as 9.
double number_of_chars(const std::string& s) { return number_of(trim(s)); }

// One line's fields: the rule of each field's kind writes the record's
// columns or keeps a part of a value for a later field of the line.
class LineParser {
public:
    // Keeps a reference, so the record must outlive the parser. The parser serves one line only:
    // nothing resets LineState, and a second line would inherit the parts of the first.
    LineParser(Tm77tRay& rec) : rec_(rec) {}

    // `raw` is the field as split (fixed-position times count its
    // characters), `f` the trimmed one, empty when it held no value.
    void apply(int kind, const std::string& raw, const std::string& f);
    std::string date_error() const { return st_.dateError; }
    // After the last field: a time rounded past midnight moves the date on.
    void finish()
    {
        // Waits for the end of the line because a date field may come after the time field and
        // would overwrite a date moved earlier.
        if (st_.timeNextDay) rec_[m77tDATE] = date_after_carry(rec_[m77tDATE], true);
    }

private:
    using Rule = void (LineParser::*)(const std::string& f);
    // Each entry names its own kind besides its rule, which lets apply notice a table that is out
    // of step with the kind numbers.
    struct KindRule {
        InputFieldKind kind;
        Rule rule;
    };
    static const KindRule rules_[inputFieldKindCount];

    // ---- ids
    void skip_field(const std::string&) {}
    void survey_id(const std::string& f);
    void line_id(const std::string& f) { rec_[m77tLINEID] = f; }
    void point_id(const std::string& f) { rec_[m77tPOINTID] = f; }
    // ---- dates
    void date_yyyymmdd(const std::string& f);
    void year(const std::string& f);
    void month(const std::string& f);
    void day(const std::string& f);
    void julian_day(const std::string& f);
    void date_time_delimited(const std::string& f);
    void date_time(const std::string& f);
    // ---- times
    void time_hhmm(const std::string& f);
    void time_hhmmss(const std::string& f);
    void time_delimited(const std::string& f);
    void hour(const std::string& f);
    void minute(const std::string& f);
    void seconds(const std::string& f);
    // ---- positions
    void latitude(const std::string& f);
    void longitude(const std::string& f);
    void longitude_sign_switched(const std::string& f);
    void degree_part(const std::string& f) { st_.parts.take_degrees(f); }
    void minute_part(const std::string& f) { st_.parts.take_minutes(f); }
    void latitude_seconds(const std::string& f) { write_lat(degrees_minutes_seconds(f, st_.latHemi, 'S')); }
    void longitude_seconds(const std::string& f) { write_lon(degrees_minutes_seconds(f, st_.lonHemi, 'W')); }
    void latitude_ddmmss(const std::string& f) { write_lat(signed_ddmmss(f, st_.latHemi, 'N', 'S')); }
    void longitude_dddmmss(const std::string& f) { write_lon(signed_ddmmss(f, st_.lonHemi, 'E', 'W')); }
    void latitude_ddmmss_hemisphere(const std::string& f) { write_lat(hemisphere_ddmmss(f, true, st_.latHemi)); }
    void longitude_dddmmss_hemisphere(const std::string& f) { write_lon(hemisphere_ddmmss(f, false, st_.lonHemi)); }
    void latitude_hemisphere(const std::string& f);
    void longitude_hemisphere(const std::string& f);
    void seconds_to_nav_fix(const std::string& f);
    // ---- depths: uncorrected ones are written as two-way travel times
    void uncorrected_depth_positive(const std::string& f);
    void uncorrected_depth_negative(const std::string& f);
    void corrected_depth_positive(const std::string& f);
    void corrected_depth_negative(const std::string& f);
    // ---- magnetics and gravity: totals and observed gravity are positive,
    // zero meaning none; the others keep any sign.
    void total_field(const std::string& f) { positive_value(m77tMAG_TOT, f); }
    void second_total_field(const std::string& f) { positive_value(m77tMAG_TOT2, f); }
    void residual(const std::string& f) { signed_value(m77tMAG_RES, f); }
    void diurnal_correction(const std::string& f) { signed_value(m77tMAG_DICORR, f); }
    void observed_gravity(const std::string& f) { positive_value(m77tGRA_OBS, f); }
    void eotvos(const std::string& f) { signed_value(m77tEOTVOS, f); }
    void free_air(const std::string& f) { signed_value(m77tFREEAIR, f); }

    // ---- shared steps
    void set(int column, double v) { rec_[column] = mgd77t::field_text(static_cast<Mgd77tColumn>(column), v); }
    void clear(int column)
    {
        // The carry flag goes together with the time it came from; otherwise a time that was
        // cleared later in the line would still move the date on a day.
        rec_[column].clear();
        if (column == m77tTIME) st_.timeNextDay = false;
    }
    void write_time(double hour, double minute, double second)
    {
        // Seconds are folded into decimal minutes, so 10:15:30 is passed on as hour 10 and minute
        // 15.5. timeNextDay receives whether rounding the text reached midnight, and finish acts
        // on it.
        rec_[m77tTIME] = mgd77t::m77t_time_text(hour, minute + second / 60.0, st_.timeNextDay);
    }
    void write_date(int year, int month, int day, const std::string& f)
    {
        // Packs the date as YYYYMMDD: 2001, 3 and 15 give 20010315. In this form dates compare in
        // calendar order, which the range test below relies on.
        int date = year * 10000 + month * 100 + day;
        refuse_unless_date(date, f);
        rec_[m77tDATE] = mgd77t::date_text(date);
        // An implausible date is still written; only the message is kept, so the caller can report
        // it and go on with the record.
        if (date < 18000101 || date > today_yyyymmdd()) st_.dateError = "Error in date:" + rec_[m77tDATE] + CRLF;
    }
    void julian_date(int year, int jday, const std::string& failure, const std::string& f)
    {
        int month = 0, day = 0;
        // Fails for a day number the year does not have, such as 366 in a year that is not a leap
        // year. The caller words the failure text, as each date kind reports it differently.
        if (!julian_to_month_day(year, jday, month, day)) throw MyException(failure);
        write_date(year, month, day, f);
    }
    void write_lat(double v)
    {
        // A waiting "S" is applied here, so the order of letter and value does not matter: "S"
        // then 45.5 and 45.5 then "S" both end as -45.5. The flag stays set for the rest of the
        // line.
        st_.lat = st_.latSouthPending ? -v : v;
        st_.latGiven = true;
        set(m77tLAT, st_.lat);
    }
    void write_lon(double v)
    {
        // Wrapping comes before the waiting "W" is applied, and st_.lon keeps the final number so
        // that a letter arriving later can turn it without reading the column text back.
        st_.lon = wrap_lon(v);
        if (st_.lonWestPending) st_.lon = -st_.lon;
        st_.lonGiven = true;
        set(m77tLON, st_.lon);
    }
    // A signed DDMMSS.sss text, blanks read as zeros; its sign sets the
    // hemisphere.
    static double signed_ddmmss(std::string f, char& hemi, char pos, char neg)
    {
        // Blanks inside the field stand for padded digits: "45 530" becomes "450530", which is 45
        // degrees, 5 minutes and 30 seconds.
        replace_char(f, ' ', '0');
        double v = number_of(f);
        hemi = v >= 0 ? pos : neg;
        // The sign is taken off before the digits are split and put back at the end: -453000
        // becomes 453000, then 45.5, then -45.5.
        if (v < 0) v = -v;
        double value = ddmmss(v);
        return hemi == neg ? -value : value;
    }
    double degrees_minutes_seconds(const std::string& f, char& hemi, char neg);
    void depth(int column, const std::string& f, bool refused(double), const char* refusal, double divisor);
    void positive_value(int column, const std::string& f);
    void signed_value(int column, const std::string& f);

    // Owned by the caller. Rules write straight into it, so the columns done before a failing
    // field keep their new text.
    Tm77tRay& rec_;
    LineState st_;
    // Both are set by apply before each rule runs. kind_ lets positive_value name the field in its
    // message; raw_ gives the fixed-position times their untrimmed characters and points at the
    // caller's text, so it must not be used after the call.
    int kind_ = ifSKIP_FIELD;
    const std::string* raw_ = nullptr;
};

// The rule of every input kind, in the order of the catalogue.
const LineParser::KindRule LineParser::rules_[inputFieldKindCount] = {
    {ifSKIP_FIELD, &LineParser::skip_field},
    {ifSURVEY_ID, &LineParser::survey_id},
    {ifDATE_YYYYMMDD, &LineParser::date_yyyymmdd},
    {ifYEAR, &LineParser::year},
    {ifMONTH, &LineParser::month},
    {ifDAY, &LineParser::day},
    {ifJDAY, &LineParser::julian_day},
    {ifDATETIME_DELIM, &LineParser::date_time_delimited},
    {ifYYYYJJJHHMMSSs, &LineParser::date_time},
    {ifTIME_HHMM, &LineParser::time_hhmm},
    {ifTIME_HHMMSS, &LineParser::time_hhmmss},
    {ifTIME_HH_MM_SS, &LineParser::time_delimited},
    {ifHOUR_HH, &LineParser::hour},
    {ifMIN_MM, &LineParser::minute},
    {ifSEC_SS, &LineParser::seconds},
    {ifLAT, &LineParser::latitude},
    {ifLON, &LineParser::longitude},
    {ifLON_SIGNSWITCH, &LineParser::longitude_sign_switched},
    {ifLAT_sDD, &LineParser::degree_part},
    {ifLAT_sMM, &LineParser::minute_part},
    {ifLAT_sSS, &LineParser::latitude_seconds},
    {ifLON_sDDD, &LineParser::degree_part},
    {ifLON_sMM, &LineParser::minute_part},
    {ifLON_sSS, &LineParser::longitude_seconds},
    {ifLAT_sDDMMSSsss, &LineParser::latitude_ddmmss},
    {ifLON_sDDDMMSSsss, &LineParser::longitude_dddmmss},
    {ifLAT_DDMMSSsssH, &LineParser::latitude_ddmmss_hemisphere},
    {ifLON_dDDMMSSsssH, &LineParser::longitude_dddmmss_hemisphere},
    {ifLAT_H, &LineParser::latitude_hemisphere},
    {ifLON_H, &LineParser::longitude_hemisphere},
    {ifNAVFIX_SECSTO, &LineParser::seconds_to_nav_fix},
    {ifUNCORR_DEPTH_M_POS, &LineParser::uncorrected_depth_positive},
    {ifUNCORR_DEPTH_M_NEG, &LineParser::uncorrected_depth_negative},
    {ifCORR_DEPTH_M_POS, &LineParser::corrected_depth_positive},
    {ifCORR_DEPTH_M_NEG, &LineParser::corrected_depth_negative},
    {ifMAG_TOT, &LineParser::total_field},
    {ifMAG_TOT2, &LineParser::second_total_field},
    {ifMAG_RES, &LineParser::residual},
    {ifMAG_DICORR, &LineParser::diurnal_correction},
    {ifGRA_OBS, &LineParser::observed_gravity},
    {ifEOTVOS, &LineParser::eotvos},
    {ifFREEAIR, &LineParser::free_air},
    {ifLINEID, &LineParser::line_id},
    {ifPOINTID, &LineParser::point_id},
};

// Uses the kind as an index into rules_ and calls the member function found there. The entry's own
// kind must match, so a kind added to the enumeration without its table line, or put in a
// different place, raises an error here instead of running another kind's rule.
void LineParser::apply(int kind, const std::string& raw, const std::string& f)
{
    if (kind < 0 || kind >= inputFieldKindCount || rules_[kind].kind != kind)
        throw MyException("Program Error: Unknown input field kind " + format_int(kind));
    kind_ = kind;
    raw_ = &raw;
    (this->*rules_[kind].rule)(f);
}

// ------------------------------------------------------------ ids

void LineParser::survey_id(const std::string& f)
{
    // Unlike most kinds, an empty survey id is an error and does not clear the column.
    if (f.empty()) throw MyException("ERROR: Bad or Blank Survey Id in recs");
    rec_[m77tSURVEY_ID] = upper_ascii(f);
}

// ------------------------------------------------------------ dates

void LineParser::date_yyyymmdd(const std::string& f)
{
    // The length is that of the trimmed field. A blank inside it counts as a character and is read
    // as zero below, so "2001 315" becomes "20010315".
    if (!f.empty() && f.size() != 8) throw MyException("STOP! \"Date YYYYMMDD\" field must have 8 characters");
    std::string d = f;
    replace_char(d, ' ', '0');
    // Nines are the formats' own word for no date.
    if (d == "99999999") d.clear();
    else if (!d.empty())
        refuse_unless_date(integer_of(d), f);
    rec_[m77tDATE] = d;
}

// Only remembers the year for a later MONTH, DAY or JDAY field of the same line; no column is
// written here. An empty field sets -1 again, which makes those later kinds refuse the line.
void LineParser::year(const std::string& f)
{
    if (f.empty()) {
        st_.year = -1;
        return;
    }
    // Two-digit years fall in 1931 to 2030, so 31 becomes 1931 and 30 becomes 2030.
    st_.year = integer_of(f);
    // Two-digit years as the suite's year-and-day kinds take them.
    if (st_.year >= 0 && st_.year <= 99) st_.year = year_of_two_digits(st_.year);
    else if (st_.year < 0)
        st_.year += 1900;
}

void LineParser::month(const std::string& f)
{
    if (st_.year == -1) throw MyException("Program Error: Month cannot be determined; (Year not known");
    st_.month = integer_of(f);
    // A month outside 1 to 12 is not an error by itself. It goes back to unknown, and a DAY field
    // after it then raises the error.
    if (st_.month < 1 || st_.month > 12) st_.month = -1;
}

void LineParser::day(const std::string& f)
{
    if (st_.year == -1 || st_.month == -1)
        throw MyException("Program Error: Day cannot be determined; (Year and/or Month not known");
    int day = integer_of(f);
    // A day no month can have, such as 0 or 99, means no date and clears the column. A day from 1
    // to 31 that this month lacks, such as 31 April, goes on to refuse_unless_date and is refused.
    if (day < 1 || day > 31) {
        clear(m77tDATE);
    } else {
        refuse_unless_date(st_.year * 10000 + st_.month * 100 + day, f);
        rec_[m77tDATE] = mgd77t::date_text(st_.year, st_.month, day);
    }
}

void LineParser::julian_day(const std::string& f)
{
    int jday = f.empty() ? 0 : integer_of(f);
    // Empty, 0 and 999 all mean no date. This is tested before the year, so a line without a date
    // passes even when its year is unknown.
    if (jday == 0 || jday == 999) {
        clear(m77tDATE);
        return;
    }
    if (st_.year == -1) throw MyException("Program Error: Julian Day cannot be determined; Year not known");
    julian_date(st_.year, jday, "Conversion to Julian Day from " + format_int(st_.year) + f, f);
}

void LineParser::date_time_delimited(const std::string& f)
{
    if (f.empty()) {
        clear(m77tDATE);
        clear(m77tTIME);
        return;
    }
    // The fifth character (after the year) is the delimiter.
    if (f.size() < 5) throw not_an_integer(f);
    // Parts 0 to 2 are year, month and day, parts 3 to 5 hour, minute and second. The date is
    // written first, so a refused date leaves TIME as it was.
    std::array<std::string, 6> p;
    split_delimited(f, p, std::string(1, f[4]), true);
    write_date(integer_of(p[0]), integer_of(p[1]), integer_of(p[2]), f);
    write_time(number_of(p[3]), number_of(p[4]), number_of(p[5]));
}

void LineParser::date_time(const std::string& f)
{
    if (f.empty()) {
        clear(m77tDATE);
        clear(m77tTIME);
        return;
    }
    if (f.size() != 13 && f.size() != 14)
        throw MyException(
            "STOP! \"Date-Time YYYYJJJHHMMSSs\" field must have 13 or 14 chars (tenths of secs optional)");
    std::string d = f;
    // Blank-padded parts become digits: a day number of " 32" is read as 032.
    replace_char(d, ' ', '0');
    int year = integer_of(chars(d, 1, 4));
    int jday = integer_of(chars(d, 5, 7));
    double hour = number_of(chars(d, 8, 9));
    double minute = number_of(chars(d, 10, 11));
    // Takes two or three characters, depending on the length. In "20010321015305" the parts are
    // 2001, 032, 10, 15 and 305; the 14th character is the tenths digit, so 305 is divided to 30.5
    // seconds.
    double second = number_of(chars(d, 12, 14));
    if (d.size() == 14) second /= 10.0;
    julian_date(year, jday, "Conversion to Julian Day from " + format_int(jday) + "  (" + f + ")", f);
    write_time(hour, minute, second);
}

// ------------------------------------------------------------ times

void LineParser::time_hhmm(const std::string&)
{
    // This kind raises an error for any field, even an empty one, so a layout that names it cannot
    // convert a line.
    throw MyException("STOP! \"\" field Not set up in Program at this time");
}

void LineParser::time_hhmmss(const std::string& f)
{
    if (f.empty()) {
        clear(m77tTIME);
        return;
    }
    // The untrimmed field keeps the digits in their places: " 93015" gives hour 9, minute 30 and
    // second 15, while the trimmed "93015" would give hour 93.
    const std::string& raw = *raw_;
    write_time(number_of_chars(chars(raw, 1, 2)), number_of_chars(chars(raw, 3, 4)), number_of_chars(chars(raw, 5)));
}

void LineParser::time_delimited(const std::string& f)
{
    if (f.empty()) {
        clear(m77tTIME);
        return;
    }
    // The third character (after the hour) is the delimiter.
    const std::string& raw = *raw_;
    // Counted in the untrimmed field, because a one-digit hour may stand after a blank: in "
    // 9:30:15" the third character is the colon, in the trimmed text it would be the 3.
    if (raw.size() < 3) throw not_a_number(raw);
    std::array<std::string, 3> p;
    split_delimited(raw, p, std::string(1, raw[2]), true);
    write_time(number_of(p[0]), number_of(p[1]), number_of(p[2]));
}

// An hour or minute without a value leaves the line without a time, also
// when the seconds come.
void LineParser::hour(const std::string& f)
{
    if (f.empty()) {
        st_.hour = -1.0;
        clear(m77tTIME);
    } else {
        st_.hour = number_of(f);
    }
}

void LineParser::minute(const std::string& f)
{
    // Looks at the hour kept before, so the hour field has to come first in the layout. -1.0 is an
    // assigned marker and not a computed value, which makes the exact comparison reliable.
    if (f.empty() || st_.hour == -1.0) {
        st_.minute = -1.0;
        clear(m77tTIME);
    } else {
        st_.minute = number_of(f);
    }
}

void LineParser::seconds(const std::string& f)
{
    // The seconds field is the one that writes TIME from the three parts; a layout with only hour
    // and minute fields leaves the column untouched unless one of them is empty.
    if (st_.hour != -1.0 && st_.minute != -1.0) {
        st_.second = number_of(f);
        write_time(st_.hour, st_.minute, st_.second);
    } else {
        st_.second = -1.0;
        clear(m77tTIME);
    }
}

// ------------------------------------------------------------ positions

void LineParser::latitude(const std::string& f)
{
    // A position field must hold a value: an empty one, or one emptied as no-value, stops the line
    // instead of clearing the column.
    if (f.empty()) throw MyException("ERROR: Missing Latitude");
    write_lat(number_of(f));
}

void LineParser::longitude(const std::string& f)
{
    if (f.empty()) throw MyException("ERROR: Missing Longitude");
    write_lon(number_of(f));
}

void LineParser::longitude_sign_switched(const std::string& f)
{
    if (f.empty()) throw MyException("ERROR: Missing Longitude");
    // For files that count west as positive: 75 becomes -75. The sign is switched before wrapping,
    // so 200 becomes -200 and then 160.
    write_lon(-number_of(f));
}

// The seconds close a position given in parts; a minus sign on any part
// makes it south or west, as does a hemisphere letter seen before.
double LineParser::degrees_minutes_seconds(const std::string& f, char& hemi, char neg)
{
    double v = st_.parts.with_seconds(number_of(f));
    // signbit also sees the minus of -0.0, which "-00" degrees with zero minutes and seconds
    // gives; a test for v < 0 would miss it.
    if (std::signbit(v)) hemi = neg;
    v = std::fabs(v);
    return hemi == neg ? -v : v;
}

// Hemisphere fields accept either letter case: a lower-case "s" must not
// leave a southern position in the north. Before its value the letter
// waits for it; after, it turns the value written.
void LineParser::latitude_hemisphere(const std::string& f)
{
    // "N", an empty field and any other text leave the value as it is.
    if (upper_ascii(f) != "S") return;
    if (!st_.latGiven) {
        st_.latSouthPending = true;
        return;
    }
    st_.lat = -st_.lat;
    set(m77tLAT, st_.lat);
}

void LineParser::longitude_hemisphere(const std::string& f)
{
    if (upper_ascii(f) != "W") return;
    if (!st_.lonGiven) {
        st_.lonWestPending = true;
        return;
    }
    st_.lon = -st_.lon;
    set(m77tLON, st_.lon);
}

void LineParser::seconds_to_nav_fix(const std::string& f)
{
    if (f.empty()) {
        clear(m77tPOS_TYPE);
        return;
    }
    std::int64_t hundredths = 0;
    // The seconds are compared as whole hundredths, so 0.004 counts as zero and gives "1", while
    // 0.01 gives "3". A number that cannot be rounded to an integer is reported as not a number.
    if (!round_half_even(number_of(f) * 100.0, hundredths)) throw not_a_number(f);
    rec_[m77tPOS_TYPE] = hundredths == 0 ? "1" : "3";
}

// ------------------------------------------------------------ depths
// An uncorrected depth is written as a two-way travel time (1500 m/s), a
// corrected one as metres positive down.

void LineParser::uncorrected_depth_positive(const std::string& f)
{
    // Dividing by 750 halves the path and applies 1500 m/s in one step: 1500 m gives 2 s. Zero is
    // accepted here, unlike in the corrected kinds.
    depth(
        m77tBAT_TTIME, f, [](double d) { return d < 0; },
        "WARNING: Negative depth for \"Un-Corrected Depth positive meters\" ", 750.0);
}

void LineParser::uncorrected_depth_negative(const std::string& f)
{
    // The negative divisor turns the sign as well: -1500 m gives 2 s.
    depth(
        m77tBAT_TTIME, f, [](double d) { return d > 0; },
        "WARNING: Non-Negative depth for \"Un-Corrected Depth negative meters\" ", -750.0);
}

void LineParser::corrected_depth_positive(const std::string& f)
{
    depth(
        m77tCORR_DEPTH, f, [](double d) { return d <= 0; },
        "WARNING: Non-Positive depth for \"Corrected Depth positive meters\" ", 1.0);
}

void LineParser::corrected_depth_negative(const std::string& f)
{
    depth(
        m77tCORR_DEPTH, f, [](double d) { return d >= 0; },
        "WARNING: Non-Negative depth for \"Corrected Depth negative meters\" ", -1.0);
}

// Shared by the four depth kinds. `refused` tests the depth with the sign it has in the file,
// before the divisor changes it, and is a plain function pointer, so the lambdas passed in cannot
// capture anything.
void LineParser::depth(int column, const std::string& f, bool refused(double), const char* refusal, double divisor)
{
    if (f.empty()) {
        clear(column);
        return;
    }
    double d = number_of(f);
    if (refused(d)) throw MyException(refusal + f);
    set(column, d / divisor);
}

// ------------------------------------------------------------ magnetics and gravity

void LineParser::positive_value(int column, const std::string& f)
{
    // An empty field and a zero take the same path and clear the column; only a negative number is
    // an error.
    double v = f.empty() ? 0.0 : number_of(f);
    if (v == 0.0) {
        clear(column);
        return;
    }
    if (v < 0)
        throw MyException("WARNING: Non-Positive depth for \"" + std::string(InputFieldCatalogue[kind_].label) +
                          "\": " + f);
    set(column, v);
}

void LineParser::signed_value(int column, const std::string& f)
{
    if (f.empty()) clear(column);
    else
        set(column, number_of(f));
}

// Depends on the six degree, minute and second kinds standing next to each other in the
// enumeration, latitude first; a kind inserted between them would count as a part too.
bool is_degree_part(int kind) { return kind >= ifLAT_sDD && kind <= ifLON_sSS; }

}  // namespace

std::string parse_input_line_to_rec(std::span<const std::string> fields, std::span<const int> kinds,
                                    std::span<const std::string> labels, Tm77tRay& rec, bool exactNoValue,
                                    const std::string& noValueText)
{
    // The labels decide how many fields are converted. Surplus fields at the end of the line are
    // ignored, but too few raise an error before any column is written.
    const std::size_t n = labels.size();
    if (fields.size() < n || kinds.size() < n)
        throw MyException("Range error: the line has " + format_int(static_cast<long long>(fields.size())) +
                          " fields, the layout " + format_int(static_cast<long long>(n)));
    LineParser p(rec);
    const layout::NoValueRule noValue{noValueText, exactNoValue};
    for (std::size_t i = 0; i < n; ++i) {
        std::string f = trim(fields[i]);
        // Position parts are exempt because their short numbers could begin with the no-value
        // text: with "-9" as a prefix, a degree field of "-90" would be lost.
        if (!is_degree_part(kinds[i]) && noValue.blanks(f, layout::PartialNoValue::Prefix)) f.clear();
        p.apply(kinds[i], fields[i], f);
    }
    p.finish();
    return p.date_error();
}

}  // namespace marvik
