// Text helpers shared by every reader, writer and converter: splitting and
// joining delimited lines, picking the n-th field, fixed-width character
// fields and tidying numbers for output. All text is 8-bit; "trim" removes
// leading and trailing characters with codes up to 32 (blanks and control
// characters). Field numbers count from 1, arrays from 0.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace marvik {

// Trimming and ASCII-only letter case (the suite's text is not UTF-8).
std::string trim(std::string_view s);
// The same text without a copy: a view into `s`.
std::string_view trimmed_view(std::string_view s);
std::string trim_left(std::string_view s);
std::string trim_right(std::string_view s);
std::string upper_ascii(std::string_view s);
std::string lower_ascii(std::string_view s);
inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
bool same_text(std::string_view a, std::string_view b);              // equal ignoring ASCII case
bool starts_with_text(std::string_view s, std::string_view prefix);  // ignoring ASCII case
bool ends_with_text(std::string_view s, std::string_view suffix);    // ignoring ASCII case

// Fills every element of `fields` from `s` split at `delim` (one character).
// A blank delimiter trims `s` first and takes a run of blanks as one
// separator; other delimiters keep empty fields. Elements past the last field
// are emptied; text past the last element is not read.
void split_delimited(const std::string& s, std::span<std::string> fields, const std::string& delim, bool trim);

// Each field (trimmed with `trim`) followed by the first character of
// `delim`; with `strip_trailing` every delimiter at the end is removed.
std::string join_delimited(std::span<const std::string> fields, const std::string& delim, bool strip_trailing,
                           bool trim);

// The n-th TAB-separated field; empty when the line has fewer fields.
std::string get_nth_tab_field(const std::string& s, int n, bool trim);

// The n-th field for a delimiter kind: 1 blank (a run counts as one), 2 TAB,
// 3 comma, 5 "=". Any other kind raises MyException.
std::string get_nth_val_delim(const std::string& s, int n, int delimkind, bool trim);

// Reads delimited decimal numbers into every element of `values`; a field that
// is not a number raises MyException after the earlier values are stored.
void parse_str_of_singles(const std::string& s, std::span<float> values, const std::string& delim);

// Copies `s` into a fixed field, padded with blanks. A text longer than the
// field is cut with `allow_truncate`, otherwise raises MyException
// ("str2charray Error, String Too Large:" and the text) for the caller to show.
void str2charray(const std::string& s, std::span<char> dest, bool allow_truncate);

// The whole fixed field, less trailing blanks and control characters.
std::string chararray_to_str(std::span<const char> chars);

bool replace_char(std::string& s, char from, char to);
std::string strip_trailing_char(const std::string& s, char c);

// Tidies a number text for output: '12.500' -> '12.5', '12.' -> '12.0',
// '12.000' -> '12.0' ('12' with drop_point_zero), '+007' -> '7'. Text that
// holds an exponent is left as it is, since its trailing zeros are digits of
// the exponent.
std::string tidy_number_str(const std::string& s, bool trim, bool drop_point_zero);

// `s` without its first "~".
std::string remove_tilde(const std::string& s);

// Trims `s` in place; true when every character is `c` (an empty text too).
bool is_all_char(std::string& s, char c);

}  // namespace marvik
