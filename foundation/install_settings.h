// The settings file an installation starts with: the build writes it beside
// the programs (the program-folder candidate of the settings search), with
// the suite's version, the public user role and the folders it filled.
//
// A file that is already there belongs to the user once installed: only the
// keys it lacks are added, so every value the user changed stays as it is.
#pragma once

#include <string>
#include <vector>

namespace marvik {

struct SettingsEntry {
    std::string section, key, value;
};

// The suite's version as the settings file holds it ("1.0.0.0").
std::string suite_version_text();

// The entries of an installation whose programs lie in `programFolder`
// (with a trailing "/"): [General] VERSION and USER, [Path] SOFTWARE, HELP,
// APPDATA, COASTGSHHS, COASTWDB2 and ZQM_TRACKLINE (the sample archive as a
// file address).
std::vector<SettingsEntry> installation_settings(const std::string& programFolder);

// Creates `path` with `entries`, or adds to the existing file the entries it
// lacks (a key that is present keeps its value, even an empty one). The
// file is rewritten only when something was added, completely before the
// old one goes. False, with `error`, when the file cannot be read or written.
bool install_settings_file(const std::string& path, const std::vector<SettingsEntry>& entries, std::string& error,
                           bool* changed = nullptr);

}  // namespace marvik
