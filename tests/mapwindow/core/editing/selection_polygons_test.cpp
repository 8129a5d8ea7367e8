// The selection polygons through their operations, over a store of points
// that records which records are deleted.
#include "mapwindow/core/editing/selection_polygons.h"

#include "mapwindow/core/editing/profile_picking.h"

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

// The entry is the program's: starting a polygon sets it drawing and
// forgetting them all sets it idle; closing, applying and undoing leave it.
TEST(SelectionPolygons, LeaveTheEntryToTheProgram)
{
    PointStore store({{1000000, 1000000}});
    SelectionPolygons p;
    p.start({0, 0});
    EXPECT_EQ(p.entry(), PolygonEntry::drawing);
    p.add_vertex({2000000, 0});
    p.add_vertex({2000000, 2000000});
    p.set_entry(PolygonEntry::closing);
    p.close({0, 2000000}, false, store);
    EXPECT_EQ(p.entry(), PolygonEntry::closing);
    p.set_entry(PolygonEntry::armed);
    p.apply(store, true);
    p.apply(store, false);
    p.undo(store);
    EXPECT_EQ(p.entry(), PolygonEntry::armed);
    p.clear(store);
    EXPECT_EQ(p.entry(), PolygonEntry::armed);
    p.start({0, 0});
    p.forget();
    EXPECT_EQ(p.entry(), PolygonEntry::drawing);
}

namespace {

// A view tool waiting for one click, as the zoom box does.
class ViewClick final : public MapTool {
public:
    bool press(int, int, MouseButton) override { return true; }
    bool waits_for_view_click() const override { return true; }
};

}  // namespace

// While it takes clicks the entry is the map's one tool: arming it gives up
// a profile being picked and the profile gives it up; a view click armed
// meanwhile leaves it beneath; a copy holds the stage as a value, put back
// into the map's slot when assigned.
TEST(SelectionPolygons, TheEntryTakingClicksIsTheMapsTool)
{
    MapToolSlot tools;
    SelectionPolygons p;
    ProfilePicking profile;
    p.use_tools(&tools);
    profile.use_tools(&tools);
    profile.begin();
    p.set_entry(PolygonEntry::armed);
    EXPECT_FALSE(profile.picking());
    EXPECT_NE(tools.current_as<PolygonEntryTool>(), nullptr);
    profile.begin();
    EXPECT_EQ(p.entry(), PolygonEntry::idle);
    EXPECT_EQ(profile.mode(), ProfileMode::pickStart);

    p.set_entry(PolygonEntry::drawing);
    tools.arm_view_click(std::make_shared<ViewClick>(), true);
    EXPECT_EQ(p.entry(), PolygonEntry::drawing);
    tools.drop_view_click();
    EXPECT_NE(tools.current_as<PolygonEntryTool>(), nullptr);

    const SelectionPolygons kept = p;
    p.set_entry(PolygonEntry::noFile);
    EXPECT_EQ(tools.current(), nullptr);
    EXPECT_EQ(kept.entry(), PolygonEntry::drawing);
    p = kept;
    EXPECT_EQ(p.entry(), PolygonEntry::drawing);
    EXPECT_NE(tools.current_as<PolygonEntryTool>(), nullptr);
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

// Polygons that take effect at the save only change state: the records in
// memory stay as they are, and applied polygons stay applied while any
// remain.
TEST(SelectionPolygons, PendingUntilTheSaveTouchNoRecord)
{
    SelectionPolygons p(PolygonEffect::atSave);
    for (std::int32_t lat : {0, 4000000}) {
        p.start({lat, 0});
        p.add_vertex({lat + 2000000, 0});
        p.add_vertex({lat + 2000000, 2000000});
        p.add_vertex({lat, 2000000});
        p.close(false);
    }
    ASSERT_EQ(p.count(), 2u);
    EXPECT_EQ(p.closed()[1].polyNum, 2);
    EXPECT_EQ(p.closed()[1].polyLatLonPointRay.size(), 4u);
    p.apply(true);
    EXPECT_TRUE(p.applied());
    p.undo();
    EXPECT_TRUE(p.applied());
    p.apply(false);
    EXPECT_FALSE(p.applied());
    p.apply(true);
    p.undo();
    EXPECT_FALSE(p.applied());  // the last one gone
    EXPECT_TRUE(p.empty());
}

// The room of the plotter's flat store, counted in words as it lays them.
TEST(SelectionPolygons, LimitsRefuseVerticesPastTheirRoom)
{
    using Room = SelectionPolygons::Room;
    SelectionPolygons any;
    any.start({0, 0});
    for (std::int32_t v = 1; v < 500; ++v) any.add_vertex({v, v});
    EXPECT_EQ(any.room_for_vertex(false), Room::Enough);

    SelectionPolygons p(PolygonEffect::atSave, PolygonLimits{4, 16});
    EXPECT_EQ(p.room_for_vertex(true), Room::Enough);  // 1 + 7 <= 16
    p.start({0, 0});
    for (std::int32_t v = 1; v < 4; ++v) {
        ASSERT_EQ(p.room_for_vertex(false), Room::Enough) << v;
        p.add_vertex({v, v});
    }
    EXPECT_EQ(p.room_for_vertex(false), Room::TooManyPoints);
    p.close(false);                                       // words 1 + 9 = 10
    EXPECT_EQ(p.room_for_vertex(true), Room::NoPolygon);  // 10 + 7 > 16
    p.undo();
    EXPECT_EQ(p.room_for_vertex(true), Room::Enough);

    SelectionPolygons q(PolygonEffect::atSave, PolygonLimits{0, 16});
    q.start({0, 0});
    q.add_vertex({1, 1});
    q.close(false);                                    // a two-vertex polygon: 1 + 5 = 6 words
    EXPECT_EQ(q.room_for_vertex(true), Room::Enough);  // 6 + 7 <= 16
    q.start({0, 0});
    for (std::int32_t v = 1; v < 3; ++v) q.add_vertex({v, v});
    EXPECT_EQ(q.room_for_vertex(false), Room::Enough);  // 6 + 2 * 4 + 1 <= 16
    q.add_vertex({3, 3});
    EXPECT_EQ(q.room_for_vertex(false), Room::NoPoints);  // 6 + 2 * 5 + 1 > 16
}

}  // namespace marvik::editing
