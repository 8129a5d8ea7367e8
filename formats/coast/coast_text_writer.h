// The encoder and file writer of the suite's text coastlines: one point per
// line, longitude first, in the seven layouts of the coastline export
// (VCT00, GMT, Ungenerate, MATLAB, SPLUS, MAPGEN, XYZ); the GMT family and
// Ungenerate are the layouts the ASCII coastline reader (ascii_coast.h) reads
// back. A writer calls write_coast_rec with a pen code that carries the
// segment structure: 0 starts a segment at the point, any other value
// continues the segment to it.
//
// The output goes to a temporary file beside its final name and is moved
// there only when close() has written and flushed all of it, so a full disk
// or a failure half-way never leaves a partial coastline under the name.
#pragma once

#include "foundation/records.h"
#include "foundation/temp_output.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik {

// The layout of one output (what the export's format dialog chose).
struct CoastTextOptions {
    TdataFormat exportFormat = dfNONE;
    // Metres between extra points of the XYZ format; 0 or less for none.
    std::int32_t exportInterpDist = -1;
    // Text between longitude and latitude: TAB for the GMT family, "," for
    // Ungenerate; not used by the other formats.
    std::string exportDelimiter;
    // The line that starts each segment in the GMT family: ">", "nan nan",
    // "NA NA" or "# -b".
    std::string exportSeparator;
};

// The syntax of a text layout: the text between longitude and latitude and
// the line that starts each segment (both empty where the layout has none:
// VCT00 carries its segments in the pen codes, Ungenerate numbers them, XYZ
// lines are blank-separated), and the file's usual extension with its dot.
struct CoastTextLayout {
    const char* delimiter = "";
    const char* separator = "";
    const char* extension = "";
};
// The layout of dfA00, dfCST_GMTASC, dfCST_UNGEN, dfCST_MATLAB, dfCST_SPLUS,
// dfCST_MAPGEN or dfXYA; all empty for a format without a text layout.
CoastTextLayout coast_text_layout(TdataFormat format);

// Pen codes of the writers. A point the suite's .b00 files draw at every
// resolution divisor carries a code divisible by all of them.
inline constexpr int penStart = 0;
inline constexpr int penAllResolutions = 30030;

// What one output received.
struct WriteCounts {
    long segments = 0;  // pen-0 points
    long points = 0;    // point lines, extra XYZ points included
};

class CoastTextWriter {
public:
    // `zero360`: the view numbers longitudes 0..360 (for the distances of
    // the extra XYZ points).
    CoastTextWriter(const CoastTextOptions& options, bool zero360);

    // Starts a new output file for `path`; raises MyException with the
    // system's reason when the folder takes no new file. The Ungenerate
    // segment numbers start again at 1.
    void open(const std::string& path);
    bool is_open() const { return open_; }
    const std::string& path() const { return path_; }
    const CoastTextOptions& export_state() const { return ex_; }

    // Writes one point (for XYZ, after the extra points before it): the
    // point (latpt, lonpt) in micro-degrees of the view's numbering, its pen
    // code, the previous point of the segment, the extra-point distance in
    // metres (0 or less for none) and the z value of XYZ lines. Raises
    // MyException "ERROR, Output File Format Type Unknown" for a format
    // without a text layout, and on a write error.
    void write_coast_rec(TdataFormat outformat, std::int32_t latpt, std::int32_t lonpt, int pencode,
                         std::int32_t latpto, std::int32_t lonpto, std::int32_t interpdist, double zvalue);

    // Ends the file (Ungenerate: "END" twice), flushes it to the disk and
    // puts it under its name, replacing what stood there. Raises
    // MyException on failure, the old file then untouched.
    void close(TdataFormat outformat);
    // Drops the file being written; the name keeps what it held before.
    void discard();

    int ungenSegmentNumber = 0;
    WriteCounts counts;  // of the file being written

private:
    void line(const std::string& text);
    // An XYZ line: longitude, latitude and z (2 decimals, at most 7
    // significant digits), blank-separated.
    void xyz_line(std::int32_t lat, std::int32_t lon, double zvalue);
    void flush_full();

    CoastTextOptions ex_;
    bool zero360_;
    bool open_ = false;
    std::string path_;
    std::string buffer_;
    TempOutput out_;
};

// Closed polygons (latitude, longitude in micro-degrees, the first vertex
// not repeated) as an ARC/INFO Ungenerate file, as the sounding plotter
// saves its selection polygons: per polygon its number from 1, its
// vertices, the first vertex again and "END"; one more "END" ends the file
// (so a file without polygons holds that "END" alone). The lines are those
// of the coastline export's Ungenerate layout. Written whole under a
// temporary name and moved into place; raises MyException with the reason,
// any earlier file of that name then untouched.
void write_ungenerate_polygons(const std::string& path, const std::vector<std::vector<TlatlonPoint>>& polygons);

// The number layout of the text formats: the longitude in -180..180 degrees
// right-aligned in 11 characters with 6 decimals, the latitude in 10.
std::string coast_lon_text(std::int32_t lon);
std::string coast_lat_text(std::int32_t lat);

}  // namespace marvik
