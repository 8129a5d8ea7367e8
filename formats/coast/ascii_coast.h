// ASCII coastlines: text files of longitude and latitude pairs in the
// layouts the suite's coastline export writes (coast_text_writer.h: GMT
// multi-segment, ARC/INFO Ungenerate, MATLAB, SPLUS, MAPGEN) and plain point
// lists. Every line that does not hold two numbers breaks the line, which is
// how each of these layouts separates its segments.
#pragma once

#include "foundation/records.h"

#include <cstdint>
#include <string>

namespace marvik {

// Source codes of an imported ASCII coastline.
inline constexpr std::uint8_t asciiUndetected = 11;
inline constexpr std::uint8_t asciiPlain = 12;
inline constexpr std::uint8_t asciiGmt = 13;
inline constexpr std::uint8_t asciiUngenerate = 14;
inline constexpr std::uint8_t asciiMatlab = 15;
inline constexpr std::uint8_t asciiSplus = 16;
inline constexpr std::uint8_t asciiMapgen = 17;

// Dialect from the trimmed first line; an integer line gives Ungenerate only
// when the file has an "END" line.
std::uint8_t ascii_dialect(const std::string& firstLine, bool hasEndLine);

// Reads one trimmed line as a point: the longitude before the first
// delimiter, the latitude after it (blanks before it allowed). Longitudes
// are brought into -180..180 degrees. False when either does not read.
bool read_ascii_point(const std::string& line, const std::string& delim, std::int32_t& lat, std::int32_t& lon);

struct AsciiExamination {
    std::uint8_t dialect = asciiUndetected;
    std::string delim;  // tab, "," or " "; kept from before when the second line shows none
    Tlimits limits;     // extent of the points from the second line on; style lsNONE when none read
};

// Examines the file once: dialect from the first line, delimiter from the
// second, extent from a pass over the rest. `delim` is the delimiter in use
// before. Raises MyException when the file cannot be read.
AsciiExamination examine_ascii_coast(const std::string& path, const std::string& delim);

// What a read of an ASCII coastline hands on, line by line in file order.
class AsciiCoastVisitor {
public:
    virtual ~AsciiCoastVisitor() = default;
    // A point line, as read_ascii_point reads it (longitude in -180..180).
    virtual void point(std::int32_t lat, std::int32_t lon) = 0;
    // Any other line: the line being read breaks here.
    virtual void gap() = 0;
};

// Reads the whole file with the delimiter `delim`. Raises MyException when
// the file cannot be opened or read, after handing on what came before.
void read_ascii_coast(const std::string& path, const std::string& delim, AsciiCoastVisitor& visitor);

}  // namespace marvik
