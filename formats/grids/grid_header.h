// Reading the header of a gridded data file (an ESRI ASCII grid, or a .bil,
// .bin or .flt grid with its .hdr keyword file) into a TheaderGRID, and the
// output-subset arithmetic of the grid-header dialog. Plain C++: the dialog
// only shows and edits what is computed here.
#pragma once

#include "foundation/records.h"

#include <string>

namespace marvik {

// What the grid-header dialog is shown for: the grid just opened, the input
// grid of a translation, or the output grid (whose area and cells the user
// edits). None between translations.
enum class GridDialogMode { None = 0, OpenedFile = 1, InputGrid = 5, OutputGrid = 6 };

// The grid tool's state, owned by the program window that reads grids and
// handed to the grid-header dialog. It lives for the whole run.
struct GridToolState {
    std::string gridPathName;                 // caller: full path of the grid
    TdataFormat gridDataFormat = dfNONE;      // caller: kind from the extension; refined by get_info
    TdataUnits gridDefaultUnits = duNONE;
    std::string gridUnitsText = "units";
    std::string gridFolder;                   // with its trailing separator
    std::string gridFileName;
    std::string gridExtension;                // lower case, with its dot
    std::string hdrPathName;                  // the file the header came from
    TheaderGRID currentGridHeader;

    GridDialogMode GridHeaderDialogMode = GridDialogMode::OpenedFile;
    int subsetFirstRow = 0;
    int subsetLastRow = 0;
    int subsetFirstCol = 0;
    int subsetLastCol = 0;
    int subsetNumRows = 0;
    int subsetNumCols = 0;
    bool gridFormBusy = false;
};

// Start values of a grid description.
void clear_info(TheaderGRID& header);

// Reads the header of state.gridPathName; raises MyException with the reason.
// On success the whole result is in state.currentGridHeader; on failure that
// header is untouched (gridDataFormat and hdrPathName may have changed).
void read_grid_info(GridToolState& state);

// The same, showing a refusal as "ERROR in grid get_info routine" with the
// reason in an error box (after a beep) and returning false.
bool get_info(GridToolState& state);

// The grid kind a file's extension asks for (.asc ASCII, .bil BIL, .bin and
// .flt binary); dfNONE for any other extension.
TdataFormat grid_format_from_extension(const std::string& path);

// Rounds to `decimals` decimals, halves to even.
double round_decimals(double v, int decimals);

}  // namespace marvik
