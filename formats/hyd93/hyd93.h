// HYD93 soundings: ASCII records of 37 characters (.a93) and binary records
// of 14 bytes (.b93) with the same content. This is the one description of
// both layouts; readers and writers all go through it.
//
// ASCII columns (1-based): 1-8 survey id, 9-17 latitude and 18-27 longitude
// in micro-degrees, 28-33 depth in tenths of a metre positive down (999999 =
// no value), 34 record type, 35-37 carto code.
#pragma once

#include "foundation/binio.h"
#include "foundation/records.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace marvik::hyd93 {

inline constexpr std::size_t asciiLength = 37;
inline constexpr std::size_t binaryLength = TrecordB93::diskSize;
inline constexpr std::int32_t noDepth = 999999;
inline constexpr int valueScale = -10;  // tenths of a metre down -> hundredths up

struct Record {
    std::string survid;       // binary records carry none
    std::int32_t lat = 0;     // micro-degrees
    std::int32_t lon = 0;     // micro-degrees, wrapped into -180..180
    std::int32_t depth = 0;   // tenths of a metre, positive down; noDepth = none
    std::int32_t type_ccode = 0;
    bool lonWrapped = false;  // the file's longitude was beyond +-180 degrees
};

// Longitudes beyond +-180 degrees come back by 360 degrees.
inline std::int32_t wrap_lon(std::int32_t lon)
{
    if (lon < -180000000) return lon + 360000000;
    if (lon > 180000000) return lon - 360000000;
    return lon;
}

// Decodes one ASCII line (without its line end). On a field that is not an
// integer it returns false with a message naming the text.
bool decode_ascii(std::string_view line, Record& r, std::string& error);
// Decodes 37 characters when they are a record in the plain form: each
// number right- or left-aligned in its columns with blanks, an optional sign
// and digits only, no CR or LF in the survey id. False for anything else,
// which decode_ascii judges; what it decodes, decode_ascii decodes the same.
bool decode_plain(std::string_view line, Record& r);
// Encodes one record as 37 characters (no line end); false with a message
// when a value does not fit its columns.
bool encode_ascii(const Record& r, std::string& line, std::string& error);

// Inline: the binary readers decode millions of records per pass.
inline void decode_binary(const unsigned char* p, Record& r)
{
    const TrecordB93 b = binio::decode_b93(p);
    r.survid.clear();
    r.lat = b.lat;
    r.lon = wrap_lon(b.lon);
    r.lonWrapped = r.lon != b.lon;
    r.depth = b.depth;
    r.type_ccode = b.type_ccode;
}
void encode_binary(const Record& r, unsigned char* p);

// Columns 1-8 of an ASCII record as they stand (the survey id untrimmed).
inline std::string_view survey_field(std::string_view line) { return line.substr(0, std::min<std::size_t>(line.size(), 8)); }

// Rewrites one field of an ASCII record in its columns, leaving the rest of
// the line as it stands (a corrected copy keeps the file's own spacing).
// False when the value does not fit.
bool put_lon(std::string& line, std::int32_t lon);
bool put_depth(std::string& line, std::int32_t depth);

// A depth whose plotted value does not fit: refused like a number out of
// range in a text record.
[[noreturn]] void depth_out_of_range(std::int32_t depth);

// The plotted value in hundredths of a metre, negative down, or `noValue`.
// Raises MyException for a depth (only a binary record can hold one) whose
// plotted value is beyond the 32-bit range.
inline std::int32_t plotted_value(std::int32_t depth, std::int32_t noValue)
{
    if (depth == noDepth) return noValue;
    constexpr std::int32_t most = INT32_MAX / -valueScale;
    if (depth > most || depth < -most) depth_out_of_range(depth);
    return depth * valueScale;
}

}  // namespace marvik::hyd93
