/*
 * Turns the split fields of a data line into the text columns of a MAG88T record. start_file
 * resets the per-file state and may take a date from the header; after that convert runs apply on
 * the layout's columns in order. Columns that belong together, such as hours, minutes and seconds,
 * meet in parts_ and file_, so their order in the layout matters. Once the columns are read,
 * convert_record settles hemispheres, ids and the running date, and derive fills magnetic columns
 * still empty. A false result skips the record, while an exception ends the conversion.
 */
#include "programs/columntools/mag88t_fields.h"

#include "foundation/dates.h"
#include "formats/mgd77t/m77t_encode.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"

#include <cmath>
#include <cstdlib>

namespace marvik::columntools {

namespace {

// The angles are turned into degrees with this value of pi, so that the
// derived declinations and inclinations match those of earlier conversions.
constexpr double derivationPi = 3.14159;

// These helpers borrow the form of a record column, so a value computed here is written in the
// same form as one read from a field.
std::string lat_text(double v) { return mgd77t::field_text(m88tLAT, v); }
std::string lon_text(double v) { return mgd77t::field_text(m88tLON, v); }
// Total field and components: the columns of the magnetic values, one form.
std::string mag_text(double v) { return mgd77t::field_text(m88tMAG_TOTOBS, v); }
std::string angle_text(double v) { return mgd77t::number_text(v, mgd77t::forms::derivedAngle); }
std::string time_text(double t) { return mgd77t::field_text(m88tTIME, t); }

// Text that is blank after trimming is not all nines; callers that treat both as missing use
// empty_or_nines.
bool all_nines(std::string s) { return !trim(s).empty() && is_all_char(s, '9'); }
bool empty_or_nines(const std::string& s) { return s.empty() || all_nines(s); }

// Turns the longitude by one full circle at most: 200 becomes -160 and 400 becomes 40, while 180
// and -180 stay. A value such as 600 becomes 240, which check_lon can still refuse.
double shift_lon(double v)
{
    if (v > 180.0) return v - 360.0;
    if (v < -180.0) return v + 360.0;
    return v;
}

// degrees + minutes/60 + seconds/3600 from DDMMSS.sss (or DDDMMSS.sss).
double ddmmss(double v)
{
    // For 1234530.5 this gives d = 123, m = 45 and s = 30.5, so the result is 123 + 0.75 +
    // 0.008472 = 123.758472. The value must not be negative; callers take the sign off first and
    // put it back on the result.
    const double d = std::trunc(v / 10000.0);
    const double m = std::trunc((v - d * 10000.0) / 100.0);
    const double s = v - d * 10000.0 - m * 100.0;
    return d + m / 60.0 + s / 3600.0;
}

// A signed DDMMSS.sss text, blanks read as zeros.
double signed_ddmmss(std::string value)
{
    // Fields padded with blanks keep their digit positions this way: "12 530" becomes 120530,
    // which is 12 degrees, 5 minutes and 30 seconds. The sign is handled apart from the parts, so
    // -123045 becomes -(12 + 0.5 + 0.0125) = -12.5125.
    replace_char(value, ' ', '0');
    const double v = number_of(value);
    return v < 0 ? -ddmmss(-v) : ddmmss(v);
}

// DDMMSS.sss followed by a hemisphere letter.
double hemisphere_ddmmss(std::string value, bool lat)
{
    replace_char(value, ' ', '0');
    // The first character that cannot belong to a number is taken as the hemisphere. This test
    // comes before the upper-casing, so a small letter is found too and "123045s" gives -12.5125.
    const std::size_t at = value.find_first_not_of("0123456789.+-");
    if (at == std::string::npos)
        throw MyException((lat ? "Latitude DDMMSS.sssH Error: " : "Longitude DDMMSS.sssH Error: ") + value +
                          " does not have a hemisphere character");
    value = upper_ascii(value);
    const char h = value[at];
    if (lat ? (h != 'N' && h != 'S') : (h != 'E' && h != 'W'))
        throw MyException((lat ? "Latitude DDMMSS.sssH Error: " : "Longitude DDDMMSS.sssH Error: ") + value +
                          " has bad hemisphere character");
    // The number is the text without its last character, so the letter is expected at the end.
    const double v = ddmmss(number_of(value.substr(0, value.size() - 1)));
    return (h == 'S' || h == 'W') ? -v : v;
}

// Characters from `pos` on, at most `n`; empty when the text is shorter.
std::string chars(const std::string& s, std::size_t pos, std::size_t n)
{
    // substr throws when the position lies beyond the end, so a short field is answered here with
    // an empty text instead.
    return pos < s.size() ? s.substr(pos, n) : std::string();
}

bool negative_text(const std::string& s) { return !s.empty() && s[0] == '-'; }

int year_of_two_digits(const std::string& value)
{
    // The turn of the century lies between 30 and 31: 87 gives 1987, 31 gives 1931 and 05 gives
    // 2005.
    const int yy = integer_of(value.substr(0, 2));
    return (yy >= 31 && yy <= 99) ? 1900 + yy : 2000 + yy;
}

}  // namespace

FileSource file_source_of(const std::string& baseName)
{
    // The prefixes count only at the very start of the name, in either case. A folder left in
    // front of the name would therefore give None.
    const std::string b = lower_ascii(baseName);
    if (b.rfind("pm-", 0) == 0) return FileSource::Pm;
    if (b.rfind("nrl-", 0) == 0 || b.rfind("navo-", 0) == 0 || b.rfind("norda-", 0) == 0)
        return FileSource::NrlNavoNorda;
    return FileSource::None;
}

// hasDateField is read here, at construction, so the layout must be settled before the engine is
// built.
Mag88tRecordEngine::Mag88tRecordEngine(const ConverterLayout& layout, RunIds& ids, RunHooks& hooks, bool debugMode)
    : layout_(layout), ids_(ids), hooks_(hooks), debugMode_(debugMode), layoutHasDate_(layout.hasDateField)
{}

// ------------------------------------------------------------ per file

bool Mag88tRecordEngine::ok_to_go_on(MsgKind kind, const std::string& text)
{
    // Any answer but OK counts as a refusal. The function only reports it; the callers throw
    // RunCancelled themselves.
    return prompts().message(kind, kind == MsgKind::Warning ? "Warning" : "Error", text, MsgButtons::OKCancel) ==
           MsgAnswer::OK;
}

void Mag88tRecordEngine::start_file(const std::string& path, const std::string& headerLine)
{
    // A fresh FileState drops the date, the last time and the record count of the previous file.
    // noDate_ is not part of it, so the choice to go without dates carries over to the next files.
    file_ = FileState{};
    const std::string base = strip_extension(path);
    file_.source = file_source_of(base);
    // The header is consulted only when nothing better is settled: a date column in the layout
    // wins, and a run already going without dates needs none.
    if (!layoutHasDate_ && file_.source == FileSource::Pm && !noDate_) header_date(base, headerLine);
}

void Mag88tRecordEngine::header_date(const std::string& baseName, const std::string& headerLine)
{
    // Both keys must be present before their positions are used below. If one is missing and the
    // user agrees to go on, noDate_ is set, so needs_start_date will not ask either.
    for (const char* key : {"YR=", "JDY="}) {
        if (headerLine.find(key) != std::string::npos) continue;
        if (!ok_to_go_on(MsgKind::Warning, std::string(key) + " not found in pm- header:" + baseName))
            throw RunCancelled{};
        noDate_ = true;
        return;
    }
    // The four characters after each key are read and trimmed. "YR=1987" and "JDY=045" give year
    // 1987 and day 45, which is 14 February, so date becomes 19870214.
    const std::string yearText = headerLine.substr(headerLine.find("YR=") + 3, 4);
    const std::string jdayText = headerLine.substr(headerLine.find("JDY=") + 4, 4);
    const int year = integer_of(trim(yearText));
    const int jday = integer_of(trim(jdayText));
    int month = 0, day = 0;
    if (!julian_to_month_day(year, jday, month, day))
        throw MyException("Header Conversion to Julian Day from " + std::to_string(year) + std::to_string(jday));
    const int date = year * 10000 + month * 100 + day;
    // A date before 1800 or after today is only questioned: with OK it is used as it stands.
    if (date < 18000101 || date > today_yyyymmdd()) {
        if (!ok_to_go_on(MsgKind::Warning, "Error in header date:" + std::to_string(year) + " " + std::to_string(jday) +
                                               " -> " + std::to_string(date)))
            throw RunCancelled{};
    }
    file_.dateText = mgd77t::date_text(date);
    file_.year = year;
    file_.jday = jday;
}

std::string Mag88tRecordEngine::line_id_from_file_name(const std::string& path) const
{
    // For a pm- file the line id starts at "flt", so "pm-area_flt12" gives "flt12". Without that
    // mark, and for the other sources, the whole base name is the id.
    const std::string base = strip_extension(path);
    if (file_source_of(base) == FileSource::Pm) {
        const std::size_t flt = base.find("flt");
        if (flt != std::string::npos) return base.substr(flt);
    }
    return base;
}

// Meaningful only after start_file, which may already have filled dateText from the header.
bool Mag88tRecordEngine::needs_start_date() const { return !layoutHasDate_ && file_.dateText.empty() && !noDate_; }

void Mag88tRecordEngine::ask_start_date(const std::string& path)
{
    // Both questions are put before either answer is examined, because the day of the year, when
    // given, replaces the month and day of the start date. "19870704" with day 45 thus starts at
    // 19870214, while with no day it starts at 19870704.
    std::string dateAnswer = ask_start_date_text("Magrelo", ids_.SURVID);
    std::string jdayAnswer;
    if (!prompts().input_query("Magrelo",
                               "Date not in data records for " + strip_extension(path) + CRLF +
                                   "Enter Start Julian Day for " + ids_.SURVID +
                                   " as JJJ. Or Blank for No Julian Day." + CRLF,
                               jdayAnswer))
        throw RunCancelled{};
    dateAnswer = trim(dateAnswer);
    jdayAnswer = trim(jdayAnswer);
    if (jdayAnswer.empty()) {
        // No day of the year: the records are dated from the start date when
        // one was given, otherwise they go without a date for the whole run.
        if (dateAnswer.empty()) {
            noDate_ = true;
            return;
        }
        use_start_date(dateAnswer);
        return;
    }
    // The day of the year belongs to the year of the start date's answer.
    const std::string yearText = dateAnswer.substr(0, 4);
    std::int32_t year = 0, jday = 0;
    int month = 0, day = 0;
    if (!parse_int(yearText, year) || !parse_int(jdayAnswer, jday) || !julian_to_month_day(year, jday, month, day))
        throw MyException("Conversion from user-entered Julian Day from " + yearText + " " + jdayAnswer);
    // Unlike a date from the header, one typed by the user that falls out of range stops the
    // conversion instead of being offered for confirmation.
    const int date = year * 10000 + month * 100 + day;
    if (date < 18000101 || date > today_yyyymmdd())
        throw MyException("Error in user-entered date:" + std::to_string(year) + " " + std::to_string(jday) + " -> " +
                          std::to_string(date));
    file_.dateText = mgd77t::date_text(date);
    file_.year = year;
    file_.jday = jday;
}

void Mag88tRecordEngine::use_start_date(const std::string& yyyymmdd)
{
    // An empty text settles the question for the run, not just for this file, since it sets
    // noDate_.
    const std::string text = trim(yyyymmdd);
    if (text.empty()) {
        noDate_ = true;
        return;
    }
    // The tests run left to right, so date is examined only after parse_int has accepted the text.
    // Year and day of the year are kept beside the text because roll_date counts on from them.
    std::int32_t date = 0;
    if (text.size() != 8 || !parse_int(text, date) || !valid_yyyymmdd(date) || date < 18000101 ||
        date > today_yyyymmdd())
        throw MyException("Error in user-entered date:" + text);
    file_.dateText = text;
    file_.year = date / 10000;
    file_.jday = day_of_year(date);
}

std::string Mag88tRecordEngine::prepare_line(const std::string& line) const
{
    // These sources write a missing value as -9999.9999 and, for nrl, navo
    // and norda, pad their time separators with blanks.
    auto replace_all = [](std::string s, const std::string& from, const std::string& to) {
        // The search resumes after the inserted text, so a replacement is never replaced again.
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
        return s;
    };
    switch (file_.source) {
    // The replacement is as long as the text it replaces, ten characters, so columns cut at fixed
    // positions stay where they are.
    case FileSource::Pm: return replace_all(line, "-9999.9999", "    -99999");
    case FileSource::NrlNavoNorda:
        // The time repairs come first: "12 :: 34" becomes "12::34". They shorten the line, unlike
        // the change of the missing values.
        return replace_all(replace_all(replace_all(line, " ::", "::"), ":: ", "::"), "-9999.9999", "    -99999");
    default: return line;
    }
}

// ------------------------------------------------------------ per record

bool Mag88tRecordEngine::convert(std::span<const std::string> fields, long lineNumber, std::string& outLine)
{
    Tm88tRay rec;
    if (!convert_record(fields, lineNumber, rec)) return false;
    outLine = join_m88t_line(rec);
    return true;
}

bool Mag88tRecordEngine::convert_record(std::span<const std::string> fields, long lineNumber, Tm88tRay& rec)
{
    // The record and the hemisphere marks start empty for each line, but parts_ keeps the numbers
    // of earlier lines. Later steps must therefore ask the record's text whether a value is
    // present, never parts_ alone.
    for (std::string& c : rec) c.clear();
    latSouth_ = lonWest_ = false;
    const std::vector<int>& kinds = layout_.options.fieldKinds;
    const layout::NoValueRule& nv = layout_.noValue;
    // Columns are applied in layout order and stop at the shorter of the two lists, so a short
    // line leaves its last columns empty. The label is set before the conversion, so it still
    // names the column when apply throws.
    for (std::size_t i = 0; i < kinds.size() && i < fields.size(); ++i) {
        const int kind = kinds[i];
        fieldLabel_ = i < layout_.options.fieldNames.size() ? layout_.options.fieldNames[i] : std::string();
        std::string value = trim(fields[i]);
        // Degree, minute and second parts bypass the no-value rule. The range test relies on their
        // kinds standing together in the enumeration; a kind inserted between them would bypass
        // the rule too.
        const bool degreePart = kind >= mkLAT_sDD && kind <= mkLON_sSS;
        if (!degreePart && nv.blanks(value, layout::PartialNoValue::Anywhere)) value.clear();
        // A date in MMDDYY form counts its characters before trimming.
        const std::string& field = value.empty() ? value : fields[i];
        if (!apply(kind, field, value, lineNumber, rec)) return false;
    }
    fieldLabel_.clear();
    // Turning waits until here because the letter's column may come before the position's. Using
    // -fabs makes the result independent of a sign already given: 12.5 and -12.5 with S both end
    // as -12.5. The test for an empty column keeps an earlier record's position out of this one.
    if (latSouth_ && !rec[m88tLAT].empty()) {
        parts_.lat = -std::fabs(parts_.lat);
        rec[m88tLAT] = lat_text(parts_.lat);
    }
    if (lonWest_ && !rec[m88tLON].empty()) {
        parts_.lon = -std::fabs(parts_.lon);
        rec[m88tLON] = lon_text(parts_.lon);
    }
    // The ids are written after the loop, since a survey or line column of this same line may have
    // just changed them.
    rec[m88tSURVEY_ID] = ids_.SURVID;
    rec[m88tLINEID] = ids_.lineid;
    if (!layoutHasDate_ && !noDate_) roll_date(rec);
    // This must run before derive, or the debug lines would compare calculated values with
    // themselves. dataRecords counts only records that got this far, so the first five converted
    // ones are shown.
    if (debugMode_ && file_.dataRecords < 5) debug_lines(rec);
    ++file_.dataRecords;
    derive(rec);
    return true;
}

void Mag88tRecordEngine::roll_date(Tm88tRay& rec)
{
    // Times are compared as HHMMSS numbers, so 235959 followed by 1 means a new day. Day 365 of
    // 1987 then becomes 366, more than that year has, and turns into day 1 of 1988. A record
    // without a time leaves file_.t as it was and so cannot move the date by itself.
    if (file_.t < file_.prevT && file_.year > 0) {
        // Past midnight: the next day, and past the year's last day the
        // first day of the next year.
        if (++file_.jday > days_in_year(file_.year)) {
            ++file_.year;
            file_.jday = 1;
        }
        int month = 0, day = 0;
        if (!julian_to_month_day(file_.year, file_.jday, month, day))
            throw MyException("Conversion to Julian Day from " + std::to_string(file_.year) +
                              std::to_string(file_.jday));
        const int date = file_.year * 10000 + month * 100 + day;
        if (date < 18000101 || date > today_yyyymmdd())
            hooks_.log("Error in date:" + std::to_string(file_.year) + " " + std::to_string(file_.jday) + " -> " +
                       std::to_string(date));
        file_.dateText = mgd77t::date_text(date);
    }
    rec[m88tDATE] = file_.dateText;
    // prevT moves only with records that reach this point, so a skipped line does not become the
    // yardstick for the next one.
    file_.prevT = file_.t;
}

void Mag88tRecordEngine::set_time(Tm88tRay& rec, double t)
{
    // t is the time as an HHMMSS number, 134530.5 for 13:45:30.5. The number is kept beside the
    // text because roll_date compares it with the previous record's.
    file_.t = t;
    rec[m88tTIME] = time_text(t);
}

void Mag88tRecordEngine::dated(Tm88tRay& rec, int year, int month, int day)
{
    // An unlikely date is logged but still written; no question is put, as it could come up again
    // on line after line.
    const int date = year * 10000 + month * 100 + day;
    if (date < 18000101 || date > today_yyyymmdd()) hooks_.log("Error in date:" + std::to_string(date));
    rec[m88tDATE] = mgd77t::date_text(date);
}

void Mag88tRecordEngine::julian_date(Tm88tRay& rec, int year, int jday, const std::string& failure)
{
    int month = 0, day = 0;
    // The caller supplies the failure text, so the error shows the year and day in the wording of
    // its own column kind.
    if (!julian_to_month_day(year, jday, month, day)) throw MyException(failure);
    dated(rec, year, month, day);
}

// Kinds 9 and 10: a year and a day of the year that may not make a date; the
// user is told and the record goes without one.
bool Mag88tRecordEngine::year_day_kind(int kind, const std::string& value, long lineNumber, Tm88tRay& rec)
{
    // The column is emptied first, so the ways out below that have found no valid date leave the
    // record without one.
    rec[m88tDATE].clear();
    if (value.empty()) return true;
    const int year = year_of_two_digits(value);
    int jday = 0;
    if (kind == mkYYJDAY) {
        jday = integer_of(chars(value, 2, 3));
    } else {
        // The four characters after the year are a fraction of that year: "87.200" gives 0.2 * 365
        // = 73, which is 14 March 1987. In the other form, "87045" gives day 45, 14 February 1987.
        const double fraction = number_of(chars(value, 2, 4));
        jday = round_to_int32(fraction * days_in_year(year));
    }
    int month = 0, day = 0;
    if (julian_to_month_day(year, jday, month, day)) {
        dated(rec, year, month, day);
        return true;
    }
    // Day 999, and day 0 in the YYJDAY form, stand for a missing day, so the date stays empty
    // without log or question. Other failing days are logged and put to the user.
    if (jday == 999 || (kind == mkYYJDAY && jday == 0)) return true;
    const std::string text = ids_.SURVID +
                             ": Error in Conversion to YYYYMMDD from Year/Julian Day: " + std::to_string(year) + " " +
                             std::to_string(jday);
    hooks_.log(text);
    if (!ok_to_go_on(MsgKind::Error, text + CRLF + "Date will be NIL for rec " + std::to_string(lineNumber)))
        throw RunCancelled{};
    return true;
}

bool Mag88tRecordEngine::check_lat(double lat, const std::string& value, long lineNumber)
{
    // Both poles are accepted. Beyond them the record is lost either way, but a latitude of 95
    // asks the user while 99 only goes to the log.
    if (lat <= 90.0 && lat >= -90.0) return true;
    const std::string where = value + " at rec " + std::to_string(lineNumber) + " Skip Record";
    // Latitudes of 99 and beyond are the sources' way of saying "no
    // position": no question, but the log still names every record left out.
    if (std::fabs(lat) >= 98.99) {
        hooks_.log(ids_.SURVID + ": No Latitude " + where);
        return false;
    }
    const std::string text = ids_.SURVID + ": Bad Latitude " + where;
    hooks_.log(text);
    if (!ok_to_go_on(MsgKind::Error, text)) throw RunCancelled{};
    return false;
}

bool Mag88tRecordEngine::check_lon(double raw, double lon, const std::string& value, long lineNumber)
{
    if (lon <= 180.0 && lon >= -180.0) return true;
    const std::string where = value + " at rec " + std::to_string(lineNumber) + "  Skip Record";
    // The test for a missing position looks at the number before shift_lon: 999 has become 639 by
    // then and would otherwise raise a question. A raw 600, shifted to 240, does ask.
    if (std::fabs(raw) >= 998.99) {
        hooks_.log(ids_.SURVID + ": No Longitude " + where);
        return false;
    }
    const std::string text = ids_.SURVID + ": Bad Longitude " + where;
    hooks_.log(text);
    if (!ok_to_go_on(MsgKind::Error, text)) throw RunCancelled{};
    return false;
}

bool Mag88tRecordEngine::apply(int kind, const std::string& field, const std::string& value, long lineNumber,
                               Tm88tRay& rec)
{
    Parts& p = parts_;
    // make is called only when the value is kept, so a blank or all-nines text is never handed to
    // the number conversion inside it.
    auto blank_or = [&](int column, bool blank, auto make) {
        if (blank) rec[column].clear();
        else
            rec[column] = make();
    };
    switch (kind) {
    case mkSKIP_FIELD: return true;
    case mkSURVEY_ID:
        if (value.empty()) throw MyException("ERROR: Bad or Blank Survey Id in recs");
        // The column replaces the survey id only when the user chose the field as its source;
        // otherwise it is merely checked for being filled.
        if (layout_.options.survidFieldType == idField) ids_.set_survey(value);
        return true;
    case mkLINEID:
        if (layout_.options.lineidFieldType == idField)
            ids_.lineid = value.rfind("pm-world_53-70", 0) == 0 ? "flt" + value : value;
        return true;
    case mkDATE_YYYYMMDD: {
        if (!value.empty() && value.size() != 8)
            throw MyException("STOP! \"Date YYYYMMDD\" field must have 8 characters");
        std::string d = value;
        replace_char(d, ' ', '0');
        integer_of(d);
        rec[m88tDATE] = d;
        return true;
    }
    case mkDATE_MMDDYY: {
        // The untrimmed field is measured because a leading blank may stand for a zero: " 70485"
        // has six characters, becomes "070485" and ends as 19850704.
        if (field.size() != 6) throw MyException("STOP! \"Date MMDDYY\" field must have 6 characters");
        std::string d = field;
        replace_char(d, ' ', '0');
        d = "19" + d.substr(4, 2) + d.substr(0, 2) + d.substr(2, 2);
        integer_of(d);
        rec[m88tDATE] = d;
        return true;
    }
    case mkYEAR:
        // -1 marks an unknown year. A month column after it then throws, while a day-of-year
        // column leaves the record undated. The year must stand before the columns that use it,
        // and the month before the day.
        if (value.empty() || value == "9999") {
            file_.year = -1;
        } else {
            file_.year = integer_of(value);
            if (file_.year <= 99) file_.year += 1900;
        }
        return true;
    case mkMONTH:
        if (file_.year == -1) throw MyException("Program Error: Month cannot be determined; (Year not known");
        file_.month = integer_of(value);
        if (file_.month < 1 || file_.month > 12) file_.month = -1;
        return true;
    case mkDAY: {
        if (file_.year == -1 || file_.month == -1)
            throw MyException("Program Error: Day cannot be determined; (Year and/or Month not known");
        const int day = integer_of(value);
        blank_or(m88tDATE, day < 1 || day > 31, [&] { return mgd77t::date_text(file_.year, file_.month, day); });
        return true;
    }
    case mkJDAY: {
        rec[m88tDATE].clear();
        if (value.empty() || file_.year == -1) return true;
        const int jday = integer_of(value);
        if (jday == 0 || jday == 999) return true;
        julian_date(rec, file_.year, jday, "Conversion to Julian Day from " + std::to_string(file_.year) + value);
        return true;
    }
    case mkYYJDAY:
    case mkYY_YYY: return year_day_kind(kind, value, lineNumber, rec);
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
        julian_date(rec, year, jday, "Conversion to Julian Day from " + std::to_string(jday) + "  (" + value + ")");
        const double hours = number_of(d.substr(7, 2)), minutes = number_of(d.substr(9, 2));
        // Three characters are asked for, but with 13 in all only two are left, whole seconds.
        // With 14, as in "19870451345305", the last three are 305 tenths, so the time becomes
        // 134530.5 on day 45 of 1987.
        double seconds = number_of(d.substr(11, 3));
        if (d.size() == 14) seconds /= 10.0;
        set_time(rec, hours * 10000.0 + minutes * 100.0 + seconds);
        return true;
    }
    case mkTIME_HHMM: {
        if (empty_or_nines(value)) {
            rec[m88tTIME].clear();
            return true;
        }
        // Decimals are parts of a minute: 1345.5 gives 13 hours, 45 minutes and 0.5 * 60 = 30
        // seconds, stored as 134530.
        const double v = number_of(value);
        const double hours = std::trunc(v / 100.0);
        const double minutes = std::trunc(v - 100.0 * hours);
        const double seconds = (v - 100.0 * hours - minutes) * 60.0;
        set_time(rec, hours * 10000.0 + minutes * 100.0 + seconds);
        return true;
    }
    case mkTIME_HHMMSS:
        if (empty_or_nines(value)) rec[m88tTIME].clear();
        else
            set_time(rec, number_of(value));
        return true;
    case mkTIME_HH_MM_SS: {
        if (value.empty()) {
            rec[m88tTIME].clear();
            return true;
        }
        // The separator is whatever stands third, so the hour must have two digits. The length
        // test has to come before value[2] is read.
        if (value.size() < 3) throw not_a_number(value);
        std::array<std::string, 3> hms;
        split_delimited(value, hms, std::string(1, value[2]), true);
        set_time(rec, number_of(hms[0]) * 10000.0 + number_of(hms[1]) * 100.0 + number_of(hms[2]));
        return true;
    }
    case mkHOUR_HH: p.hour = number_of(value.empty() ? "00" : value); return true;
    // The hour column must come first, as its number is waiting in parts_. Hour 99 with minute 99
    // gives 999900, the mark for no time; setting the minute to -1 makes a seconds column that
    // follows leave the time empty as well.
    case mkMIN_MM: {
        p.minute = number_of(value.empty() ? "00" : value);
        std::int64_t n = 0;
        if (!round_half_even(p.hour * 10000.0 + p.minute * 100.0, n)) throw not_a_number(value);
        if (n == 999900) {
            rec[m88tTIME].clear();
            p.minute = -1.0;
            return true;
        }
        // The time is known to the minute: it also counts for the midnight
        // roll-over of records without a seconds column.
        file_.t = static_cast<double>(n);
        rec[m88tTIME] = mgd77t::m88t_whole_time_text(n);
        return true;
    }
    // Replaces the time to the minute set by the column before. roll_date looks at file_.t only
    // after all columns are read, so it never sees the intermediate value.
    case mkSEC_SS:
        if (p.hour < 0 || p.minute < 0) rec[m88tTIME].clear();
        else
            set_time(rec, p.hour * 10000.0 + p.minute * 100.0 + number_of(value));
        return true;
    case mkSECSPASTHR: {
        if (p.hour == 99.0) {
            rec[m88tTIME].clear();
            return true;
        }
        // The seconds count from the full hour: 125.5 after hour 13 gives 2 minutes and 5.5
        // seconds, stored as 130205.5.
        const double s = number_of(value);
        const double minutes = std::trunc(s / 60.0);
        set_time(rec, p.hour * 10000.0 + minutes * 100.0 + (s - 60.0 * minutes));
        return true;
    }
    case mkTIMEINMIN:
    case mkTIMEINSEC: {
        int h = 0, m = 0;
        float s = 0.0F;
        const double v = number_of(value);
        // The error is raised again with the name of the failing conversion in front, so the
        // message tells minutes from seconds.
        try {
            if (kind == mkTIMEINMIN) timemins_to_hourminsec(h, m, s, v);
            else
                timesecs_to_hourminsec(h, m, s, v);
        } catch (const MyException& e) {
            throw with_reason(kind == mkTIMEINMIN ? "function timemins_to_hourminsec Fail!"
                                                  : "function timesecs_to_hourminsec Fail!",
                              e);
        }
        set_time(rec, h * 10000.0 + m * 100.0 + s);
        return true;
    }
    case mkCOLAT:
    case mkLAT: {
        if (value.empty())
            throw MyException(kind == mkCOLAT ? "ERROR: Missing Co-Latitude" : "ERROR: Missing Latitude");
        const double v = number_of(value);
        // A co-latitude counts from the north pole: 30 becomes 60 north and 100 becomes -10. The
        // range check sees the converted latitude, while its message shows the field as it was
        // given.
        p.lat = kind == mkCOLAT ? 90.0 - v : v;
        if (!check_lat(p.lat, value, lineNumber)) return false;
        rec[m88tLAT] = lat_text(p.lat);
        return true;
    }
    case mkLON: {
        if (value.empty()) throw MyException("ERROR: Missing Longitude");
        const double raw = number_of(value);
        p.lon = shift_lon(raw);
        if (!check_lon(raw, p.lon, value, lineNumber)) return false;
        rec[m88tLON] = lon_text(p.lon);
        return true;
    }
    // Degrees and minutes only wait in parts_; the position is written by the seconds column,
    // which must therefore come after them. The sign is kept apart because "-00" is read as plain
    // 0.
    case mkLAT_sDD:
    case mkLON_sDDD:
        p.degrees = integer_of(value);
        p.degreesNegative = negative_text(value);
        return true;
    case mkLAT_sMM:
    case mkLON_sMM:
        p.minutes = integer_of(value);
        p.minutesNegative = negative_text(value);
        return true;
    case mkLAT_sSS:
    case mkLON_sSS: {
        const double seconds = number_of(value);
        // A minus sign on any part makes the position south or west, also on
        // a degree part of zero ("-00"), whose number alone has no sign.
        const bool negative = p.degreesNegative || p.minutesNegative || p.degrees < 0 || p.minutes < 0 ||
                              std::signbit(seconds);
        // The parts are added as magnitudes and the sign is applied once to the sum: -12, 30 and
        // 45 give -(12 + 0.5 + 0.0125) = -12.5125. Adding signed parts would pull the position
        // towards zero instead.
        double v = static_cast<double>(std::llabs(p.degrees)) + static_cast<double>(std::llabs(p.minutes)) / 60.0 +
                   std::fabs(seconds) / 3600.0;
        if (negative) v = -v;
        if (kind == mkLAT_sSS) {
            p.lat = v;
            rec[m88tLAT] = lat_text(v);
        } else {
            p.lon = shift_lon(v);
            rec[m88tLON] = lon_text(p.lon);
        }
        return true;
    }
    case mkLAT_sDDMMSSsss:
        p.lat = signed_ddmmss(value);
        rec[m88tLAT] = lat_text(p.lat);
        return true;
    case mkLON_sDDDMMSSsss:
        p.lon = shift_lon(signed_ddmmss(value));
        rec[m88tLON] = lon_text(p.lon);
        return true;
    case mkLAT_DDMMSSsssH:
        p.lat = hemisphere_ddmmss(value, true);
        rec[m88tLAT] = lat_text(p.lat);
        return true;
    case mkLON_dDDMMSSsssH:
        p.lon = shift_lon(hemisphere_ddmmss(value, false));
        rec[m88tLON] = lon_text(p.lon);
        return true;
    case mkLAT_sMMm:
    case mkLON_sMMm: {
        // Minutes in tenths after a degree part; a minus sign on either
        // part makes the whole position negative.
        const double tenths = number_of(value);
        const bool negative = p.degreesNegative || p.degrees < 0 || std::signbit(tenths);
        // Degrees 12 with 305 tenths give 12 + 30.5 / 60 = 12.508333.
        double v = static_cast<double>(std::llabs(p.degrees)) + std::fabs(tenths) / 10.0 / 60.0;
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
        if (upper_ascii(value) == "S") latSouth_ = true;
        return true;
    case mkLON_H:
        if (upper_ascii(value) == "W") lonWest_ = true;
        return true;
    case mkNAVFIX_SECSTO: {
        if (value.empty()) {
            rec[m88tPOS_TYPE].clear();
            return true;
        }
        std::int64_t hundredths = 0;
        // Rounding to hundredths decides what counts as zero: 0.004 gives 0 and so "1", while 12
        // gives 1200 and so "3".
        if (!round_half_even(number_of(value) * 100.0, hundredths)) throw not_a_number(value);
        rec[m88tPOS_TYPE] = hundredths == 0 ? "1" : "3";
        return true;
    }
    case mkALT_BAROM_FT:
    case mkALT_BAROM_KM:
        // Feet and kilometres both end as metres in the one barometric column: 1000 ft gives 304.8
        // and 1.5 km gives 1500.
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
        // Emptied first, so a reading refused below can still be replaced by derive when all three
        // components are present. The record itself is kept.
        rec[m88tMAG_TOTOBS].clear();
        if (value.empty()) return true;
        const double v = number_of(value);
        if (v < 19000.0 || v > 73000.0) {
            // Not a total field the earth has: left out, and the log says so.
            hooks_.log(ids_.SURVID + ": Total Field out of range " + value + " at rec " + std::to_string(lineNumber) +
                       " Set to nil");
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
        // The table pairs input kinds with record columns. A kind added to the case labels above
        // needs a row here too, or its value would go to column 0.
        int column = 0;
        for (const auto& c : columns)
            if (c.first == kind) column = c.second;
        if (empty_or_nines(value)) {
            rec[column].clear();
            return true;
        }
        const double v = number_of(value);
        rec[column] = mgd77t::field_text(static_cast<Mag88tColumn>(column), v);
        // The numbers are kept for derive and debug_lines, which need them unrounded rather than
        // as column text.
        if (kind == mkMAG_HORIZ) p.h = v;
        if (kind == mkMAG_X_NRTH) p.x = v;
        if (kind == mkMAG_Y_EAST) p.y = v;
        if (kind == mkMAG_Z_VERT) p.z = v;
        return true;
    }
    case mkMAG_DECLIN:
    case mkMAG_INCLIN: {
        const int column = kind == mkMAG_DECLIN ? m88tMAG_DECLIN : m88tMAG_INCLIN;
        // The value stays text and is only tidied; number_of is called for its check alone.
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

// ------------------------------------------------------------ derived components

void Mag88tRecordEngine::derive(Tm88tRay& rec)
{
    // Presence is judged by the record's text, because parts_ may still hold components of an
    // earlier line. With X 20000, Y 15000 and Z 60000 the empty columns become H 25000, total
    // field 65000, declination about 36.87 and inclination about 67.38.
    const Parts& p = parts_;
    const bool xy = !rec[m88tMAG_X_NRTH].empty() && !rec[m88tMAG_Y_EAST].empty();
    const bool z = !rec[m88tMAG_Z_VERT].empty();
    if (rec[m88tMAG_TOTOBS].empty() && xy && z)
        rec[m88tMAG_TOTOBS] = mag_text(std::sqrt(p.y * p.y + p.x * p.x + p.z * p.z));
    // h starts as the given horizontal component and is replaced by the calculated one when that
    // column was empty. The inclination uses it, so the horizontal step must stay before the
    // inclination step.
    double h = p.h;
    if (rec[m88tMAG_HORIZ].empty() && xy) {
        h = std::sqrt(p.y * p.y + p.x * p.x);
        rec[m88tMAG_HORIZ] = mag_text(h);
    }
    if (rec[m88tMAG_DECLIN].empty() && xy)
        rec[m88tMAG_DECLIN] = angle_text(std::atan2(p.y, p.x) * 180.0 / derivationPi);
    if (rec[m88tMAG_INCLIN].empty() && !rec[m88tMAG_HORIZ].empty() && z)
        rec[m88tMAG_INCLIN] = angle_text(std::atan2(p.z, h) * 180.0 / derivationPi);
}

void Mag88tRecordEngine::debug_lines(const Tm88tRay& rec)
{
    // Only columns the line itself supplied count here, as derive has not run yet. A comparison
    // appears when all its inputs are present, and "NIL" stands for a result the line did not
    // give.
    const Parts& p = parts_;
    const bool x = !rec[m88tMAG_X_NRTH].empty(), y = !rec[m88tMAG_Y_EAST].empty(), z = !rec[m88tMAG_Z_VERT].empty();
    const bool h = !rec[m88tMAG_HORIZ].empty();
    auto line = [&](const char* what, const std::string& given, const std::string& calc) {
        hooks_.message(ids_.SURVID + " data-field vs. Calc " + what + ": " + (given.empty() ? "NIL" : given) + "  " +
                       calc + " ***DEBUG**");
    };
    if (x && y && z) line("TOTOBS", rec[m88tMAG_TOTOBS], mag_text(std::sqrt(p.y * p.y + p.x * p.x + p.z * p.z)));
    if (x && y) {
        line("HORIZ", rec[m88tMAG_HORIZ], mag_text(std::sqrt(p.y * p.y + p.x * p.x)));
        line("DECLIN", rec[m88tMAG_DECLIN], angle_text(std::atan2(p.y, p.x) * 180.0 / derivationPi));
    }
    // The inclination is checked against the horizontal component from the file, not one
    // calculated from X and Y, so a line without that column gets no inclination check.
    if (h && z) line("INCLIN", rec[m88tMAG_INCLIN], angle_text(std::atan2(p.z, p.h) * 180.0 / derivationPi));
}

}  // namespace marvik::columntools
