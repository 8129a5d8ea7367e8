/*
 * Drives grid translation from input files to output files without a user interface and checks the
 * bytes, headers, extremes and error messages that come out. A typical test writes a small grid
 * into a temporary folder, lets prepare_headless turn a HeadlessRequest into a TranslateJob, runs
 * translate_grid on that job and reads the output back. The translate helper joins these two calls
 * for runs expected to finish or to throw; tests that need a job before the run, or their own
 * progress object, make the calls themselves. Failure tests put files at the output's name first,
 * so they can show that a stopped run changes neither their contents nor the folder's list of
 * names.
 */
#include "programs/rastova/engine/grid_translate.h"

#include "foundation/strings.h"
#include "foundation/textio.h"
#include "programs/rastova/grid_files.h"
#include "programs/rastova/engine/headless.h"
#include "support/raised.h"
#include "support/recording_prompts.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

namespace marvik::rastova {
namespace {

namespace fs = std::filesystem;
using marvik::test::TempDir;
using namespace marvik::rastova::test;

// Taken before and after a failing run, two such sets are equal only if the run left no extra
// file, such as a partly written one, and removed none.
std::set<std::string> names_in(const fs::path& folder)
{
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

// The XYZ tests show what the numbers select: delimiter 1 is a space, 2 a tab and 3 a comma; omit
// 1 writes cells without data like the others, 2 leaves them out. Binary BIL output is paired with
// little-endian order, the text formats with the ASCII marker.
GridOutOptions format(TdataFormat f, int delimiter = 3, int omit = 1)
{
    GridOutOptions o;
    o.gridOutFormat = f;
    o.gridOutByteOrder = f == dfBILBINARYGRID ? boLITTLEENDIAN : boASCIIENDIAN;
    o.gridOutDelimiter = delimiter;
    o.gridOutOmitNulls = omit;
    return o;
}

// Keeps the job beside the outcome because tests look at the output header inside the job after
// the run, for instance its extremes and its no-data value.
struct Translated {
    TranslateJob job;
    TranslateOutcome outcome;
    std::string step;
};

// An exception from preparing or from translating passes straight through to the test, so a caller
// that expects a refusal needs its own try block. An empty type names no number type and leaves
// that to prepare_headless.
Translated translate(const std::string& input, const std::string& output, GridOutOptions options,
                     std::optional<GridWindow> window = std::nullopt, const std::string& type = "")
{
    Translated r;
    r.job = prepare_headless(HeadlessRequest{input, window, type, options, output});
    NoProgress progress;
    r.outcome = translate_grid(r.job, progress, r.step);
    return r;
}

// Stops the row loop after `rows` rows.
class StopAfter final : public Progress {
public:
    explicit StopAfter(int rows) : left_(rows) {}
    // The count drops before the comparison, so StopAfter(1) turns 1 into 0 and asks for a stop at
    // its very first call; StopAfter(2) lets one call pass.
    bool step(double) override { return --left_ > 0; }

private:
    int left_;
};

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The cell -9998.6 is
// not equal to the no-data value as read, but rounds to -9999 and so comes out as no data, -32768.
TEST(GridTranslate, FloatCellsToTwoByteIntegersRoundHalfToEven)
{
    TempDir dir;
    dir.write("g.hdr", asc_corner_header(7, 1, "0", "0", "0.5", -9999) + "MIN_VALUE -3\r\nMAX_VALUE 300\r\n");
    const std::string in = dir.write("g.flt", le_f32({2.5f, 3.5f, -2.5f, 32767.0f, -9999.0f, 1.4f, -9998.6f}));
    Translated r = translate(in, dir.file("out.bil"), format(dfBILBINARYGRID), std::nullopt, "Binary 2-byte Integers");
    EXPECT_EQ(read_i16(dir.read("out.bil")), (std::vector<int>{2, 4, -2, 32767, -32768, 1, -32768}));
    // The extremes are those of the cells that hold data after rounding, not the -3 and 300
    // claimed by the input header. The cell count, by contrast, includes the two cells without
    // data.
    EXPECT_EQ(r.outcome.minimum, -2);
    EXPECT_EQ(r.outcome.maximum, 32767);
    EXPECT_EQ(r.outcome.cells, 7);
    EXPECT_EQ(r.outcome.outputHeaderFile, dir.file("out.hdr"));
}

// A value the output's integer type cannot hold is never cut to its low
// bits (40000 would be written as -25536): the translation stops, naming
// the first such value and its cell, and the files at the output's name
// keep what they held. The header's extremes let the narrow type through.
TEST(GridTranslate, ValuesBeyondTheIntegerOutputTypeStopTheTranslation)
{
    struct Case {
        const char* what;
        std::string name, data;
        const char* type;
        // Compared as a prefix of the real message, so a case may leave out the closing lines.
        std::string message;
    };
    // Rows and columns in the messages count from 1: in a grid 3 columns wide, index 3 is row 2,
    // column 1. The range applies to the rounded value while the message shows the value as read:
    // 127.5 rounds to 128 and -32768.6 to -32769, each one step outside its type. Where two cells
    // are too large, 40000 and 70000, the earlier one is named.
    const Case cases[] = {
        {"float to 2 bytes", "g.flt", le_f32({1, 2, 3, 40000.0f, 70000.0f, 6}), "Binary 2-byte Integers",
         "STOP! Value 40000 of Input Grid row 2, column 1 does not fit the Output Number Type\n"
         "2-byte integers lie between -32768 and 32767"},
        {"negative float to 2 bytes", "g.flt", le_f32({1, 2, -32768.6f, 4, 5, 6}), "Binary 2-byte Integers",
         "STOP! Value -32768.6 of Input Grid row 1, column 3 does not fit"},
        {"4 bytes to 2 bytes", "g.bin", le_i32({1, 2, 3, 4, 5, 70000}), "Binary 2-byte Integers",
         "STOP! Value 70000 of Input Grid row 2, column 3 does not fit the Output Number Type\n"
         "2-byte integers lie between -32768 and 32767"},
        {"float to 1 byte", "g.flt", le_f32({1, 127.5f, 3, 4, 5, 6}), "Binary 1-byte Integers",
         "STOP! Value 127.5 of Input Grid row 1, column 2 does not fit the Output Number Type\n"
         "1-byte integers lie between -128 and 127"},
        {"float to 4 bytes", "g.flt", le_f32({1, 2, 3, 4, 3e9f, 6}), "Binary 4-byte Integers",
         "STOP! Value 3e+09 of Input Grid row 2, column 2 does not fit the Output Number Type\n"
         "4-byte integers lie between -2147483648 and 2147483647"},
        {"huge float to 4 bytes", "g.flt", le_f32({1e30f, 2, 3, 4, 5, 6}), "Binary 4-byte Integers",
         "STOP! Value 1e+30 of Input Grid row 1, column 1 does not fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // The .bin case holds 4-byte integers and needs a header that says so; the .flt cases get
        // the corner-style header used for floats.
        const bool ints = c.name.ends_with(".bin");
        dir.write("g.hdr",
                  ints ? bil_header(3, 2, 0.25, 0.75, 0.5, 32, "SIGNEDINT", -9999) + "MIN_VALUE 1\r\nMAX_VALUE 6\r\n"
                       : asc_corner_header(3, 2, "0", "0", "0.5", -9999) + "MIN_VALUE 1\r\nMAX_VALUE 6\r\n");
        const std::string in = dir.write(c.name, c.data);
        dir.write("o.bil", "earlier grid");
        dir.write("o.hdr", "earlier header");
        const std::set<std::string> before = names_in(dir.path());
        try {
            translate(in, dir.file("o.bil"), format(dfBILBINARYGRID), std::nullopt, c.type);
            // Reached only if no exception came, so a run that wrongly succeeds is reported
            // instead of passing unnoticed.
            ADD_FAILURE() << "translated: " << read_i16(dir.read("o.bil")).size() << " cells";
        } catch (const MyException& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
        }
        EXPECT_EQ(names_in(dir.path()), before);
        EXPECT_EQ(dir.read("o.bil"), "earlier grid");
        EXPECT_EQ(dir.read("o.hdr"), "earlier header");
    }
}

// The edges have to move inward by half a cell: the top is 39.98333 + 2 * 0.0083333 = 40, so the
// centre of the first row lies at 39.99583333, and -120 becomes -119.99583333.
TEST(GridTranslate, BinaryOutputOfACellEdgeGridNamesTheCentreOfItsUpperLeftCell)
{
    TempDir dir;
    // 30-second cells, top 40, left -120, edges registered.
    const std::string in = dir.write("g.asc", asc_corner_header(3, 2, "-120", "39.983333333333333",
                                                                "0.008333333333333333", -9999) +
                                                  "1 2 3\r\n4 -9999 6.5\r\n");
    Translated r = translate(in, dir.file("out"), format(dfBILBINARYGRID));
    // The output was requested without an extension; the job carries the name with .bil added, and
    // the header takes the same stem.
    EXPECT_EQ(r.job.outputFile, dir.file("out.bil"));
    // The whole header is compared, so the order of the keys, the padding and the line ends are
    // part of the check. A row is 3 cells of 4 bytes, 12 in all. The extremes are whole numbers
    // even for a float grid: 6.5 rounds to the even 6.
    EXPECT_EQ(dir.read("out.hdr"), "NCOLS          3\r\n"
                                   "NROWS          2\r\n"
                                   "NBANDS         1\r\n"
                                   "ULXMAP         -119.99583333\r\n"
                                   "ULYMAP         39.99583333\r\n"
                                   "XDIM           0.00833333333333333\r\n"
                                   "YDIM           0.00833333333333333\r\n"
                                   "NODATA         -9999\r\n"
                                   "LAYOUT         BIL\r\n"
                                   "BYTEORDER      I\r\n"
                                   "SKIPBYTES      0\r\n"
                                   "NBITS          32\r\n"
                                   "PIXELTYPE      FLOAT\r\n"
                                   "BANDROWBYTES   12\r\n"
                                   "TOTALROWBYTES  12\r\n"
                                   "MIN_VALUE      1\r\n"
                                   "MAX_VALUE      6\r\n");
    EXPECT_EQ(read_f32(dir.read("out.bil")), (std::vector<float>{1, 2, 3, 4, -9999, 6.5f}));

    // The suite reads the written grid back at the same place.
    GridToolState back;
    back.gridPathName = dir.file("out.bil");
    // Asks for a binary grid in general; reading the header is expected to narrow this to the BIL
    // format, as the check after the call shows.
    back.gridDataFormat = dfBINARYGRID;
    read_grid_info(back);
    EXPECT_EQ(back.gridDataFormat, dfBILBINARYGRID);
    EXPECT_EQ(back.currentGridHeader.NumberType, ntFLOAT4);
    // 1 stands for cells registered by their centres; the input was registered by its edges, so
    // the registration changes along with the corner coordinates.
    EXPECT_EQ(back.currentGridHeader.Cell_Reg, 1);
    EXPECT_DOUBLE_EQ(back.currentGridHeader.TopLatDD, 39.99583333);
    EXPECT_DOUBLE_EQ(back.currentGridHeader.LeftLonDD, -119.99583333);
    EXPECT_EQ(back.currentGridHeader.CellsizeLat_Secs, 30);
    EXPECT_EQ(back.currentGridHeader.Min_Value, 1);
    EXPECT_EQ(back.currentGridHeader.Max_Value, 6);
}

// The window lists first row, last row, first column and last column, counted from 0 with both
// ends included. {1, 2, 1, 3} therefore takes -9999, 22, 23 from the second row and 31, 32, -9999
// from the third.
TEST(GridTranslate, WindowOfTwoByteCellsToOneByteKeepsNoDataAsNoData)
{
    TempDir dir;
    dir.write("g.hdr", bil_header(4, 3, 100, 50, 0.25, 16, "SIGNEDINT", -9999));
    const std::string in = dir.write("g.bil", le_i16({10, 11, 12, 13, 20, -9999, 22, 23, 30, 31, 32, -9999}));
    // The input's -9999 cut to 8 bits would be -15, a value like any other.
    Translated r = translate(in, dir.file("sub.bil"), format(dfBILBINARYGRID), GridWindow{1, 2, 1, 3},
                             "Binary 1-byte Integers");
    EXPECT_EQ(read_i8(dir.read("sub.bil")), (std::vector<int>{-128, 22, 23, 31, 32, -128}));
    const std::vector<std::string> header = split_lines(dir.read("sub.hdr"));
    // Keys are padded so that values begin at position 15, which is why substr(15) works for keys
    // of any length here. The rfind call with position 0 tests whether the line starts with the
    // key.
    auto line = [&](const std::string& key) {
        for (const std::string& l : header)
            if (l.rfind(key, 0) == 0) return trim(l.substr(15));
        return std::string("<missing>");
    };
    EXPECT_EQ(line("NCOLS"), "3");
    EXPECT_EQ(line("NROWS"), "2");
    // The origin moves with the window: one column right gives 100 + 0.25, and one row down gives
    // 50 - 0.25 for ULYMAP.
    EXPECT_EQ(line("ULXMAP"), "100.25");
    EXPECT_EQ(line("ULYMAP"), "49.75");
    EXPECT_EQ(line("NODATA"), "-128");
    EXPECT_EQ(line("NBITS"), "8");
    EXPECT_EQ(line("PIXELTYPE"), "SIGNEDINT");
    EXPECT_EQ(line("BANDROWBYTES"), "3");
    EXPECT_EQ(line("MIN_VALUE"), "22");
    EXPECT_EQ(line("MAX_VALUE"), "32");
}

// -99999 lies outside the two-byte range, yet it must not stop the run the way an oversized value
// does: no data has to be recognised before the range is applied.
TEST(GridTranslate, FloatNoDataOfTheUsualKindStaysNoDataInTwoByteCells)
{
    TempDir dir;
    dir.write("g.hdr", asc_corner_header(3, 1, "0", "0", "1", -99999));
    const std::string nan = le_f32({std::numeric_limits<float>::quiet_NaN()});
    const std::string in = dir.write("g.flt", le_f32({-99999.0f, 7.0f}) + nan);
    Translated r = translate(in, dir.file("o.bil"), format(dfBILBINARYGRID), std::nullopt, "Binary 2-byte Integers");
    // Cut to 16 bits -99999 would be 31073; a cell that is no number holds no data.
    EXPECT_EQ(read_i16(dir.read("o.bil")), (std::vector<int>{-32768, 7, -32768}));
    // Neither the no-data cell nor the NaN may enter the extremes, which leaves 7 as both minimum
    // and maximum.
    EXPECT_EQ(r.outcome.minimum, 7);
    EXPECT_EQ(r.outcome.maximum, 7);
}

// The extremes belong to the window, not to the whole input grid. A window without data yields a
// minimum above its maximum, 999999 and -999999, which a reader of the header can tell from real
// extremes. The last window guards against taking 999999 as a real starting value: a plain running
// minimum begun there would stay at 999999 instead of reaching 1500000.
TEST(GridTranslate, ExtremesComeFromTheCellsThatHoldData)
{
    TempDir dir;
    dir.write("g.hdr", asc_corner_header(3, 2, "0", "0", "1", -9999));
    const std::string in = dir.write("g.bin", le_i32({5, -9999, -9999, 1500000, 2000000, -9999}));
    struct Case {
        GridWindow window;
        int minimum, maximum;
    };
    const Case cases[] = {
        {{0, 0, 0, 2}, 5, 5},              // the first cell is the only value
        {{0, 0, 1, 2}, 999999, -999999},   // no data at all
        {{1, 1, 0, 1}, 1500000, 2000000},  // every value beyond 999999
    };
    for (const Case& c : cases) {
        // Every case writes to the same name, so a later run also has to replace the grid and
        // header of the one before.
        Translated r = translate(in, dir.file("o.bil"), format(dfBILBINARYGRID), c.window);
        const std::string hdr = dir.read("o.hdr");
        EXPECT_NE(hdr.find("MIN_VALUE      " + std::to_string(c.minimum) + "\r\n"), std::string::npos) << hdr;
        EXPECT_NE(hdr.find("MAX_VALUE      " + std::to_string(c.maximum) + "\r\n"), std::string::npos) << hdr;
        // The job's output header must agree with the file on disk, since callers may read the
        // extremes from either.
        EXPECT_EQ(r.job.output.Min_Value, c.minimum);
        EXPECT_EQ(r.job.output.Max_Value, c.maximum);
    }
}

TEST(GridTranslate, EsriAsciiOutputWritesItsHeaderAndOneDecimalPerCell)
{
    TempDir dir;
    const std::string rows = "1 2.25 -9999\r\n-3 4.75 1e3\r\n";
    struct Case {
        std::string header;
        std::string expected;
    };
    // The two cases differ in registration: a grid given by its corner keeps the CORNER keywords,
    // one given by its centre keeps the CENTER keywords, and the coordinates are not shifted by
    // half a cell.
    const Case cases[] = {
        {asc_corner_header(3, 2, "-10", "20", "0.5", -9999),
         "NCOLS 3\r\nNROWS 2\r\nXLLCORNER -10.0\r\nYLLCORNER 20.0\r\nCELLSIZE 0.5\r\nNODATA_VALUE -9999\r\n"},
        {"ncols 3\r\nnrows 2\r\nxllcenter 170.25\r\nyllcenter -45.125\r\ncellsize 0.25\r\nnodata_value -9999\r\n",
         "NCOLS 3\r\nNROWS 2\r\nXLLCENTER 170.25\r\nYLLCENTER -45.125\r\nCELLSIZE 0.25\r\nNODATA_VALUE -9999\r\n"},
    };
    for (const Case& c : cases) {
        const std::string in = dir.write("g.asc", c.header + rows);
        Translated r = translate(in, dir.file("o.asc"), format(dfARCASCIIGRID));
        EXPECT_EQ(dir.read("o.asc"), c.expected + "1.0 2.2 -9999.0\r\n-3.0 4.8 1000.0\r\n");
        EXPECT_EQ(r.job.output.Num_Headrecs, 6);
        // An ASCII grid carries its header in its own first six lines, so no .hdr file is named or
        // written.
        EXPECT_TRUE(r.outcome.outputHeaderFile.empty());
        EXPECT_FALSE(fs::exists(dir.file("o.hdr")));
    }
}

// The input gives the lower left corner, so the top is 20 + 2 * 0.5 = 21 and the first centre lies
// at -9.75, 20.75. The window starting at row 1, column 1 is one step further along both axes, at
// -9.25, 20.25.
TEST(GridTranslate, XyzLinesRunFromTheCentreOfTheUpperLeftCell)
{
    TempDir dir;
    const std::string in = dir.write("g.asc", asc_corner_header(3, 2, "-10", "20", "0.5", -9999) +
                                                  "1 2.25 -9999\r\n-3 4.75 1e3\r\n");
    struct Case {
        int delimiter, omit;
        GridWindow window;
        std::string expected;
    };
    const Case cases[] = {
        {3, 1, {1, 1, 1, 2}, "-9.25,20.25,4.8\r\n-8.75,20.25,1000.0\r\n"},
        {1, 1, {0, 0, 0, 2}, "-9.75 20.75 1.0\r\n-9.25 20.75 2.2\r\n-8.75 20.75 -9999.0\r\n"},
        {2, 2, {0, 0, 0, 2}, "-9.75\t20.75\t1.0\r\n-9.25\t20.75\t2.2\r\n"},
    };
    for (const Case& c : cases) {
        Translated r = translate(in, dir.file("o.xyz"), format(dfXYZGRID, c.delimiter, c.omit), c.window);
        EXPECT_EQ(dir.read("o.xyz"), c.expected) << "delimiter " << c.delimiter;
        // Cells left out as no data do not count: the tab case covers three cells but reports two,
        // the number of lines written.
        EXPECT_EQ(r.outcome.cells, static_cast<std::int64_t>(split_lines(c.expected).size()));
    }
}

// Each XYZ coordinate is the origin plus the cell's index times the step,
// worked in doubles and written with 6 decimals: 30-second cells far from
// the prime meridian lose up to 4e-6 degrees in 4-byte floats.
TEST(GridTranslate, XyzCoordinatesAreExactToTheirSixDecimals)
{
    TempDir dir;
    const int cols = 60, rows = 4;
    const double step = 30.0 / 3600.0;
    std::string text = asc_corner_header(cols, rows, "-120.5", "40.25", "0.00833333333333333", -9999);
    for (int r = 0; r < rows; ++r) {
        // Numbering the cells from 0 to 239 makes each value unique, so a line with a wrong cell
        // or a wrong order shows up as well as one with a wrong coordinate.
        for (int c = 0; c < cols; ++c) text += (c ? " " : "") + std::to_string(r * cols + c);
        text += "\r\n";
    }
    const std::string in = dir.write("g.asc", text);
    translate(in, dir.file("o.xyz"), format(dfXYZGRID, 3, 1));
    // "%.6f" with trailing zeros dropped down to one decimal.
    auto six = [](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6f", v);
        std::string s = buf;
        while (s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
        return s;
    };
    auto round6 = [](double v) { return std::nearbyint(v * 1e6) / 1e6; };
    const double top = 40.25 + rows * step;
    // The origin is rounded to 6 decimals before the steps are added, and this shows in the
    // output. The first longitude is -120.495833; two steps on it gives -120.479166333, written as
    // -120.479166, while an unrounded origin would give -120.479167.
    const double lat0 = round6(top - step / 2.0), lon0 = round6(-120.5 + step / 2.0);
    std::string expected;
    // Rows run from the top down, so latitude falls by one step per row while longitude rises
    // within it; the loop order here is the line order the file must have.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            expected += six(lon0 + c * step) + "," + six(lat0 - r * step) + "," + std::to_string(r * cols + c) +
                        ".0\r\n";
    const std::vector<std::string> got = split_lines(dir.read("o.xyz")), want = split_lines(expected);
    // Must be an ASSERT: the loop below indexes both vectors by the size of the first.
    ASSERT_EQ(got.size(), want.size());
    // Counts every differing line but prints the first three, so a general shift of the
    // coordinates does not flood the log with 240 messages.
    int wrong = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i] && ++wrong <= 3) ADD_FAILURE() << "line " << i + 1 << ": " << got[i] << " != " << want[i];
    EXPECT_EQ(wrong, 0);
}

// The unit has to survive both as text in the header and as the code the header reader makes of
// it. Comparing that code with the one read from the input keeps the test free of the code's
// actual number.
TEST(GridTranslate, UnitsOfTheInputAreNamedInTheBinaryHeader)
{
    TempDir dir;
    for (const char* units : {"METERS", "FATHOMS", "MILLIGALS"}) {
        dir.write("g.hdr", bil_header(2, 2, 0, 0, 1, 16, "SIGNEDINT", -9999, std::string("ZUNITS ") + units + "\r\n"));
        const std::string in = dir.write("g.bil", le_i16({1, 2, 3, 4}));
        translate(in, dir.file("o.bil"), format(dfBILBINARYGRID));
        EXPECT_NE(dir.read("o.hdr").find(std::string("ZUNITS         ") + units + "\r\n"), std::string::npos) << units;
        GridToolState back;
        back.gridPathName = dir.file("o.bil");
        back.gridDataFormat = dfBINARYGRID;
        read_grid_info(back);
        GridToolState orig;
        orig.gridPathName = in;
        orig.gridDataFormat = dfBINARYGRID;
        read_grid_info(orig);
        EXPECT_EQ(back.currentGridHeader.Zunits, orig.currentGridHeader.Zunits) << units;
    }
}

// Covers faults that show up while rows are being read, after a header that was accepted, and a
// cancel at the same stage. Either way the earlier grid and its header must stay, with no other
// file beside them.
TEST(GridTranslate, FailuresLeaveTheFilesThatWereThere)
{
    TempDir dir;
    struct Case {
        const char* what;
        std::string name, header, data;
        int stopAfter;  // 0: no cancel
        std::string message;
    };
    // Extremes in the header spare the header reader its scan of the values.
    const std::string twoRows = asc_corner_header(2, 2, "0", "0", "1", -9999) + "MIN_VALUE 1\r\nMAX_VALUE 4\r\n";
    const Case cases[] = {
        {"a word in a row", "g.asc", "", twoRows + "1 2\r\n3 x\r\n", 0,
         "parse_str_of_singles Error, Non-numeric Found: 'x' in row 2, column 2"},
        {"a row too short", "g.asc", "", twoRows + "1 2\r\n3\r\n", 0,
         "Input Grid file ends in row 2 of 2, after 1 of its 2 cells"},
        {"rows missing", "g.asc", "", twoRows + "1 2\r\n", 0, "Input Grid file ends before row 2 of 2"},
        {"a short binary grid", "g.flt", twoRows, le_f32({1, 2, 3}), 0, "Input Grid file ends before row 2 of 2"},
        {"cancelled", "g.flt", twoRows, le_f32({1, 2, 3, 4}), 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the folder between cases, so that a g.hdr from one case cannot be taken for the
        // header of the next case's grid.
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        if (!c.header.empty()) dir.write("g.hdr", c.header);
        const std::string in = dir.write(c.name, c.data);
        dir.write("o.bil", "earlier grid");
        dir.write("o.hdr", "earlier header");
        const std::set<std::string> before = names_in(dir.path());
        // Stands outside the try block on purpose of the check: the headers are sound in these
        // cases, so an exception here is a failure of the test, not the expected message.
        TranslateJob job = prepare_headless(
            HeadlessRequest{in, std::nullopt, "", format(dfBILBINARYGRID), dir.file("o.bil")});
        std::string step;
        if (c.stopAfter) {
            StopAfter progress(c.stopAfter);
            // Cancelling is not an error: translate_grid returns normally with the flag set and
            // throws nothing.
            EXPECT_TRUE(translate_grid(job, progress, step).cancelled);
        } else {
            NoProgress progress;
            try {
                translate_grid(job, progress, step);
                ADD_FAILURE() << "translated";
            } catch (const MyException& e) {
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
                // The step string is filled in by reference and keeps its last value when an
                // exception leaves the call, which tells a caller in which phase the run broke
                // off.
                EXPECT_EQ(step, stepReadWrite);
            }
        }
        EXPECT_EQ(names_in(dir.path()), before);
        EXPECT_EQ(dir.read("o.bil"), "earlier grid");
        EXPECT_EQ(dir.read("o.hdr"), "earlier header");
    }
}

// A run without a user answers the header rules' question itself and takes
// their message as its refusal; the suite's prompt service sees none of it.
TEST(GridTranslate, HeadlessRunAnswersTheHeaderRulesWithoutThePromptService)
{
    marvik::test::RecordingPrompts prompts;
    TempDir dir;
    const std::string header = asc_corner_header(2, 2, "0", "0", "1", -9999);
    // Equal minimum and maximum: asked whether to go on with temporary
    // extremes, answered Yes.
    dir.write("g.hdr", header + "MIN_VALUE 5\r\nMAX_VALUE 5\r\n");
    const std::string in = dir.write("g.flt", le_f32({5, 5, 5, 5}));
    const HeadlessRequest equal{in, std::nullopt, "", format(dfBILBINARYGRID), dir.file("o.bil")};
    EXPECT_NO_THROW(prepare_headless(equal));
    // A number type too small for the values: refused with the rule's text.
    dir.write("g.hdr", header + "MIN_VALUE -200\r\nMAX_VALUE 100\r\n");
    // The refusal rests on the header's extremes alone: each cell holds 5 and would fit into one
    // byte, but the stated minimum of -200 is below -128.
    const HeadlessRequest small{in, std::nullopt, "Binary 1-byte Integers", format(dfBILBINARYGRID), dir.file("o.bil")};
    EXPECT_EQ(marvik::test::raised_message([&] { prepare_headless(small); }),
              "NumberType Error\n1-byte integer Number Type not large enough to\naccommodate data, as shown by Min/Max "
              "Values\nValid 1-byte integers must be between -128 and 127");
    // The recorder was never handed to the calls above; its empty list and zero beeps show that
    // both the question and the refusal were settled without it.
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
    EXPECT_EQ(prompts.beeps, 0);
}

// Two failures of the output side are checked in turn with the same job: space running out while
// rows are written, then a folder in which no file can be created.
TEST(GridTranslate, FullDiskOrReadOnlyFolderIsAnErrorAndLeavesNoFile)
{
    TempDir dir;
    marvik::test::SmallDisk disk(dir.path() / "disk", 256 * 1024);
    REQUIRE_DISK(disk);
    std::string rows;
    for (int r = 0; r < 100; ++r) {
        for (int c = 0; c < 100; ++c) rows += std::to_string(r * 100 + c) + " ";
        rows += "\r\n";
    }
    const std::string in = dir.write("g.asc", asc_corner_header(100, 100, "0", "0", "0.01", -9999) + rows);
    const std::string out = (disk.path() / "o.xyz").string();
    // Has to be written before the free space is cut down, and serves as the earlier output that
    // must outlive both failures.
    write_file_replacing(out, "earlier");

    // The output cannot fit: 10000 lines of at least 17 bytes, such as 0.005,0.995,0.0 with its
    // line end, make 170000 bytes or more against 16384 free.
    ASSERT_TRUE(disk.leave_free(16 * 1024));
    TranslateJob job = prepare_headless(HeadlessRequest{in, std::nullopt, "", format(dfXYZGRID), out});
    NoProgress progress;
    std::string step;
    try {
        translate_grid(job, progress, step);
        ADD_FAILURE() << "written to a full disk";
    } catch (const MyException& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
    disk.release();
    // The listing must hold o.xyz alone, so a partly written file from the failed run would be
    // noticed here.
    EXPECT_EQ(names_in(disk.path()), std::set<std::string>{"o.xyz"});
    std::string kept;
    ASSERT_TRUE(read_file(out, kept));
    EXPECT_EQ(kept, "earlier");

    ASSERT_TRUE(disk.make_read_only());
    try {
        translate_grid(job, progress, step);
        ADD_FAILURE() << "written to a read-only disk";
    } catch (const MyException& e) {
        EXPECT_NE(std::string(e.what()).find("Unable to create Output file " + out), std::string::npos) << e.what();
        // This time the run ends earlier than on the full disk: the step names the opening of the
        // output file, before any row is written.
        EXPECT_EQ(step, stepOpenOutputFile);
    }
    ASSERT_TRUE(read_file(out, kept));
    EXPECT_EQ(kept, "earlier");
}

// An empty string from check_output_name means the name may be used; otherwise the string is the
// refusal to show. Both the output and the .hdr file that a BIL grid brings with it are compared
// with the input and its header.
TEST(GridTranslate, OutputNamesThatWouldDestroyTheInputAreRefused)
{
    TempDir dir;
    dir.write("grid.flt", "x");
    dir.write("grid.hdr", "x");
    const std::string same = "Stop! Output Path/Name same as Input Path/File";
    const std::string header = "Stop! Output Path/File Header name causes duplicate of input Header file name";
    struct Case {
        std::string output;
        TdataFormat format;
        std::string input, inputHeader, refusal;
    };
    const std::string d = dir.path().string() + "/";
    // A BIL output named grid.bil also writes grid.hdr, which collides with the header of grid.flt
    // or grid.dat but not with grid.asc, which has none. XYZ and ASCII outputs write no header, so
    // grid.xyz is accepted beside grid.flt. The ./ case shows that paths are compared by the file
    // they lead to, not by their spelling.
    const Case cases[] = {
        {d + "grid.flt", dfXYZGRID, d + "grid.flt", d + "grid.hdr", same},
        // Another letter case names another file here.
        {d + "GRID.FLT", dfARCASCIIGRID, d + "grid.flt", d + "grid.hdr", ""},
        {d + "./grid.flt", dfXYZGRID, d + "grid.flt", d + "grid.hdr", same},
        {d + "grid.hdr", dfXYZGRID, d + "grid.flt", d + "grid.hdr", same},  // the input's own header
        {d + "Grid.HDR", dfARCASCIIGRID, d + "grid.flt", d + "grid.hdr", ""},
        {d + "grid.bil", dfBILBINARYGRID, d + "grid.hdr", "", same},  // a grid named .hdr
        {d + "grid.bil", dfBILBINARYGRID, d + "grid.flt", d + "grid.hdr", header},
        {d + "grid.bil", dfBILBINARYGRID, d + "grid.dat", d + "grid.hdr", header},
        {d + "grid.hdr", dfBILBINARYGRID, d + "x.asc", "",
         "Stop! Output Binary Grid cannot be named like its own Header file (.hdr)"},
        {d + "grid.bil", dfBILBINARYGRID, d + "grid.asc", "", ""},
        {d + "grid.xyz", dfXYZGRID, d + "grid.flt", d + "grid.hdr", ""},
        {d + "sub/grid.bil", dfBILBINARYGRID, d + "grid.flt", d + "grid.hdr", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_output_name(c.output, c.format, c.input, c.inputHeader), c.refusal) << c.output;

    // An output whose name differs from the input's in letter case only, a
    // file of its own: written, the input untouched.
    const std::string in = dir.write("in.asc", asc_corner_header(2, 1, "0", "0", "1", -9999) + "1 2\r\n");
    dir.write("IN.asc", "another grid");
    EXPECT_EQ(check_output_name(d + "IN.asc", dfARCASCIIGRID, in, ""), "");
    translate(in, d + "IN.asc", format(dfARCASCIIGRID));
    EXPECT_NE(dir.read("IN.asc"), "another grid");
    EXPECT_EQ(dir.read("in.asc"), asc_corner_header(2, 1, "0", "0", "1", -9999) + "1 2\r\n");

    // An extension is added only where the last part of the path has none: the dot in the folder
    // a.d does not count, and an existing .txt is kept even though it differs from the default.
    EXPECT_EQ(with_default_extension("/a/b", ".bil"), "/a/b.bil");
    EXPECT_EQ(with_default_extension("/a.d/b", ".asc"), "/a.d/b.asc");
    EXPECT_EQ(with_default_extension("/a/b.txt", ".xyz"), "/a/b.txt");
}

}  // namespace
}  // namespace marvik::rastova

namespace marvik::rastova {
namespace {

// A float grid whose header gives no extremes: the header reader scans the
// cells for them, and the translation rounds each float cell once, half to
// even. Floats are written as they were read, byte for byte.
TEST(GridTranslate, FloatCellsWithoutExtremesInTheHeaderByteForByte)
{
    TempDir dir;
    const float nan = std::nanf("");
    // 0.49999997 is the largest float below one half: adding 0.5 and cutting would give 1, whereas
    // rounding once gives 0. The -0.5 is a tie that goes to 0.
    const std::vector<float> cells = {2.5f, 3.5f, -2.5f, 1234.5f, nan, -9999.0f, 0.49999997f, -0.5f};
    dir.write("g.hdr", bil_header(4, 2, -70, 41, 0.5, 32, "FLOAT", -9999));
    const std::string in = dir.write("g.bil", le_f32(cells));

    Translated f = translate(in, dir.file("f.bil"), format(dfBILBINARYGRID));
    ASSERT_FALSE(f.outcome.cancelled) << f.step;
    // The scan: floor of the least and ceiling of the greatest value that is data.
    EXPECT_EQ(f.job.input.Min_Value, -3);
    EXPECT_EQ(f.job.input.Max_Value, 1235);
    std::vector<float> expected = cells;
    expected[4] = static_cast<float>(f.job.output.NoData_Value);  // not a number: no data
    // Compared as raw bytes, so a changed bit in any cell would show, even one that leaves the
    // values equal as numbers.
    EXPECT_EQ(dir.read("f.bil"), le_f32(expected));
    const std::string hdr = dir.read("f.hdr");
    // These differ from the scanned -3 and 1235 because they come from the rounded cells: -2.5
    // goes to -2 and 1234.5 to 1234.
    EXPECT_NE(hdr.find("MIN_VALUE      -2\r\n"), std::string::npos) << hdr;
    EXPECT_NE(hdr.find("MAX_VALUE      1234\r\n"), std::string::npos) << hdr;

    Translated i = translate(in, dir.file("i.bil"), format(dfBILBINARYGRID), std::nullopt, "Binary 2-byte Integers");
    ASSERT_FALSE(i.outcome.cancelled) << i.step;
    std::vector<int> whole;
    // Index 4 is the NaN and index 5 the -9999; both take the no-data value of the output type,
    // read from the job so that the test does not fix the number itself.
    for (std::size_t k = 0; k < cells.size(); ++k)
        whole.push_back(k == 4 || k == 5 ? i.job.output.NoData_Value : static_cast<int>(std::nearbyint(cells[k])));
    EXPECT_EQ(read_i16(dir.read("i.bil")), whole);
}

}  // namespace
}  // namespace marvik::rastova

namespace marvik::rastova {
namespace {

// A window reads only its own columns, but a file whose last row of the
// window is not whole is still short, and a window of a whole file gives the
// same bytes as the cells it covers.
TEST(GridTranslate, AWindowOfABinaryGridReadsItsColumnsOfWholeRows)
{
    TempDir dir;
    const std::string twoRows = asc_corner_header(3, 2, "0", "0", "1", -9999) + "MIN_VALUE 1\r\nMAX_VALUE 6\r\n";
    dir.write("g.hdr", twoRows);
    const std::string whole = dir.write("g.flt", le_f32({1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f}));
    // Rows 0 to 1 and columns 1 to 2 skip the first float of each row, 1.5 and 4.5.
    Translated r = translate(whole, dir.file("o.bil"), format(dfBILBINARYGRID), GridWindow{0, 1, 1, 2});
    EXPECT_EQ(dir.read("o.bil"), le_f32({2.5f, 3.5f, 5.5f, 6.5f}));

    // Five floats are 20 bytes where the header promises 24. The window asks for column 0 alone,
    // whose second-row value 4 is present, yet the row as a whole is incomplete and the run must
    // still fail.
    const std::string shortFile = dir.write("g.flt", le_f32({1, 2, 3, 4, 5}));
    TranslateJob job = prepare_headless(
        HeadlessRequest{shortFile, GridWindow{0, 1, 0, 0}, "", format(dfBILBINARYGRID), dir.file("p.bil")});
    NoProgress progress;
    std::string step;
    try {
        translate_grid(job, progress, step);
        FAIL() << "a short file was translated";
    } catch (const MyException& e) {
        EXPECT_NE(std::string(e.what()).find("Input Grid file ends before row 2 of 2"), std::string::npos) << e.what();
    }
    // Unlike the earlier failure tests, nothing stood at this name before, so a failed run must
    // leave the name unused.
    EXPECT_FALSE(fs::exists(dir.file("p.bil")));
}

}  // namespace
}  // namespace marvik::rastova
