#include "programs/litora/coast_format_dialog.h"

#include "support/dialog_driver.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace marvik::litora {
namespace {

using test::RecordingPrompts;

TEST(CoastFormatChoice, EachItemSetsItsFormatDelimiterAndMarker)
{
    struct Case {
        int item;
        TdataFormat format;
        std::string delim, marker;
    };
    const std::vector<Case> cases = {
        {0, dfA00, "", ""},          {1, dfCST_GMTASC, "\t", ">"},      {2, dfCST_UNGEN, ",", ""},
        {3, dfCST_MATLAB, "\t", "nan nan"}, {4, dfCST_SPLUS, "\t", "NA NA"}, {5, dfCST_MAPGEN, "\t", "# -b"},
        {7, dfSHPT_ARC, "", ""},
    };
    RecordingPrompts prompts;
    for (const Case& c : cases) {
        ChooseFormatState s;
        s.chooseFormatCoastType = 5;
        s.selectedItem = c.item;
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
    s.selectedItem = 1;
    ASSERT_TRUE(choose_format_ok(s));
    s.selectedItem = coastFormatXyzItem;
    s.interpText = "250";
    ASSERT_TRUE(choose_format_ok(s));
    EXPECT_EQ(s.chosenCoastFormat, dfXYA);
    EXPECT_EQ(s.chosenInterpDistance, -1) << "unticked";
    EXPECT_EQ(s.chosenCoastDelim, "\t");
    EXPECT_EQ(s.chosenSegmentMarker, ">");
    s.interpTicked = true;
    ASSERT_TRUE(choose_format_ok(s));
    EXPECT_EQ(s.chosenInterpDistance, 250);
    EXPECT_TRUE(prompts.messages.empty());
}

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
        {7, 1, false, "", "Sorry, only GSHHS and Imported Shape File coasts can be exported to shapefiles at this time."},
        {7, 4, false, "", "Sorry, only GSHHS"},
        {7, 13, false, "", "Sorry, only GSHHS"},
        {7, 0, false, "", "Sorry, only GSHHS"},
        {6, 5, true, "", "Coast Output Format ERROR\n'' is not a valid integer value"},
        {6, 5, true, "2.5", "Coast Output Format ERROR\n'2.5' is not a valid integer value"},
        {6, 5, true, "ten", "Coast Output Format ERROR\n'ten' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RecordingPrompts prompts;
        ChooseFormatState s;
        s.chosenCoastFormat = dfCST_UNGEN;
        s.chosenCoastDelim = ",";
        s.chosenInterpDistance = 40;
        s.chooseFormatCoastType = c.coastType;
        s.selectedItem = c.item;
        s.interpTicked = c.ticked;
        s.interpText = c.text;
        EXPECT_FALSE(choose_format_ok(s));
        EXPECT_TRUE(prompts.said(c.message)) << prompts.last_text();
        EXPECT_EQ(prompts.beeps, 1);
        EXPECT_EQ(s.chosenCoastFormat, dfCST_UNGEN);
        EXPECT_EQ(s.chosenCoastDelim, ",");
        EXPECT_EQ(s.chosenInterpDistance, -1);
    }
    ChooseFormatState imported;
    imported.chooseFormatCoastType = 10;
    imported.selectedItem = 7;
    EXPECT_TRUE(choose_format_ok(imported));
}

TEST(CoastFormatChoice, TheSaveDialogOffersTheFormatsExtension)
{
    EXPECT_STREQ(coast_format_file(dfA00).extension, ".a00");
    EXPECT_STREQ(coast_format_file(dfCST_UNGEN).filter, "ArcInfo Ungenerate File (*.gen)");
    EXPECT_STREQ(coast_format_file(dfCST_MAPGEN).extension, ".dat");
    EXPECT_STREQ(coast_format_file(dfXYA).extension, ".xyz");
    EXPECT_STREQ(coast_format_file(dfSHPT_ARC).filter, "ESRI PolyLine Shapefile (*.shp)");
}

// ---------------------------------------------------------------- the dialog

TEST(CoastFormatDialog, XyzControlsFollowTheChoiceAndTheLastChoiceComesBack)
{
    RecordingPrompts prompts;
    ChooseFormatState s;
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
    d.buttonOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(prompts.said("Sorry, only GSHHS"));
    d.buttonCancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(s.chosenCoastFormat, dfXYA) << "Cancel changes no result";
}

TEST(CoastFormatDialog, LooksAsAUserSeesIt)
{
    ChooseFormatState s;
    TdialogChooseFormat d(s);
    test::open_dialog(d);
    EXPECT_EQ(d.formatItems[4]->text().toStdString(), "SPLUS  Coastline Format");
    EXPECT_EQ(d.buttonOK->text().toStdString(), "OK");
    test::grab_if_asked(d, "litora_format_dialog");
    d.reject();
}

}  // namespace
}  // namespace marvik::litora
