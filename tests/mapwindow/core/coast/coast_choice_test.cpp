/*
 * Checks how a coastline set, its resolution and its file names are chosen from the map view, both
 * for the .b00 sets and for the GSHHS shapefiles with their WDB2 rivers and borders. A typical
 * case builds a tree of dummy files, fills a choice struct with folders and view limits, runs the
 * picker with FakeSettings hooks and reads the result back from the same struct. The struct also
 * remembers earlier searches, so several cases call the picker twice to tell a remembered search
 * from a repeated one.
 */
#include "mapwindow/core/coast/coast_choice.h"

#include "coast_fixtures.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "support/shared_data.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>

namespace marvik::test {
namespace {

namespace fs = std::filesystem;

// Hooks that keep the [Path] keys in a map and count the Browse offers.
struct FakeSettings {
    std::map<std::string, std::string> paths;
    // One KEY=value entry per write, in order, so a test can compare the whole list and notice a
    // write that should not have happened.
    std::vector<std::string> writes;
    std::deque<bool> browseAnswers;  // default: Cancel
    int browseOffers = 0;
    std::string lastOffer;

    // The lambdas capture this, so the FakeSettings object has to outlive the hooks it returns and
    // stay where it is. Each call builds new hooks over the same map and counters, which is why a
    // test can pass settings.hooks() to several picker calls and read the totals afterwards.
    CoastFolderHooks hooks()
    {
        CoastFolderHooks h;
        // Asks count first because operator[] would add an empty entry for a key that was merely
        // read.
        h.readPath = [this](const std::string& k) { return paths.count(k) ? paths[k] : std::string(); };
        h.writePath = [this](const std::string& k, const std::string& v) {
            paths[k] = v;
            writes.push_back(k + "=" + v);
        };
        h.offerBrowse = [this](const std::string& text, const std::string& help) {
            ++browseOffers;
            lastOffer = text + "|" + help;
            // With nothing queued the offer counts as cancelled, so a test that forgets an answer
            // ends its search instead of browsing on.
            if (browseAnswers.empty()) return false;
            const bool b = browseAnswers.front();
            browseAnswers.pop_front();
            return b;
        };
        return h;
    }
};

// The single byte is no valid coastline, which is enough here because these tests look at which
// files exist and not at what they hold.
void touch(const fs::path& p)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << "x";
}

// The trailing slash matters: the pickers put a file name straight behind the folder, so without
// it "coast" and "tessel.b00" would run together.
std::string folder(const TempDir& dir, const std::string& sub) { return (dir.path() / sub).string() + "/"; }

TEST(SuiteCoastChoice, SetAndDivisorFollowTheView)
{
    // The object is not passed to the picker, yet it collects the file requests, so it has to be
    // constructed before the call and stay in scope until the checks are done.
    RecordingPrompts prompts;
    TempDir dir;
    touch(dir.path() / "coast" / "tessel.b00");
    touch(dir.path() / "coast" / "wvs1mres.b00");
    FakeSettings settings;
    struct Case {
        const char* what;
        Tlimits view;
        int width, height;
        bool nosFile;
        int set;
        int divisor;
    };
    // The divisor follows the scaled span: the world on 800 pixels spans 360000000 and gets 3, on
    // 1600 pixels it spans 180000000 and gets 1. Ten degrees span 10000000 and move on to set 2
    // with divisor 2. Set 3 needs both its file and a view in its area, which is why the
    // half-degree view appears once without the file and once with it.
    const Case cases[] = {
        {"world 800x600", view_box(90, -90, -180, 180), 800, 600, false, 1, 3},
        {"world 1600 wide", view_box(90, -90, -180, 180), 1600, 600, false, 1, 1},
        {"10 degrees", view_box(40, 30, -70, -60), 800, 600, false, 2, 2},
        {"half a degree off Cape Cod, no NOS file", view_box(41.5, 41, -70.5, -70), 800, 600, false, 2, 1},
        {"half a degree off Cape Cod", view_box(41.5, 41, -70.5, -70), 800, 600, true, 3, 1},
        {"two degrees off Cape Cod", view_box(42, 40, -71, -69), 800, 600, true, 3, 2},
        {"reaching north of 49.3", view_box(49.5, 49, -122.5, -122), 800, 600, true, 2, 1},
    };
    for (const Case& c : cases) {
        // Creates or removes the file for each case, so the result does not depend on the order of
        // the table.
        if (c.nosFile) touch(dir.path() / "coast" / "nosconus.b00");
        else
            fs::remove(dir.path() / "coast" / "nosconus.b00");
        // A new choice per case, as the struct carries what an earlier search found.
        SuiteCoastChoice choice;
        choice.coastFolder = folder(dir, "coast");
        choice.coastPickLimits = c.view;
        choice.coastPickWidth = c.width;
        choice.coastPickHeight = c.height;
        ASSERT_TRUE(get_default_coast(choice, settings.hooks())) << c.what;
        EXPECT_EQ(choice.coastPickType, c.set) << c.what;
        EXPECT_EQ(choice.coastPickDivisor, c.divisor) << c.what;
        EXPECT_EQ(choice.coastPickFile, choice.coastFolder + suiteCoastFiles[c.set]) << c.what;
    }
    // A set 3 file that is not there lowers the choice to set 2 without a question; the file
    // dialog is for the world file.
    EXPECT_TRUE(prompts.fileRequests.empty());
    EXPECT_TRUE(settings.writes.empty());
}

// The numbers fit the larger of two spans in millionths of a degree, longitude scaled by 800/width
// and latitude by 600/height. In the last case 5 degrees of longitude give 5000000, but 10 degrees
// of latitude on 300 pixels give 10000000 * 600 / 300 = 20000000, and the larger one wins.
TEST(SuiteCoastChoice, ScaledSpan)
{
    EXPECT_EQ(scaled_coast_span(view_box(90, -90, -180, 180), 800, 600), 360000000);
    EXPECT_EQ(scaled_coast_span(view_box(90, -90, -180, 180), 1600, 600), 180000000);
    EXPECT_EQ(scaled_coast_span(view_box(40, 30, -70, -60), 800, 600), 10000000);
    EXPECT_EQ(scaled_coast_span(view_box(40, 30, -70, -65), 800, 300), 20000000);  // higher than wide
}

// The cases come in pairs around a limit: a top of 49.25 passes and 49.5 fails at 49.3, a bottom
// of 33 passes and 32 fails at 32.5. The view at 0 to 10 degrees has no corner in the area at all.
TEST(SuiteCoastChoice, NosAreaNeedsACornerInsideAndNoOutlyingEdge)
{
    EXPECT_TRUE(view_in_nos_area(view_box(41.5, 41, -70.5, -70)));
    EXPECT_FALSE(view_in_nos_area(view_box(10, 0, 0, 10)));
    EXPECT_TRUE(view_in_nos_area(view_box(49.25, 48, -122.5, -122)));
    EXPECT_FALSE(view_in_nos_area(view_box(49.5, 48, -122.5, -122)));  // north of 49.3
    EXPECT_TRUE(view_in_nos_area(view_box(34, 33, -119, -116)));
    EXPECT_FALSE(view_in_nos_area(view_box(34, 32, -119, -116)));  // past Point Conception, south of 32.5
}

TEST(SuiteCoastChoice, MissingWorldFileAsksUntilFoundAndRemembersTheFolder)
{
    RecordingPrompts prompts;
    TempDir dir;
    touch(dir.path() / "elsewhere" / "tessel.b00");
    touch(dir.path() / "elsewhere" / "other.b00");
    FakeSettings settings;
    SuiteCoastChoice choice;
    choice.coastFolder = folder(dir, "empty");
    // A wrongly named file asks again; then the right one.
    prompts.fileAnswers = {(dir.path() / "elsewhere" / "other.b00").string(),
                           (dir.path() / "elsewhere" / "tessel.b00").string()};
    ASSERT_TRUE(get_default_coast(choice, settings.hooks()));
    // Two requests, as the first answer exists but has the wrong name and is turned down.
    ASSERT_EQ(prompts.fileRequests.size(), 2u);
    EXPECT_EQ(prompts.fileRequests[0].caption, "Find MARVIK Coastlines File: tessel.b00");
    EXPECT_EQ(prompts.fileRequests[0].fileName, "tessel.b00");
    EXPECT_EQ(choice.coastFolder, folder(dir, "elsewhere"));
    // The folder is taken from the accepted file, gets its trailing slash and is written once,
    // although two files were answered.
    EXPECT_EQ(settings.writes, (std::vector<std::string>{"COAST=" + folder(dir, "elsewhere")}));
    EXPECT_EQ(choice.coastPickType, 1);  // the other two sets are missing there
    EXPECT_FALSE(choice.setEnabled[2]);
    EXPECT_FALSE(choice.setEnabled[3]);
}

// The failed search is kept in the choice: both calls return false, but the second adds no file
// request. Otherwise a user who cancelled would be asked again at each redraw.
TEST(SuiteCoastChoice, CancelledSearchGivesNoChoiceLater)
{
    RecordingPrompts prompts;
    TempDir dir;
    FakeSettings settings;
    SuiteCoastChoice choice;
    choice.coastFolder = folder(dir, "none");
    EXPECT_FALSE(get_default_coast(choice, settings.hooks()));
    EXPECT_EQ(choice.coastPickType, 0);
    EXPECT_TRUE(choice.coastPickFile.empty());
    // The next redraw asks nothing and still has no set to offer.
    EXPECT_FALSE(get_default_coast(choice, settings.hooks()));
    EXPECT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_TRUE(choice.coastPickFile.empty());
}

// The arguments after the choice are the set number and the index of the resolution item, where 0
// and -1 mean nothing picked. Each refusal beeps once. Item 3 gives divisor 5, and
// suite_resolution_item goes the other way, with -1 for a divisor that has no item, such as 4.
TEST(SuiteCoastChoice, OkNeedsASetAndAResolution)
{
    RecordingPrompts prompts;
    SuiteCoastChoice choice;
    // The test creates no file here, and OK still composes the name from folder and set.
    choice.coastFolder = "/data/";
    EXPECT_FALSE(suite_coast_ok(choice, 0, 3));
    EXPECT_FALSE(suite_coast_ok(choice, 2, -1));
    EXPECT_EQ(prompts.beeps, 2);
    ASSERT_TRUE(suite_coast_ok(choice, 2, 3));
    EXPECT_EQ(choice.coastPickType, 2);
    EXPECT_EQ(choice.coastPickFile, "/data/wvs1mres.b00");
    EXPECT_EQ(choice.coastPickDivisor, 5);
    EXPECT_EQ(suite_resolution_item(13), 6);
    EXPECT_EQ(suite_resolution_item(4), -1);
}

// A GSHHS and WDB2 tree with every resolution's first level present.
void make_gshhs_tree(const TempDir& dir)
{
    // Just the first level is created, yet later tests expect level 2 to 4 names in the result, so
    // the default picker takes the first level as the sign that a resolution is installed.
    for (char r : {'f', 'h', 'i', 'l', 'c'}) {
        const std::string rs(1, r);
        touch(dir.path() / "GSHHS_shp" / rs / ("GSHHS_" + rs + "_L1.shp"));
    }
    // One border file is enough for the WDB2 folder to count as found, though rivers and other
    // resolutions are not created.
    touch(dir.path() / "WDBII_shp" / "c" / "WDBII_border_c_L1.shp");
}

GshhsChoice gshhs_choice(const TempDir& dir, const Tlimits& view)
{
    GshhsChoice c;
    c.gshhsFolder = folder(dir, "GSHHS_shp");
    c.wdb2Folder = folder(dir, "WDBII_shp");
    c.gshhsPickLimits = view;
    return c;
}

TEST(GshhsChoice, ResolutionLevelsAndLayersFollowTheView)
{
    // In the pick results code 13 goes with folder c, 11 with l, 5 with i and 2 with h, so a
    // larger code means a coarser set.
    RecordingPrompts prompts;
    TempDir dir;
    make_gshhs_tree(dir);
    FakeSettings settings;
    settings.paths["COASTGSHHS"] = folder(dir, "GSHHS_shp");
    settings.paths["COASTWDB2"] = folder(dir, "WDBII_shp");

    // t = 100,000,000: Low, land and lakes, no rivers or borders.
    GshhsChoice low = gshhs_choice(dir, view_box(20, -20, -50, 50));
    ASSERT_TRUE(get_default_gshhs_coast(low, settings.hooks()));
    EXPECT_EQ(low.gshhsPickRes, 11);
    EXPECT_EQ(low.gshhsPickType, 5);
    const std::string g = folder(dir, "GSHHS_shp");
    EXPECT_EQ(low.gshhsPickFiles, (std::vector<std::string>{g + "l/GSHHS_l_L1.shp", g + "l/GSHHS_l_L2.shp"}));

    // t = 16,000,000: High, all four levels, major and medium rivers, all borders.
    GshhsChoice high = gshhs_choice(dir, view_box(10, 0, 0, 16));
    ASSERT_TRUE(get_default_gshhs_coast(high, settings.hooks()));
    EXPECT_EQ(high.gshhsPickRes, 2);
    const std::string w = folder(dir, "WDBII_shp");
    std::vector<std::string> expected;
    for (int l = 1; l <= 4; ++l) expected.push_back(g + "h/GSHHS_h_L" + std::to_string(l) + ".shp");
    for (const char* l : {"01", "02", "03", "04", "05"}) expected.push_back(w + "h/WDBII_river_h_L" + l + ".shp");
    for (int l = 1; l <= 3; ++l) expected.push_back(w + "h/WDBII_border_h_L" + std::to_string(l) + ".shp");
    EXPECT_EQ(high.gshhsPickFiles, expected);

    struct Case {
        std::int32_t t;
        std::int16_t res;
        std::array<int, 4> levels;
    };
    // The values sit on both sides of the steps: level 2 appears between 130000000 and 120000000,
    // level 3 between 80000000 and 70000000, level 4 between 20000000 and 18000000.
    const Case cases[] = {
        {200000000, 13, {1, 0, 0, 0}}, {130000000, 11, {1, 0, 0, 0}}, {120000000, 11, {1, 1, 0, 0}},
        {80000000, 5, {1, 1, 0, 0}},   {70000000, 5, {1, 1, 1, 0}},   {20000000, 2, {1, 1, 1, 0}},
        {18000000, 2, {1, 1, 1, 1}},   {15000000, 1, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // The view runs from longitude 0 to t/1000000 degrees, so 18000000 becomes 18 degrees. Its
        // 10 degrees of latitude stay the smaller span in each case.
        GshhsChoice ch = gshhs_choice(dir, view_box(10, 0, 0, c.t / 1000000.0));
        ASSERT_TRUE(get_default_gshhs_coast(ch, settings.hooks()));
        EXPECT_EQ(ch.gshhsPickRes, c.res) << c.t;
        // The four shoreline level flags lie one after another from gfLand, which this index
        // relies on.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ch.gshhsLayerFlags[gfLand + i], c.levels[i]) << c.t << " level " << i;
    }
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_EQ(settings.browseOffers, 0);
}

// Three calls on one choice. The first two fail and leave the set open to another search, unlike
// the WDB2 set, whose failed search is remembered. The last finds the folder, adds the slash the
// chooser's answer lacks and writes the key.
TEST(GshhsChoice, MissingSetIsSearchedAgainAndFoundFolderRemembered)
{
    RecordingPrompts prompts;
    TempDir dir;
    make_gshhs_tree(dir);
    FakeSettings settings;
    GshhsChoice c = gshhs_choice(dir, view_box(90, -90, -180, 180));
    c.gshhsFolder = folder(dir, "nowhere");

    // Cancel at the message: no choice, and nothing pretends to be chosen.
    EXPECT_FALSE(get_default_gshhs_coast(c, settings.hooks()));
    EXPECT_EQ(c.gshhsPickType, coastNotSearched);
    EXPECT_TRUE(c.gshhsPickFiles.empty());
    EXPECT_NE(settings.lastOffer.find(
                  "GSHHG Coastlines Not Found!\nPlease use Browse to locate GSHHS Coastline folder: GSHHS_shp"),
              std::string::npos);
    EXPECT_NE(settings.lastOffer.find("|h_cstgsh"), std::string::npos);

    // Browse, then cancel the folder chooser: the folder is forgotten.
    settings.browseAnswers = {true};
    EXPECT_FALSE(get_default_gshhs_coast(c, settings.hooks()));
    EXPECT_TRUE(c.gshhsFolder.empty());
    ASSERT_EQ(prompts.messages.size(), 0u);

    // A dialog that marked the set as none still searches again.
    c.gshhsPickType = 0;
    settings.browseAnswers = {true};
    prompts.fileAnswers = {(dir.path() / "GSHHS_shp").string()};
    ASSERT_TRUE(get_default_gshhs_coast(c, settings.hooks()));
    EXPECT_EQ(c.gshhsFolder, folder(dir, "GSHHS_shp"));
    EXPECT_EQ(settings.paths["COASTGSHHS"], folder(dir, "GSHHS_shp"));
    EXPECT_EQ(c.gshhsPickRes, 13);
    EXPECT_EQ(c.gshhsPickFiles.front(), folder(dir, "GSHHS_shp") + "c/GSHHS_c_L1.shp");
}

TEST(GshhsChoice, WithoutWdb2OnlyShorelinesAreChosen)
{
    RecordingPrompts prompts;
    TempDir dir;
    make_gshhs_tree(dir);
    FakeSettings settings;
    GshhsChoice c = gshhs_choice(dir, view_box(10, 0, 0, 10));
    c.wdb2Folder = folder(dir, "nowhere");
    ASSERT_TRUE(get_default_gshhs_coast(c, settings.hooks()));
    // State 0 means searched and not found. That differs from coastNotSearched, and it keeps the
    // next redraw from offering Browse again.
    EXPECT_EQ(c.gshhsLayerFlags[gfWdb2State], 0);
    EXPECT_NE(settings.lastOffer.find("GSHHG WDB2 River and Political Boundaries Not Found!"), std::string::npos);
    EXPECT_EQ(c.gshhsPickFiles.size(), 4u);
    // Not searched again at the next redraw.
    const int offers = settings.browseOffers;
    ASSERT_TRUE(get_default_gshhs_coast(c, settings.hooks()));
    EXPECT_EQ(settings.browseOffers, offers);
}

TEST(GshhsChoice, ExcludingWdb2DropsItsLayersAndIncludingSearchesAgain)
{
    RecordingPrompts prompts;
    TempDir dir;
    make_gshhs_tree(dir);
    FakeSettings settings;
    GshhsChoice c = gshhs_choice(dir, view_box(10, 0, 0, 10));
    set_exclude_wdb2(c, true);
    ASSERT_TRUE(get_default_gshhs_coast(c, settings.hooks()));
    EXPECT_EQ(c.gshhsPickFiles.size(), 4u);
    // Taking the exclusion back resets the state to coastNotSearched, so the next call looks for
    // the folder again and the rivers and borders return.
    set_exclude_wdb2(c, false);
    EXPECT_EQ(c.gshhsLayerFlags[gfWdb2State], coastNotSearched);
    ASSERT_TRUE(get_default_gshhs_coast(c, settings.hooks()));
    EXPECT_EQ(c.gshhsLayerFlags[gfWdb2State], wdb2Found);
    EXPECT_EQ(c.gshhsPickFiles.size(), 4u + 11u + 3u);  // Full: every river and border layer
}

TEST(GshhsChoice, OkTakesTheControls)
{
    RecordingPrompts prompts;
    TempDir dir;
    const std::string g = folder(dir, "GSHHS_shp"), w = folder(dir, "WDBII_shp");
    // The list is in the order the picks must have: shorelines, then rivers, then borders. The
    // third river box stands for the six files L06 to L11.
    const std::vector<std::string> intermediate{g + "i/GSHHS_i_L1.shp",        g + "i/GSHHS_i_L2.shp",
                                                w + "i/WDBII_river_i_L06.shp", w + "i/WDBII_river_i_L07.shp",
                                                w + "i/WDBII_river_i_L08.shp", w + "i/WDBII_river_i_L09.shp",
                                                w + "i/WDBII_river_i_L10.shp", w + "i/WDBII_river_i_L11.shp",
                                                w + "i/WDBII_border_i_L1.shp"};
    for (const std::string& f : intermediate) touch(f);
    GshhsChoice c;
    c.gshhsFolder = g;
    c.wdb2Folder = w;
    // The flags start with rivers and borders switched off; the accepted OK below still lists
    // both, so the controls replace these flags.
    c.gshhsLayerFlags[gfWdb2State] = wdb2Found;
    c.gshhsLayerFlags[gfNoRivers] = 1;
    c.gshhsLayerFlags[gfNoBorders] = 1;
    EXPECT_FALSE(gshhs_coast_ok(c, -1, {true, false, false, false}, {}, {}));
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(prompts.last_text(), "Please Choose Resolution");
    ASSERT_TRUE(gshhs_coast_ok(c, 2, {true, true, false, false}, {false, false, true}, {true, false, false}));
    EXPECT_EQ(c.gshhsPickRes, 5);
    EXPECT_EQ(c.gshhsPickFiles, intermediate);

    // A resolution whose files are not installed is said once; the choice
    // stays. One file missing of a set is named; several are counted.
    const GshhsChoice before = c;
    std::filesystem::remove(w + "i/WDBII_border_i_L1.shp");
    // Unlike the default picker, OK looks for each file it would list, and a refusal leaves the
    // earlier picks, resolution and flags as they were.
    EXPECT_FALSE(gshhs_coast_ok(c, 2, {true, true, false, false}, {false, false, true}, {true, false, false}));
    EXPECT_EQ(prompts.last_text(),
              "GSHHS Intermediate Resolution Coastlines Not Installed!\n"
              "Missing file: WDBII_border_i_L1.shp\nLooked in:\n" +
                  w +
                  "i/\n"
                  "Choose another resolution, or install the GSHHG shapefile set that holds it there.");
    EXPECT_EQ(c.gshhsPickFiles, before.gshhsPickFiles);
    // Item 0 is Full, and nothing was created in the f folders. Two shoreline levels, two files
    // for the first river box and one border file make the five that are counted.
    EXPECT_FALSE(gshhs_coast_ok(c, 0, {true, true, false, false}, {true, false, false}, {true, false, false}));
    EXPECT_EQ(prompts.last_text(),
              "GSHHS Full Resolution Coastlines Not Installed!\n"
              "5 files missing, GSHHS_f_L1.shp the first\nLooked in:\n" +
                  g + "f/\n" + w +
                  "f/\n"
                  "Choose another resolution, or install the GSHHG shapefile set that holds it there.");
    EXPECT_EQ(c.gshhsPickRes, 5);
    EXPECT_EQ(c.gshhsLayerFlags, before.gshhsLayerFlags);
    // One beep for each of the three refused calls: no resolution, one file gone, five files gone.
    EXPECT_EQ(prompts.beeps, 3);
}

TEST(GshhsChoice, RealSetsWorldCrudeRegionalFinest)
{
    MARVIK_REQUIRE_SHARED_COASTLINES();
    RecordingPrompts prompts;
    FakeSettings settings;
    const std::string data = std::string(MARVIK_SHARED_DATA) + "/coastlines/";
    GshhsChoice world;
    world.gshhsFolder = data + "GSHHS_shp/";
    world.wdb2Folder = data + "WDBII_shp/";
    // The limits are left at their default, which gives the crude set with land alone, as a world
    // view does.
    ASSERT_TRUE(get_default_gshhs_coast(world, settings.hooks()));
    EXPECT_EQ(world.gshhsPickRes, 13);
    EXPECT_EQ(world.gshhsPickFiles, (std::vector<std::string>{data + "GSHHS_shp/c/GSHHS_c_L1.shp"}));

    // Ten degrees asks for Full; the set holds crude and low only, so low it is,
    // with the rivers and borders of the view's detail.
    GshhsChoice region = world;
    region.gshhsPickLimits = view_box(50, 40, 0, 10);
    ASSERT_TRUE(get_default_gshhs_coast(region, settings.hooks()));
    EXPECT_EQ(region.gshhsPickRes, 11);
    // The fallback changes the resolution but not the layers: four levels, eleven river files and
    // three border files, as Full would list.
    EXPECT_EQ(region.gshhsPickFiles.size(), 4u + 11u + 3u);
    for (const std::string& f : region.gshhsPickFiles) EXPECT_TRUE(fs::exists(f)) << f;
}

}  // namespace
}  // namespace marvik::test
