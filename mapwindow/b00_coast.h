// The suite's own coastline files (.b00): a directory of segments with their
// bounding boxes, followed by 10-byte point records whose code carries both
// the pen (0 = start a new line) and the resolution level (a point is used
// when its code is a multiple of the chosen divisor).
#pragma once

#include "mapwindow/coast_painter.h"
#include "foundation/records.h"

#include <cstdint>
#include <string>

namespace marvik {

inline constexpr std::size_t b00RecordSize = 10;
inline constexpr std::size_t b00EntrySize = 40;  // one directory entry: four records
// Points of one segment are read in blocks of this many records.
inline constexpr std::size_t b00BlockRecords = 30000;

struct B00Entry {
    std::int32_t first = 0;   // 1-based number of the first point record
    std::int32_t count = 0;   // point records in the segment
    std::int16_t marker = 0;  // -1 ends the directory
    std::int32_t north = 0, west = 0, south = 0, east = 0;
};

struct B00Point {
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    std::int16_t code = 0;
};

B00Entry decode_b00_entry(const unsigned char* p);
B00Point decode_b00_point(const unsigned char* p);

// True when a point with this code belongs to the resolution of `divisor`.
inline bool b00_code_used(std::int16_t code, int divisor)
{
    return divisor != 0 && code % divisor == 0;
}

// Draws the .b00 file at `path` for the view with the divisor in `color`
// (pen width 1, copy mode). Segments outside the view are skipped by their
// directory box without reading their points. Raises MyException when the
// file cannot be opened or is damaged (too short, a segment running past
// its end); what was drawn before stays drawn.
void draw_b00_file(const std::string& path, int divisor, const Tlimits& view, Colour color,
                   CoastPainter& painter);

}  // namespace marvik
