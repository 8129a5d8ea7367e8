// Rastova's grid translation, apart from any window: a row and column window
// of an ESRI ASCII grid or of a binary grid with a .hdr header (1-, 2- or
// 4-byte integers or 4-byte floats, little-endian) written as a binary grid
// with its own .hdr, an ESRI ASCII grid or an XYZ text file.
//
// Rows stream one at a time: memory holds one input and one output row
// whatever the grid's size. Every output goes to a temporary file beside
// its name and replaces an existing file only when it has been written
// completely, so a failure or a cancel leaves the files that were there.
#pragma once

#include "foundation/progress.h"
#include "formats/grids/grid_rows.h"
#include "mapwindow/core/dialogs/grid_tool_state.h"

#include <cstdint>
#include <string>

namespace marvik::rastova {

// The output options the options dialog chooses; they keep their values
// from one translation to the next.
struct GridOutOptions {
    TdataFormat gridOutFormat = dfNONE;  // dfBILBINARYGRID, dfARCASCIIGRID or dfXYZGRID
    TbyteOrder gridOutByteOrder = boLITTLEENDIAN;
    int gridOutOmitNulls = 0;  // XYZ: 1 keep empty cells, 2 omit them
    int gridOutDelimiter = 0;  // XYZ: 1 space, 2 tab, 3 comma
};

// Inclusive 0-based indices into the whole input grid: rows from the top,
// columns from the left.
struct GridWindow {
    int rowFirst = 0, rowLast = -1, colFirst = 0, colLast = -1;
    int rows() const { return rowLast - rowFirst + 1; }
    int cols() const { return colLast - colFirst + 1; }
};

// `path` with `ext` added when its name has no extension.
std::string with_default_extension(const std::string& path, const std::string& ext);

// The test a chosen output name must pass: empty when it may be used, else
// the warning to show. `inputHeader` is the input grid's separate .hdr, or
// empty for an ESRI ASCII input.
std::string check_output_name(const std::string& output, TdataFormat outFormat, const std::string& input,
                              const std::string& inputHeader);

// One translation.
struct TranslateJob {
    std::string inputFile;
    TdataFormat inputFormat = dfNONE;
    TheaderGRID input;   // as get_info read it
    TheaderGRID output;  // as the output dialog built it, settled by settle_grid_output_header
    GridWindow window;
    GridOutOptions options;
    std::string outputFile;
};

struct TranslateOutcome {
    bool cancelled = false;                            // the progress asked to stop; nothing was written
    std::string outputHeaderFile;                      // the .hdr written for a binary output, else empty
    std::int64_t cells = 0;                            // cells written (XYZ: lines)
    std::int32_t minimum = 999999, maximum = -999999;  // of the cells that hold data
};

// The step names of a run, for the message of an error.
inline constexpr const char* stepOpenOutputFile = "Open Output File";
inline constexpr const char* stepSetups = "Reformat setups";
inline constexpr const char* stepReadWrite = "read/write - input to output";
inline constexpr const char* stepWriteHeader = "write separate output header";

// Reads the window of the input and writes the output. `step` follows the
// run's steps. Raises MyException (the files under the output names as they
// were) on a read or write error, an input that ends early or a value that
// is not a number. `job.output` gets the extremes.
TranslateOutcome translate_grid(TranslateJob& job, Progress& progress, std::string& step);

// What the output dialog would have been given to produce `window` of
// `input` as the user's box: the edits of the bounds and the values, ready
// for grid_tool_ok in output mode. `numberType` is one of the dialog's
// number-type items.
GridToolEdits window_edits(const TheaderGRID& input, const GridWindow& window, const std::string& numberType);

}  // namespace marvik::rastova
