/*
 * Runs the conversion loop shared by the record engines: described lines are read, split into
 * fields, handed to the engine and written with CRLF. The engine's false return skips a record,
 * while exceptions end the run with lineNumber left for the caller to report. Also here are the
 * run's ids, the layout's date column check and the start date question.
 */
#include "programs/columntools/engine/record_engine.h"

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

void ConverterLayout::settle(int firstDateKind, int lastDateKind)
{
    DescribedLayout::settle();
    hasDateField = false;
    // Both ends of the range count as date kinds; one such column is enough to make a start date
    // needless.
    for (int k : options.fieldKinds)
        if (k >= firstDateKind && k <= lastDateKind) hasDateField = true;
}

std::string ask_start_date_text(const std::string& caption, const std::string& SURVID)
{
    std::string answer;
    if (!prompts().input_query(caption,
                               "Date not in data records for " + SURVID + CRLF + "Enter the Start Date for " + SURVID +
                                   " as YYYYMMDD" + CRLF,
                               answer))
        throw JobCancelled{};
    return answer;
}

FileCounts convert_records(RecordEngine& engine, const ConverterLayout& layout, LineReader& in, TempOutput& out,
                           long& lineNumber, Progress& progress, double from, double to)
{
    FileCounts counts;
    std::string line, record;
    std::vector<std::string> fields;
    lineNumber = 0;
    layout::DescribedLines lines(in, layout.options);
    lineNumber = static_cast<long>(lines.line_number());
    long lastStep = 0;
    for (;;) {
        bool have = false;
        try {
            have = lines.next(line);
        } catch (const MyException&) {
            // Brought up to date before rethrowing, so the caller's message names the line that
            // failed and not the one before it.
            lineNumber = static_cast<long>(lines.line_number());
            throw;
        }
        lineNumber = static_cast<long>(lines.line_number());
        if (!have) break;
        // True once per 1024 lines, at 1024, 2048 and so on; comparing the shifted values still
        // works if the number jumps past a multiple.
        if ((lineNumber >> 10) != lastStep) {
            lastStep = lineNumber >> 10;
            // Maps this file's share into the caller's span: halfway through a file with from 0.5
            // and to 1.0 gives 0.75.
            step_or_cancel(&progress, from + (to - from) * part_of(in.position(), in.size()));
        }
        // Fixed layouts cut by position, so their line is passed on unaltered.
        layout::split_fields(layout.fixed() ? line : engine.prepare_line(line), layout, fields);
        if (!engine.convert(fields, lineNumber, record)) {
            ++counts.skipped;
            continue;
        }
        record += CRLF;
        out.write(record);
        ++counts.records;
    }
    // The loop can also end on a failed read, which would otherwise pass for a complete file.
    if (in.failed()) throw MyException("Read error after line " + std::to_string(lineNumber));
    progress.step(to);
    return counts;
}

}  // namespace marvik::columntools
