// XYZ point files: longitude, latitude and one value per record, as
// delimited ASCII text, 8-byte floats (24-byte records) or 4-byte floats
// (12-byte records), little-endian, no header and no no-value marker of
// their own; a value written NaN (as GMT's tables write a missing one) is a
// point without a value.
#pragma once

#include "formats/common/record_stream.h"
#include "foundation/binio.h"
#include "foundation/records.h"
#include "foundation/textio.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marvik::xyz {

// The names the open dialog lists for the three variants.
inline constexpr const char* asciiItem = "ASCII Delimited XYZ";
inline constexpr const char* binary8Item = "Binary 8-byte Floating Point XYZ";
inline constexpr const char* binary4Item = "Binary 4-byte Floating Point XYZ";

// By extension: ".xyz" (any case). The name does not tell the variant
// (text, 8-byte or 4-byte floats): the user names it.
bool recognise(std::string_view path);

enum class Delimiter { Tab, Comma, Blank, None };
// The delimiter of an ASCII file from its first line: TAB, else comma, else blank.
Delimiter sniff_delimiter(std::string_view firstLine);
// The character written between the numbers of a line: a blank for None.
inline char delimiter_char(Delimiter d) { return d == Delimiter::Tab ? '\t' : d == Delimiter::Comma ? ',' : ' '; }

struct Point {
    double x = 0, y = 0, z = 0;  // longitude, latitude, value
};
// A point without a value: its value was written NaN (any case, either
// sign), as GMT's tables write a missing one; a binary record's NaN alike.
inline bool has_value(const Point& p) { return !std::isnan(p.z); }

// What an ASCII line holds. Comma lines are cut at their commas into
// longitude, latitude and Z, the first three fields; further fields are
// skipped. The first of the three that is empty or no number is named. TAB
// and blank lines take three numbers separated by runs of blanks, TABs and
// line ends (a record may run across lines: see AsciiReader) and skip
// whatever follows; a line without them is NotThreeNumbers. A Z
// written NaN is a number here, the point's z NaN: it has no value.
enum class LineVerdict { Numbers, BadLongitude, BadLatitude, BadValue, NotThreeNumbers };
LineVerdict decode_line(std::string_view line, Delimiter d, Point& p);
// True when decode_line finds three numbers.
bool decode_ascii(std::string_view line, Delimiter d, Point& p);

// How one number of an ASCII line is written: fixed-point with `decimals`
// decimals and at most `significant` significant digits; `tidy` trims the
// blanks and the zeros after the point down to one decimal. A value with
// more whole digits than `significant` switches to the exponent form, or,
// with `wholeDigits`, keeps them all in fixed-point (for values read as
// doubles, which the exponent form would round to other numbers).
struct NumberForm {
    int significant = 9;
    int decimals = 6;
    bool tidy = false;
    bool wholeDigits = false;
};
std::string number_text(double v, NumberForm f);
// How each program writes its lines: the forms of X, Y and Z.
struct LineForm {
    NumberForm x, y, z;
};
namespace forms {
// The sounding plotter's lines, in its corrected-file save and its file of
// interpolated records: longitude and latitude with 6 decimals (9 and 8
// significant digits), Z with 2.
inline constexpr LineForm plotterLines{{9, 6, false}, {8, 6, false}, {9, 2, false}};
}  // namespace forms

// Appends one ASCII line: X, the delimiter, Y, the delimiter, Z, CR LF.
// Inline: XYZ grids write millions of lines.
inline void append_line(std::string& out, std::string_view x, std::string_view y, std::string_view z, Delimiter d)
{
    const char c = delimiter_char(d);
    out += x;
    out += c;
    out += y;
    out += c;
    out += z;
    out.append("\r\n", 2);
}
void append_line(std::string& out, const Point& p, Delimiter d, const LineForm& form);
// A line with some of its three numbers written anew: each non-null text
// (longitude, latitude, value) takes the place of that number as
// decode_line finds it; the other numbers, the spacing and whatever follows
// the third (further columns) stay as they stand. No line end. False when
// the line does not hold the numbers to be replaced.
bool replace_numbers(std::string_view line, Delimiter d, const std::string* const texts[3], std::string& out);

// An ASCII XYZ file read line by line in blocks, one record a line. The
// delimiter is that of the first line that is not empty, which is then read
// as data (XYZ files hold no title line). Empty and all-blank lines anywhere
// separate records and are none. The numbers of a TAB or blank record may
// run on across line ends: a line holding only one or two numbers takes the
// following lines when they hold exactly the numbers that complete it, and
// the record's line is then those lines with the line ends between them as
// the file has them. Lines that do not complete it so (an empty line, more
// numbers, a word) are left to be read as they come, and the short line
// stays alone for its refusal: they would give a point the file may not
// mean. Records are numbered from 1; after a refusal record_number() is the
// refused record's.
class AsciiReader {
public:
    // False when the file cannot be opened (errno says why; each program
    // words that in its own message). Reads the first line: raises
    // MyException when it cannot be read (too long for a line).
    bool open(const std::string& path);
    void close();
    bool is_open() const { return lines_.is_open(); }
    Delimiter delimiter() const { return delim_; }

    // The next record's line; false at the end of the file.
    bool next();
    const std::string& line() const { return line_; }
    // How it ended in the file.
    LineEnd line_end() const { return end_; }
    // The empty and all-blank lines passed over before the current record
    // (after next() returned false: those after the last one), each with
    // its end, for a writer that copies the file.
    const std::vector<std::pair<std::string, LineEnd>>& passed_over() const { return passed_; }
    // The current line's numbers.
    LineVerdict decode(Point& p) const { return decode_line(line_, delim_, p); }

    std::int32_t record_number() const { return record_; }
    // The line of the file the current record stands on (from 1).
    std::int32_t line_number() const { return static_cast<std::int32_t>(lines_.line_number()); }
    std::uint64_t position() const { return lines_.position(); }
    std::uint64_t size() const { return lines_.size(); }

private:
    std::string path_;
    LineReader lines_;
    std::string line_;
    Delimiter delim_ = Delimiter::None;
    bool pending_ = false;  // the first line, read for its delimiter, not yet delivered
    std::int32_t record_ = 0;
    LineEnd end_ = LineEnd::None;
    // Lines read to complete a record that they did not complete, with
    // their ends: the next lines.
    std::deque<std::pair<std::string, LineEnd>> ahead_;
    bool file_line(std::string& line);
    bool read_line();
    void run_on();
    std::vector<std::pair<std::string, LineEnd>> passed_;
    bool keepPassed_ = false;  // the blank lines open() passed over are still to be reported
};

// The binary records as the file holds them, little-endian, no padding:
// longitude, latitude and value as 8-byte floats (24 bytes) or 4-byte floats
// (12 bytes).
struct TrecordXYD {
    double lon = 0.0;
    double lat = 0.0;
    double depth = 0.0;
    static constexpr std::size_t diskSize = 24;
};
struct TrecordXYS {
    float lon = 0.0f;
    float lat = 0.0f;
    float depth = 0.0f;
    static constexpr std::size_t diskSize = 12;
};
inline void encode(const TrecordXYD& r, unsigned char* p)
{
    binio::put_f64(p, r.lon);
    binio::put_f64(p + 8, r.lat);
    binio::put_f64(p + 16, r.depth);
}
inline TrecordXYD decode_xyd(const unsigned char* p)
{
    return TrecordXYD{binio::get_f64(p), binio::get_f64(p + 8), binio::get_f64(p + 16)};
}
inline void encode(const TrecordXYS& r, unsigned char* p)
{
    binio::put_f32(p, r.lon);
    binio::put_f32(p + 4, r.lat);
    binio::put_f32(p + 8, r.depth);
}
inline TrecordXYS decode_xys(const unsigned char* p)
{
    return TrecordXYS{binio::get_f32(p), binio::get_f32(p + 4), binio::get_f32(p + 8)};
}

inline constexpr std::size_t binary8Length = TrecordXYD::diskSize;
inline constexpr std::size_t binary4Length = TrecordXYS::diskSize;
Point decode_binary8(const unsigned char* p);
Point decode_binary4(const unsigned char* p);
void encode_binary8(const Point& pt, unsigned char* p);
void encode_binary4(const Point& pt, unsigned char* p);

// Position in micro-degrees (longitude wrapped into -180..180) and the value
// scaled (100 or -100 for positive depths). False when a number does not fit.
bool to_record(const Point& p, int valueScale, std::int32_t& lat, std::int32_t& lon, std::int32_t& value);

// A binary XYZ file (8-byte or 4-byte floats) read in blocks, one point at
// a time, numbered from 1; a file ending inside a record is refused once the
// whole records before it are read.
class BinaryReader {
public:
    // Raises MyException "Cannot open file <path>: <reason>".
    void open(const std::string& path, bool eightByte)
    {
        eight_ = eightByte;
        in_.open(path, eightByte ? binary8Length : binary4Length);
    }
    void close() { in_.close(); }
    bool is_open() const { return in_.is_open(); }
    bool next(Point& p)
    {
        const unsigned char* b = in_.next();
        if (!b) return false;
        p = eight_ ? decode_binary8(b) : decode_binary4(b);
        return true;
    }
    std::int32_t record_number() const { return in_.record_number(); }
    std::uint64_t position() const { return in_.position(); }
    std::uint64_t size() const { return in_.size(); }

private:
    formats::BinaryRecords in_;
    bool eight_ = true;
};

// The three variants, as the open dialog lists them.
enum class Variant { Ascii, Binary8, Binary4 };
// The variant of a data format: dfXYA, dfXYD, dfXYS; false for any other.
inline bool variant_of(TdataFormat f, Variant& v)
{
    switch (f) {
    case dfXYA: v = Variant::Ascii; return true;
    case dfXYD: v = Variant::Binary8; return true;
    case dfXYS: v = Variant::Binary4; return true;
    default: return false;
    }
}

// A record as a map takes it in: the position in micro-degrees (longitude
// wrapped into -180..180), the value in the map's integer units, and the
// type and carto code of an ordinary point (711) or of one without a value
// (9711).
struct MapPoint {
    std::int32_t lat = 0, lon = 0, value = 0;
    std::int32_t type_ccode = 711;
};

// How a map takes a record in: the value scale of to_record and the value
// of a record without one.
struct MapScale {
    int valueScale = 100;
    std::int32_t noValue = 0;
};

// The map record of one ASCII line. A Z written NaN gives a record without a
// value at its position. A comma line is never refused: a part that is no
// number (or a number beyond the 32-bit range) keeps a record without a
// value, at a position outside the map's bounds (latitude 90) when it is the
// longitude or the latitude; a save writes such a line back as it stands. A
// TAB or blank line is refused when it does not start with three numbers
// ("Line does not start with three numbers: <line>") or a number does not
// fit ("Number out of range in line: <line>"). `numbers`, when given,
// receives the line's numbers as decode_line takes them.
void map_line(std::string_view line, Delimiter d, MapScale scale, MapPoint& out, Point* numbers = nullptr);
// The numbers of one ASCII line as map_line takes them, for a writer that
// carries the records over: a TAB or blank line is refused as there when it
// does not start with three numbers; a comma line's verdict is the caller's
// to act on (map_line keeps such a line, without a value or off the map).
LineVerdict decode_map_line(std::string_view line, Delimiter d, Point& p);
// The map record of one binary point (a NaN value: a record without one);
// refused when a number does not fit ("Number out of range: <x> <y> <z>").
void map_point(const Point& p, MapScale scale, MapPoint& out);

// Any of the three variants read record by record as map points, numbered
// from 1 as AsciiReader and BinaryReader number them; the line or point
// refusals of map_line and map_point.
class MapReader {
public:
    // Raises MyException "Cannot open file <path>" (ASCII) or "Cannot open
    // file <path>: <reason>" (binary) when the file cannot be opened.
    void open(const std::string& path, Variant v, MapScale scale);
    void close();
    bool is_open() const { return variant_ == Variant::Ascii ? text_.is_open() : bin_.is_open(); }

    // The next record; false at the end of the file.
    bool next(MapPoint& p);

    std::int32_t record_number() const
    {
        return variant_ == Variant::Ascii ? text_.record_number() : bin_.record_number();
    }
    std::uint64_t position() const { return variant_ == Variant::Ascii ? text_.position() : bin_.position(); }
    std::uint64_t size() const { return variant_ == Variant::Ascii ? text_.size() : bin_.size(); }
    // Records so far whose value is NaN.
    std::int32_t nan_values() const { return nanValues_; }

private:
    Variant variant_ = Variant::Ascii;
    MapScale scale_;
    AsciiReader text_;
    BinaryReader bin_;
    Point point_;
    std::int32_t nanValues_ = 0;
};

}  // namespace marvik::xyz
