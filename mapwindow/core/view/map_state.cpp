/*
 * Converts between micro-degree positions and pixels of the map image with one linear projection:
 * the distance from the view's left or top edge, times mapScale, plus the frame offset. Latitude
 * is subtracted from the top edge, so y grows southwards. The forward transforms clamp to 32 bits
 * before the offset goes on, and the inverse ones divide by mapScale, which therefore must not be
 * zero. The minute transforms read leftDeg and topDeg where the others read mapLimits, so both
 * must describe the same view or ticks and data drift apart.
 */
#include "mapwindow/core/view/map_state.h"

#include "foundation/numtext.h"

#include <cmath>
#include <limits>

namespace marvik {

Tlimits world_limits_180() { return Tlimits{lsWORLD180180, deg90, -deg90, -deg180, deg180, false}; }

Tlimits world_limits_360() { return Tlimits{lsWORLD0360, deg90, -deg90, 0, deg360, true}; }

MapState::MapState()
{
    mapLimits = world_limits_180();
    worldLimits = world_limits_180();
    origLimits = world_limits_180();
    origLimits.style = lsORIGINAL;
    newLimits = Tlimits{};
    newLimits.style = lsZOOMED;
    undoLimits = Tlimits{};
}

std::int32_t saturate_round(double v)
{
    // NaN has to leave first: it fails every comparison, so the sign test below would turn it into
    // the maximum.
    if (std::isnan(v)) return 0;
    std::int32_t out = 0;
    if (round_half_even(v, out)) return out;
    return v < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
}

namespace {

std::int32_t saturate_trunc(double v)
{
    if (std::isnan(v)) return 0;
    // The limits are tested before the cast because converting an out-of-range double to an
    // integer is undefined.
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(v));
}

// Adds an offset to a pixel without wrapping past the 32-bit range.
int add_offset(std::int32_t v, int offset)
{
    // A saturated value stays saturated: it stands for "far beyond the edge".
    if (v == std::numeric_limits<std::int32_t>::max() || v == std::numeric_limits<std::int32_t>::min()) return v;
    // The sum is formed in 64 bits, since a value just under the maximum plus the margin would
    // overflow an int.
    long long s = static_cast<long long>(v) + offset;
    if (s > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (s < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<int>(s);
}

}  // namespace

int MapState::lon_to_x(std::int32_t lon) const
{
    long long l = lon;
    // With left at 0, a lon of -10,000,000 becomes 350,000,000, which at a scale of 0.000002 lands
    // 700 pixels right of the frame edge.
    if (mapLimits.zero360 && l < 0) l += deg360;
    return add_offset(saturate_round(static_cast<double>(l - mapLimits.left) * mapScale), mapOffsetX);
}

int MapState::lat_to_y(std::int32_t lat) const
{
    return add_offset(saturate_round(static_cast<double>(static_cast<long long>(mapLimits.top) - lat) * mapScale),
                      mapOffsetY);
}

// Cuts towards zero before the offset is added: 10.7 gives 10 and -10.7 gives -10, where lon_to_x
// gives 11 and -11.
int MapState::lon_to_x_trunc(std::int32_t lon) const
{
    long long l = lon;
    if (mapLimits.zero360 && l < 0) l += deg360;
    return add_offset(saturate_trunc(static_cast<double>(l - mapLimits.left) * mapScale), mapOffsetX);
}

int MapState::lat_to_y_trunc(std::int32_t lat) const
{
    return add_offset(saturate_trunc(static_cast<double>(static_cast<long long>(mapLimits.top) - lat) * mapScale),
                      mapOffsetY);
}

int MapState::lon_deg_to_x(double lonDeg) const
{
    long long l = saturate_round(lonDeg * 1e6);
    if (mapLimits.zero360) {
        if (l < 0) l += deg360;
    } else if (l > deg180) {
        // Unlike lon_to_x, this also folds the other way: 190 degrees in a -180..180 view becomes
        // -170.
        l -= deg360;
    }
    return add_offset(saturate_round(static_cast<double>(l - mapLimits.left) * mapScale), mapOffsetX);
}

int MapState::lat_deg_to_y(double latDeg) const
{
    long long l = saturate_round(latDeg * 1e6);
    return add_offset(saturate_round(static_cast<double>(mapLimits.top - l) * mapScale), mapOffsetY);
}

int MapState::lon_min_to_x(int minutes) const
{
    // Minutes count from the zero meridian and are not wrapped, so they must lie in the view's own
    // range. With leftDeg -10, minute -570 is half a degree inside the frame.
    return add_offset(saturate_round((minutes / 60.0 - leftDeg) * 1e6 * mapScale), mapOffsetX);
}

int MapState::lat_min_to_y(int minutes) const
{
    return add_offset(saturate_round((topDeg - minutes / 60.0) * 1e6 * mapScale), mapOffsetY);
}

std::int32_t MapState::x_to_lon_raw(int x) const
{
    // left is whole, so rounding the sum equals rounding the quotient and
    // adding left; one rounding saturates the whole result.
    return saturate_round((static_cast<double>(x) - mapOffsetX) / mapScale + mapLimits.left);
}

std::int32_t MapState::x_to_lon(int x) const
{
    std::int32_t lon = x_to_lon_raw(x);
    // Exactly 180 degrees stays positive; 350,000,000 comes back as -10,000,000.
    if (lon > deg180) lon -= deg360;
    return lon;
}

std::int32_t MapState::y_to_lat(int y) const
{
    return saturate_round(mapLimits.top - (static_cast<double>(y) - mapOffsetY) / mapScale);
}

double MapState::x_to_lon_deg(int x) const
{
    // Stays in floating point throughout, so fractions of a micro-degree survive at deep zoom.
    double deg = ((static_cast<double>(x) - mapOffsetX) / mapScale + mapLimits.left) / 1e6;
    if (deg > 180.0) deg -= 360.0;
    return deg;
}

double MapState::y_to_lat_deg(int y) const
{
    return (mapLimits.top - (static_cast<double>(y) - mapOffsetY) / mapScale) / 1e6;
}

void mdeg2degminhsec(std::int32_t mdeg, std::int16_t& deg, std::int16_t& min, std::int16_t& hsec)
{
    std::int32_t d = mdeg / 1000000;
    std::int32_t rem = mdeg - d * 1000000;
    // For 10,258,333 the remainder 258,333 gives 15 minutes, whose 250,000 micro-degrees leave
    // 8,333, or 3000 hundredths of a second. Division towards zero gives each part the sign of the
    // input.
    std::int32_t m = (rem * 6) / 100000;
    std::int32_t whole = saturate_round(m * 100000 / 6.0);
    deg = static_cast<std::int16_t>(d);
    min = static_cast<std::int16_t>(m);
    hsec = static_cast<std::int16_t>(saturate_round((rem - whole) * 0.36));
}

void degminhsec2mdeg(std::int16_t deg, std::int16_t min, std::int16_t hsec, std::int32_t& mdeg)
{
    // The parts are summed as fractions and rounded once, so 10, 15, 3000 returns to 10,258,333.
    mdeg = saturate_round(min * 100000 / 6.0 + hsec * 100 / 36.0 + deg * 1000000.0);
}

}  // namespace marvik
