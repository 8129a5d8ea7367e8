/*
 * Checks the four array sizes of the Bathyra preferences, first through the plain functions on a
 * BathyraOptionsState, then through the dialog that edits such a state. Text goes in by
 * preferences_ok, which stores the sizes one after another and throws MyException at the first bad
 * one, and comes back by preferences_show. The dialog tests press the real buttons and read the
 * edit boxes, the dialog's state and the recorded prompts, so they also cover how a refusal
 * reaches the user.
 */
#include "programs/bathyra/window/bathyra_options_dialog.h"
#include "programs/bathyra/window/bathyra_options_state.h"

#include "foundation/records.h"

#include "support/dialog_driver.h"
#include "support/recording_prompts.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace marvik {
namespace {

using test::RecordingPrompts;

// ------------------------------------------------------------ without widgets

TEST(Preferences, ShowsMarkersOneLessThanStored)
{
    BathyraOptionsState s;
    EXPECT_EQ(preferences_show(s), (PreferenceTexts{"200000", "5000", "1000", "10000"}));
    // The marker count gains one on the way in and loses it on the way out: "10000" is stored as
    // 10001 and shown as "10000" again.
    preferences_ok(s, {"300000", "6000", "10", "10000"});
    EXPECT_EQ(s.SIZEOF_PLOTTED, 300000);
    EXPECT_EQ(s.SIZEOF_EDITED, 6000);
    EXPECT_EQ(s.SIZEOF_NEWDATA, 10);
    EXPECT_EQ(s.SIZEOF_MARKERS, 10001);
    EXPECT_EQ(preferences_show(s)[3], "10000");
}

TEST(Preferences, DefaultTakesEffectAtOnce)
{
    BathyraOptionsState s;
    s.SIZEOF_EDITED = 7;
    s.SIZEOF_MARKERS = 3;
    EXPECT_EQ(preferences_default(s), (PreferenceTexts{"200000", "5000", "1000", "10000"}));
    EXPECT_EQ(s.SIZEOF_EDITED, 5000);
    EXPECT_EQ(s.SIZEOF_MARKERS, 10001);
}

// A size below one leaves an array that can hold nothing, and the marker
// count is stored one higher, which must still be a 32-bit integer: both are
// refused like a text that is not a number, after the sizes before them.
TEST(Preferences, OkRefusesBadSizesKeepingTheOnesBefore)
{
    // The sizes in after are those expected once the refusal is thrown: with "0" in third place
    // the first two are already 1, while the third and fourth keep their defaults 1000 and 10001.
    // The last two cases differ in message because 2147483647 still parses but leaves no room for
    // the extra one, while 2147483648 does not parse as a 32-bit integer at all.
    struct Case {
        PreferenceTexts texts;
        const char* message;
        BathyraSizes after;
    } cases[] = {
        {{"100", "abc", "3", "4"}, "'abc' is not a valid integer value", {100, 5000, 1000, 10001}},
        {{"0", "1", "1", "1"},
         "Size of Array for Individual Data Point Display must be at least 1",
         {200000, 5000, 1000, 10001}},
        {{"1", "-5", "1", "1"},
         "Size of Array for Edited and Deleted Data Points must be at least 1",
         {1, 5000, 1000, 10001}},
        {{"1", "1", "0", "1"}, "Size of Array for Added Data Points must be at least 1", {1, 1, 1000, 10001}},
        {{"1", "1", "1", "0"}, "Size of Array for Markers must be at least 1", {1, 1, 1, 10001}},
        {{"1", "1", "1", "2147483647"}, "Size of Array for Markers must be less than 2147483647", {1, 1, 1, 10001}},
        {{"1", "1", "1", "2147483648"}, "'2147483648' is not a valid integer value", {1, 1, 1, 10001}},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so that sizes stored before one refusal do not show up in
        // the next.
        BathyraOptionsState s;
        try {
            preferences_ok(s, c.texts);
            ADD_FAILURE() << c.message;
        } catch (const MyException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(s.SIZEOF_PLOTTED, c.after.SIZEOF_PLOTTED) << c.message;
        EXPECT_EQ(s.SIZEOF_EDITED, c.after.SIZEOF_EDITED) << c.message;
        EXPECT_EQ(s.SIZEOF_NEWDATA, c.after.SIZEOF_NEWDATA) << c.message;
        EXPECT_EQ(s.SIZEOF_MARKERS, c.after.SIZEOF_MARKERS) << c.message;
    }

    // The largest marker count accepted: 2147483646 plus one is exactly the 32-bit maximum.
    BathyraOptionsState top;
    preferences_ok(top, {"1", "1", "1", "2147483646"});
    EXPECT_EQ(top.SIZEOF_MARKERS, 2147483647);
    EXPECT_EQ(preferences_show(top)[3], "2147483646");
}

// ------------------------------------------------------------ the dialog

TEST(PreferencesDialog, DefaultThenCancelKeepsTheDefaults)
{
    RecordingPrompts prompts;
    TdialogBathyraOptions dialog;
    // Set before the dialog opens, since the edit boxes are expected to show the state from then
    // on.
    dialog.state().SIZEOF_PLOTTED = 5;
    test::open_dialog(dialog);
    test::grab_if_asked(dialog, "bathyra_options");
    EXPECT_EQ(dialog.EditSIZEOF_PLOTTED->text(), "5");
    EXPECT_EQ(dialog.EditSIZEOF_MARKERS->text(), "10000");
    dialog.buttonDefault->click();
    EXPECT_EQ(dialog.EditSIZEOF_PLOTTED->text(), "200000");
    // Cancel does not bring back the 5, because Default has already written to the state.
    dialog.buttonCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.state().SIZEOF_PLOTTED, 200000);

    // In Qt an autoDefault button becomes the default when it gets the focus, and Enter would then
    // press it instead of OK.
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        EXPECT_EQ(b->isDefault(), b == dialog.buttonOK) << b->objectName().toStdString();
    }
}

TEST(PreferencesDialog, BadSizeStaysOpenWithTheMessage)
{
    RecordingPrompts prompts;
    TdialogBathyraOptions dialog;
    test::open_dialog(dialog);
    dialog.EditSIZEOF_PLOTTED->setText("1000");
    dialog.EditSIZEOF_EDITED->setText("abc");
    dialog.buttonOK->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompts.last_text(), "Bathyra Preferences ERROR!\r\n'abc' is not a valid integer value");
    EXPECT_EQ(prompts.beeps, 1);
    // The first size was stored before the second was refused, so the state is half updated while
    // the dialog stays open.
    EXPECT_EQ(dialog.state().SIZEOF_PLOTTED, 1000);
    EXPECT_EQ(dialog.state().SIZEOF_EDITED, 5000);

    dialog.EditSIZEOF_EDITED->setText("50");
    test::press_key(dialog.EditSIZEOF_EDITED, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "Enter presses the default button";
    EXPECT_EQ(dialog.state().SIZEOF_EDITED, 50);
}

}  // namespace
}  // namespace marvik
