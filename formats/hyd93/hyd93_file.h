// HYD93 files as streams of records: recognising a file, reading it record
// by record, and the bytes of one record as the file holds it. Every program
// that reads or writes HYD93 goes through here, so a file gets the same
// verdict and its records the same numbers everywhere.
#pragma once

#include "formats/hyd93/hyd93.h"
#include "formats/record_stream.h"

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

    // The 37 characters of the current ASCII record (blanks after column 37
    // dropped).
    const std::string& line() const { return text_.line(); }
    std::string& line() { return text_.line(); }

    Form form() const { return form_; }
    std::int32_t record_number() const
    {
        return form_ == Form::Ascii ? text_.record_number() : bin_.record_number();
    }
    std::uint64_t position() const { return form_ == Form::Ascii ? text_.position() : bin_.position(); }
    std::uint64_t size() const { return form_ == Form::Ascii ? text_.size() : bin_.size(); }

private:
    bool next_ascii(Record& r);

    Form form_ = Form::Ascii;
    formats::FixedLines text_;
    formats::BinaryRecords bin_;
    std::string error_;
};

// Appends one record to `bytes` as the file holds it: 37 characters and
// CR LF, or 14 bytes. Raises MyException when a value does not fit.
void append_record(std::string& bytes, const Record& r, Form form);

}  // namespace marvik::hyd93
