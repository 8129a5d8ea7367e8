// Line-based reading and writing of the suite's 8-bit text files. Readers
// accept CR LF, LF, a lone CR and a last line without an ending; writers
// always end lines with CR LF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace marvik {

class LineReader {
public:
    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool open(const std::string& path);  // false when the file cannot be opened
    void close();
    bool is_open() const { return file_ != nullptr; }
    // The next line without its ending; false at the end of the file.
    bool next(std::string& line);
    // Bytes consumed so far (for progress) and the file's size.
    std::uint64_t position() const { return consumed_; }
    std::uint64_t size() const { return size_; }
    bool failed() const { return failed_; }  // a read error (not the end of file)

private:
    std::FILE* file_ = nullptr;
    std::vector<char> buf_;
    std::size_t pos_ = 0, len_ = 0;
    std::uint64_t consumed_ = 0, size_ = 0;
    bool failed_ = false;
};

// Splits a whole text into lines with the same rules as LineReader.
std::vector<std::string> split_lines(const std::string& text);

// Reads a whole file into `out`; false when it cannot be read.
bool read_file(const std::string& path, std::string& out);

// Writes `data` to `path` completely before the old file goes: the bytes go
// to a temporary file beside it, which then replaces `path`. False (the old
// file untouched, no temporary left) on any failure, with the reason in
// `error` when given.
bool write_file_replacing(const std::string& path, const std::string& data, std::string* error = nullptr);

// Joins lines, each followed by CR LF.
std::string join_crlf(const std::vector<std::string>& lines);

}  // namespace marvik
