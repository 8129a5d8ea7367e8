/*
 * Reads a survey data file record by record and turns each supported format into the same
 * DecodedRecord. The constructor opens the one reader its format needs, and next() picks the
 * decoding by which reader is open. Files described by a layout are first sorted into MGD77T
 * columns and then share decode_m77t. Every call of next() resets the record, so a decoder writes
 * only what its format holds. Depths come out negative, positions in millionths of a degree, and
 * the scratch members are reused from one record to the next.
 */
#include "programs/bathyra/engine/read/record_decoder.h"

#include "formats/layout/described_file.h"
#include "formats/layout/input_parser.h"
#include "formats/mgd77t/m77t_params.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_values.h"
#include "foundation/progress.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/fields.h"
#include "formats/mgd77/mgd77.h"
#include "foundation/geometry.h"

#include <cmath>

namespace marvik::bathyra {

namespace {

std::string_view trimmed(std::string_view s) { return fields::trim_blanks(s); }

// A number that round_half_even reports as not storable refuses the record with an exception, so
// no wrong value reaches the plot or the checks.
std::int32_t rounded(double v)
{
    std::int32_t out = 0;
    if (!round_half_even(v, out)) throw MyException("Number out of range: " + format_general(v));
    return out;
}

using mgd77t::number;

// The navigation quality code as the speed check and the plot read it: one
// digit, "9" (unspecified) for an empty field and for anything that is no
// single-digit code.
char nav_code(std::string_view text)
{
    const std::int32_t code = *mgd77t::quality_code(text, mgd77t::MissingCode::Unspecified);
    return code >= 0 && code <= 9 ? static_cast<char>('0' + code) : '9';
}

// Unlike nav_code, this keeps the code as a number and does not confine it to one digit.
std::int32_t qual_code(std::string_view text) { return *mgd77t::quality_code(text, mgd77t::MissingCode::Unspecified); }

// Year, month and day of a YYYYMMDD field; an empty one is no date, one
// that is no such number is malformed.
void read_date(std::string_view date, DecodedRecord& f)
{
    std::int32_t ymd = 0;
    const mgd77t::Read r = mgd77t::read_date(date, ymd);
    if (r == mgd77t::Read::Empty) return;
    // The length is tested as well as the number, because the divisions below rely on eight
    // digits: 20240315 gives 2024, 3 and 15. An empty field has already returned, leaving the
    // 9999, 99, 99 that reset() wrote.
    if (r == mgd77t::Read::Value && date.size() == 8) {
        f.year = ymd / 10000;
        f.month = ymd / 100 % 100;
        f.day = ymd % 100;
    } else {
        f.dateTimeMalformed = true;
    }
}

// "YYYY/MM/DD" from a DATE field, blanks read as "0". Written in place: a
// redraw by survey or line id makes it for every record.
void date_text(std::string_view field, std::string& out)
{
    out.clear();
    if (trimmed(field).empty()) return;
    // Made in place: a redraw by identifier makes it for every record.
    char text[10];
    std::size_t n = 0;
    auto part = [&](std::size_t at, std::size_t count) {
        for (std::size_t i = at; i < std::min(field.size(), at + count); ++i)
            text[n++] = field[i] == ' ' ? '0' : field[i];
    };
    part(0, 4);
    text[n++] = '/';
    part(4, 2);
    text[n++] = '/';
    part(6, 2);
    out.assign(text, n);
}

}  // namespace

// Lets a caller pass the same record to next() again and again. Fields a format lacks keep these
// marks: 9999 and 99 for no date, '9' for no navigation code, and empty optionals for values the
// checks cannot compare. hasValue starts true because some decoding paths only ever set it to
// false.
void DecodedRecord::reset()
{
    numread = lat = lon = value = 0;
    hasValue = true;
    type_ccode = 711;
    qualCode = 0;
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
    dateTimeMalformed = false;
    navQual = '9';
}

// The constructor's gate. A format added here also needs its own branch in the constructor and in
// next(), which otherwise refuses it as unsupported.
bool decodable_format(TdataFormat f)
{
    switch (f) {
    case dfA77:
    case dfM77T:
    case dfM88T:
    case dfOTHER: return true;
    default: return false;
    }
}

// The argument is moved from in the initialiser, so the body must read setup_ and never setup.
RecordDecoder::RecordDecoder(DecodeSetup setup) : setup_(std::move(setup))
{
    if (!decodable_format(setup_.format)) throw MyException("UnSupported Data Format!");
    if (setup_.format == dfM77T || setup_.format == dfM88T) {
        // Title lines and a header are passed over wherever they stand.
        const mgd77t::Form form = setup_.format == dfM88T ? mgd77t::Form::Mag88t : mgd77t::Form::Mgd77t;
        if (!m77t_.open(setup_.path, form, mgd77t::Titles::Anywhere))
            throw MyException("Cannot open file " + setup_.path);
        return;
    }
    if (setup_.format == dfA77) {
        // Records of any type after the first: the save mends them.
        mgdFile_.open(setup_.path, mgd77::RecordTypes::Any);
        return;
    }
    // Comes before the file is opened, so a missing or unusable layout is reported first, and the
    // settled options are ready for the line reader made from them below.
    if (setup_.format == dfOTHER) prepare_layout();
    if (!lines_.open(setup_.path)) throw MyException("Cannot open file " + setup_.path);
    if (setup_.format == dfOTHER) layoutLines_.emplace(lines_, layout_.options);
}

// Gives the next record in f, or false at the end of the file. Damaged records and read errors
// raise MyException, so false means there is nothing more to read.
bool RecordDecoder::next(DecodedRecord& f)
{
    f.reset();
    if (mgdFile_.is_open()) return next_mgd77(f);
    if (m77t_.is_open()) return next_m77t(f);
    if (setup_.format != dfOTHER || !layoutLines_)
        throw MyException("UnSupported File Type: " + extract_name(setup_.path));
    // Comment lines are passed over without becoming records; only the end
    // of the file ends the reading.
    bool have = false;
    try {
        have = layoutLines_->next(line_);
    } catch (const MyException&) {
        // The record number is taken over before the exception goes on, so that whoever reports it
        // can name the record that failed.
        recordNo_ = layoutLines_->record_number();
        throw;
    }
    if (have) {
        // Set before decoding, so recordNo_ is already right if decode_layout_line raises.
        f.numread = recordNo_ = layoutLines_->record_number();
        decode_layout_line(line_, f);
        return true;
    }
    // A failed read also ends the lines; without this test a file cut short by an error would pass
    // for a complete one.
    if (lines_.failed()) throw MyException("Read error in " + setup_.path);
    return false;
}

bool RecordDecoder::next_m77t(DecodedRecord& f)
{
    if (!firstLineChecked_) {
        firstLineChecked_ = true;
        // Checked once, on the first call. An empty file is let through and simply ends at the
        // read below, while a first line without tabs is reported as record 1.
        if (!m77t_.empty_file() && !m77t_.tab_separated()) {
            recordNo_ = 1;
            throw MyException("Format of MGD77T or MAG88T data file is Incorrect.");
        }
    }
    try {
        if (!m77t_.next()) return false;
    } catch (const MyException&) {
        recordNo_ = m77t_.record_number();
        throw;
    }
    f.numread = recordNo_ = m77t_.record_number();
    if (setup_.format == dfM88T) {
        m77t_.split(m88v_, FieldText::AsWritten);
        decode_m88t(f);
    } else {
        // The texts are asked for as written because date_text goes by character position; the
        // decoders trim the other columns themselves.
        m77t_.split(m77v_, FieldText::AsWritten);
        decode_m77t(f, true);
    }
    return true;
}

bool RecordDecoder::next_mgd77(DecodedRecord& f)
{
    if (!firstLineChecked_) {
        firstLineChecked_ = true;
        // The first line says what the file is before it is read as a record.
        if (mgdFile_.has_first_line()) {
            // The two refused kinds raise before any record is decoded and are reported as record
            // 1. Old and current lines both go on to the same decoding.
            switch (mgd77::classify_first_line(mgdFile_.first_line())) {
            case mgd77::FirstLine::AttachedHeader:
                recordNo_ = 1;
                throw MyException(
                    std::string("Bathyra cannot deal with Attached MGD77 Standard Headers at this time.") + CRLF +
                    "Please strip off the MGD77 Header");
            case mgd77::FirstLine::Malformed:
                recordNo_ = 1;
                throw MyException("Format of MGD77 data file is Incorrect.");
            case mgd77::FirstLine::OldFormat: oldFormat_ = true; break;
            case mgd77::FirstLine::Current: oldFormat_ = false; break;
            }
        }
    }
    if (!mgdFile_.next()) return false;
    f.numread = mgdFile_.record_number();
    decode_mgd77_line(mgdFile_.record(), f);
    return true;
}

RecordDecoder::~RecordDecoder() { close(); }

void RecordDecoder::close()
{
    lines_.close();
    m77t_.close();
    mgdFile_.close();
}

// How far the reading has come, taken from whichever reader is open. A layout file is read through
// lines_, so it is the last case.
double RecordDecoder::fraction() const
{
    if (m77t_.is_open()) return part_of(m77t_.position(), m77t_.size());
    if (mgdFile_.is_open()) return part_of(mgdFile_.position(), mgdFile_.size());
    return part_of(lines_.position(), lines_.size());
}

// Decodes one fixed-column MGD77 line. A bad position or value refuses the whole record, whereas a
// bad date or time only leaves its marks in place, because the speed inputs must not stop a read.
void RecordDecoder::decode_mgd77_line(const std::string& line, DecodedRecord& f)
{
    using mgd77::Field;
    using mgd77::Read;
    f.survid = trim(mgd77::text(line, Field::SurveyId));
    if (!mgd77::read_position(line, f.lat, f.lon))
        throw MyException("Bad MGD77 position: " + std::string(mgd77::text(line, Field::Lat)) +
                          std::string(mgd77::text(line, Field::Lon)));
    // A damaged value refuses the record whichever parameter is plotted.
    mgd77::read_values(line, mgdValues_);
    const mgd77::Values& v = mgdValues_;
    Read r = mgd77::plotted_value(line, setup_.dataType, setup_.noValue, f.value);
    if (r == Read::Bad) throw MyException("Bad MGD77 value in record: " + line);
    // The remaining outcomes are a value and an empty field; the empty field keeps the record but
    // marks it as having nothing to plot.
    f.hasValue = r == Read::Value;
    // The field counts ten-thousandths: 40000 becomes 4.0, and times -750 gives a depth of -3000.
    if (v.has(Field::TwoWayTime))
        f.ttimeDepthM = static_cast<std::int32_t>(std::nearbyint(v[Field::TwoWayTime] / 10000.0 * -750.0));
    // Integer division drops the tenths towards zero while turning the sign: 12345 gives -1234.
    if (v.has(Field::CorrDepth)) f.corrDepthM = v[Field::CorrDepth] / -10;
    if (v.has(Field::MagTot1)) f.mag1 = v[Field::MagTot1] / 10;
    if (v.has(Field::MagTot2)) f.mag2 = v[Field::MagTot2] / 10;
    if (v.has(Field::GravObs)) f.grav = v[Field::GravObs] / 10;
    // Speed inputs; malformed texts make the date or time invalid, never fail the read.
    f.zoneText = trim(mgd77::text(line, Field::TimeZone));
    std::int32_t y = 9999, m = 99, d = 99, h = 99, th = 99999;
    // Put back to the mark after a failed read, so that no half-read number is taken for a year;
    // month and day are handled likewise.
    if (mgd77::read_year(line, y) != Read::Value) y = 9999;
    if (mgd77::read_int(line, Field::Month, m) != Read::Value) m = 99;
    if (mgd77::read_int(line, Field::Day, d) != Read::Value) d = 99;
    f.year = y;
    f.month = m;
    f.day = d;
    bool hOk = mgd77::read_int(line, Field::Hour, h) == Read::Value;
    bool tOk = mgd77::read_int(line, Field::MinutesX1000, th) == Read::Value;
    // Hour and minutes count only together; with either missing, the time stays absent and the
    // zeros of reset() remain.
    f.timePresent = hOk && tOk;
    if (f.timePresent) {
        f.hour = h;
        // 30500 thousandths of a minute give minute 30, and the remaining 500 times 0.06 give 30
        // seconds.
        f.minute = th / 1000;
        f.seconds = static_cast<float>((th % 1000) * 0.06);
    }
    std::string_view nq = mgd77::text(line, Field::NavQual);
    f.navQual = nq.empty() ? '9' : nq[0];
    // These texts cost time on every record, so they are made only when ident_texts() asks for
    // them.
    if (ident_texts()) {
        if (setup_.dataType == dtLINEID_PTID) {
            std::string li = trim(mgd77::text(line, Field::SeisLine));
            std::string pi = trim(mgd77::text(line, Field::SeisShotPoint));
            f.lineid = li.empty() ? "99999" : li;
            f.pointid = pi.empty() ? "999999" : pi;
        }
        f.date = mgd77::date_text(line);
        f.time = mgd77::time_text(line);
        // A record without a line id cannot be drawn by line, so it loses its value here. A line
        // id written as 99999 in the file counts as none too.
        if (setup_.dataType == dtLINEID_PTID && f.lineid == "99999") {
            f.value = setup_.noValue;
            f.hasValue = false;
        }
    }
}

// Checks and completes the layout before the first record. Both refusals raise, so
// decode_layout_line can count on a known input format.
void RecordDecoder::prepare_layout()
{
    const layout::LayoutOptions* lay = setup_.layout;
    if (!lay || lay->empty())
        throw MyException("Stop! No field layout is loaded." + std::string(CRLF) +
                          "Open a Gravelo Options File (*.opt77t) that describes this data file.");
    layout_.options = *lay;
    if (lay->inputFormat != layout::fixedColumnInput && lay->inputFormat != layout::delimitedInput)
        throw MyException("Stop! The Options File names no input format (1 delimited, 2 fixed columns).");
    layout_.settle();
    // The bare file name, without folder or extension, serves as the survey id of records that
    // have none.
    layoutName_ = strip_extension(extract_name(setup_.path));
    // The delimiter shows in the first data line.
    if (!layout_.fixed())
        layout_.delimiter = layout::file_delimiter(setup_.path, layout_.options, layout::Delimiter::Blank);
}

// Sorts one described line into the MGD77T columns by the layout's field kinds and names, then
// decodes it as an MGD77T record.
void RecordDecoder::decode_layout_line(const std::string& line, DecodedRecord& f)
{
    layout::split_fields(line, layout_, layoutFields_);
    // m77_ lives on between records, so a column this line does not fill would otherwise still
    // show the previous record's text.
    for (std::string& c : m77_) c.clear();
    const layout::LayoutOptions& lay = layout_.options;
    parse_input_line_to_rec(layoutFields_, lay.fieldKinds, lay.fieldNames, m77_, layout_.noValue.wholeField,
                            layout_.noValue.text);
    for (std::size_t i = 0; i < m77_.size(); ++i) m77v_[i] = m77_[i];
    // Described positions are taken as given: the layout already says how
    // the file writes them.
    decode_m77t(f, false);
    // A layout without a survey field names its records after the file.
    if (f.survid.empty()) f.survid = layoutName_;
    // Must follow decode_m77t, which sets both codes from the columns: a described file always
    // gets quality code 0 and navigation code '9'.
    f.qualCode = 0;
    f.navQual = '9';
}

// Serves both MGD77T files and described files; wrapLon is true only for the former, whose
// longitudes are folded. Expects m77v_ to hold the columns of the current record.
void RecordDecoder::decode_m77t(DecodedRecord& f, bool wrapLon)
{
    auto col = [&](Mgd77tColumn c) { return trimmed(m77v_[c]); };
    f.survid.assign(col(m77tSURVEY_ID));
    f.lat = mgd77t::micro_degrees(col(m77tLAT));
    f.lon = mgd77t::micro_degrees(col(m77tLON));
    if (wrapLon) f.lon = fold_longitude_micro(f.lon);

    // Scratch shared by all the number() calls below, so each result has to be used before the
    // next call overwrites it.
    double v = 0;
    const std::int32_t none = setup_.noValue;
    // An empty field is no value, whatever number a value would be: a depth
    // of 9999.99 m is the very number that marks none.
    auto value_of = [&](Mgd77tColumn c) {
        // The factor depends on the column, so the stored integer has the scale that belongs to
        // the plotted parameter.
        if (number(col(c), v)) return rounded(v * mgd77t::m77t_hundredths_factor(c));
        f.hasValue = false;
        return none;
    };
    Mgd77tColumn valueColumn{};
    if (setup_.dataType == dtSURVID) {
        // Each record has a survey to show, so 1 only says that there is something to draw; a line
        // id plot uses the same 1 but needs a line id.
        f.value = 1;
    } else if (setup_.dataType == dtLINEID_PTID) {
        f.hasValue = !col(m77tLINEID).empty();
        f.value = f.hasValue ? 1 : none;
    } else if (mgd77t::m77t_column_of(setup_.dataType, valueColumn)) {
        f.value = value_of(valueColumn);
    } else {
        // A parameter with no column in this format still gives a record with its position, only
        // without a value.
        f.value = none;
        f.hasValue = false;
    }

    // What the checks compare with their limits, in whole units.
    if (number(col(m77tBAT_TTIME), v)) f.ttimeDepthM = rounded(v * -750.0);
    // Truncated and not rounded, as the integer division does for MGD77 lines: 1234.9 gives -1234.
    if (number(col(m77tCORR_DEPTH), v)) f.corrDepthM = rounded(std::trunc(-v));
    if (number(col(m77tMAG_TOT), v)) f.mag1 = rounded(v);
    if (number(col(m77tMAG_TOT2), v)) f.mag2 = rounded(v);
    if (number(col(m77tGRA_OBS), v)) f.grav = rounded(v);

    // Speed inputs: malformed texts make the date or time invalid, never fail the read.
    f.zoneText.assign(col(m77tTIMEZONE));
    std::string_view date = col(m77tDATE);
    read_date(date, f);
    std::string_view time = col(m77tTIME);
    std::int32_t hhmmmmm = 0;
    double timeValue = 0;
    // Kept apart from v, because the time text further down needs the same reading again.
    const bool timeRead = mgd77t::read_number(time, timeValue) == mgd77t::Read::Value;
    if (!time.empty()) {
        v = timeValue;
        // The time is HHMM with a decimal fraction, here as thousandths: 1230.5 becomes 1230500,
        // which splits into hour 12, minute 30 and 500 thousandths, that is 30 seconds. Numbers
        // outside seven digits mark the time malformed but keep the record.
        if (timeRead && round_half_even(v * 1000.0, hhmmmmm) && hhmmmmm >= 0 && hhmmmmm <= 9999999) {
            f.timePresent = true;
            f.hour = hhmmmmm / 100000;
            const std::int32_t thousandths = hhmmmmm % 100000;
            f.minute = thousandths / 1000;
            f.seconds = static_cast<float>((thousandths % 1000) * 0.06);
        } else {
            f.dateTimeMalformed = true;
        }
    }
    f.navQual = nav_code(col(m77tNAV_QUALCO));
    // A parameter without a quality column has no code: it is shown empty
    // (unspecified), never as a code the line does not hold.
    f.qualCode = 9;
    // The column number counts from 1 and 0 means none, so column 3 reads m77v_[2]. The upper
    // bound keeps a number meant for a wider table from reading past the end.
    if (setup_.qualCodeColumn > 0 && setup_.qualCodeColumn <= mgd77tColumnCount)
        f.qualCode = qual_code(trimmed(m77v_[static_cast<std::size_t>(setup_.qualCodeColumn - 1)]));

    if (ident_texts()) {
        if (setup_.dataType == dtLINEID_PTID) {
            std::string_view li = col(m77tLINEID), pi = col(m77tPOINTID);
            f.lineid.assign(li.empty() ? std::string_view("99999") : li);
            f.pointid.assign(pi.empty() ? std::string_view("999999") : pi);
        }
        // Takes the raw column and not col(), since trimming would shift the characters date_text
        // picks by position.
        date_text(m77v_[m77tDATE], f.date);
        v = timeValue;
        // The bounds keep the whole part to four digits, as the character arithmetic below
        // requires: 1230.5 gives "12:30:30".
        if (timeRead && v >= 0 && v < 10000) {
            // "HH:MM:SS": the whole HHMM and the minute's fraction in seconds (60 when it rounds up).
            const int hhmm = static_cast<int>(std::trunc(v));
            std::int32_t secs = 0;
            round_half_even((v - std::trunc(v)) * 60.0, secs);
            const char text[8] = {
                static_cast<char>('0' + hhmm / 1000),    static_cast<char>('0' + hhmm / 100 % 10), ':',
                static_cast<char>('0' + hhmm / 10 % 10), static_cast<char>('0' + hhmm % 10),       ':',
                static_cast<char>('0' + secs / 10 % 10), static_cast<char>('0' + secs % 10)};
            f.time.assign(text, sizeof text);
        }
    }
}

// The MAG88T counterpart of decode_m77t. The format gives no depths, gravity or time zone here, so
// those fields stay as reset() left them.
void RecordDecoder::decode_m88t(DecodedRecord& f)
{
    auto col = [&](Mag88tColumn c) { return trimmed(m88v_[c]); };
    f.survid.assign(col(m88tSURVEY_ID));
    f.lat = mgd77t::micro_degrees(col(m88tLAT));
    f.lon = fold_longitude_micro(mgd77t::micro_degrees(col(m88tLON)));

    double v = 0;
    const std::int32_t none = setup_.noValue;
    auto value_of = [&](Mag88tColumn c) {
        // Stored in hundredths: 45678.12 gives 4567812.
        if (number(col(c), v)) return rounded(v * 100.0);
        f.hasValue = false;
        return none;
    };
    // The total field plotted is the observed one.
    Mag88tColumn valueColumn{};
    if (setup_.dataType == dtSURVID) {
        f.value = 1;
    } else if (setup_.dataType == dtLINEID_PTID) {
        f.hasValue = !col(m88tLINEID).empty();
        f.value = f.hasValue ? 1 : none;
    } else if (mgd77t::m88t_column_of(setup_.dataType, mgd77t::Mag88tTotal::Observed, valueColumn)) {
        f.value = value_of(valueColumn);
    } else {
        f.value = none;
        f.hasValue = false;
    }
    // The checks get the observed field as mag1 and the corrected one as mag2, both in whole units
    // and whichever parameter is plotted.
    if (number(col(m88tMAG_TOTOBS), v)) f.mag1 = rounded(v);
    if (number(col(m88tMAG_TOTCOR), v)) f.mag2 = rounded(v);

    std::string_view date = col(m88tDATE);
    read_date(date, f);
    // HHMMSS.sss
    std::string_view time = col(m88tTIME);
    double t = 0;
    if (!time.empty()) {
        // Below 1000000 there are at most six digits before the point, which the split into hour,
        // minute and seconds relies on.
        if (mgd77t::read_number(time, t) == mgd77t::Read::Value && t >= 0 && t < 1000000) {
            f.timePresent = true;
            f.hour = static_cast<std::int32_t>(t / 10000);
            f.minute = static_cast<std::int32_t>(t / 100) % 100;
            // 123045.5 less 120000 for the hour and 3000 for the minute leaves 45.5 seconds.
            f.seconds = static_cast<float>(t - f.hour * 10000.0 - f.minute * 100.0);
        } else {
            f.dateTimeMalformed = true;
        }
    }
    f.navQual = nav_code(col(m88tNAV_QUALCO));
    f.qualCode = 9;
    if (setup_.qualCodeColumn > 0 && setup_.qualCodeColumn <= mag88tColumnCount)
        f.qualCode = qual_code(trimmed(m88v_[static_cast<std::size_t>(setup_.qualCodeColumn - 1)]));

    if (ident_texts()) {
        if (setup_.dataType == dtLINEID_PTID) {
            std::string_view li = col(m88tLINEID), fid = col(m88tFIDUCIAL);
            f.lineid.assign(li.empty() ? std::string_view("99999") : li);
            // The "#" sets a fiducial number apart from an ordinary point id: 12 becomes "#12".
            f.pointid = fid.empty() ? std::string("999999") : "#" + std::string(fid);
        }
        date_text(m88v_[m88tDATE], f.date);
        if (f.timePresent) {
            // The width of ten leaves blanks before a small number, and they become zeros so that
            // the cuts fall between the pairs: 93005.25 gives "093005.250" and then
            // "09:30:05.250".
            std::string s = format_fixed(t, 10, 3);
            replace_char(s, ' ', '0');
            f.time = s.substr(0, 2) + ":" + s.substr(2, 2) + ":" + s.substr(4);
        }
    }
}

std::string record_texts(const DecodedRecord& f, TdataType dataType)
{
    std::string out;
    record_texts(f, dataType, out);
    return out;
}

// Writes into the caller's string so that a loop over many records can reuse it. A line id plot
// gets four parts, the others only date and time; ident_parts takes either form apart again.
void record_texts(const DecodedRecord& f, TdataType dataType, std::string& out)
{
    if (dataType == dtLINEID_PTID)
        out.assign(f.lineid).append("|").append(f.pointid).append("|").append(f.date).append("|").append(f.time);
    else
        out.assign(f.date).append(" | ").append(f.time);
}

// Splits at each bar and trims the parts, so the blanks around " | " vanish. Empty parts are kept,
// which holds the positions steady: "L1||1985/07/04|" gives four parts, the second and fourth
// empty.
std::vector<std::string> ident_parts(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t p = 0;
    for (std::size_t c; (c = text.find('|', p)) != std::string::npos; p = c + 1)
        out.push_back(trim(text.substr(p, c - p)));
    // What follows the last bar is a part as well, so a text without a bar, even an empty one,
    // gives exactly one.
    out.push_back(trim(text.substr(p)));
    return out;
}

}  // namespace marvik::bathyra
