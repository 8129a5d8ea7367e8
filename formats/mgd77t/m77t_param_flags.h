// Which parameters an MGD77T or MAG88T record holds, for the parameter
// flags: the marked path (every record sets the slots of its columns) and the
// counted path (a slot is set when enough records hold its column).
#pragma once

#include "foundation/param_flags.h"
#include "foundation/records.h"

#include <array>
#include <cstdint>

namespace marvik {

// Per-file counts for the counted path; the caller zeroes them first.
// MGD77T: both LAT and LON, DATE, TIME, BAT_TTIME, CORR_DEPTH, MAG_TOT,
// MAG_TOT2, MAG_RES, MAG_DICORR, GRA_OBS, EOTVOS, FREEAIR, LINEID, POINTID.
using Tm77tParamCounts = std::array<std::int64_t, 14>;
// MAG88T: both LAT and LON, DATE, TIME, MAG_TOTOBS .. MAG_DICORR (10),
// IGRF_CORR, LINEID, FIDUCIAL.
using Tm88tParamCounts = std::array<std::int64_t, 16>;

// Marked path: "1" in the slot of every column holding text (latitude and
// longitude only together); MGD77T MAG_DICORR is left to the counted path.
// Slots are only ever set, never cleared. Always true.
bool set_m77t_param_flags(const Tm77tRay& rec, TparamFlags& flags);
bool set_m88t_param_flags(const Tm88tRay& rec, TparamFlags& flags);
// Counted path.
void count_m77t_params(Tm77tParamCounts& counts, const Tm77tRay& rec);
void count_m88t_params(Tm88tParamCounts& counts, const Tm88tRay& rec);
void m77t_flags_from_counts(const Tm77tParamCounts& counts, TparamFlags& flags, std::int64_t threshold);
void m88t_flags_from_counts(const Tm88tParamCounts& counts, TparamFlags& flags, std::int64_t threshold);

}  // namespace marvik
