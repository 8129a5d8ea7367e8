// Corvella's commands apart from its window: the first show, which takes the
// three paths of the command line, and GO, which asks for the files (or
// takes those paths once), merges them and reports in the message list.
#pragma once

#include "programs/columntools/engine/merge.h"
#include "programs/columntools/engine/program_start.h"
#include "programs/columntools/engine/run_view.h"

#include <string>
#include <vector>

namespace marvik::columntools {

inline constexpr const char* corvellaCaption = "MARVIK Corvella";

// The form's message list and the progress of a merge.
using MergeView = RunView;

struct CorvellaState {
    std::string assimPath;       // initial folder of the primary file dialog
    double maxInterpDist = 1.0;  // nautical miles; -1 while interpolation is off
    bool interpolate = false;
    int argCount = 0;    // 3: the next GO merges the command-line files
    MergeJob job;        // the files of the last GO (or of the command line)
    MergeCounts counts;  // of the last GO

    // The folders from the settings file: the primary file dialog opens in
    // the input-data folder.
    void take_folders(const ProgramFolders& folders) { assimPath = folders.assim; }
};

// The first show with the command line (without the program name): three
// arguments are checked (see command_line_job) and kept for the first GO.
// Returns the text that the distance box shows. Raises MyException when a
// command-line file is missing or the output's folder cannot be made.
std::string corvella_first_show(CorvellaState& s, const std::vector<std::string>& args);

// The failure box of the first show, after which the program ends.
std::string corvella_failure_text(const std::string& message);

// GO: `interpolate` and `distanceText` are the check box and the distance
// box. Asks for the three files unless the command line gave them, merges,
// and ends with "We Be Done!"; a cancelled file dialog ends quietly, any
// failure with a message line and the "Merge Error at:" box. True when the
// merged file was written.
bool corvella_go(CorvellaState& s, bool interpolate, const std::string& distanceText, MergeView& view);

}  // namespace marvik::columntools
