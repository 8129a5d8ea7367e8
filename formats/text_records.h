// The line limits of the text formats: a fixed-width record (HYD93 text,
// MGD77) is refused as soon as a line holds more than a record and its blank
// padding; the other text formats keep the reader's general limit.
#pragma once

#include "foundation/records.h"
#include "foundation/textio.h"

namespace marvik {

// Sets the line limit of `in` for data files of `format`.
void limit_record_lines(LineReader& in, TdataFormat format);

}  // namespace marvik
