// The trackline record and its values: a split MGD77T or MAG88T line turned
// into a TplotData7788, the value a parameter code reads from a record, and
// the name, units and reader slot of each parameter the plotter offers.
#pragma once

#include "foundation/records.h"

#include <cstdint>
#include <string>

namespace marvik::trakora {

// One data line's fields (trimmed) as a record numbered `numread`. Raises
// MyException for a malformed number, an empty latitude or longitude, or a
// value too large for its field; a quality code that is not 1..6 becomes
// -127. The longitude is not folded here.
TplotData7788 m77t_record(const Tm77tRay& f, std::int32_t numread);
TplotData7788 m88t_record(const Tm88tRay& f, std::int32_t numread);

// A longitude of a 0..360 file (above 180, at most 360), or one below -180
// down to -360, folded once into -180..180 (micro-degrees). Any other number
// comes back as it stands: one fold would not make it a longitude, and the
// save writes no value the file never held.
std::int32_t folded_lon(std::int32_t lon);

// Parameter codes the plotter draws by value (not the categorical ids).
bool has_value_field(TdataType code);
// Whether the field read by `code` is a 16-bit one (declination,
// inclination, diurnal correction).
bool small_field(TdataType code);
// The stored value of `code` in hundredths of its unit; the 16-bit no-data
// value is given as the Integer one. noDataInteger for codes without a field.
std::int32_t record_value(const TplotValues7788& r, TdataType code);
// Sets the field read by `code` to its no-data value.
void clear_value(TplotValues7788& r, TdataType code);

// The label and units of a parameter code; `known` false for codes the
// plotter does not name (they keep what the caller had).
struct ParamInfo {
    bool known = false;
    std::string label;
    TdataUnits units = duNONE;
};
ParamInfo param_info(TdataType code);

// The word a unit is shown with ("meters", "nanoteslas", ...).
std::string unit_word(TdataUnits units);

// A value in hundredths shown in its shortest decimal form (12.5, -10500).
std::string hundredths_text(std::int32_t v);

}  // namespace marvik::trakora
