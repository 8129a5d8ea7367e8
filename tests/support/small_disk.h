// A real small disk for tests of a full disk or a read-only folder: a tmpfs
// of a few dozen kilobytes mounted on a folder of the test. Permission bits
// do not stop the superuser, a file system that is full or mounted read-only
// does. Mounting needs privileges; the process first moves into a mount
// namespace of its own where it can, so nothing it mounts is seen by other
// processes (its children excepted) and all of it goes when it ends. A user
// other than the superuser mounts in a user namespace of its own. Where
// mounting is not allowed, mounted() is false and why() says so: the test
// fails through REQUIRE_DISK (a run without its full-disk checks does not
// pass) unless MARVIK_ALLOW_MISSING_CHECKS=1 lets it skip.
#pragma once

#include "reference_tools.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace marvik::test {

#define REQUIRE_DISK(disk) REQUIRE_CHECK((disk).mounted(), "no small disk: " + (disk).why())

class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& folder, std::uint64_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return folder_; }

    std::uint64_t free_bytes() const;
    // Takes up the room so that only `bytes` (whole blocks) stay free; the
    // filler is a hidden file that release() removes.
    bool leave_free(std::uint64_t bytes);
    void release();
    // Makes the whole disk read-only.
    bool make_read_only();

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace marvik::test
