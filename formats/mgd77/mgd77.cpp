/*
 * Reads, writes and repairs MGD77 data records held as fixed-column text. The place, width and
 * no-value text of a field come from info(); columns count from 1, while string offsets count from
 * 0. read_values fetches the measured fields in one pass, whereas read_int, read_position and
 * plotted_value take single ones. Writing rests on put_field, which keeps each text within its
 * width. repair_record corrects a record in place and reports what it changed, and the tests for
 * missing values share no_value_text.
 */
#include "formats/mgd77/mgd77.h"

#include "foundation/geometry.h"
#include "foundation/dates.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/fields.h"
#include "formats/mgd77t/m77t_params.h"
#include "formats/mgd77t/m77t_records.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace marvik::mgd77 {

namespace {

// Where each measured field stands, from the table at compile time: the
// reads pass through here for every record.
struct Span {
    // `index` is the field's own number and so its slot in the value arrays; it is not the
    // position in measuredFields.
    std::size_t index, offset, width;
};
constexpr auto measuredSpans = [] {
    std::array<Span, std::size(measuredFields)> out{};
    for (std::size_t k = 0; k < out.size(); ++k) {
        const FieldInfo& fi = info(measuredFields[k]);
        // Column 28 becomes offset 27.
        out[k] = {static_cast<std::size_t>(measuredFields[k]), static_cast<std::size_t>(fi.col - 1),
                  static_cast<std::size_t>(fi.width)};
    }
    return out;
}();

// One field in one pass: blanks, a sign, digits, blanks. Nines alone (with
// or without the sign) give NoValue, for the caller to hold against the
// field's no-value forms (no_value_text); anything else but an integer is
// Bad, as int_field says.
enum class Number { Value, NoValue, Bad };
// `v` is set for NoValue as well, but left alone for Bad. "  -99" gives NoValue with -99; "1 2", a
// lone sign and an empty text are Bad.
Number field_number(std::string_view t, std::int32_t& v)
{
    std::size_t i = 0;
    const std::size_t n = t.size();
    while (i < n && static_cast<unsigned char>(t[i]) <= 32) ++i;
    bool negative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    const std::size_t first = i;
    std::int32_t value = 0;  // seven digits at most
    bool nines = true;
    // One comparison covers both ends: a character below '0' wraps round to a large unsigned
    // number and fails as well.
    for (; i < n && static_cast<unsigned char>(t[i] - '0') <= 9; ++i) {
        value = value * 10 + (t[i] - '0');
        nines &= t[i] == '9';
    }
    if (i == first) return Number::Bad;
    for (; i < n; ++i)
        if (static_cast<unsigned char>(t[i]) > 32) return Number::Bad;
    v = negative ? -value : value;
    return nines ? Number::NoValue : Number::Value;
}

// Field K of the measured fields, its place known when compiled. Most
// fields are a sign or a digit and then digits only: read in one straight
// run; any other text goes the general way.
template <std::size_t K>
void read_value(std::string_view rec, std::int32_t* v, bool* has)
{
    constexpr Span sp = measuredSpans[K];
    std::string_view t;
    if (rec.size() >= sp.offset + sp.width) {
        const char* p = rec.data() + sp.offset;
        const bool sign = p[0] == '+' || p[0] == '-';
        // The first character is a sign (no digit) or a digit; the others,
        // a number of them known when compiled, are digits, read unrolled.
        const unsigned d0 = static_cast<unsigned char>(p[0]) - unsigned('0');
        // Faults are collected instead of leaving the loop early, so the fast path has a single
        // test at its end. notNine stays 0 only if every digit is a 9, and `value` means something
        // only while notDigit is 0.
        unsigned notDigit = sign ? 0u : unsigned(d0 > 9);
        unsigned notNine = sign ? 0u : d0 ^ 9u;
        std::uint32_t value = sign ? 0u : d0;
#pragma GCC unroll 8
        for (std::size_t i = 1; i < sp.width; ++i) {
            const unsigned d = static_cast<unsigned char>(p[i]) - unsigned('0');
            notDigit |= d > 9;
            notNine |= d ^ 9u;
            value = value * 10 + d;
        }
        // A field one character wide that holds just a sign has no digits; it goes on to
        // field_number, which calls it Bad.
        if (!notDigit && (sign ? sp.width > 1 : true)) {
            // Nines are no value only in the field's no-value forms.
            has[sp.index] = notNine != 0 || !no_value_text(std::string_view(p, sp.width), info(measuredFields[K]));
            const std::int32_t magnitude = static_cast<std::int32_t>(value);
            v[sp.index] = p[0] == '-' ? -magnitude : magnitude;
            return;
        }
        // Blanks before or after the digits bring a text here; field_number accepts them.
        t = std::string_view(p, sp.width);
    } else if (sp.offset < rec.size()) {
        // A record that ends inside the field gives what is left of it. One that ends before the
        // field leaves `t` empty, which is Bad and throws.
        t = rec.substr(sp.offset, sp.width);
    }
    switch (field_number(t, v[sp.index])) {
    case Number::Value: has[sp.index] = true; break;
    case Number::NoValue: has[sp.index] = !no_value_text(t, info(measuredFields[K])); break;
    case Number::Bad: throw not_an_integer(t);
    }
}

template <std::size_t... K>
void read_all(std::string_view rec, std::int32_t* v, bool* has, std::index_sequence<K...>)
{
    (read_value<K>(rec, v, has), ...);
}

}  // namespace

// The fields are read in table order, and the first that is not an integer throws with the earlier
// ones already stored. A missing value still sets its number, so look at the has flag before using
// it.
void read_values(std::string_view rec, Values& out)
{
    read_all(rec, out.v_.data(), out.has_.data(), std::make_index_sequence<std::size(measuredFields)>());
}

// Writes from column `c`, left-aligned, with blanks up to the width. A short record is lengthened
// with blanks; a text that is too long throws before the record is touched.
void put_field(std::string& rec, int c, int width, std::string_view text)
{
    if (static_cast<int>(text.size()) > width)
        throw MyException("str2charray Error, String Too Large:" + std::string(text));
    if (rec.size() < static_cast<std::size_t>(c - 1 + width)) rec.resize(static_cast<std::size_t>(c - 1 + width), ' ');
    for (int i = 0; i < width; ++i)
        rec[static_cast<std::size_t>(c - 1 + i)] = i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)]
                                                                                     : ' ';
}

void put_field(std::string& rec, Field f, std::string_view text)
{
    const FieldInfo& i = info(f);
    put_field(rec, i.col, i.width, text);
}

void put_id(std::string& rec, Field f, std::string_view id)
{
    const FieldInfo& i = info(f);
    // Tested ahead of the padding, because the unsigned difference below would wrap to a huge
    // count for a long id.
    if (static_cast<int>(id.size()) > i.width)
        throw MyException("str2charray Error, String Too Large:" + std::string(id));
    // Ids stand at the right: "A12" in a field of five becomes "  A12".
    put_field(rec, i.col, i.width, std::string(static_cast<std::size_t>(i.width) - id.size(), ' ') + std::string(id));
}

// Built on the first call and shared afterwards; a caller that wants to fill in a record has to
// copy it.
const std::string& no_value_record()
{
    static const std::string rec = [] {
        std::string r(recordLength, ' ');
        r[0] = '5';
        // Every field that has a no-value form takes it.
        for (int i = 0; i <= static_cast<int>(Field::NavQual); ++i) {
            // The loop relies on NavQual having the highest number of the fields. Those without a
            // no-value form stay blank.
            const FieldInfo& fi = info(static_cast<Field>(i));
            if (*fi.noValue) put_field(r, fi.col, fi.width, fi.noValue);
        }
        // A record made here is in universal time: no correction to add.
        put_field(r, Field::TimeZone, "+00");
        return r;
    }();
    return rec;
}

// A number that comes out wider than its field is not cut: put_field throws.
void put_int(std::string& rec, Field f, std::int32_t v, int precision)
{
    put_field(rec, f, format_int(v, info(f).width, precision));
}

void put_no_value(std::string& rec, Field f) { put_field(rec, f, info(f).noValue); }

// Both numbers are in 1e-5 degrees, so 45.5 degrees is 4550000.
void put_position(std::string& rec, std::int32_t lat, std::int32_t lon)
{
    put_int(rec, Field::Lat, lat, 6);
    put_int(rec, Field::Lon, lon, 6);
}

std::int32_t required_int(std::string_view line, Field f)
{
    // No test for missing values is made here: a field of nines comes back as an ordinary number.
    // A blank field or other text throws.
    std::int32_t v = 0;
    if (!int_field(line, f, v)) throw not_an_integer(fields::trim_blanks(text(line, f)));
    return v;
}

bool wrap_longitude(std::string& rec)
{
    std::int32_t lon = required_int(rec, Field::Lon);
    // Both ends of the range stay as they are. 190 degrees east, 19000000, is rewritten as
    // -17000000, and true tells the caller that the record changed.
    if (lon >= -18000000 && lon <= 18000000) return false;
    lon = fold_longitude<std::int32_t>(lon, 36000000);
    put_int(rec, Field::Lon, lon, 6);
    return true;
}

// Gives the unsigned spellings of a missing value the plus sign of the standard form. The whole
// text must match, so "-99999" and real readings are left as they are.
void sign_no_values(std::string& rec)
{
    for (Field f : {Field::MagRes, Field::MagSensorDepth, Field::Eotvos})
        if (text(rec, f) == "999999" || text(rec, f) == " 99999") put_field(rec, f, "+99999");
    for (Field f : {Field::MagDiurnal, Field::FreeAir})
        if (text(rec, f) == "99999" || text(rec, f) == " 9999") put_field(rec, f, "+9999");
}

namespace {

// Columns 13-20 (year, month, day) or 21-27 (hour, minutes) as nines.
void no_date(std::string& rec) { put_field(rec, info(Field::Year).col, 8, "99999999"); }
void no_time(std::string& rec) { put_field(rec, info(Field::Hour).col, 7, "9999999"); }

// The returned reference points into the record, which has to be long enough to hold the column;
// no length is checked.
char& at(std::string& rec, Field f, int offset = 0) { return rec[static_cast<std::size_t>(info(f).col - 1 + offset)]; }

void blank_to_zero(char& c)
{
    if (c == ' ') c = '0';
}

}  // namespace

// Expects a full-length record. The old format is converted first, so that the checks after it see
// the current layout, and that conversion by itself adds nothing to the fixes.
Fixes repair_record(std::string& r, bool oldFormat)
{
    Fixes fixes;
    auto is = [&](Field f, std::string_view s) { return text(r, f) == s; };
    if (oldFormat) {
        // Set ahead of the general check below, so that converting an old record is not counted as
        // a repaired record type.
        at(r, Field::RecordType) = '5';
        if (is(Field::Month, "99") || is(Field::Day, "99")) {
            put_field(r, Field::Year, "9999");
        } else {
            std::int32_t y = 0;
            // The first two of the four year columns take the century: "  85" becomes "1985" and "
            // 07" becomes "2007". The turn at 13 is the same as in read_year.
            if (int_field(r, Field::Year, y)) put_field(r, info(Field::Year).col, 2, y < 13 ? "20" : "19");
            else
                no_date(r);
        }
        // Three nines or blanks at the front blank the whole shot point, which the check further
        // down then turns into the no-value form.
        const std::string_view sp = text(r, Field::SeisShotPoint).substr(0, 3);
        if (sp == "999" || sp == "   ") put_field(r, Field::SeisShotPoint, "");
    }
    if (at(r, Field::RecordType) != '5') {
        at(r, Field::RecordType) = '5';
        fixes.add(Fix::RecordType);
    }
    {
        const std::string tz(text(r, Field::TimeZone));
        int v = 0;
        // These are only other spellings of zero, so they are rewritten without being reported as
        // a fix.
        if (tz == " 00" || tz == "  0") put_field(r, Field::TimeZone, "+00");
        else if (!parse_time_zone(trim(tz), v)) {
            put_field(r, Field::TimeZone, "+99");
            fixes.add(Fix::TimeZone);
        }
    }
    {
        blank_to_zero(at(r, Field::Month));
        blank_to_zero(at(r, Field::Day));
        std::int32_t y = 0, m = 0, d = 0;
        int ymd = 0;
        const bool numeric = int_field(r, Field::Year, y) && int_field(r, Field::Month, m) &&
                             int_field(r, Field::Day, d);
        // A date made of nines throughout is a proper missing date and is not reported. Anything
        // else must be a real date from 1800 on, or all eight columns become nines.
        const bool missing = numeric && y == 9999 && m == 99 && d == 99;
        if (!missing && (!numeric || !check_date_ymd(y, m, d, ymd, 1800))) {
            no_date(r);
            fixes.add(Fix::Date);
        }
    }
    {
        // Blanks count as zeros in every column of the time: hour " 9" with minutes " 5500" reads
        // as 9 hours and 5.5 minutes.
        for (int i = 0; i < info(Field::Hour).width; ++i) blank_to_zero(at(r, Field::Hour, i));
        for (int i = 0; i < info(Field::MinutesX1000).width; ++i) blank_to_zero(at(r, Field::MinutesX1000, i));
        std::int32_t h = 0, mm = 0;
        int enc = 0;
        if (!int_field(r, Field::Hour, h) || !int_field(r, Field::MinutesX1000, mm) || !encode_hhmm(h, mm, enc)) {
            no_time(r);
            fixes.add(Fix::Time);
        }
    }
    // Puts '9' for a character outside the list; each list used below contains the 9 itself, so a
    // repaired record passes when it is checked again.
    auto one_of = [&](Field f, std::string_view allowed, Fix fix) {
        char& c = at(r, f);
        if (allowed.find(c) == std::string_view::npos) {
            c = '9';
            fixes.add(fix);
        }
    };
    one_of(Field::PosType, "139", Fix::PosType);
    {
        blank_to_zero(at(r, Field::BathCorrCode));
        std::int32_t code = 0;
        // Codes start at 1, so 0 and unreadable text both become the no-value form.
        if (!int_field(r, Field::BathCorrCode, code) || code < 1) {
            put_no_value(r, Field::BathCorrCode);
            fixes.add(Fix::CorrCode);
        }
    }
    one_of(Field::BathTypeCode, "139", Fix::TypeCode);
    one_of(Field::MagResSensor, "129", Fix::MagSensor);
    // Blank line and shot point fields are filled without being reported.
    if (is(Field::SeisLine, "     ")) put_no_value(r, Field::SeisLine);
    if (is(Field::SeisShotPoint, "      ")) put_no_value(r, Field::SeisShotPoint);
    one_of(Field::NavQual, "569", Fix::NavQual);
    sign_no_values(r);
    return fixes;
}

void set_param_flags(std::string_view rec, TparamFlags& flags)
{
    // A field reaching past the end of a short record is absent.
    auto field = [&](Field f) {
        // The end is compared with the record's length before the field is cut out. An empty view
        // then makes both tests below answer "absent".
        const FieldInfo& i = info(f);
        const std::size_t end = static_cast<std::size_t>(i.col - 1 + i.width);
        return end > rec.size() ? std::string_view() : rec.substr(static_cast<std::size_t>(i.col - 1), i.width);
    };
    auto isnt = [&](Field f, std::string_view absent) {
        const std::string_view t = field(f);
        return !t.empty() && t != absent;
    };
    // Signed fields: their no-value forms are absent.
    auto lacks = [&](Field f, std::string_view) {
        const std::string_view t = field(f);
        return !t.empty() && !no_value_text(t, info(f));
    };
    auto set = [&](int slot, bool present) {
        // Flags are only switched on. Calls over many records thus gather what at least one of
        // them holds, provided the flags were cleared beforehand.
        if (present) flags[slot] = '1';
    };
    set(pfDATE, isnt(Field::Year, "9999") && isnt(Field::Month, "99") && isnt(Field::Day, "99"));
    set(pfTIME, isnt(Field::Hour, "99") && isnt(Field::MinutesX1000, "99999"));
    set(pfBAT_TTIME, isnt(Field::TwoWayTime, "999999"));
    set(pfCORR_DEPTH, isnt(Field::CorrDepth, "999999"));
    set(pfMAG_TOT, isnt(Field::MagTot1, "999999"));
    set(pfMAG_TOT2, isnt(Field::MagTot2, "999999"));
    set(pfMAG_RES, lacks(Field::MagRes, "99999"));
    set(pfGRA_OBS, isnt(Field::GravObs, "9999999"));
    set(pfEOTVOS, lacks(Field::Eotvos, "99999"));
    set(pfFREEAIR, lacks(Field::FreeAir, "9999"));
    set(pfLINEID, isnt(Field::SeisLine, "     ") && isnt(Field::SeisLine, "99999"));
    set(pfPOINTID, isnt(Field::SeisShotPoint, "      ") && isnt(Field::SeisShotPoint, "999999"));
}

bool no_value_text(std::string_view t, const FieldInfo& i)
{
    const std::string_view own = i.noValue;
    auto nines = [](std::string_view s) { return !s.empty() && s.find_first_not_of('9') == std::string_view::npos; };
    // Without a no-value form of its own, a field can never be missing, even if it is full of
    // nines.
    if (own.empty()) return false;
    // A text of another length, as from a record cut short, counts as missing if it is nines alone
    // after blanks and a plus are removed: "+999" does for the form "+9999".
    if (t.size() != own.size()) {
        t = fields::trim_blanks(t);
        if (!t.empty() && t[0] == '+') t.remove_prefix(1);
        return nines(t);
    }
    if (t == own) return true;
    // Unsigned forms need an exact match. For "+99999" the texts "999999" and " 99999" pass too,
    // but "-99999" does not.
    if (own[0] != '+') return false;
    return nines(t) || (t[0] == ' ' && nines(t.substr(1)));
}

bool is_no_value(std::string_view line, Field f) { return no_value_text(text(line, f), info(f)); }

namespace {

// A field's integer; blanks have no value.
bool shape_int(std::string_view rec, Field f, std::int32_t& v)
{
    const std::string_view raw = text(rec, f);
    const std::string_view t = fields::trim_blanks(raw);
    if (t.empty()) return false;
    // The untrimmed text goes into the error, so the message shows the field as it stands in the
    // record.
    if (!parse_int(t, v)) throw not_an_integer(raw);
    return true;
}

// value / divisor, or no value above `limit` (below it for negative
// divisors): the nines land beyond the limit.
double shape_number(std::string_view rec, Field f, double divisor, double limit)
{
    std::int32_t v = 0;
    if (!shape_int(rec, f, v)) return noDataDouble;
    const double d = v / divisor;
    // For a corrected depth, 999999 / -10 = -99999.9 lies below the limit of -99999.8 and is no
    // data, while 12345 gives -1234.5. Positive divisors work the other way round: a total field
    // of 999999 gives 99999.9, above 99999.8.
    return (divisor < 0 ? d < limit : d > limit) ? noDataDouble : d;
}

// A text field as it stands, blanks for its nines.
std::string shape_text(std::string_view rec, Field f)
{
    const std::string_view t = text(rec, f);
    return t == info(f).noValue ? std::string(static_cast<std::size_t>(info(f).width), ' ') : std::string(t);
}

}  // namespace

ShapeValues shape_values(std::string_view rec)
{
    ShapeValues a{noDataDouble, noDataDouble, noDataDouble, noDataDouble, noDataDouble, noDataDouble, {}, {}};
    std::int32_t tt = 0;
    // Missing travel times are recognised by their text, not by a limit as for the numbers below.
    // A time of 10000 gives a depth of -750.
    if (text(rec, Field::TwoWayTime) != info(Field::TwoWayTime).noValue && shape_int(rec, Field::TwoWayTime, tt))
        a.uncDepth = tt * -0.075;
    a.corrDepth = shape_number(rec, Field::CorrDepth, -10.0, -99999.8);
    a.totMag = shape_number(rec, Field::MagTot1, 10.0, 99999.8);
    a.resMag = shape_number(rec, Field::MagRes, 10.0, 9999.8);
    a.obsGrav = shape_number(rec, Field::GravObs, 10.0, 999998.8);
    a.freeAir = shape_number(rec, Field::FreeAir, 10.0, 999.8);
    a.seisLine = shape_text(rec, Field::SeisLine);
    a.shotPt = shape_text(rec, Field::SeisShotPoint);
    return a;
}

Read read_int(std::string_view line, Field f, std::int32_t& v)
{
    // Comes first because nines are valid integers too and would otherwise be returned as a value.
    if (is_no_value(line, f)) return Read::NoValue;
    const FieldInfo& i = info(f);
    return fields::int_at(line, i.col, i.width, v) ? Read::Value : Read::Bad;
}

bool is_header_card(std::string_view line) { return !line.empty() && (line[0] == '1' || line[0] == '4'); }

FirstLine classify_first_line(std::string_view line)
{
    // Columns 79-80 must hold "01", so a file that begins with a later header card is Malformed.
    if (is_header_card(line) && fields::column(line, 79, 2) == "01") return FirstLine::AttachedHeader;
    if (!line.empty() && line[0] == '3') return FirstLine::OldFormat;
    if (!line.empty() && line[0] == '5') return FirstLine::Current;
    return FirstLine::Malformed;
}

Read read_year(std::string_view line, std::int32_t& year)
{
    if (!line.empty() && line[0] == '3') {
        // Only the full four nines are the missing year; "99" alone is 1999.
        if (fields::column(line, 13, 4) == "9999") return Read::NoValue;
        std::int32_t two = 0;
        if (!fields::int_at(line, 15, 2, two)) return Read::Bad;
        // Old records have two digits of year: 85 gives 1985, 13 gives 1913 and 12 gives 2012.
        year = two >= 13 ? 1900 + two : 2000 + two;
        return Read::Value;
    }
    return read_int(line, Field::Year, year);
}

bool read_position(std::string_view line, std::int32_t& lat, std::int32_t& lon)
{
    // Read into locals first, so that the caller's position stays unchanged when false is
    // returned.
    std::int32_t a = 0, o = 0;
    if (!fields::int_at(line, 28, 8, a) || !fields::int_at(line, 36, 9, o)) return false;
    // Nine digits of longitude in 1e-5 degrees do not fit 32 bits once
    // scaled to 1e-6; such a longitude is no position at all.
    const std::int64_t lon6 = std::int64_t{o} * 10;
    if (lon6 > INT32_MAX || lon6 < INT32_MIN) return false;
    // Eight characters hold at most 99999999, so ten times the latitude fits 32 bits without the
    // test that the longitude needs.
    lat = a * 10;
    lon = fold_longitude_micro(static_cast<std::int32_t>(lon6));
    return true;
}

// False means that no field here carries the parameter, and `f` is then left as it was.
bool field_of(TdataType param, Field& f)
{
    Mgd77tColumn column{};
    if (!mgd77t::m77t_column_of(param, column)) return false;
    switch (column) {
    case m77tBAT_TTIME: f = Field::TwoWayTime; return true;
    case m77tCORR_DEPTH: f = Field::CorrDepth; return true;
    case m77tMAG_TOT: f = Field::MagTot1; return true;
    case m77tMAG_TOT2: f = Field::MagTot2; return true;
    case m77tMAG_RES: f = Field::MagRes; return true;
    case m77tMAG_DICORR: f = Field::MagDiurnal; return true;
    case m77tMAG_SDEPTH: f = Field::MagSensorDepth; return true;
    case m77tGRA_OBS: f = Field::GravObs; return true;
    case m77tEOTVOS: f = Field::Eotvos; return true;
    case m77tFREEAIR: f = Field::FreeAir; return true;
    default: return false;
    }
}

std::int32_t no_value_number(Field f)
{
    std::int32_t v = 0;
    parse_int(info(f).noValue, v);
    return v;
}

Read plotted_value(std::string_view line, TdataType type, std::int32_t noValue, std::int32_t& v)
{
    // Survey and line identifiers have no number to plot: they get a constant 1 without a look at
    // the record.
    if (type == dtSURVID || type == dtLINEID_PTID) {
        v = 1;
        return Read::Value;
    }
    Field f;
    std::int32_t raw = 0;
    // The second total field is chosen for MAG88T data alone: an MGD77
    // record plots none for it, though its field is read and saved.
    if (type == dtTOTMAG2 || !field_of(type, f)) {
        v = noValue;
        return Read::NoValue;
    }
    Read r = read_int(line, f, raw);
    if (r == Read::NoValue) {
        v = noValue;
        return r;
    }
    // `v` is not written in this case, whereas a missing value gives the caller's own noValue
    // number.
    if (r == Read::Bad) return r;
    switch (type) {
    // Depths turn negative, and the results are a hundred times those of shape_values: a time of
    // 10000 gives -75000, a corrected depth of 12345 gives -123450. Rounding is needed because odd
    // times end in a half.
    case dtTTIME: v = static_cast<std::int32_t>(std::nearbyint(raw * -7.5)); break;
    case dtTOPO: v = raw * -10; break;
    default: v = raw * 10; break;
    }
    return Read::Value;
}

std::string date_text(std::string_view line)
{
    std::string out;
    // The columns are copied as they stand, blanks and nines included: "19850704" becomes
    // "1985/07/04".
    out += std::string(fields::column(line, 13, 4));
    out += '/';
    out += std::string(fields::column(line, 17, 2));
    out += '/';
    out += std::string(fields::column(line, 19, 2));
    return out;
}

std::string time_text(std::string_view line)
{
    auto zeros = [](std::string_view s) {
        std::string t(s);
        for (char& c : t)
            if (c == ' ') c = '0';
        return t;
    };
    std::string thousandths = zeros(fields::column(line, 25, 3));
    std::int32_t th = 0;
    parse_int(thousandths, th);
    // Columns 25-27 are thousandths of a minute, each 0.06 seconds: "1230500" has 500 of them, 30
    // seconds, and gives "12:30:30".
    std::int32_t secs = static_cast<std::int32_t>(std::nearbyint(th * 0.06));
    return zeros(fields::column(line, 21, 2)) + ":" + zeros(fields::column(line, 23, 2)) + ":" + format_int(secs, 2, 2);
}

}  // namespace marvik::mgd77
