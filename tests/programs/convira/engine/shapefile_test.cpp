// Point shapefiles and their metadata tables, read back through shapelib.
#include "programs/convira/convira_fixture.h"

#include "foundation/strings.h"
#include "support/reference_tools.h"

#include <shapefil.h>

#include <cmath>

namespace marvik::convira::test {

namespace {

namespace fs = std::filesystem;

// One point as read back. A z or m the library gives no array for stays 0, which differs from the
// large negative number that marks an absent measure.
struct Shape {
    double x = 0, y = 0, z = 0, m = 0;
    int type = 0;
};

// The shapefile's shapes and its table, field by field.
struct ShapeFile {
    // The type declared for the whole file; each shape also carries its own.
    int shapeType = 0;
    std::vector<Shape> shapes;
    std::vector<std::string> fieldNames;
    std::vector<int> widths;
    std::vector<std::vector<std::string>> rows;  // as text
    // Holds the same cells as the text rows, converted to numbers. Both are indexed by row and
    // then by position in fieldNames, so the three must be filled in step.
    std::vector<std::vector<double>> numbers;

    // Rows count from 0. at() throws for a row that is not there, which fails the test instead of
    // reading past the end.
    std::string text(int row, const std::string& field) const
    {
        return rows.at(static_cast<std::size_t>(row)).at(index(field));
    }
    double number(int row, const std::string& field) const
    {
        return numbers.at(static_cast<std::size_t>(row)).at(index(field));
    }
    // Names are compared exactly, upper and lower case included. An unknown name records a failure
    // and gives column 0, so the caller goes on with the wrong column but the test has already
    // failed.
    std::size_t index(const std::string& field) const
    {
        for (std::size_t i = 0; i < fieldNames.size(); ++i)
            if (fieldNames[i] == field) return i;
        ADD_FAILURE() << "no field " << field;
        return 0;
    }
};

// Adds the table to the ShapeFile passed in and returns it. read_shapefile() hands over one that
// already holds the shapes; a metadata table has none and starts from the empty default.
ShapeFile read_dbf(const std::string& path, ShapeFile f = {})
{
    DBFHandle dbf = DBFOpen(path.c_str(), "rb");
    if (!dbf) {
        // ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in
        // a function that returns one. The caller gets no rows, so checks of the row count fail as
        // well.
        ADD_FAILURE() << "cannot open " << path;
        return f;
    }
    for (int i = 0; i < DBFGetFieldCount(dbf); ++i) {
        // Room for the longest name shapelib returns, 11 characters, and the closing zero.
        char name[12] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(dbf, i, name, &width, &decimals);
        f.fieldNames.push_back(name);
        f.widths.push_back(width);
    }
    for (int r = 0; r < DBFGetRecordCount(dbf); ++r) {
        std::vector<std::string> row;
        std::vector<double> numbers;
        for (int i = 0; i < DBFGetFieldCount(dbf); ++i) {
            // shapelib returns a pointer to a buffer that it reuses at the next read, so the text
            // has to be copied into the row at once.
            row.push_back(DBFReadStringAttribute(dbf, r, i));
            // Each cell is read both ways, whatever its column type; for a text column the number
            // has no meaning.
            numbers.push_back(DBFReadDoubleAttribute(dbf, r, i));
        }
        f.rows.push_back(row);
        f.numbers.push_back(numbers);
    }
    DBFClose(dbf);
    return f;
}

// Reads the shapes and then the table of the same base name. The path must end in a four-character
// extension such as .shp, which is cut off to build the .dbf name.
ShapeFile read_shapefile(const std::string& shp)
{
    ShapeFile f;
    SHPHandle h = SHPOpen(shp.c_str(), "rb");
    if (!h) {
        ADD_FAILURE() << "cannot open " << shp;
        return f;
    }
    int count = 0;
    // The two null pointers skip the bounds, which no test looks at.
    SHPGetInfo(h, &count, &f.shapeType, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        SHPObject* o = SHPReadObject(h, i);
        Shape s;
        s.type = o->nSHPType;
        // The shapes are points, so their one vertex is at index 0.
        s.x = o->padfX[0];
        s.y = o->padfY[0];
        s.z = o->padfZ ? o->padfZ[0] : 0;
        s.m = o->padfM ? o->padfM[0] : 0;
        f.shapes.push_back(s);
        // The object belongs to the caller of SHPReadObject, so it is freed here, once its numbers
        // have been copied.
        SHPDestroyObject(o);
    }
    SHPClose(h);
    return read_dbf(shp.substr(0, shp.size() - 4) + ".dbf", f);
}

// Builds the answers for a shapefile run. Without a z the question for the Z parameter is
// cancelled, which gives plain points for MGD77T. HYD93 input takes its depth as Z even so. An
// empty attribute list leaves the script's own setting alone.
Script shapes_of(TdataFormat in, std::optional<TdataType> z = std::nullopt, std::vector<TdataType> attributes = {})
{
    Script s = plain(in, dfSHP);
    s.outParam = z;
    if (!attributes.empty()) s.dbfParams = attributes;
    return s;
}

// The columns expected in the table follow in this same order.
const std::vector<TdataType> everything{dtTTIME, dtTOPO, dtTOTMAG, dtRESMAG, dtOBSGRAV, dtFREEAIR, dtLINEID, dtPTID};

}  // namespace

TEST(ConviraShapefile, SoundingsBecomePointZShapesWithTheirDepth)
{
    TempDir dir;
    // The second record has no depth. The XYZ writer would drop it, but a shapefile keeps it, so
    // the feature is shape 2 and not shape 1.
    std::string in = dir.write("S.a93", a93("SURV01", 45250000, -120500000, 12345) + a93("SURV01", 1, 2, 999999) +
                                            a93("SURV02", -1, -2, 500, 2315));
    ChainRun r(shapes_of(dfA93));
    r.go(in, dir.file("out/points.shp"));
    EXPECT_TRUE(r.prompts.errors().empty()) << r.listed();
    EXPECT_EQ(r.run.settings.outFormatName, "POINTZ Shapefile");
    ShapeFile f = read_shapefile(dir.file("out/points.shp"));
    EXPECT_EQ(f.shapeType, SHPT_POINTZ);
    ASSERT_EQ(f.shapes.size(), 3u) << "every record, the one without a depth too";
    EXPECT_DOUBLE_EQ(f.shapes[0].x, -120.5);
    EXPECT_DOUBLE_EQ(f.shapes[0].y, 45.25);
    // HYD93 depths stay positive in a shapefile: 12345 tenths become 1234.5. The MGD77 test below
    // expects the same depth as -1234.5.
    EXPECT_DOUBLE_EQ(f.shapes[0].z, 1234.5);
    EXPECT_DOUBLE_EQ(f.shapes[2].z, 50.0);
    EXPECT_EQ(f.fieldNames, (std::vector<std::string>{"Survey_Id", "Longitude", "Latitude", "Corr_Depth"}));
    EXPECT_EQ(f.widths[0], 8);
    EXPECT_EQ(f.text(2, "Survey_Id"), "SURV02");
    EXPECT_DOUBLE_EQ(f.number(0, "Corr_Depth"), 1234.5);
    EXPECT_DOUBLE_EQ(f.number(0, "Latitude"), 45.25);
    EXPECT_EQ(f.rows.size(), 3u);
    EXPECT_TRUE(r.said("3 records ReFormated"));
    // Desktop GIS programs place the points from the .prj beside them.
    const std::string prj = dir.file("out/points.prj");
    ASSERT_TRUE(fs::exists(prj));
    // rfind with position 0 can match only at the start of the text, so this asks whether the file
    // begins with GEOGCS.
    EXPECT_EQ(dir.read("out/points.prj").rfind("GEOGCS[", 0), 0u) << "geographic, not projected";
    // The checks above need no outside program, so they come before the tool is asked for.
    REQUIRE_TOOL("gdalsrsinfo");
    EXPECT_EQ(marvik::test::prj_epsg(prj), "EPSG:4326");
}

TEST(ConviraShapefile, Mgd77AttributesAndZ)
{
    TempDir dir;
    // The first record has a value for each of the eight attributes and the second for none, so a
    // single run shows both the conversions and the no-data numbers.
    std::string in = dir.write("CR.a77", mgd77("CR1", " 4525000", "-12050000",
                                               {{46, 6, " 13333"},
                                                {52, 6, " 12345"},
                                                {61, 6, "512345"},
                                                {73, 6, " -1234"},
                                                {91, 7, "9801234"},
                                                {104, 5, " -456"},
                                                {109, 5, "L0001"},
                                                {114, 6, "   P12"}}) +
                                             mgd77("CR1", " 4526000", "-12051000"));
    ChainRun r(shapes_of(dfA77, dtTOPO, everything));
    r.go(in, dir.file("cr.shp"));
    EXPECT_TRUE(r.prompts.errors().empty()) << r.listed();
    ShapeFile f = read_shapefile(dir.file("cr.shp"));
    ASSERT_EQ(f.shapes.size(), 2u);
    EXPECT_EQ(f.shapeType, SHPT_POINTZ);
    EXPECT_DOUBLE_EQ(f.shapes[0].z, -1234.5) << "depths are negative below the sea";
    // The shapefile format treats a measure below -10^38 as no data.
    EXPECT_LT(f.shapes[0].m, -1e38) << "no measure";
    EXPECT_EQ(f.fieldNames,
              (std::vector<std::string>{"Survey_Id", "Longitude", "Latitude", "Unc_Depth", "Corr_Depth", "Mag_Tot",
                                        "Mag_Res", "Grav_Ons", "Free_Air_G", "Line_Id", "Point_Id"}));
    // 1.3333 s there and back at 1500 m/s is 999.975 m. The table holds two decimals, so the
    // stored number may be off by 0.005, and the tolerance just covers that.
    EXPECT_NEAR(f.number(0, "Unc_Depth"), -999.975, 0.006);
    EXPECT_DOUBLE_EQ(f.number(0, "Corr_Depth"), -1234.5);
    EXPECT_DOUBLE_EQ(f.number(0, "Mag_Tot"), 51234.5);
    EXPECT_DOUBLE_EQ(f.number(0, "Mag_Res"), -123.4);
    EXPECT_DOUBLE_EQ(f.number(0, "Grav_Ons"), 980123.4);
    EXPECT_DOUBLE_EQ(f.number(0, "Free_Air_G"), -45.6);
    EXPECT_EQ(f.text(0, "Line_Id"), "L0001");
    EXPECT_EQ(f.text(0, "Point_Id"), "P12");
    for (const char* field : {"Unc_Depth", "Corr_Depth", "Mag_Tot", "Mag_Res", "Grav_Ons", "Free_Air_G"})
        EXPECT_DOUBLE_EQ(f.number(1, field), -999999.0) << field;
    // An absent id is blank text, unlike the numeric columns, which take the no-data number.
    EXPECT_EQ(trim(f.text(1, "Line_Id")), "");
    EXPECT_DOUBLE_EQ(f.shapes[1].z, -999999.0) << "the no-data number as Z, as in the field";
}

// A record whose chosen value is absent gets the no-data number -999999.0
// in both its field and its Z, whatever marks the absence in the source:
// never a value made from that marker (99999.9 from a HYD93 999999,
// -99999.9 from MGD77 nines or an empty MGD77T field).
TEST(ConviraShapefile, AbsentValuesAreTheNoDataNumberInFieldAndZ)
{
    // Each input has two records, the first with the chosen value and the second without. The
    // field names the column that must agree with Z.
    struct Case {
        const char* what;
        const char* name;
        std::string text;
        Script script;
        const char* field;
    };
    const Case cases[] = {
        {"HYD93 depth 999999", "s.a93", a93("SURV01", 45250000, -120500000, 12345) + a93("SURV01", 1, 2, 999999),
         shapes_of(dfA93), "Corr_Depth"},
        {"MGD77 depth of nines", "cr.a77",
         mgd77("CR1", " 4525000", "-12050000", {{52, 6, " 12345"}}) + mgd77("CR1", " 4526000", "-12051000"),
         shapes_of(dfA77, dtTOPO, {dtTOPO}), "Corr_Depth"},
        {"MGD77 free air of nines", "cr.a77",
         mgd77("CR1", " 4525000", "-12050000", {{104, 5, "  123"}}) + mgd77("CR1", " 4526000", "-12051000"),
         shapes_of(dfA77, dtFREEAIR, {dtFREEAIR}), "Free_Air_G"},
        {"MGD77T empty depth", "t.m77t",
         m77t_title() +
             m77t({{m77tSURVEY_ID, "T1"}, {m77tLAT, "45.25"}, {m77tLON, "-120.5"}, {m77tCORR_DEPTH, "1234.5"}}) +
             m77t({{m77tSURVEY_ID, "T1"}, {m77tLAT, "1"}, {m77tLON, "2"}}),
         shapes_of(dfM77T, dtTOPO, {dtTOPO}), "Corr_Depth"},
    };
    for (const Case& c : cases) {
        // Names the case in each failure below, including those raised inside read_shapefile().
        SCOPED_TRACE(c.what);
        TempDir dir;
        ChainRun r(c.script);
        r.go(dir.write(c.name, c.text), dir.file("out.shp"));
        EXPECT_TRUE(r.prompts.errors().empty()) << r.listed();
        ShapeFile f = read_shapefile(dir.file("out.shp"));
        ASSERT_EQ(f.shapeType, SHPT_POINTZ);
        ASSERT_EQ(f.shapes.size(), 2u);
        // Without this check, a writer that put the no-data number into both records would pass.
        EXPECT_NE(f.shapes[0].z, -999999.0) << "the first record has its value";
        EXPECT_DOUBLE_EQ(f.number(0, c.field), f.shapes[0].z);
        EXPECT_DOUBLE_EQ(f.shapes[1].z, -999999.0);
        // Comparing the text also fixes the two decimals, which the numeric comparison would not
        // notice.
        EXPECT_EQ(f.text(1, c.field), "-999999.00");
    }
}

TEST(ConviraShapefile, CancelAtTheZParameterGivesPoints)
{
    TempDir dir;
    std::string in = dir.write(
        "CR.m77t",
        m77t({{m77tSURVEY_ID, "CRUISE2001AB"}, {m77tLAT, "1.5"}, {m77tLON, "-2.5"}, {m77tCORR_DEPTH, "100"}}));
    ChainRun r(shapes_of(dfM77T));
    r.go(in, dir.file("cr.shp"));
    EXPECT_TRUE(r.prompts.errors().empty()) << r.listed();
    EXPECT_EQ(r.run.settings.outFormatName, "POINT Shapefile");
    // Cancelling the first question does not end the run: the second, for the table's attributes,
    // is still asked. The ASSERT guards the two lookups that follow.
    ASSERT_EQ(r.ui.dataTypeRequests.size(), 2u);
    EXPECT_EQ(r.ui.dataTypeRequests[0].note,
              "Choose MGD77/MGD77T Parameter for POINTZ Shapefile. Cancel for POINT (No Z Value) Shapefile");
    EXPECT_EQ(r.ui.dataTypeRequests[1].note, "Choose MGD77 Parameter(s) to Include in Shapefile (DBF) File");
    EXPECT_EQ(r.ui.dataTypeRequests[1].mode, 2);
    ShapeFile f = read_shapefile(dir.file("cr.shp"));
    EXPECT_EQ(f.shapeType, SHPT_POINT);
    ASSERT_EQ(f.shapes.size(), 1u);
    EXPECT_DOUBLE_EQ(f.shapes[0].x, -2.5);
    // The record has a depth of 100, but it gets no column because no attribute was chosen.
    EXPECT_EQ(f.fieldNames.size(), 3u) << "no attribute chosen: the id and the position";
    EXPECT_EQ(f.text(0, "Survey_Id"), "CRUISE2001AB") << "the whole MGD77T id, not its first eight characters";
}

TEST(ConviraShapefile, XyzValueBecomesItsAttribute)
{
    TempDir dir;
    // XYZ lines hold no survey id, so it is taken from the file's base name in capitals: line_07
    // becomes LINE_07.
    std::string in = dir.write("line_07.xyz", "-120.5 45.25 51234.5\r\n");
    ChainRun r(from_xyz(0, dtTOTMAG, dfSHP));
    r.go(in, dir.file("mag.shp"));
    ShapeFile f = read_shapefile(dir.file("mag.shp"));
    ASSERT_EQ(f.shapes.size(), 1u) << r.listed();
    EXPECT_DOUBLE_EQ(f.shapes[0].z, 51234.5);
    EXPECT_EQ(f.fieldNames.back(), "Mag_Tot");
    EXPECT_DOUBLE_EQ(f.number(0, "Mag_Tot"), 51234.5);
    EXPECT_EQ(f.text(0, "Survey_Id"), "LINE_07");

    // Depths in fathoms go into the table in metres.
    std::string deep = dir.write("deep.xyz", "1 2 -100\r\n");
    // The last argument, 2, makes -100 a depth, so the table gets a positive number: 100 × 1.8288
    // = 182.88, rounded to tenths.
    ChainRun d(from_xyz(0, dtTOPO, dfSHP, duFATHOMS, 2));
    d.go(deep, dir.file("deep.shp"));
    ShapeFile g = read_shapefile(dir.file("deep.shp"));
    ASSERT_EQ(g.shapes.size(), 1u) << d.listed();
    EXPECT_DOUBLE_EQ(g.number(0, "Depth/Elev"), 182.9);
}

TEST(ConviraShapefile, AnIdTooLongForItsFieldIsRefused)
{
    TempDir dir;
    // The base name becomes the id. It has 30 characters, and the field holds 24.
    std::string in = dir.write("a_name_longer_than_twenty_four.xyz", "1 2 3\r\n");
    ChainRun r(from_xyz(0, dtTOTMAG, dfSHP));
    r.go(in, dir.file("long.shp"));
    ASSERT_FALSE(r.prompts.errors().empty());
    EXPECT_NE(r.prompts.errors().front().find("does not fit its .dbf field of 24 characters"), std::string::npos)
        << r.prompts.errors().front();
    EXPECT_FALSE(fs::exists(dir.file("long.shp")));
    // A refused run must leave no partial file either. The loop looks for names containing
    // "saving" in the top directory only, which is where long.shp was to go.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("saving"), std::string::npos) << e.path();
}

TEST(ConviraShapefile, OneMetadataTableForABatch)
{
    TempDir dir;
    // The files have different record counts, 2 and 1, so a count that ran on from the first file
    // would show up as 3 for the second.
    std::vector<std::string> in{dir.write("survey/CR1.a77", mgd77("CR1", " 1", " 2") + mgd77("CR1", " 1", " 3")),
                                dir.write("survey/CR2.a77", mgd77("CR2", " 1", " 2"))};
    dir.write("survey/CR1.h77", h77("CR1", '4', "RV ONE"));
    dir.write("survey/CR2.h77", h77("CR2", '4', "RV TWO"));
    Script s = shapes_of(dfA77, dtTOPO);
    // The header columns the user picks; they become the table's two fields, in this order.
    s.metaIndexes = std::vector<int>{h77SURVEY_ID, h77PLATFORM};
    ChainRun r(s);
    // With several inputs the target is a folder, and each shapefile takes the base name of its
    // input.
    r.go(in, dir.file("shapes"));
    EXPECT_TRUE(r.prompts.errors().empty()) << r.listed();
    // The choice of columns holds for the whole batch, so the question must come once and not once
    // for each file.
    EXPECT_EQ(r.ui.metaAsked, 1);
    EXPECT_TRUE(fs::exists(dir.file("shapes/CR1.shp")));
    EXPECT_TRUE(fs::exists(dir.file("shapes/CR2.shp")));
    EXPECT_TRUE(r.said("2 records ReFormated: " + dir.file("survey/CR1.a77")));
    EXPECT_TRUE(r.said("1 records ReFormated: " + dir.file("survey/CR2.a77"))) << "each file's own shapes";
    ShapeFile meta = read_dbf(dir.file("shapes/survey_metadata.dbf"));
    EXPECT_EQ(meta.fieldNames, (std::vector<std::string>{"SURVEY_ID", "PLATFORM"}));
    EXPECT_EQ(meta.widths, (std::vector<int>{24, 24}));
    ASSERT_EQ(meta.rows.size(), 2u);
    EXPECT_EQ(meta.rows[0], (std::vector<std::string>{"CR1", "RV ONE"}));
    EXPECT_EQ(meta.rows[1], (std::vector<std::string>{"CR2", "RV TWO"}));
}

TEST(ConviraShapefile, AnExistingMetadataTableIsReplacedOnlyWhenTheUserSaysSo)
{
    TempDir dir;
    std::string in = dir.write("survey/CR1.a77", mgd77("CR1", " 1", " 2"));
    dir.write("survey/CR1.h77", h77("CR1"));
    // Plain text, so the file can be told at once from a real table if something replaces it.
    dir.write("out/CR1_metadata.dbf", "not a table");

    // This run has no answer ready for the question about the existing table, which counts as a
    // cancel. That must cost only the table, not the shapes.
    ChainRun cancelled(shapes_of(dfA77, dtTOPO));
    cancelled.go(in, dir.file("out/CR1.shp"));
    EXPECT_EQ(dir.read("out/CR1_metadata.dbf"), "not a table");
    EXPECT_TRUE(fs::exists(dir.file("out/CR1.shp"))) << "the shapes are written all the same";

    ChainRun replaced(shapes_of(dfA77, dtTOPO));
    // Here go() is not used, because two file questions need answers in their order: first the
    // shapefile, then the metadata table. The inputs are set by hand for the same reason.
    replaced.prompts.fileAnswers = {dir.file("out/CR1.shp"), dir.file("out/CR1_metadata.dbf")};
    replaced.prompts.inputs = {in};
    replaced.run.proceed();
    EXPECT_EQ(read_dbf(dir.file("out/CR1_metadata.dbf")).rows.size(), 1u) << replaced.listed();

    // Not under the name of the shapefile's own table, by any spelling or a
    // link, nor over the data or header file read.
    fs::create_symlink(dir.file("out/CR1.dbf"), dir.file("out/link.dbf"));
    const std::string header = dir.read("survey/CR1.h77");
    const std::string shapesRefusal = "STOP! Metadata table would replace the table of Shapefile " +
                                      dir.file("out/CR1.shp");
    // The path after this text is the one the user gave, with its ".." left in, although the check
    // itself sees through that spelling.
    const std::string inputRefusal = "STOP! Output file is one of the input files: ";
    struct Case {
        std::string name, refusal;
    } cases[] = {
        {dir.file("out/CR1.dbf"), shapesRefusal},
        {dir.file("out/./CR1.dbf"), shapesRefusal},
        {dir.file("out/link.dbf"), shapesRefusal},
        {dir.file("survey/CR1.h77"), inputRefusal + dir.file("survey/CR1.h77")},
        {dir.file("survey/../survey/CR1.a77"), inputRefusal + dir.file("survey/../survey/CR1.a77")},
    };
    // The cases share one directory, so the header, the data and the shapefile's table are checked
    // after each of them and not just at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChainRun overShapes(shapes_of(dfA77, dtTOPO));
        overShapes.prompts.fileAnswers = {dir.file("out/CR1.shp"), c.name};
        overShapes.prompts.inputs = {in};
        overShapes.run.proceed();
        EXPECT_TRUE(overShapes.said(c.refusal)) << overShapes.listed();
        EXPECT_EQ(read_dbf(dir.file("out/CR1.dbf")).text(0, "Survey_Id"), "CR1")
            << "the table of the earlier run stays";
        EXPECT_EQ(dir.read("survey/CR1.h77"), header);
        EXPECT_EQ(dir.read("survey/CR1.a77"), mgd77("CR1", " 1", " 2"));
    }
    // Saving by a rename onto the link would have put an ordinary file in its place, which reading
    // through the name could not reveal.
    EXPECT_TRUE(fs::is_symlink(dir.file("out/link.dbf")));
}

}  // namespace marvik::convira::test
