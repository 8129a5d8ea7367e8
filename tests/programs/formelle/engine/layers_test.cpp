/*
 * Runs the layer maker on small key files and reads back the shapefiles and tables it leaves. A
 * test writes its records with write, gives run the files and a UiScript that stands for the
 * user's dialogs, and then checks the RunResult, the text kept in prompts_ and the files found
 * under out. Runs of one test share outFolder_, so a later run finds the layers of the earlier
 * one, which some tests use to check that they are replaced or kept. The full and read-only disk
 * tests must set outFolder_ before they call run.
 */
#include "programs/formelle/formelle_fixture.h"

#include "foundation/textio.h"
#include "programs/formelle/engine/data_layers.h"
#include "support/reference_tools.h"
#include "support/small_disk.h"

#include <shapefil.h>

#include <algorithm>
#include <filesystem>

namespace marvik::formelle::test {
namespace {

namespace fs = std::filesystem;

using Segs = std::vector<std::pair<std::string, std::vector<double>>>;  // line id, vertex longitudes

// Takes shape i and row i of the table as one segment, so it holds only while the two files keep
// the same order. Latitudes are left out, as the tests that use it lay their tracks along a
// parallel.
Segs segments(const std::string& shp, const std::string& dbf)
{
    const Shapes s = read_shapes(shp);
    const Table t = read_table(dbf);
    Segs out;
    for (std::size_t i = 0; i < s.x.size(); ++i) out.emplace_back(t.at(static_cast<int>(i), "Line_Id"), s.x[i]);
    return out;
}

bool temporaries_left(const std::string& folder)
{
    for (const auto& e : fs::directory_iterator(folder)) {
        // Every temporary name is hidden (the small disk's filler is not one).
        const std::string name = e.path().filename().string();
        if (name.rfind(".", 0) == 0 && name != ".filler") return true;
    }
    return false;
}

TEST_F(FormelleTest, PointLayerOfMgd77tRecords)
{
    // The first line is the header, so two of the three lines count as points. Depth and gravity
    // come as text, and the second record leaves its depth empty.
    const std::string f = write("s1.m77t",
                                lines({m77t_line("SURVEY_ID", 0, 0), m77t_line("s1", 10.5, 180, "1234.5", "-12.25"),
                                       m77t_line("s1", -10.25, -170, "", "7")}));
    const RunResult r = run({f}, points_and_tracks({dtTOPO, dtFREEAIR, dtLINEID}));
    ASSERT_TRUE(r.completed) << prompts_.last_text();
    EXPECT_EQ(r.points, 2);

    const Table t = read_table(out("KEY1.dbf"));
    EXPECT_EQ(t.names,
              (std::vector<std::string>{"Survey_Id", "Longitude", "Latitude", "Corr_Depth", "Free_Air_G", "Line_Id"}));
    EXPECT_EQ(t.types, (std::vector<char>{'C', 'N', 'N', 'N', 'N', 'C'}));
    EXPECT_EQ(t.widths, (std::vector<int>{24, 11, 10, 10, 10, 24}));
    EXPECT_EQ(t.decimals, (std::vector<int>{0, 6, 6, 2, 2, 0}));
    ASSERT_EQ(t.rows.size(), 2u);
    // Longitude 180 is pulled in to 179.99999. The depth 1234.5 is turned negative, the gravity
    // value -12.25 keeps its sign, and the empty depth of the next record becomes -999999.00.
    EXPECT_EQ(t.rows[0], (std::vector<std::string>{"s1", "179.999990", "10.500000", "-1234.50", "-12.25", ""}));
    // Crossing the date line puts the output in 0..360.
    EXPECT_EQ(t.rows[1], (std::vector<std::string>{"s1", "190.000000", "-10.250000", "-999999.00", "7.00", ""}));

    const Shapes s = read_shapes(out("KEY1.shp"));
    EXPECT_EQ(s.type, SHPT_POINT);
    ASSERT_EQ(s.x.size(), 2u);
    EXPECT_DOUBLE_EQ(s.x[0][0], 179.99999);
    EXPECT_DOUBLE_EQ(s.y[1][0], -10.25);
    EXPECT_FALSE(temporaries_left(outFolder_));
    // The run offers Litora with the data area.
    EXPECT_TRUE(prompts_.said("Shape File(s) Successfully Created for Search Key/Folder KEY1\r\n"
                              "Output is in zero to 360 deg reference"));
}

TEST_F(FormelleTest, CoverageBreaksAtGapsAndLineChanges)
{
    // One degree along the equator is 60 nautical miles. From 0.03 to 0.30 is 0.27 degrees or 16.2
    // miles, which breaks L1 in two; from 0.31 to 0.32 is 0.6 miles, and there the new line id
    // makes the break. The four records from 0.00 to 0.03 lie on a straight line, so the two in
    // the middle are dropped.
    const std::string f =
        write("s1.m77t", lines({m77t_line("s1", 0, 0.00, "", "", "L1"), m77t_line("s1", 0, 0.01, "", "", "L1"),
                                m77t_line("s1", 0, 0.02, "", "", "L1"), m77t_line("s1", 0, 0.03, "", "", "L1"),
                                // 16 nautical miles on
                                m77t_line("s1", 0, 0.30, "", "", "L1"), m77t_line("s1", 0, 0.31, "", "", "L1"),
                                m77t_line("s1", 0, 0.32, "", "", "L2"), m77t_line("s1", 0, 0.33, "", "", "L2")}));
    const RunResult r = run({f}, points_and_tracks({dtTOPO}));
    ASSERT_TRUE(r.completed) << prompts_.last_text();
    // The last segment is a straight run of two vertices at the end of the
    // file: it is coverage as much as the others.
    EXPECT_EQ(segments(out("KEY1_navcov.shp"), out("KEY1_navcov.dbf")),
              (Segs{{"L1", {0.0, 0.03}}, {"L1", {0.30, 0.31}}, {"L2", {0.32, 0.33}}}));
    EXPECT_EQ(read_table(out("KEY1_navcov.dbf")).at(2, "Survey_Id"), "s1");
    EXPECT_EQ(read_shapes(out("KEY1_navcov.shp")).type, SHPT_ARC);
}

// Desktop GIS programs place each layer from the .prj beside it; the tables
// without shapes have none.
TEST_F(FormelleTest, EveryShapefileNamesGeographicWgs84)
{
    const std::string f =
        write("s1.m77t", lines({m77t_line("s1", 0, 0.00, "", "", "L1"), m77t_line("s1", 0, 0.01, "", "", "L1")}));
    const RunResult r = run({f}, points_and_tracks({dtTOPO}));
    ASSERT_TRUE(r.completed) << prompts_.last_text();
    for (const char* layer : {"KEY1", "KEY1_navcov"}) {
        const std::string prj = out(std::string(layer) + ".prj");
        ASSERT_TRUE(fs::exists(prj)) << layer;
        REQUIRE_TOOL("gdalsrsinfo");
        EXPECT_EQ(marvik::test::prj_epsg(prj), "EPSG:4326") << layer;
        std::string text;
        ASSERT_TRUE(read_file(prj, text));
        // Position 0 means the text begins with it; a projected system would hold the GEOGCS part
        // further in.
        EXPECT_EQ(text.rfind("GEOGCS[", 0), 0u) << "geographic, not projected";
        EXPECT_NE(text.find("6378137.0,298.257223563"), std::string::npos) << "the WGS 84 ellipsoid";
    }
    EXPECT_FALSE(temporaries_left(outFolder_));
}

// The gaps are 0.48 degrees in s1 and 0.49 in s2, about 29 nautical miles. The step from s1 to s2
// also ends a segment, and the count begins again: s2 has its own Segment #1, so a name tells a
// segment apart only together with the survey.
TEST_F(FormelleTest, SegmentsWithoutLineIdsAreNumberedPerSurvey)
{
    // Two surveys in one key file; each breaks once at a gap.
    const std::string f = write("key1.m77t",
                                lines({m77t_line("s1", 0, 0.00), m77t_line("s1", 0, 0.01), m77t_line("s1", 0, 0.02),
                                       m77t_line("s1", 0, 0.50), m77t_line("s1", 0, 0.51), m77t_line("s1", 0, 0.52),
                                       m77t_line("s2", 0, 1.00), m77t_line("s2", 0, 1.01), m77t_line("s2", 0, 1.50),
                                       m77t_line("s2", 0, 1.51), m77t_line("s2", 0, 1.52)}));
    const RunResult r = run({f}, points_and_tracks({dtTOPO}));
    ASSERT_TRUE(r.completed) << prompts_.last_text();
    EXPECT_EQ(segments(out("KEY1_navcov.shp"), out("KEY1_navcov.dbf")), (Segs{{"Segment #1", {0.0, 0.02}},
                                                                              {"Segment #2", {0.50, 0.52}},
                                                                              {"Segment #1", {1.00, 1.01}},
                                                                              {"Segment #2", {1.50, 1.52}}}));
}

TEST_F(FormelleTest, BreakDistanceOfAirborneAndMarineTracks)
{
    // 8 nautical miles between the second and third record: a break for an
    // aircraft (6) but not for a ship (10).
    const double gap = 8.0 / 60.0;
    // The two tracks have the same four positions and differ in their kind of file, m77t for the
    // ship and m88t for the aircraft.
    const std::string marine = write("m1.m77t",
                                     lines({m77t_line("m1", 0, 0), m77t_line("m1", 0, 0.01),
                                            m77t_line("m1", 0, 0.01 + gap), m77t_line("m1", 0, 0.02 + gap)}));
    ASSERT_TRUE(run({marine}, points_and_tracks({dtTOPO})).completed);
    EXPECT_EQ(read_shapes(out("KEY1_navcov.shp")).x.size(), 1u);

    const std::string air = write("a1.m88t",
                                  lines({m88t_line("a1", 0, 0, "1"), m88t_line("a1", 0, 0.01, "2"),
                                         m88t_line("a1", 0, 0.01 + gap, "3"), m88t_line("a1", 0, 0.02 + gap, "4")}));
    ASSERT_TRUE(run({air}, points_and_tracks({dtTOTMAG})).completed);
    EXPECT_EQ(read_shapes(out("KEY1_navcov.shp")).x.size(), 2u);
    EXPECT_EQ(read_table(out("KEY1.dbf")).at(3, "Mag_TotObs"), "4.00");
}

TEST_F(FormelleTest, Hyd93DepthsFollowTheCartoCodes)
{
    // The carto code list is read from the appdata folder: a three-digit code, then its
    // description, with or without a space between. The records carry four digits, and the last
    // three are the code, so 1711 is 711.
    root_.write("appdata/tarnel.ccd", "711Sounding\r\n869 Pipeline (line feature)\r\n");
    const std::string f =
        write("h1.a93",
              lines({a93_line("h1", 1000000, 2000000, 1234, "1711"), a93_line("h1", 1000100, 2000100, 500, "1869"),
                     a93_line("h1", 1000200, 2000200, 999999, "1711"), a93_line("h1", 1000300, 2000300, 50, "1500")}));
    UiScript script = points_and_tracks();
    script.options.layerNavCov = false;
    const RunResult r = run({f}, script);
    ASSERT_TRUE(r.completed) << prompts_.last_text();
    const Table t = read_table(out("KEY1.dbf"));
    // A table's field names keep ten characters: "Corr_Depth_meters" is
    // read back as "Corr_Depth".
    EXPECT_EQ(t.names.back(), "Corr_Depth");
    std::vector<std::string> depths;
    for (int i = 0; i < 4; ++i) depths.push_back(t.at(i, "Corr_Depth"));
    // Depths are in tenths: 1234 gives -123.40. The second record has a code listed as a line
    // feature and gets no depth despite its 500, and 999999 also stands for no depth. Code 500 is
    // not in the list, yet its 50 is kept as -5.00.
    EXPECT_EQ(depths, (std::vector<std::string>{"-123.40", "-999999.00", "-999999.00", "-5.00"}));

    const Table codes = read_table(out("KEY1_cartocodes.dbf"));
    EXPECT_EQ(codes.names, (std::vector<std::string>{"CartoCod", "CC_Descrip"}));
    EXPECT_EQ(codes.widths, (std::vector<int>{4, 64}));
    // Four records but two rows: 711 is used twice and listed once, and 500 has no description to
    // list.
    ASSERT_EQ(codes.rows.size(), 2u);
    EXPECT_EQ(codes.rows[0], (std::vector<std::string>{"711", "Sounding"}));
    EXPECT_EQ(codes.rows[1], (std::vector<std::string>{"869", "Pipeline (line feature)"}));
    EXPECT_FALSE(fs::exists(out("KEY1_navcov.shp")));
}

TEST_F(FormelleTest, Mgd77TravelTimeAndDepthColumns)
{
    // The first record has both values worth the same depth. 009255 counts tenths, so 925.5;
    // 012340 is a two-way travel time of 1.2340 s, and at 1500 m/s, halved for the way back, that
    // is 1.2340 x 750 = 925.5. The positions count hundred-thousandths of a degree: 1000100 is
    // 10.001.
    const std::string f = write("c1.a77", lines({a77_line("c1", 1000000, 2000000, "012340", "009255"),
                                                 a77_line("c1", 1000100, 2000100, "999999", "999999")}));
    const RunResult r = run({f}, points_and_tracks({dtTTIME, dtTOPO}));
    ASSERT_TRUE(r.completed) << prompts_.last_text();
    const Table t = read_table(out("KEY1.dbf"));
    EXPECT_EQ(t.rows[0], (std::vector<std::string>{"c1", "20.000000", "10.000000", "-925.50", "-925.50"}));
    EXPECT_EQ(t.rows[1], (std::vector<std::string>{"c1", "20.001000", "10.001000", "-999999.00", "-999999.00"}));
}

TEST_F(FormelleTest, XyzPointsCarryTheirValueAsZ)
{
    const std::string f = write("grid.xyz", lines({"10,20,5", "10.5,20.5,6.25", "180,21,7"}));
    UiScript script = points_and_tracks({dtTOPO});
    // Feet go in and the same numbers come out: 6.25 is stored as -6.25, with its sign turned
    // because depths are given as positive.
    script.depthUnits = duFEET;
    script.depthsPositive = true;
    const RunResult r = run({f}, script);
    ASSERT_TRUE(r.completed) << prompts_.last_text();
    const Table t = read_table(out("KEY1.dbf"));
    EXPECT_EQ(t.names.back(), "Corr_Depth");
    // The XYZ lines carry no survey identifier, so the survey is named after the file, in
    // capitals.
    EXPECT_EQ(t.at(0, "Survey_Id"), "GRID");
    EXPECT_EQ(t.at(1, "Corr_Depth"), "-6.25");
    EXPECT_EQ(t.at(2, "Corr_Depth"), "-7.00");
    const Shapes s = read_shapes(out("KEY1.shp"));
    EXPECT_EQ(s.type, SHPT_POINTZ);
    EXPECT_DOUBLE_EQ(s.z[0][0], -5.0);
    EXPECT_DOUBLE_EQ(s.x[2][0], 179.99999);
}

TEST_F(FormelleTest, XyzLineWithAnEmptyValueIsRefusedAsTheOtherProgramsRefuseIt)
{
    // No program makes a point of a comma line whose value is empty: the
    // converter refuses it, and so does the layer maker, naming the record.
    const std::string f = write("grid.xyz", lines({"10,20,5", "180,21,"}));
    const RunResult r = run({f}, points_and_tracks({dtTOPO}));
    EXPECT_FALSE(r.completed);
    EXPECT_TRUE(prompts_.said("Bad Value in ASCII XYZ File at record 2")) << prompts_.last_text();
    EXPECT_FALSE(fs::exists(out("KEY1.shp")));
    EXPECT_FALSE(temporaries_left(outFolder_));
}

TEST_F(FormelleTest, XyzWithoutAValueKindStopsAtTheFirstRecord)
{
    const std::string f = write("grid.xyz", lines({"10 20 5"}));
    // dtSURVID asks for the identifier alone, which gives the third number of an XYZ line no field
    // to go to.
    const RunResult r = run({f}, points_and_tracks({dtSURVID}));
    EXPECT_FALSE(r.completed);
    EXPECT_TRUE(prompts_.said("Read data Error, no legal Data Type"));
    EXPECT_FALSE(fs::exists(out("KEY1.shp")));
    EXPECT_FALSE(temporaries_left(outFolder_));
}

TEST_F(FormelleTest, MetadataTableHasARowPerSurvey)
{
    // The header file carries the search key's name and has a row for a1 and b2 but none for c3.
    write("KEY1.h77t", "a1\tMGD77T\tNGDC\r\nb2\tMGD77T\tBODC\r\n");
    const std::string a = write("a1.m77t", lines({m77t_line("a1", 1, 1)}));
    const std::string b = write("b2.m77t", lines({m77t_line("b2", 2, 2)}));
    const std::string c = write("c3.m77t", lines({m77t_line("c3", 3, 3)}));
    UiScript script = points_and_tracks({dtTOPO});
    script.options.layerMeta = true;
    // Adds one attribute to the survey identifier, which is in the table without being asked for.
    script.metaFields = {3};
    const RunResult r = run({a, b, c}, script);
    ASSERT_TRUE(r.completed) << prompts_.last_text();
    const Table t = read_table(out("KEY1_metadata.dbf"));
    EXPECT_EQ(t.names, (std::vector<std::string>{"SURVEY_ID", "CENTER_ID"}));
    EXPECT_EQ(t.widths, (std::vector<int>{24, 8}));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0], (std::vector<std::string>{"a1", "NGDC"}));
    EXPECT_EQ(t.rows[1], (std::vector<std::string>{"b2", "BODC"}));
    // A survey without a header still takes up a row, blank even in its identifier, so the table
    // has as many rows as there were surveys.
    EXPECT_EQ(t.rows[2], (std::vector<std::string>{"", ""}));
    // The three one-survey files went into one point layer.
    EXPECT_EQ(read_shapes(out("KEY1.shp")).x.size(), 3u);

    // Cancel in the attribute list drops only the table.
    fs::remove(out("KEY1_metadata.dbf"));
    // The table of the run before is gone by now, so one found afterwards could only come from
    // this run.
    script.cancelMeta = true;
    ASSERT_TRUE(run({a, b, c}, script).completed);
    EXPECT_FALSE(fs::exists(out("KEY1_metadata.dbf")));
    EXPECT_TRUE(fs::exists(out("KEY1.shp")));
}

TEST_F(FormelleTest, MultipleLayersBySurvey)
{
    const std::string key = write("many.m77t",
                                  lines({m77t_line("s1", 0, 0), m77t_line("s1", 0, 0.01), m77t_line("s2", 1, 1),
                                         m77t_line("s2", 1, 1.01), m77t_line("s2", 1, 1.02)}));
    const std::string other = write("s3.m77t", lines({m77t_line("s3", 2, 2), m77t_line("s3", 2, 2.01)}));
    UiScript script = points_and_tracks({dtTOPO});
    script.options.shapeFileType = "Multiple";
    // A key file and a further file: every chosen file is read.
    const RunResult r = run({key, other}, script);
    ASSERT_TRUE(r.completed) << prompts_.last_text();
    EXPECT_EQ(r.points, 7);
    for (const char* id : {"s1", "s2", "s3"}) {
        EXPECT_EQ(read_table(out(std::string(id) + ".dbf")).at(0, "Survey_Id"), id);
        EXPECT_EQ(read_table(out(std::string(id) + "_navcov.dbf")).rows.size(), 1u) << id;
    }
    EXPECT_EQ(read_shapes(out("s2.shp")).x.size(), 3u);
    EXPECT_FALSE(fs::exists(out("KEY1.shp")));
}

// Nor do they make hidden files: leading dots are replaced too.
TEST_F(FormelleTest, SurveyIdentifiersCannotLeadOutOfTheOutputFolder)
{
    // Pairs of a survey identifier and the file name made from it. Separators and the colon become
    // underscores, and so does each leading dot: ../x has two dots and a slash, hence ___x. Dots
    // inside or at the end stay, and an empty identifier still gets a name.
    const std::pair<const char*, const char*> names[] = {{"../x", "___x"}, {"a/b\\c:d", "a_b_c_d"},
                                                         {"..", "__"},     {".", "_"},
                                                         {"", "_"},        {".hidden", "_hidden"},
                                                         {"a.b", "a.b"},   {"A..", "A.."}};
    for (const auto& [id, name] : names) EXPECT_EQ(survey_file_name(id), name) << id;
    const std::string f = write("k.m77t", lines({m77t_line("../up", 0, 0), m77t_line("../up", 0, 0.01)}));
    UiScript script = points_and_tracks({dtTOPO});
    script.options.shapeFileType = "Multiple";
    ASSERT_TRUE(run({f}, script).completed) << prompts_.last_text();
    EXPECT_TRUE(fs::exists(out("___up.shp")));
    EXPECT_TRUE(fs::exists(out("___up_navcov.shp")));
    for (const auto& e : fs::directory_iterator(outFolder_))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    EXPECT_FALSE(fs::exists(root_.file("up.shp")));
}

// A survey that comes back later in a key file keeps its first records: the
// later ones are added to its own layers, and a run reports only points it
// kept. A layer of an earlier run is replaced, not added to.
TEST_F(FormelleTest, SurveySeenAgainIsAddedToItsOwnLayers)
{
    // A has three records, then B two, then A two more, so A must be taken up again after its
    // layers were left.
    const std::string f = write("key1.m77t",
                                lines({m77t_line("A", 0, 0.00), m77t_line("A", 0, 0.01), m77t_line("A", 0, 0.02),
                                       m77t_line("B", 1, 1.00), m77t_line("B", 1, 1.01), m77t_line("A", 0, 0.03, "55"),
                                       m77t_line("A", 0, 0.04, "66")}));
    UiScript script = points_and_tracks({dtTOPO});
    script.options.shapeFileType = "Multiple";
    // The second pass runs over the layers of the first. Were they added to, A would come out with
    // ten points and not five.
    for (int run_ = 0; run_ < 2; ++run_) {
        SCOPED_TRACE(run_ ? "again over the first run's layers" : "first run");
        const RunResult r = run({f}, script);
        ASSERT_TRUE(r.completed) << prompts_.last_text();
        EXPECT_EQ(r.points, 7);
        const Shapes a = read_shapes(out("A.shp"));
        ASSERT_EQ(a.x.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(a.x[i][0], 0.01 * static_cast<double>(i)) << i;
        const Table at = read_table(out("A.dbf"));
        ASSERT_EQ(at.rows.size(), 5u);
        EXPECT_EQ(at.rows[0], (std::vector<std::string>{"A", "0.000000", "0.000000", "-999999.00"}));
        EXPECT_EQ(at.rows[4], (std::vector<std::string>{"A", "0.040000", "0.000000", "-66.00"}));
        EXPECT_EQ(read_shapes(out("B.shp")).x.size(), 2u);
        // The return of A begins a new segment although 0.02 to 0.03 is a mere 0.6 miles, and its
        // count begins at 1 again, so the two pieces share a name.
        EXPECT_EQ(segments(out("A_navcov.shp"), out("A_navcov.dbf")),
                  (Segs{{"Segment #1", {0.0, 0.02}}, {"Segment #1", {0.03, 0.04}}}));
        EXPECT_EQ(segments(out("B_navcov.shp"), out("B_navcov.dbf")), (Segs{{"Segment #1", {1.0, 1.01}}}));
        EXPECT_FALSE(temporaries_left(outFolder_));
    }
}

// The segment state starts afresh with each survey of a single layer: a
// survey without line ids is not cut into pieces named after the line id
// the survey before it ended with.
TEST_F(FormelleTest, NextSurveyDoesNotCarryTheLineIdBefore)
{
    // The step from 0.02 to 0.50 is also a gap. What is tested is s2: its empty line ids must not
    // be compared with LX, and its four records must come out as one numbered segment.
    const std::string f = write("key1.m77t",
                                lines({m77t_line("s1", 0, 0.00, "", "", "LX"), m77t_line("s1", 0, 0.01, "", "", "LX"),
                                       m77t_line("s1", 0, 0.02, "", "", "LX"), m77t_line("s2", 0, 0.50),
                                       m77t_line("s2", 0, 0.51), m77t_line("s2", 0, 0.52), m77t_line("s2", 0, 0.53)}));
    const RunResult r = run({f}, points_and_tracks({dtTOPO}));
    ASSERT_TRUE(r.completed) << prompts_.last_text();
    EXPECT_EQ(segments(out("KEY1_navcov.shp"), out("KEY1_navcov.dbf")),
              (Segs{{"LX", {0.0, 0.02}}, {"Segment #1", {0.50, 0.53}}}));
    const Table t = read_table(out("KEY1_navcov.dbf"));
    EXPECT_EQ(t.at(0, "Survey_Id"), "s1");
    EXPECT_EQ(t.at(1, "Survey_Id"), "s2");
}

// Uses a bare FormelleState, as the two functions are given no files here. The folder goes in
// quotes, then come the key with _coast, the top, bottom, left and right edges, True or False for
// the 0 to 360 reference, and 2.
TEST(FormelleLitora, ArgumentsNameTheDataArea)
{
    FormelleState s;
    s.outFolder = "/data/out/";
    s.searchKey = "KEY";
    s.dataExtent.top = 12500000;
    s.dataExtent.bottom = -3000000;
    s.dataExtent.left = 170000000;
    s.dataExtent.right = 190000000;
    s.dataExtent.zero360 = true;
    EXPECT_EQ(litora_arguments(s), "\"/data/out/\" KEY_coast 12500000 -3000000 170000000 190000000 True 2");
    s.dataExtent.zero360 = false;
    s.softwareFolder = "/opt/marvik";
    EXPECT_EQ(litora_arguments(s).substr(litora_arguments(s).size() - 7), "False 2");
    EXPECT_EQ(litora_program(s), "/opt/marvik/Litora");

    // A track along the equator still hands Litora an area.
    s.dataExtent.top = s.dataExtent.bottom = 0;
    // The extent is now a single point. Each pair of equal edges is moved apart by 1000 both ways:
    // 0 becomes 1000 and -1000, and 5000000 becomes 4999000 and 5001000.
    s.dataExtent.left = s.dataExtent.right = 5000000;
    EXPECT_EQ(litora_arguments(s), "\"/data/out/\" KEY_coast 1000 -1000 4999000 5001000 False 2");
}

TEST_F(FormelleTest, CancelledDialogsEndTheRunWithoutOutput)
{
    const std::string f = write("s1.m77t", lines({m77t_line("s1", 0, 0)}));
    UiScript options = points_and_tracks({dtTOPO});
    options.cancelOptions = true;
    UiScript params = points_and_tracks({dtTOPO});
    params.cancelParams = true;
    // Either dialog can end the run. A cancel is the user's own doing, so no message follows, and
    // the folder must stay empty, which means nothing may be created before both are answered.
    for (const UiScript& script : {options, params}) {
        const RunResult r = run({f}, script);
        EXPECT_FALSE(r.completed);
        EXPECT_TRUE(prompts_.messages.empty());
        EXPECT_TRUE(fs::is_empty(outFolder_));
    }
}

TEST_F(FormelleTest, FullDiskKeepsTheEarlierLayer)
{
    marvik::test::SmallDisk disk(root_.path() / "disk", 256 * 1024);
    REQUIRE_DISK(disk);
    outFolder_ = disk.path().string() + "/";
    std::vector<std::string> recs;
    for (int i = 0; i < 1000; ++i) recs.push_back(m77t_line("s1", 0, i * 0.001, "100"));
    const std::string f = write("s1.m77t", lines(recs));
    ASSERT_TRUE(run({f}, points_and_tracks({dtTOPO})).completed) << prompts_.last_text();
    std::string earlier;
    ASSERT_TRUE(read_file(out("KEY1.shp"), earlier));

    // Fills up to 3000 records with copies of one. A point takes 28 bytes in a .shp file after a
    // header of 100, so 3000 of them need 84100 bytes, more than twice the 40960 left free.
    recs.resize(3000, m77t_line("s1", 1, 1, "200"));
    write("s1.m77t", lines(recs));
    // Room for the new files to start but not to finish.
    ASSERT_TRUE(disk.leave_free(40 * 1024));
    const RunResult r = run({f}, points_and_tracks({dtTOPO}));
    EXPECT_FALSE(r.completed);
    EXPECT_TRUE(prompts_.said("Write error: ")) << prompts_.last_text();
    EXPECT_TRUE(prompts_.said("No space left on device")) << prompts_.last_text();
    std::string after;
    ASSERT_TRUE(read_file(out("KEY1.shp"), after));
    // The old layer is compared byte for byte: a new one may take its name only when complete.
    EXPECT_EQ(after, earlier);
    EXPECT_FALSE(temporaries_left(outFolder_));
}

// A run stopped by a full disk, whatever room it had: each layer it
// completed stands whole under its name and is named in the message, no
// file of a layer it did not complete is left (its members never took
// their names, and none stays under a temporary name), and the message
// says so.
TEST_F(FormelleTest, ARunStoppedByAFullDiskSaysWhichLayersItCompletedAndKept)
{
    marvik::test::SmallDisk disk(root_.path() / "disk", 512 * 1024);
    REQUIRE_DISK(disk);
    outFolder_ = disk.path().string() + "/";
    std::vector<std::string> recs;
    // The line id changes after each hundred records, L0 to L29, so the track layer gets many
    // segments and needs room of its own.
    for (int i = 0; i < 3000; ++i)
        recs.push_back(m77t_line("s1", i * 0.0001, i * 0.001, "100", "", "L" + std::to_string(i / 100)));
    const std::string f = write("s1.m77t", lines(recs));
    const std::vector<std::string> layers = {"KEY1.shp", "KEY1_navcov.shp"};
    int stopped = 0, keptSome = 0;
    // The sizes run from a few KB up, so that the disk fills at different places: early in the
    // first layer, or after one is complete.
    for (std::uint64_t kb : {4, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192}) {
        SCOPED_TRACE(std::to_string(kb) + " KB free");
        // The filler goes first and the last pass's files next, so leave_free starts from an empty
        // disk each time.
        disk.release();
        for (const auto& e : fs::directory_iterator(disk.path())) fs::remove(e.path());
        ASSERT_TRUE(disk.leave_free(kb * 1024));
        prompts_.messages.clear();
        const RunResult r = run({f}, points_and_tracks({dtTOPO}));
        // With enough room the run succeeds and there is nothing to check; the counts after the
        // loop make sure this was not so for too many sizes.
        if (r.completed) continue;
        ++stopped;
        EXPECT_FALSE(temporaries_left(outFolder_));
        const std::string told = prompts_.last_text();
        EXPECT_NE(told.find("No space left on device"), std::string::npos) << told;
        if (r.files.empty()) {
            EXPECT_NE(told.find("No layer was completed; no file of this run was written."), std::string::npos) << told;
        } else {
            ++keptSome;
            EXPECT_NE(told.find("Layers completed and kept:"), std::string::npos) << told;
        }
        for (const std::string& layer : layers) {
            const bool kept = std::find(r.files.begin(), r.files.end(), out(layer)) != r.files.end();
            // The result, the message and the disk must agree: a layer is in r.files, on a line of
            // its own in the message, and on the disk, or in none of the three.
            EXPECT_EQ(kept, told.find(CRLF + out(layer)) != std::string::npos) << layer << ": " << told;
            EXPECT_EQ(kept, fs::exists(out(layer))) << layer;
            if (!kept) continue;
            // Whole: every shape with its row, every record a point.
            const std::size_t shapes = read_shapes(out(layer)).x.size();
            EXPECT_EQ(shapes, read_table(out(layer.substr(0, layer.size() - 4) + ".dbf")).rows.size()) << layer;
            // Holds for the point layer alone, as a row of the track layer stands for a segment
            // and not for a record.
            if (layer == layers[0]) {
                EXPECT_EQ(shapes, recs.size());
            }
        }
    }
    EXPECT_GE(stopped, 3);
    EXPECT_GE(keptSome, 1) << "a run that completed one layer before the disk filled";
}

TEST_F(FormelleTest, ReadOnlyFolderIsReportedAndLosesNothing)
{
    marvik::test::SmallDisk disk(root_.path() / "disk", 256 * 1024);
    REQUIRE_DISK(disk);
    outFolder_ = disk.path().string() + "/";
    write_file_replacing(out("KEY1.shp"), "earlier");
    ASSERT_TRUE(disk.make_read_only());
    const std::string f = write("s1.m77t", lines({m77t_line("s1", 0, 0)}));
    const RunResult r = run({f}, points_and_tracks({dtTOPO}));
    EXPECT_FALSE(r.completed);
    EXPECT_TRUE(prompts_.said("Survey: s1\r\nprocess_surveys Error: process input data file(s)\r\n"
                              "Unable to Create Data-Pts Shape File " +
                              out("KEY1.shp")));
    std::string kept;
    ASSERT_TRUE(read_file(out("KEY1.shp"), kept));
    EXPECT_EQ(kept, "earlier");
}

}  // namespace
}  // namespace marvik::formelle::test

namespace marvik::formelle::test {
namespace {

// A chosen file that lies in the output folder under the name of a layer
// (any letter case, a symbolic or hard link to a chosen file) stops the run
// before any layer is written.
TEST_F(FormelleTest, ALayerThatIsAnInputIsRefused)
{
    const std::string a = lines({m77t_line("s1", 0, 0), m77t_line("s1", 0, 0.01)});
    const std::string b = lines({m77t_line("s2", 1, 1), m77t_line("s2", 1, 1.01)});
    // name is a layer file the run would write. With linkTo empty the input itself lies there;
    // otherwise b.m77t stays in the data folder and name is a link to it, hard or symbolic.
    struct Case {
        std::string name;    // in the output folder
        std::string linkTo;  // a chosen file in the data folder, for links
        bool hard;
        bool multiple;
        std::string layer;  // the layer's file refused
    } cases[] = {
        {"KEY1.dbf", "", false, false, "KEY1.dbf"},
        {"KEY1.shx", "", false, false, "KEY1.shx"},
        {"KEY1.prj", "b.m77t", false, false, "KEY1.prj"},
        {"KEY1_navcov.dbf", "b.m77t", true, false, "KEY1_navcov.dbf"},
        {"s2_navcov.shp", "", false, true, "s2_navcov.shp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so a file left by the one before cannot trip the next or
        // upset the count of files below.
        fs::remove_all(outFolder_);
        fs::create_directories(outFolder_);
        std::vector<std::string> files = {write("a.m77t", a)};
        if (c.linkTo.empty()) {
            files.push_back(out(c.name));
            ASSERT_TRUE(write_file_replacing(out(c.name), b));
        } else {
            files.push_back(write(c.linkTo, b));
            if (c.hard) fs::create_hard_link(files.back(), out(c.name));
            else
                fs::create_symlink(files.back(), out(c.name));
        }
        UiScript script = points_and_tracks({dtTOPO});
        // With one layer per survey the names come from the identifiers in the records:
        // s2_navcov.shp clashes because the file holds survey s2. The run must therefore know the
        // surveys before it writes.
        if (c.multiple) script.options.shapeFileType = "Multiple";
        const RunResult r = run(files, script);
        EXPECT_FALSE(r.completed);
        EXPECT_TRUE(prompts_.said("STOP! Output file is one of the input files: " + out(c.layer)))
            << prompts_.last_text();
        std::string kept;
        // Read by the path that was chosen, which for a link is the file it points to; writing
        // through the link would have changed it.
        ASSERT_TRUE(read_file(files.back(), kept));
        EXPECT_EQ(kept, b);
        // Nothing but the file put there.
        EXPECT_EQ(std::distance(fs::directory_iterator(outFolder_), fs::directory_iterator{}), 1);
        if (!c.linkTo.empty()) {
            // The link must still be the link, not a file put in its place. A hard link is not
            // reported as symbolic, hence the negation.
            EXPECT_EQ(fs::is_symlink(out(c.name)), !c.hard);
        }
    }
}

// dtLINEID is asked for in both cases, so the tables would have a Line_Id field; the first case
// gives it 30 characters where it holds 24, the second a header and no records at all.
TEST_F(FormelleTest, RefusedRunsSayWhyAndWriteNothing)
{
    struct Case {
        std::vector<std::string> records;
        std::string said;
    };
    const Case cases[] = {
        // A line id wider than its field would be cut in the table.
        {{m77t_line("s1", 0, 0, "", "", std::string(30, 'L'))}, "is wider than the 24 characters of field Line_Id"},
        // Files without a single record make no layers at all.
        {{"SURVEY_ID\tTIMEZONE"}, "No data records found in the chosen file(s)"},
    };
    for (const Case& c : cases) {
        const std::string f = write("s1.m77t", lines(c.records));
        const RunResult r = run({f}, points_and_tracks({dtTOPO, dtLINEID}));
        EXPECT_FALSE(r.completed);
        EXPECT_TRUE(prompts_.said(c.said)) << prompts_.last_text();
        EXPECT_FALSE(fs::exists(out("KEY1.shp")));
        EXPECT_FALSE(temporaries_left(outFolder_));
    }
}

}  // namespace
}  // namespace marvik::formelle::test
