/*
 * Fixed-width formats get their exact record length and a phrase naming it for the reader; any
 * other format gets the default limit.
 */
#include "formats/text_records.h"

#include "formats/hyd93/hyd93.h"
#include "formats/mgd77/mgd77.h"

namespace marvik {

void limit_record_lines(LineReader& in, TdataFormat format)
{
    switch (format) {
    case dfA93: in.set_record_length(hyd93::asciiLength, "the length of an HYD93 record"); break;
    case dfA77: in.set_record_length(mgd77::recordLength, "the length of an MGD77 record"); break;
    default: in.set_limit(defaultLineLimit); break;
    }
}

}  // namespace marvik
