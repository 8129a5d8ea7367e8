/*
 * Checks how a search's results are listed, read back and saved. Fixture surveys go into a
 * QuarionState by hand, the criteria and survey listers append lines to listingLines, and
 * finish_listing closes the text and copies it to resultsMemo. The reader tests turn listing text
 * back into criteria, from the writer's own output or from short hand-made files. The saving tests
 * then look at the files, the prompts and the state left after success, cancel or failure. Each
 * test builds its own state and, where it needs files, its own temporary folder.
 */
#include "programs/quarion/inventory_fixtures.h"

#include "formats/mgd77t/record_conversions.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/textio.h"
#include "mapwindow/core/view/map_state.h"
#include "programs/quarion/engine/criteria.h"
#include "programs/quarion/engine/listing.h"
#include "support/commit_fault.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace marvik::quarion {
namespace {

namespace fs = std::filesystem;

// Degrees to whole millionths of a degree, so 12.5 becomes 12500000 and 190 becomes 190000000,
// well inside 32 bits. Rounding rather than cutting off keeps a product that lands just under a
// whole number from losing one unit.
std::int32_t md(double d) { return static_cast<std::int32_t>(std::lround(d * 1e6)); }

// The id is taken from the record's first tab field, so invSurvid and the record agree. The
// criteria string holds one digit per criterion, and the default of nine ones passes them all.
TtrkSurvData survey_of(const std::string& line, TdataPlatType plat, const std::string& criteria = "111111111")
{
    TtrkSurvData s;
    s.h7788tsrecord = line;
    s.invSurvid = get_nth_tab_field(line, 1, true);
    s.survPlatType = plat;
    s.survCriteria = criteria;
    return s;
}

// Three marine surveys and one airborne survey, as a finished search would leave them. The reset
// comes before the surveys are added, and the selected counts are then set by hand to match the
// criteria strings.
QuarionState searched_state()
{
    QuarionState st;
    reset_search_criteria(st, world_limits_180());
    // The magnetics count of 77 shows up in the survey's body line as "magnetics 77 recs". The
    // surveys without a count leave that place empty, which gives two spaces before "recs".
    auto m = survey_of(test::marine_survey("M1", 1, 0, 0, 1, {{"COUNT_MAG", "77"}}), dptMARINE);
    m.shInstProj = "LDEO";
    // A zero in the first digit still leaves the survey selected: M2 is listed and counted, but
    // its grid row shows "-" instead of "Y".
    auto m2 = survey_of(test::marine_survey("M2", 1, 0, 0, 1), dptMARINE, "011111111");
    m2.shInstProj = "WHOI";
    // A zero in the second digit drops the survey, so M3 gets no body line and no grid row. That
    // is why two marine surveys are counted and not three.
    auto m3 = survey_of(test::marine_survey("M3", 1, 0, 0, 1), dptMARINE, "101111111");
    auto a = survey_of(test::airborne_survey("A1", 1, 0, 0, 1), dptAIRBORNE);
    a.shInstProj = "PROJ_A";
    st.marineSurveys = {m, m2, m3};
    st.airborneSurveys = {a};
    st.numMarineSelected = 2;
    st.numAirborneSelected = 1;
    return st;
}

TEST(Listing, HeadTitleCriteriaAndBodyWithGroupsAndGridRows)
{
    QuarionState st = searched_state();
    // Set ahead of the second reset; the listing below then names Magnetics as its one data
    // parameter.
    st.startParamMode = dtMAGONLY;
    reset_search_criteria(st, world_limits_180());
    st.crit.areaActive = true;
    // The limits run top, bottom, left, right. With the last flag true, longitudes count from 0 to
    // 360, so the right edge is listed as 190 and not as -170.
    st.crit.searchArea = Tlimits{lsZOOMED, md(12.5), md(-3.25), md(170), md(190), true};
    st.crit.yearActive = true, st.crit.critYearFrom = 1990, st.crit.critYearTo = 2000;
    // The ids are given in mixed case on purpose: the listing shows them as AB and CD.
    st.crit.survIdsActive = true, st.crit.critSurvIds = {"ab", "Cd"};
    st.numMarineSelected = 2;  // the reset counted every survey
    list_user_criteria(st);
    // Both platform calls get the same prev, which starts null because no group has been listed
    // yet. A change of institution or project starts a new heading, and the step from WHOI to
    // PROJ_A gets the same divider as the one from LDEO to WHOI.
    const std::string* prev = nullptr;
    // Grid rows are counted from here across both calls, so the airborne survey lands in row 2,
    // after the two marine ones.
    st.actionsRow = 0;
    list_selected_surveys(st, dptMARINE, prev);
    list_selected_surveys(st, dptAIRBORNE, prev);
    st.surveysPlotted = 2;
    // Adds the closing totals, where 3 is the 2 marine plus 1 airborne surveys selected, then
    // fills the memo, sets the caption and enables saving.
    finish_listing(st);
    const std::vector<std::string> want{
        std::string(33, ' ') + "Search Results Listing",
        "      User Criteria:",
        "User Access: PUBLIC",
        "Platform Data Type: MARINE and AIRBORNE",
        "Data Parameters: 1",
        "    Magnetics",
        "Area: Latitude and Longitude Limits:",
        std::string(14, ' ') + "12.500",
        "    170.000          190.000",
        std::string(16, ' ') + "-3.250",
        "Survey Year: 1990 - 2000",
        "Survey Ids: 2",
        "    AB",
        "    CD",
        std::string(39, '-'),
        "",
        "",
        "       MARINE  LDEO",
        std::string(39, '-'),
        "M1  magnetics 77 recs",
        "",
        std::string(39, '-'),
        "",
        "       MARINE  WHOI",
        std::string(39, '-'),
        "M2  magnetics  recs",
        "",
        std::string(39, '-'),
        "",
        "     AIRBORNE  PROJ_A",
        std::string(39, '-'),
        "A1  magnetics  recs",
        std::string(39, '-'),
        "",
        "3 Surveys met Search Criteria",
        "2 Surveys Plotted on Map",
    };
    // A fatal check, because the loop below indexes listingLines by the size of want and would run
    // past the end of a shorter listing.
    ASSERT_EQ(st.listingLines.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(st.listingLines[i], want[i]) << "line " << i;
    EXPECT_EQ(st.resultsMemo, st.listingLines);
    ASSERT_GE(st.actionsGrid.size(), 3u);
    EXPECT_EQ(st.actionsGrid[0], (ActionsRow{"M1", "  Y", "Marine", ""}));
    EXPECT_EQ(st.actionsGrid[1], (ActionsRow{"M2", "  -", "Marine", ""}));
    EXPECT_EQ(st.actionsGrid[2], (ActionsRow{"A1", "  Y", "Airborne", ""}));
    EXPECT_TRUE(st.saveSearchEnabled);
    EXPECT_EQ(st.caption, "MARVIK-NG Quarion ");
}

// A round trip: each case sets criteria, lists them, writes the lines to a file and reads that
// file into a second state, which must end up with the same criteria.
TEST(Listing, CriteriaSurviveAWriteAndReadOfTheListing)
{
    marvik::test::TempDir dir;
    struct Case {
        const char* what;
        std::function<void(QuarionState&)> set;
    } cases[] = {
        {"non-public, airborne, dates",
         [](QuarionState& st) {
             choose_access(st, 2), choose_platform(st, dptAIRBORNE);
             st.crit.dateActive = true, st.crit.critDateFrom = 19990101, st.crit.critDateTo = 20201231;
         }},
        {"both access, marine, box across the date line",
         [](QuarionState& st) {
             choose_access(st, 3), choose_platform(st, dptMARINE);
             st.crit.areaActive = true;
             st.crit.searchArea = Tlimits{lsZOOMED, md(10), md(-10), md(170), md(190), true};
         }},
        {"polygon, sources and projects, ids",
         [](QuarionState& st) {
             st.crit.areaActive = true;
             st.crit.searchPolygon = {{md(10), md(20)}, {md(10), md(30)}, {md(0), md(25)}};
             // The bounding box of the three vertices, which are latitude then longitude:
             // latitudes 0 to 10, longitudes 20 to 30. After reading, the top must be 10 and the
             // right edge 30 again.
             st.crit.searchArea = Tlimits{lsPOLYGON, md(10), md(0), md(20), md(30), false};
             st.crit.sourceProjActive = true;
             st.crit.critSources = {"LDEO", "WHOI"};
             st.crit.critProjects = {"Big Proj"};
             st.crit.survIdsActive = true;
             st.crit.critSurvIds = {"AB"};
             st.crit.yearActive = true, st.crit.critYearFrom = 1850, st.crit.critYearTo = 1999;
         }},
    };
    for (const Case& c : cases) {
        QuarionState st;
        st.startAccess = 3;
        reset_search_criteria(st, world_limits_180());
        c.set(st);
        // Copied before listing, so the comparison holds the criteria as they were set even if the
        // lister were to change the state.
        const CriteriaState want = st.crit;
        list_user_criteria(st);
        st.listingLines.push_back("M1  magnetics  recs");  // the body is never read
        const std::string path = dir.write("s.lst", join_crlf(st.listingLines));
        QuarionState back;
        // Same start access and same reset as the first state, so a difference found below comes
        // from the listing and not from the starting point.
        back.startAccess = 3;
        reset_search_criteria(back, world_limits_180());
        read_listing_criteria(back, path);
        const CriteriaState& got = back.crit;
        EXPECT_EQ(got.critAccess, want.critAccess) << c.what;
        EXPECT_EQ(got.accessActive, want.accessActive) << c.what;
        EXPECT_EQ(got.critPlatform, want.critPlatform) << c.what;
        EXPECT_EQ(got.platformActive, want.platformActive) << c.what;
        EXPECT_EQ(got.areaActive, want.areaActive) << c.what;
        if (want.areaActive) {
            EXPECT_EQ(got.searchArea.top, want.searchArea.top) << c.what;
            EXPECT_EQ(got.searchArea.right, want.searchArea.right) << c.what;
            EXPECT_EQ(got.searchArea.zero360, want.searchArea.zero360) << c.what;
            EXPECT_EQ(got.searchArea.style, want.searchArea.style) << c.what;
        }
        EXPECT_EQ(got.searchPolygon, want.searchPolygon) << c.what;
        EXPECT_EQ(got.critSources, want.critSources) << c.what;
        EXPECT_EQ(got.critProjects, want.critProjects) << c.what;
        EXPECT_EQ(got.critSurvIds, want.critSurvIds) << c.what;
        // Years and dates are compared in every case, including those that never set them: a
        // criterion missing from the listing must keep its value from the reset.
        EXPECT_EQ(got.critYearFrom, want.critYearFrom) << c.what;
        EXPECT_EQ(got.critYearTo, want.critYearTo) << c.what;
        EXPECT_EQ(got.critDateFrom, want.critDateFrom) << c.what;
        EXPECT_EQ(got.critDateTo, want.critDateTo) << c.what;
    }
}

TEST(Listing, ReaderRulesForAccessWrappedBoxesAndTheSeparator)
{
    marvik::test::TempDir dir;
    // The spacing differs from the writer's columns and the dashed line is shorter than its 39
    // dashes, yet the values and the separator must still be recognised.
    const std::string path =
        dir.write("x.lst",
                  "User Access: NONPUBLIC\r\nArea: Latitude and Longitude Limits:\r\n  5\r\n  170  -170\r\n -5\r\n"
                  "------------------\r\nSurvey Year: 1990 - 1991\r\n");
    QuarionState st;
    reset_search_criteria(st, world_limits_180());
    read_listing_criteria(st, path);
    EXPECT_EQ(st.crit.critAccess, 2);
    EXPECT_TRUE(st.crit.accessActive);
    EXPECT_TRUE(st.crit.searchArea.zero360);
    // The box runs from 170 to -170, so its right edge lies across the date line and is stored as
    // -170 + 360 = 190.
    EXPECT_EQ(st.crit.searchArea.right, md(190));
    EXPECT_TRUE(st.menu.latLonDialog);
    EXPECT_FALSE(st.crit.yearActive);  // after the separator: never read

    // A count that is not a plain number is refused.
    const std::string bad = dir.write("bad.lst", "Survey Ids: x2\r\n");
    EXPECT_THROW(read_listing_criteria(st, bad), MyException);
    const std::string cut = dir.write("cut.lst", "Marine Source Institutions: 3\r\n    LDEO\r\n");
    // A fresh state, so the single source found after the failure can have come from this file
    // alone. Three were announced and one was there: it is kept, and the missing second one raises
    // the error.
    QuarionState st2;
    EXPECT_THROW(read_listing_criteria(st2, cut), MyException);
    EXPECT_EQ(st2.crit.critSources, (std::vector<std::string>{"LDEO"}));
}

// A vertex count far beyond the lines the file holds is refused when the
// file ends, having kept only the vertices read: room for the count is never
// set aside first (a count of two thousand million vertices would take
// 16 GB before the first line is read).
TEST(Listing, APolygonCountBeyondTheFileIsRefusedWhenTheFileEnds)
{
    marvik::test::TempDir dir;
    const std::string path = dir.write("big.lst", "Area: Polygon Points: 2000000000\r\n    10  20\r\n    11  21\r\n");
    QuarionState st;
    reset_search_criteria(st, world_limits_180());
    // Caught by hand because the message is checked too, and it must name the file.
    try {
        read_listing_criteria(st, path);
        ADD_FAILURE() << "read";
    } catch (const MyException& e) {
        EXPECT_EQ(std::string(e.what()), "Search listing ends inside its criteria: " + path);
    }
    EXPECT_EQ(st.crit.searchPolygon, (std::vector<TlatlonPoint>{{md(10), md(20)}, {md(11), md(21)}}));
    // The area becomes active only with a complete polygon, so the two vertices kept above do not
    // act as a search area.
    EXPECT_FALSE(st.crit.areaActive);
}

TEST(Listing, SaveSearchWritesOnlyThePlatformsWithSelectedSurveys)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    QuarionState st = searched_state();
    st.marineSurveys[0].h7788tsrecord = test::marine_survey("M1", 1, 0, 0, 1);
    // The airborne survey stays in its array; the zero count alone must keep its table and folder
    // from being written.
    st.numAirborneSelected = 0;
    st.searchParentFolder = dir.path().string() + "/";
    // The saved .lst is made from the listing, so the listing has to be finished before the save.
    list_user_criteria(st);
    finish_listing(st);
    const std::string folder = dir.file("key1");
    // An existing but empty key folder is accepted. Once the first save has filled it, the same
    // answer brings the warning at the end of this test.
    fs::create_directory(folder);
    prompts.fileAnswers.push_back(folder);
    ASSERT_TRUE(save_search_as(st));
    EXPECT_EQ(st.searchKey, "key1");
    EXPECT_TRUE(fs::exists(folder + "/key1.lst"));
    EXPECT_TRUE(fs::exists(folder + "/key1.h77ts"));
    EXPECT_FALSE(fs::exists(folder + "/key1.h88ts"));
    EXPECT_FALSE(fs::exists(folder + "/MAG88T_key1"));
    std::string h77ts, h77t, lst;
    ASSERT_TRUE(read_file(folder + "/key1.h77ts", h77ts));
    ASSERT_TRUE(read_file(folder + "/MGD77T_key1/MGD77T_key1.h77t", h77t));
    ASSERT_TRUE(read_file(folder + "/key1.lst", lst));
    // Title line, then the selected surveys in array order (M1 and the
    // out-of-view M2, not M3).
    const auto tableLines = split_lines(h77ts);
    ASSERT_EQ(tableLines.size(), 3u);
    EXPECT_EQ(tableLines[0], inventory_title_line(dptMARINE));
    EXPECT_EQ(tableLines[1], st.marineSurveys[0].h7788tsrecord);
    EXPECT_EQ(split_lines(h77t).size(), 3u);
    // The header table holds the same surveys in the same order as the search table, each
    // converted to the other record layout.
    EXPECT_EQ(split_lines(h77t)[1], reformat_h77tsrec_2_h77trec(st.marineSurveys[0].h7788tsrecord));
    // The file keeps the unkeyed title; the memo now names the key.
    EXPECT_EQ(split_lines(lst)[0], std::string(33, ' ') + "Search Results Listing");
    EXPECT_EQ(st.resultsMemo[0], std::string(36, ' ') + "Search Results Listing   Key: key1");
    EXPECT_EQ(st.caption, "MARVIK-NG Quarion    Search Key: key1");
    EXPECT_FALSE(st.saveSearchEnabled);

    // The same key again: warned, asked again; a cancel ends it.
    prompts.fileAnswers.push_back(folder);
    EXPECT_FALSE(save_search_as(st));
    EXPECT_TRUE(prompts.said("Search Results Folders already Exist for Search Key: key1"));
}

TEST(Listing, SaveSearchReportsASurveyThatCannotBeConverted)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    QuarionState st = searched_state();
    // M2 without its added date cannot be converted. M1 comes before it and converts, so this also
    // shows that no header table is left with just the first survey in it.
    st.marineSurveys[1].h7788tsrecord = test::marine_survey("M2", 1, 0, 0, 1, {{"DATE_ADDED", ""}});
    set_search_folders(st, dir.path().string());
    // save_search is called directly here, without save_search_as, so the test makes the folders
    // first.
    fs::create_directories(st.mgd77tFolder);
    fs::create_directories(st.mag88tFolder);
    EXPECT_FALSE(save_search(st));
    EXPECT_TRUE(prompts.said("save_search ERROR Survey:M2"));
    EXPECT_FALSE(fs::exists(st.mgd77tFolder + "MGD77T_" + st.searchKey + ".h77t"));
}

// A saved search's tables, headers and listing are written as one set: a
// header table that cannot take its name leaves no search table or listing
// without it.
TEST(Listing, SaveSearchWritesItsFilesAllOrNone)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    QuarionState st = searched_state();
    set_search_folders(st, dir.path().string());
    fs::create_directories(st.mgd77tFolder);
    fs::create_directories(st.mag88tFolder);
    {
        // The fault lasts until the closing brace, so the later save with the same state meets no
        // obstacle and must succeed.
        marvik::test::CommitFault fault("/MGD77T_" + st.searchKey + ".h77t");
        EXPECT_FALSE(save_search(st));
    }
    EXPECT_TRUE(prompts.said("save_search ERROR Survey:")) << prompts.last_text();
    EXPECT_TRUE(prompts.said("Cannot create " + st.mgd77tFolder + "MGD77T_" + st.searchKey + ".h77t"))
        << prompts.last_text();
    // The search folder rightly holds the two platform folders, so directories are allowed and any
    // file counts as left behind.
    for (const fs::path folder : {st.searchFolder, st.mgd77tFolder, st.mag88tFolder})
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_TRUE(e.is_directory()) << "left behind: " << e.path();

    ASSERT_TRUE(save_search(st)) << prompts.last_text();
    EXPECT_TRUE(fs::exists(st.searchFolder + st.searchKey + ".h77ts"));
    EXPECT_TRUE(fs::exists(st.mgd77tFolder + "MGD77T_" + st.searchKey + ".h77t"));
    EXPECT_TRUE(fs::exists(st.searchFolder + st.searchKey + ".lst"));
}

TEST(Listing, FoldersComeFromTheFolderNameNotTheFile)
{
    QuarionState st;
    // The trailing slash must not give an empty key, and the space in the name is kept. Each
    // resulting folder ends in a slash, so file names can be appended directly.
    set_search_folders(st, "/data/searches/North Sea/");
    EXPECT_EQ(st.searchKey, "North Sea");
    EXPECT_EQ(st.searchFolder, "/data/searches/North Sea/");
    EXPECT_EQ(st.mgd77tFolder, "/data/searches/North Sea/MGD77T_North Sea/");
    EXPECT_EQ(st.mag88tFolder, "/data/searches/North Sea/MAG88T_North Sea/");
    EXPECT_EQ(st.xyzFolder, "/data/searches/North Sea/XYZ_North Sea/");
}

}  // namespace
}  // namespace marvik::quarion
