// Formelle's commands apart from its widgets: start-up from the settings
// file, the Open command (choose, recognise, pre-scan) and the run that
// asks for the layers and writes them, then offers Litora on the data area.
// Messages go through the prompt service; dialogs through FormelleUi.
#pragma once

#include "programs/formelle/engine/formelle_state.h"
#include "programs/formelle/engine/formelle_ui.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::formelle {

// Reads the settings file into the state and makes WORK the current folder
// when it is writable. Raises MyException "Unable to find MARVIK
// Initialization File" when there is none.
void formelle_create(FormelleState& s);

// What a run did, for the caller's report.
struct RunResult {
    bool completed = false;  // every chosen layer written
    std::int64_t points = 0;
    std::int64_t segments = 0;
    std::int64_t linesBeyondLastField = 0;  // MGD77T/MAG88T lines with text not read
    std::int64_t nanValues = 0;             // XYZ values written NaN, written as missing
    std::vector<std::string> files;         // the layers and tables written, in order
    std::string litoraArgs;                 // the Litora command line offered
};

// The run after a pre-scan. Cancel in a dialog ends it silently; a failure
// is shown ("Survey: " + id + the step + the reason) and ends it with the
// completed layers in place.
RunResult process_surveys(FormelleState& s, FormelleUi& ui);

// The argument text that starts Litora on the data area.
std::string litora_arguments(const FormelleState& s);
std::string litora_program(const FormelleState& s);

// File > Open: the file chooser, the pre-scan and the run. Any error is
// shown in the error box; true when the message asks the program to end
// (it begins with "FATAL").
bool open_command(FormelleState& s, FormelleUi& ui, RunResult* result = nullptr);
// The same without the chooser, for files named by the caller.
bool open_files_command(FormelleState& s, FormelleUi& ui, const std::vector<std::string>& files,
                        RunResult* result = nullptr);

}  // namespace marvik::formelle
