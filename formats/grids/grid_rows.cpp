#include "formats/grids/grid_rows.h"

#include "formats/grids/grid_header.h"
#include "foundation/numtext.h"
#include "foundation/staged_files.h"
#include "foundation/strings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>

namespace marvik {

bool is_binary_grid_kind(TdataFormat f) { return f == dfBINARYGRID || f == dfARCBINARYGRID || f == dfBILBINARYGRID; }
bool is_ascii_grid_kind(TdataFormat f) { return f == dfASCIIGRID || f == dfARCASCIIGRID; }

int grid_cell_bytes(TnumberType type)
{
    switch (type) {
    case ntINT1: return 1;
    case ntINT2: return 2;
    case ntINT4:
    case ntFLOAT4: return 4;
    default: return 0;
    }
}

bool grid_cell_holds(TnumberType type, std::int64_t v)
{
    switch (type) {
    case ntINT1: return v >= -128 && v <= 127;
    case ntINT2: return v >= -32768 && v <= 32767;
    case ntINT4: return v >= INT32_MIN && v <= INT32_MAX;
    default: return true;
    }
}

bool grid_cell_holds_value(TnumberType type, double v)
{
    switch (type) {
    case ntINT1:
    case ntINT2:
    case ntINT4:
        return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 4e9 &&
               grid_cell_holds(type, static_cast<std::int64_t>(v));
    case ntFLOAT4: return std::isnan(v) || std::isfinite(GridNoData(v).as_float());
    default: return !std::isinf(v);
    }
}

bool grid_no_data_fits(TnumberType type, double v)
{
    switch (type) {
    case ntINT1:
    case ntINT2:
    case ntINT4: return std::isfinite(v) && v == std::floor(v) && v >= -2147483648.0 && v <= 2147483647.0;
    default: return grid_cell_holds_value(type, v);
    }
}

namespace {

// The nearest float to `v`, or NaN when `v` lies beyond the floats (a value
// within half a float's step of the largest float rounds to it, as
// -3.4028235e+38 in an EHdr header does).
float nearest_float(double v)
{
    constexpr double most = std::numeric_limits<float>::max();
    // The midpoint between the largest float and the next power of two.
    const double edge = most + std::ldexp(1.0, 127 - 24);
    if (std::isnan(v) || std::fabs(v) >= edge) return std::numeric_limits<float>::quiet_NaN();
    if (std::fabs(v) > most) return static_cast<float>(std::copysign(most, v));
    return static_cast<float>(v);
}

}  // namespace

GridNoData::GridNoData(double noData)
    : value_(noData), asFloat_(nearest_float(noData)),
      whole_(std::isfinite(noData) && noData == std::floor(noData) && std::fabs(noData) < 9.2e18)
{
    if (whole_) asWhole_ = static_cast<std::int64_t>(noData);
}

GridNoData GridNoData::rounding(double noData)
{
    GridNoData r(noData);
    r.rounding_ = true;
    return r;
}

bool GridNoData::rounds_to_it(float v) const
{
    std::int64_t whole = 0;
    return round_half_even(static_cast<double>(v), whole) && whole == asWhole_;
}

std::string grid_no_data_text(double noData)
{
    if (std::isfinite(noData) && noData == std::floor(noData) && std::fabs(noData) < 9.2e18)
        return std::to_string(static_cast<std::int64_t>(noData));
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, noData);
    return std::string(buf, r.ptr);
}

std::string grid_cell_range_text(TnumberType type)
{
    switch (type) {
    case ntINT1: return "1-byte integers lie between -128 and 127";
    case ntINT2: return "2-byte integers lie between -32768 and 32767";
    default: return "4-byte integers lie between -2147483648 and 2147483647";
    }
}

// ---------------------------------------------------------------- reading

GridRowReader::GridRowReader(const TheaderGRID& header, TdataFormat format, const std::string& path,
                             GridRowOptions options)
    : h_(header), type_(header.NumberType), path_(path), opt_(std::move(options))
{
    if (h_.Numcols < 1 || h_.Numrows < 1) throw MyException("Grid header has no rows or columns");
    if (opt_.rowLast < 0) opt_.rowLast = h_.Numrows - 1;
    if (opt_.colLast < 0) opt_.colLast = h_.Numcols - 1;
    if (opt_.rowFirst < 0 || opt_.rowFirst > opt_.rowLast || opt_.rowLast >= h_.Numrows || opt_.colFirst < 0 ||
        opt_.colFirst > opt_.colLast || opt_.colLast >= h_.Numcols)
        throw MyException("Grid rows or columns outside the grid");

    if (is_binary_grid_kind(format)) {
        binary_ = true;
        bytes_ = opt_.rawCellBytes > 0 ? opt_.rawCellBytes : grid_cell_bytes(type_);
        if (bytes_ < 1)
            throw MyException("Grid cells of this Number Type cannot be read\n"
                              "Binary grids must hold 1-, 2- or 4-byte integers or 4-byte floats");
        file_.reset(open_input_file(path_, &fileBytes_));
        if (!file_) throw MyException("Unable to open " + opt_.fileLabel + ": " + path_ + ": " + std::strerror(errno));
        return;
    }
    if (!is_ascii_grid_kind(format)) throw MyException("UnSupported Data Format!");
    if (grid_cell_bytes(type_) > 0) throw MyException("ESRI ASCII Grid has a binary Number Type in its header");
    if (!lines_.open(path_))
        throw MyException("Unable to open " + opt_.fileLabel + ": " + path_ + ": " + std::strerror(errno));
    // The cells are a run of numbers that may wrap over any number of lines,
    // up to the whole grid on one line.
    lines_.set_row_limit(static_cast<std::int64_t>(h_.Numcols) * h_.Numrows);
    for (int i = 0; i < h_.Num_Headrecs; ++i) {
        if (!read_line(line_)) throw MyException(opt_.fileLabel + " ends in its header: " + path_);
        headerLines_.push_back(line_);
        headerEnds_.push_back(lines_.line_end());
    }
    line_.clear();
    values_.resize(static_cast<std::size_t>(h_.Numcols));
    if (opt_.delimiterFromFirstRow) {
        // The first line that holds cells tells the delimiter.
        while (next_line()) {
            if (line_.find_first_not_of(" \t\r\v\f") == std::string::npos) continue;
            if (line_.find('\t') != std::string::npos) delimiter_ = "\t";
            else if (line_.find(',') != std::string::npos)
                delimiter_ = ",";
            break;
        }
        // Read from the start of that line.
        pos_ = 0;
    }
    const std::int64_t skipped = static_cast<std::int64_t>(opt_.rowFirst) * h_.Numcols;
    std::string_view cell;
    for (std::int64_t n = 0; n < skipped; ++n)
        if (!next_cell_text(cell)) throw ends_in(n / h_.Numcols, static_cast<int>(n % h_.Numcols));
}

void GridRowReader::start_binary()
{
    const std::int64_t rowBytes = static_cast<std::int64_t>(h_.Numcols) * bytes_;
    // A header that promises more rows than the file holds is refused
    // before a row is used or a row buffer of its size is made.
    // The size of the file that was opened (which may be one held in memory,
    // or a watched file read through the watch's stream).
    const auto held = static_cast<std::int64_t>(fileBytes_ / static_cast<std::uint64_t>(rowBytes));
    if (held <= opt_.rowLast) throw ends_before(std::max<std::int64_t>(held, opt_.rowFirst));
    raw_.resize(static_cast<std::size_t>(cols()) * static_cast<std::size_t>(bytes_));
    values_.resize(static_cast<std::size_t>(cols()));
    skip_ = rowBytes - static_cast<std::int64_t>(raw_.size());
    const std::int64_t start = opt_.rowFirst * rowBytes + static_cast<std::int64_t>(opt_.colFirst) * bytes_;
    if (start > 0 && ::fseeko(file_.get(), static_cast<off_t>(start), SEEK_SET) != 0) throw ends_before(opt_.rowFirst);
}

GridRowReader::~GridRowReader() = default;

MyException GridRowReader::ends_before(std::int64_t row) const
{
    return MyException(opt_.fileLabel + " ends before row " + std::to_string(row + 1) + " of " +
                       std::to_string(h_.Numrows) + ": " + path_);
}

MyException GridRowReader::read_error() const { return MyException("Read error in " + opt_.fileLabel + ": " + path_); }

MyException GridRowReader::ends_in(std::int64_t row, int cellsRead) const
{
    if (cellsRead == 0) return ends_before(row);
    return MyException(opt_.fileLabel + " ends in row " + std::to_string(row + 1) + " of " +
                       std::to_string(h_.Numrows) + ", after " + std::to_string(cellsRead) + " of its " +
                       std::to_string(h_.Numcols) + " cells: " + path_);
}

bool GridRowReader::read_line(std::string& line)
{
    if (lines_.next(line)) return true;
    if (lines_.failed()) throw read_error();
    return false;
}

namespace {

bool is_cell_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool GridRowReader::next_line()
{
    // A line being copied waits, with its cells' new text, until the row
    // it holds cells of has been seen by the writer.
    if (opt_.copyLines && current_.serial > 0)
        held_.push_back(HeldLine{current_.serial, std::move(line_), std::move(current_.replacements), current_.end});
    current_ = HeldLine{};
    pos_ = 0;
    if (!read_line(line_)) {
        line_.clear();
        return false;
    }
    current_.serial = ++lineSerial_;
    current_.end = lines_.line_end();
    return true;
}

bool GridRowReader::next_cell_text(std::string_view& text)
{
    const bool commas = delimiter_ == ",";
    for (;;) {
        while (pos_ < line_.size() && is_cell_space(line_[pos_])) ++pos_;
        if (pos_ < line_.size()) break;
        // The line is used up: the run goes on on the next line.
        if (!next_line()) return false;
    }
    const std::size_t start = pos_;
    if (commas) {
        // Cells between commas, blanks around them allowed; an empty one is
        // no number.
        std::size_t end = line_.find(',', pos_);
        if (end == std::string::npos) end = line_.size();
        pos_ = end < line_.size() ? end + 1 : end;
        std::size_t last = end;
        while (last > start && is_cell_space(line_[last - 1])) --last;
        text = std::string_view(line_).substr(start, last - start);
        return true;
    }
    while (pos_ < line_.size() && !is_cell_space(line_[pos_])) ++pos_;
    text = std::string_view(line_).substr(start, pos_ - start);
    return true;
}

bool parse_grid_cell(std::string_view text, float& value)
{
    if (parse_float(text, value)) return true;
    // "nan" (any case, either sign), as GDAL and other tools write a cell
    // without a value.
    if (is_nan_text(text)) {
        value = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    return false;
}

bool GridRowReader::next()
{
    const bool first = row_ < 0;
    row_ = first ? opt_.rowFirst : row_ + 1;
    if (row_ > opt_.rowLast) {
        row_ = opt_.rowLast + 1;
        return false;
    }
    valuesFresh_ = false;
    if (binary_) {
        if (first) start_binary();
        if (!first && skip_ > 0 && ::fseeko(file_.get(), static_cast<off_t>(skip_), SEEK_CUR) != 0)
            throw ends_before(row_);
        if (std::fread(raw_.data(), 1, raw_.size(), file_.get()) != raw_.size()) {
            if (std::ferror(file_.get())) throw read_error();
            throw ends_before(row_);
        }
        return true;
    }
    if (opt_.copyLines) {
        // The lines the rows before this one were read from are done.
        send_held();
        spots_.resize(static_cast<std::size_t>(h_.Numcols));
    }
    std::string_view text;
    for (int c = 0; c < h_.Numcols; ++c) {
        if (!next_cell_text(text)) throw ends_in(row_, c);
        if (opt_.copyLines) {
            const std::size_t begin = static_cast<std::size_t>(text.data() - line_.data());
            spots_[static_cast<std::size_t>(c)] = CellSpot{current_.serial, begin, begin + text.size()};
        }
        if (!parse_grid_cell(text, values_[static_cast<std::size_t>(c)]))
            throw MyException("parse_str_of_singles Error, Non-numeric Found: '" + std::string(text) + "' in row " +
                              std::to_string(row_ + 1) + ", column " + std::to_string(c + 1) + " (line " +
                              std::to_string(lines_.line_number()) + " of " + opt_.fileLabel + ": " + path_ + ")");
    }
    return true;
}

std::span<const float> GridRowReader::values()
{
    if (!binary_)
        return std::span<const float>(values_).subspan(static_cast<std::size_t>(opt_.colFirst),
                                                       static_cast<std::size_t>(cols()));
    if (!valuesFresh_) {
        const std::size_t n = values_.size();
        const unsigned char* p = raw_.data();
        // One loop per cell type: the type is looked at once a row.
        switch (type_) {
        case ntINT1:
            for (std::size_t c = 0; c < n; ++c) values_[c] = static_cast<float>(static_cast<std::int8_t>(p[c]));
            break;
        case ntINT2:
            for (std::size_t c = 0; c < n; ++c) values_[c] = static_cast<float>(binio::get_i16(p + 2 * c));
            break;
        case ntINT4:
            for (std::size_t c = 0; c < n; ++c) values_[c] = static_cast<float>(binio::get_i32(p + 4 * c));
            break;
        case ntFLOAT4:
            for (std::size_t c = 0; c < n; ++c) values_[c] = binio::get_f32(p + 4 * c);
            break;
        default: throw MyException("Grid cells of this Number Type cannot be read");
        }
        valuesFresh_ = true;
    }
    return values_;
}

void GridRowReader::replace_cell(int col, std::string text)
{
    if (binary_ || !opt_.copyLines || col < 0 || static_cast<std::size_t>(col) >= spots_.size()) return;
    const CellSpot& at = spots_[static_cast<std::size_t>(col)];
    Replacement r{at.begin, at.end, std::move(text)};
    if (at.serial == current_.serial) {
        current_.replacements.push_back(std::move(r));
        return;
    }
    for (HeldLine& h : held_)
        if (h.serial == at.serial) {
            h.replacements.push_back(std::move(r));
            return;
        }
}

void GridRowReader::send(HeldLine& h)
{
    std::sort(h.replacements.begin(), h.replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
    std::string out;
    std::size_t copied = 0;
    for (const Replacement& r : h.replacements) {
        out.append(h.text, copied, r.begin - copied);
        out += r.text;
        copied = r.end;
    }
    if (copied == 0) {
        opt_.copyLines(h.text, h.end);
        return;
    }
    out.append(h.text, copied, std::string::npos);
    opt_.copyLines(out, h.end);
}

void GridRowReader::send_held()
{
    for (HeldLine& h : held_) send(h);
    held_.clear();
}

void GridRowReader::finish_copy()
{
    if (binary_ || !opt_.copyLines) return;
    send_held();
    if (current_.serial > 0) {
        current_.text = std::move(line_);
        send(current_);
    }
    current_ = HeldLine{};
    line_.clear();
    pos_ = 0;
    std::string line;
    while (read_line(line)) opt_.copyLines(line, lines_.line_end());
}

std::size_t GridRowReader::bytes_after(unsigned char* buffer, std::size_t size)
{
    if (!binary_) return 0;
    const std::size_t got = std::fread(buffer, 1, size, file_.get());
    if (got == 0 && std::ferror(file_.get())) throw read_error();
    return got;
}

// ---------------------------------------------------------------- float rows

namespace {

// Four float cells at a time (the vector extension of GCC and Clang: one
// register on any target that has them, plain code elsewhere). Comparisons
// give a mask per lane; `mask ? a : b` picks per lane.
using Floats4 = float __attribute__((vector_size(16)));
using Mask4 = std::int32_t __attribute__((vector_size(16)));

inline Floats4 load4(const unsigned char* p)
{
    Floats4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store4(unsigned char* p, Floats4 v) { std::memcpy(p, &v, sizeof v); }
inline Floats4 splat4(float f) { return Floats4{f, f, f, f}; }

constexpr float inf = std::numeric_limits<float>::infinity();

// A lane's extreme joins the range as a cell would (the lanes hold no NaN).
void take_lanes(FloatRange& r, Floats4 lo, Floats4 hi)
{
    for (int k = 0; k < 4; ++k) {
        if (lo[k] < r.lo) r.lo = lo[k];
        if (hi[k] > r.hi) r.hi = hi[k];
    }
}

}  // namespace

FloatRange float_cells_range(const unsigned char* p, int count, const GridNoData& noData)
{
    FloatRange r;
    int c = 0;
    const float skip = noData.as_float();
    // (The translation's rounding rule is taken cell by cell below.)
    if (binio::hostLittle && !noData.rounds()) {
        const Floats4 s = splat4(skip), up = splat4(inf), down = splat4(-inf), zero = splat4(0);
        Floats4 lo0 = up, lo1 = up, hi0 = down, hi1 = down;
        for (; c + 8 <= count; c += 8, p += 32) {
            const Floats4 a = load4(p), b = load4(p + 16);
            // Not finite (infinity less infinity and NaN give NaN), or the
            // no-data value: an end that never wins.
            const Mask4 skipA = ((a - a) != zero) | (a == s), skipB = ((b - b) != zero) | (b == s);
            const Floats4 aLo = skipA ? up : a, bLo = skipB ? up : b;
            const Floats4 aHi = skipA ? down : a, bHi = skipB ? down : b;
            lo0 = aLo < lo0 ? aLo : lo0;
            lo1 = bLo < lo1 ? bLo : lo1;
            hi0 = aHi > hi0 ? aHi : hi0;
            hi1 = bHi > hi1 ? bHi : hi1;
        }
        take_lanes(r, lo0, hi0);
        take_lanes(r, lo1, hi1);
    }
    for (; c < count; ++c, p += 4) {
        const float v = binio::get_f32(p);
        if (noData(v)) continue;
        if (v < r.lo) r.lo = v;
        if (v > r.hi) r.hi = v;
    }
    return r;
}

FloatRange copy_float_cells(const unsigned char* in, unsigned char* out, int count, const GridNoData& noData,
                            float replacement)
{
    FloatRange r;
    int c = 0;
    // A float rounds (halves to even) to a whole number N of at most 2^22
    // exactly when it lies in [N - 0.5, N + 0.5], both ends held by floats
    // and included when N is even; for an odd N the interval between the
    // floats next inside. Larger numbers are tested cell by cell below.
    constexpr std::int64_t exactLimit = std::int64_t(1) << 22;
    const bool rounds = noData.rounds();
    if (binio::hostLittle && (!rounds || (noData.whole_value() > -exactLimit && noData.whole_value() < exactLimit))) {
        float lo = noData.as_float(), hi = lo;
        if (rounds) {
            lo -= 0.5f;
            hi += 0.5f;
            if (noData.whole_value() % 2 != 0) {
                lo = std::nextafter(lo, inf);
                hi = std::nextafter(hi, -inf);
            }
        }
        const Floats4 low = splat4(lo), high = splat4(hi), put = splat4(replacement), up = splat4(inf),
                      down = splat4(-inf), zero = splat4(0);
        Floats4 min4 = up, max4 = down;
        for (; c + 4 <= count; c += 4, in += 16, out += 16) {
            const Floats4 v = load4(in);
            // Not finite (infinity less infinity and NaN give NaN), or the no-data value.
            const Mask4 empty = ((v - v) != zero) | ((v >= low) & (v <= high));
            store4(out, empty ? put : v);
            const Floats4 vLo = empty ? up : v, vHi = empty ? down : v;
            min4 = vLo < min4 ? vLo : min4;
            max4 = vHi > max4 ? vHi : max4;
        }
        take_lanes(r, min4, max4);
    }
    for (; c < count; ++c, in += 4, out += 4) {
        const float f = binio::get_f32(in);
        const bool empty = noData(f);
        binio::put_f32(out, empty ? replacement : f);
        if (empty) continue;
        if (f < r.lo) r.lo = f;
        if (f > r.hi) r.hi = f;
    }
    return r;
}

// ---------------------------------------------------------------- writing

namespace {

// The shortest general form that reads back as the same 4-byte float.
std::string shortest_cell_text(float v)
{
    // A cell without a value keeps the word the field writes for it.
    if (std::isnan(v)) return "nan";
    for (int p = 7; p < 9; ++p) {
        std::string s = format_general(v, p);
        float back = 0;
        if (parse_float(s, back) && back == v) return s;
    }
    return format_general(v, 9);
}

}  // namespace

GridRowWriter::GridRowWriter(TnumberType type, int cols, GridTextCells text)
    : type_(type), text_(type == ntASCII), style_(text)
{
    if (text_) {
        texts_.resize(static_cast<std::size_t>(cols));
        return;
    }
    bytes_ = grid_cell_bytes(type);
    if (bytes_ < 1)
        throw MyException("Grid cells of this Number Type cannot be written\n"
                          "Binary grids hold 1-, 2- or 4-byte integers or 4-byte floats");
    bytes_row_.resize(static_cast<std::size_t>(cols) * static_cast<std::size_t>(bytes_));
}

void GridRowWriter::copy_cells(const unsigned char* raw)
{
    if (!text_) std::memcpy(bytes_row_.data(), raw, bytes_row_.size());
}

bool GridRowWriter::put_value(int c, double v)
{
    if (text_ || type_ == ntFLOAT4) {
        const float f = static_cast<float>(v);
        if (text_) texts_[static_cast<std::size_t>(c)] = f;
        else
            binio::put_f32(cell_at(c), f);
        return true;
    }
    std::int64_t whole = 0;
    if (!round_half_even(v, whole)) return false;
    const std::int64_t bits = 8 * bytes_;
    const std::int64_t lo = -(std::int64_t{1} << (bits - 1)), hi = (std::int64_t{1} << (bits - 1)) - 1;
    if (whole < lo || whole > hi) return false;
    put_whole(c, static_cast<std::int32_t>(whole));
    return true;
}

std::string_view GridRowWriter::row()
{
    if (!text_) return {reinterpret_cast<const char*>(bytes_row_.data()), bytes_row_.size()};
    line_.clear();
    for (std::size_t c = 0; c < texts_.size(); ++c) {
        const bool empty = std::isnan(texts_[c]) && !noDataText_.empty();
        if (style_ == GridTextCells::Shortest) {
            line_ += ' ';
            line_ += empty ? noDataText_ : shortest_cell_text(texts_[c]);
        } else {
            if (c > 0) line_ += ' ';
            line_ += empty ? noDataText_ : trim(format_fixed_sig(texts_[c], 9, 1));
        }
    }
    line_ += "\r\n";
    return line_;
}

// ---------------------------------------------------------------- XYZ lines

namespace {

constexpr xyz::NumberForm lonForm{10, 6, true};
constexpr xyz::NumberForm latForm{9, 6, true};
constexpr xyz::NumberForm valueForm{9, 1, true};

}  // namespace

GridXyzWriter::GridXyzWriter(const TheaderGRID& grid, int colFirst, int cols, xyz::Delimiter delimiter)
    : latStep_(grid_lat_step(grid)), delimiter_(delimiter)
{
    const double lonStep = grid_lon_step(grid);
    lat0_ = grid.TopLatDD;
    double lon0 = grid.LeftLonDD;
    // A grid registered at its cells' edges: the centre of its upper-left
    // cell, to the millionth of a degree.
    if (grid.Cell_Reg != 1) {
        lat0_ = round_decimals(grid.TopLatDD - latStep_ / 2.0, 6);
        lon0 = round_decimals(grid.LeftLonDD + lonStep / 2.0, 6);
    }
    // Each coordinate is the origin plus the cell's index times the step,
    // in doubles: 4-byte floats would lose up to 4e-6 degrees of 30-second
    // cells far from the prime meridian.
    lonTexts_.reserve(static_cast<std::size_t>(cols));
    for (int c = colFirst; c < colFirst + cols; ++c) lonTexts_.push_back(xyz::number_text(lon0 + c * lonStep, lonForm));
}

void GridXyzWriter::start_row(int row)
{
    latText_ = xyz::number_text(lat0_ - row * latStep_, latForm);
    text_.clear();
}

void GridXyzWriter::put(int i, float value) { put_text(i, xyz::number_text(value, valueForm)); }

void GridXyzWriter::put_text(int i, std::string_view valueText)
{
    xyz::append_line(text_, lonTexts_[static_cast<std::size_t>(i)], latText_, valueText, delimiter_);
}

}  // namespace marvik
