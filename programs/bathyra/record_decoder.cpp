/*
 * Reads a survey data file from front to back and turns its records, text or binary, into one
 * common DecodedRecord. The constructor checks the format and opens the file; a nonzero binRecLen_
 * then selects block reads of fixed-length records, while zero selects reading by lines. Each call
 * of next() clears the caller's record, counts and decodes one record, and returns false at the
 * end of the file. Failures are thrown as MyException, with comma-separated text more forgiving
 * than the rest.
 */
#include "programs/bathyra/record_decoder.h"

#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "formats/hyd93.h"
#include "formats/mgd77.h"

#include <cmath>

namespace marvik::bathyra {

// Puts back the defaults that stand for missing data, such as year 9999 and month 99. Decoders
// fill only what their format supplies, so without this a reused record would keep fields of the
// one before.
void DecodedRecord::reset()
{
    numread = lat = lon = value = 0;
    type_ccode = 711;
    noDepth = false;
    survid.clear();
    lineid.clear();
    pointid.clear();
    date.clear();
    time.clear();
    ttimeDepthM.reset();
    corrDepthM.reset();
    mag1.reset();
    mag2.reset();
    grav.reset();
    zoneText.clear();
    year = 9999;
    month = day = 99;
    timePresent = false;
    hour = minute = 0;
    seconds = 0.0f;
    navQual = '9';
}

// The constructor rejects whatever this refuses. A format added here also needs either a record
// length in the constructor or a case in the text switch of next().
bool decodable_format(TdataFormat f)
{
    switch (f) {
    case dfA93: case dfB93: case dfA77: case dfXYA: case dfXYD: case dfXYS: return true;
    default: return false;
    }
}

RecordDecoder::RecordDecoder(DecodeSetup setup) : setup_(std::move(setup))
{
    if (!decodable_format(setup_.format)) throw MyException("UnSupported Data Format!");
    switch (setup_.format) {
    case dfB93: binRecLen_ = hyd93::binaryLength; break;
    case dfXYD: binRecLen_ = xyz::binary8Length; break;
    case dfXYS: binRecLen_ = xyz::binary4Length; break;
    default: binRecLen_ = 0; break;
    }
    // A nonzero record length means binary from here on; next() and fraction() make the same test.
    if (binRecLen_) {
        bin_ = std::fopen(setup_.path.c_str(), "rb");
        if (!bin_) throw MyException("Cannot open file " + setup_.path);
        // Measures the file for fraction() by going to its end, then returns to the start, where
        // reading has to begin.
        std::fseek(bin_, 0, SEEK_END);
        long size = std::ftell(bin_);
        std::fseek(bin_, 0, SEEK_SET);
        binTotal_ = size > 0 ? static_cast<std::uint64_t>(size) : 0;
        // The block holds a whole number of records, so no record is split between two full reads.
        binBlock_.resize(binRecLen_ * blockRecords);
        return;
    }
    if (!lines_.open(setup_.path)) throw MyException("Cannot open file " + setup_.path);
}

// Returns true with one record filled, or false at the end of the data. After a throw the record
// may be partly filled and should not be used.
bool RecordDecoder::next(DecodedRecord& f)
{
    f.reset();
    if (binRecLen_) {
        if (binPos_ >= binHave_) {
            binHave_ = std::fread(binBlock_.data(), 1, binBlock_.size(), bin_);
            binPos_ = 0;
            // Zero bytes can mean the end or a failed read; ferror tells them apart.
            if (binHave_ == 0) {
                if (std::ferror(bin_)) throw MyException("Read error in " + setup_.path);
                return false;
            }
            // Tested as the block arrives, before any of its records is handed out. With 12-byte
            // records, a last read of 30 bytes leaves 6 over and throws, and the two whole records
            // ahead of them are not delivered.
            if (binHave_ % binRecLen_ != 0 && std::feof(bin_)) {
                // A partial record at the end is a damaged file, not a shorter record.
                ++recordNo_;
                throw MyException("Incomplete last record (" + std::to_string(binHave_ % binRecLen_) +
                                  " bytes) in " + extract_name(setup_.path));
            }
        }
        const unsigned char* p = binBlock_.data() + binPos_;
        binPos_ += binRecLen_;
        binRead_ += binRecLen_;
        f.numread = ++recordNo_;
        if (setup_.format == dfB93) {
            hyd93::Record r;
            hyd93::decode_binary(p, r);
            f.lat = r.lat;
            f.lon = r.lon;
            // Taken from the raw depth, so a missing depth stays known whatever noValue the setup
            // carries.
            f.noDepth = r.depth == hyd93::noDepth;
            f.value = hyd93::plotted_value(r.depth, setup_.noValue);
            f.type_ccode = r.type_ccode;
        } else {
            decode_xyz_binary(p, f);
        }
        return true;
    }

    std::string& line = line_;
    while (lines_.next(line)) {
        // The first line settles matters for the whole file: whether MGD77 data can be read at
        // all, and which delimiter XYZ text uses. The flag is set before the test, so a call after
        // a throw here would go on with the second line as data.
        if (!firstLineChecked_) {
            firstLineChecked_ = true;
            if (setup_.format == dfA77) {
                switch (mgd77::classify_first_line(line)) {
                case mgd77::FirstLine::AttachedHeader:
                    ++recordNo_;
                    throw MyException(std::string("Bathyra cannot deal with Attached MGD77 Standard Headers at this time.") +
                                      CRLF + "Please strip off the MGD77 Header");
                case mgd77::FirstLine::Malformed:
                    ++recordNo_;
                    throw MyException("Format of MGD77 data file is Incorrect.");
                case mgd77::FirstLine::OldFormat: oldFormat_ = true; break;
                case mgd77::FirstLine::Current: oldFormat_ = false; break;
                }
            } else if (setup_.format == dfXYA) {
                xyzDelim_ = xyz::sniff_delimiter(line);
            }
        }
        // Numbers start at 1, and the count goes up before decoding, so it includes a record that
        // then fails.
        f.numread = ++recordNo_;
        switch (setup_.format) {
        case dfA93: decode_hyd93_line(line, f); break;
        case dfA77: decode_mgd77_line(line, f); break;
        case dfXYA: decode_xyz_line(line, f); break;
        default: throw MyException("UnSupported File Type: " + extract_name(setup_.path));
        }
        return true;
    }
    // The line reader stops both at the end and on an error, so the reason has to be asked for
    // here.
    if (lines_.failed()) throw MyException("Read error in " + setup_.path);
    return false;
}

RecordDecoder::~RecordDecoder() { close(); }

// Clearing bin_ lets the destructor run after an explicit close without closing the handle twice.
// Do not call next() afterwards, since a binary refill would read through a null handle.
void RecordDecoder::close()
{
    if (bin_) std::fclose(bin_);
    bin_ = nullptr;
    lines_.close();
}

// Share of the file done, for progress display. Binary files count bytes of records handed out,
// not bytes buffered: 50 records out of 200 give 0.25. An empty file gives 0, which also avoids
// dividing by zero.
double RecordDecoder::fraction() const
{
    double total = binRecLen_ ? double(binTotal_) : double(lines_.size());
    double done = binRecLen_ ? double(binRead_) : double(lines_.position());
    return total > 0 ? done / total : 0.0;
}

void RecordDecoder::decode_hyd93_line(const std::string& line, DecodedRecord& f)
{
    hyd93::Record r;
    std::string err;
    if (!hyd93::decode_ascii(line, r, err)) throw MyException(err);
    f.survid = r.survid;
    f.lat = r.lat;
    f.lon = r.lon;
    f.noDepth = r.depth == hyd93::noDepth;
    f.value = hyd93::plotted_value(r.depth, setup_.noValue);
    f.type_ccode = r.type_ccode;
}

// Position, plotted value and the five depth, magnetic and gravity fields are strict: a malformed
// one throws. A field that is merely absent leaves its optional empty. Date and time are lenient
// and fall back to defaults.
void RecordDecoder::decode_mgd77_line(const std::string& line, DecodedRecord& f)
{
    using mgd77::Field;
    using mgd77::Read;
    // Only builds the exception; the caller throws it.
    auto bad = [&](Field fl) {
        return MyException("'" + std::string(mgd77::text(line, fl)) + "' is not a valid integer value");
    };
    f.survid = trim(mgd77::text(line, Field::SurveyId));
    if (!mgd77::read_position(line, f.lat, f.lon)) throw MyException("Bad MGD77 position: " + line.substr(27, 17));
    Read r = mgd77::plotted_value(line, setup_.dataType, setup_.noValue, f.value);
    if (r == Read::Bad) throw MyException("Bad MGD77 value in record: " + line);
    std::int32_t v = 0;
    // Scaled and negated, then rounded to a whole number: 40000 gives 4.0 * -750 = -3000.
    switch (mgd77::read_int(line, Field::TwoWayTime, v)) {
    case Read::Value: f.ttimeDepthM = static_cast<std::int32_t>(std::nearbyint(v / 10000.0 * -750.0)); break;
    case Read::Bad: throw bad(Field::TwoWayTime);
    default: break;
    }
    // Integer division drops the last digit toward zero and flips the sign: 43257 gives -4325. The
    // magnetic and gravity fields below are cut the same way but keep their sign.
    switch (mgd77::read_int(line, Field::CorrDepth, v)) {
    case Read::Value: f.corrDepthM = v / -10; break;
    case Read::Bad: throw bad(Field::CorrDepth);
    default: break;
    }
    switch (mgd77::read_int(line, Field::MagTot1, v)) {
    case Read::Value: f.mag1 = v / 10; break;
    case Read::Bad: throw bad(Field::MagTot1);
    default: break;
    }
    switch (mgd77::read_int(line, Field::MagTot2, v)) {
    case Read::Value: f.mag2 = v / 10; break;
    case Read::Bad: throw bad(Field::MagTot2);
    default: break;
    }
    switch (mgd77::read_int(line, Field::GravObs, v)) {
    case Read::Value: f.grav = v / 10; break;
    case Read::Bad: throw bad(Field::GravObs);
    default: break;
    }
    // Speed inputs; malformed texts make the date or time invalid, never fail the read.
    f.zoneText = trim(mgd77::text(line, Field::TimeZone));
    std::int32_t y = 9999, m = 99, d = 99, h = 99, th = 99999;
    // Assigned again on failure, so the result does not depend on what an unsuccessful read left
    // in the variable.
    if (mgd77::read_year(line, y) != Read::Value) y = 9999;
    if (mgd77::read_int(line, Field::Month, m) != Read::Value) m = 99;
    if (mgd77::read_int(line, Field::Day, d) != Read::Value) d = 99;
    f.year = y;
    f.month = m;
    f.day = d;
    bool hOk = mgd77::read_int(line, Field::Hour, h) == Read::Value;
    bool tOk = mgd77::read_int(line, Field::MinutesX1000, th) == Read::Value;
    // Both parts are needed. Otherwise hour, minute and seconds stay 0 from reset(), and only this
    // flag tells that from midnight.
    f.timePresent = hOk && tOk;
    if (f.timePresent) {
        f.hour = h;
        // The field holds thousandths of a minute: 30500 gives minute 30 and 500 * 0.06 = 30
        // seconds.
        f.minute = th / 1000;
        f.seconds = static_cast<float>((th % 1000) * 0.06);
    }
    std::string_view nq = mgd77::text(line, Field::NavQual);
    // The empty test has to come first, because nq[0] on an empty view is undefined.
    f.navQual = nq.empty() ? '9' : nq[0];
    // These texts are filled only for the two id types; for other types they stay empty.
    if (setup_.dataType == dtSURVID || setup_.dataType == dtLINEID_PTID) {
        std::string li = trim(mgd77::text(line, Field::SeisLine));
        std::string pi = trim(mgd77::text(line, Field::SeisShotPoint));
        f.lineid = li.empty() ? "99999" : li;
        f.pointid = pi.empty() ? "999999" : pi;
        f.date = mgd77::date_text(line);
        f.time = mgd77::time_text(line);
        // A record without a line id gets no value when line ids are plotted. A file that really
        // contains 99999 there is treated alike.
        if (setup_.dataType == dtLINEID_PTID && f.lineid == "99999") f.value = setup_.noValue;
    }
}

// Comma-separated lines keep a bad record in a marked form, while lines with another delimiter
// throw.
void RecordDecoder::decode_xyz_line(const std::string& line, DecodedRecord& f)
{
    xyz::Point p;
    if (xyzDelim_ == xyz::Delimiter::Comma) {
        // A comma part that is not a number does not stop the read: a bad
        // position keeps the record off the map and out of the bounds, a bad
        // value makes it a record without a value.
        std::size_t c1 = line.find(','), c2 = c1 == std::string::npos ? c1 : line.find(',', c1 + 1);
        // Parses the text from a up to, not including, b; npos for b means up to the end of the
        // line. In "-70.5,42.1,-30" the commas are at 5 and 10, so the parts start at 0, 6 and 11.
        auto num = [&](std::size_t a, std::size_t b, double& v) {
            if (a == std::string::npos) return false;
            return parse_double(trim(line.substr(a, b == std::string::npos ? b : b - a)), v);
        };
        bool xOk = num(0, c1, p.x), yOk = c1 != std::string::npos && num(c1 + 1, c2, p.y);
        bool zOk = c2 != std::string::npos && num(c2 + 1, std::string::npos, p.z);
        std::int32_t lat = 0, lon = 0, v = 0;
        // Converts the position with z set to 0, so a bad value cannot spoil a good position. The
        // v it yields is not used.
        if (!xOk || !yOk || !xyz::to_record(xyz::Point{p.x, p.y, 0.0}, 100, lat, lon, v)) {
            f.lat = 90000000;  // outside the range that grows the bounds
            f.lon = 0;
            f.value = setup_.noValue;
            f.type_ccode = 9711;
            return;
        }
        f.lat = lat;
        f.lon = lon;
        // The value is scaled on its own: -30.25 with a scale of 100 becomes -3025. If that fails,
        // the record keeps its position and loses only its value.
        if (!zOk || !round_half_even(p.z * setup_.valueScale, v)) {
            f.value = setup_.noValue;
            f.type_ccode = 9711;
        } else {
            f.value = v;
        }
        return;
    }
    if (!xyz::decode_ascii(line, xyzDelim_, p)) throw MyException("Line does not start with three numbers: " + line);
    if (!xyz::to_record(p, setup_.valueScale, f.lat, f.lon, f.value))
        throw MyException("Number out of range in line: " + line);
}

// Needs a complete record at p, which next() ensures. The format chooses between the two number
// widths, and the error quotes the decoded numbers because there is no text line to show.
void RecordDecoder::decode_xyz_binary(const unsigned char* p, DecodedRecord& f)
{
    xyz::Point pt = setup_.format == dfXYD ? xyz::decode_binary8(p) : xyz::decode_binary4(p);
    if (!xyz::to_record(pt, setup_.valueScale, f.lat, f.lon, f.value))
        throw MyException("Number out of range: " + format_general(pt.x) + " " + format_general(pt.y) + " " +
                          format_general(pt.z));
}

// Joins the texts decoded above. Line ids use a bare "|" between four parts, other types " | "
// between two, so code that splits the result has to know the type. When date and time were not
// filled, the result is just " | ".
std::string record_texts(const DecodedRecord& f, TdataType dataType)
{
    if (dataType == dtLINEID_PTID) return f.lineid + "|" + f.pointid + "|" + f.date + "|" + f.time;
    return f.date + " | " + f.time;
}

}  // namespace marvik::bathyra
