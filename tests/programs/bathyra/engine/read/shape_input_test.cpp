/*
 * Writes small shapefiles to disk, opens them as data and follows them through to plotted records,
 * canvas strokes and labels. The order of calls is fixed: open_data_shapefile fills the
 * descriptor, read_shapefile_fields has the user pick a field, scans the file for values and sets
 * type, scale and extent, and plot_data then makes records from these. label_text goes back to the
 * open file for a record. Much of the checking is about shapes whose value is absent: they keep
 * their place among the records but carry the no-value depth and stay out of the extent.
 */
#include "support/recording_canvas.h"
#include "mapwindow/core/view/canvas.h"
#include "programs/bathyra/engine/edit/identify.h"
#include "programs/bathyra/engine/plot/plot_pass.h"
#include "programs/bathyra/engine/read/shape_input.h"
#include "support/coast_files.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <filesystem>
#include <string>
#include <vector>

namespace marvik::bathyra {

namespace {

// Stands in for the user: picks the field named in pick and answers the rest with metres and
// topography. What it was offered is kept for the checks.
class FakeShapeDialogs : public ShapeDialogs {
public:
    int choose_item(const std::string& n, const std::vector<std::string>& list) override
    {
        note = n;
        items = list;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == pick) return static_cast<int>(i);
        return -1;
    }
    bool choose_parameter(const ParameterRequest& r, ParameterAnswer& a) override
    {
        ++parameterAsked;
        offered = std::string(r.offered.begin(), r.offered.end());
        a.dataType = dtTOPO;
        return true;
    }
    bool choose_units(const UnitsRequest& r, UnitsAnswer& a) override
    {
        unitsLabel = r.label;
        a.units = duMETERS;
        // With 2 the file's signs are kept: a Depth of -12.0 m becomes -1200, in hundredths of a
        // metre.
        a.depthSign = 2;
        return true;
    }
    // Must be set before read_shapefile_fields, and must match an entry of the list exactly.
    std::string pick;
    std::string note, unitsLabel, offered;
    std::vector<std::string> items;
    int parameterAsked = 0;
};

// carto is text, so that a row can hold a code that is no number.
struct PointRow {
    double x, y, z, depth;
    const char* carto;
};

// A PointZ file with the fields Depth, LATITUDE, Carto Code and Name.
std::string write_points(const test::TempDir& dir, const std::string& name, const std::vector<PointRow>& rows)
{
    std::string base = dir.file(name);
    // shapelib takes the name without extension here and makes the .shp and .shx from it; the .dbf
    // gets the same base name, by which the reader finds it.
    SHPHandle shp = SHPCreate(base.c_str(), SHPT_POINTZ);
    DBFHandle dbf = DBFCreate(base.c_str());
    DBFAddField(dbf, "Depth", FTDouble, 12, 3);
    DBFAddField(dbf, "LATITUDE", FTDouble, 12, 6);
    DBFAddField(dbf, "Carto Code", FTString, 5, 0);
    DBFAddField(dbf, "Name", FTString, 10, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PointRow& r = rows[i];
        SHPObject* o = SHPCreateSimpleObject(SHPT_POINTZ, 1, &r.x, &r.y, &r.z);
        // -1 appends the shape. Its index is used as the row number, which keeps the table in step
        // with the shapes.
        int id = SHPWriteObject(shp, -1, o);
        SHPDestroyObject(o);
        DBFWriteDoubleAttribute(dbf, id, 0, r.depth);
        DBFWriteDoubleAttribute(dbf, id, 1, r.y);
        DBFWriteStringAttribute(dbf, id, 2, r.carto);
        DBFWriteStringAttribute(dbf, id, 3, "p");
    }
    SHPClose(shp);
    DBFClose(dbf);
    return base + ".shp";
}

// Opens a file of write_points as the main data.
bool open_points(BathyraState& s, const std::string& path)
{
    s.data.format = dfSHPT_POINTZ;
    s.data.fileName = path;
    return open_data_shapefile(path, s.data.desc);
}

MapState view()
{
    MapState m;
    m.mapLimits = Tlimits{lsZOOMED, 41000000, 40000000, -70000000, -69000000, false};
    // At 1e-4 pixels per micro-degree a tenth of a degree is 10 pixels, so 69.9 W, 40.9 N falls on
    // 10,10.
    m.mapScale = 1e-4;
    return m;
}

// Call it after read_shapefile_fields, since the request takes the type, scale and descriptor
// address from what that call left in s.
bool plot(BathyraState& s, RecordingCanvas& canvas, int symbol = 1)
{
    s.size_arrays();
    s.plot.settings.colorCount = 2;
    s.plot.settings.colorInterval = 100;
    s.plot.settings.startContour = -200;
    s.plot.settings.plotFeatures = true;
    MapState m = view();
    PlotContext ctx{m, canvas};
    PlotOutcome out;
    PlotRequest req{s.data.format, s.data.fileName, s.data.type, symbol, s.data.valueScale, &s.data.desc};
    return plot_data(s, req, ctx, out);
}

}  // namespace

TEST(ShapeInput, PointZFieldsCartoCodesAndValues)
{
    test::TempDir dir;
    std::string path = write_points(dir, "pts",
                                    {{-69.9, 40.9, -5.0, -12.0, "711"},
                                     {-69.8, 40.8, -6.0, -15.5, "350"},
                                     {-69.7, 40.7, -7.0, -999999.0, "0"},
                                     {-69.6, 40.6, -8.0, -11.0, "abc"},
                                     {-69.5, 40.5, -9.0, -14.0, "999"}});
    struct Case {
        const char* pick;
        std::int32_t valueField;
        std::vector<std::int32_t> depths;
        std::int32_t minTenths, maxTenths;
    };
    const Case cases[] = {
        {"Depth", 0, {-1200, -1550, -99999900, -1100, -1400}, -155, -110},
        {"Shp-Z-Val", -1, {-500, -600, -700, -800, -900}, -90, -50},
    };
    for (const Case& c : cases) {
        test::RecordingPrompts prompts;
        BathyraState s;
        ASSERT_TRUE(open_points(s, path));
        FakeShapeDialogs d;
        d.pick = c.pick;
        ASSERT_TRUE(read_shapefile_fields(s, s.data.desc, false, d));
        EXPECT_EQ(d.note, "Please choose Data Field to Plot");
        // LATITUDE is left out of the offer, and the Z value comes first under a name of its own;
        // -1 as valueField marks it as not being an attribute.
        EXPECT_EQ(d.items, (std::vector<std::string>{"Shp-Z-Val", "Depth", "Carto Code", "Name"}));
        EXPECT_EQ(s.data.desc.valueField, c.valueField);
        EXPECT_EQ(s.data.desc.cartoField, 2);  // attribute index, one less than its list position
        EXPECT_EQ(d.offered, "1111101111111111111100");
        EXPECT_EQ(d.unitsLabel, std::string("Units of the Shape File Data to Plot: ") + c.pick);
        // Tenths of a metre: -15.5 m gives -155. The -999999 of the third row is left out, or it
        // would be the minimum.
        EXPECT_EQ(s.data.extent.minTenths, c.minTenths) << c.pick;
        EXPECT_EQ(s.data.extent.maxTenths, c.maxTenths) << c.pick;
        EXPECT_EQ(s.plot.paramCaption, c.pick);

        RecordingCanvas canvas;
        ASSERT_TRUE(plot(s, canvas));
        ASSERT_EQ(s.plotted.counted(), 5);
        // The codes 711 and 350 are kept, while 0, abc and 999 come out as 711. The third record
        // gets 9711 when Depth is picked, since it then has no value, and 711 when the Z value is.
        const std::int16_t codes[] = {711, 350, static_cast<std::int16_t>(c.valueField == 0 ? 9711 : 711), 711, 711};
        for (int i = 0; i < 5; ++i) {
            const TplottedRecord& r = s.plotted[i];
            EXPECT_EQ(r.numread, i + 1);
            EXPECT_EQ(r.depth, c.depths[static_cast<std::size_t>(i)]) << c.pick << " " << i;
            EXPECT_EQ(r.type_ccode, codes[i]) << c.pick << " " << i;
        }
        // The feature is drawn as a black plus.
        EXPECT_EQ(canvas.ops[1].describe(), "line 18,20 23,20");
        EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
    }
}

TEST(ShapeInput, AFileWithoutValuesIsRefusedAfterItsPreliminaryRead)
{
    test::TempDir dir;
    // -999999 and -1e7 both count as no value, so the scan finds nothing to plot and an extent
    // cannot be formed.
    std::string path = write_points(dir, "none", {{-69.9, 40.9, 0, -999999.0, ""}, {-69.8, 40.8, 0, -1e7, ""}});
    test::RecordingPrompts prompts;
    BathyraState s;
    ASSERT_TRUE(open_data_shapefile(path, s.data.desc));
    FakeShapeDialogs d;
    d.pick = "Depth";
    EXPECT_FALSE(read_shapefile_fields(s, s.data.desc, false, d));
    EXPECT_EQ(prompts.last_text(),
              "ERROR in preliminary Shape File Read\r\nSorry, there are no Depth data values in this shape file!");
    EXPECT_EQ(prompts.beeps, 1);
}

TEST(ShapeInput, PolylinesOfLineIdsAreDrawnAsJoinedLines)
{
    test::TempDir dir;
    std::string base = dir.file("lines");
    SHPHandle shp = SHPCreate(base.c_str(), SHPT_ARC);
    DBFHandle dbf = DBFCreate(base.c_str());
    DBFAddField(dbf, "LINE_NAME", FTString, 10, 0);
    {
        double x[] = {-69.9, -69.8, -69.7}, y[] = {40.9, 40.9, 40.9};
        SHPObject* o = SHPCreateSimpleObject(SHPT_ARC, 3, x, y, nullptr);
        DBFWriteStringAttribute(dbf, SHPWriteObject(shp, -1, o), 0, "L2");
        SHPDestroyObject(o);
    }
    {
        // Two parts: they are joined into one line.
        int starts[] = {0, 2};
        // The first part ends at -69.8, 40.5 and the second begins at -69.7, 40.4; the stroke from
        // 20,50 to 30,60 below is the join between them.
        double x[] = {-69.9, -69.8, -69.7, -69.6}, y[] = {40.5, 40.5, 40.4, 40.4};
        SHPObject* o = SHPCreateObject(SHPT_ARC, -1, 2, starts, nullptr, 4, x, y, nullptr, nullptr);
        DBFWriteStringAttribute(dbf, SHPWriteObject(shp, -1, o), 0, "L1");
        SHPDestroyObject(o);
    }
    SHPClose(shp);
    DBFClose(dbf);

    test::RecordingPrompts prompts;
    BathyraState s;
    s.data.format = dfSHPT_ARC;
    s.data.fileName = base + ".shp";
    ASSERT_TRUE(open_data_shapefile(s.data.fileName, s.data.desc));
    FakeShapeDialogs d;
    d.pick = "LINE_NAME";
    ASSERT_TRUE(read_shapefile_fields(s, s.data.desc, false, d));
    EXPECT_EQ(d.parameterAsked, 0);  // a name with "line" is taken as line ids
    EXPECT_EQ(s.data.type, dtLINEID_PTID);
    EXPECT_EQ(s.data.units, duIDS);
    EXPECT_EQ((std::vector<std::string>(s.idList.begin(), s.idList.end())), (std::vector<std::string>{"L1", "L2"}));

    RecordingCanvas canvas;
    ASSERT_TRUE(plot(s, canvas, 2));
    ASSERT_EQ(s.plotted.counted(), 7);
    // The depth of a line id is its place in idList times 100, counted from 1; the list is sorted,
    // so L1 is 1 although L2 comes first in the file.
    EXPECT_EQ(s.plotted.numbered(1).depth, 200);  // L2: second in the sorted list
    EXPECT_EQ(s.plotted.numbered(4).depth, 100);
    // Record 4 is the first vertex of the second shape: numread holds the number of the shape, not
    // of the record, and ident counts the vertices within it, so record 6 has 3.
    EXPECT_EQ(s.plotted.numbered(4).numread, 2);
    EXPECT_EQ(s.plotted.numbered(6).ident, 3);
    std::vector<std::string> lines;
    for (const CanvasOp& op : canvas.ops) {
        EXPECT_EQ(op.pen.width, 2);
        lines.push_back(op.describe());
    }
    // Three vertices give two strokes and four give three; L2 is not joined to L1.
    EXPECT_EQ(lines, (std::vector<std::string>{"line 10,10 20,10", "line 20,10 30,10", "line 10,50 20,50",
                                               "line 20,50 30,60", "line 30,60 40,60"}));

    // As reference data its text fields are not offered: nothing is left.
    BathyraState r;
    ASSERT_TRUE(open_data_shapefile(s.data.fileName, r.ref.desc));
    try {
        read_shapefile_fields(r, r.ref.desc, true, d);
        FAIL();
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "Sorry, cannot use Polyline shapes (such as survey or line ids) for Reference Data!");
    }
}

}  // namespace marvik::bathyra

namespace marvik::bathyra {

// The label of a plotted shape reads the shape again through the shapefile
// reader: a shape the file no longer holds whole (cut short since it was
// drawn) is named in the label instead of passing unseen with its Z value.
TEST(ShapeInput, TheLabelNamesAShapeTheFileNoLongerHolds)
{
    test::TempDir dir;
    std::string path = write_points(dir, "pts", {{-69.9, 40.9, -5.0, -12.0, "711"}, {-69.8, 40.8, -6.0, -15.5, "350"}});
    test::RecordingPrompts prompts;
    BathyraState s;
    ASSERT_TRUE(open_points(s, path));
    FakeShapeDialogs d;
    d.pick = "Depth";
    ASSERT_TRUE(read_shapefile_fields(s, s.data.desc, false, d));
    RecordingCanvas canvas;
    ASSERT_TRUE(plot(s, canvas));
    ASSERT_EQ(s.plotted.counted(), 2);
    const TplottedRecord r = s.plotted.numbered(2);
    const std::string attributes = "\r\nDepth: -15.500\r\nLATITUDE: 40.800000\r\nCarto Code: 350\r\nName: p";
    const std::string whole = label_text(s, r, nullptr);
    EXPECT_NE(whole.find("\r\nZ-Value: -6.00" + attributes), std::string::npos) << whole;

    // The file is cut after the first point's record and opened again (its
    // index still lists both points).
    std::filesystem::resize_file(path, 100 + 8 + 36);
    // The .shp now holds its 100-byte header and one PointZ record, 8 bytes of record header and
    // 36 of content: 4 for the type and 8 each for X, Y, Z and M.
    ASSERT_TRUE(s.data.desc.shapes->open(path, true));
    ASSERT_EQ(s.data.desc.shapes->shapeCount, 2);
    const std::string cut = label_text(s, r, nullptr);
    EXPECT_EQ(cut.find("Z-Value"), std::string::npos) << cut;
    // The attributes still appear, since they come from the .dbf, which was not cut.
    EXPECT_NE(cut.find("\r\nCannot read shape 2" + attributes), std::string::npos) << cut;
}

}  // namespace marvik::bathyra

namespace marvik::bathyra {

// The attribute table holds a value for a shape only when it has its record:
// a .dbf with fewer records than the .shp has shapes leaves the shapes past
// its end without a value, as a null entry does. None of them may be plotted
// or counted as 0.
TEST(ShapeInput, ShapesPastTheEndOfAShortTableAndNullEntriesHaveNoValue)
{
    test::TempDir dir;
    test::TableShapefile t;
    t.fields = {{"Depth", FTDouble, 12, 3}, {"Rank", FTInteger, 6, 0}, {"Name", FTString, 10, 0}};
    for (int i = 0; i < 5; ++i) t.shapes.push_back({{{-69.9 + 0.1 * i, 40.9 - 0.1 * i, 0.0}}});
    t.rows = {{"-12", "7", "a"}, {"", "", "b"}, {"-15.5", "-3", "c"}, {"-1", "1", "d"}, {"-1", "1", "e"}};
    // Five shapes but three table records, so shapes 4 and 5 lie past the end; the -1 and 1 in
    // their rows above must not turn up in the results.
    t.tableRows = 3;
    test::write_table_shapefile(dir.file("short"), SHPT_POINT, t);
    const std::string path = dir.file("short.shp");

    const std::int32_t none = BathyraState{}.units.noValue;
    struct Case {
        const char* pick;
        std::vector<std::int32_t> depths;
        std::int32_t minTenths, maxTenths;
    };
    // The extent alone would not always betray a missing value taken as 0: for Depth it would
    // raise the maximum from -120 to 0, but for Rank 0 lies between -30 and 70, so there the
    // depths and codes have to show it.
    const Case cases[] = {
        {"Depth", {-1200, none, -1550, none, none}, -155, -120},
        {"Rank", {700, none, -300, none, none}, -30, 70},
    };
    for (const Case& c : cases) {
        test::RecordingPrompts prompts;
        BathyraState s;
        s.data.format = dfSHPT_POINT;
        s.data.fileName = path;
        ASSERT_TRUE(open_data_shapefile(path, s.data.desc));
        FakeShapeDialogs d;
        d.pick = c.pick;
        ASSERT_TRUE(read_shapefile_fields(s, s.data.desc, false, d)) << prompts.last_text();
        EXPECT_EQ(s.data.extent.minTenths, c.minTenths) << c.pick;
        EXPECT_EQ(s.data.extent.maxTenths, c.maxTenths) << c.pick;

        RecordingCanvas canvas;
        ASSERT_TRUE(plot(s, canvas));
        ASSERT_EQ(s.plotted.counted(), 5);
        const std::int16_t codes[] = {711, 9711, 711, 9711, 9711};
        for (int i = 0; i < 5; ++i) {
            const TplottedRecord& r = s.plotted[i];
            EXPECT_EQ(r.numread, i + 1);
            EXPECT_EQ(r.depth, c.depths[static_cast<std::size_t>(i)]) << c.pick << " " << i;
            EXPECT_EQ(r.type_ccode, codes[i]) << c.pick << " " << i;
        }
        EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();

        // The label shows nothing for a value the table does not hold.
        const std::string nulls = label_text(s, s.plotted.numbered(2), nullptr);
        // Only the numbers of shape 2 are empty; its Name entry is there and is still shown.
        EXPECT_NE(nulls.find("\r\nDepth: \r\nRank: \r\nName: b"), std::string::npos) << nulls;
        const std::string past = label_text(s, s.plotted.numbered(5), nullptr);
        const std::string empty = "\r\nDepth: \r\nRank: \r\nName: ";
        // Keeps the substr below from starting before the text. The end is compared, not searched
        // for, since find would also accept a label that goes on after Name.
        ASSERT_GE(past.size(), empty.size());
        EXPECT_EQ(past.substr(past.size() - empty.size()), empty) << past;
    }
}

}  // namespace marvik::bathyra

namespace marvik::bathyra {

// The preliminary read tells of null shapes once, however many the file
// holds, and reads on.
TEST(ShapeInput, NullShapesAreToldOfOnceInThePreliminaryRead)
{
    test::TempDir dir;
    test::TableShapefile t;
    t.fields = {{"Depth", FTDouble, 12, 3}};
    for (int i = 0; i < 50; ++i) {
        // Every tenth shape is a point, so 5 of the 50 are; the others stay empty and are written
        // as null shapes, but all have a row in the table.
        if (i % 10 == 0) t.shapes.push_back({{{-69.9 + 0.01 * i, 40.9 - 0.01 * i, 0.0}}});
        else
            t.shapes.emplace_back();
        t.rows.push_back({std::to_string(-10 - i)});
    }
    test::write_table_shapefile(dir.file("holes"), SHPT_POINT, t);
    test::RecordingPrompts prompts;
    BathyraState s;
    s.data.format = dfSHPT_POINT;
    s.data.fileName = dir.file("holes.shp");
    ASSERT_TRUE(open_data_shapefile(s.data.fileName, s.data.desc));
    FakeShapeDialogs d;
    d.pick = "Depth";
    ASSERT_TRUE(read_shapefile_fields(s, s.data.desc, false, d)) << prompts.last_text();
    EXPECT_EQ(prompts.times_said("DEBUG Null shape found!"), 1);
    EXPECT_EQ(prompts.messages.size(), 1u);
    // The rows of null shapes reach -59, so a minimum of -500 also shows that their values were
    // passed over.
    EXPECT_EQ(s.data.extent.minTenths, -500);  // shapes 1, 11, .. 41: -10 .. -50 m
    EXPECT_EQ(s.data.extent.maxTenths, -100);
}

}  // namespace marvik::bathyra
