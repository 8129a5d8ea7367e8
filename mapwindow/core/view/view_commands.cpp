/*
 * Turns the map window's menu commands and mouse gestures into changes of the visible area. Free
 * functions work out new limits in whole millionths of a degree; the controller keeps the present
 * view for undo, hands the candidate to show_view and updates the menu flags only once the picture
 * was drawn. Mouse events go through the tool stack in the shared MapState, where the zoom box and
 * the distance tool also keep their anchor and moving corner in pixels. Pixels and positions are
 * converted with the projection of the picture on screen, so a tool must read them before a new
 * view is drawn. The remaining functions read and check typed positions and window sizes.
 */
#include "mapwindow/core/view/view_commands.h"

#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace marvik {

// ---------------------------------------------------------------- texts

namespace {

// hsec counts hundredths of a second, so 1234 is passed on as 12.34.
std::string seconds_text(std::int16_t hsec, int precision) { return format_fixed_sig(hsec / 100.0, precision, 2); }

// Degrees of a DMS text. A value between 0 and -1 degree has 0 degrees and
// its sign only on the minutes; "-0" keeps that sign readable and lets the
// text read back into the same hemisphere.
std::string degree_text(std::int32_t mdeg, std::int16_t deg)
{
    if (deg == 0 && mdeg < 0) return "-0";
    return std::to_string(deg);
}

}  // namespace

std::string position_readout(const MapState& s, int x, int y)
{
    // Format 1 shows decimal degrees; every other value takes the degrees, minutes and seconds
    // branch below.
    if (s.latLonFormat == 1)
        return format_fixed_sig(s.y_to_lat_deg(y), 8, 6) + "," + format_fixed_sig(s.x_to_lon_deg(x), 9, 6);
    std::int16_t d, m, h, ld, lm, lh;
    mdeg2degminhsec(s.y_to_lat(y), d, m, h);
    mdeg2degminhsec(s.x_to_lon(x), ld, lm, lh);
    return std::to_string(d) + " " + std::to_string(m) + " " + seconds_text(h, 4) + " , " + std::to_string(ld) + " " +
           std::to_string(lm) + " " + seconds_text(lh, 5);
}

std::string locate_default_text(const MapState& s)
{
    const Tlimits& v = s.mapLimits;
    // The difference is taken in 64 bits so that it cannot overflow before it is halved. Limits of
    // 10000000 and 20000000 give 15000000, which is 15 degrees.
    const std::int32_t lat = static_cast<std::int32_t>(v.bottom + (static_cast<long long>(v.top) - v.bottom) / 2);
    const std::int32_t lon = static_cast<std::int32_t>(v.left + (static_cast<long long>(v.right) - v.left) / 2);
    if (s.latLonFormat == 2) {
        std::int16_t d, m, h, ld, lm, lh;
        mdeg2degminhsec(lat, d, m, h);
        mdeg2degminhsec(lon, ld, lm, lh);
        // Only the degrees carry the sign; minutes and seconds are made positive. Thus -500000
        // starts as "-0 30", and parse_dms, which takes the sign from the first word alone, reads
        // that back as half a degree south.
        return degree_text(lat, d) + " " + std::to_string(std::abs(m)) + " " +
               seconds_text(static_cast<std::int16_t>(std::abs(h)), 4) + "  |  " + degree_text(lon, ld) + " " +
               std::to_string(std::abs(lm)) + " " + seconds_text(static_cast<std::int16_t>(std::abs(lh)), 5);
    }
    return format_fixed_sig(lat / 1e6, 8, 6) + "  |  " + format_fixed_sig(lon / 1e6, 9, 6);
}

std::string locate_prompt(std::uint8_t latLonFormat)
{
    // The default text, this prompt and parse_locate_text all test for format 2, and must keep
    // doing so: otherwise the suggested answer would be refused or misread when the user just
    // confirms it.
    return latLonFormat == 2 ? "Enter lat,lon as dd mm ss.ss | ddd mm ss.ss"
                             : "Enter lat,lon as dd.dddddd | ddd.dddddd";
}

namespace {

// Splits at runs of blanks and tabs, so "12  30 " gives two words and a blank text gives none.
std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        // After trailing blanks j equals i at the end of the text; without this test an empty word
        // would be added.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Degrees, minutes and hundredths of a second are each held to 16 bits, the width mdeg2degminhsec
// delivers them in. For seconds that means at most 327.67.
bool fits16(long long v)
{
    return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

// Reads "degrees minutes seconds" into millionths of a degree. On failure `error` quotes the
// offending text and `mdeg` is left alone. Minutes and seconds are not limited to 59: "10 90 0" is
// read as 11.5 degrees.
bool parse_dms(const std::string& part, std::int32_t& mdeg, std::string& error)
{
    std::vector<std::string> w = words(part);
    if (w.size() < 3) {
        error = "'" + part + "' is not degrees, minutes and seconds";
        return false;
    }
    std::string secText = w[2];
    // Words after the third are joined to the seconds, so surplus text is judged with them instead
    // of being dropped unnoticed.
    for (std::size_t i = 3; i < w.size(); ++i) secText += " " + w[i];
    std::int64_t deg = 0, min = 0;
    double sec = 0;
    if (!parse_int64(w[0], deg)) {
        error = "'" + w[0] + "' is not a valid integer value";
        return false;
    }
    if (!parse_int64(w[1], min)) {
        error = "'" + w[1] + "' is not a valid integer value";
        return false;
    }
    // Infinity and NaN have to be stopped here, before the value is multiplied and rounded to an
    // integer.
    if (!parse_double(secText, sec) || !std::isfinite(sec)) {
        error = "'" + secText + "' is not a valid floating point value";
        return false;
    }
    std::int64_t hsec = 0;
    // The rounding comes first because it sets hsec, which the last test reads. Holding the parts
    // to 16 bits also keeps the integer products below far from overflow.
    if (!round_half_even(sec * 100.0, hsec) || !fits16(deg) || !fits16(min) || !fits16(hsec)) {
        error = "'" + trim(part) + "' has a part out of range";
        return false;
    }
    // A leading "-" is the sign of the whole value, so "-0 30 0" is half a
    // degree south or west.
    const bool negative = w[0][0] == '-';
    const double sign = negative ? -1.0 : 1.0;
    // A minute is 1000000/60 = 100000/6 units and a hundredth of a second 100/36. For "12 30 15"
    // that is 500000 + 4166.67 + 12000000, rounded to 12504167. llabs drops signs on the single
    // parts, so "-12 -30 0" equals "-12 30 0".
    const double value = sign * (std::llabs(min) * 100000 / 6.0 + std::llabs(hsec) * 100 / 36.0) +
                         sign * std::llabs(deg) * 1000000.0;
    std::int32_t out = 0;
    // Parts that pass the 16-bit test can still be too large together: 3000 degrees would be
    // 3000000000, more than a 32-bit integer holds.
    if (!round_half_even(value, out)) {
        error = "'" + trim(part) + "' is out of range";
        return false;
    }
    mdeg = out;
    return true;
}

bool parse_decimal(const std::string& part, std::int32_t& mdeg, std::string& error)
{
    std::string t = trim(part);
    double v = 0;
    if (!parse_double(t, v) || !std::isfinite(v)) {
        error = "'" + t + "' is not a valid floating point value";
        return false;
    }
    // Scales degrees to millionths, so "45.5" becomes 45500000.
    if (!round_half_even(v * 1e6, mdeg)) {
        error = "'" + t + "' is out of range";
        return false;
    }
    return true;
}

}  // namespace

bool parse_locate_text(const std::string& text, std::uint8_t latLonFormat, std::int32_t& lat, std::int32_t& lon,
                       std::string& error)
{
    std::size_t bar = text.find('|');
    std::string a = trim(bar == std::string::npos ? text : text.substr(0, bar));
    // Without a bar the whole text is the latitude and the longitude is empty. In format 2 the
    // empty part fails in parse_dms for having fewer than three words.
    std::string b = bar == std::string::npos ? std::string() : trim(text.substr(bar + 1));
    std::int32_t la = 0, lo = 0;
    // The second part is read only if the first was good, so `error` describes the first bad part.
    bool ok = latLonFormat == 2 ? parse_dms(a, la, error) && parse_dms(b, lo, error)
                                : parse_decimal(a, la, error) && parse_decimal(b, lo, error);
    if (!ok) return false;
    // The caller's values are written only after both parts were read, so a bad longitude never
    // leaves a new latitude behind.
    lat = la;
    lon = lo;
    return true;
}

// ---------------------------------------------------------------- view arithmetic

Tlimits zoom_out_limits(const Tlimits& view, TuserMapType& reason)
{
    Tlimits r = view;
    r.style = lsZOOMED;
    const long long latSpan = static_cast<long long>(view.top) - view.bottom;
    const long long lonSpan = static_cast<long long>(view.right) - view.left;
    // The same margin goes on all four sides. A view 10 degrees high and 20 wide gets 4 degrees on
    // each side and becomes 18 by 28, as long as no edge of the world is reached.
    const long long e = saturate_round(0.2 * static_cast<double>(std::max(latSpan, lonSpan)));
    long long top = std::min<long long>(view.top + e, deg90);
    long long bottom = std::max<long long>(view.bottom - e, -deg90);
    long long left = view.left - e;
    long long right = view.right + e;
    bool zero360 = view.zero360;
    // A view numbered 0..360 stays in that numbering and is merely cut at its ends. The branches
    // below handle -180..180 views, which may have to change numbering.
    if (zero360) {
        left = std::max<long long>(left, 0);
        right = std::min<long long>(right, deg360);
    } else if (left < 0) {
        right = std::min<long long>(right, deg180);
        if (left < -deg180) {
            // The widened view crosses the date line from the east and lies wholly in western
            // longitudes, so it is renumbered instead of cut: -184..-156 becomes 176..204.
            if (right < 0) {
                left += deg360;
                right += deg360;
                zero360 = true;
            } else {
                left = -deg180;
            }
        }
    } else if (right > deg180) {
        // East of 180 the numbers already fit the 0..360 numbering, so 170..190 only needs the
        // flag.
        zero360 = true;
    }
    r.top = static_cast<std::int32_t>(top);
    r.bottom = static_cast<std::int32_t>(bottom);
    r.left = static_cast<std::int32_t>(left);
    r.right = static_cast<std::int32_t>(right);
    r.zero360 = zero360;
    reason = mtUSERAREASELECT;
    // A whole world needs all four edges at their limits. A view that spans every longitude but
    // not both poles remains an ordinary zoomed area.
    if (r.top == deg90 && r.bottom == -deg90) {
        if (r.left == -deg180 && r.right == deg180) {
            r.style = lsWORLD180180;
            reason = mtUSERWORLDMAP;
        } else if (r.left == 0 && r.right == deg360) {
            r.style = lsWORLD0360;
            reason = mtUSERWORLDMAP;
        }
    }
    return r;
}

Tlimits move_plot_limits(const Tlimits& view, std::int32_t lat, std::int32_t lon)
{
    long long clon = lon;
    // A western longitude has to be brought into the numbering of a 0..360 view before edges are
    // computed from it: -170 becomes 190.
    if (view.zero360 && clon < 0) clon += deg360;
    const long long halfLat = saturate_round((static_cast<double>(view.top) - view.bottom) / 2.0);
    const long long halfLon = saturate_round((static_cast<double>(view.right) - view.left) / 2.0);
    long long top = lat + halfLat, bottom = lat - halfLat;
    long long left = clon - halfLon, right = clon + halfLon;
    bool zero360 = view.zero360;
    if (top > deg90) {
        // The opposite edge gives way by the same amount, which shrinks the view but holds its
        // centre. With centre 80 and half span 20, 60..100 becomes 70..90. The excess must be used
        // before `top` is overwritten.
        bottom += top - deg90;
        top = deg90;
    } else if (bottom < -deg90) {
        top -= -deg90 - bottom;
        bottom = -deg90;
    }
    if (zero360) {
        if (left < 0) {
            // Here too the far edge moves first, while `left` still holds the excess: centre 10
            // with half span 30 gives -20..40, then 0..20.
            right += left;
            left = 0;
        } else if (right > deg360) {
            left += right - deg360;
            right = deg360;
        }
    } else {
        // The view reaches over both 0 and 180, so neither numbering holds it whole and it is
        // trimmed at 180: -10..210 becomes 20..180, still centred on 100.
        if (left < 0 && right > deg180) {
            left += right - deg180;
            right = deg180;
        } else if (left < -deg180 && right < 0) {
            // Wholly western, so renumbering is enough and the full span survives: -190..-150
            // becomes 170..210.
            left += deg360;
            right += deg360;
            zero360 = true;
        } else if (left < -deg180 && right >= 0) {
            // Reaches from beyond -180 to 0 or further east, so it is trimmed like the case above:
            // -190..30 becomes -180..20, with its centre still at -80.
            right -= -deg180 - left;
            left = -deg180;
        } else if (left >= 0 && right > deg180) {
            zero360 = true;
        }
    }
    Tlimits r;
    r.style = lsZOOMED;
    r.zero360 = zero360;
    r.top = static_cast<std::int32_t>(top);
    r.bottom = static_cast<std::int32_t>(bottom);
    r.left = static_cast<std::int32_t>(left);
    r.right = static_cast<std::int32_t>(right);
    return r;
}

bool zoom_box_limits(const MapState& s, int x1, int y1, int x2, int y2, Tlimits& out)
{
    const Tlimits& v = s.mapLimits;
    Tlimits r;
    r.style = lsZOOMEDIN;
    // The corners may come in any order. The smaller y is the northern edge, because y grows
    // downwards while latitude falls.
    r.top = std::min(s.y_to_lat(std::min(y1, y2)), v.top);
    r.bottom = std::max(s.y_to_lat(std::max(y1, y2)), v.bottom);
    // Raw longitudes are compared with the view's own edges, so the box is first clipped in the
    // view's numbering and renumbered only afterwards.
    r.left = std::max(s.x_to_lon_raw(std::min(x1, x2)), v.left);
    r.right = std::min(s.x_to_lon_raw(std::max(x1, x2)), v.right);
    // A box entirely outside the view has its edges crossed by the clipping. `out` is not touched
    // in that case.
    if (r.top <= r.bottom || r.right <= r.left) return false;
    r.zero360 = false;
    // In a 0..360 view a box of 100..170 is valid in both numberings and goes back to -180..180.
    // One of 170..200 crosses the date line and keeps 0..360, and one of 200..220 is shifted to
    // -160..-140.
    if (v.zero360) {
        if (r.right <= deg180) {
            r.zero360 = false;
        } else if (r.left < deg180) {
            r.zero360 = true;
        } else {
            r.left -= deg360;
            r.right -= deg360;
        }
    }
    out = r;
    return true;
}

// ---------------------------------------------------------------- controller

ViewController::ViewController(MapState& state, ViewItems& items, ViewHooks hooks)
    : s_(state), items_(items), hooks_(std::move(hooks))
{}

// A hook may be left unset. These small wrappers test it first, because calling an empty
// std::function throws.
void ViewController::hint(const std::string& text)
{
    if (hooks_.setHint) hooks_.setHint(text);
}

void ViewController::cursor(MapCursor c)
{
    if (hooks_.setCursor) hooks_.setCursor(c);
}

// Null when there is no hook or no picture, so whoever draws tests the result first.
Canvas* ViewController::screen() { return hooks_.screenCanvas ? hooks_.screenCanvas() : nullptr; }

void ViewController::screen_changed()
{
    if (hooks_.screenChanged) hooks_.screenChanged();
}

bool ViewController::show_view(const Tlimits& candidate, TuserMapType reason)
{
    // The projection belongs to the picture on screen: when the redraw is
    // abandoned the old picture stays, so its scale and offsets stay too.
    const MapState before = s_;
    // The candidate has to be in the shared state before the call, since drawMap is told only the
    // reason. A missing hook counts as a failed draw.
    s_.mapLimits = candidate;
    const bool ok = hooks_.drawMap ? hooks_.drawMap(reason) : false;
    if (!ok) {
        // Only the limits and the projection are put back, not the whole copy, so other state
        // changed during the attempt, such as the tool stack, is kept.
        s_.mapLimits = before.mapLimits;
        s_.mapScale = before.mapScale;
        s_.mapOffsetX = before.mapOffsetX;
        s_.mapOffsetY = before.mapOffsetY;
        s_.topDeg = before.topDeg;
        s_.bottomDeg = before.bottomDeg;
        s_.leftDeg = before.leftDeg;
        s_.rightDeg = before.rightDeg;
        s_.imageWidth = before.imageWidth;
        s_.imageHeight = before.imageHeight;
        return false;
    }
    // The commands and the position readout take lsNONE here to mean that nothing has been drawn
    // yet, so this is set only after success.
    s_.lastDrawnStyle = s_.mapLimits.style;
    return true;
}

void ViewController::begin_view_command()
{
    // A distance measurement goes on under a view command.
    if (s_.tools.current_as<ZoomBoxTool>()) {
        s_.tools.drop();
    } else if (s_.tools.current_as<MovePlotTool>()) {
        s_.tools.drop();
        // Arming the zoom box leaves the cursor as it is, so only Move Plot needs it reset.
        cursor(MapCursor::Default);
    }
}

void ViewController::stop_distance()
{
    // The measurement may be waiting beneath a zoom box, so it is searched for and not just tested
    // as the current tool.
    s_.tools.drop_found<DistanceTool>();
    items_.distanceDown = false;
}

// A style has one value, so at most one of the three marks ends up set. With `original` false the
// Original mark is cleared whatever the style.
void ViewController::check_world_items(TlimitsStyle style, bool original)
{
    items_.world180Checked = style == lsWORLD180180;
    items_.world360Checked = style == lsWORLD0360;
    items_.originalChecked = original && style == lsORIGINAL;
}

void ViewController::world_180()
{
    begin_view_command();
    // Must be read before show_view, which overwrites lastDrawnStyle. Undo is offered only if
    // there was a picture to go back to.
    const bool drawnBefore = s_.lastDrawnStyle != lsNONE;
    s_.undoLimits = s_.mapLimits;
    if (!show_view(world_limits_180(), mtUSERWORLDMAP)) return;
    if (drawnBefore) items_.undoEnabled = true;
    check_world_items(lsWORLD180180, false);
}

void ViewController::world_360()
{
    begin_view_command();
    const bool drawnBefore = s_.lastDrawnStyle != lsNONE;
    s_.undoLimits = s_.mapLimits;
    if (!show_view(world_limits_360(), mtUSERWORLDMAP)) return;
    if (drawnBefore) items_.undoEnabled = true;
    check_world_items(lsWORLD0360, false);
}

void ViewController::original()
{
    begin_view_command();
    const bool drawnBefore = s_.lastDrawnStyle != lsNONE;
    s_.undoLimits = s_.mapLimits;
    if (!show_view(s_.origLimits, mtUSERORIGINALAREA)) return;
    if (drawnBefore) items_.undoEnabled = true;
    // Set directly and not through check_world_items, so the mark does not depend on the style
    // stored in origLimits.
    items_.originalChecked = true;
    items_.world180Checked = items_.world360Checked = false;
}

void ViewController::zoom_out()
{
    begin_view_command();
    TuserMapType reason = mtNONE;
    Tlimits r = zoom_out_limits(s_.mapLimits, reason);
    s_.undoLimits = s_.mapLimits;
    if (!show_view(r, reason)) return;
    check_world_items(r.style, false);
    items_.undoEnabled = true;
}

void ViewController::undo()
{
    begin_view_command();
    // The drawing reason follows from the style of the saved view; anything but the original area
    // or a whole world is drawn as a plain refresh.
    const Tlimits target = s_.undoLimits;
    TuserMapType reason = mtUSERREFRESHMAP;
    if (target.style == lsORIGINAL) reason = mtUSERORIGINALAREA;
    else if (target.style == lsWORLD180180 || target.style == lsWORLD0360)
        reason = mtUSERWORLDMAP;
    if (!show_view(target, reason)) return;
    check_world_items(target.style, true);
    // undoLimits now equals the view on screen, so there is nothing to go back to until another
    // command saves a view.
    items_.undoEnabled = false;
}

void ViewController::zoom_dialog()
{
    if (hooks_.hideHelpTip) hooks_.hideHelpTip();
    begin_view_command();
    // The dialog edits a copy, so cancelling leaves the present view as it was.
    Tlimits candidate = s_.mapLimits;
    hint(" Enter latitude and longitude limits for area");
    if (!hooks_.latLonBox || !hooks_.latLonBox(candidate)) {
        hint("");
        return;
    }
    const bool drawnBefore = s_.lastDrawnStyle != lsNONE;
    s_.undoLimits = s_.mapLimits;
    bool contained = false;
    if (candidate.style == lsZOOMED && boxes_overlap(candidate, s_.mapLimits, contained) && contained)
        candidate.style = lsZOOMEDIN;
    const Tlimits& o = s_.origLimits;
    // Limits equal to the original area count as Original whatever style was set before, so this
    // comes after the zoom-in test and overrides it.
    if (candidate.top == o.top && candidate.bottom == o.bottom && candidate.left == o.left &&
        candidate.right == o.right)
        candidate.style = lsORIGINAL;
    hint("");
    TuserMapType reason = mtNONE;
    switch (candidate.style) {
    case lsORIGINAL: reason = mtUSERORIGINALAREA; break;
    case lsWORLD180180:
    case lsWORLD0360: reason = mtUSERWORLDMAP; break;
    case lsZOOMED: reason = mtUSERAREASELECT; break;
    case lsZOOMEDIN: reason = mtUSERZOOMIN; break;
    default: break;
    }
    if (!show_view(candidate, reason)) return;
    check_world_items(candidate.style, true);
    if (drawnBefore) items_.undoEnabled = true;
}

void ViewController::arm_zoom_box()
{
    if (s_.tools.current_as<MovePlotTool>()) {
        s_.tools.drop();
        cursor(MapCursor::Default);
    }
    hint(" Click Mouse on one corner of rectangle to zoom to");
    // Choosing the command again replaces a waiting box with a fresh one that has seen no press
    // yet.
    if (s_.tools.current_as<ZoomBoxTool>()) s_.tools.drop();
    // A distance being measured goes on once the box is drawn.
    s_.tools.arm_view_click(std::make_shared<ZoomBoxTool>(*this), true);
}

void ViewController::arm_move_plot()
{
    items_.distanceDown = false;
    hint(" Click Mouse at Center of desired Plot");
    cursor(MapCursor::HandPoint);
    s_.tools.arm_view_click(std::make_shared<MovePlotTool>(*this), false);
}

// Redraws with the limits unchanged, so no view is saved for undo.
void ViewController::move_plot_image()
{
    // Move Plot stays armed; a zoom box or a distance ends.
    s_.tools.drop_found<ZoomBoxTool>();
    s_.tools.drop_found<DistanceTool>();
    items_.distanceDown = false;
    s_.moveImageArmed = true;
    (void)show_view(s_.mapLimits, mtUSERREFRESHMAP);
    // A setup that never ran must not ask at some later redraw.
    s_.moveImageArmed = false;
}

void ViewController::toggle_distance()
{
    s_.tools.drop_found<ZoomBoxTool>();
    s_.tools.drop_found<MovePlotTool>();
    // The second call switches the measurement off, even if another tool lies over it.
    if (s_.tools.find<DistanceTool>()) {
        s_.tools.drop_found<DistanceTool>();
        hint("");
        items_.distanceDown = false;
        cursor(MapCursor::Default);
        return;
    }
    items_.distanceDown = true;
    hint(" Click Mouse at Points, Double-Click Last Pt");
    cursor(MapCursor::HandPoint);
    // A program's tool waits beneath the measurement.
    s_.tools.arm_over(std::make_shared<DistanceTool>(*this));
}

void ViewController::locate_command()
{
    // Has to come before the drops below, after which neither tool could be found.
    if (s_.tools.current_as<MovePlotTool>() || s_.tools.find<DistanceTool>()) cursor(MapCursor::Default);
    s_.tools.drop_found<ZoomBoxTool>();
    s_.tools.drop_found<MovePlotTool>();
    s_.tools.drop_found<DistanceTool>();
    items_.distanceDown = false;
    locate_position(LocateCaller::Command);
    // Copied from the state and not toggled, so a cancelled or faulty answer leaves the button
    // matching the picture.
    items_.locateDown = s_.locateActive;
}

bool ViewController::locate_position(LocateCaller caller)
{
    // The question is asked only while no marker is active. Otherwise the stored position is used
    // again, and drawing the same figure with the inverting pen takes the marker off. A cancelled
    // or unreadable answer returns before anything is stored.
    if (!s_.locateActive) {
        std::string text = locate_default_text(s_);
        if (!prompts().input_query(locateCaption, locate_prompt(s_.latLonFormat), text)) return false;
        std::int32_t lat = 0, lon = 0;
        std::string error;
        if (!parse_locate_text(text, s_.latLonFormat, lat, lon, error)) {
            beep();
            error_box("Locate Pointer Error:" + error);
            return false;
        }
        s_.locatedLat = lat;
        s_.locatedLon = lon;
    }
    if (Canvas* c = screen()) {
        const int x = s_.lon_to_x(s_.locatedLon), y = s_.lat_to_y(s_.locatedLat);
        // The tools set pen and brush on this same canvas, so both are put back after the marker
        // is drawn.
        const Pen pen = c->pen;
        const Brush brush = c->brush;
        c->pen = Pen{1, PenStyle::Solid, PenMode::Invert, c->pen.colour};
        c->brush.style = BrushStyle::Clear;
        c->ellipse(x - 20, y - 20, x + 20, y + 20);
        c->move_to(x - 20, y);
        c->line_to(x + 20, y);
        c->move_to(x, y - 20);
        c->line_to(x, y + 20);
        c->pen = pen;
        c->brush = brush;
        screen_changed();
    }
    if (caller == LocateCaller::Command) s_.locateActive = !s_.locateActive;
    return true;
}

void ViewController::enable_view_items()
{
    items_.viewItemsEnabled = true;
    items_.distanceDown = false;
    items_.originalChecked = true;
    items_.world180Checked = items_.world360Checked = false;
}

void ViewController::disable_view_items()
{
    items_.viewItemsEnabled = false;
    items_.undoEnabled = false;
    items_.distanceDown = false;
    items_.originalChecked = items_.world180Checked = items_.world360Checked = false;
}

// ---------------------------------------------------------------- mouse

void ViewController::draw_box(Canvas& c, int x1, int y1, int x2, int y2)
{
    // The first corner is repeated to close the outline.
    c.polyline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}

double ViewController::segment_nm(int x1, int y1, int x2, int y2) const
{
    return flat_distance_nm(s_.mapLimits.zero360, s_.y_to_lat_deg(y1), s_.x_to_lon_deg(x1), s_.y_to_lat_deg(y2),
                            s_.x_to_lon_deg(x2));
}

namespace {

std::string nm_and_metres(double nm)
{
    // The metres come from the unrounded distance at 1852 to the nautical mile, so 0.004 nm shows
    // as zero miles but 7 meters.
    return format_fixed(nm, 2) + " nm, " + std::to_string(saturate_round(nm * 1852.0)) + " meters";
}

}  // namespace

void ViewController::mouse_down(int x, int y, MouseButton button) { s_.tools.press(x, y, button); }

void ViewController::mouse_move(int x, int y, bool leftOrRightHeld)
{
    // Before the first picture there is no projection to convert the pixel with, so no position is
    // shown; the tools still get the move.
    if (s_.lastDrawnStyle != lsNONE && hooks_.setPosition) hooks_.setPosition(position_readout(s_, x, y));
    s_.tools.move(x, y, leftOrRightHeld);
}

void ViewController::mouse_up(int x, int y) { s_.tools.release(x, y); }

void ViewController::double_click() { s_.tools.double_click(); }

// The tool's own last press only starts the timer and releases the button; the tool itself is
// given up here.
void ViewController::distance_timer_fired() { s_.tools.drop_found<DistanceTool>(); }

// ---------------------------------------------------------------- tools

namespace {

// The press clamped into the frame.
int frame_x(const MapState& s, int x)
{
    // The frame leaves a margin of mapOffsetX on both sides: with 10 and a width of 400, x is held
    // to 10..390. The inner max keeps the upper bound from falling below the lower one in a tiny
    // image, for which std::clamp is undefined.
    return std::clamp(x, s.mapOffsetX, std::max(s.mapOffsetX, s.imageWidth - s.mapOffsetX));
}
int frame_y(const MapState& s, int y)
{
    return std::clamp(y, s.mapOffsetY, std::max(s.mapOffsetY, s.imageHeight - s.mapOffsetY));
}

}  // namespace

bool ZoomBoxTool::press(int x, int y, MouseButton)
{
    MapState& s = v_.s_;
    if (Canvas* c = v_.screen()) {
        c->pen = Pen{3, PenStyle::Solid, PenMode::Invert, c->pen.colour};
        c->brush.style = BrushStyle::Clear;
    }
    s.anchorX = s.rubberX = frame_x(s, x);
    s.anchorY = s.rubberY = frame_y(s, y);
    pressed_ = true;
    v_.hint(" Drag box to define rectangular limits to zoom to");
    return true;
}

void ZoomBoxTool::move(int x, int y, bool leftOrRightHeld)
{
    if (!leftOrRightHeld || !pressed_) return;
    MapState& s = v_.s_;
    const int cx = frame_x(s, x), cy = frame_y(s, y);
    if (Canvas* c = v_.screen()) {
        c->pen = Pen{3, PenStyle::Solid, PenMode::Invert, c->pen.colour};
        c->brush.style = BrushStyle::Clear;
        // With the inverting pen the first call removes the old box and the second draws the new
        // one. rubberX and rubberY must therefore hold the old corner until both are done.
        v_.draw_box(*c, s.anchorX, s.anchorY, s.rubberX, s.rubberY);
        v_.draw_box(*c, s.anchorX, s.anchorY, cx, cy);
        v_.screen_changed();
    }
    s.rubberX = cx;
    s.rubberY = cy;
}

void ZoomBoxTool::release(int x, int y)
{
    // Ignores a button release that belongs to no press of this tool.
    if (!pressed_) return;
    MapState& s = v_.s_;
    const int cx = std::clamp(x, 0, s.imageWidth);
    const int cy = std::clamp(y, 0, s.imageHeight);
    // A plain click, or a box without width or height, is no zoom; the tool stays armed.
    if (cx == s.anchorX || cy == s.anchorY) return;
    Tlimits r;
    if (!zoom_box_limits(s, s.anchorX, s.anchorY, cx, cy, r)) {
        // Nothing of the box lies in the view: take the box off the picture
        // and wait for another one.
        if (Canvas* c = v_.screen()) {
            v_.draw_box(*c, s.anchorX, s.anchorY, s.rubberX, s.rubberY);
            v_.screen_changed();
        }
        pressed_ = false;
        beep();
        return;
    }
    s.undoLimits = s.mapLimits;
    // Given up before the redraw, so the box is disarmed even if the drawing is abandoned.
    s.tools.drop();
    v_.hint("");
    if (!v_.show_view(r, mtUSERZOOMIN)) return;
    v_.items_.undoEnabled = true;
    v_.items_.originalChecked = v_.items_.world180Checked = v_.items_.world360Checked = false;
}

bool MovePlotTool::press(int x, int y, MouseButton)
{
    MapState& s = v_.s_;
    // The click is converted while the old projection still holds; show_view replaces it.
    Tlimits r = move_plot_limits(s.mapLimits, s.y_to_lat(y), s.x_to_lon(x));
    s.undoLimits = s.mapLimits;
    v_.cursor(MapCursor::Default);
    s.tools.drop();
    if (!v_.show_view(r, mtUSERAREASELECT)) return true;
    v_.items_.originalChecked = v_.items_.world180Checked = v_.items_.world360Checked = false;
    v_.items_.undoEnabled = true;
    return true;
}

bool DistanceTool::press(int x, int y, MouseButton)
{
    MapState& s = v_.s_;
    switch (phase_) {
    case Phase::FirstPoint:
        if (Canvas* c = v_.screen()) {
            c->pen = Pen{1, PenStyle::Solid, PenMode::Invert, c->pen.colour};
            c->brush.style = BrushStyle::Clear;
            c->ellipse(x - 3, y - 3, x + 3, y + 3);
            v_.screen_changed();
        }
        s.mouseDownX = s.anchorX = s.rubberX = x;
        s.mouseDownY = s.anchorY = s.rubberY = y;
        s.distanceTotal = 0.0;
        phase_ = Phase::Measuring;
        break;
    case Phase::Measuring: {
        // Measured before the anchor moves on to the new point. Segments of 2.5 and 1.5 nm bring
        // the total to 4.
        const double d = v_.segment_nm(s.anchorX, s.anchorY, x, y);
        s.distanceTotal += d;
        v_.hint("Seg:" + nm_and_metres(d) + "  " + "Tot:" + nm_and_metres(s.distanceTotal));
        // Anchor and moving end both go to the new point, so the next move has no old line to
        // erase and the finished segment stays on the picture.
        s.anchorX = s.rubberX = x;
        s.anchorY = s.rubberY = y;
        if (Canvas* c = v_.screen()) {
            c->pen = Pen{1, PenStyle::Solid, PenMode::Invert, c->pen.colour};
            c->brush.style = BrushStyle::Clear;
            c->ellipse(x - 3, y - 3, x + 3, y + 3);
            v_.screen_changed();
        }
        break;
    }
    case Phase::LastTaken:
        if (v_.hooks_.startDistanceTimer) v_.hooks_.startDistanceTimer();
        v_.items_.distanceDown = false;
        v_.cursor(MapCursor::Default);
        break;
    }
    return false;
}

void DistanceTool::move(int x, int y, bool)
{
    if (phase_ != Phase::Measuring) return;
    MapState& s = v_.s_;
    if (Canvas* c = v_.screen()) {
        c->pen = Pen{1, PenStyle::Solid, PenMode::Invert, c->pen.colour};
        // Takes the old running line off by inverting it again, then draws the new one; the moving
        // end is updated afterwards for that reason.
        c->move_to(s.anchorX, s.anchorY);
        c->line_to(s.rubberX, s.rubberY);
        c->move_to(s.anchorX, s.anchorY);
        c->line_to(x, y);
        v_.screen_changed();
    }
    s.rubberX = x;
    s.rubberY = y;
    // Within 5 pixels of the last point the hint is left alone, so the segment and total shown by
    // the press stay readable.
    if (std::abs(x - s.anchorX) > 5 || std::abs(y - s.anchorY) > 5)
        v_.hint("Running Seg Dist:" + nm_and_metres(v_.segment_nm(s.anchorX, s.anchorY, x, y)) + "  ");
}

void DistanceTool::double_click()
{
    // Only the phase changes here; the next press sees it and ends the measurement. Before the
    // first point a double-click has no effect.
    if (phase_ == Phase::Measuring) phase_ = Phase::LastTaken;
}

// ---------------------------------------------------------------- window size

bool parse_window_size(const std::string& text, int screenWidth, int screenHeight, int& width, int& height)
{
    // Upper case lets "800 x 600" and "800X600" both be split at the X.
    std::string u = upper_ascii(text);
    std::size_t x = u.find('X');
    if (x == std::string::npos) return false;
    std::int32_t w = 0, h = 0;
    if (!parse_int(trim(u.substr(0, x)), w) || !parse_int(trim(u.substr(x + 1)), h)) return false;
    // Both bounds are inclusive, and the caller's width and height are written only when both
    // numbers pass.
    if (w < 200 || w > screenWidth || h < 200 || h > screenHeight) return false;
    width = w;
    height = h;
    return true;
}

bool ask_window_size(int currentWidth, int currentHeight, int screenWidth, int screenHeight, int& width, int& height)
{
    for (;;) {
        // Rebuilt on every round, so after a refused answer the question shows the current size
        // again and not the faulty text.
        std::string value = std::to_string(currentWidth) + " X " + std::to_string(currentHeight);
        if (!prompts().input_query("Resize MARVIK Map Window", "Enter width X height in Pixels", value)) return false;
        if (parse_window_size(value, screenWidth, screenHeight, width, height)) return true;
    }
}

}  // namespace marvik
