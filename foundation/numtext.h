// Number text for the suite's files. Nothing here reads or honours the
// process locale: the decimal point is always ".", so a file written under a
// German desktop reads back anywhere.
//
// Decisions that every writer relies on:
// - Fixed text is the correctly rounded decimal of the binary value; a value
//   that lies exactly half-way (0.125 to two decimals, 2.5 to none) goes to
//   the even digit, like every other rounding in the suite. Values such as
//   2.675 are not exact halves in binary and round as their binary value says.
// - A value that rounds to zero is written without a minus sign ("0.00", not
//   "-0.00"), so that no file holds a negative zero.
// - Scientific notation, where a format falls back to it, is written as a
//   mantissa, "E", the exponent's sign and at least three digits
//   ("1.00000000000000E+020"); the general format writes the shortest form
//   ("1E20", "1.5E-5").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace marvik {

// Rounding to an integer: nearest, exact halves to the even neighbour.
// False (and `out` untouched) for NaN, infinities and values out of range.
bool round_half_even(double v, std::int32_t& out);
bool round_half_even(double v, std::int64_t& out);
// The same, raising MyException("Rounding overflow: ...") when out of range.
std::int32_t round_to_int32(double v);

// Strict parsing: the whole text must be the number (no blanks), an optional
// leading "+" or "-", "." as the decimal point, an optional exponent.
bool parse_int(std::string_view s, std::int32_t& out);
bool parse_int64(std::string_view s, std::int64_t& out);
bool parse_double(std::string_view s, double& out);
bool parse_float(std::string_view s, float& out);
// "nan" in any case, with or without a sign: how the field's tools (GMT's
// tables, GDAL's grids) write a number that has no value. The parsers above
// take it for no number.
bool is_nan_text(std::string_view s);

// "%w.df": `decimals` digits after the point, right-aligned in `width`.
std::string format_fixed(double v, int width, int decimals);
inline std::string format_fixed(double v, int decimals) { return format_fixed(v, 0, decimals); }
// The same text into `out` without making a string, for writers that format
// millions of values; its length, or 0 when it needs more than `room`
// characters. With `cSigns` the text is the C library's "%w.df" instead: a
// negative value that rounds to zero keeps its minus sign ("-0.00") and
// non-finite values read "nan", "-nan", "inf" and "-inf" (for tables whose
// stored text came from printf and must not change).
std::size_t format_fixed_to(char* out, std::size_t room, double v, int width, int decimals, bool cSigns = false);
// "%w.pd": at least `precision` digits (zero-padded, sign before the zeros),
// right-aligned in `width`.
std::string format_int(long long v, int width = 0, int precision = -1);
// The same text into `out` without making a string, for writers of
// fixed-column records by the million; its length, or 0 when it needs more
// than `room` characters.
std::size_t format_int_to(char* out, std::size_t room, long long v, int width = 0, int precision = -1);
// Fixed point with `decimals` decimals of at most `precision` significant
// digits; more than `precision` integer digits switch to scientific notation.
std::string format_fixed_sig(double v, int precision, int decimals);
// Plain notation with up to `precision` significant digits and no trailing
// zeros; scientific for exponents >= precision or values below 1E-4.
std::string format_general(double v, int precision = 15);
// Mantissa with `precision` significant digits and an exponent of at least
// `expdigits` digits: format_scientific(1e20, 15, 3) == "1.00000000000000E+020".
std::string format_scientific(double v, int precision, int expdigits = 3);

// printf-style formatting of a whole text: %d %i %u %x %X %f %e %E %g %G %s %%
// with the flags "-", "+", " ", "0", a width and a precision ("*" is not
// supported). A conversion whose argument has the wrong kind, or a missing
// argument, raises MyException.
using FmtArg = std::variant<long long, double, std::string>;
std::string fmt(std::string_view format, const std::vector<FmtArg>& args);

inline FmtArg fa(int v) { return FmtArg(static_cast<long long>(v)); }
inline FmtArg fa(long v) { return FmtArg(static_cast<long long>(v)); }
inline FmtArg fa(long long v) { return FmtArg(v); }
inline FmtArg fa(unsigned v) { return FmtArg(static_cast<long long>(v)); }
inline FmtArg fa(double v) { return FmtArg(v); }
inline FmtArg fa(float v) { return FmtArg(static_cast<double>(v)); }
inline FmtArg fa(const char* v) { return FmtArg(std::string(v)); }
inline FmtArg fa(std::string v) { return FmtArg(std::move(v)); }

template <typename... A>
std::string fmtv(std::string_view format, A&&... a)
{
    return fmt(format, std::vector<FmtArg>{fa(std::forward<A>(a))...});
}

// The same, with every argument given as text and converted by the kind of
// its conversion (integer, floating-point or text); a text that does not
// parse raises MyException.
std::string fmt_texts(std::string_view format, const std::vector<std::string>& args);

}  // namespace marvik
