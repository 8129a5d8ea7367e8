// The MGD77T and MAG88T columns holding each parameter a program takes one
// value of: the value a converter carries over, the Z of an XYZ download, the
// sounding plotter's plotted value and the field its save sets (in an MGD77
// record through the MGD77 field of the same column). Every program finds a
// parameter's column here, so a parameter names the same column in each;
// what a program makes of the value (its units, its rounding, what stands
// for a missing value) stays its own.
#pragma once

#include "formats/mgd77t/m77t_tables.h"
#include "foundation/records.h"

#include <span>
#include <string>
#include <string_view>

namespace marvik::mgd77t {

// The MGD77T column of a parameter: travel time, corrected depth, total
// field, second total field, residual field, observed gravity, free-air
// anomaly; false for any other.
bool m77t_column_of(TdataType param, Mgd77tColumn& column);

// What stands for a MAG88T record's total field (`dtTOTMAG`), which the
// format keeps twice (observed and corrected); a parameter naming one of the
// two always takes that one.
enum class Mag88tTotal {
    Observed,               // MAG_TOTOBS alone
    CorrectedElseObserved,  // MAG_TOTCOR, or MAG_TOTOBS where MAG_TOTCOR is empty (the download's XYZ)
};

// The MAG88T column of a parameter: the total field (its first choice by
// `total`), the observed and the corrected total field by name (the
// corrected one also as the second total field), residual field,
// declination, horizontal intensity, the X, Y and Z components,
// inclination, diurnal correction; false for any other.
bool m88t_column_of(TdataType param, Mag88tTotal total, Mag88tColumn& column);

// The text of a parameter's field in a record split into its trimmed fields
// (26 MGD77T, 25 MAG88T); empty when the field is empty or the format has no
// column for the parameter.
std::string_view m77t_param_text(TdataType param, std::span<const std::string> fields);
std::string_view m88t_param_text(TdataType param, std::span<const std::string> fields, Mag88tTotal total);

}  // namespace marvik::mgd77t
