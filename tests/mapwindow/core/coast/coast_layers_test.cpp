/*
 * Follows a coastline from its source setting to drawn lines, and checks where the data folders
 * come from. MapState holds the view and the source number, CoastLayers the folders, files and
 * choices; resolve_coast_for_view turns a general choice into a set for the view, and
 * draw_coastline then draws it through a painter. Drawing can change both structs, for instance by
 * switching off a source that cannot be used, so the tests check them as well as the output. The
 * folder tests work on global suite settings, which they reset before and after use.
 */
#include "mapwindow/core/coast/coast_layers.h"

#include "coast_fixtures.h"
#include "foundation/fake_system.h"
#include "foundation/settings.h"
#include "foundation/system.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "support/shared_data.h"

#include <gtest/gtest.h>

#include <shapefil.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace marvik::test {
namespace {

// Ends in a slash, as the folder names are appended directly.
const std::string realData = std::string(MARVIK_SHARED_DATA) + "/coastlines/";

// Sets just the view, the source and the file list. Scale and offsets come from blank_picture, so
// a state used with CanvasCoastPainter has to go through that first; the tests with
// RecordingPainter do without them.
MapState state_for(const Tlimits& view, std::uint8_t coastType, std::vector<std::string> files = {})
{
    MapState s;
    s.mapLimits = view;
    s.coastType = coastType;
    s.coastFileList = std::move(files);
    return s;
}

// Draws the coastline of `state` into a map picture of 800 x 600 the way a
// program window does, and saves it when MARVIK_GRAB_DIR names a folder.
// A picture of the view 800 pixels wide with a 20-pixel margin.
QImage blank_picture(MapState& state)
{
    const Tlimits& v = state.mapLimits;
    // Pixels per millionth of a degree, so the right limit must be greater than the left. The
    // world gives 800 / 360000000, and its 180000000 of latitude then become 400 pixels, which
    // makes a picture of 840 by 440 with the margins.
    state.mapScale = 800.0 / (static_cast<double>(v.right) - v.left);
    state.mapOffsetX = state.mapOffsetY = 20;
    const int height = static_cast<int>((static_cast<double>(v.top) - v.bottom) * state.mapScale);
    QImage picture(840, height + 40, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

QImage render(MapState& state, CoastLayers& layers, const std::string& name)
{
    // Comes before the painter is built, because it writes the scale and offsets into the state
    // that the painter is given.
    QImage picture = blank_picture(state);
    ImageCanvas canvas(picture);
    CanvasCoastPainter painter(canvas, state);
    draw_coastline(state, layers, painter);
    save_if_asked(picture, name.c_str());
    return picture;
}

// The mask drops the alpha byte, so a colour matches by red, green and blue alone. The match is
// exact: a blended shade at the edge of a line does not count.
int count_colour(const QImage& img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

TEST(CoastLayers, RealGshhsWorldIsDrawnInShorelineGrey)
{
    MARVIK_REQUIRE_SHARED_COASTLINES();
    RecordingPrompts prompts;
    MapState state = state_for(view_box(90, -90, -180, 180), 5);
    CoastLayers layers;
    layers.gshhs.gshhsFolder = realData + "GSHHS_shp/";
    layers.gshhs.wdb2Folder = realData + "WDBII_shp/";
    // Has to run before the drawing, since it picks the resolution and files for this view from
    // the folders set above.
    resolve_coast_for_view(state, layers, 800, 600);
    ASSERT_EQ(state.coastType, 5);
    EXPECT_EQ(layers.coastResolution, 13);
    const QImage img = render(state, layers, "gshhs_world");
    EXPECT_GT(count_colour(img, qRgb(128, 128, 128)), 2000);
    // Blue is the colour of rivers, and a world view picks none, so a single blue pixel means that
    // a layer too many was drawn.
    EXPECT_EQ(count_colour(img, qRgb(0, 0, 255)), 0);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

TEST(CoastLayers, RealRegionShowsRiversAndBordersInTheirColours)
{
    MARVIK_REQUIRE_SHARED_COASTLINES();
    RecordingPrompts prompts;
    // Thirty degrees wide, which is narrow enough for rivers and borders to join the shorelines.
    // The picture height is 20/30 of 800, cut to 533, plus the margins.
    MapState state = state_for(view_box(55, 35, -10, 20), 5);
    CoastLayers layers;
    layers.gshhs.gshhsFolder = realData + "GSHHS_shp/";
    layers.gshhs.wdb2Folder = realData + "WDBII_shp/";
    resolve_coast_for_view(state, layers, 800, 600);
    ASSERT_EQ(state.coastType, 5);
    const QImage img = render(state, layers, "gshhs_europe");
    EXPECT_GT(count_colour(img, qRgb(128, 128, 128)), 1000);
    // Blue pixels are rivers and red ones borders. The limits are low because they should prove
    // that a layer is there, not how much of it.
    EXPECT_GT(count_colour(img, qRgb(0, 0, 255)), 100);
    EXPECT_GT(count_colour(img, qRgb(255, 0, 0)), 100);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

TEST(CoastLayers, WrongShapeTypeEndsTheSource)
{
    RecordingPrompts prompts;
    TempDir dir;
    write_shapefile(dir.file("points"), SHPT_POINT, ShapeFixture{{{{{1, 1}}}}, {}, {}});
    write_shapefile(dir.file("line"), SHPT_ARC, ShapeFixture{{{{{1, 1}, {2, 2}}}}, {}, {}});
    // The same line file stands before and after the point file. If the drawing went on past the
    // wrong type, two lines would be recorded instead of one.
    MapState state = state_for(view_box(10, 0, 0, 10), 10,
                               {dir.file("missing.shp"), dir.file("line.shp"), dir.file("points.shp"),
                                dir.file("line.shp")});
    CoastLayers layers;
    RecordingPainter painter;
    draw_coastline(state, layers, painter);
    // The missing file is reported and skipped, the line drawn once, the
    // point file ends the source.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_NE(prompts.messages[0].text.find("Shape File Open/Access Error"), std::string::npos);
    EXPECT_EQ(prompts.messages[1].text, "Stop! Coastline Shapefile(s) must be PolyLine or Polygon shapefile type");
    EXPECT_EQ(painter.lines.size(), 1u);
    // The source is switched off and the file name cleared, so the next redraw does not run into
    // the same file again.
    EXPECT_EQ(state.coastType, 0);
    EXPECT_TRUE(layers.coastFile.empty());
}

TEST(CoastLayers, UnresolvedSuiteChoiceDrawsNothing)
{
    // A suite choice the rule could not turn into a file for the view (no
    // set found) draws nothing rather than failing the whole redraw.
    RecordingPrompts prompts;
    // resolve_coast_for_view is deliberately not called, so the source is still the general number
    // 4 when the drawing starts. Source 9 in the next test throws instead.
    MapState state = state_for(view_box(10, 0, 0, 10), 4);
    CoastLayers layers;
    RecordingPainter painter;
    EXPECT_NO_THROW(draw_coastline(state, layers, painter));
    EXPECT_TRUE(painter.ops.empty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(CoastLayers, UnknownSourceIsAProgramError)
{
    MapState state = state_for(view_box(10, 0, 0, 10), 9);
    CoastLayers layers;
    RecordingPainter painter;
    // Caught by hand rather than with EXPECT_THROW, because the text of the exception is checked
    // too. FAIL is reached only if the call returns.
    try {
        draw_coastline(state, layers, painter);
        FAIL() << "no exception";
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "PROGRAM ERROR, Unknown Coastline Type");
    }
}

TEST(CoastLayers, AsciiSourceIsExaminedOnceThenDrawn)
{
    RecordingPrompts prompts;
    TempDir dir;
    MapState state = state_for(view_box(10, 0, 0, 10), 11);
    CoastLayers layers;
    // One segment of two points, closed by END, and a second END for the file, so exactly one line
    // can come out of it.
    layers.coastFile = dir.write("c.gen", "1\r\n1.0,1.0\r\n2.0,2.0\r\nEND\r\nEND\r\n");
    RecordingPainter painter;
    // The first draw examines the file: it replaces source 11 by 14 and stores the delimiter, and
    // later draws use these results.
    draw_coastline(state, layers, painter);
    EXPECT_EQ(state.coastType, 14);
    EXPECT_EQ(layers.coastAsciiDelim, ",");
    EXPECT_EQ(painter.lines.size(), 1u);

    // The file lies at 1 to 2 degrees, so a view from 40 to 50 north holds none of it and the user
    // is told why nothing appears.
    state.mapLimits = view_box(50, 40, 0, 10);
    draw_coastline(state, layers, painter);
    EXPECT_EQ(prompts.last_text(), "Imported Coast not within map limits");

    // A file none of whose lines reads says so instead of drawing nothing.
    MapState other = state_for(view_box(10, 0, 0, 10), 11);
    CoastLayers unreadable;
    unreadable.coastFile = dir.write("u.dat", "a;b\r\nc;d\r\n");
    draw_coastline(other, unreadable, painter);
    EXPECT_NE(prompts.last_text().find("Imported Coast holds no readable"), std::string::npos);

    // A missing file: the error box of the ASCII drawer.
    MapState gone = state_for(view_box(10, 0, 0, 10), 11);
    CoastLayers missing;
    missing.coastFile = dir.file("gone.dat");
    draw_coastline(gone, missing, painter);
    EXPECT_EQ(prompts.messages.back().kind, MsgKind::Error);
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(prompts.last_text().rfind("draw_imported_coast_ASC ", 0), 0u);
}

TEST(CoastLayers, SuiteSourceFollowsTheZoomAndReportsDamage)
{
    RecordingPrompts prompts;
    TempDir dir;
    // The third number of a point is its code, and a point is kept when the divisor goes into it.
    // With divisor 3 the codes 0 and 6 stay and 5 drops out, which leaves one line from 1,1 to
    // 2,2.
    const auto seg = b00_segment({{mdeg(1), mdeg(1), 0}, {mdeg(2), mdeg(2), 6}, {mdeg(3), mdeg(3), 5}});
    dir.write("tessel.b00", b00_bytes({seg}));
    // Both files start from the same bytes, so the cut is the one difference between the set that
    // draws and the set that reports damage.
    dir.write("wvs1mres.b00", b00_bytes({seg}).substr(0, 60));  // damaged
    MapState state = state_for(view_box(90, -90, -180, 180), 4);
    CoastLayers layers;
    layers.suite.coastFolder = dir.path().string() + "/";
    resolve_coast_for_view(state, layers, 800, 600);
    EXPECT_EQ(state.coastType, 1);
    EXPECT_EQ(layers.coastResolution, 3);
    RecordingPainter painter;
    draw_coastline(state, layers, painter);
    EXPECT_EQ(painter.lines.size(), 1u);  // code 5 is not a multiple of 3

    // The source is now 1, no longer the general 4, and resolving still moves it to set 2. A set
    // picked for one view is therefore not fixed for the next.
    state.mapLimits = view_box(10, 0, 0, 10);
    resolve_coast_for_view(state, layers, 800, 600);
    EXPECT_EQ(state.coastType, 2);
    EXPECT_EQ(layers.coastResolution, 2);
    draw_coastline(state, layers, painter);
    // The undamaged world set gave no message, so this one message and beep belong to the second
    // draw.
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(prompts.last_text().rfind("draw_coast Coastline file is damaged", 0), 0u);
}

TEST(CoastLayers, HatchingTwiceLeavesThePictureAsItWas)
{
    RecordingPrompts prompts;
    TempDir dir;
    ShapeFixture fx;
    fx.shapes = {{{{-5, -5}, {-5, 5}, {5, 5}, {5, -5}, {-5, -5}}}};
    write_shapefile(dir.file("b"), SHPT_POLYGON, fx);
    MapState state = state_for(view_box(10, -10, -10, 10), 0);
    CoastLayers layers;
    // The order is fixed: importing opens the file, building the groups collects the polygons in
    // the view, and both drawing calls below work on those groups.
    ASSERT_TRUE(import_bounds_file(layers.bounds, dir.file("b.shp")));
    ASSERT_TRUE(build_bounds_groups(layers.bounds, state.mapLimits));
    QImage picture = blank_picture(state);
    {
        // The inner scope ends this canvas before the picture is counted, copied and handed to a
        // second canvas.
        ImageCanvas bitmap(picture);
        CanvasCoastPainter outline(bitmap, state);
        draw_hilited_bounds(layers.bounds, state.boundsColor, state.mapLimits, outline);
    }
    EXPECT_GT(count_colour(picture, qRgb(0, 255, 0)), 100);

    // A deep copy, so later drawing on the picture cannot reach it.
    const QImage before = picture.copy();
    ImageCanvas canvas(picture);
    CanvasCoastPainter painter(canvas, state);
    hilite_imported_polyshape(layers.bounds, 0, state.mapLimits, painter);
    // Without this check a hatch that draws nothing would pass the comparison at the end. The
    // second identical call must undo the first, because the pen inverts the pixels.
    EXPECT_NE(picture, before);
    save_if_asked(picture, "hatched");
    hilite_imported_polyshape(layers.bounds, 0, state.mapLimits, painter);
    EXPECT_EQ(picture, before);
}

}  // namespace
}  // namespace marvik::test

namespace marvik::test {
namespace {

TEST(CoastFolders, DefaultsBesideTheProgramsAndKeysFromTheSettingsFile)
{
    // The settings are shared by the whole program, so values left by an earlier test would
    // otherwise show up in the defaults checked here.
    reset_suite_settings();
    CoastLayers plain;
    load_coast_folders(plain);
    EXPECT_EQ(plain.gshhs.gshhsFolder, get_program_dir() + "GSHHS_shp/");
    EXPECT_EQ(plain.gshhs.wdb2Folder, get_program_dir() + "WDBII_shp/");

    TempDir dir;
    SuiteSettings& s = suite_settings();
    s.suiteIni = std::make_unique<IniFile>();
    s.suiteIni->load(dir.file("marvik-ng.ini"));
    // Stored without a trailing slash. The loaded folder has one, while readPath further down
    // returns the value as it was stored.
    s.suiteIni->write_string("Path", "COASTGSHHS", "/data/gshhg/GSHHS_shp");
    s.appDataFolder = "/var/marvik/";
    CoastLayers configured;
    load_coast_folders(configured);
    EXPECT_EQ(configured.gshhs.gshhsFolder, "/data/gshhg/GSHHS_shp/");
    // No COAST key was written, so the folder for the .b00 sets comes from appDataFolder.
    EXPECT_EQ(configured.suite.coastFolder, "/var/marvik/");

    // A folder found by asking is written to the file at once.
    configured.hooks.writePath("COASTWDB2", "/data/gshhg/WDBII_shp/");
    // A second IniFile reads from disk, which shows that the hook saved the value itself and did
    // not just change the copy in memory.
    IniFile onDisk;
    onDisk.load(dir.file("marvik-ng.ini"));
    EXPECT_EQ(onDisk.read_string("Path", "COASTWDB2", ""), "/data/gshhg/WDBII_shp/");
    EXPECT_EQ(configured.hooks.readPath("COASTGSHHS"), "/data/gshhg/GSHHS_shp");
    // Drops the IniFile, whose path lies in a temporary folder that goes away with this test.
    reset_suite_settings();
}

// A settings file naming folders that are not there (one of the older
// Windows layout names C:\Program Files\...): the sets shipped beside the
// programs are found, and found again at the next start, as no folder the
// user did not choose is written to the file.
TEST(CoastFolders, FoldersNamedButNotThereFallBackToTheShippedSets)
{
    RecordingPrompts prompts;
    TempDir dir;
    FakeSystem sys;
    // The default folders lie beside this program file, so the sets have to be created under bin.
    sys.programFile = dir.file("bin/Litora");
    // The crude set, as the build ships it.
    dir.write("bin/GSHHS_shp/c/GSHHS_c_L1.shp", "");
    dir.write("bin/WDBII_shp/c/WDBII_border_c_L1.shp", "");
    reset_suite_settings();
    SuiteSettings& s = suite_settings();
    s.suiteIni = std::make_unique<IniFile>();
    const std::string ini = dir.write("marvik-ng.ini", "[General]\r\nVERSION=4.1\r\n[Path]\r\n"
                                                       "SOFTWARE=C:\\Program Files\\MARVIK\\\r\n");
    s.suiteIni->load(ini);
    s.softwareFolder = "C:\\Program Files\\MARVIK\\";
    CoastLayers layers;
    load_coast_folders(layers);
    EXPECT_EQ(layers.gshhs.gshhsFolder, dir.file("bin/GSHHS_shp/"));
    EXPECT_EQ(layers.gshhs.wdb2Folder, dir.file("bin/WDBII_shp/"));
    // A world view picks the crude land file alone, which is the shoreline file created above.
    layers.gshhs.gshhsPickLimits = world_limits_180();
    ASSERT_TRUE(get_default_gshhs_coast(layers.gshhs, layers.hooks));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
    IniFile onDisk;
    onDisk.load(ini);
    EXPECT_FALSE(onDisk.value_exists("Path", "COASTGSHHS"));
    EXPECT_FALSE(onDisk.value_exists("Path", "COASTWDB2"));
    // A folder named that is there stays, set or no set in it.
    s.suiteIni->write_string("Path", "COASTGSHHS", dir.file("elsewhere"));
    // The folder must exist before the load. Being there is what keeps it from being replaced by
    // the shipped set, even though it is empty.
    std::filesystem::create_directories(dir.file("elsewhere"));
    CoastLayers named;
    load_coast_folders(named);
    EXPECT_EQ(named.gshhs.gshhsFolder, dir.file("elsewhere/"));
    reset_suite_settings();
}

TEST(CoastFolders, ShippedCrudeSetLiesBesideThePrograms)
{
    RecordingPrompts prompts;
    GshhsChoice c;
    c.gshhsFolder = std::string(MARVIK_BIN_DIR) + "/GSHHS_shp/";
    c.wdb2Folder = std::string(MARVIK_BIN_DIR) + "/WDBII_shp/";
    CoastFolderHooks hooks = CoastFolderHooks::defaults();
    ASSERT_TRUE(get_default_gshhs_coast(c, hooks));
    EXPECT_EQ(c.gshhsLayerFlags[gfWdb2State], wdb2Found);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(CoastFolders, NoCoastlineSettingMeansTheGshhsSetWhenOneIsThere)
{
    CoastLayers shipped;
    shipped.gshhs.gshhsFolder = std::string(MARVIK_BIN_DIR) + "/GSHHS_shp/";
    CoastLayers missing;
    missing.gshhs.gshhsFolder = std::string(MARVIK_BIN_DIR) + "/no-such-folder/";
    // Only an empty setting is ever changed, and only when the folder holds a set; a named setting
    // comes back as it is, even with no set to show.
    const struct {
        const char* setting;
        // A reference, so both CoastLayers objects have to be declared before the table and
        // outlive it.
        const CoastLayers& layers;
        const char* used;
    } cases[] = {
        {"", shipped, "GSHHS"},     // a first run with the shipped set
        {"", missing, ""},          // nothing to show: no question either
        {"NONE", shipped, "NONE"},  // the user's choice stays
        {"MARVIK", shipped, "MARVIK"},
        {"GSHHS", missing, "GSHHS"},  // searched for (and asked about) as before
    };
    // The quotes around the setting keep the empty one visible in a failure message.
    for (const auto& c : cases) EXPECT_EQ(use_coast_or_default(c.setting, c.layers), c.used) << "'" << c.setting << "'";
}

}  // namespace
}  // namespace marvik::test
