#include "formats/grids/grid_rows.h"

#include "formats/grids/grid_header.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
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
        file_.reset(std::fopen(path_.c_str(), "rb"));
        if (!file_) throw MyException("Unable to open " + opt_.fileLabel + ": " + path_ + ": " + std::strerror(errno));
        return;
    }
    if (!is_ascii_grid_kind(format)) throw MyException("UnSupported Data Format!");
    if (grid_cell_bytes(type_) > 0) throw MyException("ESRI ASCII Grid has a binary Number Type in its header");
    if (!lines_.open(path_))
        throw MyException("Unable to open " + opt_.fileLabel + ": " + path_ + ": " + std::strerror(errno));
    lines_.set_row_limit(h_.Numcols);
    for (int i = 0; i < h_.Num_Headrecs; ++i) {
        if (!read_line(line_)) throw MyException(opt_.fileLabel + " ends in its header: " + path_);
        headerLines_.push_back(line_);
    }
    values_.resize(static_cast<std::size_t>(h_.Numcols));
    if (opt_.delimiterFromFirstRow && read_line(pendingLine_)) {
        pending_ = true;
        if (pendingLine_.find('\t') != std::string::npos) delimiter_ = "\t";
        else if (pendingLine_.find(',') != std::string::npos)
            delimiter_ = ",";
    }
    for (int r = 0; r < opt_.rowFirst; ++r)
        if (!read_line(line_)) throw ends_before(opt_.rowFirst);
}

void GridRowReader::start_binary()
{
    const std::int64_t rowBytes = static_cast<std::int64_t>(h_.Numcols) * bytes_;
    // A header that promises more rows than the file holds is refused
    // before a row is used or a row buffer of its size is made.
    std::error_code ec;
    const auto fileBytes = std::filesystem::file_size(path_, ec);
    if (!ec) {
        const auto held = static_cast<std::int64_t>(fileBytes / static_cast<std::uintmax_t>(rowBytes));
        if (held <= opt_.rowLast) throw ends_before(std::max<std::int64_t>(held, opt_.rowFirst));
    }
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

bool GridRowReader::read_line(std::string& line)
{
    if (pending_) {
        pending_ = false;
        line = std::move(pendingLine_);
        return true;
    }
    if (lines_.next(line)) return true;
    if (lines_.failed()) throw read_error();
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
    if (!read_line(line_)) throw ends_before(row_);
    parse_str_of_singles(line_, values_, delimiter_);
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

std::string GridRowReader::line_with_cells(const std::vector<std::pair<int, std::string>>& cells) const
{
    // The cells as parse_str_of_singles finds them: blanks before a cell
    // skipped, the cell up to the delimiter, blanks after it left out.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::string out;
    std::size_t at = 0, copied = 0;
    int column = 0;
    for (const auto& [cell, text] : cells) {
        std::size_t begin = 0, end = 0;
        for (; column <= cell; ++column) {
            while (at < line_.size() && blank(line_[at])) ++at;
            begin = at;
            const std::size_t next = delimiter_.empty() ? std::string::npos : line_.find(delimiter_, at);
            end = next == std::string::npos ? line_.size() : next;
            at = next == std::string::npos ? line_.size() : next + 1;
            while (end > begin && blank(line_[end - 1])) --end;
        }
        out.append(line_, copied, begin - copied);
        out += text;
        copied = end;
    }
    out.append(line_, copied, std::string::npos);
    return out;
}

bool GridRowReader::next_line_after(std::string& line) { return !binary_ && read_line(line); }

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

FloatRange float_cells_range(const unsigned char* p, int count, float skip)
{
    FloatRange r;
    int c = 0;
    if constexpr (binio::hostLittle) {
        const Floats4 s = splat4(skip), up = splat4(inf), down = splat4(-inf);
        Floats4 lo0 = up, lo1 = up, hi0 = down, hi1 = down;
        for (; c + 8 <= count; c += 8, p += 32) {
            const Floats4 a = load4(p), b = load4(p + 16);
            const Mask4 skipA = a == s, skipB = b == s;
            // A skipped cell becomes an end that never wins; a NaN compares
            // false and leaves the lane as it was.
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
        const bool skipped = v == skip;
        r.lo = (!skipped && v < r.lo) ? v : r.lo;
        r.hi = (!skipped && v > r.hi) ? v : r.hi;
    }
    return r;
}

FloatRange copy_float_cells(const unsigned char* in, unsigned char* out, int count, std::int32_t noData,
                            float replacement)
{
    FloatRange r;
    int c = 0;
    // A float rounds (halves to even) to a whole number N of at most 2^22
    // exactly when it lies in [N - 0.5, N + 0.5], both ends held by floats
    // and included when N is even; for an odd N the interval between the
    // floats next inside. Larger numbers are tested cell by cell below.
    constexpr std::int32_t exactLimit = 1 << 22;
    if (binio::hostLittle && noData > -exactLimit && noData < exactLimit) {
        float lo = static_cast<float>(noData) - 0.5f, hi = static_cast<float>(noData) + 0.5f;
        if (noData % 2 != 0) {
            lo = std::nextafter(lo, inf);
            hi = std::nextafter(hi, -inf);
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
        std::int64_t whole = 0;
        const bool empty = !std::isfinite(f) || (round_half_even(static_cast<double>(f), whole) && whole == noData);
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
        if (style_ == GridTextCells::Shortest) {
            line_ += ' ';
            line_ += shortest_cell_text(texts_[c]);
        } else {
            if (c > 0) line_ += ' ';
            line_ += trim(format_fixed_sig(texts_[c], 9, 1));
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

void GridXyzWriter::put(int i, float value)
{
    xyz::append_line(text_, lonTexts_[static_cast<std::size_t>(i)], latText_, xyz::number_text(value, valueForm),
                     delimiter_);
}

}  // namespace marvik
