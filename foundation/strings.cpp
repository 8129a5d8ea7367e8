/*
 * Handles text byte by byte, changing case for ASCII letters only. The trimming, case and
 * comparison functions rest on three small character helpers, and the field and number routines
 * build on those. Results usually come back as new strings, but replace_char and is_all_char
 * change their argument, and the span-based functions write into storage whose size the caller has
 * chosen. A field past the end of a line is empty, while an unknown delimiter kind, a non-numeric
 * value or an oversized text raises MyException.
 */
#include "foundation/strings.h"

#include "foundation/numtext.h"
#include "foundation/records.h"

namespace marvik {

namespace {
// Without the cast, bytes from 128 up would be negative where char is signed and would be trimmed
// as blanks.
bool is_space(char c) { return static_cast<unsigned char>(c) <= 32; }
char up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char low(char c) { return ascii_lower(c); }
}  // namespace

std::string_view trimmed_view(std::string_view s)
{
    // For an all-blank text the first loop ends with b == e, so the second does not run and the
    // view is empty.
    std::size_t b = 0, e = s.size();
    while (b < e && is_space(s[b])) ++b;
    while (e > b && is_space(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string trim(std::string_view s) { return std::string(trimmed_view(s)); }

std::string trim_left(std::string_view s)
{
    std::size_t b = 0;
    while (b < s.size() && is_space(s[b])) ++b;
    return std::string(s.substr(b));
}

std::string trim_right(std::string_view s)
{
    std::size_t e = s.size();
    while (e > 0 && is_space(s[e - 1])) --e;
    return std::string(s.substr(0, e));
}

std::string upper_ascii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = up(c);
    return out;
}

std::string lower_ascii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = low(c);
    return out;
}

bool same_text(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (up(a[i]) != up(b[i])) return false;
    return true;
}

bool starts_with_text(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && same_text(s.substr(0, prefix.size()), prefix);
}

bool ends_with_text(std::string_view s, std::string_view suffix)
{
    // The size test guards the subtraction, which would wrap around for a suffix longer than the
    // text.
    return s.size() >= suffix.size() && same_text(s.substr(s.size() - suffix.size()), suffix);
}

void split_delimited(const std::string& s, std::span<std::string> fields, const std::string& delim, bool trim_fields)
{
    const bool blank = delim == " ";
    std::string rest = blank ? trim(s) : s;
    bool exhausted = false;
    for (std::string& field : fields) {
        if (exhausted) {
            field.clear();
            continue;
        }
        // An empty delimiter would match at position 0 without end, so it counts as not found and
        // the first element takes the whole text.
        std::size_t at = delim.empty() ? std::string::npos : rest.find(delim);
        if (at == std::string::npos) {
            field = trim_fields ? trim(rest) : rest;
            rest.clear();
            exhausted = true;  // every later element is empty
            continue;
        }
        if (blank) {
            // A run of blanks is one separator: the field keeps all but the
            // last blank of the run.
            while (at + 1 < rest.size() && rest[at + 1] == ' ') ++at;
        }
        field = rest.substr(0, at);
        if (trim_fields) field = trim(field);
        rest.erase(0, at + delim.size());
    }
}

std::string join_delimited(std::span<const std::string> fields, const std::string& delim, bool strip_trailing,
                           bool trim_fields)
{
    // An empty `delim` means TAB.
    const char d = delim.empty() ? '\t' : delim[0];
    std::string out;
    for (const std::string& f : fields) {
        out += trim_fields ? trim(f) : f;
        out += d;
    }
    // Empty fields at the end go along with their delimiters: "a", "", "" joined by commas is
    // "a,,," and comes back as "a".
    if (strip_trailing)
        while (!out.empty() && out.back() == d) out.pop_back();
    return out;
}

std::string get_nth_tab_field(const std::string& s, int n, bool trim_field)
{
    std::size_t pos = 0;
    // Skips n - 1 TABs; for n of 1 or less nothing is skipped and the first field is the answer.
    for (int i = 1; i < n; ++i) {
        std::size_t tab = s.find('\t', pos);
        if (tab == std::string::npos) return {};
        pos = tab + 1;
    }
    std::size_t end = s.find('\t', pos);
    // When the line ends in a TAB, pos can equal s.size(), which substr accepts and answers with
    // an empty text.
    std::string field = s.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    return trim_field ? trim(field) : field;
}

std::string get_nth_val_delim(const std::string& s, int n, int delimkind, bool trim_field)
{
    char d = 0;
    switch (delimkind) {
    case 1: d = ' '; break;
    case 2: d = '\t'; break;
    case 3: d = ','; break;
    case 5: d = '='; break;
    default: throw MyException(std::string("ERROR in function get_nth_val_delim.") + CRLF + "Illegal delimiter!");
    }
    std::size_t pos = 0;
    for (int i = 1; i < n; ++i) {
        std::size_t at = s.find(d, pos);
        if (at == std::string::npos) return {};
        pos = at + 1;
        // The line is not trimmed first, so a leading blank ends an empty first field: in " a" the
        // "a" is field 2.
        if (delimkind == 1)
            while (pos < s.size() && s[pos] == ' ') ++pos;
    }
    std::size_t end = s.find(d, pos);
    std::string field = s.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    return trim_field ? trim(field) : field;
}

void parse_str_of_singles(const std::string& s, std::span<float> values, const std::string& delim)
{
    // One pass over the line: rows of large grids hold tens of thousands of
    // values, and cutting a copy of the rest for every value would make a
    // row cost the square of its length.
    std::string_view rest(s);
    for (float& v : values) {
        while (!rest.empty() && is_space(rest.front())) rest.remove_prefix(1);
        std::size_t at = delim.empty() ? std::string_view::npos : rest.find(delim);
        std::string_view field = rest.substr(0, at);
        while (!field.empty() && is_space(field.back())) field.remove_suffix(1);
        if (!parse_float(field, v)) throw MyException("parse_str_of_singles Error, Non-numeric Found");
        // Steps over one character, so `delim` has to be a single character. Once the last field
        // is read `rest` is empty, and any further element gets an empty text to parse.
        rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    }
}

void str2charray(const std::string& s, std::span<char> dest, bool allow_truncate)
{
    // Tested before any copying, so `dest` is unchanged when the exception is raised.
    if (s.size() > dest.size() && !allow_truncate) {
        throw MyException("str2charray Error, String Too Large:" + s);
    }
    // Fills the field to its last character and writes no terminating zero.
    for (std::size_t i = 0; i < dest.size(); ++i) dest[i] = i < s.size() ? s[i] : ' ';
}

std::string chararray_to_str(std::span<const char> chars)
{
    // Zero bytes count as blanks for is_space, so a zero-filled tail is dropped too.
    std::string out(chars.begin(), chars.end());
    while (!out.empty() && is_space(out.back())) out.pop_back();
    return out;
}

bool replace_char(std::string& s, char from, char to)
{
    for (char& c : s)
        if (c == from) c = to;
    // The result is true whether or not a character was replaced.
    return true;
}

std::string strip_trailing_char(const std::string& s, char c)
{
    std::size_t e = s.size();
    while (e > 0 && s[e - 1] == c) --e;
    return s.substr(0, e);
}

std::string tidy_number_str(const std::string& s, bool trim_text, bool drop_point_zero)
{
    // Writers tidy every number of their files: the text is cut down where it
    // stands and copied once.
    std::string_view t = s;
    if (trim_text) {
        while (!t.empty() && is_space(t.front())) t.remove_prefix(1);
        while (!t.empty() && is_space(t.back())) t.remove_suffix(1);
    }
    // The look at t[0] further down needs at least one character.
    if (t.empty()) return {};
    if (t.find_first_of("eE") != std::string_view::npos) return std::string(t);
    const std::size_t point = t.find('.');
    if (point != std::string_view::npos) {
        // "12." reads "12.0", which a dropped point zero makes "12".
        if (t.back() == '.') return drop_point_zero ? std::string(t.substr(0, point)) : std::string(t) + '0';
        // Stopping at point + 2 keeps one digit after the point. "12.500" and "12.000" both stop
        // at size 4, but only the second has a zero there, so only it can become "12".
        std::size_t size = t.size();
        while (size > point + 2 && t[size - 1] == '0') --size;
        if (drop_point_zero && size == point + 2 && t[size - 1] == '0') size = point;
        return std::string(t.substr(0, size));
    }
    if (t[0] == '+') t.remove_prefix(1);
    // Stops one character before the end, so "000" keeps a single "0".
    std::size_t zeros = 0;
    while (zeros + 1 < t.size() && t[zeros] == '0') ++zeros;
    return std::string(t.substr(zeros));
}

std::string remove_tilde(const std::string& s)
{
    std::string out = s;
    std::size_t at = out.find('~');
    if (at != std::string::npos) out.erase(at, 1);
    return out;
}

bool is_all_char(std::string& s, char c)
{
    // The caller's text is trimmed even when the answer is false. With a blank as `c`, only a text
    // that trims to nothing gives true.
    s = trim(s);
    for (char x : s)
        if (x != c) return false;
    return true;
}

}  // namespace marvik
