// Carter's correction: echo-sounder depths computed with a nominal sound
// speed of 1500 m/s are corrected for the real speed of sound. The ocean is
// divided into 85 areas; each latitude row of one-degree squares is a list of
// runs of one area, and each area has a table of the corrected depth for every
// 100 m of uncorrected depth. This is the arithmetic: which square a position
// is in, which area a row's runs give it, and the interpolation in the area's
// table. The two table files are read in formats/carter/, which answers the
// questions of CarterLookup.
//
// Also here: the integer conversion of depths between metres, feet and fathoms.
#pragma once

#include "foundation/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik {

inline constexpr std::int32_t carterAreas = 85;
inline constexpr std::int32_t carterRows = 180;  // row 1 the northernmost

// What the correction asks of the tables. Each answer may raise MyException
// with the reason the tables cannot give it (a damaged or shortened file).
class CarterLookup {
public:
    virtual ~CarterLookup() = default;
    virtual bool is_open() const = 0;
    // The runs of latitude row `row` (1..180) as flattened pairs (L, A) in
    // ascending L: from whole-degree longitude L (-180..179) eastwards to the
    // next pair's L lies area A.
    virtual const std::vector<std::int32_t>& row_runs(std::int32_t row) = 0;
    // The number n of values in the table of area `area` (1..85): value i
    // (1..n) is the corrected depth in metres for i x 100 m.
    virtual std::int64_t table_length(std::int32_t area) = 0;
    // `count` consecutive values of that table from value i on.
    virtual const std::vector<std::int32_t>& table_values(std::int32_t area, std::int64_t i, std::int64_t count) = 0;
};

// Corrects one depth in tenths of a metre, positive downward, at lat/lon in
// degrees. True with the corrected depth in `corrdepth`; a depth under 200 m
// is returned unchanged with a note. On any failure (tables not open, a
// position out of bounds, a depth beyond the table, a table that cannot be
// read) `corrdepth` is `uncdepth`, `note` is "Carters Correct Fail:" and the
// reason, and the answer is false; nothing is shown to the user.
bool carter_correct_depth(CarterLookup& tables, std::int32_t uncdepth, std::int32_t& corrdepth, std::string& note,
                          double lat, double lon);

// Converts a depth (any integer scale, e.g. tenths) between duMETERS, duFEET
// and duFATHOMS, rounded half to even. Any other pair raises MyException
// "Incompatible Depth Units Conversion".
std::int32_t convert_depth_units(std::int32_t value, TdataUnits from, TdataUnits to);

}  // namespace marvik
