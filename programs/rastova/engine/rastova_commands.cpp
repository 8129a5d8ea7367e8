/*
 * Carries a session from start-up to the finished grid, with RastovaState holding what one step
 * leaves for the next. rastova_create reads the command line and the settings; open_grid then
 * identifies the input and its header, and reformat_file runs the dialogs and the translation over
 * that same state. open_and_translate chains these and offers the viewer only after a success. A
 * false result means a cancel or an error already shown, while open_grid raises its other failures
 * to the caller.
 */
#include "programs/rastova/engine/rastova_commands.h"

#include "mapwindow/core/dialogs/grid_tool_state.h"
#include "formats/recognise.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/system.h"

#include <filesystem>

namespace marvik::rastova {

namespace {

namespace fs = std::filesystem;

std::string ini_string(const std::string& section, const std::string& key)
{
    // Without an initialization file each setting reads as empty, the same as a missing key, so
    // callers need only one test.
    auto& st = suite_settings();
    return st.suiteIni ? st.suiteIni->read_string(section, key, "") : std::string();
}

bool is_file(const std::string& path)
{
    // The error_code form makes a path that cannot be examined count as no file instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string current_folder()
{
    std::error_code ec;
    return with_trailing_delim(fs::current_path(ec).string());
}

// Sets the four input names together so they always describe the same path. The extension is
// lower-cased, so .ASC and .asc compare equal.
void take_names(RastovaState& s, const std::string& path)
{
    s.gridInputFile = path;
    s.gridInputName = extract_name(path);
    s.gridInputDir = extract_dir(path);
    s.gridInputExt = lower_ascii(fs::path(path).extension().string());
}

std::string stepText(const std::string& step) { return "reformat_file Error\n" + step; }

// The progress of the window, stopped by its Cancel button.
class CancellableProgress final : public Progress {
public:
    CancellableProgress(Progress& shown, const bool& cancelRequest) : shown_(shown), cancel_(cancelRequest) {}
    // The display is stepped first, so the row just finished is shown even when the run is about
    // to stop, and a cancel set during that call takes effect at the same row.
    bool step(double fraction) override { return shown_.step(fraction) && !cancel_; }

private:
    Progress& shown_;
    // A reference, not a copy: the flag changes while the translation runs, so it must outlive
    // this object.
    const bool& cancel_;
};

struct SaveKind {
    const char* title;
    const char* filter;
};

SaveKind save_kind(TdataFormat f)
{
    switch (f) {
    case dfBILBINARYGRID:
        return {"Save Binary Raster Grid w/ BIL/BIP/BSQ Header As:", "Binary Raster BIL/BIP/BSQ Grid (*.bil)"};
    case dfARCASCIIGRID:
        return {"Save ESRI ASCII Raster Grid w/ embedded Header As:", "ESRI ASCII Raster Grid (*.asc)"};
    default: return {"Save XYZ (lon,lat,depth) Grid As:", "Delimited XYZ  (*.xyz)"};
    }
}

// The save dialog, repeated until a name passes; empty when cancelled.
std::string choose_output(const RastovaState& s, const std::string& ext)
{
    // The format must already be chosen, as it selects the title, the filter and the name test
    // below.
    const SaveKind kind = save_kind(s.outOptions.gridOutFormat);
    for (;;) {
        FileChoice choice;
        choice.caption = kind.title;
        choice.folder = s.gridInputDir;
        choice.filter = kind.filter;
        choice.overwritePrompt = true;
        std::string chosen = prompts().choose_save_file(choice);
        if (chosen.empty()) return {};
        // With .xyz as the default, depth becomes depth.xyz, while depth.txt stays as typed.
        std::string path = with_default_extension(chosen, ext);
        // The chooser asked about the name as typed; a name that only the
        // default extension makes is asked about here before it is replaced.
        if (path != chosen && fs::exists(path) &&
            ask(extract_name(path) + " already exists.\nDo you want to replace it?", MsgButtons::YesNo, MsgAnswer::No,
                "Confirm Save As") != MsgAnswer::Yes)
            continue;
        const std::string inputHeader = s.gridInputFormat == dfARCASCIIGRID ? std::string() : s.gridHeaderFile;
        // A refused name brings the warning and then the chooser again, so only an accepted path
        // or a cancel leaves the loop.
        std::string refusal = check_output_name(path, s.outOptions.gridOutFormat, s.gridInputFile, inputHeader);
        if (refusal.empty()) return path;
        warning_box(refusal, programCaption);
    }
}

}  // namespace

std::string suite_program_path(const RastovaState& state, const std::string& program)
{
    // An empty softwarePath falls back to the folder this program runs from.
    const std::string folder = state.softwarePath.empty() ? get_program_dir() : state.softwarePath;
    return with_trailing_delim(folder) + program;
}

void rastova_create(RastovaState& s, const std::vector<std::string>& args)
{
    if (!args.empty()) {
        // Set even when the file is not found; the input names are filled only for a file that
        // exists.
        s.commandLineGiven = true;
        const std::string path = trim(args[0]);
        if (is_file(path)) take_names(s, path);
        else
            plain_box("Unable to find Grid file (parameter):" + path, programCaption);
    }
    BoxWarnings told(MsgKind::Plain);
    // Must come before the ini_string calls, which read from the file opened here. A missing file
    // is only reported, and start-up goes on.
    if (!open_suite_ini(true, &told)) plain_box("Note: No MARVIK Initialization File", programCaption);
    s.softwarePath = ini_string("Path", "SOFTWARE");
    s.helpPath = ini_string("Path", "HELP");
    s.workPath = remove_tilde(ini_string("Path", "WORK"));
    std::error_code ec;
    if (!s.workPath.empty() && path_is_writable(s.workPath)) {
        // This moves the whole process, so relative paths resolve against the work folder from
        // here on. If the move fails, workPath is set to the folder actually in use.
        fs::current_path(s.workPath, ec);
        if (ec) s.workPath = current_folder();
    } else {
        s.workPath = current_folder();
    }
    s.userRole = ini_string("General", "USER");
}

bool open_grid(RastovaState& s, RastovaUi& ui, const std::string& path, OpenFrom from)
{
    // Affects only the wording of the errors; both origins go through the same tests.
    const bool show = from == OpenFrom::Show;
    take_names(s, path);
    s.gridInputFormat = formats::recognise_grid(path, formats::GridNames::ByExtension);
    if (s.gridInputFormat == dfNONE) {
        TdataFormat chosen = dfNONE;
        if (!ui.choose_grid_format(chosen))
            throw MyException(show ? "FATAL! Rastova can translate Only Arc-Type Formats at this time."
                                   : "FATAL! Rastova cannot translate other formats at this time.");
        // The user's pick stands in for the recognised format and still has to pass get_info and
        // the final test.
        s.gridInputFormat = chosen;
    }

    if (s.gridInputFormat == dfASCIIGRID) {
        // A text grid carries its header at its own start, so both names are the same file.
        s.gridHeaderFile = s.gridInputFile;
    } else {
        // The header reader's own search, upper-case .HDR included.
        s.gridHeaderFile = binary_grid_header_path(s.gridInputFile);
        if (s.gridHeaderFile.empty()) {
            // The search came back empty, so this is the expected name, needed for the message.
            s.gridHeaderFile = bil_header_path(s.gridInputFile);
            error_box("FATAL! Cannot Find " + s.gridHeaderFile +
                          " header for Binary Grid\n"
                          "Please construct Arc type header as separate file",
                      programCaption);
            return false;
        }
    }

    s.grid.gridPathName = s.gridInputFile;
    s.grid.GridHeaderDialogMode = GridDialogMode::InputGrid;
    s.grid.gridDataFormat = s.gridInputFormat;
    if (!get_info(s.grid))
        throw MyException(show ? "FATAL! Input Grid get_info Fail\nInput Grid must be Arc-Type Format!"
                               : "FATAL! Input Grid Information Fail\nInput Grid must be Arc-Type Format!");
    // get_info may replace the general kind with a specific one, so the test below must use the
    // updated value.
    s.gridInputFormat = s.grid.gridDataFormat;
    if (s.gridInputFormat != dfARCASCIIGRID && s.gridInputFormat != dfBILBINARYGRID &&
        s.gridInputFormat != dfARCBINARYGRID)
        throw MyException(show ? "FATAL! Input Grid Format Fail\nInput Grid must be Arc-Type Format!"
                               : "FATAL! Input Grid Information Fail\n"
                                 "Input Grid must be Arc-Type Format w/ Arc Header info!");
    return true;
}

bool reformat_file(RastovaState& s, RastovaUi& ui)
{
    // Read by the catch block to name the step that failed, so it has to be advanced before the
    // work it describes; translate_grid moves it on through the same reference.
    std::string step = "Open Input Grid";
    // Common exit for a cancel. A null status leaves the status line as it is, as when the save
    // dialog is dismissed.
    auto stop = [&](const char* status) {
        ui.set_cancel_enabled(false);
        if (status) ui.set_status(status);
        return false;
    };
    try {
        if (!ui.show_grid_tool(s.grid)) return false;

        step = "Open Output Grid";
        // Saved before the second dialog, which reuses currentGridHeader for the output grid.
        s.inputGridHeader = s.grid.currentGridHeader;
        s.grid.GridHeaderDialogMode = GridDialogMode::OutputGrid;
        const bool outputOk = ui.show_grid_tool(s.grid);
        // Reset before the result is tested, so OK and cancel both leave the mode cleared.
        s.grid.GridHeaderDialogMode = GridDialogMode::None;
        if (!outputOk) return stop("Translation Canceled");
        s.outputGridHeader = s.grid.currentGridHeader;
        TranslateJob job;
        job.window = GridWindow{s.grid.subsetFirstRow, s.grid.subsetLastRow, s.grid.subsetFirstCol,
                                s.grid.subsetLastCol};

        step = "Output Grid Options";
        if (!ui.show_out_options(s.outOptions)) return stop("Re-Formatting Canceled");

        step = stepOpenOutputFile;
        // Comes before the save dialog because it supplies the default extension, and it works on
        // the state's header, which is copied into the job afterwards.
        const std::string ext = settle_grid_output_header(s.outputGridHeader, s.outOptions.gridOutFormat,
                                                          s.outOptions.gridOutByteOrder);
        const std::string output = choose_output(s, ext);
        if (output.empty()) return stop(nullptr);
        s.gridOutputFile = output;
        s.gridOutputHeaderFile = s.outOptions.gridOutFormat == dfBILBINARYGRID ? bil_header_path(output) : "";

        step = stepSetups;
        ui.set_status("Setting up Custom Grid");
        Progress& shown = ui.start_progress(job.window.rows());
        ui.set_cancel_enabled(true);
        // Cleared for each run; a request left from an earlier one would stop this translation
        // after its first row.
        s.translateCancelRequest = false;
        ui.set_status("Re-Formatting: " + s.gridInputName + " to " + extract_name(output));

        job.inputFile = s.gridInputFile;
        job.inputFormat = s.gridInputFormat;
        job.input = s.inputGridHeader;
        job.output = s.outputGridHeader;
        job.options = s.outOptions;
        job.outputFile = output;
        CancellableProgress progress(shown, s.translateCancelRequest);
        TranslateOutcome outcome = translate_grid(job, progress, step);
        // The job holds its own copy of the header, so the extremes found during the run have to
        // be brought back.
        s.outputGridHeader = job.output;
        if (outcome.cancelled) return stop("Translation Canceled");
        ui.set_status("Translation Complete: " + s.gridOutputFile);
        ui.set_cancel_enabled(false);
        return true;
    } catch (const std::exception& e) {
        ui.set_cancel_enabled(false);
        beep();
        // The step on the second line tells the user where the run failed; the cause follows it.
        error_box(stepText(step) + "\n" + message_of(e), programCaption);
        return false;
    }
}

void offer_bathyra(const RastovaState& s)
{
    std::string text = "Grid Successfully Translated!\nGrid Data Saved in File: " + s.gridOutputFile;
    if (s.outOptions.gridOutFormat == dfBILBINARYGRID) text += "\nHeader saved in File: " + s.gridOutputHeaderFile;
    text += "\n\nView grid with MARVIK Program Bathyra?";
    if (prompts().message(MsgKind::Confirmation, programCaption, text, MsgButtons::YesNo) != MsgAnswer::Yes) return;
    const std::string program = suite_program_path(s, "Bathyra");
    std::int64_t process = 0;
    // The quotes keep a path with spaces together as one argument. A failed launch is only
    // reported, since the grid is already written.
    if (!run_program(program, "\"" + s.gridOutputFile + "\"", "SHOWNORMAL", process))
        error_box("Sorry, Unable to run " + program, programCaption);
}

void open_and_translate(RastovaState& s, RastovaUi& ui, const std::string& path, OpenFrom from)
{
    if (!open_grid(s, ui, path, from)) return;
    if (reformat_file(s, ui)) offer_bathyra(s);
}

}  // namespace marvik::rastova
