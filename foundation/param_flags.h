// Which geophysical parameters a data file or survey holds: one "0"/"1" slot
// per parameter. Readers build the flags while reading; the data-type
// choosers then offer only what is present, and the plotters decide on them
// whether, for instance, a depth correction is possible.
#pragma once

#include "foundation/records.h"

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

}  // namespace marvik
