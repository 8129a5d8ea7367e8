// Whole MGD77 records and their MGD77T form: the no-value record, the tidying
// of a record read from a file (time zone, old-format years, the signed
// no-value forms), and the conversion of a record into the 26 MGD77T fields
// and back. Also the upgrade of an old-format header to the current cards.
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

// The 120-character record with every field at its no-value text ("5" in
// column 1, "+00" time zone, nines elsewhere; the survey id and the position
// blank until a point sets them).
const std::string& no_value_record();

// Copies `text` into columns col..col+width-1 of `rec`, blank-padded; text
// longer than the field is refused ("str2charray Error, String Too Large:"),
// never cut.
void put_field(std::string& rec, int col, int width, std::string_view text);
// The same for a field of the record table.
void put_field(std::string& rec, Field f, std::string_view text);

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

// The 24 header cards (1968 characters with their CR LF) of an old-format
// header ("1" in card 1 column 1) brought to the current form in place: "4"
// in column 1 and the three six-digit dates (card 1 columns 32-37, card 4
// columns 1-6 and 41-46) given their century, the text behind each moved
// right by two within its field. Other headers are left alone; false when
// `cards` is not a whole header.
bool upgrade_old_header(std::string& cards);

}  // namespace marvik::mgd77
