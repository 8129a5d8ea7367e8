#include "foundation/staged_files.h"

#include "foundation/system.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marvik {

namespace {

std::string reason(int err) { return std::strerror(err ? err : EIO); }

StagedFiles::Fault& injected_fault()
{
    static StagedFiles::Fault fault;
    return fault;
}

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

// Removes the entries of `folder` whose names start with one of `prefixes`
// followed by the number of a process that no longer runs and `end`.
int remove_stale(const std::string& folder, const std::vector<std::pair<std::string, char>>& prefixes)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::vector<std::string> stale;
    const long self = ::getpid();
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        long pid = 0;
        for (const auto& [p, end] : prefixes)
            if (!pid && entry.size() > p.size() && entry.compare(0, p.size(), p) == 0)
                pid = pid_in(entry.substr(p.size()), end);
        if (pid > 0 && pid != self && !process_runs(pid)) stale.push_back(entry);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& entry : stale) {
        struct stat st {};
        const std::string path = folder + entry;
        if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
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

int remove_stale_temporaries(const std::string& finalPath)
{
    const std::string name = extract_name(finalPath);
    if (name.empty()) return 0;
    return remove_stale(folder_of(finalPath), {{"." + name + ".saving-", '-'}});
}

int remove_stale_base_temporaries(const std::string& finalBase)
{
    const std::string stem = extract_name(finalBase);
    if (stem.empty()) return 0;
    // The set's base names, and the names shapefile layers used to have
    // (".~NAME~PID_N.ext").
    return remove_stale(folder_of(finalBase), {{"." + stem + ".saving-", '-'}, {".~" + stem + "~", '_'}});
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

void StagedFiles::set_fault_for_tests(Fault fault) { injected_fault() = std::move(fault); }

bool StagedFiles::place(Member& m, std::string& why)
{
    int err = 0;
    if (const Fault& fault = injected_fault(); fault && (err = fault(m.name)) != 0) {
        why = "Cannot create " + m.name + ": " + reason(err);
        return false;
    }
    // A folder under the final name is never moved aside or replaced.
    struct stat st {};
    const bool folder = ::lstat(m.target.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (m.put == Put::Remove) {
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
    if (folder) {
        why = "Cannot create " + m.name + ": " + reason(EISDIR);
        return false;
    }
    switch (m.put) {
    case Put::NoReplace:
        if (!rename_no_replace(m.temp, m.target, err)) {
            why = err == EEXIST ? "File already exists: " + m.name : "Cannot create " + m.name + ": " + reason(err);
            return false;
        }
        break;
    case Put::Replace:
        // A second name keeps the old file until the whole set is in place,
        // so a later member's failure can put it back.
        m.old = m.temp + ".old";
        if (::link(m.target.c_str(), m.old.c_str()) != 0) {
            err = errno;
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
            err = errno;
            if (!m.old.empty()) {
                if (m.moved) std::rename(m.old.c_str(), m.target.c_str());
                else
                    ::unlink(m.old.c_str());
            }
            m.old.clear();
            why = "Cannot create " + m.name + ": " + reason(err);
            return false;
        }
        break;
    case Put::KeepOld:
        // Preferred: a second name for the old file, then the atomic replace
        // of the first name; the old file never leaves the disk.
        if (::link(m.target.c_str(), m.backup.c_str()) == 0) {
            if (std::rename(m.temp.c_str(), m.target.c_str()) != 0) {
                err = errno;
                ::unlink(m.backup.c_str());
                why = "Cannot create " + m.name + ": " + reason(err);
                return false;
            }
            break;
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
        break;
    case Put::Remove: break;  // done above
    }
    m.placed = true;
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
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (!place(members_[i], why)) {
            failed_ = members_[i].name;
            for (std::size_t j = i; j-- > 0;) put_back(members_[j]);
            discard();
            return false;
        }
    }
    std::vector<std::string> folders;
    for (const Member& m : members_) {
        folders.push_back(folder_of(m.target));
        if (!m.backup.empty()) folders.push_back(folder_of(m.backup));
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::string& f : folders) sync_path(f, err);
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
    if (!reservation_.empty()) ::unlink(reservation_.c_str());
    reservation_.clear();
    base_.clear();
    finalBase_.clear();
}

}  // namespace marvik
