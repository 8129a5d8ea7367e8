/*
 * Drives the coastline format dialog with clicks and key presses and checks both what it shows and
 * what it leaves in ChooseFormatState. The dialog works on the state object it was built with, so
 * results are read from there after OK. Opening the same dialog again must bring back the last
 * choice. Message boxes go to RecordingPrompts, which lets a refusal be checked without anyone to
 * close it.
 */
#include "programs/litora/coast_format_dialog.h"

#include "foundation/gui/help_windows.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace marvik::litora {
namespace {

using test::RecordingPrompts;

TEST(CoastFormatDialog, XyzControlsFollowTheChoiceAndTheLastChoiceComesBack)
{
    RecordingPrompts prompts;
    ChooseFormatState s;
    // With this coast type the shapefile item is refused, which the last part of the test needs.
    s.chooseFormatCoastType = 1;
    TdialogChooseFormat d(s);
    test::open_dialog(d);
    EXPECT_EQ(d.windowTitle().toStdString(), "Output Coastline File Format");
    EXPECT_EQ(d.selected_item(), -1);
    EXPECT_FALSE(d.CheckBoxInterpXYZ->isVisible());

    // The distance controls belong to the XYZ item alone: they appear when it is picked and go
    // when another item is.
    d.formatItems[coastFormatXyzItem]->click();
    EXPECT_TRUE(d.CheckBoxInterpXYZ->isVisible());
    EXPECT_TRUE(d.EditInterpXYZ->isVisible());
    d.CheckBoxInterpXYZ->setChecked(true);
    d.EditInterpXYZ->setText("500");
    test::grab_if_asked(d, "litora_format_dialog_xyz");
    d.buttonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(s.chosenCoastFormat, dfXYA);
    EXPECT_EQ(s.chosenInterpDistance, 500);

    // Shown again: the XYZ choice with its tick and distance.
    test::open_dialog(d);
    EXPECT_EQ(d.selected_item(), coastFormatXyzItem);
    EXPECT_TRUE(d.CheckBoxInterpXYZ->isVisible());
    EXPECT_TRUE(d.CheckBoxInterpXYZ->isChecked());
    EXPECT_EQ(d.EditInterpXYZ->text().toStdString(), "500");
    d.formatItems[1]->click();
    EXPECT_FALSE(d.CheckBoxInterpXYZ->isVisible());

    // The shapefile item for a suite coastline stays open with the refusal.
    d.formatItems[coastFormatShapeItem]->click();
    // A refused OK must neither close the dialog nor replace the earlier result, so the format is
    // still dfXYA after the Cancel that follows.
    d.buttonOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(prompts.said("Sorry, only GSHHS"));
    d.buttonCancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(s.chosenCoastFormat, dfXYA) << "Cancel changes no result";
}

TEST(CoastFormatDialog, F1AndHelpOpenItsTipAndCancelClosesIt)
{
    RecordingPrompts prompts;
    test::TempDir dir;
    // The tip window is never handed to the dialog, so it has to exist before help is asked for.
    // Its text comes from the file in tipFolder named after the keyword, here h_cstfmt.rtf.
    TFormMarvikHelpTip tip;
    tip.state().tipFolder = dir.file("");
    dir.write("h_cstfmt.rtf", "{\\rtf1 Which coastline format.\\par}");
    ChooseFormatState s;
    TdialogChooseFormat d(s);
    test::open_dialog(d);
    // The key goes to whichever window is active, so this relies on open_dialog having made the
    // dialog active.
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_F1);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.state().tipKeyword, "h_cstfmt");
    d.buttonCancel->click();
    EXPECT_FALSE(tip.isVisible());
    test::open_dialog(d);
    d.buttonHelp->click();
    EXPECT_TRUE(tip.isVisible());
    // A format has to be picked first, because OK with no choice is refused and the dialog would
    // stay open.
    d.formatItems[1]->click();
    d.buttonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(tip.isVisible()) << "OK closes the tip";
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

TEST(CoastFormatDialog, LooksAsAUserSeesIt)
{
    ChooseFormatState s;
    TdialogChooseFormat d(s);
    test::open_dialog(d);
    EXPECT_EQ(d.formatItems[4]->text().toStdString(), "SPLUS  Coastline Format");
    EXPECT_EQ(d.buttonOK->text().toStdString(), "OK");
    test::grab_if_asked(d, "litora_format_dialog");
    // No empty room below the formats but the hidden distance row, and the
    // buttons stay where they are when the row shows.
    const int okTop = d.buttonOK->geometry().top();
    // The limit is measured in check box heights and not in pixels, so it follows the font and
    // style in use.
    EXPECT_LT(okTop - d.radiogroupFormat->geometry().bottom(), 3 * d.CheckBoxInterpXYZ->sizeHint().height());
    d.formatItems[coastFormatXyzItem]->click();
    // Lets pending layout work finish before positions are read; otherwise a late shift of the
    // buttons could go unseen.
    QApplication::processEvents();
    EXPECT_TRUE(d.CheckBoxInterpXYZ->isVisible());
    EXPECT_EQ(d.buttonOK->geometry().top(), okTop);
    d.reject();
}

}  // namespace
}  // namespace marvik::litora
