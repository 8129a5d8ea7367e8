#include "mapwindow/view/map_window.h"

#include "foundation/gui/help_windows.h"

#include "foundation/fake_system.h"
#include "foundation/settings.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QToolButton>
#include <QScreen>
#include <QAction>

#include <filesystem>

namespace marvik {
namespace {

using test::EnvGuard;
using test::FakeSystem;
using test::RecordingPrompts;
using test::TempDir;

// Waits until the window is done with what the last geometry change or
// distance began; what it does not do by then, it does not do at all.
void settle(const MapWindow& w)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.settled(); }, 10000));
}

// A program window that draws only the empty map.
struct Program : MapProgramWindow {
    explicit Program(MapWindow& w) : w(w) { w.register_program_window(this); }
    bool draw_map(TuserMapType r) override
    {
        reasons.push_back(r);
        w.draw_map_setup();
        if (!result) return false;
        w.draw_map_finish();
        if (w.state().locateActive) w.locate_position(LocateCaller::ProgramWindow);
        w.state().lastDrawnStyle = w.state().mapLimits.style;
        return true;
    }
    void hilite_imported_polyshapes(const std::vector<int>&) override {}
    void enable_view_items() override { w.enable_view_items(); }
    int count(TuserMapType r) const { return static_cast<int>(std::count(reasons.begin(), reasons.end(), r)); }

    MapWindow& w;
    std::vector<TuserMapType> reasons;
    bool result = true;
};

class MapWindowTest : public ::testing::Test {
protected:
    MapWindowTest()
        : env_{{"HOME", root_.file("home")},
               {"XDG_CONFIG_HOME", root_.file("user")},
               {"XDG_CONFIG_DIRS", root_.file("common")}}
    {
        sys_.programFile = root_.file("bin/Bathyra");
        sys_.folders[sfProgramFiles] = root_.file("opt");
        sys_.windowsDir = root_.file("etc");
        reset_suite_settings();
        cwd_ = std::filesystem::current_path();
    }
    ~MapWindowTest() override
    {
        reset_suite_settings();
        std::filesystem::current_path(cwd_);
    }

    std::string ini_path() const { return root_.file("user/MARVIK-NG/marvik-ng.ini"); }
    void write_ini(const std::string& extra)
    {
        root_.write("user/MARVIK-NG/marvik-ng.ini", "[General]\r\nVERSION=1.0\r\nUSER=user\r\n" + extra);
    }
    std::string read_ini() const { return root_.read("user/MARVIK-NG/marvik-ng.ini"); }

    // Opens a shown window with its first map drawn.
    void open(MapWindow& w, Program& p, Tlimits view = world_limits_180())
    {
        w.show();
        QApplication::processEvents();
        w.state().mapLimits = view;
        w.state().origLimits = view;
        w.state().origLimits.style = lsORIGINAL;
        ASSERT_TRUE(p.draw_map(mtUSEROPENFILE));
        p.enable_view_items();
        p.reasons.clear();
        // Past the opening's own geometry events.
        settle(w);
    }

    void mouse(MapWindow& w, QEvent::Type type, int x, int y, Qt::MouseButtons held)
    {
        QPointF pos(x, y);
        QMouseEvent e(type, pos, w.imageMap()->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w.imageMap(), &e);
    }

    TempDir root_;
    EnvGuard env_;
    FakeSystem sys_;
    RecordingPrompts prompts_;
    std::filesystem::path cwd_;
};

TEST_F(MapWindowTest, ShowsTheWorldWithFrameGraticuleAndMargins)
{
    write_ini("");
    MapWindow w(SizeBehaviour::A);
    Program p(w);
    w.resize(900, 600);
    w.state().mapBackColor = clSilver;
    open(w, p);
    const QImage& pic = w.imageMap()->picture();
    ASSERT_FALSE(pic.isNull());
    EXPECT_EQ(pic.width(), w.state().imageWidth);
    const int m = w.state().mapMargin;
    // Margin, frame and inside.
    EXPECT_EQ(QColor(pic.pixel(2, pic.height() / 2)), QColor(192, 192, 192));
    EXPECT_EQ(QColor(pic.pixel(m, pic.height() / 2 + 3)), QColor(Qt::black));
    EXPECT_EQ(QColor(pic.pixel(m + 10, m + 10)), QColor(Qt::white));
    EXPECT_TRUE(w.view_items().viewItemsEnabled);
    test::grab_if_asked(w, "map_window_world");

    // The readout follows the mouse over the drawn map.
    mouse(w, QEvent::MouseMove, w.state().lon_to_x(0), w.state().lat_to_y(0), Qt::NoButton);
    EXPECT_EQ(test::named<QLabel>(w, "statusbarPos")->text().toStdString(), "0 0 0.00 , 0 0 0.00");
}

TEST_F(MapWindowTest, DoubleClickEndsTheDistanceAndTheTimerFreesIt)
{
    write_ini("");
    MapWindow w(SizeBehaviour::A);
    Program p(w);
    open(w, p);
    test::named<QToolButton>(w, "sbuttonCalculateDistance")->click();
    EXPECT_TRUE(test::named<QToolButton>(w, "sbuttonCalculateDistance")->isChecked());
    EXPECT_TRUE(test::named<QAction>(w, "menuViewCalculateDistance")->isChecked());
    for (int x : {100, 200, 300}) {
        mouse(w, QEvent::MouseButtonPress, x, 150, Qt::LeftButton);
        mouse(w, QEvent::MouseButtonRelease, x, 150, Qt::NoButton);
    }
    // The whole double-click as Qt delivers it.
    mouse(w, QEvent::MouseButtonPress, 350, 200, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, 350, 200, Qt::NoButton);
    mouse(w, QEvent::MouseButtonDblClick, 350, 200, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, 350, 200, Qt::NoButton);
    const DistanceTool* measuring = w.state().tools.current_as<DistanceTool>();
    ASSERT_NE(measuring, nullptr);
    EXPECT_EQ(measuring->phase(), DistanceTool::Phase::LastTaken);
    EXPECT_FALSE(test::named<QToolButton>(w, "sbuttonCalculateDistance")->isChecked());
    EXPECT_NE(test::named<QLabel>(w, "statusbarHint")->text().toStdString().find("Tot:"), std::string::npos);
    settle(w);
    EXPECT_EQ(w.state().tools.current(), nullptr);
    EXPECT_TRUE(p.reasons.empty());  // measuring never redraws
}

TEST_F(MapWindowTest, BehaviourARedrawsOnceAfterABorderDrag)
{
    write_ini("");
    MapWindow w(SizeBehaviour::A);
    Program p(w);
    open(w, p);
    for (int i = 1; i <= 4; ++i) {
        w.resize(600 + 10 * i, 500 + 5 * i);
        QApplication::processEvents();
    }
    EXPECT_TRUE(p.reasons.empty());
    EXPECT_TRUE(w.state().inSizeMove);
    settle(w);
    EXPECT_EQ(p.reasons, (std::vector<TuserMapType>{mtUSERMAKEMAP}));
    EXPECT_EQ(w.state().sizeState, lsNORMAL);
    // The new picture fits the new plot area.
    EXPECT_LE(w.state().imageWidth, test::named<QWidget>(w, "plotArea")->width());
    EXPECT_TRUE(w.state().imageWidth == test::named<QWidget>(w, "plotArea")->width() ||
                w.state().imageHeight == test::named<QWidget>(w, "plotArea")->height());

    // Maximizing redraws at once, restoring once more; minimize and restore does not.
    w.showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(p.count(mtUSERRESIZEMAP), 1);
    w.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(p.count(mtUSERRESIZEMAP), 2);
    w.showMinimized();
    QApplication::processEvents();
    w.showNormal();
    QApplication::processEvents();
    settle(w);
    EXPECT_EQ(p.count(mtUSERRESIZEMAP), 2);
    EXPECT_EQ(p.count(mtUSERMAKEMAP), 1);
}

// On a busy desktop the window manager's last move or size of a restore
// can come after the quiet time that ends a drag. The window is then where
// it stood before the maximize: that is no drag of the user's, so it
// neither redraws the map again nor counts as a drag (Litora asks for the
// coastline at every redraw but a drag's).
TEST_F(MapWindowTest, ALateRestorePlacementIsNoDrag)
{
    write_ini("");
    for (const SizeBehaviour b : {SizeBehaviour::A, SizeBehaviour::B})
        for (const bool late_size : {false, true}) {
            SCOPED_TRACE(std::string(b == SizeBehaviour::A ? "A" : "B") + (late_size ? " size" : " move"));
            MapWindow w(b);
            Program p(w);
            open(w, p);
            w.showMaximized();
            QApplication::processEvents();
            w.showNormal();
            QApplication::processEvents();
            settle(w);
            const std::vector<TuserMapType> drawn = p.reasons;
            ASSERT_EQ(p.count(mtUSERRESIZEMAP), 2);

            // What the window manager sends when it is done, at the place
            // and size the window already has.
            if (late_size) {
                QResizeEvent e(w.size(), w.size());
                QApplication::sendEvent(&w, &e);
            } else {
                QMoveEvent e(w.pos(), w.pos());
                QApplication::sendEvent(&w, &e);
            }
            QApplication::processEvents();
            settle(w);
            EXPECT_EQ(p.reasons, drawn);
            EXPECT_FALSE(w.state().inSizeMove);

            // A drag of the user's after it is one.
            w.move(w.pos() + QPoint(20, 10));
            QApplication::processEvents();
            EXPECT_EQ(w.state().inSizeMove, b == SizeBehaviour::A);
            settle(w);
            EXPECT_EQ(p.count(mtUSERMAKEMAP), b == SizeBehaviour::A ? 1 : 0);
        }
}

TEST_F(MapWindowTest, BehaviourBRedrawsAtEachSizeStep)
{
    write_ini("");
    MapWindow w(SizeBehaviour::B);
    Program p(w);
    open(w, p);
    for (int i = 1; i <= 3; ++i) {
        w.resize(600 + 10 * i, 500);
        QApplication::processEvents();
    }
    EXPECT_EQ(p.count(mtUSERRESIZEMAP), 3);
    settle(w);
    EXPECT_EQ(p.reasons.size(), 3u);
    EXPECT_EQ(w.state().sizeState, lsNORMAL);
}

TEST_F(MapWindowTest, PlacementAndCoastlineChoiceSurviveARestart)
{
    // The coastline sets the choices need: the shipped GSHHS set and a suite
    // world file.
    root_.write("coast/tessel.b00", std::string(40, '\0'));
    write_ini("[Position]\r\nMVMAP_TOP=-20\r\nMVMAP_LEFT=30\r\nMVMAP_WIDTH=640\r\nMVMAP_HEIGHT=480\r\n"
              "[Options]\r\nUSECOAST=GSHHS\r\nEXCLUDEWDB2=YES\r\n"
              "[Path]\r\nCOAST=" +
              root_.file("coast/") + "\r\nCOASTGSHHS=" MARVIK_BIN_DIR "/GSHHS_shp/\r\n");
    {
        MapWindow w(SizeBehaviour::A);
        EXPECT_EQ(w.pos(), QPoint(30, -20));
        EXPECT_EQ(w.size(), QSize(640, 480));
        Program p(w);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.state().coastType, 5);
        EXPECT_TRUE(test::named<QAction>(w, "menuCoastlinesGSHHS")->isChecked());
        EXPECT_TRUE(test::named<QAction>(w, "menuExcludeWDB2")->isChecked());
        test::named<QAction>(w, "menuCoastlinesMARVIK")->trigger();
        w.move(50, 60);
        w.resize(700, 500);
        w.close();
    }
    std::string ini = read_ini();
    EXPECT_NE(ini.find("MVMAP_TOP=60"), std::string::npos) << ini;
    EXPECT_NE(ini.find("MVMAP_LEFT=50"), std::string::npos);
    EXPECT_NE(ini.find("MVMAP_WIDTH=700"), std::string::npos);
    EXPECT_NE(ini.find("USECOAST=MARVIK"), std::string::npos);
    EXPECT_NE(ini.find("EXCLUDEWDB2=YES"), std::string::npos);

    // Closed while maximized: the placement stays, the coastline is saved.
    reset_suite_settings();
    {
        MapWindow w(SizeBehaviour::A);
        Program p(w);
        EXPECT_EQ(w.pos(), QPoint(50, 60));
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.state().coastType, 4);  // the suite choice, resolved to a set by the first redraw
        test::named<QAction>(w, "menuCoastlinesNone")->trigger();
        w.showMaximized();
        QApplication::processEvents();
        w.close();
    }
    ini = read_ini();
    EXPECT_NE(ini.find("MVMAP_TOP=60"), std::string::npos) << ini;
    EXPECT_NE(ini.find("USECOAST=NONE"), std::string::npos);
}

TEST_F(MapWindowTest, SavedPlacementOffTheScreenFallsBack)
{
    write_ini("[Position]\r\nMVMAP_TOP=-21\r\nMVMAP_LEFT=30\r\nMVMAP_WIDTH=640\r\nMVMAP_HEIGHT=480\r\n");
    MapWindow w(SizeBehaviour::B);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(w.pos(), QPoint(saturate_round(0.1 * screen.width()), saturate_round(0.1 * screen.height())));
}

TEST_F(MapWindowTest, WithoutSettingsFileTheDefaultsServeAndNothingIsWritten)
{
    MapWindow w(SizeBehaviour::A);
    ASSERT_FALSE(prompts_.messages.empty());
    EXPECT_EQ(prompts_.messages[0].text, "No MARVIK Initialization File found.\nMARVIK Software Suite Not Installed.");
    EXPECT_EQ(suite_settings().userRole, "user");  // the default trackline address is a web address
    w.show();
    QApplication::processEvents();
    w.close();
    // The start-up may have written the user role into a new file; the
    // close writes nothing, as no settings file was found.
    if (std::filesystem::exists(ini_path())) {
        EXPECT_EQ(read_ini().find("MVMAP"), std::string::npos);
        EXPECT_EQ(read_ini().find("USECOAST"), std::string::npos);
    }
}

// An empty role is the public one in both behaviours, whatever the trackline
// source looks like: the in-house role comes only from a USER=zqm written.
TEST_F(MapWindowTest, EmptyUserRoleIsWrittenBackAsThePublicOne)
{
    for (SizeBehaviour b : {SizeBehaviour::A, SizeBehaviour::B}) {
        for (const char* source : {"/srv/tracks", "file:///opt/marvik/archive/", "https://example.org/tracks"}) {
            root_.write("user/MARVIK-NG/marvik-ng.ini",
                        std::string("[General]\r\nVERSION=1.0\r\n[Path]\r\nZQM_TRACKLINE=") + source + "\r\n");
            reset_suite_settings();
            {
                MapWindow w(b);
                EXPECT_EQ(suite_settings().userRole, "user") << source;
            }
            EXPECT_NE(read_ini().find("USER=user"), std::string::npos) << source;
        }
    }
    // A role written stays.
    root_.write("user/MARVIK-NG/marvik-ng.ini", "[General]\r\nVERSION=1.0\r\nUSER=zqm\r\n");
    reset_suite_settings();
    MapWindow w(SizeBehaviour::A);
    EXPECT_EQ(suite_settings().userRole, "zqm");
}

TEST_F(MapWindowTest, AbandonedRedrawKeepsThePictureAndItsProjection)
{
    write_ini("");
    MapWindow w(SizeBehaviour::A);
    Program p(w);
    open(w, p, Tlimits{lsORIGINAL, 20000000, -20000000, -30000000, 30000000, false});
    const double scale = w.state().mapScale;
    const QImage before = w.imageMap()->picture();
    p.result = false;
    test::named<QAction>(w, "menuViewWorld180180")->trigger();
    EXPECT_EQ(p.reasons.back(), mtUSERWORLDMAP);
    EXPECT_EQ(w.state().mapLimits.left, -30000000);
    EXPECT_EQ(w.state().mapScale, scale);
    EXPECT_TRUE(w.imageMap()->picture() == before);
    EXPECT_FALSE(test::named<QAction>(w, "menuViewWorld180180")->isChecked());
}

TEST_F(MapWindowTest, HelpMenuRunsTheProgramsHelpContentsAndAboutBox)
{
    write_ini("");
    MapWindow w(SizeBehaviour::A);
    // By default "&Help" opens the contents page of the program's help window.
    root_.write("help/contents.htm", "<html><body>Contents</body></html>");
    TFormMarvikHelp help;
    help.state().contentsPage = root_.file("help/contents.htm");
    test::named<QAction>(w, "menuHelpHelp")->trigger();
    EXPECT_EQ(help.state().lastAddress, root_.file("help/contents.htm"));

    std::vector<std::string> shown;
    w.helpContentsRunner = [&] { shown.push_back("contents"); };
    w.aboutRunner = [&] { shown.push_back("about"); };
    test::named<QAction>(w, "menuHelpHelp")->trigger();
    test::named<QAction>(w, "menuHelpAbout")->trigger();
    EXPECT_EQ(shown, (std::vector<std::string>{"contents", "about"}));
}

TEST_F(MapWindowTest, ResizeWindowAsksAgainUntilValid)
{
    write_ini("");
    MapWindow w(SizeBehaviour::B);
    Program p(w);
    open(w, p);
    prompts_.queryAnswers = {"199 X 400", "twelve", "420 X 380"};
    test::named<QAction>(w, "menuViewResizeWindow")->trigger();
    EXPECT_EQ(w.size(), QSize(420, 380));
    EXPECT_EQ(p.count(mtUSERRESIZEMAP), 1);
    settle(w);
    EXPECT_EQ(p.reasons.size(), 1u);
}

}  // namespace
}  // namespace marvik
