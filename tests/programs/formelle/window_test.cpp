/*
 * Checks the Formelle main window from its start with or without settings, through its dialogs, to
 * a full run that writes shapefiles and starts Litora. The fixture supplies a temporary root,
 * recorded prompts and a fake system, so message texts, beeps and program starts can be compared.
 * Tests that need a working window call write_settings before they construct it. Dialogs are
 * either clicked directly, driven by a timer while they block, or replaced by the scripted answers
 * of ScriptedWindow.
 */
#include "programs/formelle/formelle_window.h"

#include "formelle_fixture.h"
#include "foundation/fake_system.h"
#include "foundation/gui/standard_dialogs.h"
#include "foundation/settings.h"
#include "programs/formelle/formelle_dialogs.h"
#include "support/dialog_driver.h"
#include "support/isolated_settings.h"

#include "foundation/gui/radio_group.h"

#include <QAction>
#include <QLabel>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <filesystem>

namespace marvik::formelle::test {
namespace {

namespace fs = std::filesystem;

// A machine with a settings file, and the window over it with its dialogs
// answered from a script.
class FormelleWindowTest : public marvik::test::IsolatedSettingsTest {
protected:
    // Only the folders are made here. The settings are left to write_settings, so that one test
    // can start the window without them.
    FormelleWindowTest() : IsolatedSettingsTest("Formelle")
    {
        fs::create_directories(root_.path() / "work");
        fs::create_directories(root_.path() / "out");
    }
    // Has to run before the window is constructed, since created() already reports whether the
    // settings were found. VERSION turns up again in the about box, and SOFTWARE is the folder in
    // which Litora is looked for.
    void write_settings()
    {
        write_user_ini("[General]\r\nVERSION=7.1\r\n[Path]\r\nWORK=" + root_.file("work") +
                       "\r\nSOFTWARE=" + root_.file("soft") + "/\r\n");
    }
};

// Replaces the two questions that would otherwise open dialogs and wait for a user. Whatever else
// the window does, including the file prompts and the start of Litora, still runs through
// TFormMain.
class ScriptedWindow : public TFormMain {
public:
    explicit ScriptedWindow(UiScript script) : script_(std::move(script)) {}
    bool show_layer_options(LayerOptions& o, bool m) override { return script_.show_layer_options(o, m); }
    bool choose_m77_params(const TparamFlags& a, std::vector<int>& c) override
    {
        return script_.choose_m77_params(a, c);
    }
    ScriptedUi script_;
};

// write_settings is left out on purpose: the constructor must return normally, with created()
// false and the fatal message recorded.
TEST_F(FormelleWindowTest, WithoutSettingsTheProgramEnds)
{
    TFormMain w;
    EXPECT_FALSE(w.created());
    EXPECT_EQ(prompts_.last_text(), "MARVIK FORMELLE FATAL ERROR!\r\nUnable to find MARVIK Initialization File");
}

TEST_F(FormelleWindowTest, MainFormAndItsSharedWindows)
{
    write_settings();
    TFormMain w;
    ASSERT_TRUE(w.created());
    EXPECT_EQ(w.windowTitle(), "MARVIK Formelle");
    EXPECT_EQ(w.menuFileOpen->text(), "&Open Data File(s)");
    EXPECT_EQ(w.menuFileExit->text(), "E&xit");
    EXPECT_EQ(w.menuHelpContents->text(), "Formelle &Help");
    EXPECT_EQ(w.menuHelpAbout->text(), "&About Formelle");
    EXPECT_FALSE(w.buttonCancel->isEnabled());
    EXPECT_EQ(w.pbarTranslate->size(), QSize(300, 29));
    EXPECT_EQ(w.state().workFolder, root_.file("work"));
    w.show();
    // The about box and the dialogs wait until they are first wanted: made
    // with the window they kept its first paint waiting. Made then, each
    // is set up as the show sets them up.
    EXPECT_EQ(marvik::test::children_of_type<TaboutboxMARVIK>(&w), 0);
    EXPECT_EQ(marvik::test::children_of_type<TdialogMyListBox>(&w), 0);
    EXPECT_EQ(marvik::test::children_of_type<TdialogShapeFileOptions>(&w), 0);
    EXPECT_EQ(marvik::test::children_of_type<QDialog>(&w), 0);
    // Asking for a dialog is what creates it, so the zero counts above must be taken before the
    // first of these calls.
    EXPECT_EQ(w.aboutBox()->windowTitle(), "About MARVIK-NG Formelle");
    EXPECT_EQ(w.aboutBox()->labelVersion->text(), "MARVIK Version 7.1");
    EXPECT_TRUE(w.aboutBox()->LabelAppVersion->text().startsWith("Formelle Version "));
    EXPECT_EQ(w.listDialog()->windowTitle(), "Choose Metadata Attributes");
    EXPECT_TRUE(w.listDialog()->buttonBrowse->isHidden());
    EXPECT_EQ(w.listDialog()->listboxThings->selectionMode(), QAbstractItemView::MultiSelection);
    marvik::test::grab_if_asked(w, "formelle_main");
}

TEST_F(FormelleWindowTest, OptionsDialogKeepsItsChoiceAndStaysOpenOnAWarning)
{
    write_settings();
    TFormMain w;
    TdialogShapeFileOptions& d = *w.optionsDialog();
    EXPECT_TRUE(d.chkbxMeta->isChecked());
    EXPECT_EQ(d.radiogroupFileType->itemIndex(), -1);
    d.show();
    marvik::test::grab_if_asked(d, "formelle_options");
    // The metadata tick is never cleared in this test, yet OK refuses: metadata alone does not
    // count as a layer. No file type is chosen either at this point, but the layer warning is the
    // one the user is left with.
    d.chkbxData->setChecked(false);
    d.chkbxNavCov->setChecked(false);
    d.buttonOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(prompts_.last_text(), noLayerWarning);
    d.chkbxNavCov->setChecked(true);
    d.buttonOK->click();
    EXPECT_EQ(prompts_.last_text(), noFileTypeWarning);
    d.radiogroupFileType->setItemIndex(1);
    d.buttonOK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Every show ticks the point layer again.
    d.show();
    EXPECT_TRUE(d.chkbxData->isChecked());
    d.hide();
}

TEST_F(FormelleWindowTest, MetadataListKeepsTheUsersSelection)
{
    write_settings();
    TFormMain w;
    w.show();
    const std::vector<std::string> items{"Survey Identifier (always chosen)", "Data Center Id", "Country"};
    TdialogMyListBox& d = *w.listDialog();
    QListWidget* list = d.listboxThings;
    // The user presses OK with nothing chosen (a beep, the list stays), then
    // picks the country.
    QTimer::singleShot(0, [&] {
        d.buttonOK->click();
        EXPECT_TRUE(d.isVisible());
        // In multi-selection mode, making a row current also selects it, and the next OK is
        // therefore accepted.
        list->setCurrentRow(2);
        marvik::test::grab_if_asked(d, "formelle_list");
        d.buttonOK->click();
    });
    std::vector<bool> selected(3, false);
    ASSERT_TRUE(w.choose_meta_attributes("Choose MGD77-type Metadata Attributes", items, selected));
    EXPECT_EQ(prompts_.beeps, 1);
    // The flags report just the rows picked. Item 0 stays false although its text says it is
    // always chosen, so a caller cannot rely on this vector for the identifier.
    EXPECT_EQ(selected, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(d.windowTitle(), "Choose MGD77-type Metadata Attributes");

    // Shown again for the same kind of header: the earlier choice is there.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(list->item(2)->isSelected());
        d.buttonCancel->click();
    });
    EXPECT_FALSE(w.choose_meta_attributes("Choose MGD77-type Metadata Attributes", items, selected));
}

TEST_F(FormelleWindowTest, OpenRunsTheLayersAndStartsLitora)
{
    write_settings();
    UiScript script;
    script.options = LayerOptions{true, true, false, "Single"};
    script.paramCodes = {dtTOPO};
    ScriptedWindow w(script);
    ASSERT_TRUE(w.created());
    // The output takes its name from the folder that holds the input: s1.m77t in KEY9 gives
    // KEY9.shp and KEY9_coast.
    fs::create_directories(root_.path() / "KEY9");
    const std::string in = root_.write("KEY9/s1.m77t",
                                       lines({m77t_line("s1", 1, 2, "50"), m77t_line("s1", 1, 2.01, "60")}));
    // The order matters: the first file answer is the data file, the second the output folder.
    prompts_.fileAnswers = {in, root_.file("out")};
    prompts_.answers = {MsgAnswer::Yes};
    w.menuFileOpen->trigger();
    EXPECT_TRUE(fs::exists(root_.file("out/KEY9.shp"))) << prompts_.last_text();
    // Row 1 is the second point. Its depth of 60 is written as a negative height with two
    // decimals.
    EXPECT_EQ(read_table(root_.file("out/KEY9.dbf")).at(1, "Corr_Depth"), "-60.00");
    EXPECT_EQ(prompts_.fileRequests.front().caption, "Locate Data File(s)");
    EXPECT_EQ(w.statusbarMain->currentMessage(), "Open Data File(s)");
    ASSERT_EQ(sys_.starts.size(), 1u);
    // The numbers are the map limits in millionths of a degree: north, south, west, east. Both
    // points lie on latitude 1, so that side is widened by 1000 each way to 1001000 and 999000,
    // while longitudes 2 and 2.01 already differ and are passed as they are.
    EXPECT_EQ(sys_.starts[0].argv,
              (std::vector<std::string>{root_.file("soft") + "/Litora", root_.file("out") + "/", "KEY9_coast",
                                        "1001000", "999000", "2000000", "2010000", "False", "2"}));
    // The folder that holds the key became [Path] WORK.
    EXPECT_EQ(w.state().workFolder, root_.file(""));

    // The same run once more, now with a start that the fake system refuses. The answers are set
    // again for it, and the message must name the full path of the program.
    sys_.startFails = true;
    prompts_.fileAnswers = {in, root_.file("out")};
    prompts_.answers = {MsgAnswer::Yes};
    w.menuFileOpen->trigger();
    EXPECT_EQ(prompts_.last_text(), "Sorry, Unable to run " + root_.file("soft") + "/Litora");
}

}  // namespace
}  // namespace marvik::formelle::test
