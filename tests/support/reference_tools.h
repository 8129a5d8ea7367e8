// The field's own tools read back what the suite writes: GMT's mgd77list for
// MGD77 and MGD77T, GDAL for grids and shapefiles, Ghostscript for
// PostScript. scripts/setup.sh --tests installs them; a test that needs one
// starts with REQUIRE_TOOL, which fails the test, naming the tool, where it
// is missing: a run without its checks must not pass. Only a developer's
// own machine may opt out (MARVIK_ALLOW_MISSING_CHECKS=1, see
// missing_checks_allowed), and then the test skips.
#pragma once

#include "run_command.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace marvik::test {

bool tool_installed(const std::string& program);

// Whether a test may skip where a reference tool or a small disk is
// missing: only when MARVIK_ALLOW_MISSING_CHECKS is 1 in the environment.
bool missing_checks_allowed();
// The words of a skip or failure for a missing check.
std::string missing_check_note(const std::string& what);

// Fails the test (or, opted out, skips it) unless `ready`; `what` names what
// is missing.
#define REQUIRE_CHECK(ready, what)                                                                                     \
    if (ready) {                                                                                                       \
    } else if (::marvik::test::missing_checks_allowed())                                                               \
        GTEST_SKIP() << ::marvik::test::missing_check_note(what);                                                      \
    else                                                                                                               \
        GTEST_FAIL() << ::marvik::test::missing_check_note(what)

#define REQUIRE_TOOL(program)                                                                                          \
    REQUIRE_CHECK(::marvik::test::tool_installed(program),                                                             \
                  std::string(program) + " is not installed here (scripts/setup.sh --tests installs it)")

// One row of text fields per record, as the tool printed them.
using ToolRows = std::vector<std::vector<std::string>>;

struct Mgd77List {
    CommandResult run;
    ToolRows rows;  // no value shows as "NaN"
};

// GMT's mgd77 programs find a cruise by its id, not by a path: ID.m77t
// (MGD77T: the header's title line and record, then the data records) or
// ID.mgd77 (MGD77: 24 header cards of 80 characters, then the records) in
// the current folder or a folder named in $MGD77_HOME/mgd77_paths.txt. These
// lay out a copy of our files that way in a fresh folder, run there with
// MGD77_HOME pointing at it, and list `columns` (GMT's names, comma
// separated, e.g. "atime,lat,lon,depth,mtf1,faa").
//
// Our MGD77T data file begins with its title line (and may begin with a
// header) and keeps the header in a `.h77t` beside it (title line and one
// record); GMT 6 takes any line after the header for data, so the copy
// leaves the data file's title and header lines out. Without a header file
// the copy gets a header naming only the cruise.
Mgd77List mgd77list_m77t(const std::string& m77t, const std::string& h77t, const std::string& columns);
// Our MGD77 records with their header cards from a `.h77` beside them.
Mgd77List mgd77list_mgd77(const std::string& a77, const std::string& h77, const std::string& columns);
// A file already laid out as GMT reads it, listed as it stands.
Mgd77List mgd77list_as_is(const std::string& file, const std::string& columns);
// A file a program saved, listed the way its kind is read: "m77t" (our
// MGD77T at `file`, a header made beside), "m77t-as-is" (`bytes` as cruise
// TEST0001 laid out as GMT reads it) or "mgd77" (`bytes` as TEST0001's
// records after the header cards `h77`).
Mgd77List mgd77list_saved(const std::string& kind, const std::string& file, const std::string& bytes,
                          const std::string& h77, const std::string& columns);

// A cruise file as GMT's mgd77convert writes it: `bytes` laid out in a fresh
// MGD77 home as ID in the format of formats[0] (a MGD77 with its header
// cards at the top, c netCDF, m MGD77T, t table), then converted to each
// following format in turn ("aca": MGD77 to netCDF and back, so that GMT
// writes the MGD77 file); `bytes` is the last file GMT wrote, empty when a
// step failed (`run` says why).
struct GmtConverted {
    CommandResult run;
    std::string bytes;
};
GmtConverted gmt_mgd77convert(const std::string& id, const std::string& bytes, const std::string& formats);

// The header as mgd77info -Mf reads it: GMT's item name ("Survey_Identifier",
// "Port_of_Departure"...) -> value, blanks around it trimmed.
struct Mgd77Info {
    CommandResult run;
    std::map<std::string, std::string> items;
};
Mgd77Info mgd77info_m77t(const std::string& m77t, const std::string& h77t);
Mgd77Info mgd77info_mgd77(const std::string& a77, const std::string& h77);
// A file already laid out as GMT reads it (its header at the top).
Mgd77Info mgd77info_as_is(const std::string& file);

// ogrinfo -al: the layer as GDAL's OGR reads it.
struct OgrFeature {
    std::map<std::string, std::string> fields;  // name -> value as ogrinfo prints it
    std::string geometry;                       // WKT as ogrinfo prints it
};
struct OgrLayer {
    CommandResult run;
    long featureCount = -1;
    std::string geometryType;                   // "Point", "3D Point", "Line String"...
    std::vector<std::string> fieldDefinitions;  // "NAME: String (20.0)" in order
    std::vector<OgrFeature> features;
    // Lines of warnings and errors GDAL printed ("Warning 1: ...").
    std::vector<std::string> complaints;
};
OgrLayer ogrinfo(const std::string& shp);

// gdalinfo: size, geotransform and the band's no-data value.
struct GdalGrid {
    CommandResult run;
    int columns = -1, rows = -1;
    double originX = 0, originY = 0, pixelX = 0, pixelY = 0;  // upper-left corner of the grid
    std::string noData;                                       // as printed, empty when none
    std::string bandType;                                     // "Int16", "Float32"...
    std::vector<std::string> complaints;
};
GdalGrid gdalinfo(const std::string& grid);
// gdalinfo -stats, computed afresh (no statistics kept beside the grid
// from an earlier run): the cells GDAL counts as holding a value (the
// band's no-data value and NaN left out), their extremes and the no-data
// value as printed.
struct GdalStats {
    CommandResult run;
    std::string noData;
    long validCells = -1;
    double minimum = 0, maximum = 0;
};
GdalStats gdalinfo_stats(const std::string& grid);
// gdal_translate -of XYZ: every cell, rows from the top, each with its
// centre and its value as GDAL prints it (a no-data cell shows the no-data
// value).
struct GdalXyzCell {
    double x = 0, y = 0;
    std::string value;
};
std::vector<GdalXyzCell> gdal_xyz_cells(const std::string& grid, const std::string& xyzPath);

// gdallocationinfo -valonly at a cell (column, row from the upper left).
std::string gdal_cell(const std::string& grid, int column, int row);

// Ghostscript: renders the PostScript file and extracts its text.
struct GhostscriptRead {
    CommandResult run;
    std::string boundingBox;  // "%%HiResBoundingBox: ..." as the bbox device reports it
    std::string text;         // the text shown on the pages (txtwrite)
};
GhostscriptRead ghostscript(const std::string& ps);

// What GDAL makes of a .prj file: "EPSG:4326" for geographic WGS 84; empty
// when it cannot tell; "(no gdalsrsinfo)" when the tool is not installed
// (the caller has REQUIRE_TOOL("gdalsrsinfo") first).
std::string prj_epsg(const std::string& prjPath);

}  // namespace marvik::test
