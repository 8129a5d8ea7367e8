/*
 * Lists the starting settings of an installation and merges such a list into a settings file. The
 * merge loads the file, adds the missing keys in memory and saves once at the end, so an early
 * failure returns before the save.
 */
#include "foundation/install_settings.h"

#include "foundation/settings.h"
#include "foundation/system.h"

#include <filesystem>

namespace marvik {

std::string suite_version_text()
{
    std::string v;
    for (int part : suiteFileVersion) v += (v.empty() ? "" : ".") + std::to_string(part);
    return v;
}

std::vector<SettingsEntry> installation_settings(const std::string& programFolder)
{
    // The entries append folder names directly, so the separator is ensured once here.
    const std::string dir = with_trailing_delim(programFolder);
    return {
        {"General", "VERSION", suite_version_text()},
        {"General", "USER", "user"},
        {"Path", "SOFTWARE", dir},
        {"Path", "HELP", dir + "help/"},
        {"Path", "APPDATA", dir + "appdata/"},
        {"Path", "COASTGSHHS", dir + "GSHHS_shp/"},
        {"Path", "COASTWDB2", dir + "WDBII_shp/"},
        // The public archive the search program downloads from: here the
        // sample surveys that ship with the suite.
        {"Path", "ZQM_TRACKLINE", "file://" + dir + "archive/"},
    };
}

bool install_settings_file(const std::string& path, const std::vector<SettingsEntry>& entries, std::string& error,
                           bool* changed)
{
    if (changed) *changed = false;
    IniFile ini;
    if (!ini.load(path)) {
        error = "Cannot read " + path;
        return false;
    }
    bool added = false;
    for (const SettingsEntry& e : entries) {
        // Keys added earlier in this loop count as well, so of two entries with the same key the
        // first wins.
        if (ini.value_exists(e.section, e.key)) continue;
        if (!ini.write_string(e.section, e.key, e.value)) {
            error = "Cannot set [" + e.section + "] " + e.key;
            return false;
        }
        added = true;
    }
    if (!added) return true;
    if (!ini.save(&error)) return false;
    // Set only after the save succeeded; on every failure it stays false.
    if (changed) *changed = true;
    return true;
}

}  // namespace marvik
