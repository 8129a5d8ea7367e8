#include "small_disk.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace marvik::test {

namespace {

const char* fillerName = ".filler";

// Once per process: a mount namespace of its own, its mounts kept private.
void private_mounts_once()
{
    static bool done = false;
    if (done) return;
    done = true;
    if (::unshare(CLONE_NEWNS) == 0) ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
}

}  // namespace

SmallDisk::SmallDisk(const std::filesystem::path& folder, std::uint64_t bytes) : folder_(folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (::geteuid() != 0) {
        why_ = "mounting a small disk needs the superuser";
        return;
    }
    private_mounts_once();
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
