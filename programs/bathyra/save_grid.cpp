// Corrected-grid writers: the cells of an ASCII or binary grid copied row by
// row, with the edited cells set. Cells are numbered row by row from 1.
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/textio.h"
#include "programs/bathyra/save_writers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace marvik::bathyra {

namespace {

// A size of 0 marks an unsupported type; `lo` and `hi` bound integer cells only.
struct CellType {
    int size = 0;
    bool isFloat = false;
    std::int64_t lo = 0, hi = 0;
};

CellType cell_type(TnumberType t)
{
    switch (t) {
    case ntINT1: return {1, false, -128, 127};
    case ntINT2: return {2, false, -32768, 32767};
    case ntINT:
    case ntINT4: return {4, false, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    case ntFLOAT:
    case ntFLOAT4: return {4, true, 0, 0};
    default: return {};
    }
}

// A cell value as text: the shortest general form that reads back as the
// same 4-byte float, so unchanged cells keep the text they had.
std::string cell_text(float v)
{
    // Nine significant digits identify any finite 4-byte float, so the last form needs no test;
    // seven or eight are tried first to keep the text short, as in "0.1".
    for (int p = 7; p < 9; ++p) {
        std::string s = format_general(v, p);
        float back = 0;
        if (parse_float(s, back) && back == v) return s;
    }
    return format_general(v, 9);
}

std::string grid_position(const TplottedRecord& e)
{
    return degrees_text(e.lat / 1e6, 10, false) + " " + degrees_text(e.lon / 1e6, 11, false);
}

// Applies every entry for `cell`; answers the new value (or the old one).
template <typename Log>
double apply_cell_edits(SaveJob& job, std::size_t& ei, std::int64_t cell, double value, std::int32_t cols, Log&& log)
{
    while (ei < job.edits.size() && job.edit(job.edits[ei]).numread < cell) ++ei;
    // `ei` only moves forward and is shared by all cells, so the edits have to be in ascending
    // cell order. Several edits of one cell are each counted and logged, and the last one sets the
    // value.
    while (ei < job.edits.size() && job.edit(job.edits[ei]).numread == cell) {
        const TplottedRecord& e = job.edit(job.edits[ei++]);
        ++job.n.valuesEdited;
        // Cells count from 1, hence the shifts: with 5 columns, cell 11 is row 3, column 1.
        const std::int64_t row = (cell - 1) / cols + 1, col = (cell - 1) % cols + 1;
        const std::string where = "  Edited grid: Row " + std::to_string(row) + "Col " + std::to_string(col);
        if (job.no_value(e, false) || e.type_ccode >= 9000) {
            value = job.st.dataGrid.NoData_Value;
            log(where + " set to Empty " + grid_position(e));
        } else {
            // Dividing as double keeps the fraction: a depth of 1250 at scale 100 gives 12.5.
            value = static_cast<double>(e.depth) / job.st.valueScale;
            log(where + " set to " + format_general(value, 15) + " " + grid_position(e));
        }
    }
    return value;
}

void write_ascii_grid(SaveJob& job)
{
    const TheaderGRID& g = job.st.dataGrid;
    LineReader in;
    if (!in.open(job.inputName)) throw MyException("Cannot open file " + job.inputName);
    in.set_row_limit(g.Numcols);
    std::string line;
    // False means the end of the file; a read error raises, so it cannot pass for a shorter grid.
    auto next = [&]() {
        if (in.next(line)) return true;
        if (in.failed()) throw MyException("Read error in " + job.inputName);
        return false;
    };
    for (std::int32_t i = 0; i < g.Num_Headrecs; ++i) {
        if (!next()) throw MyException("Grid header ends early in " + job.inputName);
        job.out.write(line);
        job.out.write("\r\n", 2);
    }
    std::vector<float> row(static_cast<std::size_t>(g.Numcols));
    std::size_t ei = 0;
    std::int64_t cell = 0;
    std::string text;
    for (std::int32_t r = 1; r <= g.Numrows; ++r) {
        job.in = r;
        if (!next()) throw MyException("Grid ends at row " + std::to_string(r) + " of " + std::to_string(g.Numrows));
        parse_str_of_singles(line, row, " ");
        text.clear();
        for (std::int32_t c = 0; c < g.Numcols; ++c) {
            ++cell;
            float v = row[static_cast<std::size_t>(c)];
            // An unedited value comes back as it went in, and a double holds a float exactly, so
            // the cast below loses nothing for it. Edited values are rounded to 4-byte precision
            // there.
            double nv = apply_cell_edits(job, ei, cell, v, g.Numcols, [&](const std::string& s) { job.log.line(s); });
            text += ' ';
            text += cell_text(static_cast<float>(nv));
        }
        text += "\r\n";
        job.out.write(text);
    }
    // Whatever follows the last row stays with the grid.
    while (next()) {
        job.out.write(line);
        job.out.write("\r\n", 2);
    }
    refuse_edits_past_the_end(job, ei, cell, "Cell");
    job.n.recordsOutput = g.Numrows * g.Numcols;
}

void write_binary_grid(SaveJob& job)
{
    const TheaderGRID& g = job.st.dataGrid;
    // Expects a type that grid_number_type_supported accepts; with a size of 0 the row buffer
    // would be empty.
    const CellType t = cell_type(g.NumberType);
    const bool big = g.ByteOrder == boBIGENDIAN;
    std::FILE* in = std::fopen(job.inputName.c_str(), "rb");
    if (!in) throw MyException("Cannot open file " + job.inputName);
    // Closes the input on the throwing paths as well as at the normal end.
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{in};
    std::vector<unsigned char> buf(1 << 16);
    auto copy_bytes = [&](std::int64_t n) {
        while (n > 0) {
            std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(n, static_cast<std::int64_t>(buf.size())));
            std::size_t got = std::fread(buf.data(), 1, want, in);
            if (got != want) throw MyException("Grid file ends early: " + job.inputName);
            job.out.write(buf.data(), got);
            n -= static_cast<std::int64_t>(got);
        }
    };
    // Leading bytes before the first cell are kept as they are.
    if (g.Num_Headrecs > 0) copy_bytes(g.Num_Headrecs);

    // Writes one value in the grid's own type and byte order. Integers are rounded and then
    // checked against the cell's range, and the grid's no-data value goes through the same check
    // when an edit empties a cell.
    auto put = [&](unsigned char* p, double v, std::int64_t cell) {
        std::uint32_t u = 0;
        if (t.isFloat) {
            float f = static_cast<float>(v);
            std::memcpy(&u, &f, 4);
        } else {
            std::int64_t iv = 0;
            if (!round_half_even(v, iv) || iv < t.lo || iv > t.hi)
                throw MyException("Grid cell value " + format_general(v, 15) + " does not fit a " +
                                  std::to_string(t.size) + "-byte integer cell (cell " + std::to_string(cell) + ")");
            u = static_cast<std::uint32_t>(iv);
        }
        // Shifting makes the result independent of the machine's byte order: -2 in a 2-byte cell
        // is FE FF, or FF FE when `big` is set.
        for (int i = 0; i < t.size; ++i) {
            unsigned char byte = static_cast<unsigned char>(u >> (8 * i));
            p[big ? t.size - 1 - i : i] = byte;
        }
    };

    std::vector<unsigned char> row(static_cast<std::size_t>(g.Numcols) * t.size);
    std::size_t ei = 0;
    std::int64_t cell = 0;
    for (std::int32_t r = 1; r <= g.Numrows; ++r) {
        job.in = r;
        if (std::fread(row.data(), 1, row.size(), in) != row.size())
            throw MyException("Grid ends at row " + std::to_string(r) + " of " + std::to_string(g.Numrows));
        for (std::int32_t c = 0; c < g.Numcols; ++c) {
            ++cell;
            unsigned char* p = row.data() + static_cast<std::size_t>(c) * t.size;
            bool edited = false;
            // The old value is not needed, so 0.0 stands in for it. apply_cell_edits logs each
            // edit it applies, and the callback uses that to set `edited`; cells without an edit
            // keep their exact bytes.
            double v = apply_cell_edits(job, ei, cell, 0.0, g.Numcols, [&](const std::string& s) {
                edited = true;
                job.log.line(s);
            });
            if (edited) put(p, v, cell);
        }
        job.out.write(row.data(), row.size());
    }
    // Trailing bytes stay with the grid too.
    std::size_t got;
    while ((got = std::fread(buf.data(), 1, buf.size(), in)) > 0) job.out.write(buf.data(), got);
    // fread also returns 0 on an error, so the end of the file has to be told apart from a failed
    // read.
    if (std::ferror(in)) throw MyException("Read error in " + job.inputName);
    // `ei` now stands at the first edit that no cell took up, and `cell` at the number of cells in
    // the grid.
    refuse_edits_past_the_end(job, ei, cell, "Cell");
    job.n.recordsOutput = g.Numrows * g.Numcols;
}

}  // namespace

bool grid_number_type_supported(TnumberType t) { return cell_type(t).size != 0; }

void write_grid(SaveJob& job)
{
    const TheaderGRID& g = job.st.dataGrid;
    // apply_cell_edits divides by the column count, and both writers size their row buffer from
    // it, so an empty grid is turned away before either starts.
    if (g.Numcols <= 0 || g.Numrows <= 0) throw MyException("Grid header has no rows or columns");
    if (job.st.dataFormat == dfASCIIGRID || job.st.dataFormat == dfARCASCIIGRID) write_ascii_grid(job);
    else write_binary_grid(job);
}

}  // namespace marvik::bathyra
