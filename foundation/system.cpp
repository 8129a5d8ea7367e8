/*
 * Reaches the operating system through a replaceable SystemServices object and builds path
 * helpers, a writability test, special-folder lookup and program starting around it. The free
 * functions fetch the object through system_services() when they run, so a substitute takes effect
 * from the next call; some file work goes straight to the file system instead. Folder lookup asks
 * the services first and falls back to Windows-style paths chosen by the system's name. Programs
 * start from an argument list, and process creation reports a failed exec back to the parent.
 */
#include "foundation/system.h"

#include "foundation/numtext.h"
#include "foundation/records.h"
#include "foundation/staged_files.h"
#include "foundation/strings.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace marvik {

namespace {

// Both slashes count as separators on Linux too, because Windows-style paths pass through the same
// functions.
bool is_delim(char c) { return c == '/' || c == '\\'; }

bool absolute_dir(const std::string& p) { return !p.empty() && p[0] == '/'; }

// The first absolute entry of a colon-separated list such as $XDG_CONFIG_DIRS.
std::string first_absolute_entry(const std::string& list)
{
    // For "rel:/a" the first entry is "rel" and is skipped, i becomes 4 and "/a" is returned. The
    // last entry sets j to the size, so i passes it and the loop ends; an empty list gives one
    // empty entry, which is not absolute.
    std::size_t i = 0;
    while (i <= list.size()) {
        std::size_t j = list.find(':', i);
        if (j == std::string::npos) j = list.size();
        std::string entry = list.substr(i, j - i);
        if (absolute_dir(entry)) return entry;
        i = j + 1;
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// The real layer: the Linux machine the program runs on.

std::string SystemServices::env(const std::string& name)
{
    // An unset variable and an empty one look the same to the callers.
    const char* v = std::getenv(name.c_str());
    return v ? std::string(v) : std::string();
}

// An empty answer means that no folder is known, and find_special_folders then uses its own
// fallback. sfCommonDocuments has no case here and so is answered that way.
std::string SystemServices::special_folder(int code)
{
    // $HOME wins when it is absolute; otherwise the account database entry of the effective user
    // is used.
    auto home = [this]() -> std::string {
        std::string h = env("HOME");
        if (absolute_dir(h)) return h;
        // getpwuid answers from static storage that a later call may overwrite, so the text is
        // copied into a string on return.
        if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && absolute_dir(pw->pw_dir)) return pw->pw_dir;
        return {};
    };
    // An XDG variable counts only when set to an absolute path; otherwise the
    // documented default under the home folder applies.
    auto xdg_home = [&](const char* var, const char* sub) -> std::string {
        std::string v = env(var);
        if (absolute_dir(v)) return v;
        std::string h = home();
        // Without a home folder the answer stays empty instead of becoming a relative path such as
        // ".config".
        return h.empty() ? std::string() : with_trailing_delim(h) + sub;
    };
    switch (code) {
    case sfUserAppData: return xdg_home("XDG_CONFIG_HOME", ".config");
    case sfCommonAppData: {
        std::string d = first_absolute_entry(env("XDG_CONFIG_DIRS"));
        return d.empty() ? std::string("/etc/xdg") : d;
    }
    case sfProgramFiles: return "/opt";
    case sfUserPrograms: {
        std::string d = xdg_home("XDG_DATA_HOME", ".local/share");
        return d.empty() ? d : with_trailing_delim(d) + "applications";
    }
    case sfCommonPrograms: {
        // With no absolute entry in the variable the answer is /usr/local/share/applications.
        std::string d = first_absolute_entry(env("XDG_DATA_DIRS"));
        return with_trailing_delim(d.empty() ? std::string("/usr/local/share") : d) + "applications";
    }
    case sfUserProfile: return home();
    case sfMyDocuments: {
        // Qt derives its documents location from the home folder, so without one Qt is not asked.
        if (home().empty()) return {};
        // encodeName gives the path as the bytes the file system uses, which is what the rest of
        // the code passes around.
        return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).toStdString();
    }
    case sfWindows: return windows_dir();
    default: return {};
    }
}

std::string SystemServices::windows_dir() { return "/etc"; }

std::string SystemServices::user_name()
{
    // The account of the effective user id comes first; the environment counts only when that
    // account has no entry or no name.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
    std::string u = env("USER");
    return u.empty() ? env("LOGNAME") : u;
}

LocalTime SystemServices::local_time()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    // std::tm counts years from 1900 and months from 0, hence the two offsets.
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string SystemServices::program_file()
{
    // A name held by running_program_file() takes precedence over the link in /proc. If the link
    // cannot be read, the error code keeps the call from throwing and the path is empty.
    if (!running_program_file().empty()) return running_program_file();
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

OsVersion SystemServices::os_version() { return OsVersion{OsKind::Linux, 0, 0}; }

// With no letters to offer, find_drive finds nothing through this layer.
std::string SystemServices::drive_letters() { return {}; }

int SystemServices::drive_type(const std::string&) { return 1; }

bool SystemServices::drive_has_disk(const std::string&) { return true; }

bool SystemServices::file_exists(const std::string& path)
{
    // With the error code a path that cannot be examined counts as missing instead of raising an
    // exception.
    std::error_code ec;
    return fs::exists(path, ec);
}

bool SystemServices::file_version(const std::string& path, std::array<int, 4>& version)
{
    // Linux executables carry no version block; the suite's own programs
    // answer with the suite's version so that the about boxes can show it.
    std::error_code ec;
    std::string self = program_file();
    // equivalent compares the files and not the texts, so a link or another spelling of the
    // program's path matches too. `version` is not touched when the answer is false.
    if (self.empty() || path.empty() || !fs::equivalent(path, self, ec) || ec) return false;
    version = suiteFileVersion;
    return true;
}

// Starts argv[0], looked up in PATH when it holds no slash. A failed fork or exec gives false with
// `pid` 0; otherwise `pid` is the program's own process id. With `wait` the call returns after the
// program has ended, and its exit status is not examined.
bool SystemServices::start_process(const std::vector<std::string>& argv, ShowMode, bool newGroup, bool wait,
                                   std::int64_t& pid)
{
    // No shell: argv goes to exec as it is. The show mode has no meaning for
    // a Linux process (its windows place themselves) and is not passed on.
    pid = 0;
    if (argv.empty() || argv[0].empty()) return false;
    // The pointers refer to the strings in `argv`, which stay alive until exec has copied them.
    // exec needs the null pointer at the end.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // A close-on-exec pipe tells the parent whether exec worked. Without
    // waiting, an intermediate child starts the program and exits at once,
    // so the program is never left a zombie of ours; it reports the
    // program's process id through the same pipe.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    // A note is far smaller than PIPE_BUF, so each write to the pipe is atomic and the notes of
    // two processes cannot mix.
    struct Note {
        char tag;  // 'p' process id, 'e' exec failure
        std::int32_t value;
    };
    pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        if (!wait) {
            // Only the grandchild, which sees 0, goes on to exec. The intermediate child reports
            // the new id, or the errno of a failed fork, and leaves with _exit, which skips the
            // exit handlers and buffered output it inherited from the parent.
            pid_t grandchild = ::fork();
            if (grandchild != 0) {
                Note n{grandchild > 0 ? 'p' : 'e', grandchild > 0 ? grandchild : errno};
                (void)!::write(fds[1], &n, sizeof n);
                ::_exit(0);
            }
        }
        // In a group of its own the program does not get terminal signals, such as that of Ctrl-C,
        // meant for the caller's group. The process that will exec makes the call, so the group id
        // equals the program's process id.
        if (newGroup) ::setpgid(0, 0);
        // Inherit no open files of ours besides the standard three.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        ::signal(SIGPIPE, SIG_DFL);
        ::execvp(args[0], args.data());
        // execvp returns only on failure, and errno is read before another call can change it.
        Note n{'e', errno};
        (void)!::write(fds[1], &n, sizeof n);
        ::_exit(127);
    }
    ::close(fds[1]);
    // With `wait` the direct child is the program, so its id is known already. Otherwise 0 stands
    // until the 'p' note arrives, and if none comes the start counts as failed.
    std::int64_t started = wait ? child : 0;
    bool failed = false;
    Note n{};
    // Reads on to the end of the pipe instead of stopping at the first note: without `wait`, the
    // 'p' note of the intermediate child and the 'e' note of the grandchild may arrive in either
    // order. `failed` therefore stays set once an 'e' note is seen.
    for (;;) {
        ssize_t got = ::read(fds[0], &n, sizeof n);
        if (got < 0 && errno == EINTR) continue;
        // End of file reads as 0 bytes and ends the loop, as does a read error.
        if (got != static_cast<ssize_t>(sizeof n)) break;
        if (n.tag == 'p') started = n.value;
        else
            failed = true;
    }
    ::close(fds[0]);
    // Reaps the intermediate child, or with `wait` the program itself once
    // it has ended (the pipe closed when exec succeeded).
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    if (failed || started <= 0) return false;
    pid = started;
    return true;
}

namespace {
// Returning a reference to the pointer lets the getter and the setter share one variable. Null
// stands for the real layer.
SystemServices*& installed_services()
{
    static SystemServices* s = nullptr;
    return s;
}
}  // namespace

SystemServices& system_services()
{
    // Built on first use, so code that runs during static initialisation can already call it.
    static SystemServices real;
    SystemServices* s = installed_services();
    return s ? *s : real;
}

// Only the pointer is kept: the caller still owns the object and must keep it alive until another
// one is set. Null brings back the real layer.
void set_system_services(SystemServices* services) { installed_services() = services; }

// ---------------------------------------------------------------------------
// File-name parts.

std::string strip_extension(const std::string& path)
{
    // The colon ends the folder part here as well, so "C:a.txt" gives "a".
    std::size_t start = path.find_last_of("\\/:");
    std::string name = start == std::string::npos ? path : path.substr(start + 1);
    std::size_t dot = name.rfind('.');
    // Only the last extension goes: "dir/a.tar.gz" gives "a.tar". A name whose only dot comes
    // first, such as ".profile", gives an empty text.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Keeps the folder, unlike strip_extension. The dot is searched in the name alone, so a dot in a
// folder is no extension: "a.b/c" stays as it is and "a.b/c.txt" gives "a.b/c".
std::string path_stem(const std::string& path)
{
    const std::string name = extract_name(path);
    const std::size_t dot = name.rfind('.');
    return path.substr(0, path.size() - name.size()) + (dot == std::string::npos ? name : name.substr(0, dot));
}

std::string extract_name(const std::string& path)
{
    std::string p = path;
    // One separator at the end is ignored, so "a/b/" gives "b" and not an empty name.
    if (!p.empty() && is_delim(p.back())) p.pop_back();
    std::size_t cut = p.find_last_of("\\/");
    return cut == std::string::npos ? p : p.substr(cut + 1);
}

std::string extract_dir(const std::string& path)
{
    if (path.empty()) return {};
    // Roots are returned whole. The steps below would take "C:\" apart into a separator and the
    // name "C:" and leave nothing.
    if (path.size() == 3 && path[1] == ':' && is_delim(path[2])) return path;
    if (path == "/" || path == "\\") return path;
    std::string p = path;
    if (is_delim(p.back())) p.pop_back();
    std::string name = extract_name(path);
    // The separator before the name stays: "/a/b" and "/a/b/" both give "/a/", while a bare "b"
    // gives an empty text.
    return p.substr(0, p.size() - name.size());
}

std::string with_trailing_delim(const std::string& path)
{
    // An empty path stays empty; a separator added to it would name the root folder.
    if (path.empty() || is_delim(path.back())) return path;
    // A backslash is added only to a path that already has one and has no slash: "C:\x" gets a
    // backslash, "C:" and "/a" get a slash.
    bool backslashOnly = path.find('\\') != std::string::npos && path.find('/') == std::string::npos;
    return path + (backslashOnly ? '\\' : '/');
}

// ---------------------------------------------------------------------------
// Files and folders.

std::string find_drive(const std::string& path, const std::string& filename)
{
    try {
        SystemServices& sys = system_services();
        std::string letters = upper_ascii(sys.drive_letters());
        // Takes the first drive from C on, in letter order, that holds the file. The parts are
        // joined as they are, so `path` must bring its own separators.
        for (char l = 'C'; l <= 'Z'; ++l) {
            if (letters.find(l) != std::string::npos && sys.file_exists(std::string(1, l) + ":" + path + filename))
                return std::string(1, l);
        }
    } catch (const std::exception& e) {
        // Failures of the services reach the caller as MyException, while an empty result means
        // that no drive has the file.
        throw MyException(std::string("find_drive Error\r\n") + message_of(e));
    }
    return {};
}

bool delete_file_force(const std::string& filename)
{
    std::error_code ec;
    if (filename.empty()) return false;
    // symlink_status looks at a link itself, so a link whose target is gone still counts as
    // existing, and the link is removed instead of its target.
    auto st = fs::symlink_status(filename, ec);
    if (ec || !fs::exists(st) || fs::is_directory(st)) return false;
    // A file without write permission is the Linux form of a read-only file;
    // give the owner write permission first, as the suite deletes it anyway.
    if (fs::is_regular_file(st) && (st.permissions() & fs::perms::owner_write) == fs::perms::none)
        fs::permissions(filename, fs::perms::owner_write, fs::perm_options::add, ec);
    // remove sets `ec` afresh, so a failed permission change does not decide the result; the
    // removal does.
    return fs::remove(filename, ec) && !ec;
}

// Finds out by writing: it answers true only after a folder and a file were both created and
// removed again. Every other outcome is false, exceptions included, and `debug` may be null.
bool path_is_writable(const std::string& folder, Warnings* debug)
{
    std::error_code ec;
    if (folder.empty() || folder == "\\" || !fs::is_directory(folder, ec)) return false;
    std::string testFolder;
    try {
        LocalTime now = system_services().local_time();
        // The seed comes from hour and minute, 1405 at 14:05, so tests within the same minute draw
        // the same number. The process id in `stem` keeps different processes apart.
        std::minstd_rand gen(static_cast<unsigned>(now.hour * 100 + now.minute));
        std::string base = with_trailing_delim(folder);
        // The test folder and file carry the suite's hidden temporary name
        // with the process number, so what a run killed here leaves is
        // removed by the next test or write in the folder, as every other
        // temporary of the suite is.
        remove_stale_probes(base);
        const std::string stem = base + writableProbeStem + std::to_string(::getpid()) + "-";
        testFolder = stem + "temp_" + std::to_string(gen() % 10000) + "/";
        // mkdir fails if the name exists, so a folder that was already there is not taken for the
        // test folder.
        if (::mkdir(testFolder.c_str(), 0777) != 0) {
            if (debug)
                debug->warning("[debug path_is_writable]" + testFolder + ": Un-successfull create-folder in " + folder);
            return false;
        }
        if (debug) debug->warning("[debug path_is_writable] Successfull create-folder " + testFolder);
        std::string tmp = stem + "DAXXXXXX";
        // mkostemp replaces the six X in `tmp` itself, so afterwards `tmp` holds the name to
        // unlink.
        int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            if (debug) debug->warning("[debug path_is_writable] Successfull create-file in " + testFolder);
            // The exceptions raised from here on are caught at the end of this function: a
            // leftover that cannot be removed shows up as a warning and the answer false.
            if (::unlink(tmp.c_str()) != 0)
                throw MyException("[path_is_writable] Unable to remove temporary file: " + tmp);
            if (::rmdir(testFolder.c_str()) != 0)
                throw MyException("[path_is_writable] Create File Fail and Unable to remove temporary folder: " +
                                  testFolder);
            return true;
        }
        if (debug) debug->warning("[debug path_is_writable] create-file FAIL in " + testFolder);
        if (::rmdir(testFolder.c_str()) != 0)
            throw MyException("[path_is_writable] Create File Fail and Unable to remove temporary folder: " +
                              testFolder);
        return false;
    } catch (const std::exception& e) {
        if (debug) debug->warning(std::string("path_is_writable Error!\r\n") + message_of(e));
        return false;
    }
}

// ---------------------------------------------------------------------------
// System names.

std::string get_windows_dir() { return with_trailing_delim(system_services().windows_dir()); }

std::string get_user_name() { return system_services().user_name(); }

// extract_dir leaves the separator at the end, so a file name can be appended directly.
std::string get_program_dir() { return extract_dir(system_services().program_file()); }

// os_group compares these texts literally, so a changed spelling has to be changed there as well.
// An unlisted version gives an empty text.
std::string get_os_name()
{
    OsVersion v = system_services().os_version();
    switch (v.kind) {
    case OsKind::Linux: return "Linux";
    case OsKind::Win9x:
        if (v.major != 4) return {};
        if (v.minor == 0) return "Windows 95";
        if (v.minor == 10) return "Windows 98";
        if (v.minor == 90) return "Windows ME";
        return {};
    case OsKind::WinNT:
        if (v.major <= 4) return "Windows NT";
        if (v.major == 5) return v.minor == 0 ? "Windows 2000" : "Windows XP";
        if (v.major == 6) return "Windows 7";
        return {};
    case OsKind::Win32s: return "Win32s";
    }
    return {};
}

// Answers 6878 for a path that begins with two backslashes, 6869 for a drive without a disk, and 1
// for a path that does not start with a drive root. Other drives get the code the services give.
int get_drive_type(const std::string& path)
{
    if (path.empty()) return 1;
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return 6878;
    char l = upper_ascii(path.substr(0, 1))[0];
    // The size is tested before path[1] and path[2] are read. "c:\x" passes and is asked about as
    // "C:\"; "/home" fails at the letter.
    if (l < 'A' || l > 'Z' || path.size() < 3 || path[1] != ':' || !is_delim(path[2])) return 1;
    std::string root = std::string(1, l) + ":\\";
    SystemServices& sys = system_services();
    if (!sys.drive_has_disk(root)) return 6869;
    return sys.drive_type(root);
}

std::string get_file_version_str(const std::string& filename, const std::string& fmtText)
{
    try {
        SystemServices& sys = system_services();
        std::array<int, 4> v{};
        // An empty file name asks for the version of the running program.
        if (!sys.file_version(filename.empty() ? sys.program_file() : filename, v)) return {};
        return fmtv(fmtText, v[0], v[1], v[2], v[3]);
    } catch (const std::exception&) {
        // A failure while reading or formatting gives the same empty text as a file without a
        // version.
        return {};
    }
}

// ---------------------------------------------------------------------------
// Special folders.

namespace {

enum class OsGroup { NT2000, XP, Win7, Other };

// Linux and the Windows 9x names fall into Other, for which fallback_folder knows no folder except
// the Windows one.
OsGroup os_group(const std::string& os)
{
    if (os == "Windows 2000" || os == "Windows NT") return OsGroup::NT2000;
    if (os == "Windows XP") return OsGroup::XP;
    if (os == "Windows 7") return OsGroup::Win7;
    return OsGroup::Other;
}

// The folder the suite assumes when the platform names none. `interrupted`
// selects the variant used after a failure broke off the sequence.
std::string fallback_folder(int code, OsGroup os, const std::string& root, const std::string& user, bool interrupted)
{
    // `root` must end in a separator, as the parts are joined without adding one. The resulting
    // folders end in one too, like the service answers after with_trailing_delim.
    const std::string nt = root + "WinNT\\Profiles\\";
    const std::string xp = root + "Documents and Settings\\";
    const std::string w7 = root + "Users\\";
    switch (code) {
    case sfProgramFiles:
        if (os == OsGroup::NT2000 || os == OsGroup::XP) return root + "Program Files\\";
        // "Program Files (x86)" is present on 64-bit Windows and is preferred when found.
        if (os == OsGroup::Win7)
            return system_services().file_exists(root + "Program Files (x86)") ? root + "Program Files (x86)\\"
                                                                               : root + "Program Files\\";
        return {};
    case sfUserPrograms:
        if (os == OsGroup::NT2000) return nt + user + "\\Start Menu\\Programs\\";
        if (os == OsGroup::XP) return xp + user + "\\Start Menu\\Programs\\";
        if (os == OsGroup::Win7) return w7 + user + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\";
        return {};
    case sfCommonPrograms:
        if (os == OsGroup::NT2000) return nt + "All Users\\Start Menu\\Programs\\";
        if (os == OsGroup::XP) return xp + "All Users\\Start Menu\\Programs\\";
        if (os == OsGroup::Win7) return root + "ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\";
        return {};
    case sfUserAppData:
        if (os == OsGroup::NT2000) return nt + user + "\\Application Data\\";
        if (os == OsGroup::XP) return xp + user + "\\Application Data\\";
        if (os == OsGroup::Win7) return w7 + user + "\\AppData\\Roaming\\";
        return {};
    case sfCommonAppData:
        if (os == OsGroup::NT2000) return nt + "All Users\\Application Data\\";
        if (os == OsGroup::XP) return xp + "All Users\\Application Data\\";
        if (os == OsGroup::Win7) return root + "ProgramData\\";
        return {};
    case sfUserProfile:
        if (os == OsGroup::NT2000) return nt + user + "\\";
        if (os == OsGroup::XP) return xp + user + "\\";
        if (os == OsGroup::Win7) return w7 + user + "\\";
        return {};
    case sfMyDocuments:
        if (os == OsGroup::NT2000) return interrupted ? nt + user + "\\" : nt + user + "\\My Documents\\";
        if (os == OsGroup::XP) return xp + user + "\\My Documents\\";
        if (os == OsGroup::Win7) return interrupted ? w7 + user + "\\Documents\\" : w7 + user + "\\My Documents\\";
        return {};
    case sfCommonDocuments:
        if (os == OsGroup::NT2000) return nt + "All Users\\Documents\\";
        if (os == OsGroup::XP) return xp + "All Users\\Documents\\";
        if (os == OsGroup::Win7) return w7 + "Public\\Documents\\";
        return {};
    case sfWindows: return get_windows_dir();
    default: return {};
    }
}

}  // namespace

// Asks the services for each folder and uses the fallback where the answer is empty; a folder can
// still be empty when true is returned. An exception breaks off the sequence: folders already
// found are kept, the empty ones get the interrupted fallback, and the result is false.
bool find_special_folders(bool, SpecialFolders& out)
{
    // Pairs a folder code with the field it fills, so the normal pass and the recovery pass can
    // run over the same table.
    struct Slot {
        int code;
        std::string SpecialFolders::*field;
    };
    static const Slot folderSlots[] = {
        {sfProgramFiles, &SpecialFolders::programFilesFolder},
        {sfUserPrograms, &SpecialFolders::userProgramsFolder},
        {sfCommonPrograms, &SpecialFolders::commonProgramsFolder},
        {sfUserAppData, &SpecialFolders::userAppDataFolder},
        {sfCommonAppData, &SpecialFolders::commonAppDataFolder},
        {sfUserProfile, &SpecialFolders::userProfileFolder},
        {sfMyDocuments, &SpecialFolders::myDocumentsFolder},
        {sfCommonDocuments, &SpecialFolders::commonDocumentsFolder},
        {sfWindows, &SpecialFolders::windowsFolder},
    };
    // Cleared first because the handler below takes an empty field as a folder not yet found.
    out = SpecialFolders{};
    // Declared outside the try block so that the handler can use what was learned before the
    // failure. If that came before `os` was set, it is still Other and only the Windows folder has
    // a fallback.
    std::string root, user;
    OsGroup os = OsGroup::Other;
    try {
        SystemServices& sys = system_services();
        std::string win = get_windows_dir();
        // "C:\WINDOWS\" gives "C:\", and "/etc/" gives "/".
        root = (win.size() >= 3 && win[1] == ':') ? win.substr(0, 3) : std::string("/");
        user = get_user_name();
        os = os_group(get_os_name());
        for (const Slot& s : folderSlots) {
            std::string answer = sys.special_folder(s.code);
            out.*s.field = answer.empty() ? fallback_folder(s.code, os, root, user, false)
                                          : with_trailing_delim(answer);
        }
        return true;
    } catch (const std::exception&) {
        for (const Slot& s : folderSlots) {
            if (!(out.*s.field).empty()) continue;
            // The fallback may itself call the services and throw, so each folder has its own
            // guard and one failure does not keep the rest from being filled.
            try {
                out.*s.field = fallback_folder(s.code, os, root, user, true);
            } catch (const std::exception&) {}
        }
        return false;
    }
}

// ---------------------------------------------------------------------------
// Starting programs.

std::vector<std::string> split_command_line(const std::string& cmdline)
{
    std::vector<std::string> out;
    std::string cur;
    // `have` tells an argument that has begun from the gap between two, so a run of blanks adds
    // nothing. Quotes may start inside a word: d"e f" is the one argument "de f".
    bool inQuotes = false, have = false;
    for (char c : cmdline) {
        if (c == '"') {
            inQuotes = !inQuotes;
            have = true;  // "" is an empty argument of its own
        } else if (!inQuotes && (c == ' ' || c == '\t')) {
            if (have) out.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) out.push_back(cur);
    return out;
}

namespace {

// The comparison is case-sensitive, and any other text, an empty one included, means Normal.
ShowMode show_mode_of(const std::string& text)
{
    // "SHOWMINIMZED" is the suite's own spelling, kept by its callers.
    if (text == "SHOWMINIMZED") return ShowMode::Minimized;
    if (text == "SHOWMAXIMIZED") return ShowMode::Maximized;
    return ShowMode::Normal;
}

}  // namespace

bool run_program(const std::string& program, const std::string& args, const std::string& showmode,
                 std::int64_t& hprocess)
{
    // Set first, so each return of false leaves 0 behind.
    hprocess = 0;
    // The program path is one argument whatever blanks it holds: splitting
    // it would start the program named by its first words instead.
    std::string exe = trim(program);
    // Without a shell, quotes would be taken as part of the file name. The size test keeps a lone
    // quote from counting as both the opening and the closing one.
    if (exe.size() >= 2 && exe.front() == '"' && exe.back() == '"') exe = exe.substr(1, exe.size() - 2);
    if (exe.empty()) return false;
    std::vector<std::string> argv{exe};
    for (auto& a : split_command_line(args)) argv.push_back(std::move(a));
    try {
        std::int64_t pid = 0;
        // Neither a new group nor waiting is asked for, so the call returns once the program has
        // been started, and `hprocess` then gets its process id.
        if (!system_services().start_process(argv, show_mode_of(showmode), false, false, pid)) return false;
        hprocess = pid;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void run_and_wait(const std::string& cmdline, bool wait)
{
    // The program is the first word of the line here, so a program path with blanks must be in
    // quotes, unlike in run_program.
    std::vector<std::string> argv = split_command_line(cmdline);
    bool ok = false;
    try {
        std::int64_t pid = 0;
        // An empty line, a refused start and an exception from the services all end in the same
        // MyException. The program's exit status plays no part in it.
        ok = !argv.empty() && system_services().start_process(argv, ShowMode::Normal, true, wait, pid);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) throw MyException("Unable to run " + cmdline);
}

// By default SIGXFSZ ends the process when a write goes past the file size limit. With the signal
// ignored, the write fails with EFBIG and the code that writes can handle it as an ordinary error.
void ignore_write_limit_signal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace marvik
