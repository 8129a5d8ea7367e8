// The input half of the converter: every record of every input format read
// into one common point. Text formats are read line by line (CR LF, LF or
// CR), binary formats in blocks of whole records.
//
// What a reader refuses, with MyException naming the record: a field that is
// not a number where a number is read, a fixed-column record too short for
// its columns or with text past them, a binary file that ends inside a
// record, and an empty line with records after it in a fixed-column or
// MGD77T file. Empty lines at the end of a file and empty lines of the XYZ
// text format hold nothing and are passed over, as is text after the 26th
// field of an MGD77T line (the format does not read it; the lines are
// counted).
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

namespace marvik::convira {

// The point handed from the reader to the writer, overwritten record by record.
struct TconvPoint {
    std::string surveyId;
    double latDeg = 0.0, lonDeg = 0.0;
    std::int32_t latMicro = 0, lonMicro = 0;
    double value = 0.0;             // the chosen parameter in its unit
    std::int32_t valueTenths = 0;   // the same in tenths, rounded
    std::int32_t type_ccode = 711;  // 711 a value, 9711 no value (HYD93: type x 1000 + carto code)
    bool noValue = false;           // the parameter's field holds no value

    // HYD93 records of any type or carto code carry their depth; 9711 marks
    // a sounding without one (or flagged as bad).
    bool has_value() const { return !noValue && type_ccode != 9711; }
};

inline constexpr std::int32_t validCode = 711;
inline constexpr std::int32_t noValueCode = 9711;

// What the readers need of the run's settings.
struct ReadSetup {
    TdataFormat format = dfNONE;
    TdataType param = dtNONE;       // the parameter the output takes
    std::int32_t noValue = 999999;  // tenths: at or above it, no value
    int sign = 1;                   // XYZ input values
    bool yxzOrder = false;          // XYZ input: latitude first
};

// The delimiter of the ASCII XYZ input read last: 0 none yet, 1 blank,
// 2 TAB, 3 comma. It outlives one file: the ASCII XYZ output follows it.
enum XyzDelimiter : int { xdNone = 0, xdBlank = 1, xdTab = 2, xdComma = 3 };

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path` for `setup.format`; an ASCII XYZ file sets `xyzDelimiter`
    // from its first line (a line without TAB, comma or blank leaves it).
    // Raises MyException when the file cannot be opened or the format is
    // not one the converter reads ("UNKNOWN INPUT Data Format!").
    void open(const std::string& path, const ReadSetup& setup, int& xyzDelimiter);
    void close();

    // The first line of a text file, not consumed; empty for an empty file.
    const std::string& first_line();
    // MGD77 input: consumes the header at the start of a file that begins
    // with one (mgd77::Reader::take_top_header): 24 cards of 80 characters
    // go to `cards` as 1968 characters (each card blank-padded to 80, then
    // CR LF), 16 lines of 120 characters are passed over. Raises when the
    // file ends inside the cards or a card is longer than 80 characters.
    mgd77::Reader::TopHeader take_top_header(std::string& cards) { return mgd_.take_top_header(cards); }

    // Reads the next record into `p`; false at the end of the file. The
    // survey id is left alone for formats without one.
    bool next(TconvPoint& p);

    std::int32_t records_read() const { return recordsRead_; }
    double fraction() const;
    // The record behind the last point: the normalised MGD77 record (120
    // characters) or the 26 trimmed MGD77T fields.
    const std::string& mgd77_record() const { return mgd_.record(); }
    const Tm77tRay& m77t_fields() const { return fields_; }
    // MGD77T input: the line behind the last point as the file holds it,
    // whether it holds text beyond its last field (not read), and how many
    // lines so far did.
    const std::string& m77t_line() const { return m77t_.line(); }
    // The header record at the top of an MGD77T file (GMT writes its header
    // there); empty when the file begins otherwise.
    std::string m77t_header_record() const { return m77t_.header().size() > 1 ? m77t_.header()[1] : std::string(); }
    bool m77t_beyond_last_field() const { return m77t_.beyond_last_field(); }
    std::int64_t m77t_lines_beyond_last_field() const { return m77t_.lines_beyond_last_field(); }
    // XYZ input: points so far whose value is written NaN (read as none).
    std::int32_t nan_values() const { return nanValues_; }

private:
    bool next_line(std::string& line);
    // A fixed-column text record: the next non-empty line, checked for its
    // first character (any of `firstChars`, when given) and its length.
    bool read_hyd93(TconvPoint& p);
    void take_hyd93(const hyd93::Record& r, TconvPoint& p) const;
    bool read_mgd77(TconvPoint& p);
    bool read_m77t(TconvPoint& p);
    bool read_xyz_ascii(TconvPoint& p);
    bool read_xyz_binary(TconvPoint& p);
    void take_xyz(const xyz::Point& pt, TconvPoint& p);
    void set_value(TconvPoint& p, double value, bool noValue);
    void set_position(TconvPoint& p, double lat, double lon);
    std::string at_record() const;

    ReadSetup setup_;
    std::string path_;
    LineReader lines_;
    hyd93::Reader hyd_;
    hyd93::Record hydRec_;
    mgd77::Reader mgd_;
    mgd77::Values mgdValues_;
    xyz::BinaryReader xyzBin_;
    xyz::AsciiReader xyzText_;
    std::string line_;
    std::int32_t nanValues_ = 0;
    std::string peeked_;
    bool havePeek_ = false;
    bool peekEnd_ = false;
    std::int32_t recordsRead_ = 0;
    Tm77tRay fields_;
    mgd77t::Reader m77t_;
};

}  // namespace marvik::convira
