// Which geophysical parameters a data file or survey holds: one "0"/"1" slot
// per parameter. Readers build the flags while reading; the data-type
// choosers then offer only what is present, and the plotters decide on them
// whether, for instance, a depth correction is possible.
#pragma once

#include "foundation/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marvik {

// The slots of TparamFlags.
enum ParamFlagSlot : int {
    pfSURVEY_ID,
    pfDATE,
    pfTIME,
    pfLAT,
    pfLON,
    pfBAT_TTIME,
    pfCORR_DEPTH,
    pfMAG_TOT,
    pfMAG_TOT2,
    pfMAG_RES,
    pfMAG_DECLIN,
    pfMAG_HORIZ,
    pfMAG_X_NRTH,
    pfMAG_Y_EAST,
    pfMAG_Z_VERT,
    pfMAG_INCLIN,
    pfMAG_DICORR,
    pfGRA_OBS,
    pfEOTVOS,
    pfFREEAIR,
    pfLINEID,
    pfPOINTID
};
inline constexpr int paramFlagCount = 22;

TparamFlags param_flags_from_text(std::string_view text);  // 22 characters; missing ones are "0"
std::string param_flags_text(const TparamFlags& flags);

// Every parameter offered (the choosers' start when no file restricts them).
extern const TparamFlags paramFlagsAll;
// Nothing present; the counted path starts from it.
extern const TparamFlags paramFlagsNone;
// Survey id, latitude and longitude; readers start from it before marking.
extern const TparamFlags paramFlagsBase;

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
// An MGD77 record's flags: mgd77::set_param_flags (formats/mgd77).

// Counted path.
void count_m77t_params(Tm77tParamCounts& counts, const Tm77tRay& rec);
void count_m88t_params(Tm88tParamCounts& counts, const Tm88tRay& rec);
void m77t_flags_from_counts(const Tm77tParamCounts& counts, TparamFlags& flags, std::int64_t threshold);
void m88t_flags_from_counts(const Tm88tParamCounts& counts, TparamFlags& flags, std::int64_t threshold);

}  // namespace marvik
