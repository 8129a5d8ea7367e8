#include "foundation/gui/program_main.h"
#include "foundation/records.h"
#include "foundation/settings.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace marvik {

TEST(ProgramApp, AnExceptionOutOfAnEventIsShownNotPassedOn)
{
    test::RecordingPrompts prompts;
    EXPECT_TRUE(deliver_guarded([] { return true; }));
    EXPECT_TRUE(prompts.messages.empty());

    bool result = true;
    EXPECT_NO_THROW(result = deliver_guarded([]() -> bool { throw MyException("Stop! No such record"); }));
    EXPECT_FALSE(result);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(prompts.last_text(), "ERROR\r\nStop! No such record");
    EXPECT_EQ(prompts.beeps, 1);

    EXPECT_NO_THROW(deliver_guarded([]() -> bool { throw 42; }));
    EXPECT_EQ(prompts.last_text(), "ERROR");
}

// The settings file's start stamp goes to the disk just after the first
// paint of a window, not before it (writing waits for the disk).
TEST(ProgramApp, StartStampIsWrittenAfterTheFirstPaint)
{
    test::TempDir dir;
    const std::string text = "[General]\r\nVERSION=1.0\r\n";
    const std::string path = dir.write("marvik-ng.ini", text);
    reset_suite_settings();
    write_start_stamp_after_first_paint(*qApp);
    ASSERT_TRUE(try_open_ini(path));
    EXPECT_EQ(dir.read("marvik-ng.ini"), text);

    QMainWindow window;
    window.resize(200, 100);
    window.show();
    EXPECT_EQ(dir.read("marvik-ng.ini"), text) << "shown, not yet painted";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QElapsedTimer waited;
    waited.start();
    while (dir.read("marvik-ng.ini").find("DATETIME=") == std::string::npos && waited.elapsed() < 5000)
        QTest::qWait(10);
    EXPECT_NE(dir.read("marvik-ng.ini").find("DATETIME="), std::string::npos);
    EXPECT_FALSE(suite_settings().holdStamp) << "the hold ends with the first paint";
    reset_suite_settings();
}

// Work that the window does not need before it is on the screen waits for
// its first paint and runs once, after it; a window that never paints (shown
// minimised) has it run at the latest time.
TEST(ProgramApp, WorkAfterTheFirstPaintRunsOnceAfterIt)
{
    struct Watched : QMainWindow {
        int paints = 0;
        std::vector<int> paintsAtRuns;
        void paintEvent(QPaintEvent* e) override
        {
            ++paints;
            QMainWindow::paintEvent(e);
        }
    } window;
    window.resize(200, 100);
    run_after_first_paint(window, [&] { window.paintsAtRuns.push_back(window.paints); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QElapsedTimer waited;
    waited.start();
    while (window.paintsAtRuns.empty() && waited.elapsed() < 5000) QTest::qWait(10);
    ASSERT_EQ(window.paintsAtRuns.size(), 1u);
    EXPECT_GE(window.paintsAtRuns[0], 1) << "not before the first paint";
    window.update();
    QTest::qWait(50);
    EXPECT_EQ(window.paintsAtRuns.size(), 1u);

    QMainWindow hidden;
    int runs = 0;
    run_after_first_paint(
        hidden, [&] { ++runs; }, 20);
    waited.restart();
    while (runs == 0 && waited.elapsed() < 5000) QTest::qWait(10);
    EXPECT_EQ(runs, 1);
}

}  // namespace marvik
