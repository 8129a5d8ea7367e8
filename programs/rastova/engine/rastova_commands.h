// Rastova's commands apart from its widgets: start-up from the command line
// and the settings file, opening a grid, the translation run with its
// dialogs, and the offer to show the result in Bathyra. The window supplies
// the dialogs and the progress through RastovaUi; messages go through the
// prompt service.
#pragma once

#include "foundation/progress.h"
#include "programs/rastova/engine/rastova_state.h"

#include <string>
#include <vector>

namespace marvik::rastova {

class RastovaUi {
public:
    virtual ~RastovaUi() = default;
    // The data-format chooser with only the two grid kinds offered; false
    // when cancelled, else dfASCIIGRID or dfBINARYGRID in `chosen`.
    virtual bool choose_grid_format(TdataFormat& chosen) = 0;
    // The grid-header dialog over `grid` in its GridHeaderDialogMode; true on OK.
    virtual bool show_grid_tool(GridToolState& grid) = 0;
    // The output-options dialog over `options`; true on OK.
    virtual bool show_out_options(GridOutOptions& options) = 0;
    virtual void set_status(const std::string& text) = 0;
    virtual void set_cancel_enabled(bool enabled) = 0;
    // The progress of a row loop of `rows` rows, at position 0. Its step
    // lets the window take a press of Cancel (translateCancelRequest).
    virtual Progress& start_progress(int rows) = 0;
};

inline constexpr const char* programCaption = "MARVIK Rastova";

// The main window's creation: the grid named by the first command-line
// argument, the settings file and its paths. `args` excludes the program
// name. Changes the current folder to [Path] WORK when that is writable.
void rastova_create(RastovaState& state, const std::vector<std::string>& args);

// Where an open comes from: its refusals have their own texts.
enum class OpenFrom { Show, Menu };

// Opening a grid: the names, the kind (asking for it when the extension
// does not tell), the header file and the header. False, after its message,
// when a binary grid has no header file. Raises MyException (messages
// beginning "FATAL") when the grid cannot be translated.
bool open_grid(RastovaState& state, RastovaUi& ui, const std::string& path, OpenFrom from);

// The translation of the opened grid: the input and output header dialogs,
// the options, the output name, the row loop. Reports its own errors; true
// when an output grid was written.
bool reformat_file(RastovaState& state, RastovaUi& ui);

// The success box, and Bathyra started with the output grid on Yes.
void offer_bathyra(const RastovaState& state);

// open_grid, reformat_file and offer_bathyra in turn.
void open_and_translate(RastovaState& state, RastovaUi& ui, const std::string& path, OpenFrom from);

// The full path of a suite program in the SOFTWARE folder (the running
// program's folder when the settings name none).
std::string suite_program_path(const RastovaState& state, const std::string& program);

}  // namespace marvik::rastova
