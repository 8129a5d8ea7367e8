/*
 * Checks how grid headers are read, refused, written and prepared for output. The reading tests
 * put small header and data files in a temporary folder and go through read_ok or refusal, which
 * fill in path and format before calling read_grid_info. The writing tests start from a header in
 * memory, check the exact text for binary and ESRI ASCII grids, and feed that text back to the
 * reader. The last tests cover settle_grid_output_header, which adjusts a header to an output
 * format or throws.
 */
#include "formats/grids/grid_header.h"

#include "foundation/binio.h"
#include "foundation/textio.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace marvik {
namespace {

using test::TempDir;

// Reads `name` inside `dir` with the kind its extension asks for.
GridFileInfo read_ok(const TempDir& dir, const std::string& name)
{
    GridFileInfo st;
    st.gridPathName = dir.file(name);
    // read_grid_info works from the path and format already in the structure, so both are set
    // before the call.
    st.gridDataFormat = grid_format_from_extension(name);
    read_grid_info(st);
    return st;
}

// Returns the message of the exception, or a marker text that matches none of the expected
// messages. It also checks that a refused file leaves the caller's header as it was.
std::string refusal(const TempDir& dir, const std::string& name)
{
    GridFileInfo st;
    st.gridPathName = dir.file(name);
    st.gridDataFormat = grid_format_from_extension(name);
    st.currentGridHeader.Numcols = 4242;  // must survive a refusal
    try {
        read_grid_info(st);
    } catch (const MyException& e) {
        EXPECT_EQ(st.currentGridHeader.Numcols, 4242);
        return e.what();
    }
    return "<accepted>";
}

// Packs whole numbers as the 2-byte cells of a binary grid, low byte first: -300 becomes D4 FE.
// Values must lie within the 16-bit range, as the cast would change others.
std::string le_int16(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values) {
        unsigned char b[2];
        binio::put_i16(b, static_cast<std::int16_t>(v));
        bytes.append(reinterpret_cast<char*>(b), 2);
    }
    return bytes;
}

// Packs numbers as the 4-byte float cells of a binary grid, for files read with ntFLOAT4.
std::string le_float(std::initializer_list<float> values)
{
    std::string bytes;
    for (float v : values) {
        unsigned char b[4];
        binio::put_f32(b, v);
        bytes.append(reinterpret_cast<char*>(b), 4);
    }
    return bytes;
}

const char* const asciiHeaderCorner =
    "ncols 4\r\nnrows 3\r\nxllcorner -10\r\nyllcorner 20\r\ncellsize 0.5\r\nNODATA_value -9999\r\n";

TEST(GridHeader, AsciiGridWithCornerRegistrationIsScannedForWholeMinimumAndMaximum)
{
    TempDir dir;
    // 3.995 is the smallest value: the whole-number minimum must not be 4.
    dir.write("g.asc", std::string(asciiHeaderCorner) + "3.995 5 -9999 6.2\r\n4 4 4 4\r\n6.01 5 5 -9999\r\n");
    GridFileInfo st = read_ok(dir, "g.asc");
    const TheaderGRID& h = st.currentGridHeader;
    EXPECT_EQ(st.gridDataFormat, dfARCASCIIGRID);
    // An ASCII grid carries its header in the same file, so both paths are equal. Binary grids
    // point to a separate .hdr file.
    EXPECT_EQ(st.hdrPathName, st.gridPathName);
    EXPECT_EQ(st.gridExtension, ".asc");
    EXPECT_EQ(h.Cell_Reg, 0);
    // 0.5 degrees x 3600 = 1800 seconds.
    EXPECT_EQ(h.CellsizeLat_Secs, 1800);
    EXPECT_EQ(h.CellsizeLon_Secs, 1800);
    EXPECT_DOUBLE_EQ(h.LeftLonDD, -10.0);
    EXPECT_DOUBLE_EQ(h.BottomLatDD, 20.0);
    // With corner registration the extent covers whole cells: top = 20 + 3 x 0.5 = 21.5 and right
    // = -10 + 4 x 0.5 = -8.
    EXPECT_DOUBLE_EQ(h.TopLatDD, 21.5);
    EXPECT_DOUBLE_EQ(h.RightLonDD, -8.0);
    // The same four bounds in micro-degrees, in the order top, bottom, left, right.
    EXPECT_EQ(h.Grid_Limits, (Tlimits{lsNONE, 21500000, 20000000, -10000000, -8000000, false}));
    EXPECT_EQ(h.Num_Headrecs, 6);
    EXPECT_EQ(h.NumberType, ntASCII);
    EXPECT_EQ(h.ByteOrder, boASCIIENDIAN);
    EXPECT_EQ(h.LAYOUT, glNONBANDED);
    EXPECT_EQ(h.NoData_Value, -9999);
    // The minimum is rounded down and the maximum up, so that the whole numbers enclose the data:
    // 3.995 gives 3 and 6.2 gives 7. The -9999 cells must not take part, or they would become the
    // minimum.
    EXPECT_EQ(h.Min_Value, 3);
    EXPECT_EQ(h.Max_Value, 7);
}

// A first row whose first cell has no value ("nan") is the first row, not a
// keyword; "NODATA_value nan" names cells written "nan", which every reader
// takes as cells without a value, and leaves the whole no-data value as it
// was; the scan passes them over.
TEST(GridHeader, NanCellsAndANanNoDataValue)
{
    TempDir dir;
    for (const char* nodata : {"", "NODATA_value  nan\r\n", "nodata_value -NaN\r\n"}) {
        SCOPED_TRACE(nodata);
        dir.write("n.asc", std::string("ncols 3\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\n") + nodata +
                               "nan 2.5 nan\r\n -1.5 nan 7\r\n");
        const TheaderGRID h = read_ok(dir, "n.asc").currentGridHeader;
        // Five header lines without the no-data line show that the row starting with nan was not
        // counted as a header line.
        EXPECT_EQ(h.Num_Headrecs, std::string(nodata).empty() ? 5 : 6);
        // A header saying "nan" keeps it: the cells it names are written so.
        if (std::string(nodata).empty()) EXPECT_EQ(h.NoData_Value, -9999);
        else
            EXPECT_TRUE(std::isnan(h.NoData_Value));
        // -1.5 rounds down to -2; a minimum cut towards zero would give -1 and leave the cell
        // outside the range.
        EXPECT_EQ(h.Min_Value, -2);
        EXPECT_EQ(h.Max_Value, 7);
    }
}

TEST(GridHeader, CentreRegistrationAndWrappedLongitude)
{
    TempDir dir;
    dir.write("c.asc", "NCOLS 4\nNROWS 3\nXLLCENTER -10\nYLLCENTER 20\nCELLSIZE 0.5\n1 2 3 4\n1 2 3 4\n1 2 3 4\n");
    const TheaderGRID h = read_ok(dir, "c.asc").currentGridHeader;
    EXPECT_EQ(h.Cell_Reg, 1);
    // With centre registration the bounds run between cell centres, one cell less than the count:
    // top = 20 + 2 x 0.5 = 21 and right = -10 + 3 x 0.5 = -8.5. The file also has capital keywords
    // and plain line feeds, which must be accepted.
    EXPECT_DOUBLE_EQ(h.TopLatDD, 21.0);
    EXPECT_DOUBLE_EQ(h.RightLonDD, -8.5);
    EXPECT_EQ(h.Min_Value, 1);
    EXPECT_EQ(h.Max_Value, 4);

    dir.write("w.asc", "ncols 2\nnrows 2\nxllcorner 190\nyllcorner 0\ncellsize 1\n1 2\n3 4\n");
    // A longitude given in the 0 to 360 range is wrapped: 190 - 360 = -170.
    EXPECT_DOUBLE_EQ(read_ok(dir, "w.asc").currentGridHeader.LeftLonDD, -170.0);
}

TEST(GridHeader, CellSizesBecomeWholeArcSecondsOnlyAtSevenDecimals)
{
    struct {
        const char* cellsize;
        // Expected arc-seconds, or -1 when the size is not a whole number of them. 0.00833333333 x
        // 3600 = 29.999999988, which is 30 at seven decimals, while 0.0083333333 x 3600 =
        // 29.99999988 is not.
        int secs;
    } cases[] = {{"0.00833333333", 30}, {"0.0083333333", -1}, {"0.008333", -1}, {"0.25", 900}};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cellsize);
        // The file has no data rows. Giving the minimum and maximum in the header avoids the scan
        // that would need them.
        dir.write("s.asc", std::string("ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize ") + c.cellsize +
                               "\nmin_value 0\nmax_value 1\n");
        const TheaderGRID h = read_ok(dir, "s.asc").currentGridHeader;
        EXPECT_EQ(h.CellsizeLat_Secs, c.secs);
        EXPECT_EQ(h.CellsizeLon_Secs, c.secs);
        // Whole seconds give the bounds from the seconds, rounded to 8 decimals.
        if (c.secs == 30) {
            // Two rows of 30 seconds are 60 / 3600 = 0.016666..., rounded to 0.01666667.
            EXPECT_DOUBLE_EQ(h.TopLatDD, 0.01666667);
        }
    }
}

TEST(GridHeader, BilHeaderWithSignedShortsDecodesLittleEndianCells)
{
    TempDir dir;
    dir.write("b.hdr", "BYTEORDER I\r\nLAYOUT BIL\r\nNROWS 2\r\nNCOLS 3\r\nNBITS 16\r\nPIXELTYPE SIGNEDINT\r\n"
                       "ULXMAP 100.5\r\nULYMAP -10\r\nXDIM 0.5\r\nYDIM 0.25\r\nNODATA -32768\r\n");
    // The byte order shows in the result: read high byte first, -300 would turn into -11010 and
    // become the minimum. -32768 is the no-data value and must be passed over.
    dir.write("b.bil", le_int16({-300, 258, -32768, 7, 1000, -1}));
    GridFileInfo st = read_ok(dir, "b.bil");
    const TheaderGRID& h = st.currentGridHeader;
    EXPECT_EQ(st.gridDataFormat, dfBILBINARYGRID);
    EXPECT_EQ(st.hdrPathName, dir.file("b.hdr"));
    EXPECT_EQ(h.NumberType, ntINT2);
    EXPECT_EQ(h.LAYOUT, glNONBANDED);
    EXPECT_EQ(h.ByteOrder, boLITTLEENDIAN);
    // ULXMAP and ULYMAP name the centre of the upper left cell, so the header counts as centre
    // registered.
    EXPECT_EQ(h.Cell_Reg, 1);
    // 3 columns x 2 bytes. The header has no row size line, so the value is worked out from the
    // columns and the number type.
    EXPECT_EQ(h.BANDROWBYTES, 6);
    EXPECT_EQ(h.TOTALROWBYTES, 6);
    // The sign tells where the header is: a negative count means a separate file, here with 11
    // lines, while an embedded header gives a positive count.
    EXPECT_EQ(h.Num_Headrecs, -11);
    EXPECT_DOUBLE_EQ(h.TopLatDD, -10.0);
    // The position is the top one and rows run downwards: -10 - 1 x 0.25 = -10.25. The right bound
    // is 100.5 + 2 x 0.5 = 101.5.
    EXPECT_DOUBLE_EQ(h.BottomLatDD, -10.25);
    EXPECT_DOUBLE_EQ(h.LeftLonDD, 100.5);
    EXPECT_DOUBLE_EQ(h.RightLonDD, 101.5);
    EXPECT_EQ(h.Min_Value, -300);
    EXPECT_EQ(h.Max_Value, 1000);
}

TEST(GridHeader, ArcFloatGridBesideItsHeader)
{
    TempDir dir;
    dir.write("f.hdr", "ncols 2\nnrows 2\nxllcorner 350\nyllcorner -5\ncellsize 2.5\nnodata_value -9999\n"
                       "byteorder LSBFIRST\n");
    dir.write("f.flt", le_float({-0.25f, 12.5f, -9999.0f, 3.0f}));
    dir.write("F2.HDR", "ncols 2\nnrows 2\nxllcorner 350\nyllcorner -5\ncellsize 2.5\nnodata_value -9999\n");
    dir.write("F2.FLT", le_float({1.0f, 2.0f, 3.0f, 4.0f}));
    // A data file with a capital extension must find its header with a capital extension too,
    // which matters where file names are case sensitive.
    EXPECT_EQ(read_ok(dir, "F2.FLT").hdrPathName, dir.file("F2.HDR"));
    GridFileInfo st = read_ok(dir, "f.flt");
    const TheaderGRID& h = st.currentGridHeader;
    EXPECT_EQ(st.gridDataFormat, dfARCBINARYGRID);
    EXPECT_EQ(h.NumberType, ntFLOAT4);
    EXPECT_EQ(h.BANDROWBYTES, 8);
    EXPECT_EQ(h.CellsizeLat_Secs, 9000);
    // 350 - 360 = -10, wrapped as in the ASCII case.
    EXPECT_DOUBLE_EQ(h.LeftLonDD, -10.0);
    // -0.25 rounds down to -1 and 12.5 up to 13; the -9999 cell is skipped.
    EXPECT_EQ(h.Min_Value, -1);
    EXPECT_EQ(h.Max_Value, 13);
}

TEST(GridHeader, GivenMinimumOrMaximumSkipTheScan)
{
    TempDir dir;
    // Data that would fail a scan prove that none runs.
    dir.write("m.asc", "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\nMIN_VALUE 3.2\nMAX_VALUE 7.6\n1 y\n");
    TheaderGRID h = read_ok(dir, "m.asc").currentGridHeader;
    // Header values are rounded outwards like scanned ones: 3.2 down to 3 and 7.6 up to 8.
    EXPECT_EQ(h.Min_Value, 3);
    EXPECT_EQ(h.Max_Value, 8);
    EXPECT_EQ(h.Num_Headrecs, 7);
    dir.write("n.asc", "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\nMIN_VALUE 3.2\n1 y\n");
    h = read_ok(dir, "n.asc").currentGridHeader;
    EXPECT_EQ(h.Min_Value, 3);
    // One of the two keywords is enough to suppress the scan. The missing maximum then stays at
    // -99999, and the unreadable y in the data goes unnoticed.
    EXPECT_EQ(h.Max_Value, -99999);
}

TEST(GridHeader, OnlyTwentyThreeHeaderLinesAreRead)
{
    TempDir dir;
    std::string hdr = "ULXMAP 0\nULYMAP 10\nNROWS 1\nNCOLS 1\nMIN_VALUE 0\nMAX_VALUE 1\n";
    // Six lines above and the 17 added here make 23. Their unknown keyword also shows that such
    // lines are counted and passed over.
    for (int i = 7; i <= 23; ++i) hdr += "COMMENT line\n";
    hdr += "NBANDS 3\n";  // the 24th line would be refused if it were read
    dir.write("l.hdr", hdr);
    // One byte is enough as data, because the given minimum and maximum keep the reader from
    // scanning it.
    dir.write("l.bil", "x");
    EXPECT_EQ(read_ok(dir, "l.bil").currentGridHeader.Num_Headrecs, -23);
}

TEST(GridHeader, RefusesWhatItCannotReadWithTheReason)
{
    // This header describes a valid grid of 2 x 2 cells of 2 bytes. A case adds one line that
    // spoils it, and a repeated keyword such as NBITS takes its later value.
    const std::string bil = "LAYOUT BIL\nNROWS 2\nNCOLS 2\nULXMAP 0\nULYMAP 1\nPIXELTYPE SIGNEDINT\nNBITS 16\n";
    const std::string arc = "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n";
    struct {
        const char* name;
        std::string header;
        const char* message;
    } cases[] = {
        {"big", bil + "BYTEORDER M\n", "ERROR in Byte Order type: Bathyra Cannot do MSBFIRST at this time!"},
        {"bands", bil + "NBANDS 3\n", "Sorry: Can only handle Single Band Grids at this time!"},
        {"gap", bil + "BANDGAPBYTES 4\n", "Sorry: Can Not handle BANDGAPBYTES at this time!"},
        {"skip", bil + "SKIPBYTES 16\n", "Sorry: Can Not handle SKIPBYTES at this time!"},
        {"double", bil + "NUMBERTYPE 8_BYTE_FLOAT\n", "ERROR in Number type: Floats can be only 4-byte at this time!"},
        {"bits24", bil + "NBITS 24\n", "ERROR in Number type: Integers can be only 1,2 or 4 bytes at this time!"},
        {"float16", "LAYOUT BIL\nNROWS 2\nNCOLS 2\nPIXELTYPE FLOAT\nNBITS 16\n",
         "ERROR in Number type: Floats can be only 4-byte at this time!"},
        {"rowbytes", bil + "BANDROWBYTES 4\nTOTALROWBYTES 6\n",
         "Sorry: TOTALROWBYTES must equal BANDROWBYTES at this time (No extra bytes in rows)"},
        {"pixel", bil + "PIXELTYPE UNSIGNEDINT\n",
         "ERROR in PIXELTYPE: Can Use \"FLOAT\" and \"SIGNEDINT\" at this time!"},
        {"tenths", bil + "ZUNITS TENTHS_OF_METERS\n", "SORRY, Bathyra cannot plot tenths of units at this time!"},
        {"nocols", "LAYOUT BIL\nNROWS 2\nULXMAP 0\nULYMAP 1\n", "ERROR: Number of columns (NCOLS) missing"},
        {"zerorows", "LAYOUT BIL\nNROWS 0\nNCOLS 2\n", "ERROR: Number of rows (NROWS) missing"},
        {"dxdy", "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ndx 1\ndy 1\n", "ERROR: Cell size missing"},
        {"zerocell", "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 0\n", "ERROR: Cell size missing"},
        {"words", arc + "nodata_value none\n", "ERROR: Value of NODATA_VALUE is not a number: NONE"},
        // A no-data value beyond any number (GDAL's float grids' -3.4e38 is
        // one and is read as given).
        {"huge", arc + "nodata_value -1e999\n", "ERROR: Value of NODATA_VALUE is not a number: -1E999"},
        {"metres", bil + "XDIM 5000000\n",
         "ERROR: Grid limits out of range (top, bottom, left, right): 1, 0, 0, 5000000"},
        {"nokeys", "BYTEORDER I\nNROWS 2\n",
         "ERROR: Unable to detect Arc-type Keywords for Arc-Type Header\n"
         "Can only handle ArcINFO and BIL/BIP/BSQ Grid Files at this time"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(std::string(c.name) + ".hdr", c.header);
        // Eight bytes are exactly what the basic 2 x 2 grid of 16-bit cells needs, so these cases
        // are refused for their header and not for short data.
        dir.write(std::string(c.name) + ".bil", std::string(8, '\0'));
        // rfind with position 0 tests for a prefix, so a message may carry further text after the
        // expected part. The second call to refusal runs only to print the message on failure.
        EXPECT_EQ(refusal(dir, std::string(c.name) + ".bil").rfind(c.message, 0), 0u)
            << refusal(dir, std::string(c.name) + ".bil");
    }
}

TEST(GridHeader, RefusesMissingHeaderAndShortOrBadData)
{
    TempDir dir;
    dir.write("alone.bil", "1234");
    EXPECT_EQ(refusal(dir, "alone.bil"),
              "ERROR: Unable to detect Arc-type Header\nArc-Type headers are embedded in ASCII grid files\n"
              "or in separate .hdr file for Binary grid files");

    dir.write("short.hdr", "LAYOUT BIL\nNROWS 2\nNCOLS 2\nPIXELTYPE SIGNEDINT\nNBITS 16\n");
    // Three cells are 6 of the 8 bytes needed: row 1 is complete and row 2 breaks off, which the
    // message must say.
    dir.write("short.bil", le_int16({1, 2, 3}));  // one cell short
    EXPECT_NE(refusal(dir, "short.bil").find("row 2 of 2"), std::string::npos);
    // A header promising rows of 1.6 GB over a few bytes is refused before
    // any such row is read or made room for.
    dir.write("huge.hdr", "LAYOUT BIL\nNROWS 3\nNCOLS 400000000\nXDIM 0.0000001\nPIXELTYPE FLOAT\nNBITS 32\n");
    dir.write("huge.bil", le_int16({1, 2, 3}));
    EXPECT_NE(refusal(dir, "huge.bil").find("row 1 of 3"), std::string::npos) << refusal(dir, "huge.bil");

    dir.write("bad.asc", std::string(asciiHeaderCorner) + "1 2 3 4\n1 2 x 4\n1 2 3 4\n");
    EXPECT_EQ(refusal(dir, "bad.asc"), "parse_str_of_singles Error, Non-numeric Found: 'x' in row 2, column 3 (line 8 "
                                       "of Grid file: " +
                                           dir.file("bad.asc") + ")");
    // Rows may wrap: a row one cell short takes the next row's first cell,
    // and the grid ends a cell early.
    dir.write("few.asc", std::string(asciiHeaderCorner) + "1 2 3 4\n1 2 3\n1 2 3 4\n");
    // The rows hold 4 + 3 + 4 = 11 cells where 12 are needed, so after wrapping it is row 3 that
    // has only 3.
    EXPECT_EQ(refusal(dir, "few.asc"), "Grid file ends in row 3 of 3, after 3 of its 4 cells: " + dir.file("few.asc"));
    dir.write("rows.asc", std::string(asciiHeaderCorner) + "1 2 3 4\n");
    // A file that stops exactly between rows gets its own wording, naming the first row not found.
    EXPECT_NE(refusal(dir, "rows.asc").find("ends before row 2 of 3"), std::string::npos) << refusal(dir, "rows.asc");
}

// ---------------------------------------------------------------- writing

TheaderGRID written_header()
{
    // A complete 3 by 2 float grid with 30-second cells, registered at cell centres, as a starting
    // point for the writing tests. Tests that change the number type or the column count and care
    // about the row size must set the row bytes too: 3 x 4 = 12 here.
    TheaderGRID h;
    h.LAYOUT = glBIL;
    h.NBANDS = 1;
    h.Numcols = 3;
    h.Numrows = 2;
    h.CellsizeLat = h.CellsizeLon = 0.00833333333333333;
    h.CellsizeLat_Secs = h.CellsizeLon_Secs = 30;
    h.NoData_Value = -9999;
    h.BANDROWBYTES = h.TOTALROWBYTES = 12;
    h.NumberType = ntFLOAT4;
    h.ByteOrder = boLITTLEENDIAN;
    h.Cell_Reg = 1;
    h.Zunits = duMETERS;
    h.TopLatDD = 39.995833333333;
    h.BottomLatDD = 39.987499999999;
    h.LeftLonDD = -119.995833333333;
    h.Min_Value = -12;
    h.Max_Value = 999999;
    return h;
}

TEST(GridHeaderWriting, BinaryGridHeaderKeywordsPaddedInTheirOrder)
{
    TheaderGRID h = written_header();
    h.Numcols = 4000;
    h.CellsizeLon = 0.01;
    h.CellsizeLat = 0.005;
    h.NoData_Value = -32768;
    h.NumberType = ntINT2;
    h.BANDROWBYTES = h.TOTALROWBYTES = 8000;
    h.SKIPBYTES = 0;
    // 8 decimals of at most 12 (longitude) and 11 (latitude) digits.
    h.LeftLonDD = 179.123456789;
    h.TopLatDD = -89.9975;
    // Keywords are padded to 15 characters, so the values start in one column. The text is
    // compared whole, which fixes the order of the lines as well. The row bytes are 4000 x 2 =
    // 8000.
    EXPECT_EQ(bil_header_text(h), "NCOLS          4000\r\n"
                                  "NROWS          2\r\n"
                                  "NBANDS         1\r\n"
                                  "ULXMAP         179.12345679\r\n"
                                  "ULYMAP         -89.9975\r\n"
                                  "XDIM           0.01\r\n"
                                  "YDIM           0.005\r\n"
                                  "NODATA         -32768\r\n"
                                  "LAYOUT         BIL\r\n"
                                  "BYTEORDER      I\r\n"
                                  "SKIPBYTES      0\r\n"
                                  "NBITS          16\r\n"
                                  "PIXELTYPE      SIGNEDINT\r\n"
                                  "BANDROWBYTES   8000\r\n"
                                  "TOTALROWBYTES  8000\r\n"
                                  "ZUNITS         METERS\r\n"
                                  "MIN_VALUE      -12\r\n"
                                  "MAX_VALUE      999999\r\n");
}

// The lines that depend on the layout, byte order, number type and units;
// the other lines are there whatever these are.
TEST(GridHeaderWriting, BinaryGridHeaderLinesOfEachLayoutTypeAndUnit)
{
    struct Case {
        TgridLayout layout;
        TbyteOrder order;
        TnumberType type;
        TdataUnits units;
        // Expected lines whose presence or text depends on the four fields above, in the order
        // they are written.
        std::vector<std::string> lines;
    };
    // A header without bands is still written as BIL, and an unset byte order as I. glNONE drops
    // the LAYOUT line, duNONE and duCELLS drop ZUNITS, and the ASCII type has no PIXELTYPE line.
    // Gammas are written under the name NANOTESLAS.
    const Case cases[] = {
        {glNONBANDED,
         boBIGENDIAN,
         ntINT1,
         duNONE,
         {"LAYOUT         BIL", "BYTEORDER      M", "NBITS          8", "PIXELTYPE      SIGNEDINT"}},
        {glBIP,
         boNOENDIAN,
         ntINT2,
         duFATHOMS,
         {"LAYOUT         BIP", "BYTEORDER      I", "NBITS          16", "PIXELTYPE      SIGNEDINT",
          "ZUNITS         FATHOMS"}},
        {glBSQ,
         boLITTLEENDIAN,
         ntINT4,
         duGAMMAS,
         {"LAYOUT         BSQ", "BYTEORDER      I", "NBITS          32", "PIXELTYPE      SIGNEDINT",
          "ZUNITS         NANOTESLAS"}},
        {glNONE,
         boLITTLEENDIAN,
         ntUINT2,
         duMGALS,
         {"BYTEORDER      I", "PIXELTYPE      UNSIGNEDINT", "ZUNITS         MILLIGALS"}},
        {glBIL,
         boLITTLEENDIAN,
         ntUINT1,
         duFEET,
         {"LAYOUT         BIL", "BYTEORDER      I", "PIXELTYPE      UNSIGNEDINT", "ZUNITS         FEET"}},
        {glBIL,
         boLITTLEENDIAN,
         ntUINT4,
         duSECONDS,
         {"LAYOUT         BIL", "BYTEORDER      I", "PIXELTYPE      UNSIGNEDINT", "ZUNITS         SECONDS"}},
        {glBIL,
         boLITTLEENDIAN,
         ntASCII,
         duDEGREES,
         {"LAYOUT         BIL", "BYTEORDER      I", "ZUNITS         DEGREES"}},
        // A unit the reader has no name for gets no line.
        {glBIL,
         boLITTLEENDIAN,
         ntFLOAT4,
         duCELLS,
         {"LAYOUT         BIL", "BYTEORDER      I", "NBITS          32", "PIXELTYPE      FLOAT"}},
    };
    // Keywords expected in every case. Their order is part of the check, since they are compared
    // with the lines in the order found.
    const std::vector<std::string> fixed{"NCOLS",         "NROWS",     "NBANDS",   "ULXMAP",    "ULYMAP",
                                         "XDIM",          "YDIM",      "NODATA",   "SKIPBYTES", "BANDROWBYTES",
                                         "TOTALROWBYTES", "MIN_VALUE", "MAX_VALUE"};
    for (const Case& c : cases) {
        TheaderGRID h = written_header();
        h.LAYOUT = c.layout;
        h.ByteOrder = c.order;
        h.NumberType = c.type;
        h.Zunits = c.units;
        const std::string text = bil_header_text(h);
        SCOPED_TRACE(text);
        // Checked on its own because split_lines hands back lines without their endings, so a
        // missing last line break would not show below.
        ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
        std::vector<std::string> varying, keywords;
        for (const std::string& line : split_lines(text)) {
            const std::string keyword = line.substr(0, line.find(' '));
            // Lines with a fixed keyword are recorded by keyword only, as the test above covers
            // their values; the rest are compared in full.
            if (std::find(fixed.begin(), fixed.end(), keyword) != fixed.end()) keywords.push_back(keyword);
            else
                varying.push_back(line);
        }
        EXPECT_EQ(varying, c.lines);
        EXPECT_EQ(keywords, fixed);
    }
}

TEST(GridHeaderWriting, EsriAsciiHeaderNamesTheCornerOrTheCentre)
{
    struct Case {
        // Chooses the keyword only: 0 writes XLLCORNER and YLLCORNER, 1 writes XLLCENTER and
        // YLLCENTER. The coordinates are written as given, not shifted by half a cell.
        int cellReg;
        double left, bottom, cellsize;
        std::int32_t noData;
        std::string text;
    };
    // A whole coordinate keeps one decimal, so -10 appears as -10.0. Positions are rounded to 8
    // decimals, but the cell size keeps its full digits, which lets a reader recover whole
    // arc-seconds from it.
    const Case cases[] = {
        {0, -10, 20, 0.5, -9999,
         "NCOLS 3\r\nNROWS 2\r\nXLLCORNER -10.0\r\nYLLCORNER 20.0\r\nCELLSIZE 0.5\r\nNODATA_VALUE -9999\r\n"},
        {1, 170.25, -45.125, 0.25, -32768,
         "NCOLS 3\r\nNROWS 2\r\nXLLCENTER 170.25\r\nYLLCENTER -45.125\r\nCELLSIZE 0.25\r\nNODATA_VALUE -32768\r\n"},
        // 8 decimals of at most 12 (longitude) and 11 (latitude) digits.
        {1, -179.123456789, 89.123456789, 0.00833333333333333, 0,
         "NCOLS 3\r\nNROWS 2\r\nXLLCENTER -179.12345679\r\nYLLCENTER 89.12345679\r\nCELLSIZE 0.00833333333333333\r\n"
         "NODATA_VALUE 0\r\n"},
    };
    for (const Case& c : cases) {
        TheaderGRID h = written_header();
        h.Cell_Reg = c.cellReg;
        h.LeftLonDD = c.left;
        h.BottomLatDD = c.bottom;
        h.CellsizeLat = h.CellsizeLon = c.cellsize;
        h.NoData_Value = c.noData;
        EXPECT_EQ(esri_ascii_header_text(h), c.text);
    }
}

// What the writers write, the reader reads: the place, the cells and the
// values of both headers.
TEST(GridHeaderWriting, WrittenHeadersReadBack)
{
    TempDir dir;
    TheaderGRID h = written_header();
    h.NumberType = ntINT2;
    // The row size follows the change to 2-byte cells: 3 x 2 = 6. It is written into the header
    // text, so it must agree with the cells in the data file.
    h.BANDROWBYTES = h.TOTALROWBYTES = 6;
    h.Zunits = duFATHOMS;
    dir.write("w.hdr", bil_header_text(h));
    dir.write("w.bil", le_int16({1, 2, 3, 4, 5, 6}));
    const TheaderGRID b = read_ok(dir, "w.bil").currentGridHeader;
    EXPECT_EQ(b.Numcols, 3);
    EXPECT_EQ(b.Numrows, 2);
    EXPECT_EQ(b.NumberType, ntINT2);
    EXPECT_EQ(b.Cell_Reg, 1);
    EXPECT_EQ(b.CellsizeLat_Secs, 30);
    // The position comes back as written, rounded to 8 decimals, not as the 39.995833333333 set in
    // the header.
    EXPECT_DOUBLE_EQ(b.TopLatDD, 39.99583333);
    EXPECT_DOUBLE_EQ(b.LeftLonDD, -119.99583333);
    EXPECT_EQ(b.Zunits, duFATHOMS);
    EXPECT_EQ(b.NoData_Value, -9999);
    // The cells run from 1 to 6, so these values can only come from the header lines; no scan
    // replaced them.
    EXPECT_EQ(b.Min_Value, -12);
    EXPECT_EQ(b.Max_Value, 999999);

    h.Cell_Reg = 0;
    h.LeftLonDD = -10;
    h.BottomLatDD = 20;
    h.CellsizeLat = h.CellsizeLon = 0.5;
    // The ASCII header has no minimum or maximum lines, so reading it back scans the cells: 1 and
    // 6, with -9999 left out.
    dir.write("w.asc", esri_ascii_header_text(h) + "1 2 3\r\n4 -9999 6\r\n");
    const TheaderGRID a = read_ok(dir, "w.asc").currentGridHeader;
    EXPECT_EQ(a.Cell_Reg, 0);
    EXPECT_EQ(a.Num_Headrecs, 6);
    EXPECT_DOUBLE_EQ(a.LeftLonDD, -10);
    EXPECT_DOUBLE_EQ(a.BottomLatDD, 20);
    EXPECT_DOUBLE_EQ(a.TopLatDD, 21);
    EXPECT_EQ(a.Min_Value, 1);
    EXPECT_EQ(a.Max_Value, 6);
}

TEST(GridHeaderWriting, OutputsTheWritersCannotMakeAreRefusedBeforeAnythingIsWritten)
{
    TheaderGRID h;
    h.Numcols = 4;
    h.Cell_Reg = 0;
    h.CellsizeLat = h.CellsizeLon = 0.5;
    struct Case {
        TdataFormat format;
        TnumberType type;
        std::int32_t noData;
        int cellReg;
        double lonCell;
        std::string message;
    };
    // A signed byte ends at -128 and a 16-bit integer at 32767, so the first two no-data values do
    // not fit. The ESRI ASCII header has one cell size for both directions, hence the square
    // cells. dfXYZ is not a grid output; the grid form is dfXYZGRID.
    const Case cases[] = {
        {dfBILBINARYGRID, ntINT1, -9999, 0, 0.5, "Output No-Data value -9999 does not fit the Output Number Type"},
        {dfBILBINARYGRID, ntINT2, 40000, 0, 0.5, "Output No-Data value 40000 does not fit the Output Number Type"},
        {dfBILBINARYGRID, ntUINT, 0, 0, 0.5, "Output Grid Number Type cannot be written"},
        {dfARCASCIIGRID, ntASCII, -9999, -1, 0.5, "Output Grid Cell Registration is unknown"},
        {dfARCASCIIGRID, ntASCII, -9999, 0, 0.25,
         "ESRI ASCII Grids must have square cells\nLat cell size 0.5 differs from Lon cell size 0.25"},
        {dfXYZ, ntASCII, -9999, 0, 0.5, "STOP!, Program Error! Contact ZELK\nOutput Format Not Determined Correctly"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, because settle_grid_output_header changes the header it is
        // given.
        TheaderGRID out = h;
        out.NumberType = c.type;
        out.NoData_Value = c.noData;
        out.Cell_Reg = c.cellReg;
        out.CellsizeLon = c.lonCell;
        try {
            settle_grid_output_header(out, c.format, boLITTLEENDIAN);
            // ADD_FAILURE notes the missing exception and lets the loop go on; FAIL would leave
            // the test and skip the remaining cases.
            ADD_FAILURE() << c.message;
        } catch (const MyException& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    // ASCII values written to a binary grid are 4-byte floats, and the row
    // size follows.
    TheaderGRID out = h;
    out.NumberType = ntASCII;
    // A leftover row size that must be replaced: 4 columns x 4 bytes = 16.
    out.BANDROWBYTES = out.TOTALROWBYTES = -4;
    EXPECT_EQ(settle_grid_output_header(out, dfBILBINARYGRID, boLITTLEENDIAN), ".bil");
    EXPECT_EQ(out.NumberType, ntFLOAT4);
    EXPECT_EQ(out.BANDROWBYTES, 16);
    EXPECT_EQ(out.TOTALROWBYTES, 16);
    EXPECT_EQ(out.ByteOrder, boLITTLEENDIAN);
}

TEST(GridHeaderWriting, BinaryHeaderMovesToTheCentreOfTheUpperLeftCellAndOutputsTakeTheirNames)
{
    TheaderGRID h;
    h.Numcols = 3;
    h.Numrows = 2;
    h.Cell_Reg = 0;
    h.CellsizeLat = h.CellsizeLon = 0.5;
    h.TopLatDD = 41.0;
    h.LeftLonDD = -70.0;
    h.NumberType = ntINT2;
    h.Num_Headrecs = 6;
    TheaderGRID bil = h;
    EXPECT_EQ(settle_grid_output_header(bil, dfBILBINARYGRID, boBIGENDIAN), ".bil");
    EXPECT_EQ(bil.Cell_Reg, 1);
    // A corner-registered header moves half a cell inwards: 41.0 - 0.25 = 40.75 and -70.0 + 0.25 =
    // -69.75. This agrees with ULXMAP and ULYMAP, which name a cell centre.
    EXPECT_DOUBLE_EQ(bil.TopLatDD, 40.75);
    EXPECT_DOUBLE_EQ(bil.LeftLonDD, -69.75);
    EXPECT_EQ(bil.BANDROWBYTES, 6);
    EXPECT_EQ(bil.TOTALROWBYTES, 6);
    // The six header lines of the input do not carry over to the binary output, whose data file
    // has no header lines in it.
    EXPECT_EQ(bil.Num_Headrecs, 0);
    EXPECT_EQ(bil.ByteOrder, boBIGENDIAN);

    TheaderGRID asc = h;
    EXPECT_EQ(settle_grid_output_header(asc, dfARCASCIIGRID, boLITTLEENDIAN), ".asc");
    EXPECT_EQ(asc.NumberType, ntASCII);
    EXPECT_EQ(asc.Num_Headrecs, 6);
    // ASCII output can name either the corner or the centre, so registration and position stay
    // unchanged.
    EXPECT_EQ(asc.Cell_Reg, 0);
    EXPECT_DOUBLE_EQ(asc.TopLatDD, 41.0);

    TheaderGRID xyz = h;
    EXPECT_EQ(settle_grid_output_header(xyz, dfXYZGRID, boLITTLEENDIAN), ".xyz");
    EXPECT_EQ(xyz.NumberType, ntASCII);

    // Only the extension of the file name is replaced: the dot in the folder b.c is left alone,
    // and a name without an extension gets .hdr appended.
    EXPECT_EQ(bil_header_path("/a/b.c/grid.flt"), "/a/b.c/grid.hdr");
    EXPECT_EQ(bil_header_path("grid"), "grid.hdr");
}

}  // namespace
}  // namespace marvik
