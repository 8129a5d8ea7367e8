// The selection polygons through their operations, over a store of points
// that records which records are deleted.
#include "mapwindow/core/editing/edited_originals.h"
#include "mapwindow/core/editing/point_markers.h"
#include "mapwindow/core/editing/selection_polygons.h"

#include <gtest/gtest.h>

#include <vector>

namespace marvik::editing {

namespace {

class PointStore : public RecordStore {
public:
    std::vector<TlatlonPoint> points;
    std::vector<bool> deleted;

    explicit PointStore(std::vector<TlatlonPoint> p) : points(std::move(p)), deleted(points.size(), false) {}
    std::size_t size() const override { return points.size(); }
    TlatlonPoint position(std::size_t i) const override { return points[i]; }
    bool remove(std::size_t i) override { return !deleted[i] && (deleted[i] = true); }
    bool restore(std::size_t i) override { return deleted[i] && !(deleted[i] = false); }
};

// A square polygon of side 2 degrees with its lower left corner at (lat, lon).
void draw_square(SelectionPolygons& p, std::int32_t lat, std::int32_t lon, PointStore& store)
{
    const std::int32_t d = 2000000;
    p.start({lat, lon});
    p.add_vertex({lat + d, lon});
    p.add_vertex({lat + d, lon + d});
    p.close({lat, lon + d}, false, store);
}

}  // namespace

TEST(SelectionPolygons, DeleteWhatTheyHoldAndTakeBackOnlyThat)
{
    PointStore store({{1000000, 1000000}, {5000000, 5000000}, {1500000, 1500000}, {9000000, 9000000}});
    SelectionPolygons p;
    draw_square(p, 0, 0, store);
    EXPECT_EQ(p.entry, PolygonEntry::idle);
    EXPECT_EQ(p.count(), 1u);
    EXPECT_FALSE(p.applied());
    EXPECT_EQ(store.deleted, (std::vector<bool>{false, false, false, false}));

    store.remove(3);  // deleted by the user, not by a polygon
    p.apply(store, true);
    EXPECT_TRUE(p.applied());
    EXPECT_EQ(store.deleted, (std::vector<bool>{true, false, true, true}));

    // A polygon closed while they are applied deletes at once; its undo
    // brings back only its own.
    draw_square(p, 4000000, 4000000, store);
    EXPECT_EQ(p.closed().back().polyNum, 2);
    EXPECT_EQ(store.deleted, (std::vector<bool>{true, true, true, true}));
    p.undo(store);
    EXPECT_EQ(store.deleted, (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(p.applied());

    p.clear(store);
    EXPECT_EQ(p.count(), 0u);
    EXPECT_FALSE(p.applied());
    EXPECT_EQ(store.deleted, (std::vector<bool>{false, false, false, true}));
}

TEST(SelectionPolygons, UndoOfTheLastAppliedPolygonLeavesThemPending)
{
    PointStore store({{1000000, 1000000}});
    SelectionPolygons p;
    draw_square(p, 0, 0, store);
    p.apply(store, true);
    p.undo(store);
    EXPECT_FALSE(p.applied());
    EXPECT_FALSE(store.deleted[0]);
    p.apply(store, true);  // nothing to apply
    EXPECT_FALSE(p.applied());
}

TEST(EditedOriginals, KeepTheFirstStateAndCountActiveAndReverted)
{
    EditedOriginals log;
    TplotData7788 r;
    r.mag_tot1 = 100;
    log.keep(7, r);
    r.mag_tot1 = 200;
    log.keep(7, r);  // already kept: the first state stays
    ASSERT_NE(log.active(7), nullptr);
    EXPECT_EQ(log.active(7)->mag_tot1, 100);
    log.revert(7);
    EXPECT_EQ(log.active(7), nullptr);
    EXPECT_EQ(log.active_count(), 0);
    EXPECT_EQ(log.reverted_count(), 1);
    log.keep(7, r);
    EXPECT_EQ(log.active(7)->mag_tot1, 100);
    EXPECT_EQ(log.active_numbers(), std::vector<std::int32_t>{7});
}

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

}  // namespace marvik::editing
