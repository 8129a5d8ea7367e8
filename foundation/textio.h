// Line-based reading and writing of the suite's 8-bit text files. Readers
// accept CR LF, LF, a lone CR and a last line without an ending; writers
// always end lines with CR LF.
//
// Every text reader of the suite reads through LineReader, which refuses a
// line longer than its limit as soon as it has read that much: a file
// without line ends (or no text file at all) costs a megabyte and a clear
// message, never the whole file in memory.
#pragma once

#include "foundation/records.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marvik {

class MappedInput;

// How a line of a text file ends: what a save that rewrites the file gives
// each line back (a file edited keeps its own line ends).
enum class LineEnd : std::uint8_t {
    None,  // the file's last line, without an end
    LF,
    CRLF,
    CR,
};
// The bytes of a line end ("" for None).
std::string_view line_end_text(LineEnd end);

// The longest line a text reader takes unless its format says less: far
// above any line a real file of the suite holds.
inline constexpr std::size_t defaultLineLimit = std::size_t(1) << 20;

// The refusal of line `lineNumber` (1-based) of `path` for being longer than
// `limit` characters; `why` says what sets the limit ("the length of an
// HYD93 record"), empty for the general limit.
MyException line_too_long(const std::string& path, std::uint64_t lineNumber, std::size_t limit,
                          const std::string& why = {});

// The UTF-8 byte-order mark some editors put at the start of a text file.
inline constexpr const char* utf8Bom = "\xEF\xBB\xBF";

class LineReader {
public:
    LineReader();
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // How the bytes come in: copied by read calls, or where the system
    // holds them (MappedInput), for the largest files, where the copy costs
    // as much as the reading; a file that cannot be mapped is read.
    enum class Access { Read, Map };
    // The most bytes at hand at once (ahead()). A mapped file's next bytes
    // follow them in memory.
    static constexpr std::size_t window = std::size_t(1) << 16;
    // False when the file cannot be opened. Lines are limited to
    // `defaultLineLimit` until `set_limit` says otherwise. A UTF-8
    // byte-order mark at the start of the file is passed over.
    bool open(const std::string& path, Access access = Access::Read);
    void close();
    bool is_open() const { return file_ != nullptr || map_ != nullptr; }
    // Lines longer than `limit` characters (the line end not counted) are
    // refused from the next line on; `why` as for `line_too_long`.
    void set_limit(std::size_t limit, std::string why = {});
    // Fixed-width records: a line is refused at its first character beyond
    // `length` that is not a blank (blank padding, up to the general limit,
    // is the caller's to take or refuse).
    void set_record_length(std::size_t length, std::string why);
    // The limit for lines that hold up to `cells` numbers (the cells of a
    // text grid, which may all stand on one line): room for 64 characters a
    // number above the general limit.
    void set_row_limit(std::int64_t cells);
    // The next line without its ending; false at the end of the file. Raises
    // `line_too_long` for a line over the limit, having read no more of it
    // than the limit and one buffer.
    bool next(std::string& line);
    // Lines returned so far: the number of the last one.
    std::uint64_t line_number() const { return lineNo_; }
    // How the last line taken (by next or take_line) ended.
    LineEnd line_end() const { return end_; }
    // The bytes after the last line taken, as far as the read buffer holds
    // them (possibly none). Readers of fixed-width lines look here for a
    // whole line and its ending and take it with `take_line`, instead of
    // searching for the line end and copying the line.
    std::string_view ahead() const { return {data_ + pos_, len_ - pos_}; }
    // Takes the first `n` bytes of `ahead()`, which are one whole line and
    // its line end, as next() would have taken them.
    void take_line(std::size_t n) { take_lines(n, 1); }
    // Takes the first `n` bytes of `ahead()`, which are `lines` whole lines
    // and their line ends.
    void take_lines(std::size_t n, std::uint64_t lines)
    {
        if (n)
            end_ = data_[pos_ + n - 1] == '\r'            ? LineEnd::CR
                   : n > 1 && data_[pos_ + n - 2] == '\r' ? LineEnd::CRLF
                                                          : LineEnd::LF;
        pos_ += n;
        consumed_ += n;
        lineNo_ += lines;
    }
    // Goes to byte `offset` of the file (a position() taken before a line
    // was read: the start of that line), to read on from there. Line numbers
    // count on from where they stood. False when the file cannot go there.
    bool seek(std::uint64_t offset);
    // Bytes consumed so far (for progress) and the file's size.
    std::uint64_t position() const { return consumed_; }
    std::uint64_t size() const { return size_; }
    bool failed() const { return failed_; }  // a read error (not the end of file)
    // Whether the file began with a UTF-8 byte-order mark (passed over).
    bool began_with_bom() const { return bom_; }

private:
    // The next bytes into data_ and len_, from the start; 0 at the end.
    std::size_t fill();
    bool read_failed() const;
    bool next_line(std::string& line);

    std::FILE* file_ = nullptr;
    std::unique_ptr<MappedInput> map_;
    std::vector<char> buf_;
    const char* data_ = nullptr;  // the bytes at hand: buf_'s, or the mapping's
    std::size_t pos_ = 0, len_ = 0;
    std::uint64_t consumed_ = 0, size_ = 0;
    std::uint64_t lineNo_ = 0;
    std::size_t limit_ = defaultLineLimit;
    std::size_t recordLength_ = 0;  // 0: no fixed width
    std::string why_;
    std::string path_;
    bool failed_ = false;
    bool bom_ = false;
    LineEnd end_ = LineEnd::None;
};

// The lines of a text file written anew by a save: every line the file
// held goes out with the end it had there, and a line the save makes (an
// added or rewritten record, a title line the file lacked) with the file's
// own end (`fileEnd`: that of its first line; CR LF, as every new file of
// the suite is written, for a file without one). A last line that had no
// end gets the file's end when a further line follows it. So an LF file
// stays LF in every line and a diff shows only the lines that changed.
// A byte-order mark the file began with goes out again before its first
// line, as the readers pass over it: the first line comes back as it was.
class KeptLineEnds {
public:
    explicit KeptLineEnds(LineEnd fileEnd = LineEnd::CRLF) { set_file_end(fileEnd); }
    void set_file_end(LineEnd fileEnd) { file_ = fileEnd == LineEnd::None ? LineEnd::CRLF : fileEnd; }
    LineEnd file_end() const { return file_; }
    // The line end of the file at `path` (that of its first line) and its
    // byte-order mark; false, changing nothing, when it cannot be opened.
    bool take_from(const std::string& path);

    // `line` with the end it had in the file.
    template <class Out>
    void kept(Out& out, std::string_view line, LineEnd end)
    {
        start(out);
        out.write(line);
        out.write(line_end_text(end));
        open_ = end == LineEnd::None;
    }
    // A line the writer made, with the file's end.
    template <class Out>
    void made(Out& out, std::string_view line)
    {
        kept(out, line, file_);
    }
    // A rewritten line that stood in the file with `end`: its own end, or
    // the file's where it had none (it may not stay the last line).
    template <class Out>
    void rewritten(Out& out, std::string_view line, LineEnd end)
    {
        kept(out, line, end == LineEnd::None ? file_ : end);
    }
    // Bytes without line structure (binary records): nothing to end.
    template <class Out>
    void start(Out& out)
    {
        if (bom_) out.write(std::string_view(utf8Bom));
        bom_ = false;
        if (open_) out.write(line_end_text(file_));
        open_ = false;
    }

private:
    LineEnd file_ = LineEnd::CRLF;
    bool bom_ = false;   // the file's mark, still to go out
    bool open_ = false;  // the last line went out without an end
};

// Splits a whole text into lines with the same rules as LineReader.
std::vector<std::string> split_lines(const std::string& text);

// Reads a whole file, or its first `most` bytes, into `out`; false when it
// cannot be read.
bool read_file(const std::string& path, std::string& out, std::size_t most = std::string::npos);

// The lines of a text file, read through LineReader with the general limit
// (raising `line_too_long`); false when the file cannot be opened or read.
bool read_lines(const std::string& path, std::vector<std::string>& out);

// Writes `data` to `path` completely before the old file goes: the bytes go
// to a temporary file beside it, which then replaces `path`. False (the old
// file untouched, no temporary left) on any failure, with the reason in
// `error` when given.
bool write_file_replacing(const std::string& path, const std::string& data, std::string* error = nullptr);
// The same for files written together, each (path, bytes): all of them
// replace what stood under their names, or none does.
bool write_files_replacing(const std::vector<std::pair<std::string, std::string>>& files, std::string* error = nullptr);

// Joins lines, each followed by CR LF.
std::string join_crlf(const std::vector<std::string>& lines);

}  // namespace marvik
