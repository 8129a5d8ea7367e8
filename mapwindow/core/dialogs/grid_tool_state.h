// The grid-header dialog's state and arithmetic: reading the header of the
// grid it is shown for, snapping an output subset onto whole rows and
// columns of the input grid, and checking and building the output grid's
// description on OK. Plain C++ over the texts of the dialog's edits, so the
// programs' engines run it without the dialog; the grid codec
// (formats/grids) knows nothing of it.
#pragma once

#include "foundation/prompts.h"
#include "formats/grids/grid_header.h"

#include <string>
#include <vector>

namespace marvik {

// What the grid-header dialog is shown for: the grid just opened, the input
// grid of a translation, or the output grid (whose area and cells the user
// edits). None between translations.
enum class GridDialogMode { None = 0, OpenedFile = 1, InputGrid = 5, OutputGrid = 6 };

// The grid tool's state, owned by the program window that reads grids and
// handed to the grid-header dialog. It lives for the whole run.
struct GridToolState : GridFileInfo {
    std::string gridUnitsText = "units";
    GridDialogMode GridHeaderDialogMode = GridDialogMode::OpenedFile;
    int subsetFirstRow = 0;
    int subsetLastRow = 0;
    int subsetFirstCol = 0;
    int subsetLastCol = 0;
    int subsetNumRows = 0;
    int subsetNumCols = 0;
    bool gridFormBusy = false;
};

// Reads the header of state.gridPathName, showing a refusal as "ERROR in
// grid get_info routine" with the reason in an error box (after a beep) and
// returning false.
bool get_info(GridToolState& state);

// The texts of the bound and cell-size edits of the grid-header dialog.
struct SubsetEdits {
    std::string top, bottom, left, right;
    std::string cellLatDeg, cellLatSecs, cellLonDeg, cellLonSecs;
};

struct SubsetSnap {
    bool ok = false;
    std::string errmess;
    bool redTop = false, redBottom = false, redLeft = false, redRight = false;
    // Snapped bounds and which of them moved (their edits are rewritten).
    double top = 0, bottom = 0, left = 0, right = 0;
    bool topMoved = false, bottomMoved = false, leftMoved = false, rightMoved = false;
    int rows = 0, cols = 0;
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
};

// Snaps the edited bounds of an output grid onto whole rows and columns of
// the input grid `input` (tolerance 0.00001 degrees). A bound or cell-size
// text that is not a number raises MyException.
SubsetSnap snap_subset(const TheaderGRID& input, const SubsetEdits& edits);

// Applies a successful snap: moved bounds are rewritten in `edits`, and the
// subset rows and columns go into the state.
void take_snap(GridToolState& state, SubsetEdits& edits, const SubsetSnap& snap);

// Bounds text as the dialog writes it: general format, 12 significant digits.
std::string bound_text(double degrees);

// The number-type list of the dialog, in its order.
const std::vector<std::string>& grid_number_type_items();
// The item that shows `type`; raises "ERROR in ARC Number type: Cannot Use!"
// for a type the list does not hold.
std::string grid_number_type_item(TnumberType type);
// The no-data value offered when the user picks a number type.
std::string grid_nodata_for_item(const std::string& item);

// Everything the OK button reads from the dialog.
struct GridToolEdits {
    SubsetEdits bounds;
    std::string minValue, maxValue, noData, rows, cols, numberType;
    int cellRegIndex = -1;
    bool minMaxEnabled = false;
};

struct GridOkOutcome {
    bool accepted = false;      // the dialog closes with OK
    bool enableMinMax = false;  // the minimum and maximum edits are to be enabled
    SubsetSnap snap;            // the snap made in output mode
};

// The OK button of the grid-header dialog: checks the edits and, for an
// output grid, replaces state.currentGridHeader with the output description.
// Failures beep and show their message through `ui`, which also answers the
// question about a minimum not below the maximum; the dialog then stays open.
// A run without a user hands in a service of its own.
GridOkOutcome grid_tool_ok(GridToolState& state, GridToolEdits& edits, PromptService& ui = prompts());

}  // namespace marvik
