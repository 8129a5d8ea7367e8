/*
 * Checks reading and drawing of shapefiles, first as coastlines and then as imported boundaries.
 * Small files are written to a temporary folder, opened, and drawn into a RecordingPainter, whose
 * text lines and polylines are compared with the expected coordinates. Boundaries take one more
 * step: import_bounds_file opens the file, build_bounds_groups gathers the polygons in view by
 * their table values, and the highlight calls draw those groups. Fixture points are longitude
 * first, as in a shapefile, while recorded lines and map points are latitude first, in millionths
 * of a degree.
 */
#include "mapwindow/core/coast/shape_layers.h"

#include "coast_fixtures.h"
#include "support/recording_prompts.h"
#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <shapefil.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <sstream>

namespace marvik::test {
namespace {

using Ring = std::vector<std::pair<double, double>>;

// write_shapefile takes the path without an extension, whereas opening needs the .shp name that is
// returned.
std::string make_shp(const TempDir& dir, const std::string& name, int type, const ShapeFixture& f)
{
    write_shapefile(dir.file(name), type, f);
    return dir.file(name + ".shp");
}

// Takes latitude before longitude, the reverse of a Ring, and builds the painter's text
// "lat,lon-lat,lon". Both directions are tried, so a caller need not know which way a ring was
// walked.
bool has_line(const RecordingPainter& p, std::int32_t lat1, std::int32_t lon1, std::int32_t lat2, std::int32_t lon2)
{
    const std::string a = std::to_string(lat1) + "," + std::to_string(lon1);
    const std::string b = std::to_string(lat2) + "," + std::to_string(lon2);
    return std::find(p.lines.begin(), p.lines.end(), a + "-" + b) != p.lines.end() ||
           std::find(p.lines.begin(), p.lines.end(), b + "-" + a) != p.lines.end();
}

TEST(ShapeLayers, EmptyAndMissingFiles)
{
    RecordingPrompts prompts;
    TempDir dir;
    const std::string empty = make_shp(dir, "empty", SHPT_POLYGON, ShapeFixture{});
    Shapefile f;
    // A file without shapes is refused quietly, while one that cannot be opened gives an error box
    // and a beep. The same object serves both calls, so the first refusal must leave it fit for
    // use.
    EXPECT_FALSE(open_shapefile(f, false, empty));
    EXPECT_FALSE(f.is_open());  // closed again, nothing left open
    EXPECT_FALSE(f.has_table());
    EXPECT_TRUE(prompts.messages.empty());

    EXPECT_FALSE(open_shapefile(f, false, dir.file("none.shp")));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(prompts.last_text(), "Shape File Open/Access Error: " + dir.file("none.shp") +
                                       "\nUnable to Open shape file: " + dir.file("none.shp"));
    EXPECT_EQ(prompts.beeps, 1);
}

TEST(ShapeLayers, TruncatedShapefileIsRefusedNotCrashed)
{
    RecordingPrompts prompts;
    TempDir dir;
    ShapeFixture fx;
    for (int i = 0; i < 20; ++i) fx.shapes.push_back({{{0.0 + i, 0.0}, {1.0 + i, 1.0}, {2.0 + i, 0.5}}});
    const std::string path = make_shp(dir, "cut", SHPT_ARC, fx);
    const std::string bytes = dir.read("cut.shp");
    // Replaces cut.shp alone. The companion files stay as written, so the index can still point to
    // shapes beyond the end of the shortened file.
    dir.write("cut.shp", bytes.substr(0, bytes.size() / 2));
    Shapefile f;
    // Two outcomes are accepted: a refusal here, or an exception when the drawing reaches the part
    // that was cut off.
    if (!open_shapefile(f, false, path)) return;  // refused at opening: fine
    RecordingPainter painter;
    EXPECT_THROW(draw_shape_coast(f, clGray, view_box(90, -90, -180, 180), painter), MyException);
}

TEST(ShapeLayers, CoastLeavesOutThePoleEdgeTheSeamsAndTheDateLine)
{
    RecordingPrompts prompts;
    TempDir dir;
    // An Antarctica-like ring closed along latitude -90; a ring whose edge runs
    // along the 180 meridian; a line crossing the date line.
    const Ring antarctica = {{-180, -70}, {-90, -65}, {0, -65},   {90, -65},   {180, -70},
                             {180, -90},  {90, -90},  {-90, -90}, {-180, -90}, {-180, -70}};
    // One edge, from 180,10 to 180,20, lies on the meridian and must go; the edge leading up to it
    // must stay.
    const Ring seam180 = {{170, 10}, {180, 10}, {180, 20}, {170, 20}, {170, 10}};
    // Two degrees apart on the ground, but 358 apart as stored, so drawing it would put a line
    // across the whole map.
    const Ring dateLine = {{179, 40}, {-179, 41}};
    const std::string path = make_shp(dir, "coast", SHPT_POLYGON,
                                      ShapeFixture{{{antarctica}, {seam180}, {dateLine}}, {}, {}});
    Shapefile f;
    ASSERT_TRUE(open_shapefile(f, true, path));
    RecordingPainter painter;
    draw_shape_coast(f, clGray, view_box(90, -90, -180, 180), painter);

    EXPECT_EQ(painter.pen, (CoastPen{clGray, 1, false}));
    // These coast edges touch the seam at one end only and must survive. Leaving out each edge
    // with a point at 180 degrees would lose them.
    EXPECT_TRUE(has_line(painter, mdeg(-70), mdeg(-180), mdeg(-65), mdeg(-90)));
    EXPECT_TRUE(has_line(painter, mdeg(-65), mdeg(90), mdeg(-70), mdeg(180)));
    EXPECT_FALSE(has_line(painter, mdeg(-70), mdeg(180), mdeg(-90), mdeg(180)));  // down the 180 seam
    EXPECT_FALSE(has_line(painter, mdeg(-90), mdeg(180), mdeg(-90), mdeg(90)));   // the pole edge
    EXPECT_FALSE(has_line(painter, mdeg(-90), mdeg(90), mdeg(-90), mdeg(-90)));
    EXPECT_FALSE(has_line(painter, mdeg(-90), mdeg(-180), mdeg(-70), mdeg(-180)));  // up the 180 seam
    EXPECT_TRUE(has_line(painter, mdeg(10), mdeg(170), mdeg(10), mdeg(180)));
    EXPECT_FALSE(has_line(painter, mdeg(10), mdeg(180), mdeg(20), mdeg(180)));   // along the seam
    EXPECT_FALSE(has_line(painter, mdeg(40), mdeg(179), mdeg(41), mdeg(-179)));  // across the map
    EXPECT_TRUE(prompts.messages.empty());
}

// The shipped shorelines hold Antarctica, closed along the south pole as
// GSHHG closes it: the map draws its coast south of 60 degrees through the
// vertices `gmt coast` gives there, for both resolutions, and no line along
// the pole or up and down the 180 degree seam that closes it.
TEST(ShapeLayers, ShippedShorelinesDrawAntarcticaWithoutItsClosingEdges)
{
    REQUIRE_TOOL("gmt");
    RecordingPrompts prompts;
    for (const char r : {'c', 'l'}) {
        // Adds the resolution to the failure messages, as both passes run through the same checks.
        SCOPED_TRACE(std::string("resolution ") + r);
        const std::string shp = std::string(MARVIK_SHIPPED_COASTLINES) + "/GSHHS_shp/" + r + "/GSHHS_" + r + "_L1.shp";
        Shapefile f;
        ASSERT_TRUE(open_shapefile(f, false, shp));
        RecordingPainter painter;
        draw_shape_coast(f, clGray, view_box(-60, -90, -180, 180), painter);
        // GMT's vertices south of 60 degrees, to the micro-degree.
        const CommandResult gmt = run_command(
            {"gmt", "coast", std::string("-D") + r, "-M", "-W", "-A0/1/1", "-R-180/180/-90/-60"});
        ASSERT_EQ(gmt.status, 0) << gmt.err;
        // Pairs sort by latitude and then longitude, which the search by latitude further down
        // depends on.
        std::set<std::pair<std::int32_t, std::int32_t>> vertices;
        std::istringstream in(gmt.out);
        for (std::string line; std::getline(in, line);) {
            double lon = 0, lat = 0;
            // Lines that do not start with two numbers, such as segment headers, are skipped.
            // Longitude -180 is stored as 180, so a point on the seam has one form whichever side
            // it came from.
            if (std::sscanf(line.c_str(), "%lf %lf", &lon, &lat) == 2)
                vertices.insert({mdeg(lat), mdeg(lon == -180 ? 180 : lon)});
        }
        // Makes sure there is something to compare with; with no vertices the count of drawn lines
        // below would prove little.
        ASSERT_GT(vertices.size(), 100u);
        std::size_t drawn = 0, ends = 0;
        for (const std::string& l : painter.lines) {
            std::int32_t lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
            ASSERT_EQ(std::sscanf(l.c_str(), "%d,%d-%d,%d", &lat1, &lon1, &lat2, &lon2), 4) << l;
            EXPECT_NE(lat1, mdeg(-90)) << l;
            EXPECT_NE(lat2, mdeg(-90)) << l;
            // A line may end on the seam, so it counts as running along it only when both ends
            // have the same longitude of 180 or -180.
            EXPECT_FALSE(std::abs(lon1) == mdeg(180) && lon1 == lon2) << "along the seam: " << l;
            ++drawn;
            for (auto [lat, lon] : {std::pair{lat1, lon1}, std::pair{lat2, lon2}}) {
                if (lat > mdeg(-60)) continue;  // the first vertex outside
                ++ends;
                // Within a micro-degree: GMT prints fewer digits than the set holds.
                const auto near = vertices.lower_bound({lat - 1, std::numeric_limits<std::int32_t>::min()});
                bool found = false;
                // The scan starts at the first vertex with latitude lat - 1 and stops after lat +
                // 1. For -70000000 that covers -70000001 to -69999999. The longitude gets the same
                // tolerance of 1, after -180 has been turned into 180 to match the stored form.
                for (auto it = near; it != vertices.end() && it->first <= lat + 1 && !found; ++it)
                    found = std::abs(it->second - (lon == -mdeg(180) ? mdeg(180) : lon)) <= 1;
                EXPECT_TRUE(found) << "not a vertex of gmt coast: " << lat << "," << lon;
            }
        }
        EXPECT_GT(drawn, vertices.size() / 2) << "Antarctica is drawn";
        // Shows that the vertex comparison really ran and that not all ends were skipped as lying
        // outside.
        EXPECT_GT(ends, 0u);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(ShapeLayers, CoastInAZeroTo360View)
{
    RecordingPrompts prompts;
    TempDir dir;
    // A line from 10 W over Greenwich (exactly 0) to 10 E, and one from 170 E
    // to 170 W: in a 0..360 view the western points move past 180.
    const Ring greenwich = {{-10, 5}, {0, 5}, {10, 5}};
    const Ring pacific = {{170, 5}, {-170, 6}};
    const std::string path = make_shp(dir, "c360", SHPT_ARC, ShapeFixture{{{greenwich}, {pacific}}, {}, {}});
    Shapefile f;
    ASSERT_TRUE(open_shapefile(f, false, path));
    RecordingPainter painter;
    draw_shape_coast(f, clBlue, view_box(90, -90, 0, 360, true), painter);
    // 350 -> 0 would span the map; the zero after 350 becomes 360 instead.
    EXPECT_TRUE(has_line(painter, mdeg(5), mdeg(350), mdeg(5), mdeg(360)));
    // -170 becomes 190, so the line spans 20 degrees and is drawn. In a view from -180 to 180 the
    // same line would count as crossing the date line.
    EXPECT_TRUE(has_line(painter, mdeg(5), mdeg(170), mdeg(6), mdeg(190)));
}

TEST(ShapeLayers, CoastPointsOutsideTheViewAreJoinedOnlyToPointsInside)
{
    RecordingPrompts prompts;
    TempDir dir;
    // Inside, outside, outside, inside. The first and last edges are drawn because one end is in
    // view, and the middle one drops out.
    const Ring line = {{5, 5}, {15, 5}, {16, 6}, {6, 6}};
    const std::string path = make_shp(dir, "walk", SHPT_ARC, ShapeFixture{{{line}}, {}, {}});
    Shapefile f;
    ASSERT_TRUE(open_shapefile(f, false, path));
    RecordingPainter painter;
    draw_shape_coast(f, clGray, view_box(10, 0, 0, 10), painter);
    // The outside ends keep their full coordinates, 15 and 16 degrees, so nothing is cut at the
    // edge of the view here.
    EXPECT_EQ(painter.lines,
              (std::vector<std::string>{"5000000,5000000-5000000,15000000", "6000000,16000000-6000000,6000000"}));
}

// ---------------------------------------------------------------- boundaries

Ring square(double s, double w, double n, double e, bool clockwise)
{
    // Starts in the south-west and goes north first, which is clockwise with longitude to the
    // right. The first point is repeated to close the ring, so reversing it gives a closed ring
    // too.
    Ring cw = {{w, s}, {w, n}, {e, n}, {e, s}, {w, s}};
    if (!clockwise) std::reverse(cw.begin(), cw.end());
    return cw;
}

TEST(ShapeLayers, ImportRefusesNonPolygonFiles)
{
    RecordingPrompts prompts;
    TempDir dir;
    const std::string lines = make_shp(dir, "lines", SHPT_ARC, ShapeFixture{{{{{0, 0}, {1, 1}}}}, {}, {}});
    BoundsLayer layer;
    // A refused file has to leave the layer closed and empty, as the same layer takes the polygon
    // file further down.
    EXPECT_FALSE(import_bounds_file(layer, lines));
    EXPECT_FALSE(layer.imported);
    EXPECT_FALSE(layer.shp.is_open());
    EXPECT_EQ(layer.shp.shapeType, dfNONE);
    EXPECT_EQ(prompts.last_text(), "Stop! Import Boundaries shapefile must be of type Polygon or PolygonZ or PolygonM");

    const std::string polys = make_shp(dir, "polys", SHPT_POLYGONZ,
                                       ShapeFixture{{{square(0, 0, 1, 1, true)}}, {1}, {"x"}});
    EXPECT_TRUE(import_bounds_file(layer, polys));
    EXPECT_TRUE(layer.imported);
    // Each column is as wide as its field plus one blank: ID fills 7 characters and NAME 13. The
    // value lines use the same widths and so line up beneath it.
    EXPECT_EQ(layer.header, "ID     NAME         ");
    close_bounds(layer);
    EXPECT_FALSE(layer.shp.is_open());
}

TEST(ShapeLayers, ConsecutivePolygonsWithEqualValuesFormOneGroup)
{
    RecordingPrompts prompts;
    TempDir dir;
    ShapeFixture fx;
    // Shapes 0 and 1 share their values and form one group with 1 + 2 = 3 polygons. Shape 3 has
    // the same values but follows Beta, so it starts a group of its own. Shape 4 lies at 50
    // degrees and is left out.
    fx.shapes = {{square(0, 0, 1, 1, true)},
                 {square(2, 2, 3, 3, true), square(4, 4, 5, 5, true)},
                 {square(0, 2, 1, 3, true)},
                 {square(2, 0, 3, 1, true)},
                 {square(50, 50, 51, 51, true)}};
    fx.ids = {1, 1, 2, 1, 1};
    fx.names = {"Alpha", "Alpha", "Beta", "Alpha", "Alpha"};
    BoundsLayer layer;
    ASSERT_TRUE(import_bounds_file(layer, make_shp(dir, "groups", SHPT_POLYGON, fx)));
    ASSERT_TRUE(build_bounds_groups(layer, view_box(10, -10, -10, 10)));
    ASSERT_EQ(layer.groups.size(), 3u);
    EXPECT_EQ(layer.groups[0].polyShpIds, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(layer.groups[0].polyNumPolys, 3);
    EXPECT_EQ(layer.groups[1].polyShpIds, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(layer.groups[2].polyShpIds, (std::vector<std::int32_t>{3}));  // the far polygon is not in view
    // Counts shapes, not polygons: shape 1 has two parts and adds one.
    EXPECT_EQ(layer.visibleShapes, 4);
    EXPECT_EQ(layer.lines,
              (std::vector<std::string>{"1      Alpha        ", "2      Beta         ", "1      Alpha        "}));
    EXPECT_EQ(layer.groups[1].polyFieldValues, (std::vector<std::string>{"2", "Beta"}));
}

// No corner of the ring lies in the view, so the direction decides. In a shapefile a clockwise
// ring is an outline with its area inside, and a counterclockwise one is a hole.
TEST(ShapeLayers, RingAroundTheWholeViewIsVisibleOnlyWhenClockwise)
{
    RecordingPrompts prompts;
    TempDir dir;
    const Tlimits view = view_box(2, -2, -2, 2);
    for (const bool cw : {true, false}) {
        BoundsLayer layer;
        const std::string name = cw ? "cw" : "ccw";
        ASSERT_TRUE(import_bounds_file(layer, make_shp(dir, name, SHPT_POLYGON,
                                                       ShapeFixture{{{square(-10, -10, 10, 10, cw)}}, {}, {}})));
        // Returns true in both cases, even when no shape is visible, because the limits of the
        // file still overlap the view. The next test has limits outside it and gets false.
        ASSERT_TRUE(build_bounds_groups(layer, view));
        EXPECT_EQ(layer.visibleShapes, cw ? 1 : 0) << name;
    }
}

TEST(ShapeLayers, BoundaryFileOutsideTheViewGivesANote)
{
    RecordingPrompts prompts;
    TempDir dir;
    BoundsLayer layer;
    ASSERT_TRUE(import_bounds_file(layer, make_shp(dir, "far", SHPT_POLYGON,
                                                   ShapeFixture{{{square(40, 40, 41, 41, true)}}, {}, {}})));
    EXPECT_FALSE(build_bounds_groups(layer, view_box(10, -10, -10, 10)));
    EXPECT_TRUE(layer.groups.empty());
    EXPECT_EQ(prompts.last_text(), "Note: Import-Boundaries shapefile-limits Not within map-limits");
}

TEST(ShapeLayers, HighlightDrawsEveryPartOfTheGroup)
{
    RecordingPrompts prompts;
    TempDir dir;
    ShapeFixture fx;
    // The first group has two parts and the second has one, so the outline of all groups gives
    // three polylines and the hatch of group 0 gives two.
    fx.shapes = {{square(0, 0, 1, 1, true), square(2, 2, 3, 3, true)}, {square(0, 4, 1, 5, true)}};
    fx.ids = {1, 2};
    fx.names = {"a", "b"};
    BoundsLayer layer;
    ASSERT_TRUE(import_bounds_file(layer, make_shp(dir, "hl", SHPT_POLYGON, fx)));
    ASSERT_TRUE(build_bounds_groups(layer, view_box(10, -10, -10, 10)));
    RecordingPainter outline;
    draw_hilited_bounds(layer, clLime, view_box(10, -10, -10, 10), outline);
    EXPECT_EQ(outline.pen, (CoastPen{clLime, 3, false}));
    EXPECT_EQ(outline.polylines.size(), 3u);

    RecordingPainter hatch;
    hilite_imported_polyshape(layer, 0, view_box(10, -10, -10, 10), hatch);
    EXPECT_TRUE(hatch.pen.invert);
    ASSERT_EQ(hatch.hatches.size(), 2u);
    // The second point of the second part is the north-west corner of the square from 2 to 3
    // degrees: latitude 3, longitude 2.
    EXPECT_EQ(hatch.hatches[1][1], (TlatlonPoint{mdeg(3), mdeg(2)}));
    hilite_imported_polyshape(layer, 7, view_box(10, -10, -10, 10), hatch);  // no such group
    // Index 7 is past the two groups, and the call adds nothing instead of failing.
    EXPECT_EQ(hatch.hatches.size(), 2u);
}

// The list shows what the table holds: a null entry, and every value of a
// polygon past the end of a table shorter than the file, stay empty instead
// of reading as 0.
TEST(ShapeLayers, ValuesTheTableDoesNotHoldStayEmptyInTheGroups)
{
    RecordingPrompts prompts;
    TempDir dir;
    TableShapefile t;
    t.fields = {{"ID", FTInteger, 6, 0}, {"DEPTH", FTDouble, 10, 2}, {"NAME", FTString, 12, 0}};
    for (const Ring& r : {square(0, 0, 1, 1, true), square(2, 2, 3, 3, true), square(0, 4, 1, 5, true)}) {
        // The first emplace_back adds a shape and the second its only part, so each ring becomes a
        // polygon of its own.
        auto& part = t.shapes.emplace_back().emplace_back();
        for (const auto& [lon, lat] : r) part.push_back({lon, lat, 0.0});
    }
    // An empty string stands for a null entry. There are three rows, but tableRows lets two be
    // written, so Gamma never reaches the file and the third polygon has no row.
    t.rows = {{"1", "2.5", "Alpha"}, {"", "", "Beta"}, {"3", "4", "Gamma"}};
    t.tableRows = 2;
    write_table_shapefile(dir.file("short"), SHPT_POLYGON, t);
    BoundsLayer layer;
    ASSERT_TRUE(import_bounds_file(layer, dir.file("short.shp")));
    ASSERT_TRUE(build_bounds_groups(layer, view_box(10, -10, -10, 10)));
    // The values differ from polygon to polygon, so each gets its own group, including the one
    // without a row.
    ASSERT_EQ(layer.groups.size(), 3u);
    EXPECT_EQ(layer.groups[0].polyFieldValues, (std::vector<std::string>{"1", "2.5", "Alpha"}));
    EXPECT_EQ(layer.groups[1].polyFieldValues, (std::vector<std::string>{"", "", "Beta"}));
    EXPECT_EQ(layer.groups[2].polyFieldValues, (std::vector<std::string>{"", "", ""}));
    // The blank line keeps its full width of 31 characters, so the columns of the list do not
    // shift.
    EXPECT_EQ(layer.lines[2], std::string(6 + 1 + 10 + 1 + 12 + 1, ' '));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

// Null shapes (what deleted features leave) are told of once in each pass
// over the file, not once each: a box per null shape would ask for an OK per
// shape at every redraw.
TEST(ShapeLayers, NullShapesAreToldOfOncePerPass)
{
    RecordingPrompts prompts;
    TempDir dir;
    ShapeFixture fx;
    // Shapes 1, 2 and 4 have no parts and are null, which leaves two real polygons. A message for
    // each null shape would give three per pass instead of one.
    fx.shapes = {{square(0, 0, 1, 1, true)}, {}, {}, {square(2, 2, 3, 3, true)}, {}};
    const std::string path = make_shp(dir, "holes", SHPT_POLYGON, fx);
    Shapefile coast;
    ASSERT_TRUE(open_shapefile(coast, false, path));
    BoundsLayer layer;
    ASSERT_TRUE(import_bounds_file(layer, path));
    const Tlimits view = view_box(10, -10, -10, 10);
    for (int pass = 1; pass <= 2; ++pass) {
        RecordingPainter painter;
        draw_shape_coast(coast, clGray, view, painter);
        EXPECT_FALSE(painter.lines.empty());
        EXPECT_EQ(prompts.times_said("DEBUG Null shape found in Coast shapefile!"), pass);
        ASSERT_TRUE(build_bounds_groups(layer, view));
        EXPECT_EQ(layer.visibleShapes, 2);
        EXPECT_EQ(prompts.times_said("DEBUG Null shape found in Import Boundaries shapefile!"), pass);
    }
    // One message from the coast and one from the boundaries in each of the two passes, and
    // nothing else.
    EXPECT_EQ(prompts.messages.size(), 4u);
}

}  // namespace
}  // namespace marvik::test
