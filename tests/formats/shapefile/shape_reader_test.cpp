/*
 * These tests run a shapefile reader against small files made on the spot, either from a
 * ShapeFixture or directly through shapelib. Each set goes into a temporary directory, is finished
 * by its writer and only then opened with Shapefile, whose field list, type and bounds are
 * compared with what went in. Single shapes are then fetched through the open reader and checked
 * for parts, box and coordinates. Opening has three outcomes here: true for a file with shapes,
 * false for an empty one, and an exception for a missing one.
 */
#include "formats/shapefile/shape_reader.h"

#include "support/coast_files.h"
#include "support/raised.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <shapefil.h>

namespace marvik::test {
namespace {

// The writer takes the base name without an extension, while the returned path carries ".shp", the
// form the tests pass to open().
std::string make_shp(const TempDir& dir, const std::string& name, int type, const ShapeFixture& f)
{
    write_shapefile(dir.file(name), type, f);
    return dir.file(name + ".shp");
}

TEST(ShapeReader, OpeningListsFieldsWithTheZPseudoField)
{
    TempDir dir;
    // The ring repeats its first point to close itself. The fixture's two attribute values account
    // for the two table columns expected below when no Z field is added.
    const ShapeFixture one{{{{{1, 1}, {2, 2}, {3, 1}, {1, 1}}}}, {7}, {"a"}};
    struct Case {
        int type;
        bool addZ;
        bool expectZ;
    };
    const Case cases[] = {{SHPT_POLYGONZ, true, true},
                          {SHPT_ARCZ, true, true},
                          {SHPT_POLYGONZ, false, false},
                          {SHPT_POLYGONM, true, false},
                          {SHPT_POLYGON, true, false}};
    for (const Case& c : cases) {
        // SHPT_POLYGONZ appears twice, with and without the Z field, so the suffix keeps the two
        // sets from sharing a name.
        const std::string path = make_shp(dir, "t" + std::to_string(c.type) + (c.addZ ? "z" : ""), c.type, one);
        Shapefile f;
        ASSERT_TRUE(f.open(path, c.addZ));
        ASSERT_EQ(f.fields.size(), c.expectZ ? 3u : 2u);
        EXPECT_EQ(f.fields.front().name == shapeZFieldName, c.expectZ) << c.type;
        EXPECT_EQ(f.fields.back().name, "NAME");
        // The pseudo field stands first and has no table column, so it shifts the others: NAME is
        // field 2 with it and field 1 without it, yet column 1 both times.
        EXPECT_EQ(f.dbf_column(static_cast<int>(f.fields.size()) - 1), 1);
        EXPECT_EQ(f.shapeType, shape_type_format(c.type));
        EXPECT_EQ(f.bounds.style, lsORIGINAL);
        // Bounds are in millionths of a degree: the largest y of 2 gives 2000000 and the largest x
        // of 3 gives 3000000.
        EXPECT_EQ(f.bounds.top, 2000000);
        EXPECT_EQ(f.bounds.right, 3000000);
    }
}

TEST(ShapeReader, DoubleFieldsGetSaneWidthAndDecimalsAndAnyFieldCountIsAccepted)
{
    TempDir dir;
    const std::string base = dir.file("wide");
    SHPHandle shp = SHPCreate(base.c_str(), SHPT_ARC);
    DBFHandle dbf = DBFCreate(base.c_str());
    // The declared sizes lie outside what the reader reports: width 30 comes back as 24, 0
    // decimals as 6, and FINE's 16 decimals as 15.
    DBFAddField(dbf, "BIG", FTDouble, 30, 0);
    DBFAddField(dbf, "FINE", FTDouble, 20, 16);
    for (int i = 0; i < 80; ++i) DBFAddField(dbf, ("F" + std::to_string(i)).c_str(), FTInteger, 4, 0);
    double x[2] = {0, 1}, y[2] = {0, 1};
    SHPObject* o = SHPCreateSimpleObject(SHPT_ARC, 2, x, y, nullptr);
    SHPWriteObject(shp, -1, o);
    SHPDestroyObject(o);
    // Writing one value to row 0 makes shapelib append that record, giving the single shape its
    // table row.
    DBFWriteDoubleAttribute(dbf, 0, 0, 1.5);
    SHPClose(shp);
    DBFClose(dbf);

    Shapefile f;
    ASSERT_TRUE(f.open(base + ".shp", true));
    ASSERT_EQ(f.fields.size(), 82u);
    EXPECT_EQ(f.fields[0].width, 24);
    EXPECT_EQ(f.fields[0].decimals, 6);
    EXPECT_EQ(f.fields[1].decimals, 15);
    EXPECT_EQ(f.fields[81].name, "F79");
}

TEST(ShapeReader, EmptyFilesAreClosedAgainAndMissingOnesRaise)
{
    TempDir dir;
    Shapefile f;
    EXPECT_FALSE(f.open(make_shp(dir, "empty", SHPT_POLYGON, ShapeFixture{}), false));
    EXPECT_TRUE(f.noShapes);
    EXPECT_FALSE(f.is_open());
    EXPECT_FALSE(f.has_table());
    // The same object is used again after the empty file, so the refused open must not have left
    // it in a state that disturbs the next one.
    EXPECT_EQ(raised_message([&] { f.open(dir.file("none.shp"), false); }),
              "Unable to Open shape file: " + dir.file("none.shp"));
    EXPECT_FALSE(f.is_open());
}

TEST(ShapeReader, ShapesAndTheirParts)
{
    TempDir dir;
    ShapeFixture fx;
    fx.shapes.push_back({{{1, 1}, {2, 2}, {3, 1}}, {{5, 5}, {6, 6}}});
    Shapefile f;
    ASSERT_TRUE(f.open(make_shp(dir, "two", SHPT_ARC, fx), false));
    const Shape obj = read_shape(f, 0);
    // Parts are half-open index ranges into the shared coordinate arrays: three points, then two,
    // give 0 to 3 and 3 to 5.
    EXPECT_EQ(shape_parts(obj), (std::vector<std::pair<int, int>>{{0, 3}, {3, 5}}));
    const Tlimits box = shape_box(obj);
    EXPECT_EQ(box.top, 6000000);
    EXPECT_EQ(box.left, 1000000);
    // In millionths this is -70000000.5, midway between two integers; rounding away from zero
    // would give -70000001.
    EXPECT_EQ(shape_mdeg(-70.0000005), -70000000);  // half to even
    EXPECT_EQ(raised_message([] { shape_mdeg(1e300); }), "Shapefile coordinate out of range");
    EXPECT_EQ(raised_message([&] { read_shape(f, 5); }), "Unable to read shape 5 of the shapefile");

    // The shape as the fixture wrote it: a line without z has z 0.
    EXPECT_EQ(obj.type, shapeio::ShapeType::Arc);
    EXPECT_EQ(obj.format(), dfSHPT_ARC);
    EXPECT_EQ(obj.x, (std::vector<double>{1, 2, 3, 5, 6}));
    EXPECT_EQ(obj.y, (std::vector<double>{1, 2, 1, 5, 6}));
    EXPECT_EQ(obj.z, std::vector<double>(5, 0.0));
    EXPECT_EQ(obj.partStarts, (std::vector<int>{0, 3}));
    EXPECT_FALSE(obj.is_null());

    // A closed file has no shapes to give: asking raises instead of reading
    // through a handle that is gone.
    f.close();
    EXPECT_EQ(raised_message([&] { read_shape(f, 0); }), "Unable to read shape 0 of the shapefile");
}

// Each field's kind as the table describes it: numeric fields by their
// decimals and width, and a type the reader does not know as text.
TEST(ShapeReader, FieldKindsAsTheTableDescribesThem)
{
    TempDir dir;
    const std::string base = dir.file("kinds");
    SHPHandle shp = SHPCreate(base.c_str(), SHPT_POINTZ);
    DBFHandle dbf = DBFCreate(base.c_str());
    // Without decimals, width decides the kind: nine digits reach at most 999999999, which fits 32
    // bits, while ten may not. Decimals make a field a Number even at width 8.
    const struct {
        const char* name;
        char type;
        int width, decimals;
        shapeio::FieldType kind;
    } cases[] = {{"TEXT", 'C', 12, 0, shapeio::FieldType::Text},    {"SMALL", 'N', 9, 0, shapeio::FieldType::Integer},
                 {"WIDE", 'N', 10, 0, shapeio::FieldType::Number},  {"DEC", 'N', 8, 2, shapeio::FieldType::Number},
                 {"FLOAT", 'F', 6, 0, shapeio::FieldType::Integer}, {"FLAG", 'L', 1, 0, shapeio::FieldType::Logical},
                 {"WHEN", 'D', 8, 0, shapeio::FieldType::Date},     {"MEMO", 'M', 10, 0, shapeio::FieldType::Text}};
    // The native call stores the type letter as given, which DBFAddField cannot do for 'F' or 'M'.
    // It returns the new field's index, or -1 on failure.
    for (const auto& c : cases) ASSERT_GE(DBFAddNativeFieldType(dbf, c.name, c.type, c.width, c.decimals), 0);
    double x = 1, y = 2, z = -3;
    SHPObject* o = SHPCreateSimpleObject(SHPT_POINTZ, 1, &x, &y, &z);
    SHPWriteObject(shp, -1, o);
    SHPDestroyObject(o);
    DBFWriteStringAttribute(dbf, 0, 0, "a");
    SHPClose(shp);
    DBFClose(dbf);

    Shapefile f;
    ASSERT_TRUE(f.open(base + ".shp", true));
    EXPECT_TRUE(f.has_table());
    ASSERT_EQ(f.fields.size(), std::size(cases) + 1);
    EXPECT_EQ(f.fields[0].name, shapeZFieldName);
    EXPECT_EQ(f.fields[0].type, shapeio::FieldType::Number);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(f.fields[i + 1].name, cases[i].name);
        EXPECT_EQ(f.fields[i + 1].type, cases[i].kind) << cases[i].name;
    }
    const Shape point = read_shape(f, 0);
    EXPECT_EQ(point.type, shapeio::ShapeType::PointZ);
    EXPECT_EQ(point.z, std::vector<double>{-3});
}

TEST(ShapeReader, CoastKindFromTheFileName)
{
    // The level suffix matters: river and GSHHS names without an "_L" part fall to 10, as does an
    // unrelated name.
    const std::pair<const char*, int> cases[] = {
        {"/d/GSHHS_shp/c/GSHHS_c_L1.shp", 7},
        {"/d/WDBII_shp/l/WDBII_border_l_L2.shp", 9},
        {"/d/WDBII_shp/c/WDBII_river_c_L05.shp", 8},
        {"/d/WDBII_river_c.shp", 10},
        {"/d/GSHHS_c.shp", 10},
        {"/d/my_coast.shp", 10},
    };
    for (const auto& [path, kind] : cases) EXPECT_EQ(coast_shape_kind(path), kind) << path;
}

}  // namespace
}  // namespace marvik::test
