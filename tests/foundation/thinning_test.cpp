/*
 * Checks the tangent helper against plain geometry, and the track thinner by feeding it short
 * tracks and comparing the points it emits. Points go in one at a time, and the caller holds the
 * state variable that links one call to the next. Emitted points are input points with their own
 * tags, so the comparison is exact.
 */
#include "foundation/thinning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace marvik {
namespace {

struct Emitted {
    std::int32_t tag;
    double x, y;
    bool operator==(const Emitted&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Emitted& e) { return os << e.tag << ' ' << e.x << ' ' << e.y; }

// Feeds one track (tags 1, 2, ...) and returns what the thinner emits.
std::vector<Emitted> thin(TrackThinner& t, const std::vector<std::pair<double, double>>& pts, double tol, double maxLen)
{
    std::vector<Emitted> out;
    // -1 before the first point starts a new track. The variable must outlive the loop body,
    // because each call goes on from the value the last one left.
    std::int32_t state = -1;
    std::int32_t tag = 0;
    for (auto [x, y] : pts) {
        double ox = 0, oy = 0;
        std::int32_t otag = 0;
        t.thin_track_point(++tag, ox, oy, x, y, otag, tol, maxLen, state);
        // A point is emitted only when the call leaves state at 1, and it may be an earlier one
        // than the point just fed: in the corner case tag 4 comes out only once a later point
        // shows the turn.
        if (state == 1) out.push_back({otag, ox, oy});
    }
    return out;
}

TEST(CircleTangentPoints, TouchTheCircleAtRightAngles)
{
    double t1x, t1y, t2x, t2y;
    // From the origin to a unit circle round (2, 0) the tangents are sqrt(3) long at 30 degrees
    // either side of the x axis, which gives x = 1.5 and y = -/+sqrt(0.75).
    circle_tangent_points(t1x, t1y, t2x, t2y, 2, 0, 1, 0, 0);
    EXPECT_NEAR(t1x, 1.5, 1e-9);
    EXPECT_NEAR(t1y, -std::sqrt(0.75), 1e-9);
    EXPECT_NEAR(t2x, 1.5, 1e-9);
    EXPECT_NEAR(t2y, std::sqrt(0.75), 1e-9);

    // Any direction, any anchor: the vectors end on the circle, perpendicular
    // to its radius there.
    const double ax = -3, ay = 4, px = 1, py = 7.5, r = 0.8;
    circle_tangent_points(t1x, t1y, t2x, t2y, px, py, r, ax, ay);
    for (auto [tx, ty] : {std::pair{t1x, t1y}, std::pair{t2x, t2y}}) {
        // The tangent vectors start at the anchor, so it is added before the centre is taken off.
        const double rx = ax + tx - px, ry = ay + ty - py;
        EXPECT_NEAR(std::hypot(rx, ry), r, 1e-9);
        EXPECT_NEAR(tx * rx + ty * ry, 0.0, 1e-9);
    }
    EXPECT_GT(cross_product_2d(t1x, t1y, t2x, t2y), 0.0);  // T2 counter-clockwise of T1
}

TEST(TrackThinner, KeepsOnlyThePointsThatShapeTheTrack)
{
    // The last point of a track is not emitted by itself, so a straight track yields only its
    // first. With a maximum of 5.5, the point at 6 is too far from 0, so the one at 5 is emitted;
    // 10 is then only 5 further on.
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> pts;
        double tol, maxLen;
        std::vector<Emitted> want;
    } cases[] = {
        {"straight line shorter than the maximum", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0.2, 100, {{1, 0, 0}}},
        {"wobble inside the corridor", {{0, 0}, {1, 0.05}, {2, -0.05}, {3, 0.04}, {4, 0}}, 0.2, 100, {{1, 0, 0}}},
        {"jitter near the start changes nothing",
         {{0, 0}, {0.05, 0}, {0.02, 0.03}, {1, 0}, {2, 0}},
         0.2,
         100,
         {{1, 0, 0}}},
        {"corner", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}, 0.2, 100, {{1, 0, 0}, {4, 3, 0}}},
        {"turn back by more than the half width",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2.5, 0}, {1, 0}},
         1,
         100,
         {{1, 0, 0}, {4, 3, 0}}},
        {"turn back within the half width", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2.6, 0}}, 1, 100, {{1, 0, 0}}},
        {"run longer than the maximum",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}},
         0.2,
         5.5,
         {{1, 0, 0}, {6, 5, 0}}},
        {"repeated point on the sector bounds", {{0, 0}, {2, 0}, {2, 0}, {4, 0}}, 1, 100, {{1, 0, 0}}},
    };
    for (const auto& c : cases) {
        TrackThinner t;
        EXPECT_EQ(thin(t, c.pts, c.tol, c.maxLen), c.want) << c.what;
    }
}

TEST(TrackThinner, ANewTrackReplacesAllState)
{
    // Both tracks share this thinner on purpose; only the state of -1 that thin() starts with
    // separates them.
    TrackThinner t;
    // Leave the thinner in the middle of a turn-back on one track...
    thin(t, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2.8, 0}}, 1, 100);
    // ...then a straight second track must not inherit its anchor or sector.
    EXPECT_EQ(thin(t, {{10, 10}, {10, 11}, {10, 12}, {10, 13}}, 1, 100), (std::vector<Emitted>{{1, 10, 10}}));
}

}  // namespace
}  // namespace marvik
