// XYZ point files: longitude, latitude and one value per record, as
// delimited ASCII text, 8-byte floats (24-byte records) or 4-byte floats
// (12-byte records), little-endian, no header and no no-value marker.
#pragma once

#include "foundation/records.h"

#include <cstdint>
#include <string_view>

namespace marvik::xyz {

// The names the open dialog lists for the three variants.
inline constexpr const char* asciiItem = "ASCII Delimited XYZ";
inline constexpr const char* binary8Item = "Binary 8-byte Floating Point XYZ";
inline constexpr const char* binary4Item = "Binary 4-byte Floating Point XYZ";

enum class Delimiter { Tab, Comma, Blank, None };
// The delimiter of an ASCII file from its first line: TAB, else comma, else blank.
Delimiter sniff_delimiter(std::string_view firstLine);

struct Point {
    double x = 0, y = 0, z = 0;  // longitude, latitude, value
};

// One ASCII line. Comma lines are cut at the first two commas (Z is the rest);
// TAB and blank lines take three numbers separated by runs of blanks and
// TABs and skip whatever follows. False when a part is not a number.
bool decode_ascii(std::string_view line, Delimiter d, Point& p);

inline constexpr std::size_t binary8Length = TrecordXYD::diskSize;
inline constexpr std::size_t binary4Length = TrecordXYS::diskSize;
Point decode_binary8(const unsigned char* p);
Point decode_binary4(const unsigned char* p);
void encode_binary8(const Point& pt, unsigned char* p);
void encode_binary4(const Point& pt, unsigned char* p);

// Position in micro-degrees (longitude wrapped into -180..180) and the value
// scaled (100 or -100 for positive depths). False when a number does not fit.
bool to_record(const Point& p, int valueScale, std::int32_t& lat, std::int32_t& lon, std::int32_t& value);

}  // namespace marvik::xyz
