/*
 * Puts a finished temporary file in place of an original that lives on under a backup name.
 * swap_in_with_backup does this with a hard link where the file system has them and with two
 * renames through move_no_replace where it does not. copy_to_temp prepares such temporary files
 * but leaves the commit to its caller. Failures come back as false with a text in `why`,
 * exceptions during the copy included.
 */
#include "programs/bathyra/save_files.h"

#include "foundation/records.h"
#include "foundation/system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace marvik::bathyra {

namespace {

// An errno of 0 would read as success in a failure message, so it is reported as an I/O error.
std::string reason(int err) { return std::strerror(err ? err : EIO); }

}  // namespace

bool file_exists(const std::string& path)
{
    // lstat does not follow links, so a dangling link also counts as an existing name.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool same_file(const std::string& a, const std::string& b)
{
    if (a == b) return true;
    struct stat sa {}, sb {};
    // stat follows links, and device plus inode identify the file. If either name cannot be
    // reached, the answer is false.
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool move_no_replace(const std::string& from, const std::string& to, std::string& why)
{
    int err = 0;
    if (rename_no_replace(from, to, err)) return true;
    why = err == EEXIST ? "File already exists: " + to : "Cannot rename " + from + " to " + to + ": " + reason(err);
    return false;
}

bool swap_in_with_backup(const std::string& data, const std::string& backup, TempOutput& replacement,
                         std::string& why)
{
    // The corrected file keeps the original's permissions.
    struct stat st {};
    if (::stat(data.c_str(), &st) == 0) ::chmod(replacement.temp_path().c_str(), st.st_mode & 07777);
    // Preferred: a second name for the original, then the atomic replace of
    // the first name. The original never leaves the disk.
    if (::link(data.c_str(), backup.c_str()) == 0) {
        if (replacement.commit(true, why)) {
            sync_folder_of(data);
            return true;
        }
        ::unlink(backup.c_str());
        return false;
    }
    int err = errno;
    if (err == EEXIST) {
        why = "File already exists: " + backup;
        return false;
    }
    // Only these errors mean that a link cannot be made here; others end the swap before anything
    // has changed.
    if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != EXDEV && err != EMLINK) {
        why = "Cannot rename " + data + " to " + backup + ": " + reason(err);
        return false;
    }
    // File systems without links: move the original aside, then the new file
    // in; a failure moves the original back.
    if (!move_no_replace(data, backup, why)) return false;
    // The move has freed the name, so this commit passes false where the linked case, replacing an
    // existing name, passes true.
    if (!replacement.commit(false, why)) {
        std::string back;
        move_no_replace(backup, data, back);
        return false;
    }
    sync_folder_of(data);
    return true;
}

bool copy_to_temp(const std::string& from, const std::string& to, TempOutput& out, std::string& why)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) {
        why = "Cannot open " + from + ": " + reason(errno);
        return false;
    }
    if (!out.create(to, why)) {
        std::fclose(in);
        return false;
    }
    try {
        std::vector<char> buf(1 << 16);
        std::size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0) out.write(buf.data(), n);
        if (std::ferror(in)) throw MyException("Read error on " + from);
        std::fclose(in);
        in = nullptr;
        out.finish();
    } catch (const std::exception& e) {
        if (in) std::fclose(in);
        out.discard();
        why = e.what();
        return false;
    }
    return true;
}

}  // namespace marvik::bathyra
