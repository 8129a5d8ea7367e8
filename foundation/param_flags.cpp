/*
 * Turns flag text into the fixed slot array and back, and builds the shared constants through the
 * same conversion.
 */
#include "foundation/param_flags.h"

namespace marvik {

TparamFlags param_flags_from_text(std::string_view text)
{
    TparamFlags f;
    f.fill('0');
    // Characters past the last slot are dropped, and "1001" sets slots 0 and 3.
    for (std::size_t i = 0; i < f.size() && i < text.size(); ++i) f[i] = text[i];
    return f;
}

std::string param_flags_text(const TparamFlags& flags) { return std::string(flags.begin(), flags.end()); }

const TparamFlags paramFlagsAll = param_flags_from_text("1111111111111111111111");
const TparamFlags paramFlagsNone = param_flags_from_text("0000000000000000000000");
const TparamFlags paramFlagsBase = param_flags_from_text("1001100000000000000000");

}  // namespace marvik
