/*
 * Checks the choice of a coastline output format at two levels. The first tests call
 * choose_format_ok on a plain ChooseFormatState, with no window, and compare the format,
 * delimiter, segment marker and distance it leaves there; coast_format_file is checked for the
 * matching file extension and filter. The later tests click through TdialogChooseFormat, which
 * works on the same kind of state, and look at visibility, help and layout. RecordingPrompts
 * stands in for message boxes and counts beeps.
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

// Item 6, the XYZ choice, is left out of the table because it treats delimiter and marker
// differently and has its own test.
TEST(CoastFormatChoice, EachItemSetsItsFormatDelimiterAndMarker)
{
    struct Case {
        int item;
        TdataFormat format;
        std::string delim, marker;
    };
    const std::vector<Case> cases = {
        {0, dfA00, "", ""},
        {1, dfCST_GMTASC, "\t", ">"},
        {2, dfCST_UNGEN, ",", ""},
        {3, dfCST_MATLAB, "\t", "nan nan"},
        {4, dfCST_SPLUS, "\t", "NA NA"},
        {5, dfCST_MAPGEN, "\t", "# -b"},
        {7, dfSHPT_ARC, "", ""},
    };
    RecordingPrompts prompts;
    for (const Case& c : cases) {
        // A new state for each case, since a result left by one item could otherwise pass for that
        // of the next.
        ChooseFormatState s;
        // Item 7, the shapefile, is accepted only for certain coast types, and 5 is one of them.
        s.chooseFormatCoastType = 5;
        s.selectedItem = c.item;
        // A leftover distance that must not survive: formats other than XYZ end with -1, meaning
        // no interpolation distance.
        s.chosenInterpDistance = 99;
        ASSERT_TRUE(choose_format_ok(s)) << c.item;
        EXPECT_EQ(s.chosenCoastFormat, c.format);
        EXPECT_EQ(s.chosenCoastDelim, c.delim);
        EXPECT_EQ(s.chosenSegmentMarker, c.marker);
        EXPECT_EQ(s.chosenInterpDistance, -1);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(CoastFormatChoice, XyzTakesTheDistanceOnlyWhenTickedAndKeepsTheOtherResults)
{
    RecordingPrompts prompts;
    ChooseFormatState s;
    // Item 1 is accepted first to leave a tab and ">" in the state. The XYZ choice then changes
    // the format and distance but must leave those two alone.
    s.selectedItem = 1;
    ASSERT_TRUE(choose_format_ok(s));
    s.selectedItem = coastFormatXyzItem;
    s.interpText = "250";
    ASSERT_TRUE(choose_format_ok(s));
    EXPECT_EQ(s.chosenCoastFormat, dfXYA);
    EXPECT_EQ(s.chosenInterpDistance, -1) << "unticked";
    EXPECT_EQ(s.chosenCoastDelim, "\t");
    EXPECT_EQ(s.chosenSegmentMarker, ">");
    // The text was 250 all along. Only the tick makes it count, turning the distance from -1 into
    // 250.
    s.interpTicked = true;
    ASSERT_TRUE(choose_format_ok(s));
    EXPECT_EQ(s.chosenInterpDistance, 250);
    EXPECT_TRUE(prompts.messages.empty());
}

// Covers three reasons to refuse: no item chosen, a shapefile for a coast type that cannot be
// exported, and a ticked distance that is not a whole number, such as 2.5 or ten. Each must return
// false, show its message and beep once.
TEST(CoastFormatChoice, RefusalsKeepTheDialogOpenAndTheEarlierResults)
{
    struct Case {
        int item;
        std::uint8_t coastType;
        bool ticked;
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {-1, 5, false, "", "Stop! Choose Output Format!"},
        {7, 1, false, "",
         "Sorry, only GSHHS and Imported Shape File coasts can be exported to shapefiles at this time."},
        {7, 4, false, "", "Sorry, only GSHHS"},
        {7, 13, false, "", "Sorry, only GSHHS"},
        {7, 0, false, "", "Sorry, only GSHHS"},
        {6, 5, true, "", "Coast Output Format ERROR\n'' is not a valid integer value"},
        {6, 5, true, "2.5", "Coast Output Format ERROR\n'2.5' is not a valid integer value"},
        {6, 5, true, "ten", "Coast Output Format ERROR\n'ten' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Made anew inside the loop so that messages and beeps start from nothing and the count of
        // one holds for each case.
        RecordingPrompts prompts;
        ChooseFormatState s;
        // Results as an earlier accepted choice would have left them, to show which ones a refusal
        // keeps.
        s.chosenCoastFormat = dfCST_UNGEN;
        s.chosenCoastDelim = ",";
        s.chosenInterpDistance = 40;
        s.chooseFormatCoastType = c.coastType;
        s.selectedItem = c.item;
        s.interpTicked = c.ticked;
        s.interpText = c.text;
        EXPECT_FALSE(choose_format_ok(s));
        // Part of the message is enough for a match, which is why some cases give just its
        // beginning.
        EXPECT_TRUE(prompts.said(c.message)) << prompts.last_text();
        EXPECT_EQ(prompts.beeps, 1);
        EXPECT_EQ(s.chosenCoastFormat, dfCST_UNGEN);
        EXPECT_EQ(s.chosenCoastDelim, ",");
        // The distance is the exception among the earlier results: the 40 is gone even when the
        // refusal has nothing to do with it. Code that reads the state after a refusal must not
        // count on the old distance.
        EXPECT_EQ(s.chosenInterpDistance, -1);
    }
    // The counterpart to the refused types 0, 1, 4 and 13: type 10 may be written as a shapefile,
    // as type 5 may.
    ChooseFormatState imported;
    imported.chooseFormatCoastType = 10;
    imported.selectedItem = 7;
    EXPECT_TRUE(choose_format_ok(imported));
}

// Covers the eight formats that items 0 to 7 lead to. Four of them share .dat, so there only the
// filter text tells the user which one is being saved. The extension includes its dot.
TEST(CoastFormatChoice, TheSaveDialogOffersTheFormatsExtensionAndFilter)
{
    const std::vector<std::tuple<TdataFormat, std::string, std::string>> cases = {
        {dfA00, ".a00", "VCT00 ASCII Format (*.a00)"},
        {dfCST_GMTASC, ".dat", "GMT ASCII Coast File (*.dat)"},
        {dfCST_UNGEN, ".gen", "ArcInfo Ungenerate File (*.gen)"},
        {dfCST_MATLAB, ".dat", "Matlab ASCII Coast File (*.dat)"},
        {dfCST_SPLUS, ".dat", "Splus ASCII Coast File (*.dat)"},
        {dfCST_MAPGEN, ".dat", "Mapgen ASCII Coast File (*.dat)"},
        {dfXYA, ".xyz", "ASCII Space Delimited XYZ File (*.xyz)"},
        {dfSHPT_ARC, ".shp", "ESRI PolyLine Shapefile (*.shp)"},
    };
    for (const auto& [format, extension, filter] : cases) {
        EXPECT_EQ(coast_format_file(format).extension, extension);
        EXPECT_EQ(coast_format_file(format).filter, filter);
    }
}

// ---------------------------------------------------------------- the dialog

TEST(CoastFormatDialog, XyzControlsFollowTheChoiceAndTheLastChoiceComesBack)
{
    RecordingPrompts prompts;
    ChooseFormatState s;
    // Coast type 1 is among those refused for shapefiles, so the same dialog can show an accepted
    // XYZ choice first and a refusal later.
    s.chooseFormatCoastType = 1;
    TdialogChooseFormat d(s);
    test::open_dialog(d);
    EXPECT_EQ(d.windowTitle().toStdString(), "Output Coastline File Format");
    EXPECT_EQ(d.selected_item(), -1);
    EXPECT_FALSE(d.CheckBoxInterpXYZ->isVisible());

    d.formatItems[coastFormatXyzItem]->click();
    EXPECT_TRUE(d.CheckBoxInterpXYZ->isVisible());
    EXPECT_TRUE(d.EditInterpXYZ->isVisible());
    d.CheckBoxInterpXYZ->setChecked(true);
    // Typed as text and returned as the number 500 once OK accepts it, since the box above is
    // ticked.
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
    // Picking another item hides the row again, even though the tick and distance were just
    // restored.
    d.formatItems[1]->click();
    EXPECT_FALSE(d.CheckBoxInterpXYZ->isVisible());

    // The shapefile item for a suite coastline stays open with the refusal.
    d.formatItems[coastFormatShapeItem]->click();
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
    TFormMarvikHelpTip tip;
    // The tip reads from this folder, so the file written next must be called after the keyword
    // that F1 looks up.
    tip.state().tipFolder = dir.file("");
    dir.write("h_cstfmt.rtf", "{\\rtf1 Which coastline format.\\par}");
    ChooseFormatState s;
    TdialogChooseFormat d(s);
    test::open_dialog(d);
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_F1);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.state().tipKeyword, "h_cstfmt");
    d.buttonCancel->click();
    EXPECT_FALSE(tip.isVisible());
    // Cancel closed both windows, so the dialog is opened again to try the Help button as the
    // second way to the tip.
    test::open_dialog(d);
    d.buttonHelp->click();
    EXPECT_TRUE(tip.isVisible());
    d.formatItems[1]->click();
    d.buttonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(tip.isVisible()) << "OK closes the tip";
    // Neither the help calls nor the accepted choice may raise a message; a tip file that was not
    // found could show up here.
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
    EXPECT_LT(okTop - d.radiogroupFormat->geometry().bottom(), 3 * d.CheckBoxInterpXYZ->sizeHint().height());
    d.formatItems[coastFormatXyzItem]->click();
    QApplication::processEvents();
    EXPECT_TRUE(d.CheckBoxInterpXYZ->isVisible());
    EXPECT_EQ(d.buttonOK->geometry().top(), okTop);
    // Closes the dialog without a choice, so that it is not left open when the test ends.
    d.reject();
}

}  // namespace
}  // namespace marvik::litora
