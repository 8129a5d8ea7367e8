// Whole MGD77 records and their MGD77T form: the tidying of a record read from a file (time zone, old-format years, the signed
// no-value forms), and the conversion of a record into the 26 MGD77T fields
// and back.
//
// Numbers that do not fit their columns and fields that are not numbers are
// refused with MyException naming the text: a record is never written with a
// value cut short or silently dropped.
#pragma once

#include "formats/mgd77/mgd77.h"
#include "foundation/records.h"

#include <string>
#include <string_view>

namespace marvik::mgd77 {

// Tidies a record read from a file in place (`rec` holds at least 120
// characters): the time zone becomes its integer as "+05"/"-05" (99 when it
// is not a number or above 99); an old-format record ("3") gets its century
// ("19") or "9999" when its two-digit year is nines or blanks; a missing
// year, month or day makes all three nines; the signed fields (residual,
// sensor depth, Eotvos, diurnal correction, free-air) take their signed
// no-value form "+99999" / "+9999".
void normalise_record(std::string& rec);

// Columns 2-120 of `rec` (a 120-character record) from the MGD77T fields;
// column 1 and anything else stay as they are. Raises MyException for a
// number field that is not a number and for a value too wide for its columns
// (the survey id included).
void record_from_m77t(const Tm77tRay& f, std::string& rec);

// The MGD77T fields of a normalised record. `today` (YYYYMMDD) bounds the
// dates that are kept; dates before 1800 or after today are dropped as
// impossible. Raises MyException for a field that is neither its no-value
// form, blank, nor a number.
void m77t_from_record(std::string_view rec, int today, Tm77tRay& f);

}  // namespace marvik::mgd77
