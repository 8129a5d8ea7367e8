// The two ways the data formats lay out their records in a file, read as a
// stream: flat files of fixed-size binary records, and text lines of a fixed
// width. Both read in blocks and hold nothing beyond the current block, and
// both number the records from 1 as they stand in the file, so every
// program gives the same record the same number and the same verdict.
#pragma once

#include "foundation/records.h"
#include "foundation/textio.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marvik::formats {

// Records per block read, for the binary and the text formats alike.
inline constexpr std::size_t blockRecords = 5000;

// A flat file of records of `size` bytes, read in blocks of `blockRecords`.
// A file that ends inside a record is refused once the whole records before
// it have been delivered ("Incomplete last record (5 of 14 bytes) in a.b93"),
// that record numbered as the next one.
class BinaryRecords {
public:
    BinaryRecords() = default;
    ~BinaryRecords();
    BinaryRecords(const BinaryRecords&) = delete;
    BinaryRecords& operator=(const BinaryRecords&) = delete;

    // Raises MyException "Cannot open file <path>" when it cannot be opened.
    void open(const std::string& path, std::size_t size);
    void close();
    bool is_open() const { return file_ != nullptr; }

    // The next record's bytes; nullptr at the end of the file.
    const unsigned char* next()
    {
        if (pos_ >= have_ && !fill()) return nullptr;
        const unsigned char* p = block_.data() + pos_;
        pos_ += size_;
        done_ += size_;
        ++record_;
        return p;
    }

    // Block at a time: the whole records left in the read block (the next
    // block is read when none is left), empty at the end of the file. Not
    // yet taken: `take(n)` takes the first n, as n calls of next() would.
    std::span<const unsigned char> ahead()
    {
        if (pos_ >= have_ && !fill()) return {};
        return {block_.data() + pos_, have_ - pos_};
    }
    void take(std::size_t records)
    {
        pos_ += records * size_;
        done_ += records * size_;
        record_ += static_cast<std::int32_t>(records);
    }

    std::int32_t record_number() const { return record_; }
    std::uint64_t position() const { return done_; }
    std::uint64_t size() const { return total_; }

private:
    bool fill();
    [[noreturn]] void refuse_partial();

    std::string path_;
    std::FILE* file_ = nullptr;
    std::size_t size_ = 0;
    std::vector<unsigned char> block_;
    std::size_t pos_ = 0, have_ = 0, partial_ = 0;
    std::uint64_t done_ = 0, total_ = 0;
    std::int32_t record_ = 0;
};

// What a text record stream refuses a record for: its place after an empty
// line or (FixedLines) its length. Callers that name the record in front of
// the reason tell these from the refusals that carry their own words (a line
// beyond the reader's limit, a record of the wrong kind, a read error).
class LineRefused : public MyException {
public:
    using MyException::MyException;
};

// Whether every character is a blank, a TAB or another control character.
inline bool is_blank(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

// The empty lines among the records of a text file, one rule for the text
// record streams of fixed-width lines and MGD77T/MAG88T (ASCII XYZ files
// take empty lines anywhere as separators, as the field's tools do): an empty or
// all-blank line is no record; one with a record after it makes that record
// refused ("empty line before this record"), numbered as that record, as a
// reader that stopped there would lose the records after it and one that
// went on would renumber them; empty lines at the end of the file are passed
// over, as no record follows them. The stream asks `pass_over` of every line
// that could be a record and calls `before_record` once it has numbered the
// record that follows.
class BlankLines {
public:
    void reset() { count_ = 0; }
    // True, and counted, when `line` is empty or all blank: no record.
    bool pass_over(std::string_view line)
    {
        if (!is_blank(line)) return false;
        ++count_;
        return true;
    }
    // Raises LineRefused when an empty line came before the record at hand.
    void before_record() const
    {
        if (count_ != 0) throw LineRefused("empty line before this record");
    }
    // Whether an empty line has been passed over.
    bool any() const { return count_ != 0; }

private:
    // 64 bits: no file holds enough empty lines to bring this back to 0.
    std::uint64_t count_ = 0;
};

// Text records of exactly `width` characters, one per line (CR LF, LF or
// CR). The verdicts:
// - empty lines as BlankLines rules;
// - a line shorter than `width` is refused ("record of 30 characters,
//   shorter than 37"), a line with text after column `width` too ("text
//   beyond column 37"); blanks after it are kept apart (padding()).
class FixedLines {
public:
    // Raises "Cannot open file <path>". With `longWhy` a line holding text
    // beyond `width` is refused as the line reader refuses an over-long line
    // ("Stop! Line 2 of a.a77 is longer than 120 characters, <longWhy>."),
    // having read no more of it than the record. `access` as LineReader's.
    void open(const std::string& path, std::size_t width, std::string longWhy = {},
              LineReader::Access access = LineReader::Access::Read);
    void close() { lines_.close(); }
    bool is_open() const { return lines_.is_open(); }

    // Records must begin with one of `chars`; any other is refused, before
    // its length is judged, with `message` + its record number.
    void require_first_char(std::string chars, std::string message)
    {
        firstChars_ = std::move(chars);
        kindMessage_ = std::move(message);
    }

    // The next line as the file holds it, not yet taken: lines that stand
    // before the records (header cards) are looked at here. Empty at the end.
    const std::string& look_ahead();
    // After look_ahead(): whether the file held no further line.
    bool ahead_is_end() const { return looked_ && aheadEnd_; }
    // Takes the next line as it is, judged by nothing and numbered as no
    // record; false at the end of the file.
    bool next_raw(std::string& line);

    // The next record of `width` characters; false at the end of the file.
    // Raises MyException with the reason; record_number() is then the
    // refused record's.
    bool next();
    const std::string& line() const { return line_; }
    std::string& line() { return line_; }
    // The blanks the current line held after its `width` characters, apart
    // from line(): a writer giving the line back as it stood adds them.
    const std::string& padding() const { return padding_; }
    // How the current line ended in the file.
    LineEnd line_end() const { return end_; }

    // The next line's `width` characters when the read buffer holds them
    // followed by CR LF or LF and no empty line came before them; empty
    // otherwise. Not yet taken: a caller that finds them a record (no CR or
    // LF among them, not all blank) takes them with `take`, which does what
    // next() would have done with that line; otherwise next() reads the line
    // the general way and gives the verdict.
    std::string_view peek() const
    {
        if (blanks_.any() || looked_) return {};
        const std::string_view v = lines_.ahead();
        if (v.size() > width_ && v[width_] == '\n') return v.substr(0, width_);
        if (v.size() > width_ + 1 && v[width_] == '\r' && v[width_ + 1] == '\n') return v.substr(0, width_);
        return {};
    }
    void take(std::string_view record)
    {
        line_.assign(record);
        padding_.clear();
        lines_.take_line(width_ + (record.data()[width_] == '\r' ? 2 : 1));
        end_ = lines_.line_end();
        ++record_;
    }

    // Block at a time: the bytes ahead in the read buffer for a reader that
    // finds whole records there itself (`width` characters, then CR LF or
    // LF, none of them blank), empty when an empty line came before them.
    // `take(bytes, records)` takes the first `bytes` of them, `records`
    // such lines, as as many calls of next() would (line() not set).
    std::string_view ahead() const { return blanks_.any() ? std::string_view() : lines_.ahead(); }
    void take(std::size_t bytes, std::size_t records)
    {
        lines_.take_lines(bytes, records);
        end_ = lines_.line_end();
        record_ += static_cast<std::int32_t>(records);
    }

    std::int32_t record_number() const { return record_; }
    std::uint64_t position() const { return lines_.position(); }
    std::uint64_t size() const { return lines_.size(); }

private:
    bool next_line(std::string& line);
    bool read_line(std::string& line);

    std::string path_;
    LineReader lines_;
    std::string line_;
    std::string padding_;
    std::size_t width_ = 0;
    BlankLines blanks_;
    std::int32_t record_ = 0;
    std::string firstChars_, kindMessage_;
    std::string ahead_;  // the line look_ahead() read
    bool looked_ = false, aheadEnd_ = false;
    LineEnd end_ = LineEnd::None, aheadLineEnd_ = LineEnd::None;
};

}  // namespace marvik::formats
