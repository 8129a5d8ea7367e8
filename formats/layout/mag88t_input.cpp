/*
 * Turns the split fields of one input line into the text columns of a MAG88T record. A caller
 * clears the record with start_mag88t_record, passes the fields to decode_mag88t_field in input
 * order, then lets finish_mag88t_record apply what can be settled once all fields are read, such
 * as the day carry and the hemispheres. derive_mag88t_components fills in the magnetic columns
 * that the fields left empty. A table picks the rule for each field kind, and a rule writes its
 * column or leaves a part (year, hour, degrees) in Mag88tInputState for a later field. The state
 * outlives the record, so a column's text, not the number in the state, tells whether this record
 * has a value.
 */
#include "formats/layout/mag88t_input.h"

#include "formats/layout/input_positions.h"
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

// A blank text does not count as nines, which is why empty_or_nines asks for the empty case
// separately.
bool all_nines(std::string s) { return !trim(s).empty() && is_all_char(s, '9'); }
bool empty_or_nines(const std::string& s) { return s.empty() || all_nines(s); }

// A signed DDMMSS.sss text, blanks read as zeros.
double signed_ddmmss(std::string value)
{
    // The sign is taken off the packed number as a whole and put back after the conversion, so it
    // survives zero degrees: -003000 is read as -3000 and gives minus half a degree.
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
    // substr throws when the start lies beyond the end of the text, so a value that holds just its
    // year digits gives an empty rest here instead.
    return pos < s.size() ? s.substr(pos, n) : std::string();
}

// The year of the two digits a value begins with.
int year_of_first_two_digits(const std::string& value) { return year_of_two_digits(integer_of(value.substr(0, 2))); }

// One field of one record: the rule of its input kind writes the record's
// columns or keeps a part of a value for a later column.
class FieldDecoder {
public:
    // One decoder serves one field: decode_mag88t_field makes a new one each time, so the result
    // r_ starts fresh. Whatever a later field needs has to go into the state or the record, both
    // held by reference.
    FieldDecoder(Mag88tInputState& st, Tm88tRay& rec, long lineNumber) : st_(st), rec_(rec), lineNumber_(lineNumber) {}

    // `field` is the field as split (a date in MMDDYY form counts its
    // characters before trimming), `value` the trimmed one. False when the
    // record is to be skipped.
    bool apply(int kind, const std::string& field, const std::string& value);
    Mag88tFieldResult& result() { return r_; }

private:
    using Rule = void (FieldDecoder::*)(const std::string& value);
    // The kind is stored beside its rule so that apply can check that the table position and the
    // kind number agree.
    struct KindRule {
        Mag88tInputKind kind;
        Rule rule;
    };
    static const KindRule rules_[mag88tInputKindCount];

    // ---- ids
    void skip_field(const std::string&) {}
    void survey_id(const std::string& value);
    void line_id(const std::string& value);
    // ---- dates
    void date_yyyymmdd(const std::string& value);
    // Works from the untrimmed field_ and ignores the trimmed value it is given.
    void date_mmddyy(const std::string& value);
    void year(const std::string& value);
    void month(const std::string& value);
    void day(const std::string& value);
    void julian_day(const std::string& value);
    void year_julian_day(const std::string& value);
    void year_fraction(const std::string& value);
    void date_time(const std::string& value);
    // ---- times
    void time_hhmm(const std::string& value);
    void time_hhmmss(const std::string& value);
    void time_delimited(const std::string& value);
    void hour(const std::string& value);
    void minute(const std::string& value);
    void seconds(const std::string& value);
    void seconds_past_hour(const std::string& value);
    void minutes_from_midnight(const std::string& value);
    void seconds_from_midnight(const std::string& value);
    // ---- positions
    void colatitude(const std::string& value);
    void latitude(const std::string& value);
    void longitude(const std::string& value);
    void degree_part(const std::string& value);
    void minute_part(const std::string& value);
    void latitude_seconds(const std::string& value);
    void longitude_seconds(const std::string& value);
    void latitude_ddmmss(const std::string& value);
    void longitude_dddmmss(const std::string& value);
    void latitude_ddmmss_hemisphere(const std::string& value);
    void longitude_dddmmss_hemisphere(const std::string& value);
    void latitude_tenths_of_minutes(const std::string& value);
    void longitude_tenths_of_minutes(const std::string& value);
    void latitude_hemisphere(const std::string& value);
    void longitude_hemisphere(const std::string& value);
    void seconds_to_nav_fix(const std::string& value);
    // ---- altitudes and fiducials
    void barometric_feet(const std::string& value) { barometric_scaled(value, 0.3048); }
    // Both scaled kinds end up in metres: 1000 ft is written as 304.8 and 1.2 km as 1200, each in
    // the column's form.
    void barometric_km(const std::string& value) { barometric_scaled(value, 1000.0); }
    void barometric_m(const std::string& value) { altitude_m(m88tALT_BAROM, value, true); }
    void gps_m(const std::string& value) { altitude_m(m88tALT_GPS, value, true); }
    // A radar altitude of 0 is a reading; a barometric or GPS one is not.
    void radar_m(const std::string& value) { altitude_m(m88tALT_RADAR, value, false); }
    void fiducial(const std::string& value);
    void track_direction(const std::string& value);
    // ---- the magnetic field
    void total_observed(const std::string& value);
    void total_corrected(const std::string& value);
    void residual(const std::string& value) { magnetic_value(m88tMAG_RES, value); }
    void declination(const std::string& value) { angle(m88tMAG_DECLIN, value); }
    // The four component rules also leave their number in the state, where
    // derive_mag88t_components picks it up.
    void horizontal(const std::string& value) { magnetic_value(m88tMAG_HORIZ, value, &st_.h); }
    void north(const std::string& value) { magnetic_value(m88tMAG_X_NRTH, value, &st_.x); }
    void east(const std::string& value) { magnetic_value(m88tMAG_Y_EAST, value, &st_.y); }
    void vertical(const std::string& value) { magnetic_value(m88tMAG_Z_VERT, value, &st_.z); }
    void inclination(const std::string& value) { angle(m88tMAG_INCLIN, value); }
    void diurnal_correction(const std::string& value) { magnetic_value(m88tMAG_DICORR, value); }
    void igrf_correction(const std::string& value) { magnetic_value(m88tIGRF_CORR, value); }

    // ---- shared steps
    // A note for the log, of the survey; with a question when not empty.
    void note(const std::string& text, const std::string& question = std::string())
    {
        r_.log = text;
        r_.question = question;
        r_.ofSurvey = true;
    }
    // `make` runs just for a value that is not blank, so the number checks inside it are not
    // applied to a blank or no-value field.
    template <class Make>
    void blank_or(int column, bool blank, Make make)
    {
        if (blank) rec_[column].clear();
        else
            rec_[column] = make();
    }
    // A time that rounds up to the next minute, hour or day is written so;
    // the record's date moves on with it when the record is finished.
    void set_time(double t)
    {
        // The state gets the same rounded time that the column shows. Each call sets timeNextDay
        // anew, so when a line has several time fields the last one decides whether the date moves
        // on.
        const RoundedTime r = round_time_of_day(t, PackedTime::HHMMSS, Mag88tColumnForms[m88tTIME].decimals);
        st_.file.t = r.packed;
        st_.timeNextDay = r.nextDay;
        rec_[m88tTIME] = mgd77t::field_text(m88tTIME, r.packed);
    }
    void set_lat(double lat)
    {
        // The number is kept beside the text because finish_mag88t_record may still have to change
        // its sign and write the column again.
        st_.lat = lat;
        rec_[m88tLAT] = lat_text(lat);
    }
    void set_lon(double lon)
    {
        st_.lon = lon;
        rec_[m88tLON] = lon_text(lon);
    }
    void dated(int year, int month, int day)
    {
        // Packs the parts into YYYYMMDD: 2005, 3 and 15 give 20050315.
        const int date = year * 10000 + month * 100 + day;
        refuse_unless_date(date, *field_);
        // A date before 1800 or after today is reported in the log, but it is still written to the
        // column and the record is kept.
        if (date < 18000101 || date > today_yyyymmdd()) r_.log = "Error in date:" + std::to_string(date);
        rec_[m88tDATE] = mgd77t::date_text(date);
    }
    // For kinds where an impossible day of the year ends the conversion: the caller passes the
    // finished message. year_day_date is the milder way, with a note and an empty date.
    void julian_date(int year, int jday, const std::string& failure)
    {
        int month = 0, day = 0;
        if (!julian_to_month_day(year, jday, month, day)) throw MyException(failure);
        dated(year, month, day);
    }
    void year_day_date(int year, int jday, bool zeroIsNone);
    void time_from_midnight(void (*convert)(int&, int&, float&, double), const char* failure, const std::string& value);
    bool check_lat(double lat, const std::string& value);
    bool check_lon(double raw, double lon, const std::string& value);
    double degrees_minutes_seconds(const std::string& value) const;
    double degrees_tenths_of_minutes(const std::string& value) const;
    void barometric_scaled(const std::string& value, double toMetres);
    void altitude_m(int column, const std::string& value, bool zeroIsNone);
    void magnetic_value(int column, const std::string& value, double* kept = nullptr);
    void angle(int column, const std::string& value);

    Mag88tInputState& st_;
    Tm88tRay& rec_;
    long lineNumber_;
    // Points at the caller's text and is set by apply just before the rule runs, so it may be used
    // inside a rule but not in the constructor.
    const std::string* field_ = nullptr;
    Mag88tFieldResult r_;
};

// The rule of every input kind, in the order of the catalogue.
const FieldDecoder::KindRule FieldDecoder::rules_[mag88tInputKindCount] = {
    {mkSKIP_FIELD, &FieldDecoder::skip_field},
    {mkSURVEY_ID, &FieldDecoder::survey_id},
    {mkLINEID, &FieldDecoder::line_id},
    {mkDATE_YYYYMMDD, &FieldDecoder::date_yyyymmdd},
    {mkDATE_MMDDYY, &FieldDecoder::date_mmddyy},
    {mkYEAR, &FieldDecoder::year},
    {mkMONTH, &FieldDecoder::month},
    {mkDAY, &FieldDecoder::day},
    {mkJDAY, &FieldDecoder::julian_day},
    {mkYYJDAY, &FieldDecoder::year_julian_day},
    {mkYY_YYY, &FieldDecoder::year_fraction},
    {mkYYYYJJJHHMMSSs, &FieldDecoder::date_time},
    {mkTIME_HHMM, &FieldDecoder::time_hhmm},
    {mkTIME_HHMMSS, &FieldDecoder::time_hhmmss},
    {mkTIME_HH_MM_SS, &FieldDecoder::time_delimited},
    {mkHOUR_HH, &FieldDecoder::hour},
    {mkMIN_MM, &FieldDecoder::minute},
    {mkSEC_SS, &FieldDecoder::seconds},
    {mkSECSPASTHR, &FieldDecoder::seconds_past_hour},
    {mkTIMEINMIN, &FieldDecoder::minutes_from_midnight},
    {mkTIMEINSEC, &FieldDecoder::seconds_from_midnight},
    {mkCOLAT, &FieldDecoder::colatitude},
    {mkLAT, &FieldDecoder::latitude},
    {mkLON, &FieldDecoder::longitude},
    {mkLAT_sDD, &FieldDecoder::degree_part},
    {mkLAT_sMM, &FieldDecoder::minute_part},
    {mkLAT_sSS, &FieldDecoder::latitude_seconds},
    {mkLON_sDDD, &FieldDecoder::degree_part},
    {mkLON_sMM, &FieldDecoder::minute_part},
    {mkLON_sSS, &FieldDecoder::longitude_seconds},
    {mkLAT_sDDMMSSsss, &FieldDecoder::latitude_ddmmss},
    {mkLON_sDDDMMSSsss, &FieldDecoder::longitude_dddmmss},
    {mkLAT_DDMMSSsssH, &FieldDecoder::latitude_ddmmss_hemisphere},
    {mkLON_dDDMMSSsssH, &FieldDecoder::longitude_dddmmss_hemisphere},
    {mkLAT_sMMm, &FieldDecoder::latitude_tenths_of_minutes},
    {mkLON_sMMm, &FieldDecoder::longitude_tenths_of_minutes},
    {mkLAT_H, &FieldDecoder::latitude_hemisphere},
    {mkLON_H, &FieldDecoder::longitude_hemisphere},
    {mkNAVFIX_SECSTO, &FieldDecoder::seconds_to_nav_fix},
    {mkALT_BAROM_FT, &FieldDecoder::barometric_feet},
    {mkALT_BAROM_KM, &FieldDecoder::barometric_km},
    {mkALT_BAROM_M, &FieldDecoder::barometric_m},
    {mkALT_GPS_M, &FieldDecoder::gps_m},
    {mkALT_RADAR_M, &FieldDecoder::radar_m},
    {mkFIDUCIAL, &FieldDecoder::fiducial},
    {mkTRK_DIR, &FieldDecoder::track_direction},
    {mkMAG_TOTOBS, &FieldDecoder::total_observed},
    {mkMAG_TOTCOR, &FieldDecoder::total_corrected},
    {mkMAG_RES, &FieldDecoder::residual},
    {mkMAG_DECLIN, &FieldDecoder::declination},
    {mkMAG_HORIZ, &FieldDecoder::horizontal},
    {mkMAG_X_NRTH, &FieldDecoder::north},
    {mkMAG_Y_EAST, &FieldDecoder::east},
    {mkMAG_Z_VERT, &FieldDecoder::vertical},
    {mkMAG_INCLIN, &FieldDecoder::inclination},
    {mkMAG_DICORR, &FieldDecoder::diurnal_correction},
    {mkIGRF_CORR, &FieldDecoder::igrf_correction},
};

bool FieldDecoder::apply(int kind, const std::string& field, const std::string& value)
{
    // The kind is used directly as an index, so the table has to keep the order of the kind
    // numbers. A row inserted in the wrong place ends in this error rather than in the wrong rule
    // being run on the data.
    if (kind < 0 || kind >= mag88tInputKindCount || rules_[kind].kind != kind)
        throw MyException("Program Error: Unknown input field kind " + std::to_string(kind));
    // Has to come before the rule: date_mmddyy and dated read the field through this pointer.
    field_ = &field;
    (this->*rules_[kind].rule)(value);
    // Stays as it was unless check_lat or check_lon turned it off. The other rules leave a column
    // empty or throw, but do not drop a record.
    return r_.keep;
}

// ------------------------------------------------------------ ids

void FieldDecoder::survey_id(const std::string& value)
{
    // A blank survey id ends the conversion, while a blank line id is accepted as it is.
    if (value.empty()) throw MyException("ERROR: Bad or Blank Survey Id in recs");
    r_.surveyId = value;
}

void FieldDecoder::line_id(const std::string& value)
{
    // The pm world survey names its lines after its files.
    r_.lineId = value.rfind("pm-world_53-70", 0) == 0 ? "flt" + value : value;
}

// ------------------------------------------------------------ dates

void FieldDecoder::date_yyyymmdd(const std::string& value)
{
    // The length is that of the trimmed value, so blanks inside it are allowed: "2005 315" has
    // eight characters and becomes 20050315. An empty value passes too and leaves the date column
    // empty.
    if (!value.empty() && value.size() != 8) throw MyException("STOP! \"Date YYYYMMDD\" field must have 8 characters");
    std::string d = value;
    replace_char(d, ' ', '0');
    const int date = integer_of(d);
    // Nines are the formats' own word for no date.
    if (d == "99999999") d.clear();
    else if (!d.empty())
        refuse_unless_date(date, value);
    rec_[m88tDATE] = d;
}

void FieldDecoder::date_mmddyy(const std::string&)
{
    // The count includes leading blanks: " 31505" has six characters and is read as 031505. For a
    // blank or no-value field decode_mag88t_field passes an empty text, which is refused here as
    // well.
    if (field_->size() != 6) throw MyException("STOP! \"Date MMDDYY\" field must have 6 characters");
    std::string d = *field_;
    replace_char(d, ' ', '0');
    // Two-digit years as the year-and-day kinds take them: 022900 is
    // 29 February 2000, 031505 is 15 March 2005.
    const int mmddyy = integer_of(d);
    // The last two digits are the year and the rest is month and day: 31505 splits into 5 and 315,
    // which gives 20050000 + 315 = 20050315.
    const int date = year_of_two_digits(mmddyy % 100) * 10000 + mmddyy / 100;
    refuse_unless_date(date, *field_);
    rec_[m88tDATE] = mgd77t::date_text(date);
}

// Writes no column; month, day and julian_day take the year from the state, so its field has to
// stand before theirs. -1 stands for no year: month and day then throw, and julian_day leaves the
// date empty.
void FieldDecoder::year(const std::string& value)
{
    if (value.empty() || value == "9999") {
        st_.file.year = -1;
        return;
    }
    st_.file.year = integer_of(value);
    // Two-digit years get their century from year_of_two_digits. A negative number is taken as
    // years before 1900, so -5 becomes 1895.
    if (st_.file.year >= 0 && st_.file.year <= 99) st_.file.year = year_of_two_digits(st_.file.year);
    else if (st_.file.year < 0)
        st_.file.year += 1900;
}

void FieldDecoder::month(const std::string& value)
{
    if (st_.file.year == -1) throw MyException("Program Error: Month cannot be determined; (Year not known");
    st_.file.month = integer_of(value);
    // A month outside 1 to 12 is accepted here and marked -1; the day field that follows then
    // throws.
    if (st_.file.month < 1 || st_.file.month > 12) st_.file.month = -1;
}

void FieldDecoder::day(const std::string& value)
{
    if (st_.file.year == -1 || st_.file.month == -1)
        throw MyException("Program Error: Day cannot be determined; (Year and/or Month not known");
    const int day = integer_of(value);
    // A day outside 1 to 31 just leaves the date empty. One that the month does not have, such as
    // 31 in April, gets past this test and goes to refuse_unless_date with the full date.
    blank_or(m88tDATE, day < 1 || day > 31, [&] {
        refuse_unless_date(st_.file.year * 10000 + st_.file.month * 100 + day, value);
        return mgd77t::date_text(st_.file.year, st_.file.month, day);
    });
}

void FieldDecoder::julian_day(const std::string& value)
{
    // Cleared first, so the early returns leave the record without a date. Day numbers 0 and 999
    // count as no date; another number that does not fit the year throws. Day 74 of 2005 gives 31
    // + 28 + 15, so 20050315.
    rec_[m88tDATE].clear();
    if (value.empty() || st_.file.year == -1) return;
    const int jday = integer_of(value);
    if (jday == 0 || jday == 999) return;
    julian_date(st_.file.year, jday, "Conversion to Julian Day from " + std::to_string(st_.file.year) + value);
}

void FieldDecoder::year_julian_day(const std::string& value)
{
    rec_[m88tDATE].clear();
    if (value.empty()) return;
    // The first two characters are the year and the next three the day: 05074 is day 74 of 2005,
    // written as 20050315.
    const int year = year_of_first_two_digits(value);
    year_day_date(year, integer_of(chars(value, 2, 3)), true);
}

void FieldDecoder::year_fraction(const std::string& value)
{
    rec_[m88tDATE].clear();
    if (value.empty()) return;
    const int year = year_of_first_two_digits(value);
    // The fraction is the decimal point and up to three digits after the year: 05.200 gives 0.2 *
    // 365 = 73, which is 14 March 2005. Day 0 is not passed as "no date" here, because a fraction
    // can round down to it; if it makes no date, the user is told.
    const double fraction = number_of(chars(value, 2, 4));
    year_day_date(year, round_to_int32(fraction * days_in_year(year)), false);
}

// A year and a day of the year that may not make a date: the user is told
// and the record goes without one. Day 999 (and 0 where `zeroIsNone`) is the
// sources' way of saying "no date".
void FieldDecoder::year_day_date(int year, int jday, bool zeroIsNone)
{
    int month = 0, day = 0;
    if (julian_to_month_day(year, jday, month, day)) {
        dated(year, month, day);
        return;
    }
    if (jday == 999 || (zeroIsNone && jday == 0)) return;
    const std::string text = "Error in Conversion to YYYYMMDD from Year/Julian Day: " + std::to_string(year) + " " +
                             std::to_string(jday);
    // The date column is already empty, since both callers clear it before they come here. The
    // record itself is kept.
    note(text, text + CRLF + "Date will be NIL for rec " + std::to_string(lineNumber_));
}

void FieldDecoder::date_time(const std::string& value)
{
    if (value.empty()) {
        rec_[m88tDATE].clear();
        rec_[m88tTIME].clear();
        return;
    }
    if (value.size() != 13 && value.size() != 14)
        throw MyException(
            "STOP! \"Date-Time YYYYJJJHHMMSSs\" field must have 13 or 14 chars (tenths of secs optional)");
    // Blanks inside the value are read as zeros. The parts stand at fixed places: 20050741234567
    // is year 2005, day 074, 12 hours, 34 minutes and 567 tenths of seconds.
    std::string d = value;
    replace_char(d, ' ', '0');
    const int year = integer_of(d.substr(0, 4));
    const int jday = integer_of(d.substr(4, 3));
    julian_date(year, jday, "Conversion to Julian Day from " + std::to_string(jday) + "  (" + value + ")");
    const double hours = number_of(d.substr(7, 2)), minutes = number_of(d.substr(9, 2));
    double seconds = number_of(d.substr(11, 3));
    // With 14 characters the last three are tenths, so 567 means 56.7 s and the time becomes
    // 123456.7. With 13 characters substr finds just the two digits of whole seconds.
    if (d.size() == 14) seconds /= 10.0;
    set_time(hours * 10000.0 + minutes * 100.0 + seconds);
}

// ------------------------------------------------------------ times

void FieldDecoder::time_hhmm(const std::string& value)
{
    if (empty_or_nines(value)) {
        rec_[m88tTIME].clear();
        return;
    }
    const double v = number_of(value);
    // The minutes may have decimals, which become seconds: 1230.5 splits into 12 hours, 30 minutes
    // and 0.5 * 60 = 30 seconds, so 123030.
    const double hours = std::trunc(v / 100.0);
    const double minutes = std::trunc(v - 100.0 * hours);
    const double seconds = (v - 100.0 * hours - minutes) * 60.0;
    set_time(hours * 10000.0 + minutes * 100.0 + seconds);
}

void FieldDecoder::time_hhmmss(const std::string& value)
{
    if (empty_or_nines(value)) rec_[m88tTIME].clear();
    else
        set_time(number_of(value));
}

void FieldDecoder::time_delimited(const std::string& value)
{
    if (value.empty()) {
        rec_[m88tTIME].clear();
        return;
    }
    // The third character is taken as the separator, whatever it is, so the hour must have two
    // characters. 12:34:56 is split at the colon and gives 123456.
    if (value.size() < 3) throw not_a_number(value);
    std::array<std::string, 3> hms;
    split_delimited(value, hms, std::string(1, value[2]), true);
    set_time(number_of(hms[0]) * 10000.0 + number_of(hms[1]) * 100.0 + number_of(hms[2]));
}

// Writes no column. minute, seconds and seconds_past_hour read the hour from the state, so its
// field has to come before theirs; otherwise they would use the hour of the line before. An empty
// hour counts as 0.
void FieldDecoder::hour(const std::string& value) { st_.hour = number_of(value.empty() ? "00" : value); }

void FieldDecoder::minute(const std::string& value)
{
    st_.minute = number_of(value.empty() ? "00" : value);
    std::int64_t n = 0;
    if (!round_half_even(st_.hour * 10000.0 + st_.minute * 100.0, n)) throw not_a_number(value);
    // Hour 99 with minute 99 means no time. The minute is set to -1 so that a seconds field after
    // it leaves the time empty as well.
    if (n == 999900) {
        rec_[m88tTIME].clear();
        st_.minute = -1.0;
        return;
    }
    // The time is known to the minute: it also counts for the midnight
    // roll-over of records without a seconds column.
    st_.file.t = static_cast<double>(n);
    // No rounding to the next day can happen with this packed hour and minute, so a carry left by
    // an earlier time field of the line is dropped.
    st_.timeNextDay = false;
    rec_[m88tTIME] = mgd77t::m88t_whole_time_text(n);
}

void FieldDecoder::seconds(const std::string& value)
{
    // minute has already written a time without seconds; this replaces it with the full one, so
    // that 12, 34 and 56.7 become 123456.7.
    if (st_.hour < 0 || st_.minute < 0) rec_[m88tTIME].clear();
    else
        set_time(st_.hour * 10000.0 + st_.minute * 100.0 + number_of(value));
}

void FieldDecoder::seconds_past_hour(const std::string& value)
{
    if (st_.hour == 99.0) {
        rec_[m88tTIME].clear();
        return;
    }
    const double s = number_of(value);
    // The seconds count from the full hour: 754 with hour 12 gives 12 minutes and 754 - 720 = 34
    // seconds, so 121234.
    const double minutes = std::trunc(s / 60.0);
    set_time(st_.hour * 10000.0 + minutes * 100.0 + (s - 60.0 * minutes));
}

void FieldDecoder::minutes_from_midnight(const std::string& value)
{
    time_from_midnight(timemins_to_hourminsec, "function timemins_to_hourminsec Fail!", value);
}

void FieldDecoder::seconds_from_midnight(const std::string& value)
{
    time_from_midnight(timesecs_to_hourminsec, "function timesecs_to_hourminsec Fail!", value);
}

// Shared by the minute and second counts, which differ in the converter and in the text put before
// its error. 45296 seconds come out as 12, 34 and 56 and are packed to 123456.
void FieldDecoder::time_from_midnight(void (*convert)(int&, int&, float&, double), const char* failure,
                                      const std::string& value)
{
    int h = 0, m = 0;
    float s = 0.0F;
    // Read outside the try block, so a text that is not a number keeps its own message and is not
    // reported as a failed conversion.
    const double v = number_of(value);
    try {
        convert(h, m, s, v);
    } catch (const MyException& e) {
        throw with_reason(failure, e);
    }
    set_time(h * 10000.0 + m * 100.0 + s);
}

// ------------------------------------------------------------ positions

void FieldDecoder::colatitude(const std::string& value)
{
    if (value.empty()) throw MyException("ERROR: Missing Co-Latitude");
    // Counted from the north pole: 30 becomes latitude 60 and 120 becomes -30. The limits are
    // tested on the result, so a co-latitude of 189 gives -99 and counts as no position; the log
    // quotes the value as the file has it.
    st_.lat = 90.0 - number_of(value);
    if (check_lat(st_.lat, value)) rec_[m88tLAT] = lat_text(st_.lat);
}

void FieldDecoder::latitude(const std::string& value)
{
    if (value.empty()) throw MyException("ERROR: Missing Latitude");
    st_.lat = number_of(value);
    if (check_lat(st_.lat, value)) rec_[m88tLAT] = lat_text(st_.lat);
}

void FieldDecoder::longitude(const std::string& value)
{
    if (value.empty()) throw MyException("ERROR: Missing Longitude");
    const double raw = number_of(value);
    st_.lon = wrap_lon(raw);
    // The raw value goes along because wrapping may have changed the number, and a 999 that means
    // no longitude is recognised by its original size.
    if (check_lon(raw, st_.lon, value)) rec_[m88tLON] = lon_text(st_.lon);
}

// False, with a note, for a latitude beyond the poles: the record is skipped.
bool FieldDecoder::check_lat(double lat, const std::string& value)
{
    if (lat <= 90.0 && lat >= -90.0) return true;
    r_.keep = false;
    const std::string where = value + " at rec " + std::to_string(lineNumber_) + " Skip Record";
    // Latitudes of 99 and beyond are the sources' way of saying "no
    // position": no question, but the log still names every record left out.
    if (std::fabs(lat) >= 98.99) note("No Latitude " + where);
    else
        note("Bad Latitude " + where, "Bad Latitude " + where);
    return false;
}

bool FieldDecoder::check_lon(double raw, double lon, const std::string& value)
{
    if (lon <= 180.0 && lon >= -180.0) return true;
    r_.keep = false;
    const std::string where = value + " at rec " + std::to_string(lineNumber_) + "  Skip Record";
    if (std::fabs(raw) >= 998.99) note("No Longitude " + where);
    else
        note("Bad Longitude " + where, "Bad Longitude " + where);
    return false;
}

// The degree and minute parts are shared by latitude and longitude: the
// seconds or tenths of minutes that follow say which they were.
void FieldDecoder::degree_part(const std::string& value) { st_.parts.take_degrees(value); }
void FieldDecoder::minute_part(const std::string& value) { st_.parts.take_minutes(value); }

double FieldDecoder::degrees_minutes_seconds(const std::string& value) const
{
    // The seconds complete the degrees and minutes that earlier fields of the line left in
    // st_.parts, so those fields have to stand before this one.
    return st_.parts.with_seconds(number_of(value));
}

void FieldDecoder::latitude_seconds(const std::string& value) { set_lat(degrees_minutes_seconds(value)); }
void FieldDecoder::longitude_seconds(const std::string& value) { set_lon(wrap_lon(degrees_minutes_seconds(value))); }

void FieldDecoder::latitude_ddmmss(const std::string& value) { set_lat(signed_ddmmss(value)); }
void FieldDecoder::longitude_dddmmss(const std::string& value) { set_lon(wrap_lon(signed_ddmmss(value))); }

void FieldDecoder::latitude_ddmmss_hemisphere(const std::string& value) { set_lat(hemisphere_degrees(value, true)); }
void FieldDecoder::longitude_dddmmss_hemisphere(const std::string& value)
{
    set_lon(wrap_lon(hemisphere_degrees(value, false)));
}

// Minutes in tenths after a degree part; a minus sign on either part makes
// the whole position negative.
double FieldDecoder::degrees_tenths_of_minutes(const std::string& value) const
{
    const double tenths = number_of(value);
    // The sign is looked up separately because a zero cannot show it by comparison: degrees of -00
    // keep it in degreesNegative, and signbit sees it in a tenths value of -0. Degrees -00 with
    // 300 tenths give 30 minutes, so -0.5.
    const bool negative = st_.parts.degreesNegative || std::signbit(tenths);
    const double v = static_cast<double>(std::llabs(st_.parts.degrees)) + std::fabs(tenths) / 10.0 / 60.0;
    return negative ? -v : v;
}

void FieldDecoder::latitude_tenths_of_minutes(const std::string& value) { set_lat(degrees_tenths_of_minutes(value)); }
void FieldDecoder::longitude_tenths_of_minutes(const std::string& value) { set_lon(degrees_tenths_of_minutes(value)); }

// A hemisphere letter in either case makes the position south or west,
// whatever sign it was given, and wherever it stands in the line: the
// record's position is turned once all its columns are read.
void FieldDecoder::latitude_hemisphere(const std::string& value)
{
    // Just sets a flag for finish_mag88t_record. Another letter, N included, changes nothing, so a
    // latitude given as negative stays negative.
    if (upper_ascii(value) == "S") st_.latSouth = true;
}

void FieldDecoder::longitude_hemisphere(const std::string& value)
{
    if (upper_ascii(value) == "W") st_.lonWest = true;
}

void FieldDecoder::seconds_to_nav_fix(const std::string& value)
{
    if (value.empty()) {
        rec_[m88tPOS_TYPE].clear();
        return;
    }
    std::int64_t hundredths = 0;
    // The distance to the fix is compared in hundredths of a second: 0.004 rounds to 0 and gives
    // "1", while 0.01 gives "3".
    if (!round_half_even(number_of(value) * 100.0, hundredths)) throw not_a_number(value);
    rec_[m88tPOS_TYPE] = hundredths == 0 ? "1" : "3";
}

// ------------------------------------------------------------ altitudes and fiducials

void FieldDecoder::barometric_scaled(const std::string& value, double toMetres)
{
    blank_or(m88tALT_BAROM, value.empty() || value == "0" || all_nines(value),
             [&] { return mgd77t::field_text(m88tALT_BAROM, number_of(value) * toMetres); });
}

void FieldDecoder::altitude_m(int column, const std::string& value, bool zeroIsNone)
{
    // Unlike the scaled kinds, a value already in metres is passed on as text, tidied, and not
    // written anew from the number.
    blank_or(column, empty_or_nines(value) || (zeroIsNone && value == "0"), [&] {
        number_of(value);  // an altitude column holds numbers only
        return mgd77t::tidied_text(value);
    });
}

void FieldDecoder::fiducial(const std::string& value)
{
    // Copied as it stands and not checked as a number, so letters in a fiducial are kept.
    blank_or(m88tFIDUCIAL, empty_or_nines(value), [&] { return value; });
}

void FieldDecoder::track_direction(const std::string&)
{
    // A layout that names this kind stops the conversion at the first line it is used on.
    throw MyException("STOP! \"Track/Line Direction\" field Not set up in Program at this time");
}

// ------------------------------------------------------------ the magnetic field

void FieldDecoder::total_observed(const std::string& value)
{
    rec_[m88tMAG_TOTOBS].clear();
    if (value.empty()) return;
    const double v = number_of(value);
    // The limits themselves are still accepted. A 99999 that the no-value rule did not blank is
    // out of range as well, so it is logged, whereas total_corrected drops nines without a word.
    if (v < 19000.0 || v > 73000.0) {
        // Not a total field the earth has: left out, and the log says so.
        note("Total Field out of range " + value + " at rec " + std::to_string(lineNumber_) + " Set to nil");
        return;
    }
    rec_[m88tMAG_TOTOBS] = mag_text(v);
}

void FieldDecoder::total_corrected(const std::string& value)
{
    rec_[m88tMAG_TOTCOR].clear();
    if (value.empty()) return;
    // Read before the test for nines, so a text that is no number is refused. There is no range
    // limit for the corrected field.
    const double v = number_of(value);
    if (!all_nines(value)) rec_[m88tMAG_TOTCOR] = mag_text(v);
}

// A value in nT, written in the column's form; the components are `kept`
// for the derivation of those the file lacks.
void FieldDecoder::magnetic_value(int column, const std::string& value, double* kept)
{
    if (empty_or_nines(value)) {
        rec_[column].clear();
        return;
    }
    const double v = number_of(value);
    rec_[column] = mgd77t::field_text(static_cast<Mag88tColumn>(column), v);
    // Kept in full, before the rounding of the column's form. A blank field leaves the number of
    // an earlier record in the state, so derive_mag88t_components must look at the column before
    // using it.
    if (kept) *kept = v;
}

// Declination and inclination are written as given, tidied.
void FieldDecoder::angle(int column, const std::string& value)
{
    const std::string v = value == "0.000" ? std::string("0") : value;
    blank_or(column, empty_or_nines(v), [&] {
        number_of(v);
        return mgd77t::tidied_text(v);
    });
}

}  // namespace

FileSource file_source_of(const std::string& baseName)
{
    // The comparison ignores case and needs the hyphen: PM-x counts as Pm, pmx does not.
    const std::string b = lower_ascii(baseName);
    if (b.rfind("pm-", 0) == 0) return FileSource::Pm;
    if (b.rfind("nrl-", 0) == 0 || b.rfind("navo-", 0) == 0 || b.rfind("norda-", 0) == 0)
        return FileSource::NrlNavoNorda;
    return FileSource::None;
}

std::string repair_source_line(FileSource source, const std::string& line)
{
    auto replace_all = [](std::string s, const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text, so a replacement is not searched again and
        // the loop ends.
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
        return s;
    };
    switch (source) {
    // Both texts are ten characters long, so the columns to the right of the value stay in place
    // in a fixed-column line.
    case FileSource::Pm: return replace_all(line, "-9999.9999", "    -99999");
    case FileSource::NrlNavoNorda:
        // One blank on either side of a double colon is taken out, so "12 :: 34" becomes "12::34"
        // and the line gets shorter.
        return replace_all(replace_all(replace_all(line, " ::", "::"), ":: ", "::"), "-9999.9999", "    -99999");
    default: return line;
    }
}

PmHeaderDate read_pm_header_date(const std::string& headerLine)
{
    PmHeaderDate d;
    // A key that is not there is reported in missingKey and not thrown, so the caller can decide
    // what to do; when both are absent YR= is named. Passing this loop also guarantees that the
    // two finds below succeed.
    for (const char* key : {"YR=", "JDY="}) {
        if (headerLine.find(key) != std::string::npos) continue;
        d.missingKey = key;
        return d;
    }
    // Up to four characters after each key are read and trimmed: "YR=2005 JDY=074" gives year
    // 2005, day 74 and the date 20050315.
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
    // Just the columns and these three flags are reset. Year, month, hour, minute, degree parts
    // and magnetic components stay in the state as the last line left them.
    for (std::string& c : rec) c.clear();
    st.latSouth = st.lonWest = false;
    st.timeNextDay = false;
}

Mag88tFieldResult decode_mag88t_field(int kind, const std::string& raw, const layout::NoValueRule& noValue,
                                      long lineNumber, Mag88tInputState& st, Tm88tRay& rec)
{
    std::string value = trim(raw);
    // The test relies on the six degree, minute and second kinds of latitude and longitude
    // standing next to each other in the catalogue. The no-value text is not applied to them: an
    // unquoted 9 would otherwise blank the minutes 59.
    const bool degreePart = kind >= mkLAT_sDD && kind <= mkLON_sSS;
    // Without quotes the text may stand anywhere in the field, so 99999 also blanks the -99999
    // that repair_source_line puts in.
    if (!degreePart && noValue.blanks(value, layout::PartialNoValue::Anywhere)) value.clear();
    // A date in MMDDYY form counts its characters before trimming.
    const std::string& field = value.empty() ? value : raw;
    FieldDecoder d(st, rec, lineNumber);
    d.result().keep = d.apply(kind, field, value);
    return d.result();
}

void finish_mag88t_record(Mag88tInputState& st, Tm88tRay& rec)
{
    // Done at the end because the date field may stand after the time field. The column is tested
    // too, since a later time field can clear the time and leave the flag set.
    if (st.timeNextDay && !rec[m88tTIME].empty()) rec[m88tDATE] = date_after_carry(rec[m88tDATE], true);
    if (st.latSouth && !rec[m88tLAT].empty()) {
        // Taking the magnitude first makes the result the same for 12.5 and -12.5, so a signed
        // latitude with an S is not turned back to north. An empty column is left alone, as st.lat
        // may then belong to an earlier record.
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
// atan2 takes east before north and so finds the right quadrant, from -180 to 180 degrees. With
// the short pi a field due east comes to about 90.00008 before it is rounded to the column's form.
std::string mag88t_declination_text(double x, double y) { return angle_text(std::atan2(y, x) * 180.0 / derivationPi); }
std::string mag88t_inclination_text(double z, double h) { return angle_text(std::atan2(z, h) * 180.0 / derivationPi); }

void derive_mag88t_components(const Mag88tInputState& p, Tm88tRay& rec)
{
    // The columns decide, not the numbers in the state, which may come from an earlier record.
    // Components given in the file are not overwritten: each step below fills an empty column.
    const bool xy = !rec[m88tMAG_X_NRTH].empty() && !rec[m88tMAG_Y_EAST].empty();
    const bool z = !rec[m88tMAG_Z_VERT].empty();
    if (rec[m88tMAG_TOTOBS].empty() && xy && z) rec[m88tMAG_TOTOBS] = mag88t_total_field_text(p.x, p.y, p.z);
    // Starts as the value read from the file and is replaced when the horizontal field has to be
    // derived. With x 3000, y 4000 and z 12000 the horizontal field is 5000 and the total 13000.
    double h = p.h;
    if (rec[m88tMAG_HORIZ].empty() && xy) {
        h = std::sqrt(p.y * p.y + p.x * p.x);
        rec[m88tMAG_HORIZ] = mag_text(h);
    }
    if (rec[m88tMAG_DECLIN].empty() && xy) rec[m88tMAG_DECLIN] = mag88t_declination_text(p.x, p.y);
    // Has to follow the horizontal step, whose column and unrounded h it uses. A file with just
    // the horizontal and vertical components therefore gets an inclination too.
    if (rec[m88tMAG_INCLIN].empty() && !rec[m88tMAG_HORIZ].empty() && z)
        rec[m88tMAG_INCLIN] = mag88t_inclination_text(p.z, h);
}

}  // namespace marvik
