// Numbers typed into dialog edits. The text is taken as the user typed it,
// surrounding blanks aside; "." is the decimal point whatever the desktop's
// locale, so a value reads the same on every machine. A text that is not a
// number raises MyException with the message the dialogs show.
#pragma once

#include <cstdint>
#include <string>

namespace marvik {

// "'abc' is not a valid integer value"
std::int32_t entry_to_int(const std::string& text);
// "'abc' is not a valid floating point value"
double entry_to_double(const std::string& text);
float entry_to_float(const std::string& text);

}  // namespace marvik
