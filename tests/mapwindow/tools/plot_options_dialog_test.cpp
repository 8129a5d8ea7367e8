/*
 * Checks the plot options dialog together with the colour legend it keeps up to date. The dialog
 * works on a PlotOptionsState owned by the test: set_defaults() derives interval, class count and
 * contour limits from the data range, and each control then changes the state and the legend.
 * Results are read from the state, from the controls and from pixels of the legend's bar. For
 * depths in meters the state holds tenths, so an interval of 1000 shows as 100 in the dialog. The
 * ColourLegend tests turn to the legend's place, size and help page.
 */
#include "mapwindow/tools/colour_legend.h"
#include "mapwindow/tools/plot_options_dialog.h"

#include "foundation/gui/dialog_kit.h"
#include "foundation/gui/help_windows.h"

#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace marvik {
namespace {

using test::RecordingPrompts;

struct PlotOptionsFixture : ::testing::Test {
    RecordingPrompts prompts;
    PlotOptionsState state;
    TformLegend legend;
    // Declared last so that it is destroyed first: the dialog works with the state and the legend
    // above.
    std::unique_ptr<TdialogPlotOptions> dialog;

    void open(int min, int max, const std::string& scheme = "radioLandSea")
    {
        state.plotMinValue = min;
        state.plotMaxValue = max;
        // A test of identifiers must set idMode and its units before calling open(), or the units
        // are overwritten here.
        if (!state.idMode) state.plotUnits = duMETERS;
        state.schemeName = scheme;
        dialog = std::make_unique<TdialogPlotOptions>(state, &legend, "h_bqopt");
        // The defaults are worked out from the range and scheme just stored, so this has to follow
        // them and come before the dialog is shown.
        dialog->set_defaults();
        legend.show();
        test::open_dialog(*dialog);
    }
    // Colour of the legend's bar at the middle of row i (0 = top).
    QColor row_colour(int i)
    {
        // The bar leaves one text height free above its top row, measured in the dialog's font.
        int t = QFontMetrics(dialog->font()).boundingRect("999 meters").height();
        int h = 0;
        legend_bar_height(legend.barHeight(), t, state.colorCount, h);
        // With t = 15 and rows of h = 8 pixels, row 2 is read at 15 + 2 * 8 + 4 = 35, its middle,
        // away from the borders between rows.
        return legend.barImage().pixelColor(20, t + i * h + h / 2);
    }
};

TEST_F(PlotOptionsFixture, DefaultsFillControlsTableAndLegend)
{
    // The limits are widened to whole intervals: -123 goes up to 0, and 50000 / 1000 gives 50
    // classes.
    open(-50000, -123);
    EXPECT_EQ(state.colorInterval, 1000);
    EXPECT_EQ(state.colorCount, 50);
    EXPECT_EQ(dialog->EditContour->text(), "100");
    EXPECT_EQ(dialog->spineditStartContour->value(), -5000);
    EXPECT_EQ(dialog->spineditEndContour->value(), 0);
    EXPECT_EQ(dialog->spineditStartContour->singleStep(), 100);
    EXPECT_TRUE(dialog->radioLandSea->isChecked());
    EXPECT_FALSE(dialog->EditSplitContour->isHidden());
    EXPECT_EQ(dialog->labelMaxValue->text(), "Max Value: -12.3 meters");
    EXPECT_EQ(dialog->labelStartContour->text(), "meters to");
    EXPECT_EQ(legend.labelUnits->text(), "meters");
    EXPECT_EQ(state.startHue, 0);
    EXPECT_EQ(state.endHue, 175);
    // All classes lie below the break at 0: the top row is cyan.
    EXPECT_EQ(row_colour(0), QColor(0, 255, 255));
    EXPECT_EQ(state.colorTable[50], 0u);
    test::grab_if_asked(*dialog, "plot_options");
    test::grab_if_asked(legend, "colour_legend");
}

TEST_F(PlotOptionsFixture, SchemeSpinsAndBreakKeepTheLegendCurrent)
{
    open(-1000, 1000);  // interval 50, 40 classes
    dialog->radioBlue->click();
    // The break between land and sea belongs to the land and sea scheme, so its edit is hidden for
    // the others.
    EXPECT_TRUE(dialog->EditSplitContour->isHidden());
    EXPECT_FALSE(dialog->hsbSat->isEnabled());
    EXPECT_EQ(state.endHue, 360);
    EXPECT_EQ(row_colour(0), QColor(0, 255, 255));

    dialog->radioAllColor->click();
    // This is hue 0 at 75 percent saturation: with red at 191, the other two channels get a
    // quarter of it, 47.
    EXPECT_EQ(row_colour(0), QColor(191, 47, 47));

    dialog->radioLandSea->click();
    // A click moves the break by one interval, from 0 to 50. The range above it is then 1000 - 50
    // = 950, or 19 rows of 50.
    dialog->UpDownSplitContour->up->click();
    EXPECT_EQ(state.splitContour, 50);
    EXPECT_EQ(dialog->EditSplitContour->text(), "5");
    // 19 rows above the break now: row 19 is the first sea row.
    EXPECT_EQ(row_colour(19), QColor(0, 255, 255));

    // The next interval after 50 is 100, and 2000 / 100 leaves 20 classes.
    dialog->SpinButtonContour->up->click();
    EXPECT_EQ(state.colorInterval, 100);
    EXPECT_EQ(state.colorCount, 20);
    EXPECT_EQ(dialog->EditContour->text(), "10");

    // -200 meters is -2000 in the state, so the range of 3000 holds 30 classes of 100.
    dialog->spineditStartContour->setValue(-200);
    EXPECT_EQ(state.startContour, -2000);
    EXPECT_EQ(state.colorCount, 30);
    // Earlier steps may have beeped, so the refusal is checked by the difference.
    int beeps = prompts.beeps;
    dialog->spineditEndContour->setValue(-199);  // fewer than two classes
    EXPECT_EQ(prompts.beeps, beeps + 1);
    // A refused limit is put back in the control as well as in the state, so the two still agree.
    EXPECT_EQ(dialog->spineditEndContour->value(), 100);
    EXPECT_EQ(state.endContour, 1000);
}

TEST_F(PlotOptionsFixture, IntervalSpinRefusalShowsItsMessage)
{
    open(0, 100, "radioAllColor");                                       // interval 2, 50 classes
    for (int i = 0; i < 3; ++i) dialog->SpinButtonContour->up->click();  // 5, 10, 20
    EXPECT_EQ(state.colorInterval, 20);
    dialog->SpinButtonContour->up->click();  // 50: two classes
    dialog->SpinButtonContour->up->click();  // 100: one class
    // The refused step leaves the last accepted interval, 50, which still gives 100 / 50 = 2
    // classes.
    EXPECT_EQ(state.colorInterval, 50);
    EXPECT_EQ(prompts.last_text(), "Color Interval: \nStop! Less than 2 contour steps for this combination");
    EXPECT_EQ(dialog->EditContour->text(), "5");
}

TEST_F(PlotOptionsFixture, HueAndSaturationEditsAndBars)
{
    open(0, 1000, "radioAllColor");
    dialog->editSat->setText("abc");
    // setText() does not emit textEdited, which Qt keeps for typing, so the signal is sent by
    // hand.
    emit dialog->editSat->textEdited("abc");
    EXPECT_TRUE(prompts.said("'abc' is not a valid integer value"));
    // Text that is no number is replaced by the value still in force.
    EXPECT_EQ(dialog->editSat->text(), "75");
    EXPECT_EQ(state.colorSaturation, 75);

    dialog->editSat->setText("120");
    emit dialog->editSat->textEdited("120");
    EXPECT_EQ(prompts.last_text(), "Saturation must be between 0 and 100!");
    // An empty edit counts as 0 and gives no error, so a user can clear the field before typing.
    dialog->editSat->setText("");
    emit dialog->editSat->textEdited("");
    EXPECT_EQ(state.colorSaturation, 0);
    EXPECT_EQ(dialog->hsbSat->value(), 0);

    dialog->hsbStartHue->setValue(300);  // onto the end hue: one below it
    EXPECT_EQ(state.startHue, 299);
    EXPECT_EQ(dialog->editStartHue->text(), "299");
    dialog->editEndHue->setText("299");  // edits allow equal hues
    emit dialog->editEndHue->textEdited("299");
    EXPECT_EQ(state.endHue, 299);
}

TEST_F(PlotOptionsFixture, OkReturnsChoicesAndSavesDefaultsOnlyWhenAsked)
{
    open(0, 1000, "radioBlue");
    dialog->setPixelIndex(2);
    dialog->chkbxShowHistoVal->setChecked(true);
    dialog->buttonOK->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The pixel size is the index plus one, so index 2 gives 3.
    EXPECT_EQ(state.pixelSize, 3);
    EXPECT_EQ(state.colorScheme, 1);
    EXPECT_TRUE(state.showHistogram);
    // An empty saved name means that no defaults were saved: OK without the tick leaves it alone.
    EXPECT_TRUE(state.savedSchemeName.empty());

    test::open_dialog(*dialog);
    dialog->radioLandSea->click();
    dialog->CheckBoxSetDefaults->setChecked(true);
    dialog->buttonOK->click();
    EXPECT_EQ(state.savedSchemeName, "radioLandSea");
    EXPECT_EQ(state.savedPixelIndex, 2);
    // The tick is used up by this OK, so a later one does not save again unless asked.
    EXPECT_FALSE(dialog->CheckBoxSetDefaults->isChecked());

    // A later file asks for blue, but the saved scheme wins.
    state.schemeName = "radioBlue";
    // set_defaults() takes the saved scheme and pixel index before the scheme named in the state.
    dialog->set_defaults();
    EXPECT_TRUE(dialog->radioLandSea->isChecked());
    EXPECT_EQ(dialog->pixelIndex(), 2);
}

TEST_F(PlotOptionsFixture, LockedIdentifierModeWithLabels)
{
    state.idMode = true;
    state.contoursLocked = true;
    state.plotUnits = duIDS;
    state.idLabels = {"SURVEY-A", "SURVEY-B", "SURVEY-C"};
    state.idLabelCount = 3;
    // The width has to be set before open() shows the legend. The labels are equally long, so one
    // is enough to measure.
    legend.legendWidth = 72 + QFontMetrics(legend.font()).horizontalAdvance("SURVEY-A");
    open(10, 30, "radioAllColor");
    EXPECT_EQ(legend.labelUnits->text(), "id");
    EXPECT_FALSE(dialog->SpinButtonContour->isEnabled());
    EXPECT_FALSE(dialog->radioBlue->isEnabled());
    // Identifiers are counted with both ends: 10, 20 and 30 make 3 classes, where a depth range
    // would count the steps between.
    EXPECT_EQ(state.colorCount, 3);
    EXPECT_EQ(dialog->spineditStartContour->singleStep(), 10);
    test::grab_if_asked(legend, "colour_legend_ids");
}

TEST(ColourLegend, OpensAgainstTheRightEdgeAndGrowsForManyClasses)
{
    // The left edge is 1280 - 125 = 1155, and the height is centred: (1024 - 506) / 2 = 259.
    EXPECT_EQ(legend_geometry(1280, 1024, 125, 506), QRect(1155, 259, 125, 506));
    RecordingPrompts prompts;
    PlotOptionsState state;
    TformLegend legend;
    std::string page;
    // The callback receives the page name, so F1 can be checked without a help window.
    legend.openHelpPage = [&](const std::string& p) { page = p; };
    legend.show();
    EXPECT_EQ(legend.barHeight(), 454);
    EXPECT_EQ(legend.barWidth(), 115);
    TdialogPlotOptions dialog(state, &legend, "h_bqopt");
    state.plotMinValue = 0;
    state.plotMaxValue = 2550;
    state.idMode = true;  // 256 identifier classes
    // The range is set after the dialog was made, so it is this call that reads it: 0 to 2550 in
    // steps of 10 gives 256 classes.
    dialog.set_defaults();
    ASSERT_EQ(state.colorCount, 256);
    int t = QFontMetrics(dialog.font()).boundingRect("999 meters").height();
    EXPECT_GE((legend.barHeight() - 2 * t) / 256, 2);
    // A bar 4 pixels shorter would leave some class less than 2 pixels, so the legend grows no
    // further than it must.
    EXPECT_LT((legend.barHeight() - 4 - 2 * t) / 256, 2);
    // The window grows by the same amount as the bar, from their basic heights of 506 and 454.
    EXPECT_EQ(legend.height(), 506 + legend.barHeight() - 454);
    test::press_key(&legend, Qt::Key_F1);
    EXPECT_EQ(page, "h_howbq");
    legend.hide();
    legend.show();
    // Hiding and showing the legend brings back the basic height, though the state still has 256
    // classes.
    EXPECT_EQ(legend.barHeight(), 454);
}

// The caption names the data file; the window is wide enough to show it
// (up to 360 pixels), still against the right edge of the screen.
TEST(ColourLegend, IsWideEnoughForItsCaption)
{
    TformLegend legend;
    legend.setWindowTitle("sample_survey_2026");
    legend.show();
    EXPECT_GE(legend.width(), caption_fit_width(legend));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(legend.pos().x(), screen.width() - legend.width());
    EXPECT_EQ(legend.barWidth(), 115) << "the bar keeps its width";
    legend.hide();
    legend.setWindowTitle("a_very_long_name_of_a_data_file_that_no_title_bar_of_a_legend_should_be_made_to_fit.m77t");
    legend.show();
    // The long caption would need more than the limit, so the width stops at 360.
    EXPECT_EQ(legend.width(), 360);
}

TEST(ColourLegend, F1OpensItsPageInTheProgramsHelpWindow)
{
    RecordingPrompts prompts;
    test::TempDir dir;
    // The page file is the legend's help name with .htm added, inside the folder given to the help
    // window.
    dir.write("help/h_howbq.htm", "<html><body>How the colours are chosen</body></html>");
    // The window is not handed to the legend: with openHelpPage left unset, F1 finds the program's
    // help window by itself.
    TFormMarvikHelp help;
    help.state().helpFolder = dir.file("help/");
    TformLegend legend;
    legend.show();
    test::press_key(&legend, Qt::Key_F1);
    EXPECT_EQ(help.state().lastAddress, dir.file("help/h_howbq.htm"));
    EXPECT_TRUE(help.isVisible());
}

}  // namespace
}  // namespace marvik
