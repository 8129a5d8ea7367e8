/*
 * Exercises the criteria dialogs and the header views, from plain checking functions up to live Qt
 * widgets. The checks take typed text or selections and return a message, empty when the input is
 * good. The dialog tests fill the widgets through prepare(), change them, then call try_ok() or
 * press keys and read the result fields. The header tests load field arrays into a view and
 * compare its controls, or write the controls back into arrays. Tests that build a widget first
 * make a RecordingPrompts object, through which they assert what the user was told.
 */
#include "foundation/dates.h"
#include "foundation/gui/radio_group.h"
#include "formats/mgd77t/m77t_tables.h"
#include "programs/quarion/criteria_dialogs.h"
#include "programs/quarion/engine/criteria_dialogs_state.h"
#include "programs/quarion/header_views.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <QListWidget>
#include <QTableWidget>

namespace marvik::quarion {
namespace {

// Each refused row breaks one rule and is otherwise valid, so its message shows which check fired.
// The limits in the range message are written without leading zeros.
TEST(CriteriaDialogs, DateChecksInOrder)
{
    // Packed as year * 10000 + month * 100 + day. It is passed in, not read from the clock, so the
    // upper limit stays put: an end of 2024/3/16 is one day too late and 2024/3/15 is still
    // accepted.
    const int today = 20240315;
    struct Case {
        std::string s[3], e[3];
        const char* msg;
        // Expected packed dates, compared only when msg is empty. 2000/12/31 becomes 20001231, but
        // the whole permitted span, 1978/1/1 to today, comes back as -1 for both ends; the
        // variables start at 0, so the -1 must have been written by the call.
        int from, to;
    } cases[] = {
        {{"2000", "13", "1"}, {"2001", "1", "1"}, "Bad Start Month", 0, 0},
        {{"2000", "1", "1"}, {"2001", "0", "1"}, "Bad End Month", 0, 0},
        {{"2000", "1", "32"}, {"2001", "1", "1"}, "Bad Start Day", 0, 0},
        {{"1977", "12", "31"}, {"2001", "1", "1"}, "dates must be between 1978/1/1 and 2024/3/15", 0, 0},
        {{"2000", "1", "1"}, {"2024", "3", "16"}, "dates must be between 1978/1/1 and 2024/3/15", 0, 0},
        {{"2001", "1", "1"}, {"2000", "1", "1"}, "End Date must be greater than or equal to Start Date", 0, 0},
        {{"2x00", "1", "1"}, {"2000", "1", "1"}, "'2x00' is not a valid integer value", 0, 0},
        {{"2000", "1", "1"}, {"2000", "12", "31"}, "", 20000101, 20001231},
        {{"1978", "1", "1"}, {"2024", "3", "15"}, "", -1, -1},
    };
    for (const Case& c : cases) {
        int from = 0, to = 0;
        EXPECT_EQ(date_dialog_ok(c.s, c.e, today, from, to), c.msg) << c.msg;
        if (std::string(c.msg).empty()) {
            EXPECT_EQ(from, c.from);
            EXPECT_EQ(to, c.to);
        }
    }
}

// The refused years lie just outside a limit: 1849 is one below 1850, 2025 one above the year
// passed in, and 1899 one before its start year.
TEST(CriteriaDialogs, YearChecksAndFullRange)
{
    int from = 0, to = 0;
    EXPECT_EQ(year_dialog_ok("1849", "1900", 2024, from, to), "years must be between 1850 and 2024");
    EXPECT_EQ(year_dialog_ok("1900", "2025", 2024, from, to), "years must be between 1850 and 2024");
    EXPECT_EQ(year_dialog_ok("1900", "1899", 2024, from, to), "End Year must be greater than or equal to Start Year");
    // Both limits themselves are accepted, and the whole range is reported as -1, not as 1850; a
    // narrower range gives the years themselves, as the 1995 below shows.
    EXPECT_EQ(year_dialog_ok("1850", "2024", 2024, from, to), "");
    EXPECT_EQ(from, -1);
    EXPECT_EQ(year_dialog_ok("1990", "1995", 2024, from, to), "");
    EXPECT_EQ(to, 1995);
}

// Names and selection flags run in parallel, with the "All" entry at index 0. Choosing that entry
// gives an empty name list, which therefore stands for no restriction; an empty selection is a
// different case and returns a question for the user.
TEST(CriteriaDialogs, SourceSelectionRules)
{
    const std::vector<std::string> inst{"All Institutions", "LDEO", "WHOI"}, proj{"All Projects", "P1", "P2"};
    auto r = source_dialog_ok(inst, {true, false, false}, proj, {false, true, true});
    EXPECT_TRUE(r.question.empty());
    EXPECT_TRUE(r.marine.empty());
    EXPECT_EQ(r.airborne, (std::vector<std::string>{"P1", "P2"}));
    // Neither institution nor "All" is selected, so the marine question comes back although the
    // airborne side has its "All" entry chosen.
    r = source_dialog_ok(inst, {false, false, false}, proj, {true});
    EXPECT_EQ(r.question, "Please select Marine Institution(s) or select \"All Institutions\"");
    r = source_dialog_ok(inst, {false, false, true}, proj, {false, false, false});
    EXPECT_EQ(r.question, "Please select Airborne Project(s) or select \"All Projects\"");
    // Rows that are empty or only blanks are dropped. The others are kept as typed, including case
    // and the trailing blank of "Cd ".
    EXPECT_EQ(survey_ids_from_rows({"ab", " ", "", "Cd "}), (std::vector<std::string>{"ab", "Cd "}));
}

// prepare() fills the grid from dialogSurvIds and accept_rows() reads it back, so an untouched
// dialog must return the same list.
TEST(CriteriaDialogs, SurveyIdDialogShowsTheEarlierFragments)
{
    marvik::test::RecordingPrompts prompts;
    TdialogSurvids d;
    d.dialogSurvIds = {"AB", "cd"};
    d.prepare();
    // Rows count from 0, so with two fragments in rows 0 and 1 the cursor waits on row 2, the
    // first free one.
    EXPECT_EQ(d.grid->currentRow(), 2);
    d.accept_rows();
    EXPECT_EQ(d.dialogSurvIds, (std::vector<std::string>{"AB", "cd"}));
    // One more than the grid can hold, which is enough to bring the warning.
    d.dialogSurvIds.assign(51, "X");
    d.prepare();
    EXPECT_TRUE(prompts.said("Warning! Dialog can hold only 50 IDs."));
    marvik::test::grab_if_asked(d, "quarion_survids");
}

TEST(CriteriaDialogs, DownloadOptionsKeepTheListOfTheLastFormatClick)
{
    marvik::test::RecordingPrompts prompts;
    TdialogDownloadOptions d;
    d.downloadPlatform = dptMARINE;
    d.prepare();
    EXPECT_EQ(d.ListBoxParams->count(), 11);
    // No file saving mode has been chosen yet, so OK must be refused; picking one below is all
    // that is needed for it to pass.
    EXPECT_FALSE(d.try_ok());
    EXPECT_TRUE(prompts.said("Please Choose File Saving Mode"));
    d.RadioGroupFileStyle->setItemIndex(1);
    ASSERT_TRUE(d.try_ok());
    EXPECT_EQ(d.result.numDownloadParams, -1);
    // Changing the platform and preparing again does not refill the parameter list: the marine
    // count of 11 stays.
    d.downloadPlatform = dptAIRBORNE;
    d.prepare();
    EXPECT_EQ(d.ListBoxParams->count(), 11);  // until a format is clicked
    marvik::test::grab_if_asked(d, "quarion_download_options");
}

TEST(CriteriaDialogs, DateDialogShowsDefaultsAndRefusesBadInput)
{
    marvik::test::RecordingPrompts prompts;
    TdialogDate d;
    d.prepare();
    EXPECT_EQ(d.edits[0]->text().toStdString(), "1978");
    // The six edits run year, month, day for the start and then for the end, so index 1 is the
    // start month.
    d.edits[1]->setText("13");
    EXPECT_FALSE(d.try_ok());
    EXPECT_TRUE(prompts.said("DATE ERROR: Bad Start Month"));
    d.edits[1]->setText("2");
    ASSERT_TRUE(d.try_ok());
    // Only the month was changed, so the default 1978/1/1 becomes 1978/2/1. The next prepare()
    // must show that accepted month again, not the default.
    EXPECT_EQ(d.dialogDateFrom, 19780201);
    d.prepare();
    EXPECT_EQ(d.edits[1]->text().toStdString(), "2");
    marvik::test::grab_if_asked(d, "quarion_date");
    TdialogSourceProj s({"All Institutions", "LDEO"}, {"All Projects", "P1"});
    // The "All Projects" row is deselected explicitly, so that P1 alone is left as the choice.
    s.listAirborne->item(0)->setSelected(false);
    s.listAirborne->item(1)->setSelected(true);
    EXPECT_EQ(s.try_ok(), 1);
    EXPECT_EQ(s.dialogProjects, std::vector<std::string>{"P1"});
    marvik::test::grab_if_asked(s, "quarion_sources");
}

// Up-down buttons beside the year and date edits step each number within
// its range and stop at its ends; the edits still take any text, which the
// OK checks refuse as before.
TEST(CriteriaDialogs, YearAndDateEditsHaveUpDownsOverTheirRanges)
{
    marvik::test::RecordingPrompts prompts;
    const int year = current_year();
    struct Edit {
        QLineEdit* edit;
        int low, high;
    };
    // Finds the up-down as the parent widget of the edit. The lambda returns a pointer, so it
    // cannot use ASSERT_NE, which returns without a value; it records the failure and hands back
    // null, which check() tests for.
    auto up_down_of = [](QLineEdit* e) {
        auto* box = qobject_cast<QAbstractSpinBox*>(e->parentWidget());
        EXPECT_NE(box, nullptr) << "no up-down for " << e->objectName().toStdString();
        return box;
    };
    // Both ends are inclusive and do not wrap. For a month, Down at 1 stays at 1 and Up gives 2;
    // Up at 12 stays at 12 and Down gives 11. The keys go to the spin box, not to the edit inside
    // it.
    auto check = [&](const Edit& c) {
        QAbstractSpinBox* box = up_down_of(c.edit);
        if (!box) return;
        c.edit->setText(QString::number(c.low));
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(c.edit->text().toInt(), c.low);
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(c.edit->text().toInt(), c.low + 1);
        c.edit->setText(QString::number(c.high));
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(c.edit->text().toInt(), c.high);
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(c.edit->text().toInt(), c.high - 1);
    };

    TdialogYear y;
    y.prepare();
    ASSERT_EQ(y.findChildren<QAbstractSpinBox*>().size(), 2);
    for (const Edit& c : {Edit{y.editStart, 1850, year}, Edit{y.editEnd, 1850, year}}) check(c);
    // The up-downs do not filter the text, so 19x0 stays in the edit until OK refuses it. The end
    // year is set to a valid value, which leaves the start as the only fault.
    y.editStart->setText("19x0");
    y.editEnd->setText(QString::number(year));
    EXPECT_FALSE(y.try_ok());
    EXPECT_TRUE(prompts.said("YEAR ERROR: ")) << prompts.last_text();
    y.prepare();
    marvik::test::grab_if_asked(y, "quarion_year");
    // Enter in an edit still presses OK.
    y.editStart->setText("1990");
    marvik::test::open_dialog(y);
    y.editStart->setFocus();
    marvik::test::press_key(nullptr, Qt::Key_Return);
    EXPECT_FALSE(y.isVisible());
    EXPECT_EQ(y.dialogYearFrom, 1990);

    TdialogDate d;
    d.prepare();
    ASSERT_EQ(d.findChildren<QAbstractSpinBox*>().size(), 6);
    // g selects the date: edits 0 to 2 are the start and 3 to 5 the end.
    for (int g = 0; g < 2; ++g) {
        check({d.edits[g * 3], 1978, year});
        check({d.edits[g * 3 + 1], 1, 12});
        check({d.edits[g * 3 + 2], 1, 31});
    }
    // check() leaves each edit one below its upper limit. Preparing again puts the dialog's own
    // values back, so the month 13 is the only bad entry when OK is tried.
    d.prepare();
    d.edits[1]->setText("13");
    EXPECT_FALSE(d.try_ok());
    EXPECT_TRUE(prompts.said("DATE ERROR: Bad Start Month"));
    d.prepare();
    marvik::test::grab_if_asked(d, "quarion_date_updowns");
}

// In the survey-id grid, typing into the selected cell starts its edit, as
// grids do, also when the dialog opens again after OK was clicked (the
// button kept the focus, and the keys went to it: Enter closed the dialog);
// Enter keeps what was typed.
TEST(CriteriaDialogs, TypingIntoASelectedSurveyIdCellStartsTheEdit)
{
    marvik::test::RecordingPrompts prompts;
    TdialogSurvids d;
    // Sends each character as a press and release to whichever widget has the focus at that
    // moment. The focus is looked up anew for each one because the first key opens the cell
    // editor, which then has to receive the rest.
    auto type = [](const QString& text) {
        for (QChar c : text) {
            QWidget* to = QApplication::focusWidget();
            ASSERT_NE(to, nullptr);
            // Qt's key codes for letters are the upper-case character codes, so 'e' is sent as
            // Key_E while the event text keeps the lower case that was typed.
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(to, &press);
            QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(to, &release);
            QApplication::processEvents();
        }
    };
    // Both rounds use the same dialog object; the second opens it after OK has held the focus. The
    // lists differ in length, so the free row moves from 1 to 2.
    const std::vector<std::vector<std::string>> opened = {{"AB"}, {"AB", "cd12"}};
    for (std::size_t n = 0; n < opened.size(); ++n) {
        SCOPED_TRACE(n);
        d.dialogSurvIds = opened[n];
        d.prepare();
        marvik::test::open_dialog(d);
        const int row = static_cast<int>(opened[n].size());
        ASSERT_EQ(d.grid->currentRow(), row);
        type("ef" + QString::number(n));
        // The cell's editor took the keys.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(d.grid->isAncestorOf(editor));
        marvik::test::press_key(nullptr, Qt::Key_Return);
        // Enter has to end the cell edit only. If it reached the OK button, the dialog would
        // already be closed here.
        ASSERT_TRUE(d.isVisible());
        ASSERT_NE(d.grid->item(row, 0), nullptr);
        EXPECT_EQ(d.grid->item(row, 0)->text(), "ef" + QString::number(n));
        // OK clicked with the mouse, which gives the button the focus.
        auto* ok = d.findChild<QPushButton*>("buttonOk");
        ASSERT_NE(ok, nullptr);
        // click() called from code does not move the focus as a mouse click can, so the focus is
        // set by hand to recreate that state for the next round.
        ok->setFocus();
        ok->click();
        EXPECT_FALSE(d.isVisible());
        std::vector<std::string> expected = opened[n];
        expected.push_back("ef" + std::to_string(n));
        EXPECT_EQ(d.dialogSurvIds, expected);
    }
}

// Text without a leading digit gets "9 " in front, and a lone digit gains a blank. The flag is
// true for "3 Aircraft", which equals a list item exactly, and false for "1 Ship (surface)", whose
// item ends in a blank.
TEST(HeaderViews, PlatformTypeTyping)
{
    const std::vector<std::string> items{"Unspecified", "1 Ship (surface) ", "3 Aircraft"};
    struct Case {
        const char* typed;
        const char* shown;
        bool black;
    } cases[] = {{"S", "9 S", true},
                 {"3", "3 ", false},
                 {"3 Aircraft", "3 Aircraft", true},
                 {"1 Ship (surface)", "1 Ship (surface)", false},
                 {"9", "9 ", false}};
    for (const Case& c : cases) {
        bool black = false;
        EXPECT_EQ(fix_plat_type_text(c.typed, items, black), c.shown) << c.typed;
        EXPECT_EQ(black, c.black) << c.typed;
    }
}

TEST(HeaderViews, MissingCodeListIsReportedAndTheViewStillWorks)
{
    // Must exist before the view is made, since the view's constructor already reports the code
    // lists it cannot read.
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    // Only the institution list is written, so the platform and country lists fail to load. The
    // padding after "Inst A" must not stop the match with the field value.
    dir.write("mosvit.cli", "Inst A  \r\n");
    const std::string folder = dir.path().string() + "/";
    TchildMGD77T view(folder);
    EXPECT_TRUE(prompts.said("Error in Platform Codes File Read:"));
    EXPECT_TRUE(prompts.said("Error in Country Codes File Read:"));
    Th77tsRay f;
    f[0] = "S1";
    f[5] = "Inst A";
    f[8] = "1";
    f[9] = "Ship (surface)";
    f[27] = "-12.3456";
    f[29] = "-123.456";
    ASSERT_TRUE(view.get_h77tsray_data(f));
    EXPECT_FALSE(combo_is_red(view.combo("ComboBoxInsts")));
    EXPECT_TRUE(combo_is_red(view.combo("ComboBoxCountries")));
    // Coordinates are cut, not rounded: -12.3456 would round to -12.35 but shows its first six
    // characters, and -123.456 shows its first seven.
    EXPECT_EQ(view.edit("editTopLat")->text().toStdString(), "-12.34");
    EXPECT_EQ(view.edit("editLeftLon")->text().toStdString(), "-123.45");
    EXPECT_EQ(view.combo("ComboBoxPlatType")->currentText().toStdString(), "1 Ship (surface)");
    // For "zqm" the first folder is used if it holds the file, otherwise the second. For "user"
    // the second is returned even though the file is in the first.
    EXPECT_EQ(code_list_folder("zqm", "/nonexistent/", folder, "mosvit.cli"), folder);
    EXPECT_EQ(code_list_folder("zqm", folder, "/other/", "mosvit.cli"), folder);
    EXPECT_EQ(code_list_folder("user", folder, "/other/", "mosvit.cli"), "/other/");
}

// Each field shows the viewed survey's own value, empty where it has none:
// nothing of the survey viewed before stays behind.
TEST(HeaderViews, AirborneViewShowsOnlyTheViewedSurveysValues)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    dir.write("tilvar.cpr", "BIG PROJ \r\n");
    TformH88TS view(dir.path().string() + "/");
    Th88tsRay a, b;
    a[0] = "A1", a[h88PARAMS_CO] = "T", a[h88INST_SRC] = "Source One", a[h88COUNTRY] = "Canada";
    a[h88CHIEF] = "Dr Who", a[h88ADD_DOC] = "Old notes";
    // The record has an underscore where the code file has a blank; the two still match, and the
    // combo shows the file's spelling.
    a[31] = "BIG_PROJ", a[41] = "Y";
    // Leaves the text fields unset and gives a project that is not in the code file. The
    // lower-case y matches neither publish choice, so no radio button ends up checked.
    b[0] = "A2", b[31] = "OTHER", b[41] = "y";
    ASSERT_TRUE(view.get_h77ts_data(a));
    EXPECT_EQ(view.combo("ComboBoxPROJECT_ID")->currentText().toStdString(), "BIG PROJ");
    EXPECT_EQ(view.edit("EditINST_SRC")->text().toStdString(), "Source One");
    // Loads into the same view, so values left from A1 would show up. The unknown project is
    // reported, yet the load still succeeds and the combo is blank.
    ASSERT_TRUE(view.get_h77ts_data(b));
    EXPECT_EQ(view.edit("EditSURVEY_ID")->text().toStdString(), "A2");
    for (const char* name : {"EditPARAMS_CO", "EditINST_SRC", "EditCOUNTRY", "EditCHIEF"})
        EXPECT_EQ(view.edit(name)->text().toStdString(), "") << name;
    EXPECT_EQ(view.MemoADD_DOC->toPlainText().toStdString(), "");
    EXPECT_EQ(view.combo("ComboBoxPROJECT_ID")->currentText().toStdString(), "");
    EXPECT_TRUE(prompts.said("Note: Input PROJECT_ID Not in Aeromag Project Codes File: OTHER"));
    EXPECT_EQ(view.RadioGroupPubNonPub->itemIndex(), -1);
    EXPECT_EQ(view.windowTitle().toStdString(), "MAG88T Header: A2");
}

}  // namespace
}  // namespace marvik::quarion

namespace marvik::quarion {
namespace {

// Loads untidy values and expects tidy ones back: blanks in "  5 1" become zeros, "7" is padded to
// "07", "012" loses its zero, and the all-nines value in field 13 becomes empty.
TEST(HeaderViewWriters, MarineHeaderAndExtrasWriteTheControlsBack)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    TchildMGD77T header(folder);
    Th77tsRay in;
    in[0] = "S1  ";
    in[3] = "  5 1";
    in[8] = "1";
    in[9] = "Ship (surface)";
    in[13] = "99999999";
    in[27] = "12.3416";
    in[29] = "-123.4";
    in[34] = "7";
    in[55] = "012";
    in[57] = "first part";
    ASSERT_TRUE(header.get_h77tsray_data(in));
    // Replaces the text loaded from field 57; the line break is written as a bar, which keeps the
    // field on one line.
    header.MemoAddDoc->setPlainText("line one\nline two");
    Th77tsRay out;
    int ndx = 0;
    ASSERT_TRUE(header.put_h77tsray_data(out, ndx));
    EXPECT_EQ(out[0], "S1");
    EXPECT_EQ(out[1], "MGD77T");
    EXPECT_EQ(out[3], "00501");
    EXPECT_EQ(out[8], "1");
    EXPECT_EQ(out[9], "Ship (surface)");
    EXPECT_EQ(out[13], "");
    EXPECT_EQ(out[27], "12.34");  // the box shows the first 6 characters
    EXPECT_EQ(out[29], "-123.4");
    EXPECT_EQ(out[34], "07");
    EXPECT_EQ(out[55], "12");
    EXPECT_EQ(out[57], "line one|line two");
    header.edit("editTopLat")->setText("x");
    EXPECT_THROW(header.put_h77tsray_data(out, ndx), MyException);
    // On a throw, ndx still tells which field failed. It counts from 1, so the latitude at array
    // index 27 is reported as 28.
    EXPECT_EQ(ndx, 28);

    TchildMGD77TX extras(folder);
    Th77tsRay x;
    x[58] = "05-NOV-99";
    x[64] = "DIGITAL";  // PARAM_SCSEIS
    x[88] = "40";       // COUNT_SS
    x[90] = "12";       // COUNT_REFR
    x[92] = "300";      // COUNT_PTID
    x[93] = "55.5";     // MILES_PTID
    x[94] = "N";
    ASSERT_TRUE(extras.get_h77tsray_data(x));
    // The writer starts from a copy of the input, so the checks can tell fields it replaces from
    // fields it leaves alone.
    Th77tsRay back = x;
    ASSERT_TRUE(extras.put_h77tsray_data(back, ndx));
    EXPECT_EQ(back[82], "300");  // COUNT_SCSEIS takes the PTID count
    EXPECT_EQ(back[83], "55.5");
    EXPECT_EQ(back[84], "0");   // MCSEIS without digital data
    EXPECT_EQ(back[88], "40");  // side-scan and refraction counts stay
    EXPECT_EQ(back[90], "12");
    EXPECT_EQ(back[94], "N");
    EXPECT_EQ(back[95], "N");
}

TEST(HeaderViewWriters, AirborneWriterChecksInOrder)
{
    marvik::test::RecordingPrompts prompts;
    marvik::test::TempDir dir;
    dir.write("tilvar.cpr", "BIG PROJ\r\n");
    TformH88TS view(dir.path().string() + "/");
    Th88tRay h;
    Th88txRay x;
    h[0] = "a1", h[2] = "TR", h[3] = "19990101", h[4] = "Src", h[7] = "Airplane", h[9] = "Project";
    x[1] = "BIG_PROJ", x[2] = "digital", x[7] = "1999", x[8] = "2000", x[11] = "Y";
    ASSERT_TRUE(view.get_data(h, x));
    struct Case {
        const char* what;
        // Runs after the view is loaded and breaks one input, mostly through a control; the
        // creation date is spoiled in the record h itself, as the writer checks it there.
        std::function<void()> spoil;
        const char* message;
    } cases[] = {
        {"params", [&] { view.edit("EditPARAMS_CO")->setText(""); }, "STOP! Empty PARAMS_CO field!"},
        {"param letters", [&] { view.edit("EditPARAMS_CO")->setText("RT"); },
         "STOP! Errors PARAMS_CO field characters!"},
        {"creation date", [&] { h[3] = "19991301"; }, "Bad DATE_CREAT, muat be YYYYMMDD"},
        {"source", [&] { view.edit("EditINST_SRC")->setText(" "); }, "Empty INST_SRC, Enter Source Institution"},
        {"param value", [&] { view.edit("EditPARAM_TOTF")->setText("digi"); },
         "Bad PARAM_TOTF, must be \"ANALOG\" or \"DIGITAL\" or \"ANA+DIG\""},
        {"start year", [&] { view.edit("EditSTART_YR")->setText("19x9"); }, "Bad or Missing START_YR, Enter YYYY"},
        {"end year", [&] { view.edit("EditEND_YR")->setText("1700"); }, "Bad END_YR, Enter YYYY"},
        {"publish", [&] { view.RadioGroupPubNonPub->setItemIndex(-1); },
         "ERROR, Public/Non-Public radio button not checked!"},
    };
    for (const Case& c : cases) {
        // Copies taken before spoiling. put_data() works on h, so h is restored from hh after each
        // case and the next one starts clean; x is never passed to it in this loop.
        Th88tRay hh = h;
        Th88txRay xx = x;
        ASSERT_TRUE(view.get_data(hh, xx));
        view.edit("EditINST_SRC")->setText("Src");
        c.spoil();
        try {
            view.put_data(h, xx);
            // Reached only if put_data() did not throw, so bad input that is accepted counts as a
            // failure.
            ADD_FAILURE() << c.what << " accepted";
        } catch (const MyException& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
        h = hh;
    }
    ASSERT_TRUE(view.get_data(h, x));
    // The unspoiled record passes, and the writer normalises it: the id and "digital" go to upper
    // case, the parameter letters are padded with blanks, and the project takes the code file's
    // spelling.
    ASSERT_TRUE(view.put_data(h, x));
    EXPECT_EQ(h[0], "A1");
    EXPECT_EQ(h[2], "TR        ");
    EXPECT_EQ(x[1], "BIG PROJ");
    EXPECT_EQ(x[2], "DIGITAL");
    EXPECT_EQ(x[11], "Y");
    EXPECT_EQ(x[12], "N");
}

}  // namespace
}  // namespace marvik::quarion
