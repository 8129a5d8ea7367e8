// The suite's own coastline files (.b00): a directory of segments with their
// bounding boxes, followed by 10-byte point records whose code carries both
// the pen (0 = start a new line) and the resolution level (a point is used
// when its code is a multiple of the chosen divisor). The suite only reads
// them: they are installation data.
#pragma once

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
inline bool b00_code_used(std::int16_t code, int divisor) { return divisor != 0 && code % divisor == 0; }

// What a walk over a .b00 file hands on, in file order.
class B00Visitor {
public:
    enum class Step { open, directory, block };
    virtual ~B00Visitor() = default;
    // The walk is opening the file, reading a directory entry, or reading
    // the points of a segment (for error reports).
    virtual void step(Step) {}
    // A segment whose box overlaps the view begins.
    virtual void begin_segment() {}
    // A point of the segment that the divisor keeps, its longitude in the
    // view's numbering: in a 0..360 view the points of a segment lying east
    // of 180 degrees come with 0 and western longitudes shifted by 360.
    virtual void point(const B00Point& p) = 0;
};

// Walks the .b00 file at `path` for the view: segments whose directory box
// misses the view are skipped without reading their points, the others are
// read in blocks of b00BlockRecords, so a segment of any length fits.
// Raises MyException when the file cannot be opened or is damaged (too
// short, a segment running past its end), after handing on what came
// before; exceptions of the visitor pass through.
//
// The one reader of these files: the map, the coastline export and the
// survey plots all choose segments and points by the same rules (entry 0
// is a segment whatever its marker; a box that only touches the view is
// left out; a segment of no points is never read).
void visit_b00_file(const std::string& path, int divisor, const Tlimits& view, B00Visitor& visitor);

}  // namespace marvik
