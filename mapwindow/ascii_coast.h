// Imported ASCII coastlines: text files of longitude and latitude pairs in the
// layouts the suite's coastline export writes (GMT multi-segment, ARC/INFO
// Ungenerate, MATLAB, SPLUS, MAPGEN, plain point lists). Every line that does
// not hold two numbers breaks the line being drawn, which is how each of
// these layouts separates its segments.
#pragma once

#include "mapwindow/coast/coast_painter.h"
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
    std::string delim;     // tab, "," or " "; kept from before when the second line shows none
    Tlimits limits;        // extent of the points from the second line on; style lsNONE when none read
};

// Examines the file once: dialect from the first line, delimiter from the
// second, extent from a pass over the rest. `delim` is the delimiter in use
// before. Raises MyException when the file cannot be read.
AsciiExamination examine_ascii_coast(const std::string& path, const std::string& delim);

// Draws the file for the view in `color` (pen width 1, copy mode). Raises
// MyException when the file cannot be read.
void draw_ascii_coast(const std::string& path, const std::string& delim, const Tlimits& view, Colour color,
                      CoastPainter& painter);

}  // namespace marvik
