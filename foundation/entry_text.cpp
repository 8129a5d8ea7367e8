/*
 * Converts typed text to a number by trimming it, parsing it, and raising MyException when the
 * parser refuses it.
 */
#include "foundation/entry_text.h"

#include "foundation/numtext.h"
#include "foundation/records.h"

namespace marvik {

namespace {
std::string_view trimmed(const std::string& s)
{
    // The result points into `s`, so it must not outlive that string. Only spaces and tabs are
    // cut; a line break stays.
    std::string_view v(s);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
}
}  // namespace

std::int32_t entry_to_int(const std::string& text)
{
    std::int32_t v = 0;
    // The message quotes the text untrimmed, as it was typed.
    if (!parse_int(trimmed(text), v)) throw MyException("'" + text + "' is not a valid integer value");
    return v;
}

double entry_to_double(const std::string& text)
{
    double v = 0.0;
    if (!parse_double(trimmed(text), v)) throw MyException("'" + text + "' is not a valid floating point value");
    return v;
}

float entry_to_float(const std::string& text)
{
    float v = 0.0f;
    if (!parse_float(trimmed(text), v)) throw MyException("'" + text + "' is not a valid floating point value");
    return v;
}

}  // namespace marvik
