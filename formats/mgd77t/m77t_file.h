// MGD77T and MAG88T data files as streams of records: recognising a file,
// reading its data lines one at a time, and the verdicts every program gives
// the same lines. Every program that reads these files goes through here, so
// a file gets the same verdict and its records the same numbers everywhere.
#pragma once

#include "formats/mgd77t/m77t_records.h"
#include "formats/common/record_stream.h"
#include "foundation/textio.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marvik::mgd77t {

enum class Form { Mgd77t, Mag88t };

// By extension: ".m77t" MGD77T, ".m88t" MAG88T (any case). False for any
// other name.
bool recognise(std::string_view path, Form& form);
inline int column_count(Form form) { return form == Form::Mgd77t ? mgd77tColumnCount : mag88tColumnCount; }

// Where title lines (and a header's title line with the header record after
// it, as GMT writes a header at the top) are no records: only before the
// first record, or wherever they stand (files joined with their title lines).
enum class Titles { AtTop, Anywhere };

// The text of a data line after its last column's TAB (after the 26th TAB
// of an MGD77T line, the 25th of a MAG88T line), which the format says is
// not read: such a line is read for its columns. Empty when there is none
// or it is all blank.
std::string_view extra_fields(std::string_view line, int columns);
// A data line rebuilt from its columns, given back the text its original
// line held after its last column: the rebuilt line brought to all the
// columns, a TAB, then that text, so a save or copy that rewrites a line
// loses nothing of it. `rebuilt` as it is when the original held none.
std::string with_text_beyond(std::string rebuilt, std::string_view original, int columns);

// Whether a file's first line (no line end) opens a data file of `form`: a
// title line (a GMT header's title line among them) or a record of the
// format's fields, TAB-separated (text after the last column not read), with
// a survey id and a LAT and LON that are positions. Empty when it does;
// otherwise the reason. A fetched file is judged by it before it is kept:
// an error page a server sends as "200 OK" is no survey's data.
std::string first_line_refusal(std::string_view line, Form form);
// Whether a data line (no line end) is a record of `form`: TAB-separated
// fields with a survey id and a LAT and LON that are positions. Empty when
// it is; otherwise what it lacks ("no survey id", "no LAT and LON", "a
// position out of range", "no TAB-separated fields"). A fetched or copied
// file is judged line by line by it before it is kept.
std::string record_refusal(std::string_view line, Form form);

// Reads a data file in blocks, one data line at a time. The verdicts:
// - title lines and a header at the top (or anywhere, with
//   Titles::Anywhere) are passed over without becoming records;
// - empty and all-blank lines as formats::BlankLines rules ("empty line
//   before this record");
// - a line with text after its last column's TAB is read for its columns;
//   the text is not read (the format says so; GMT reads such files too), and
//   the reader counts such lines, so a program that writes another format
//   can say how many carried text it did not take over, and one that copies
//   a line can keep it as it stands.
// Records are numbered from 1; after a refusal record_number() is the
// refused record's.
class Reader {
public:
    Reader() = default;

    // False when the file cannot be opened (errno says why; each program
    // words that in its own message). Reads the first line: raises
    // MyException when it cannot be read (too long for a line).
    bool open(const std::string& path, Form form, Titles titles = Titles::AtTop);
    void close() { lines_.close(); }
    bool is_open() const { return lines_.is_open(); }

    // Whether the file's first line holds a TAB (false for an empty file):
    // a file whose first line holds none is no TAB-separated file.
    bool tab_separated() const { return tabFirst_; }
    // Whether the file holds no line at all.
    bool empty_file() const { return emptyFile_; }
    // Whether the file began with a title line (or a header).
    bool had_title() const { return title_; }
    // The header's title line and record when the file begins with them.
    const std::vector<std::string>& header() const { return header_; }
    // Whether the data's title line follows the header (as the data centres
    // write it; GMT writes none).
    bool data_title_after_header() const { return headerTitle_; }
    // The file's title line at the top as it stands (after the header when
    // one comes first), empty when it has none.
    const std::string& title_line() const { return titleLine_; }
    // How the lines at the top (the header's, then the title line) ended.
    const std::vector<LineEnd>& header_ends() const { return headerEnds_; }
    LineEnd title_end() const { return titleEnd_; }

    // A line the reader passed over after the records began: a title line or
    // a header of another file joined to this one (with Titles::Anywhere),
    // or an empty line at the end. A writer that copies the file puts them
    // back where they stood.
    struct PassedLine {
        std::string text;
        LineEnd end = LineEnd::None;
    };
    // Those passed over before the current record; after next() returned
    // false, those after the last record.
    const std::vector<PassedLine>& passed_over() const { return passed_; }

    // The next data line; false at the end of the file. Raises MyException
    // with the reason for a line that is refused.
    bool next();
    // The current data line as it stands in the file (no line end).
    const std::string& line() const { return line_; }
    // How it ended in the file.
    LineEnd line_end() const { return lineEnd_; }
    // The current line split into the format's fields (`fields` holds 26 or
    // 25), as written or trimmed.
    void split(std::span<std::string> fields, FieldText text = FieldText::Trimmed) const { split_as(fields, text); }
    // The same with the fields as views of line(), valid until next().
    void split(std::span<std::string_view> fields, FieldText text = FieldText::Trimmed) const
    {
        split_as(fields, text);
    }

    // Whether the current line holds text after its last column's TAB.
    bool beyond_last_field() const { return beyond_; }
    // The data lines read so far that held such text.
    std::int64_t lines_beyond_last_field() const { return linesBeyond_; }

    Form form() const { return form_; }
    std::int32_t record_number() const { return record_; }
    // The line of the file the current record stands on (from 1).
    std::uint64_t line_number() const { return lineNo_; }
    std::uint64_t position() const { return lines_.position(); }
    std::uint64_t size() const { return lines_.size(); }

private:
    template <typename Field>
    void split_as(std::span<Field> fields, FieldText text) const
    {
        // The TABs next() found judging the line: all of them, unless the
        // line holds as many as the format's columns.
        if (fields.size() <= tabCount_ || tabCount_ < static_cast<std::size_t>(column_count(form_)))
            split_tab_line_at(line_, std::span<const std::uint32_t>(tabs_.data(), tabCount_), fields, text);
        else
            split_tab_line(line_, fields, text);
    }
    bool next_line(std::string& line);

    std::string path_;
    LineReader lines_;
    std::string line_;
    std::string pending_;
    bool havePending_ = false;
    LineEnd lineEnd_ = LineEnd::None, pendingEnd_ = LineEnd::None;
    std::string titleLine_;
    std::vector<LineEnd> headerEnds_;
    LineEnd titleEnd_ = LineEnd::None;
    std::vector<PassedLine> passed_;
    Form form_ = Form::Mgd77t;
    Titles titles_ = Titles::AtTop;
    DataLineKinds kinds_;
    std::vector<std::string> header_;
    bool tabFirst_ = false;
    bool emptyFile_ = false;
    bool title_ = false;
    bool headerTitle_ = false;
    bool seenRecord_ = false;
    formats::BlankLines blanks_;
    std::int32_t record_ = 0;
    std::uint64_t lineNo_ = 0;
    // Where the current line's TABs stand, up to the format's columns.
    std::array<std::uint32_t, mgd77tColumnCount> tabs_{};
    std::size_t tabCount_ = 0;
    bool beyond_ = false;
    std::int64_t linesBeyond_ = 0;
};

}  // namespace marvik::mgd77t
