#include "foundation/textio.h"

#include "foundation/temp_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace marvik {

LineReader::~LineReader() { close(); }

bool LineReader::open(const std::string& path)
{
    close();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    std::error_code ec;
    auto sz = std::filesystem::file_size(path, ec);
    size_ = ec ? 0 : sz;
    buf_.resize(1 << 16);
    pos_ = len_ = 0;
    consumed_ = 0;
    failed_ = false;
    return true;
}

void LineReader::close()
{
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool LineReader::next(std::string& line)
{
    line.clear();
    bool any = false;
    while (true) {
        if (pos_ == len_) {
            if (!file_) return any;
            len_ = std::fread(buf_.data(), 1, buf_.size(), file_);
            pos_ = 0;
            if (len_ == 0) {
                if (std::ferror(file_)) failed_ = true;
                return any;
            }
        }
        any = true;
        // Copy the run up to the next line end in one piece.
        const char* start = buf_.data() + pos_;
        std::size_t avail = len_ - pos_;
        // The first LF, then any CR before it: two vector scans instead of a
        // byte loop, since every reader of the suite's large files comes here.
        const void* lf = std::memchr(start, '\n', avail);
        std::size_t n = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : avail;
        if (const void* cr = std::memchr(start, '\r', n)) n = static_cast<std::size_t>(static_cast<const char*>(cr) - start);
        line.append(start, n);
        pos_ += n;
        consumed_ += n;
        if (pos_ == len_) continue;
        char end = buf_[pos_++];
        ++consumed_;
        if (end == '\r') {
            // CR LF, or a lone CR: look at the next byte, reading on if needed.
            if (pos_ == len_ && file_) {
                len_ = std::fread(buf_.data(), 1, buf_.size(), file_);
                pos_ = 0;
            }
            if (pos_ < len_ && buf_[pos_] == '\n') {
                ++pos_;
                ++consumed_;
            }
        }
        return true;
    }
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t i = 0, n = text.size();
    while (i < n) {
        std::size_t j = i;
        while (j < n && text[j] != '\r' && text[j] != '\n') ++j;
        out.emplace_back(text, i, j - i);
        if (j < n && text[j] == '\r' && j + 1 < n && text[j + 1] == '\n') j += 2;
        else if (j < n) j += 1;
        i = j;
    }
    return out;
}

bool read_file(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool write_file_replacing(const std::string& path, const std::string& data, std::string* error)
{
    std::string why;
    TempOutput out;
    // Made as a file opened for writing is, with the umask's permissions.
    bool ok = out.create(path, why, 0666);
    if (!ok) why = "Cannot create " + path + ": " + std::strerror(errno ? errno : EIO);
    if (ok) {
        try {
            out.write(data);
            out.finish();
            ok = out.commit(true, why);
        } catch (const std::exception& e) {
            why = e.what();
            ok = false;
        }
    }
    if (!ok && error) *error = why;
    return ok;
}

std::string join_crlf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

}  // namespace marvik
