// Conversions the search program applies when it writes the header and data
// files of the surveys a user retrieves: an inventory line cut back to its
// header line, and one data record turned from MGD77T into MAG88T or back.
#pragma once

#include "foundation/records.h"

#include <string>

namespace marvik {

// A marine (.h77ts, 96 fields) or airborne (.h88ts, 43 fields) inventory line
// to the header line of the same survey (58 or 30 fields), trailing empty
// header fields dropped. Raises MyException when DATE_ADDED is empty or
// missing.
std::string reformat_h77tsrec_2_h77trec(const std::string& line);
std::string reformat_h88tsrec_2_h88trec(const std::string& line);

// The columns the two formats share, the time re-expressed (HHMM.mmmm versus
// HHMMSS.sss; one that the new form's decimals carry past midnight moves
// DATE on by a day). With `clear` every output column is emptied first; otherwise
// columns the conversion does not write keep their text. An empty TIME gives
// an empty TIME; a TIME that is not a number raises the conversion error.
void m77t_rec_to_m88t_rec(const Tm77tRay& in, Tm88tRay& out, bool clear);
void m88t_rec_to_m77t_rec(const Tm88tRay& in, Tm77tRay& out, bool clear);

// The time conversions themselves (text in, text out; empty stays empty);
// `nextDay` tells of a carry past midnight.
std::string m77t_time_to_m88t_time(const std::string& hhmm, bool* nextDay = nullptr);
std::string m88t_time_to_m77t_time(const std::string& hhmmss, bool* nextDay = nullptr);

}  // namespace marvik
