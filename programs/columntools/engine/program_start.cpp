/*
 * Reads the folders and user name from the suite's settings, and tests the first command-line
 * argument for the debug switch. Non-empty folder paths get a trailing delimiter here, so callers
 * can append file names directly, while an empty one stays empty.
 */
#include "programs/columntools/engine/program_start.h"

#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/system.h"

namespace marvik::columntools {

namespace {

std::string read_path(const IniFile& ini, const char* key, const std::string& def)
{
    return ini.read_string("Path", key, def);
}

// Folders are joined with file names later on: they end in a delimiter.
std::string folder(const std::string& path) { return path.empty() ? path : with_trailing_delim(path); }

}  // namespace

ProgramFolders read_program_folders()
{
    ProgramFolders f;
    BoxWarnings told(MsgKind::Plain);
    f.iniFound = open_suite_ini(true, &told);
    const SuiteSettings& st = suite_settings();
    // Read before the return below, because a settings object can exist even when no file was
    // found.
    if (st.suiteIni) f.user = st.suiteIni->read_string("General", "USER", "user");
    if (!f.iniFound || !st.suiteIni) return f;
    const IniFile& ini = *st.suiteIni;
    f.software = folder(read_path(ini, "SOFTWARE", ""));
    f.work = folder(remove_tilde(read_path(ini, "WORK", "")));
    f.help = folder(read_path(ini, "HELP", ""));
    // WORK must be read before this line and the APPDATA one, as f.work is their default.
    f.assim = folder(read_path(ini, "ASSIM", f.work));
    f.appdata = folder(read_path(ini, optionsFolderKey, f.work));
    return f;
}

bool debug_switch(const std::vector<std::string>& args)
{
    return !args.empty() && (args.front() == "DEBUG" || args.front() == "debug");
}

}  // namespace marvik::columntools
