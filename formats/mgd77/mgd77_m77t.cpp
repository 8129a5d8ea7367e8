#include "formats/mgd77/mgd77_m77t.h"

#include "formats/fields.h"
#include "formats/mgd77/mgd77.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77/mgd77_header.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"

#include <cctype>
#include <cmath>

namespace marvik::mgd77 {

namespace {

std::string_view col(std::string_view rec, int c, int w) { return fields::column(rec, c, w); }

bool blank(std::string_view s)
{
    for (char c : s)
        if (c != ' ') return false;
    return true;
}

// A cut number reads back as a different value, so too long is refused.
void put(std::string& rec, int c, int width, std::string_view text) { put_field(rec, c, width, text); }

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
// right-aligned in `width`, refused when wider.
void put_int(std::string& rec, int c, int width, int precision, double v)
{
    put(rec, c, width, format_int(round_to_int32(v), width, precision));
}

// The numeric MGD77T fields and where their value goes in the record.
struct NumberColumn {
    int field;
    int col;
    int width;
    int precision;
    double scale;
    const char* empty;
};

constexpr NumberColumn numberColumns[] = {
    {m77tBAT_TTIME, 46, 6, 5, 10000.0, "999999"}, {m77tCORR_DEPTH, 52, 6, 2, 10.0, "999999"},
    {m77tMAG_TOT, 61, 6, 2, 10.0, "999999"},      {m77tMAG_TOT2, 67, 6, 2, 10.0, "999999"},
    {m77tMAG_RES, 73, 6, 2, 10.0, "+99999"},      {m77tMAG_DICORR, 80, 5, 2, 10.0, "+9999"},
    {m77tMAG_SDEPTH, 85, 6, 1, 1.0, "+99999"},    {m77tGRA_OBS, 91, 7, 2, 10.0, "9999999"},
    {m77tEOTVOS, 98, 6, 2, 10.0, "+99999"},       {m77tFREEAIR, 104, 5, 2, 10.0, "+9999"},
};

// The one-character and two-character code fields copied as they are.
struct CodeColumn {
    int field;
    int col;
    int width;
    const char* empty;
};

constexpr CodeColumn codeColumns[] = {
    {m77tPOS_TYPE, 45, 1, "9"},
    {m77tBAT_TYPCO, 60, 1, "9"},
    {m77tMAG_RESSEN, 79, 1, "9"},
    {m77tNAV_QUALCO, 120, 1, "9"},
};

// The tail of an identifier that fits its columns.
std::string last_chars(const std::string& s, std::size_t n) { return s.size() <= n ? s : s.substr(s.size() - n); }

// Record fields read back into MGD77T: `divisor` scales the integer, the
// value is written "%w.1f" or "%w.4f"; `limit` > 0 keeps only integers up to
// it (the signed fields, whose no-value forms are +99999 and +9999), `none`
// is the one text meaning no value for the others.
struct ValueColumn {
    int field;
    int col;
    int width;
    double divisor;
    int outWidth;
    int decimals;
    const char* none;
    int limit;
};

constexpr ValueColumn valueColumns[] = {
    {m77tBAT_TTIME, 46, 6, 10000.0, 7, 4, "999999", 0}, {m77tCORR_DEPTH, 52, 6, 10.0, 7, 1, "999999", 0},
    {m77tMAG_TOT, 61, 6, 10.0, 7, 1, "999999", 0},      {m77tMAG_TOT2, 67, 6, 10.0, 7, 1, "999999", 0},
    {m77tMAG_RES, 73, 6, 10.0, 7, 1, "", 99998},        {m77tMAG_DICORR, 80, 5, 10.0, 6, 1, "", 9998},
    {m77tMAG_SDEPTH, 85, 6, 0.0, 6, 1, "", 99998},      {m77tGRA_OBS, 91, 7, 10.0, 8, 1, "9999999", 0},
    {m77tEOTVOS, 98, 6, 10.0, 7, 1, "", 99998},         {m77tFREEAIR, 104, 5, 10.0, 6, 1, "", 9998},
};

std::string value_text(std::string_view rec, const ValueColumn& c)
{
    std::string_view t = col(rec, c.col, c.width);
    if (blank(t)) return {};
    if (c.limit == 0) {
        if (t == c.none) return {};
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
std::string code_text(std::string_view rec, int c, std::string_view none)
{
    std::string_view t = col(rec, c, 1);
    if (t.empty() || none.find(t[0]) != std::string_view::npos) return {};
    return std::string(t);
}

// A time zone as it stands in columns 10-12: its integer (99 when it is not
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
    const bool written = std::isdigit(static_cast<unsigned char>(rec[10])) &&
                         std::isdigit(static_cast<unsigned char>(rec[11])) &&
                         (rec[9] == '+' || (rec[9] == '-' && (rec[10] != '0' || rec[11] != '0')));
    if (!written) put(rec, 10, 3, zone_text(col(rec, 10, 3)));

    if (rec[0] == '3') {
        auto nine_or_blank = [](char c) { return c == '9' || c == ' '; };
        if (nine_or_blank(rec[14]) && nine_or_blank(rec[15])) put(rec, 13, 4, "9999");
        else
            put(rec, 13, 2, "19");
    }
    if (col(rec, 13, 4) == "9999" || col(rec, 17, 2) == "99" || col(rec, 19, 2) == "99") {
        put(rec, 13, 4, "9999");
        put(rec, 17, 2, "99");
        put(rec, 19, 2, "99");
    }
    sign_no_values(rec);
}

void record_from_m77t(const Tm77tRay& f, std::string& rec)
{
    if (rec.size() < recordLength) rec.resize(recordLength, ' ');
    auto field = [&](int i) { return trim(f[static_cast<std::size_t>(i)]); };

    put(rec, 2, 8, field(m77tSURVEY_ID));

    put(rec, 10, 3, zone_text(field(m77tTIMEZONE)));

    std::string date = field(m77tDATE);
    if (date.empty()) date = "99999999";
    if (date.size() > 8) throw MyException("str2charray Error, String Too Large:" + date);
    put(rec, 13, 4, piece(date, 0, 4));
    put(rec, 17, 2, piece(date, 4, 2));
    put(rec, 19, 2, piece(date, 6, 2));

    std::string time = field(m77tTIME);
    if (time.empty()) {
        put(rec, 21, 2, "99");
        put(rec, 23, 5, "99999");
    } else {
        double t = number_of(time);
        double hour = std::trunc(t / 100.0);
        put_int(rec, 21, 2, 2, hour);
        put_int(rec, 23, 5, 5, (t - hour * 100.0) * 1000.0);
    }

    put_int(rec, 28, 8, 6, number_of(field(m77tLAT)) * 100000.0);
    put_int(rec, 36, 9, 6, number_of(field(m77tLON)) * 100000.0);

    for (const CodeColumn& c : codeColumns) {
        std::string t = field(c.field);
        put(rec, c.col, c.width, t.empty() ? std::string(c.empty) : t);
    }
    std::string cpco = field(m77tBAT_CPCO);
    if (cpco.size() == 1) cpco.insert(0, "0");
    put(rec, 58, 2, cpco.empty() ? std::string("99") : cpco);

    for (const NumberColumn& c : numberColumns) {
        std::string t = field(c.field);
        if (t.empty()) put(rec, c.col, c.width, c.empty);
        else
            put_int(rec, c.col, c.width, c.precision, number_of(t) * c.scale);
    }

    std::string line = field(m77tLINEID);
    put(rec, 109, 5, line.empty() ? std::string("99999") : last_chars(line, 5));
    std::string point = field(m77tPOINTID);
    put(rec, 114, 6, point.empty() ? std::string("999999") : last_chars(point, 6));
}

void m77t_from_record(std::string_view rec, int today, Tm77tRay& f)
{
    for (auto& s : f) s.clear();
    if (rec.size() < recordLength) throw MyException("MGD77 record shorter than 120 characters");
    f[m77tSURVEY_ID] = trim(col(rec, 2, 8));

    std::string_view zone = col(rec, 10, 3);
    if (!blank(zone)) f[m77tTIMEZONE] = std::string(zone);

    std::string_view date = col(rec, 13, 8);
    if (date != "99999999" && !blank(date)) {
        std::string d = blanks_to_zeros(date);
        std::int32_t n = 0;
        if (!parse_int(d, n)) throw not_an_integer(date);
        if (n >= 18000101 && n <= today) f[m77tDATE] = d;
    }

    // The hour (21-22) and the minutes (23-27) each have their own no-value
    // nines; either one missing leaves the time unknown, as GMT reads it,
    // never an hour 99 or a minute 99.999 taken for a time.
    std::string_view time = col(rec, 21, 7);
    if (col(rec, 21, 2) != "99" && col(rec, 23, 5) != "99999" && !blank(time)) {
        std::string t = blanks_to_zeros(time);
        std::int32_t n = 0;
        if (!parse_int(t, n)) throw not_an_integer(time);
        std::string text = format_fixed(n / 1000.0, 8, 3);
        replace_char(text, ' ', '0');
        f[m77tTIME] = tidy(text);
    }

    std::int32_t lat = 0, lon = 0;
    if (!fields::int_at(rec, 28, 8, lat)) throw not_an_integer(col(rec, 28, 8));
    if (!fields::int_at(rec, 36, 9, lon)) throw not_an_integer(col(rec, 36, 9));
    f[m77tLAT] = tidy(format_fixed(lat / 100000.0, 10, 6));
    f[m77tLON] = tidy(format_fixed(lon / 100000.0, 11, 6));

    f[m77tPOS_TYPE] = code_text(rec, 45, "9 ");
    std::string_view cpco = col(rec, 58, 2);
    if (cpco != "99" && !blank(cpco)) f[m77tBAT_CPCO] = blanks_to_zeros(cpco);
    f[m77tBAT_TYPCO] = code_text(rec, 60, "9 ");
    f[m77tMAG_RESSEN] = code_text(rec, 79, "9 ");
    f[m77tNAV_QUALCO] = code_text(rec, 120, "90 ");
    for (const ValueColumn& c : valueColumns) f[static_cast<std::size_t>(c.field)] = value_text(rec, c);

    std::string_view line = col(rec, 109, 5);
    if (line != "99999") f[m77tLINEID] = trim(line);
    std::string_view point = col(rec, 114, 6);
    if (point != "999999") f[m77tPOINTID] = trim(point);
}

}  // namespace marvik::mgd77
