// Gridded data as Bathyra data: settling a grid's header, parameter and units
// when it is opened, and turning its rows into plotted records (one record
// per cell, row by row from the top-left cell) during a redraw.
#pragma once

#include "mapwindow/core/dialogs/grid_tool_state.h"
#include "formats/grids/grid_rows.h"
#include "programs/bathyra/engine/bathyra_state.h"
#include "programs/bathyra/engine/read/data_read.h"

#include <string>
#include <vector>

namespace marvik::bathyra {

// The questions of opening a grid.
class GridDialogs : public virtual ReadDialogs {
public:
    // The grid-header dialog over the header just read; false unless OK.
    virtual bool show_grid_tool(GridToolState& grid) = 0;
};

bool is_grid_format(TdataFormat f);  // the grid kinds dfBINARYGRID .. dfXYZGRID

// Where a grid's records lie: the centre of the top-left cell and the cell
// sizes, in the units the redraw gives its records.
struct CellOrigin {
    double lat0 = 0, lon0 = 0;  // micro-degrees
    double dlat = 0, dlon = 0;  // degrees
};
CellOrigin cell_origin(const TheaderGRID& header);
// The 1-based row and column of the cell of `header` at a plotted position
// (for records that carry no cell number, as reference grids' do not).
void grid_cell_at(const TheaderGRID& header, std::int32_t lat, std::int32_t lon, std::int32_t& row, std::int32_t& col);

// Reads the header of state.inputFileName (state.data.format dfBINARYGRID or
// dfASCIIGRID), shows it, and settles the format, the header (into
// state.data.desc.grid and, once all is settled, state.data.settledGrid, which the
// save reads), the value scale, the bounds, the range, the units
// and the parameter. False when the user cancelled. Raises MyException
// "Grid File Format not correct" when the header cannot be read, and refuses
// a binary grid whose cells are of a type that cannot be read.
bool read_grid_setup(BathyraState& state, GridToolState& grid, GridDialogs& dialogs);

// Streams the rows of a grid as records.
class GridRecordReader {
public:
    // Raises MyException when the file cannot be opened or its cell type read.
    GridRecordReader(const TheaderGRID& header, TdataFormat format, const std::string& path, std::int32_t valueScale,
                     std::int32_t noValue);

    // The next row as Numcols records (numread left 0); false after the last
    // row. Raises MyException when the file ends early or a value is not a number.
    bool next_row(std::vector<TplottedRecord>& block);

private:
    static GridRowOptions options();
    TheaderGRID h_;
    GridRowReader rows_;
    std::int32_t scale_;
    std::int32_t noValue_;
    double lat0_ = 0, lon0_ = 0, dlat_ = 0, dlon_ = 0;
};

}  // namespace marvik::bathyra
