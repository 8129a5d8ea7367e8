/*
 * Checks how a latitude and longitude box is typed, shown and handed back. The first half calls
 * the plain functions on a LatLonBoxState: latlon_box_ok parses four texts into micro-degree
 * limits, latlon_box_show writes a preset box as texts, and latlon_box_default_texts gives the
 * default boxes. The second half drives the dialog, where focus changes, OK, Cancel and the
 * default buttons lead to the same results and messages. A box is stored with its right edge east
 * of its left one, so 190 can stand for -170.
 */
#include "mapwindow/dialogs/latlon_box_dialog.h"
#include "mapwindow/core/dialogs/latlon_box_state.h"

#include "support/dialog_driver.h"
#include "support/recording_prompts.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace marvik {
namespace {

using test::RecordingPrompts;

// ------------------------------------------------------------ without widgets

TEST(LatLonBoxOk, BoxesComeBackInMicroDegreesWithTheirStyle)
{
    // The texts run top, bottom, left, right, and the limits keep that order between the style and
    // the zero360 flag. One degree is 1000000 units, so -100.000001 must come out as exactly
    // -100000001, without losing its last digit. Blanks around a number are accepted.
    struct Case {
        LatLonTexts in;
        Tlimits want;
    } cases[] = {
        // Across the date line: right gains 360 degrees.
        {{"10", "-10", "170", "-170"}, {lsZOOMED, 10000000, -10000000, 170000000, 190000000, true}},
        // Equal longitudes mean once round the world eastwards; this is how
        // the 0..360 world is typed, 360 itself being out of range.
        {{"90", "-90", "0", "0"}, {lsWORLD0360, 90000000, -90000000, 0, 360000000, true}},
        {{"90.0", "-90", "-180", "180"}, {lsWORLD180180, 90000000, -90000000, -180000000, 180000000, false}},
        {{"-12.5", "-45.25", "-179.25", "-100.000001"},
         {lsZOOMED, -12500000, -45250000, -179250000, -100000001, false}},
        {{" 1.5 ", "0", "10", "20"}, {lsZOOMED, 1500000, 0, 10000000, 20000000, false}},
    };
    for (const Case& c : cases) {
        LatLonBoxState s;
        latlon_box_ok(s, c.in);
        EXPECT_EQ(s.latLonBoxLimits, c.want) << c.in.top << " " << c.in.left << " " << c.in.right;
        // The flag is kept in the degree copy of the box too, and both copies must agree.
        EXPECT_EQ(s.latLonBoxDD.zero360, c.want.zero360);
    }
}

// The range checks made on leaving an edit also hold on OK, so a value the
// exit check refused cannot reach the view through a click on OK.
TEST(LatLonBoxOk, RefusesWhatTheExitCheckRefusesAndMisorderedLatitudes)
{
    // The limits themselves, 90 and 180, are accepted in the test above; only values beyond them
    // are refused. Equal latitudes are an error, unlike equal longitudes, which mean a full turn.
    // An empty text fails as a number and is not read as zero.
    struct Case {
        LatLonTexts in;
        const char* message;
    } cases[] = {
        {{"95", "-10", "0", "10"}, "Latitude out of range"},
        {{"10", "-90.5", "0", "10"}, "Latitude out of range"},
        {{"10", "-10", "-181", "10"}, "Longitude out of range"},
        {{"10", "-10", "0", "190"}, "Longitude out of range"},
        {{"90", "-90", "0", "360"}, "Longitude out of range"},
        {{"10", "10", "0", "10"}, "Top latitude must be greater than Bottom latitude!"},
        {{"-10", "10", "0", "10"}, "Top latitude must be greater than Bottom latitude!"},
        {{"ten", "-10", "0", "10"}, "'ten' is not a valid floating point value"},
        {{"10", "-10", "", "10"}, "'' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        LatLonBoxState s;
        // Four different small values that none of the inputs would produce, so a write to any one
        // edge shows up in the comparison below.
        const Tlimits before{lsORIGINAL, 1, 2, 3, 4, false};
        s.latLonBoxLimits = before;
        try {
            latlon_box_ok(s, c.in);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.in.top << " " << c.in.bottom << " " << c.in.left << " " << c.in.right;
        } catch (const MyException& e) {
            // Converted to std::string so that the characters are compared and not the pointers.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(s.latLonBoxLimits, before) << "a refused box must not reach the result";
    }
}

TEST(LatLonBoxShow, WritesThePresetBoxByMode)
{
    LatLonBoxState s;  // mode 2 at start
    // A right edge of 200 degrees is shown as 200 - 360 = -160, while the flag keeps the fact that
    // the box crosses the date line.
    s.latLonBoxLimits = {lsZOOMED, -12500000, -45000000, 170000000, 200000000, true};
    EXPECT_EQ(latlon_box_show(s), (LatLonTexts{"-12.500", "-45.000", "170.000", "-160.000"}));
    EXPECT_DOUBLE_EQ(s.latLonBoxDD.right, -160.0);
    EXPECT_TRUE(s.latLonBoxDD.zero360);

    // Latitudes keep 5 significant digits, longitudes 6.
    s.latLonBoxLimits = {lsZOOMED, 12345678, -1000, -179250000, 123456789, false};
    // 12.345678 becomes 12.346 and 123.456789 becomes 123.457, both with three decimals.
    EXPECT_EQ(latlon_box_show(s), (LatLonTexts{"12.346", "-0.001", "-179.250", "123.457"}));

    LatLonBoxState whole;
    // Mode 1 takes its box from the degree fields, not from the micro-degree limits, and writes
    // whole degrees: -10.4 becomes -10 and 200 is folded to -160.
    whole.latLonBoxMode = 1;
    whole.latLonBoxDD = {45.5, -10.4, 170.0, 200.0, true};
    EXPECT_EQ(latlon_box_show(whole), (LatLonTexts{"46", "-10", "170", "-160"}));
}

TEST(LatLonBoxDefault, WritesTheDefaultBoxOfTheModeWithoutChangingAnything)
{
    LatLonBoxState s;
    EXPECT_EQ(latlon_box_default_texts(s, 1), (LatLonTexts{"90.000", "-90.000", "-180.000", "180.000"}));
    s.latLonBoxMode = 1;
    EXPECT_EQ(latlon_box_default_texts(s, 1), (LatLonTexts{"90", "-90", "-180", "180"}));

    // Mode 3 reads the micro-degree boxes as they are, without folding 360.
    LatLonBoxState m3;
    m3.latLonBoxMode = 3;
    m3.latLonBoxDefault2Limits = {lsZOOMED, 50000000, 40000000, 170000000, 190000000, true};
    // The show call comes before the default texts are asked for, since it prepares the degree
    // copy of the second default box that mode 2 reads below.
    latlon_box_show(m3);
    EXPECT_EQ(latlon_box_default_texts(m3, 2), (LatLonTexts{"50.000", "40.000", "170.000", "190.000"}));
    // Mode 2 takes the degree box, folded at show.
    m3.latLonBoxMode = 2;
    latlon_box_show(m3);
    EXPECT_EQ(latlon_box_default_texts(m3, 2), (LatLonTexts{"50.000", "40.000", "170.000", "-170.000"}));
    // Folding touches the degree copy alone; the micro-degree box keeps its 190 degrees.
    EXPECT_EQ(m3.latLonBoxDefault2Limits.right, 190000000);
}

// ------------------------------------------------------------ the dialog

class LatLonBoxDialog : public ::testing::Test {
protected:
    // Declared before the dialog, so it exists while the dialog is built and is still there when
    // the dialog is destroyed.
    RecordingPrompts prompts;
    TdialogLatLonBox dialog;

    // Changes the text without moving the focus, so the check on leaving an edit does not run
    // here.
    void type(QLineEdit* e, const char* text) { e->setText(QString::fromLatin1(text)); }
};

TEST_F(LatLonBoxDialog, OkReturnsTheTypedBox)
{
    // The limits must be set before the dialog opens, because opening fills the edits from them.
    dialog.state().latLonBoxLimits = {lsZOOMED, 10000000, -10000000, 20000000, 30000000, false};
    test::open_dialog(dialog);
    EXPECT_EQ(dialog.editTopLat->text(), "10.000");
    EXPECT_EQ(QApplication::focusWidget(), dialog.editTopLat);
    test::grab_if_asked(dialog, "latlon_box");
    // Only the longitudes are typed; the latitudes in the result come from the texts shown at
    // opening. As -170 lies west of 170, the right edge is stored as -170 + 360 = 190.
    type(dialog.editLeftLon, "170");
    type(dialog.editRightLon, "-170");
    dialog.buttonOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.state().latLonBoxLimits, (Tlimits{lsZOOMED, 10000000, -10000000, 170000000, 190000000, true}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LatLonBoxDialog, LeavingABadEditComplainsAndKeepsTheFocusUnlessGoingToCancel)
{
    test::open_dialog(dialog);
    type(dialog.editTopLat, "95");
    // Moving the focus is what starts the check on the edit being left. Events are processed so
    // that the complaint and the return of the focus are done before they are checked.
    dialog.editLeftLon->setFocus();
    QApplication::processEvents();
    // Must stop the test on failure, because the next lines index the first message.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "entry ERROR: Latitude out of range");
    EXPECT_EQ(prompts.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(QApplication::focusWidget(), dialog.editTopLat);

    // Going to Cancel is no reason to check: the user is leaving.
    dialog.buttonCancel->setFocus();
    QApplication::processEvents();
    // Still the one message from before, although the edit holds 95.
    EXPECT_EQ(prompts.messages.size(), 1u);
    dialog.buttonCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(LatLonBoxDialog, OkAfterARefusedExitStillRefusesAndStaysOpen)
{
    const Tlimits before{lsZOOMED, 1000000, -1000000, 1000000, 2000000, false};
    dialog.state().latLonBoxLimits = before;
    test::open_dialog(dialog);
    type(dialog.editTopLat, "95");
    dialog.buttonOK->setFocus();  // the click moves the focus first
    QApplication::processEvents();
    dialog.buttonOK->click();
    // The first message comes from leaving the edit and the second from OK, which parses the texts
    // again. The two paths put different words before the same reason.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, "lat-lon entry Latitude out of range");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.state().latLonBoxLimits, before);
}

TEST_F(LatLonBoxDialog, DefaultButtonsAndEscape)
{
    dialog.state().latLonBoxLimits = {lsZOOMED, 10000000, -10000000, 20000000, 30000000, false};
    dialog.state().latLonBoxDefault2Limits = {lsZOOMED, 5000000, 4000000, 3000000, 6000000, false};
    test::open_dialog(dialog);
    // The second default button is hidden here, but click() still works further down, since Qt
    // ignores it only for disabled buttons.
    EXPECT_FALSE(dialog.buttonDefault2->isVisible());
    type(dialog.editTopLat, "95");  // a bad entry may be left for Default
    dialog.buttonDefault->setFocus();
    dialog.buttonDefault->click();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(dialog.editTopLat->text(), "90.000");
    EXPECT_EQ(dialog.editLeftLon->text(), "-180.000");
    dialog.buttonDefault2->click();
    EXPECT_EQ(dialog.editTopLat->text(), "5.000");
    EXPECT_EQ(dialog.state().latLonBoxLimits.top, 10000000) << "Default changes no variable";

    // QDialog turns Escape into a rejection, so the box is dropped just as with Cancel.
    test::press_key(dialog.editTopLat, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(LatLonBoxDialog, OnlyNamedButtonsAndEnterPressesOk)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        // Buttons in a QDialog have autoDefault on unless it is switched off, and such a button
        // takes over Enter when it has the focus. With it off, Enter stays with buttonOK.
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        EXPECT_EQ(b->isDefault(), b == dialog.buttonOK) << b->objectName().toStdString();
    }
    // findChild looks up the object name, so the widgets need these names set as well as being
    // members of the dialog.
    for (const char* name : {"editTopLat", "editBottomLat", "editLeftLon", "editRightLon", "buttonOK", "buttonCancel",
                             "buttonDefault", "buttonDefault2", "buttonHelp"})
        EXPECT_NE(dialog.findChild<QWidget*>(name), nullptr) << name;
    // Just long enough for the longest texts the dialog writes itself: "-90.000" has 7 characters
    // and "-180.000" has 8. A shorter limit would make Qt cut them off.
    EXPECT_EQ(dialog.editTopLat->maxLength(), 7);
    EXPECT_EQ(dialog.editRightLon->maxLength(), 8);
}

}  // namespace
}  // namespace marvik
