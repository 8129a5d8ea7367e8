// XYZ point files: longitude, latitude and one value per record, as
// delimited ASCII text, 8-byte floats (24-byte records) or 4-byte floats
// (12-byte records), little-endian, no header and no no-value marker.
#pragma once

#include "formats/record_stream.h"
#include "foundation/records.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace marvik::xyz {

// The names the open dialog lists for the three variants.
inline constexpr const char* asciiItem = "ASCII Delimited XYZ";
inline constexpr const char* binary8Item = "Binary 8-byte Floating Point XYZ";
inline constexpr const char* binary4Item = "Binary 4-byte Floating Point XYZ";

enum class Delimiter { Tab, Comma, Blank, None };
// The delimiter of an ASCII file from its first line: TAB, else comma, else blank.
Delimiter sniff_delimiter(std::string_view firstLine);

struct Point {
    double x = 0, y = 0, z = 0;  // longitude, latitude, value
};

// One ASCII line. Comma lines are cut at the first two commas (Z is the rest);
// TAB and blank lines take three numbers separated by runs of blanks and
// TABs and skip whatever follows. False when a part is not a number.
bool decode_ascii(std::string_view line, Delimiter d, Point& p);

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

}  // namespace marvik::xyz
