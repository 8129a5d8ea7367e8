/*
 * Turns an input file into output records line by line: each line is split into fields and handed
 * to the RecordEngine, and the text it returns goes to the temporary output.
 * ConverterLayout::settle() has to run first, because splitting a fixed layout relies on the
 * column ranges it computes. Cancelling, at the start date question or during conversion, leaves
 * by the RunCancelled exception and not by a return value.
 */
#include "programs/columntools/record_engine.h"

#include "foundation/prompts.h"
#include "foundation/records.h"
#include "foundation/strings.h"
#include "foundation/temp_output.h"
#include "foundation/textio.h"

namespace marvik::columntools {

void RunIds::set_survey(const std::string& id)
{
    survid = lower_ascii(id);
    SURVID = upper_ascii(id);
}

// Both bounds are included: with the MAG88T bounds 3 and 11, a layout holding YEAR (5) sets
// hasDateField, one with only TIME_HHMM (12) does not. A repeated call starts afresh from options.
void ConverterLayout::settle(int firstDateKind, int lastDateKind)
{
    noValue = layout::no_value_rule(options.noValue);
    ranges.clear();
    if (fixed()) ranges = layout::column_ranges(options);
    hasDateField = false;
    for (int k : options.fieldKinds)
        if (k >= firstDateKind && k <= lastDateKind) hasDateField = true;
}

namespace {

bool is_comment(const std::string& line, const ConverterLayout& layout)
{
    const std::string& c = layout.options.commentChar;
    return !c.empty() && !line.empty() && line[0] == c[0];
}

}  // namespace

std::string ask_start_date_text(const std::string& caption, const std::string& SURVID)
{
    std::string answer;
    if (!prompts().input_query(caption,
                               "Date not in data records for " + SURVID + CRLF + "Enter the Start Date for " + SURVID +
                                   " as YYYYMMDD" + CRLF,
                               answer))
        throw RunCancelled{};
    return answer;
}

std::string first_data_line(const std::string& path, const ConverterLayout& layout)
{
    LineReader in;
    if (!in.open(path)) throw MyException("Cannot open file " + path);
    std::string line;
    for (int i = 0; i < layout.options.skipLines; ++i)
        if (!in.next(line)) return {};
    while (in.next(line))
        if (!is_comment(line, layout)) return line;
    return {};
}

void split_fields(const std::string& line, const ConverterLayout& layout, std::vector<std::string>& fields)
{
    fields.resize(layout.field_count());
    if (layout.fixed()) {
        layout::split_fixed(line, layout.ranges, fields);
        return;
    }
    layout::split_at(line, layout.delimiter, fields);
    for (std::string& f : fields) f = trim(f);
}

FileCounts convert_records(RecordEngine& engine, const ConverterLayout& layout, LineReader& in, TempOutput& out,
                           long& lineNumber, Progress& progress, double from, double to)
{
    FileCounts counts;
    std::string line, record;
    std::vector<std::string> fields;
    // The counter belongs to the caller, so it still names the line reached when an exception
    // leaves the function; skipped lines count too, to match the file's own numbering.
    lineNumber = 0;
    for (int i = 0; i < layout.options.skipLines && in.next(line); ++i) ++lineNumber;
    const double size = in.size() ? static_cast<double>(in.size()) : 1.0;
    while (in.next(line)) {
        ++lineNumber;
        // Asked once in 1024 lines. With from 0.2 and to 0.6, a file half read reports 0.4.
        if ((lineNumber & 1023) == 0 && !progress.step(from + (to - from) * static_cast<double>(in.position()) / size))
            throw RunCancelled{};
        // Comment lines may stand anywhere; an empty line holds no record.
        if (is_comment(line, layout) || trim(line).empty()) continue;
        split_fields(layout.fixed() ? line : engine.prepare_line(line), layout, fields);
        if (!engine.convert(fields, lineNumber, record)) {
            ++counts.skipped;
            continue;
        }
        record += CRLF;
        out.write(record);
        ++counts.records;
    }
    // next() returns false for a read error as well as at the end, so without this test a broken
    // read would pass for a complete file.
    if (in.failed()) throw MyException("Read error after line " + std::to_string(lineNumber));
    progress.step(to);
    return counts;
}

}  // namespace marvik::columntools
