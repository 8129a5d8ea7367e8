/*
 * Delivers records one at a time from binary files of fixed-size records and from text files of
 * fixed-width lines. BinaryRecords refills its block through fill(), which holds back an
 * incomplete tail until the whole records before it are used up. FixedLines takes its lines
 * through read_line, which first gives out a line that look_ahead has already read; next() judges
 * them, next_raw() does not. Both raise the record number before refusing a record, so
 * record_number() names the refused one.
 */
#include "formats/common/record_stream.h"

#include "foundation/staged_files.h"
#include "foundation/system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace marvik::formats {

BinaryRecords::~BinaryRecords() { close(); }

// `size` must not be 0, as the block is sized by dividing by it.
void BinaryRecords::open(const std::string& path, std::size_t size)
{
    close();
    path_ = path;
    size_ = size;
    pos_ = have_ = partial_ = 0;
    done_ = total_ = 0;
    record_ = 0;
    file_ = open_input_file(path);
    if (!file_) throw MyException("Cannot open file " + path + ": " + std::strerror(errno));
    // If the end cannot be found, total_ stays 0 and the block holds a single record.
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        const long end = std::ftell(file_);
        total_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    }
    std::fseek(file_, 0, SEEK_SET);
    // No larger than the file needs: small files are opened by the thousand.
    block_.resize(size * static_cast<std::size_t>(std::clamp<std::uint64_t>(total_ / size + 1, 1, blockRecords)));
}

void BinaryRecords::close()
{
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool BinaryRecords::fill()
{
    if (!file_) return false;
    // The whole records of the last block have been delivered by now, so its incomplete tail is
    // due.
    if (partial_) refuse_partial();
    // A short read is not yet the end: read on until the block is full or
    // the file is, so a block always holds whole records.
    std::size_t got = 0;
    while (got < block_.size()) {
        const std::size_t n = std::fread(block_.data() + got, 1, block_.size() - got, file_);
        if (n == 0) break;
        got += n;
    }
    if (got < block_.size() && std::ferror(file_))
        throw MyException("Read error in " + path_ + ": " + std::strerror(errno ? errno : EIO));
    // The block is a multiple of the record size, so a remainder means the file ended: 33 bytes of
    // 14-byte records give 2 whole records and 5 bytes over.
    partial_ = got % size_;
    have_ = got - partial_;
    pos_ = 0;
    if (have_ > 0) return true;
    // No whole record stands before the tail in this block, so it is refused at once.
    if (partial_) refuse_partial();
    return false;
}

void BinaryRecords::refuse_partial()
{
    ++record_;
    throw MyException("Incomplete last record (" + std::to_string(partial_) + " of " + std::to_string(size_) +
                      " bytes) in " + extract_name(path_));
}

// A line refused as over-long holds text beyond the record, so it is no
// empty line: it is the next record, and the refusal names it.
bool FixedLines::next_line(std::string& line)
{
    try {
        return lines_.next(line);
    } catch (const MyException&) {
        ++record_;
        throw;
    }
}

bool FixedLines::read_line(std::string& line)
{
    if (!looked_) {
        const bool got = next_line(line);
        end_ = lines_.line_end();
        return got;
    }
    looked_ = false;
    if (aheadEnd_) return false;
    line.swap(ahead_);
    // The line end was saved with the line, so line_end() describes the line being taken.
    end_ = aheadLineEnd_;
    return true;
}

const std::string& FixedLines::look_ahead()
{
    // Repeated calls return the same line until read_line takes it.
    if (!looked_) {
        looked_ = true;
        aheadEnd_ = !next_line(ahead_);
        aheadLineEnd_ = lines_.line_end();
        if (aheadEnd_) ahead_.clear();
    }
    return ahead_;
}

// Leaves the record number and the count of empty lines alone, so empty lines among header cards
// do not refuse the first record.
bool FixedLines::next_raw(std::string& line)
{
    if (read_line(line)) return true;
    if (lines_.failed()) throw MyException("Read error in " + path_ + ": " + std::strerror(errno ? errno : EIO));
    return false;
}

bool FixedLines::next()
{
    while (read_line(line_)) {
        if (blanks_.pass_over(line_)) continue;
        ++record_;
        blanks_.before_record();
        // line_[0] exists, because empty lines were passed over above.
        if (!firstChars_.empty() && firstChars_.find(line_[0]) == std::string::npos)
            throw MyException(kindMessage_ + std::to_string(record_));
        if (line_.size() < width_)
            throw LineRefused("record of " + std::to_string(line_.size()) + " characters, shorter than " +
                              std::to_string(width_));
        padding_.clear();
        // With width 37, a line of 40 characters ending in 3 blanks is cut to 37 and the 3 blanks
        // go to padding_.
        if (line_.size() > width_) {
            if (!is_blank(std::string_view(line_).substr(width_)))
                throw LineRefused("text beyond column " + std::to_string(width_));
            padding_.assign(line_, width_);
            line_.resize(width_);
        }
        return true;
    }
    if (lines_.failed()) throw MyException("Read error in " + path_ + ": " + std::strerror(errno ? errno : EIO));
    return false;
}

// Clears the first-character rule, so require_first_char must be called after open().
void FixedLines::open(const std::string& path, std::size_t width, std::string longWhy, LineReader::Access access)
{
    close();
    path_ = path;
    width_ = width;
    blanks_.reset();
    record_ = 0;
    firstChars_.clear();
    kindMessage_.clear();
    looked_ = aheadEnd_ = false;
    end_ = aheadLineEnd_ = LineEnd::None;
    ahead_.clear();
    if (!lines_.open(path, access)) throw MyException("Cannot open file " + path + ": " + std::strerror(errno));
    if (!longWhy.empty()) lines_.set_record_length(width, std::move(longWhy));
}

}  // namespace marvik::formats
