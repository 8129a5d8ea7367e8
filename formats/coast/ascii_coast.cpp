/*
 * Turns text lines into micro-degree points and works out which layout a text coastline has. Both
 * passes over a file rest on read_ascii_point, which alone decides whether a line is a point. The
 * delimiter that examine_ascii_coast returns is what read_ascii_coast needs to split the same
 * file. Each call opens its own reader, so nothing is kept between calls.
 */
#include "formats/coast/ascii_coast.h"

#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/textio.h"

namespace marvik {

namespace {

bool starts_with_end(const std::string& line) { return line.rfind("END", 0) == 0 || line.rfind("end", 0) == 0; }

void open_or_raise(LineReader& reader, const std::string& path)
{
    if (!reader.open(path)) throw MyException("Unable to open " + path);
}

void check_read(const LineReader& reader, const std::string& path)
{
    if (reader.failed()) throw MyException("Read error in " + path);
}

}  // namespace

std::uint8_t ascii_dialect(const std::string& first, bool hasEndLine)
{
    // The tests run in order, so a "#" anywhere in the line decides before the others are tried.
    if (first.find('#') != std::string::npos) return asciiMapgen;
    if (first.find("nan nan") != std::string::npos || first.find("NAN NAN") != std::string::npos) return asciiMatlab;
    if (first.find("NA NA") != std::string::npos || first.find("na na") != std::string::npos) return asciiSplus;
    if (first == ">") return asciiGmt;
    std::int32_t n = 0;
    if (parse_int(first, n)) return hasEndLine ? asciiUngenerate : asciiPlain;
    return asciiPlain;
}

bool read_ascii_point(const std::string& line, const std::string& delim, std::int32_t& lat, std::int32_t& lon)
{
    // An empty delimiter would be found at position 0 and leave no text for the longitude.
    if (delim.empty()) return false;
    const std::size_t at = line.find(delim);
    if (at == std::string::npos) return false;
    double lonDeg = 0, latDeg = 0;
    if (!parse_double(trim(line.substr(0, at)), lonDeg)) return false;
    if (!parse_double(trim_left(line.substr(at + delim.size())), latDeg)) return false;
    std::int32_t la = 0, lo = 0;
    if (!round_half_even(latDeg * 1000000.0, la) || !round_half_even(lonDeg * 1000000.0, lo)) return false;
    // 190 degrees becomes -170; exactly 180 and -180 both stay as they are.
    if (lo > deg180) lo -= deg360;
    else if (lo < -deg180)
        lo += deg360;
    // Set only once both numbers have been read, so a false return leaves the caller's values
    // alone.
    lat = la;
    lon = lo;
    return true;
}

AsciiExamination examine_ascii_coast(const std::string& path, const std::string& delim)
{
    AsciiExamination result;
    result.delim = delim;
    LineReader reader;
    open_or_raise(reader, path);
    std::string lines[3];
    for (std::string& l : lines) {
        if (!reader.next(l)) l.clear();
        l = trim(l);
    }
    check_read(reader, path);
    reader.close();

    const std::string& second = lines[1];
    // Tab goes before comma and comma before blank: "10.5, 54.2" holds both of the latter and
    // gives ",", the blank then being trimmed off the latitude.
    if (second.find('\t') != std::string::npos) result.delim = "\t";
    else if (second.find(',') != std::string::npos)
        result.delim = ",";
    else if (second.find(' ') != std::string::npos)
        result.delim = " ";

    // The extent, from the second line on.
    open_or_raise(reader, path);
    std::string line;
    reader.next(line);
    bool hasEnd = false;
    BoxGrower grower;
    while (reader.next(line)) {
        line = trim(line);
        std::int32_t lat = 0, lon = 0;
        if (!read_ascii_point(line, result.delim, lat, lon)) {
            if (starts_with_end(line)) hasEnd = true;
            continue;
        }
        grower.grow_box_by_point(lat, lon, result.limits, lsORIGINAL, 0);
    }
    check_read(reader, path);
    // Has to wait for the pass above, as an "END" may stand on any later line.
    result.dialect = ascii_dialect(lines[0], hasEnd);
    return result;
}

void read_ascii_coast(const std::string& path, const std::string& delim, AsciiCoastVisitor& visitor)
{
    LineReader reader;
    open_or_raise(reader, path);
    std::string line;
    while (reader.next(line)) {
        std::int32_t lat = 0, lon = 0;
        if (read_ascii_point(trim(line), delim, lat, lon)) visitor.point(lat, lon);
        else
            visitor.gap();
    }
    // The loop ends on a read failure as it does at the end of the file; this check tells them
    // apart.
    check_read(reader, path);
}

}  // namespace marvik
