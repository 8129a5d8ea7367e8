/*
 * Decodes one split input line into an MGD77T record, adds the run's survey and line ids where the
 * layout has no column for them, and joins it into an output line. In a layout without a date
 * column, each record's date comes from date_, which moves on a day when the time of day falls
 * back. start_file clears that state, so a start date has to be given after it, by ask_start_date
 * or use_start_date, and records must arrive in file order.
 */
#include "programs/columntools/engine/mgd77t_engine.h"

#include "foundation/dates.h"
#include "formats/layout/input_parser.h"
#include "formats/mgd77t/m77t_encode.h"
#include "formats/mgd77t/m77t_records.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"

namespace marvik::columntools {

bool start_date_in_range(int yyyymmdd)
{
    return valid_yyyymmdd(yyyymmdd) && yyyymmdd >= 18000101 && yyyymmdd <= today_yyyymmdd();
}

Mgd77tRecordEngine::Mgd77tRecordEngine(const ConverterLayout& layout, RunIds& ids, RunHooks& hooks)
    : layout_(layout), ids_(ids), hooks_(hooks)
{}

void Mgd77tRecordEngine::start_file(const std::string&, const std::string&)
{
    // Keeps the last file's date and time out of this one; with prevT_ at -1 a first time of 0 is
    // not taken for a midnight.
    date_ = -1;
    prevT_ = -1.0;
}

std::string Mgd77tRecordEngine::line_id_from_file_name(const std::string& path) const { return strip_extension(path); }

void Mgd77tRecordEngine::ask_start_date(const std::string&)
{
    // Left only with an accepted date, or by the JobCancelled that ask_start_date_text throws.
    for (;;) {
        const std::string answer = ask_start_date_text("Gravelo", ids_.SURVID);
        std::int32_t date = 0;
        // A month or day the calendar does not have would be written into
        // every record and advanced from there: asked again, like a date out
        // of range or one that is no number (2023-05-01).
        if (parse_int(trim(answer), date) && start_date_in_range(date)) {
            date_ = date;
            return;
        }
        error_box("Bad Date Added. Must be YYYYMMDD format", "Gravelo");
    }
}

void Mgd77tRecordEngine::use_start_date(const std::string& yyyymmdd)
{
    const std::string text = trim(yyyymmdd);
    // A blank text is accepted as no date: the records then get an empty date column, whereas a
    // bad date throws.
    if (text.empty()) {
        date_ = -1;
        return;
    }
    std::int32_t date = 0;
    if (!parse_int(text, date) || !start_date_in_range(date))
        throw MyException("Bad Date Added. Must be YYYYMMDD format");
    date_ = date;
}

void Mgd77tRecordEngine::convert_record(std::span<const std::string> fields, Tm77tRay& rec)
{
    for (std::string& c : rec) c.clear();
    const layout::LayoutOptions& o = layout_.options;
    const std::string dateError = parse_input_line_to_rec(fields, o.fieldKinds, o.fieldNames, rec,
                                                          layout_.noValue.wholeField, layout_.noValue.text);
    // A decoding error is only logged; the record is still written, as convert returns true for
    // each line.
    if (!dateError.empty()) hooks_.log(trim(dateError));
    if (o.survidFieldType != idField) rec[m77tSURVEY_ID] = ids_.SURVID;
    if (o.lineidFieldType != idField) rec[m77tLINEID] = ids_.lineid;
    if (layout_.hasDateField) return;
    const std::string time = trim(rec[m77tTIME]);
    // prevT_ stays as it was, so a midnight passed during a gap in the times is noticed at the
    // next record that has one.
    if (time.empty()) {
        rec[m77tDATE].clear();
        return;
    }
    const double t = number_of(time);
    // With date_ 20231231, a time of 2359 followed by 1 gives 20240101; equal times stay on the
    // same day.
    if (t < prevT_ && date_ > 0) date_ = next_day_yyyymmdd(date_);
    rec[m77tDATE] = date_ > 0 ? mgd77t::date_text(date_) : std::string();
    prevT_ = t;
}

bool Mgd77tRecordEngine::convert(std::span<const std::string> fields, long, std::string& outLine)
{
    Tm77tRay rec;
    convert_record(fields, rec);
    outLine = join_m77t_line(rec);
    return true;
}

}  // namespace marvik::columntools
