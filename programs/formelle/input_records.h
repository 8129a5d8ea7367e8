// Reading Formelle's inputs one record at a time, for the pre-scan and for
// the layers: the point files (binary HYD93, the three XYZ variants) whose
// survey is the file, and the text files (HYD93 ASCII, MGD77, MGD77T,
// MAG88T) whose records name their survey. HYD93 files of both forms are
// read through the HYD93 codec, with its verdicts. Nothing is held beyond the
// current record, so files of any length stream through.
#pragma once

#include "formats/hyd93/hyd93_file.h"
#include "formats/mgd77/mgd77_file.h"
#include "formats/xyz/xyz.h"
#include "formats/mgd77t/m77t_file.h"
#include "foundation/records.h"
#include "foundation/textio.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace marvik::formelle {

// One record of a point file or of a HYD93 file.
struct PointRecord {
    std::string id;               // HYD93 ASCII: the survey id, trailing blanks removed
    double lon = 0.0, lat = 0.0;  // degrees
    std::int32_t latMicro = 0, lonMicro = 0;
    double value = 0.0;          // XYZ value
    std::int32_t depth = 0;      // HYD93: tenths of a metre, positive down
    std::int32_t typeCcode = 0;  // HYD93: type x 1000 + carto code
};

// Reads binary HYD93, the XYZ variants and ASCII HYD93 (whose records name
// their survey in `id`).
class PointReader {
public:
    // Raises MyException when the file cannot be opened.
    PointReader(const std::string& path, TdataFormat format);
    ~PointReader();
    PointReader(const PointReader&) = delete;
    PointReader& operator=(const PointReader&) = delete;

    // The next record; false at the end. Raises MyException for a record
    // that cannot be read (a number that is none, a partial last record).
    bool next(PointRecord& r);
    std::uint64_t position() const;
    std::uint64_t size() const;

private:
    std::string path_;
    TdataFormat format_;
    hyd93::Reader hyd_;
    xyz::BinaryReader xyzBin_;
    xyz::AsciiReader xyzText_;
    std::int32_t record_ = 0;
};

// Identifier and position of one record of a text file, for the pre-scan.
struct ScanRecord {
    std::string id;
    std::int32_t latMicro = 0, lonMicro = 0;
};

class TextScanner {
public:
    TextScanner(const std::string& path, TdataFormat format);
    // The next data record; its parameters are added to `flags`. Title
    // lines (and, before the first record, lines without a position) are
    // passed over. Raises MyException for a record that cannot be read.
    bool next(ScanRecord& r, TparamFlags& flags);
    std::uint64_t position() const
    {
        return hyd_.is_open() ? hyd_.position() : m77t_.is_open() ? m77t_.position() : mgd_.position();
    }
    std::uint64_t size() const { return hyd_.is_open() ? hyd_.size() : m77t_.is_open() ? m77t_.size() : mgd_.size(); }

private:
    bool next_m77t(ScanRecord& r, TparamFlags& flags);
    std::int32_t line_number() const { return static_cast<std::int32_t>(m77t_.line_number()); }

    std::string path_;
    TdataFormat format_;
    hyd93::Reader hyd_;
    hyd93::Record hyd93_;
    mgd77::Reader mgd_;
    mgd77::Values values_;
    bool seenData_ = false;
    mgd77t::Reader m77t_;
    std::vector<std::string> fields_;
};

// The next record of an MGD77 file with its position in 1/100,000 degree
// and its measured values; false at the end. A record whose latitude and
// longitude are both no numbers is passed over; one of them alone is refused
// ("Bad Latitude in MGD77 record"), as is a record the codec refuses. The
// refusals name the file and the record's line.
bool next_mgd77(mgd77::Reader& in, const std::string& path, std::int32_t& lat, std::int32_t& lon,
                mgd77::Values& values);

// Degrees to micro-degrees, rounded half to even; raises naming `what`
// for a value out of range.
std::int32_t micro_degrees(double degrees, const std::string& what);

// "<message> (<file>, line <n>)".
MyException at_line(const std::string& message, const std::string& path, std::int32_t line);

}  // namespace marvik::formelle
