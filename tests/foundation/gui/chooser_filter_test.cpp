/*
 * Runs chooser_filter over a table of filters: pairs of description and patterns separated by bars
 * become Qt's form, while text already in that form and empty text come back unchanged.
 */
#include "foundation/gui/chooser_filter.h"

#include <gtest/gtest.h>

namespace marvik {

TEST(ChooserFilter, PairsBecomeTheChoosersForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Data Files (*.m77t;*.m88t)|*.m77t;*.m88t|All Files (*.*)|*.*", "Data Files (*.m77t *.m88t);;All Files (*.*)"},
        {"MARVIK files (*.m77t)|*.m77t", "MARVIK files (*.m77t)"},
        {"Text|*.txt", "Text (*.txt)"},
        {"HYD93 (*.a93);;All files (*)", "HYD93 (*.a93);;All files (*)"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(chooser_filter(in), out) << in;
}

}  // namespace marvik
