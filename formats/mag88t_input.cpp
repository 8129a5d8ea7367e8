/*
 * Turns the columns of a source line, one at a time, into the text fields of a MAG88T record. For
 * each record start_mag88t_record clears the fields, decode_mag88t_field is called per column, and
 * finish_mag88t_record applies the hemisphere letters; derive_mag88t_components can then fill
 * blank magnetic columns. Values spread over several columns meet in Mag88tInputState, so the
 * order of columns matters: year, month, day; hour, minute, second; degrees, minutes, seconds.
 * Doubtful data come back as log notes or a false keep, while text that cannot be used throws.
 * File names choose the line repairs, and a header reader supplies a date.
 */
#include "formats/mag88t_input.h"

#include "formats/input_positions.h"
#include "formats/mgd77t/m77t_encode.h"
#include "foundation/dates.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/system.h"

#include <cmath>
#include <cstdlib>

namespace marvik {

namespace {

// The angles are turned into degrees with this value of pi, so that the
// derived declinations and inclinations match those of earlier conversions.
constexpr double derivationPi = 3.14159;

std::string lat_text(double v) { return mgd77t::field_text(m88tLAT, v); }
std::string lon_text(double v) { return mgd77t::field_text(m88tLON, v); }
// Total field and components: the columns of the magnetic values, one form.
std::string mag_text(double v) { return mgd77t::field_text(m88tMAG_TOTOBS, v); }
std::string angle_text(double v) { return mgd77t::number_text(v, mgd77t::forms::derivedAngle); }
std::string time_text(double t) { return mgd77t::field_text(m88tTIME, t); }

// A blank text does not count as nines, and neither does one with a sign or a point: "9999" does,
// "999.9" does not.
bool all_nines(std::string s) { return !trim(s).empty() && is_all_char(s, '9'); }
bool empty_or_nines(const std::string& s) { return s.empty() || all_nines(s); }

// A signed DDMMSS.sss text, blanks read as zeros.
double signed_ddmmss(std::string value)
{
    // Inner blanks stand for leading zeros of the minutes and seconds: "-12 530" becomes
    // "-120530", 12 degrees 5 minutes 30 seconds, or -12.091667. The sign is taken off for the
    // conversion and put back after it.
    replace_char(value, ' ', '0');
    const double v = number_of(value);
    return v < 0 ? -ddmmss(-v) : ddmmss(v);
}

// DDMMSS.sss followed by a hemisphere letter.
double hemisphere_degrees(const std::string& value, bool lat)
{
    char hemi = 0;
    return hemisphere_ddmmss(value, lat, hemi);
}

// Characters from `pos` on, at most `n`; empty when the text is shorter.
std::string chars(const std::string& s, std::size_t pos, std::size_t n)
{
    // The test comes first because substr throws when `pos` lies beyond the end of the text.
    return pos < s.size() ? s.substr(pos, n) : std::string();
}

int year_of_two_digits(const std::string& value)
{
    // The century turns at 31: "85" gives 1985, "31" gives 1931 and "30" gives 2030.
    const int yy = integer_of(value.substr(0, 2));
    return (yy >= 31 && yy <= 99) ? 1900 + yy : 2000 + yy;
}

// One field of one record.
class FieldDecoder {
public:
    // State and record are held by reference and changed in place, so both must outlive the
    // decoder.
    FieldDecoder(Mag88tInputState& st, Tm88tRay& rec, long lineNumber) : st_(st), rec_(rec), lineNumber_(lineNumber) {}

    // False when the record is to be skipped.
    bool apply(int kind, const std::string& field, const std::string& value);
    Mag88tFieldResult& result() { return r_; }

private:
    // A note for the log, of the survey; with a question when not empty.
    void note(const std::string& text, const std::string& question = std::string())
    {
        r_.log = text;
        r_.question = question;
        r_.ofSurvey = true;
    }
    void set_time(double t)
    {
        // The time is a number in HHMMSS form, 123045.5 for 12:30:45.5. The state keeps it next to
        // the text, and start_mag88t_record does not reset it.
        st_.file.t = t;
        rec_[m88tTIME] = time_text(t);
    }
    void dated(int year, int month, int day)
    {
        const int date = year * 10000 + month * 100 + day;
        // A date before 1800 or after today is logged but still written, and the record stays. The
        // message goes straight to the log text, without the survey mark that note() sets.
        if (date < 18000101 || date > today_yyyymmdd()) r_.log = "Error in date:" + std::to_string(date);
        rec_[m88tDATE] = mgd77t::date_text(date);
    }
    void julian_date(int year, int jday, const std::string& failure)
    {
        int month = 0, day = 0;
        // A day that the year does not have, such as 366 in a common year, ends in an exception
        // with the caller's text. year_day_kind makes the same test itself and only leaves a note.
        if (!julian_to_month_day(year, jday, month, day)) throw MyException(failure);
        dated(year, month, day);
    }
    void year_day_kind(int kind, const std::string& value);
    bool check_lat(double lat, const std::string& value);
    bool check_lon(double raw, double lon, const std::string& value);

    Mag88tInputState& st_;
    Tm88tRay& rec_;
    long lineNumber_;
    Mag88tFieldResult r_;
};

// Kinds 9 and 10: a year and a day of the year that may not make a date; the
// user is told and the record goes without one.
void FieldDecoder::year_day_kind(int kind, const std::string& value)
{
    // Cleared before anything else, so that every early return below leaves the record without a
    // date.
    rec_[m88tDATE].clear();
    if (value.empty()) return;
    const int year = year_of_two_digits(value);
    int jday = 0;
    if (kind == mkYYJDAY) {
        // Two digits of year, then three of the day: "85123" is day 123 of 1985, 3 May.
        jday = integer_of(chars(value, 2, 3));
    } else {
        // Here the characters after the year are a decimal part of the year. "85.250" gives 0.25 *
        // 365 = 91.25, so day 91, which is 1 April 1985.
        const double fraction = number_of(chars(value, 2, 4));
        jday = round_to_int32(fraction * days_in_year(year));
    }
    int month = 0, day = 0;
    if (julian_to_month_day(year, jday, month, day)) {
        dated(year, month, day);
        return;
    }
    // Day 999 means no date in both kinds and passes without a word. Day 0 does so for YYJDAY
    // alone; a fraction that rounds to 0 is reported.
    if (jday == 999 || (kind == mkYYJDAY && jday == 0)) return;
    const std::string text = "Error in Conversion to YYYYMMDD from Year/Julian Day: " + std::to_string(year) + " " +
                             std::to_string(jday);
    note(text, text + CRLF + "Date will be NIL for rec " + std::to_string(lineNumber_));
}

// False tells the caller to skip the record. A latitude of 95 is logged and also raises a
// question, one of 99.9 is logged only; exactly 90 or -90 passes.
bool FieldDecoder::check_lat(double lat, const std::string& value)
{
    if (lat <= 90.0 && lat >= -90.0) return true;
    const std::string where = value + " at rec " + std::to_string(lineNumber_) + " Skip Record";
    // Latitudes of 99 and beyond are the sources' way of saying "no
    // position": no question, but the log still names every record left out.
    if (std::fabs(lat) >= 98.99) note("No Latitude " + where);
    else
        note("Bad Latitude " + where, "Bad Latitude " + where);
    return false;
}

// The range is judged on the wrapped longitude, but the size that marks a missing position is
// looked for in the raw number, since wrapping may have changed it.
bool FieldDecoder::check_lon(double raw, double lon, const std::string& value)
{
    if (lon <= 180.0 && lon >= -180.0) return true;
    const std::string where = value + " at rec " + std::to_string(lineNumber_) + "  Skip Record";
    if (std::fabs(raw) >= 998.99) note("No Longitude " + where);
    else
        note("Bad Longitude " + where, "Bad Longitude " + where);
    return false;
}

// Writes the field's text into the record, or leaves a number in the state for a later column to
// use. `value` is trimmed, and empty when the no-value rule matched; `field` keeps its blanks and
// matters to MMDDYY dates only. False comes only from the range checks of the plain latitude,
// co-latitude and longitude kinds; other trouble is noted or thrown.
bool FieldDecoder::apply(int kind, const std::string& field, const std::string& value)
{
    Mag88tInputState& p = st_;
    Tm88tRay& rec = rec_;
    // `make` is a callable so that its number parsing, which may throw, runs only for a column
    // that is not blank.
    auto blank_or = [&](int column, bool blank, auto make) {
        if (blank) rec[column].clear();
        else
            rec[column] = make();
    };
    switch (kind) {
    case mkSKIP_FIELD: return true;
    case mkSURVEY_ID:
        if (value.empty()) throw MyException("ERROR: Bad or Blank Survey Id in recs");
        r_.surveyId = value;
        return true;
    case mkLINEID:
        // The pm world survey names its lines after its files.
        r_.lineId = value.rfind("pm-world_53-70", 0) == 0 ? "flt" + value : value;
        return true;
    case mkDATE_YYYYMMDD: {
        if (!value.empty() && value.size() != 8)
            throw MyException("STOP! \"Date YYYYMMDD\" field must have 8 characters");
        std::string d = value;
        // Blanks inside the date are leading zeros: "1985 7 4" becomes "19850704".
        replace_char(d, ' ', '0');
        // The number itself is not used; the text goes into the record as it stands.
        integer_of(d);
        rec[m88tDATE] = d;
        return true;
    }
    case mkDATE_MMDDYY: {
        if (field.size() != 6) throw MyException("STOP! \"Date MMDDYY\" field must have 6 characters");
        std::string d = field;
        replace_char(d, ' ', '0');
        // Month, day and year are put in year-first order, always in the 1900s. The untrimmed " 7
        // 485" has become "070485" and now gives "19850704"; trimming would have shifted its
        // parts.
        d = "19" + d.substr(4, 2) + d.substr(0, 2) + d.substr(2, 2);
        integer_of(d);
        rec[m88tDATE] = d;
        return true;
    }
    case mkYEAR:
        if (value.empty() || value == "9999") {
            // With -1 for the year, a month or day column throws, while a day-of-year column just
            // leaves the date blank.
            st_.file.year = -1;
        } else {
            st_.file.year = integer_of(value);
            // Short years have no turn of century here: 62 gives 1962 and 5 gives 1905, unlike
            // year_of_two_digits.
            if (st_.file.year <= 99) st_.file.year += 1900;
        }
        return true;
    case mkMONTH:
        if (st_.file.year == -1) throw MyException("Program Error: Month cannot be determined; (Year not known");
        st_.file.month = integer_of(value);
        // A month such as 0 or 99 passes at this point; it is the day column that throws when it
        // finds -1.
        if (st_.file.month < 1 || st_.file.month > 12) st_.file.month = -1;
        return true;
    case mkDAY: {
        if (st_.file.year == -1 || st_.file.month == -1)
            throw MyException("Program Error: Day cannot be determined; (Year and/or Month not known");
        const int day = integer_of(value);
        // The date is put together when the day arrives, so year and month must already be in the
        // state. Day 0 or 99 gives a blank date.
        blank_or(m88tDATE, day < 1 || day > 31, [&] { return mgd77t::date_text(st_.file.year, st_.file.month, day); });
        return true;
    }
    case mkJDAY: {
        rec[m88tDATE].clear();
        if (value.empty() || st_.file.year == -1) return true;
        const int jday = integer_of(value);
        // Days 0 and 999 stand for no date. Other days that the year does not have throw in
        // julian_date.
        if (jday == 0 || jday == 999) return true;
        julian_date(st_.file.year, jday, "Conversion to Julian Day from " + std::to_string(st_.file.year) + value);
        return true;
    }
    case mkYYJDAY:
    case mkYY_YYY: year_day_kind(kind, value); return true;
    case mkYYYYJJJHHMMSSs: {
        if (value.empty()) {
            rec[m88tDATE].clear();
            rec[m88tTIME].clear();
            return true;
        }
        if (value.size() != 13 && value.size() != 14)
            throw MyException(
                "STOP! \"Date-Time YYYYJJJHHMMSSs\" field must have 13 or 14 chars (tenths of secs optional)");
        std::string d = value;
        replace_char(d, ' ', '0');
        const int year = integer_of(d.substr(0, 4));
        const int jday = integer_of(d.substr(4, 3));
        julian_date(year, jday, "Conversion to Julian Day from " + std::to_string(jday) + "  (" + value + ")");
        const double hours = number_of(d.substr(7, 2)), minutes = number_of(d.substr(9, 2));
        double seconds = number_of(d.substr(11, 3));
        // With 14 characters the last three are tenths of seconds: "19851231230457" ends in 457,
        // so 45.7 seconds and a time of 123045.7. With 13 the same substr yields just the two
        // digits of whole seconds.
        if (d.size() == 14) seconds /= 10.0;
        set_time(hours * 10000.0 + minutes * 100.0 + seconds);
        return true;
    }
    case mkTIME_HHMM: {
        if (empty_or_nines(value)) {
            rec[m88tTIME].clear();
            return true;
        }
        const double v = number_of(value);
        // A decimal part belongs to the minutes: 1230.5 splits into 12 hours, 30 minutes and 0.5 *
        // 60 = 30 seconds, stored as 123030.
        const double hours = std::trunc(v / 100.0);
        const double minutes = std::trunc(v - 100.0 * hours);
        const double seconds = (v - 100.0 * hours - minutes) * 60.0;
        set_time(hours * 10000.0 + minutes * 100.0 + seconds);
        return true;
    }
    case mkTIME_HHMMSS:
        if (empty_or_nines(value)) rec[m88tTIME].clear();
        else
            set_time(number_of(value));
        return true;
    case mkTIME_HH_MM_SS: {
        if (value.empty()) {
            rec[m88tTIME].clear();
            return true;
        }
        if (value.size() < 3) throw not_a_number(value);
        std::array<std::string, 3> hms;
        // Whatever stands third is taken as the separator, so the hours need two digits:
        // "12:30:45" is split at the colon.
        split_delimited(value, hms, std::string(1, value[2]), true);
        set_time(number_of(hms[0]) * 10000.0 + number_of(hms[1]) * 100.0 + number_of(hms[2]));
        return true;
    }
    // The hour only goes into the state. The record gets its time from a later column of minutes,
    // seconds or seconds past the hour.
    case mkHOUR_HH: p.hour = number_of(value.empty() ? "00" : value); return true;
    case mkMIN_MM: {
        p.minute = number_of(value.empty() ? "00" : value);
        std::int64_t n = 0;
        if (!round_half_even(p.hour * 10000.0 + p.minute * 100.0, n)) throw not_a_number(value);
        // Hour 99 and minute 99 make 990000 + 9900 = 999900, the missing time. The minute becomes
        // -1 so that a seconds column after it leaves the time blank too.
        if (n == 999900) {
            rec[m88tTIME].clear();
            p.minute = -1.0;
            return true;
        }
        // The time is known to the minute: it also counts for the midnight
        // roll-over of records without a seconds column.
        st_.file.t = static_cast<double>(n);
        rec[m88tTIME] = mgd77t::m88t_whole_time_text(n);
        return true;
    }
    case mkSEC_SS:
        // Replaces the whole-minute time that the minute column wrote: 12, 30 and 45.5 give
        // 123045.5.
        if (p.hour < 0 || p.minute < 0) rec[m88tTIME].clear();
        else
            set_time(p.hour * 10000.0 + p.minute * 100.0 + number_of(value));
        return true;
    case mkSECSPASTHR: {
        if (p.hour == 99.0) {
            rec[m88tTIME].clear();
            return true;
        }
        const double s = number_of(value);
        // Seconds past the hour are split again: 754.5 is 12 minutes and 34.5 seconds, so with
        // hour 7 the time is 71234.5.
        const double minutes = std::trunc(s / 60.0);
        set_time(p.hour * 10000.0 + minutes * 100.0 + (s - 60.0 * minutes));
        return true;
    }
    case mkTIMEINMIN:
    case mkTIMEINSEC: {
        int h = 0, m = 0;
        float s = 0.0F;
        const double v = number_of(value);
        try {
            if (kind == mkTIMEINMIN) timemins_to_hourminsec(h, m, s, v);
            else
                timesecs_to_hourminsec(h, m, s, v);
        } catch (const MyException& e) {
            // The conversion's own reason is kept and the name of the failed function joined to
            // it.
            throw with_reason(kind == mkTIMEINMIN ? "function timemins_to_hourminsec Fail!"
                                                  : "function timesecs_to_hourminsec Fail!",
                              e);
        }
        set_time(h * 10000.0 + m * 100.0 + s);
        return true;
    }
    case mkCOLAT:
    case mkLAT: {
        if (value.empty())
            throw MyException(kind == mkCOLAT ? "ERROR: Missing Co-Latitude" : "ERROR: Missing Latitude");
        const double v = number_of(value);
        // Co-latitude counts from the north pole: 30 gives latitude 60 and 120 gives -30.
        p.lat = kind == mkCOLAT ? 90.0 - v : v;
        if (!check_lat(p.lat, value)) return false;
        rec[m88tLAT] = lat_text(p.lat);
        return true;
    }
    case mkLON: {
        if (value.empty()) throw MyException("ERROR: Missing Longitude");
        const double raw = number_of(value);
        p.lon = wrap_lon(raw);
        if (!check_lon(raw, p.lon, value)) return false;
        rec[m88tLON] = lon_text(p.lon);
        return true;
    }
    // Degrees and minutes are only gathered here. The record's position is written by the seconds
    // column, which therefore has to come after them.
    case mkLAT_sDD:
    case mkLON_sDDD: p.parts.take_degrees(value); return true;
    case mkLAT_sMM:
    case mkLON_sMM: p.parts.take_minutes(value); return true;
    case mkLAT_sSS:
    case mkLON_sSS: {
        const double v = p.parts.with_seconds(number_of(value));
        if (kind == mkLAT_sSS) {
            p.lat = v;
            rec[m88tLAT] = lat_text(v);
        } else {
            p.lon = wrap_lon(v);
            rec[m88tLON] = lon_text(p.lon);
        }
        return true;
    }
    case mkLAT_sDDMMSSsss:
        p.lat = signed_ddmmss(value);
        rec[m88tLAT] = lat_text(p.lat);
        return true;
    case mkLON_sDDDMMSSsss:
        p.lon = wrap_lon(signed_ddmmss(value));
        rec[m88tLON] = lon_text(p.lon);
        return true;
    case mkLAT_DDMMSSsssH:
        p.lat = hemisphere_degrees(value, true);
        rec[m88tLAT] = lat_text(p.lat);
        return true;
    case mkLON_dDDMMSSsssH:
        p.lon = wrap_lon(hemisphere_degrees(value, false));
        rec[m88tLON] = lon_text(p.lon);
        return true;
    case mkLAT_sMMm:
    case mkLON_sMMm: {
        // Minutes in tenths after a degree part; a minus sign on either
        // part makes the whole position negative.
        const double tenths = number_of(value);
        // Whole degrees cannot hold a minus zero, so the sign of a "-0" part is carried by its own
        // flag; signbit likewise sees a minus on zero minutes.
        const bool negative = p.parts.degreesNegative || std::signbit(tenths);
        // 12 degrees and 305 tenths of minutes give 12 + 30.5 / 60 = 12.508333. The sign is left
        // out until the sum is made, or the minutes would count the wrong way.
        double v = static_cast<double>(std::llabs(p.parts.degrees)) + std::fabs(tenths) / 10.0 / 60.0;
        if (negative) v = -v;
        if (kind == mkLAT_sMMm) {
            p.lat = v;
            rec[m88tLAT] = lat_text(v);
        } else {
            p.lon = v;
            rec[m88tLON] = lon_text(v);
        }
        return true;
    }
    // A hemisphere letter in either case makes the position south or west,
    // whatever sign it was given, and wherever it stands in the line: the
    // record's position is turned once all its columns are read.
    case mkLAT_H:
        // Other letters change nothing: an "N" does not turn a negative latitude north.
        if (upper_ascii(value) == "S") st_.latSouth = true;
        return true;
    case mkLON_H:
        if (upper_ascii(value) == "W") st_.lonWest = true;
        return true;
    case mkNAVFIX_SECSTO: {
        if (value.empty()) {
            rec[m88tPOS_TYPE].clear();
            return true;
        }
        std::int64_t hundredths = 0;
        // Compared in whole hundredths, so that tiny remainders count as zero: 0.004 seconds gives
        // "1", 0.01 gives "3".
        if (!round_half_even(number_of(value) * 100.0, hundredths)) throw not_a_number(value);
        rec[m88tPOS_TYPE] = hundredths == 0 ? "1" : "3";
        return true;
    }
    case mkALT_BAROM_FT:
    case mkALT_BAROM_KM:
        // Both units end up as metres: 1000 feet give 304.8 and 1.2 kilometres give 1200. A plain
        // "0" is no reading here.
        blank_or(m88tALT_BAROM, value.empty() || value == "0" || all_nines(value), [&] {
            return mgd77t::field_text(m88tALT_BAROM, number_of(value) * (kind == mkALT_BAROM_FT ? 0.3048 : 1000.0));
        });
        return true;
    case mkALT_BAROM_M:
    case mkALT_GPS_M:
    case mkALT_RADAR_M: {
        const int column = kind == mkALT_BAROM_M ? m88tALT_BAROM : kind == mkALT_GPS_M ? m88tALT_GPS : m88tALT_RADAR;
        // A radar altitude of 0 is a reading; a barometric or GPS one is not.
        const bool zeroIsNone = kind != mkALT_RADAR_M;
        blank_or(column, empty_or_nines(value) || (zeroIsNone && value == "0"), [&] {
            number_of(value);  // an altitude column holds numbers only
            return mgd77t::tidied_text(value);
        });
        return true;
    }
    case mkFIDUCIAL: blank_or(m88tFIDUCIAL, empty_or_nines(value), [&] { return value; }); return true;
    case mkTRK_DIR: throw MyException("STOP! \"Track/Line Direction\" field Not set up in Program at this time");
    case mkMAG_TOTOBS: {
        rec[m88tMAG_TOTOBS].clear();
        if (value.empty()) return true;
        const double v = number_of(value);
        // Both limits are allowed values. A column of nines such as 99999 also lands here and is
        // noted, but the record itself is kept.
        if (v < 19000.0 || v > 73000.0) {
            // Not a total field the earth has: left out, and the log says so.
            note("Total Field out of range " + value + " at rec " + std::to_string(lineNumber_) + " Set to nil");
            return true;
        }
        rec[m88tMAG_TOTOBS] = mag_text(v);
        return true;
    }
    case mkMAG_TOTCOR: {
        rec[m88tMAG_TOTCOR].clear();
        if (value.empty()) return true;
        const double v = number_of(value);
        if (!all_nines(value)) rec[m88tMAG_TOTCOR] = mag_text(v);
        return true;
    }
    case mkMAG_RES:
    case mkMAG_HORIZ:
    case mkMAG_X_NRTH:
    case mkMAG_Y_EAST:
    case mkMAG_Z_VERT:
    case mkMAG_DICORR:
    case mkIGRF_CORR: {
        static constexpr std::pair<int, int> columns[] = {
            {mkMAG_RES, m88tMAG_RES},       {mkMAG_HORIZ, m88tMAG_HORIZ},   {mkMAG_X_NRTH, m88tMAG_X_NRTH},
            {mkMAG_Y_EAST, m88tMAG_Y_EAST}, {mkMAG_Z_VERT, m88tMAG_Z_VERT}, {mkMAG_DICORR, m88tMAG_DICORR},
            {mkIGRF_CORR, m88tIGRF_CORR}};
        // Each of the seven kinds above has its row in the table. A kind added to the case labels
        // without a row would be written to column 0.
        int column = 0;
        for (const auto& c : columns)
            if (c.first == kind) column = c.second;
        if (empty_or_nines(value)) {
            rec[column].clear();
            return true;
        }
        const double v = number_of(value);
        rec[column] = mgd77t::field_text(static_cast<Mag88tColumn>(column), v);
        // The components stay as numbers for derive_mag88t_components. A blank column returns
        // before this point and leaves the number of an earlier record in the state, so the
        // record's text must be asked whether a component is present.
        if (kind == mkMAG_HORIZ) p.h = v;
        if (kind == mkMAG_X_NRTH) p.x = v;
        if (kind == mkMAG_Y_EAST) p.y = v;
        if (kind == mkMAG_Z_VERT) p.z = v;
        return true;
    }
    case mkMAG_DECLIN:
    case mkMAG_INCLIN: {
        const int column = kind == mkMAG_DECLIN ? m88tMAG_DECLIN : m88tMAG_INCLIN;
        // A written-out zero is shortened before the text is tidied; other values keep the digits
        // of the source.
        const std::string v = value == "0.000" ? std::string("0") : value;
        blank_or(column, empty_or_nines(v), [&] {
            number_of(v);
            return mgd77t::tidied_text(v);
        });
        return true;
    }
    default: throw MyException("Program Error: Unknown input field kind " + std::to_string(kind));
    }
}

}  // namespace

// The name is compared in lower case and only at its beginning, so "PM-12" and "pm-12" are the
// same source. The result picks the repairs in repair_source_line.
FileSource file_source_of(const std::string& baseName)
{
    const std::string b = lower_ascii(baseName);
    if (b.rfind("pm-", 0) == 0) return FileSource::Pm;
    if (b.rfind("nrl-", 0) == 0 || b.rfind("navo-", 0) == 0 || b.rfind("norda-", 0) == 0)
        return FileSource::NrlNavoNorda;
    return FileSource::None;
}

std::string repair_source_line(FileSource source, const std::string& line)
{
    auto replace_all = [](std::string s, const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text, so a replacement containing the searched
        // text could not loop for ever.
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
        return s;
    };
    switch (source) {
    // Both texts are ten characters long, so the columns that follow keep their places.
    case FileSource::Pm: return replace_all(line, "-9999.9999", "    -99999");
    case FileSource::NrlNavoNorda:
        // One blank on either side of each "::" is dropped, which shortens the line; further
        // blanks stay.
        return replace_all(replace_all(replace_all(line, " ::", "::"), ":: ", "::"), "-9999.9999", "    -99999");
    default: return line;
    }
}

PmHeaderDate read_pm_header_date(const std::string& headerLine)
{
    PmHeaderDate d;
    // A missing key is handed back by name instead of thrown, with the date left unset. "YR=" is
    // named when both are absent.
    for (const char* key : {"YR=", "JDY="}) {
        if (headerLine.find(key) != std::string::npos) continue;
        d.missingKey = key;
        return d;
    }
    // Both keys are known to be present by now, so find cannot fail. Four characters are taken and
    // trimmed: "JDY= 123" with "YR=1985" gives day 123 and the date 19850503.
    const std::string yearText = headerLine.substr(headerLine.find("YR=") + 3, 4);
    const std::string jdayText = headerLine.substr(headerLine.find("JDY=") + 4, 4);
    d.year = integer_of(trim(yearText));
    d.jday = integer_of(trim(jdayText));
    int month = 0, day = 0;
    if (!julian_to_month_day(d.year, d.jday, month, day))
        throw MyException("Header Conversion to Julian Day from " + std::to_string(d.year) + std::to_string(d.jday));
    d.yyyymmdd = d.year * 10000 + month * 100 + day;
    return d;
}

void start_mag88t_record(Mag88tInputState& st, Tm88tRay& rec)
{
    for (std::string& c : rec) c.clear();
    // Only the hemisphere flags start afresh. Year, month, hour, time and components carry over
    // from the record before.
    st.latSouth = st.lonWest = false;
}

// Call this between start_mag88t_record and finish_mag88t_record, with the same state throughout.
// When keep is false the caller is to skip the record, which may already be partly filled.
Mag88tFieldResult decode_mag88t_field(int kind, const std::string& raw, const layout::NoValueRule& noValue,
                                      long lineNumber, Mag88tInputState& st, Tm88tRay& rec)
{
    std::string value = trim(raw);
    // Rests on the kinds from mkLAT_sDD to mkLON_sSS standing together in the enumeration. These
    // parts pass by the no-value rule, so a part that happens to look like a no-value text keeps
    // its number.
    const bool degreePart = kind >= mkLAT_sDD && kind <= mkLON_sSS;
    if (!degreePart && noValue.blanks(value, layout::PartialNoValue::Anywhere)) value.clear();
    // A date in MMDDYY form counts its characters before trimming.
    const std::string& field = value.empty() ? value : raw;
    FieldDecoder d(st, rec, lineNumber);
    d.result().keep = d.apply(kind, field, value);
    return d.result();
}

void finish_mag88t_record(Mag88tInputState& st, Tm88tRay& rec)
{
    // Waits until the last column because the letter may stand before the number. The absolute
    // value keeps -45 with an "S" at -45 instead of turning it north; a blank latitude stays
    // blank.
    if (st.latSouth && !rec[m88tLAT].empty()) {
        st.lat = -std::fabs(st.lat);
        rec[m88tLAT] = lat_text(st.lat);
    }
    if (st.lonWest && !rec[m88tLON].empty()) {
        st.lon = -std::fabs(st.lon);
        rec[m88tLON] = lon_text(st.lon);
    }
}

// ------------------------------------------------------------ derived components

std::string mag88t_total_field_text(double x, double y, double z) { return mag_text(std::sqrt(y * y + x * x + z * z)); }
std::string mag88t_horizontal_text(double x, double y) { return mag_text(std::sqrt(y * y + x * x)); }
// atan2 gives the angle from x towards y in all four quadrants and copes with x = 0. Equal x and y
// come out as 45.00004 with the shortened pi.
std::string mag88t_declination_text(double x, double y) { return angle_text(std::atan2(y, x) * 180.0 / derivationPi); }
std::string mag88t_inclination_text(double z, double h) { return angle_text(std::atan2(z, h) * 180.0 / derivationPi); }

// Fills blank columns only, and must see the state of the same record. With x 3000, y 4000 and z
// 12000 the total field is 13000, the horizontal one 5000, the declination about 53.13 and the
// inclination about 67.38.
void derive_mag88t_components(const Mag88tInputState& p, Tm88tRay& rec)
{
    const bool xy = !rec[m88tMAG_X_NRTH].empty() && !rec[m88tMAG_Y_EAST].empty();
    const bool z = !rec[m88tMAG_Z_VERT].empty();
    if (rec[m88tMAG_TOTOBS].empty() && xy && z) rec[m88tMAG_TOTOBS] = mag88t_total_field_text(p.x, p.y, p.z);
    // Starts as the value read and is replaced if the horizontal field has to be derived. That
    // step must precede the inclination, which needs the horizontal column filled and takes `h`
    // without the rounding of its text.
    double h = p.h;
    if (rec[m88tMAG_HORIZ].empty() && xy) {
        h = std::sqrt(p.y * p.y + p.x * p.x);
        rec[m88tMAG_HORIZ] = mag_text(h);
    }
    if (rec[m88tMAG_DECLIN].empty() && xy) rec[m88tMAG_DECLIN] = mag88t_declination_text(p.x, p.y);
    if (rec[m88tMAG_INCLIN].empty() && !rec[m88tMAG_HORIZ].empty() && z)
        rec[m88tMAG_INCLIN] = mag88t_inclination_text(p.z, h);
}

}  // namespace marvik
