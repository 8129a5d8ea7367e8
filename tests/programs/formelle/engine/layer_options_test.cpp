/*
 * Runs layer_options_ok over a table of answers: with at least one layer and a file type it gives
 * an empty warning and turns index 0 into "Single" and 1 into "Multiple"; otherwise it gives a
 * warning and leaves the type empty.
 */
#include "programs/formelle/engine/layer_options.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik::formelle {
namespace {

TEST(FormelleOptions, OkNeedsALayerAndAFileType)
{
    struct Case {
        bool data, navCov;
        int fileType;
        std::string warning;
        std::string type;
    };
    const Case cases[] = {{false, false, 0, noLayerWarning, ""},
                          {true, false, -1, noFileTypeWarning, ""},
                          {false, true, 0, "", "Single"},
                          {true, true, 1, "", "Multiple"}};
    for (const Case& c : cases) {
        LayerOptions o;
        EXPECT_EQ(layer_options_ok(o, c.data, c.navCov, true, c.fileType), c.warning);
        EXPECT_EQ(o.shapeFileType, c.type);
        EXPECT_EQ(o.layerData, c.data);
    }
}

}  // namespace
}  // namespace marvik::formelle
