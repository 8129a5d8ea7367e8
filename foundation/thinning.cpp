/*
 * Thins a track by intersecting, from the last kept point (the anchor), the cones of directions
 * that pass within half the tolerance of later points. While a common direction remains, points
 * are dropped; once none does, the previous point is emitted and becomes the anchor. A turn back
 * is checked before the sector and the length, and each of these exits goes through keep_point,
 * which restarts the run.
 */
#include "foundation/thinning.h"

#include <cmath>

namespace marvik {

double cross_product_2d(double x1, double y1, double x2, double y2) { return x1 * y2 - y1 * x2; }

void circle_tangent_points(double& t1x, double& t1y, double& t2x, double& t2y, double px, double py, double r,
                           double ax, double ay)
{
    const double u = px - ax;
    const double v = py - ay;
    const double d = std::sqrt(u * u + v * v);
    double theta = std::atan2(v, u);
    if (theta < 0) theta += 6.283185308;
    const double s = r / d;
    // The angle between the centre line and either tangent, asin(r / d). Anchor (0, 0), centre (5,
    // 0), r = 3: s = 0.6, t1 = (3.2, -2.4), t2 = (3.2, 2.4).
    const double alpha = std::atan(s / std::sqrt(1.0 - s * s));
    t1x = u + r * std::sin(theta - alpha);
    t1y = v - r * std::cos(theta - alpha);
    t2x = u - r * std::sin(theta + alpha);
    t2y = v + r * std::cos(theta + alpha);
}

double TrackThinner::distance_from_anchor(const Pt& p) const { return std::hypot(p.x - anchor_.x, p.y - anchor_.y); }

void TrackThinner::open_sector(const Pt& p, double d, double r)
{
    circle_tangent_points(s1x_, s1y_, s2x_, s2y_, p.x, p.y, r, anchor_.x, anchor_.y);
    sectorOpen_ = true;
    maxDist_ = d;
}

void TrackThinner::keep_point(const Pt& k, const Pt& current, double r, double& outX, double& outY,
                              std::int32_t& outTag, std::int32_t& state)
{
    state = 1;
    outX = k.x;
    outY = k.y;
    outTag = k.tag;
    anchor_ = k;
    sectorOpen_ = false;
    maxDist_ = 0.0;
    direction_ = 0;
    // The current point starts the next straight run from the new anchor.
    const double d = distance_from_anchor(current);
    if (d > r) open_sector(current, d, r);
    // Set last, since k may refer to previous_ itself.
    previous_ = current;
}

void TrackThinner::thin_track_point(std::int32_t tag, double& outX, double& outY, double x, double y,
                                    std::int32_t& outTag, double tolerance, double maxLength, std::int32_t& state)
{
    const Pt p{x, y, tag};
    const double r = tolerance / 2.0;

    if (state < 0) {
        anchor_ = previous_ = farthest_ = p;
        sectorOpen_ = false;
        maxDist_ = 0.0;
        direction_ = 0;
        state = 1;
        outX = x;
        outY = y;
        outTag = tag;
        return;
    }

    state = 0;
    const double d = distance_from_anchor(p);

    if (!sectorOpen_) {
        if (d > r) open_sector(p, d, r);
        previous_ = p;
        return;
    }

    if (d > maxDist_) {
        maxDist_ = d;
        direction_ = 1;
    } else {
        if (direction_ != -1) {
            direction_ = -1;
            // previous_ is still the point at maxDist_ here. With r = 1 and distances 10, 9.5,
            // 8.8, the third call emits the point at 10.
            farthest_ = previous_;
        }
        if (maxDist_ - d > r) {
            // The track has turned back by more than the corridor's half
            // width: keep the point where it turned.
            keep_point(farthest_, p, r, outX, outY, outTag, state);
            return;
        }
        // The circle around p reaches the anchor: it has no tangents and rules out no direction.
        if (d <= r) {
            previous_ = p;
            return;
        }
    }

    double t1x, t1y, t2x, t2y;
    circle_tangent_points(t1x, t1y, t2x, t2y, p.x, p.y, r, anchor_.x, anchor_.y);
    const bool tooLong = d > maxLength;
    // Negative: t1 lies counter-clockwise of s1 and narrows the sector; if it is also past s2,
    // nothing is left. tooLong forces both tests.
    if (cross_product_2d(t1x, t1y, s1x_, s1y_) < 0 || tooLong) {
        if (cross_product_2d(t1x, t1y, s2x_, s2y_) < 0 || tooLong) {
            keep_point(previous_, p, r, outX, outY, outTag, state);
            return;
        }
        s1x_ = t1x;
        s1y_ = t1y;
    }
    // The mirror case, against s1 as possibly just narrowed.
    if (cross_product_2d(t2x, t2y, s2x_, s2y_) > 0) {
        if (cross_product_2d(t2x, t2y, s1x_, s1y_) > 0) {
            keep_point(previous_, p, r, outX, outY, outTag, state);
            return;
        }
        s2x_ = t2x;
        s2y_ = t2y;
    }
    previous_ = p;
}

}  // namespace marvik
