/*
 * Copies a survey file record by record to its corrected output, whatever the format.
 * run_record_loop reads through a RecordFormat, merges in the added records, applies edits and
 * polygon deletions, and has the format write what is left. It walks job.added and job.edits with
 * cursors that only move forward, so both lists must be in ascending numread order; an edit that
 * stands too late in its list is passed over. The functions before it give the writers shared
 * texts and the test for a missing value.
 */
#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "programs/bathyra/engine/save/save_writers.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace marvik::bathyra {

bool SaveJob::no_value(const TplottedRecord& e, bool family) const
{
    if (e.depth == noDataInteger) return true;
    // In the MGD77 family the code says it: a value typed in hundredths may
    // be the very number that marks none (a depth of 9999.99 m).
    if (family) return e.type_ccode >= 9000 && e.type_ccode <= 9999;
    return e.noValue || e.depth == st.units.noValue;
}

std::string log_num(double v, int digits, int decimals) { return format_fixed_sig(v, digits, decimals); }

std::string quality_label(int code, bool old)
{
    switch (code) {
    case 1: return "1-Good";
    case 2: return "2-Fair";
    case 3: return "3-Poor";
    case 4: return "4-Bad";
    case 5: return "5-Suspected, by Contributor";
    case 6: return "6-Suspected, by Data Center";
    case 9: return "NIL-Unspecified";
    // Code 0 gives "Illegal Nav Code" when old is set, and plain "0" otherwise.
    default: return old ? "Illegal Nav Code" : std::to_string(code);
    }
}

std::string degrees_text(double deg, int width, bool keepPointZero)
{
    return tidy_number_str(format_fixed(deg, width, 6), true, !keepPointZero);
}

// Takes the edit cursor as the loop left it. With 100 records read, a leftover edit of record 101
// throws here.
void refuse_edits_past_the_end(const SaveJob& job, std::size_t next, std::int64_t count, const std::string& unit)
{
    while (next < job.edits.size() && job.edit(job.edits[next]).numread <= count) ++next;
    if (next == job.edits.size()) return;
    throw MyException("Edited " + unit + "# " + std::to_string(job.edit(job.edits[next]).numread) +
                      " is past the end of the file (" + std::to_string(count) + " " + unit + "s)." + CRLF +
                      "The file has changed since it was opened.");
}

void run_record_loop(SaveJob& job, RecordFormat& format)
{
    std::size_t ai = 0, ei = 0;
    std::int32_t out = 1;
    auto write_added = [&](std::int32_t idx) {
        format.write_added(job.newRec(idx), out);
        job.written.push_back(idx);
        job.writtenAt.push_back(out);
        ++out;
        ++job.n.recordsCreated;
    };
    job.in = 0;
    // Index 0 is a filler, so outputOf[n] is the output number of input record n, or 0 if it was
    // deleted.
    job.outputOf.assign(1, 0);
    while (true) {
        const std::int32_t in = job.in + 1;
        job.in = in;
        while (ai < job.added.size() && job.newRec(job.added[ai]).numread <= in) write_added(job.added[ai++]);
        // Added records numbered up to `in` are already out, so one numbered 5 stands before input
        // record 5.
        if (!format.read_next()) break;
        bool deleted = false;
        while (ei < job.edits.size() && job.edit(job.edits[ei]).numread < in) ++ei;
        while (ei < job.edits.size() && job.edit(job.edits[ei]).numread == in) {
            const TplottedRecord& e = job.edit(job.edits[ei++]);
            switch (format.apply_edit(e, out)) {
            case RecordFormat::Edit::Deleted:
                deleted = true;
                ++job.n.recordsDeleted;
                break;
            case RecordFormat::Edit::Changed: ++job.n.valuesEdited; break;
            case RecordFormat::Edit::Unchanged: break;
            }
        }
        std::int32_t lat = 0, lon = 0;
        // Edits come first, so a record moved by an edit is tested at its new position.
        if (!job.deletePolygons.empty() && format.position(lat, lon)) {
            for (const auto& poly : job.deletePolygons) {
                if (point_in_polygon(lat, lon, poly, false)) {
                    format.log_polygon_delete();
                    ++job.n.recordsDeleted;
                    deleted = true;
                    break;
                }
            }
        }
        job.outputOf.push_back(deleted ? 0 : out);
        if (!deleted) format.write_current(out++);
        if (in % saveProgressEvery == 0) step_or_cancel(job.progress, format.fraction());
    }
    // Records added past the end follow in the order of their numbers.
    while (ai < job.added.size()) write_added(job.added[ai++]);
    // The last pass counted a record that was not there: after 3 records job.in is 4 here.
    job.in -= 1;
    refuse_edits_past_the_end(job, ei, job.in, "Record");
    job.n.recordsOutput = out - 1;
}

}  // namespace marvik::bathyra
