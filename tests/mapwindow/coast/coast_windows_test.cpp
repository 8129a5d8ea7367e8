/*
 * Drives the coastline dialogs and the boundaries list as a user would, by clicking their real
 * buttons, and checks what comes out. The dialogs work on a choice structure that the test fills
 * first and reads again afterwards. The list instead reports row numbers to a program window, here
 * a recorder. Messages and beeps land in RecordingPrompts, which the dialog tests create first so
 * that it is in place before a dialog looks for its files.
 */
#include "mapwindow/coast/bounds_list.h"
#include "mapwindow/coast/coast_dialogs.h"
#include "mapwindow/core/view/map_callbacks.h"

#include "coast_fixtures.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "support/shared_data.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace marvik::test {
namespace {

namespace fs = std::filesystem;

// Keeps the default hooks except for the offer to browse, which is declined at once, so a missing
// set leads straight to the error message.
CoastFolderHooks quiet_hooks()
{
    CoastFolderHooks h = CoastFolderHooks::defaults();
    h.offerBrowse = [](const std::string&, const std::string&) { return false; };
    return h;
}

TEST(CoastDialogs, SuiteDialogShowsTheSuggestionAndNeedsASetForOk)
{
    RecordingPrompts prompts;
    TempDir dir;
    // One byte is enough here: the dialog accepts the files without valid coastline records in
    // them.
    std::ofstream(dir.file("tessel.b00")) << "x";
    std::ofstream(dir.file("wvs1mres.b00")) << "x";
    SuiteCoastChoice choice;
    choice.coastFolder = dir.path().string() + "/";
    choice.coastPickLimits = view_box(40, 30, -70, -60);
    const CoastFolderHooks hooks = quiet_hooks();
    TdialogChooseCoast dialog(choice, hooks);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "MARVIK Coastlines");
    EXPECT_TRUE(dialog.setButtons[2]->isChecked());
    EXPECT_FALSE(dialog.setButtons[3]->isEnabled());    // no NOS file
    // Ids in this group are not divisors: id 1 stands for divisor 2, and id 6, picked below, comes
    // back as 13 in coastPickDivisor.
    EXPECT_EQ(dialog.resolutionGroup->checkedId(), 1);  // "High", divisor 2
    EXPECT_FALSE(dialog.labelNote->isVisible());
    grab_if_asked(dialog, "suite_coast_dialog");

    // The user picks the world set at "Crude".
    dialog.setButtons[1]->setChecked(true);
    dialog.resolutionGroup->button(6)->setChecked(true);
    dialog.buttonOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(choice.coastPickType, 1);
    EXPECT_EQ(choice.coastPickDivisor, 13);

    // With no set checked OK beeps and the dialog stays.
    TdialogChooseCoast again(choice, hooks);
    again.show();
    // Qt does not let the checked button of an exclusive group be unchecked, so the group is
    // opened up while the marks are cleared.
    again.setGroup->setExclusive(false);
    for (QRadioButton* b : again.setButtons)
        if (b) b->setChecked(false);
    again.setGroup->setExclusive(true);
    const int beeps = prompts.beeps;
    again.buttonOK->click();
    EXPECT_EQ(prompts.beeps, beeps + 1);
    EXPECT_TRUE(again.isVisible());
}

TEST(CoastDialogs, SuiteDialogWithoutFilesSaysSo)
{
    RecordingPrompts prompts;
    TempDir dir;
    SuiteCoastChoice choice;
    choice.coastFolder = dir.path().string() + "/";
    const CoastFolderHooks hooks = quiet_hooks();
    TdialogChooseCoast dialog(choice, hooks);
    dialog.show();
    EXPECT_EQ(prompts.last_text(), "ERROR! No MARVIK Coastlines Files Found");
    EXPECT_TRUE(choice.coastFolder.empty());
    for (int s = 1; s <= 3; ++s) EXPECT_FALSE(dialog.setButtons[static_cast<std::size_t>(s)]->isEnabled());
}

TEST(CoastDialogs, GshhsDialogOffersTheRealSetsAndTakesTheUsersChoice)
{
    MARVIK_REQUIRE_SHARED_COASTLINES();
    RecordingPrompts prompts;
    const std::string data = std::string(MARVIK_SHARED_DATA) + "/coastlines/";
    GshhsChoice choice;
    choice.gshhsFolder = data + "GSHHS_shp/";
    choice.wdb2Folder = data + "WDBII_shp/";
    choice.gshhsPickLimits = view_box(90, -90, -180, 180);
    choice.gshhsPickWidth = 800;
    choice.gshhsPickHeight = 600;
    choice.gshhsSpanDivisor = 2;  // t = 180,000,000: Low
    const CoastFolderHooks hooks = quiet_hooks();
    TdialogChooseCoastGSHHS dialog(choice, hooks);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "GSHHS Shorelines");
    EXPECT_EQ(dialog.resolutionGroup->checkedButton()->text(), "Low");
    EXPECT_TRUE(dialog.levelBoxes[0]->isChecked());
    EXPECT_FALSE(dialog.riverBoxes[0]->isChecked());
    EXPECT_TRUE(dialog.riverBoxes[0]->isEnabled());
    grab_if_asked(dialog, "gshhs_dialog");

    // Intermediate as suggestion: Default selects it.
    choice.gshhsPickLimits = view_box(30, -30, -40, 40);  // t = 80,000,000 / 2
    // The choice is edited while the dialog is open. That the rivers box turns on after the click
    // shows that Default works from the current values, not from those at opening.
    choice.gshhsSpanDivisor = 1;
    dialog.buttonDefault->click();
    EXPECT_EQ(dialog.resolutionGroup->checkedButton()->text(), "Low");  // the set holds no finer resolution
    EXPECT_TRUE(dialog.riverBoxes[0]->isChecked());
    EXPECT_FALSE(dialog.borderBoxes[0]->isChecked());

    dialog.resolutionGroup->button(4)->setChecked(true);  // Crude
    dialog.borderBoxes[0]->setChecked(true);
    // Default has just ticked this box, so it must be cleared for the search for river files below
    // to find none.
    dialog.riverBoxes[0]->setChecked(false);
    dialog.buttonOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(choice.gshhsPickRes, 13);
    // The path is wdb2Folder plus the letter folder of the resolution, c for Crude, and the border
    // file comes last in the list.
    EXPECT_EQ(choice.gshhsPickFiles.back(), data + "WDBII_shp/c/WDBII_border_c_L1.shp");
    for (const std::string& f : choice.gshhsPickFiles) EXPECT_EQ(f.find("river"), std::string::npos) << f;
}

TEST(CoastDialogs, GshhsDialogWithoutTheSetStaysOpen)
{
    RecordingPrompts prompts;
    TempDir dir;
    GshhsChoice choice;
    choice.gshhsFolder = dir.path().string() + "/";
    const CoastFolderHooks hooks = quiet_hooks();
    TdialogChooseCoastGSHHS dialog(choice, hooks);
    dialog.show();
    EXPECT_EQ(prompts.last_text(), "ERROR! No GSHHS Coastlines Files Found");
    EXPECT_EQ(choice.gshhsPickType, 0);
    EXPECT_TRUE(dialog.isVisible());
    dialog.buttonOK->click();  // nothing selected
    EXPECT_EQ(prompts.last_text(), "Please Choose Resolution");
    EXPECT_TRUE(dialog.isVisible());
}

// ---------------------------------------------------------------- boundaries list

struct RecordingProgram : MapProgramWindow {
    bool draw_map(TuserMapType) override { return true; }
    // Keeps one entry per call, so a test sees both how often the list reported and which groups.
    void hilite_imported_polyshapes(const std::vector<int>& groups) override { calls.push_back(groups); }
    void enable_view_items() override {}
    std::vector<std::vector<int>> calls;
};

TEST(BoundsList, HighlightSelectedTogglesTheSameGroups)
{
    RecordingProgram program;
    TFormBoundsList list;
    list.set_program_window(&program);
    list.set_field_header("ID     NAME         ");
    // Rows are padded to the header's columns: 7 characters for the ID and 13 for the name.
    list.fill({"1      Alpha        ", "2      Beta         ", "3      Gamma        ", "4      Delta        ",
               "5      Eps          "});
    list.show();
    EXPECT_EQ(list.windowTitle(), "Polygon Boundaries");

    // Nothing selected: the button pops up and the map is left alone.
    list.sbuttonHighlightSelected->click();
    EXPECT_FALSE(list.sbuttonHighlightSelected->isChecked());
    EXPECT_TRUE(program.calls.empty());

    // Row 4 is selected before row 1, yet the groups are reported in row order. They are row
    // indices from 0, not IDs: row 1 is Beta, whose ID is 2.
    list.ListBoxBounds->item(4)->setSelected(true);
    list.ListBoxBounds->item(1)->setSelected(true);
    list.sbuttonHighlightSelected->click();
    EXPECT_TRUE(list.sbuttonHighlightSelected->isChecked());
    // The list is locked while the button is down, so the selection cannot change before the
    // second click has to send the same groups again.
    EXPECT_FALSE(list.ListBoxBounds->isEnabled());
    grab_if_asked(list, "bounds_list");
    list.sbuttonHighlightSelected->click();
    EXPECT_TRUE(list.ListBoxBounds->isEnabled());
    EXPECT_EQ(program.calls, (std::vector<std::vector<int>>{{1, 4}, {1, 4}}));

    // A new fill puts the button up and enables the list.
    list.sbuttonHighlightSelected->click();
    // Rows 1 and 4 were still selected, so the click above put the button down again. With one row
    // left those indices mean nothing, so filling has to release the button.
    list.fill({"9      Zeta         "});
    EXPECT_FALSE(list.sbuttonHighlightSelected->isChecked());
    EXPECT_TRUE(list.ListBoxBounds->isEnabled());
    EXPECT_EQ(list.ListBoxBounds->count(), 1);
}

TEST(BoundsList, CopyAllAndTheCloseBox)
{
    TFormBoundsList list;
    list.fill({"1 Alpha ", "2 Beta "});
    list.sbuttonCopyAll->click();
    // Trailing blanks are kept, and the last row ends with a line break too.
    EXPECT_EQ(QApplication::clipboard()->text(), "1 Alpha \n2 Beta \n");

    list.show();
    EXPECT_FALSE(list.close());  // the close box minimises
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(list.isMinimized());
    EXPECT_TRUE(list.close_from_program());
    EXPECT_FALSE(list.isVisible());
}

}  // namespace
}  // namespace marvik::test
