/*
 * Builds a complete TranslateJob without showing a dialog. The request's window and number type
 * become the edits a user would have typed, and grid_tool_ok judges them; a refusal comes back as
 * MyException. One GridToolState serves twice, first for the input and then for the output, so the
 * order of the steps matters.
 */
#include "programs/rastova/engine/headless.h"

#include "foundation/prompts.h"

namespace marvik::rastova {

namespace {

// Handed to the header rules in place of the user: keeps their messages
// instead of showing boxes, and answers the one question they ask (whether
// to go on with temporary extremes) Yes, as a user who wants the grid
// translated would. The suite's own service is left alone.
class HeadlessAnswers final : public MessageOnlyPrompts {
public:
    MsgAnswer message(MsgKind, const std::string&, const std::string& text, MsgButtons buttons) override
    {
        // Questions are not kept, so after a refusal this holds the text of the latest plain OK
        // box.
        if (buttons == MsgButtons::OK) last = text;
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::OK;
    }

    std::string last;
};

}  // namespace

TranslateJob prepare_headless(const HeadlessRequest& r)
{
    GridToolState grid;
    grid.gridPathName = r.input;
    const TdataFormat fromExtension = grid_format_from_extension(r.input);
    if (fromExtension == dfNONE) throw MyException("FATAL! Rastova can translate Only Arc-Type Formats at this time.");
    // The extension only tells text from binary; the exact kind is read back from gridDataFormat
    // after read_grid_info.
    grid.gridDataFormat = fromExtension == dfASCIIGRID ? dfASCIIGRID : dfBINARYGRID;
    read_grid_info(grid);
    // Copied now, because after grid_tool_ok the same field describes the output grid.
    const TheaderGRID input = grid.currentGridHeader;
    if (grid.gridDataFormat != dfARCASCIIGRID && grid.gridDataFormat != dfBILBINARYGRID &&
        grid.gridDataFormat != dfARCBINARYGRID)
        throw MyException("FATAL! Input Grid Format Fail\nInput Grid must be Arc-Type Format!");

    // Both ends are inclusive: 100 rows give 0 to 99. A grid without rows gives 0 to -1, which the
    // next test refuses.
    const GridWindow window = r.window.value_or(GridWindow{0, input.Numrows - 1, 0, input.Numcols - 1});
    if (window.rowFirst < 0 || window.rowFirst > window.rowLast || window.rowLast >= input.Numrows)
        throw MyException("Rows " + std::to_string(window.rowFirst) + "-" + std::to_string(window.rowLast) +
                          " outside the grid's rows 0-" + std::to_string(input.Numrows - 1));
    if (window.colFirst < 0 || window.colFirst > window.colLast || window.colLast >= input.Numcols)
        throw MyException("Columns " + std::to_string(window.colFirst) + "-" + std::to_string(window.colLast) +
                          " outside the grid's columns 0-" + std::to_string(input.Numcols - 1));
    const std::string type = r.numberType.empty() ? grid_number_type_item(input.NumberType) : r.numberType;
    GridToolEdits edits = window_edits(input, window, type);

    grid.GridHeaderDialogMode = GridDialogMode::OutputGrid;
    HeadlessAnswers answers;
    if (!grid_tool_ok(grid, edits, answers).accepted) throw MyException(answers.last);
    TranslateJob job;
    job.inputFile = r.input;
    job.inputFormat = grid.gridDataFormat;
    job.input = input;
    job.output = grid.currentGridHeader;
    // Taken from the state rather than the request, since the bounds went through the dialog's
    // rules as text.
    job.window = GridWindow{grid.subsetFirstRow, grid.subsetLastRow, grid.subsetFirstCol, grid.subsetLastCol};
    job.options = r.options;
    // Must precede the naming: it settles the output header and returns the default extension.
    const std::string ext = settle_grid_output_header(job.output, job.options.gridOutFormat,
                                                      job.options.gridOutByteOrder);
    job.outputFile = with_default_extension(r.output, ext);
    // An ESRI ASCII grid has no separate header file to protect.
    const std::string inputHeader = job.inputFormat == dfARCASCIIGRID ? std::string() : grid.hdrPathName;
    const std::string refusal = check_output_name(job.outputFile, job.options.gridOutFormat, job.inputFile,
                                                  inputHeader);
    if (!refusal.empty()) throw MyException(refusal);
    return job;
}

}  // namespace marvik::rastova
