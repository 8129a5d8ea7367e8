// Everything Rastova keeps for its run: the input grid, the paths of the
// settings file, the output options (kept from one translation to the next)
// and the grid-header dialog's state. Owned by the main window and handed to
// the commands and dialogs.
#pragma once

#include "mapwindow/core/dialogs/grid_tool_state.h"
#include "programs/rastova/engine/grid_translate.h"

#include <string>

namespace marvik::rastova {

struct RastovaState {
    // The input grid.
    std::string gridInputFile;  // full path; empty when none
    std::string gridInputName;  // file name without folder
    std::string gridInputDir;   // folder with its trailing separator
    std::string gridInputExt;   // lower case, with the point
    TdataFormat gridInputFormat = dfNONE;
    std::string gridHeaderFile;  // the grid itself (ESRI ASCII) or its .hdr

    // From the settings file.
    std::string softwarePath, helpPath, workPath, userRole;

    // A grid was named on the command line (even one that was not found).
    bool commandLineGiven = false;

    // The translation.
    bool translateCancelRequest = false;
    // Cancel pressed, or the window closed, under a running translation.
    void request_cancel() { translateCancelRequest = true; }
    std::string gridOutputFile, gridOutputHeaderFile;
    TheaderGRID inputGridHeader, outputGridHeader;
    GridOutOptions outOptions;

    GridToolState grid;  // the grid-header dialog's state
};

}  // namespace marvik::rastova
