// The text form of MGD77T and MAG88T data lines and of the TAB-separated
// header and inventory lines: splitting a line into its fields, joining
// fields into a line, title lines, and the one way every writer of the suite
// puts a number into a column.
#pragma once

#include "formats/mgd77t/m77t_tables.h"
#include "foundation/records.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace marvik {

// How a split line's fields come back: as they stand in the line (for a
// writer that carries the line over), or with the blanks around them
// removed (for the readers, which take the values).
enum class FieldText { AsWritten, Trimmed };

// Splits a line at every TAB into exactly fields.size() fields; missing
// fields at the end are empty, text after the last field's TAB is not read.
void split_tab_line(const std::string& line, std::span<std::string> fields, FieldText text = FieldText::AsWritten);
// The same split where the places of the line's TABs are known: `tabs` holds
// the offsets of its first TABs in order, every one of them when there are
// fewer than fields.size() (a reader that found them judging the line hands
// them on rather than have the line searched again).
void split_tab_line_at(std::string_view line, std::span<const std::uint32_t> tabs, std::span<std::string> fields,
                       FieldText text);
// The same two splits with the fields as views of the line, valid while the
// line is: a reader that only looks at the fields copies none of them.
void split_tab_line(std::string_view line, std::span<std::string_view> fields, FieldText text = FieldText::AsWritten);
void split_tab_line_at(std::string_view line, std::span<const std::uint32_t> tabs, std::span<std::string_view> fields,
                       FieldText text);
// Joins fields with TAB and drops every TAB at the end; no line end.
std::string join_tab_line(std::span<const std::string> fields);
// Joins every field with TAB, empty ones included, with no TAB after the
// last; no line end. MGD77T and MAG88T data lines are written this way:
// other tools read the missing columns of a trimmed line as zeros, not as
// absent values.
std::string join_record_line(std::span<const std::string> fields);
// The same line appended to `out` (a writer's line kept from record to record).
void append_record_line(std::string& out, std::span<const std::string> fields);
// A data line carried over as it stands, brought to `columns` fields: empty
// fields are added at its end, and empty fields beyond the last column
// dropped; its text is not touched.
std::string pad_record_line(std::string_view line, int columns);

inline void split_m77t_line(const std::string& line, Tm77tRay& rec, FieldText text = FieldText::AsWritten)
{
    split_tab_line(line, rec, text);
}
inline void split_m88t_line(const std::string& line, Tm88tRay& rec, FieldText text = FieldText::AsWritten)
{
    split_tab_line(line, rec, text);
}
inline std::string join_m77t_line(const Tm77tRay& rec) { return join_record_line(rec); }
inline std::string join_m88t_line(const Tm88tRay& rec) { return join_record_line(rec); }
inline std::string pad_m77t_line(std::string_view line) { return pad_record_line(line, mgd77tColumnCount); }
inline std::string pad_m88t_line(std::string_view line) { return pad_record_line(line, mag88tColumnCount); }

// A title line's first field, trimmed and upper-cased, is "SURVEY_ID".
bool is_title_line(std::string_view line);

// GMT and the data centres write an MGD77T or MAG88T data file with its
// header at the top: the header's title line ("SURVEY_ID", "FORMAT_77" or
// "FORMAT_88", ...), the header record, then the data's title line. A header
// title line is a title line whose second field is "FORMAT_77" or
// "FORMAT_88".
bool is_header_title_line(std::string_view line);

// A MAG88T data title line: a title line whose second field is "DATE" (an
// MGD77T title has TIMEZONE there), which tells the two forms apart when a
// file's name does not.
bool is_m88t_title_line(std::string_view line);

// Tells a reader of data lines which lines are no records: title lines, and
// a header's title line with the header record after it. Each line goes
// through `no_record` once, in order.
class DataLineKinds {
public:
    bool no_record(std::string_view line)
    {
        if (headerRecordNext_) {
            headerRecordNext_ = false;
            return true;
        }
        if (!is_title_line(line)) return false;
        headerRecordNext_ = is_header_title_line(line);
        return true;
    }
    // True after a header title line, while its record is still to come.
    bool header_record_next() const { return headerRecordNext_; }

private:
    bool headerRecordNext_ = false;
};

// The names of a table joined by TAB; no line end.
template <std::size_t N>
std::string title_line(const std::array<std::string_view, N>& names)
{
    std::string s;
    for (std::size_t i = 0; i < N; ++i) {
        if (i) s += '\t';
        s += names[i];
    }
    return s;
}
inline std::string m77t_title_line() { return title_line(Mgd77tColumnNames); }
inline std::string m88t_title_line() { return title_line(Mag88tColumnNames); }
inline std::string h77t_title_line() { return title_line(Mgd77HeaderFieldNames); }
inline std::string h88t_title_line() { return title_line(Mag88HeaderFieldNames); }

// The error a numeric field raises when its text is not a number; it names
// the text.
MyException not_a_number(std::string_view text);
MyException not_an_integer(std::string_view text);
// Strict number reading of a field's text (callers trim first).
double number_of(std::string_view text);
int integer_of(std::string_view text);

}  // namespace marvik
