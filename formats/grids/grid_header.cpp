#include "formats/grids/grid_header.h"

#include "formats/grids/grid_rows.h"
#include "formats/recognise.h"

#include "foundation/binio.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/textio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace marvik {

namespace {

constexpr int maxHeaderLines = 23;
constexpr double noMinimum = 99999.0;
constexpr double noMaximum = -99999.0;

// Splits a trimmed header line at its first blank or TAB (GDAL reads headers
// written with TABs between keyword and value); false when it has neither.
bool split_keyword(const std::string& line, std::string& keyword, std::string& value)
{
    std::size_t blank = line.find_first_of(" \t");
    if (blank == std::string::npos) return false;
    keyword = line.substr(0, blank);
    value = trim(line.substr(blank + 1));
    return true;
}

struct HeaderScratch {
    TheaderGRID h;
    double minimum = noMinimum;
    double maximum = noMaximum;
    int bits = 0;
    double west = 0, south = 0, ulx = 0, uly = 0;
    double westFile = 0, ulxFile = 0;  // as the file gives them
    int keywordLines = 0;
};

double west_longitude(double d) { return d > 180.0 ? d - 360.0 : d; }

std::int32_t whole_value(const std::string& keyword, double d)
{
    std::int32_t n = 0;
    if (!round_half_even(d, n))
        throw MyException("Integer value out of range for " + keyword + ": " + format_general(d));
    return n;
}

// One keyword line of the keyword pass: its value as text and, where it is
// one, as a number.
struct KeywordLine {
    HeaderScratch& w;
    GridFileInfo& st;
    const std::string& keyword;
    const std::string& value;
    bool numeric = false;
    double d = 0;

    double number() const
    {
        if (!numeric) throw MyException("ERROR: Value of " + keyword + " is not a number: " + value);
        return d;
    }
    std::int32_t whole() const { return whole_value(keyword, number()); }
};

// The lower-left corner or centre, or the upper-left centre, of the grid;
// which one also says how the cells are registered.
void west_edge(KeywordLine& k, int cellReg)
{
    k.w.westFile = k.number();
    k.w.west = west_longitude(k.w.westFile);
    k.w.h.Cell_Reg = cellReg;
}

void upper_left_x(KeywordLine& k)
{
    k.w.ulxFile = k.number();
    k.w.ulx = west_longitude(k.w.ulxFile);
    k.w.h.Cell_Reg = 1;
}

// The no-data value as the file gives it, never rounded: a cell is no-data
// when it equals this value. "nan" (GDAL's float grids) names the cells
// that are no number, which every reader of cells takes as such, and is
// what a cell emptied by a save is written as.
void no_data(KeywordLine& k)
{
    float cell = 0;
    if (!k.numeric && parse_grid_cell(k.value, cell)) {
        k.w.h.NoData_Value = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const double d = k.number();
    if (!std::isfinite(d)) throw MyException("ERROR: Value of " + k.keyword + " is not a number: " + k.value);
    k.w.h.NoData_Value = d;
}

void units(KeywordLine& k)
{
    static const std::pair<std::string_view, TdataUnits> names[] = {{"SECONDS", duSECONDS},   {"METERS", duMETERS},
                                                                    {"FEET", duFEET},         {"FATHOMS", duFATHOMS},
                                                                    {"NANOTESLAS", duGAMMAS}, {"GAMMAS", duGAMMAS},
                                                                    {"MILLIGALS", duMGALS},   {"MGALS", duMGALS},
                                                                    {"DEGREES", duDEGREES}};
    for (const auto& [name, unit] : names)
        if (k.value == name) k.w.h.Zunits = unit;
}

void byte_order(KeywordLine& k)
{
    if (k.value == "I" || k.value == "LSBFIRST") k.w.h.ByteOrder = boLITTLEENDIAN;
    else if (k.value == "M" || k.value == "MSBFIRST")
        throw MyException("ERROR in Byte Order type: Bathyra Cannot do MSBFIRST at this time!");
}

// An Arc binary grid's NUMBERTYPE: the cell type and its size.
void number_type(KeywordLine& k)
{
    struct Type {
        std::string_view name;
        TnumberType type;
        int bits;  // 0: text cells, no size
        TdataFormat format;
    };
    static const Type types[] = {{"1_BYTE_INTEGER", ntINT1, 8, dfARCBINARYGRID},
                                 {"2_BYTE_INTEGER", ntINT2, 16, dfARCBINARYGRID},
                                 {"4_BYTE_INTEGER", ntINT4, 32, dfARCBINARYGRID},
                                 {"4_BYTE_FLOAT", ntFLOAT4, 32, dfARCBINARYGRID},
                                 {"ASCII", ntASCII, 0, dfARCASCIIGRID}};
    if (k.value == "8_BYTE_FLOAT") throw MyException("ERROR in Number type: Floats can be only 4-byte at this time!");
    for (const Type& t : types) {
        if (k.value != t.name) continue;
        k.w.h.NumberType = t.type;
        if (t.bits != 0) k.w.bits = t.bits;
        k.st.gridDataFormat = t.format;
    }
}

void pixel_type(KeywordLine& k)
{
    if (k.value == "FLOAT") k.w.h.NumberType = ntFLOAT;
    else if (k.value == "SIGNEDINT")
        k.w.h.NumberType = ntINT;
    else
        throw MyException("ERROR in PIXELTYPE: Can Use \"FLOAT\" and \"SIGNEDINT\" at this time!");
}

void band_layout(KeywordLine& k)
{
    if (k.value == "BIL") k.w.h.LAYOUT = glBIL;
    else if (k.value == "BIP")
        k.w.h.LAYOUT = glBIP;
    else if (k.value == "BSQ")
        k.w.h.LAYOUT = glBSQ;
}

using KeywordRule = void (*)(KeywordLine&);

// The keywords of ESRI ASCII grids, Arc binary grids' and BIL grids' .hdr
// files; other keywords are passed over.
const std::pair<std::string_view, KeywordRule> keywordRules[] = {
    {"NCOLS", [](KeywordLine& k) { k.w.h.Numcols = k.whole(); }},
    {"NROWS", [](KeywordLine& k) { k.w.h.Numrows = k.whole(); }},
    {"XLLCENTER", [](KeywordLine& k) { west_edge(k, 1); }},
    {"YLLCENTER", [](KeywordLine& k) { k.w.south = k.number(); }},
    {"XLLCORNER", [](KeywordLine& k) { west_edge(k, 0); }},
    {"YLLCORNER", [](KeywordLine& k) { k.w.south = k.number(); }},
    {"ULXMAP", upper_left_x},
    {"ULYMAP", [](KeywordLine& k) { k.w.uly = k.number(); }},
    {"CELLSIZE", [](KeywordLine& k) { k.w.h.CellsizeLat = k.w.h.CellsizeLon = k.number(); }},
    {"XDIM", [](KeywordLine& k) { k.w.h.CellsizeLon = k.number(); }},
    {"YDIM", [](KeywordLine& k) { k.w.h.CellsizeLat = k.number(); }},
    {"NODATA_VALUE", no_data},
    {"NODATA", no_data},
    {"MIN_VALUE", [](KeywordLine& k) { k.w.minimum = static_cast<float>(k.number()); }},
    {"MAX_VALUE", [](KeywordLine& k) { k.w.maximum = static_cast<float>(k.number()); }},
    {"UNITS", units},
    {"ZUNITS", units},
    {"BYTEORDER", byte_order},
    {"NUMBERTYPE", number_type},
    {"PIXELTYPE", pixel_type},
    {"NBITS", [](KeywordLine& k) { k.w.bits = k.whole(); }},
    {"LAYOUT", band_layout},
    {"NBANDS", [](KeywordLine& k) { k.w.h.NBANDS = k.whole(); }},
    {"SKIPBYTES", [](KeywordLine& k) { k.w.h.SKIPBYTES = k.whole(); }},
    {"BANDROWBYTES", [](KeywordLine& k) { k.w.h.BANDROWBYTES = k.whole(); }},
    {"TOTALROWBYTES", [](KeywordLine& k) { k.w.h.TOTALROWBYTES = k.whole(); }},
    {"BANDGAPBYTES", [](KeywordLine& k) { k.w.h.BANDGAPBYTES = k.whole(); }},
};

void apply_keyword(HeaderScratch& w, GridFileInfo& st, const std::string& keyword, const std::string& value)
{
    if (value.find("TENTHS") != std::string::npos)
        throw MyException("SORRY, Bathyra cannot plot tenths of units at this time!");
    KeywordLine line{w, st, keyword, value};
    line.numeric = parse_double(value, line.d);
    for (const auto& [name, rule] : keywordRules)
        if (keyword == name) {
            rule(line);
            return;
        }
}

// Whole arc-seconds of a cell size, or -1.
std::int32_t whole_seconds(double cellsize)
{
    double s = round_decimals(cellsize * 3600.0, 7);
    double r = std::nearbyint(s);
    if (s != r || std::fabs(r) > 2.0e9) return -1;
    return static_cast<std::int32_t>(r);
}

void note_value(HeaderScratch& w, const GridNoData& noData, float v)
{
    if (noData(v)) return;
    if (v < w.minimum) w.minimum = v;
    if (v > w.maximum) w.maximum = v;
}

// note_value over a row of `count` integer cells of `bytes` each.
template <typename ValueOf>
void note_row(HeaderScratch& w, const GridNoData& noData, const unsigned char* p, int count, int bytes,
              ValueOf value_of)
{
    double lo = w.minimum, hi = w.maximum;
    for (int c = 0; c < count; ++c, p += bytes) {
        const std::int64_t v = value_of(p);
        if (noData(v)) continue;
        const double d = static_cast<double>(static_cast<float>(v));
        if (d < lo) lo = d;
        if (d > hi) hi = d;
    }
    w.minimum = lo;
    w.maximum = hi;
}

// note_row for 4-byte floats, compared as floats.
void note_float_row(HeaderScratch& w, const GridNoData& noData, const unsigned char* p, int count)
{
    const FloatRange r = float_cells_range(p, count, noData);
    if (static_cast<double>(r.lo) < w.minimum) w.minimum = r.lo;
    if (static_cast<double>(r.hi) > w.maximum) w.maximum = r.hi;
}

// The data scan for the extremes, through the row reader the programs use.
void scan_ascii(HeaderScratch& w, const std::string& path)
{
    GridRowReader rows(w.h, dfARCASCIIGRID, path);
    const GridNoData noData(w.h.NoData_Value);
    while (rows.next())
        for (const float v : rows.values()) note_value(w, noData, v);
}

void scan_binary(HeaderScratch& w, const std::string& path)
{
    const TnumberType type = w.h.NumberType;
    const int bytes = w.bits / 8;
    if (bytes < 1) return;
    GridRowOptions options;
    options.rawCellBytes = bytes;
    // The file must hold every row whole, also for a cell type that is not scanned.
    GridRowReader rows(w.h, dfBINARYGRID, path, options);
    // One loop per cell type over whole rows: the type is looked at once,
    // not for each of the grid's cells.
    const GridNoData noData(w.h.NoData_Value);
    auto scan = [&](auto value_of) {
        while (rows.next()) note_row(w, noData, rows.raw(), w.h.Numcols, bytes, value_of);
    };
    using P = const unsigned char*;
    if (type == ntINT1 && bytes == 1) scan([](P p) { return std::int64_t{static_cast<std::int8_t>(p[0])}; });
    else if (type == ntINT2 && bytes == 2)
        scan([](P p) { return std::int64_t{binio::get_i16(p)}; });
    else if (type == ntINT4 && bytes == 4)
        scan([](P p) { return std::int64_t{binio::get_i32(p)}; });
    else if (type == ntFLOAT4 && bytes == 4) {
        while (rows.next()) note_float_row(w, noData, rows.raw(), w.h.Numcols);
    } else if (type == ntUINT && bytes == 1)
        scan([](P p) { return std::int64_t{p[0]}; });
    else if (type == ntUINT && bytes == 2)
        scan([](P p) { return std::int64_t{binio::get_u16(p)}; });
    else if (type == ntUINT && bytes == 4)
        scan([](P p) { return std::int64_t{binio::get_u32(p)}; });
}

}  // namespace

double round_decimals(double v, int decimals)
{
    double scale = std::pow(10.0, decimals);
    return std::nearbyint(v * scale) / scale;
}

double grid_lat_step(const TheaderGRID& h)
{
    return h.CellsizeLat_Secs > 0 ? h.CellsizeLat_Secs / 3600.0 : h.CellsizeLat;
}
double grid_lon_step(const TheaderGRID& h)
{
    return h.CellsizeLon_Secs > 0 ? h.CellsizeLon_Secs / 3600.0 : h.CellsizeLon;
}

void clear_info(TheaderGRID& h)
{
    h = TheaderGRID{};
    h.LAYOUT = glNONE;
    h.NBANDS = 1;
    h.Numcols = -1;
    h.Numrows = -1;
    h.CellsizeLat = -9999.0;
    h.CellsizeLon = -9999.0;
    h.NoData_Value = -9999;
    h.BANDROWBYTES = -1;
    h.TOTALROWBYTES = -1;
    h.BANDGAPBYTES = -1;
    h.Min_Value = -9999;
    h.Max_Value = -9999;
    h.NumberType = ntNONE;
    h.ByteOrder = boNOENDIAN;
    h.Cell_Reg = -1;
    h.CellsizeLat_Secs = -1;
    h.CellsizeLon_Secs = -1;
    h.Num_Headrecs = 0;
    h.SKIPBYTES = 0;
    h.Zunits = duNONE;
    h.TopLatDD = 90.0;
    h.BottomLatDD = -90.0;
    h.LeftLonDD = -180.0;
    h.RightLonDD = 180.0;
    h.Grid_Limits = Tlimits{};
}

TdataFormat grid_format_from_extension(const std::string& path)
{
    const std::string ext = formats::lower_extension(path);
    if (ext == ".asc") return dfASCIIGRID;
    if (ext == ".bil") return dfBILBINARYGRID;
    if (ext == ".bin" || ext == ".flt") return dfBINARYGRID;
    return dfNONE;
}

std::string binary_grid_header_path(const std::string& gridPath)
{
    const std::string lower = bil_header_path(gridPath);
    const std::string upper = lower.substr(0, lower.size() - 4) + ".HDR";
    std::error_code ec;
    for (const std::string& path : {lower, upper})
        if (std::filesystem::is_regular_file(path, ec)) return path;
    return {};
}

namespace {

// The start values, and the number type and byte order the file's kind
// implies until its keywords say otherwise.
HeaderScratch start_header(const GridFileInfo& st)
{
    HeaderScratch w;
    clear_info(w.h);
    w.h.NoData_Value = -9999;
    w.h.Zunits = st.gridDefaultUnits;
    if (is_binary_grid_kind(st.gridDataFormat)) w.h.ByteOrder = boLITTLEENDIAN;
    if (is_ascii_grid_kind(st.gridDataFormat)) {
        w.h.NumberType = ntASCII;
        w.h.ByteOrder = boASCIIENDIAN;
    }
    return w;
}

// An ASCII grid carries its header; a binary one has it in a .hdr file.
void locate_header(GridFileInfo& st)
{
    if (is_ascii_grid_kind(st.gridDataFormat)) {
        st.hdrPathName = st.gridPathName;
        return;
    }
    st.hdrPathName = binary_grid_header_path(st.gridPathName);
    if (st.hdrPathName.empty())
        throw MyException("ERROR: Unable to detect Arc-type Header\nArc-Type headers are embedded in ASCII grid files\n"
                          "or in separate .hdr file for Binary grid files");
}

enum class Dialect { None, Arc, Bil };

// The first telling keyword decides.
Dialect header_dialect(const std::string& hdrPath)
{
    LineReader in;
    if (!in.open(hdrPath)) throw MyException("Unable to open grid header file: " + hdrPath);
    std::string line, keyword, value;
    while (in.next(line)) {
        if (!split_keyword(lower_ascii(trim(line)), keyword, value)) break;
        if (keyword == "layout" || keyword == "ulxmap") return Dialect::Bil;
        if (keyword == "xllcenter" || keyword == "xllcorner") return Dialect::Arc;
    }
    return Dialect::None;
}

// What a dialect's files leave unsaid.
void take_dialect(HeaderScratch& w, GridFileInfo& st, Dialect dialect)
{
    if (dialect == Dialect::Arc) {
        w.h.LAYOUT = glNONBANDED;
        w.h.NBANDS = 1;
        w.h.BANDGAPBYTES = 0;
        w.h.SKIPBYTES = 0;
        if (is_ascii_grid_kind(st.gridDataFormat)) {
            st.gridDataFormat = dfARCASCIIGRID;
        } else if (st.gridDataFormat == dfBINARYGRID || st.gridDataFormat == dfARCBINARYGRID) {
            st.gridDataFormat = dfARCBINARYGRID;
            w.bits = 32;
            if (st.gridExtension == ".flt") w.h.NumberType = ntFLOAT;
            else if (st.gridExtension == ".bin")
                w.h.NumberType = ntINT;
        }
    } else if (dialect == Dialect::Bil) {
        st.gridDataFormat = dfBILBINARYGRID;
        w.h.LAYOUT = glBIL;
        w.h.NBANDS = 1;
        w.h.NumberType = ntUINT;
        w.h.ByteOrder = boLITTLEENDIAN;
        w.h.BANDGAPBYTES = 0;
        w.h.SKIPBYTES = 0;
        w.h.CellsizeLat = w.h.CellsizeLon = 1.0;
        w.bits = 8;
        w.h.Cell_Reg = 1;
    } else {
        st.hdrPathName.clear();
        throw MyException("ERROR: Unable to detect Arc-type Keywords for Arc-Type Header\n"
                          "Can only handle ArcINFO and BIL/BIP/BSQ Grid Files at this time");
    }
}

void read_keywords(HeaderScratch& w, GridFileInfo& st)
{
    LineReader in;
    if (!in.open(st.hdrPathName)) throw MyException("Unable to open grid header file: " + st.hdrPathName);
    std::string line, keyword, value;
    for (int n = 0; n < maxHeaderLines && in.next(line); ++n) {
        if (!split_keyword(upper_ascii(trim(line)), keyword, value)) break;
        // The first data row of an ASCII grid, whose first cell may be one
        // without a value ("nan").
        float cell = 0;
        if (parse_grid_cell(keyword, cell)) break;
        ++w.keywordLines;
        apply_keyword(w, st, keyword, value);
        // The first data line follows the keywords and is as long as its
        // cells make it: up to the whole grid on one line.
        if (w.h.Numcols > 0) in.set_row_limit(std::int64_t{w.h.Numcols} * std::max(w.h.Numrows, 1));
    }
}

// One band of cells from the file's first byte, of a type the readers know.
void settle_cells(HeaderScratch& w)
{
    TheaderGRID& h = w.h;
    if (h.NBANDS != 1) throw MyException("Sorry: Can only handle Single Band Grids at this time!");
    h.LAYOUT = glNONBANDED;
    if (h.BANDGAPBYTES != 0) throw MyException("Sorry: Can Not handle BANDGAPBYTES at this time!");
    // The readers of cell values start at the file's first byte.
    if (h.SKIPBYTES != 0) throw MyException("Sorry: Can Not handle SKIPBYTES at this time!");
    if (h.NumberType == ntFLOAT) {
        if (w.bits != 32) throw MyException("ERROR in Number type: Floats can be only 4-byte at this time!");
        h.NumberType = ntFLOAT4;
    } else if (h.NumberType == ntINT) {
        if (w.bits == 8) h.NumberType = ntINT1;
        else if (w.bits == 16)
            h.NumberType = ntINT2;
        else if (w.bits == 32)
            h.NumberType = ntINT4;
        else
            throw MyException("ERROR in Number type: Integers can be only 1,2 or 4 bytes at this time!");
    }
}

// Sizes that every later buffer and bound depends on.
void settle_sizes(HeaderScratch& w)
{
    TheaderGRID& h = w.h;
    if (h.Numcols < 1) throw MyException("ERROR: Number of columns (NCOLS) missing or not above 0");
    if (h.Numrows < 1) throw MyException("ERROR: Number of rows (NROWS) missing or not above 0");
    if (!(h.CellsizeLon > 0.0) || !(h.CellsizeLat > 0.0) || !std::isfinite(h.CellsizeLon) ||
        !std::isfinite(h.CellsizeLat))
        throw MyException("ERROR: Cell size missing or not above 0 (CELLSIZE, or XDIM and YDIM)");

    const long long cellBytes = std::max(w.bits, 0) / 8;
    const long long rowBytes = h.Numcols * cellBytes;
    if (rowBytes > std::numeric_limits<std::int32_t>::max())
        throw MyException("ERROR: Grid rows too long (" + std::to_string(rowBytes) + " bytes)");
    if (h.BANDROWBYTES < 1) h.BANDROWBYTES = static_cast<std::int32_t>(rowBytes);
    if (h.TOTALROWBYTES < 1) h.TOTALROWBYTES = static_cast<std::int32_t>(rowBytes);
    if (h.BANDROWBYTES != h.TOTALROWBYTES)
        throw MyException("Sorry: TOTALROWBYTES must equal BANDROWBYTES at this time (No extra bytes in rows)");

    h.CellsizeLon_Secs = whole_seconds(h.CellsizeLon);
    h.CellsizeLat_Secs = whole_seconds(h.CellsizeLat);
}

// The bounds in degrees and micro-degrees: from the lower-left corner of an
// Arc grid, the upper-left of a BIL one.
void place_grid(HeaderScratch& w, const GridFileInfo& st)
{
    TheaderGRID& h = w.h;
    const double dy = grid_lat_step(h), dx = grid_lon_step(h);
    // Longitudes above 180 are numbered from -180; the file's own number is
    // what a refusal names.
    double fileWest = w.west;
    if (st.gridDataFormat == dfARCASCIIGRID || st.gridDataFormat == dfARCBINARYGRID) {
        h.LeftLonDD = round_decimals(w.west, 8);
        fileWest = w.westFile;
        h.BottomLatDD = round_decimals(w.south, 8);
        h.TopLatDD = round_decimals(h.BottomLatDD + (h.Numrows - h.Cell_Reg) * dy, 8);
    } else if (st.gridDataFormat == dfBILBINARYGRID) {
        h.LeftLonDD = round_decimals(w.ulx, 8);
        fileWest = w.ulxFile;
        h.TopLatDD = round_decimals(w.uly, 8);
        h.BottomLatDD = round_decimals(h.TopLatDD - (h.Numrows - h.Cell_Reg) * dy, 8);
    }
    h.RightLonDD = round_decimals(h.LeftLonDD + (h.Numcols - h.Cell_Reg) * dx, 8);

    // Bounds far beyond the globe (a cell size or origin in other units than
    // degrees) do not fit micro-degrees.
    const double bounds[4] = {h.TopLatDD, h.BottomLatDD, h.LeftLonDD, h.RightLonDD};
    std::int32_t mdeg[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!round_half_even(bounds[i] * E6F, mdeg[i])) {
            const double fileShift = round_decimals(fileWest, 8) - h.LeftLonDD;
            throw MyException(
                "ERROR: Grid limits out of range (top, bottom, left, right): " + format_general(h.TopLatDD, 12) + ", " +
                format_general(h.BottomLatDD, 12) + ", " + format_general(h.LeftLonDD + fileShift, 12) + ", " +
                format_general(h.RightLonDD + fileShift, 12));
        }
    h.Grid_Limits.top = mdeg[0];
    h.Grid_Limits.bottom = mdeg[1];
    h.Grid_Limits.left = mdeg[2];
    h.Grid_Limits.right = mdeg[3];
    h.Grid_Limits.zero360 = h.Grid_Limits.right > 180000000;
    h.Grid_Limits.style = lsNONE;
}

// The header's MIN_VALUE and MAX_VALUE, or the cells' own extremes;
// whole numbers that enclose the data: floor and ceiling.
void settle_extremes(HeaderScratch& w, const GridFileInfo& st)
{
    if (w.minimum > 99998.0 && w.maximum < -99998.0) {
        if (w.h.NumberType == ntASCII) scan_ascii(w, st.hdrPathName);
        else
            scan_binary(w, st.gridPathName);
    }
    if (!round_half_even(std::floor(w.minimum), w.h.Min_Value) || !round_half_even(std::ceil(w.maximum), w.h.Max_Value))
        throw MyException("Minimum or maximum value out of integer range");
}

}  // namespace

void read_grid_info(GridFileInfo& st)
{
    namespace fs = std::filesystem;
    const fs::path path(st.gridPathName);
    st.gridFolder = path.has_parent_path() ? path.parent_path().string() + "/" : std::string();
    st.gridFileName = path.filename().string();
    st.gridExtension = lower_ascii(path.extension().string());

    HeaderScratch w = start_header(st);
    locate_header(st);
    take_dialect(w, st, header_dialect(st.hdrPathName));
    read_keywords(w, st);
    settle_cells(w);
    settle_sizes(w);
    place_grid(w, st);
    // Negative for a header in a file of its own.
    w.h.Num_Headrecs = st.hdrPathName != st.gridPathName ? -w.keywordLines : w.keywordLines;
    settle_extremes(w, st);
    st.currentGridHeader = w.h;
}

// ---------------------------------------------------------------- writing

namespace {

std::string keyword_line(const std::string& keyword, const std::string& value)
{
    std::string line = keyword;
    if (line.size() < 15) line.resize(15, ' ');
    return line + value + "\r\n";
}

std::string lon_text(double v) { return tidy_number_str(format_fixed_sig(v, 12, 8), true, false); }
std::string lat_text(double v) { return tidy_number_str(format_fixed_sig(v, 11, 8), true, false); }

}  // namespace

std::string bil_header_text(const TheaderGRID& h)
{
    std::string text = keyword_line("NCOLS", std::to_string(h.Numcols)) +
                       keyword_line("NROWS", std::to_string(h.Numrows)) +
                       keyword_line("NBANDS", std::to_string(h.NBANDS)) +
                       keyword_line("ULXMAP", lon_text(h.LeftLonDD)) + keyword_line("ULYMAP", lat_text(h.TopLatDD)) +
                       keyword_line("XDIM", format_general(h.CellsizeLon, 15)) +
                       keyword_line("YDIM", format_general(h.CellsizeLat, 15)) +
                       keyword_line("NODATA", grid_no_data_text(h.NoData_Value));
    switch (h.LAYOUT) {
    case glNONBANDED:
    case glBIL: text += keyword_line("LAYOUT", "BIL"); break;
    case glBIP: text += keyword_line("LAYOUT", "BIP"); break;
    case glBSQ: text += keyword_line("LAYOUT", "BSQ"); break;
    default: break;
    }
    text += keyword_line("BYTEORDER", h.ByteOrder == boBIGENDIAN ? "M" : "I");
    text += keyword_line("SKIPBYTES", std::to_string(h.SKIPBYTES));
    switch (h.NumberType) {
    case ntINT1: text += keyword_line("NBITS", "8"); break;
    case ntINT2: text += keyword_line("NBITS", "16"); break;
    case ntINT4:
    case ntFLOAT4: text += keyword_line("NBITS", "32"); break;
    default: break;
    }
    switch (h.NumberType) {
    case ntUINT1:
    case ntUINT2:
    case ntUINT4: text += keyword_line("PIXELTYPE", "UNSIGNEDINT"); break;
    case ntINT1:
    case ntINT2:
    case ntINT4: text += keyword_line("PIXELTYPE", "SIGNEDINT"); break;
    case ntFLOAT4: text += keyword_line("PIXELTYPE", "FLOAT"); break;
    default: break;
    }
    text += keyword_line("BANDROWBYTES", std::to_string(h.BANDROWBYTES));
    text += keyword_line("TOTALROWBYTES", std::to_string(h.TOTALROWBYTES));
    // Units the reader knows by name; fathoms among them, so that a fathom
    // grid does not come back as one without units. A unit without a name
    // gets no line rather than a keyword without a value.
    const char* units = nullptr;
    switch (h.Zunits) {
    case duSECONDS: units = "SECONDS"; break;
    case duMETERS: units = "METERS"; break;
    case duFEET: units = "FEET"; break;
    case duFATHOMS: units = "FATHOMS"; break;
    case duGAMMAS: units = "NANOTESLAS"; break;
    case duMGALS: units = "MILLIGALS"; break;
    case duDEGREES: units = "DEGREES"; break;
    default: break;
    }
    if (units) text += keyword_line("ZUNITS", units);
    text += keyword_line("MIN_VALUE", std::to_string(h.Min_Value));
    text += keyword_line("MAX_VALUE", std::to_string(h.Max_Value));
    return text;
}

std::string esri_ascii_header_text(const TheaderGRID& h)
{
    const bool centre = h.Cell_Reg == 1;
    return "NCOLS " + std::to_string(h.Numcols) + "\r\n" +  //
           "NROWS " + std::to_string(h.Numrows) + "\r\n" +  //
           (centre ? "XLLCENTER " : "XLLCORNER ") + lon_text(h.LeftLonDD) + "\r\n" +
           (centre ? "YLLCENTER " : "YLLCORNER ") + lat_text(h.BottomLatDD) + "\r\n" + "CELLSIZE " +
           format_general(h.CellsizeLat, 15) + "\r\n" +  //
           "NODATA_VALUE " + grid_no_data_text(h.NoData_Value) + "\r\n";
}

std::string settle_grid_output_header(TheaderGRID& out, TdataFormat format, TbyteOrder byteOrder)
{
    std::string ext;
    switch (format) {
    case dfBILBINARYGRID:
        if (out.NumberType == ntASCII) out.NumberType = ntFLOAT4;
        if (grid_cell_bytes(out.NumberType) < 1)
            throw MyException("Output Grid Number Type cannot be written\n"
                              "Binary grids hold 1-, 2- or 4-byte integers or 4-byte floats");
        if (!grid_cell_holds_value(out.NumberType, out.NoData_Value))
            throw MyException("Output No-Data value " + grid_no_data_text(out.NoData_Value) +
                              " does not fit the Output Number Type\n" +
                              (out.NumberType == ntFLOAT4
                                   ? std::string("4-byte floats lie between -3.4e38 and 3.4e38")
                                   : grid_cell_range_text(out.NumberType) + " and are whole numbers"));
        ext = ".bil";
        // The header names the centre of the upper-left cell.
        if (out.Cell_Reg == 0) {
            out.TopLatDD -= grid_lat_step(out) / 2.0;
            out.LeftLonDD += grid_lon_step(out) / 2.0;
            out.Cell_Reg = 1;
        }
        // The row sizes follow the type the cells are written in (the
        // output dialog counted them for the type it was given).
        out.BANDROWBYTES = out.TOTALROWBYTES = out.Numcols * grid_cell_bytes(out.NumberType);
        out.Num_Headrecs = 0;
        break;
    case dfARCASCIIGRID:
        out.NumberType = ntASCII;
        if (out.Cell_Reg != 0 && out.Cell_Reg != 1)
            throw MyException("Output Grid Cell Registration is unknown\n"
                              "ESRI ASCII grids are Cell (corner) or Grid (centre) registered");
        // The format has one cell size: a grid of oblong cells written with
        // its latitude size would put every column in the wrong place.
        if (std::fabs(grid_lat_step(out) - grid_lon_step(out)) > 1e-9 * std::max(std::fabs(grid_lat_step(out)), 1.0))
            throw MyException("ESRI ASCII Grids must have square cells\nLat cell size " +
                              format_general(out.CellsizeLat) + " differs from Lon cell size " +
                              format_general(out.CellsizeLon) + "\nChoose Binary or XYZ output");
        out.Num_Headrecs = 6;
        ext = ".asc";
        break;
    case dfXYZGRID:
        out.NumberType = ntASCII;
        ext = ".xyz";
        break;
    default: throw MyException("STOP!, Program Error! Contact ZELK\nOutput Format Not Determined Correctly");
    }
    out.ByteOrder = byteOrder;
    return ext;
}

std::string bil_header_path(const std::string& gridPath)
{
    return extract_dir(gridPath) + strip_extension(gridPath) + ".hdr";
}

}  // namespace marvik
