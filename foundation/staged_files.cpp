#include "foundation/staged_files.h"

#include "foundation/file_test_seam.h"
#include "foundation/records.h"
#include "foundation/system.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marvik {

namespace {

std::string reason(int err) { return std::strerror(err ? err : EIO); }

std::string folder_of(const std::string& path)
{
    std::string d = extract_dir(path);
    return d.empty() ? std::string("./") : d;
}

mode_t current_umask()
{
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

// A new empty file named `prefix` + six random characters; its open file or
// -1 with errno set.
int make_unique(const std::string& prefix, std::string& made)
{
    std::string templ = prefix + "XXXXXX";
    int fd = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd >= 0) made = templ;
    return fd;
}

// Hidden name stem of the temporaries for `name` made by this process.
std::string temp_prefix(const std::string& folder, const std::string& name)
{
    return folder + "." + name + ".saving-" + std::to_string(::getpid()) + "-";
}

// renameat2 with RENAME_NOREPLACE where the file system has it; otherwise a
// hard link (which fails on an existing name) followed by removing the old
// name.
// Moves `from` to `to` only when `to` does not exist; false with the
// system's error number in `err`.
bool rename_no_replace(const std::string& from, const std::string& to, int& err)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return false;
#endif
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    err = errno;
    return false;
}

bool link_unsupported(int err)
{
    return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == EXDEV || err == EMLINK || err == ENOSYS;
}

bool sync_path(const std::string& path, int& err)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    err = ok ? 0 : errno;
    ::close(fd);
    return ok;
}

// The process number in `rest` (the part after a temporary's fixed prefix)
// when it is digits followed by `end`; 0 otherwise.
long pid_in(const std::string& rest, char end)
{
    std::size_t n = 0;
    while (n < rest.size() && n < 10 && rest[n] >= '0' && rest[n] <= '9') ++n;
    if (n == 0 || n >= rest.size() || rest[n] != end) return 0;
    return std::strtol(rest.substr(0, n).c_str(), nullptr, 10);
}

const std::string journalStem = ".marvik-ng.set-";

// The process number in a name that a run of the suite gives the files it
// makes on its way and removes when it ends ("." + a name + ".saving-" +
// PID + "-...": a member being written, the second name of the file it
// replaces, a set's base and its files; ".~" + a stem + "~" + PID + "_...":
// the names shapefile layers used to have); 0 for any other name.
long temporary_pid(const std::string& entry)
{
    if (entry.size() < 4 || entry[0] != '.') return 0;
    static const std::string saving = ".saving-";
    const std::size_t at = entry.find(saving, 2);
    if (at != std::string::npos)
        if (const long pid = pid_in(entry.substr(at + saving.size()), '-')) return pid;
    if (entry[1] == '~') {
        const std::size_t tilde = entry.find('~', 2);
        if (tilde != std::string::npos) return pid_in(entry.substr(tilde + 1), '_');
    }
    return 0;
}

// What runs of the suite that no longer run left in a folder, found by
// the names they give such files.
struct DeadRuns {
    std::vector<std::pair<std::string, long>> journals;  // sets half in place
    std::vector<std::pair<std::string, long>> files;     // temporaries
    std::vector<std::string> probes;                     // writable tests' folders and files
};

DeadRuns dead_runs_in(const std::string& folder)
{
    DeadRuns out;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return out;
    const long self = ::getpid();
    std::map<long, bool> runs;
    auto dead = [&](long pid) {
        if (pid <= 0 || pid == self) return false;
        const auto it = runs.find(pid);
        return !(it != runs.end() ? it->second : (runs[pid] = process_runs(pid)));
    };
    const std::string probeStem = writableProbeStem;
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (entry.size() < 2 || entry[0] != '.') continue;
        if (entry.size() > journalStem.size() && entry.compare(0, journalStem.size(), journalStem) == 0) {
            const long pid = pid_in(entry.substr(journalStem.size()), '-');
            if (dead(pid)) out.journals.emplace_back(folder + entry, pid);
        } else if (entry.size() > probeStem.size() && entry.compare(0, probeStem.size(), probeStem) == 0) {
            if (dead(pid_in(entry.substr(probeStem.size()), '-'))) out.probes.push_back(folder + entry);
        } else if (const long pid = temporary_pid(entry); dead(pid)) {
            out.files.emplace_back(folder + entry, pid);
        }
    }
    ::closedir(dir);
    return out;
}

bool settle_journal(const std::string& journal);

struct Cleared {
    int settled = 0;  // sets put back
    int removed = 0;  // files removed
};

// Clears `folder` of what dead runs left: the sets they left half in place
// are put back first (their old files are never taken for temporaries
// while that is undone), then their temporaries and writable tests go. The
// files of a set that could not be put back stay.
Cleared clear_dead_runs(const std::string& folder)
{
    Cleared c;
    const DeadRuns dead = dead_runs_in(folder);
    std::set<long> unsettled;
    for (const auto& [journal, pid] : dead.journals) {
        if (settle_journal(journal)) ++c.settled;
        else
            unsettled.insert(pid);
    }
    for (const auto& [path, pid] : dead.files) {
        struct stat st {};
        if (!unsettled.count(pid) && ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
            ::unlink(path.c_str()) == 0)
            ++c.removed;
    }
    for (const std::string& path : dead.probes) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 &&
            (S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str())) == 0)
            ++c.removed;
    }
    return c;
}

// The set journal. One line per member, fields separated by TABs, each
// field with '%', TAB, CR and LF written as %25, %09, %0D, %0A:
//   member PUT TEMP TARGET OLD BACKUP TEMP-ID OLD-ID
// (PUT the member's Put as a number; OLD the second name a replaced file
// gets during the commit; the IDs "device:inode" of the new file and of the
// file the target named when the set was recorded, "-" for none), one line
//   journal PATH
// for each copy of the journal, and "end" last: a journal without it was cut
// short before any member moved.
std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '%': out += "%25"; break;
        case '\t': out += "%09"; break;
        case '\r': out += "%0D"; break;
        case '\n': out += "%0A"; break;
        default: out += c;
        }
    }
    return out;
}

std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else
            out += text[i];
    }
    return out;
}

std::vector<std::string> split_tabs(const std::string& line)
{
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t') out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::string absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/') return path;
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) return path;
    return std::string(buf) + "/" + path;
}

struct FileId {
    unsigned long long dev = 0, ino = 0;
    bool exists = false;
    bool operator==(const FileId& o) const { return exists && o.exists && dev == o.dev && ino == o.ino; }
};

FileId id_of(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return {};
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino), true};
}

std::string id_text(const FileId& id)
{
    return id.exists ? std::to_string(id.dev) + ":" + std::to_string(id.ino) : std::string("-");
}

FileId id_from(const std::string& text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return {};
    return {std::strtoull(text.substr(0, colon).c_str(), nullptr, 10),
            std::strtoull(text.substr(colon + 1).c_str(), nullptr, 10), true};
}

bool exists(const std::string& path) { return id_of(path).exists; }

struct JournalMember {
    int put = 0;
    std::string temp, target, old, backup;
    FileId tempId, oldId;
};

// Puts one member of an interrupted set back as it was before the set:
// whatever of the new file stands goes, the old file returns to its name.
void roll_back(const JournalMember& m)
{
    const FileId target = id_of(m.target);
    const bool placed = target == m.tempId;
    switch (static_cast<StagedFiles::Put>(m.put)) {
    case StagedFiles::Put::Replace:
        if (exists(m.old)) {
            if (placed || !target.exists) std::rename(m.old.c_str(), m.target.c_str());
            else if (id_of(m.old) == target)
                ::unlink(m.old.c_str());
        } else if (placed && !m.oldId.exists)
            ::unlink(m.target.c_str());
        break;
    case StagedFiles::Put::NoReplace:
        if (placed) ::unlink(m.target.c_str());
        break;
    case StagedFiles::Put::KeepOld:
        if (id_of(m.backup) == m.oldId) {
            if (placed || !target.exists) std::rename(m.backup.c_str(), m.target.c_str());
            else if (target == m.oldId)
                ::unlink(m.backup.c_str());
        }
        break;
    case StagedFiles::Put::Remove: {
        // The old file was moved over the placeholder.
        const FileId temp = id_of(m.temp);
        if (temp.exists && !(temp == m.tempId) && !target.exists) std::rename(m.temp.c_str(), m.target.c_str());
        break;
    }
    }
    if (static_cast<StagedFiles::Put>(m.put) != StagedFiles::Put::Remove || id_of(m.temp) == m.tempId)
        ::unlink(m.temp.c_str());
}

// Settles the set recorded in `journal`; false when it could not be read.
bool settle_journal(const std::string& journal)
{
    const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT;
    // One settler at a time; a journal another settler removed meanwhile is
    // done.
    ::flock(fd, LOCK_EX);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_nlink == 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return true;
    }
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    std::vector<JournalMember> members;
    std::vector<std::string> copies{journal};
    bool complete = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) break;  // a line cut short
        const std::vector<std::string> f = split_tabs(text.substr(start, end - start));
        start = end + 1;
        if (f[0] == "end") complete = true;
        else if (f[0] == "journal" && f.size() == 2)
            copies.push_back(unescape(f[1]));
        else if (f[0] == "member" && f.size() == 8) {
            JournalMember m;
            m.put = std::atoi(f[1].c_str());
            if (m.put < 0 || m.put > static_cast<int>(StagedFiles::Put::Remove)) continue;
            m.temp = unescape(f[2]);
            m.target = unescape(f[3]);
            m.old = unescape(f[4]);
            m.backup = unescape(f[5]);
            m.tempId = id_from(f[6]);
            m.oldId = id_from(f[7]);
            members.push_back(m);
        }
    }
    // A journal cut short was being written: no member had moved yet, and
    // the temporaries go as any others do.
    if (complete) {
        for (std::size_t i = members.size(); i-- > 0;) roll_back(members[i]);
        std::set<std::string> folders;
        for (const JournalMember& m : members) {
            folders.insert(folder_of(m.target));
            if (!m.backup.empty()) folders.insert(folder_of(m.backup));
        }
        int err = 0;
        for (const std::string& f : folders) sync_path(f, err);
    }
    std::sort(copies.begin(), copies.end());
    copies.erase(std::unique(copies.begin(), copies.end()), copies.end());
    for (const std::string& c : copies)
        if (c.size() > journalStem.size() && extract_name(c).rfind(journalStem, 0) == 0) ::unlink(c.c_str());
    for (const std::string& c : copies) sync_folder_of(c);
    ::close(fd);
    return true;
}

}  // namespace

std::string linked_file(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    if (!::realpath(path.c_str(), buf)) return path;
    return buf;
}

void sync_folder_of(const std::string& path)
{
    int err = 0;
    sync_path(folder_of(path), err);
}

bool process_runs(long pid)
{
    if (pid <= 0 || pid > INT_MAX) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

int remove_stale_probes(const std::string& folder)
{
    DIR* dir = ::opendir(with_trailing_delim(folder).c_str());
    if (!dir) return 0;
    const std::string stem = writableProbeStem;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (entry.size() <= stem.size() || entry.compare(0, stem.size(), stem) != 0) continue;
        const long pid = pid_in(entry.substr(stem.size()), '-');
        if (pid > 0 && pid != ::getpid() && !process_runs(pid)) stale.push_back(entry);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& entry : stale) {
        const std::string path = with_trailing_delim(folder) + entry;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) == 0 : ::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

namespace {

// The folder of `path` and, for a link, of the file it points to: what
// dead runs left there cleared.
Cleared clear_dead_runs_beside(const std::string& path)
{
    Cleared c;
    if (path.empty()) return c;
    const std::string folder = folder_of(path);
    c = clear_dead_runs(folder);
    const std::string target = linked_file(path);
    if (target != path && folder_of(target) != folder) {
        const Cleared t = clear_dead_runs(folder_of(target));
        c.settled += t.settled;
        c.removed += t.removed;
    }
    return c;
}

}  // namespace

int settle_interrupted_sets(const std::string& path) { return clear_dead_runs_beside(path).settled; }

namespace {

// An anonymous file in memory holding `bytes`, read from its start.
int memory_fd(std::string_view bytes)
{
    const int fd = ::memfd_create("marvik-input", MFD_CLOEXEC);
    if (fd < 0) return -1;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            errno = err;
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

}  // namespace

int open_input_fd(const std::string& path)
{
    // A file a test or fuzz target holds in memory under that name.
    if (const std::string_view* bytes = file_test_seam::memory_input(path)) return memory_fd(*bytes);
    settle_interrupted_sets(path);
    // Without O_NONBLOCK the open of a named pipe waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw MyException("Not a regular file: " + path);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

namespace {

std::mutex& watch_mutex()
{
    static std::mutex m;
    return m;
}

std::vector<InputWatch*>& input_watches()
{
    static std::vector<InputWatch*> w;
    return w;
}

}  // namespace

void add_input_watch(InputWatch* watch)
{
    std::lock_guard lock(watch_mutex());
    input_watches().push_back(watch);
}

void remove_input_watch(InputWatch* watch)
{
    std::lock_guard lock(watch_mutex());
    auto& w = input_watches();
    w.erase(std::remove(w.begin(), w.end(), watch), w.end());
}

std::unique_ptr<InputPass> watch_pass(int fd)
{
    std::lock_guard lock(watch_mutex());
    struct stat st {};
    if (!input_watches().empty() && ::fstat(fd, &st) == 0)
        for (InputWatch* w : input_watches())
            if (w->watches(st.st_dev, st.st_ino))
                if (std::unique_ptr<InputPass> p = w->pass(fd)) return p;
    return nullptr;
}

std::FILE* open_input_file(const std::string& path, std::uint64_t* size)
{
    const int fd = open_input_fd(path);
    if (fd < 0) return nullptr;
    if (size) {
        struct stat st {};
        *size = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    }
    {
        std::lock_guard lock(watch_mutex());
        struct stat st {};
        if (!input_watches().empty() && ::fstat(fd, &st) == 0)
            for (InputWatch* w : input_watches())
                if (w->watches(st.st_dev, st.st_ino))
                    if (std::FILE* f = w->stream(fd)) return f;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int err = errno;
        ::close(fd);
        errno = err;
    }
    return f;
}

int remove_stale_temporaries(const std::string& finalPath)
{
    if (extract_name(finalPath).empty()) return 0;
    return clear_dead_runs(folder_of(finalPath)).removed;
}

int remove_stale_base_temporaries(const std::string& finalBase)
{
    if (extract_name(finalBase).empty()) return 0;
    return clear_dead_runs(folder_of(finalBase)).removed;
}

StagedFiles::~StagedFiles() { discard(); }

int StagedFiles::add(const std::string& finalPath, std::string& why, int* fd, unsigned mode)
{
    Member m;
    m.name = finalPath;
    m.target = linked_file(finalPath);
    const std::string folder = folder_of(m.target);
    remove_stale_temporaries(m.target);
    int f = make_unique(temp_prefix(folder, extract_name(m.target)), m.temp);
    if (f < 0) {
        why = "Cannot create a new file in " + folder + ": " + reason(errno);
        return -1;
    }
    ::fchmod(f, static_cast<mode_t>(mode) & ~current_umask());
    if (fd) *fd = f;
    else
        ::close(f);
    members_.push_back(m);
    return static_cast<int>(members_.size()) - 1;
}

int StagedFiles::add_removal(const std::string& finalPath, std::string& why)
{
    Member m;
    m.name = m.target = finalPath;
    m.put = Put::Remove;
    const std::string folder = folder_of(finalPath);
    remove_stale_temporaries(finalPath);
    // The old file is moved over this placeholder at the commit, so that a
    // later member's failure can put it back.
    const int f = make_unique(temp_prefix(folder, extract_name(finalPath)), m.temp);
    if (f < 0) {
        why = "Cannot create a new file in " + folder + ": " + reason(errno);
        return -1;
    }
    ::close(f);
    members_.push_back(m);
    return static_cast<int>(members_.size()) - 1;
}

bool StagedFiles::reserve_base(const std::string& finalBase, std::string& why)
{
    const std::string folder = folder_of(finalBase);
    const std::string stem = extract_name(finalBase);
    remove_stale_base_temporaries(finalBase);
    int f = make_unique(temp_prefix(folder, stem), reservation_);
    if (f < 0) {
        why = "Cannot create a new file in " + folder + ": " + reason(errno);
        return false;
    }
    ::close(f);
    base_ = reservation_;
    finalBase_ = finalBase;
    return true;
}

int StagedFiles::add_beside(const std::string& ext)
{
    Member m;
    m.temp = base_ + ext;
    m.name = m.target = finalBase_ + ext;
    members_.push_back(m);
    return static_cast<int>(members_.size()) - 1;
}

void StagedFiles::take(StagedFiles& other)
{
    members_.insert(members_.end(), other.members_.begin(), other.members_.end());
    other.members_.clear();
}

void StagedFiles::set_put(int i, Put how, const std::string& backup)
{
    Member& m = members_[static_cast<std::size_t>(i)];
    m.put = how;
    m.backup = backup;
}

bool StagedFiles::place(Member& m, std::string& why)
{
    if (const int err = file_test_seam::commit_fault(m.name); err != 0) {
        why = "Cannot create " + m.name + ": " + reason(err);
        return false;
    }
    // A folder under the final name is never moved aside or replaced.
    struct stat st {};
    const bool folder = ::lstat(m.target.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (m.put == Put::Remove) return place_removal(m, folder, why);
    if (folder) {
        why = "Cannot create " + m.name + ": " + reason(EISDIR);
        return false;
    }
    bool placed = false;
    switch (m.put) {
    case Put::NoReplace: placed = place_new(m, why); break;
    case Put::Replace: placed = place_replacing(m, why); break;
    case Put::KeepOld: placed = place_keeping_old(m, why); break;
    case Put::Remove: break;  // done above
    }
    if (placed) m.placed = true;
    return placed;
}

// The file moves aside under the temporary name, so that a later member's
// failure can put it back; nothing there is nothing to remove.
bool StagedFiles::place_removal(Member& m, bool folder, std::string& why)
{
    if (!folder) {
        if (std::rename(m.target.c_str(), m.temp.c_str()) == 0) m.moved = true;
        else if (errno != ENOENT) {
            why = "Cannot remove " + m.name + ": " + reason(errno);
            return false;
        }
    }
    m.placed = true;
    return true;
}

bool StagedFiles::place_new(Member& m, std::string& why)
{
    int err = 0;
    if (rename_no_replace(m.temp, m.target, err)) return true;
    why = err == EEXIST ? "File already exists: " + m.name : "Cannot create " + m.name + ": " + reason(err);
    return false;
}

// A second name keeps the old file until the whole set is in place, so a
// later member's failure can put it back.
bool StagedFiles::place_replacing(Member& m, std::string& why)
{
    m.old = m.temp + ".old";
    if (::link(m.target.c_str(), m.old.c_str()) != 0) {
        const int err = errno;
        if (err == ENOENT) {
            m.old.clear();
        } else if (link_unsupported(err)) {
            // File systems without links: the old file moves aside.
            if (std::rename(m.target.c_str(), m.old.c_str()) == 0) m.moved = true;
            else if (errno == ENOENT)
                m.old.clear();
            else {
                why = "Cannot create " + m.name + ": " + reason(errno);
                m.old.clear();
                return false;
            }
        } else {
            why = "Cannot create " + m.name + ": " + reason(err);
            m.old.clear();
            return false;
        }
    }
    if (std::rename(m.temp.c_str(), m.target.c_str()) != 0) {
        const int err = errno;
        if (!m.old.empty()) {
            if (m.moved) std::rename(m.old.c_str(), m.target.c_str());
            else
                ::unlink(m.old.c_str());
        }
        m.old.clear();
        why = "Cannot create " + m.name + ": " + reason(err);
        return false;
    }
    return true;
}

// Preferred: a second name for the old file, then the atomic replace of the
// first name; the old file never leaves the disk. Without links the old
// file is renamed to its backup name first.
bool StagedFiles::place_keeping_old(Member& m, std::string& why)
{
    int err = 0;
    if (::link(m.target.c_str(), m.backup.c_str()) == 0) {
        if (std::rename(m.temp.c_str(), m.target.c_str()) != 0) {
            err = errno;
            ::unlink(m.backup.c_str());
            why = "Cannot create " + m.name + ": " + reason(err);
            return false;
        }
        return true;
    }
    err = errno;
    if (err == EEXIST) {
        why = "File already exists: " + m.backup;
        return false;
    }
    if (!link_unsupported(err)) {
        why = "Cannot rename " + m.name + " to " + m.backup + ": " + reason(err);
        return false;
    }
    if (!rename_no_replace(m.target, m.backup, err)) {
        why = err == EEXIST ? "File already exists: " + m.backup
                            : "Cannot rename " + m.name + " to " + m.backup + ": " + reason(err);
        return false;
    }
    if (!rename_no_replace(m.temp, m.target, err)) {
        rename_no_replace(m.backup, m.target, err);
        why = "Cannot create " + m.name + ": " + reason(err);
        return false;
    }
    return true;
}

void StagedFiles::put_back(Member& m)
{
    switch (m.put) {
    case Put::NoReplace: ::unlink(m.target.c_str()); break;
    case Put::Replace:
        if (m.old.empty()) ::unlink(m.target.c_str());
        else
            std::rename(m.old.c_str(), m.target.c_str());
        m.old.clear();
        break;
    case Put::KeepOld: std::rename(m.backup.c_str(), m.target.c_str()); break;
    case Put::Remove:
        if (m.moved) std::rename(m.temp.c_str(), m.target.c_str());
        m.moved = false;
        break;
    }
    m.placed = false;
}

bool StagedFiles::write_journals(std::string& why)
{
    std::vector<std::string> folders;
    for (const Member& m : members_) {
        folders.push_back(folder_of(absolute(m.target)));
        if (!m.backup.empty()) folders.push_back(folder_of(absolute(m.backup)));
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    std::vector<int> fds;
    auto fail = [&](const std::string& what, int err) {
        why = what + ": " + reason(err);
        for (int fd : fds) ::close(fd);
        remove_journals();
        return false;
    };
    for (const std::string& f : folders) {
        std::string made;
        const int fd = make_unique(f + journalStem + std::to_string(::getpid()) + "-", made);
        if (fd < 0) return fail("Cannot create a new file in " + f, errno);
        fds.push_back(fd);
        journals_.push_back(made);
    }
    std::string text;
    for (const Member& m : members_) {
        const std::string old = m.put == Put::Replace ? absolute(m.temp) + ".old" : std::string();
        text += "member\t" + std::to_string(static_cast<int>(m.put)) + "\t" + escape(absolute(m.temp)) + "\t" +
                escape(absolute(m.target)) + "\t" + escape(old) + "\t" +
                escape(m.backup.empty() ? std::string() : absolute(m.backup)) + "\t" + id_text(id_of(m.temp)) + "\t" +
                id_text(id_of(m.target)) + "\n";
    }
    for (const std::string& j : journals_) text += "journal\t" + escape(j) + "\n";
    text += "end\n";
    for (std::size_t i = 0; i < fds.size(); ++i) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fds[i], text.data() + done, text.size() - done);
            if (n <= 0) return fail("Write error on " + journals_[i], n < 0 ? errno : ENOSPC);
            done += static_cast<std::size_t>(n);
        }
        if (::fsync(fds[i]) != 0) return fail("Write error on " + journals_[i], errno);
    }
    for (int fd : fds) ::close(fd);
    int err = 0;
    for (const std::string& f : folders)
        if (!sync_path(f, err)) {
            why = "Write error on " + f + ": " + reason(err);
            remove_journals();
            return false;
        }
    return true;
}

void StagedFiles::remove_journals()
{
    for (const std::string& j : journals_) ::unlink(j.c_str());
    for (const std::string& j : journals_) sync_folder_of(j);
    journals_.clear();
}

bool StagedFiles::commit(std::string& why)
{
    int err = 0;
    failed_.clear();
    for (const Member& m : members_) {
        if (!sync_path(m.temp, err)) {
            why = "Write error on " + m.name + ": " + reason(err);
            failed_ = m.name;
            discard();
            return false;
        }
    }
    // A set of one file is put in place by one rename: nothing to record.
    if (members_.size() > 1 && !write_journals(why)) {
        failed_ = members_.front().name;
        discard();
        return false;
    }
    std::vector<std::string> folders;
    for (const Member& m : members_) {
        folders.push_back(folder_of(m.target));
        if (!m.backup.empty()) folders.push_back(folder_of(m.backup));
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    auto roll_back_from = [&](std::size_t placed) {
        for (std::size_t j = placed; j-- > 0;) put_back(members_[j]);
        for (const std::string& f : folders) sync_path(f, err);
        discard();
    };
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (!place(members_[i], why)) {
            failed_ = members_[i].name;
            roll_back_from(i);
            return false;
        }
    }
    if ((err = file_test_seam::commit_fault(std::string())) != 0) {
        why = "Cannot create " + members_.back().name + ": " + reason(err);
        failed_ = members_.back().name;
        roll_back_from(members_.size());
        return false;
    }
    for (const std::string& f : folders) sync_path(f, err);
    // Only once the new names are on the disk may the journal go, and only
    // once it has gone the old files that would put the set back.
    remove_journals();
    for (Member& m : members_) {
        if (!m.old.empty()) ::unlink(m.old.c_str());
        // A removed file, or the placeholder where there was none.
        if (m.put == Put::Remove) ::unlink(m.temp.c_str());
    }
    members_.clear();
    discard();
    return true;
}

void StagedFiles::discard()
{
    for (const Member& m : members_) {
        if (!m.placed) ::unlink(m.temp.c_str());
        if (!m.old.empty() && !m.moved) ::unlink(m.old.c_str());
    }
    members_.clear();
    remove_journals();
    if (!reservation_.empty()) ::unlink(reservation_.c_str());
    reservation_.clear();
    base_.clear();
    finalBase_.clear();
}

}  // namespace marvik
