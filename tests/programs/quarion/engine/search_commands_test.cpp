/*
 * Checks the steps behind the search window's commands: which pass a view change makes, how
 * criteria items change the state and the menu marks, how an earlier search is opened, and the
 * texts, folders and command lines shown or run. The functions work on a plain search state, with
 * map state or settings where needed, so no window is opened; messages and file dialogs go to
 * recording prompts. Several tests call the functions in the order a session would, and later
 * checks rest on the state left by earlier ones.
 */
#include "programs/quarion/engine/search_commands.h"

#include "mapwindow/core/view/view_commands.h"

#include "foundation/settings.h"
#include "programs/quarion/engine/criteria.h"
#include "programs/quarion/engine/search_tools.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik::quarion {
namespace {

// The reason tells the search what kind of pass to make, and listing whether the results list is
// made anew. Zooming, the original area and the world map all come down to selecting an area,
// while refreshing, resizing and a coast click redraw without a new listing.
TEST(SearchCommands, EachViewChangeMakesItsPassOfTheSearchMap)
{
    marvik::test::RecordingPrompts prompts;
    struct Case {
        TuserMapType change;
        TuserMapType reason;
        bool listing;
        bool openedFile;
    } cases[] = {
        {mtUSERMAKEMAP, mtUSERMAKEMAP, true, false},         {mtUSERZOOMIN, mtUSERAREASELECT, true, false},
        {mtUSERORIGINALAREA, mtUSERAREASELECT, true, false}, {mtUSERWORLDMAP, mtUSERAREASELECT, true, false},
        {mtUSERAREASELECT, mtUSERAREASELECT, true, false},   {mtUSERREFRESHMAP, mtUSERREFRESHMAP, false, false},
        {mtUSERRESIZEMAP, mtUSERRESIZEMAP, false, false},    {mtUSERCOASTCLICK, mtUSERCOASTCLICK, false, false},
        {mtUSEROPENFILE, mtUSEROPENFILE, false, true},
    };
    for (const Case& c : cases) {
        const SearchPass pass = search_pass(c.change);
        EXPECT_EQ(pass.reason, c.reason) << int(c.change);
        EXPECT_EQ(pass.listing, c.listing) << int(c.change);
        EXPECT_EQ(pass.openedFile, c.openedFile) << int(c.change);
    }
    // Has to be checked before the unknown change below, which adds a message of its own.
    EXPECT_TRUE(prompts.messages.empty());
    // A change the search map does not know is told and drawn as a new map.
    const SearchPass odd = search_pass(mtUSERPLOTOPTIONS);
    EXPECT_EQ(odd.reason, mtUSERMAKEMAP);
    EXPECT_TRUE(odd.listing);
    EXPECT_EQ(prompts.last_text(), "PROGRAM ERROR: a usermaptype not being addressed!");
}

TEST(SearchCommands, CriteriaItemsEndTheMouseModesAndChooseAccessAndPlatform)
{
    QuarionState st;
    st.startAccess = 3;
    reset_search_criteria(st, world_limits_180());
    MapState ms;
    // A zoom box armed while a distance is measured, with the target survey
    // mode waiting beneath the measurement.
    ViewItems items;
    ViewController view(ms, items, {});
    view.toggle_distance();
    view.mouse_down(10, 10, MouseButton::Left);
    target_survey_mode(ms, true);
    view.arm_zoom_box();
    // Makes sure the mode is really on, so that finding it off below shows that
    // begin_criteria_item ended it. It counts as on even with other tools above it.
    ASSERT_TRUE(target_survey_on(ms.tools));
    st.searchKey = "k1";
    begin_criteria_item(st, ms);
    // No tool at all is left: ending just the topmost one would bring the measurement or the
    // target mode back. The search key goes too, since changed criteria no longer belong to the
    // saved search.
    EXPECT_EQ(ms.tools.current(), nullptr);
    EXPECT_FALSE(target_survey_on(ms.tools));
    EXPECT_EQ(st.searchKey, "");

    // The result tells whether the item was handled here. Access is kept as a number: 2 for the
    // non-public surveys, 3 for public and non-public together.
    EXPECT_TRUE(choose_listed_item(st, Crit::NonPublic));
    EXPECT_EQ(st.crit.critAccess, 2);
    EXPECT_TRUE(choose_listed_item(st, Crit::PublicNonPublic));
    EXPECT_EQ(st.crit.critAccess, 3);
    EXPECT_TRUE(choose_listed_item(st, Crit::Airborne));
    EXPECT_EQ(st.crit.critPlatform, dptAIRBORNE);
    // The items with a dialog or a mouse mode of their own are not chosen here.
    for (Crit other : {Crit::LatLonDialog, Crit::DragBox, Crit::DateAdded, Crit::SurveyIds, Crit::Param0})
        EXPECT_FALSE(choose_listed_item(st, other));
    // The refused items left the state alone, so the platform chosen before them still stands.
    EXPECT_EQ(st.crit.critPlatform, dptAIRBORNE);

    // Both directions return the text to show the user, so turning the mode off also replaces its
    // instruction. The mode can be armed again after a criteria item ended it.
    EXPECT_EQ(target_survey_mode(ms, true), "Click Survey at Start Pt, Turn, or End Pt");
    EXPECT_TRUE(target_survey_on(ms.tools));
    EXPECT_EQ(target_survey_mode(ms, false), "Change Criteria to Modify Search, Or Click Save Search");
    EXPECT_FALSE(target_survey_on(ms.tools));
}

// Checked and enabled are independent: an item may be ticked and greyed at once, as the non-public
// item is here.
TEST(SearchCommands, EachCriteriaItemGetsItsMarkAndEnablingFromTheMenuState)
{
    CriteriaMenu m;
    m.nonPublicData = true;
    m.nonPublicEnabled = false;
    m.airborneEnabled = false;
    m.params[2] = true;
    m.paramsEnabled[5] = false;
    m.dragBox = true;
    m.year = true;
    const std::vector<CriteriaMark> marks = criteria_marks(m);
    // One mark for each survey parameter and 13 for the other items.
    ASSERT_EQ(marks.size(), 6u + piCount + 7u);
    // The parameters share the item Param0 and differ in their index, so both are compared. A
    // missing mark comes back as unchecked and disabled, which an EXPECT_FALSE would accept, so
    // the failure is recorded here.
    auto mark = [&](Crit c, int param = 0) {
        for (const CriteriaMark& k : marks)
            if (k.item == c && k.param == param) return k;
        ADD_FAILURE() << "no mark for item " << int(c) << " " << param;
        return CriteriaMark{c, param, false, false};
    };
    EXPECT_TRUE(mark(Crit::NonPublic).checked);
    EXPECT_FALSE(mark(Crit::NonPublic).enabled);
    // The single non-public flag disables both items that would show non-public surveys, while the
    // public one stays available.
    EXPECT_FALSE(mark(Crit::PublicNonPublic).enabled);
    EXPECT_TRUE(mark(Crit::Public).enabled);
    EXPECT_FALSE(mark(Crit::Airborne).enabled);
    EXPECT_TRUE(mark(Crit::Marine).enabled);
    EXPECT_TRUE(mark(Crit::Param0, 2).checked);
    EXPECT_FALSE(mark(Crit::Param0, 3).checked);
    EXPECT_FALSE(mark(Crit::Param0, 5).enabled);
    EXPECT_TRUE(mark(Crit::DragBox).checked);
    EXPECT_FALSE(mark(Crit::PolyDefine).checked);
    EXPECT_TRUE(mark(Crit::SurveyYear).checked);
    EXPECT_TRUE(mark(Crit::SurveyIds).enabled);
}

TEST(SearchCommands, APreviousSearchOpensWithItsAreaAsTheViewAndItsKeyInTheCaption)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    QuarionState st;
    st.searchParentFolder = dir.path().string() + "/";
    // No file was queued as an answer, so the dialog counts as cancelled and the path is empty.
    // The request is recorded all the same and can be examined.
    EXPECT_EQ(choose_previous_search(st), "");  // cancelled
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].caption, "Open Previous Search Results Listing");
    EXPECT_EQ(prompts.fileRequests[0].folder, st.searchParentFolder);
    EXPECT_EQ(prompts.fileRequests[0].filter, "Search Results Listing File (*.lst)");

    // The area is listed as top, then left and right on one line, then bottom. A left of 170 and a
    // right of -170 make a box across the date line, so zero360 must be set, and 5 degrees becomes
    // 5000000.
    const std::string boxed = dir.write("north/north.lst", "User Access: NONPUBLIC\r\nArea: Latitude and Longitude "
                                                           "Limits:\r\n  5\r\n  170  -170\r\n -5\r\n");
    const Tlimits world = world_limits_180();
    st.crit.critPlatform = dptMARINE;  // left from the search before
    const Tlimits view = open_previous_search(st, boxed, world);
    EXPECT_EQ(view.top, 5000000);
    EXPECT_EQ(view.bottom, -5000000);
    EXPECT_TRUE(view.zero360);
    EXPECT_EQ(st.crit.critAccess, 2);
    // settle_opened_search takes the key from the state, so it is set before the call, and the
    // caption then shows it.
    st.searchKey = "north";
    settle_opened_search(st, boxed);
    EXPECT_EQ(st.caption, "MARVIK-NG Quarion    Search Key: north");

    // A listing without an area opens on the world limits passed in, not on the box of the search
    // opened before it.
    const std::string plain = dir.write("all.lst", "User Access: NONPUBLIC\r\n");
    const Tlimits whole = open_previous_search(st, plain, world);
    EXPECT_EQ(whole.top, world.top);
    EXPECT_EQ(whole.left, world.left);
    EXPECT_EQ(st.crit.critPlatform, dptMARINEAIRBORNE);  // the run's start criteria came first

    // Resetting clears the key and takes it out of the caption, leaving the program's name alone.
    EXPECT_EQ(finish_reset_all(st), "Use Criteria menu to select surveys");
    EXPECT_EQ(st.caption, "MARVIK-NG Quarion");
    EXPECT_EQ(st.searchKey, "");
}

TEST(SearchCommands, SurveyActionTextsAndTrakorasCommand)
{
    QuarionState st;
    TtrkSurvData s;
    s.invSurvid = "M1";
    s.publishme = 'Y';
    const QuickPlot plot = quick_plot_of(st, s);
    // The path is quoted in the status for a survey whose publishme is Y and left bare for N.
    EXPECT_EQ(plot.status, "Survey Quick Plot:\"" + plot.path + "\"");
    s.publishme = 'N';
    EXPECT_EQ(quick_plot_of(st, s).status, "Survey Quick Plot:" + quick_plot_of(st, s).path);
    // The platform passed in decides the format named, not the survey, whose own platform is not
    // set here.
    EXPECT_EQ(header_up_status(s, dptMARINE), "M1 MGD77T Header is Up");
    EXPECT_EQ(header_up_status(s, dptAIRBORNE), "M1 MAG88T Header is Up");

    // The command is the program followed by the data file. With an empty suite folder the program
    // is looked for in the folder given last; a suite folder, when there is one, takes precedence,
    // and its trailing slash is not doubled.
    const std::vector<std::string> fromProgram = trakora_command("/work/m1.m77t", "", "/opt/marvik");
    ASSERT_EQ(fromProgram.size(), 2u);
    EXPECT_EQ(fromProgram[0], "/opt/marvik/Trakora");
    EXPECT_EQ(fromProgram[1], "/work/m1.m77t");
    EXPECT_EQ(trakora_command("/work/m1.m77t", "/suite/", "/opt/marvik")[0], "/suite/Trakora");
    EXPECT_EQ(trakora_started_status(s, "/work/m1.m77t"), "M1 is open in Trakora: /work/m1.m77t");
    EXPECT_EQ(trakora_refusal(fromProgram[0]), "Sorry, Unable to run /opt/marvik/Trakora");

    EXPECT_EQ(download_progress_status("/a/b/M1.m77t", 10, 200), "Downloading M1.m77t: 10 of 200 bytes");
    // A total of -1 means the size is not known, so the text gives just the bytes received. In
    // both cases the path is cut down to the file name.
    EXPECT_EQ(download_progress_status("/a/b/M1.m77t", 10, -1), "Downloading M1.m77t: 10 bytes");
    EXPECT_EQ(about_text("2.1"), "MARVIK-NG Quarion\nVersion 2.1");
}

// An action names a survey by platform and row; a row the inventory does
// not have names none.
TEST(SearchCommands, ASurveyIsFoundOnlyAtARowOfItsPlatformsInventory)
{
    QuarionState st;
    st.marineSurveys.resize(2);
    st.marineSurveys[1].invSurvid = "M2";
    st.airborneSurveys.resize(1);
    st.airborneSurveys[0].invSurvid = "A1";
    // Stops the test on a null result, as the next line reads through the pointer.
    ASSERT_NE(survey_at(st, dptMARINE, 1), nullptr);
    EXPECT_EQ(survey_at(st, dptMARINE, 1)->invSurvid, "M2");
    EXPECT_EQ(survey_at(st, dptAIRBORNE, 0)->invSurvid, "A1");
    // Rows count within one platform: the marine list has a row 1, but the airborne list ends at
    // row 0.
    EXPECT_EQ(survey_at(st, dptAIRBORNE, 1), nullptr);
    EXPECT_EQ(survey_at(st, dptMARINE, -1), nullptr);
    EXPECT_EQ(survey_at(st, dptNONE, 0), nullptr);
}

// The year dialog opens on the criterion's years, else where it was left.
TEST(SearchCommands, TheYearDialogStartsAtTheCriterionOrWhereItWasLeft)
{
    // A fresh criterion holds no years, so from and to, which are read and written in place, keep
    // what the caller had.
    CriteriaState crit;
    int from = 1990, to = 1995;
    year_dialog_start(crit, from, to);
    EXPECT_EQ(from, 1990);
    EXPECT_EQ(to, 1995);
    crit.critYearFrom = 1960;
    crit.critYearTo = 1970;
    year_dialog_start(crit, from, to);
    EXPECT_EQ(from, 1960);
    EXPECT_EQ(to, 1970);
}

// Folders from the settings end in a slash afterwards, whether it was there or not: /app becomes
// /app/, and /search/ stays as it is.
TEST(SearchCommands, ASearchStartsFromTheSuiteSettingsAndAFailedStartIsNoted)
{
    SuiteSettings settings;
    settings.userRole = "zqm";
    settings.appDataFolder = "/app";
    settings.searchFolder = "/search/";
    QuarionState st;
    MapState map;
    map.worldLimits = world_limits_180();
    // Copied before the call, so the search area is compared with the limits as they were before
    // the start.
    const Tlimits world = map.worldLimits;
    start_search(st, settings, map);
    // The state keeps a pointer to the map's tools, not a copy, so the map must live for as long
    // as the state uses them.
    EXPECT_EQ(st.mapTools, &map.tools);
    EXPECT_EQ(st.userRole, "zqm");
    EXPECT_EQ(st.appDataFolder, "/app/");
    EXPECT_EQ(st.searchParentFolder, "/search/");
    EXPECT_EQ(st.crit.searchArea.top, world.top);
    EXPECT_EQ(st.crit.searchArea.style, lsZOOMED);

    // The returned text joins the two lines with CR LF for showing, while the diagnostics receive
    // them as two separate entries.
    EXPECT_EQ(terminate_start(st, "No tables"), "No tables\r\nTerminate Program");
    EXPECT_EQ(st.diagnostics, (std::vector<std::string>{"No tables", "Terminate Program"}));
}

TEST(SearchCommands, CommonCodeListFolderComesFromTheSuiteSettings)
{
    marvik::test::TempDir dir;
    // Missing settings and settings without the key are both answered with an empty folder, so
    // callers need not test the pointer first.
    EXPECT_EQ(code_list_common_folder(nullptr), "");
    IniFile without;
    ASSERT_TRUE(without.load(dir.write("a.ini", "[Path]\r\nAPPDATA=/x/\r\n")));
    EXPECT_EQ(code_list_common_folder(&without), "");
    IniFile with;
    ASSERT_TRUE(with.load(dir.write("b.ini", "[Path]\r\nZQMCOMMONAPPDATA=/common\r\n")));
    EXPECT_EQ(code_list_common_folder(&with), "/common/");

    // The in-house role takes the marine code lists from the common folder
    // when it holds them; everyone else from the application-data folder.
    QuarionState st;
    st.userRole = "zqm";
    st.appDataFolder = "/app/";
    const std::string common = dir.path().string() + "/common/";
    // Just the .cli list is put into the common folder, so the .cin list asked for below is not
    // found there.
    dir.write("common/mosvit.cli", "Woods Hole\r\n");
    IniFile shared;
    ASSERT_TRUE(shared.load(dir.write("c.ini", "[Path]\r\nZQMCOMMONAPPDATA=" + common + "\r\n")));
    EXPECT_EQ(marine_code_folder(st, &shared, "mosvit.cli"), common);
    // The choice is made file by file: a list the common folder lacks comes from the
    // application-data folder, even for the in-house role.
    EXPECT_EQ(marine_code_folder(st, &shared, "mosvit.cin"), "/app/");
    st.userRole = "user";
    // The file still exists in the common folder; the role alone sends this user to the other one.
    EXPECT_EQ(marine_code_folder(st, &shared, "mosvit.cli"), "/app/");

    // A question mark stands for a version that cannot be read, be it for want of the settings or
    // of the entry.
    EXPECT_EQ(suite_version(nullptr), "?");
    EXPECT_EQ(suite_version(&without), "?");
    IniFile versioned;
    ASSERT_TRUE(versioned.load(dir.write("v.ini", "[General]\r\nVERSION=3.2\r\n")));
    EXPECT_EQ(suite_version(&versioned), "3.2");
}

}  // namespace
}  // namespace marvik::quarion
