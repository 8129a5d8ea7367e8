// The track map's markers: shown only while there are any.
#include "programs/trakora/engine/point_markers.h"

#include <gtest/gtest.h>

namespace marvik::trakora {

TEST(PointMarkers, AreShownOnlyWhileThereAreAny)
{
    PointMarkers m;
    m.show(true);
    EXPECT_FALSE(m.shown());
    m.add(TptMarker{"S", 4, 1, 2, 3});
    m.show(true);
    EXPECT_TRUE(m.shown());
    EXPECT_TRUE(m.has(4));
    m.clear();
    EXPECT_FALSE(m.shown());
}

}  // namespace marvik::trakora
