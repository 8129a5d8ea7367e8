// MGD77 data files as streams of records: recognising a file, reading it
// record by record (with the header cards some files carry at the top), and
// the record's measured values. Every program that reads MGD77 data goes
// through here, so a file gets the same verdict and its records the same
// numbers everywhere.
#pragma once

#include "formats/mgd77/mgd77.h"
#include "formats/common/record_stream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace marvik::mgd77 {

// The older ".m77" name beside ".a77": the sounding plotter opens it as
// MGD77, the layer maker names only ".a77" in its refusal and takes no other.
enum class M77Name { Taken, Refused };

// By extension, as the open dialogs do: ".a77", or ".m77" when `m77` takes
// it (any case).
bool recognise(std::string_view path, M77Name m77 = M77Name::Taken);

// Whether a file's first line (no line end) opens an MGD77 data file: a
// record of 120 characters ("5", or "3" of the old format, in column 1) or
// the first of the header cards some files carry at the top. Empty when it
// does; otherwise the reason (a fetched file is judged by it before it is
// kept).
std::string first_line_refusal(std::string_view line);

// Which records a reader takes.
enum class RecordTypes {
    // Any record after the first: the save of a corrected file mends a
    // record type other than "5". The first line is the program's to judge
    // (classify_first_line) before the first record is read.
    Any,
    // Only data records ("5" current, "3" old format); any other line is
    // refused before its length is judged ("MGD77 Read: Bad Data Record at 2").
    DataOnly,
};

// Reads an MGD77 file in blocks, one 120-character record at a time. The
// verdicts are formats::FixedLines's (an empty line before a record, a
// record shorter than 120 characters, both refused as formats::LineRefused;
// empty lines at the end passed over) and a line with text after column 120
// is refused as over-long ("Stop! Line 2 of a.a77 is longer than 120
// characters, the length of an MGD77 record."). Records are numbered from 1;
// after a refusal record_number() is the refused record's.
class Reader {
public:
    // Raises MyException "Cannot open file <path>: <reason>".
    void open(const std::string& path, RecordTypes types);
    void close() { lines_.close(); }
    bool is_open() const { return lines_.is_open(); }

    // The first line as the file holds it, not yet taken (empty for an empty
    // file): header cards begin with "1" or "4".
    const std::string& first_line() { return lines_.look_ahead(); }
    // Whether the file holds a first line at all (an empty file does not).
    bool has_first_line()
    {
        lines_.look_ahead();
        return !lines_.ahead_is_end();
    }
    // Takes the 24 header cards at the top and returns them as 1968
    // characters (each card blank-padded to 80, then CR LF). Raises when
    // the file ends inside them or a card is longer than 80 characters.
    std::string take_cards();
    // Passes over `n` lines at the top (header cards written as lines of
    // 120 characters).
    void skip_lines(int n);

    // The header at the top of a file that begins with one (its first line
    // a header card): 24 cards of 80 characters are taken and returned as
    // take_cards() returns them; 16 lines of 120 characters (an older form
    // the suite does not convert) are passed over. Either way the records
    // after them are read next. A file that begins otherwise gives None and
    // nothing is taken.
    enum class TopHeader { None, Cards, Lines120 };
    TopHeader take_top_header(std::string& cards);

    // The next record; false at the end of the file.
    bool next() { return lines_.next(); }
    const std::string& record() const { return lines_.line(); }
    std::string& record() { return lines_.line(); }
    // The blanks the record's line held after column 120.
    const std::string& padding() const { return lines_.padding(); }
    // How the current record's line ended in the file.
    LineEnd line_end() const { return lines_.line_end(); }

    std::int32_t record_number() const { return lines_.record_number(); }
    // The line of the file the current record stands on (from 1): its
    // number after the header lines taken at the top.
    std::int32_t line_number() const { return lines_.record_number() + headerLines_; }
    std::uint64_t position() const { return lines_.position(); }
    std::uint64_t size() const { return lines_.size(); }

private:
    std::string path_;
    formats::FixedLines lines_;
    std::int32_t headerLines_ = 0;
};

}  // namespace marvik::mgd77
