#include "small_disk.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace marvik::test {

namespace {

const char* fillerName = ".filler";

bool write_text(const char* path, const std::string& text)
{
    std::FILE* f = std::fopen(path, "w");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

// Once per process: a mount namespace of its own, its mounts kept private.
// A user other than the superuser first takes a user namespace in which it
// is the superuser (as `unshare --map-root-user` does), where the kernel
// lets it mount a tmpfs; ctest runs every test in a process of its own, so
// no other test sees the change. Empty on success, else why not.
std::string private_mounts_once()
{
    static bool done = false;
    static std::string why;
    if (done) return why;
    done = true;
    if (::geteuid() != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            why = std::string("not the superuser, and no user namespace to mount in: ") + std::strerror(errno);
            return why;
        }
        if (!write_text("/proc/self/setgroups", "deny") ||
            !write_text("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !write_text("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            why = std::string("cannot map the user into its namespace: ") + std::strerror(errno);
            return why;
        }
    } else if (::unshare(CLONE_NEWNS) != 0) {
        // Mounts then go to the namespace the process started in; each
        // disk is unmounted when its test ends.
        return why;
    }
    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    return why;
}

}  // namespace

SmallDisk::SmallDisk(const std::filesystem::path& folder, std::uint64_t bytes) : folder_(folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    why_ = private_mounts_once();
    if (!why_.empty()) return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk()
{
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

std::uint64_t SmallDisk::free_bytes() const
{
    struct statvfs s {};
    if (::statvfs(folder_.c_str(), &s) != 0) return 0;
    return static_cast<std::uint64_t>(s.f_bavail) * s.f_frsize;
}

bool SmallDisk::leave_free(std::uint64_t bytes)
{
    struct statvfs s {};
    if (!mounted_ || ::statvfs(folder_.c_str(), &s) != 0) return false;
    const std::uint64_t block = s.f_frsize ? s.f_frsize : 4096;
    const std::uint64_t keep = (bytes + block - 1) / block * block;
    const std::uint64_t have = free_bytes();
    if (have < keep) return false;
    std::FILE* f = std::fopen((folder_ / fillerName).c_str(), "ab");
    if (!f) return false;
    std::vector<char> zeros(block, '\0');
    for (std::uint64_t left = have - keep; left > 0; left -= block)
        if (std::fwrite(zeros.data(), 1, zeros.size(), f) != zeros.size()) break;
    const bool ok = std::fclose(f) == 0;
    return ok && free_bytes() == keep;
}

void SmallDisk::release()
{
    std::error_code ec;
    std::filesystem::remove(folder_ / fillerName, ec);
}

bool SmallDisk::make_read_only()
{
    return mounted_ &&
           ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

}  // namespace marvik::test
