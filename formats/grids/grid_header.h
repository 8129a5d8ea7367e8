// The header of a gridded data file (an ESRI ASCII grid, or a .bil, .bin or
// .flt grid with its .hdr keyword file): reading it into a TheaderGRID, and
// writing the headers of the grids the suite makes. Plain C++: the
// grid-header dialog (mapwindow/core/dialogs/grid_tool_state.h) only shows and
// edits what is computed here.
#pragma once

#include "foundation/records.h"

#include <string>

namespace marvik {

// A grid file and its header as read. The caller names the file and the
// kind its extension asks for; read_grid_info fills in the rest.
struct GridFileInfo {
    std::string gridPathName;              // caller: full path of the grid
    TdataFormat gridDataFormat = dfNONE;   // caller: kind from the extension; refined by the reader
    TdataUnits gridDefaultUnits = duNONE;  // caller: the units of a header that names none
    std::string gridFolder;                // with its trailing separator
    std::string gridFileName;
    std::string gridExtension;  // lower case, with its dot
    std::string hdrPathName;    // the file the header came from
    TheaderGRID currentGridHeader;
};

// Start values of a grid description.
void clear_info(TheaderGRID& header);

// Reads the header of file.gridPathName; raises MyException with the reason.
// On success the whole result is in file.currentGridHeader; on failure that
// header is untouched (gridDataFormat and hdrPathName may have changed).
void read_grid_info(GridFileInfo& file);

// The grid kind a file's extension asks for (.asc ASCII, .bil BIL, .bin and
// .flt binary, any case); dfNONE for any other extension.
TdataFormat grid_format_from_extension(const std::string& path);

// The keyword file that describes a binary grid: `<folder><name>.hdr`, or
// `<folder><name>.HDR` as grids copied from other systems often carry;
// empty when neither is there.
std::string binary_grid_header_path(const std::string& gridPath);

// Rounds to `decimals` decimals, halves to even.
double round_decimals(double v, int decimals);

// The latitude and longitude steps of a grid in degrees: whole arc-seconds
// where the header has them (exact for 30" or 3" grids), else the cell size.
double grid_lat_step(const TheaderGRID& h);
double grid_lon_step(const TheaderGRID& h);

// ---------------------------------------------------------------- writing
// The headers as written, every line ending in CR LF. Numbers in plain
// decimal with "." whatever the locale; the corner or centre is the
// header's LeftLonDD and TopLatDD or BottomLatDD as they stand.

// The .hdr keyword file of a binary grid: each keyword padded with blanks
// to 15 characters, then its value: NCOLS, NROWS, NBANDS, ULXMAP, ULYMAP
// (8 decimals of at most 12 and 11 significant digits, trailing zeros
// dropped down to one decimal), XDIM, YDIM (15 significant digits), NODATA,
// LAYOUT (none for glNONE), BYTEORDER (M for big-endian, else I), SKIPBYTES,
// NBITS and PIXELTYPE (none for a type without them), BANDROWBYTES,
// TOTALROWBYTES, ZUNITS (only for units the reader knows by name), and
// MIN_VALUE and MAX_VALUE from Min_Value and Max_Value.
std::string bil_header_text(const TheaderGRID& h);

// The six header lines of an ESRI ASCII grid: NCOLS, NROWS, XLLCENTER and
// YLLCENTER for a grid of Cell_Reg 1 (else XLLCORNER and YLLCORNER) from
// LeftLonDD and BottomLatDD, CELLSIZE (CellsizeLat), NODATA_VALUE.
std::string esri_ascii_header_text(const TheaderGRID& h);

// The .hdr keyword file written beside a binary grid: the grid's folder,
// its name without extension, ".hdr".
std::string bil_header_path(const std::string& gridPath);

// Settles a grid description for writing as `format` (dfBILBINARYGRID,
// dfARCASCIIGRID or dfXYZGRID) in `byteOrder`: the number type (a binary
// grid of ASCII values is written in 4-byte floats; text grids are ASCII),
// a binary header's move to the centre of its upper-left cell, the row
// sizes of the type the cells are written in, the header records. Returns
// the default extension (".bil", ".asc", ".xyz"). Raises MyException for a
// grid the writers cannot make: an unknown format, a number type without
// binary cells, a no-data value the cells cannot hold, an unknown cell
// registration, oblong cells in an ESRI ASCII grid.
std::string settle_grid_output_header(TheaderGRID& out, TdataFormat format, TbyteOrder byteOrder);

}  // namespace marvik
