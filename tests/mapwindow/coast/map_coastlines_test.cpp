/*
 * Runs the coastline menu items on a real MapWindow and judges them by state, check marks,
 * settings file and pixel colours. Each test writes the settings, builds the window, attaches a
 * Program and calls open for a first drawing. Where a menu item asks for a file, prompts_ answers
 * from fileAnswers, and an accepted change comes back to Program as a redraw with its reason. The
 * fixture points the settings and system folders into a temporary directory, so that the user's
 * own files stay out of it.
 */
#include "mapwindow/coast/map_coastlines.h"

#include "coast_fixtures.h"
#include "foundation/fake_system.h"
#include "foundation/settings.h"
#include "mapwindow/coast/bounds_list.h"
#include "mapwindow/view/map_window.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <shapefil.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace marvik::test {
namespace {

// A program window that draws the map the way the map programs do: the
// coastline for the view under the data, the imported boundaries over it.
struct Program : MapProgramWindow {
    // Menu items reach draw_map through this registration. The window has to be created first, as
    // Program keeps a reference to it.
    explicit Program(MapWindow& w) : w(w) { w.register_program_window(this); }
    bool draw_map(TuserMapType r) override
    {
        reasons.push_back(r);
        MapCoastlines& c = w.coastlines();
        c.resolve_for_view();
        w.draw_map_setup();
        c.draw_coastline();
        c.draw_bounds_layer();
        w.draw_map_finish();
        // Set after the drawing, so while the map is drawn lastDrawnStyle still holds the style of
        // the previous one.
        w.state().lastDrawnStyle = w.state().mapLimits.style;
        return true;
    }
    void hilite_imported_polyshapes(const std::vector<int>& groups) override
    {
        for (int g : groups) w.coastlines().hilite_imported_polyshape(g);
    }
    void enable_view_items() override { w.enable_view_items(); }
    int count(TuserMapType r) const { return static_cast<int>(std::count(reasons.begin(), reasons.end(), r)); }

    MapWindow& w;
    std::vector<TuserMapType> reasons;
};

class MapCoastlinesTest : public ::testing::Test {
protected:
    MapCoastlinesTest()
        : env_{{"HOME", root_.file("home")},
               {"XDG_CONFIG_HOME", root_.file("user")},
               {"XDG_CONFIG_DIRS", root_.file("common")}}
    {
        // The programs' folder is the build's, where the crude set is shipped.
        sys_.programFile = std::string(MARVIK_BIN_DIR) + "/Bathyra";
        sys_.folders[sfProgramFiles] = root_.file("opt");
        sys_.windowsDir = root_.file("etc");
        // Settings are kept between tests of one process, so they are reset here, after the
        // folders are in place, and again at the end.
        reset_suite_settings();
        cwd_ = std::filesystem::current_path();
    }
    ~MapCoastlinesTest() override
    {
        reset_suite_settings();
        // This runs before the members are destroyed, so the process is out of root_ when that
        // directory is removed.
        std::filesystem::current_path(cwd_);
    }

    void write_ini(const std::string& extra)
    {
        root_.write("user/MARVIK-NG/marvik-ng.ini",
                    "[General]\r\nVERSION=1.0\r\nUSER=user\r\n[Path]\r\nWORK=" + root_.file("") + "\r\n" + extra);
    }
    std::string read_ini() const { return root_.read("user/MARVIK-NG/marvik-ng.ini"); }

    // Draws once and then empties reasons, so the tests count the redraws that follow. A failed
    // ASSERT leaves just this helper, not the test that called it.
    void open(MapWindow& w, Program& p, Tlimits view)
    {
        w.resize(900, 640);
        w.show();
        QApplication::processEvents();
        w.state().mapLimits = view;
        ASSERT_TRUE(p.draw_map(mtUSEROPENFILE));
        p.reasons.clear();
    }

    // Counts exact matches of red, green and blue; the mask drops the alpha byte. For example
    // qRgb(0, 0, 255) is 0xFF0000FF and is compared as 0x0000FF.
    static int count_colour(const QImage& img, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
        return n;
    }

    // Has to stay above env_, whose entries call root_.file(): members are built in the order they
    // are declared.
    TempDir root_;
    EnvGuard env_;
    FakeSystem sys_;
    RecordingPrompts prompts_;
    std::filesystem::path cwd_;
};

// The shipped sets are found beside the programs at every start, so their
// folder and the source shown by default are no choice of the user's and
// are not written to the settings file (another program's choice there
// would be put over).
TEST_F(MapCoastlinesTest, FirstRunShowsTheShippedCoastlinesAndWritesNothingUnchosen)
{
    // A new user's settings name no coastline source and no folders.
    write_ini("");
    // The second pass starts with whatever the first left in the settings file; the reset makes it
    // read that file afresh, as a new program start would.
    for (int start = 0; start < 2; ++start) {
        reset_suite_settings();
        MapWindow w(SizeBehaviour::A);
        Program p(w);
        open(w, p, world_limits_180());
        // Here coastType 5 goes with the GSHHS item; the tests below pair 0 with None, 10 with
        // imported shapefiles and 13 with ASCII files.
        EXPECT_EQ(w.state().coastType, 5);
        EXPECT_TRUE(named<QAction>(w, "menuCoastlinesGSHHS")->isChecked());
        EXPECT_GT(count_colour(w.imageMap()->picture(), qRgb(128, 128, 128)), 2000);
        grab_if_asked(w, "map_window_gshhs_world");

        // Zoomed in, rivers and borders join the shorelines.
        w.state().mapLimits = view_box(55, 35, -10, 20);
        ASSERT_TRUE(p.draw_map(mtUSERZOOMIN));
        EXPECT_GT(count_colour(w.imageMap()->picture(), qRgb(0, 0, 255)), 100);
        EXPECT_GT(count_colour(w.imageMap()->picture(), qRgb(255, 0, 0)), 100);
        grab_if_asked(w, "map_window_gshhs_europe");
        w.close();
        // The file is read after closing, so a setting saved on the way out would be noticed as
        // well.
        const std::string ini = read_ini();
        EXPECT_EQ(ini.find("USECOAST"), std::string::npos) << ini;
        EXPECT_EQ(ini.find("COASTGSHHS"), std::string::npos) << ini;
        EXPECT_EQ(ini.find("COASTWDB2"), std::string::npos) << ini;
    }
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();
}

TEST_F(MapCoastlinesTest, CancelledSearchKeepsTheSourceAndItsCheckMark)
{
    write_ini("[Options]\r\nUSECOAST=GSHHS\r\n[Path]\r\nCOAST=" + root_.file("nocoast/") + "\r\n");
    MapWindow w(SizeBehaviour::A);
    Program p(w);
    open(w, p, world_limits_180());
    named<QAction>(w, "menuCoastlinesMARVIK")->trigger();
    ASSERT_EQ(prompts_.fileRequests.size(), 1u);
    EXPECT_EQ(prompts_.fileRequests[0].caption, "Find MARVIK Coastlines File: tessel.b00");
    EXPECT_EQ(w.state().coastType, 5);
    // A checkable action changes its mark when triggered, so after the cancel both marks must be
    // back as they were.
    EXPECT_TRUE(named<QAction>(w, "menuCoastlinesGSHHS")->isChecked());
    EXPECT_FALSE(named<QAction>(w, "menuCoastlinesMARVIK")->isChecked());
    EXPECT_EQ(p.reasons.size(), 0u);
}

TEST_F(MapCoastlinesTest, ImportedShapefilesAndAsciiCoastlines)
{
    write_ini("[Options]\r\nUSECOAST=NONE\r\n");
    TempDir data;
    ShapeFixture fx;
    // One line from 60 W 10 S to 60 E 10 N: shape points are x, y, with longitude first.
    fx.shapes = {{{{-60, -10}, {60, 10}}}};
    write_shapefile(data.file("coast"), SHPT_ARC, fx);
    // The three parts are renamed together, since on systems that tell case apart they would
    // otherwise no longer belong to one name.
    for (const char* ext : {".shp", ".shx", ".dbf"}) {
        std::string upper = ext;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        std::filesystem::rename(data.file(std::string("coast") + ext), data.file("COAST" + upper));
    }
    MapWindow w(SizeBehaviour::A);
    Program p(w);
    open(w, p, world_limits_180());
    // Grey may also come from other parts of the map, so the coastline is measured against this
    // count.
    const int greyWithoutCoast = count_colour(w.imageMap()->picture(), qRgb(128, 128, 128));

    // A first file that is no shapefile is refused.
    prompts_.fileAnswers = {data.file("notes.txt")};
    // No notes.txt exists in the folder, so the refusal goes by the name alone.
    named<QAction>(w, "menuCoastlinesImportSHP")->trigger();
    EXPECT_EQ(prompts_.last_text(), "Imported Shapefile Coastlines must be Shapefile (*.shp)");
    EXPECT_EQ(w.state().coastType, 0);
    EXPECT_TRUE(named<QAction>(w, "menuCoastlinesNone")->isChecked());
    EXPECT_FALSE(named<QAction>(w, "menuCoastlinesImportSHP")->isChecked());

    // Capitals in the extension are fine.
    prompts_.fileAnswers = {data.file("COAST.SHP")};
    named<QAction>(w, "menuCoastlinesImportSHP")->trigger();
    EXPECT_EQ(prompts_.fileRequests.back().caption, "Import Coastline File(s) (as shapefile(s))");
    EXPECT_EQ(w.state().coastType, 10);
    EXPECT_TRUE(named<QAction>(w, "menuCoastlinesImportSHP")->isChecked());
    EXPECT_EQ(p.count(mtUSERCOASTCLICK), 1);
    EXPECT_GT(count_colour(w.imageMap()->picture(), qRgb(128, 128, 128)), greyWithoutCoast + 100);

    // An ASCII coastline is examined at its first redraw.
    prompts_.fileAnswers = {data.write("gmt.dat", ">\n-20\t-20\n20\t20\n>\n-20\t20\n20\t-20\n")};
    named<QAction>(w, "menuCoastlinesImportASCII")->trigger();
    EXPECT_EQ(w.state().coastType, 13);
    EXPECT_TRUE(named<QAction>(w, "menuCoastlinesImportASCII")->isChecked());
    EXPECT_EQ(p.count(mtUSERCOASTCLICK), 2);
    grab_if_asked(w, "map_window_ascii");

    named<QAction>(w, "menuCoastlinesNone")->trigger();
    EXPECT_EQ(w.state().coastType, 0);
    EXPECT_EQ(count_colour(w.imageMap()->picture(), qRgb(128, 128, 128)), greyWithoutCoast);
}

TEST_F(MapCoastlinesTest, ImportBoundariesListsGroupsAndHighlightsThem)
{
    write_ini("");
    TempDir data;
    ShapeFixture fx;
    fx.shapes = {{{{-40, -20}, {-40, 20}, {-10, 20}, {-10, -20}, {-40, -20}}},
                 {{{10, -20}, {10, 20}, {40, 20}, {40, -20}, {10, -20}}},
                 {{{-20, 30}, {-20, 50}, {20, 50}, {20, 30}, {-20, 30}}}};
    // Three shapes make two groups: the two with ID 1 share the row West, so the list shows 2
    // rows.
    fx.ids = {1, 1, 2};
    fx.names = {"West", "West", "North"};
    write_shapefile(data.file("zones"), SHPT_POLYGON, fx);
    MapWindow w(SizeBehaviour::A);
    Program p(w);
    open(w, p, view_box(60, -60, -60, 60));

    prompts_.fileAnswers = {data.file("zones.shp")};
    named<QAction>(w, "menuViewImportBounds")->trigger();
    EXPECT_EQ(prompts_.fileRequests.back().caption, "Import Polygon Shapefile for Plotting Boundaries");
    EXPECT_TRUE(named<QAction>(w, "menuViewImportBounds")->isChecked());
    EXPECT_EQ(p.count(mtUSERREFRESHMAP), 1);
    TFormBoundsList& list = w.coastlines().bounds_list();
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(list.ListBoxBounds->count(), 2);
    EXPECT_EQ(list.ListBoxBounds->item(0)->text(), "1      West         ");
    EXPECT_GT(count_colour(w.imageMap()->picture(), qRgb(0, 255, 0)), 500);

    // A deep copy, so that drawing the highlight cannot alter the picture it is compared with.
    const QImage before = w.imageMap()->picture().copy();
    list.ListBoxBounds->item(0)->setSelected(true);
    list.sbuttonHighlightSelected->click();
    EXPECT_NE(w.imageMap()->picture(), before);
    grab_if_asked(w, "map_window_bounds_highlight");
    grab_if_asked(list, "map_window_bounds_list");
    list.sbuttonHighlightSelected->click();
    // Highlighting the same group twice has to cancel out to the pixel.
    EXPECT_EQ(w.imageMap()->picture(), before);

    // Out of view: the list goes.
    w.state().mapLimits = view_box(-70, -80, 100, 120);
    // The shapes lie between 20 S and 50 N and between 40 W and 40 E, so a view from 70 S to 80 S
    // misses them.
    ASSERT_TRUE(p.draw_map(mtUSERAREASELECT));
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(prompts_.last_text(), "Note: Import-Boundaries shapefile-limits Not within map-limits");

    // Choosing the item again ends the boundaries.
    named<QAction>(w, "menuViewImportBounds")->trigger();
    EXPECT_FALSE(named<QAction>(w, "menuViewImportBounds")->isChecked());
    EXPECT_FALSE(w.coastlines().layers().bounds.imported);
    // The redraw for mtUSERAREASELECT is not in this count, so 2 is the import plus the removal.
    EXPECT_EQ(p.count(mtUSERREFRESHMAP), 2);
}

TEST_F(MapCoastlinesTest, BoundariesOfTheWrongKindAreRefused)
{
    write_ini("");
    TempDir data;
    write_shapefile(data.file("lines"), SHPT_ARC, ShapeFixture{{{{{0, 0}, {1, 1}}}}, {}, {}});
    MapWindow w(SizeBehaviour::A);
    Program p(w);
    open(w, p, world_limits_180());
    // The extension is checked before the shape type: the .dbf name is refused for its ending, the
    // .shp that follows for holding lines.
    prompts_.fileAnswers = {data.file("lines.dbf")};
    named<QAction>(w, "menuViewImportBounds")->trigger();
    EXPECT_EQ(prompts_.last_text(), "Imported Boundaries must be in a Shapefile (*.shp)");
    prompts_.fileAnswers = {data.file("lines.shp")};
    named<QAction>(w, "menuViewImportBounds")->trigger();
    EXPECT_EQ(prompts_.last_text(),
              "Stop! Import Boundaries shapefile must be of type Polygon or PolygonZ or PolygonM");
    EXPECT_FALSE(named<QAction>(w, "menuViewImportBounds")->isChecked());
    EXPECT_EQ(p.reasons.size(), 0u);
}

TEST_F(MapCoastlinesTest, ExcludingWdb2DropsRiversAndBorders)
{
    write_ini("[Options]\r\nUSECOAST=GSHHS\r\nEXCLUDEWDB2=YES\r\n");
    MapWindow w(SizeBehaviour::A);
    Program p(w);
    open(w, p, view_box(55, 35, -10, 20));
    EXPECT_TRUE(named<QAction>(w, "menuExcludeWDB2")->isChecked());
    // The first-run test finds over 100 blue pixels in this same view, so zero is the work of the
    // option.
    EXPECT_EQ(count_colour(w.imageMap()->picture(), qRgb(0, 0, 255)), 0);
    named<QAction>(w, "menuExcludeWDB2")->trigger();
    EXPECT_FALSE(named<QAction>(w, "menuExcludeWDB2")->isChecked());
    EXPECT_EQ(p.count(mtUSERCOASTCLICK), 1);
    EXPECT_GT(count_colour(w.imageMap()->picture(), qRgb(0, 0, 255)), 100);
}

}  // namespace
}  // namespace marvik::test
