/*
 * Drives the Litora window from its command line to the saved file. The tests replace modal steps
 * with runner functions, set the coastline source in the window's state, and call plot_command and
 * save_as_command directly. Plot asks for the warning first and the lat/lon entry after it, and a
 * plot that goes through is what enables Save As. Results are read from the state, the status
 * line, the recorded prompts and the files on disk. The state keeps limits in millionths of a
 * degree, so a view_box top of 10 is read back as 10000000.
 */
#include "programs/litora/litora_window.h"

#include "coast_fixtures.h"
#include "foundation/fake_system.h"
#include "foundation/gui/form_progress.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/standard_dialogs.h"
#include "foundation/settings.h"
#include "foundation/textio.h"
#include "mapwindow/coast/coast_dialogs.h"
#include "mapwindow/coast/map_coastlines.h"
#include "mapwindow/dialogs/nav_warning_dialog.h"
#include "support/cancelling_progress.h"
#include "support/dialog_driver.h"
#include "support/progress_window_cancel.h"
#include "support/isolated_settings.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QImage>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <shapefil.h>

#include <filesystem>

namespace marvik::litora {
namespace {

using test::EnvGuard;
using test::FakeSystem;
using test::RecordingPrompts;
using test::TempDir;

const std::string gshhsL1 = std::string(MARVIK_SHIPPED_COASTLINES) + "/GSHHS_shp/c/GSHHS_c_L1.shp";

// Output folder, output name, top, bottom, left and right limits, the 0..360 flag and the span
// divisor, in that order. 45000000 stands for 45 degrees north.
const std::vector<std::string> handOff = {"/data/out/", "ab12_coast", "45000000", "40000000",
                                          "350000000",  "355000000",  "True",     "2"};

// Gives each test isolated settings and a window whose dialogs answer from the members at the end
// of the class.
class LitoraWindowTest : public test::IsolatedSettingsTest {
protected:
    LitoraWindowTest() : IsolatedSettingsTest("Litora")
    {
        // Written in the constructor, so it is in place before any window reads its settings.
        // USECOAST=NONE lets each test start without a coastline source.
        write_user_ini("[General]\r\nVERSION=1.0\r\nUSER=user\r\n[Options]\r\nUSECOAST=NONE\r\n");
    }

    // A shown window whose modal steps answer without boxes: the warning is
    // accepted and the lat/lon entry keeps the view it is given.
    std::unique_ptr<LitoraWindow> open(const std::vector<std::string>& params = {})
    {
        auto w = std::make_unique<LitoraWindow>(params);
        w->resize(700, 560);
        // The runners read the members when they are called, not when the window is opened. A test
        // can therefore change the answers between two commands on the same window.
        w->warningRunner = [this](bool& keepWarning) {
            ++warnings_;
            keepWarning = keepWarning_;
            return acceptWarning_;
        };
        // The entry's OK always names the box's kind.
        w->latLonBoxRunner = [this](Tlimits& io) {
            // Without a plotView_ the limits pass through unchanged, which is how a view from the
            // command line reaches the plot.
            if (plotView_) io = *plotView_;
            io.style = lsZOOMED;
            return true;
        };
        w->show();
        // Lets the work that follows the first show finish before the test looks at the window.
        QApplication::processEvents();
        return w;
    }

    // A window that has plotted the imported coastline lines.shp (one line
    // from 1,1 to 2,2) written into `data`, in the view 10N..0, 0..10E.
    std::unique_ptr<LitoraWindow> plotted_lines(TempDir& data)
    {
        test::ShapeFixture f;
        f.shapes = {{{{1, 1}, {2, 2}}}};
        test::write_shapefile(data.file("lines"), SHPT_ARC, f);
        auto w = open();
        // The source is put straight into the state, in place of the menu and its file dialog. It
        // has to follow open(), as the state belongs to the window.
        w->state().coastType = 10;
        w->state().coastFileList = {data.file("lines.shp")};
        plotView_ = test::view_box(10, 0, 0, 10);
        w->plot_command();
        return w;
    }

    // The format dialog's OK with `item` chosen.
    static void choose_format(LitoraWindow& w, int item)
    {
        // Item 0 saves .a00, 1 the GMT .dat and 2 the .gen file. The runner ends in the same OK
        // function as the dialog, so the choice is taken over in the usual way.
        w.formatRunner = [&w, item] {
            w.litora().format.selectedItem = item;
            return choose_format_ok(w.litora().format);
        };
    }

    // The program's help windows, as its start-up makes them.
    TFormMarvikHelp help_;
    TFormMarvikHelpTip helpTip_;
    int warnings_ = 0;
    // With these defaults the warning is accepted and not asked for again, so it shows once per
    // window.
    bool acceptWarning_ = true;
    bool keepWarning_ = false;
    std::optional<Tlimits> plotView_;
};

// Follows one hand-off from start to finish: the area becomes the view, a plot opens Save As, and
// the folder and name are offered in each save dialog.
TEST_F(LitoraWindowTest, TheHandOffAreaIsTheViewAndPresetsEverySaveDialog)
{
    auto w = open(handOff);
    const MapState& st = w->state();
    EXPECT_EQ(w->windowTitle().toStdString(), "MARVIK Litora");
    EXPECT_EQ(st.mapLimits.top, 45000000);
    EXPECT_EQ(st.mapLimits.bottom, 40000000);
    EXPECT_EQ(st.mapLimits.left, 350000000);
    EXPECT_EQ(st.mapLimits.right, 355000000);
    EXPECT_TRUE(st.mapLimits.zero360);
    EXPECT_EQ(st.worldLimits.top, 45000000);
    EXPECT_EQ(w->coastlines().layers().gshhs.gshhsSpanDivisor, 2);
    EXPECT_EQ(st.mapBackColor, rgb_colour(0xC0, 0xFF, 0xFF));
    // A view from the command line isn't a plot yet, so there is nothing to save at this point.
    EXPECT_FALSE(w->menuSaveAs->isEnabled());
    EXPECT_FALSE(w->sbuttonSaveAs->isEnabled());
    EXPECT_TRUE(test::named<QMenu>(*w, "menuFile")->menuAction()->isVisible());
    EXPECT_FALSE(test::named<QMenu>(*w, "menuOptions")->menuAction()->isVisible());

    // A coastline shapefile of the area (on the 0..360 frame) and Plot.
    TempDir data;
    test::ShapeFixture f;
    // Stored in -180..180 while the view runs from 350 to 355. -9 to -7 become 351 to 353, which
    // lies inside it.
    f.shapes = {{{{-9, 41}, {-8, 42}, {-7, 43}}}};
    test::write_shapefile(data.file("iberia"), SHPT_ARC, f);
    w->state().coastType = 10;
    w->state().coastFileList = {data.file("iberia.shp")};
    w->plot_command();
    EXPECT_EQ(warnings_, 1);
    EXPECT_NE(w->state().lastDrawnStyle, lsNONE);
    EXPECT_TRUE(w->menuSaveAs->isEnabled());
    EXPECT_TRUE(w->sbuttonSaveAs->isEnabled());
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(),
              "Imported Shape File Shorelines  Full Resolution");

    // Save As: the folder and name of the command line, the format's
    // extension added; the text formats carry -180..180.
    choose_format(*w, 1);
    // The answer has no extension; the file read below shows that the format's .dat was added.
    prompts_.fileAnswers.push_back(data.file("ab12_coast"));
    w->save_as_command();
    ASSERT_EQ(prompts_.fileRequests.size(), 1u);
    EXPECT_EQ(prompts_.fileRequests[0].caption, "Save As");
    EXPECT_EQ(prompts_.fileRequests[0].folder, "/data/out/");
    EXPECT_EQ(prompts_.fileRequests[0].fileName, "ab12_coast");
    EXPECT_EQ(prompts_.fileRequests[0].filter, "GMT ASCII Coast File (*.dat)");
    EXPECT_EQ(prompts_.last_text(), "Coastline file(s) saved:\nab12_coast\nOutput is in -180 to 180 deg reference");
    // The view is in 0..360, but the text file goes back to -9, where the shapefile further down
    // keeps 351.
    EXPECT_EQ(split_lines(data.read("ab12_coast.dat")),
              (std::vector<std::string>{">", "  -9.000000\t 41.000000", "  -8.000000\t 42.000000",
                                        "  -7.000000\t 43.000000"}));

    // A shapefile keeps the view's frame, and says so.
    choose_format(*w, coastFormatShapeItem);
    prompts_.fileAnswers.push_back(data.file("ab12_coast"));
    w->save_as_command();
    EXPECT_EQ(prompts_.fileRequests.back().fileName, "ab12_coast") << "preset on every Save As";
    EXPECT_EQ(prompts_.last_text(), "Coastline file(s) saved:\nab12_coast\nOutput is in zero to 360 deg reference");
    SHPHandle shp = SHPOpen(data.file("ab12_coast.shp").c_str(), "rb");
    ASSERT_TRUE(shp);
    double minB[4], maxB[4];
    SHPGetInfo(shp, nullptr, nullptr, minB, maxB);
    SHPClose(shp);
    // The smallest x is -9 + 360 = 351 and the largest -7 + 360 = 353.
    EXPECT_DOUBLE_EQ(minB[0], 351.0);
    EXPECT_DOUBLE_EQ(maxB[0], 353.0);

    // Plot again: the warning was accepted once for the run.
    w->plot_command();
    EXPECT_EQ(warnings_, 1);
}

// Seven parameters are the least that count as a hand-off; the eighth, the span divisor, may be
// left out. Six are ignored without a word.
TEST_F(LitoraWindowTest, SixParametersAreNoneAndABadLimitIsSaidAndIgnored)
{
    {
        auto w = open({"/data/out/", "c", "45000000", "40000000", "350000000", "355000000"});
        EXPECT_EQ(w->state().mapLimits.top, 90000000);
        EXPECT_FALSE(w->state().mapLimits.zero360);
        EXPECT_FALSE(w->litora().cmd.used());
        EXPECT_TRUE(prompts_.messages.empty());
    }
    {
        auto w = open({"/data/out/", "c", "45000000", "forty", "350000000", "355000000", "True"});
        // One limit that can't be read drops the whole area, so the view stays at the full 90
        // degrees, not a mix of old and new limits. The output name is kept all the same.
        EXPECT_EQ(w->state().mapLimits.top, 90000000);
        EXPECT_TRUE(prompts_.said("'forty' is not a valid integer value"));
        EXPECT_EQ(w->litora().cmd.outFile, "c");
    }
}

TEST_F(LitoraWindowTest, PlotWithoutCoastlineHintsOnceAndADeclinedWarningDrawsNothing)
{
    auto w = open();
    // Declined before anything is chosen: no hint about coastlines may come from a command that
    // was called off.
    acceptWarning_ = false;
    w->plot_command();
    EXPECT_EQ(w->state().lastDrawnStyle, lsNONE);
    EXPECT_FALSE(w->menuSaveAs->isEnabled());
    EXPECT_TRUE(prompts_.messages.empty());

    acceptWarning_ = true;
    plotView_ = test::view_box(10, 0, 0, 10);
    w->plot_command();
    EXPECT_EQ(w->state().mapLimits.top, 10000000);
    EXPECT_TRUE(w->menuSaveAs->isEnabled());
    // The map is plotted even without a coastline source, and Save As is enabled. The hint comes
    // with the first such plot only, as the unchanged message count shows after the second.
    EXPECT_EQ(prompts_.last_text(), "Choose Coastlines, etc. from \"Coastlines+\" Menu");
    w->plot_command();
    EXPECT_EQ(prompts_.messages.size(), 1u);

    // Nothing to save is no success.
    choose_format(*w, 0);
    prompts_.fileAnswers.push_back(root_.file("empty"));
    w->save_as_command();
    EXPECT_EQ(prompts_.last_text(), "Sorry, no coastline is chosen to save.\nNo file written: empty");
    EXPECT_FALSE(std::filesystem::exists(root_.file("empty.a00")));
}

// The answer given to one warning decides whether the next plot shows it. Two plots answered with
// keep give 2; the third still shows it, is answered without keep and makes 3; the fourth stays
// silent.
TEST_F(LitoraWindowTest, TheWarningComesBackOnlyWhileItsBoxIsTicked)
{
    auto w = open();
    plotView_ = test::view_box(10, 0, 0, 10);
    keepWarning_ = true;
    w->plot_command();
    w->plot_command();
    EXPECT_EQ(warnings_, 2);
    keepWarning_ = false;
    w->plot_command();
    w->plot_command();
    EXPECT_EQ(warnings_, 3);
}

// Leaves warningRunner unset so that the real dialog runs; only the lat/lon entry is replaced.
TEST_F(LitoraWindowTest, PlotShowsTheNavigationWarningWithItsBoxUnticked)
{
    LitoraWindow w({});
    w.resize(700, 560);
    int entries = 0;
    w.latLonBoxRunner = [&entries](Tlimits& io) {
        ++entries;
        io = test::view_box(10, 0, 0, 10);
        io.style = lsZOOMED;
        return true;
    };
    w.show();
    QApplication::processEvents();
    // The user ticks the box and accepts: the warning comes again at the
    // next Plot; then Abort draws nothing.
    int shown = 0;
    // Has to be called before plot_command. The zero timer fires inside the dialog's own event
    // loop and clicks there; tick and accept are copied because this function has returned by
    // then.
    auto answer = [&](bool tick, bool accept) {
        QTimer::singleShot(0, [&shown, tick, accept] {
            auto* d = dynamic_cast<TdialogWarning*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            ++shown;
            // The box starts unticked at every showing, even after the user ticked it the time
            // before.
            EXPECT_FALSE(d->CheckBoxContinueWarning->isChecked());
            EXPECT_NE(d->memoWarning->toPlainText().toStdString().find("NAVIGATION"), std::string::npos);
            d->CheckBoxContinueWarning->setChecked(tick);
            (accept ? d->buttonAccept : d->buttonAbort)->click();
        });
    };
    answer(true, true);
    w.plot_command();
    EXPECT_NE(w.state().lastDrawnStyle, lsNONE);
    answer(false, false);
    w.plot_command();
    EXPECT_EQ(shown, 2);
    // The lat/lon entry ran for the first plot only, so the warning comes before it.
    EXPECT_EQ(entries, 1) << "Abort ends the command";
    answer(false, true);
    w.plot_command();
    // No answer is queued for this second plot; a warning shown here would wait for a click that
    // never comes.
    w.plot_command();
    EXPECT_EQ(shown, 3) << "accepted with the box unticked: not shown again";
}

// Plot takes the new view before the coastline choice is settled, so a cancel there has to bring
// the old limits back.
TEST_F(LitoraWindowTest, CancellingTheCoastlineChoiceKeepsTheMapAsItWas)
{
    auto w = open();
    plotView_ = test::view_box(10, 0, 0, 10);
    w->plot_command();
    ASSERT_EQ(w->state().mapLimits.top, 10000000);

    w->state().coastType = 1;
    int asked = 0;
    w->suiteCoastRunner = [&] {
        ++asked;
        return false;
    };
    plotView_ = test::view_box(20, 0, 0, 20);
    w->plot_command();
    EXPECT_EQ(asked, 1);
    // The entry had already asked for 20 degrees; after the cancel the map is at 10 again.
    EXPECT_EQ(w->state().mapLimits.top, 10000000) << "the view before";
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(), " ");

    // The GSHHS source asks its own dialog; OK takes its files.
    w->state().coastType = 5;
    // Stands in for the dialog's OK by filling the pick fields the window reads afterwards. The
    // value 13 shows up as Crude in the status line.
    w->gshhsCoastRunner = [&] {
        GshhsChoice& c = w->coastlines().layers().gshhs;
        c.gshhsPickFiles = {gshhsL1};
        c.gshhsPickRes = 13;
        c.gshhsPickType = 5;
        return true;
    };
    w->plot_command();
    EXPECT_EQ(w->state().mapLimits.top, 20000000);
    EXPECT_EQ(w->state().coastFileList, std::vector<std::string>{gshhsL1});
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(),
              "GSHHS Shapefile Shorelines  Crude Resolution");
}

// An installation holding only the crude set: choosing the full resolution
// says once what is missing and where it was looked for, and the map, its
// coastline files and the Save command stay as they were.
TEST_F(LitoraWindowTest, AResolutionThatIsNotInstalledIsSaidOnceAndKeepsTheMap)
{
    TempDir coast;
    const std::string shipped = MARVIK_SHIPPED_COASTLINES;
    std::filesystem::create_directories(coast.file("GSHHS_shp"));
    std::filesystem::create_directories(coast.file("WDBII_shp"));
    // Only the c folders are linked in, so the full set's f folders don't exist under this root
    // while the crude files can be read as usual.
    std::filesystem::create_directory_symlink(shipped + "/GSHHS_shp/c", coast.file("GSHHS_shp/c"));
    std::filesystem::create_directory_symlink(shipped + "/WDBII_shp/c", coast.file("WDBII_shp/c"));
    auto w = open();
    GshhsChoice& c = w->coastlines().layers().gshhs;
    c.gshhsFolder = coast.file("GSHHS_shp/");
    c.gshhsPickType = coastNotSearched;

    // The user's pick in the real dialog, then OK, and Cancel while it stays.
    int pick = 4;  // Crude
    // pick is captured by reference, so changing it later changes what the same runner selects at
    // the next plot.
    w->gshhsCoastRunner = [&] {
        TdialogChooseCoastGSHHS& d = w->coastlines().gshhs_dialog();
        d.show();
        d.resolutionGroup->button(pick)->setChecked(true);
        d.buttonOK->click();
        // A refused OK leaves the dialog open. It is then cancelled as a user would do, and the
        // result tells plot_command that nothing was chosen.
        if (d.isVisible()) d.buttonCancel->click();
        return d.result() == QDialog::Accepted;
    };
    w->state().coastType = 5;
    c.wdb2Folder = coast.file("WDBII_shp/");
    plotView_ = test::view_box(60, 40, -10, 30);
    w->plot_command();
    ASSERT_EQ(w->state().coastType, 5);
    ASSERT_TRUE(w->menuSaveAs->isEnabled());
    const std::vector<std::string> crudeFiles = w->state().coastFileList;
    ASSERT_FALSE(crudeFiles.empty());
    EXPECT_EQ(crudeFiles.front(), coast.file("GSHHS_shp/c/GSHHS_c_L1.shp"));
    // Taken as pixels, so that the refused choice can be shown to have left even the drawn map
    // alone.
    const QImage before = w->imageMap()->grab().toImage();
    test::grab_if_asked(*w, "litora_crude");

    pick = 0;  // Full
    // Compared afterwards with the count plus one: the missing set must be reported once, not for
    // each file or folder looked for.
    const std::size_t shown = prompts_.messages.size();
    plotView_ = test::view_box(50, 45, 0, 10);
    w->plot_command();
    ASSERT_EQ(prompts_.messages.size(), shown + 1) << prompts_.last_text();
    const std::string text = prompts_.last_text();
    // rfind with position 0 tests for a prefix. The two searches below then check that both
    // folders looked in are named.
    EXPECT_EQ(text.rfind("GSHHS Full Resolution Coastlines Not Installed!\n", 0), 0u) << text;
    EXPECT_NE(text.find(coast.file("GSHHS_shp/f/")), std::string::npos) << text;
    EXPECT_NE(text.find(coast.file("WDBII_shp/f/")), std::string::npos) << text;
    EXPECT_EQ(w->state().coastFileList, crudeFiles);
    EXPECT_EQ(w->state().mapLimits.top, 60000000) << "the view before";
    EXPECT_TRUE(w->menuSaveAs->isEnabled());
    EXPECT_TRUE(w->imageMap()->grab().toImage() == before) << "the picture before";
    // Full was picked in the dialog, yet the stored resolution is back at the crude value, in step
    // with the files still on the map.
    EXPECT_EQ(c.gshhsPickRes, 13) << "the choice before";
}

TEST_F(LitoraWindowTest, AShapefileOfTheWrongTypeEndsTheCoastlineAtSave)
{
    TempDir data;
    auto w = plotted_lines(data);
    ASSERT_TRUE(w->menuSaveAs->isEnabled());

    test::ShapeFixture points;
    points.shapes = {{{{1, 1}, {2, 2}}}};
    // Replaces the file after it was plotted as a line. The save reads the file again and must
    // check its type itself, not rely on the plot.
    test::write_shapefile(data.file("lines"), SHPT_MULTIPOINT, points);
    choose_format(*w, 0);
    prompts_.fileAnswers.push_back(data.file("out.a00"));
    w->save_as_command();
    EXPECT_TRUE(
        prompts_.said("Stop! GSHHS/Imported Shapefile(s) Coastlines must be PolyLine or Polygon shapefile type"));
    // The answer was out.a00, but the message gives the name without its extension.
    EXPECT_EQ(prompts_.last_text(), "Coastline File Save Failed:\nout");
    EXPECT_EQ(w->state().coastType, 0);
    // The save has set the source to none, and the menu's tick must follow it.
    EXPECT_TRUE(test::named<QAction>(*w, "menuCoastlinesNone")->isChecked());
    EXPECT_FALSE(std::filesystem::exists(data.file("out.a00")));
}

TEST_F(LitoraWindowTest, SaveAsHandsTheCoastTypeOverAndACancelWritesNothing)
{
    TempDir data;
    auto w = plotted_lines(data);
    // -1 is no source, so a value of 10 can only have been handed over by Save As before the
    // format dialog ran.
    int seenType = -1;
    w->formatRunner = [&] {
        seenType = w->litora().format.chooseFormatCoastType;
        return false;
    };
    w->save_as_command();
    EXPECT_EQ(seenType, 10);
    EXPECT_TRUE(prompts_.fileRequests.empty()) << "Cancel in the format dialog ends Save As";

    choose_format(*w, 2);
    // An empty answer stands for Cancel. The command then ends with no file and no message.
    prompts_.fileAnswers.push_back("");  // Cancel in the save dialog
    w->save_as_command();
    ASSERT_EQ(prompts_.fileRequests.size(), 1u);
    EXPECT_EQ(prompts_.fileRequests[0].filter, "ArcInfo Ungenerate File (*.gen)");
    EXPECT_TRUE(prompts_.fileRequests[0].folder.empty()) << "no command line, no preset";
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();
    // The .shp, .shx and .dbf of the input make the three files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path()), {}), 3) << "only the input";

    // A view the coastline misses gives no file, and says so.
    w->state().mapLimits = test::view_box(40, 30, 30, 40);
    choose_format(*w, 1);
    prompts_.fileAnswers.push_back(data.file("far"));
    w->save_as_command();
    EXPECT_EQ(prompts_.last_text(), "Sorry, the map area holds no coastline.\nNo file written: far");
    EXPECT_FALSE(std::filesystem::exists(data.file("far.dat")));

    // The line's box holds this view but the line passes by it: still no
    // file, and no word of a save.
    w->state().mapLimits = test::view_box(1.9, 1.8, 1.1, 1.2);
    // The line runs along equal longitude and latitude. Between longitudes 1.1 and 1.2 its
    // latitude is also 1.1 to 1.2, below the view's 1.8 to 1.9, though its box from 1,1 to 2,2
    // covers the view.
    choose_format(*w, 1);
    prompts_.fileAnswers.push_back(data.file("near"));
    w->save_as_command();
    EXPECT_EQ(prompts_.last_text(), "Sorry, the map area holds no coastline.\nNo file written: near");
    EXPECT_EQ(prompts_.messages.back().kind, MsgKind::Warning);
    EXPECT_FALSE(std::filesystem::exists(data.file("near.dat")));
}

TEST_F(LitoraWindowTest, AFailureInsidePlotIsShownAndTheWindowGoesOn)
{
    auto w = open();
    // The return type is spelled out because a body that only throws would make the lambda return
    // void.
    w->latLonBoxRunner = [](Tlimits&) -> bool { throw MyException("no area today"); };
    w->plot_command();
    // The exception ends inside plot_command and becomes a message with one beep. Save As stays
    // disabled, since nothing was plotted.
    EXPECT_EQ(prompts_.last_text(), "Plot ERROR\nno area today");
    EXPECT_EQ(prompts_.beeps, 1);
    EXPECT_FALSE(w->menuSaveAs->isEnabled());
}

TEST_F(LitoraWindowTest, TheFirstShowSetsUpTheAboutBoxAndTheHelpPagesOnce)
{
    auto w = open();
    // The about box waits until it is first wanted; it then reads as the
    // first show set it up.
    EXPECT_EQ(test::children_of_type<TaboutboxMARVIK>(w.get()), 0);
    EXPECT_EQ(w->about_box().windowTitle().toStdString(), "About MARVIK Litora");
    EXPECT_EQ(w->about_box().labelProgramName->text().toStdString(), "MARVIK Litora");
    EXPECT_EQ(w->about_box().labelVersion->text().toStdString(), "Version 1.0");
    const std::string help = suite_settings().helpFolder;
    // Page names are appended directly to this folder, so an empty one would make the comparisons
    // below meaningless.
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(help_.state().contentsPage, help + "cont_lt.htm");
    EXPECT_EQ(help_.state().indexPage, help + "index_lt.htm");
    EXPECT_EQ(helpTip_.state().tipKeyword, "h_lt");
    EXPECT_EQ(helpTip_.state().tipPath, help + "h_lt.rtf");
    EXPECT_EQ(test::named<QAction>(*w, "menuHelpHelp")->text().toStdString(), "Litora &Help");
    EXPECT_EQ(test::named<QAction>(*w, "menuHelpAbout")->text().toStdString(), "&About Litora");

    // Shown again, nothing is set up a second time.
    w->about_box().labelVersion->setText("changed");
    w->hide();
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->about_box().labelVersion->text().toStdString(), "changed");
}

TEST_F(LitoraWindowTest, F1OpensTheWindowsHelpPage)
{
    auto w = open();
    std::string page;
    w->helpPageRunner = [&](const std::string& k) { page = k; };
    QApplication::setActiveWindow(w.get());
    test::press_key(w.get(), Qt::Key_F1);
    // The runner receives the page's key and not a path; this key belongs to the window's own page
    // and differs from the tip key h_lt.
    EXPECT_EQ(page, "h_howlt");
}

TEST_F(LitoraWindowTest, LooksAsAUserSeesIt)
{
    auto w = open({"/data/out/", "na_coast", "62000000", "30000000", "-100000000", "-50000000", "False"});
    w->state().coastType = 10;
    w->state().coastFileList = {gshhsL1};
    // The entry gives back the area from the command line, so the picture shows that area.
    plotView_ = w->state().mapLimits;
    plotView_->style = lsZOOMED;
    w->plot_command();
    ASSERT_NE(w->state().lastDrawnStyle, lsNONE);
    test::grab_if_asked(*w, "litora_window");
    // The speed buttons do not set the window's minimum width: 66 % of an
    // 800 x 600 screen is 528 pixels.
    EXPECT_LE(w->minimumSizeHint().width(), 528);
}

// A save of a large coastline shapefile in the progress window: its Cancel
// ends the save with the earlier file of the chosen name as it was, nothing
// beside it, and no box; the status says the save was cancelled.
TEST_F(LitoraWindowTest, TheProgressWindowsCancelEndsACoastlineSave)
{
    TempDir data;
    auto w = plotted_lines(data);
    test::ShapeFixture many;
    for (int s = 0; s < 400; ++s) {
        // The latitudes run from 1 to about 9, so all 400 lines lie in the 10..0 view and the save
        // has real work to cancel.
        many.shapes.push_back({{{1.0, 1 + s * 0.02}, {2.0, 1.01 + s * 0.02}}});
        many.ids.push_back(s);
        many.names.push_back("line");
    }
    // The many lines replace the single one only after the plot; the save finds them because it
    // reads the file anew.
    test::write_shapefile(data.file("lines"), SHPT_ARC, many);
    data.write("out.a00", "an earlier file");
    // Taken with the earlier out.a00 already in place, so both a changed file and an extra one
    // would show in the comparison.
    const auto before = test::folder_bytes(data.path());
    choose_format(*w, 0);
    prompts_.fileAnswers.push_back(data.file("out.a00"));
    TFormProgressOnly& form = w->job_progress().form();
    // Has to exist before the save starts and stay alive through it, as it presses Cancel at the
    // first movement of the progress.
    test::CancelAtFirstMove cancel(form);
    // Clears what the plot may have said, so that the check for no box covers the save alone.
    prompts_.messages.clear();
    w->save_as_command();
    EXPECT_EQ(cancel.label, "Saving.  Please Wait.");
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(test::folder_bytes(data.path()) == before) << "the earlier file as it was, nothing beside it";
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(), "Coastline File Save Canceled: out");
}

}  // namespace
}  // namespace marvik::litora
