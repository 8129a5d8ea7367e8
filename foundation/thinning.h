// Streaming track thinning: the points of one track are fed in order, one
// call per point, and a point is emitted only when the track can no longer be
// drawn as a straight line from the last emitted point within a corridor of
// the given width, when it doubles back by more than half that width, or when
// the straight run grows longer than the given maximum. Only the last emitted
// point, the previous point and a direction sector are remembered, so a track
// of any length is thinned in one pass. Coordinates are planar numbers in any
// one unit, the same as the tolerance and the maximum length.
#pragma once

#include <cstdint>

namespace marvik {

// x1·y2 - y1·x2: positive when (x2, y2) turns counter-clockwise of (x1, y1).
double cross_product_2d(double x1, double y1, double x2, double y2);

// The points where the two tangents from the anchor (ax, ay) touch the circle
// of radius r around (px, py), as vectors from the anchor: (t1x, t1y) on the
// clockwise side, (t2x, t2y) on the counter-clockwise side. The anchor must
// lie outside the circle.
void circle_tangent_points(double& t1x, double& t1y, double& t2x, double& t2y, double px, double py, double r,
                           double ax, double ay);

// The state of one track being thinned. Tracks must not be interleaved on one
// object; a call with state < 0 starts a new track and replaces all of it.
class TrackThinner {
public:
    // Feeds the point (x, y) with the caller's `tag`. On entry `state` < 0
    // marks the first point of a track. On return `state` is 1 when a point is
    // emitted, held in (outX, outY, outTag), and 0 otherwise. The last point
    // of a track is never emitted here: the caller adds it when the track ends.
    void thin_track_point(std::int32_t tag, double& outX, double& outY, double x, double y, std::int32_t& outTag,
                          double tolerance, double maxLength, std::int32_t& state);

private:
    struct Pt {
        double x = 0.0, y = 0.0;
        std::int32_t tag = 0;
    };
    double distance_from_anchor(const Pt& p) const;
    void open_sector(const Pt& p, double d, double r);
    void keep_point(const Pt& k, const Pt& current, double r, double& outX, double& outY, std::int32_t& outTag,
                    std::int32_t& state);

    Pt anchor_, previous_, farthest_;
    double maxDist_ = 0.0;
    int direction_ = 0;  // 0 none, 1 moving away from the anchor, -1 came back at least once
    bool sectorOpen_ = false;
    double s1x_ = 0.0, s1y_ = 0.0;  // clockwise bound of the direction sector
    double s2x_ = 0.0, s2y_ = 0.0;  // counter-clockwise bound
};

}  // namespace marvik
