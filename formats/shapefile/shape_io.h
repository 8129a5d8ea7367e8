// File access for shapelib that keeps a window of each file in memory.
//
// shapelib seeks before every record it writes, and the C library's streams
// turn each seek into a flush and a re-read: a point shapefile costs about
// seven system calls a record. These hooks collect the records in a window
// of up to a megabyte and write it in one piece, so writing a million points
// takes a second instead of many. Reads outside the window go to the disk.
//
// Every failure of the disk (full, read-only, a file that cannot be
// created, a write cut short) is kept and reported by take_failure(), since
// shapelib's own calls do not say whether their bytes reached the file.
// Closing a written file forces its bytes to the disk first, so a complete
// set may then be moved over the files it replaces.
#pragma once

#include "formats/shapefile/shape_writer.h"

#include <shapefil.h>

#include <string>

namespace marvik::shapeio {

// The hooks to pass to SHPCreateLL, SHPOpenLL, DBFCreateLL and DBFOpenLL.
SAHooks* buffered_hooks();

// The hooks with which a shapefile is read (SHPOpenLL, DBFOpenLL in "rb"):
// each of its files is opened through the suite's one reading open
// (open_input_fd), so a set that a killed run left half in place is put
// back before any member is read, and anything but a regular file is
// refused at once. Nothing is written through them.
SAHooks* input_hooks();
// The first refusal ("Not a regular file: PATH") or read failure of a file
// opened through input_hooks() since the last call; empty when none.
std::string take_input_problem();

// The first disk failure since the last call, with the file's name and the
// system's reason; empty when there was none.
std::string take_failure();
bool has_failure();

// The projection text of a shapefile in geographic WGS 84 longitudes and
// latitudes, in the well-known-text form desktop GIS programs read.
extern const char* const wgs84PrjText;
// Writes `path` (the .prj of a shapefile) with that text, so GIS programs
// place the layer without asking; false with the file's name and the reason.
bool write_wgs84_prj(const std::string& path, std::string& why);

// Writing numbers to the attribute table. shapelib's DBFWriteDoubleAttribute
// makes its text with the C library's printf, which costs more than the rest
// of a point shapefile together; this writes the same "%W.Df" text for the
// field's width W and decimals D with the suite's number text, through the
// table's raw attribute call (ZeroSign and NumberWrite in shape_writer.h).
// Writes `v` to numeric field `field` of row `row` (the row count adds a row).
NumberWrite write_number(DBFHandle dbf, int row, int field, double v, ZeroSign zero);

}  // namespace marvik::shapeio
