/*
 * Checks a warning that comes in two kinds, picked by warningKind: 0 for the navigation text and 1
 * for the datum note. The first two tests call warning_show and warning_accept on a bare
 * WarningState; the other two drive the dialog by clicks and keys and read the same fields through
 * state(). Showing a kind clears its off flag, and accepting it with the box unticked sets that
 * flag. The kind has to be set before the dialog is opened, because texts, captions and the help
 * button are checked after each opening.
 */
#include "mapwindow/dialogs/nav_warning_dialog.h"
#include "mapwindow/core/dialogs/nav_warning_state.h"

#include "foundation/gui/help_windows.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QTest>

#include <gtest/gtest.h>

namespace marvik {
namespace {

TEST(NavigationWarning, ShowGivesTheKindsTextAndSwitchesItOnAgain)
{
    WarningState s;
    // Both flags start set, so that each show can be seen to clear its own flag and leave the
    // other: after kind 0 the datum flag is still true.
    s.navigationWarningOff = s.datumWarningOff = true;
    WarningShow nav = warning_show(s);
    EXPECT_EQ(nav.text, "THIS DATA IS NOT TO BE USED FOR NAVIGATION\r\n\r\n"
                        "Although NOS data are of high quality and useful for planning\r\n"
                        "and modeling purposes, as an historical data set these data do\r\n"
                        "not necessarily reflect current conditions, nor do they depict\r\n"
                        "data which is on a nautical chart.\r\n\r\n"
                        "For navigation please refer to the NOS nautical chart series.");
    EXPECT_EQ(nav.acceptCaption, "Accept");
    EXPECT_FALSE(nav.helpShown);
    EXPECT_EQ(nav.helpKeyword, "");
    EXPECT_FALSE(s.navigationWarningOff);
    EXPECT_TRUE(s.datumWarningOff);

    s.warningKind = 1;
    WarningShow datum = warning_show(s);
    EXPECT_EQ(datum.text.substr(0, 40), "Note: The NOS Survey data on the CD are ");
    // The datum note is one unbroken line, unlike the navigation text with its CR LF breaks.
    EXPECT_EQ(datum.text.find('\n'), std::string::npos);
    EXPECT_EQ(datum.acceptCaption, "OK");
    EXPECT_TRUE(datum.helpShown);
    EXPECT_EQ(datum.helpKeyword, "h_dlhdtm");
    EXPECT_FALSE(s.datumWarningOff);
}

TEST(NavigationWarning, AcceptUntickedSwitchesOffTheCurrentKindOnly)
{
    struct Case {
        std::uint8_t kind;
        bool continueTicked;
        bool navOff;
        // The last case reads: datum note, box unticked, so the navigation flag stays false and
        // the datum flag becomes true.
        bool datumOff;
    } cases[] = {{0, true, false, false}, {0, false, true, false}, {1, true, false, false}, {1, false, false, true}};
    for (const Case& c : cases) {
        WarningState s;
        s.warningKind = c.kind;
        warning_accept(s, c.continueTicked);
        // A std::uint8_t would stream as a character, so the kind is cast to print as 0 or 1.
        EXPECT_EQ(s.navigationWarningOff, c.navOff) << int(c.kind) << c.continueTicked;
        EXPECT_EQ(s.datumWarningOff, c.datumOff) << int(c.kind) << c.continueTicked;
    }
}

TEST(NavigationWarningDialog, AcceptAbortAndHelp)
{
    test::RecordingPrompts prompts;
    TdialogWarning dialog;
    EXPECT_TRUE(dialog.CheckBoxContinueWarning->isChecked());
    // Unticked before the opening: the accept below sets the flag only if opening the dialog
    // leaves the box as it is.
    dialog.CheckBoxContinueWarning->setChecked(false);
    test::open_dialog(dialog);
    test::grab_if_asked(dialog, "nav_warning");
    EXPECT_TRUE(dialog.memoWarning->isReadOnly());
    EXPECT_EQ(dialog.memoWarning->focusPolicy(), Qt::NoFocus);
    // toPlainText() gives line breaks as \n, whatever the text was set with.
    EXPECT_TRUE(dialog.memoWarning->toPlainText().startsWith("THIS DATA IS NOT TO BE USED FOR NAVIGATION\n\n"));
    EXPECT_FALSE(dialog.buttonHelp->isVisible());
    EXPECT_EQ(dialog.helpKeyword(), "") << "F1 does nothing on the navigation warning";
    EXPECT_EQ(dialog.buttonAccept->text(), "Accept");
    dialog.buttonAccept->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.state().navigationWarningOff);

    dialog.state().warningKind = 1;
    dialog.CheckBoxContinueWarning->setChecked(true);
    test::open_dialog(dialog);
    test::grab_if_asked(dialog, "datum_note");
    EXPECT_TRUE(dialog.buttonHelp->isVisible());
    EXPECT_EQ(dialog.helpKeyword(), "h_dlhdtm");
    EXPECT_EQ(dialog.buttonAccept->text(), "OK");
    test::press_key(dialog.buttonAccept, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The flag is still set from the first accept, so showing the other kind has not cleared it
    // either.
    EXPECT_TRUE(dialog.state().navigationWarningOff) << "Abort changes no flag";
    EXPECT_FALSE(dialog.state().datumWarningOff);

    // Enter presses Accept (whatever its caption) and no other button.
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        // Qt turns autoDefault on for push buttons inside a QDialog; a focused one would then take
        // Enter from Accept.
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        EXPECT_EQ(b->isDefault(), b == dialog.buttonAccept) << b->objectName().toStdString();
    }
}

// The datum note has a help tip; the navigation warning has none, and F1
// there opens nothing.
TEST(NavigationWarningDialog, F1OpensTheTipOfTheDatumNoteOnly)
{
    test::RecordingPrompts prompts;
    test::TempDir dir;
    TFormMarvikHelpTip tip;
    tip.state().tipFolder = dir.file("");
    // The file is named after the datum note's help keyword, in the folder the tip window reads.
    dir.write("h_dlhdtm.rtf", "{\\rtf1 Datums.\\par}");
    TdialogWarning dialog;
    test::open_dialog(dialog);
    // The key goes to the active window, as a user's would, not straight to the dialog.
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_F1);
    EXPECT_FALSE(tip.isVisible());
    dialog.reject();

    dialog.state().warningKind = 1;
    test::open_dialog(dialog);
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_F1);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.state().tipKeyword, "h_dlhdtm");
    dialog.buttonAccept->click();
    // Accepting the dialog also closes the tip it opened.
    EXPECT_FALSE(tip.isVisible());
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

}  // namespace
}  // namespace marvik
