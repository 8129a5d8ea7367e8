// Start-up of the column converters and the merger, apart from their
// windows: the settings they read and the command lines they take.
#pragma once

#include <string>
#include <vector>

namespace marvik::columntools {

// The [Path] key of the folder the converters' options files were last
// saved to.
inline constexpr const char* optionsFolderKey = "COLUMNOPTIONS";

// The [Path] folders of a converter or the merger, read once at start.
struct ProgramFolders {
    bool iniFound = false;  // the settings file was found
    std::string software, work, help;
    std::string assim;  // input-data folder; the WORK folder when not set
    // Options-file folder: [Path] COLUMNOPTIONS, the converters' own key (not
    // APPDATA, the installation's data folder the other programs read their
    // tables from); the WORK folder when not set.
    std::string appdata;
    std::string user;  // [General] USER
};

// Opens the settings file (creating the object when none is found) and reads
// the folders; with no settings file found every folder stays empty.
ProgramFolders read_program_folders();

// Magrelo's command line: exactly "DEBUG" or "debug" as the first argument
// switches the debug lines on.
bool debug_switch(const std::vector<std::string>& args);

}  // namespace marvik::columntools
