/*
 * Turns a lat/lon box into four edit texts and back again. Showing converts the stored
 * micro-degree boxes to degrees in modes 2 and 3 and formats them; OK runs the opposite way,
 * parsing degrees first and deriving the micro-degree box and its style from them. The steps share
 * one LatLonBoxState, and the Default texts outside mode 3 use the degree boxes as the last show
 * left them.
 */
#include "mapwindow/core/dialogs/latlon_box_state.h"

#include "foundation/entry_text.h"
#include "foundation/numtext.h"

#include <cmath>

namespace marvik {

namespace {

LatLonDD dd_of(const Tlimits& l)
{
    return LatLonDD{l.top / E6F, l.bottom / E6F, l.left / E6F, l.right / E6F, l.zero360};
}

// 190 becomes -170, so the text stays within the 180-degree limit applied when it is read back;
// zero360 is left as it was.
void fold_right(LatLonDD& d)
{
    if (d.right > 180.0) d.right -= 360.0;
}

std::string whole(double v)
{
    std::int64_t r = 0;
    // A value the rounding refuses is still shown, in general format.
    if (!round_half_even(v, r)) return format_general(v);
    return format_int(r);
}

LatLonTexts whole_texts(const LatLonDD& d) { return {whole(d.top), whole(d.bottom), whole(d.left), whole(d.right)}; }

// Three decimals, latitudes to 5 and longitudes to 6 significant digits.
LatLonTexts decimal_texts(const LatLonDD& d)
{
    return {format_fixed_sig(d.top, 5, 3), format_fixed_sig(d.bottom, 5, 3), format_fixed_sig(d.left, 6, 3),
            format_fixed_sig(d.right, 6, 3)};
}

std::int32_t micro(double degrees)
{
    std::int32_t v = 0;
    // The largest value OK can pass is 540 degrees (180 entered on both sides), and 540,000,000
    // still fits 32 bits.
    if (!round_half_even(degrees * E6F, v)) throw MyException("Value out of range");
    return v;
}

}  // namespace

LatLonTexts latlon_box_show(LatLonBoxState& s)
{
    if (s.latLonBoxMode == 2 || s.latLonBoxMode == 3) {
        s.latLonBoxDD = dd_of(s.latLonBoxLimits);
        s.latLonBoxDefaultDD = dd_of(s.latLonBoxDefaultLimits);
        s.latLonBoxDefault2DD = dd_of(s.latLonBoxDefault2Limits);
    }
    fold_right(s.latLonBoxDD);
    fold_right(s.latLonBoxDefaultDD);
    fold_right(s.latLonBoxDefault2DD);
    return s.latLonBoxMode == 1 ? whole_texts(s.latLonBoxDD) : decimal_texts(s.latLonBoxDD);
}

LatLonTexts latlon_box_default_texts(const LatLonBoxState& s, int which)
{
    const LatLonDD& dd = which == 2 ? s.latLonBoxDefault2DD : s.latLonBoxDefaultDD;
    switch (s.latLonBoxMode) {
    case 1: return whole_texts(dd);
    case 3: return decimal_texts(dd_of(which == 2 ? s.latLonBoxDefault2Limits : s.latLonBoxDefaultLimits));
    default: return decimal_texts(dd);
    }
}

double latlon_check_entry(const std::string& text, bool latitude)
{
    double v = entry_to_double(text);
    if (latitude && std::fabs(v) > 90.0) throw MyException("Latitude out of range");
    if (!latitude && std::fabs(v) > 180.0) throw MyException("Longitude out of range");
    return v;
}

void latlon_box_ok(LatLonBoxState& s, const LatLonTexts& t)
{
    LatLonDD& d = s.latLonBoxDD;
    d.top = latlon_check_entry(t.top, true);
    d.bottom = latlon_check_entry(t.bottom, true);
    d.left = latlon_check_entry(t.left, false);
    d.right = latlon_check_entry(t.right, false);
    // A right edge not above the left one is taken a full turn on: 170 and -170 give 190, and 0
    // with 0 gives the whole circle, 0 to 360.
    if (d.right > d.left) {
        d.zero360 = false;
    } else {
        d.right += 360.0;
        d.zero360 = true;
    }
    if (d.bottom >= d.top) throw MyException("Top latitude must be greater than Bottom latitude!");
    Tlimits& l = s.latLonBoxLimits;
    l.top = micro(d.top);
    l.bottom = micro(d.bottom);
    l.left = micro(d.left);
    l.right = micro(d.right);
    l.zero360 = d.zero360;
    // Micro-degrees are whole numbers, so exact comparison works here.
    const bool fullLat = l.top == 90000000 && l.bottom == -90000000;
    if (fullLat && l.left == -180000000 && l.right == 180000000) l.style = lsWORLD180180;
    else if (fullLat && l.left == 0 && l.right == 360000000)
        l.style = lsWORLD0360;
    else
        l.style = lsZOOMED;
}

}  // namespace marvik
