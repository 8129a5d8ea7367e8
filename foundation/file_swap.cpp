#include "foundation/file_swap.h"

#include "foundation/records.h"
#include "foundation/strings.h"
#include "foundation/system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace marvik {

namespace {

std::string reason(int err) { return std::strerror(err ? err : EIO); }

}  // namespace

bool file_exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool same_file(const std::string& a, const std::string& b)
{
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

// The name as the system resolves it: absolute, without "." and "..", with
// the folders and links that exist followed.
std::string resolved_name(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) return path;
    std::filesystem::path r = std::filesystem::weakly_canonical(p, ec);
    return (ec ? p.lexically_normal() : r).string();
}

}  // namespace

bool output_is_input(const std::string& output, const std::string& input)
{
    if (output.empty() || input.empty()) return false;
    // The files decide, not the letters: on a case-blind disk IN.m77t and
    // in.m77t are one file (one inode), here they are two. Another spelling
    // ("./", "..", a linked folder) and a symbolic or hard link reach the
    // input's inode.
    if (same_file(output, input)) return true;
    // Names of files that do not exist (yet) are compared as the system
    // resolves them.
    return resolved_name(output) == resolved_name(input);
}

bool output_is_one_of(const std::string& output, const std::vector<std::string>& inputs)
{
    for (const std::string& in : inputs)
        if (output_is_input(output, in)) return true;
    return false;
}

std::string first_free_backup(const std::string& path, int first, const std::vector<std::string>& companionExts)
{
    const std::string base = path_stem(path);
    const std::string ext = path.substr(base.size());
    for (int n = first;; ++n) {
        const std::string stem = base + "_" + std::to_string(n);
        bool taken = file_exists(stem + ext);
        for (std::size_t i = 0; !taken && i < companionExts.size(); ++i) {
            const std::string& c = companionExts[i];
            taken = file_exists(stem + c) || file_exists(stem + lower_ascii(c)) || file_exists(stem + upper_ascii(c));
        }
        if (!taken) return stem + ext;
    }
}

bool copy_to_temp(const std::string& from, const std::string& to, TempOutput& out, std::string& why)
{
    std::FILE* in = open_input_file(from);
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
        why = message_of(e);
        return false;
    }
    return true;
}

std::FILE* open_for_append(const std::string& path, std::string& why)
{
    // Without O_NONBLOCK the open of a named pipe waits for a reader; with
    // it, it fails at once when there is none.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        why = errno == ENXIO ? std::string("not a regular file") : std::string(std::strerror(errno));
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "ab");
    if (!f) {
        why = std::strerror(errno);
        ::close(fd);
    }
    return f;
}

ChangeLog::~ChangeLog() { close(); }

bool ChangeLog::open(const std::string& path, std::string& why)
{
    close();
    path_ = path;
    std::string reasonText;
    file_ = open_for_append(path, reasonText);
    if (!file_) why = "Cannot open the change log " + path + ": " + reasonText;
    return file_ != nullptr;
}

bool ChangeLog::open_held(const std::string& path, std::string& why)
{
    close();
    path_ = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) {
        if (!open(path, why)) return false;
    } else {
        // Made at release(); the folder must take it.
        std::string folder = extract_dir(path);
        if (folder.empty()) folder = ".";
        if (::access(folder.c_str(), W_OK | X_OK) != 0) {
            why = "Cannot open the change log " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    held_ = true;
    return true;
}

void ChangeLog::release()
{
    if (!held_) return;
    held_ = false;
    std::string text;
    text.swap(waiting_);
    if (!file_) {
        std::string reasonText;
        file_ = open_for_append(path_, reasonText);
        if (!file_) throw MyException("Cannot open the change log " + path_ + ": " + reasonText);
    }
    write(text);
}

void ChangeLog::write(const std::string& text)
{
    if (held_) {
        waiting_ += text;
        return;
    }
    if (!file_) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
        throw MyException("Write error on " + path_ + ": " + std::strerror(errno ? errno : EIO));
}

void ChangeLog::line(const std::string& text) { write(text + "\r\n"); }

bool ChangeLog::close()
{
    // What still waits belongs to a save that did not take place.
    held_ = false;
    waiting_.clear();
    if (!file_) return true;
    bool ok = std::fflush(file_) == 0;
    ok = ::fsync(::fileno(file_)) == 0 && ok;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    return ok;
}

}  // namespace marvik
