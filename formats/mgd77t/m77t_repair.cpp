/*
 * Checks the coded, date and time fields of one split MGD77T record against what the format
 * permits and corrects them in place. Each correction goes through one helper that logs the old
 * and new text, replaces the field and sets the bit for its kind. Empty fields pass, since empty
 * already means no value. The checks run in column order, which is what keeps the list of changes
 * in that order.
 */
#include "formats/mgd77t/m77t_repair.h"

#include "formats/mgd77t/m77t_tables.h"
#include "foundation/dates.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"

#include <initializer_list>

namespace marvik::mgd77t {

Repair repair_record(std::span<std::string> fields)
{
    Repair r;
    // Indexes without a range check, so the span must reach m77tPOINTID, index 25.
    auto col = [&](int c) -> std::string& { return fields[static_cast<std::size_t>(c)]; };
    auto set = [&](int c, Fix f, std::string now) {
        // The entry copies the old text, so it has to be made before the field is overwritten.
        r.fields.push_back(FieldFix{f, c, col(c), now});
        col(c) = std::move(now);
        r.add(f);
    };
    auto bad = [&](int c, Fix f) { set(c, f, std::string()); };
    if (!col(m77tTIMEZONE).empty()) {
        int tz = 0;
        std::int32_t v = 0;
        if (!parse_time_zone(col(m77tTIMEZONE), tz) || !parse_int(col(m77tTIMEZONE), v) || v < -24 || v > 24)
            bad(m77tTIMEZONE, Fix::TimeZone);
    }
    if (!col(m77tDATE).empty()) {
        // Works on a copy, so a rejected date is logged with its blanks; "1987 1 5" becomes
        // "19870105" and is written back.
        std::string d = col(m77tDATE);
        replace_char(d, ' ', '0');
        std::int32_t y = 0, m = 0, dd = 0;
        int ymd = 0;
        const bool ok = d.size() == 8 && parse_int(d.substr(0, 4), y) && parse_int(d.substr(4, 2), m) &&
                        parse_int(d.substr(6, 2), dd) && check_date_ymd(y, m, dd, ymd, 1800);
        if (!ok) bad(m77tDATE, Fix::Date);
        else if (d != col(m77tDATE))
            set(m77tDATE, Fix::Date, d);
    }
    if (!col(m77tTIME).empty()) {
        // Any decimal HHMM.mmm of a time of the day is a time: it keeps its
        // text whatever its width and decimals.
        double t = 0;
        std::int64_t th = 0;
        int enc = 0;
        // In thousandths of a minute, 1234.5 becomes 1234500, which splits into hour 12 and 34500,
        // that is 34.5 minutes.
        const bool ok = parse_double(col(m77tTIME), t) && round_half_even(t * 1000.0, th) && th >= 0 &&
                        encode_hhmm(static_cast<int>(th / 100000), static_cast<int>(th % 100000), enc);
        if (!ok) bad(m77tTIME, Fix::Time);
    }
    // Compares text, not value: "01" is emptied where "1" is allowed.
    auto one_of = [&](int c, std::initializer_list<const char*> allowed, Fix f) {
        if (col(c).empty()) return;
        for (const char* a : allowed)
            if (col(c) == a) return;
        bad(c, f);
    };
    auto in_range = [&](int c, int lo, int hi, Fix f) {
        if (col(c).empty()) return;
        std::int32_t v = 0;
        if (!parse_int(col(c), v) || v < lo || v > hi) bad(c, f);
    };
    one_of(m77tPOS_TYPE, {"1", "3"}, Fix::PosType);
    in_range(m77tNAV_QUALCO, 1, 6, Fix::NavQual);
    in_range(m77tBAT_CPCO, 1, 98, Fix::CorrCode);
    one_of(m77tBAT_TYPCO, {"1", "3"}, Fix::TypeCode);
    in_range(m77tBAT_QUALCO, 0, 6, Fix::BathQual);
    one_of(m77tMAG_RESSEN, {"1", "2"}, Fix::MagSensor);
    in_range(m77tMAG_QUALCO, 0, 6, Fix::MagQual);
    in_range(m77tGRA_QUALCO, 0, 6, Fix::GravQual);
    // Both ids share one Fix, so a record may log two changes under a single bit.
    if (col(m77tLINEID) == "99999") bad(m77tLINEID, Fix::SeisIds);
    if (col(m77tPOINTID) == "999999") bad(m77tPOINTID, Fix::SeisIds);
    return r;
}

const char* fix_field_label(Fix f)
{
    switch (f) {
    case Fix::TimeZone: return "Time-Zone";
    case Fix::Date: return "Date";
    case Fix::Time: return "Time";
    case Fix::PosType: return "Position-Type";
    case Fix::NavQual: return "Nav Quality Code";
    case Fix::CorrCode: return "Correction Procedure Code";
    case Fix::TypeCode: return "Type-Code";
    case Fix::BathQual: return "Bathymetry Quality Code";
    case Fix::MagSensor: return "Mag-Res-Sensor";
    case Fix::MagQual: return "Magnetics Quality Code";
    case Fix::GravQual: return "Gravity Quality Code";
    case Fix::SeisIds: return "Seismic Line/Point-Id";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "";
}

}  // namespace marvik::mgd77t
