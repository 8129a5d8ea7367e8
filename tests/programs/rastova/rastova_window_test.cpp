/*
 * Runs the Rastova main window under the Qt event loop and checks what a user would see of it: the
 * status line, the buttons, the messages and the file written. A test first queues its answers in
 * the fake dialogs and the recording prompts, then shows the window or triggers a menu action, and
 * pumps events until the work has ended. The answers must be in place before that trigger, because
 * the translation asks for them while it runs. The fixture adds a settings file and a small grid
 * to the temporary root and fake platform of its base.
 */
#include "programs/rastova/rastova_window.h"

#include "fake_ui.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/standard_dialogs.h"
#include "grid_files.h"
#include "rastova_env.h"
#include "support/dialog_driver.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik::rastova {
namespace {

namespace fs = std::filesystem;
using namespace marvik::rastova::test;

// The window with its dialogs answered by a FakeUi; the status line, the
// Cancel button and the progress bar are the window's own.
class TestWindow : public TformRastova {
public:
    // The base class is constructed before the fake member, so state() is called on a finished
    // TformRastova.
    explicit TestWindow(const std::vector<std::string>& args) : TformRastova(args), fake(state()) {}
    bool choose_grid_format(TdataFormat& chosen) override { return fake.choose_grid_format(chosen); }
    bool show_grid_tool(GridToolState& grid) override { return fake.show_grid_tool(grid); }
    bool show_out_options(GridOutOptions& o) override { return fake.show_out_options(o); }
    Progress& start_progress(int rows) override
    {
        // The window's own progress is started and kept behind the wrapper, so its bar and Cancel
        // button stay in use while each step passes through Pressing first.
        pressing_.shown = &TformRastova::start_progress(rows);
        pressing_.window = this;
        return pressing_;
    }
    bool pressCancel = false;  // the user presses Cancel while the first row is reported
    FakeUi fake;

private:
    struct Pressing final : Progress {
        bool step(double f) override
        {
            // The click comes before the step is passed on, so the window's progress can answer
            // that same step with the cancel. A disabled button is left alone, as a user could not
            // press it either.
            if (window->pressCancel && window->buttonCancel->isEnabled()) window->buttonCancel->click();
            return shown->step(f);
        }
        Progress* shown = nullptr;
        TestWindow* window = nullptr;
    } pressing_;
};

class RastovaWindow : public RastovaEnv {
protected:
    RastovaWindow()
    {
        root_.write("user/MARVIK-NG/marvik-ng.ini", "[General]\r\nVERSION=2.5\r\nUSER=user\r\n");
        grid_ = write("g.asc", "ncols 3\r\nnrows 2\r\nxllcorner -10\r\nyllcorner 20\r\ncellsize 0.5\r\n"
                               "NODATA_value -9999\r\n1 2 3\r\n4 5 -9999\r\n");
    }
    static void settle(TestWindow& w)
    {
        // At least one round of events runs, and the loop lasts 50 ms even when the window is
        // idle, so that work queued by a show or a menu action can begin before busy() is relied
        // on. After 5 seconds it gives up without an error and leaves the test's own checks to
        // fail.
        QElapsedTimer t;
        t.start();
        do QApplication::processEvents();
        while ((w.busy() || t.elapsed() < 50) && t.elapsed() < 5000);
    }
    static GridOutOptions xyz()
    {
        GridOutOptions o;
        o.gridOutFormat = dfXYZGRID;
        o.gridOutDelimiter = 1;
        o.gridOutOmitNulls = 1;
        return o;
    }

    std::string grid_;
};

TEST_F(RastovaWindow, GridOnTheCommandLineIsTranslatedWhenTheWindowFirstShows)
{
    TestWindow w({grid_});
    ASSERT_TRUE(w.created());
    EXPECT_EQ(w.windowTitle(), "MARVIK Rastova");
    // Making the window with a grid argument does not translate yet: the title still stands in the
    // status line and Cancel is off until show().
    EXPECT_EQ(w.statusbarMain->currentMessage(), "MARVIK Rastova");
    EXPECT_FALSE(w.buttonCancel->isEnabled());
    w.fake.options = xyz();
    prompts_.fileAnswers = {root_.file("data/out")};
    prompts_.answers = {MsgAnswer::No};
    w.show();
    settle(w);
    // The coordinates are cell centres: x starts at -10 + 0.5 / 2 = -9.75, the upper row lies at
    // 20 + 1.5 * 0.5 = 20.75 and the lower at 20.25. The file answer was data/out, so the
    // translation added the .xyz ending.
    EXPECT_EQ(root_.read("data/out.xyz"), "-9.75 20.75 1.0\r\n-9.25 20.75 2.0\r\n-8.75 20.75 3.0\r\n"
                                          "-9.75 20.25 4.0\r\n-9.25 20.25 5.0\r\n-8.75 20.25 -9999.0\r\n");
    EXPECT_EQ(w.statusbarMain->currentMessage().toStdString(), "Translation Complete: " + root_.file("data/out.xyz"));
    EXPECT_EQ(w.pbarTranslate->maximum(), 2);
    EXPECT_EQ(w.pbarTranslate->value(), 2);
    EXPECT_FALSE(w.buttonCancel->isEnabled());
    EXPECT_TRUE(w.menuFileOpen->isEnabled());
    EXPECT_TRUE(prompts_.said("View grid with MARVIK Program Bathyra?"));
    EXPECT_TRUE(sys_.starts.empty());
    EXPECT_TRUE(w.isVisible());
    marvik::test::grab_if_asked(w, "rastova_main");

    // A second show translates nothing again.
    w.hide();
    w.show();
    settle(w);
    EXPECT_EQ(w.fake.toolModes.size(), 2u);
}

TEST_F(RastovaWindow, StartUpRefusalsCloseTheWindowOnlyWhenFatal)
{
    root_.write("data/depth.dat", le_f32({1, 2}));
    root_.write("data/lone.flt", le_f32({1, 2}));
    struct Case {
        std::string arg;
        bool staysOpen;
        std::string message;
    };
    const Case cases[] = {
        {root_.file("data/nothing.asc"), true,
         "Unable to find Grid file (parameter):" + root_.file("data/nothing.asc")},
        {root_.file("data/lone.flt"), true, "FATAL! Cannot Find " + root_.file("data/lone.hdr")},
        {root_.file("data/depth.dat"), false, "FATAL! Rastova can translate Only Arc-Type Formats at this time."},
    };
    for (const Case& c : cases) {
        // The prompts belong to the fixture and outlive each window, so an earlier case's message
        // could otherwise satisfy this one.
        prompts_.messages.clear();
        TestWindow w({c.arg});
        w.fake.formats = {std::nullopt};
        w.show();
        settle(w);
        EXPECT_EQ(w.isVisible(), c.staysOpen) << c.arg;
        EXPECT_TRUE(prompts_.said(c.message)) << c.arg << ": " << prompts_.last_text();
    }
}

TEST_F(RastovaWindow, MenuOpenTranslatesAndCancelStopsTheRowLoop)
{
    TestWindow w({});
    w.show();
    settle(w);
    // An empty file name is how the prompt reports a cancelled dialog. The status line is read
    // straight after the trigger, so this path must finish without waiting for events.
    prompts_.fileAnswers = {""};
    w.menuFileOpen->trigger();
    EXPECT_EQ(w.statusbarMain->currentMessage(), "Open Grid Canceled");
    ASSERT_EQ(prompts_.fileRequests.size(), 1u);
    EXPECT_EQ(prompts_.fileRequests[0].caption, "Open Grid File");

    w.fake.options = xyz();
    w.pressCancel = true;
    // The order matters: the first name answers the open dialog, the second the save dialog.
    prompts_.fileAnswers = {grid_, root_.file("data/out.xyz")};
    w.menuFileOpen->trigger();
    settle(w);
    EXPECT_EQ(w.statusbarMain->currentMessage(), "Translation Canceled");
    EXPECT_FALSE(fs::exists(root_.file("data/out.xyz")));
    EXPECT_FALSE(w.buttonCancel->isEnabled());
    EXPECT_TRUE(w.isVisible());

    // A menu open of something that is no grid ends the program.
    root_.write("data/words.asc", "no grid here\r\n");
    prompts_.fileAnswers = {root_.file("data/words.asc")};
    w.menuFileOpen->trigger();
    settle(w);
    EXPECT_TRUE(prompts_.said("Rastova\nFATAL! Input Grid Information Fail\nInput Grid must be Arc-Type Format!"));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(RastovaWindow, FirstShowNamesTheProgramInTheAboutBoxAndPointsTheHelpAtItsPages)
{
    // This replaces the fixture's settings file before the window is made, so that the help folder
    // is known when the first show sets the pages.
    root_.write("user/MARVIK-NG/marvik-ng.ini",
                "[General]\r\nVERSION=2.5\r\nUSER=user\r\n[Path]\r\nHELP=" + root_.file("hlp") + "\r\n");
    TFormMarvikHelp help;
    TFormMarvikHelpTip tip;
    TestWindow w({});
    w.show();
    settle(w);
    // The about box and the dialogs wait until they are first wanted: made
    // with the window they kept its first paint waiting.
    EXPECT_EQ(marvik::test::children_of_type<QDialog>(&w), 0);
    EXPECT_EQ(w.aboutBox()->windowTitle(), "About MARVIK-NG Rastova");
    EXPECT_EQ(w.aboutBox()->labelProgramName->text(), "MARVIK Rastova");
    EXPECT_EQ(w.aboutBox()->labelVersion->text(), "Version 2.5");
    EXPECT_EQ(help.state().contentsPage, root_.file("hlp/cont_rv.htm"));
    EXPECT_EQ(help.state().indexPage, root_.file("hlp/index_rv.htm"));
    EXPECT_EQ(tip.state().tipFolder, root_.file("hlp/"));
    int abouts = 0;
    w.aboutRunner = [&] { ++abouts; };
    w.menuHelpAbout->trigger();
    EXPECT_EQ(abouts, 1);
    marvik::test::grab_if_asked(*w.aboutBox(), "rastova_about");
}

}  // namespace
}  // namespace marvik::rastova
