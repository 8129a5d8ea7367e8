// Geographic routines on positions and boxes in micro-degrees: how a box
// crosses the date line (a `zero360` box numbers longitudes 0..360 degrees),
// when two boxes overlap, whether a point lies in a box or a polygon, whether
// a segment crosses a track, the orientation of a polygon, and two distances
// in degrees. Everything here is a pure function of its arguments except the
// extent grower, whose little state lives in a BoxGrower object.
#pragma once

#include "foundation/records.h"

#include <cstdint>
#include <span>
#include <string>

namespace marvik {

inline constexpr std::int32_t deg180 = 180000000;  // 180 degrees in micro-degrees
inline constexpr std::int32_t deg360 = 360000000;  // 360 degrees in micro-degrees

// Puts a box's longitudes into -180..180 or 0..360 form (setting `zero360`
// when the box crosses the date line) and widens a box narrower than
// 2000 micro-degrees in steps of 1000 on each side.
void normalize_box_lon(Tlimits& box);

// True when the boxes overlap, across the date line and between the two
// longitude forms; `contained` reports whether `a` lies inside `b`.
bool boxes_overlap(const Tlimits& a, const Tlimits& b, bool& contained);
// The same test without the containment output.
bool boxes_overlap_simple(const Tlimits& a, const Tlimits& b);

// Flat-earth distance in nautical miles between two positions in degrees;
// the longitude difference is scaled by the cosine of the first latitude.
// With `dateline`, a negative longitude facing a positive one gets +360 first.
double flat_distance_nm(bool dateline, double lat1, double lon1, double lat2, double lon2);
// The longitude step from `lon1` to `lon2` (degrees) the short way round, in
// -180..180: from 179.996 to -179.996 it is +0.008, not -359.992.
double short_way_lon_step(double lon1, double lon2);

// Great-circle distance in metres on the sphere of 60 x 1852 m per degree,
// with the same date-line rule. Antipodal points give half the circumference.
double great_circle_distance_m(bool dateline, double lat1, double lon1, double lat2, double lon2);

// Grows a data extent point by point, choosing -180..180 or 0..360 form from
// the date-line and Greenwich crossings it sees. One object per extent being
// grown: a box whose style is lsNONE starts afresh and resets the crossings.
class BoxGrower {
public:
    // `count` is the point's number in the sequence, 1 for the first; `style`
    // is the style given to a new box.
    // Inline: the large point files pass here point by point, and most of
    // their points lie inside the box grown so far on the side of the
    // point before, which changes nothing but the last longitude.
    void grow_box_by_point(std::int32_t lat, std::int32_t lon, Tlimits& box, TlimitsStyle style, std::int32_t count)
    {
        if (box.style != lsNONE && !box.zero360 && !crossedDateLine_ && lat <= box.top && lat >= box.bottom &&
            lon >= box.left && lon <= box.right && lon >= -deg180 && lon <= deg180 &&
            (lon == 0 || lastLon_ == 0 || (lon < 0) == (lastLon_ < 0)) &&
            (std::int64_t{lon} - box.left <= deg180 || std::int64_t{box.right} - lon <= deg180)) {
            lastLon_ = lon;
            return;
        }
        grow(lat, lon, box, style, count);
    }

    // Grows `box` by a run of points at once, their latitudes within
    // latMin..latMax and longitudes within lonMin..lonMax, `lastLon` the
    // run's last longitude: as grow_box_by_point would point by point, where
    // the run keeps to one side of Greenwich (with the point before it) and
    // no point lies half a turn from both edges of the box as it grows, so
    // that the box just widens to hold the run. Otherwise false, nothing
    // changed: the points are then grown one by one.
    bool grow_box_by_run(std::int32_t latMin, std::int32_t latMax, std::int32_t lonMin, std::int32_t lonMax,
                         std::int32_t lastLon, Tlimits& box)
    {
        const std::int32_t west = std::min(lonMin, lastLon_), east = std::max(lonMax, lastLon_);
        const std::int64_t left = std::min(box.left, lonMin), right = std::max(box.right, lonMax);
        if (box.style == lsNONE || box.zero360 || crossedDateLine_ || lonMin < -deg180 || lonMax > deg180 ||
            (west < 0 && east > 0) || lonMin < std::int64_t{box.left} - deg180 ||
            lonMax > std::int64_t{box.right} + deg180 || right - left > deg360)
            return false;
        box.top = std::max(box.top, latMax);
        box.bottom = std::min(box.bottom, latMin);
        box.left = static_cast<std::int32_t>(left);
        box.right = static_cast<std::int32_t>(right);
        lastLon_ = lastLon;
        return true;
    }

private:
    void grow(std::int32_t lat, std::int32_t lon, Tlimits& box, TlimitsStyle style, std::int32_t count);

    std::int32_t lastLon_ = 0;
    bool crossedNearGreenwich_ = false;
    bool crossedDateLine_ = false;
    std::int32_t nearGreenwichCount_ = 0;
    std::int32_t dateLineCount_ = 0;
};

// Point inside the box (edges included), the longitude first put into the
// box's numbering.
bool point_in_box(const Tlimits& box, std::int32_t lat, std::int32_t lon);
// The same comparisons with the longitude as given.
bool point_in_box_raw(std::int32_t lat, std::int32_t lon, const Tlimits& box);
// Point inside the box (edges included) whatever numbering the two carry:
// the box runs east from its left edge to its right one (a right edge west
// of the left carries a turn, a box a turn wide or more holds every
// longitude), and the point lies in it when its longitude does by some whole
// number of turns (-170, 190 and 550 are one meridian).
bool point_in_box_any_turn(std::int32_t lat, std::int32_t lon, const Tlimits& box);

// Even-odd test of a point against the polygon of the first `npoints`
// vertices of `poly` (never more than it holds; the last joins the first).
// The point's longitude is put into the polygon's numbering first. An edge
// counts when the point's latitude lies in [lower end, upper end), so a
// vertex on the point's latitude is counted once and horizontal edges never.
bool point_in_polygon(std::int32_t lat, std::int32_t lon, std::span<const TlatlonPoint> poly, std::int32_t npoints,
                      bool zero360);
inline bool point_in_polygon(std::int32_t lat, std::int32_t lon, std::span<const TlatlonPoint> poly, bool zero360)
{
    return point_in_polygon(lat, lon, poly, static_cast<std::int32_t>(poly.size()), zero360);
}

// Does the segment (lat1, lon1)-(lat2, lon2) cross or touch any segment of the
// track's first `npoints` vertices? Works in units of 1/10,000 degree. A
// failure inside raises MyException ("ERROR in segment_intersects_track
// routine!", the reason, "Continue on"); the caller tells it and goes on as if
// there were no crossing.
bool segment_intersects_track(std::int32_t lat1, std::int32_t lon1, std::int32_t lat2, std::int32_t lon2,
                              std::span<const TlatlonPoint> track, std::int32_t npoints, bool zero360);

// (x, y) lies in the bounding rectangle of (x1, y1)-(x2, y2), edges included.
bool point_in_segment_bounds(std::int32_t x, std::int32_t y, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                             std::int32_t y2);

// True when the polygon of the first `npoints` vertices runs clockwise (with
// longitude as x and latitude as y). A degenerate polygon (zero area, fewer
// than three vertices) raises MyException naming `caller` (": Error in
// poly_is_clockwise routine!", "Polygon is Degenerate"); the caller tells it
// (with a beep) and takes the polygon as not clockwise.
bool poly_is_clockwise(std::int32_t npoints, std::span<const TlatlonPoint> poly, const std::string& caller);

// A longitude brought within -180..180 degrees (180 stays 180) by as many
// whole turns as that takes; `turn` is 360 degrees in the caller's unit
// (360000000 for micro-degrees). One turn alone would leave a longitude
// beyond 540 degrees outside.
template <class T>
constexpr T fold_longitude(T lon, T turn)
{
    const T half = turn / 2;
    while (lon > half) lon -= turn;
    while (lon < -half) lon += turn;
    return lon;
}

// A longitude in micro-degrees, as the codecs keep positions, folded within
// -180..180 degrees: the one rule of every reader, writer and editor of
// records.
constexpr std::int32_t fold_longitude_micro(std::int32_t lon) { return fold_longitude<std::int32_t>(lon, 360000000); }

}  // namespace marvik
