/*
 * Drives the quality control dialog directly and checks how its controls, the user role and its
 * stored state affect one another. test::open_dialog returns with the dialog still up, so each
 * test can type, click and inspect step by step. Opening fills the controls from state(), and OK
 * writes them back; a failed check brings a prompt and keeps the dialog open. The role is a
 * suite-wide setting, so it has to be set before opening.
 */
#include "programs/bathyra/window/qual_control_dialog.h"

#include "foundation/settings.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace marvik {
namespace {

using test::RecordingPrompts;

class QualControlDialog : public ::testing::Test {
protected:
    RecordingPrompts prompts;
    TdialogBathyraQualControl dialog;

    // Runs after a failed test too, so a changed role does not leak into the next one.
    void TearDown() override { suite_settings().userRole = "user"; }
};

TEST_F(QualControlDialog, TypingInTheBoxTicksItAndTheMasterSwitch)
{
    suite_settings().userRole = inHouseRole;
    test::open_dialog(dialog);
    test::grab_if_asked(dialog, "qual_control");
    EXPECT_EQ(dialog.EditCcodeMin->text(), "2");
    dialog.editLeftLon->setText("170");
    EXPECT_TRUE(dialog.CheckBoxLatLonLimits->isChecked());
    EXPECT_TRUE(dialog.CheckBoxQualControl->isChecked());
    EXPECT_TRUE(dialog.CheckBoxFormat->isChecked());
    dialog.editRightLon->setText("-170");
    dialog.buttonOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.state().qcEnabled);
    EXPECT_TRUE(dialog.state().qcFixFormat);
    // A box from 170 to -170 crosses the 180 degree meridian, so the right edge becomes -170 + 360
    // = 190 degrees, stored in millionths.
    EXPECT_EQ(dialog.state().qcLimits.right, 190000000);
}

TEST_F(QualControlDialog, ControlsCarryOverAndUserRoleDoesNotTickFormat)
{
    test::open_dialog(dialog);
    dialog.CheckBoxQualControl->click();
    EXPECT_FALSE(dialog.CheckBoxFormat->isChecked());
    dialog.CheckBoxSpeed->click();
    dialog.EditSpeedMax->setText("25");
    dialog.buttonOK->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.state().qcSpeedMax, 25);

    test::open_dialog(dialog);
    EXPECT_TRUE(dialog.CheckBoxSpeed->isChecked());
    EXPECT_EQ(dialog.EditSpeedMax->text(), "25");
    dialog.EditSpeedMax->setText("30");
    test::press_key(dialog.EditSpeedMax, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.state().qcSpeedMax, 25);
}

TEST_F(QualControlDialog, FailedOkStaysOpenWithItsContext)
{
    test::open_dialog(dialog);
    dialog.CheckBoxQualControl->click();
    dialog.buttonOK->click();
    EXPECT_TRUE(dialog.isVisible());
    // A refused OK has already written to the state.
    EXPECT_TRUE(dialog.state().qcEnabled);
    EXPECT_EQ(prompts.last_text(), "ERROR!\r\nQuality Control Enabled, but no parameters checked on!");

    dialog.editTopLat->setText("95");
    dialog.buttonOK->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompts.last_text(), "Latitude Longitude Limits Error!\r\nLatitudes must be between -90.0 and +90.0!");
    EXPECT_EQ(prompts.beeps, 2);
}

TEST_F(QualControlDialog, DefaultsButtonAndEnter)
{
    // Set before opening, because the controls are filled then; Defaults later changes only the
    // edits.
    dialog.state().qcDepthMin = -20;
    test::open_dialog(dialog);
    EXPECT_EQ(dialog.EditDepthMin->text(), "-20");
    dialog.buttonDefaults->click();
    EXPECT_EQ(dialog.EditDepthMin->text(), "-11000");
    EXPECT_EQ(dialog.state().qcDepthMin, -20);

    // Qt makes push buttons in a dialog autoDefault unless told otherwise, and a focused one would
    // then take Enter away from OK.
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        EXPECT_EQ(b->isDefault(), b == dialog.buttonOK) << b->objectName().toStdString();
    }
    EXPECT_EQ(dialog.editTopLat->maxLength(), 7);
    EXPECT_EQ(dialog.editLeftLon->maxLength(), 8);
}

}  // namespace
}  // namespace marvik
