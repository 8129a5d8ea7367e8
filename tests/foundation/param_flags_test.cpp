/*
 * Pins the texts of three flag constants; the full and the empty one give 22 equal digits.
 */
#include "foundation/param_flags.h"

#include <gtest/gtest.h>

namespace marvik {

TEST(ParamFlags, ConstantStrings)
{
    EXPECT_EQ(param_flags_text(paramFlagsBase), "1001100000000000000000");
    EXPECT_EQ(param_flags_text(paramFlagsAll), std::string(22, '1'));
    EXPECT_EQ(param_flags_text(paramFlagsNone), std::string(22, '0'));
}

}  // namespace marvik
