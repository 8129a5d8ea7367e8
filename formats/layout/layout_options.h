// User-described column layouts: the options files (.opt77t for MGD77T
// layouts, .opt88t for MAG88T layouts) that the column converters save and
// load, and the splitting of one data line into the fields that layout
// names. The plotter reads files described this way, the column converters
// write and read the same options, so both live here and share one list of
// key names.
//
// An options file holds one "key=value" line per setting (both sides
// trimmed, keys compared exactly); "numFormatFields=n" is followed by n
// field lines "FIELD_KIND=start-end" in input order. The two kinds of file
// differ only in the catalogue their field kinds come from.
#pragma once

#include "formats/mgd77t/m77t_tables.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marvik::layout {

inline constexpr int delimitedInput = 1;
inline constexpr int fixedColumnInput = 2;

// The key names of an options file, in the order they are written.
namespace key {
inline constexpr const char* inputFormat = "inputFormat";
inline constexpr const char* survidType = "survid_Ftype";
inline constexpr const char* lineidType = "lineid_Ftype";
inline constexpr const char* skipLines = "numToSkip";
inline constexpr const char* commentChar = "charToSkip";
inline constexpr const char* noValue = "noValueStr";
inline constexpr const char* fieldCount = "numFormatFields";
}  // namespace key

// The field kinds a layout may name: the MGD77T catalogue by default, the
// converters to other formats pass their own.
using FieldCatalogue = std::span<const InputFieldKindInfo>;

struct LayoutOptions {
    int inputFormat = 0;                  // delimitedInput or fixedColumnInput; 0 none chosen yet
    int survidFieldType = 0;              // where the survey id comes from (the converters' numbering)
    int lineidFieldType = 0;              // where the line id comes from
    int skipLines = 0;                    // lines above the data
    std::string commentChar;              // first character of lines to skip; empty: none
    std::string noValue;                  // the no-value text as entered, quotes and all (see no_value_rule)
    std::vector<int> fieldKinds;          // kind number (input field catalogue) per field
    std::vector<std::string> fieldNames;  // the catalogue's label per field
    std::vector<std::string> columns;     // "start-end" per field (fixed columns only)

    bool empty() const { return fieldKinds.empty(); }
};

// Reads the lines of an options file. Raises MyException for a setting that
// must be a whole number and is not, and for a file that ends before all the
// field lines it announces. A field kind the catalogue does not know becomes
// a skip field in its place, so the fields after it keep their positions.
// The value of a setting is everything after the first "=", so a no-value
// text holding "=" reads back as it was written.
LayoutOptions parse_layout_options(std::span<const std::string> lines, FieldCatalogue catalogue = InputFieldCatalogue);
// The same for a file; raises MyException when it cannot be read.
LayoutOptions read_layout_options(const std::string& path, FieldCatalogue catalogue = InputFieldCatalogue);

// The lines of an options file for `o`, in the order the converters write
// them: the seven settings, then one field line per field, with its column
// range only for a fixed-column layout. Raises MyException for a field kind
// outside the catalogue.
std::vector<std::string> layout_options_lines(const LayoutOptions& o, FieldCatalogue catalogue = InputFieldCatalogue);
// Writes them to `path` (CR LF line ends), completely before an existing file
// goes; raises MyException with the reason when it cannot.
void write_layout_options(const std::string& path, const LayoutOptions& o,
                          FieldCatalogue catalogue = InputFieldCatalogue);

// Where a no-value text entered without quotes may stand in a field: at its
// start (the MGD77T converter and the plotter: 9999 blanks 99990 but not
// +99990) or anywhere in it (the MAG88T converter: both).
enum class PartialNoValue { Prefix, Anywhere };

// How a no-value text as entered is applied: in double quotes it matches a
// whole field only, without them it matches part of a field. A lone '"' is
// an empty text that matches whole fields. An empty text blanks nothing.
struct NoValueRule {
    std::string text;
    bool wholeField = false;

    // Whether the trimmed field `value` counts as no value.
    bool blanks(std::string_view value, PartialNoValue partial) const
    {
        if (text.empty()) return false;
        if (wholeField) return value == text;
        return partial == PartialNoValue::Prefix ? value.starts_with(text) : value.find(text) != std::string_view::npos;
    }
};
NoValueRule no_value_rule(const std::string& entered);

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
