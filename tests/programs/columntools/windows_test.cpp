// The forms of Magrelo, Gravelo and Corvella: what they take from the
// settings and the command line, and the commands of their buttons, with
// the questions answered by the recording prompts (and, for the converters,
// scripted choose-one and field answers).
#include "programs/columntools/converter_window.h"
#include "programs/columntools/corvella_window.h"
#include "programs/columntools/form_kit.h"
#include "programs/columntools/engine/mag88t_fields.h"

#include "foundation/fake_system.h"
#include "foundation/gui/dual_list.h"
#include "foundation/gui/standard_dialogs.h"
#include "formats/mgd77t/m77t_records.h"
#include "foundation/records.h"
#include "foundation/settings.h"
#include "foundation/textio.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QShortcut>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace marvik::columntools::test {
namespace {

namespace fs = std::filesystem;

// A machine whose settings file lies in a temporary root.
class FormEnv : public ::testing::Test {
protected:
    FormEnv()
        : env_{{"HOME", root_.file("home")},
               {"XDG_CONFIG_HOME", root_.file("user")},
               {"XDG_CONFIG_DIRS", root_.file("common")}},
          cwd_(fs::current_path())
    {
        sys_.programFile = root_.file("bin/Magrelo");
        sys_.folders[sfProgramFiles] = root_.file("opt");
        sys_.windowsDir = root_.file("etc");
        reset_suite_settings();
    }
    ~FormEnv() override
    {
        reset_suite_settings();
        fs::current_path(cwd_);
    }
    void settings(const std::string& pathKeys)
    {
        root_.write("user/MARVIK-NG/marvik-ng.ini", "[General]\r\nVERSION=2.5\r\nUSER=user\r\n[Path]\r\n" + pathKeys);
    }
    std::string ini(const std::string& key) const
    {
        IniFile f;
        f.load(root_.file("user/MARVIK-NG/marvik-ng.ini"));
        return f.read_string("Path", key, "<none>");
    }
    std::string folder(const std::string& rel) const { return root_.file(rel) + "/"; }

    marvik::test::TempDir root_;
    marvik::test::EnvGuard env_;
    marvik::test::FakeSystem sys_;
    marvik::test::RecordingPrompts prompts_;
    fs::path cwd_;
};

// A converter form whose choose-one questions and field choice are scripted;
// preset_fields stays the real chooser's.
class ScriptedConverter : public TFormConverter {
public:
    using TFormConverter::TFormConverter;
    int choose_option(const std::string& note, const std::vector<std::string>&, int) override
    {
        notes.push_back(note);
        if (options.empty()) return -1;
        const int a = options.front();
        options.pop_front();
        return a;
    }
    bool choose_fields(bool showRanges, std::vector<int>& k, std::vector<std::string>& r) override
    {
        k = kinds;
        r = showRanges ? ranges : std::vector<std::string>{};
        return true;
    }
    std::deque<int> options;
    std::vector<std::string> notes;
    std::vector<int> kinds;
    std::vector<std::string> ranges;
};

using ConverterForm = FormEnv;
using CorvellaForm = FormEnv;

TEST_F(ConverterForm, StartUpTakesTheSettingsTheDebugSwitchAndTheCatalogue)
{
    settings("WORK=" + root_.file("work") + "\r\nAPPDATA=" + root_.file("appdata") +
             "\r\nCOLUMNOPTIONS=" + root_.file("opts") + "\r\n");
    struct Case {
        std::vector<std::string> args;
        bool debug;
    } cases[] = {
        {{"DEBUG"}, true}, {{"debug"}, true}, {{"Debug"}, false}, {{}, false}, {{"x", "DEBUG"}, false},
    };
    for (const Case& c : cases) {
        reset_suite_settings();
        ScriptedConverter w(magreloTexts, c.args);
        EXPECT_EQ(w.converter().debugMode, c.debug) << (c.args.empty() ? "" : c.args[0]);
    }

    reset_suite_settings();
    ScriptedConverter mag(magreloTexts, {});
    EXPECT_EQ(mag.windowTitle(), "MARVIK ReFormat to MAG88T");
    // ASSIM not set: the WORK folder; the options folder from the
    // converters' own key, not the installation's APPDATA.
    EXPECT_EQ(mag.settings().assimPath, folder("work"));
    EXPECT_EQ(mag.settings().appdataPath, folder("opts"));
    EXPECT_TRUE(mag.settings().iniFound);
    mag.show();
    // The two dialogs wait until they are first wanted: made with the form
    // they kept its first paint waiting. Made then, each is set up as the
    // show sets them up.
    EXPECT_EQ(marvik::test::children_of_type<QDialog>(&mag), 0);
    EXPECT_EQ(mag.radioDialog()->windowTitle(), "MARVIK Re-Format to MAG88T");
    TdialogDualListBox& chooser = *mag.fieldChooser();
    EXPECT_EQ(chooser.windowTitle(), "Choose Data Fields in input Format");
    EXPECT_EQ(chooser.labelSource->text(), "Possible Fields");
    EXPECT_EQ(chooser.labelDest->text(), "Input File Fields (in correct order)");
    EXPECT_EQ(chooser.LabelAux->text(), "Field Column Numbers (start-end)");
    EXPECT_EQ(chooser.helpKeyword(), "h_colmap_pars");
    ASSERT_EQ(chooser.state().dualSourceList.size(), 57u);
    EXPECT_EQ(chooser.state().dualSourceList.front(), "Skip Field");
    EXPECT_EQ(chooser.state().dualSourceList.back(), "IGRF Correction Used");
    EXPECT_EQ(chooser.state().dualSourceKeys.at(46), "MAG_TOTOBS");
    // No HELP folder: no Help buttons.
    EXPECT_TRUE(mag.buttonHelp->isHidden());
    EXPECT_TRUE(mag.radioDialog()->buttonHelp->isHidden());
    marvik::test::grab_if_asked(mag, "magrelo_main");

    reset_suite_settings();
    settings("HELP=" + root_.file("help") + "\r\nASSIM=" + root_.file("data") + "\r\n");
    ScriptedConverter grav(graveloTexts, {"DEBUG"});
    EXPECT_FALSE(grav.converter().debugMode);
    EXPECT_EQ(grav.windowTitle(), "MARVIK ReFormat to MGD77T");
    EXPECT_EQ(grav.settings().assimPath, folder("data"));
    grav.show();
    EXPECT_EQ(grav.radioDialog()->windowTitle(), "MARVIK Re-Format to MGD77T");
    ASSERT_EQ(grav.fieldChooser()->state().dualSourceList.size(), 44u);
    EXPECT_EQ(grav.fieldChooser()->state().dualSourceList.back(), "Point Id");
    EXPECT_FALSE(grav.buttonHelp->isHidden());
    marvik::test::grab_if_asked(grav, "gravelo_main");
}

TEST_F(ConverterForm, WithoutSettingsFileNoFolderIsKnownOrStored)
{
    ScriptedConverter w(magreloTexts, {});
    EXPECT_FALSE(w.settings().iniFound);
    EXPECT_EQ(w.settings().assimPath, "");
    EXPECT_EQ(w.settings().appdataPath, "");
}

TEST_F(ConverterForm, GoConvertsAndListsItsProgressWithTheButtonsBackOn)
{
    settings("ASSIM=" + root_.file("data") + "\r\n");
    const std::string f1 = root_.write("data/sub/f1.txt", "45.5,-70.25,120000\r\n45.6,-70.5,120010\r\n");
    ScriptedConverter w(magreloTexts, {});
    w.show();
    w.options = {0, 1, 5};  // delimited; survey id from the file name; no line id
    w.kinds = {mkLAT, mkLON, mkTIME_HHMMSS};
    prompts_.fileAnswers = {f1};
    prompts_.queryAnswers = {"0", "", "20140214", ""};
    w.buttonGO->click();

    EXPECT_EQ(w.notes, (std::vector<std::string>{"Choose Input Format Type", "Survey Id", "Line/Track/Segment Id"}));
    const std::string written = "Output: " + root_.file("data/Mag88t/f1.m88t") +
                                "  Log: " + root_.file("data/Mag88t/f1.log");
    EXPECT_EQ(w.messages(), (std::vector<std::string>{"F1: " + f1 + " Done.",
                                                      "1 Aeromag input files translated to MAG88T for F1", written}));
    // The output root is the data file's parent folder's parent.
    EXPECT_TRUE(fs::exists(root_.path() / "data/Mag88t/f1.m88t"));
    EXPECT_EQ(ini("ASSIM"), folder("data"));
    EXPECT_TRUE(w.buttonGO->isEnabled());
    EXPECT_TRUE(w.ButtonSaveOptions->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    marvik::test::grab_if_asked(w, "magrelo_after_run");

    // Copy All: the whole list, one line per item.
    w.buttonCopyToClipboard->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "F1: " + f1 + " Done.\n1 Aeromag input files translated to MAG88T for F1\n" + written + "\n");
}

TEST_F(ConverterForm, OptionsFilesPresetTheFieldChooser)
{
    settings("APPDATA=" + root_.file("appdata") + "\r\nCOLUMNOPTIONS=" + root_.file("opts") + "\r\n");
    fs::create_directories(root_.path() / "layouts");
    ScriptedConverter w(graveloTexts, {});
    w.show();
    // Nothing chosen yet: nothing to save.
    w.ButtonSaveOptions->click();
    EXPECT_EQ(prompts_.last_text(), "Format Options Not chosen yet!");
    EXPECT_TRUE(prompts_.fileRequests.empty());

    layout::LayoutOptions& o = w.converter().layout().options;
    o.inputFormat = layout::fixedColumnInput;
    o.survidFieldType = 2;
    o.lineidFieldType = 0;
    o.fieldKinds = {ifLAT, ifLON, ifMAG_TOT};
    o.fieldNames = {"Latitude Decimal Deg", "Longitude Decimal Deg", "Mag Total Field"};
    o.columns = {"1-10", "12-22", "24-32"};
    prompts_.fileAnswers = {root_.file("layouts/survey")};
    w.ButtonSaveOptionsClick();
    EXPECT_EQ(prompts_.fileRequests.at(0).caption, "Save Gravelo Format Options File As:");
    EXPECT_EQ(prompts_.fileRequests.at(0).folder, folder("opts"));
    ASSERT_TRUE(fs::exists(root_.path() / "layouts/survey.opt77t"));
    // The options folder follows the file, here and in the converters' own
    // key; the installation's data folder, where Quarion, Formelle and
    // Bathyra find their tables, stays.
    EXPECT_EQ(w.settings().appdataPath, folder("layouts"));
    EXPECT_EQ(ini("COLUMNOPTIONS"), folder("layouts"));
    EXPECT_EQ(ini("APPDATA"), root_.file("appdata"));
    // The next start takes the options folder from there.
    reset_suite_settings();
    ScriptedConverter next(graveloTexts, {});
    EXPECT_EQ(next.settings().appdataPath, folder("layouts"));

    o = layout::LayoutOptions{};
    prompts_.fileAnswers = {root_.file("layouts/survey.opt77t")};
    w.ButtonOpenOptions->click();
    EXPECT_EQ(prompts_.fileRequests.at(1).caption, "Open Gravelo Options File");
    EXPECT_EQ(prompts_.fileRequests.at(1).folder, folder("layouts"));
    EXPECT_EQ(o.fieldKinds, (std::vector<int>{ifLAT, ifLON, ifMAG_TOT}));
    const DualListState& d = w.fieldChooser()->state();
    EXPECT_EQ(d.dualDestList,
              (std::vector<std::string>{"Latitude Decimal Deg", "Longitude Decimal Deg", "Mag Total Field"}));
    EXPECT_EQ(d.dualAuxLines, (std::vector<std::string>{"1-10", "12-22", "24-32"}));
    EXPECT_EQ(d.dualSourceList.size(), 41u);
    // Shown for a fixed-column layout, the chooser keeps the loaded choice.
    w.fieldChooser()->state().dualShowAux = true;
    marvik::test::open_dialog(*w.fieldChooser());
    EXPECT_EQ(w.fieldChooser()->DstList->count(), 3);
    EXPECT_EQ(w.fieldChooser()->MemoAux->toPlainText(), "1-10\n12-22\n24-32\n");
    marvik::test::grab_if_asked(*w.fieldChooser(), "gravelo_fields");
    w.fieldChooser()->reject();
}

// ------------------------------------------------------------ Corvella

std::string m77t(const std::string& id, const std::string& time, const std::string& date = "20140214")
{
    Tm77tRay f;
    f[m77tSURVEY_ID] = id;
    f[m77tDATE] = date;
    f[m77tTIME] = time;
    f[m77tLAT] = "10";
    f[m77tLON] = "20";
    return m77t_title_line() + CRLF + join_m77t_line(f) + CRLF;
}

TEST_F(CorvellaForm, CommandLineFilesServeTheFirstGoOnly)
{
    settings("ASSIM=" + root_.file("data") + "\r\n");
    const std::string p = root_.write("data/p.m77t", m77t("P", "1000"));
    const std::string s = root_.write("data/s.m77t", m77t("S", "1005"));
    const std::string out = root_.file("merged/all.m77t");
    TFormCorvella w({p, s, out});
    EXPECT_EQ(w.windowTitle(), "MARVIK Corvella");
    EXPECT_FALSE(w.CheckBoxUsePrimaryNav->isChecked());
    w.show();
    ASSERT_TRUE(w.usable()) << prompts_.last_text();
    EXPECT_EQ(w.EditMaxInterpDist->text(), "1");
    // The output folder is made (one level).
    EXPECT_TRUE(fs::is_directory(root_.path() / "merged"));
    marvik::test::grab_if_asked(w, "corvella_main");

    w.buttonGO->click();
    EXPECT_TRUE(prompts_.fileRequests.empty());
    EXPECT_EQ(w.messages().back(), "We Be Done!");
    EXPECT_EQ(prompts_.last_text(), "We Be Done!");
    std::string text;
    ASSERT_TRUE(read_file(out, text));
    EXPECT_EQ(split_lines(text).size(), 3u);
    EXPECT_EQ(split_lines(text)[1].substr(0, 4), "ALL\t");
    EXPECT_EQ(w.state().maxInterpDist, -1.0);
    EXPECT_TRUE(w.buttonGO->isEnabled());

    // The next GO asks; a cancelled dialog ends it quietly.
    const std::size_t said = prompts_.messages.size();
    w.buttonGO->click();
    ASSERT_EQ(prompts_.fileRequests.size(), 1u);
    EXPECT_EQ(prompts_.fileRequests[0].caption, "Open Primary (or best nav) MGD77T File");
    EXPECT_EQ(prompts_.fileRequests[0].folder, folder("data"));
    EXPECT_EQ(prompts_.messages.size(), said);
    EXPECT_TRUE(w.messages().empty());
}

TEST_F(CorvellaForm, DialogsNameTheFilesAndAFailureShowsWhereItStopped)
{
    settings("ASSIM=" + root_.file("data") + "\r\n");
    const std::string p = root_.write("data/p.m77t", m77t("P", "1000"));
    const std::string s = root_.write("other/s.m77t", m77t("S", "1005"));
    // Two arguments are no command line.
    TFormCorvella w({p, s});
    w.show();
    ASSERT_TRUE(w.usable());

    prompts_.fileAnswers = {p, s, root_.file("other/abc")};
    w.CheckBoxUsePrimaryNav->setChecked(true);
    w.EditMaxInterpDist->setText("2.5");
    w.buttonGO->click();
    ASSERT_EQ(prompts_.fileRequests.size(), 3u);
    EXPECT_EQ(prompts_.fileRequests[1].caption, "Open Secondary MGD77T File");
    EXPECT_EQ(prompts_.fileRequests[1].folder, folder("data"));
    EXPECT_EQ(prompts_.fileRequests[2].caption, "Save Combined MGD77T Files as:");
    EXPECT_EQ(prompts_.fileRequests[2].folder, folder("other"));
    EXPECT_EQ(prompts_.fileRequests[2].filter, "MGD77T File (*.m77t)");
    EXPECT_TRUE(fs::exists(root_.path() / "other/abc.m77t"));
    EXPECT_EQ(w.state().maxInterpDist, 2.5);

    // A distance that is no number stops the merge before any dialog.
    w.EditMaxInterpDist->setText("one");
    w.buttonGO->click();
    EXPECT_EQ(prompts_.fileRequests.size(), 3u);
    EXPECT_EQ(prompts_.messages.back().kind, MsgKind::Error);
    EXPECT_EQ(prompts_.last_text().rfind("Merge Error at:", 0), 0u) << prompts_.last_text();

    // A secondary that cannot be read names both files and their counts.
    fs::remove(root_.path() / "other/s.m77t");
    fs::create_directories(root_.path() / "other/s.m77t");
    w.CheckBoxUsePrimaryNav->setChecked(false);
    prompts_.fileAnswers = {p, s, root_.file("other/abc.m77t")};
    w.buttonGO->click();
    EXPECT_EQ(prompts_.messages.back().kind, MsgKind::Error);
    EXPECT_EQ(prompts_.last_text().rfind("Merge Error at:\r\np.m77t:0\r\ns.m77t:0\r\n", 0), 0u) << prompts_.last_text();
    EXPECT_EQ(w.messages().size(), 1u);
    // The earlier merged file stays.
    EXPECT_TRUE(fs::exists(root_.path() / "other/abc.m77t"));
}

// A date the time keys cannot be made of stops the merge with one box that
// tells the calendar's reason, the record and where in both files it stopped.
TEST_F(CorvellaForm, ABadDateShowsOneBoxWithTheReasonAndWhereTheMergeStopped)
{
    struct Case {
        const char* what;
        std::string primaryDate, secondaryDate, where;
    } cases[] = {
        {"a secondary month 13", "20140214", "20141314",
         "p.m77t:0\r\ns.m77t:1\r\nError in converting date/time to minutes from start year\r\ns.m77t  record 1"},
        {"a primary month 13", "20141314", "20140214",
         "p.m77t:1\r\ns.m77t:1\r\nError in converting date/time to minutes from start year\r\np.m77t  record 1"},
    };
    for (const Case& c : cases) {
        const std::string p = root_.write("data/p.m77t", m77t("P", "1000", c.primaryDate));
        const std::string s = root_.write("data/s.m77t", m77t("S", "1005", c.secondaryDate));
        TFormCorvella w({p, s, root_.file("data/out.m77t")});
        w.show();
        ASSERT_TRUE(w.usable()) << prompts_.last_text();
        const std::size_t before = prompts_.messages.size();
        w.buttonGO->click();
        ASSERT_EQ(prompts_.messages.size(), before + 1) << c.what << ": " << prompts_.last_text();
        EXPECT_EQ(prompts_.messages.back().kind, MsgKind::Error) << c.what;
        EXPECT_EQ(prompts_.last_text(), "Merge Error at:\r\n" + c.where +
                                            "\r\nie4intmins_from_start_year Error:\r\nDate Month out of range:13")
            << c.what;
        ASSERT_EQ(w.messages().size(), 1u) << c.what;
        EXPECT_NE(w.messages()[0].find("Date Month out of range:13"), std::string::npos) << c.what;
    }
}

// An output that is one of the inputs, by any spelling or link, is refused
// before anything is written: the inputs stay as they were.
TEST_F(CorvellaForm, AnOutputThatIsAnInputIsRefused)
{
    const std::string p = root_.write("data/p.m77t", m77t("P", "1000"));
    const std::string s = root_.write("data/s.m77t", m77t("S", "1005"));
    fs::create_symlink(p, root_.file("data/plink.m77t"));
    const std::string refusal = "STOP! Output file is one of the input files: ";
    // The command line: the primary again, spelt with "./".
    {
        TFormCorvella w({p, s, root_.file("data/./p.m77t")});
        w.show();
        ASSERT_TRUE(w.usable()) << prompts_.last_text();
        w.buttonGO->click();
        EXPECT_EQ(prompts_.messages.back().kind, MsgKind::Error);
        EXPECT_NE(prompts_.last_text().find(refusal), std::string::npos) << prompts_.last_text();
    }
    // The dialogs: a link to the primary.
    TFormCorvella w({});
    w.show();
    const std::string out = root_.file("data/plink.m77t");
    prompts_.fileAnswers = {p, s, out};
    w.buttonGO->click();
    EXPECT_NE(prompts_.last_text().find(refusal + out), std::string::npos) << prompts_.last_text();
    EXPECT_EQ(root_.read("data/p.m77t"), m77t("P", "1000"));
    EXPECT_EQ(root_.read("data/s.m77t"), m77t("S", "1005"));
    EXPECT_TRUE(fs::is_symlink(root_.path() / "data/plink.m77t"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root_.path() / "data"), fs::directory_iterator{}), 3);
    // The secondary's name in capitals is another file on this system: the
    // merge is written there, the secondary kept.
    prompts_.fileAnswers = {p, s, root_.file("data/S.M77T")};
    w.buttonGO->click();
    EXPECT_EQ(prompts_.last_text().find(refusal), std::string::npos) << prompts_.last_text();
    EXPECT_TRUE(fs::exists(root_.path() / "data/S.M77T"));
    EXPECT_EQ(root_.read("data/s.m77t"), m77t("S", "1005"));
}

// On an 800 x 600 screen the form fits whole: its controls in one row made it
// 900 pixels wide at least. F1 does what Help does.
TEST_F(CorvellaForm, TheFormFitsASmallScreenAndF1OpensItsHelp)
{
    TFormCorvella w({});
    EXPECT_LE(w.minimumSizeHint().width(), 800 - 8);
    EXPECT_LE(w.minimumSizeHint().height(), 600 - 38);
    auto shortcuts = w.findChildren<QShortcut*>();
    ASSERT_EQ(shortcuts.size(), 1);
    EXPECT_EQ(shortcuts[0]->key(), QKeySequence(Qt::Key_F1));
}

TEST_F(CorvellaForm, AMissingCommandLineFileEndsTheProgram)
{
    const std::string p = root_.write("data/p.m77t", m77t("P", "1000"));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{root_.file("data/none.m77t"), p, root_.file("out.m77t")},
         "Unable to Find Primary Input File:" + root_.file("data/none.m77t")},
        {{p, root_.file("data/none.m77t"), root_.file("out.m77t")},
         "Unable to Find Secondary Input File:" + root_.file("data/none.m77t")},
        {{p, p, root_.file("data/p.m77t/out.m77t")}, "Unable to Create Output Folder: " + root_.file("data/p.m77t/")},
    };
    for (const Case& c : cases) {
        TFormCorvella w(c.args);
        w.show();
        EXPECT_FALSE(w.usable());
        EXPECT_EQ(prompts_.messages.back().kind, MsgKind::Error);
        EXPECT_EQ(prompts_.last_text(), " Corvella FAILURE!\r\n" + c.message);
        EXPECT_EQ(w.messages(), (std::vector<std::string>{c.message}));
    }
}

}  // namespace
}  // namespace marvik::columntools::test
