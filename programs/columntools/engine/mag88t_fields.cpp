/*
 * Turns the split fields of one input line into one MAG88T line, and supplies dates where the
 * layout has no date column. For each file start_file must come first, because it clears the
 * file's state; a start date from the header, the user or the caller is then set in file_, and
 * roll_date carries it forward record by record. Decoded numbers gather in input_ while the output
 * texts gather in the record. The noDate_ flag lies outside the file's state, so giving up on
 * dates holds for the files that follow as well.
 */
#include "programs/columntools/engine/mag88t_fields.h"

#include "foundation/dates.h"
#include "formats/mgd77t/m77t_encode.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"

#include <cmath>
#include <cstdlib>

namespace marvik::columntools {

Mag88tRecordEngine::Mag88tRecordEngine(const ConverterLayout& layout, RunIds& ids, RunHooks& hooks, bool debugMode)
    : layout_(layout), ids_(ids), hooks_(hooks), debugMode_(debugMode), layoutHasDate_(layout.hasDateField)
{}

// ------------------------------------------------------------ per file

bool Mag88tRecordEngine::ok_to_go_on(MsgKind kind, const std::string& text)
{
    // Both callers in this class turn any answer but OK into JobCancelled.
    return prompts().message(kind, kind == MsgKind::Warning ? "Warning" : "Error", text, MsgButtons::OKCancel) ==
           MsgAnswer::OK;
}

void Mag88tRecordEngine::start_file(const std::string& path, const std::string& headerLine)
{
    // Drops the date, the previous time and the debug count of the last file. Without this the
    // first record could seem to lie past midnight.
    file_ = FileState{};
    input_.file = {};
    const std::string base = strip_extension(path);
    file_.source = file_source_of(base);
    if (!layoutHasDate_ && file_.source == FileSource::Pm && !noDate_) header_date(base, headerLine);
}

void Mag88tRecordEngine::header_date(const std::string& baseName, const std::string& headerLine)
{
    const PmHeaderDate d = read_pm_header_date(headerLine);
    if (!d.missingKey.empty()) {
        // OK here means going on without dates, and not only for this file: later headers are no
        // longer read and no start date is asked for.
        if (!ok_to_go_on(MsgKind::Warning, d.missingKey + " not found in pm- header:" + baseName)) throw JobCancelled{};
        noDate_ = true;
        return;
    }
    // The earliest date accepted is 1 January 1800 and the latest is today. A date outside that
    // range is still used when the user answers OK.
    if (d.yyyymmdd < 18000101 || d.yyyymmdd > today_yyyymmdd()) {
        if (!ok_to_go_on(MsgKind::Warning, "Error in header date:" + std::to_string(d.year) + " " +
                                               std::to_string(d.jday) + " -> " + std::to_string(d.yyyymmdd)))
            throw JobCancelled{};
    }
    file_.dateText = mgd77t::date_text(d.yyyymmdd);
    file_.year = d.year;
    file_.jday = d.jday;
}

std::string Mag88tRecordEngine::line_id_from_file_name(const std::string& path) const
{
    const std::string base = strip_extension(path);
    if (file_source_of(base) == FileSource::Pm) {
        // The search is case-sensitive and takes the first match: a base name ending in "a_flt012"
        // gives "flt012". Without a match the whole base name serves.
        const std::size_t flt = base.find("flt");
        if (flt != std::string::npos) return base.substr(flt);
    }
    return base;
}

// Meaningful only after start_file, which may already have found the date in the header.
bool Mag88tRecordEngine::needs_start_date() const { return !layoutHasDate_ && file_.dateText.empty() && !noDate_; }

void Mag88tRecordEngine::ask_start_date(const std::string& path)
{
    std::string dateAnswer = ask_start_date_text("Magrelo", ids_.SURVID);
    std::string jdayAnswer;
    if (!prompts().input_query("Magrelo",
                               "Date not in data records for " + strip_extension(path) + CRLF +
                                   "Enter Start Julian Day for " + ids_.SURVID +
                                   " as JJJ. Or Blank for No Julian Day." + CRLF,
                               jdayAnswer))
        throw JobCancelled{};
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
    // Only the year of the start date counts once a day of the year is given: 20240315 with day 60
    // gives month 2, day 29 and so 20240229.
    const int date = year * 10000 + month * 100 + day;
    // Unlike a header date, an answer out of range cannot be waved through; it ends in an
    // exception.
    if (date < 18000101 || date > today_yyyymmdd())
        throw MyException("Error in user-entered date:" + std::to_string(year) + " " + std::to_string(jday) + " -> " +
                          std::to_string(date));
    file_.dateText = mgd77t::date_text(date);
    file_.year = year;
    file_.jday = jday;
}

void Mag88tRecordEngine::use_start_date(const std::string& yyyymmdd)
{
    const std::string text = trim(yyyymmdd);
    if (text.empty()) {
        noDate_ = true;
        return;
    }
    std::int32_t date = 0;
    // The order matters: the length and number checks come first, so the calendar and range checks
    // see only a parsed value.
    if (text.size() != 8 || !parse_int(text, date) || !valid_yyyymmdd(date) || date < 18000101 ||
        date > today_yyyymmdd())
        throw MyException("Error in user-entered date:" + text);
    file_.dateText = text;
    // Year and day of the year are kept beside the text because roll_date counts in them: 20240301
    // gives 2024 and 61.
    file_.year = date / 10000;
    file_.jday = day_of_year(date);
}

std::string Mag88tRecordEngine::prepare_line(const std::string& line) const
{
    // The repair depends on the source found by start_file, so that must have run for this file.
    return repair_source_line(file_.source, line);
}

// ------------------------------------------------------------ per record

bool Mag88tRecordEngine::convert(std::span<const std::string> fields, long lineNumber, std::string& outLine)
{
    // A separate record keeps outLine untouched when the line is dropped.
    Tm88tRay rec;
    if (!convert_record(fields, lineNumber, rec)) return false;
    outLine = join_m88t_line(rec);
    return true;
}

bool Mag88tRecordEngine::convert_record(std::span<const std::string> fields, long lineNumber, Tm88tRay& rec)
{
    start_mag88t_record(input_, rec);
    const std::vector<int>& kinds = layout_.options.fieldKinds;
    // Stops at the shorter of the two lists: surplus fields are ignored, and missing ones keep
    // what start_mag88t_record set.
    for (std::size_t i = 0; i < kinds.size() && i < fields.size(); ++i) {
        fieldLabel_ = i < layout_.options.fieldNames.size() ? layout_.options.fieldNames[i] : std::string();
        const Mag88tFieldResult r = decode_mag88t_field(kinds[i], fields[i], layout_.noValue, lineNumber, input_, rec);
        // Ids are taken only if the layout names a field as their source. This comes before tell,
        // so a message already carries the new survey id, and the id stays in force even if this
        // record is then dropped.
        if (r.surveyId && layout_.options.survidFieldType == idField) ids_.set_survey(*r.surveyId);
        if (r.lineId && layout_.options.lineidFieldType == idField) ids_.lineid = *r.lineId;
        tell(r);
        // A dropped record reaches neither roll_date nor the record count, so its time does not
        // affect the date.
        if (!r.keep) return false;
    }
    fieldLabel_.clear();
    finish_mag88t_record(input_, rec);
    // Written after the loop, since an id field may stand anywhere in the line.
    rec[m88tSURVEY_ID] = ids_.SURVID;
    rec[m88tLINEID] = ids_.lineid;
    if (!layoutHasDate_ && !noDate_) roll_date(rec);
    // Covers the first five kept records of each file. It runs before the components are derived,
    // so the given values are shown as they were before that step.
    if (debugMode_ && file_.dataRecords < 5) debug_lines(rec);
    ++file_.dataRecords;
    derive_mag88t_components(input_, rec);
    return true;
}

void Mag88tRecordEngine::tell(const Mag88tFieldResult& r)
{
    const std::string survey = r.ofSurvey ? ids_.SURVID + ": " : std::string();
    // Logged before the question, so the line is there even when the user cancels.
    if (!r.log.empty()) hooks_.log(survey + r.log);
    if (!r.question.empty() && !ok_to_go_on(MsgKind::Error, survey + r.question)) throw JobCancelled{};
}

void Mag88tRecordEngine::roll_date(Tm88tRay& rec)
{
    // Any time earlier than the previous record's counts as one midnight passed, while an equal
    // time stays on the same day. Records must therefore come in time order, and a gap of several
    // days advances the date by one at most.
    if (input_.file.t < file_.prevT && file_.year > 0) {
        // Past midnight: the next day, and past the year's last day the
        // first day of the next year.
        if (++file_.jday > days_in_year(file_.year)) {
            // Day 366 of 2024 becomes 367, which exceeds the year's length, so the date moves to
            // day 1 of 2025, 20250101.
            ++file_.year;
            file_.jday = 1;
        }
        int month = 0, day = 0;
        if (!julian_to_month_day(file_.year, file_.jday, month, day))
            throw MyException("Conversion to Julian Day from " + std::to_string(file_.year) +
                              std::to_string(file_.jday));
        const int date = file_.year * 10000 + month * 100 + day;
        // A date that has run out of range is only logged; the record still gets it.
        if (date < 18000101 || date > today_yyyymmdd())
            hooks_.log("Error in date:" + std::to_string(file_.year) + " " + std::to_string(file_.jday) + " -> " +
                       std::to_string(date));
        file_.dateText = mgd77t::date_text(date);
    }
    rec[m88tDATE] = file_.dateText;
    file_.prevT = input_.file.t;
}

void Mag88tRecordEngine::debug_lines(const Tm88tRay& rec)
{
    const Mag88tInputState& p = input_;
    // The texts in the record show which components are present; the calculations use the numbers
    // in input_.
    const bool x = !rec[m88tMAG_X_NRTH].empty(), y = !rec[m88tMAG_Y_EAST].empty(), z = !rec[m88tMAG_Z_VERT].empty();
    const bool h = !rec[m88tMAG_HORIZ].empty();
    auto line = [&](const char* what, const std::string& given, const std::string& calc) {
        hooks_.message(ids_.SURVID + " data-field vs. Calc " + what + ": " + (given.empty() ? "NIL" : given) + "  " +
                       calc + " ***DEBUG**");
    };
    if (x && y && z) line("TOTOBS", rec[m88tMAG_TOTOBS], mag88t_total_field_text(p.x, p.y, p.z));
    if (x && y) {
        line("HORIZ", rec[m88tMAG_HORIZ], mag88t_horizontal_text(p.x, p.y));
        line("DECLIN", rec[m88tMAG_DECLIN], mag88t_declination_text(p.x, p.y));
    }
    // Uses the horizontal field given in the record, not one worked out from x and y, so it needs
    // no x or y.
    if (h && z) line("INCLIN", rec[m88tMAG_INCLIN], mag88t_inclination_text(p.z, p.h));
}

}  // namespace marvik::columntools
