#include "formats/mgd77/mgd77_m77t.h"

#include "foundation/fields.h"
#include "formats/mgd77/mgd77.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77/mgd77_header.h"
#include "foundation/dates.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"

#include <cctype>
#include <cmath>

namespace marvik::mgd77 {

namespace {

// The text of fields `first` to `last`, which stand next to each other (the
// date's year, month and day, the time's hour and minutes).
std::string_view span(std::string_view rec, Field first, Field last)
{
    const FieldInfo& a = info(first);
    const FieldInfo& b = info(last);
    return fields::column(rec, a.col, b.col + b.width - a.col);
}

// The no-value texts of fields `first` to `last` one after the other.
std::string span_no_value(Field first, Field last)
{
    std::string s;
    for (int f = static_cast<int>(first); f <= static_cast<int>(last); ++f) s += info(static_cast<Field>(f)).noValue;
    return s;
}

bool blank(std::string_view s)
{
    for (char c : s)
        if (c != ' ') return false;
    return true;
}

std::string piece(const std::string& s, std::size_t from, std::size_t n)
{
    return from >= s.size() ? std::string() : s.substr(from, n);
}

std::string tidy(const std::string& s) { return tidy_number_str(s, true, true); }

std::string blanks_to_zeros(std::string_view s)
{
    std::string t(s);
    replace_char(t, ' ', '0');
    return t;
}

// A signed integer field as it is written: at least `precision` digits,
// right-aligned in the field, refused when wider (a cut number reads back as
// a different value).
void put_number(std::string& rec, Field f, int precision, double v) { put_int(rec, f, round_to_int32(v), precision); }

// The numeric MGD77T fields and the record field their value goes to.
struct NumberColumn {
    int field;
    Field to;
    int precision;
    double scale;
};

constexpr NumberColumn numberColumns[] = {
    {m77tBAT_TTIME, Field::TwoWayTime, 5, 10000.0},
    {m77tCORR_DEPTH, Field::CorrDepth, 2, 10.0},
    {m77tMAG_TOT, Field::MagTot1, 2, 10.0},
    {m77tMAG_TOT2, Field::MagTot2, 2, 10.0},
    {m77tMAG_RES, Field::MagRes, 2, 10.0},
    {m77tMAG_DICORR, Field::MagDiurnal, 2, 10.0},
    {m77tMAG_SDEPTH, Field::MagSensorDepth, 1, 1.0},
    {m77tGRA_OBS, Field::GravObs, 2, 10.0},
    {m77tEOTVOS, Field::Eotvos, 2, 10.0},
    {m77tFREEAIR, Field::FreeAir, 2, 10.0},
};

// The one-character code fields copied as they are.
struct CodeColumn {
    int field;
    Field to;
};

constexpr CodeColumn codeColumns[] = {
    {m77tPOS_TYPE, Field::PosType},
    {m77tBAT_TYPCO, Field::BathTypeCode},
    {m77tMAG_RESSEN, Field::MagResSensor},
    {m77tNAV_QUALCO, Field::NavQual},
};

// The tail of an identifier that fits its columns.
std::string last_chars(const std::string& s, std::size_t n) { return s.size() <= n ? s : s.substr(s.size() - n); }

// Record fields read back into MGD77T: `divisor` scales the integer, the
// value is written "%w.1f" or "%w.4f"; `limit` > 0 keeps only integers up to
// it (the signed fields, whose no-value forms are +99999 and +9999), the
// others have their field's no-value text as the one text meaning no value.
struct ValueColumn {
    int field;
    Field from;
    double divisor;
    int outWidth;
    int decimals;
    int limit;
};

constexpr ValueColumn valueColumns[] = {
    {m77tBAT_TTIME, Field::TwoWayTime, 10000.0, 7, 4, 0},
    {m77tCORR_DEPTH, Field::CorrDepth, 10.0, 7, 1, 0},
    {m77tMAG_TOT, Field::MagTot1, 10.0, 7, 1, 0},
    {m77tMAG_TOT2, Field::MagTot2, 10.0, 7, 1, 0},
    {m77tMAG_RES, Field::MagRes, 10.0, 7, 1, 99998},
    {m77tMAG_DICORR, Field::MagDiurnal, 10.0, 6, 1, 9998},
    {m77tMAG_SDEPTH, Field::MagSensorDepth, 0.0, 6, 1, 99998},
    {m77tGRA_OBS, Field::GravObs, 10.0, 8, 1, 0},
    {m77tEOTVOS, Field::Eotvos, 10.0, 7, 1, 99998},
    {m77tFREEAIR, Field::FreeAir, 10.0, 6, 1, 9998},
};

std::string value_text(std::string_view rec, const ValueColumn& c)
{
    std::string_view t = text(rec, c.from);
    if (blank(t)) return {};
    if (c.limit == 0) {
        if (t == info(c.from).noValue) return {};
        double v = number_of(fields::trim_blanks(t));
        return tidy(format_fixed(v / c.divisor, c.outWidth, c.decimals));
    }
    std::int32_t v = 0;
    if (!parse_int(fields::trim_blanks(t), v)) throw not_an_integer(t);
    if (v > c.limit) return {};
    if (c.divisor == 0.0) return tidy(format_int(v, c.outWidth, 1));
    return tidy(format_fixed(v / c.divisor, c.outWidth, c.decimals));
}

// A one-character code unless it is one of `none`.
std::string code_text(std::string_view rec, Field f, std::string_view none)
{
    std::string_view t = text(rec, f);
    if (t.empty() || none.find(t[0]) != std::string_view::npos) return {};
    return std::string(t);
}

// A time zone as it stands in its field: its integer (99 when it is not
// one or above 99), at least two digits, "+" in front of a positive zone.
std::string zone_text(std::string_view text)
{
    std::int32_t zone = 0;
    if (!parse_int(fields::trim_blanks(text), zone) || zone > 99) zone = 99;
    std::string z = format_int(zone, 3, 2);
    if (z[0] == ' ') z[0] = '+';
    return z;
}

}  // namespace

void normalise_record(std::string& rec)
{
    if (rec.size() < recordLength) throw MyException("MGD77 record shorter than 120 characters");
    // Most zones stand as they are written already ("+05", "-05"); only the
    // others are rewritten.
    const std::string_view zone = text(rec, Field::TimeZone);
    const bool written = std::isdigit(static_cast<unsigned char>(zone[1])) &&
                         std::isdigit(static_cast<unsigned char>(zone[2])) &&
                         (zone[0] == '+' || (zone[0] == '-' && (zone[1] != '0' || zone[2] != '0')));
    if (!written) put_field(rec, Field::TimeZone, zone_text(zone));

    if (text(rec, Field::RecordType) == "3") {
        // An old-format year has two digits, in the last two of the field.
        const std::string_view year = text(rec, Field::Year);
        auto nine_or_blank = [](char c) { return c == '9' || c == ' '; };
        if (nine_or_blank(year[2]) && nine_or_blank(year[3])) put_no_value(rec, Field::Year);
        else
            put_field(rec, info(Field::Year).col, 2, "19");
    }
    if (text(rec, Field::Year) == info(Field::Year).noValue || text(rec, Field::Month) == info(Field::Month).noValue ||
        text(rec, Field::Day) == info(Field::Day).noValue) {
        put_no_value(rec, Field::Year);
        put_no_value(rec, Field::Month);
        put_no_value(rec, Field::Day);
    }
    sign_no_values(rec);
}

void record_from_m77t(const Tm77tRay& f, std::string& rec)
{
    if (rec.size() < recordLength) rec.resize(recordLength, ' ');
    auto field = [&](int i) { return trim(f[static_cast<std::size_t>(i)]); };

    put_field(rec, Field::SurveyId, field(m77tSURVEY_ID));

    put_field(rec, Field::TimeZone, zone_text(field(m77tTIMEZONE)));

    // The columns hold thousandths of a minute: a time just below an hour
    // or midnight that rounds up carries into the hour and the date (no
    // reader takes a minute 60).
    std::string time = field(m77tTIME);
    bool nextDay = false;
    if (time.empty()) {
        put_no_value(rec, Field::Hour);
        put_no_value(rec, Field::MinutesX1000);
    } else {
        const RoundedTime t = round_time_of_day(number_of(time), PackedTime::HHMM, 3);
        nextDay = t.nextDay;
        double hour = std::trunc(t.packed / 100.0);
        put_number(rec, Field::Hour, 2, hour);
        put_number(rec, Field::MinutesX1000, 5, (t.packed - hour * 100.0) * 1000.0);
    }

    std::string date = date_after_carry(field(m77tDATE), nextDay);
    if (date.empty()) date = span_no_value(Field::Year, Field::Day);
    if (date.size() > 8) throw MyException("str2charray Error, String Too Large:" + date);
    put_field(rec, Field::Year, piece(date, 0, 4));
    put_field(rec, Field::Month, piece(date, 4, 2));
    put_field(rec, Field::Day, piece(date, 6, 2));

    put_number(rec, Field::Lat, 6, number_of(field(m77tLAT)) * 100000.0);
    put_number(rec, Field::Lon, 6, number_of(field(m77tLON)) * 100000.0);

    for (const CodeColumn& c : codeColumns) {
        std::string t = field(c.field);
        if (t.empty()) put_no_value(rec, c.to);
        else
            put_field(rec, c.to, t);
    }
    std::string cpco = field(m77tBAT_CPCO);
    if (cpco.size() == 1) cpco = "0" + cpco;
    if (cpco.empty()) put_no_value(rec, Field::BathCorrCode);
    else
        put_field(rec, Field::BathCorrCode, cpco);

    for (const NumberColumn& c : numberColumns) {
        std::string t = field(c.field);
        if (t.empty()) put_no_value(rec, c.to);
        else
            put_number(rec, c.to, c.precision, number_of(t) * c.scale);
    }

    const std::size_t lineWidth = static_cast<std::size_t>(info(Field::SeisLine).width);
    const std::size_t pointWidth = static_cast<std::size_t>(info(Field::SeisShotPoint).width);
    std::string line = field(m77tLINEID);
    if (line.empty()) put_no_value(rec, Field::SeisLine);
    else
        put_id(rec, Field::SeisLine, last_chars(line, lineWidth));
    std::string point = field(m77tPOINTID);
    if (point.empty()) put_no_value(rec, Field::SeisShotPoint);
    else
        put_id(rec, Field::SeisShotPoint, last_chars(point, pointWidth));
}

void m77t_from_record(std::string_view rec, int today, Tm77tRay& f)
{
    for (auto& s : f) s.clear();
    if (rec.size() < recordLength) throw MyException("MGD77 record shorter than 120 characters");
    f[m77tSURVEY_ID] = trim(text(rec, Field::SurveyId));

    std::string_view zone = text(rec, Field::TimeZone);
    if (!blank(zone)) f[m77tTIMEZONE] = std::string(zone);

    std::string_view date = span(rec, Field::Year, Field::Day);
    if (date != span_no_value(Field::Year, Field::Day) && !blank(date)) {
        std::string d = blanks_to_zeros(date);
        std::int32_t n = 0;
        if (!parse_int(d, n)) throw not_an_integer(date);
        if (n >= 18000101 && n <= today) f[m77tDATE] = d;
    }

    // The hour and the minutes each have their own no-value nines; either
    // one missing leaves the time unknown, as GMT reads it, never an hour 99
    // or a minute 99.999 taken for a time.
    std::string_view time = span(rec, Field::Hour, Field::MinutesX1000);
    if (text(rec, Field::Hour) != info(Field::Hour).noValue &&
        text(rec, Field::MinutesX1000) != info(Field::MinutesX1000).noValue && !blank(time)) {
        std::string t = blanks_to_zeros(time);
        std::int32_t n = 0;
        if (!parse_int(t, n)) throw not_an_integer(time);
        std::string text = format_fixed(n / 1000.0, 8, 3);
        replace_char(text, ' ', '0');
        f[m77tTIME] = tidy(text);
    }

    std::int32_t lat = 0, lon = 0;
    if (!int_field(rec, Field::Lat, lat)) throw not_an_integer(text(rec, Field::Lat));
    if (!int_field(rec, Field::Lon, lon)) throw not_an_integer(text(rec, Field::Lon));
    f[m77tLAT] = tidy(format_fixed(lat / 100000.0, 10, 6));
    f[m77tLON] = tidy(format_fixed(lon / 100000.0, 11, 6));

    f[m77tPOS_TYPE] = code_text(rec, Field::PosType, "9 ");
    std::string_view cpco = text(rec, Field::BathCorrCode);
    if (cpco != info(Field::BathCorrCode).noValue && !blank(cpco)) f[m77tBAT_CPCO] = blanks_to_zeros(cpco);
    f[m77tBAT_TYPCO] = code_text(rec, Field::BathTypeCode, "9 ");
    f[m77tMAG_RESSEN] = code_text(rec, Field::MagResSensor, "9 ");
    f[m77tNAV_QUALCO] = code_text(rec, Field::NavQual, "90 ");
    for (const ValueColumn& c : valueColumns) f[static_cast<std::size_t>(c.field)] = value_text(rec, c);

    std::string_view line = text(rec, Field::SeisLine);
    if (line != info(Field::SeisLine).noValue) f[m77tLINEID] = trim(line);
    std::string_view point = text(rec, Field::SeisShotPoint);
    if (point != info(Field::SeisShotPoint).noValue) f[m77tPOINTID] = trim(point);
}

}  // namespace marvik::mgd77
