// Corrected-grid writers: the cells of an ASCII or binary grid copied row by
// row, with the edited cells set. Cells are numbered row by row from 1.
#include "formats/grids/grid_rows.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "programs/bathyra/engine/save/save_writers.h"

#include <algorithm>
#include <span>
#include <vector>

namespace marvik::bathyra {

namespace {

std::string grid_position(const TplottedRecord& e)
{
    return degrees_text(e.lat / 1e6, 10, false) + " " + degrees_text(e.lon / 1e6, 11, false);
}

// Applies every entry for `cell`; answers the new value (or the old one).
// A cell emptied takes the header's no-data value as the file gives it;
// `emptied` says whether it is the last thing done to the cell.
template <typename Log>
double apply_cell_edits(SaveJob& job, std::size_t& ei, std::int64_t cell, double value, std::int32_t cols, Log&& log,
                        bool& emptied)
{
    while (ei < job.edits.size() && job.edit(job.edits[ei]).numread < cell) ++ei;
    while (ei < job.edits.size() && job.edit(job.edits[ei]).numread == cell) {
        const TplottedRecord& e = job.edit(job.edits[ei++]);
        ++job.n.valuesEdited;
        const std::int64_t row = (cell - 1) / cols + 1, col = (cell - 1) % cols + 1;
        const std::string where = "  Edited grid: Row " + std::to_string(row) + "Col " + std::to_string(col);
        if (job.no_value(e, false) || e.type_ccode >= 9000) {
            value = job.st.data.settledGrid.NoData_Value;
            emptied = true;
            log(where + " set to Empty " + grid_position(e));
        } else {
            emptied = false;
            value = static_cast<double>(e.depth) / job.st.data.valueScale;
            log(where + " set to " + format_general(value, 15) + " " + grid_position(e));
        }
    }
    return value;
}

// The progress by the rows read, every so many cells.
void step_rows(const SaveJob& job, const TheaderGRID& g)
{
    const std::int32_t rowsPerStep = std::max<std::int32_t>(1, saveProgressEvery * 16 / std::max(g.Numcols, 1));
    if (job.in % rowsPerStep == 0) step_or_cancel(job.progress, static_cast<double>(job.in) / g.Numrows);
}

void write_ascii_grid(SaveJob& job)
{
    const TheaderGRID& g = job.st.data.settledGrid;
    // The file is copied line by line as it stands (rows one a line,
    // wrapped or run together), only the edited cells' text replaced.
    // Every line keeps its own line end.
    KeptLineEnds ends;
    ends.take_from(job.inputName);
    GridRowOptions copy;
    copy.copyLines = [&](const std::string& line, LineEnd end) { ends.kept(job.out, line, end); };
    GridRowReader rows(g, job.st.data.format, job.inputName, copy);
    for (std::size_t i = 0; i < rows.header_lines().size(); ++i)
        copy.copyLines(rows.header_lines()[i], rows.header_ends()[i]);
    GridRowWriter writer(ntASCII, 1, GridTextCells::Shortest);
    std::size_t ei = 0;
    std::int64_t cell = 0;
    while (rows.next()) {
        job.in = rows.row() + 1;
        step_rows(job, g);
        const std::span<const float> row = rows.values();
        for (std::int32_t c = 0; c < g.Numcols; ++c) {
            ++cell;
            const float v = row[static_cast<std::size_t>(c)];
            bool changed = false, emptied = false;
            const double nv = apply_cell_edits(
                job, ei, cell, v, g.Numcols,
                [&](const std::string& s) {
                    changed = true;
                    job.log.line(s);
                },
                emptied);
            if (!changed) continue;
            // An emptied cell holds the header's no-data value in the
            // header's own digits; an edited one its value as the writer
            // writes a cell. The other cells keep their text.
            if (emptied) {
                rows.replace_cell(c, grid_no_data_text(g.NoData_Value));
                continue;
            }
            writer.put_float(0, static_cast<float>(nv));
            std::string text(writer.row());
            while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.pop_back();
            while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.erase(0, 1);
            rows.replace_cell(c, std::move(text));
        }
    }
    // Whatever follows the last row stays with the grid.
    rows.finish_copy();
    refuse_edits_past_the_end(job, ei, cell, "Cell");
    job.n.recordsOutput = g.Numrows * g.Numcols;
}

void write_binary_grid(SaveJob& job)
{
    const TheaderGRID& g = job.st.data.settledGrid;
    GridRowReader rows(g, job.st.data.format, job.inputName);
    GridRowWriter writer(g.NumberType, g.Numcols);
    std::size_t ei = 0;
    std::int64_t cell = 0;
    while (rows.next()) {
        job.in = rows.row() + 1;
        step_rows(job, g);
        // Cells without an edit keep their bytes.
        writer.copy_cells(rows.raw());
        for (std::int32_t c = 0; c < g.Numcols; ++c) {
            ++cell;
            bool edited = false, emptied = false;
            const double v = apply_cell_edits(
                job, ei, cell, 0.0, g.Numcols,
                [&](const std::string& s) {
                    edited = true;
                    job.log.line(s);
                },
                emptied);
            // A no-data value the cells cannot hold (-9999.5 in integer
            // cells) would store another value: a cell with data.
            if (edited && emptied && !grid_cell_holds_value(g.NumberType, v))
                throw MyException("Grid cell " + std::to_string(cell) + " cannot be set to Empty: the No-Data value " +
                                  grid_no_data_text(v) + " does not fit a " + std::to_string(writer.cell_bytes()) +
                                  "-byte " + (g.NumberType == ntFLOAT4 ? "float" : "integer") + " cell");
            if (edited && !writer.put_value(c, v))
                throw MyException("Grid cell value " + format_general(v, 15) + " does not fit a " +
                                  std::to_string(writer.cell_bytes()) + "-byte integer cell (cell " +
                                  std::to_string(cell) + ")");
        }
        job.out.write(writer.row());
    }
    // Trailing bytes stay with the grid too.
    std::vector<unsigned char> buf(1 << 16);
    while (const std::size_t got = rows.bytes_after(buf.data(), buf.size())) job.out.write(buf.data(), got);
    refuse_edits_past_the_end(job, ei, cell, "Cell");
    job.n.recordsOutput = g.Numrows * g.Numcols;
}

}  // namespace

bool grid_number_type_supported(TnumberType t) { return grid_cell_bytes(t) != 0; }

void write_grid(SaveJob& job)
{
    const TheaderGRID& g = job.st.data.settledGrid;
    if (g.Numcols <= 0 || g.Numrows <= 0) throw MyException("Grid header has no rows or columns");
    if (job.st.data.format == dfASCIIGRID || job.st.data.format == dfARCASCIIGRID) write_ascii_grid(job);
    else
        write_binary_grid(job);
}

}  // namespace marvik::bathyra
