/*
 * Corrects a depth from per-area tables and converts depths between metres, feet and fathoms. A
 * correction goes from position to area number, then from area and whole metres to an interpolated
 * table depth, and finally scales the original tenths by the ratio of the two depths. The helpers
 * report trouble by throwing; carter_correct_depth() catches this, hands the depth back unchanged
 * and puts the reason in the note. convert_depth_units() uses no tables and lets its exceptions
 * reach the caller.
 */
#include "foundation/carter.h"

#include "foundation/numtext.h"
#include "foundation/records.h"
#include "foundation/system.h"

#include <cmath>
#include <limits>

namespace marvik {

namespace {

// Rows count southwards from 1 at latitude 90 to 180 at -90; latitude 45 leaves 44.9999999 and so
// gives row 45.
std::int32_t lookup_area(CarterLookup& tables, double lat, double lon)
{
    // Written as a negated range so that NaN is refused too.
    if (!(lat >= -90.0 && lat <= 90.0))
        throw MyException("Latitude out of (-90 to +90) Bounds:" + format_fixed(lat, 6));
    if (lon == 180.0) lon = -180.0;
    else if (!(lon >= -180.0 && lon <= 180.0))
        throw MyException("Longitude out of (-180 to +180) Bounds:" + format_fixed(lon, 6));

    // A latitude on a whole degree belongs to the row whose southern edge it
    // is; a whole negative longitude to the column east of it.
    const auto row = static_cast<std::int32_t>(std::trunc(90.0 - lat - 0.0000001)) + 1;
    // Longitude -10.5 gives column -11, -10 gives -10 and 10.5 gives 10.
    const auto col = static_cast<std::int32_t>(lon >= 0 ? std::trunc(lon) : std::trunc(lon - 0.9999999));

    // The runs are pairs of first column and area, in ascending column order. The last pair
    // starting at or before col wins; if there is none, area stays 0 and is refused below.
    const auto& runs = tables.row_runs(row);
    std::int32_t area = 0;
    for (std::size_t k = 0; k + 1 < runs.size(); k += 2) {
        if (runs[k] > col) break;
        area = runs[k + 1];
        if (runs[k] == col) break;
    }
    if (area < 1 || area > carterAreas) throw MyException("function calculated Bad Area:" + std::to_string(area));
    return area;
}

// The corrected depth in metres for `d` whole metres (d >= 200) in the area's
// table, interpolated between its values for the hundreds around d.
std::int32_t corrected_metres(CarterLookup& tables, std::int32_t area, std::int32_t d, std::int32_t uncdepth)
{
    const std::int64_t n = tables.table_length(area);
    const std::int64_t h = d / 100;
    if (h > n) throw MyException("uncorrected depth greater than table max:" + format_fixed(uncdepth / 10.0, 1));
    // The last entry has no successor to interpolate towards, so only its exact hundred is
    // accepted.
    if (h == n) {
        if (d % 100 != 0)
            throw MyException("Uncorrected depth greater than table max:" + format_fixed(uncdepth / 10.0, 1));
        return tables.table_values(area, h, 1)[0];
    }
    const auto& pair = tables.table_values(area, h, 2);
    const std::int64_t c1 = pair[0];
    const std::int64_t c2 = pair[1];
    // Adding 50 before the division rounds to the nearest metre: d = 250 between 201 and 302 gives
    // 201 + 5100 / 100 = 252.
    const std::int64_t c = c1 + ((c2 - c1) * (d - 100 * h) + 50) / 100;
    if (c < std::numeric_limits<std::int32_t>::min() || c > std::numeric_limits<std::int32_t>::max())
        throw MyException("Integer overflow");
    return static_cast<std::int32_t>(c);
}

}  // namespace

bool carter_correct_depth(CarterLookup& tables, std::int32_t uncdepth, std::int32_t& corrdepth, std::string& note,
                          double lat, double lon)
{
    try {
        if (!tables.is_open()) throw MyException("Carters Tables Files are not open");
        // Looked up before the shallow test, so a bad position fails at any depth.
        const std::int32_t area = lookup_area(tables, lat, lon);
        std::int32_t d = 0;
        round_half_even(uncdepth / 10.0, d);  // always in range: a tenth of an int32
        // The limit applies to the rounded metres: 1995 tenths round to 200 and are corrected,
        // 1994 are not.
        if (d < 200) {
            corrdepth = uncdepth;
            note = "Note: Uncorrected depth less than 200. No correction applied.";
            return true;
        }
        // For 2500 tenths, d = 250 and a corrected 252, this is 630000, and dividing by d gives
        // 2520 tenths. The product itself must fit 32 bits, not just the quotient.
        const std::int64_t product = static_cast<std::int64_t>(uncdepth) * corrected_metres(tables, area, d, uncdepth);
        if (product < std::numeric_limits<std::int32_t>::min() || product > std::numeric_limits<std::int32_t>::max())
            throw MyException("Integer overflow");
        std::int32_t result = 0;
        round_half_even(static_cast<double>(product) / d, result);  // |product / d| <= |product|
        corrdepth = result;
        return true;
    } catch (const std::exception& e) {
        corrdepth = uncdepth;
        note = std::string("Carters Correct Fail:") + message_of(e);
        return false;
    }
}

std::int32_t convert_depth_units(std::int32_t value, TdataUnits from, TdataUnits to)
{
    auto depthUnit = [](TdataUnits u) { return u == duMETERS || u == duFEET || u == duFATHOMS; };
    if (!depthUnit(from) || !depthUnit(to)) throw MyException("Incompatible Depth Units Conversion");
    if (from == to) return value;
    const double v = value;
    double r = 0.0;
    if (from == duMETERS) r = to == duFEET ? v / 0.3048 : v / 1.8288;
    else if (from == duFEET)
        r = to == duMETERS ? v * 0.3048 : v / 6.0;
    else
        r = to == duMETERS ? v * 1.8288 : v * 6.0;
    // Rounding to whole units means a round trip can change a value: 10 feet become 2 fathoms,
    // which convert back to 12 feet.
    return round_to_int32(r);
}

}  // namespace marvik
