/*
 * Splits TAB-separated lines into fields, joins or pads fields into lines, recognises title lines
 * and reads numbers strictly. The public split overloads differ in whether the fields are copied
 * strings or views, and in whether the TAB positions are already known; they end in one of two
 * templates that fill the caller's span from the left and clear what the line does not reach. The
 * title tests share one allocation-free field comparison. The number readers throw where the
 * parser refuses the text.
 */
#include "formats/mgd77t/m77t_records.h"

#include "foundation/numtext.h"
#include "foundation/strings.h"

namespace marvik {

namespace {

// Field text into the storage the string already has, or as a view.
void put_field(std::string& field, std::string_view f, bool trimmed)
{
    // Trimming takes every byte up to the blank, so a carriage return or other control character
    // goes too; the unsigned cast keeps bytes of 128 and above from counting as negative and being
    // cut.
    if (trimmed) {
        while (!f.empty() && static_cast<unsigned char>(f.front()) <= ' ') f.remove_prefix(1);
        while (!f.empty() && static_cast<unsigned char>(f.back()) <= ' ') f.remove_suffix(1);
    }
    field.assign(f);
}
void put_field(std::string_view& field, std::string_view f, bool trimmed)
{
    if (trimmed) {
        while (!f.empty() && static_cast<unsigned char>(f.front()) <= ' ') f.remove_prefix(1);
        while (!f.empty() && static_cast<unsigned char>(f.back()) <= ' ') f.remove_suffix(1);
    }
    field = f;
}

void clear_field(std::string& field) { field.clear(); }
void clear_field(std::string_view& field) { field = std::string_view(); }

// Every data line of every read passes here: one pass over the line, the
// fields taken where they stand and assigned into the storage they already
// have (or viewed where they stand).
template <typename Field>
void split_fields(std::string_view line, std::span<Field> fields, FieldText text)
{
    const char* const data = line.data();
    const std::size_t n = line.size();
    const bool trimmed = text == FieldText::Trimmed;
    std::size_t start = 0, i = 0;
    while (i < fields.size()) {
        std::size_t end = start;
        while (end < n && data[end] != '\t') ++end;
        put_field(fields[i++], std::string_view(data + start, end - start), trimmed);
        // The last field ends at the line's end, not at a TAB: "a\tb" into three fields gives "a",
        // "b" and, from the loop below, an empty one.
        if (end == n) break;
        start = end + 1;
    }
    // A caller may reuse its fields from record to record; without this a short line would keep
    // the previous record's values.
    for (; i < fields.size(); ++i) clear_field(fields[i]);
}

template <typename Field>
void split_fields_at(std::string_view line, std::span<const std::uint32_t> tabs, std::span<Field> fields,
                     FieldText text)
{
    const bool trimmed = text == FieldText::Trimmed;
    std::size_t start = 0, i = 0;
    while (i < fields.size()) {
        const bool tab = i < tabs.size();
        // Once the known TABs run out, the field takes the rest of the line, so for "a\tb\tc" a
        // list holding only offset 1 would give "a" and "b\tc".
        const std::size_t end = tab ? tabs[i] : line.size();
        put_field(fields[i++], line.substr(start, end - start), trimmed);
        if (!tab) break;
        start = end + 1;
    }
    for (; i < fields.size(); ++i) clear_field(fields[i]);
}

}  // namespace

void split_tab_line(const std::string& line, std::span<std::string> fields, FieldText text)
{
    split_fields(line, fields, text);
}
void split_tab_line(std::string_view line, std::span<std::string_view> fields, FieldText text)
{
    split_fields(line, fields, text);
}
void split_tab_line_at(std::string_view line, std::span<const std::uint32_t> tabs, std::span<std::string> fields,
                       FieldText text)
{
    split_fields_at(line, tabs, fields, text);
}
void split_tab_line_at(std::string_view line, std::span<const std::uint32_t> tabs, std::span<std::string_view> fields,
                       FieldText text)
{
    split_fields_at(line, tabs, fields, text);
}

std::string join_tab_line(std::span<const std::string> fields) { return join_delimited(fields, "\t", true, false); }

std::string join_record_line(std::span<const std::string> fields)
{
    std::string out;
    append_record_line(out, fields);
    return out;
}

void append_record_line(std::string& out, std::span<const std::string> fields)
{
    // One extra character per field covers the TABs between them and leaves one spare.
    std::size_t size = out.size() + fields.size();
    for (const std::string& f : fields) size += f.size();
    out.reserve(size);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += '\t';
        out += fields[i];
    }
}

std::string pad_record_line(std::string_view line, int columns)
{
    std::string out(line);
    int count = 1;
    for (char c : out)
        if (c == '\t') ++count;
    // Only trailing TABs go: with three columns "a\tb\tc\t\t" becomes "a\tb\tc", but "a\tb\tc\td"
    // keeps its fourth field.
    for (; count > columns && !out.empty() && out.back() == '\t'; --count) out.pop_back();
    for (; count < columns; ++count) out += '\t';
    return out;
}

namespace {

// The TAB field `field` (from 0), blanks around it trimmed, is `upper` in
// any letter case. Every data line passes here, so it allocates nothing.
bool field_is(std::string_view line, int field, std::string_view upper)
{
    std::size_t start = 0;
    for (int i = 0; i < field; ++i) {
        start = line.find('\t', start);
        if (start == std::string_view::npos) return false;
        ++start;
    }
    // For the last field the inner find returns npos, and substr cuts the huge length down to the
    // line's end.
    std::string_view f = line.substr(start, line.find('\t', start) - start);
    while (!f.empty() && static_cast<unsigned char>(f.front()) <= ' ') f.remove_prefix(1);
    while (!f.empty() && static_cast<unsigned char>(f.back()) <= ' ') f.remove_suffix(1);
    if (f.size() != upper.size()) return false;
    for (std::size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        // Only ASCII letters are folded, whatever the locale, so `upper` must already be in
        // capitals.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

}  // namespace

bool is_title_line(std::string_view line) { return field_is(line, 0, "SURVEY_ID"); }

bool is_header_title_line(std::string_view line)
{
    return is_title_line(line) && (field_is(line, 1, "FORMAT_77") || field_is(line, 1, "FORMAT_88"));
}

bool is_m88t_title_line(std::string_view line) { return is_title_line(line) && field_is(line, 1, "DATE"); }

// Builds the exception without throwing it; the caller throws.
MyException not_a_number(std::string_view text)
{
    return MyException("'" + std::string(text) + "' is not a valid floating point value");
}

MyException not_an_integer(std::string_view text)
{
    return MyException("'" + std::string(text) + "' is not a valid integer value");
}

double number_of(std::string_view text)
{
    double v = 0.0;
    if (!parse_double(text, v)) throw not_a_number(text);
    return v;
}

int integer_of(std::string_view text)
{
    std::int32_t v = 0;
    if (!parse_int(text, v)) throw not_an_integer(text);
    return v;
}

}  // namespace marvik
