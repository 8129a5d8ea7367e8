// The cells of a grid, row by row: reading the rows of an ESRI ASCII grid or
// of a binary grid (the header read by grid_header), and writing the cells of
// an output row or the lines of an XYZ grid. Every program that reads or writes grid cells goes through
// these two classes, so a grid gets the same verdict in each of them; where
// a program's rules really differ it says so through an option.
//
// Rows stream one at a time: memory holds one row of the window whatever the
// grid's size.
#pragma once

#include "foundation/binio.h"
#include "foundation/records.h"
#include "foundation/textio.h"
#include "formats/xyz/xyz.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marvik {

// The grid kinds whose cells are binary, and those whose cells are text.
bool is_binary_grid_kind(TdataFormat f);  // dfBINARYGRID, dfARCBINARYGRID, dfBILBINARYGRID
bool is_ascii_grid_kind(TdataFormat f);   // dfASCIIGRID, dfARCASCIIGRID

// Bytes of one binary cell of `type`: 1, 2 or 4 for ntINT1, ntINT2, ntINT4
// and ntFLOAT4; 0 for a type whose cells are not read or written here.
int grid_cell_bytes(TnumberType type);

// Whether a binary cell of `type` holds the integer `v` (1-, 2- and 4-byte
// integers have their ranges; float cells hold any), and the range told in
// a refusal.
bool grid_cell_holds(TnumberType type, std::int64_t v);
// Whether a cell of `type` holds the value `v`: an integer cell a whole
// number in its range, a float cell a number within the floats' range (as
// the nearest float) or NaN, a text cell any number or NaN ("nan").
bool grid_cell_holds_value(TnumberType type, double v);
// Whether `v` can be typed as a grid's no-data value for cells of `type`: a
// whole number for integer cells (whether the type holds it is settled
// with the output's header), a value a float holds for floats.
bool grid_no_data_fits(TnumberType type, double v);
std::string grid_cell_range_text(TnumberType type);

// One cell as read: integer cells keep their integer, float cells (4-byte
// floats, the values of a text grid) their float.
struct GridCell {
    bool real = false;
    float f = 0;
    std::int32_t i = 0;
    float value() const { return real ? f : static_cast<float>(i); }
};

// Which cells of a grid hold no data. A cell holds none when it equals the
// no-data value its header gives, compared in the cell's own precision: a
// float cell (a 4-byte float, a value of a text grid, read as a float) with
// the nearest float to that value, an integer cell with the value itself
// (so a value that is not whole, -9999.5, marks no integer cell). The value
// is taken as the file gives it, never rounded to a whole number: rounding
// made the cells of -9999.5 grids depths of -9999.5. A float cell that is no
// number ("nan" in a text grid) or infinite holds no data either. Every
// reader of cells (the plot and its profiles, the header's scan, the
// translation, the save) asks here, so a grid holds the same cells
// everywhere, and the cells GDAL counts.
class GridNoData {
public:
    explicit GridNoData(double noData);
    // The grid translation's rule: against a whole no-data value a float
    // cell that rounds (halves to even) to it holds no data too, as the
    // translation has always taken -9999.4 for -9999; any other value is
    // matched as it is.
    static GridNoData rounding(double noData);
    bool operator()(float v) const
    {
        return !std::isfinite(v) || v == asFloat_ || (rounding_ && whole_ && rounds_to_it(v));
    }
    bool operator()(std::int64_t v) const { return whole_ && v == asWhole_; }
    bool operator()(const GridCell& c) const { return c.real ? (*this)(c.f) : (*this)(std::int64_t{c.i}); }
    double value() const { return value_; }
    // The float a float cell holds for it (NaN, which no cell equals, when
    // it lies beyond the floats); whether it is a whole number.
    float as_float() const { return asFloat_; }
    bool whole() const { return whole_; }
    std::int64_t whole_value() const { return asWhole_; }
    bool rounds() const { return rounding_ && whole_; }

private:
    bool rounds_to_it(float v) const;

    double value_;
    float asFloat_;
    bool whole_;
    std::int64_t asWhole_ = 0;
    bool rounding_ = false;
};

// A no-data value as headers write it: a whole number as an integer
// ("-9999"), any other in the fewest digits that read back as the same
// double ("-9999.5", "-3.4028234663852886e+38").
std::string grid_no_data_text(double noData);

struct GridRowOptions {
    // The rows and columns read, inclusive and 0-based from the top-left
    // cell; a last index of -1 stands for the grid's last row or column.
    // Text rows before the window are skipped without being parsed; binary
    // rows are read only in the window's columns.
    int rowFirst = 0, rowLast = -1;
    int colFirst = 0, colLast = -1;
    // ESRI ASCII rows: the first row tells the delimiter of every row (a
    // TAB, else a comma, else blanks), as the sounding plotter reads grids
    // exported from spreadsheets. Without it the values are separated by
    // blanks.
    bool delimiterFromFirstRow = false;
    // Binary cells of a type the reader does not decode, read as raw cells
    // of this many bytes (raw() only). 0: the number type decides, and a
    // type without binary cells here is refused.
    int rawCellBytes = 0;
    // The file's name in messages.
    std::string fileLabel = "Grid file";
    // A text grid copied as it stands: every line the cells are read from
    // goes here (without its line end, which comes beside it) once its rows
    // have been read, with the cells given through replace_cell in place of
    // theirs; finish_copy sends the rest. The header lines are the caller's
    // (header_lines(), header_ends()).
    std::function<void(const std::string&, LineEnd)> copyLines;
};

// Reads the rows of a grid. A binary grid is read from its first byte (its
// header lies in the .hdr file), little-endian, each row Numcols cells with
// nothing between rows; an ESRI ASCII grid after its Num_Headrecs header
// lines, as one run of numbers across line ends (one row a line as most
// tools write them, rows wrapped over several lines, or every cell on one
// line), Numcols cells a row. A cell "nan" (any case) is a float NaN: a
// cell without a value.
//
// Refusals (MyException): a header without rows or columns, a text grid
// whose header names binary cells, binary cells of a type without a reader,
// a file that cannot be opened, a binary file that does not hold every row
// of the window whole (refused at the first row, before any row is used),
// a text file that ends before the window's last cell (naming the row and
// the cells it holds), a read error, a value that is not a number
// ("parse_str_of_singles Error, Non-numeric Found: " naming the text, the row,
// the column and the line).
class GridRowReader {
public:
    GridRowReader(const TheaderGRID& header, TdataFormat format, const std::string& path, GridRowOptions options = {});
    ~GridRowReader();
    GridRowReader(const GridRowReader&) = delete;
    GridRowReader& operator=(const GridRowReader&) = delete;

    // Reads the window's next row; false after its last row.
    bool next();
    // The row last read, 0-based in the whole grid.
    int row() const { return row_; }
    int rows() const { return opt_.rowLast - opt_.rowFirst + 1; }
    int cols() const { return opt_.colLast - opt_.colFirst + 1; }
    bool binary() const { return binary_; }
    int cell_bytes() const { return bytes_; }

    // The window's cells of the row as stored in a binary file (cell_bytes()
    // each, little-endian); null for a text grid.
    const unsigned char* raw() const { return binary_ ? raw_.data() : nullptr; }
    // The window's cells of the row as 4-byte floats (integer cells converted).
    std::span<const float> values();
    // Cell `i` of the window's row, counted from the window's first column.
    GridCell cell(int i) const
    {
        GridCell c;
        if (!binary_) {
            c.real = true;
            c.f = values_[static_cast<std::size_t>(opt_.colFirst + i)];
            return c;
        }
        const unsigned char* p = raw_.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(bytes_);
        switch (type_) {
        case ntINT1: c.i = static_cast<std::int8_t>(p[0]); break;
        case ntINT2: c.i = binio::get_i16(p); break;
        case ntINT4: c.i = binio::get_i32(p); break;
        default:
            c.real = true;
            c.f = binio::get_f32(p);
            break;
        }
        return c;
    }

    // Copying a text grid (GridRowOptions::copyLines): puts `text` in place
    // of cell `col` (0-based in the whole row) of the row last read; the
    // other cells and the spacing of its line stay as they stand.
    void replace_cell(int col, std::string text);
    // Copying: sends the lines not yet sent, the line the last row ended in
    // and every line after it.
    void finish_copy();

    // A text grid's header lines as read (kept for a writer that copies
    // them); empty for a binary grid.
    const std::vector<std::string>& header_lines() const { return headerLines_; }
    // How each header line ended in the file.
    const std::vector<LineEnd>& header_ends() const { return headerEnds_; }
    // What follows the last row of a binary grid: up to `size` bytes (0 at
    // the end). A writer that copies the whole grid keeps them (a text
    // grid's through finish_copy).
    std::size_t bytes_after(unsigned char* buffer, std::size_t size);

private:
    void start_binary();
    MyException ends_before(std::int64_t row) const;
    MyException ends_in(std::int64_t row, int cellsRead) const;
    MyException read_error() const;
    bool read_line(std::string& line);
    // The text of the next cell of a text grid, across line ends; false at
    // the end of the file.
    bool next_cell_text(std::string_view& text);
    // Moves to the next line of cells; false at the end of the file.
    bool next_line();
    struct Replacement {
        std::size_t begin, end;
        std::string text;
    };
    struct HeldLine {
        std::uint64_t serial = 0;  // 0: no line
        std::string text;
        std::vector<Replacement> replacements;
        LineEnd end = LineEnd::None;
    };
    struct CellSpot {
        std::uint64_t serial = 0;
        std::size_t begin = 0, end = 0;
    };
    void send(HeldLine& line);
    void send_held();

    TheaderGRID h_;
    TnumberType type_;
    std::string path_;
    GridRowOptions opt_;
    bool binary_ = false;
    int bytes_ = 0;
    int row_ = -1;
    std::string delimiter_ = " ";
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::uint64_t fileBytes_ = 0;  // the size of the binary grid opened
    std::int64_t skip_ = 0;        // bytes of a binary row outside the window
    std::vector<unsigned char> raw_;
    std::vector<float> values_;  // text: the whole row; binary: the window, converted on demand
    bool valuesFresh_ = false;
    LineReader lines_;     // text grids
    std::string line_;     // the line the cells are being read from
    std::size_t pos_ = 0;  // where its next cell starts
    // Copying: the current line's number and new cell texts, the lines done
    // with but not yet sent, where each cell of the last row stands.
    HeldLine current_;
    std::uint64_t lineSerial_ = 0;
    std::vector<HeldLine> held_;
    std::vector<CellSpot> spots_;
    std::vector<std::string> headerLines_;
    std::vector<LineEnd> headerEnds_;
};

// The value of one cell of a text grid: a number, or "nan" (any case, with
// or without a sign) as a quiet NaN. False for any other text.
bool parse_grid_cell(std::string_view text, float& value);

// Whole rows of 4-byte float cells (little-endian), in one pass each: the
// extremes of the header's scan and the float-to-float translation, over
// hundreds of millions of cells, look at several cells at once.
struct FloatRange {
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    bool any() const { return lo <= hi; }
};
// The extremes of `count` cells, leaving out the cells that hold no data as
// `noData` says. The range of no cell is empty (lo infinity, hi minus
// infinity).
FloatRange float_cells_range(const unsigned char* cells, int count, const GridNoData& noData);
// Copies `count` cells from `in` to `out`, each cell that holds no data as
// `noData` says as `replacement`; the extremes of the cells that hold data.
FloatRange copy_float_cells(const unsigned char* in, unsigned char* out, int count, const GridNoData& noData,
                            float replacement);

// How the cells of a text row are written.
enum class GridTextCells {
    // Fixed-point with one decimal (at most 9 significant digits), single
    // blanks between the cells: the grid translation's ESRI ASCII rows.
    OneDecimal,
    // A blank before each cell, the shortest general form that reads back
    // as the same 4-byte float: the corrected grid of a save, whose
    // unchanged cells keep the text they had.
    Shortest,
};

// The cells of one output row: binary cells of a number type with binary
// cells (little-endian), or the cells of a text grid row (ntASCII).
class GridRowWriter {
public:
    GridRowWriter(TnumberType type, int cols, GridTextCells text = GridTextCells::OneDecimal);

    int cell_bytes() const { return bytes_; }
    // Binary: the row's cells, for a caller that fills a whole row at once.
    unsigned char* cells() { return bytes_row_.data(); }
    // Binary: starts the row from cells as stored (the cells not set again
    // keep their bytes).
    void copy_cells(const unsigned char* raw);
    // Stores a whole value in an integer cell, its low bits when the type is
    // narrower (the caller has checked the range), or a float cell.
    void put_whole(int c, std::int32_t v)
    {
        unsigned char* p = cell_at(c);
        switch (type_) {
        case ntINT1: p[0] = static_cast<unsigned char>(v & 0xff); break;
        case ntINT2: binio::put_i16(p, static_cast<std::int16_t>(v & 0xffff)); break;
        case ntINT4: binio::put_i32(p, v); break;
        default: put_float(c, static_cast<float>(v)); break;
        }
    }
    // Text cells: the text a cell without data is written with (the
    // header's no-data value as it stands, so that the cell reads back as
    // that value whatever digits the cells are written with).
    void set_no_data_text(std::string text) { noDataText_ = std::move(text); }
    // A text cell without data: the no-data text (without one, "nan").
    void put_no_data(int c) { texts_[static_cast<std::size_t>(c)] = std::numeric_limits<float>::quiet_NaN(); }
    // Stores a float: as it is in a float cell or a text cell; an integer
    // cell takes it as put_value does.
    void put_float(int c, float v)
    {
        if (text_) texts_[static_cast<std::size_t>(c)] = v;
        else if (type_ == ntFLOAT4)
            binio::put_f32(cell_at(c), v);
        else
            put_value(c, v);
    }
    // Stores `v` rounded to the nearest integer (halves to even) in an
    // integer cell when it lies in the type's range, or as a float; false
    // (nothing stored) when it does not fit.
    bool put_value(int c, double v);
    // The row: its cells' bytes, or the text line with its CR LF.
    std::string_view row();

private:
    unsigned char* cell_at(int c)
    {
        return bytes_row_.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(bytes_);
    }

    TnumberType type_;
    bool text_ = false;
    GridTextCells style_;
    int bytes_ = 0;
    std::vector<unsigned char> bytes_row_;
    std::vector<float> texts_;
    std::string noDataText_;
    std::string line_;
};

// The lines of an XYZ grid, one a cell, written by the XYZ codec's line
// writer: longitude, the delimiter, latitude, the delimiter, the value, CR
// LF. The coordinates are those of the cell's centre in a grid described by
// `grid` (its origin, registration and steps), with 6 decimals of at most 10
// (longitude) and 9 (latitude) significant digits; the value has one
// decimal of at most 9. Trailing zeros after the point go down to one
// decimal.
class GridXyzWriter {
public:
    // Lines for the columns colFirst .. colFirst + cols - 1 of the grid
    // (0-based from its left column).
    GridXyzWriter(const TheaderGRID& grid, int colFirst, int cols, xyz::Delimiter delimiter);

    // Starts the lines of row `row` (0-based from the grid's top row).
    void start_row(int row);
    // Adds the line of the row's cell `i`, counted from the first column.
    void put(int i, float value);
    // The same with the value written as `valueText` (a cell without data,
    // as the header gives its value).
    void put_text(int i, std::string_view valueText);
    // The lines added since the row started.
    std::string_view row() const { return text_; }

private:
    double lat0_ = 0, latStep_ = 0;
    xyz::Delimiter delimiter_;
    std::vector<std::string> lonTexts_;  // every row repeats the same longitudes
    std::string latText_;
    std::string text_;
};

}  // namespace marvik
