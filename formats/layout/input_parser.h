// Converts one line of a user-described delimited or fixed-column file into
// the text fields of one MGD77T record. The layout gives one field kind
// (InputFieldCatalogue, m77t_tables.h) per input field; the caller splits the
// line into fields and writes or plots the record.
#pragma once

#include "foundation/records.h"

#include <span>
#include <string>

namespace marvik {

// Fills the columns of `rec` that the kinds name; other columns keep what the
// caller put there, and most kinds clear their column on an empty or no-value
// field. `labels` holds one entry per input field of the layout; its count is
// the number of fields converted, and `fields` and `kinds` must hold at least
// that many. A field equal to `noValueText` (exactNoValue) or beginning with
// it (otherwise) counts as empty, except for the degree, minute and second
// kinds. Nothing is kept from one line to the next: date and time parts must
// come in the same line, year before month before day. A time that rounds up
// past midnight is written as hour 0 and moves DATE on by a day; two-digit
// years are 1931..2030.
//
// Raises MyException with the layout's own messages ("ERROR: Missing
// Latitude", "STOP! ...", "Program Error: ...", "WARNING: ..."), with "STOP!
// Date does not exist: ..." for a date the calendar never had, and with a
// conversion error naming the text of a numeric field that is not a number;
// columns written before the failing field keep their new text.
//
// Returns "Error in date:" + date + CR LF when a date kind gave a date before
// 1800 or after today (the date is still written), otherwise empty text.
std::string parse_input_line_to_rec(std::span<const std::string> fields, std::span<const int> kinds,
                                    std::span<const std::string> labels, Tm77tRay& rec, bool exactNoValue,
                                    const std::string& noValueText);

}  // namespace marvik
