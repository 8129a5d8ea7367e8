// The folders a fuzz target works in, one set per process. A run removes
// its own at exit; a run that was killed or aborted (the usual end of a run
// that found something) cannot, so each run's setup first removes what such
// runs left. A folder is named with its process's id and locked by it for
// the process's life: it is left over when that process is gone and nothing
// holds its lock. Folders of runs still going, of other users, and of older
// runs whose names give no process are never touched.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace marvik::fuzz {

inline constexpr const char* runFolderPrefix = "marvik-fuzz-";

// The process a run folder names (marvik-fuzz-<pid>-XXXXXX); 0 for any other
// name.
inline pid_t run_folder_owner(const std::string& name)
{
    const std::string prefix = runFolderPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || dash == prefix.size() || dash - prefix.size() > 9) return 0;
    pid_t pid = 0;
    for (std::size_t i = prefix.size(); i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// Makes a folder of this process's own in `parent` and locks it until the
// process ends. Empty path when it cannot be made.
inline std::filesystem::path make_run_folder(const std::filesystem::path& parent)
{
    std::string pattern = (parent / (runFolderPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    // Kept open to the end of the process: the lock goes with it, also when
    // the process is killed.
    const int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
    return pattern;
}

// Removes the run folders in `parent` that this user's killed or aborted
// runs left.
inline void remove_leftover_run_folders(const std::filesystem::path& parent)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(parent, ec)) {
        const pid_t pid = run_folder_owner(entry.path().filename().string());
        if (pid <= 0 || pid == ::getpid()) continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // the run goes on
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        // Still locked: a process of another pid namespace, or a child of
        // the run, holds it.
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        std::error_code removeEc;
        if (free) std::filesystem::remove_all(entry.path(), removeEc);
    }
}

}  // namespace marvik::fuzz
