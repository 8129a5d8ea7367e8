// The suite's settings file, marvik-ng.ini, shared by all programs of one
// installation: where it is searched, how it is created when none is found,
// and the in-memory ini object every program reads and writes it through.
//
// Search order (first file whose [General] VERSION is not empty wins):
//   1. user application data + "MARVIK-NG/marvik-ng.ini"
//   2. common application data + "MARVIK-NG/marvik-ng.ini"
//   3. the running program's folder + "marvik-ng.ini"
//   4. on machines with drive letters: C:\MARVIK-NG\marvik-ng.ini, then the
//      same on every fixed drive D..Z (none on Linux)
//   5. program files + "MARVIK-NG/marvik-ng.ini"
//   6. the Windows folder + "marvik-ng.ini" (/etc/marvik-ng.ini on Linux)
// The folders are those of system.h.
#pragma once

#include "foundation/system.h"

#include <memory>
#include <string>
#include <vector>

namespace marvik {

inline constexpr const char* suiteIniName = "marvik-ng.ini";
inline constexpr const char* suiteIniFolderName = "MARVIK-NG";
inline constexpr const char* inHouseRole = "zqm";

// An ini file held in memory. Sections and keys match without regard to
// ASCII letter case; lines keep their order, and comments, blank lines and
// untouched lines are written back exactly as read (a UTF-8 byte-order mark
// at the start is passed over and kept). Values are raw text
// (trimmed of surrounding blanks when read from the file; no quotes,
// escapes or lists are interpreted), so backslashes in Windows paths and
// commas survive. Nothing reaches the disk before save().
class IniFile {
public:
    IniFile() = default;

    // Reads `path` and remembers it for save(). A missing file gives an
    // empty object (true); a file that exists but cannot be read gives an
    // empty object (false) that save() then refuses to write over.
    bool load(const std::string& path);
    const std::string& path() const { return path_; }
    void set_path(const std::string& path) { path_ = path; }

    std::string read_string(const std::string& section, const std::string& key, const std::string& def) const;
    // Sets a key, adding it (and its section) when missing. False, with
    // nothing changed, for names or values that would break the file's
    // lines: an empty name, a line break, "=" in a key, "]" in a section.
    bool write_string(const std::string& section, const std::string& key, const std::string& value);
    bool value_exists(const std::string& section, const std::string& key) const;
    bool section_exists(const std::string& section) const;
    // Removes every line of the key; false when there was none.
    bool erase_key(const std::string& section, const std::string& key);
    // Section names in file order (a repeated section once), and the keys of
    // a section in file order, both as spelled in the file.
    std::vector<std::string> section_names() const;
    std::vector<std::string> section_keys(const std::string& section) const;

    // The whole file as written, each line ending in CR LF.
    std::string text() const;
    // Writes the file to path(): completely, before the old file goes.
    // Several programs hold the file at once, so the file is read again
    // under a lock (on its folder) and only the keys written or erased here
    // since the load or the last save change in it; what another program
    // wrote meanwhile stays, and this object then holds the merged file. A
    // file that is gone gets this object whole. False (the file on disk
    // untouched) when there is no path, when the file is not writable, or
    // when it existed but could not be read.
    bool save(std::string* error = nullptr);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        Kind kind = Kind::Other;
        std::string raw;    // the line as it stands in the file
        std::string name;   // section or key name
        std::string value;  // key value
    };
    static Line parse_line(const std::string& raw);
    // Index of the key's first line, or -1.
    long find_key(const std::string& section, const std::string& key) const;

    // A key written (or erased) since the load or the last save.
    struct Change {
        std::string section, key, value;
        bool erased = false;
    };
    void note_change(const std::string& section, const std::string& key, const std::string& value, bool erased);

    std::string path_;
    std::vector<Line> lines_;
    std::vector<Change> changes_;
    bool unreadable_ = false;
    bool bom_ = false;  // the file begins with a UTF-8 byte-order mark
};

// The settings state of one program run; filled at start-up, read by every
// part of the program.
struct SuiteSettings {
    std::unique_ptr<IniFile> suiteIni;  // the open settings file, or none
    std::string suiteIniPath;           // the file found; empty while none qualified
    std::string userRole = "user";      // [General] USER
    std::string softwareFolder;         // [Path] SOFTWARE
    std::string zqmCommonAppDataFolder, zqmCommonHelpFolder, zqmCommonDataManHelpFolder;
    // The further [Path] keys and [Options] USECOAST, filled by the programs'
    // own start-up.
    std::string logsFolder, helpFolder, workFolder, assimFolder, searchFolder, volDirFolder, appDataFolder;
    std::string zqmTracklineRoot, useCoastSetting;
    SpecialFolders specialFolders;
    // The start stamp waits in the object instead of going to the disk at
    // once (hold_start_stamp); stampHeld: one is waiting.
    bool holdStamp = false, stampHeld = false;
};

SuiteSettings& suite_settings();
// Back to the state at program start (no settings object); for tests.
void reset_suite_settings();

// Fills suite_settings().specialFolders (see system.h).
bool find_special_folders(bool unused = false);

// The settings candidates in search order for the given folders.
std::vector<std::string> suite_ini_candidates(const SpecialFolders& folders);

// Finds and opens the settings file; true when one is open. A second call
// after success does nothing. With `create`, a failed search makes a new
// object for user application data + "MARVIK-NG/marvik-ng.ini" (the folder
// is created; a file already there keeps its keys) and still returns false.
// A folder that cannot be made is told to `told` ("Unable to create folder: "
// and the folder); the programs' start-ups show it in a plain box.
bool open_suite_ini(bool create, Warnings* told = nullptr);
// Opens one candidate; true (and stamped with [General] DATETIME) when its
// [General] VERSION is not empty.
bool try_open_ini(const std::string& path);
// A program with windows writes the start stamp once its first window has
// painted: writing a file safely waits for the disk, which the user would
// otherwise watch as a late first window. While held, try_open_ini stamps
// the object only; release_start_stamp writes a waiting stamp (as
// try_open_ini would have) and ends the hold. ini_flush writes it as well.
void hold_start_stamp();
void release_start_stamp();
// Integer keys; any failure gives `def` / false. Nothing reaches the disk
// before ini_flush().
int ini_read_int(const std::string& section, const std::string& key, int def);
bool ini_write_int(const std::string& section, const std::string& key, int value);
bool ini_flush();
bool close_suite_ini();

// The suite's version as its settings file gives it, for the About boxes;
// "?" without a file or a version.
std::string suite_version(const IniFile* suiteIni);

}  // namespace marvik
