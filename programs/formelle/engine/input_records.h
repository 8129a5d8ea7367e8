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
#include "foundation/strings.h"
#include "foundation/textio.h"

#include <cstdint>
#include <cstdio>
#include <memory>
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

// The records of an MGD77T or MAG88T file as the pre-scan and the layers both
// read them, so the two passes agree on every line: title lines and a header
// only at the top of the file (one after the first record is read as a
// record, whose position then refuses it), and before the file's first
// record with a position, records whose latitude is no number are passed
// over (a layer cannot place them; the pre-scan's extent and flags leave
// them out as the layers do).
class M77tRecords {
public:
    // Raises MyException when the file cannot be opened.
    M77tRecords(const std::string& path, TdataFormat format);
    // The next record, its fields split as written; false at the end.
    // Raises MyException naming the file and line for a refused line.
    bool next();
    const std::vector<std::string>& fields() const { return fields_; }
    // A field of the current record, trimmed.
    std::string field(int column) const { return trim(fields_[static_cast<std::size_t>(column)]); }
    bool mag88t() const { return mag_; }
    int lat_column() const { return mag_ ? static_cast<int>(m88tLAT) : static_cast<int>(m77tLAT); }
    int lon_column() const { return mag_ ? static_cast<int>(m88tLON) : static_cast<int>(m77tLON); }
    std::int32_t line_number() const { return static_cast<std::int32_t>(in_.line_number()); }
    // The lines read so far with text beyond their last field (not read).
    std::int64_t lines_beyond_last_field() const { return in_.lines_beyond_last_field(); }
    std::uint64_t position() const { return in_.position(); }
    std::uint64_t size() const { return in_.size(); }
    bool is_open() const { return in_.is_open(); }
    // The header's title line and record at the top of the file, as GMT
    // writes them; empty when it begins otherwise.
    const std::vector<std::string>& header() const { return in_.header(); }

private:
    std::string path_;
    bool mag_ = false;
    mgd77t::Reader in_;
    std::vector<std::string> fields_;
    bool seenPosition_ = false;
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
        return hyd_.is_open() ? hyd_.position() : m77t_ ? m77t_->position() : mgd_.position();
    }
    std::uint64_t size() const { return hyd_.is_open() ? hyd_.size() : m77t_ ? m77t_->size() : mgd_.size(); }
    // The 24 header cards at the top of an MGD77 file (1968 characters);
    // empty when it begins with a record.
    const std::string& attached_cards() const { return cards_; }
    // The header record at the top of an MGD77T or MAG88T file (GMT writes
    // its header there, after the header's title line); empty when there is
    // none.
    std::string attached_header_record() const
    {
        return m77t_ && m77t_->header().size() > 1 ? m77t_->header()[1] : std::string();
    }

private:
    bool next_m77t(ScanRecord& r, TparamFlags& flags);

    std::string path_;
    TdataFormat format_;
    hyd93::Reader hyd_;
    hyd93::Record hyd93_;
    mgd77::Reader mgd_;
    mgd77::Values values_;
    std::string cards_;
    std::unique_ptr<M77tRecords> m77t_;
};

// Opens an MGD77 file for its data records: a header at its top is taken
// (24 cards of 80 characters into `cards`) or passed over (lines of 120
// characters), so the records after it are read. Raises for a file that
// cannot be opened or ends inside its cards.
void open_mgd77(mgd77::Reader& in, const std::string& path, std::string& cards);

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
