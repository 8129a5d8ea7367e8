// User-described column layouts: the options file (.opt77t) that the column
// converter saves, and the splitting of one data line into the fields that
// layout names. The plotter reads files described this way, the column
// converters write and read the same options, so both live here.
//
// An options file holds one "key=value" line per setting (both sides
// trimmed, keys compared exactly); "numFormatFields=n" is followed by n
// field lines "FIELD_KIND=start-end" in input order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marvik::layout {

inline constexpr int delimitedInput = 1;
inline constexpr int fixedColumnInput = 2;

struct LayoutOptions {
    int inputFormat = 0;             // delimitedInput or fixedColumnInput
    int survidFieldType = 0;
    int lineidFieldType = 0;
    int skipLines = 0;               // lines above the data
    std::string commentChar;         // first character of lines to skip; empty: none
    std::string noValue;             // the no-value text of the fields
    std::vector<int> fieldKinds;     // kind number (input field catalogue) per field
    std::vector<std::string> fieldNames;  // the catalogue's label per field
    std::vector<std::string> columns;     // "start-end" per field (fixed columns only)

    bool empty() const { return fieldKinds.empty(); }
};

// Reads the lines of an options file. Raises MyException for a setting that
// must be a whole number and is not, and for a file that ends before all the
// field lines it announces. A field kind the catalogue does not know becomes
// a skip field in its place, so the fields after it keep their positions.
LayoutOptions parse_layout_options(std::span<const std::string> lines);
// The same for a file; raises MyException when it cannot be read.
LayoutOptions read_layout_options(const std::string& path);

// One field of a fixed-column layout: first column (1-based) and width.
struct ColumnRange {
    int start = 1;
    int width = 0;
};
// Checks and converts the "start-end" texts of a fixed-column layout;
// raises MyException with the message of the first one that is wrong.
std::vector<ColumnRange> column_ranges(const LayoutOptions& layout);

// Delimiter kinds of a delimited layout, as the line splitters number them.
enum class Delimiter { Blank = 1, Tab = 2, Comma = 3 };
// A TAB if the line holds one, else a comma if it holds one, else a blank.
Delimiter sniff_delimiter(std::string_view line);

// Splits one line into `fields` (one per layout field): by column ranges
// (a field past the end of the line is empty) or at the delimiter (a run of
// blanks counts as one separator).
void split_fixed(std::string_view line, std::span<const ColumnRange> ranges, std::span<std::string> fields);
void split_at(const std::string& line, Delimiter d, std::span<std::string> fields);

}  // namespace marvik::layout
