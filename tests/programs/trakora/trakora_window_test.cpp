// The trackline plotter's main window on the offscreen platform: the menus
// before and after a file is opened, the change log it keeps, the picture
// it draws, a click that opens the record editor, deletion polygons, the
// save through the File menu, and the question about changes not saved.
#include "programs/trakora/trakora_window.h"
#include "foundation/gui/form_progress.h"
#include "foundation/gui/standard_dialogs.h"

#include "foundation/fake_system.h"
#include "foundation/settings.h"
#include "mapwindow/tools/chart_windows.h"
#include "mapwindow/tools/colour_legend.h"
#include "mapwindow/tools/plot_options_dialog.h"
#include "programs/trakora/trakora_qc_dialog.h"
#include "programs/trakora/record_editor_window.h"
#include "programs/trakora/engine/track_edit.h"
#include "programs/trakora/engine/track_values.h"
#include "support/cancelling_progress.h"
#include "support/carter_text.h"
#include "support/progress_window_cancel.h"
#include "support/dialog_driver.h"
#include "support/enter_key_prompts.h"
#include "support/isolated_settings.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "track_files.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <optional>

namespace marvik::trakora {

namespace {

using test::EnvGuard;
using test::FakeSystem;
using test::RecordingPrompts;
using test::TempDir;

// Answers the window's dialogs from members a test fills beforehand and records what was asked, so
// that no test waits for a user. Calls without a scripted answer return as a cancelled dialog
// would. The plot options are the exception: there the real dialog is opened and its own button is
// clicked.
class ScriptedDialogs : public TrakoraDialogs {
public:
    // The request is recorded before the queue is looked at, so a call that ends as cancelled
    // still shows up in notes, offered and mag88Asked. Each answer is used once: two calls with
    // one entry queued give a choice first and a cancel after it.
    bool choose_parameter(bool mag88, const TparamFlags& flags, const std::string& note, ParameterChoice& c) override
    {
        notes.push_back(note);
        offered.push_back(flags);
        mag88Asked.push_back(mag88);
        if (parameters.empty()) return false;
        c.code = parameters.front();
        parameters.pop_front();
        return true;
    }
    // The return value is read from the dialog and not from acceptPlotOptions, so an OK that the
    // dialog does not accept is not reported as accepted.
    bool show_plot_options(TdialogPlotOptions& d) override
    {
        ++plotOptionShows;
        test::open_dialog(d);
        if (acceptPlotOptions) d.buttonOK->click();
        else
            d.reject();
        return d.result() == QDialog::Accepted;
    }
    // Without a value in units the call counts as cancelled and neither argument is touched. With
    // one, the units text is always the fixed word "units".
    bool choose_units(TdataUnits& u, std::string& t) override
    {
        if (!units) return false;
        u = *units;
        t = "units";
        return true;
    }
    // The test's callback edits the state as a user would fill in the fields, then the engine's
    // own qc_ok decides whether the entries pass. Entries that it refuses therefore make the call
    // return false, the same as no callback at all; the refusal's text is not kept.
    bool quality_control(QcDialogState& s) override
    {
        if (!qc) return false;
        qc(s);
        std::string message;
        return qc_ok(s, message);
    }
    AddMarkersAnswer add_markers(HighlightState&, std::int32_t) override { return AddMarkersAnswer::Cancel; }
    bool edit_markers(MarkerListState&) override { return false; }
    void show_help_page(const std::string& k) override { helpPages.push_back(k); }
    void show_about(const std::string& caption, const std::string&, const std::string&, const std::string&) override
    {
        aboutCaption = caption;
    }

    // Used from the front, while the fixture's open() appends at the back. An entry left by an
    // open that never asked would be taken by the next one, so tests clear or replace the queue
    // after such an open.
    std::deque<TdataType> parameters;
    std::vector<std::string> notes;
    std::vector<TparamFlags> offered;
    std::vector<bool> mag88Asked;
    bool acceptPlotOptions = true;
    int plotOptionShows = 0;
    // Empty means that the units dialog is cancelled.
    std::optional<TdataUnits> units;
    // Stays set until it is replaced. A callback that captures locals by reference has to be
    // cleared before those locals go out of scope.
    std::function<void(QcDialogState&)> qc;
    std::vector<std::string> helpPages;
    std::string aboutCaption;
};

// A track of twelve points north-east from 42 N 70 W, depth 100 m more at
// each, total field 50000 nT plus 10 per point, two surveys.
std::string track_file()
{
    std::string text = test::m77t_title();
    // Record n of the plot is i = n - 1 here. Record 3 has latitude 42.020000, depth 300 and total
    // field 50020; record 7 is the first of survey BBB. The times run from 1200 to 1211, which
    // stay valid clock times because the minutes never reach 60. std::to_string writes six
    // decimals, and tests search saved files for that form.
    for (int i = 0; i < 12; ++i)
        text += test::m77t_point(i < 6 ? "AAA" : "BBB", std::to_string(42 + i * 0.01), std::to_string(-70 + i * 0.01),
                                 std::to_string(100 + 100 * i), std::to_string(50000 + 10 * i),
                                 std::to_string(1200 + i));
    return text;
}

// A MAG88T track of `points` points north from 42.02 N 69.95 W, total
// field 50000 nT plus 1 per point, beside the track above.
std::string air_track(int points)
{
    std::string text = test::m88t_title();
    // The longitude is the one of record 6 in track_file(), at 42.05 N. Points 1 to 3 (42.02 to
    // 42.04) lie clear of that track, while a fourth point falls exactly on record 6. Tests that
    // click a reference point pick one of the first three, so that the click is not ambiguous.
    for (int i = 0; i < points; ++i)
        text += test::m88t_line({{m88tSURVEY_ID, "AIR"},
                                 {m88tLAT, std::to_string(42.02 + i * 0.01)},
                                 {m88tLON, std::to_string(-69.95)},
                                 {m88tMAG_TOTOBS, std::to_string(50000 + i)}});
    return text;
}

// Gives each test its own settings, a scripted set of dialogs and helpers that make the window and
// open a file through its menu. The recorder prompts_ and the folder root_ are inherited from the
// base class.
class TrakoraWindowTest : public test::IsolatedSettingsTest {
protected:
    TrakoraWindowTest() : IsolatedSettingsTest("Trakora")
    {
        // Written in the constructor, before a test body can make a window, so the settings are in
        // place when the window starts.
        write_user_ini("[General]\r\nVERSION=1.0\r\nUSER=user\r\n[Options]\r\nUSECOAST=NONE\r\n");
    }

    // The arguments stand for the command line. The window is shown and its events are processed
    // before it is returned, because files named there are opened at the first showing. The fixed
    // size gives the map the same room in each test. The window is handed dialogs_, a fixture
    // member, which outlives the pointer a test body holds.
    std::unique_ptr<TrakoraWindow> window(const std::vector<std::string>& args = {})
    {
        auto w = std::make_unique<TrakoraWindow>(dialogs_, args);
        w->resize(760, 600);
        w->show();
        QApplication::processEvents();
        return w;
    }

    // Both answers are queued before the menu is triggered, since the questions are asked while
    // trigger() runs. The function does not check that the open worked: tests look at the record
    // count or the format afterwards. A refused file can leave its parameter in the queue.
    void open(TrakoraWindow& w, const std::string& path, TdataType param = dtTOPO)
    {
        dialogs_.parameters.push_back(param);
        prompts_.fileAnswers.push_back(path);
        w.menuOpen->trigger();
        QApplication::processEvents();
    }

    // Shared by all windows a test makes, so its counts, notes and queued parameters carry over
    // from one window to the next.
    ScriptedDialogs dialogs_;
};

}  // namespace

TEST_F(TrakoraWindowTest, BeforeAFileOnlyOpenExitAndTheViewAreOffered)
{
    auto w = window();
    EXPECT_EQ(w->windowTitle().toStdString(), "MARVIK Trakora");
    EXPECT_TRUE(w->menuOpen->isEnabled());
    EXPECT_TRUE(w->menuExit->isEnabled());
    // These actions work on an open file or its reference data, so each has to be disabled while
    // there is none. The text in the failure message tells which one was not.
    for (QAction* a : {w->menuClose, w->menuSaveFileChanges, w->menuOpenRef, w->menuCloseRef, w->menuShowHideRef,
                       w->menuRefreshPlot, w->menuMapOptions, w->MenuGeoParam, w->menuQualControl, w->menuCorrectDepths,
                       w->menuAddMarkers, w->menuHistoVal, w->menuProfileTrk, w->menuInfo})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // Info has nothing to tell before a file is open.
    for (QToolButton* b :
         {w->sbuttonClose, w->sbuttonPolyDefine, w->sbuttonPolyDelete, w->sbuttonMarkPt, w->sbuttonInfo})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(w->menuMarkers->title().toStdString(), "&Markers");
    // The speed buttons do not set the window's minimum width: 66 % of an
    // 800 x 600 screen is 528 pixels.
    EXPECT_LE(w->minimumSizeHint().width(), 528);
    test::grab_if_asked(*w, "trakora_no_file");
}

// The plot options dialog, the record editors and the histogram and profile
// windows wait until they are first wanted: made with the window they kept
// its first paint waiting.
TEST_F(TrakoraWindowTest, DialogsEditorsAndToolWindowsWaitUntilWanted)
{
    auto w = window();
    QApplication::processEvents();
    EXPECT_EQ(test::children_of_type<TdialogPlotOptions>(w.get()), 0);
    EXPECT_EQ(test::children_of_type<RecordEditorWindow>(w.get()), 0);
    EXPECT_EQ(test::children_of_type<TFormHistoVal>(w.get()), 0);
    EXPECT_EQ(test::children_of_type<TFormTrackProfiles>(w.get()), 0);

    // Opening asks for the plot options; a click on a record opens its
    // editor, made once.
    open(*w, root_.write("data/cruise.m77t", track_file()));
    ASSERT_EQ(record_count(w->plotter().primary.recs), 12) << prompts_.last_text();
    EXPECT_EQ(test::children_of_type<TdialogPlotOptions>(w.get()), 1);
    EXPECT_EQ(w->plot_options_dialog().chkbxFeatures->text().toStdString(), "Plot No-Data Values");
    // Two different records are picked, so an editor made per click, or per record, would be
    // counted twice below.
    for (int i : {3, 5}) {
        const TplotValues7788& r = w->plotter().primary.recs[i - 1];
        ASSERT_TRUE(w->show_edit_delete_record(r.x, r.y));
    }
    EXPECT_EQ(test::children_of_type<RecordEditorWindow>(w.get()), 1);
    EXPECT_TRUE(w->editor77().isVisible());
    EXPECT_EQ(test::children_of_type<TFormHistoVal>(w.get()), 0);
}

TEST_F(TrakoraWindowTest, OpeningPlotsTheTrackAndKeepsAChangeLog)
{
    // The extension is in capitals on purpose: the file has to be taken as MGD77T all the same.
    const std::string path = root_.write("data/cruise.M77T", track_file());
    auto w = window();
    open(*w, path);
    TrakoraState& st = w->plotter();
    ASSERT_EQ(record_count(st.primary.recs), 12) << prompts_.last_text();
    // Opening asks twice, for the parameter and then for the plot options, and each dialog has to
    // appear once for one file.
    EXPECT_EQ(dialogs_.plotOptionShows, 1);
    EXPECT_EQ(dialogs_.notes.at(0), "Choose MGD77T Geophysical Parameter for Primary Map Data");
    EXPECT_EQ(st.plotParamLabel, "Topography");
    EXPECT_EQ(st.primary.pointsPlotted, 12);
    // The caption ends in two spaces after the path, and the comparison is exact.
    EXPECT_EQ(w->windowTitle().toStdString(), "MARVIK-NG Trakora Topography: " + path + "  ");
    EXPECT_FALSE(w->menuOpen->isEnabled());
    for (QAction* a : {w->menuClose, w->menuOpenRef, w->menuRefreshPlot, w->MenuGeoParam, w->menuQualControl})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(w->menuCorrectDepths->isEnabled());  // no travel times
    EXPECT_FALSE(w->menuSaveFileChanges->isEnabled());
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(),
              "12 pts. plotted.  Click Mouse on Data Point to display value!");
    // Every record drawn has its pixel in the picture.
    for (int i = 1; i <= 12; ++i) {
        // recs counts from 0 while records are numbered from 1, hence the i - 1 here and in the
        // other loops.
        const TplotValues7788& r = st.primary.recs[i - 1];
        EXPECT_GT(r.x, 0);
        EXPECT_GT(r.y, 0);
    }
    test::grab_if_asked(*w, "trakora_open");

    const std::string log = root_.read("data/cruise.log");
    // The log stands beside the data file under the same name with the extension log, and its
    // header names the file without its extension.
    EXPECT_TRUE(log.starts_with("    Log File for Survey(s) File: cruise\r\n\r\nTrakora log for cruise: ")) << log;
    EXPECT_NE(log.find(path + ": 12 Records Input\r\n"), std::string::npos) << log;

    EXPECT_TRUE(w->sbuttonInfo->isEnabled());
    EXPECT_TRUE(w->menuInfo->isEnabled());

    // A second opening appends to the same log.
    w->menuClose->trigger();
    // No answer is queued for this close: nothing was changed, so there is no question about
    // saving.
    EXPECT_TRUE(w->menuOpen->isEnabled());
    EXPECT_EQ(w->windowTitle().toStdString(), "MARVIK Trakora") << "the closed file is no longer named";
    EXPECT_FALSE(w->sbuttonInfo->isEnabled());
    EXPECT_FALSE(w->menuInfo->isEnabled());
    open(*w, path);
    const std::string again = root_.read("data/cruise.log");
    // The old text has to be a prefix of the new one, which shows that the log is appended to and
    // not written anew.
    EXPECT_TRUE(again.starts_with(log));
    // The header's title starts at position 4, after four spaces. A search from position 10 misses
    // that first one, so a hit could only be a second header.
    EXPECT_EQ(again.find("Log File for Survey(s) File", 10), std::string::npos);
}

TEST_F(TrakoraWindowTest, RefusedFilesLeaveTheWindowClosed)
{
    auto w = window();
    // The content would not matter here: the file is turned down for its extension.
    open(*w, root_.write("d.xyz", "1 2 3\r\n"));
    EXPECT_EQ(prompts_.last_text(), "Sorry, Only MGD77T (*.m77t) and MAG88T (*.m88t) data files at this time");
    EXPECT_TRUE(w->menuOpen->isEnabled());
    // Drops the parameter that the refused open may have left. open() adds one more, and the front
    // of the queue is used first.
    dialogs_.parameters.clear();
    // A title line without records counts as an empty file.
    open(*w, root_.write("e.m77t", test::m77t_title()));
    EXPECT_TRUE(prompts_.said("Input File appears to be Empty: Primary Map Data"));
    EXPECT_TRUE(w->menuOpen->isEnabled());
    // dfNONE is the format of a plot without a file. Tests use it to tell that an open failed or a
    // file was closed.
    EXPECT_EQ(w->plotter().primary.format, dfNONE);
}

TEST_F(TrakoraWindowTest, ClickOpensTheEditorAndEditsAreSavedThroughTheFileMenu)
{
    const std::string path = root_.write("data/cruise.m77t", track_file());
    auto w = window();
    open(*w, path);
    TrakoraState& st = w->plotter();
    ASSERT_EQ(record_count(st.primary.recs), 12);
    const TplotValues7788& r3 = st.primary.recs[2];
    // Goes the way a click on the map goes: the record is found by its pixel position. The result
    // is true when a record was found there.
    ASSERT_TRUE(w->show_edit_delete_record(r3.x, r3.y));
    RecordEditorWindow& ed = w->editor77();
    ASSERT_TRUE(ed.isVisible());
    // The session's index counts from 0, so record 3 of the file is index 2.
    EXPECT_EQ(ed.session().recIndex, 2);
    EXPECT_EQ(ed.LabelRecState->text().toStdString(), "Original");
    EXPECT_TRUE(w->sbuttonMarkPt->isEnabled());
    test::grab_if_asked(ed, "trakora_editor77");
    // Depths are negative in the editor and positive down in the file. Record 3 comes from the
    // file as 300, is typed here as -333.5 and is saved as 333.5.
    ed.set_field("EditCorrDepth", "-333.5");
    EXPECT_TRUE(ed.buttonAccept->isVisible());
    ed.accept_click();
    // Depths are kept as whole hundredths of a metre: -333.5 becomes -33350.
    EXPECT_EQ(st.primary.recs[2].corr_depth(), -33350);
    EXPECT_EQ(ed.LabelRecState->text().toStdString(), "Edited");
    EXPECT_TRUE(w->menuSaveFileChanges->isEnabled());

    // Record 5 deleted in the editor.
    const TplotValues7788& r5 = st.primary.recs[4];
    ASSERT_TRUE(w->show_edit_delete_record(r5.x, r5.y));
    ed.delete_click();
    // edit_code is 0 for a record as read, 1 for an edited one and -1 for a deleted one. A deleted
    // record keeps its place in recs until the save, so the numbers of the records after it do not
    // shift.
    EXPECT_EQ(st.primary.recs[4].edit_code, -1);

    // Answers the question whether to save the original file data. Yes leaves the old content
    // beside the new file as cruise_0.m77t.
    prompts_.answers = {MsgAnswer::Yes};
    w->menuSaveFileChanges->trigger();
    // A save that succeeds also closes the file, so Open is offered again.
    EXPECT_TRUE(w->menuOpen->isEnabled()) << prompts_.last_text();
    const std::string saved = root_.read("data/cruise.m77t");
    // The tabs on both sides make this match a whole field; without them 333.5 could be found
    // inside a longer number.
    EXPECT_NE(saved.find("\t333.5\t"), std::string::npos);
    EXPECT_EQ(saved.find("\t500\t"), std::string::npos);  // record 5's depth went with it
    EXPECT_EQ(root_.read("data/cruise_0.m77t"), track_file());
    const std::string log = root_.read("data/cruise.log");
    // The log gives record numbers as they were in the file before the save, counted from 1.
    EXPECT_NE(log.find("  Edited Rec Num: 3\r\n  Deleted Rec Num: 5\r\n"), std::string::npos) << log;
    // Twelve records were read and one deleted, which leaves 11. The edited record is among those
    // 11.
    EXPECT_NE(log.find("11 Records Output\r\n1 Records had Field Values Edited\r\n1 Records Deleted"),
              std::string::npos)
        << log;
}

TEST_F(TrakoraWindowTest, PolygonDrawnWithClicksDeletesAndClosingAsksAboutTheChanges)
{
    const std::string path = root_.write("data/cruise.m77t", track_file());
    auto w = window();
    open(*w, path);
    TrakoraState& st = w->plotter();
    ASSERT_EQ(record_count(st.primary.recs), 12);
    // A box round records 1..3 in pixels.
    const TplotValues7788& a = st.primary.recs[0];
    const TplotValues7788& c = st.primary.recs[2];
    // Pixel y grows downwards and the track runs north-east, so record 3 lies to the right of
    // record 1 and above it. The top edge is therefore taken from record 3 and the bottom edge
    // from record 1. The margins are a few pixels, to take in the end records and stay short of
    // record 4.
    const int x1 = a.x - 6, x2 = c.x + 4, y1 = c.y - 4, y2 = a.y + 6;
    w->sbuttonPolyDefine->click();
    // The button only arms the entry. No polygon exists until its corners have been clicked.
    EXPECT_EQ(st.polygons.entry(), PolygonEntry::armed);
    w->map_mouse_down(x1, y1, MouseButton::Left);
    EXPECT_EQ(st.polygons.entry(), PolygonEntry::drawing);
    w->map_mouse_move(x2, y1);
    w->map_mouse_down(x2, y1, MouseButton::Left);
    w->map_mouse_down(x2, y2, MouseButton::Left);
    w->map_double_click();
    // The double click adds no corner by itself. It marks the entry as closing, and the next press
    // gives the last corner and completes the polygon: three presses before it and one after make
    // the four corners of the box.
    EXPECT_EQ(st.polygons.entry(), PolygonEntry::closing);
    w->map_mouse_down(x1, y2, MouseButton::Left);
    EXPECT_EQ(st.polygons.count(), 1u);
    // A finished polygon deletes nothing yet. The Delete button applies it.
    EXPECT_FALSE(st.polygons.applied());
    EXPECT_TRUE(w->sbuttonPolyDelete->isEnabled());
    w->sbuttonPolyDelete->click();
    // Applying keeps the polygon, so that the same button can release it again.
    EXPECT_EQ(st.polygons.count(), 1u);
    EXPECT_TRUE(st.polygons.applied());
    EXPECT_EQ(st.edits.deleted_count(), 3);
    // The loop runs over all twelve records, to show that those outside the box are left at 0.
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(st.primary.recs[i - 1].edit_code, i <= 3 ? -1 : 0) << i;
    EXPECT_TRUE(w->menuSaveFileChanges->isEnabled());
    test::grab_if_asked(*w, "trakora_polygon");

    // Closing the window asks; No keeps the file as it was.
    prompts_.answers = {MsgAnswer::No};
    w->close();
    EXPECT_TRUE(
        prompts_.said("Stop! Edits, Deletes, etc. for File are Not Saved!\r\nSave File Changes before Closing File?"));
    EXPECT_TRUE(prompts_.said("File Changes Not Saved!\r\nPlease Remove Messages from log file!"));
    EXPECT_EQ(root_.read("data/cruise.m77t"), track_file());
}

TEST_F(TrakoraWindowTest, EnterInTheRecordEditorAcceptsTheChanges)
{
    const std::string path = root_.write("data/cruise.m77t", track_file());
    auto w = window();
    open(*w, path);
    TrakoraState& st = w->plotter();
    ASSERT_EQ(record_count(st.primary.recs), 12);
    ASSERT_TRUE(w->show_edit_delete_record(st.primary.recs[2].x, st.primary.recs[2].y));
    RecordEditorWindow& ed = w->editor77();
    // The fields are found by object name, so renaming one in the editor breaks this lookup; the
    // assertion after it stops the test before a null pointer is used.
    auto* field = ed.findChild<QLineEdit*>("EditTotField1");
    ASSERT_NE(field, nullptr);
    // Nothing typed yet: Enter accepts nothing.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(st.primary.recs[2].edit_code, 0);
    // Enter on a record without changes must not count as an edit, or the file would have
    // something to save.
    EXPECT_EQ(st.edits.changed_count(), 0);
    field->setText("51234.5");
    QTest::keyClick(field, Qt::Key_Return);
    // The total field is kept in hundredths of a nanotesla, so 51234.5 becomes 5123450.
    EXPECT_EQ(st.primary.recs[2].mag_tot1, 5123450);
    EXPECT_EQ(st.primary.recs[2].edit_code, 1);
    EXPECT_EQ(ed.LabelRecState->text().toStdString(), "Edited");
    // isHidden asks about the button itself, whether or not its window is on the screen. After the
    // changes are accepted there is nothing left to accept, and the button goes away.
    EXPECT_TRUE(ed.buttonAccept->isHidden());
    EXPECT_TRUE(w->menuSaveFileChanges->isEnabled());
}

TEST_F(TrakoraWindowTest, ReleasingDeleteAndClearAllKeepRecordsDeletedInTheEditor)
{
    const std::string path = root_.write("data/cruise.m77t", track_file());
    auto w = window();
    open(*w, path);
    TrakoraState& st = w->plotter();
    ASSERT_EQ(record_count(st.primary.recs), 12);
    ASSERT_TRUE(w->show_edit_delete_record(st.primary.recs[1].x, st.primary.recs[1].y));
    // Record 2 is deleted by hand before the polygon is drawn round it, so it lies inside a
    // polygon that did not delete it.
    w->editor77().delete_click();
    // A box round records 1..3 in pixels.
    const TplotValues7788& a = st.primary.recs[0];
    const TplotValues7788& c = st.primary.recs[2];
    w->sbuttonPolyDefine->click();
    // The same box as in the test above, without the mouse moves between the corners: the presses
    // alone are enough to draw a polygon.
    w->map_mouse_down(a.x - 6, c.y - 4, MouseButton::Left);
    w->map_mouse_down(c.x + 4, c.y - 4, MouseButton::Left);
    w->map_mouse_down(c.x + 4, a.y + 6, MouseButton::Left);
    w->map_double_click();
    w->map_mouse_down(a.x - 6, a.y + 6, MouseButton::Left);
    ASSERT_EQ(st.polygons.count(), 1u);
    ASSERT_FALSE(st.polygons.applied());
    // Lists the deleted records by their number from 1. Comparing the whole list shows both a
    // missing deletion and one too many.
    auto deleted = [&] {
        std::vector<int> d;
        for (int i = 1; i <= 12; ++i)
            if (st.primary.recs[i - 1].edit_code == -1) d.push_back(i);
        return d;
    };
    w->sbuttonPolyDelete->click();
    // Record 2 counts as deleted once, although the editor and the polygon both cover it.
    EXPECT_EQ(deleted(), (std::vector<int>{1, 2, 3}));
    w->sbuttonPolyDelete->click();  // released: the polygon's deletions come back
    // Releasing brings back records 1 and 3, which the polygon deleted, and not record 2, which
    // the user deleted in the editor.
    EXPECT_EQ(deleted(), (std::vector<int>{2}));
    EXPECT_EQ(st.edits.deleted_count(), 1);
    // Applied again first, so that Clear All has deletions to take back and not just a polygon to
    // remove.
    w->sbuttonPolyDelete->click();
    w->sbuttonPolyClearAll->click();
    EXPECT_EQ(deleted(), (std::vector<int>{2}));
    EXPECT_EQ(st.edits.deleted_count(), 1);
    EXPECT_TRUE(st.polygons.empty());
}

TEST_F(TrakoraWindowTest, CloseAndExitWithUnsavedChangesCanBeCancelled)
{
    const std::string path = root_.write("data/cruise.m77t", track_file());
    auto w = window();
    open(*w, path);
    TrakoraState& st = w->plotter();
    ASSERT_EQ(record_count(st.primary.recs), 12);
    const TplotValues7788& r4 = st.primary.recs[3];
    ASSERT_TRUE(w->show_edit_delete_record(r4.x, r4.y));
    w->editor77().delete_click();
    ASSERT_EQ(st.edits.deleted_count(), 1);
    const std::string question =
        "Stop! Edits, Deletes, etc. for File are Not Saved!\r\nSave File Changes before Closing File?";

    // Close, then Cancel: the file stays open with its deletion.
    prompts_.answers = {MsgAnswer::Cancel};
    w->menuClose->trigger();
    ASSERT_FALSE(prompts_.messages.empty());
    EXPECT_EQ(prompts_.messages.back().text, question);
    EXPECT_EQ(prompts_.messages.back().buttons, MsgButtons::YesNoCancel);
    // After Cancel the format, the deletion and its count must all be as before. A close that had
    // cleared one of them first would lose the user's work.
    EXPECT_EQ(st.primary.format, dfM77T);
    EXPECT_EQ(st.primary.recs[3].edit_code, -1);
    EXPECT_EQ(st.edits.deleted_count(), 1);
    EXPECT_TRUE(w->menuClose->isEnabled());
    EXPECT_TRUE(w->menuSaveFileChanges->isEnabled());
    // This message belongs to the answer No. Cancel decides nothing about the changes, so it must
    // not appear.
    EXPECT_FALSE(prompts_.said("File Changes Not Saved!"));

    // Exit, then Cancel: the window stays, the file and its changes too.
    prompts_.answers = {MsgAnswer::Cancel};
    w->menuExit->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompts_.messages.back().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(st.edits.deleted_count(), 1);
    EXPECT_EQ(root_.read("data/cruise.m77t"), track_file());

    // Exit, then Yes: saved, then closed.
    prompts_.answers = {MsgAnswer::Yes, MsgAnswer::No};
    w->menuExit->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    // Record 4 has latitude 42 + 3 * 0.01, written as 42.030000. Its line is gone from the file,
    // while record 5 with 42.040000 is still there, so one line was removed and not the rest of
    // the file.
    EXPECT_EQ(root_.read("data/cruise.m77t").find("\t42.030000\t"), std::string::npos);
    EXPECT_NE(root_.read("data/cruise.m77t").find("\t42.040000\t"), std::string::npos);
}

TEST_F(TrakoraWindowTest, SurveyIdsGetOneClassEach)
{
    const std::string path = root_.write("data/cruise.m77t", track_file());
    auto w = window();
    open(*w, path, dtSURVID);
    TrakoraState& st = w->plotter();
    ASSERT_EQ(record_count(st.primary.recs), 12);
    // The ids are text, so each distinct one in view becomes a class of its own: records 1 to 6
    // are AAA and 7 to 12 are BBB.
    EXPECT_EQ(st.inViewIdList.items(), (std::vector<std::string>{"AAA", "BBB"}));
    EXPECT_EQ(w->plot_options_state().idLabelCount, 2);
    // Checked before the indexing below. There may be more counts than classes in use, so the size
    // is not compared for equality.
    ASSERT_GE(st.classCounts.size(), 2u);
    EXPECT_EQ(st.classCounts[0], 6);
    EXPECT_EQ(st.classCounts[1], 6);
}

TEST_F(TrakoraWindowTest, QualityControlMarksValuesOutsideTheLimits)
{
    const std::string path = root_.write("data/cruise.m77t", track_file());
    auto w = window();
    open(*w, path, dtTOTMAG);
    // Fills in the dialog as a user would; ScriptedDialogs then puts the entries through the same
    // check as the OK button.
    dialogs_.qc = [](QcDialogState& s) {
        s.fields.enabled = true;
        s.fields.value = true;
        s.fields.valueMin = "50000";
        s.fields.valueMax = "50050";
        s.fields.action = 0;
    };
    w->menuQualControl->trigger();
    // The fields are 50000 to 50110 in steps of 10. Records 1 to 6 go up to 50050 and stay inside,
    // as a value equal to the limit is not marked; records 7 to 12, from 50060 on, give the six
    // markers.
    EXPECT_EQ(prompts_.last_text(), "6 Markers for your Quality Control Criteria");
    EXPECT_TRUE(w->plotter().markers.shown());
    // The menu text names what a click would do next, so it reads Hide while markers are shown.
    EXPECT_EQ(w->menuShowMarkers->text().toStdString(), "Hide Markers");
    test::grab_if_asked(*w, "trakora_qc_markers");

    // The dialog reopens with the entries of the last run.
    TdialogTrakoraQualControl d(w->qc_state(), w.get());
    test::open_dialog(d);
    EXPECT_TRUE(d.CheckBoxValue->isChecked());
    EXPECT_EQ(d.EditValueMax->text().toStdString(), "50050");
    EXPECT_EQ(d.CheckBoxValue->text().toStdString(), "Mag Total Field 1");
    test::grab_if_asked(d, "trakora_qc_dialog");
    d.reject();
}

// Quality control over the entire file runs for a track near the pole and
// for one round the globe: the area fields take the file's extent as far as
// the globe goes (the whole world for a track round it), the check of OK
// accepts them and no record falls outside the area.
TEST_F(TrakoraWindowTest, QualityControlOfTheEntireFileRunsForPolarAndGlobeTracks)
{
    // The first case spans 220 degrees of longitude, and 5 % of that is 11. Left is -150 - 11 =
    // -161, right 70 + 11 = 81 and bottom 80 - 11 = 69; the top would be 100.9 and is held at 90.
    // In the second case 5 % of 330 is 16.5 on each side, which makes 363 degrees, more than the
    // globe has. Latitudes are ten characters wide and longitudes eleven, filled with blanks, and
    // are compared as text.
    struct Case {
        const char* what;
        std::vector<double> lats, lons;
        const char *top, *bottom, *left, *right;
    } cases[] = {
        {"near the pole",
         {80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 89.5, 89.9},
         {-150, -130, -110, -90, -70, -50, -30, -10, 10, 30, 50, 70},
         " 90.000000",
         " 69.000000",
         "-161.000000",
         "  81.000000"},
        // Padded by 5 % a track over 330 degrees goes round the globe.
        {"near the pole, wide",
         {80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 89.5, 89.9},
         {-170, -140, -110, -80, -50, -20, 10, 40, 70, 100, 130, 160},
         " 90.000000",
         " 63.500000",
         "-180.000000",
         " 180.000000"},
        // Across Greenwich once and the date line three times: the extent is
        // the whole band 0..360.
        {"round the globe",
         {10, 10.1, 10.2, 10.3, 10.4, 10.5, 10.6, 10.7, 10.8, 10.9, 11, 11.1},
         {-30, 30, 90, 150, -150, 150, -150, -90, -60, -40, -35, -32},
         " 32.150000",
         "-11.050000",
         "-180.000000",
         " 180.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = test::m77t_title();
        // The three lists of a case run in step, with one latitude and one longitude for each
        // point. The total fields are those of track_file(), so the same limits again leave six
        // records outside.
        for (std::size_t i = 0; i < c.lats.size(); ++i)
            text += test::m77t_point("AAA", std::to_string(c.lats[i]), std::to_string(c.lons[i]), "",
                                     std::to_string(50000 + 10 * i), std::to_string(1200 + i));
        const std::string path = root_.write("data/wide.m77t", text);
        prompts_.messages.clear();
        // Each case gets a new window, so that no area or limit entered in the case before is
        // carried into this one.
        auto w = window();
        open(*w, path, dtTOTMAG);
        QcDialogFields shown;
        dialogs_.qc = [&](QcDialogState& s) {
            s.fields.enabled = true;
            s.fields.value = true;
            s.fields.valueMin = "50000";
            s.fields.valueMax = "50050";
            s.fields.action = 0;
            s.fields.latLon = true;
            // Copied while the dialog is up. The area fields are not set by this callback, so the
            // copy holds what the window itself put there.
            shown = s.fields;
        };
        w->menuQualControl->trigger();
        // The area choice is still the entire file, whose panel is disabled; the extent is filled
        // in all the same, and the check reads it.
        EXPECT_EQ(shown.area, 0);
        EXPECT_FALSE(shown.areaPanelEnabled);
        EXPECT_EQ(shown.top, c.top);
        EXPECT_EQ(shown.bottom, c.bottom);
        EXPECT_EQ(shown.left, c.left);
        EXPECT_EQ(shown.right, c.right);
        // Only the six total fields above 50050 are marked.
        EXPECT_EQ(prompts_.last_text(), "6 Markers for your Quality Control Criteria");
        // The callback refers to shown, which ends with this turn of the loop, so it must not stay
        // set.
        dialogs_.qc = nullptr;
    }
}

TEST_F(TrakoraWindowTest, ReferenceDataInOtherUnitsIsRefusedWithBothMessages)
{
    const std::string path = root_.write("data/cruise.m77t", track_file());
    const std::string ref = root_.write("data/air.m88t", air_track(4));
    auto w = window();
    open(*w, path);
    ASSERT_EQ(record_count(w->plotter().primary.recs), 12);
    // A file that is no trackline file is refused by its name.
    prompts_.fileAnswers.push_back(root_.write("data/grid.asc", "ncols 1\r\n"));
    w->menuOpenRef->trigger();
    EXPECT_EQ(prompts_.last_text(), "Sorry, Only MGD77T (*.m77t) and MAG88T (*.m88t) data files at this time");

    // Total field is in other units than the depths plotted now, which is what has the reference
    // refused.
    dialogs_.parameters.push_back(dtTOTMAG);
    prompts_.fileAnswers.push_back(ref);
    w->menuOpenRef->trigger();
    EXPECT_TRUE(prompts_.said("Stop! Data Units of Reference Data do not agree with current Plotted Data:\r\n"
                              "Use menu Options -> Specify Units to set main data units"));
    EXPECT_EQ(prompts_.last_text(), "Stop!Reference Data Type will not work with current Plotted Data!");
    EXPECT_FALSE(w->plotter().referenceShown);
    EXPECT_TRUE(dialogs_.mag88Asked.back());
    EXPECT_EQ(dialogs_.notes.back(), "Choose MGD77T Geophysical Parameter for Reference Data");

    // Plotting total field, the same reference is drawn under the track.
    dialogs_.parameters = {dtTOTMAG};
    w->MenuGeoParam->trigger();
    ASSERT_EQ(w->plotter().primary.paramCode, dtTOTMAG);
    dialogs_.parameters = {dtTOTMAG};
    prompts_.fileAnswers.push_back(ref);
    w->menuOpenRef->trigger();
    EXPECT_TRUE(w->plotter().referenceShown);
    // All four points are drawn, although the reference lies on a line of its own beside the
    // track.
    EXPECT_EQ(w->plotter().reference.pointsPlotted, 4);
    EXPECT_EQ(w->menuShowHideRef->text().toStdString(), "Hide Reference Data");
    EXPECT_FALSE(w->menuOpenRef->isEnabled());
    // A click on a reference point opens it read-only.
    const TplotValues7788& r = w->plotter().reference.recs[1];
    ASSERT_TRUE(w->show_edit_delete_record(r.x, r.y));
    EXPECT_EQ(w->editor77().LabelRecState->text().toStdString(), "Reference");
    // Reference data is there to compare with. It has no deletions or edits to save, so the editor
    // offers no Delete for it.
    EXPECT_FALSE(w->editor77().buttonDeleteRec->isVisible());
    w->menuShowHideRef->trigger();
    EXPECT_EQ(w->menuShowHideRef->text().toStdString(), "Show Reference Data");
    // The editor was showing a reference point, so it goes with the points when they are hidden.
    EXPECT_FALSE(w->editor77().isVisible());
    w->menuCloseRef->trigger();
    EXPECT_TRUE(w->menuOpenRef->isEnabled());
    // Close drops the reference records, where Hide above just stopped showing them.
    EXPECT_EQ(record_count(w->plotter().reference.recs), 0);
}

TEST_F(TrakoraWindowTest, TheCommandLineOpensTheDataAndTheReferenceAtTheFirstShowing)
{
    const std::string path = root_.write("data/cruise.m77t", track_file());
    const std::string missing = root_.file("data/none.m77t");
    // One parameter for each file named. The second file does not exist, so its entry may stay
    // unused.
    dialogs_.parameters = {dtTOPO, dtTOPO};
    // The files are opened while the window is first shown, which happens inside window(), so the
    // messages are there when it returns.
    auto w = window({path, missing});
    EXPECT_TRUE(prompts_.said("Unable to open Input file: " + missing));
    QApplication::processEvents();
    // A reference that cannot be read must not take the main data with it: the twelve records stay
    // plotted.
    EXPECT_EQ(record_count(w->plotter().primary.recs), 12);
    EXPECT_TRUE(prompts_.said("ERROR in Input Data File Read: 0  Reference Data"));
    EXPECT_FALSE(w->plotter().referenceShown);
}

TEST_F(TrakoraWindowTest, ProfilesFollowTwoClicksAndTheHistogramTheLastPlot)
{
    const std::string path = root_.write("data/cruise.m77t", track_file());
    auto w = window();
    open(*w, path);
    TrakoraState& st = w->plotter();
    ASSERT_EQ(record_count(st.primary.recs), 12);
    w->sbuttonProfileTrk->click();
    // While a profile is being picked, clicks on the map choose its ends. That is why the calls
    // below go through show_edit_delete_record and yet open no editor.
    EXPECT_EQ(st.profile.mode(), ProfileMode::pickStart);
    EXPECT_FALSE(w->sbuttonProfileTrk->isEnabled());
    EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(), "Click Start Point of current Profile.");
    w->show_edit_delete_record(st.primary.recs[1].x, st.primary.recs[1].y);
    EXPECT_EQ(st.profile.mode(), ProfileMode::pickEnd);
    w->show_edit_delete_record(st.primary.recs[8].x, st.primary.recs[8].y);
    // After the second end the mode goes back to the start and not to off, so another profile can
    // be picked at once.
    EXPECT_EQ(st.profile.mode(), ProfileMode::pickStart);
    ASSERT_TRUE(w->profile_window().isVisible());
    // Both ends belong to the profile: records 2 to 9 are 8 points. The name takes the survey of
    // the start record, AAA, although record 9 belongs to BBB.
    EXPECT_EQ(w->profile_window().data().profilePointCount, 8);
    EXPECT_EQ(w->profile_window().data().profileName, "AAA 2-9");
    test::grab_if_asked(w->profile_window(), "trakora_profile");

    w->sbuttonHistoVal->click();
    ASSERT_TRUE(w->histogram_window().isVisible());
    const HistogramData& h = w->histogram_window().data();
    int total = 0;
    // The classes together have to hold each plotted record once, whatever limits the classes
    // have.
    for (int c : h.histoCounts) total += c;
    EXPECT_EQ(total, 12);
    EXPECT_TRUE(w->menuHistoVal->isChecked());
    test::grab_if_asked(w->histogram_window(), "trakora_histogram");
    // The same button shows and hides the histogram, and the check mark in the menu has to follow
    // it.
    w->sbuttonHistoVal->click();
    EXPECT_FALSE(w->histogram_window().isVisible());
    EXPECT_FALSE(w->menuHistoVal->isChecked());

    w->sbuttonInfo->click();
    // Depths are negative here, so the maximum is the shallowest record, -100, and the minimum the
    // deepest, -1200.
    EXPECT_TRUE(prompts_.last_text().starts_with(
        "Plotted Data Info:\r\nMaximum Value: -100 meters\r\nMinimum Value: -1200 meters"))
        << prompts_.last_text();
}

TEST_F(TrakoraWindowTest, AProfileEndsInTheRecordsItsStartIsIn)
{
    const std::string path = root_.write("data/cruise.m77t", track_file());
    auto w = window();
    open(*w, path, dtTOTMAG);
    dialogs_.parameters = {dtTOTMAG};
    // Three points, so that none of them shares its position with a record of the track.
    prompts_.fileAnswers.push_back(root_.write("data/air.m88t", air_track(3)));
    w->menuOpenRef->trigger();
    TrakoraState& st = w->plotter();
    ASSERT_TRUE(st.referenceShown);
    const auto click = [&](const TplotValues7788& r) { w->show_edit_delete_record(r.x, r.y); };

    // A pair from both sets is refused, and the start is picked again.
    const struct {
        const TplotValues7788& start;
        const TplotValues7788& end;
        std::string said;
    } mixed[] = {
        {st.primary.recs[1], st.reference.recs[1],
         "Sorry, Start Profile Point is Non-Reference, End Point is Reference!"},
        {st.reference.recs[0], st.primary.recs[8],
         "Sorry, Start Profile Point is Reference, End Point is Non-Reference!"},
    };
    // Pressed once for both pairs and the profile after them: a refused pair leaves the picking
    // on.
    w->sbuttonProfileTrk->click();
    for (const auto& c : mixed) {
        click(c.start);
        ASSERT_EQ(st.profile.mode(), ProfileMode::pickEnd);
        click(c.end);
        EXPECT_EQ(prompts_.last_text(), c.said + "\r\nStart Again.");
        // The refusal forgets the start too. If it were kept, the next click would be taken as an
        // end and the second pair would be checked against the wrong point.
        EXPECT_EQ(st.profile.mode(), ProfileMode::pickStart);
        EXPECT_EQ(test::named<QLabel>(*w, "statusbarHint")->text().toStdString(),
                  "Click Start Point of current Profile.");
    }
    EXPECT_FALSE(w->profile_window().isVisible());

    // Both ends in the reference data make its profile.
    click(st.reference.recs[0]);
    click(st.reference.recs[2]);
    EXPECT_EQ(st.profile.mode(), ProfileMode::pickStart);
    ASSERT_TRUE(w->profile_window().isVisible());
    // Points 1 to 3 of the reference, both ends counted.
    EXPECT_EQ(w->profile_window().data().profilePointCount, 3);
}

TEST_F(TrakoraWindowTest, CarterThroughTheOptionsMenu)
{
    TempDir tables;
    test::CarterText text;
    // Corrected depths for 100, 200, 300 and 400 m. A travel time of 0.4 s there and back at 1500
    // m/s is 0.4 * 1500 / 2 = 300 m, the third entry, so the corrected depth is 303 m.
    text.areas[1] = {101, 202, 303, 404};
    std::string error;
    ASSERT_TRUE(text.write_tables(tables.path().string(), error)) << error;
    std::string file = test::m77t_title();
    for (int i = 0; i < 3; ++i)
        file += test::m77t_line(
            {{m77tSURVEY_ID, "C"}, {m77tLAT, std::to_string(42 + i * 0.01)}, {m77tLON, "-70"}, {m77tBAT_TTIME, "0.4"}});
    const std::string path = root_.write("data/tt.m77t", file);
    auto w = window();
    // Set before the correction is triggered, so that it reads the tables made above.
    w->carterFolder = tables.path().string();
    open(*w, path, dtTTIME);
    ASSERT_EQ(record_count(w->plotter().primary.recs), 3);
    ASSERT_TRUE(w->menuCorrectDepths->isEnabled());
    w->menuCorrectDepths->trigger();
    EXPECT_TRUE(prompts_.said("3 Corrections Made"));
    // With each depth corrected there is nothing left to correct, so the command is not offered a
    // second time.
    EXPECT_FALSE(w->menuCorrectDepths->isEnabled());
    EXPECT_TRUE(w->menuSaveFileChanges->isEnabled());
    prompts_.answers = {MsgAnswer::No};
    w->menuSaveFileChanges->trigger();
    const std::string saved = root_.read("data/tt.m77t");
    // The match runs from the travel time to the end of the line. The 15 tabs stand for empty
    // fields, so it also shows that the correction filled in no field after the code.
    EXPECT_NE(saved.find("\t0.4\t303\t63" + std::string(15, '\t') + "\r\n"), std::string::npos) << saved;
    EXPECT_NE(root_.read("data/tt.log").find("3 Depths Corrected w/ Carters Tables"), std::string::npos);
}

// Depths that Carter's correction could only keep at 1500 m/s (travel
// times deeper than the tables reach) wait for the save like corrected
// ones: Save is offered, Close asks, and the save writes and counts them.
TEST_F(TrakoraWindowTest, DepthsCarterKeptAt1500MetresASecondAreUnsavedChanges)
{
    TempDir tables;
    test::CarterText text;
    text.areas[1] = {101, 202, 303, 404};  // to 400 m
    std::string error;
    ASSERT_TRUE(text.write_tables(tables.path().string(), error)) << error;
    std::string file = test::m77t_title();
    for (int i = 0; i < 2; ++i)
        file += test::m77t_line({{m77tSURVEY_ID, "C"},
                                 {m77tLAT, std::to_string(42 + i * 0.01)},
                                 {m77tLON, "-70"},
                                 {m77tBAT_TTIME, "0.8"}});  // 600 m
    const std::string path = root_.write("data/deep.m77t", file);
    auto w = window();
    w->carterFolder = tables.path().string();
    open(*w, path, dtTTIME);
    ASSERT_EQ(record_count(w->plotter().primary.recs), 2);
    w->menuCorrectDepths->trigger();
    // No depth came from the tables, and both records still got one.
    ASSERT_TRUE(prompts_.said("0 Corrections Made, \r\n   2 Failed (used 1500 m/sec)"));
    EXPECT_TRUE(w->menuSaveFileChanges->isEnabled());

    // Close asks; Cancel keeps the file open with its depths.
    prompts_.answers = {MsgAnswer::Cancel};
    w->menuClose->trigger();
    EXPECT_TRUE(
        prompts_.said("Stop! Edits, Deletes, etc. for File are Not Saved!\r\nSave File Changes before Closing File?"));
    ASSERT_EQ(w->plotter().primary.format, dfM77T);
    // 0.8 s there and back at 1500 m/s is 600 m, kept as hundredths with the depth negative:
    // -60000.
    EXPECT_EQ(w->plotter().primary.recs[0].corr_depth(), -60000);

    prompts_.answers = {MsgAnswer::No};
    w->menuSaveFileChanges->trigger();
    const std::string saved = root_.read("data/deep.m77t");
    // The code after the depth is 97, where a depth corrected from the tables gets 63, so the file
    // itself tells the two apart.
    EXPECT_NE(saved.find("\t0.8\t600\t97" + std::string(15, '\t') + "\r\n"), std::string::npos) << saved;
    EXPECT_NE(root_.read("data/deep.log").find("2 Carters Correction Failures (1500 m/sec used)"), std::string::npos);
}

// Revert to Orig after an edit of a record that Carter's correction changed
// brings back the corrected depth with its code, whether the record was
// picked again before the revert or not.
TEST_F(TrakoraWindowTest, RevertAfterCarterKeepsTheCorrectedDepthAndItsCode)
{
    TempDir tables;
    test::CarterText text;
    text.areas[1] = {101, 202, 303, 404};  // 300 m gives 303 m
    std::string error;
    ASSERT_TRUE(text.write_tables(tables.path().string(), error)) << error;
    std::string file = test::m77t_title();
    for (int i = 0; i < 2; ++i)
        file += test::m77t_line({{m77tSURVEY_ID, "C"},
                                 {m77tLAT, std::to_string(42 + i * 0.01)},
                                 {m77tLON, "-70"},
                                 {m77tBAT_TTIME, "0.4"},
                                 {m77tMAG_TOT, "50000"}});
    const std::string path = root_.write("data/rv.m77t", file);
    auto w = window();
    w->carterFolder = tables.path().string();
    open(*w, path, dtTTIME);
    TrakoraState& st = w->plotter();
    ASSERT_EQ(record_count(st.primary.recs), 2);
    w->menuCorrectDepths->trigger();
    ASSERT_TRUE(prompts_.said("2 Corrections Made"));
    // The editor is the same object for both records, so this reference can be kept through the
    // loop.
    RecordEditorWindow& ed = w->editor77();
    // Record 1 is reverted right after its edit, while record 2 is picked again first, which loads
    // the edited values into the editor anew. Both ways have to lead back to the same values.
    for (int i : {1, 2}) {
        const TplotValues7788& r = st.primary.recs[i - 1];
        ASSERT_TRUE(w->show_edit_delete_record(r.x, r.y));
        ed.set_field("EditTotField1", "51234");
        ed.accept_click();
        ASSERT_EQ(st.primary.recs[i - 1].mag_tot1, 5123400);
        if (i == 2) {
            ASSERT_TRUE(w->show_edit_delete_record(r.x, r.y));  // picked again
        }
        ed.revert_click();
        // The typed 51234 is gone and the file's 50000 is back, in hundredths. Whether the
        // corrected depth survived shows in the saved file below.
        EXPECT_EQ(st.primary.recs[i - 1].mag_tot1, 5000000);
    }
    prompts_.answers = {MsgAnswer::No};
    w->menuSaveFileChanges->trigger();
    const std::string saved = root_.read("data/rv.m77t");
    // Both lines have the same fields from the travel time on: 303 and its code from the
    // correction, and the total field as first read. A revert to the state before the correction
    // would lose the 303 and the 63.
    const std::string expected = "\t0.4\t303\t63\t\t\t50000" + std::string(12, '\t') + "\r\n";
    std::size_t at = saved.find(expected);
    ASSERT_NE(at, std::string::npos) << saved;
    // The second search starts one character after the first hit, so it succeeds only if the other
    // record has the same fields too.
    EXPECT_NE(saved.find(expected, at + 1), std::string::npos) << saved;
}

// The MAG88T record editor shows a record's line id and fiducial as the file
// holds them, and an edit of them typed into its fields is saved: the saved
// line has the typed ids in those two fields and every other field as it
// was; every other line comes back byte-identical.
TEST_F(TrakoraWindowTest, Mag88tEditorShowsAndSavesLineIdAndFiducial)
{
    std::string text = test::m88t_title();
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i) {
        // The lines are kept one by one as well as in the file's text, so that the expected file
        // can be put together from the lines that must not change.
        lines.push_back(test::m88t_line({{m88tSURVEY_ID, "AIR"},
                                         {m88tLAT, std::to_string(42 + i * 0.05)},
                                         {m88tLON, "-69.95"},
                                         {m88tLINEID, "F010"},
                                         {m88tFIDUCIAL, std::to_string(1797 + i)},
                                         {m88tMAG_TOTOBS, std::to_string(50000 + i)}}));
        text += lines.back();
    }
    const std::string path = root_.write("data/air.m88t", text);
    auto w = window();
    open(*w, path, dtTOTMAG);
    TrakoraState& st = w->plotter();
    ASSERT_EQ(record_count(st.primary.recs), 5) << prompts_.last_text();
    ASSERT_TRUE(w->show_edit_delete_record(st.primary.recs[2].x, st.primary.recs[2].y));
    RecordEditorWindow& ed = w->editor88();
    ASSERT_EQ(ed.session().recIndex, 2);
    auto* lineId = ed.findChild<QLineEdit*>("EditLineId");
    auto* pointId = ed.findChild<QLineEdit*>("EditPointId");
    ASSERT_TRUE(lineId && pointId);
    EXPECT_EQ(lineId->text().toStdString(), "F010");
    // The fiducials start at 1797, so the third record has 1797 + 2 = 1799.
    EXPECT_EQ(pointId->text().toStdString(), "1799");
    EXPECT_FALSE(lineId->isReadOnly() || pointId->isReadOnly());

    // Typed into the fields as a user does, accepted with the button.
    lineId->selectAll();
    QTest::keyClicks(lineId, "F999");
    pointId->selectAll();
    QTest::keyClicks(pointId, "77");
    // The button appears because of the typing, so this also shows that keys in these two fields
    // count as a change.
    ASSERT_TRUE(ed.buttonAccept->isVisible());
    ed.buttonAccept->click();
    EXPECT_EQ(ed.LabelRecState->text().toStdString(), "Edited") << prompts_.last_text();
    EXPECT_EQ(lineId->text().toStdString(), "F999");
    EXPECT_EQ(pointId->text().toStdString(), "77");
    test::grab_if_asked(ed, "trakora_editor88_ids");

    prompts_.answers = {MsgAnswer::Yes};  // keep the backup
    w->menuSaveFileChanges->trigger();
    ASSERT_TRUE(w->menuOpen->isEnabled()) << prompts_.last_text();
    Tm88tRay want;
    // The last two characters are the line end, which is taken off before the line is split and
    // put back after it is joined again. Changing just two of the split fields makes any other
    // difference in the saved line fail the comparison.
    split_m88t_line(lines[2].substr(0, lines[2].size() - 2), want);
    want[m88tLINEID] = "F999";
    want[m88tFIDUCIAL] = "77";
    std::string expected = test::m88t_title();
    for (int i = 0; i < 5; ++i) expected += i == 2 ? join_m88t_line(want) + "\r\n" : lines[i];
    EXPECT_EQ(root_.read("data/air.m88t"), expected);
    // The backup has to equal the text first written, not the edited state.
    EXPECT_EQ(root_.read("data/air_0.m88t"), text);
}

// Close forgets the reference data with the file: the next file's caption
// names no reference and Open Reference Data is offered again. An open that
// fails leaves polygon entry off, as before any file.
TEST_F(TrakoraWindowTest, CloseAndAFailedOpenLeaveNothingOfTheFileBefore)
{
    const std::string path = root_.write("data/cruise.m77t", track_file());
    // The same records under another name, so that the caption tells which file is the reference.
    const std::string ref = root_.write("data/cruise_ref.m77t", track_file());
    auto w = window();
    open(*w, path);
    ASSERT_EQ(record_count(w->plotter().primary.recs), 12) << prompts_.last_text();
    dialogs_.parameters = {dtTOPO};
    prompts_.fileAnswers.push_back(ref);
    w->menuOpenRef->trigger();
    ASSERT_TRUE(w->plotter().referenceLoaded) << prompts_.last_text();
    ASSERT_NE(w->windowTitle().toStdString().find("Reference Data: cruise_ref.m77t"), std::string::npos);
    // The reference is not closed by itself first: Close has to drop it together with the main
    // file.
    w->menuClose->trigger();
    open(*w, path);
    ASSERT_EQ(record_count(w->plotter().primary.recs), 12) << prompts_.last_text();
    EXPECT_EQ(w->windowTitle().toStdString(), "MARVIK-NG Trakora Topography: " + path + "  ");
    EXPECT_TRUE(w->menuOpenRef->isEnabled());
    EXPECT_FALSE(w->menuCloseRef->isEnabled());

    w->menuClose->trigger();
    // Emptied so that open() adds the one parameter this attempt can use.
    dialogs_.parameters.clear();
    open(*w, root_.write("data/empty.m77t", test::m77t_title()));
    ASSERT_EQ(w->plotter().primary.format, dfNONE);
    // The window has to be back in the state it has before any file, although two files were open
    // in it earlier.
    EXPECT_TRUE(w->menuOpen->isEnabled());
    EXPECT_FALSE(w->sbuttonPolyDefine->isEnabled());
    EXPECT_FALSE(w->menuClose->isEnabled());
    EXPECT_FALSE(w->menuOpenRef->isEnabled());
}

// The legend names the units of the parameter plotted now: after Choose Geo
// Parameter the word under the bar is the new parameter's (its units as the
// engine gives them), not the one plotted before.
TEST_F(TrakoraWindowTest, TheLegendNamesTheUnitsOfTheParameterPlotted)
{
    std::string text = test::m77t_title();
    for (int i = 0; i < 8; ++i)
        text += test::m77t_line({{m77tSURVEY_ID, "AAA"},
                                 {m77tDATE, "20130105"},
                                 {m77tTIME, std::to_string(1200 + i)},
                                 {m77tLAT, std::to_string(42 + i * 0.01)},
                                 {m77tLON, std::to_string(-70 + i * 0.01)},
                                 {m77tCORR_DEPTH, std::to_string(100 + 100 * i)},
                                 {m77tMAG_TOT, std::to_string(50000 + 10 * i)},
                                 {m77tFREEAIR, std::to_string(10 + i)}});
    auto w = window();
    open(*w, root_.write("data/three.m77t", text), dtTOTMAG);
    ASSERT_EQ(record_count(w->plotter().primary.recs), 8) << prompts_.last_text();
    // The expected word is asked from the engine and not written out here, so the test holds
    // whatever wording the engine uses.
    EXPECT_EQ(w->legend().labelUnits->text().toStdString(), units_word(param_info(dtTOTMAG).units, ""));
    // The last step returns to the parameter plotted first, so a legend that was renamed just once
    // would be found out.
    for (TdataType p : {dtTOPO, dtFREEAIR, dtTOTMAG}) {
        SCOPED_TRACE(static_cast<int>(p));
        dialogs_.parameters = {p};
        w->MenuGeoParam->trigger();
        QApplication::processEvents();
        ASSERT_EQ(w->plotter().primary.paramCode, p) << prompts_.last_text();
        EXPECT_EQ(w->legend().labelUnits->text().toStdString(), units_word(param_info(p).units, ""));
    }
}

// Enter at Trakora's questions whose Yes changes data: "Replace Corrected
// Meters ... with Carters Corrected Meters?" leaves every depth as the file
// has it, and the question about unsaved changes at Close keeps the file
// open with its changes (the suite's real box, answered with Enter).
TEST_F(TrakoraWindowTest, EnterAtQuestionsThatChangeDataChangesNothing)
{
    TempDir tables;
    test::CarterText text;
    text.areas[1] = {101, 202, 303, 404};
    std::string error;
    ASSERT_TRUE(text.write_tables(tables.path().string(), error)) << error;
    std::string file = test::m77t_title();
    for (int i = 0; i < 3; ++i)
        file += test::m77t_line({{m77tSURVEY_ID, "C"},
                                 {m77tLAT, std::to_string(42 + i * 0.01)},
                                 {m77tLON, "-70"},
                                 {m77tBAT_TTIME, "0.4"},
                                 {m77tCORR_DEPTH, "300"}});
    const std::string path = root_.write("data/tt.m77t", file);
    auto w = window();
    w->carterFolder = tables.path().string();
    open(*w, path, dtTTIME);
    TrakoraState& st = w->plotter();
    ASSERT_EQ(record_count(st.primary.recs), 3) << prompts_.last_text();
    ASSERT_TRUE(w->menuCorrectDepths->isEnabled());
    std::vector<std::int32_t> before;
    for (int i = 0; i < 3; ++i) before.push_back(st.primary.recs[i].corr_depth());
    {
        // Takes over the prompts while it is in scope. The fixture's recorder is put back by hand
        // after the block, before anything else can ask.
        test::EnterKeyPrompts enter;
        w->menuCorrectDepths->trigger();
        bool asked = false;
        // The question is looked for among all messages, and has to be found: without the asked
        // flag the test would pass if nothing had been asked at all.
        for (const auto& m : enter.messages)
            if (m.text.find("Replace Corrected Meters in file with Carters Corrected Meters?") != std::string::npos) {
                asked = true;
                EXPECT_EQ(m.enterAnswer, MsgAnswer::No);
            }
        ASSERT_TRUE(asked) << enter.last_text();
    }
    set_prompts(&prompts_);
    // Compared with the depths taken before the correction. An answer of Yes would have turned 300
    // m into 303 m.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(st.primary.recs[i].corr_depth(), before[i]) << i;
    EXPECT_FALSE(st.changes_pending());

    // A change waiting; Close and Enter: the file stays open, changed.
    ASSERT_TRUE(w->show_edit_delete_record(st.primary.recs[1].x, st.primary.recs[1].y));
    w->editor77().delete_click();
    ASSERT_TRUE(st.changes_pending());
    {
        test::EnterKeyPrompts enter;
        w->menuClose->trigger();
        // Checked inside the block, since the message is recorded by enter and not by prompts_.
        ASSERT_TRUE(enter.said("Save File Changes before Closing File?")) << enter.last_text();
    }
    set_prompts(&prompts_);
    EXPECT_EQ(st.primary.format, dfM77T);
    EXPECT_TRUE(st.changes_pending());
    // Neither question led to a write: the file is still, byte for byte, what the test made.
    EXPECT_EQ(root_.read("data/tt.m77t"), file);
}

}  // namespace marvik::trakora

namespace marvik::trakora {

TEST_F(TrakoraWindowTest, ReadingAndSavingALargeFileCanBeCancelledFromTheProgressWindow)
{
    const std::string path = root_.write("data/long.m77t", test::long_track(12500));
    auto w = window();
    // Taken before the open, so that a change log or any other file made by the cancelled read
    // shows up as a difference.
    const auto before = test::folder_bytes(root_.path() / "data");
    {
        // Presses Cancel on the progress window. It is made before the open because the read runs
        // to its end, or to its cancel, inside that call.
        test::CancelAtFirstMove cancel(w->job_progress().form());
        open(*w, path);
        EXPECT_TRUE(cancel.pressed);
        EXPECT_EQ(cancel.label, "Reading.  Please Wait.");
    }
    EXPECT_FALSE(w->job_progress().form().isVisible());
    EXPECT_TRUE(w->menuOpen->isEnabled()) << "no file open";
    EXPECT_FALSE(w->menuClose->isEnabled());
    EXPECT_EQ(w->plotter().primary.format, dfNONE);
    EXPECT_EQ(record_count(w->plotter().primary.recs), 0);
    // Compared inside EXPECT_TRUE, so that a failure does not print the bytes of the whole folder.
    EXPECT_TRUE(test::folder_bytes(root_.path() / "data") == before) << "no change log made";
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();

    // The cancelled open may have left its parameter in the queue.
    dialogs_.parameters.clear();
    open(*w, path);
    TrakoraState& st = w->plotter();
    ASSERT_EQ(record_count(st.primary.recs), 12500) << prompts_.last_text();
    const TplotValues7788& r = st.primary.recs[3];
    ASSERT_TRUE(w->show_edit_delete_record(r.x, r.y));
    // The records lie 0.0001 degrees apart over 1.25 degrees, so many of them share a pixel and
    // the click may find a neighbour of r. The index is therefore taken from the editor and not
    // assumed to be 3.
    const int deleted = w->editor77().session().recIndex;
    w->editor77().delete_click();
    ASSERT_TRUE(w->menuSaveFileChanges->isEnabled());
    // A new snapshot, since the open that succeeded has made its change log in this folder.
    const auto opened = test::folder_bytes(root_.path() / "data");
    {
        test::CancelAtFirstMove cancel(w->job_progress().form());
        w->menuSaveFileChanges->trigger();
        EXPECT_TRUE(cancel.pressed);
        EXPECT_EQ(cancel.label, "Saving.  Please Wait.");
    }
    EXPECT_TRUE(test::folder_bytes(root_.path() / "data") == opened) << "the file as it was, no temporary beside it";
    EXPECT_TRUE(w->menuSaveFileChanges->isEnabled()) << "the change is still to be saved";
    // A cancelled save must keep the change in memory too, or the next save would write a file
    // without it.
    EXPECT_EQ(st.primary.recs[static_cast<std::size_t>(deleted)].edit_code, -1);
    EXPECT_FALSE(w->menuOpen->isEnabled()) << "the file stays open";

    // Saved to its end, the progress window is gone before the questions.
    prompts_.answers = {MsgAnswer::No};
    // No to the question about the original file data, so no backup is made.
    w->menuSaveFileChanges->trigger();
    EXPECT_TRUE(prompts_.said("Save Original File Data?"));
    // The bar is left at its full value even though the window is hidden, which shows that the
    // save ran to its end.
    EXPECT_EQ(w->job_progress().form().ProgressBarLoading->value(), 100);
    EXPECT_FALSE(w->job_progress().form().isVisible());
    std::string expected = test::long_track(12500);
    std::size_t at = 0;
    // Passes the title and the records before the deleted one. For index 3 these are four line
    // ends, the title's and those of records 0 to 2, and at then stands on the first character of
    // the deleted line.
    for (int line = 0; line <= deleted; ++line) at = expected.find("\r\n", at) + 2;
    // The length goes up to and with the line's own end, so that no empty line is left behind.
    expected.erase(at, expected.find("\r\n", at) + 2 - at);
    EXPECT_TRUE(root_.read("data/long.m77t") == expected) << "the record deleted, the rest as it stood";
}

}  // namespace marvik::trakora
