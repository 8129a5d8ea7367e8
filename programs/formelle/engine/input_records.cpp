/*
 * Turns survey files of several formats into records with positions in micro-degrees. The
 * constructors of PointReader and TextScanner open one codec for the given format, and later calls
 * to next, position and size go to that codec. TextScanner hands MGD77T and MAG88T files to
 * M77tRecords, and reads MGD77 files through open_mgd77 and next_mgd77. A false return means the
 * end of the file, while a record that cannot be read raises MyException, mostly worded by
 * at_line.
 */
#include "programs/formelle/engine/input_records.h"

#include "foundation/fields.h"
#include "formats/hyd93/hyd93.h"
#include "formats/mgd77/mgd77.h"
#include "formats/xyz/xyz.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_values.h"
#include "foundation/numtext.h"
#include "formats/mgd77t/m77t_param_flags.h"
#include "foundation/strings.h"
#include "foundation/system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace marvik::formelle {

// The refusal comes from round_half_even when the scaled value does not fit; no limit of 90 or 180
// degrees is tested here. 179.5 degrees gives 179500000.
std::int32_t micro_degrees(double degrees, const std::string& what)
{
    std::int32_t v = 0;
    if (!round_half_even(degrees * E6F, v)) throw MyException(what);
    return v;
}

MyException at_line(const std::string& message, const std::string& path, std::int32_t line)
{
    return MyException(message + " (" + extract_name(path) + ", line " + std::to_string(line) + ")");
}

PointReader::PointReader(const std::string& path, TdataFormat format) : path_(path), format_(format)
{
    // This codec reports a failed open by its return value, so the exception is raised here with
    // the system's reason.
    if (format == dfXYA) {
        if (!xyzText_.open(path)) throw MyException("Cannot open file \"" + path + "\". " + std::strerror(errno));
        return;
    }
    if (format == dfA93 || format == dfB93) {
        hyd_.open(path, format == dfA93 ? hyd93::Form::Ascii : hyd93::Form::Binary);
        return;
    }
    // The formats handled above have returned by now, so only the two binary XYZ forms may pass.
    // The flag given to open is true for dfXYD and false for dfXYS.
    if (format != dfXYD && format != dfXYS) throw MyException("UNKNOWN Data Format!");
    xyzBin_.open(path, format == dfXYD);
}

PointReader::~PointReader() = default;

std::uint64_t PointReader::position() const
{
    // At most one codec is open, so the order of the tests does not matter; ASCII XYZ is what
    // remains when the other two are closed.
    return hyd_.is_open() ? hyd_.position() : xyzBin_.is_open() ? xyzBin_.position() : xyzText_.position();
}
std::uint64_t PointReader::size() const
{
    return hyd_.is_open() ? hyd_.size() : xyzBin_.is_open() ? xyzBin_.size() : xyzText_.size();
}

bool PointReader::next(PointRecord& r)
{
    if (hyd_.is_open()) {
        hyd93::Record h;
        try {
            if (!hyd_.next(h)) return false;
        } catch (const MyException& e) {
            // A binary file's message names the file and the broken record.
            if (format_ == dfB93) throw;
            // For ASCII HYD93 the codec's record number serves as the line number.
            throw at_line(e.what(), path_, hyd_.record_number());
        }
        // Filled for ASCII only; with a binary file `id` keeps whatever the caller left in it.
        if (format_ == dfA93) r.id = trim_right(hyd93::survey_field(hyd_.line()));
        r.latMicro = h.lat;
        r.lonMicro = h.lon;
        // The codec's integers are the source here and the degrees are derived from them: 45500000
        // becomes 45.5. The XYZ branches below work the other way round.
        r.lat = h.lat / E6F;
        r.lon = h.lon / E6F;
        r.depth = h.depth;
        r.typeCcode = h.type_ccode;
        return true;
    }
    if (format_ == dfXYA) {
        try {
            if (!xyzText_.next()) return false;
        } catch (const MyException& e) {
            throw at_line(e.what() + std::string(" in ASCII XYZ File at record ") +
                              std::to_string(xyzText_.record_number()),
                          path_, xyzText_.line_number());
        }
        // Stored before decoding, so that the range checks at the end of this method name the same
        // record.
        record_ = xyzText_.record_number();
        const std::string at = std::to_string(record_);
        // Each refusal names the record, the file and its line.
        const auto refused = [&](const std::string& what) {
            return at_line(what + " in ASCII XYZ File at record " + at, path_, xyzText_.line_number());
        };
        xyz::Point p;
        // `p` is used only after the verdict Numbers; the other verdicts listed leave by
        // exception.
        switch (xyzText_.decode(p)) {
        case xyz::LineVerdict::Numbers: break;
        case xyz::LineVerdict::BadLongitude: throw refused("Bad Longitude");
        case xyz::LineVerdict::BadLatitude: throw refused("Bad Latitude");
        case xyz::LineVerdict::BadValue: throw refused("Bad Value");
        case xyz::LineVerdict::NotThreeNumbers: throw refused("Bad Number");
        }
        r.lon = p.x;
        r.lat = p.y;
        r.value = p.z;
    } else {
        xyz::Point p;
        if (!xyzBin_.next(p)) return false;
        record_ = xyzBin_.record_number();
        r.lon = p.x;
        r.lat = p.y;
        r.value = p.z;
    }
    // Both XYZ branches meet here. Longitude is converted first, so it is the one named when both
    // are out of range.
    r.lonMicro = micro_degrees(r.lon, "Bad Longitude in XYZ File at record " + std::to_string(record_));
    r.latMicro = micro_degrees(r.lat, "Bad Latitude in XYZ File at record " + std::to_string(record_));
    return true;
}

// Loops until a record has a position or the file ends. `lat` and `lon` are also passed to the
// field reader for records that are then skipped, so they are meaningful only after a true return.
bool next_mgd77(mgd77::Reader& in, const std::string& path, std::int32_t& lat, std::int32_t& lon, mgd77::Values& values)
{
    for (;;) {
        try {
            if (!in.next()) return false;
        } catch (const formats::LineRefused& e) {
            // The other refusals name their line themselves.
            throw at_line(e.what(), path, in.line_number());
        }
        const std::string& rec = in.record();
        // Both fields are read before either is judged, because only the pair tells a record
        // without a position (passed over) from a damaged one (refused).
        const bool latOk = mgd77::int_field(rec, mgd77::Field::Lat, lat);
        const bool lonOk = mgd77::int_field(rec, mgd77::Field::Lon, lon);
        if (!latOk && !lonOk) continue;
        if (!latOk) throw at_line("Bad Latitude in MGD77 record", path, in.line_number());
        if (!lonOk) throw at_line("Bad Longitude in MGD77 record", path, in.line_number());
        try {
            mgd77::read_values(rec, values);
        } catch (const MyException& e) {
            throw at_line(e.what(), path, in.line_number());
        }
        return true;
    }
}

TextScanner::TextScanner(const std::string& path, TdataFormat format) : path_(path), format_(format)
{
    // Checked before any file is opened, so that the last branch below can take dfA77 for granted.
    if (format != dfA93 && format != dfA77 && format != dfM77T && format != dfM88T)
        throw MyException("UNKNOWN Data Format!");
    if (format == dfA93) {
        hyd_.open(path, hyd93::Form::Ascii);
        return;
    }
    if (format == dfM77T || format == dfM88T) {
        // A non-null pointer also marks the format: next(), position() and size() test it to
        // choose their path.
        m77t_ = std::make_unique<M77tRecords>(path, format);
        return;
    }
    open_mgd77(mgd_, path, cards_);
}

void open_mgd77(mgd77::Reader& in, const std::string& path, std::string& cards)
{
    // The header has to be taken between opening and the first next(), or its lines would meet the
    // record reader.
    in.open(path, mgd77::RecordTypes::DataOnly);
    in.take_top_header(cards);
}

bool TextScanner::next(ScanRecord& r, TparamFlags& flags)
{
    if (format_ == dfA93) {
        try {
            if (!hyd_.next(hyd93_)) return false;
        } catch (const MyException& e) {
            throw at_line(e.what(), path_, hyd_.record_number());
        }
        // Lower case here and for MGD77 lets the pre-scan, which compares neighbouring ids
        // exactly, see "ABC1" and "abc1" as one survey.
        r.id = lower_ascii(hyd93_.survid);
        r.latMicro = hyd93_.lat;
        r.lonMicro = hyd93_.lon;
        return true;
    }
    if (m77t_) return next_m77t(r, flags);
    // MGD77
    std::int32_t lat = 0, lon = 0;
    if (!next_mgd77(mgd_, path_, lat, lon, values_)) return false;
    const std::string& rec = mgd_.record();
    r.id = lower_ascii(trim(mgd77::text(rec, mgd77::Field::SurveyId)));
    // MGD77 positions count 1/100,000 degree, so ten micro-degrees each: 4550000 becomes 45500000,
    // or 45.5 degrees.
    r.latMicro = lat * 10;
    r.lonMicro = lon * 10;
    mgd77::set_param_flags(rec, flags);
    return true;
}

// Any format other than dfM88T is opened as MGD77T; TextScanner passes only these two.
M77tRecords::M77tRecords(const std::string& path, TdataFormat format) : path_(path), mag_(format == dfM88T)
{
    if (!in_.open(path, mag_ ? mgd77t::Form::Mag88t : mgd77t::Form::Mgd77t, mgd77t::Titles::AtTop))
        throw MyException("Cannot open file \"" + path + "\". " + std::strerror(errno));
    // One slot for each column of the form, which field() relies on, as it indexes without a
    // check.
    fields_.resize(mag_ ? mag88tColumnCount : mgd77tColumnCount);
}

bool M77tRecords::next()
{
    for (;;) {
        try {
            if (!in_.next()) return false;
        } catch (const MyException& e) {
            throw at_line(e.what(), path_, line_number());
        }
        in_.split(fields_, FieldText::AsWritten);
        // The skipping ends for good at the first numeric latitude. With latitudes blank, 12.5,
        // blank, the first record is passed over and the other two are returned, leaving the last
        // for the caller to judge.
        if (!seenPosition_) {
            double v = 0.0;
            if (mgd77t::read_number(field(lat_column()), v) != mgd77t::Read::Value) continue;
            seenPosition_ = true;
        }
        return true;
    }
}

bool TextScanner::next_m77t(ScanRecord& r, TparamFlags& flags)
{
    M77tRecords& in = *m77t_;
    if (!in.next()) return false;
    const std::vector<std::string>& f = in.fields();
    const std::string lat = in.field(in.lat_column());
    const std::string lon = in.field(in.lon_column());
    // A conversion can fail by returning false or by raising; both ways end in the catch, which
    // adds the file and line.
    try {
        if (!mgd77t::micro_degrees(lat, r.latMicro)) throw MyException("Latitude out of range: " + lat);
        if (!mgd77t::micro_degrees(lon, r.lonMicro)) throw MyException("Longitude out of range: " + lon);
    } catch (const MyException& e) {
        throw at_line(e.what(), path_, in.line_number());
    }
    // Trimmed but not lower-cased, unlike the ids of the other two text formats.
    r.id = in.field(in.mag88t() ? static_cast<int>(m88tSURVEY_ID) : static_cast<int>(m77tSURVEY_ID));
    if (in.mag88t()) {
        Tm88tRay rec;
        // std::copy checks no bounds, so the array must have at least as many elements as
        // M77tRecords gave `fields_`.
        std::copy(f.begin(), f.end(), rec.begin());
        set_m88t_param_flags(rec, flags);
    } else {
        Tm77tRay rec;
        std::copy(f.begin(), f.end(), rec.begin());
        set_m77t_param_flags(rec, flags);
    }
    return true;
}

}  // namespace marvik::formelle
