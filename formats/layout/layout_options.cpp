/*
 * Reads and writes the options file that describes an input layout, and applies such a layout to
 * text lines. Parsing turns "key=value" lines into LayoutOptions, and layout_options_lines
 * produces the same form again, with the field count directly before the field lines in both
 * directions. For fixed columns, column_ranges converts the stored "start-end" texts once, and
 * split_fixed then cuts each line with them; delimited lines go through split_at, for which
 * sniff_delimiter can pick the delimiter.
 */
#include "formats/layout/layout_options.h"

#include "formats/mgd77t/m77t_tables.h"
#include "foundation/numtext.h"
#include "foundation/records.h"
#include "foundation/strings.h"
#include "foundation/textio.h"

namespace marvik::layout {

namespace {

// The key and the value of one "key=value" line, both trimmed; a line
// without "=" is all key.
void split_setting(const std::string& line, std::string& key, std::string& value)
{
    // Only the first "=" separates, so a value may contain further ones. Without any, eq is npos
    // and the substr below takes the whole line as key.
    const std::size_t eq = line.find('=');
    key = trim(std::string_view(line).substr(0, eq));
    value = eq == std::string::npos ? std::string() : trim(std::string_view(line).substr(eq + 1));
}

int kind_of_key(FieldCatalogue catalogue, const std::string& name)
{
    // The position in the catalogue is the kind number, so the catalogue's order must agree with
    // the kind enumeration.
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].key == name) return static_cast<int>(i);
    return -1;
}

int whole_number(const std::string& key, const std::string& value)
{
    std::int32_t v = 0;
    // Negative numbers are refused along with text, so the counts and types taken from the file
    // are zero or more.
    if (!parse_int(value, v) || v < 0)
        throw MyException("ERROR in Options File: " + key + " must be a whole number, not '" + value + "'");
    return v;
}

}  // namespace

LayoutOptions parse_layout_options(std::span<const std::string> lines, FieldCatalogue catalogue)
{
    LayoutOptions o;
    std::string key, value;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        split_setting(lines[i], key, value);
        // The local string `key` does not get in the way of the namespace `key`: a name before ::
        // is looked up among namespaces and types only.
        if (key == key::inputFormat) {
            o.inputFormat = whole_number(key, value);
        } else if (key == key::survidType) {
            o.survidFieldType = whole_number(key, value);
        } else if (key == key::lineidType) {
            o.lineidFieldType = whole_number(key, value);
        } else if (key == key::skipLines) {
            o.skipLines = whole_number(key, value);
        } else if (key == key::commentChar) {
            o.commentChar = value.substr(0, 1);
        } else if (key == key::noValue) {
            o.noValue = value;
        } else if (key == key::fieldCount) {
            const int count = whole_number(key, value);
            // A second count line in the same file starts the field lists afresh instead of adding
            // to the first.
            o.fieldKinds.clear();
            o.fieldNames.clear();
            o.columns.clear();
            for (int n = 0; n < count; ++n) {
                // Moves the outer loop's own index, so the field lines are consumed here and are
                // not read again as settings.
                if (++i >= lines.size())
                    throw MyException("ERROR in Options File: numFormatFields announces " + std::to_string(count) +
                                      " fields, but the file holds only " + std::to_string(n) + " field lines");
                std::string name, columns;
                split_setting(lines[i], name, columns);
                // A kind this program does not know keeps its place as a field
                // that is skipped, so every later field still gets its own column.
                const int kind = std::max(kind_of_key(catalogue, name), static_cast<int>(ifSKIP_FIELD));
                o.fieldKinds.push_back(kind);
                o.fieldNames.emplace_back(catalogue[static_cast<std::size_t>(kind)].label);
                o.columns.push_back(columns);
            }
        }
        // Other keys belong to the converter that wrote the file.
    }
    return o;
}

LayoutOptions read_layout_options(const std::string& path, FieldCatalogue catalogue)
{
    std::vector<std::string> lines;
    if (!read_lines(path, lines)) throw MyException("Unable to read Options File: " + path);
    return parse_layout_options(lines, catalogue);
}

std::vector<std::string> layout_options_lines(const LayoutOptions& o, FieldCatalogue catalogue)
{
    auto setting = [](const char* k, const std::string& v) { return std::string(k) + "=" + v; };
    // The field count has to stay last in this list, because parse_layout_options takes the lines
    // right after it as the field lines.
    std::vector<std::string> lines{
        setting(key::inputFormat, std::to_string(o.inputFormat)),
        setting(key::survidType, std::to_string(o.survidFieldType)),
        setting(key::lineidType, std::to_string(o.lineidFieldType)),
        setting(key::skipLines, std::to_string(o.skipLines)),
        setting(key::commentChar, o.commentChar.substr(0, 1)),
        setting(key::noValue, o.noValue),
        setting(key::fieldCount, std::to_string(o.fieldKinds.size())),
    };
    for (std::size_t i = 0; i < o.fieldKinds.size(); ++i) {
        const int kind = o.fieldKinds[i];
        if (kind < 0 || static_cast<std::size_t>(kind) >= catalogue.size())
            throw MyException("Program Error: field kind " + std::to_string(kind) + " is not in the catalogue");
        std::string line = std::string(catalogue[static_cast<std::size_t>(kind)].key) + "=";
        // Column numbers are written for fixed-column layouts only; for other formats the line
        // ends after "=", which reads back as an empty column text.
        if (o.inputFormat == fixedColumnInput && i < o.columns.size()) line += trim(o.columns[i]);
        lines.push_back(std::move(line));
    }
    return lines;
}

void write_layout_options(const std::string& path, const LayoutOptions& o, FieldCatalogue catalogue)
{
    std::string why;
    if (!write_file_replacing(path, join_crlf(layout_options_lines(o, catalogue)), &why))
        throw MyException("Unable to write Options File: " + why);
}

NoValueRule no_value_rule(const std::string& entered)
{
    NoValueRule r;
    r.text = trim(entered);
    // Quotes around the text ask for a match of the whole field and are then removed: "999" in
    // quotes gives the text 999 with wholeField set.
    if (!r.text.empty() && r.text.front() == '"' && r.text.back() == '"') {
        r.wholeField = true;
        // A lone quote mark is both first and last character; without the size test, size() - 2
        // would wrap round to a huge unsigned length.
        r.text = r.text.size() >= 2 ? r.text.substr(1, r.text.size() - 2) : std::string();
    }
    return r;
}

std::vector<ColumnRange> column_ranges(const LayoutOptions& layout)
{
    std::vector<ColumnRange> out;
    out.reserve(layout.fieldKinds.size());
    for (std::size_t i = 0; i < layout.fieldKinds.size(); ++i) {
        // A field without a column entry gets an empty text and so ends in the missing dash error
        // below.
        const std::string text = i < layout.columns.size() ? trim(layout.columns[i]) : std::string();
        const std::size_t dash = text.find('-');
        if (dash == std::string::npos) throw MyException("Missing dash in Field Column Numbers (start-end)");
        std::int32_t start = 0, end = 0;
        if (!parse_int(trim(std::string_view(text).substr(0, dash)), start) || start < 1)
            throw MyException("Error in Field Column numbers (start-end)");
        // Start and end are both included, so "5-5" is a valid field of one character; an end
        // before the start is refused.
        if (!parse_int(trim(std::string_view(text).substr(dash + 1)), end) || end < start)
            throw MyException("Error in Field Column Numbers (start-end)");
        // "11-18" becomes start 11 and width 8. The start stays 1-based here, and split_fixed
        // takes off the one.
        out.push_back(ColumnRange{start, end - start + 1});
    }
    return out;
}

Delimiter sniff_delimiter(std::string_view line)
{
    // The order matters: a tab decides even when the line also has commas, and blanks are the
    // answer only when neither occurs.
    if (line.find('\t') != std::string_view::npos) return Delimiter::Tab;
    if (line.find(',') != std::string_view::npos) return Delimiter::Comma;
    return Delimiter::Blank;
}

void split_fixed(std::string_view line, std::span<const ColumnRange> ranges, std::span<std::string> fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i >= ranges.size()) {
            // Fields without a range or beyond the end of the line are cleared, so a reused buffer
            // does not keep text from the line before.
            fields[i].clear();
            continue;
        }
        // A range that runs past the end gives the characters there are: columns 11-18 of a
        // 12-character line give two.
        const std::size_t start = static_cast<std::size_t>(ranges[i].start - 1);
        if (start >= line.size()) fields[i].clear();
        else
            fields[i].assign(line.substr(start, static_cast<std::size_t>(ranges[i].width)));
    }
}

void split_at(const std::string& line, Delimiter d, std::span<std::string> fields)
{
    static const std::string blank = " ", tab = "\t", comma = ",";
    const std::string& delim = d == Delimiter::Tab ? tab : d == Delimiter::Comma ? comma : blank;
    split_delimited(line, fields, delim, false);
}

}  // namespace marvik::layout
