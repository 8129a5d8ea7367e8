#include "foundation/temp_output.h"

#include "foundation/records.h"
#include "foundation/system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace marvik {

namespace {

std::string reason(int err) { return std::strerror(err ? err : EIO); }

std::string folder_of(const std::string& path)
{
    std::string d = extract_dir(path);
    return d.empty() ? std::string("./") : d;
}

}  // namespace

// renameat2 with RENAME_NOREPLACE where the file system has it; otherwise a
// hard link (which fails on an existing name) followed by removing the old
// name.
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
    bool ok = replace ? std::rename(temp_.c_str(), final_.c_str()) == 0 : rename_no_replace(temp_, final_, err);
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

void sync_folder_of(const std::string& path)
{
    int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace marvik
