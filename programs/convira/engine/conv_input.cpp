/*
 * Reads HYD93, MGD77, MGD77T and XYZ files into one common form, the TconvPoint. open() keeps the
 * setup and opens the reader for its format; next() then dispatches on that format, and the read
 * function fills the position in degrees and micro-degrees, the value in units and in tenths, and
 * the code that says whether a value is present. Outside XYZ, presence depends on a threshold:
 * tenths that reach setup_.noValue count as missing. The read functions share recordsRead_, which
 * error messages quote, so it is updated before a message is built.
 */
#include "programs/convira/engine/conv_input.h"

#include "foundation/progress.h"
#include "foundation/fields.h"
#include "formats/hyd93/hyd93.h"
#include "formats/mgd77/mgd77.h"
#include "formats/mgd77/mgd77_m77t.h"
#include "formats/xyz/xyz.h"
#include "formats/mgd77t/m77t_params.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_values.h"
#include "formats/mgd77/mgd77_header.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace marvik::convira {

namespace {

std::int32_t rounded(double v) { return round_to_int32(v); }

}  // namespace

InputFile::~InputFile() { close(); }

// fraction() and first_line() find the reader by asking which one is open, so one left over from
// an earlier file could be taken for the current one; therefore each is closed, whatever the
// format was.
void InputFile::close()
{
    xyzBin_.close();
    xyzText_.close();
    lines_.close();
    hyd_.close();
    m77t_.close();
    mgd_.close();
}

void InputFile::open(const std::string& path, const ReadSetup& setup, int& xyzDelimiter)
{
    close();
    setup_ = setup;
    path_ = path;
    recordsRead_ = 0;
    nanValues_ = 0;
    havePeek_ = peekEnd_ = false;
    switch (setup.format) {
    case dfA93:
    case dfB93: hyd_.open(path, setup.format == dfA93 ? hyd93::Form::Ascii : hyd93::Form::Binary); return;
    case dfM77T:
        // Title lines and a header are passed over wherever they stand.
        if (!m77t_.open(path, mgd77t::Form::Mgd77t, mgd77t::Titles::Anywhere))
            throw MyException("Cannot open " + path + ": " + std::strerror(errno));
        return;
    case dfA77: mgd_.open(path, mgd77::RecordTypes::DataOnly); return;
    case dfXYA:
        if (!xyzText_.open(path)) throw MyException("Cannot open " + path + ": " + std::strerror(errno));
        // The delimiter found in the file is passed back to the caller; where none was found, the
        // caller's own setting stays.
        switch (xyzText_.delimiter()) {
        case xyz::Delimiter::Tab: xyzDelimiter = xdTab; break;
        case xyz::Delimiter::Comma: xyzDelimiter = xdComma; break;
        case xyz::Delimiter::Blank: xyzDelimiter = xdBlank; break;
        case xyz::Delimiter::None: break;
        }
        return;
    case dfXYD:
    case dfXYS: xyzBin_.open(path, setup.format == dfXYD); return;
    default: throw MyException("UNKNOWN INPUT Data Format!");
    }
    if (!lines_.open(path)) throw MyException("Cannot open " + path + ": " + std::strerror(errno));
}

const std::string& InputFile::first_line()
{
    if (mgd_.is_open()) return mgd_.first_line();
    if (!havePeek_ && recordsRead_ == 0) {
        havePeek_ = true;
        peekEnd_ = !lines_.next(peeked_);
        if (peekEnd_) peeked_.clear();
    }
    return peeked_;
}

bool InputFile::next_line(std::string& line)
{
    if (havePeek_) {
        havePeek_ = false;
        if (peekEnd_) return false;
        line.swap(peeked_);
        peeked_.clear();
        return true;
    }
    if (lines_.next(line)) return true;
    if (lines_.failed()) throw MyException("Read error in " + path_ + ": " + std::strerror(errno ? errno : EIO));
    return false;
}

double InputFile::fraction() const
{
    if (hyd_.is_open()) return part_of(hyd_.position(), hyd_.size());
    if (xyzBin_.is_open()) return part_of(xyzBin_.position(), xyzBin_.size());
    if (m77t_.is_open()) return part_of(m77t_.position(), m77t_.size());
    if (xyzText_.is_open()) return part_of(xyzText_.position(), xyzText_.size());
    if (mgd_.is_open()) return part_of(mgd_.position(), mgd_.size());
    return part_of(lines_.position(), lines_.size());
}

std::string InputFile::at_record() const { return " Read Error at record " + std::to_string(recordsRead_) + ": "; }

bool InputFile::next(TconvPoint& p)
{
    switch (setup_.format) {
    case dfA93:
    case dfB93: return read_hyd93(p);
    case dfA77: return read_mgd77(p);
    case dfM77T: return read_m77t(p);
    case dfXYA: return read_xyz_ascii(p);
    case dfXYD:
    case dfXYS: return read_xyz_binary(p);
    default: throw MyException("UNKNOWN INPUT Data Format!");
    }
}

// 12.3456789 degrees becomes 12345679 micro-degrees, while latDeg keeps the full precision.
void InputFile::set_position(TconvPoint& p, double lat, double lon)
{
    p.latDeg = lat;
    p.lonDeg = lon;
    p.latMicro = rounded(lat * 1e6);
    p.lonMicro = rounded(lon * 1e6);
}

bool InputFile::read_hyd93(TconvPoint& p)
{
    try {
        if (!hyd_.next(hydRec_)) return false;
    } catch (const MyException& e) {
        recordsRead_ = hyd_.record_number();
        throw MyException("HYD93" + at_record() + e.what());
    }
    recordsRead_ = hyd_.record_number();
    // In the binary form p.surveyId is left as the caller set it.
    if (hyd_.form() == hyd93::Form::Ascii) p.surveyId = hydRec_.survid;
    take_hyd93(hydRec_, p);
    return true;
}

void InputFile::take_hyd93(const hyd93::Record& r, TconvPoint& p) const
{
    p.latMicro = r.lat;
    p.lonMicro = r.lon;
    p.latDeg = r.lat / 1e6;
    p.lonDeg = r.lon / 1e6;
    p.valueTenths = r.depth;
    p.value = r.depth / 10.0;
    p.type_ccode = r.type_ccode;
    // Depths are in tenths: 12345 gives 1234.5. One at or over the threshold turns validCode into
    // noValueCode, while a record that came with another code keeps it, although p.noValue is then
    // true.
    p.noValue = p.valueTenths >= setup_.noValue;
    if (p.type_ccode == validCode && p.noValue) p.type_ccode = noValueCode;
}

bool InputFile::read_mgd77(TconvPoint& p)
{
    // A refused line gets the format and record number put before its reason; other exceptions
    // pass on unchanged, with recordsRead_ brought up to date for whoever reports them.
    try {
        const bool more = mgd_.next();
        recordsRead_ = mgd_.record_number();
        if (!more) return false;
    } catch (const formats::LineRefused& e) {
        recordsRead_ = mgd_.record_number();
        throw MyException("MGD77" + at_record() + e.what());
    } catch (...) {
        recordsRead_ = mgd_.record_number();
        throw;
    }
    std::string& line_ = mgd_.record();
    p.surveyId = trim(mgd77::text(line_, mgd77::Field::SurveyId));
    std::int32_t lat = 0, lon = 0;
    if (!mgd77::int_field(line_, mgd77::Field::Lat, lat)) throw not_an_integer(mgd77::text(line_, mgd77::Field::Lat));
    if (!mgd77::int_field(line_, mgd77::Field::Lon, lon)) throw not_an_integer(mgd77::text(line_, mgd77::Field::Lon));
    // The fields hold 1/100,000 degree; only beyond +-2147 degrees would
    // ten times that leave the micro-degrees' 32 bits, and no position lies
    // there (longitudes from 0 to 360, as many cruises give them, are read).
    constexpr std::int32_t limit = std::numeric_limits<std::int32_t>::max() / 10;
    if (lat > limit || lat < -limit || lon > limit || lon < -limit)
        throw MyException("MGD77 Read: Bad Position at " + std::to_string(recordsRead_));
    // A field of 1234567 is 12.34567 degrees and becomes 12345670 micro-degrees; after the limit
    // test the product is at most 2147483640, which fits.
    p.latMicro = lat * 10;
    p.lonMicro = lon * 10;
    p.latDeg = p.latMicro / 1e6;
    p.lonDeg = p.lonMicro / 1e6;
    mgd77::normalise_record(line_);
    // Read after the tidying, which only rewrites nines as other nines.
    mgd77::read_values(line_, mgdValues_);

    mgd77::Field field;
    // A parameter without an MGD77 field gives 0, which counts as a value as long as the threshold
    // is above 0.
    if (!mgd77::field_of(setup_.param, field)) {
        p.valueTenths = 0;
        p.value = 0.0;
        p.type_ccode = 0 < setup_.noValue ? validCode : noValueCode;
        p.noValue = p.type_ccode == noValueCode;
        return true;
    }
    std::string_view text = mgd77::text(line_, field);
    // Starting at the threshold makes a travel time of all nines come out as missing. Converted
    // like a real one, 999999 would give 749999 tenths, which could lie under the threshold and
    // pass for a depth.
    std::int32_t tenths = setup_.noValue;
    if (!(field == mgd77::Field::TwoWayTime && text == "999999")) {
        // A raw travel time of 20000 is 2 s, or 1500 m, and gives 15000 tenths; other fields are
        // taken as tenths already.
        const std::int32_t raw = mgdValues_[field];
        // Travel time in 1/10,000 s to tenths of metres at 1500 m/s.
        tenths = field == mgd77::Field::TwoWayTime ? rounded(raw * 0.75) : raw;
    }
    p.valueTenths = tenths;
    p.value = tenths / 10.0;
    p.type_ccode = tenths < setup_.noValue ? validCode : noValueCode;
    p.noValue = p.type_ccode == noValueCode;
    return true;
}

void InputFile::set_value(TconvPoint& p, double value, bool noValue)
{
    p.value = value;
    p.valueTenths = rounded(value * 10.0);
    p.noValue = false;
    if (noValue) return;
    p.type_ccode = p.valueTenths < setup_.noValue ? validCode : noValueCode;
    p.noValue = p.type_ccode == noValueCode;
}

bool InputFile::read_m77t(TconvPoint& p)
{
    try {
        if (!m77t_.next()) return false;
    } catch (const MyException& e) {
        recordsRead_ = m77t_.record_number();
        throw MyException("MGD77T" + at_record() + e.what());
    }
    recordsRead_ = m77t_.record_number();
    m77t_.split(fields_, FieldText::Trimmed);
    p.surveyId = fields_[m77tSURVEY_ID];
    const double lat = mgd77t::required_number(fields_[m77tLAT]);
    set_position(p, lat, mgd77t::required_number(fields_[m77tLON]));

    // An empty field reads as the nines of the parameter's MGD77 field, as
    // an MGD77 input gives them; travel time in seconds becomes metres at
    // 1500 m/s.
    Mgd77tColumn column{};
    mgd77::Field field{};
    // Both lookups have to succeed: the column locates the text, the field supplies the nines for
    // an empty one. Otherwise the value is 0, as in read_mgd77().
    if (!mgd77t::m77t_column_of(setup_.param, column) || !mgd77::field_of(setup_.param, field)) {
        p.value = 0.0;
        p.valueTenths = 0;
        p.type_ccode = 0 < setup_.noValue ? validCode : noValueCode;
    } else if (double v = 0; mgd77t::number(fields_[column], v)) {
        set_value(p, setup_.param == dtTTIME ? v * 750.0 : v, false);
    } else {
        // The nines are in tenths, hence the division below. They go through the threshold like a
        // value that was read, so a threshold set above them makes them valid.
        p.valueTenths = mgd77::no_value_number(field);
        p.value = p.valueTenths / 10.0;
        p.type_ccode = p.valueTenths < setup_.noValue ? validCode : noValueCode;
    }
    p.noValue = p.type_ccode == noValueCode;
    return true;
}

bool InputFile::read_xyz_ascii(TconvPoint& p)
{
    try {
        if (!xyzText_.next()) return false;
    } catch (const MyException& e) {
        recordsRead_ = xyzText_.record_number();
        throw MyException("XYZ" + at_record() + e.what());
    }
    recordsRead_ = xyzText_.record_number();
    xyz::Point pt;
    if (xyzText_.decode(pt) != xyz::LineVerdict::Numbers)
        throw MyException("XYZ" + at_record() + "three numbers expected in '" + xyzText_.line() + "'");
    take_xyz(pt, p);
    return true;
}

bool InputFile::read_xyz_binary(TconvPoint& p)
{
    xyz::Point pt;
    try {
        if (!xyzBin_.next(pt)) return false;
    } catch (const MyException& e) {
        recordsRead_ = xyzBin_.record_number();
        throw MyException("XYZ" + at_record() + e.what());
    }
    recordsRead_ = xyzBin_.record_number();
    take_xyz(pt, p);
    return true;
}

void InputFile::take_xyz(const xyz::Point& pt, TconvPoint& p)
{
    double lon = pt.x, lat = pt.y;
    // x is the longitude unless yxzOrder is set; then a point with x 10 and y 50 is latitude 10,
    // longitude 50.
    if (setup_.yxzOrder) std::swap(lon, lat);
    set_position(p, lat, lon);
    if (!xyz::has_value(pt)) {
        // A value written NaN: a point without one, which each output
        // writes or passes by as it does those of the other formats.
        ++nanValues_;
        // Stored at the threshold itself, so a comparison of valueTenths with setup_.noValue also
        // finds the value missing. Returning here keeps the NaN away from the rounding in
        // set_value().
        p.valueTenths = setup_.noValue;
        p.value = p.valueTenths / 10.0;
        p.type_ccode = noValueCode;
        p.noValue = true;
        return;
    }
    // With a sign of -1 a z of 25.5 gives -255 tenths. The threshold test is off, so a z beyond
    // the threshold stays a valid value; only NaN means missing in XYZ input.
    set_value(p, setup_.sign * pt.z, true);
    p.type_ccode = validCode;
}

}  // namespace marvik::convira
