/*
 * Turns the split fields of one data line into columns of an MGD77T record.
 * parse_input_line_to_rec trims each field, applies the no-value rule and passes it with its kind
 * to LineParser::apply, which writes a column of the caller's record or keeps a part in LineState
 * until a later field completes it. Field order therefore matters: year before month before day,
 * and hour and minute before seconds. A refusal is an exception and leaves the columns written so
 * far in the record; a date that write_date finds out of range is returned as text instead.
 */
#include "formats/input_parser.h"

#include "formats/input_positions.h"
#include "formats/layout_options.h"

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
    // In hour and minute, -1 marks an empty field. The start value 0 lets a layout without an hour
    // or minute field still write a time from its seconds.
    double hour = 0.0, minute = 0.0, second = 0.0;
    // Shared by both coordinates: taking degrees or minutes does not say whose they are, so the
    // seconds field of one coordinate must come before the parts of the other begin.
    DegreeParts parts;
    double lat = 0.0, lon = 0.0;
    // 0 until a signed or lettered value sets it. The separate letter fields (ifLAT_H, ifLON_H)
    // use the flags below instead.
    char latHemi = 0, lonHemi = 0;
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
    // substr throws when it starts past the end, so a short field gives an empty string here and
    // the number conversion judges it.
    if (first - 1 >= s.size()) return {};
    return s.substr(first - 1, last == std::string::npos ? std::string::npos : last - first + 1);
}

double number_of_chars(const std::string& s) { return number_of(trim(s)); }

// Serves one line: the state must start fresh for the next one, or its year or hemisphere would
// carry over. Holds the record by reference, so the record must outlive it.
class LineParser {
public:
    LineParser(Tm77tRay& rec) : rec_(rec) {}

    // `raw` is the field as split; `f` is trimmed, and empty where the no-value rule applies.
    // Emptiness is tested on `f` even where the characters are read from `raw`.
    void apply(int kind, const std::string& raw, const std::string& f);
    std::string date_error() const { return st_.dateError; }

private:
    void set(int column, double v) { rec_[column] = mgd77t::field_text(static_cast<Mgd77tColumn>(column), v); }
    void clear(int column) { rec_[column].clear(); }
    void write_time(double hour, double minute, double second)
    {
        // Seconds travel as a fraction of the minute: 12:30:45 is passed on as hour 12, minute
        // 30.75.
        rec_[m77tTIME] = mgd77t::m77t_time_text(hour, minute + second / 60.0);
    }
    void write_date(int year, int month, int day)
    {
        // 1987, 3, 5 gives 19870305, so dates compare as plain integers.
        int date = year * 10000 + month * 100 + day;
        rec_[m77tDATE] = mgd77t::date_text(date);
        // The column keeps the date even when it is out of range; the text goes back to the caller
        // at the end of the line. A second bad date replaces the first text.
        if (date < 18000101 || date > today_yyyymmdd()) st_.dateError = "Error in date:" + rec_[m77tDATE] + CRLF;
    }
    void julian_date(int year, int jday, const std::string& failure)
    {
        int month = 0, day = 0;
        // Day 64 of 1987 is 5 March. A day that cannot be converted raises the caller's message
        // before the date column is touched.
        if (!julian_to_month_day(year, jday, month, day)) throw MyException(failure);
        write_date(year, month, day);
    }
    void write_lat(double v)
    {
        st_.lat = st_.latSouthPending ? -v : v;
        // From here on a hemisphere letter turns the written value instead of waiting for one.
        st_.latGiven = true;
        set(m77tLAT, st_.lat);
    }
    void write_lon(double v)
    {
        // Wrapped first, then turned by a waiting W: 200 becomes -160, and with W 160.
        st_.lon = wrap_lon(v);
        if (st_.lonWestPending) st_.lon = -st_.lon;
        st_.lonGiven = true;
        set(m77tLON, st_.lon);
    }
    double signed_ddmmss(const std::string& f, char& hemi, char pos, char neg)
    {
        double v = number_of(f);
        // The letter comes from the sign, zero counting as north or east. ddmmss gets the
        // magnitude and the sign is put back after: -123030 gives S and -(12 + 30/60 + 30/3600),
        // about -12.5083.
        hemi = v >= 0 ? pos : neg;
        if (v < 0) v = -v;
        double value = ddmmss(v);
        return hemi == neg ? -value : value;
    }
    void depth_kind(int kind, const std::string& f);
    void magnetic_gravity_kind(int kind, const std::string& f);

    Tm77tRay& rec_;
    LineState st_;
};

void LineParser::depth_kind(int kind, const std::string& f)
{
    // Uncorrected depths go to the travel time column as depth / 750, so 3000 m is stored as 4;
    // corrected depths are stored in metres. Both columns get positive numbers whichever sign the
    // file uses.
    int column = (kind == ifUNCORR_DEPTH_M_POS || kind == ifUNCORR_DEPTH_M_NEG) ? m77tBAT_TTIME : m77tCORR_DEPTH;
    if (f.empty()) {
        clear(column);
        return;
    }
    double d = number_of(f);
    switch (kind) {
    case ifUNCORR_DEPTH_M_POS:
        // Zero passes for uncorrected depths, while the corrected kinds below refuse it.
        if (d < 0) throw MyException("WARNING: Negative depth for \"Un-Corrected Depth positive meters\" " + f);
        set(column, d / 750.0);
        break;
    case ifUNCORR_DEPTH_M_NEG:
        if (d > 0) throw MyException("WARNING: Non-Negative depth for \"Un-Corrected Depth negative meters\" " + f);
        set(column, d / -750.0);
        break;
    case ifCORR_DEPTH_M_POS:
        if (d <= 0) throw MyException("WARNING: Non-Positive depth for \"Corrected Depth positive meters\" " + f);
        set(column, d);
        break;
    default:  // ifCORR_DEPTH_M_NEG
        if (d >= 0) throw MyException("WARNING: Non-Negative depth for \"Corrected Depth negative meters\" " + f);
        set(column, -d);
        break;
    }
}

void LineParser::magnetic_gravity_kind(int kind, const std::string& f)
{
    struct Target {
        int kind;
        int column;
        bool positiveOnly;  // zero is absent, a negative value refused
    };
    // Every kind that apply sends here needs a row: one without would leave the loop with nothing
    // written and no message.
    static constexpr Target targets[] = {{ifMAG_TOT, m77tMAG_TOT, true},  {ifMAG_TOT2, m77tMAG_TOT2, true},
                                         {ifMAG_RES, m77tMAG_RES, false}, {ifMAG_DICORR, m77tMAG_DICORR, false},
                                         {ifGRA_OBS, m77tGRA_OBS, true},  {ifEOTVOS, m77tEOTVOS, false},
                                         {ifFREEAIR, m77tFREEAIR, false}};
    for (const Target& t : targets) {
        if (t.kind != kind) continue;
        if (f.empty()) {
            clear(t.column);
            return;
        }
        double v = number_of(f);
        if (t.positiveOnly && v == 0.0) {
            clear(t.column);
            return;
        }
        // The label is found by using the kind as index, so the catalogue must stay in the order
        // of the kinds.
        if (t.positiveOnly && v < 0)
            throw MyException("WARNING: Non-Positive depth for \"" + std::string(InputFieldCatalogue[kind].label) +
                              "\": " + f);
        set(t.column, v);
        return;
    }
}

void LineParser::apply(int kind, const std::string& raw, const std::string& f)
{
    switch (kind) {
    case ifSKIP_FIELD: return;
    case ifSURVEY_ID:
        if (f.empty()) throw MyException("ERROR: Bad or Blank Survey Id in recs");
        rec_[m77tSURVEY_ID] = upper_ascii(f);
        return;
    case ifDATE_YYYYMMDD: {
        // The length is checked before blanks become zeros: "1987 3 5" has 8 characters and is
        // stored as "19870305". An empty field empties the column.
        if (!f.empty() && f.size() != 8) throw MyException("STOP! \"Date YYYYMMDD\" field must have 8 characters");
        std::string d = f;
        replace_char(d, ' ', '0');
        rec_[m77tDATE] = d;
        return;
    }
    case ifYEAR:
        if (f.empty()) {
            // Unknown again, so a month or day after it is refused.
            st_.year = -1;
            return;
        }
        st_.year = integer_of(f);
        // Two-digit years belong to the 1900s: 87 becomes 1987, and 5 becomes 1905.
        if (st_.year <= 99) st_.year += 1900;
        return;
    case ifMONTH:
        if (st_.year == -1) throw MyException("Program Error: Month cannot be determined; (Year not known");
        st_.month = integer_of(f);
        // An impossible month is not refused here but made unknown, which makes a following day
        // field raise.
        if (st_.month < 1 || st_.month > 12) st_.month = -1;
        return;
    case ifDAY: {
        if (st_.year == -1 || st_.month == -1)
            throw MyException("Program Error: Day cannot be determined; (Year and/or Month not known");
        int day = integer_of(f);
        // A day outside 1..31 means no date: the column is emptied and the line goes on.
        if (day < 1 || day > 31) clear(m77tDATE);
        else
            rec_[m77tDATE] = mgd77t::date_text(st_.year, st_.month, day);
        return;
    }
    case ifJDAY: {
        int jday = f.empty() ? 0 : integer_of(f);
        // Empty, 0 and 999 all stand for no date. Tested before the year, so such a line needs no
        // known year.
        if (jday == 0 || jday == 999) {
            clear(m77tDATE);
            return;
        }
        if (st_.year == -1) throw MyException("Program Error: Julian Day cannot be determined; Year not known");
        julian_date(st_.year, jday, "Conversion to Julian Day from " + format_int(st_.year) + f);
        return;
    }
    case ifDATETIME_DELIM: {
        if (f.empty()) {
            clear(m77tDATE);
            clear(m77tTIME);
            return;
        }
        // The fifth character (after the year) is the delimiter.
        if (f.size() < 5) throw not_an_integer(f);
        std::array<std::string, 6> p;
        // The same character must separate all six parts: "1987-03-05-12-30-45" gives the date
        // 19870305 and the time 12:30:45.
        split_delimited(f, p, std::string(1, f[4]), true);
        write_date(integer_of(p[0]), integer_of(p[1]), integer_of(p[2]));
        write_time(number_of(p[3]), number_of(p[4]), number_of(p[5]));
        return;
    }
    case ifYYYYJJJHHMMSSs: {
        if (f.empty()) {
            clear(m77tDATE);
            clear(m77tTIME);
            return;
        }
        if (f.size() != 13 && f.size() != 14)
            throw MyException(
                "STOP! \"Date-Time YYYYJJJHHMMSSs\" field must have 13 or 14 chars (tenths of secs optional)");
        std::string d = f;
        replace_char(d, ' ', '0');
        int year = integer_of(chars(d, 1, 4));
        int jday = integer_of(chars(d, 5, 7));
        double hour = number_of(chars(d, 8, 9));
        double minute = number_of(chars(d, 10, 11));
        // Two digits, or three with tenths: "19870641230457" is day 64 of 1987, 12:30, and "457"
        // is divided by 10 to 45.7 seconds.
        double second = number_of(chars(d, 12, 14));
        if (d.size() == 14) second /= 10.0;
        julian_date(year, jday, "Conversion to Julian Day from " + format_int(jday) + "  (" + f + ")");
        write_time(hour, minute, second);
        return;
    }
    case ifTIME_HHMM: throw MyException("STOP! \"\" field Not set up in Program at this time");
    case ifTIME_HHMMSS:
        if (f.empty()) {
            clear(m77tTIME);
            return;
        }
        // Cut from `raw`, as trimming would shift the positions: " 93015" is 9:30:15, but trimmed
        // its first two characters would read as hour 93.
        write_time(number_of_chars(chars(raw, 1, 2)), number_of_chars(chars(raw, 3, 4)),
                   number_of_chars(chars(raw, 5)));
        return;
    case ifTIME_HH_MM_SS: {
        if (f.empty()) {
            clear(m77tTIME);
            return;
        }
        if (raw.size() < 3) throw not_a_number(raw);
        std::array<std::string, 3> p;
        // The third character is the delimiter, again counted in `raw`: in " 9:30:45" it is the
        // colon, in the trimmed text it would be "3".
        split_delimited(raw, p, std::string(1, raw[2]), true);
        write_time(number_of(p[0]), number_of(p[1]), number_of(p[2]));
        return;
    }
    case ifHOUR_HH:
        if (f.empty()) {
            st_.hour = -1.0;
            clear(m77tTIME);
        } else {
            st_.hour = number_of(f);
        }
        return;
    case ifMIN_MM:
        // An unknown hour makes the minute unknown too, and the seconds field then leaves the time
        // empty.
        if (f.empty() || st_.hour == -1.0) {
            st_.minute = -1.0;
            clear(m77tTIME);
        } else {
            st_.minute = number_of(f);
        }
        return;
    case ifSEC_SS:
        // Hour and minute are merely kept; this field writes the time column, so it must stand
        // after both.
        if (st_.hour != -1.0 && st_.minute != -1.0) {
            st_.second = number_of(f);
            write_time(st_.hour, st_.minute, st_.second);
        } else {
            st_.second = -1.0;
            clear(m77tTIME);
        }
        return;
    case ifLAT:
        // A missing position refuses the line, where a missing date or time just empties its
        // column.
        if (f.empty()) throw MyException("ERROR: Missing Latitude");
        write_lat(number_of(f));
        return;
    case ifLON:
    case ifLON_SIGNSWITCH: {
        if (f.empty()) throw MyException("ERROR: Missing Longitude");
        double v = number_of(f);
        write_lon(kind == ifLON_SIGNSWITCH ? -v : v);
        return;
    }
    case ifLAT_sDD:
    case ifLON_sDDD: st_.parts.take_degrees(f); return;
    case ifLAT_sMM:
    case ifLON_sMM: st_.parts.take_minutes(f); return;
    case ifLAT_sSS:
    case ifLON_sSS: {
        const double seconds = number_of(f);
        bool lat = kind == ifLAT_sSS;
        char& hemi = lat ? st_.latHemi : st_.lonHemi;
        double v = st_.parts.with_seconds(seconds);
        // signbit also catches -0.0, which v < 0 would miss. The magnitude is then negated for S
        // or W, including a letter set by an earlier field of the line.
        if (std::signbit(v)) hemi = lat ? 'S' : 'W';
        v = std::fabs(v);
        if (hemi == (lat ? 'S' : 'W')) v = -v;
        lat ? write_lat(v) : write_lon(v);
        return;
    }
    case ifLAT_sDDMMSSsss:
    case ifLON_sDDDMMSSsss: {
        std::string d = f;
        // Blanks inside the number are zeros: "12 5 7" reads as 120507, 12 degrees 5 minutes 7
        // seconds.
        replace_char(d, ' ', '0');
        if (kind == ifLAT_sDDMMSSsss) write_lat(signed_ddmmss(d, st_.latHemi, 'N', 'S'));
        else
            write_lon(signed_ddmmss(d, st_.lonHemi, 'E', 'W'));
        return;
    }
    case ifLAT_DDMMSSsssH: write_lat(hemisphere_ddmmss(f, true, st_.latHemi)); return;
    case ifLON_dDDMMSSsssH: write_lon(hemisphere_ddmmss(f, false, st_.lonHemi)); return;
    // Hemisphere fields accept either letter case: a lower-case "s" must not
    // leave a southern position in the north. Before its value the letter
    // waits for it; after, it turns the value written.
    case ifLAT_H:
        if (upper_ascii(f) != "S") return;
        if (!st_.latGiven) {
            st_.latSouthPending = true;
            return;
        }
        st_.lat = -st_.lat;
        set(m77tLAT, st_.lat);
        return;
    case ifLON_H:
        if (upper_ascii(f) != "W") return;
        if (!st_.lonGiven) {
            st_.lonWestPending = true;
            return;
        }
        st_.lon = -st_.lon;
        set(m77tLON, st_.lon);
        return;
    case ifNAVFIX_SECSTO: {
        if (f.empty()) {
            clear(m77tPOS_TYPE);
            return;
        }
        std::int64_t hundredths = 0;
        if (!round_half_even(number_of(f) * 100.0, hundredths)) throw not_a_number(f);
        // Judged after rounding to hundredths: 0.004 rounds to 0 and gives "1", 0.01 gives "3".
        rec_[m77tPOS_TYPE] = hundredths == 0 ? "1" : "3";
        return;
    }
    case ifUNCORR_DEPTH_M_POS:
    case ifUNCORR_DEPTH_M_NEG:
    case ifCORR_DEPTH_M_POS:
    case ifCORR_DEPTH_M_NEG: depth_kind(kind, f); return;
    case ifLINEID: rec_[m77tLINEID] = f; return;
    case ifPOINTID: rec_[m77tPOINTID] = f; return;
    default:
        // Relies on the magnetic and gravity kinds standing together in the enumeration, ifMAG_TOT
        // first and ifFREEAIR last.
        if (kind >= ifMAG_TOT && kind <= ifFREEAIR) {
            magnetic_gravity_kind(kind, f);
            return;
        }
        throw MyException("Program Error: Unknown input field kind " + format_int(kind));
    }
}

// Another range over the enumeration: a kind inserted between these two would count as a degree
// part.
bool is_degree_part(int kind) { return kind >= ifLAT_sDD && kind <= ifLON_sSS; }

}  // namespace

// The result is empty unless a date was out of range. The record is not cleared first: columns
// that no field of the layout writes keep what the caller left there.
std::string parse_input_line_to_rec(std::span<const std::string> fields, std::span<const int> kinds,
                                    std::span<const std::string> labels, Tm77tRay& rec, bool exactNoValue,
                                    const std::string& noValueText)
{
    const std::size_t n = labels.size();
    // Spans do not check their index, so this must come before the loop. Surplus fields are
    // ignored.
    if (fields.size() < n || kinds.size() < n)
        throw MyException("Range error: the line has " + format_int(static_cast<long long>(fields.size())) +
                          " fields, the layout " + format_int(static_cast<long long>(n)));
    LineParser p(rec);
    const layout::NoValueRule noValue{noValueText, exactNoValue};
    for (std::size_t i = 0; i < n; ++i) {
        std::string f = trim(fields[i]);
        // Degree parts skip the no-value rule and reach apply merely trimmed.
        if (!is_degree_part(kinds[i]) && noValue.blanks(f, layout::PartialNoValue::Prefix)) f.clear();
        p.apply(kinds[i], fields[i], f);
    }
    return p.date_error();
}

}  // namespace marvik
