// HYD93 files as streams of records: recognising a file, reading it record
// by record, and the bytes of one record as the file holds it. Every program
// that reads or writes HYD93 goes through here, so a file gets the same
// verdict and its records the same numbers everywhere.
#pragma once

#include "formats/hyd93/hyd93.h"
#include "formats/common/record_stream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace marvik::hyd93 {

enum class Form { Ascii, Binary };

// By extension, as the open dialogs do: ".a93" ASCII, ".b93" binary (any
// case). False for any other name.
bool recognise(std::string_view path, Form& form);

// Reads a HYD93 file in blocks, one record at a time. ASCII records are
// lines of exactly 37 characters (see formats::FixedLines for empty lines,
// short lines and text past column 37); a field that is not an integer is
// refused naming the text ("'12x4567' is not a valid integer value"). Binary
// records are 14 bytes; a file ending inside one is refused. Records are
// numbered from 1; after a refusal record_number() is the refused record's.
class Reader {
public:
    Reader() = default;
    Reader(const std::string& path, Form form) { open(path, form); }

    // Raises MyException "Cannot open file <path>: <reason>".
    void open(const std::string& path, Form form);
    void close();
    bool is_open() const { return form_ == Form::Ascii ? text_.is_open() : bin_.is_open(); }

    // The next record; false at the end of the file. Raises MyException
    // with the reason for a record that cannot be read.
    // Inline: the binary passes read millions of records.
    bool next(Record& r)
    {
        if (form_ == Form::Ascii) return next_ascii(r);
        const unsigned char* p = bin_.next();
        if (!p) return false;
        decode_binary(p, r);
        return true;
    }

    // Block at a time, for the passes over whole files: hands the next
    // records to `each(const Sounding&, std::int32_t number)` in file order
    // and returns how many, 0 at the end of the file. A block holds the
    // records that stand whole in the read block, up to blockRecords; a
    // record in any other form (see decode_fixed) comes alone and is judged
    // as next() judges it. Raises as next() does; when `each` raises,
    // record_number() is the number of the record it was handed and the
    // reading ends there.
    template <typename Each>
    std::size_t next_block(Each&& each);

    // The 37 characters of the current ASCII record, and the blanks the line
    // held after column 37.
    const std::string& line() const { return text_.line(); }
    std::string& line() { return text_.line(); }
    const std::string& padding() const { return text_.padding(); }
    // How the current ASCII record's line ended in the file.
    LineEnd line_end() const { return text_.line_end(); }

    Form form() const { return form_; }
    std::int32_t record_number() const { return form_ == Form::Ascii ? text_.record_number() : bin_.record_number(); }
    std::uint64_t position() const { return form_ == Form::Ascii ? text_.position() : bin_.position(); }
    std::uint64_t size() const { return form_ == Form::Ascii ? text_.size() : bin_.size(); }

private:
    bool next_ascii(Record& r);

    Form form_ = Form::Ascii;
    formats::FixedLines text_;
    formats::BinaryRecords bin_;
    Record rec_;
    std::string error_;
};

template <typename Each>
std::size_t Reader::next_block(Each&& each)
{
    // The records handed on are taken at the end of the block, and also
    // when `each` raises, its record counted in: the record numbers stay
    // those of next(). The counts stay in registers meanwhile.
    Sounding s;
    if (form_ == Form::Binary) {
        const std::span<const unsigned char> block = bin_.ahead();
        const std::int32_t n = static_cast<std::int32_t>(block.size() / binaryLength);
        const std::int32_t first = bin_.record_number();
        std::int32_t number = first;
        try {
            for (const unsigned char* p = block.data(); number - first < n; p += binaryLength) {
                decode_binary(p, s);
                each(static_cast<const Sounding&>(s), ++number);
            }
        } catch (...) {
            bin_.take(static_cast<std::size_t>(number - first));
            throw;
        }
        bin_.take(static_cast<std::size_t>(n));
        return static_cast<std::size_t>(n);
    }
    const std::string_view ahead = text_.ahead();
    const char* const start = ahead.data();
    const char* const end = start + ahead.size();
    const char* p = start;
    const std::int32_t first = text_.record_number();
    std::int32_t number = first;
    try {
        // 37 characters, then LF or CR LF, standing whole in the buffer.
        while (end - p > static_cast<std::ptrdiff_t>(asciiLength) &&
               number - first < static_cast<std::int32_t>(formats::blockRecords)) {
            std::size_t length;
            if (p[asciiLength] == '\n') length = asciiLength + 1;
            else if (p[asciiLength] == '\r' && end - p > static_cast<std::ptrdiff_t>(asciiLength + 1) &&
                     p[asciiLength + 1] == '\n')
                length = asciiLength + 2;
            else
                break;
            // A mapped file's next bytes, fetched from memory while these
            // are decoded (the processor's own look-ahead stops at each page).
            __builtin_prefetch(p + LineReader::window);
            if (!decode_fixed(p, s)) break;
            p += length;
            each(static_cast<const Sounding&>(s), ++number);
        }
    } catch (...) {
        text_.take(static_cast<std::size_t>(p - start), static_cast<std::size_t>(number - first));
        throw;
    }
    const std::size_t count = static_cast<std::size_t>(number - first);
    text_.take(static_cast<std::size_t>(p - start), count);
    if (count > 0) return count;
    // A record in another form, or one across the end of the read buffer.
    if (!text_.next()) return 0;
    const std::string& line = text_.line();
    if (!decode_ascii(line, rec_, error_)) throw MyException(error_);
    s.lat = rec_.lat;
    s.lon = rec_.lon;
    s.lonWrapped = rec_.lonWrapped;
    s.depth = rec_.depth;
    s.type_ccode = rec_.type_ccode;
    s.text = line.data();
    each(static_cast<const Sounding&>(s), text_.record_number());
    return 1;
}

// Appends one record to `bytes` as the file holds it: 37 characters and
// CR LF, or 14 bytes. Raises MyException when a value does not fit.
void append_record(std::string& bytes, const Record& r, Form form);

}  // namespace marvik::hyd93
