// The suite's thin layer over the operating system: file-name parts, forced
// deletion, folder write tests, the special folders, the user and system
// names, drive types, file versions and starting other programs.
//
// Everything that asks the machine goes through one replaceable platform
// layer, SystemServices, so tests can stand in a machine of their choosing
// (drive letters, a Windows version, a user without a home) with a fake.
//
// How the folders the suite knows map onto Linux (the real layer):
// - user application data: $XDG_CONFIG_HOME, or ~/.config when that is unset,
//   empty or not absolute;
// - common application data: the first absolute entry of $XDG_CONFIG_DIRS, or
//   /etc/xdg;
// - program files: /opt; the Windows folder: /etc (so the last settings
//   candidate is /etc/marvik-ng.ini);
// - user Start-menu programs: $XDG_DATA_HOME/applications (default
//   ~/.local/share/applications); common Start-menu programs: the first entry
//   of $XDG_DATA_DIRS (default /usr/local/share) + /applications;
// - user profile: $HOME (or the password database's home); documents: the
//   desktop's documents folder (~/Documents unless the user moved it);
// - common documents: none (empty).
// Every folder value ends with "/". There are no drive letters: the drive
// routines find no drives, and get_drive_type of a Linux path gives 1.
// The operating-system name is "Linux"; only the suite's own programs carry a
// file version (suiteFileVersion); other files have none.
//
// Path routines accept both "/" and "\" as separators, so names stored by a
// Windows installation still split correctly.
#pragma once

#include "foundation/progress.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace marvik {

// The file version of the suite's own programs (major, minor, release, build).
inline constexpr std::array<int, 4> suiteFileVersion{1, 0, 0, 0};

// Special-folder codes of the platform (the Windows CSIDL numbers).
enum SpecialFolderCode : int {
    sfUserPrograms = 2,
    sfMyDocuments = 5,
    sfUserAppData = 26,
    sfCommonPrograms = 23,
    sfCommonAppData = 35,
    sfWindows = 36,
    sfProgramFiles = 38,
    sfUserProfile = 40,
    sfCommonDocuments = 46,
};

enum class OsKind { Win32s, Win9x, WinNT, Linux };
struct OsVersion {
    OsKind kind = OsKind::Linux;
    int major = 0;
    int minor = 0;
};

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// How a started program's first window should appear.
enum class ShowMode { Normal, Minimized, Maximized };

// The platform layer. The default (real) layer answers for the Linux machine
// the program runs on; tests install a fake with set_system_services().
class SystemServices {
public:
    virtual ~SystemServices() = default;
    // The folder of a special-folder code, with or without a trailing
    // separator; empty when the platform does not name it.
    virtual std::string special_folder(int code);
    virtual std::string windows_dir();
    virtual std::string user_name();
    virtual std::string env(const std::string& name);
    virtual LocalTime local_time();
    // Full path of the running program's executable.
    virtual std::string program_file();
    virtual OsVersion os_version();
    // Drive letters in use ("CDEF"); empty where paths have no drive letters.
    virtual std::string drive_letters();
    // The platform's drive type of a root such as 'D:\' (0..6), and whether a
    // disk is in the drive.
    virtual int drive_type(const std::string& root);
    virtual bool drive_has_disk(const std::string& root);
    virtual bool file_exists(const std::string& path);
    // The four version numbers of an executable; false when it has none.
    virtual bool file_version(const std::string& path, std::array<int, 4>& version);
    // Starts argv[0] with the arguments argv[1..] (no shell). With `wait` it
    // returns after the process has ended. `newGroup` puts it in a process
    // group of its own. `pid` receives the process id (0 on failure).
    virtual bool start_process(const std::vector<std::string>& argv, ShowMode show, bool newGroup, bool wait,
                               std::int64_t& pid);
};

// The layer in use; set_system_services(nullptr) restores the real one.
SystemServices& system_services();
void set_system_services(SystemServices* services);

// The nine special folders, each with a trailing separator or empty.
struct SpecialFolders {
    std::string programFilesFolder;
    std::string userProgramsFolder;
    std::string commonProgramsFolder;
    std::string userAppDataFolder;
    std::string commonAppDataFolder;
    std::string userProfileFolder;
    std::string myDocumentsFolder;
    std::string commonDocumentsFolder;
    std::string windowsFolder;
};

// File-name parts. Separators are "/" and "\"; strip_extension also stops at
// ":" (a drive prefix).
std::string strip_extension(const std::string& path);
// The whole path without the file name's extension (the folder kept).
std::string path_stem(const std::string& path);
std::string extract_name(const std::string& path);
// The folder part with its trailing separator; a drive root such as 'D:\' and
// the Linux root "/" are returned whole.
std::string extract_dir(const std::string& path);
// `path` with a trailing separator: "\" when the path already uses only "\",
// otherwise "/". Empty stays empty.
std::string with_trailing_delim(const std::string& path);

// The first drive letter C..Z under which letter + ":" + path + filename
// exists, as one letter; empty when none (always on Linux). A failure of the
// system's services raises MyException ("find_drive Error", the reason).
std::string find_drive(const std::string& path, const std::string& filename);
// Deletes a file whatever its write permission; false when it does not exist
// or cannot be deleted. Folders are not files: false.
bool delete_file_force(const std::string& filename);
// Whether a test folder and a temporary file can be made (and removed) in
// `folder`. Nothing is left behind either way. With `debug`, each step and
// a failure inside are told there ("[debug path_is_writable] ...").
bool path_is_writable(const std::string& folder, Warnings* debug = nullptr);

std::string get_windows_dir();
std::string get_user_name();
std::string get_program_dir();
std::string get_os_name();
// 1 for an empty or non-drive path, 6878 for a network share, 6869 for a
// drive without a disk, otherwise the platform's type of the drive.
int get_drive_type(const std::string& path);
// The running program's (empty `filename`) or a file's version formatted with
// `fmt` as four integers ("%d.%d.%d.%d"); empty when it has none.
std::string get_file_version_str(const std::string& filename, const std::string& fmt);

// Fills `out` from the platform, with fallbacks by operating system where the
// platform names no folder. True unless a failure interrupted the sequence.
bool find_special_folders(bool unused, SpecialFolders& out);

// Called first thing by every program: a write beyond the user's file-size
// limit then fails with "File too large" and goes through the writer's own
// error path (message, old file kept) instead of killing the program unseen.
void ignore_write_limit_signal();

// Splits a command line at blanks and tabs; double quotes group text with
// blanks into one argument and are removed ('"a b" c' gives 'a b', 'c').
std::vector<std::string> split_command_line(const std::string& cmdline);
// Starts `program` (one path, blanks and all; surrounding double quotes are
// removed) with `args` split as a command line, without waiting. `showmode`
// is "SHOWNORMAL", "SHOWMINIMZED" or "SHOWMAXIMIZED"; anything else is normal.
// `hprocess` gets the process id, or 0 when the start failed.
bool run_program(const std::string& program, const std::string& args, const std::string& showmode,
                 std::int64_t& hprocess);
// Starts a command line in a process group of its own; with `wait` returns
// when it has ended. Raises MyException ("Unable to run " + cmdline) when it
// cannot be started.
void run_and_wait(const std::string& cmdline, bool wait);

}  // namespace marvik
