// Reading a data file of a user-described layout (the layout of an options
// file, layout_options.h): the header lines above the data, comment lines,
// empty lines, the delimiter, the fields of a data line and the no-value
// rule. The plotter and the column converters read such files through this
// one reader, so the same file and options give the same fields everywhere;
// only the conversion of the fields differs (input_parser.h for MGD77T
// records, the MAG88T converter's own kinds).
#pragma once

#include "formats/layout/layout_options.h"
#include "formats/common/record_stream.h"
#include "foundation/textio.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::layout {

// A layout ready for reading: the options and what is worked out from them.
struct DescribedLayout {
    LayoutOptions options;
    Delimiter delimiter = Delimiter::Tab;  // delimited layouts
    NoValueRule noValue;                   // from options.noValue
    std::vector<ColumnRange> ranges;       // fixed-column layouts

    bool fixed() const { return options.inputFormat == fixedColumnInput; }
    std::size_t field_count() const { return options.fieldKinds.size(); }
    // Works out the no-value rule and the column ranges from the options;
    // raises MyException with the message of a wrong column range.
    void settle();
};

// Whether `line` is a comment line of the layout (begins with its comment character).
bool is_comment(std::string_view line, const LayoutOptions& options);

// The first data line of a file: after the header lines and any comment
// lines; empty when there is none. Raises MyException when the file cannot
// be opened.
std::string first_data_line(const std::string& path, const LayoutOptions& options);

// The delimiter of a delimited file, as its first data line shows it (TAB,
// else comma, else blank); `fallback` when that line holds none of them.
Delimiter file_delimiter(const std::string& path, const LayoutOptions& options, Delimiter fallback);

// Splits one data line into the layout's fields (`fields` gets one per
// field): by column ranges, the fields as they stand, or at the delimiter,
// every field trimmed, as a blank or TAB next to a delimiter belongs to no
// value (a time HHMMSS read by character positions would shift otherwise).
// A field past the end of the line is empty; text after the last field is
// not read.
void split_fields(const std::string& line, const DescribedLayout& layout, std::vector<std::string>& fields);

// The data lines of an open file, read through `in` from its top: the
// header lines are passed over on construction, comment lines anywhere.
// Empty and all-blank lines follow the rule of every text record stream
// (formats::BlankLines): passed over at the end of the file, and a data
// line after one is refused ("empty line before this record").
class DescribedLines {
public:
    DescribedLines(LineReader& in, const LayoutOptions& options);

    // The next data line; false at the end of the file or at a read error
    // (the reader's failed() tells). Raises formats::LineRefused for a data
    // line after an empty line (counted as the record it is).
    bool next(std::string& line);
    // Every line read so far, header and comment lines included: the line
    // number of the last data line.
    std::uint64_t line_number() const { return in_->line_number(); }
    // Data lines read so far, the refused one included.
    std::int32_t record_number() const { return records_; }

private:
    LineReader* in_;
    const LayoutOptions* options_;
    formats::BlankLines blanks_;
    std::int32_t records_ = 0;
};

}  // namespace marvik::layout
