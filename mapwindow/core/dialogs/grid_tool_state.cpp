/*
 * Checks the entries of a grid dialog and turns them into the row and column window and the header
 * of an output grid. grid_tool_ok drives the work: it checks the minimum and maximum, snaps the
 * typed box to nodes of the input grid, stores the result in the state and the edit texts, then
 * chooses the cell type and builds the header from those texts. That order matters, because
 * output_header compares the row and column texts with the counts that take_snap stored. Bad
 * entries are thrown as exceptions that grid_tool_ok turns into a message, while snap_subset
 * returns its errors as text with the edges to mark.
 */
#include "mapwindow/core/dialogs/grid_tool_state.h"

#include "formats/grids/grid_rows.h"
#include "foundation/entry_text.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"

#include <cmath>

namespace marvik {

bool get_info(GridToolState& state)
{
    try {
        read_grid_info(state);
        return true;
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("ERROR in grid get_info routine\n") + message_of(e));
        return false;
    }
}

namespace {

// A box whose right edge lies west of its left edge crosses the 180th meridian.
double unwrapped_right(double left, double right)
{
    // Keeps right greater than left, as the box checks and the node search need: 170 and -170 give
    // 170 and 190. A box from -10 to -5 is left alone because its left edge is not positive.
    // Rounding removes the noise of the addition.
    if (left > 0 && right >= -180.0 && right < 0) return round_decimals(right + 360.0, 8);
    return right;
}

}  // namespace

// take_snap writes this text into the edits and output_header reads it back, so a moved edge
// reaches the header with the precision given here.
std::string bound_text(double degrees) { return format_general(degrees, 12); }

namespace {

// In degrees, roughly a metre of latitude. It serves both the limit checks and the node search, so
// an edge accepted as lying on the grid's border also matches the border node.
constexpr double snapTolerance = 0.00001;

// The box inside the input grid, its top above its bottom and its right
// east of its left; false with the edges marked red and the message set.
bool box_fits(const TheaderGRID& in, double t, double b, double l, double rt, SubsetSnap& r)
{
    constexpr double tol = snapTolerance;
    bool failed = false;
    if (t > in.TopLatDD + tol) r.redTop = failed = true;
    if (b < in.BottomLatDD - tol) r.redBottom = failed = true;
    if (l < in.LeftLonDD - tol) r.redLeft = failed = true;
    if (rt > in.RightLonDD + tol) r.redRight = failed = true;
    if (failed) r.errmess = "\nLat/Lon bound(s) Outside Input Grid Limits";
    // The order checks come after the limit checks and overwrite their message, while the red
    // marks add up. A box that is both outside the grid and upside down shows this text with all
    // the edges concerned marked.
    if (b + tol >= t) {
        r.redTop = r.redBottom = failed = true;
        r.errmess = "\nUpper Limit must be greater than Lower Limit";
    }
    if (l + tol >= rt) {
        r.redLeft = r.redRight = failed = true;
        r.errmess = "\nRight Limit must be greater than Left Limit";
    }
    return !failed;
}

// The first of nodes 0..lastNode (from the last one when not `forward`)
// that lies on the box's side of `bound`: at or below it when `below`, else
// at or above it. The bound moves onto that node when the node lies inside
// by more than the tolerance. -1 when no node does.
template <typename NodeAt>
int snap_edge(NodeAt node_at, int lastNode, bool forward, bool below, double& bound, bool& moved)
{
    constexpr double tol = snapTolerance;
    // The walk starts at the outer side, so the first hit is the node nearest to the bound on the
    // box's side. With nodes 50, 49, 48 and a top of 49.4, node 0 is too high and node 1 is taken,
    // moving the bound to 49.
    for (int i = 0; i <= lastNode; ++i) {
        const int k = forward ? i : lastNode - i;
        const double node = node_at(k);
        if (below ? node <= bound + tol : node >= bound - tol) {
            // A bound within the tolerance of the node counts as lying on it and keeps its typed
            // value. The moved flag is only ever set here, so it must be false on entry.
            if (below ? node < bound - tol : node > bound + tol) {
                bound = node;
                moved = true;
            }
            return k;
        }
    }
    return -1;
}

}  // namespace

SubsetSnap snap_subset(const TheaderGRID& in, const SubsetEdits& e)
{
    SubsetSnap r;
    double t = entry_to_double(e.top), b = entry_to_double(e.bottom), l = entry_to_double(e.left);
    // The right edge is unwrapped before any check, otherwise a box across the 180th meridian
    // would fail as having its right edge west of its left.
    double rt = unwrapped_right(l, entry_to_double(e.right));
    if (!box_fits(in, t, b, l, rt, r)) return r;

    const double latDeg = entry_to_double(e.cellLatDeg), latSecs = entry_to_double(e.cellLatSecs);
    const double lonDeg = entry_to_double(e.cellLonDeg), lonSecs = entry_to_double(e.cellLonSecs);
    auto latNode = [&](int k) {
        // The input header decides whether the seconds or the degrees entry counts. Seconds avoid
        // a step that has no exact decimal form: with 30 seconds, node 120 is 120 * 30 / 3600 = 1
        // degree exactly, where a rounded 0.00833333 would drift with k.
        return round_decimals(in.TopLatDD - (in.CellsizeLat_Secs > 0 ? k * latSecs / 3600.0 : k * latDeg), 8);
    };
    auto lonNode = [&](int k) {
        return round_decimals(in.LeftLonDD + (in.CellsizeLon_Secs > 0 ? k * lonSecs / 3600.0 : k * lonDeg), 8);
    };
    // With Cell_Reg 1 each row has its own node, so 10 rows have nodes 0 to 9. Otherwise the nodes
    // are the edges between rows, and 10 rows have nodes 0 to 10.
    const int g = in.Cell_Reg == 1 ? 1 : 0;
    const int lastRowNode = in.Numrows - g, lastColNode = in.Numcols - g;

    // Rows count down from the top, columns east from the left.
    const int firstRow = snap_edge(latNode, lastRowNode, true, true, t, r.topMoved);
    // Searching from the last node upward finds the lowest node that is not below the typed
    // bottom. Each edge is thus pulled inward, and the window does not grow past the box by more
    // than the tolerance.
    const int lastRow = snap_edge(latNode, lastRowNode, false, false, b, r.bottomMoved);
    const int firstCol = snap_edge(lonNode, lastColNode, true, false, l, r.leftMoved);
    const int lastCol = snap_edge(lonNode, lastColNode, false, true, rt, r.rightMoved);
    r.top = t;
    r.bottom = b;
    r.left = l;
    r.right = rt;
    // Nodes 2 to 5 are four rows when nodes are rows (g = 1), but three rows when they are edges
    // (g = 0).
    r.rows = lastRow - firstRow + g;
    r.cols = lastCol - firstCol + g;
    // A box narrower than one row or column of the input snaps to an empty
    // (or inverted) window; writing that grid would give a file without data.
    if (firstRow < 0 || lastRow < 0 || r.rows < 1) {
        r.redTop = r.redBottom = true;
        r.errmess = "\nSubset must hold at least one whole row of the input grid";
        return r;
    }
    if (firstCol < 0 || lastCol < 0 || r.cols < 1) {
        r.redLeft = r.redRight = true;
        r.errmess = "\nSubset must hold at least one whole column of the input grid";
        return r;
    }
    r.firstRow = firstRow;
    // First and last are both part of the window. Edges 2 and 5 enclose rows 2, 3 and 4, so the
    // last row is 5 + 0 - 1 = 4; with g = 1 it stays 5.
    r.lastRow = lastRow + g - 1;
    r.firstCol = firstCol;
    r.lastCol = lastCol + g - 1;
    r.ok = true;
    return r;
}

void take_snap(GridToolState& st, SubsetEdits& edits, const SubsetSnap& snap)
{
    // A failed snap changes neither the state nor the edits. After a good one only the moved edges
    // are rewritten, so the others keep the text the user typed.
    if (!snap.ok) return;
    if (snap.topMoved) edits.top = bound_text(snap.top);
    if (snap.bottomMoved) edits.bottom = bound_text(snap.bottom);
    if (snap.leftMoved) edits.left = bound_text(snap.left);
    if (snap.rightMoved) edits.right = bound_text(snap.right);
    st.subsetFirstRow = snap.firstRow;
    st.subsetLastRow = snap.lastRow;
    st.subsetFirstCol = snap.firstCol;
    st.subsetLastCol = snap.lastCol;
    st.subsetNumRows = snap.rows;
    st.subsetNumCols = snap.cols;
}

const std::vector<std::string>& grid_number_type_items()
{
    // These texts also serve as keys: chosen_number_type and grid_nodata_for_item compare them
    // letter by letter, and grid_number_type_item returns them. A changed wording must be changed
    // in all of these places.
    static const std::vector<std::string> items{"ASCII Values", "Binary 4-byte Floats", "Binary 1-byte Integers",
                                                "Binary 2-byte Integers", "Binary 4-byte Integers"};
    return items;
}

std::string grid_number_type_item(TnumberType type)
{
    switch (type) {
    case ntASCII: return "ASCII Values";
    case ntINT1: return "Binary 1-byte Integers";
    case ntINT2: return "Binary 2-byte Integers";
    case ntINT4: return "Binary 4-byte Integers";
    case ntFLOAT4: return "Binary 4-byte Floats";
    default: throw MyException("ERROR in ARC Number type: Cannot Use!");
    }
}

std::string grid_nodata_for_item(const std::string& item)
{
    // The 1-byte and 2-byte defaults are the lowest values those cells can hold, as -99999 would
    // not fit. The other items, and unknown ones, share -99999.
    if (item == "Binary 1-byte Integers") return "-128";
    if (item == "Binary 2-byte Integers") return "-32768";
    return "-99999";
}

namespace {

// The minimum and maximum entered, which must be in order; a header found
// with them reversed may go on with temporary ones. False when the user
// declines.
bool ordered_min_max(const GridToolEdits& edits, PromptService& ui, std::int32_t& minimum, std::int32_t& maximum)
{
    minimum = entry_to_int(edits.minValue);
    maximum = entry_to_int(edits.maxValue);
    // Equal values fail too, so 5 and 5 count as out of order. If the fields can be edited the
    // user is sent back to correct them; if not, temporary values are offered.
    if (minimum < maximum) return true;
    ui.beep();
    if (edits.minMaxEnabled)
        throw MyException("Stop! Max Value not greater than Min Value.\nEnter approximate values if unknown.");
    MsgAnswer a = ui.message(MsgKind::Error, "Error",
                             "Note: Found Grid with Maximum value less than Minimum!\n\n"
                             "Use -10000 to 10000 temp values?",
                             MsgButtons::YesNo);
    if (a != MsgAnswer::Yes) return false;
    // These go to the type check in chosen_number_type, where they rule out 1-byte cells but fit
    // 2-byte ones. The edit texts stay as they are.
    minimum = -10000;
    maximum = 10000;
    return true;
}

// The output's cell type and its size in bytes (-1 for text cells), and
// whether the data's range fits it.
TnumberType chosen_number_type(const GridToolEdits& edits, std::int32_t minimum, std::int32_t maximum,
                               PromptService& ui, int& bytes)
{
    static const struct {
        const char* item;
        TnumberType type;
        int bytes;
    } types[] = {{"ASCII Values", ntASCII, -1},
                 {"Binary 4-byte Floats", ntFLOAT4, 4},
                 {"Binary 1-byte Integers", ntINT1, 1},
                 {"Binary 2-byte Integers", ntINT2, 2},
                 {"Binary 4-byte Integers", ntINT4, 4}};
    TnumberType type = ntNONE;
    for (const auto& t : types)
        if (edits.numberType == t.item) {
            type = t.type;
            bytes = t.bytes;
        }
    // Reached with ntNONE when the text matches no item, for instance when nothing was chosen.
    // 4-byte integers need no range check below, because minimum and maximum are 32-bit
    // themselves.
    if (type == ntNONE) throw MyException("Please choose a Number Type");
    if (type == ntINT1 && (minimum < -128 || maximum > 127)) {
        ui.beep();
        throw MyException("1-byte integer Number Type not large enough to\naccommodate data, as shown by Min/Max "
                          "Values\nValid 1-byte integers must be between -128 and 127");
    }
    if (type == ntINT2 && (minimum < -32768 || maximum > 32767)) {
        ui.beep();
        throw MyException("2-byte integer Number Type not large enough to\naccommodate data, as shown by Min/Max "
                          "Values\nValid 2-byte integers must be between -32768 and 32767");
    }
    return type;
}

// The output's no-data value as typed: any number (or "nan") that the
// output's cells hold, as typed; integer cells hold whole numbers only.
double no_data_entry(const std::string& text, TnumberType type)
{
    float cell = 0;
    // The float cell is used only to recognise "nan". Other numbers are read as double, since a
    // float would turn 16777217 into 16777216.
    const double v = parse_grid_cell(trim(text), cell) && std::isnan(cell) ? std::nan("") : entry_to_double(text);
    if (!grid_no_data_fits(type, v)) {
        const std::string range = type == ntFLOAT4 ? std::string("4-byte floats lie between -3.4e38 and 3.4e38")
                                                   : grid_cell_range_text(type) + " and are whole numbers";
        throw MyException("No-Data value " + trim(text) + " does not fit the Number Type\n" + range);
    }
    return v;
}

// The output grid's header from the input's and the dialog's entries;
// `context` names the entry being read, for the message of a bad one.
TheaderGRID output_header(const GridToolState& st, const GridToolEdits& edits, TnumberType type, int bytes,
                          std::string& context)
{
    // Starts as a copy, so fields not set below carry over from the input grid. The caller's
    // context is updated before the reads, so it still names the failing entry when an exception
    // leaves this function.
    TheaderGRID out = st.currentGridHeader;
    context = "Numcols Error";
    // grid_tool_ok wrote this text from the same count just before, so a difference means the
    // steps ran out of order, not that the user typed something wrong.
    if (entry_to_int(edits.cols) != st.subsetNumCols)
        throw MyException("STOP!, Program Error! Contact ZELK\nEdit NUMCOLS vs. Calculate NUMCOLS Failed");
    context = "Numrows Error";
    if (entry_to_int(edits.rows) != st.subsetNumRows)
        throw MyException("STOP!, Program Error! Contact ZELK\nEdit NUMROWS vs. Calculate NUMROWS Failed");

    context = "Cell Size Error";
    out.CellsizeLat = entry_to_double(edits.bounds.cellLatDeg);
    out.CellsizeLat_Secs = entry_to_int(edits.bounds.cellLatSecs);
    out.CellsizeLon = entry_to_double(edits.bounds.cellLonDeg);
    out.CellsizeLon_Secs = entry_to_int(edits.bounds.cellLonSecs);
    context = "NoData_Value Integer Error";
    out.NoData_Value = no_data_entry(edits.noData, type);
    context = "Min_Value Integer Error";
    out.Min_Value = entry_to_int(edits.minValue);
    context = "Max_Value Integer Error";
    out.Max_Value = entry_to_int(edits.maxValue);
    context = "Cell_Reg Error";
    out.Cell_Reg = edits.cellRegIndex;
    context = "Num_Headrecs Error";
    if (type == ntASCII) out.Num_Headrecs = 6;
    context = "Top Limit Error";
    out.TopLatDD = entry_to_double(edits.bounds.top);
    context = "Bottom Limit Error";
    out.BottomLatDD = entry_to_double(edits.bounds.bottom);
    context = "Left Limit Error";
    out.LeftLonDD = entry_to_double(edits.bounds.left);
    context = "Right Limit Error";
    // Needs the left edge read just above. With a left edge of 170, a right edge entered as -170
    // or as 190 gives 190 either way.
    out.RightLonDD = unwrapped_right(out.LeftLonDD, entry_to_double(edits.bounds.right));
    out.Numcols = entry_to_int(edits.cols);
    out.Numrows = entry_to_int(edits.rows);
    out.NumberType = type;
    out.Grid_Limits.top = round_to_int32(out.TopLatDD * E6F);
    out.Grid_Limits.bottom = round_to_int32(out.BottomLatDD * E6F);
    out.Grid_Limits.left = round_to_int32(out.LeftLonDD * E6F);
    out.Grid_Limits.right = round_to_int32(out.RightLonDD * E6F);
    // A right edge of 190 degrees is 190000000 here, above 180000000, so the limits are flagged as
    // using 0..360 numbering.
    out.Grid_Limits.zero360 = out.Grid_Limits.right > 180000000;
    // 100 columns of 4-byte cells give 400. Text cells arrive with -1 as their size, so for them
    // the result is negative and not a byte count.
    out.BANDROWBYTES = out.TOTALROWBYTES = out.Numcols * bytes;
    return out;
}

}  // namespace

GridOkOutcome grid_tool_ok(GridToolState& st, GridToolEdits& edits, PromptService& ui)
{
    GridOkOutcome outcome;
    std::string context;
    try {
        std::int32_t minimum = 0, maximum = 0;
        // Declining the temporary values ends here without a further message.
        if (!ordered_min_max(edits, ui, minimum, maximum)) return outcome;
        const bool output = st.GridHeaderDialogMode == GridDialogMode::OutputGrid;
        if (output) {
            // Stored in the outcome before the check, so the caller gets the edges to mark even
            // though the next line throws.
            outcome.snap = snap_subset(st.currentGridHeader, edits.bounds);
            if (!outcome.snap.ok) throw MyException(outcome.snap.errmess);
            // The snapped edges stay in the edits even if a later check fails, so the next OK
            // starts from the snapped box.
            take_snap(st, edits.bounds, outcome.snap);
            edits.rows = std::to_string(st.subsetNumRows);
            edits.cols = std::to_string(st.subsetNumCols);
        }
        const double noData = st.currentGridHeader.NoData_Value;
        // A minimum or maximum equal to the input's no-data value counts as not entered, for
        // example -99999 in both. The outcome then asks for the two fields to be enabled. A
        // no-data value of nan equals nothing and never triggers this.
        if (trim(edits.minValue).empty() || trim(edits.maxValue).empty() || entry_to_int(edits.minValue) == noData ||
            entry_to_int(edits.maxValue) == noData) {
            outcome.enableMinMax = true;
            throw MyException(
                "Stop! Please enter (whole number) Minimum and Maximum values.\nEnter approximate values if unknown.");
        }
        if (!output) {
            outcome.accepted = true;
            return outcome;
        }
        // Empty until now, so messages from the earlier checks appear without a heading line.
        context = "NumberType Error";
        int bytes = 0;
        const TnumberType type = chosen_number_type(edits, minimum, maximum, ui, bytes);
        // The header is replaced only once output_header has returned, so a bad entry leaves the
        // input header in place for the next attempt, which snaps against it.
        st.currentGridHeader = output_header(st, edits, type, bytes, context);
        outcome.accepted = true;
    } catch (const std::exception& e) {
        ui.beep();
        ui.message(MsgKind::Error, "Error",
                   context.empty() ? std::string(message_of(e)) : context + "\n" + message_of(e), MsgButtons::OK);
        outcome.accepted = false;
    }
    return outcome;
}

}  // namespace marvik
