/*
 * Opens the data format, units and data type choosers and checks what they show, what OK accepts
 * and what they leave in state(). A test usually fills state() and the buttons before
 * test::open_dialog, clicks as a user would, then reads result() and state(). OK without a choice
 * must leave the dialog open with a message, which RecordingPrompts collects for the test to read.
 * Some tests open one dialog twice, since part of its state carries over to the next showing and
 * part is cleared.
 */
#include "foundation/gui/choosers.h"
#include "foundation/gui/radio_group.h"

#include "foundation/gui/help_windows.h"
#include "foundation/param_flags.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <QTest>

#include <gtest/gtest.h>

namespace marvik {
namespace {

using test::RecordingPrompts;

// Enter presses OK and no other button, wherever the focus is.
void expect_ok_is_the_default(QDialog& d)
{
    // Push buttons in a QDialog are autoDefault unless told otherwise, and such a button takes
    // over Enter when it has the focus; so the flag must be off on each one, OK included.
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        EXPECT_EQ(b->isDefault(), b->objectName() == "buttonOK") << b->objectName().toStdString();
    }
}

TEST(DataFormatDialog, YxzBoxFollowsTheXyzButton)
{
    RecordingPrompts prompts;
    TdialogDataFormat d;
    expect_ok_is_the_default(d);
    d.state().allowYXZOrder = true;
    d.state().chosenDataFormat = dfXYZ;
    d.radioXYZ->setChecked(true);
    test::open_dialog(d);
    test::grab_if_asked(d, "data_format");
    EXPECT_FALSE(d.radioSHP->isVisible());
    ASSERT_TRUE(d.CheckBoxYXZorder->isVisible());
    EXPECT_FALSE(d.CheckBoxYXZorder->isChecked());
    d.CheckBoxYXZorder->setChecked(true);
    // Leaving XYZ hides the box and also clears it, so a tick the user no longer sees cannot reach
    // the result.
    d.radioA93->click();
    EXPECT_FALSE(d.CheckBoxYXZorder->isVisible());
    EXPECT_FALSE(d.CheckBoxYXZorder->isChecked());
    d.radioXYZ->click();
    // The box came back unticked, so this one click ticks it and chosenYXZOrder ends up true; had
    // the old tick survived, the click would have removed it.
    d.CheckBoxYXZorder->click();
    d.buttonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.state().chosenDataFormat, dfXYZ);
    EXPECT_EQ(d.state().chosenDataFormatName, "ASCII or Binary XYZ");
    EXPECT_TRUE(d.state().chosenYXZOrder);

    // Shown again, the box starts unticked; the format stays checked.
    test::open_dialog(d);
    EXPECT_TRUE(d.radioXYZ->isChecked());
    EXPECT_FALSE(d.CheckBoxYXZorder->isChecked());
    d.reject();
    d.state().allowYXZOrder = false;
    // allowYXZOrder was switched off while the dialog was closed; this opening must take it up and
    // hide the box although XYZ is still the format.
    test::open_dialog(d);
    EXPECT_FALSE(d.CheckBoxYXZorder->isVisible());
}

TEST(DataFormatDialog, OkWithoutAFormatStaysOpen)
{
    RecordingPrompts prompts;
    TdialogDataFormat d;
    test::open_dialog(d);
    // No format is checked yet, so OK must warn once and leave the dialog open; Escape then still
    // ends it as rejected.
    d.buttonOK->click();
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Stop! Choose Data Format!");
    EXPECT_EQ(prompts.messages[0].kind, MsgKind::Warning);
    test::press_key(d.buttonOK, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST(ChooseUnitsDialog, SignGroupComesWithDepthUnits)
{
    RecordingPrompts prompts;
    TdialogChooseUnits d;
    expect_ok_is_the_default(d);
    EXPECT_EQ(d.labelNote->text(), "Choose Data Units of your File");
    d.state().unitsDataFormat = dfXYZ;
    d.state().chosenUnits = duGAMMAS;
    test::open_dialog(d);
    EXPECT_EQ(d.radiogroupUnits->count(), 7);
    EXPECT_EQ(d.radiogroupUnits->itemText(), "Gammas");
    EXPECT_FALSE(d.radiogroupSign->isVisible());
    d.radiogroupUnits->button(1)->click();  // Feet
    // Gammas has no sign group; choosing a depth unit brings it up with its first item selected.
    EXPECT_TRUE(d.radiogroupSign->isVisible());
    EXPECT_EQ(d.radiogroupSign->itemIndex(), 0);
    d.radiogroupSign->button(1)->click();
    test::grab_if_asked(d, "choose_units");
    d.buttonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.state().chosenUnits, duFEET);
    // The sign is kept as the item's index: the second button gives 1.
    EXPECT_EQ(d.state().chosenDepthSign, 1);
    EXPECT_EQ(d.state().chosenUnitsText, "feet");

    // The depth list: three items, the sign as chosen last time.
    d.state().unitsDataFormat = dfA77;
    // The state still holds duFEET and sign 1 from the accepted showing, so the shorter list opens
    // on Feet with the sign group visible at once.
    test::open_dialog(d);
    EXPECT_EQ(d.radiogroupUnits->count(), 3);
    EXPECT_EQ(d.radiogroupUnits->itemText(), "Feet");
    EXPECT_TRUE(d.radiogroupSign->isVisible());
    EXPECT_EQ(d.radiogroupSign->itemIndex(), 1);
}

TEST(ChooseUnitsDialog, OkWithoutUnitsBeepsAndStays)
{
    RecordingPrompts prompts;
    TdialogChooseUnits d;
    d.state().unitsDataFormat = dfA00;
    // The list shown for dfA00 has no item selected for duIDS, so the index is -1. OK then leaves
    // duNONE in the state and not the unit passed in.
    d.state().chosenUnits = duIDS;
    test::open_dialog(d);
    EXPECT_EQ(d.radiogroupUnits->itemIndex(), -1);
    d.buttonOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(prompts.last_text(), "You Must Select Units!");
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(d.state().chosenUnits, duNONE);
}

TEST(DataTypeDialog, ModeMaskAndCaptionsDecideWhatOkGives)
{
    RecordingPrompts prompts;
    TdialogDataType d;
    expect_ok_is_the_default(d);
    // The caption decides the field name: with this text the button still gives dtTOPO, but the
    // field becomes Corr_Depth.
    d.radioTopo->setText("Corrected Depth");
    d.radioObsGrav->setChecked(true);
    // Position 17, counted from 0, belongs to radioObsGrav. A '0' there disables the button and
    // takes away the check set just above, so the first OK finds no choice.
    d.state().dataTypeAvailable[17] = '0';
    test::open_dialog(d);
    test::grab_if_asked(d, "data_type_single");
    EXPECT_TRUE(d.groupRadio->isVisible());
    EXPECT_FALSE(d.groupCheck->isVisible());
    EXPECT_FALSE(d.radioObsGrav->isEnabled());
    EXPECT_FALSE(d.radioObsGrav->isChecked());
    d.buttonOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(prompts.last_text(), "Stop! Choose a Data Type!");
    d.radioTopo->click();
    d.buttonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.state().chosenDataType, dtTOPO);
    EXPECT_EQ(d.state().chosenDataTypeField, "Corr_Depth");
    EXPECT_EQ(d.state().chosenDataTypeCaption, "Corrected Depth");

    // Mode 2 swaps the radio buttons for check boxes, and OK then fills lists in place of the
    // single choice.
    d.state().dataTypeChooserMode = 2;
    d.state().dataTypeAvailable = paramFlagsAll;
    d.CheckBoxTTime->setText("Un-Corrected Depth");
    test::open_dialog(d);
    test::grab_if_asked(d, "data_type_multiple");
    EXPECT_FALSE(d.groupRadio->isVisible());
    EXPECT_TRUE(d.groupCheck->isVisible());
    d.CheckBoxTTime->click();
    d.CheckBoxPointId->click();
    d.buttonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.state().chosenDataTypeCount, 2);
    // Fields and names run in parallel: entry 0 of both lists comes from CheckBoxTTime, whose new
    // caption gives Unc_Depth, and entry 1 from CheckBoxPointId.
    EXPECT_EQ(d.state().chosenDataTypeFields, (std::vector<std::string>{"Unc_Depth", "Point_Id"}));
    EXPECT_EQ(d.state().chosenDataTypeNames, (std::vector<std::string>{"Un-Corrected Depth", "Point Id"}));

    // The boxes stay ticked for the next showing.
    test::open_dialog(d);
    EXPECT_TRUE(d.CheckBoxPointId->isChecked());
}

TEST(DataType88TDialog, SingleChoiceOfTheInclination)
{
    RecordingPrompts prompts;
    TdialogDataType88T d;
    expect_ok_is_the_default(d);
    EXPECT_EQ(d.helpKeyword(), "h_dattyp");
    test::open_dialog(d);
    test::grab_if_asked(d, "data_type_88t");
    EXPECT_TRUE(d.radioSurveyId->isEnabled());
    d.radioInclin->click();
    d.buttonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.state().chosenDataType88T, dtMAGINCLIN);
    EXPECT_EQ(d.state().chosenDataType88TUnits, duDEGREES);
    EXPECT_EQ(d.state().chosenDataType88TField, "Mag_Inclin");
}

// The MGD77 chooser opens its tip on F1 and Help; the MAG88T one on Help only.
TEST(DataTypeDialogs, HelpTip)
{
    RecordingPrompts prompts;
    test::TempDir dir;
    // The dialogs are never handed this window; making it is enough for their help to find it.
    TFormMarvikHelpTip tip;
    tip.state().tipFolder = dir.file("");
    dir.write("h_dattyp.rtf", "{\\rtf1 Which parameter.\\par}");

    TdialogDataType d77;
    test::open_dialog(d77);
    // The key goes to the active window, as it would from a keyboard, and not straight to the
    // dialog object.
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_F1);
    EXPECT_TRUE(tip.isVisible());
    test::press_key(nullptr, Qt::Key_Escape);
    EXPECT_FALSE(tip.isVisible());

    TdialogDataType88T d88;
    test::open_dialog(d88);
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_F1);
    // Escape hid the tip earlier, so a visible tip here could only come from F1 in this dialog.
    EXPECT_FALSE(tip.isVisible());
    d88.buttonHelp->click();
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.state().tipKeyword, "h_dattyp");
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

}  // namespace
}  // namespace marvik
