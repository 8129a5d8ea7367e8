/*
 * Checks the load of the survey inventory, in which a survey table and a navigation coverage table
 * are read from a folder and joined by survey id into survey records. Most tests build both tables
 * as text from fixtures and pass them to load_from, which writes the files, runs the load and
 * returns records, sources, diagnostics and problem count together. Some faults cost only the
 * survey concerned or add a diagnostic while the load goes on. Others make the load return false
 * with a message, which a RecordingPrompts, created before the load, keeps for the test to look
 * at.
 */
#include "programs/quarion/inventory_fixtures.h"

#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik::quarion {
namespace {

using test::marine_survey;
using test::nav_line;
using test::nav_table;
using test::survey_table;

// Gathers what one load produced. The loader fills the lists and the count through pointers, so
// they belong to the result and not to the InventoryLoad, which ends with load_from.
struct Loaded {
    bool ok = false;
    TtrkSurvDataRay surveys;
    std::vector<std::string> sources, diagnostics;
    int problems = 0;
};

// Writes both tables under the file names of the platform and loads them. The names matter to the
// callers, since diagnostics and messages quote them. Calling it again with the same folder
// replaces the tables, so one folder can serve several loads in a test.
Loaded load_from(const marvik::test::TempDir& dir, TdataPlatType plat, const std::string& table, const std::string& nav,
                 TdataType mode = dtALL, int maxSurveys = 100000)
{
    const std::string t = plat == dptMARINE ? "trk_survey.h77ts" : "aeromag_survey.h88ts";
    const std::string n = plat == dptMARINE ? "trk_nav_cov.h77tn" : "aeromag_nav_cov.h88tn";
    dir.write(t, table);
    dir.write(n, nav);
    InventoryLoad load;
    // The folder must bring its own closing slash: the message for a file that can't be opened
    // shows folder and name joined with nothing between them.
    load.appDataFolder = dir.path().string() + "/";
    load.tableFile = t;
    load.navFile = n;
    load.startParamMode = mode;
    load.maxSurveysPerTable = maxSurveys;
    Loaded r;
    load.sourceList = &r.sources;
    load.diagnostics = &r.diagnostics;
    load.loadProblemCount = &r.problems;
    r.ok = load_table_dumps(plat, load, r.surveys);
    return r;
}

// Compares whole lines, so an expectation that a line is absent also holds if its wording merely
// differs; keep such texts in step with the loader's.
bool has_line(const std::vector<std::string>& lines, const std::string& text)
{
    for (const auto& l : lines)
        if (l == text) return true;
    return false;
}

TEST(InventoryLoad, ReadsSurveyBoxTracksAndFieldsWithOrWithoutTitle)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    // Each quoted text is one track, with points as longitude, blank, latitude, parted by commas.
    // S1 has two tracks of two points each, and S2 crosses the 180 degree meridian.
    const std::string nav = nav_table(
        {nav_line("S1", {"10.5 20.25, 11.5 21.25", "12.5 22.25, 13.5 23.25"}), nav_line("S2", {"170.5 1, -175 2"})});
    // The title line is optional: both rounds must give the same surveys, so a title is not taken
    // for a survey and a first survey is not skipped as a title.
    for (bool title : {true, false}) {
        const std::string table = survey_table(
            {marine_survey("S1", 23.25, 20.25, 10.5, 13.5,
                           {{"PLATFORM", "R/V Jim's Boat "}, {"PARAM_BATH", "ANALOG"}, {"PARAM_GRAV", "ANA+DIG"}}),
             marine_survey("S2", 2, 1, 170, -170, {{"PUBLISH", "N"}, {"DATE_ADDED", "05-DEC-12"}})},
            title);
        Loaded r = load_from(dir, dptMARINE, table, nav);
        ASSERT_TRUE(r.ok) << prompts.last_text();
        ASSERT_EQ(r.surveys.size(), 2u) << "title " << title;
        const TtrkSurvData& a = r.surveys[0];
        EXPECT_EQ(a.invSurvid, "S1");
        EXPECT_EQ(a.survPlatType, dptMARINE);
        EXPECT_EQ(a.numtracks, 2);
        EXPECT_EQ(a.numpoints, 4);
        // The points of all tracks lie one after another in the two coordinate arrays, and this
        // list says how many belong to each track: the first two points, then the next two.
        EXPECT_EQ(a.trkcountsray, (std::vector<std::int32_t>{2, 2}));
        // Coordinates are whole millionths of a degree, so 20.25 becomes 20250000.
        EXPECT_EQ(a.latmdegray, (std::vector<std::int32_t>{20250000, 21250000, 22250000, 23250000}));
        EXPECT_EQ(a.lonmdegray, (std::vector<std::int32_t>{10500000, 11500000, 12500000, 13500000}));
        // Made from the platform name: lower case, blanks and the apostrophe as underscores, the
        // trailing blank dropped and a slash added. The slash inside the name stays, so the result
        // is two folders deep.
        EXPECT_EQ(a.platprojDir, "r/v_jim_s_boat/");
        // One letter per parameter: A for ANALOG, B for ANA+DIG, X for none. The D is not set in
        // this test but comes with the fixture's survey.
        EXPECT_EQ(a.survParams, "XADBXXXXXX");
        EXPECT_EQ(a.addDate, 19991105);
        EXPECT_EQ(a.startYear, 1990);
        EXPECT_EQ(a.endYear, 1995);
        EXPECT_EQ(a.publishme, 'Y');
        EXPECT_EQ(a.shInstProj, "LDEO");
        EXPECT_EQ(a.survCriteria, "111111111");
        EXPECT_FALSE(a.survLimits.zero360);
        const TtrkSurvData& b = r.surveys[1];
        EXPECT_TRUE(b.survLimits.zero360);
        EXPECT_EQ(b.survLimits.left, 170000000);
        // The box runs from 170 east to 170 west. To keep right above left, 360 degrees are added
        // to the right edge: -170 + 360 = 190.
        EXPECT_EQ(b.survLimits.right, 190000000);
        EXPECT_EQ(b.lonmdegray[1], -175000000);  // as written, no wrapping
        EXPECT_EQ(b.addDate, 20121205);
        EXPECT_EQ(b.publishme, 'N');
        EXPECT_EQ(r.problems, 0);
    }
}

TEST(InventoryLoad, DateAddedCenturyAndMonths)
{
    // Two-digit years up to 39 belong to the 2000s and those from 40 on to the 1900s. An unknown
    // month doesn't fail but leaves 00 in the month's place, so 31-XYZ-01 gives 20010031.
    struct Case {
        const char* text;
        int want;
    } cases[] = {{"05-NOV-99", 19991105},
                 {"05-DEC-12", 20121205},
                 {"01-JAN-39", 20390101},
                 {"01-JAN-40", 19400101},
                 {"31-XYZ-01", 20010031}};
    for (const Case& c : cases) EXPECT_EQ(date_added_to_yyyymmdd(c.text), c.want) << c.text;
    // An empty date or a day that is no number throws, unlike an unknown month.
    EXPECT_THROW(date_added_to_yyyymmdd(""), MyException);
    EXPECT_THROW(date_added_to_yyyymmdd("xx-JAN-01"), MyException);
}

TEST(InventoryLoad, EqualLongitudesMakeAZero360Box)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    Loaded r = load_from(dir, dptMARINE, survey_table({marine_survey("S1", 1, 0, 20, 20)}, false),
                         nav_table({nav_line("S1", {"20 0, 20 1"})}));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.surveys[0].survLimits.zero360);
    // Left and right are both 20, so the right edge moves up a full turn: 20 + 360 = 380 degrees.
    EXPECT_EQ(r.surveys[0].survLimits.right, 380000000);
}

TEST(InventoryLoad, SurveyMissingFromNavTableStaysAndTheNextIsStillFound)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    // S2 has no nav line: it is searched to the end of the table, and S3,
    // whose line was passed on the way, is then found where it stands.
    const std::string nav = nav_table({nav_line("S1", {"1 1, 2 2"}), nav_line("S3", {"3 3, 4 4"})});
    Loaded r = load_from(dir, dptMARINE,
                         survey_table({marine_survey("S1", 2, 1, 1, 2), marine_survey("S2", 2, 1, 1, 2),
                                       marine_survey("S3", 4, 3, 3, 4)},
                                      true),
                         nav);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.surveys.size(), 3u);
    // The survey is kept with no tracks, so whoever uses the records must cope with empty
    // coordinate arrays.
    EXPECT_EQ(r.surveys[1].numtracks, 0);
    EXPECT_TRUE(r.surveys[1].latmdegray.empty());
    EXPECT_EQ(r.surveys[2].numpoints, 2);
    EXPECT_EQ(r.problems, 1);
    EXPECT_TRUE(has_line(r.diagnostics, "Survey not found in Nav-Cov table:S2  trk_nav_cov.h77tn"));
}

// The coverage table is read once, whatever order its lines stand in and
// however many surveys it lacks: each survey it holds gets its own tracks,
// and only the surveys it lacks are noted.
TEST(InventoryLoad, CoverageLinesAreFoundWhereverTheyStandAndOnlyMissingOnesNoted)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    // Survey Sk's one track runs from (k, k) to (k + 1, k + 1) degrees.
    auto track = [](int k) {
        return std::to_string(k) + " " + std::to_string(k) + ", " + std::to_string(k + 1) + " " + std::to_string(k + 1);
    };
    // S2 stands before S1 and S7 before S6, so a search that only moves forward from the last
    // match would miss lines it had already passed.
    const int navOrder[] = {2, 1, 4, 7, 6, 9};  // 3, 5 and 8 have no line
    std::vector<std::string> navs, lines;
    for (int k : navOrder) navs.push_back(nav_line("S" + std::to_string(k), {track(k)}));
    for (int k = 1; k <= 9; ++k) lines.push_back(marine_survey("S" + std::to_string(k), k + 1, k, k, k + 1));
    Loaded r = load_from(dir, dptMARINE, survey_table(lines, true), nav_table(navs));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.surveys.size(), 9u);
    std::vector<std::string> missing;
    for (const TtrkSurvData& s : r.surveys) {
        // The expected track is worked out from the number in the id, so a track given to the
        // wrong survey shows up whatever the order of the records.
        const int k = std::stoi(s.invSurvid.substr(1));
        if (k == 3 || k == 5 || k == 8) {
            EXPECT_EQ(s.numpoints, 0) << s.invSurvid;
            continue;
        }
        // For S4 this is 4000000, and its track must run from there to 5000000 in both directions.
        const std::int32_t d = k * 1000000;
        EXPECT_EQ(s.lonmdegray, (std::vector<std::int32_t>{d, d + 1000000})) << s.invSurvid;
        EXPECT_EQ(s.latmdegray, (std::vector<std::int32_t>{d, d + 1000000})) << s.invSurvid;
        EXPECT_EQ(s.trkcountsray, (std::vector<std::int32_t>{2})) << s.invSurvid;
    }
    // Only this kind of line is gathered, in the order it was noted, which follows the survey
    // table: S3, S5, S8.
    for (const std::string& l : r.diagnostics)
        if (l.rfind("Survey not found in Nav-Cov table:", 0) == 0) missing.push_back(l);
    EXPECT_EQ(missing, (std::vector<std::string>{"Survey not found in Nav-Cov table:S3  trk_nav_cov.h77tn",
                                                 "Survey not found in Nav-Cov table:S5  trk_nav_cov.h77tn",
                                                 "Survey not found in Nav-Cov table:S8  trk_nav_cov.h77tn"}));
    // Each survey without coverage counts as a problem of its own.
    EXPECT_EQ(r.problems, 3);
}

TEST(InventoryLoad, TruncatedGeometryDropsOnlyThatSurvey)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    std::string cut = nav_line("S1", {"1 1, 2 2, 3 3"});
    cut = cut.substr(0, cut.size() - 12);  // the line was cut short
    // The last line breaks off inside its id and names a survey that the survey table lacks; it
    // must neither stop the load nor add to the problem count.
    const std::string nav = nav_table({cut, nav_line("S2", {"5 5, 6 6"}), "values ('S3"});
    Loaded r = load_from(dir, dptMARINE,
                         survey_table({marine_survey("S1", 3, 1, 1, 3), marine_survey("S2", 6, 5, 5, 6)}, true), nav);
    ASSERT_TRUE(r.ok);
    // Broken coverage removes the survey altogether, whereas a survey with no coverage line at all
    // stays in the list without tracks.
    ASSERT_EQ(r.surveys.size(), 1u);
    EXPECT_EQ(r.surveys[0].invSurvid, "S2");
    EXPECT_TRUE(has_line(r.diagnostics, "Table Error, Nav-Cov Survey too big:S1"));
    EXPECT_EQ(r.problems, 1);
}

TEST(InventoryLoad, PlausibilityLinesAndSourceList)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    std::string pts;
    // Builds 150 points on latitude 1 whose longitudes run from 0 to 9 over and over, with a comma
    // before each but the first.
    for (int i = 0; i < 150; ++i) pts += (i ? ", " : "") + std::to_string(i % 10) + " 1";
    const std::string nav = nav_table(
        {nav_line("S1", {pts}), nav_line("S2", {"1 1, 2 2"}), nav_line("S3", {"1 1, 2 2"})});
    Loaded r = load_from(dir, dptMARINE,
                         survey_table({marine_survey("S1", 2, 0, 0, 10, {{"COUNT_ALL", "1000"}}),
                                       marine_survey("S2", 2, 0, 0, 10, {{"COUNT_ALL", "0"}, {"INST_SHORT", "LDEO"}}),
                                       marine_survey("S3", 2, 0, 0, 10, {{"COUNT_ALL", "20"}, {"INST_SHORT", "WHOI"}})},
                                      true),
                         nav);
    ASSERT_TRUE(r.ok);
    // 150 points for 1000 records is 15% and is noted; the 2 points for 20 records of S3 make 10%
    // and are not.
    EXPECT_TRUE(has_line(r.diagnostics, "S1: Excessive NavCov-Pts / Data-Recs: 15% | 150 / 1000"));
    EXPECT_FALSE(has_line(r.diagnostics, "S3: Excessive NavCov-Tracks / Data-Recs: 5% | 1 / 20"));
    EXPECT_FALSE(has_line(r.diagnostics, "S3: Excessive NavCov-Pts / Data-Recs: 10% | 2 / 20"));
    // Only S1 counts. S2 states 0 records, which gives no ratio to work out, and it must pass
    // without a note.
    EXPECT_EQ(r.problems, 1);
    // The entry for all institutions comes first. LDEO is held by two surveys, S1 having it from
    // the fixture, yet is listed once.
    EXPECT_EQ(r.sources, (std::vector<std::string>{"All Institutions", "LDEO", "WHOI"}));
}

TEST(InventoryLoad, MagneticsOnlyModeAndSurveyLimit)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    std::vector<std::string> lines, navs;
    // Magnetics-only mode takes DIGITAL and ANA+DIG but neither ANALOG nor an empty value, which
    // leaves S1, S2 and S4.
    const char* mags[] = {"ANALOG", "ANA+DIG", "DIGITAL", "", "DIGITAL"};
    for (int i = 0; i < 5; ++i) {
        const std::string id = "S" + std::to_string(i);
        lines.push_back(marine_survey(id, 1, 0, 0, 1, {{"PARAM_MAG", mags[i]}}));
        navs.push_back(nav_line(id, {"0 0, 1 1"}));
    }
    Loaded mag = load_from(dir, dptMARINE, survey_table(lines, true), nav_table(navs), dtMAGONLY);
    ASSERT_TRUE(mag.ok);
    ASSERT_EQ(mag.surveys.size(), 3u);
    EXPECT_EQ(mag.surveys[0].invSurvid, "S1");
    // Surveys left out by the mode are not problems, so the count stays at zero.
    EXPECT_EQ(mag.problems, 0);
    Loaded two = load_from(dir, dptMARINE, survey_table(lines, true), nav_table(navs), dtALL, 2);
    ASSERT_TRUE(two.ok);
    EXPECT_EQ(two.surveys.size(), 2u);
}

// The surveys beyond the limit are left out of every search, and the
// diagnostics say how many and which setting raises the limit; in
// magnetics-only mode only the surveys the load would take are counted.
TEST(InventoryLoad, SurveysBeyondTheLimitAreCountedAndNoted)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    std::vector<std::string> lines, navs;
    const char* mags[] = {"ANALOG", "ANA+DIG", "DIGITAL", "", "DIGITAL"};
    for (int i = 0; i < 5; ++i) {
        const std::string id = "S" + std::to_string(i);
        lines.push_back(marine_survey(id, 1, 0, 0, 1, {{"PARAM_MAG", mags[i]}}));
        navs.push_back(nav_line(id, {"0 0, 1 1"}));
    }
    // The same five surveys are loaded each time, three of them with digital magnetics. With a
    // limit of 2, dtALL leaves out 5 - 2 = 3 and dtMAGONLY 3 - 2 = 1. The last two cases set the
    // limit to exactly the number available, where nothing is left out and no note may appear.
    const struct Case {
        TdataType mode;
        int limit;
        std::size_t loaded;
        int leftOut;
    } cases[] = {{dtALL, 2, 2, 3}, {dtMAGONLY, 2, 2, 1}, {dtALL, 5, 5, 0}, {dtMAGONLY, 3, 3, 0}};
    for (const Case& c : cases) {
        dir.write("trk_survey.h77ts", survey_table(lines, true));
        dir.write("trk_nav_cov.h77tn", nav_table(navs));
        // Filled in by hand because load_from has no way to ask for leftOut. The source list stays
        // unset here, and the load must succeed without it.
        InventoryLoad load;
        load.appDataFolder = dir.path().string() + "/";
        load.tableFile = "trk_survey.h77ts";
        load.navFile = "trk_nav_cov.h77tn";
        load.startParamMode = c.mode;
        load.maxSurveysPerTable = c.limit;
        std::vector<std::string> diagnostics;
        // Starting at -1 proves that the loader writes a 0 itself when nothing is left out.
        int problems = 0, leftOut = -1;
        load.diagnostics = &diagnostics;
        load.loadProblemCount = &problems;
        load.leftOut = &leftOut;
        TtrkSurvDataRay surveys;
        ASSERT_TRUE(load_table_dumps(dptMARINE, load, surveys));
        EXPECT_EQ(surveys.size(), c.loaded);
        EXPECT_EQ(leftOut, c.leftOut);
        // Going over the limit is one problem, however many surveys it costs.
        EXPECT_EQ(problems, c.leftOut > 0 ? 1 : 0);
        // The total in the note covers only surveys the mode would take: 2 + 1 = 3 in
        // magnetics-only mode, although the table holds five.
        const std::string all = std::to_string(c.loaded + static_cast<std::size_t>(c.leftOut));
        const std::string note = "Survey Table Limit! trk_survey.h77ts holds " + all +
                                 " surveys: " + std::to_string(c.loaded) + " loaded, " + std::to_string(c.leftOut) +
                                 " left out of every search. Start Quarion with the most surveys per table as its "
                                 "second argument (Quarion allparameters " +
                                 all + ") to load them all.";
        EXPECT_EQ(has_line(diagnostics, note), c.leftOut > 0) << note;
    }
}

TEST(InventoryLoad, AirborneParamsHoldFiveLettersThenDashes)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    Loaded r = load_from(dir, dptAIRBORNE,
                         survey_table({test::airborne_survey("A1", 1, 0, 0, 1,
                                                             {{"PARAM_ALL", "ANA+DIG"},
                                                              {"PARAM_DHZ", "ANALOG"},
                                                              {"PROJECT_ID", "Big Proj"}})},
                                      true, false),
                         nav_table({nav_line("A1", {"0 0, 1 1"})}));
    ASSERT_TRUE(r.ok) << prompts.last_text();
    // Airborne surveys use five letters, and dashes fill the text up to the ten characters marine
    // surveys have. B comes from PARAM_ALL and A from PARAM_DHZ.
    EXPECT_EQ(r.surveys[0].survParams, "BDXXA-----");
    EXPECT_EQ(r.surveys[0].survPlatType, dptAIRBORNE);
    // For airborne surveys the project id does the work of both the platform name and the short
    // institution: it names the folder here, and is kept as written in shInstProj and the source
    // list.
    EXPECT_EQ(r.surveys[0].platprojDir, "big_proj/");
    EXPECT_EQ(r.surveys[0].shInstProj, "Big Proj");
    EXPECT_EQ(r.sources, (std::vector<std::string>{"All Projects", "Big Proj"}));
}

TEST(InventoryLoad, RefusedInputEndsTheLoadWithAMessage)
{
    struct Case {
        const char* what;
        std::string table;
        std::string nav;
        const char* said;
    };
    // Shared by the cases with a bad survey table, so that the table is the only thing wrong in
    // them.
    const std::string goodNav = nav_table({nav_line("S1", {"0 0, 1 1"})});
    Case cases[] = {
        {"non-numeric year", survey_table({marine_survey("S1", 1, 0, 0, 1, {{"START_YR", "19x0"}})}, true), goodNav,
         "S1: FATAL ERROR, trk_nav_cov.h77tn load FAIL at rec:1"},
        {"line cut before the box", "S1\tMGD77T\r\n", goodNav, "S1: FATAL ERROR"},
        {"point without a blank", survey_table({marine_survey("S1", 1, 0, 0, 1)}, true),
         nav_table({nav_line("S1", {"0,0, 1 1"})}), "S1: PROGRAM ERROR, Nacov Unable to get proper \"lon space lat\""},
        {"non-numeric point", survey_table({marine_survey("S1", 1, 0, 0, 1)}, true),
         nav_table({nav_line("S1", {"0 x, 1 1"})}), "S1: FATAL ERROR"},
    };
    for (const Case& c : cases) {
        // New prompts and a new folder for each case, so a message from an earlier case can't
        // satisfy a later one.
        marvik::test::RecordingPrompts prompts;
        marvik::test::TempDir dir;
        Loaded r = load_from(dir, dptMARINE, c.table, c.nav);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(prompts.said(c.said)) << c.what << ": " << prompts.last_text();
    }
    marvik::test::RecordingPrompts prompts;
    // The optional lists and counters are all left unset: a survey table that can't be opened must
    // end in a message and false even then.
    InventoryLoad load;
    load.appDataFolder = "/nonexistent-folder/";
    load.tableFile = "trk_survey.h77ts";
    load.navFile = "trk_nav_cov.h77tn";
    TtrkSurvDataRay surveys;
    EXPECT_FALSE(load_table_dumps(dptMARINE, load, surveys));
    EXPECT_TRUE(prompts.said("Cannot open file \"/nonexistent-folder/trk_survey.h77ts\""));
}

TEST(InventoryLoad, CancelFromProgressEndsTheLoad)
{
    // Answers false at every step, which tells the loader to stop.
    struct Cancel : Progress {
        bool step(double) override { return false; }
    } cancel;
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    std::vector<std::string> lines, navs;
    for (int i = 0; i < 12; ++i) {
        lines.push_back(test::airborne_survey("A" + std::to_string(i), 1, 0, 0, 1));
        navs.push_back(nav_line("A" + std::to_string(i), {"0 0, 1 1"}));
    }
    // These are not the usual table names; the loader goes by the names in the InventoryLoad and
    // not by the platform.
    dir.write("a.h88ts", survey_table(lines, true, false));
    dir.write("a.h88tn", nav_table(navs));
    InventoryLoad load;
    load.appDataFolder = dir.path().string() + "/";
    load.tableFile = "a.h88ts";
    load.navFile = "a.h88tn";
    load.progress = &cancel;
    TtrkSurvDataRay surveys;
    // A cancelled load returns false just as a failed one does, so only the message tells the two
    // apart.
    EXPECT_FALSE(load_table_dumps(dptAIRBORNE, load, surveys));
    EXPECT_TRUE(prompts.said("User Canceled Load"));
}

TEST(InventoryLoad, TableNamesByRole)
{
    // Each line checks another member of the result. zqm and zqm_offsite get the nonpublic tables,
    // while zqm_offline gets the same public ones as an ordinary user, so the role can't be told
    // by its first letters alone.
    EXPECT_EQ(table_names_for_role("zqm").marineTable, "trk_survey_nonpublic.h77ts");
    EXPECT_EQ(table_names_for_role("zqm_offsite").airborneNav, "aeromag_nav_cov_nonpublic.h88tn");
    EXPECT_EQ(table_names_for_role("zqm_offline").marineNav, "trk_nav_cov.h77tn");
    EXPECT_EQ(table_names_for_role("user").airborneTable, "aeromag_survey.h88ts");
}

}  // namespace
}  // namespace marvik::quarion
