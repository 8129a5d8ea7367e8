/*
 * Checks the arithmetic that turns longitudes and latitudes, given in micro-degrees, degrees or
 * minutes, into pixels and back. The pixel tests fill a MapState by hand through view(), with no
 * layout step, using round scales so that the expected pixels can be worked out on paper. The
 * remaining tests split angles into degrees, minutes and hundredths of seconds and join them
 * again, and read the defaults of a fresh state.
 */
#include "mapwindow/core/view/map_state.h"

#include <gtest/gtest.h>

#include <limits>

namespace marvik {
namespace {

MapState view(Tlimits lim, double scale, int offset = 30)
{
    MapState s;
    s.mapLimits = lim;
    s.mapScale = scale;
    s.mapOffsetX = s.mapOffsetY = offset;
    // The degree fields hold the same limits a second time, so both are derived from one argument
    // here and cannot disagree at the start of a test.
    s.topDeg = lim.top / 1e6;
    s.bottomDeg = lim.bottom / 1e6;
    s.leftDeg = lim.left / 1e6;
    s.rightDeg = lim.right / 1e6;
    return s;
}

TEST(MapTransforms, PositionsToPixelsAndBack)
{
    // 10..20 E, 40..50 N, 50 pixels per degree.
    MapState s = view(Tlimits{lsZOOMED, 50000000, 40000000, 10000000, 20000000, false}, 50e-6);
    EXPECT_EQ(s.lon_to_x(10000000), 30);
    EXPECT_EQ(s.lon_to_x(15000000), 280);
    EXPECT_EQ(s.lat_to_y(50000000), 30);
    EXPECT_EQ(s.lat_to_y(45000000), 280);
    // 39,999 micro-degrees from the edge are 1.99995 pixels. Truncation gives 1, plus the offset
    // 31, where rounding would give 32.
    EXPECT_EQ(s.lon_to_x_trunc(10039999), 31);
    EXPECT_EQ(s.lat_to_y_trunc(49960001), 31);
    EXPECT_EQ(s.lon_deg_to_x(12.5), 155);
    EXPECT_EQ(s.lat_deg_to_y(42.0), 430);
    EXPECT_EQ(s.lon_min_to_x(11 * 60 + 30), 105);
    EXPECT_EQ(s.lat_min_to_y(49 * 60), 80);
    EXPECT_EQ(s.x_to_lon(280), 15000000);
    EXPECT_EQ(s.y_to_lat(280), 45000000);
    EXPECT_NEAR(s.x_to_lon_deg(155), 12.5, 1e-9);
    EXPECT_NEAR(s.y_to_lat_deg(430), 42.0, 1e-9);
}

TEST(MapTransforms, HalfPixelsGoToTheEvenNeighbour)
{
    MapState s = view(Tlimits{lsZOOMED, 100, 0, 0, 100, false}, 0.5, 0);
    struct Case {
        std::int32_t mdeg;
        int rounded, truncated;
    };
    // The products are 0.5, 1.5, 2.5 and 3.5 pixels. Rounding half up would give 1, 2, 3, 4, so
    // the first and third rows tell the two rules apart.
    const Case cases[] = {{1, 0, 0}, {3, 2, 1}, {5, 2, 2}, {7, 4, 3}};
    for (const auto& k : cases) {
        EXPECT_EQ(s.lon_to_x(k.mdeg), k.rounded) << k.mdeg;
        EXPECT_EQ(s.lon_to_x_trunc(k.mdeg), k.truncated) << k.mdeg;
        EXPECT_EQ(s.lat_to_y(100 - k.mdeg), k.rounded) << k.mdeg;
    }
    // Pixels back to positions: 1 px = 2 micro-degrees exactly.
    EXPECT_EQ(s.x_to_lon(3), 6);
}

TEST(MapTransforms, ZeroTo360ViewShiftsWesternLongitudes)
{
    // 170 E .. 190 E (170 W), one pixel per 100,000 micro-degrees.
    MapState s = view(Tlimits{lsZOOMED, 10000000, -10000000, 170000000, 190000000, true}, 1e-5, 0);
    EXPECT_EQ(s.lon_to_x(-175000000), 150);  // 185 E
    EXPECT_EQ(s.lon_deg_to_x(-175.0), 150);
    const int x = 100;  // 180 degrees exactly
    EXPECT_EQ(s.x_to_lon(x), 180000000);
    // A pixel at 180,000,001: the raw form keeps it, the plain one wraps.
    s.mapScale = 1.0;
    s.mapLimits.left = 180000000;
    EXPECT_EQ(s.x_to_lon_raw(1), 180000001);
    EXPECT_EQ(s.x_to_lon(1), -179999999);
    // Only mapLimits.left was moved above, while leftDeg still says 170. The expected value
    // therefore requires the degree form to start from mapLimits.
    EXPECT_NEAR(s.x_to_lon_deg(1), -179.999999, 1e-9);
    // Outside a 0..360 view longitudes above 180 come back west.
    MapState w = view(world_limits_180(), 1e-6, 0);
    EXPECT_EQ(w.lon_deg_to_x(190.0), w.lon_deg_to_x(-170.0));
}

TEST(MapTransforms, DeepZoomSaturatesInsteadOfWrapping)
{
    // A few metres across: 0.1 pixel per micro-degree.
    MapState s = view(Tlimits{lsZOOMEDIN, 1000100, 1000000, 2000000, 2000100, false}, 100.0);
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    // 177,000,000 micro-degrees east of the edge, times 100, is 17,700,000,000 pixels, far beyond
    // an int. Pixel rows grow southward, so a far southern latitude meets the upper bound and a
    // northern one the lower.
    EXPECT_EQ(s.lon_to_x(179000000), big);
    EXPECT_EQ(s.lon_to_x(-179000000), small);
    EXPECT_EQ(s.lat_to_y(-89000000), big);
    EXPECT_EQ(s.lat_to_y(89000000), small);
    EXPECT_EQ(s.lon_to_x_trunc(179000000), big);
    EXPECT_EQ(s.lon_min_to_x(10000), big);
    // And back: a far pixel gives a far position without overflow.
    MapState w = view(world_limits_180(), 1e-9, 0);
    EXPECT_EQ(w.x_to_lon_raw(big), std::numeric_limits<std::int32_t>::max());
}

TEST(MapTransforms, DegreesMinutesHundredthsOfSeconds)
{
    struct Case {
        std::int32_t mdeg;
        int d, m, h;
    };
    const Case cases[] = {
        {-12500000, -12, -30, 0},
        {12500000, 12, 30, 0},
        {45123456, 45, 7, 2444},  // 0.123456 deg = 7' 24.4416"
        {-500000, 0, -30, 0},     // the sign rides on the minutes when degrees are 0
        {0, 0, 0, 0},
        {-179750000, -179, -45, 0},
    };
    for (const auto& k : cases) {
        std::int16_t d, m, h;
        mdeg2degminhsec(k.mdeg, d, m, h);
        EXPECT_EQ(d, k.d) << k.mdeg;
        EXPECT_EQ(m, k.m) << k.mdeg;
        EXPECT_EQ(h, k.h) << k.mdeg;
        std::int32_t back = 0;
        degminhsec2mdeg(d, m, h, back);
        EXPECT_NEAR(back, k.mdeg, 3) << k.mdeg;  // hundredths of seconds are 2.8 micro-degrees
    }
    std::int32_t mdeg = 0;
    // Both parts carry the minus sign and are added as they stand: -12 - 30/60 = -12.5 degrees.
    degminhsec2mdeg(-12, -30, 0, mdeg);
    EXPECT_EQ(mdeg, -12500000);
}

TEST(MapState, StartsOnTheWholeWorldWithNoMapDrawn)
{
    MapState s;
    EXPECT_EQ(s.mapLimits, world_limits_180());
    EXPECT_EQ(s.origLimits.style, lsORIGINAL);
    EXPECT_EQ(s.newLimits.style, lsZOOMED);
    EXPECT_EQ(s.lastDrawnStyle, lsNONE);
    EXPECT_EQ(s.latLonFormat, 2);
    EXPECT_EQ(s.boundsColor, rgb_colour(0, 255, 0));
}

}  // namespace
}  // namespace marvik
