/*
 * Checks boxes, distances, polygons and tracks on the globe, with box edges and points held as
 * whole micro-degrees. The recurring difficulty is that one meridian has two numbers: a box over
 * the date line is stored as 170 to 190 with zero360 set, while points and other boxes may carry
 * -175 for the same place as 185. Most tests run a table of cases through one routine and name the
 * failing row. BoxGrower is the one object with memory: it must see a track's points in order,
 * together with the same box. The distance routines take plain degrees instead.
 */
#include "foundation/geometry.h"

#include "support/raised.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <vector>

namespace marvik {
namespace {

// A 32-bit value holds about 2147 degrees at this scale, so even the 540 used below for a full
// turn starting at 180 fits.
constexpr std::int32_t D = 1000000;  // one degree in micro-degrees

// Takes the north edge first, then south, west and east, in degrees. Nothing is normalised, so an
// edge pair such as 170 to -180 reaches the tested routine exactly as written.
Tlimits box(double top, double bottom, double left, double right, bool zero360 = false)
{
    Tlimits b;
    b.style = lsORIGINAL;
    b.top = static_cast<std::int32_t>(top * D);
    b.bottom = static_cast<std::int32_t>(bottom * D);
    b.left = static_cast<std::int32_t>(left * D);
    b.right = static_cast<std::int32_t>(right * D);
    b.zero360 = zero360;
    return b;
}

// Each pair is latitude first, then longitude. The first vertex is not repeated at the end of the
// polygons built with this.
std::vector<TlatlonPoint> poly(std::initializer_list<std::pair<double, double>> latlons)
{
    std::vector<TlatlonPoint> v;
    for (auto [lat, lon] : latlons)
        v.push_back({static_cast<std::int32_t>(lat * D), static_cast<std::int32_t>(lon * D)});
    return v;
}

TEST(NormalizeBoxLon, PutsLongitudesIntoOneFormAndKeepsAMinimumWidth)
{
    // One edge beyond 180 makes a 0..360 box, but two beyond it are brought back by a turn: 190 to
    // 200 becomes -170 to -160. A left edge of 180 turns into -180 unless the box runs on past
    // 180. A point box grows by 1000 on each side, twice, giving a width of 4000; at the capped
    // east edge only the left side moves, 3000 in all.
    struct Case {
        const char* what;
        std::int32_t left, right;
        std::int32_t wantLeft, wantRight;
        bool wantZero360;
    } cases[] = {
        {"crosses the date line", 170 * D, -170 * D, 170 * D, 190 * D, true},
        {"plain box unchanged", 10 * D, 20 * D, 10 * D, 20 * D, false},
        {"left +180 is -180", 180 * D, -170 * D, -180 * D, -170 * D, false},
        {"right -180 is +180", 170 * D, -180 * D, 170 * D, 180 * D, false},
        {"both beyond 180 come back", 190 * D, 200 * D, -170 * D, -160 * D, false},
        {"right beyond 180 is a 0..360 box", 170 * D, 190 * D, 170 * D, 190 * D, true},
        {"both below -180 come back", -200 * D, -190 * D, 160 * D, 170 * D, false},
        {"left below -180 is a 0..360 box", -190 * D, -170 * D, 170 * D, 190 * D, true},
        {"point box widened twice each side", 10 * D, 10 * D, 10 * D - 2000, 10 * D + 2000, false},
        {"width 2001 needs no widening", 0, 2001, 0, 2001, false},
        {"capped at the east edge widens west only", 179950000, 179950000, 179950000 - 3000, 179950000, false},
        // Starting at 180 and running east it stays east of the date line.
        {"left 180 of a 0..360 box stays", 180 * D, 190 * D, 180 * D, 190 * D, true},
    };
    for (const auto& c : cases) {
        Tlimits b = box(10, 0, 0, 0);
        // The edges are set directly because the width cases need single micro-degrees: 2001 is
        // wide enough to be left alone.
        b.left = c.left;
        b.right = c.right;
        b.zero360 = !c.wantZero360;  // the routine decides afresh
        normalize_box_lon(b);
        EXPECT_EQ(b.left, c.wantLeft) << c.what;
        EXPECT_EQ(b.right, c.wantRight) << c.what;
        EXPECT_EQ(b.zero360, c.wantZero360) << c.what;
    }
}

TEST(BoxesOverlap, HandlesBothLongitudeFormsAndContainment)
{
    // The contained flag asks whether a lies inside b, so swapping the boxes can change it while
    // the overlap stays. For example, -175 to -172 is 185 to 188 and lies inside 170 to 190, but
    // not the other way round. The box 170 to 185 is not inside -170 to 179, because 185 is -175
    // and falls into the gap between 179 and -170. Boxes that only share an edge overlap.
    struct Case {
        const char* what;
        Tlimits a, b;
        bool overlap, contained;
    } cases[] = {
        {"east box against a date-line box", box(10, 0, 10, 20), box(10, 0, 170, 190, true), false, false},
        {"partly overlapping", box(10, 0, 10, 20), box(10, 0, 5, 15), true, false},
        {"inside, same form", box(8, 2, 12, 18), box(10, 0, 10, 20), true, true},
        {"apart in latitude", box(30, 20, 10, 20), box(10, 0, 10, 20), false, false},
        {"west box reaches a date-line box", box(10, 0, -175, -172), box(10, 0, 170, 190, true), true, true},
        {"date-line box against a west box", box(10, 0, 170, 190, true), box(10, 0, -175, -172), true, false},
        {"west box short of a date-line box", box(10, 0, -160, -150), box(10, 0, 170, 190, true), false, false},
        {"left +180 treated as -180", box(10, 0, 180, -175), box(10, 0, -179, -178), true, false},
        {"Greenwich box against a 0..360 box", box(10, 0, -10, 10), box(10, 0, 5, 20, true), true, false},
        {"Greenwich box reaches 350 from the west", box(10, 0, -10, 10), box(10, 0, 340, 355, true), true, false},
        {"Greenwich box misses 0..360 box", box(10, 0, -10, 10), box(10, 0, 100, 200, true), false, false},
        // A box lies inside a box of the other form that holds it.
        {"date-line box inside the world -180..180", box(10, 0, 170, 190, true), box(90, -90, -180, 180), true, true},
        {"date-line box inside a wide Greenwich box", box(10, 0, 170, 185, true), box(20, -20, -170, 179), true, false},
        {"Greenwich box inside the world 0..360", box(10, 0, -10, 10), box(90, -90, 0, 360, true), true, true},
        {"Greenwich box inside a 0..360 box across 0", box(10, 0, -10, 10), box(20, -20, 340, 380, true), true, true},
        {"the world -180..180 against a date-line box", box(90, -90, -180, 180), box(10, 0, 170, 190, true), true,
         false},
        // Numbers beyond 180 are 0..360 numbering, flagged or not.
        {"west box inside 0..360 numbers without the flag", box(10, 0, -179, -170), box(90, -90, 0, 360), true, true},
        {"west box inside 0..200 without the flag", box(10, 0, -179, -170), box(20, -20, 0, 200), true, true},
        {"west box apart from 0..185 without the flag", box(10, 0, -170, -160), box(20, -20, 0, 185), false, false},
        // A box starting at 180 runs east of the date line, never over the
        // eastern hemisphere; the date line is one meridian on both sides.
        {"east box against a box from 180", box(10, 0, 178, 179.6), box(10, 0, 180, 190, true), false, false},
        {"far east box against a box from 180", box(10, 0, 24, 25), box(10, 0, 180, 190, true), false, false},
        {"west box inside a box from 180", box(10, 0, -175, -172), box(10, 0, 180, 190, true), true, true},
        {"a box from 180 past 360 holds a Greenwich box", box(10, 0, -10, 10), box(20, -20, 180, 370, true), true,
         true},
        {"a box from 170 to 370 holds 0..5", box(10, 0, 0, 5), box(20, -20, 170, 370, true), true, true},
        {"a box ending at -180 meets one starting at 180", box(10, 0, 170, -180), box(10, 0, 180, 190, true), true,
         false},
        {"a turn from 180 holds every box", box(10, 0, 24, 25), box(20, -20, 180, 540, true), true, true},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves the flag unset
        // fails, also where the boxes do not overlap.
        bool contained = !c.contained;
        EXPECT_EQ(boxes_overlap(c.a, c.b, contained), c.overlap) << c.what;
        EXPECT_EQ(contained, c.contained) << c.what;
        EXPECT_EQ(boxes_overlap_simple(c.a, c.b), c.overlap) << c.what;
    }
}

TEST(Distances, FlatAndGreatCircle)
{
    // One degree of latitude is 60 nautical miles. The first argument turns on the date-line
    // correction: 179.5 to -179.5 is 1 degree with it, but 359 degrees without it, and 359 * 60 =
    // 21540.
    EXPECT_NEAR(flat_distance_nm(false, 10, 20, 11, 20), 60.0, 1e-9);
    EXPECT_NEAR(flat_distance_nm(true, 0, 179.5, 0, -179.5), 60.0, 1e-6);
    EXPECT_NEAR(flat_distance_nm(true, 0, -179.5, 0, 179.5), 60.0, 1e-6);
    EXPECT_NEAR(flat_distance_nm(false, 0, 179.5, 0, -179.5), 21540.0, 1e-6);
    // The cosine is that of the first latitude.
    EXPECT_NEAR(flat_distance_nm(false, 60, 0, 60, 2), 60.0, 1e-3);

    // Identical points must give exactly zero, with no remainder from rounding. One degree is 60 *
    // 1852 = 111120 metres.
    EXPECT_EQ(great_circle_distance_m(false, 12.5, -40, 12.5, -40), 0.0);
    EXPECT_NEAR(great_circle_distance_m(false, 10, 20, 11, 20), 111120.0, 0.01);
    EXPECT_NEAR(great_circle_distance_m(true, 0, 179.5, 0, -179.5), 111120.0, 0.01);
}

TEST(Distances, AntipodalPointsAreHalfTheCircumferenceApart)
{
    // Comes to 20,003,760 metres. Opposite points sit at the limit of the inverse trigonometric
    // functions, where a rounding error can push the argument out of range and give NaN;
    // EXPECT_NEAR fails on NaN as well.
    const double half = 180.0 * 60 * 1852;
    EXPECT_NEAR(great_circle_distance_m(false, 90, 0, -90, 0), half, 1.0);
    EXPECT_NEAR(great_circle_distance_m(false, 0, 0, 0, 180), half, 1.0);
    EXPECT_NEAR(great_circle_distance_m(false, 30, 10, -30, -170), half, 1.0);
}

TEST(BoxGrower, FollowsATrackAcrossTheDateLine)
{
    BoxGrower g;
    Tlimits b;
    int n = 0;
    for (double lon : {170.0, 175.0, -178.0, -170.0}) {
        // Counted up before the call, so the first point is number 1 and the latitudes run 5, 6,
        // 7, 8. The longitudes -178 and -170 continue the track as 182 and 190, hence the right
        // edge of 190.
        ++n;
        g.grow_box_by_point(static_cast<std::int32_t>((4 + n) * D), static_cast<std::int32_t>(lon * D), b, lsHEADER, n);
    }
    EXPECT_EQ(b.style, lsHEADER);
    EXPECT_TRUE(b.zero360);
    EXPECT_EQ(b.left, 170 * D);
    EXPECT_EQ(b.right, 190 * D);
    EXPECT_EQ(b.bottom, 5 * D);
    EXPECT_EQ(b.top, 8 * D);
}

TEST(BoxGrower, KeepsGreenwichTracksInPlainFormAndRestartsOnAnEmptyBox)
{
    BoxGrower g;
    Tlimits b;
    int n = 0;
    // Crossing Greenwich alone needs no other numbering: the box runs from -3 to 4 and keeps the
    // plain form.
    for (double lon : {-3.0, -1.0, 2.0, 4.0})
        g.grow_box_by_point(0, static_cast<std::int32_t>(lon * D), b, lsORIGINAL, ++n);
    EXPECT_FALSE(b.zero360);
    EXPECT_EQ(b.left, -3 * D);
    EXPECT_EQ(b.right, 4 * D);

    // A new extent with the same grower starts clean: no memory of the
    // Greenwich crossing above.
    Tlimits c;
    // The count starts over along with the fresh box, while the grower is reused. Its points read
    // as 178, 181 and 185.
    n = 0;
    for (double lon : {178.0, -179.0, -175.0})
        g.grow_box_by_point(0, static_cast<std::int32_t>(lon * D), c, lsORIGINAL, ++n);
    EXPECT_TRUE(c.zero360);
    EXPECT_EQ(c.left, 178 * D);
    EXPECT_EQ(c.right, 185 * D);
}

TEST(BoxGrower, DataRoundTheGlobeTakeTheWholeBand)
{
    // Once a track has crossed both the date line and Greenwich, the box is a full 360 degrees
    // wide, even if the points leave gaps: the second row has none between 10 and 170. The
    // crossings decide which of the two numberings the band gets.
    struct Case {
        std::vector<double> lons;
        bool zero360;
        std::int32_t left, right;
    } cases[] = {
        // Two date-line crossings, one at Greenwich: the 0..360 band.
        {{170, -170, 170, -170, -10, 10}, true, 0, 360 * D},
        // One of each: the -180..180 band.
        {{170, -170, -10, 10}, false, -180 * D, 180 * D},
    };
    for (const auto& c : cases) {
        BoxGrower g;
        Tlimits b;
        int n = 0;
        for (double lon : c.lons) g.grow_box_by_point(0, static_cast<std::int32_t>(lon * D), b, lsORIGINAL, ++n);
        EXPECT_EQ(b.zero360, c.zero360);
        EXPECT_EQ(b.left, c.left);
        EXPECT_EQ(b.right, c.right);
    }
}

// A run grown at once ends as the same run grown point by point, the
// crossings remembered included (the points after it grow the same); where
// it cannot, nothing changes.
TEST(BoxGrower, RunAtOnceGrowsAsPointByPoint)
{
    struct Pt {
        double lat, lon;
    };
    // The points in before are grown singly, then run is added in both ways; atOnce tells whether
    // the single call must accept it. Standing on 0 and going on to 5 is accepted, but going from
    // -1 to 2 is a crossing and is refused.
    struct Case {
        std::vector<Pt> before, run;
        bool atOnce;
    } cases[] = {
        {{{40, -70}, {41, -69}}, {{39, -71}, {42, -68.5}, {40.5, -69.5}}, true},
        {{{40, -70}, {41, -69}}, {{40.5, -69.5}}, true},         // inside
        {{{0, -10}, {0, 0}}, {{1, 5}, {-1, 6}}, true},           // on from Greenwich
        {{{0, -3}, {0, -1}}, {{0, 2}, {0, 4}}, false},           // across it
        {{{0, -3}, {0, -1}}, {{0, -2}, {0, 0}, {0, 2}}, false},  // across it in the run
        {{{0, 170}, {0, -170}}, {{0, -171}}, false},             // 0..360 form
        {{}, {{0, 1}, {0, 2}}, false},                           // no box yet
        {{{0, 100}, {0, 175}, {0, 0}}, {{0, -170}}, true},       // from Greenwich to a box nearly a turn wide
        {{{-89, -179.9}, {89, -0.1}}, {{-89.9, -179.99}, {89.9, -179}}, true},
    };
    const std::vector<double> after = {179.5, -179.5, 0.5, -0.5};
    auto grow = [](BoxGrower& g, Tlimits& b, const Pt& p, int n) {
        g.grow_box_by_point(static_cast<std::int32_t>(p.lat * D), static_cast<std::int32_t>(p.lon * D), b, lsORIGINAL,
                            n);
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        BoxGrower g;
        Tlimits b;
        int n = 0;
        for (const Pt& p : c.before) grow(g, b, p, ++n);
        // Copies of both grower and box let the two ways start from the same state, remembered
        // crossings included.
        BoxGrower pointwise = g, atOnce = g;
        Tlimits pb = b, ab = b;
        // The limits start reversed so that the first point of the run sets all four. The last
        // longitude is kept apart because the extremes do not tell where the run ended.
        std::int32_t latMin = INT32_MAX, latMax = INT32_MIN, lonMin = INT32_MAX, lonMax = INT32_MIN, last = 0;
        for (const Pt& p : c.run) {
            grow(pointwise, pb, p, ++n);
            const auto lat = static_cast<std::int32_t>(p.lat * D), lon = static_cast<std::int32_t>(p.lon * D);
            latMin = std::min(latMin, lat);
            latMax = std::max(latMax, lat);
            lonMin = std::min(lonMin, lon);
            lonMax = std::max(lonMax, lon);
            last = lon;
        }
        const bool took = atOnce.grow_box_by_run(latMin, latMax, lonMin, lonMax, last, ab);
        EXPECT_EQ(took, c.atOnce) << "case " << k;
        if (!took) {
            // A refused run must leave the box as it was, so that the caller can still add the
            // points one by one. There is nothing further to compare then.
            EXPECT_EQ(ab, b) << "case " << k;
            continue;
        }
        EXPECT_EQ(ab, pb) << "case " << k;
        // These points step over the date line and then over Greenwich, so a difference in what
        // the two growers remember shows up in the boxes even if they were equal after the run.
        for (double lon : after) {
            grow(pointwise, pb, {0, lon}, ++n);
            // Takes n without raising it again: both growers must be given the same point number.
            grow(atOnce, ab, {0, lon}, n);
            EXPECT_EQ(ab, pb) << "case " << k << " then " << lon;
        }
    }
}

TEST(PointInBox, NormalisesTheLongitudeOnlyWhenAsked)
{
    // The two routines take their arguments in different order: point_in_box has the box first,
    // point_in_box_raw has it last. The first finds -175 as 185 in this box; the raw one compares
    // the number as given.
    const Tlimits dl = box(10, 0, 170, 190, true);
    EXPECT_TRUE(point_in_box(dl, 5 * D, -175 * D));
    EXPECT_FALSE(point_in_box_raw(5 * D, -175 * D, dl));
    EXPECT_TRUE(point_in_box_raw(5 * D, 185 * D, dl));
    const Tlimits plain = box(10, 0, -20, -10);
    EXPECT_TRUE(point_in_box(plain, 10 * D, 345 * D));  // edges included
    // One micro-degree north of the top edge is already outside, while 345 still matches as -15.
    EXPECT_FALSE(point_in_box(plain, 10 * D + 1, 345 * D));
}

// A point lies in a box by some whole number of turns, whatever numbering
// the box and the point carry; the edges are inside.
TEST(PointInBox, AnyTurnFindsThePointInEitherNumbering)
{
    // Shifting by 360 settles the rows: 24 becomes 384 and lies in 180 to 540, and 360 becomes 0
    // and lies in 0 to 10. But 178 becomes 538 or -182, so no turn brings it into 180 to 190.
    struct Case {
        const char* what;
        Tlimits b;
        double lat, lon;
        bool inside;
    } cases[] = {
        {"west point in a box from 180", box(10, 0, 180, 190, true), 5, -175, true},
        {"east point not in a box from 180", box(10, 0, 180, 190, true), 5, 178, false},
        {"point on 180 in a box from 180", box(10, 0, 180, 190, true), 5, 180, true},
        {"point on -180 in a box from 180", box(10, 0, 180, 190, true), 5, -180, true},
        {"east point in a box to -180", box(10, 0, 170, -180), 5, 175, true},
        {"point on 180 in a box to -180", box(10, 0, 170, -180), 5, -180, true},
        {"point written 185 in a west box", box(10, 0, -176, -170), 5, 185, true},
        {"point on 0 in a box to 360", box(10, 0, 350, 360, true), 5, 0, true},
        {"point on 360 in a box from 0", box(10, 0, 0, 10), 5, 360, true},
        {"point past the right edge", box(10, 0, 0, 10), 5, 10.5, false},
        {"point north of the box", box(10, 0, 0, 10), 11, 5, false},
        {"any point in a turn", box(10, 0, 180, 540, true), 5, 24, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(point_in_box_any_turn(static_cast<std::int32_t>(c.lat * D), static_cast<std::int32_t>(c.lon * D),
                                        c.b),
                  c.inside)
            << c.what;
}

TEST(PointInPolygon, CountsEachVertexOnceAndNoHorizontalEdge)
{
    // From the diamond's centre, a line east or west meets just one corner, where two edges join.
    // Counting that corner for both edges would give an even number and put the centre outside.
    // The square adds level edges, which must not count for a point on their latitude.
    const auto diamond = poly({{0, 5}, {5, 10}, {10, 5}, {5, 0}});
    const auto square = poly({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    struct Case {
        const char* what;
        const std::vector<TlatlonPoint>* shape;
        double lat, lon;
        bool inside;
    } cases[] = {
        {"diamond centre on the latitude of two vertices", &diamond, 5, 5, true},
        {"west of the diamond on a vertex latitude", &diamond, 5, -1, false},
        {"east of the diamond on a vertex latitude", &diamond, 5, 11, false},
        {"east of the square's bottom edge", &square, 0, 15, false},
        {"east of the square's top edge", &square, 10, 15, false},
        {"inside the square", &square, 3, 7, true},
        {"beyond the square", &square, 3, 17, false},
        {"below the diamond's lowest vertex", &diamond, -1, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(point_in_polygon(static_cast<std::int32_t>(c.lat * D), static_cast<std::int32_t>(c.lon * D), *c.shape,
                                   false),
                  c.inside)
            << c.what;
}

TEST(PointInPolygon, ZeroThreeSixtyPolygonAndVertexCount)
{
    const auto dl = poly({{0, 170}, {0, 190}, {10, 190}, {10, 170}});
    // With the flag set, -175 is read as 185 and lies between 170 and 190; without it the number
    // is used as it stands and misses.
    EXPECT_TRUE(point_in_polygon(5 * D, -175 * D, dl, true));
    EXPECT_FALSE(point_in_polygon(5 * D, -175 * D, dl, false));
    // Only the first npoints vertices count; a larger count is held to the array.
    const auto tri = poly({{0, 0}, {10, 0}, {0, 10}, {50, 50}});
    EXPECT_TRUE(point_in_polygon(2 * D, 2 * D, tri, 3, false));
    EXPECT_FALSE(point_in_polygon(20 * D, 20 * D, tri, 3, false));
    // The point lies on the closing edge from (50, 50) to (0, 0), so the check does not fix an
    // answer; it only asks that a count of 99 act like the 4 vertices present.
    EXPECT_EQ(point_in_polygon(20 * D, 20 * D, tri, 99, false), point_in_polygon(20 * D, 20 * D, tri, 4, false));
}

TEST(SegmentIntersectsTrack, CrossingsTouchesAndMisses)
{
    test::RecordingPrompts rp;
    // A sloped leg up to (10, 10), then a level one to longitude 20. The segment from (0, 10) to
    // (10, 0) cuts the slope at (5, 5). Touching an end point counts as crossing, and so does
    // overlapping along the same line, but lying further along that line does not.
    const auto track = poly({{0, 0}, {10, 10}, {10, 20}});
    struct Case {
        const char* what;
        double lat1, lon1, lat2, lon2;
        bool crosses;
    } cases[] = {
        {"crosses the sloped leg", 0, 10, 10, 0, true},
        {"touches at an end point", 10, 10, 20, 10, true},
        {"crosses the level leg with a vertical segment", 5, 15, 15, 15, true},
        {"parallel and apart", 0, 1, 9, 10, false},
        {"collinear and overlapping", 5, 5, 20, 20, true},
        {"collinear beyond the end", 12, 12, 20, 20, false},
        {"misses to the south", -5, -5, -1, -10, false},
        {"vertical beside a vertical", 0, 30, 20, 30, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(segment_intersects_track(static_cast<std::int32_t>(c.lat1 * D), static_cast<std::int32_t>(c.lon1 * D),
                                           static_cast<std::int32_t>(c.lat2 * D), static_cast<std::int32_t>(c.lon2 * D),
                                           track, 3, false),
                  c.crosses)
            << c.what;
    // A track along one meridian has no finite slope of latitude over longitude. It is tried with
    // a segment lying on the same meridian and with one that cuts it at a right angle.
    const auto vtrack = poly({{0, 5}, {10, 5}});
    EXPECT_TRUE(segment_intersects_track(5 * D, 5 * D, 20 * D, 5 * D, vtrack, 2, false));
    EXPECT_TRUE(segment_intersects_track(5 * D, 0, 5 * D, 10 * D, vtrack, 2, false));
    // A date-line segment given in -180..180 form meets a 0..360 track.
    const auto dltrack = poly({{0, 185}, {10, 185}});
    // The flag turns the segment's end at -170 into 190, so it runs from 180 to 190 and meets the
    // track at 185.
    EXPECT_TRUE(segment_intersects_track(5 * D, 180 * D, 5 * D, -170 * D, dltrack, 2, true));
    EXPECT_TRUE(rp.messages.empty());
}

TEST(PolyIsClockwise, OrientationAndDegeneratePolygons)
{
    test::RecordingPrompts rp;
    // Latitude comes first, so the corners go north, east and south, which is clockwise on a map.
    // Reading the pairs as x and y would reverse the answer.
    auto sq = poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_TRUE(poly_is_clockwise(4, sq, "Test"));
    std::vector<TlatlonPoint> rev(sq.rbegin(), sq.rend());
    EXPECT_FALSE(poly_is_clockwise(4, rev, "Test"));
    EXPECT_TRUE(rp.messages.empty());

    // A degenerate polygon is raised for the caller to tell; no box here.
    const auto line = poly({{0, 0}, {1, 1}, {2, 2}});
    const std::string degenerate = "Polygon Select: Error in poly_is_clockwise routine!\r\nPolygon is Degenerate";
    EXPECT_EQ(test::raised_message([&] { poly_is_clockwise(3, line, "Polygon Select"); }), degenerate);
    // The count decides, not the size of the vector: two corners of a good square enclose no area
    // and raise the same message as three points in a line. The text passed in last opens the
    // message.
    EXPECT_EQ(test::raised_message([&] { poly_is_clockwise(2, sq, "Polygon Select"); }), degenerate);
    EXPECT_TRUE(rp.messages.empty());
    EXPECT_EQ(rp.beeps, 0);
}

}  // namespace
}  // namespace marvik
