#include "foundation/textio.h"

#include "foundation/mapped_input.h"
#include "foundation/temp_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace marvik {

MyException line_too_long(const std::string& path, std::uint64_t lineNumber, std::size_t limit, const std::string& why)
{
    return MyException("Stop! Line " + std::to_string(lineNumber) + " of " + path + " is longer than " +
                       std::to_string(limit) + " characters" +
                       (why.empty() ? std::string(": the file is damaged or is not a text file.") : ", " + why + "."));
}

std::string_view line_end_text(LineEnd end)
{
    switch (end) {
    case LineEnd::LF: return "\n";
    case LineEnd::CRLF: return "\r\n";
    case LineEnd::CR: return "\r";
    case LineEnd::None: break;
    }
    return {};
}

LineReader::LineReader() = default;
LineReader::~LineReader() { close(); }

void LineReader::set_limit(std::size_t limit, std::string why)
{
    limit_ = limit;
    recordLength_ = 0;
    why_ = std::move(why);
}

void LineReader::set_record_length(std::size_t length, std::string why)
{
    limit_ = defaultLineLimit;
    recordLength_ = length;
    why_ = std::move(why);
}

void LineReader::set_row_limit(std::int64_t cells)
{
    // Beyond a quarter of a gigabyte a row is no grid anyone can make.
    constexpr std::int64_t most = std::int64_t(1) << 28;
    const std::int64_t n = std::clamp<std::int64_t>(cells, 0, most / 64);
    set_limit(defaultLineLimit + static_cast<std::size_t>(n) * 64,
              "the most a line of " + std::to_string(cells) + " cells can take");
}

bool LineReader::open(const std::string& path, Access access)
{
    close();
    if (access == Access::Map) map_ = MappedInput::open(path);
    if (map_) {
        size_ = map_->size();
    } else {
        // The size of what was opened (which may be a file held in memory, or
        // a watched file read through the watch's stream).
        file_ = open_input_file(path, &size_);
        if (!file_) return false;
        // No larger than the file needs: small files are opened by the thousand.
        buf_.resize(static_cast<std::size_t>(std::clamp<std::uint64_t>(size_ + 1, 4096, window)));
    }
    pos_ = len_ = 0;
    consumed_ = 0;
    lineNo_ = 0;
    limit_ = defaultLineLimit;
    recordLength_ = 0;
    why_.clear();
    path_ = path;
    failed_ = false;
    bom_ = false;
    // A UTF-8 byte-order mark at the start (as editors and spreadsheets on
    // other systems write one) is no text of the first line: it is passed
    // over, so the line reads as the same line without it.
    if (fill() == 0 && read_failed()) failed_ = true;
    if (len_ >= 3 && std::memcmp(data_, "\xEF\xBB\xBF", 3) == 0) {
        pos_ = 3;
        consumed_ = 3;
        bom_ = true;
    }
    end_ = LineEnd::None;
    return true;
}

bool LineReader::seek(std::uint64_t offset)
{
    if (!is_open() || offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
    // Within the bytes in the buffer: no read at all.
    const std::uint64_t bufferStart = consumed_ - pos_;
    if (offset >= bufferStart && offset <= bufferStart + len_) {
        pos_ = static_cast<std::size_t>(offset - bufferStart);
        consumed_ = offset;
        return true;
    }
    if (map_ ? !map_->seek(offset) : ::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    pos_ = len_ = 0;
    consumed_ = offset;
    failed_ = false;
    return true;
}

void LineReader::close()
{
    if (file_) std::fclose(file_);
    file_ = nullptr;
    map_.reset();
    data_ = nullptr;
    pos_ = len_ = 0;
}

std::size_t LineReader::fill()
{
    pos_ = 0;
    if (map_) {
        len_ = map_->next(data_, window);
        if (len_ == 0 && map_->failed()) errno = EIO;
        return len_;
    }
    data_ = buf_.data();
    len_ = std::fread(buf_.data(), 1, buf_.size(), file_);
    return len_;
}

bool LineReader::read_failed() const { return map_ ? map_->failed() : std::ferror(file_) != 0; }

bool LineReader::next(std::string& line)
{
    const bool got = next_line(line);
    // A mapped file that lost bytes while they were taken (it was made
    // shorter) read zeros there: no line of the file, a read error.
    if (map_ && map_->failed()) {
        failed_ = true;
        errno = EIO;
        return false;
    }
    return got;
}

bool LineReader::next_line(std::string& line)
{
    line.clear();
    end_ = LineEnd::None;
    bool any = false;
    while (true) {
        if (pos_ == len_) {
            if (!is_open()) return any;
            if (fill() == 0) {
                if (read_failed()) failed_ = true;
                if (any) ++lineNo_;
                return any;
            }
        }
        any = true;
        // Copy the run up to the next line end in one piece.
        const char* start = data_ + pos_;
        std::size_t avail = len_ - pos_;
        // The first LF, then any CR before it: two vector scans instead of a
        // byte loop, since every reader of the suite's large files comes here.
        const void* lf = std::memchr(start, '\n', avail);
        std::size_t n = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : avail;
        if (const void* cr = std::memchr(start, '\r', n))
            n = static_cast<std::size_t>(static_cast<const char*>(cr) - start);
        if (recordLength_ && line.size() + n > recordLength_) {
            const std::size_t from = line.size() < recordLength_ ? recordLength_ - line.size() : 0;
            for (std::size_t i = from; i < n; ++i)
                if (start[i] != ' ' && start[i] != '\t') throw line_too_long(path_, lineNo_ + 1, recordLength_, why_);
        }
        if (n > limit_ - line.size())
            throw line_too_long(path_, lineNo_ + 1, limit_, recordLength_ ? std::string() : why_);
        line.append(start, n);
        pos_ += n;
        consumed_ += n;
        if (pos_ == len_) continue;
        char end = data_[pos_++];
        ++consumed_;
        ++lineNo_;
        end_ = LineEnd::LF;
        if (end == '\r') {
            // CR LF, or a lone CR: look at the next byte, reading on if needed.
            end_ = LineEnd::CR;
            if (pos_ == len_ && is_open()) fill();
            if (pos_ < len_ && data_[pos_] == '\n') {
                ++pos_;
                ++consumed_;
                end_ = LineEnd::CRLF;
            }
        }
        return true;
    }
}

bool KeptLineEnds::take_from(const std::string& path)
{
    LineReader lines;
    if (!lines.open(path)) return false;
    std::string line;
    LineEnd end = LineEnd::None;
    // A first line too long to be a line of text says nothing of the file's
    // line ends: the file is then written as a new one.
    try {
        if (lines.next(line)) end = lines.line_end();
    } catch (const MyException&) {
        end = LineEnd::None;
    }
    set_file_end(end);
    bom_ = lines.began_with_bom();
    return true;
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
        else if (j < n)
            j += 1;
        i = j;
    }
    return out;
}

bool read_file(const std::string& path, std::string& out, std::size_t most)
{
    std::FILE* in = open_input_file(path);
    if (!in) return false;
    out.clear();
    char buf[1 << 16];
    while (out.size() < most) {
        const std::size_t n = std::fread(buf, 1, std::min(sizeof buf, most - out.size()), in);
        if (n == 0) break;
        out.append(buf, n);
    }
    const bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}

bool read_lines(const std::string& path, std::vector<std::string>& out)
{
    out.clear();
    LineReader in;
    if (!in.open(path)) return false;
    std::string line;
    while (in.next(line)) out.push_back(line);
    return !in.failed();
}

bool write_file_replacing(const std::string& path, const std::string& data, std::string* error)
{
    return write_files_replacing({{path, data}}, error);
}

bool write_files_replacing(const std::vector<std::pair<std::string, std::string>>& files, std::string* error)
{
    std::string why;
    std::vector<std::unique_ptr<TempOutput>> outs;
    std::vector<TempOutput*> set;
    bool ok = true;
    try {
        for (const auto& [path, data] : files) {
            outs.push_back(std::make_unique<TempOutput>());
            TempOutput& out = *outs.back();
            // Made as a file opened for writing is, with the umask's
            // permissions.
            if (!out.create(path, why, 0666)) {
                why = "Cannot create " + path + ": " + std::strerror(errno ? errno : EIO);
                ok = false;
                break;
            }
            out.write(data);
            out.finish();
            set.push_back(&out);
        }
        if (ok) ok = TempOutput::commit_together(set, why);
    } catch (const std::exception& e) {
        why = message_of(e);
        ok = false;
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
