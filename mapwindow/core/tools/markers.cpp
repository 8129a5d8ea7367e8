/*
 * Checks the criteria for new markers and turns the marker list into text lines and back. Each
 * failing check throws a local Refusal, and a single catch shows its reason and reports failure.
 * The list side is tied together by the record number at the front of a line: one function writes
 * it there, another reads it back to find the entry to remove.
 */
#include "mapwindow/core/tools/markers.h"

#include "foundation/entry_text.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"

#include <algorithm>

namespace marvik {

namespace {

// A criterion that does not pass: its reason goes under "ADD MARKERS ERROR!".
struct Refusal {
    std::string text;
};

// Rethrows the parser's MyException as a Refusal, so a bad number leaves highlight_ok the same way
// as a failed check.
std::int32_t integer_edit(const std::string& text)
{
    try {
        return entry_to_int(text);
    } catch (const MyException& e) {
        throw Refusal{e.what()};
    }
}

std::int32_t hundredths_edit(const std::string& text)
{
    double d = 0;
    try {
        d = entry_to_double(text);
    } catch (const MyException& e) {
        throw Refusal{e.what()};
    }
    std::int32_t v = 0;
    // Scaling turns 12.34 into 1234; a result that does not convert is refused.
    if (!round_half_even(d * 100.0, v)) throw Refusal{"Value out of range: " + text};
    return v;
}

}  // namespace

bool marks_by_survey_id(TdataFormat f) { return f == dfA93 || f == dfA77 || f == dfDIG; }
bool marks_by_carto_code(TdataFormat f) { return f == dfA93 || f == dfB93 || f == dfDIG; }

bool highlight_ok(HighlightState& s, const HighlightEdits& e)
{
    // Criteria from an earlier OK must not survive. After a refusal, those that passed before the
    // failing one keep their flags until the next call, so the state counts only when the result
    // is true.
    s.markBySurvId = s.markByValue = s.markByCartoCode = s.markByRecNum = s.markEditedRecs = false;
    try {
        if (e.survIdOn) {
            std::string id = trim(e.survId);
            if (id.empty()) throw Refusal{"Blank Survey Id!"};
            s.markSurvId = id;
            s.markBySurvId = true;
        }
        if (e.valueOn) {
            std::int32_t lo = hundredths_edit(e.value1);
            std::int32_t hi = hundredths_edit(e.value2);
            if (lo > hi) throw Refusal{"Min Value is greater than Max Value!"};
            s.markMinValue = lo;
            s.markMaxValue = hi;
            s.markByValue = true;
        }
        if (e.codeOn) {
            std::int32_t code = 0;
            if (!parse_int(trim(e.code), code) || code < 2 || code > 988)
                throw Refusal{"Bad Carto-Code!\r\nCarto Code must be between 002 and 988"};
            s.markCartoCode = code;
            s.markByCartoCode = true;
        }
        if (e.recNumOn) {
            std::int32_t first = integer_edit(e.recNum1);
            // A blank second number selects the single record given first.
            std::int32_t last = trim(e.recNum2).empty() ? first : integer_edit(e.recNum2);
            if (first <= 0 || last <= 0) throw Refusal{"Zero or Negative Record Number!"};
            if (last < first) throw Refusal{"Start Record Number is greater than End Record Number!"};
            s.markStartRec = first;
            s.markEndRec = last;
            s.markByRecNum = true;
        }
        if (e.editedOn) s.markEditedRecs = true;
    } catch (const Refusal& r) {
        beep();
        error_box("ADD MARKERS ERROR!\r\n" + r.text);
        return false;
    }
    if (!(s.markBySurvId || s.markByValue || s.markByCartoCode || s.markByRecNum || s.markEditedRecs)) {
        plain_box("Please Choose at least one criteria (or Cancel)!");
        return false;
    }
    return true;
}

void highlight_request_clear(HighlightState& s)
{
    s.markerCount = -1;
    s.editedRecCount = 0;
}

bool marker_list_shows_code(TdataFormat f) { return f == dfA93 || f == dfB93; }

std::string marker_line(const TplottedRecord& r, TdataFormat format)
{
    // The record number takes the first nine columns, which remove_marker_line cuts out again;
    // change both widths together.
    std::string line = format_int(r.numread, 9) + ". " + r.survid + " " + format_fixed(r.lat / 1e6, 10, 6) + " " +
                       format_fixed(r.lon / 1e6, 11, 6) + " " + format_fixed(r.depth / 100.0, 9, 2);
    // type_ccode packs two values: 3007 splits into 3 and the remainder 7.
    if (marker_list_shows_code(format))
        line += " " + std::to_string(r.type_ccode / 1000) + " " + format_int(r.type_ccode % 1000, 0, 3);
    return line;
}

std::vector<std::string> marker_lines(const MarkerListState& s)
{
    std::vector<std::string> lines;
    // A count that is too high must not read past the end; an empty vector gives -1 and no pass.
    const int last = std::min<int>(s.markerListCount, static_cast<int>(s.markerList.size()) - 1);
    for (int i = 1; i <= last; ++i) lines.push_back(marker_line(s.markerList[i], s.markerListFormat));
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool remove_marker_line(MarkerListState& s, const std::string& line)
{
    std::int32_t numread = 0;
    if (!parse_int(trim(line.substr(0, 9)), numread)) return false;
    const int last = std::min<int>(s.markerListCount, static_cast<int>(s.markerList.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        if (s.markerList[i].numread == numread) {
            // The entry is zeroed, not erased, so indexes and markerListCount stay valid; the same
            // nonzero number then finds nothing unless a duplicate follows.
            s.markerList[i].numread = 0;
            ++s.removedCount;
            return true;
        }
    }
    return false;
}

}  // namespace marvik
