/*
 * Tests the two help windows, the tip (TFormMarvikHelpTip) and the page browser (TFormMarvikHelp),
 * and the functions that find, make and release the program's own pair. The tests write small help
 * files to a temporary folder, point a window's state() at it and read back the text or page
 * shown. Tips can also be edited and saved, so those tests follow the text from window to file and
 * back. Making a window registers it as the program's, which is how dialog_show_help and
 * set_program_help reach windows they are not given.
 */
#include "foundation/gui/help_windows.h"

#include "foundation/gui/dialog_kit.h"
#include "foundation/gui/rtf_text.h"
#include "foundation/records.h"
#include "foundation/settings.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik {
namespace {

using test::RecordingPrompts;
using test::TempDir;

// Two paragraphs with one bold word; \fs counts half points, so \fs20 is the 10 points the save
// test looks for.
const std::string tipRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Type the \\b top\\b0  latitude first.\\par Then the rest.\\par}";

// One entry per text block, so the trailer's lines that hold a single space are counted as well.
std::vector<std::string> lines(const QTextEdit& e)
{
    std::vector<std::string> v;
    for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next()) v.push_back(b.text().toStdString());
    return v;
}

class HelpTip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are shared by the whole process, so they are reset before each test and
        // again after it; otherwise a role or folder set here would leak into other tests.
        reset_suite_settings();
        tip.state().tipFolder = dir.file("help") + "/";
        dir.write("help/h_llbox.rtf", tipRtf);
    }
    void TearDown() override { reset_suite_settings(); }

    // Types at the very end of the tip, as a user clicking below it would.
    void typeAtEnd(const QString& text)
    {
        QTextCursor c(tip.RichEditHelpTip->document());
        c.movePosition(QTextCursor::End);
        tip.RichEditHelpTip->setTextCursor(c);
        tip.RichEditHelpTip->insertPlainText(text);
    }

    RecordingPrompts prompts;
    TempDir dir;
    // Declared last and therefore destroyed first, while the folder and the prompts still exist.
    TFormMarvikHelpTip tip;
};

TEST_F(HelpTip, ShowsTheTipWithItsTrailerAndAnEmptyKeywordShowsTheIndexTip)
{
    tip.show_help_item("h_llbox");
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(lines(*tip.RichEditHelpTip),
              (std::vector<std::string>{"Type the top latitude first.", "Then the rest.", " ", " ", "[h_llbox.rtf]"}));
    // The cursor is at the start although the trailer stands at the end, so a tip opens at its
    // top.
    EXPECT_EQ(tip.RichEditHelpTip->textCursor().position(), 0);
    EXPECT_EQ(tip.state().tipPath, dir.file("help") + "/h_llbox.rtf");
    EXPECT_FALSE(tip.buttonSaveFile->isVisible());
    test::grab_if_asked(tip, "help_tip");

    // A file that does not start as RTF is shown as plain text, with the same trailer.
    dir.write("help/index.rtf", "plain index tip\r\n");
    tip.show_help_item("");
    EXPECT_EQ(lines(*tip.RichEditHelpTip), (std::vector<std::string>{"plain index tip", " ", " ", "[index.rtf]"}));
    EXPECT_EQ(tip.state().tipFileName, "index.rtf");
}

TEST_F(HelpTip, AMissingTipIsReportedWhereHelpWasAskedFor)
{
    // dialog_show_help turns a failure into an error box, while show_help_item, called directly
    // below, throws MyException to its caller.
    dialog_show_help("h_none");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(prompts.messages[0].text,
              "Cannot open file \"" + dir.file("help") + "/h_none.rtf\". No such file or directory");
    EXPECT_FALSE(tip.isVisible());
    EXPECT_THROW(tip.show_help_item("h_none"), MyException);

    // The file exists but its groups are never closed, so the reading fails and not the opening,
    // with a different message.
    dir.write("help/h_broken.rtf", "{\\rtf1 {\\b never closed");
    dialog_show_help("h_broken");
    EXPECT_NE(prompts.last_text().find("Cannot read help tip"), std::string::npos) << prompts.last_text();
}

TEST_F(HelpTip, OnlyTheInHouseRoleSeesSaveChanges)
{
    // The role must match exactly: "ZQM" in capitals does not count.
    for (const char* role : {"user", "ZQM", "dez", "zqm"}) {
        suite_settings().userRole = role;
        tip.show_help_item("h_llbox");
        EXPECT_FALSE(tip.buttonSaveFile->isVisible()) << role;
        // Even for the right role the button appears only once the text has changed; showing the
        // tip again hides it.
        typeAtEnd("x");
        EXPECT_EQ(tip.buttonSaveFile->isVisible(), std::string(role) == "zqm") << role;
    }
}

// Save Changes writes the tip without its trailer, as RTF that reopens with
// the same text and formatting, and shows it again with the trailer.
TEST_F(HelpTip, SaveWritesTheTipAndShowsItAgain)
{
    suite_settings().userRole = "zqm";
    tip.show_help_item("h_llbox");
    // A new cursor stands at position 0, so the note goes in front of the first word.
    QTextCursor c(tip.RichEditHelpTip->document());
    tip.RichEditHelpTip->setTextCursor(c);
    tip.RichEditHelpTip->insertPlainText("Note: ");
    ASSERT_TRUE(tip.buttonSaveFile->isVisible());
    tip.buttonSaveFile->click();

    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
    EXPECT_EQ(lines(*tip.RichEditHelpTip), (std::vector<std::string>{"Note: Type the top latitude first.",
                                                                     "Then the rest.", " ", " ", "[h_llbox.rtf]"}));
    // The text now equals the file, so there is nothing left to save.
    EXPECT_FALSE(tip.buttonSaveFile->isVisible());

    const std::string saved = dir.read("help/h_llbox.rtf");
    QTextDocument doc;
    rtf_read(doc, saved);
    EXPECT_EQ(doc.toPlainText().toStdString(), "Note: Type the top latitude first.\nThen the rest.");
    QTextCursor at(&doc);
    // A cursor's charFormat is that of the character before it, so it must stand one past the "t"
    // of "top" to read the bold word.
    at.setPosition(doc.toPlainText().indexOf("top") + 1);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(at.charFormat().fontPointSize(), 10);
    // Writing the text that was read back gives the same bytes, so repeated saves do not alter a
    // tip.
    EXPECT_EQ(rtf_write(doc), saved);
}

TEST_F(HelpTip, SaveNeverTakesTheUsersLines)
{
    suite_settings().userRole = "zqm";
    tip.show_help_item("h_llbox");
    // The user removes the trailer and saves: all three lines of the tip stay.
    QTextCursor c(tip.RichEditHelpTip->document());
    c.movePosition(QTextCursor::End);
    // From the trailer's last line, three blocks back is "Then the rest."; moving on to its end
    // leaves exactly the three trailer lines selected.
    c.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, 3);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    tip.RichEditHelpTip->setTextCursor(c);
    tip.RichEditHelpTip->insertPlainText(" And done.");
    ASSERT_EQ(lines(*tip.RichEditHelpTip),
              (std::vector<std::string>{"Type the top latitude first.", "Then the rest. And done."}));
    tip.buttonSaveFile->click();
    QTextDocument doc;
    rtf_read(doc, dir.read("help/h_llbox.rtf"));
    EXPECT_EQ(doc.toPlainText().toStdString(), "Type the top latitude first.\nThen the rest. And done.");

    // Text typed on the trailer's line or below it is the user's too.
    typeAtEnd(" On it.\nA line below.");
    // The last save put the trailer back, so the typing began right after "[h_llbox.rtf]". Saving
    // drops the two blank lines and the bracketed name but keeps " On it." and the line below.
    tip.buttonSaveFile->click();
    rtf_read(doc, dir.read("help/h_llbox.rtf"));
    EXPECT_EQ(doc.toPlainText().toStdString(),
              "Type the top latitude first.\nThen the rest. And done.\n On it.\nA line below.");
    EXPECT_EQ(lines(*tip.RichEditHelpTip).back(), "[h_llbox.rtf]");
}

TEST_F(HelpTip, SaveCopiesIntoTheInHouseFolderThatHoldsTheTip)
{
    suite_settings().userRole = "zqm";
    SuiteSettings& st = suite_settings();
    // This folder exists but has no copy of the tip, while the other one holds an old copy; only
    // the second may be written. One path ends in a slash and the other does not.
    st.zqmCommonHelpFolder = dir.file("common");
    st.zqmCommonDataManHelpFolder = dir.file("dataman") + "/";
    std::filesystem::create_directories(dir.file("common"));
    dir.write("dataman/h_llbox.rtf", "old");

    tip.show_help_item("h_llbox");
    typeAtEnd("x");
    tip.buttonSaveFile->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MsgKind::Information);
    EXPECT_EQ(prompts.messages[0].text, "Help Tip File Saved to ZQM common help folder!");
    // The copy has the same content as the tip just saved, in place of "old".
    EXPECT_EQ(dir.read("dataman/h_llbox.rtf"), dir.read("help/h_llbox.rtf"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("common/h_llbox.rtf")));

    // A tip in neither folder is saved only where it was read, without a box.
    dir.write("help/h_other.rtf", tipRtf);
    tip.show_help_item("h_other");
    typeAtEnd("x");
    tip.buttonSaveFile->click();
    // Still the one message from the first save.
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("dataman/h_other.rtf")));
}

// An empty in-house folder setting is no folder: a tip of the same name in
// the current folder is neither written nor announced.
TEST_F(HelpTip, AnEmptyCommonFolderSettingWritesNothingInTheCurrentFolder)
{
    suite_settings().userRole = "zqm";
    dir.write("cwd/h_llbox.rtf", "someone else's file");
    const auto before = std::filesystem::current_path();
    // The working folder holds a file with the tip's name, which an empty folder setting joined
    // with that name could reach.
    std::filesystem::current_path(dir.file("cwd"));
    tip.show_help_item("h_llbox");
    typeAtEnd("x");
    tip.buttonSaveFile->click();
    // The working folder belongs to the whole process and must be put back before other tests run.
    std::filesystem::current_path(before);
    EXPECT_EQ(dir.read("cwd/h_llbox.rtf"), "someone else's file");
    EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
}

TEST_F(HelpTip, AFailedSaveKeepsTheTextAndSaysWhy)
{
    suite_settings().userRole = "zqm";
    tip.show_help_item("h_llbox");
    typeAtEnd("x");
    // With its folder gone the tip cannot be written, which forces the failure.
    std::filesystem::remove_all(dir.file("help"));
    tip.buttonSaveFile->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MsgKind::Error);
    EXPECT_NE(prompts.messages[0].text.find("h_llbox.rtf"), std::string::npos) << prompts.messages[0].text;
    // The "x" was typed behind the trailer. The trailer has been taken off and the "x" stays on a
    // line of its own, so the user's text survives.
    EXPECT_EQ(lines(*tip.RichEditHelpTip),
              (std::vector<std::string>{"Type the top latitude first.", "Then the rest.", "x"}));
    // The changes are still unsaved, so the button stays for another try.
    EXPECT_TRUE(tip.buttonSaveFile->isVisible());
}

// A modal dialog blocks every window but its own, so the tip becomes one of
// the dialog's windows while it is shown from one; the dialog's end closes
// it and gives it back, and a dialog that goes away does not take it along.
TEST_F(HelpTip, ShownFromAModalDialogItIsTheDialogsWindowUntilTheDialogEnds)
{
    // Made with new because the test deletes it itself further down, while the tip is its child.
    auto* dialog = new MarvikDialog;
    dialog->setHelpKeyword("h_llbox");
    test::open_dialog(*dialog);
    ASSERT_EQ(QApplication::activeModalWidget(), dialog);
    dialog_show_help("h_llbox");
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.parentWidget(), dialog);
    // A widget with a parent is normally drawn inside it; the tip must stay a window of its own
    // even as the dialog's child.
    EXPECT_TRUE(tip.isWindow());
    dialog->accept();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(tip.parentWidget(), nullptr);

    test::open_dialog(*dialog);
    dialog_show_help("h_llbox");
    ASSERT_EQ(tip.parentWidget(), dialog);
    // A QWidget deletes its children. The tip is a member of the fixture and not made with new, so
    // it has to be detached before that happens.
    delete dialog;
    EXPECT_EQ(tip.parentWidget(), nullptr);
    EXPECT_EQ(program_help_tip(), &tip);

    // Without a modal dialog the tip is a window of its own.
    dialog_show_help("h_llbox");
    EXPECT_EQ(tip.parentWidget(), nullptr);
    EXPECT_TRUE(tip.isVisible());
}

// ------------------------------------------------------------ help window

class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each page holds its own name as text; "bq", passed below, selects cont_bq and index_bq
        // as the contents and index pages.
        for (const char* page : {"cont_bq", "index_bq", "index", "h_llbox"})
            dir.write(std::string("help/") + page + ".htm",
                      std::string("<html><body><p>") + page + "</p></body></html>");
        set_program_help_pages(help.state(), dir.file("help") + "/", "bq");
    }
    std::string shownPage() const { return help.browserHelp->source().fileName().toStdString(); }

    RecordingPrompts prompts;
    TempDir dir;
    TFormMarvikHelp help;
};

TEST_F(HelpWindow, ShowsPagesAndGoesBackAndForward)
{
    help.show_help_item("");
    EXPECT_TRUE(help.isVisible());
    // An empty keyword opens the plain index page, not index_bq, which belongs to the Index
    // button.
    EXPECT_EQ(shownPage(), "index.htm");
    EXPECT_EQ(help.state().currentPage, "index");
    help.show_help_contents();
    EXPECT_EQ(shownPage(), "cont_bq.htm");
    help.buttonIndex->click();
    EXPECT_EQ(shownPage(), "index_bq.htm");
    // The history is now index, cont_bq, index_bq; Back goes to the middle one and Forward returns
    // to the last.
    help.buttonBack->click();
    EXPECT_EQ(shownPage(), "cont_bq.htm");
    help.buttonForward->click();
    EXPECT_EQ(shownPage(), "index_bq.htm");
    EXPECT_EQ(prompts.beeps, 0);
    EXPECT_EQ(help.state().lastAddress, dir.file("help") + "/index_bq.htm");

    help.resize(500, 400);
    // The browser keeps 8 points free at the left, right and bottom and 64 at the top: 500 - 16 =
    // 484 and 400 - 64 - 8 = 328.
    EXPECT_EQ(help.browserHelp->geometry(), QRect(8, 64, 484, 328));
    test::grab_if_asked(help, "help_window");
    help.buttonExit->click();
    EXPECT_FALSE(help.isVisible());
}

TEST(ProgramHelp, PointsBothWindowsAtTheProgramsHelpFolder)
{
    TFormMarvikHelp help;
    TFormMarvikHelpTip tip;
    set_program_help("/opt/marvik/help/", "bq");
    EXPECT_EQ(help.state().contentsPage, "/opt/marvik/help/cont_bq.htm");
    EXPECT_EQ(help.state().indexPage, "/opt/marvik/help/index_bq.htm");
    EXPECT_EQ(tip.state().tipFolder, "/opt/marvik/help/");
    // The window made last becomes the program's, so the next call reaches this one and not the
    // first; the tip is still the only one and follows.
    TFormMarvikHelp plain;
    set_program_help("/h/", "");
    // Without a suffix the contents page is contents.htm, a different name and not just cont
    // without its ending.
    EXPECT_EQ(plain.state().contentsPage, "/h/contents.htm");
    EXPECT_EQ(plain.state().indexPage, "/h/index.htm");
    EXPECT_EQ(help.state().indexPage, "/opt/marvik/help/index_bq.htm");  // no longer the one in use
    EXPECT_EQ(tip.state().tipFolder, "/h/");
}

// A program offers its two windows at start and makes each when it is first
// wanted: the settings given before wait for it, and hiding a tip that was
// never shown makes none.
TEST(ProgramHelp, TheProgramsWindowsAreMadeWhenFirstWantedWithTheSettingsGivenBefore)
{
    // Counts the top-level widgets of one class; the null pointer passed in only carries the type
    // for the cast.
    auto windows = [](auto* type) {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) n += dynamic_cast<decltype(type)>(w) != nullptr;
        return n;
    };
    offer_program_help_windows();
    set_program_help("/opt/marvik/help/", "bq");
    ASSERT_NE(program_help_pages(), nullptr);
    // No window exists yet, so these values are held apart and must turn up in the windows made
    // later.
    program_help_pages()->currentPage = "h_bq";
    ASSERT_NE(program_help_tip_state(), nullptr);
    program_help_tip_state()->tipKeyword = "h_bq";
    dialog_close_help();
    // This one only looks; program_help_tip would make the window and spoil the counts below.
    EXPECT_EQ(program_help_tip_if_made(), nullptr);
    EXPECT_EQ(windows(static_cast<TFormMarvikHelp*>(nullptr)), 0);
    EXPECT_EQ(windows(static_cast<TFormMarvikHelpTip*>(nullptr)), 0);

    // The first call makes the window with the waiting settings; later calls return the same one.
    TFormMarvikHelp* help = program_help_window();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->state().contentsPage, "/opt/marvik/help/cont_bq.htm");
    EXPECT_EQ(help->state().currentPage, "h_bq");
    EXPECT_EQ(program_help_window(), help);
    // From here the settings are the window's own state, so a change through either way is seen by
    // the other.
    EXPECT_EQ(program_help_pages(), &help->state());
    TFormMarvikHelpTip* tip = program_help_tip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->state().tipFolder, "/opt/marvik/help/");
    EXPECT_EQ(tip->state().tipKeyword, "h_bq");
    EXPECT_EQ(program_help_tip_if_made(), tip);
    EXPECT_EQ(windows(static_cast<TFormMarvikHelp*>(nullptr)), 1);
    EXPECT_EQ(windows(static_cast<TFormMarvikHelpTip*>(nullptr)), 1);

    release_program_help_windows();
    // After the release the offer is gone too, so asking again makes no new window.
    EXPECT_EQ(program_help_window(), nullptr);
    EXPECT_EQ(program_help_tip(), nullptr);
    EXPECT_EQ(program_help_pages(), nullptr);
}

TEST_F(HelpWindow, ErrorsOnlyBeep)
{
    // Nothing has been shown yet, so there is no page to go back to.
    help.buttonBack->click();
    EXPECT_EQ(prompts.beeps, 1);
    help.show_help_item("h_llbox");
    help.show_help_item("h_missing");
    EXPECT_EQ(prompts.beeps, 2);
    // The missing page leaves the last good one on screen and adds nothing to go forward to, hence
    // the third beep below.
    EXPECT_EQ(shownPage(), "h_llbox.htm");
    help.buttonForward->click();
    EXPECT_EQ(prompts.beeps, 3);
    EXPECT_TRUE(prompts.messages.empty());
}

// The buttons get their pictures when the window is first shown, not when
// it is made at every program's start.
TEST(HelpWindowButtons, PicturesComeWithTheFirstShow)
{
    TFormMarvikHelp help;
    const std::vector<QToolButton*> buttons{help.buttonContents, help.buttonIndex, help.buttonBack, help.buttonForward,
                                            help.buttonExit};
    for (QToolButton* b : buttons) EXPECT_TRUE(b->icon().isNull()) << b->text().toStdString();
    help.show();
    for (QToolButton* b : buttons) EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
    // Icons with different cache keys are different icons, so Back and Forward do not share one
    // picture.
    EXPECT_EQ(help.buttonBack->icon().cacheKey() != help.buttonForward->icon().cacheKey(), true);
    help.hide();
}

}  // namespace
}  // namespace marvik
