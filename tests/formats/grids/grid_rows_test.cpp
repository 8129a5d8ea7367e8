#include "formats/grids/grid_rows.h"

#include "foundation/binio.h"
#include "foundation/data_file_guard.h"
#include "foundation/numtext.h"
#include "foundation/textio.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace marvik {
namespace {

using test::TempDir;

TheaderGRID header(int cols, int rows, TnumberType type, int headerLines = 0)
{
    TheaderGRID h{};
    h.Numcols = cols;
    h.Numrows = rows;
    h.NumberType = type;
    h.Num_Headrecs = headerLines;
    h.NoData_Value = -9999;
    return h;
}

std::string le16(const std::vector<int>& v)
{
    std::string b;
    for (int x : v) b += {static_cast<char>(x & 0xff), static_cast<char>((x >> 8) & 0xff)};
    return b;
}

// Every row of the window, as floats.
std::vector<std::vector<float>> all_rows(GridRowReader& rows)
{
    std::vector<std::vector<float>> got;
    while (rows.next()) {
        const auto v = rows.values();
        got.emplace_back(v.begin(), v.end());
    }
    return got;
}

std::string what(auto&& f)
{
    try {
        f();
    } catch (const MyException& e) {
        return e.what();
    }
    return "<accepted>";
}

TEST(GridRows, WindowsOfTextAndBinaryGridsReadTheSameCells)
{
    TempDir dir;
    // 4 columns, 3 rows, values row * 10 + column.
    const std::string text = dir.write("g.asc", "h1\r\nh2\r\n0 1 2 3\r\n 10  11 12 13 \r\n20 21 22 23\r\n");
    const std::string bin = dir.write("g.bil", le16({0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}));
    GridRowOptions window;
    window.rowFirst = 1;
    window.colFirst = 1;
    window.colLast = 2;
    const std::vector<std::vector<float>> want{{11, 12}, {21, 22}};

    GridRowReader t(header(4, 3, ntASCII, 2), dfARCASCIIGRID, text, window);
    EXPECT_EQ(t.header_lines(), (std::vector<std::string>{"h1", "h2"}));
    EXPECT_FALSE(t.binary());
    EXPECT_EQ(all_rows(t), want);

    GridRowReader b(header(4, 3, ntINT2), dfBILBINARYGRID, bin, window);
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.row(), 1);
    EXPECT_EQ(b.cell_bytes(), 2);
    EXPECT_EQ(binio::get_i16(b.raw() + 2), 12);  // the window's cells as stored
    const GridCell c = b.cell(0);
    EXPECT_FALSE(c.real);
    EXPECT_EQ(c.i, 11);
    ASSERT_TRUE(b.next());
    EXPECT_EQ(std::vector<float>(b.values().begin(), b.values().end()), want[1]);
    EXPECT_FALSE(b.next());
}

TEST(GridRows, DelimiterFromTheFirstRowOnlyWhenAsked)
{
    TempDir dir;
    for (const char* sep : {"\t", ","}) {
        SCOPED_TRACE(sep);
        const std::string path = dir.write("d.asc", std::string("1") + sep + "2\r\n3" + sep + "4\r\n");
        GridRowOptions o;
        o.delimiterFromFirstRow = true;
        GridRowReader asked(header(2, 2, ntASCII), dfASCIIGRID, path, o);
        EXPECT_EQ(all_rows(asked), (std::vector<std::vector<float>>{{1, 2}, {3, 4}}));
        // Without it cells are parted by blanks and TABs alike; a comma is
        // part of a cell.
        GridRowReader blanks(header(2, 2, ntASCII), dfASCIIGRID, path);
        if (std::string(sep) == "\t") EXPECT_EQ(all_rows(blanks), (std::vector<std::vector<float>>{{1, 2}, {3, 4}}));
        else
            EXPECT_EQ(what([&] { blanks.next(); }),
                      "parse_str_of_singles Error, Non-numeric Found: '1,2' in row 1, column 1 (line 1 of Grid file: " +
                          path + ")");
    }
}

// The cells of a text grid are one run of numbers: rows wrapped over
// several lines, or all on one line, read as rows of one a line do; "nan"
// is a cell without a value; a window skips whole rows wherever they end,
// and what follows the last cell read stays for a writer that copies it.
TEST(GridRows, TextCellsRunAcrossLineEnds)
{
    TempDir dir;
    const std::vector<std::vector<float>> want{{0, 1, 2}, {10, 11, 12}, {20, 21, 22}};
    for (const std::string& cells :
         {std::string("0 1 2\r\n10 11 12\r\n20 21 22\r\n"), std::string("0 1\r\n2 10\r\n11 12\r\n\r\n20\r\n21 22\r\n"),
          std::string("0 1 2 10 11 12 20 21 22\r\n"), std::string("\t0\t1 2\t10 11\n12 20 21  22\n")}) {
        SCOPED_TRACE(cells);
        const std::string path = dir.write("run.asc", "h1\r\n" + cells + "after\r\n");
        GridRowReader all(header(3, 3, ntASCII, 1), dfARCASCIIGRID, path);
        EXPECT_EQ(all_rows(all), want);
        GridRowOptions window;
        window.rowFirst = 1;
        window.rowLast = 1;
        window.colFirst = 1;
        GridRowReader middle(header(3, 3, ntASCII, 1), dfARCASCIIGRID, path, window);
        EXPECT_EQ(all_rows(middle), (std::vector<std::vector<float>>{{11, 12}}));
    }
    const std::string path = dir.write("nan.asc", "nan 1 NaN\r\n-nan 5 6 7\r\nlast\r\n");
    GridRowReader r(header(3, 2, ntASCII), dfARCASCIIGRID, path);
    ASSERT_TRUE(r.next());
    EXPECT_TRUE(std::isnan(r.values()[0]));
    EXPECT_EQ(r.values()[1], 1.0f);
    EXPECT_TRUE(std::isnan(r.values()[2]));
    ASSERT_TRUE(r.next());
    EXPECT_TRUE(std::isnan(r.values()[0]));
    EXPECT_FALSE(r.next());
}

// A grid copied as it stands: every line as it was, lines of rows wrapped
// or run together included, with only the cells given new text changed,
// and what follows the last cell kept.
TEST(GridRows, CopiedLinesChangeOnlyTheReplacedCells)
{
    TempDir dir;
    struct Case {
        std::string cells;
        std::vector<std::string> copied;
    } cases[] = {
        {"h\r\n 1  2.50 3\r\n4 5 6\r\n7 8   9 \r\nafter\r\n", {"h", " 1  -7 3", "4 5 6", "7 8   nan ", "after"}},
        {"h\r\n1 2.50\r\n\r\n3 4\n5 6 7 8 9 tail\r\n", {"h", "1 -7", "", "3 4", "5 6 7 8 nan tail"}},
        {"h\r\n1 2.50 3 4 5 6 7 8 9\r\n", {"h", "1 -7 3 4 5 6 7 8 nan"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        std::vector<std::string> copied;
        GridRowOptions o;
        o.copyLines = [&](const std::string& line, LineEnd) { copied.push_back(line); };
        GridRowReader r(header(3, 3, ntASCII, 1), dfARCASCIIGRID, dir.write("c.asc", c.cells), o);
        copied = r.header_lines();
        for (int row = 0; r.next(); ++row) {
            if (row == 0) r.replace_cell(1, "-7");
            if (row == 2) r.replace_cell(2, "nan");
        }
        r.finish_copy();
        EXPECT_EQ(copied, c.copied);
    }
}

TEST(GridRows, Refusals)
{
    TempDir dir;
    const std::string bin = dir.write("s.bil", le16({1, 2, 3}));  // one cell short of 2 x 2
    const std::string text = dir.write("s.asc", "1 2\r\n3\r\n");
    GridRowOptions label;
    label.fileLabel = "Input Grid file";
    struct Case {
        const char* name;
        std::function<void()> run;
        std::string message;
    };
    const Case cases[] = {
        {"short binary file, refused at its first row",
         [&] { GridRowReader(header(2, 2, ntINT2), dfBILBINARYGRID, bin, label).next(); },
         "Input Grid file ends before row 2 of 2: " + bin},
        {"short text row",
         [&] {
             GridRowReader r(header(2, 2, ntASCII), dfARCASCIIGRID, text);
             r.next();
             r.next();
         },
         "Grid file ends in row 2 of 2, after 1 of its 2 cells: " + text},
        {"text rows missing",
         [&] {
             GridRowReader r(header(2, 3, ntASCII), dfARCASCIIGRID, dir.write("m.asc", "1 2\r\n"));
             r.next();
             r.next();
         },
         "Grid file ends before row 2 of 3: " + dir.file("m.asc")},
        {"text header missing", [&] { GridRowReader(header(2, 1, ntASCII, 3), dfARCASCIIGRID, text); },
         "Grid file ends in its header: " + text},
        {"unsigned cells", [&] { GridRowReader(header(2, 2, ntUINT), dfBILBINARYGRID, bin); },
         "Grid cells of this Number Type cannot be read\nBinary grids must hold 1-, 2- or 4-byte integers or 4-byte "
         "floats"},
        {"text grid naming float cells", [&] { GridRowReader(header(2, 2, ntFLOAT4), dfARCASCIIGRID, text); },
         "ESRI ASCII Grid has a binary Number Type in its header"},
        {"no file", [&] { GridRowReader(header(2, 2, ntINT2), dfBILBINARYGRID, dir.file("none.bil")); },
         "Unable to open Grid file: " + dir.file("none.bil") + ": No such file or directory"},
        {"window outside",
         [&] {
             GridRowOptions o;
             o.colLast = 2;
             GridRowReader(header(2, 2, ntINT2), dfBILBINARYGRID, bin, o);
         },
         "Grid rows or columns outside the grid"},
    };
    for (const Case& c : cases) EXPECT_EQ(what(c.run), c.message) << c.name;
}

// A file a save's guard watches is read through the guard's own stream,
// which has no descriptor to ask: the readers that need the size of what
// they opened (a read's progress, a binary grid shorter than its header
// says) get it all the same.
TEST(WatchedInput, ReadersKnowTheSizeOfWhatTheyOpened)
{
    TempDir dir;
    const std::string text = dir.write("d.txt", "line one\r\nline two\r\n");
    const std::string bin = dir.write("s.bil", le16({1, 2, 3}));  // one cell short of 2 x 2
    GridRowOptions label;
    label.fileLabel = "Input Grid file";
    for (const bool watched : {false, true}) {
        std::optional<ReadFingerprint> watchText, watchGrid;
        if (watched) {
            watchText.emplace(text);
            watchGrid.emplace(bin);
        }
        LineReader lines;
        ASSERT_TRUE(lines.open(text));
        EXPECT_EQ(lines.size(), 20u) << "watched " << watched;
        EXPECT_EQ(what([&] { GridRowReader(header(2, 2, ntINT2), dfBILBINARYGRID, bin, label).next(); }),
                  "Input Grid file ends before row 2 of 2: " + bin)
            << "watched " << watched;
    }
}

TEST(GridRows, WriterCellsOfEachTypeAndTextStyle)
{
    GridRowWriter i1(ntINT1, 3);
    i1.put_whole(0, -2);
    EXPECT_TRUE(i1.put_value(1, 2.5));   // halves to even
    EXPECT_FALSE(i1.put_value(2, 128));  // beyond the type: nothing stored
    EXPECT_EQ(i1.row(), std::string("\xfe\x02\x00", 3));

    GridRowWriter i2(ntINT2, 2);
    i2.put_whole(0, 70000);  // low 16 bits, as the caller asked
    EXPECT_TRUE(i2.put_value(1, -32768.4));
    EXPECT_EQ(i2.row(), std::string("\x70\x11\x00\x80", 4));

    GridRowWriter f4(ntFLOAT4, 2);
    const unsigned char kept[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    f4.copy_cells(kept);
    f4.put_float(1, 0.5f);
    float half = 0;
    std::memcpy(&half, f4.row().data() + 4, 4);
    EXPECT_EQ(f4.row().substr(0, 4), std::string("\x01\x02\x03\x04", 4));
    EXPECT_EQ(half, 0.5f);

    GridRowWriter one(ntASCII, 3, GridTextCells::OneDecimal);
    GridRowWriter shortest(ntASCII, 3, GridTextCells::Shortest);
    for (GridRowWriter* w : {&one, &shortest}) {
        w->put_float(0, 1.25f);
        w->put_float(1, -9999);
        w->put_float(2, 0.1f);
    }
    EXPECT_EQ(one.row(), "1.2 -9999.0 0.1\r\n");
    EXPECT_EQ(shortest.row(), " 1.25 -9999 0.1\r\n");

    EXPECT_THROW(GridRowWriter(ntUINT, 2), MyException);
}

// The whole-row float helpers against the rule written cell by cell: a
// cell holds no data when it is not finite or equals the no-data value (as
// the nearest float; the value as the file gives it, never rounded). Every
// tricky value (the no-data value's neighbours, the ends of the interval
// that once rounded to it, signed zeros, infinities, NaN, values beyond
// every integer) in every position of rows of every length around the
// four-cell blocks, for whole and other no-data values. The translation's
// rule also takes a float that rounds (halves to even) to a whole no-data
// value for no data; the rows agree with it cell by cell too.
TEST(GridRows, FloatRowsAgreeWithTheRuleCellByCell)
{
    for (const bool rounding : {false, true}) {
        const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
        for (const double noData :
             {-9999.0, -99999.0, -32768.0, 0.0, 7.0, double(1 << 22), -double(1 << 23) - 1, 2147483647.0, -9999.5,
              -99999.123, -3.4028234663852886e+38, -3.4028235e+38, double(nan)}) {
            // The float a cell holds for the no-data value (-3.4028235e+38, a
            // hair beyond the floats, is the largest float; NaN none).
            const float n = std::fabs(noData) > std::numeric_limits<float>::max() && std::fabs(noData) < 3.5e38
                                ? static_cast<float>(std::copysign(double(std::numeric_limits<float>::max()), noData))
                                : static_cast<float>(noData);
            std::vector<float> tricky{n,
                                      n - 0.5f,
                                      n + 0.5f,
                                      std::nextafter(n, -inf),
                                      std::nextafter(n, inf),
                                      std::nextafter(n - 0.5f, inf),
                                      std::nextafter(n + 0.5f, -inf),
                                      n - 1,
                                      n + 1,
                                      0.0f,
                                      -0.0f,
                                      2.5f,
                                      -3.5f,
                                      inf,
                                      -inf,
                                      nan,
                                      3e38f,
                                      -3e38f,
                                      1e10f,
                                      123.456f};
            for (std::size_t len = 0; len <= tricky.size() + 9; ++len) {
                std::vector<float> cells(len);
                for (std::size_t i = 0; i < len; ++i) cells[i] = tricky[(i * 7 + len) % tricky.size()];
                std::string in(4 * len, '\0'), out(4 * len, '\0');
                for (std::size_t i = 0; i < len; ++i)
                    binio::put_f32(reinterpret_cast<unsigned char*>(in.data()) + 4 * i, cells[i]);

                FloatRange want;
                std::vector<float> wantOut;
                for (float f : cells) {
                    std::int64_t whole = 0;
                    const bool roundsToIt = rounding && std::isfinite(noData) && noData == std::floor(noData) &&
                                            round_half_even(static_cast<double>(f), whole) &&
                                            static_cast<double>(whole) == noData;
                    const bool empty = !std::isfinite(f) || f == n || roundsToIt;
                    wantOut.push_back(empty ? -1.5f : f);
                    if (!empty) want.lo = std::min(want.lo, f), want.hi = std::max(want.hi, f);
                }
                const auto* pin = reinterpret_cast<const unsigned char*>(in.data());
                const GridNoData rule = rounding ? GridNoData::rounding(noData) : GridNoData(noData);
                const FloatRange got = copy_float_cells(pin, reinterpret_cast<unsigned char*>(out.data()),
                                                        static_cast<int>(len), rule, -1.5f);
                for (std::size_t i = 0; i < len; ++i) {
                    const float o = binio::get_f32(reinterpret_cast<const unsigned char*>(out.data()) + 4 * i);
                    EXPECT_EQ(std::memcmp(&o, &wantOut[i], 4), 0) << noData << " cell " << cells[i];
                }
                EXPECT_EQ(got.lo, want.lo) << noData << " " << len;
                EXPECT_EQ(got.hi, want.hi) << noData << " " << len;
                if (rounding) continue;  // the header's scan takes the file's value only
                const FloatRange range = float_cells_range(pin, static_cast<int>(len), rule);
                EXPECT_EQ(range.lo, want.lo) << noData << " " << len;
                EXPECT_EQ(range.hi, want.hi) << noData << " " << len;
            }
        }
    }
}

// Integer cells against the same rule: equal to the no-data value itself,
// which a value that is not whole never is.
TEST(GridRows, IntegerCellsHoldNoDataOnlyAtTheValueItself)
{
    struct Case {
        double noData;
        std::int64_t cell;
        bool empty;
    } cases[] = {
        {-9999, -9999, true},
        {-9999, -9998, false},
        {-9999.5, -9999, false},
        {-9999.5, -10000, false},
        {-32768, -32768, true},
        {-2147483648.0, -2147483647, false},
        {-2147483648.0, -2147483648LL, true},
        {std::nan(""), 0, false},
        {-3.4028234663852886e+38, -2147483648LL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.noData) + " " + std::to_string(c.cell));
        const GridNoData rule(c.noData);
        EXPECT_EQ(rule(c.cell), c.empty);
        GridCell cell;
        cell.i = static_cast<std::int32_t>(c.cell);
        EXPECT_EQ(rule(cell), c.empty);
    }
}

// ---------------------------------------------------------------- XYZ lines

TheaderGRID placed(int cellReg, double top, double left, double cellsize, int secs)
{
    TheaderGRID h = header(4, 3, ntASCII);
    h.Cell_Reg = cellReg;
    h.TopLatDD = top;
    h.LeftLonDD = left;
    h.CellsizeLat = h.CellsizeLon = cellsize;
    h.CellsizeLat_Secs = h.CellsizeLon_Secs = secs;
    return h;
}

// A line a cell at the cell's centre: a grid registered at its cells' edges
// starts half a cell in from its corner, one registered at their centres at
// its corner node; the window's columns keep their places in the grid.
TEST(GridXyzLines, CellCentresWithEachDelimiter)
{
    struct Case {
        TheaderGRID grid;
        int colFirst, row;
        xyz::Delimiter delimiter;
        std::string lines;
    };
    const Case cases[] = {
        {placed(0, 21, -10, 0.5, 1800), 1, 1, xyz::Delimiter::Comma, "-9.25,20.25,4.8\r\n-8.75,20.25,1000.0\r\n"},
        {placed(0, 21, -10, 0.5, 1800), 0, 0, xyz::Delimiter::Blank, "-9.75 20.75 4.8\r\n-9.25 20.75 1000.0\r\n"},
        {placed(1, 21, -10, 0.5, 1800), 2, 2, xyz::Delimiter::Tab, "-9.0\t20.0\t4.8\r\n-8.5\t20.0\t1000.0\r\n"},
        // A cell size without whole seconds; the edge origin goes to the
        // millionth of a degree: -120 + 0.0041665 gives -119.995834, and
        // 40 - 0.0041665 gives 39.995834.
        {placed(0, 40, -120, 0.008333, -1), 0, 1, xyz::Delimiter::Comma,
         "-119.995834,39.987501,4.8\r\n-119.987501,39.987501,1000.0\r\n"},
    };
    for (const Case& c : cases) {
        GridXyzWriter lines(c.grid, c.colFirst, 2, c.delimiter);
        lines.start_row(c.row);
        lines.put(0, 4.75f);
        lines.put(1, 1e3f);
        EXPECT_EQ(lines.row(), c.lines);
        // A row starts anew; a cell may be left out.
        lines.start_row(c.row);
        lines.put(1, 1e3f);
        EXPECT_EQ(lines.row(), c.lines.substr(c.lines.find('\n') + 1));
    }
}

// Values with one decimal of at most 9 significant digits ("%.1f" beyond
// that would invent digits a 4-byte float does not hold).
TEST(GridXyzLines, ValuesWithOneDecimal)
{
    struct Case {
        float value;
        std::string text;
    };
    const Case cases[] = {
        {1.25f, "1.2"},  {-9999, "-9999.0"},      {0.05f, "0.1"},
        {-0.04f, "0.0"}, {123456.7f, "123456.7"}, {1e12f, "9.99999996E+011"},
    };
    GridXyzWriter lines(placed(1, 0, 0, 1, 3600), 0, 1, xyz::Delimiter::Comma);
    for (const Case& c : cases) {
        lines.start_row(0);
        lines.put(0, c.value);
        EXPECT_EQ(lines.row(), "0.0,0.0," + c.text + "\r\n") << c.value;
    }
}

}  // namespace
}  // namespace marvik
