// The capacities of the edit log, the markers and the polygon store, at
// exactly their limits: through the lists themselves and through the
// commands and the reader that fill them.
#include "programs/bathyra/engine/read/data_read.h"
#include "programs/bathyra/engine/edit/marker_commands.h"
#include "programs/bathyra/engine/edit/polygons.h"
#include "programs/bathyra/engine/edit/record_edit.h"
#include "programs/bathyra/engine/record_lists.h"
#include "read_fixtures.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik::bathyra {

namespace {

TplottedRecord rec(std::int32_t numread)
{
    TplottedRecord r;
    r.numread = numread;
    r.lat = 40000000 + numread;
    r.lon = -70000000;
    r.depth = -1000;
    r.type_ccode = 711;
    return r;
}

}  // namespace

TEST(RecordLists, FullAtExactlyTheCapacity)
{
    struct Case {
        std::int32_t capacity, filled;
        bool full, roomForOne, roomForEdit;
    } cases[] = {
        {5, 0, false, true, true},  {5, 2, false, true, true},  {5, 3, false, true, false},
        {5, 4, false, true, false}, {5, 5, true, false, false}, {1, 1, true, false, false},
    };
    for (const Case& c : cases) {
        EditLog log(c.capacity);
        for (std::int32_t i = 1; i <= c.filled; ++i) ASSERT_TRUE(log.add(rec(i))) << c.capacity << "/" << i;
        EXPECT_EQ(log.count(), c.filled);
        EXPECT_EQ(log.full(), c.full) << c.capacity << "/" << c.filled;
        EXPECT_EQ(log.has_room(1), c.roomForOne) << c.capacity << "/" << c.filled;
        EXPECT_EQ(log.has_room_for_edit(), c.roomForEdit) << c.capacity << "/" << c.filled;
        // A full list refuses and keeps what it holds.
        EXPECT_EQ(log.add(rec(99)), !c.full);
        EXPECT_EQ(log.count(), c.full ? c.filled : c.filled + 1);
        if (!c.full) {
            EXPECT_EQ(log.entries().back().numread, 99);
        }
    }
}

TEST(RecordLists, UndoCancelsEveryEntryOfTheRecord)
{
    EditLog log(10);
    for (std::int32_t n : {3, 4, 3, 3}) log.add(rec(n));
    EXPECT_EQ(log.undo(3), 3);
    EXPECT_EQ(log.undo(7), 0);
    EXPECT_EQ(log.count(), 4);  // entries are cancelled, never removed
    EXPECT_EQ(log.undone(), 3);
    EXPECT_EQ(log.live(), 1);
    // An entry taken back keeps its record number and values.
    EXPECT_TRUE(log.taken_back(0));
    EXPECT_EQ(log[0].numread, 3);
    EXPECT_FALSE(log.taken_back(1));
    EXPECT_EQ(log[1].numread, 4);
    EXPECT_FALSE(log.in_force_for(3));
    EXPECT_TRUE(log.in_force_for(4));
}

TEST(RecordLists, MarkersShowOneLessThanTheCapacity)
{
    MarkerList m(4);
    EXPECT_EQ(m.limit(), 3);
    for (std::int32_t i = 1; i <= 3; ++i) EXPECT_TRUE(m.add_within_limit(rec(i)));
    EXPECT_FALSE(m.add_within_limit(rec(4)));
    EXPECT_EQ(m.count(), 3);
    EXPECT_FALSE(m.full());
    EXPECT_TRUE(m.add(rec(4)));  // marking by hand may fill it up
    EXPECT_TRUE(m.full());
    EXPECT_FALSE(m.add(rec(5)));
}

TEST(RecordLists, DeleteFillsTheEditLogToExactlyItsCapacity)
{
    BathyraState s;
    s.data.format = dfA93;
    s.editLog.capacity = 3;
    s.plotted.set_capacity(10);
    s.size_arrays();
    s.plotted.start_pass();
    for (std::int32_t i = 1; i <= 4; ++i) *s.plotted.next() = rec(i);
    test::RecordingPrompts prompts;
    for (std::int32_t i = 1; i <= 3; ++i) ASSERT_TRUE(delete_record(s, i)) << prompts.last_text();
    EXPECT_EQ(s.editLog.count(), 3);
    EXPECT_FALSE(delete_record(s, 4));
    EXPECT_EQ(prompts.last_text(),
              "STOP! Maximum number of Edits reached!\r\nSave Changes to File First\r\nRecord Not Deleted!");
    EXPECT_EQ(s.editLog.count(), 3);
}

TEST(RecordLists, MarkingFillsTheMarkersToTheCapacityAndThenTheyAreTooMany)
{
    BathyraState s;
    s.data.format = dfA93;
    s.markers.capacity = 3;
    s.size_arrays();
    test::RecordingPrompts prompts;
    for (std::int32_t i = 1; i <= 3; ++i) mark_labeled_point(s, rec(i), nullptr);
    EXPECT_EQ(s.markers.count(), 3);
    EXPECT_TRUE(prompts.messages.empty());
    mark_labeled_point(s, rec(4), nullptr);
    EXPECT_EQ(prompts.last_text(), "Stop! Data File contains Maximum Number of Markers (2)");
    EXPECT_EQ(s.markers.count(), 3);
    show_markers(s);
    EXPECT_EQ(prompts.last_text(), "Stop! Too many markers for this data file.\r\nPlease Clear All Markers!");
}

TEST(RecordLists, TheReaderFillsTheLogToItsCapacityAndTheMarkersToTheirLimit)
{
    test::TempDir dir;
    FakeDialogs d;
    struct Case {
        int failures;
        std::int32_t logged, marked;
        bool stopBox;
        const char* note;
    } cases[] = {
        {3, 3, 3, false, "Records  are MARKERED!"},
        // The markers' limit cuts the list: the report says how many show.
        {4, 4, 3, false, "Records  (Only 3 Markers Shown)"},
        {5, 4, 3, true, "ONLY THE FIRST 4 ERROR EDITS WILL BE APPLIED!"},
    };
    for (const Case& c : cases) {
        std::string text;
        for (int i = 0; i < 6; ++i) text += a93("S", 1000 * i, 1000 * i, 500, i < c.failures ? 1711 : 711);
        BathyraState s = state_for(dir.write("c" + std::to_string(c.failures) + ".a93", text), dfA93);
        s.editLog.capacity = 4;
        s.markers.capacity = 4;
        s.qcInForce.qcEnabled = s.qcInForce.qcCartoCode = true;
        test::RecordingPrompts prompts;
        prompts.answers.push_back(MsgAnswer::OK);
        ASSERT_TRUE(read_data_file(s, d, {})) << c.failures;
        EXPECT_EQ(s.editLog.count(), c.logged) << c.failures;
        EXPECT_EQ(s.markers.count(), c.marked) << c.failures;
        EXPECT_TRUE(prompts.said(c.note)) << c.failures << ": " << prompts.last_text();
        EXPECT_EQ(prompts.said("Exceeds Maximum"), c.stopBox) << c.failures;
    }
}

TEST(RecordLists, PolygonStoreRoomAtItsLimits)
{
    // The sounding plotter's polygons: as in one flat array of words, one
    // before the polygons, then per polygon its vertex count and two words
    // per vertex.
    editing::SelectionPolygons p(editing::PolygonEffect::atSave, editing::flatStorePolygons);
    using Room = editing::SelectionPolygons::Room;
    EXPECT_EQ(p.room_for_vertex(true), Room::Enough);
    for (std::int32_t v = 0; v < maxPolygonVertices; ++v) {
        ASSERT_EQ(p.room_for_vertex(v == 0), Room::Enough) << v;
        if (v == 0) p.start({v, v});
        else
            p.add_vertex({v, v});
    }
    EXPECT_EQ(p.open_vertices(), std::size_t(maxPolygonVertices));
    EXPECT_EQ(p.room_for_vertex(false), Room::TooManyPoints);
    p.close(false);
    EXPECT_EQ(p.count(), 1u);
    // Fill the rest of the store with triangles until a new one has no room.
    int triangles = 0;
    while (p.room_for_vertex(true) == Room::Enough) {
        p.start({0, 0});
        for (int v = 1; v < 3; ++v) p.add_vertex({v, v});
        p.close(false);
        ++triangles;
    }
    // A triangle takes 7 words; the last one ends at most at the store's end.
    const std::int32_t used = 1 + (1 + 2 * maxPolygonVertices) + 7 * triangles;
    EXPECT_LE(used, polyStoreLast);
    EXPECT_GT(used + 7, polyStoreLast);
    EXPECT_EQ(p.count(), static_cast<std::size_t>(1 + triangles));
    EXPECT_EQ(p.closed().size(), static_cast<std::size_t>(1 + triangles));
    p.undo();
    EXPECT_EQ(p.count(), static_cast<std::size_t>(triangles));
    EXPECT_EQ(p.room_for_vertex(true), Room::Enough);
}

}  // namespace marvik::bathyra
