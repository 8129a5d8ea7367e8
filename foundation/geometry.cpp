#include "foundation/geometry.h"

#include "foundation/numtext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace marvik {

namespace {

// Brings a left edge of +180 degrees to -180 and a right edge of -180 to
// +180, so that a box touching the date line from either side has one form.
// Only where the box keeps its meaning: a box numbered 0..360 that starts at
// 180 (180..190, typed 180 to -170) runs east of the date line, and made
// -180..190 it would take in the whole eastern hemisphere.
void unify_dateline_edges(Tlimits& box)
{
    if (box.left == deg180 && box.right <= deg180) box.left = -deg180;
    if (box.right == -deg180 && box.left >= -deg180) box.right = deg180;
}

// The box's longitudes in one numbering whatever form it came in: the
// date-line edges unified, a right edge west of the left one carried a turn
// east, the left edge brought into -180..180 by whole turns, zero360 set when
// the right edge then lies past 180. True when the box goes round the globe
// (its right edge a turn or more east of its left), which is then made one
// turn wide.
bool settle_box_lon(Tlimits& box)
{
    unify_dateline_edges(box);
    std::int64_t left = box.left, right = box.right;
    if (right < left) right += deg360;
    while (left >= deg180) left -= deg360, right -= deg360;
    while (left < -deg180) left += deg360, right += deg360;
    const bool whole = right - left >= deg360;
    if (whole) right = left + deg360;
    box.left = static_cast<std::int32_t>(left);
    box.right = static_cast<std::int32_t>(right);
    box.zero360 = right > deg180;
    return whole;
}

bool overlap_test(Tlimits a, Tlimits b, bool* contained)
{
    if (contained) *contained = false;
    if (a.bottom > b.top || a.top < b.bottom) return false;
    // The numbers say how a box runs, whatever its flag says (a box typed
    // 0 to 360, or 0 to 200, or one that starts at 180 or past it).
    const bool aWhole = settle_box_lon(a);
    const bool bWhole = settle_box_lon(b);
    const bool latInside = a.top <= b.top && a.bottom >= b.bottom;
    if (aWhole || bWhole) {
        if (contained) *contained = bWhole && latInside;
        return true;
    }
    // Both left edges lie in -180..180 and each box is less than a turn
    // wide, so b meets a, if at all, as numbered or a turn east or west:
    // the longitudes of a box across the date line and of one west of it
    // (170..190 and -175..-172) are one turn apart.
    bool overlap = false;
    for (const std::int64_t turn : {std::int64_t{0}, std::int64_t{deg360}, -std::int64_t{deg360}}) {
        const std::int64_t bl = b.left + turn, br = b.right + turn;
        if (a.left > br || a.right < bl) continue;
        overlap = true;
        if (contained && latInside && a.left >= bl && a.right <= br) *contained = true;
    }
    return overlap;
}

void dateline_adjust(bool dateline, double& lon1, double& lon2)
{
    if (!dateline) return;
    if (lon1 > 0 && lon2 < 0) lon2 += 360.0;
    else if (lon2 > 0 && lon1 < 0)
        lon1 += 360.0;
}

std::int64_t round64(double v)
{
    std::int64_t r = 0;
    if (!round_half_even(v, r)) throw MyException("Floating point overflow");
    return r;
}

}  // namespace

void normalize_box_lon(Tlimits& box)
{
    box.zero360 = false;
    unify_dateline_edges(box);

    if (box.right > deg180) {
        if (box.left > deg180) {
            box.left -= deg360;
            box.right -= deg360;
        } else {
            box.zero360 = true;
        }
    }
    if (box.left < -deg180) {
        if (box.right < -deg180) {
            box.left += deg360;
            box.right += deg360;
        } else {
            box.left += deg360;
            if (box.right <= 0) box.right += deg360;
            box.zero360 = true;
        }
    }
    if (!box.zero360) {
        if (box.left > deg180) box.left -= deg360;
        if (box.right < box.left) {
            box.right += deg360;
            box.zero360 = true;
        }
    }

    // A box must keep some width for the map and the overlap tests; widen it
    // on each side that is not already at the edge of its longitude form.
    const std::int32_t rightCap = box.zero360 ? 359900000 : 179900000;
    const std::int32_t leftCap = box.zero360 ? -900000 : -179900000;
    while (static_cast<std::int64_t>(box.right) - box.left <= 2000) {
        if (box.right < rightCap) box.right += 1000;
        if (box.left > leftCap) box.left -= 1000;
    }
}

bool boxes_overlap(const Tlimits& a, const Tlimits& b, bool& contained) { return overlap_test(a, b, &contained); }

bool boxes_overlap_simple(const Tlimits& a, const Tlimits& b) { return overlap_test(a, b, nullptr); }

double flat_distance_nm(bool dateline, double lat1, double lon1, double lat2, double lon2)
{
    dateline_adjust(dateline, lon1, lon2);
    constexpr double k = 0.0174533;
    const double dlat = (lat2 - lat1) * k;
    const double dlon = (lon2 - lon1) * k * std::cos(lat1 * k);
    return std::sqrt(dlat * dlat + dlon * dlon) / k * 60.0;
}

double short_way_lon_step(double lon1, double lon2)
{
    double step = std::fmod(lon2 - lon1, 360.0);
    if (step > 180.0) step -= 360.0;
    else if (step < -180.0)
        step += 360.0;
    return step;
}

double great_circle_distance_m(bool dateline, double lat1, double lon1, double lat2, double lon2)
{
    dateline_adjust(dateline, lon1, lon2);
    constexpr double k = 0.01745329252;
    constexpr double halfPi = 1.570796327;
    const double c = std::sin(lat1 * k) * std::sin(lat2 * k) +
                     std::cos(lat1 * k) * std::cos(lat2 * k) * std::cos((lon2 - lon1) * k);
    double angle;
    if (c >= 1.0) angle = 0.0;
    else if (c <= -1.0)
        angle = 2.0 * halfPi;  // antipodal: half way round, not zero
    else
        angle = halfPi - 2.0 * std::atan(c / (std::sqrt(1.0 - c * c) + 1.0));
    return angle * 60.0 / k * 1852.0;
}

void BoxGrower::grow(std::int32_t lat, std::int32_t lon, Tlimits& box, TlimitsStyle style, std::int32_t count)
{
    std::int64_t x = lon;
    if (x < -deg180) x += deg360;
    else if (x > deg180)
        x -= deg360;

    if (box.style == lsNONE) {
        box.style = style;
        box.top = box.bottom = lat;
        box.left = box.right = static_cast<std::int32_t>(x);
        box.zero360 = false;
        lastLon_ = static_cast<std::int32_t>(x);
        crossedNearGreenwich_ = crossedDateLine_ = false;
        nearGreenwichCount_ = dateLineCount_ = 0;
        return;
    }

    box.top = std::max(box.top, lat);
    box.bottom = std::min(box.bottom, lat);

    if (count >= 2 && x != 0 && lastLon_ != 0 && ((x < 0) != (lastLon_ < 0))) {
        const std::int64_t jump = std::llabs(x - lastLon_);
        if (jump > 270000000) {
            crossedDateLine_ = true;
            ++dateLineCount_;
        } else if (jump < 90000000) {
            crossedNearGreenwich_ = true;
            ++nearGreenwichCount_;
        }
    }

    if (crossedNearGreenwich_ && crossedDateLine_) {
        // The data go round the globe: take the whole band of the form whose
        // crossings were more frequent.
        if (dateLineCount_ > nearGreenwichCount_) {
            box.left = 0;
            box.right = deg360;
            box.zero360 = true;
        } else {
            box.left = -deg180;
            box.right = deg180;
            box.zero360 = false;
        }
        return;
    }

    auto widen = [&box](std::int64_t v) {
        box.left = static_cast<std::int32_t>(std::min<std::int64_t>(box.left, v));
        box.right = static_cast<std::int32_t>(std::max<std::int64_t>(box.right, v));
    };

    if (box.zero360) {
        if (x < 0) x += deg360;
    } else if (crossedDateLine_) {
        box.zero360 = true;
        if (box.left < 0) box.left += deg360;
        if (box.right < 0) box.right += deg360;
        lastLon_ = static_cast<std::int32_t>(x);
        if (x < 0) x += deg360;
        widen(x);
        return;
    }

    if (std::llabs(x - box.left) > deg180 && std::llabs(x - box.right) > deg180) {
        if (box.zero360) {
            box.left = -deg180;
            box.right = deg180;
            box.zero360 = false;
            crossedNearGreenwich_ = crossedDateLine_ = true;
            return;
        }
        if (crossedNearGreenwich_) {
            box.left = -deg180;
            box.right = deg180;
            crossedDateLine_ = true;
        } else {
            box.zero360 = true;
            crossedDateLine_ = true;
            if (box.left < 0) box.left += deg360;
            if (box.right < 0) box.right += deg360;
            if (x < 0) x += deg360;
        }
    }

    widen(x);
    lastLon_ = static_cast<std::int32_t>(x > deg180 ? x - deg360 : x);
}

bool point_in_box_raw(std::int32_t lat, std::int32_t lon, const Tlimits& box)
{
    return box.bottom <= lat && lat <= box.top && box.left <= lon && lon <= box.right;
}

bool point_in_box_any_turn(std::int32_t lat, std::int32_t lon, const Tlimits& box)
{
    if (lat < box.bottom || lat > box.top) return false;
    Tlimits b = box;
    if (settle_box_lon(b)) return true;
    // The point's longitude a whole number of turns east of the left edge,
    // less than a turn from it.
    std::int64_t x = (static_cast<std::int64_t>(lon) - b.left) % deg360;
    if (x < 0) x += deg360;
    return b.left + x <= b.right;
}

bool point_in_box(const Tlimits& box, std::int32_t lat, std::int32_t lon)
{
    if (box.zero360) {
        if (lon < 0) lon += deg360;
    } else if (lon > deg180) {
        lon -= deg360;
    }
    return point_in_box_raw(lat, lon, box);
}

bool point_in_polygon(std::int32_t lat, std::int32_t lon, std::span<const TlatlonPoint> poly, std::int32_t npoints,
                      bool zero360)
{
    if (zero360) {
        if (lon < 0) lon += deg360;
    } else if (lon > deg180) {
        lon -= deg360;
    }
    const std::size_t n = std::min<std::size_t>(poly.size(), static_cast<std::size_t>(std::max(npoints, 0)));
    bool inside = false;
    for (std::size_t i = 0; i < n; ++i) {
        const TlatlonPoint& p = poly[i];
        const TlatlonPoint& q = poly[(i + 1) % n];
        // Half-open latitude range: a vertex on the ray is counted for exactly
        // one of its two edges, and a horizontal edge (which the ray cannot
        // cross) for none.
        if (p.lat == q.lat) continue;
        const TlatlonPoint& lo = p.lat < q.lat ? p : q;
        const TlatlonPoint& up = p.lat < q.lat ? q : p;
        if (lat < lo.lat || lat >= up.lat) continue;
        std::int64_t h;
        if (lo.lon == up.lon) {
            h = up.lon;
        } else {
            const double slope = static_cast<double>(static_cast<std::int64_t>(up.lat) - lo.lat) /
                                 static_cast<double>(static_cast<std::int64_t>(up.lon) - lo.lon);
            std::int64_t step = 0;
            round_half_even(static_cast<double>(static_cast<std::int64_t>(lat) - lo.lat) / slope, step);
            h = lo.lon + step;
        }
        if (h < lon) inside = !inside;
    }
    return inside;
}

bool point_in_segment_bounds(std::int32_t x, std::int32_t y, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                             std::int32_t y2)
{
    return std::min(x1, x2) <= x && x <= std::max(x1, x2) && std::min(y1, y2) <= y && y <= std::max(y1, y2);
}

namespace {

// A line through two points in 1/10,000 degree units, as slope and
// intercept; a line too steep for an integer intercept counts as vertical.
struct Line {
    double m = 0.0;
    std::int64_t b = 0;
    bool vertical = false;
};

constexpr double verticalSlope = 1000000.0;
constexpr std::int64_t verticalIntercept = -99999999;

Line line_through(std::int64_t lat1, std::int64_t lon1, std::int64_t lat2, std::int64_t lon2)
{
    Line l;
    if (lon1 == lon2) {
        l.m = verticalSlope;
        l.b = verticalIntercept;
        l.vertical = true;
        return l;
    }
    l.m = static_cast<double>(lat2 - lat1) / static_cast<double>(lon2 - lon1);
    std::int32_t b = 0;
    if (!round_half_even(static_cast<double>(lat1) - static_cast<double>(lon1) * l.m, b)) {
        l.m = verticalSlope;
        l.b = verticalIntercept;
        l.vertical = true;
        return l;
    }
    l.b = b;
    return l;
}

bool between(std::int64_t v, std::int64_t a, std::int64_t b) { return std::min(a, b) <= v && v <= std::max(a, b); }

}  // namespace

bool segment_intersects_track(std::int32_t lat1, std::int32_t lon1, std::int32_t lat2, std::int32_t lon2,
                              std::span<const TlatlonPoint> track, std::int32_t npoints, bool zero360)
{
    try {
        std::int64_t qlat1 = lat1 / 100, qlon1 = lon1 / 100, qlat2 = lat2 / 100, qlon2 = lon2 / 100;
        if (zero360) {
            if (qlon1 < 0) qlon1 += 3600000;
            if (qlon2 < 0) qlon2 += 3600000;
        } else {
            if (qlon1 > 1800000) qlon1 -= 3600000;
            if (qlon2 > 1800000) qlon2 -= 3600000;
        }
        const Line q = line_through(qlat1, qlon1, qlat2, qlon2);
        const std::size_t n = std::min<std::size_t>(track.size(), static_cast<std::size_t>(std::max(npoints, 0)));

        for (std::size_t i = 0; i + 1 < n; ++i) {
            const std::int64_t tlat1 = track[i].lat / 100, tlon1 = track[i].lon / 100;
            const std::int64_t tlat2 = track[i + 1].lat / 100, tlon2 = track[i + 1].lon / 100;
            const Line t = line_through(tlat1, tlon1, tlat2, tlon2);

            if (t.vertical && !q.vertical) {
                const std::int64_t x = tlon1;
                const std::int64_t y = round64(static_cast<double>(x) * q.m + static_cast<double>(q.b));
                if (between(x, qlon1, qlon2) && between(y, tlat1, tlat2)) return true;
            } else if (t.vertical && q.vertical) {
                if (tlon1 == qlon1 && std::max(std::min(tlat1, tlat2), std::min(qlat1, qlat2)) <=
                                          std::min(std::max(tlat1, tlat2), std::max(qlat1, qlat2)))
                    return true;
            } else if (q.vertical) {
                const std::int64_t x = qlon1;
                const std::int64_t y = round64(static_cast<double>(x) * t.m + static_cast<double>(t.b));
                if (between(x, tlon1, tlon2) && between(y, qlat1, qlat2)) return true;
            } else if (q.m != t.m) {
                // Nearly parallel lines meet far outside any longitude range
                // the segments can have; that is simply no crossing.
                const double xd = static_cast<double>(t.b - q.b) / (q.m - t.m);
                if (!std::isfinite(xd) || std::fabs(xd) > 1.0e12) continue;
                const std::int64_t x = round64(xd);
                const Line& flatter = std::fabs(q.m) >= std::fabs(t.m) ? t : q;
                const std::int64_t y = round64(static_cast<double>(x) * flatter.m + static_cast<double>(flatter.b));
                if (between(x, qlon1, qlon2) && between(x, tlon1, tlon2) && between(y, qlat1, qlat2) &&
                    between(y, tlat1, tlat2))
                    return true;
            } else if (q.b == t.b) {
                auto in_bounds = [](std::int64_t x, std::int64_t y, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                    std::int64_t y2) { return between(x, x1, x2) && between(y, y1, y2); };
                if (in_bounds(qlon1, qlat1, tlon1, tlat1, tlon2, tlat2) ||
                    in_bounds(qlon2, qlat2, tlon1, tlat1, tlon2, tlat2) ||
                    in_bounds(tlon1, tlat1, qlon1, qlat1, qlon2, qlat2) ||
                    in_bounds(tlon2, tlat2, qlon1, qlat1, qlon2, qlat2))
                    return true;
            }
        }
        return false;
    } catch (const std::exception& e) {
        throw MyException(std::string("ERROR in segment_intersects_track routine!") + CRLF + message_of(e) + CRLF +
                          "Continue on");
    }
}

bool poly_is_clockwise(std::int32_t npoints, std::span<const TlatlonPoint> poly, const std::string& caller)
{
    const std::size_t n = std::min<std::size_t>(poly.size(), static_cast<std::size_t>(std::max(npoints, 0)));
    double total = 0.0;
    if (n >= 3) {
        const double x0 = poly[0].lon / E6F, y0 = poly[0].lat / E6F;
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const double xi = poly[i].lon / E6F, yi = poly[i].lat / E6F;
            const double xj = poly[i + 1].lon / E6F, yj = poly[i + 1].lat / E6F;
            total += x0 * yi - y0 * xi + y0 * xj - x0 * yj + xi * yj - xj * yi;
        }
    }
    if (total == 0.0)
        throw MyException(caller + ": Error in poly_is_clockwise routine!" + CRLF + "Polygon is Degenerate");
    return total < 0.0;
}

}  // namespace marvik
