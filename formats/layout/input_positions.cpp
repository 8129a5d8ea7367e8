/*
 * Holds the arithmetic that turns written positions into signed decimal degrees, south and west
 * negative. Separate parts are collected in DegreeParts and joined by with_seconds; packed digits
 * are split by ddmmss, which hemisphere_ddmmss calls once it has found the letter.
 */
#include "formats/layout/input_positions.h"

#include "formats/mgd77t/m77t_records.h"
#include "foundation/numtext.h"
#include "foundation/records.h"
#include "foundation/strings.h"

#include <cmath>

namespace marvik {

double wrap_lon(double v)
{
    // One turn is enough for 0 to 360: 350 becomes -10. Exactly 180 and -180 stay as they are.
    if (v > 180.0) return v - 360.0;
    if (v < -180.0) return v + 360.0;
    return v;
}

namespace {

bool minus_signed(const std::string& field) { return !field.empty() && field[0] == '-'; }

}  // namespace

void DegreeParts::take_degrees(const std::string& field)
{
    degrees = integer_of(field);
    // The text is checked too, since "-00" converts to a plain 0.
    degreesNegative = degrees < 0 || minus_signed(field);
}

void DegreeParts::take_minutes(const std::string& field)
{
    minutes = integer_of(field);
    minutesNegative = minutes < 0 || minus_signed(field);
}

double DegreeParts::with_seconds(double seconds) const
{
    double v = static_cast<double>(std::llabs(degrees)) + static_cast<double>(std::llabs(minutes)) / 60.0 +
               std::fabs(seconds) / 3600.0;
    return negative() || std::signbit(seconds) ? -v : v;
}

double ddmmss(double v)
{
    // For 453015.5, d is 45, the remaining 3015.5 gives m = 30, and s is 15.5.
    const double d = std::trunc(v / 10000.0);
    v -= d * 10000.0;
    const double m = std::trunc(v / 100.0);
    const double s = v - m * 100.0;
    return d + m / 60.0 + s / 3600.0;
}

double hemisphere_ddmmss(std::string f, bool lat, char& hemi)
{
    const std::string what = lat ? "Latitude DDMMSS.sssH Error: " : "Longitude DDMMSS.sssH Error: ";
    const std::string whatBad = lat ? "Latitude DDMMSS.sssH Error: " : "Longitude DDDMMSS.sssH Error: ";
    replace_char(f, ' ', '0');
    const std::size_t at = f.find_first_not_of("0123456789.+-");
    if (at == std::string::npos) throw MyException(what + f + " does not have a hemisphere character");
    f = upper_ascii(f);
    const char h = f[at];
    if (lat ? (h != 'N' && h != 'S') : (h != 'E' && h != 'W'))
        throw MyException(whatBad + f + " has bad hemisphere character");
    hemi = h;
    // The last character is dropped before conversion: "453000S" is read as 453000, giving 45.5
    // and then -45.5.
    const double value = ddmmss(number_of(f.substr(0, f.size() - 1)));
    return (h == 'S' || h == 'W') ? -value : value;
}

}  // namespace marvik
