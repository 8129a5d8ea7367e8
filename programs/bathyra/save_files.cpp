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

std::string reason(int err) { return std::strerror(err ? err : EIO); }

std::string folder_of(const std::string& path)
{
    std::string d = extract_dir(path);
    return d.empty() ? std::string("./") : d;
}

// renameat2 with RENAME_NOREPLACE where the file system has it; otherwise a
// hard link (which fails on an existing name) followed by removing the old
// name.
bool rename_noreplace(const std::string& from, const std::string& to, int& err)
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

}  // namespace

TempOutput::~TempOutput() { discard(); }

bool TempOutput::create(const std::string& finalPath, std::string& why)
{
    discard();
    final_ = finalPath;
    std::string templ = folder_of(finalPath) + "." + extract_name(finalPath) + ".saving-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) {
        why = "Cannot create a new file in " + folder_of(finalPath) + ": " + reason(errno);
        return false;
    }
    ::fchmod(fd, 0644 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
    temp_ = buf.data();
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        why = "Cannot write " + temp_ + ": " + reason(errno);
        ::close(fd);
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    return true;
}

void TempOutput::write(const void* data, std::size_t size)
{
    if (!file_) throw MyException("Output file is not open: " + final_);
    if (size && std::fwrite(data, 1, size, file_) != size)
        throw MyException("Write error on " + final_ + ": " + reason(errno));
}

void TempOutput::finish()
{
    if (!file_) return;
    bool ok = std::fflush(file_) == 0;
    int err = ok ? 0 : errno;
    if (ok && ::fsync(::fileno(file_)) != 0) {
        ok = false;
        err = errno;
    }
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        err = errno;
    }
    file_ = nullptr;
    if (!ok) throw MyException("Write error on " + final_ + ": " + reason(err));
}

bool TempOutput::commit(bool replace, std::string& why)
{
    if (file_ || temp_.empty()) {
        why = "Output file not finished: " + final_;
        return false;
    }
    int err = 0;
    bool ok = replace ? std::rename(temp_.c_str(), final_.c_str()) == 0 : rename_noreplace(temp_, final_, err);
    if (!ok) {
        if (replace) err = errno;
        why = (err == EEXIST ? "File already exists: " : "Cannot create " + final_ + ": ") +
              (err == EEXIST ? final_ : reason(err));
        return false;
    }
    temp_.clear();
    return true;
}

void TempOutput::discard()
{
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool file_exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool same_file(const std::string& a, const std::string& b)
{
    if (a == b) return true;
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool move_no_replace(const std::string& from, const std::string& to, std::string& why)
{
    int err = 0;
    if (rename_noreplace(from, to, err)) return true;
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
    if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != EXDEV && err != EMLINK) {
        why = "Cannot rename " + data + " to " + backup + ": " + reason(err);
        return false;
    }
    // File systems without links: move the original aside, then the new file
    // in; a failure moves the original back.
    if (!move_no_replace(data, backup, why)) return false;
    if (!replacement.commit(false, why)) {
        std::string back;
        move_no_replace(backup, data, back);
        return false;
    }
    sync_folder_of(data);
    return true;
}

void sync_folder_of(const std::string& path)
{
    int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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
