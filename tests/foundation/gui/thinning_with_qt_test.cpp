// Qt's headers define `emit` as a macro; the thinner must still compile when
// a Qt header comes first, as it does in the map programs' windows.
#include <QObject>

#include "foundation/thinning.h"

#include <gtest/gtest.h>

namespace marvik {
namespace {

TEST(TrackThinnerWithQt, CompilesAfterQObjectAndKeepsTheCorner)
{
    TrackThinner t;
    std::int32_t state = -1, tag = 0;
    double x = 0, y = 0;
    // An L-shaped track: its start and its corner (tag 3) are kept before the end.
    const double pts[][2] = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}};
    std::vector<std::int32_t> kept;
    for (int i = 0; i < 5; ++i) {
        t.thin_track_point(i + 1, x, y, pts[i][0], pts[i][1], tag, 1.0, 1000.0, state);
        if (state == 1) kept.push_back(tag);
    }
    EXPECT_EQ(kept, (std::vector<std::int32_t>{1, 3}));
}

}  // namespace
}  // namespace marvik
