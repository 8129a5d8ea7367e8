// Fixed-column and free-format number fields of the text data formats,
// parsed in place without heap allocation and without the locale.
#pragma once

#include "foundation/numtext.h"

#include <cstdint>
#include <string_view>

namespace marvik::fields {

// Characters col1 .. col1+width-1 (1-based) of `line`; shorter when the line
// ends early.
inline std::string_view column(std::string_view line, int col1, int width)
{
    std::size_t start = static_cast<std::size_t>(col1 - 1);
    if (start >= line.size()) return {};
    return line.substr(start, static_cast<std::size_t>(width));
}

inline std::string_view trim_blanks(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
    return s;
}

// An integer right-aligned in its columns (leading blanks allowed).
inline bool int_at(std::string_view line, int col1, int width, std::int32_t& out)
{
    return parse_int(trim_blanks(column(line, col1, width)), out);
}

}  // namespace marvik::fields
