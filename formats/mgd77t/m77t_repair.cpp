#include "formats/mgd77t/m77t_repair.h"

#include "formats/mgd77t/m77t_encode.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/dates.h"
#include "foundation/numtext.h"
#include "foundation/strings.h"

#include <initializer_list>

namespace marvik::mgd77t {

Repair repair_record(std::span<std::string> fields)
{
    Repair r;
    auto col = [&](int c) -> std::string& { return fields[static_cast<std::size_t>(c)]; };
    auto bad = [&](int c, Fix f) {
        col(c).clear();
        r.add(f);
    };
    if (!col(m77tTIMEZONE).empty()) {
        int tz = 0;
        std::int32_t v = 0;
        if (!parse_time_zone(col(m77tTIMEZONE), tz) || !parse_int(col(m77tTIMEZONE), v) || v < -24 || v > 24)
            bad(m77tTIMEZONE, Fix::TimeZone);
    }
    if (!col(m77tDATE).empty()) {
        std::string d = col(m77tDATE);
        replace_char(d, ' ', '0');
        std::int32_t y = 0, m = 0, dd = 0;
        int ymd = 0;
        const bool ok = d.size() == 8 && parse_int(d.substr(0, 4), y) && parse_int(d.substr(4, 2), m) &&
                        parse_int(d.substr(6, 2), dd) && check_date_ymd(y, m, dd, ymd, 1800);
        if (!ok) {
            r.oldDate = col(m77tDATE);
            bad(m77tDATE, Fix::Date);
        } else {
            col(m77tDATE) = d;
        }
    }
    if (!col(m77tTIME).empty()) {
        double t = 0;
        bool ok = parse_double(col(m77tTIME), t);
        if (ok) {
            col(m77tTIME) = number_text(t, forms::repairedTime);
            std::int64_t th = 0;
            int enc = 0;
            ok = round_half_even(t * 1000.0, th) &&
                 encode_hhmm(static_cast<int>(th / 100000), static_cast<int>(th % 100000), enc);
        }
        if (!ok) {
            r.oldTime = col(m77tTIME);
            bad(m77tTIME, Fix::Time);
        }
    }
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
    one_of(m77tNAV_QUALCO, {"5", "6"}, Fix::NavQual);
    if (col(m77tBAT_CPCO).size() == 1) col(m77tBAT_CPCO) = "0" + col(m77tBAT_CPCO);
    in_range(m77tBAT_CPCO, 1, 98, Fix::CorrCode);
    one_of(m77tBAT_TYPCO, {"1", "3"}, Fix::TypeCode);
    in_range(m77tBAT_QUALCO, 0, 6, Fix::BathQual);
    one_of(m77tMAG_RESSEN, {"1", "2"}, Fix::MagSensor);
    in_range(m77tMAG_QUALCO, 0, 6, Fix::MagQual);
    in_range(m77tGRA_QUALCO, 0, 6, Fix::GravQual);
    if (col(m77tLINEID) == "99999") col(m77tLINEID).clear();
    if (col(m77tPOINTID) == "999999") col(m77tPOINTID).clear();
    return r;
}

}  // namespace marvik::mgd77t
