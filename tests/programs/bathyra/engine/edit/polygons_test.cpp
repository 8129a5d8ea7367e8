/*
 * Drives polygon entry, drawing, undo, delete mode and saving through the same calls the map
 * window makes, with clicks given both as pixels and as micro-degrees. Entry moves from armed to
 * drawing at the first vertex, to closing at the double-click, and back to armed at the press that
 * follows it, so tests that enter several polygons must supply that extra press. All of it works
 * on one state object, whose polygon count turns negative while delete mode is on. The helpers
 * build triangles and work out how many words the polygons take in the flat store, which is what
 * the limit tests measure.
 */
#include "support/recording_canvas.h"
#include "mapwindow/core/view/canvas.h"
#include "list_fixture.h"
#include "programs/bathyra/engine/edit/polygons.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "view_fixture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace marvik::bathyra {

namespace {

// A new state stands at noFile, where polygon mode cannot start; setting idle stands in for an
// opened data file. The format matters only to the tests of delete mode.
BathyraState open_state(TdataFormat f = dfB93)
{
    BathyraState s;
    s.data.format = f;
    s.polygons.set_entry(PolygonEntry::idle);
    return s;
}

// Enters the vertices (micro-degrees) as clicks at their pixels in view_40_70.
void enter(BathyraState& s, const std::vector<TlatlonPoint>& pts, Canvas* screen = nullptr)
{
    // This view spans one degree over 100 pixels, so 0.01 degree is one pixel: 40.1 N, 69.9 W lies
    // at x 10, y 90.
    const MapState m = view_40_70();
    for (const TlatlonPoint& p : pts)
        polygon_vertex(s, m.lon_to_x(p.lon), m.lat_to_y(p.lat), p.lat, p.lon, false, screen);
}

// A closed triangle with its corner at (lat, lon), sides of `d` micro-degrees.
void triangle(BathyraState& s, std::int32_t lat, std::int32_t lon, std::int32_t d = 100000)
{
    // Harmless when the mode is already on and armed, so triangles can be entered one after
    // another.
    polygon_mode_on(s);
    enter(s, {{lat, lon}, {lat + d, lon}, {lat, lon + d}});
    ASSERT_TRUE(polygon_double_click(s, nullptr));
    // Without this press the entry would stay at closing and the next real click would be used up
    // as the restart instead of becoming a vertex. Its position is not stored.
    polygon_vertex(s, 0, 0, lat, lon, false, nullptr);  // the double-click's own press
}

std::vector<TlatlonPoint> tri(std::int32_t lat, std::int32_t lon, std::int32_t d = 100000)
{
    return {{lat, lon}, {lat + d, lon}, {lat, lon + d}};
}

// The vertices of the polygon being drawn.
const std::vector<TlatlonPoint>& draft(const BathyraState& s) { return s.polygons.open().polyLatLonPointRay; }

// The words the polygons take of the plotter's flat store: one before the
// polygons, one per polygon for its vertex count and two per vertex.
std::int32_t store_words(const BathyraState& s)
{
    // The draft's own count word is left out, as it is added only when the polygon is closed. One
    // stored triangle gives 1 + (1 + 2 * 3) = 8, and a draft of two vertices on top of it gives
    // 12.
    std::int32_t words = 1 + 2 * static_cast<std::int32_t>(draft(s).size());
    for (const auto& poly : stored_polygons(s)) words += 1 + 2 * static_cast<std::int32_t>(poly.size());
    return words;
}

}  // namespace

TEST(Polygons, VertexEntryTakesClicksUntilTheDoubleClickCloses)
{
    test::RecordingPrompts rp;
    BathyraState s = open_state();
    RecordingCanvas screen;
    // Until polygon mode is on, a click is handed back as not meant for the polygons, so the
    // caller can use it for something else.
    EXPECT_EQ(polygon_vertex(s, 5, 5, 40500000, -69500000, false, &screen), VertexResult::NotPolygonClick);
    ASSERT_TRUE(polygon_mode_on(s));
    EXPECT_EQ(s.polygons.entry(), PolygonEntry::armed);

    EXPECT_EQ(polygon_vertex(s, 50, 50, 40500000, -69500000, false, &screen), VertexResult::FirstVertex);
    EXPECT_EQ(s.polygons.entry(), PolygonEntry::drawing);
    EXPECT_EQ(draft(s), (std::vector<TlatlonPoint>{{40500000, -69500000}}));
    EXPECT_TRUE(stored_polygons(s).empty());
    ASSERT_EQ(screen.ops.size(), 1u);
    // The mark is a circle of radius 5 around the pixel clicked, unfilled and in inverting mode,
    // so drawing it again would remove it.
    EXPECT_EQ(screen.ops[0].describe(), "ellipse 45,45 55,55");
    EXPECT_EQ(screen.ops[0].pen.mode, PenMode::Invert);
    EXPECT_EQ(screen.ops[0].brush.style, BrushStyle::Clear);

    // Closer than 0.002 nautical miles (1/30000 degree of latitude) is a
    // plain click; the distance is measured from the last vertex taken.
    struct Step {
        std::int32_t north;  // micro-degrees north of the last vertex
        VertexResult result;
    } steps[] = {{25, VertexResult::TooClose}, {33, VertexResult::TooClose}, {34, VertexResult::Added}};
    std::int32_t lat = 40500000;
    for (const Step& st : steps) {
        rp.messages.clear();
        // The first two steps are refused and leave the reference at 40500000, so 34 is measured
        // from the first vertex. The threshold is 0.002 / 60 degree, about 33.3 micro-degrees, and
        // falls between the last two steps.
        EXPECT_EQ(polygon_vertex(s, 50, 49, lat + st.north, -69500000, false, nullptr), st.result) << st.north;
        EXPECT_EQ(rp.said("TOO CLOSE! Point Discarded!"), st.result == VertexResult::TooClose) << st.north;
        if (st.result == VertexResult::Added) lat += st.north;
    }
    EXPECT_EQ(draft(s), (std::vector<TlatlonPoint>{{40500000, -69500000}, {40500034, -69500000}}));

    // Two vertices do not make a polygon.
    EXPECT_FALSE(polygon_double_click(s, nullptr));
    EXPECT_EQ(s.polygons.entry(), PolygonEntry::drawing);
    EXPECT_EQ(polygon_count(s), 0);

    EXPECT_EQ(polygon_vertex(s, 60, 50, 40500000, -69400000, false, nullptr), VertexResult::Added);
    screen.ops.clear();
    EXPECT_TRUE(polygon_double_click(s, &screen));
    ASSERT_EQ(screen.ops.size(), 1u);
    // Runs from the last vertex, at pixel 60,50, back to the first; the other edges were drawn as
    // their vertices came in.
    EXPECT_EQ(screen.ops[0].describe(), "line 60,50 50,50");  // the closing edge
    EXPECT_EQ(polygon_count(s), 1);
    EXPECT_EQ(s.polygons.entry(), PolygonEntry::closing);
    EXPECT_TRUE(draft(s).empty());
    // The closed polygon moves from the draft into the store: one leading word, one count and six
    // coordinates.
    EXPECT_EQ(store_words(s), 8);
    EXPECT_EQ(stored_polygons(s), (std::vector<std::vector<TlatlonPoint>>{
                                      {{40500000, -69500000}, {40500034, -69500000}, {40500000, -69400000}}}));

    // The double-click's own press only readies the next polygon.
    EXPECT_EQ(polygon_vertex(s, 60, 50, 40500000, -69400000, false, nullptr), VertexResult::Restarted);
    EXPECT_EQ(s.polygons.entry(), PolygonEntry::armed);
    EXPECT_EQ(store_words(s), 8);
}

TEST(Polygons, SpacingIsMeasuredAcrossTheDateLineInA360View)
{
    test::RecordingPrompts rp;
    BathyraState s = open_state();
    polygon_mode_on(s);
    // The raw longitudes differ by almost 360 degrees. Only a distance taken across the date line
    // finds the 20 micro-degrees, which is below the 33 needed, while the later point is 10010
    // away and passes.
    polygon_vertex(s, 0, 0, 10000000, 179999990, true, nullptr);
    // 20 micro-degrees east of the first vertex, across 180 degrees.
    EXPECT_EQ(polygon_vertex(s, 0, 0, 10000000, -179999990, true, nullptr), VertexResult::TooClose);
    EXPECT_EQ(polygon_vertex(s, 0, 0, 10000000, -179990000, true, nullptr), VertexResult::Added);
}

TEST(Polygons, RubberBandErasesItselfAndLeavesTheEdgesEntered)
{
    BathyraState s = open_state();
    polygon_mode_on(s);
    ImageCanvas screen(100, 100);
    polygon_vertex(s, 20, 20, 40800000, -69800000, false, &screen);
    // With an inverting pen a line drawn twice restores the picture, so each move has to draw the
    // old band again before the new one. The last position equals the next click, so band and
    // entered edge are the same line here, and one drawing too many would wipe the edge out.
    for (auto [x, y] : {std::pair{30, 70}, {80, 40}, {60, 60}}) EXPECT_TRUE(polygon_rubber_band(s, x, y, screen));
    polygon_vertex(s, 60, 60, 40400000, -69400000, false, &screen);
    polygon_rubber_band(s, 90, 20, screen);

    // What must be left: both circles, the edge entered and the live band.
    ImageCanvas expected(100, 100);
    expected.pen.mode = PenMode::Invert;
    expected.brush.style = BrushStyle::Clear;
    expected.ellipse(15, 15, 25, 25);
    expected.move_to(20, 20);
    expected.line_to(60, 60);
    expected.ellipse(55, 55, 65, 65);
    expected.move_to(60, 60);
    expected.line_to(90, 20);
    // Comparing whole images catches pixels left over from the two earlier bands, which a list of
    // drawing calls would not show directly.
    EXPECT_TRUE(screen.image() == expected.image());

    // Not drawing: the band is not touched.
    polygon_vertex(s, 90, 20, 40800000, -69100000, false, nullptr);
    polygon_double_click(s, nullptr);
    EXPECT_FALSE(polygon_rubber_band(s, 10, 10, screen));
}

TEST(Polygons, UndoDropsTheDraftOrTheLastPolygonAndDeleteModeLastsWhilePolygonsRemain)
{
    test::RecordingPrompts rp;
    BathyraState s = open_state();
    // The triangles start at 40.1, 40.3 and 40.5 degrees north and are 0.1 degree high, so they do
    // not overlap.
    for (int i = 0; i < 3; ++i) triangle(s, 40100000 + i * 200000, -69900000);
    ASSERT_EQ(polygon_count(s), 3);
    ASSERT_TRUE(delete_in_polygons(s));
    // The sign carries delete mode and the size the number of polygons, so code that wants only
    // the number must take the absolute value.
    EXPECT_EQ(polygon_count(s), -3);

    // Undo while drawing drops only the polygon being drawn.
    enter(s, {{40900000, -69900000}, {40950000, -69900000}});
    undo_last_polygon(s);
    EXPECT_EQ(s.polygons.entry(), PolygonEntry::armed);
    EXPECT_EQ(polygon_count(s), -3);
    // Three triangles of seven words and the leading word make 22; the two draft vertices have
    // left nothing behind.
    EXPECT_EQ(store_words(s), 3 * 7 + 1);

    // With no draft left, the same command now takes the last stored polygon.
    undo_last_polygon(s);
    EXPECT_EQ(polygon_count(s), -2);  // still in delete mode
    EXPECT_EQ(store_words(s), 2 * 7 + 1);
    EXPECT_TRUE(polygon_menu(s).undeleteItem);
    undo_last_polygon(s);
    undo_last_polygon(s);
    // Zero has no sign, so delete mode cannot outlast the last polygon, and the menu must stop
    // offering undelete.
    EXPECT_EQ(polygon_count(s), 0);  // the last one ends delete mode
    EXPECT_FALSE(polygon_menu(s).undeleteItem);
    EXPECT_EQ(store_words(s), 1);

    // A polygon entered after the undos lands where the store now ends.
    triangle(s, 40300000, -69300000);
    EXPECT_EQ(stored_polygons(s), (std::vector<std::vector<TlatlonPoint>>{tri(40300000, -69300000)}));
}

TEST(Polygons, MenuFollowsThePolygons)
{
    test::RecordingPrompts rp;
    // Save depends on stored polygons or on live edits, undo also on a draft, and clear on stored
    // polygons alone. Delete and undelete exclude each other, and neither is offered without a
    // stored polygon.
    struct Case {
        const char* what;
        int polygons;
        bool deleteMode;
        bool drawing;
        std::int32_t edits;
        PolygonMenu menu;  // delete, undelete, save, undo, clear
    } cases[] = {
        {"none", 0, false, false, 0, {false, false, false, false, false}},
        {"none, edits waiting", 0, false, false, 2, {false, false, true, false, false}},
        {"drawing the first", 0, false, true, 0, {false, false, false, true, false}},
        {"two", 2, false, false, 0, {true, false, true, true, true}},
        {"two in delete mode", 2, true, false, 0, {false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        BathyraState s = open_state();
        polygon_mode_on(s);
        for (int i = 0; i < c.polygons; ++i) triangle(s, 40100000 + i * 200000, -69900000);
        if (c.deleteMode) {
            ASSERT_TRUE(delete_in_polygons(s)) << c.what;
        }
        // Comes after the stored polygons, as the triangle helper expects no draft to be open when
        // it starts.
        if (c.drawing) enter(s, {{40900000, -69900000}});
        test_lists::fill_to(s.editLog, c.edits);
        const PolygonMenu m = polygon_menu(s);
        EXPECT_EQ(m.deleteItem, c.menu.deleteItem) << c.what;
        EXPECT_EQ(m.undeleteItem, c.menu.undeleteItem) << c.what;
        EXPECT_EQ(m.saveItem, c.menu.saveItem) << c.what;
        EXPECT_EQ(m.undoButton, c.menu.undoButton) << c.what;
        EXPECT_EQ(m.clearButton, c.menu.clearButton) << c.what;
    }
    BathyraState s = open_state();
    test_lists::fill_to(s.editLog, 1);
    // The entry stays in the log marked as undone, so the menu has to go by live entries and not
    // by the length of the log.
    s.editLog.undo_last();
    EXPECT_FALSE(polygon_menu(s).saveItem);  // the one edit was undone
}

TEST(Polygons, ModeOffIsRefusedWhileDrawingAndClearAllEndsEverything)
{
    test::RecordingPrompts rp;
    BathyraState s = open_state();
    triangle(s, 40100000, -69900000);
    // The triangle left the entry armed, so this click opens a second polygon, which blocks
    // leaving the mode.
    enter(s, {{40500000, -69500000}});
    EXPECT_FALSE(polygon_mode_off(s));
    EXPECT_TRUE(rp.said("Please complete current Polygon (or Undo it)!"));
    EXPECT_EQ(s.polygons.entry(), PolygonEntry::drawing);

    // Unlike undo, this removes the draft and the stored triangle in one go and also ends polygon
    // mode, so switching the mode off afterwards has nothing to object to.
    clear_all_polygons(s);
    EXPECT_EQ(polygon_count(s), 0);
    EXPECT_EQ(s.polygons.entry(), PolygonEntry::idle);
    EXPECT_EQ(store_words(s), 1);
    EXPECT_TRUE(polygon_mode_off(s));

    // Without a data file the mode cannot start.
    BathyraState none;
    EXPECT_FALSE(polygon_mode_on(none));
    EXPECT_EQ(none.polygons.entry(), PolygonEntry::noFile);
}

TEST(Polygons, VertexEntryStopsAtThePolygonLimitAndAtTheEndOfTheStore)
{
    test::RecordingPrompts rp;
    BathyraState s = open_state();
    // Vertices 0.001 degree apart along a line of latitude.
    auto fill = [&](int n, std::int32_t lat) {
        std::vector<TlatlonPoint> pts;
        // At this latitude 1000 micro-degrees of longitude is still some 760 micro-degrees of
        // distance, far above the spacing limit, so none of these vertices is refused as too
        // close.
        for (int i = 0; i < n; ++i) pts.push_back({lat, -69900000 + i * 1000});
        enter(s, pts);
    };
    polygon_mode_on(s);
    fill(maxPolygonVertices, 40100000);
    EXPECT_EQ(draft(s).size(), std::size_t(maxPolygonVertices));
    rp.messages.clear();
    // The point is far from the last one, so only the vertex limit can refuse it. The full draft
    // stays as it is and can still be closed.
    EXPECT_EQ(polygon_vertex(s, 0, 0, 40200000, -69000000, false, nullptr), VertexResult::Refused);
    EXPECT_TRUE(rp.said("TOO MANY POINTS! Point Discarded!"));
    EXPECT_EQ(draft(s).size(), std::size_t(maxPolygonVertices));
    ASSERT_TRUE(polygon_double_click(s, nullptr));

    // Three more of 111 vertices (223 elements each) end at element 893;
    // the 217 left take one polygon of 108 vertices.
    for (int p = 1; p < 4; ++p) {
        // Uses up the press of the double-click before it; the zero coordinates never become a
        // vertex.
        polygon_vertex(s, 0, 0, 0, 0, false, nullptr);
        fill(maxPolygonVertices, 40100000 + p * 100000);
        ASSERT_TRUE(polygon_double_click(s, nullptr));
    }
    polygon_vertex(s, 0, 0, 0, 0, false, nullptr);
    fill(108, 40600000);
    EXPECT_EQ(draft(s).size(), 108u);
    // 1 + 892 + 216 = 1109. The last word is kept for the count that closing this polygon writes,
    // so another vertex, which needs two words, must be refused.
    EXPECT_EQ(store_words(s), 1 + 4 * 223 + 2 * 108);
    rp.messages.clear();
    EXPECT_EQ(polygon_vertex(s, 0, 0, 40700000, -69000000, false, nullptr), VertexResult::Refused);
    EXPECT_TRUE(rp.said("NO ROOM FOR MORE POLYGON POINTS! Point Discarded!"));
    ASSERT_TRUE(polygon_double_click(s, nullptr));
    // Closing adds the count word and fills the store to exactly its last element, 1110.
    EXPECT_EQ(store_words(s), polyStoreLast);
    const auto polys = stored_polygons(s);
    ASSERT_EQ(polys.size(), 5u);
    EXPECT_EQ(polys[4].size(), 108u);
    EXPECT_EQ(polys[4].back(), (TlatlonPoint{40600000, -69900000 + 107 * 1000}));

    // No room for three more vertices: a new polygon is not started.
    polygon_vertex(s, 0, 0, 0, 0, false, nullptr);
    rp.messages.clear();
    EXPECT_EQ(polygon_vertex(s, 0, 0, 40800000, -69000000, false, nullptr), VertexResult::Refused);
    EXPECT_TRUE(rp.said("NO ROOM FOR ANOTHER POLYGON! Point Discarded!"));
    // A refused first vertex must leave the entry armed and not drawing, or the user would be held
    // in a draft that has no vertices.
    EXPECT_EQ(s.polygons.entry(), PolygonEntry::armed);
    EXPECT_TRUE(draft(s).empty());
    EXPECT_EQ(store_words(s), polyStoreLast);
}

TEST(Polygons, ARedrawWhileDrawingDropsTheDraftAndEntryStartsAfresh)
{
    test::RecordingPrompts rp;
    BathyraState s = open_state();
    triangle(s, 40100000, -69900000);
    enter(s, {{40500000, -69500000}, {40600000, -69500000}});  // not closed
    RecordingCanvas picture;
    // The return value tells the caller that a draft was lost in the redraw. The second call finds
    // none and returns false, while the stored triangle is kept both times.
    EXPECT_TRUE(draw_polygons(s, view_40_70(), picture));
    EXPECT_EQ(s.polygons.entry(), PolygonEntry::armed);
    EXPECT_TRUE(draft(s).empty());
    EXPECT_EQ(store_words(s), 8);
    EXPECT_FALSE(draw_polygons(s, view_40_70(), picture));  // nothing more to drop

    // The next polygon is stored whole after the first.
    enter(s, tri(40300000, -69300000));
    ASSERT_TRUE(polygon_double_click(s, nullptr));
    EXPECT_EQ(stored_polygons(s),
              (std::vector<std::vector<TlatlonPoint>>{tri(40100000, -69900000), tri(40300000, -69300000)}));

    // Another command ending polygon mode while drawing drops the draft too.
    polygon_vertex(s, 0, 0, 0, 0, false, nullptr);
    enter(s, {{40700000, -69700000}});
    s.polygons.leave_entry();
    EXPECT_EQ(s.polygons.entry(), PolygonEntry::idle);
    // Needed here because leaving the entry set it to idle, unlike the redraw, which left it
    // armed.
    polygon_mode_on(s);
    enter(s, tri(40500000, -69500000));
    ASSERT_TRUE(polygon_double_click(s, nullptr));
    EXPECT_EQ(stored_polygons(s).back(), tri(40500000, -69500000));
}

TEST(Polygons, DrawnGreenOrRedWithDeletePointers)
{
    test::RecordingPrompts rp;
    BathyraState s = open_state();
    triangle(s, 40100000, -69900000);  // pixels (10,90) (10,80) (20,90)
    const MapState m = view_40_70();
    // Both passes use the same polygon: the first in normal state, the second after delete mode
    // was switched on.
    for (bool deleting : {false, true}) {
        if (deleting) delete_in_polygons(s);
        RecordingCanvas c;
        draw_polygons(s, m, c);
        std::vector<std::string> edges, pointers;
        for (const CanvasOp& op : c.ops) {
            ASSERT_EQ(op.kind, CanvasOp::Line);
            // The colour tells the two kinds of line apart, as the pointers are black and the
            // edges are green or red.
            if (op.pen.colour == clBlack) pointers.push_back(op.describe());
            else {
                edges.push_back(op.describe());
                EXPECT_EQ(op.pen.width, 2);
                EXPECT_EQ(op.pen.mode, PenMode::Copy);
                EXPECT_EQ(op.pen.colour, deleting ? clRed : rgb_colour(0, 128, 0));
            }
        }
        EXPECT_EQ(edges, (std::vector<std::string>{"line 10,90 10,80", "line 10,80 20,90", "line 20,90 10,90"}));
        EXPECT_EQ(pointers.size(), deleting ? 6u : 0u);  // an X (two strokes) at each vertex
        if (deleting) {
            // The stroke reaches 4 pixels to each side of the vertex at 10,90.
            EXPECT_EQ(pointers.front(), "line 6,86 14,94");
        }
    }
}

TEST(Polygons, DeleteModeRefusedForDataItCannotDelete)
{
    // Formats that cannot be edited at all and grids, which only lack mass deletion, are refused
    // with different messages.
    struct Case {
        TdataFormat format;
        const char* message;  // empty: taken
    } cases[] = {
        {dfA93, ""},
        {dfXYA, ""},
        {dfSHPT_POINTZ, "Sorry, Cannot Edit/Add/Delete Shape File Format at this time!"},
        {dfOTHER, "Sorry, Cannot Edit/Add/Delete \"Other\" File Format at this time!"},
        {dfASCIIGRID, "Sorry, Cannot Mass-delete Polygon-points for Grids format or \"Other\" format at this time!"},
    };
    for (const Case& c : cases) {
        test::RecordingPrompts rp;
        BathyraState s = open_state(c.format);
        triangle(s, 40100000, -69900000);
        const bool taken = *c.message == '\0';
        EXPECT_EQ(delete_in_polygons(s), taken) << c.format;
        EXPECT_EQ(polygon_count(s), taken ? -1 : 1) << c.format;
        if (!taken) {
            EXPECT_EQ(rp.last_text(), c.message);
        }
        // Undelete reports whether there was a delete mode to end, so it fails where delete mode
        // was refused. The count is 1 in either case.
        EXPECT_EQ(undelete_polygons(s), taken);
        EXPECT_EQ(polygon_count(s), 1);
    }
    // Nothing to switch without polygons.
    BathyraState s = open_state();
    EXPECT_FALSE(delete_in_polygons(s));
}

TEST(Polygons, UngenerateFileOfTwoTriangles)
{
    test::RecordingPrompts rp;
    test::TempDir dir;
    BathyraState s = open_state();
    polygon_mode_on(s);
    enter(s, {{41500000, -70123456}, {41600000, -70123456}, {41500000, -70000000}});
    polygon_double_click(s, nullptr);
    // Takes the entry out of closing before the next triangle.
    polygon_vertex(s, 0, 0, 0, 0, false, nullptr);
    triangle(s, -5000000, 179900000);
    const std::string path = dir.file("p.gen");
    ASSERT_TRUE(save_polygons_as_file(s, path));
    // Longitude comes before latitude, with six decimals. The first vertex is repeated to close
    // the ring, each polygon ends with END, and one more END closes the file. The second triangle
    // lies south of the equator and touches 180 degrees, which must be written as 180 and not as
    // -180.
    const std::string expected = "1\r\n"
                                 " -70.123456, 41.500000\r\n"
                                 " -70.123456, 41.600000\r\n"
                                 " -70.000000, 41.500000\r\n"
                                 " -70.123456, 41.500000\r\n"
                                 "END\r\n"
                                 "2\r\n"
                                 " 179.900000, -5.000000\r\n"
                                 " 179.900000, -4.900000\r\n"
                                 " 180.000000, -5.000000\r\n"
                                 " 179.900000, -5.000000\r\n"
                                 "END\r\n"
                                 "END\r\n";
    EXPECT_EQ(dir.read("p.gen"), expected);
    // Delete mode does not change what is saved.
    delete_in_polygons(s);
    // Writes over the file of the first save. The numbering must still be 1 and 2 although the
    // polygon count is now -2.
    ASSERT_TRUE(save_polygons_as_file(s, path));
    EXPECT_EQ(dir.read("p.gen"), expected);
    // One entry in the folder after two saves shows that no temporary file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Polygons, UngenerateFileIsWrittenAsideAndMovedIntoPlace)
{
    test::RecordingPrompts rp;
    test::TempDir dir;
    BathyraState s = open_state();
    triangle(s, 40100000, -69900000);
    // A folder in the way: the move fails, the folder and its file stay,
    // and no temporary file is left behind.
    std::filesystem::create_directory(dir.path() / "in.gen");
    dir.write("in.gen/keep.txt", "kept");
    EXPECT_FALSE(save_polygons_as_file(s, dir.file("in.gen")));
    // The message starts with the name of the function, followed by the reason of the failure,
    // whose wording is not checked.
    EXPECT_EQ(rp.messages.back().text.rfind("save_polygons_as_file ", 0), 0u) << rp.last_text();
    EXPECT_EQ(rp.beeps, 1);
    EXPECT_EQ(dir.read("in.gen/keep.txt"), "kept");
    // Only the folder itself is counted, as the iterator does not go down into it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    // A folder that does not exist.
    EXPECT_FALSE(save_polygons_as_file(s, dir.file("none/p.gen")));
    EXPECT_NE(rp.last_text().find("save_polygons_as_file "), std::string::npos);
}

TEST(Polygons, SaveCommandAsksForTheNameAndAddsTheExtension)
{
    test::RecordingPrompts rp;
    test::TempDir dir;
    BathyraState s = open_state();
    s.data.fileName = dir.file("d.b93");
    triangle(s, 40100000, -69900000);

    // A name without an extension gets .gen, and the command returns the name really used. The
    // later area.txt keeps the extension the user typed.
    rp.fileAnswers = {dir.file("area")};
    EXPECT_EQ(save_polygons_command(s), dir.file("area.gen"));
    ASSERT_EQ(rp.fileRequests.size(), 1u);
    EXPECT_EQ(rp.fileRequests[0].caption, "Save Polygon(s) File As:");
    EXPECT_EQ(rp.fileRequests[0].filter, "ARC Ungenerate File (*.gen)");
    EXPECT_EQ(rp.last_text(), "Polygon(s) saved as " + dir.file("area.gen"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("area.gen")));

    rp.fileAnswers = {dir.file("area.txt")};
    EXPECT_EQ(save_polygons_command(s), dir.file("area.txt"));

    // Cancelled: nothing written, nothing said.
    rp.messages.clear();
    // The prepared file answers are used up, which acts as a cancelled dialog; the caller sees
    // this as an empty name.
    EXPECT_EQ(save_polygons_command(s), "");
    EXPECT_TRUE(rp.messages.empty());
}

}  // namespace marvik::bathyra
