// The help that ships with the suite: every help keyword the programs open
// (a dialog's tip, a window's page, a program's contents and index pages)
// has its page and its tip in the installed help folder, and every link of
// a page leads to a page that is there.
#include "foundation/gui/help_windows.h"

#include "foundation/textio.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"

#include <QTextBrowser>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace marvik {
namespace {

// The keywords the source opens: quoted "h_..." names, and the contents and
// index pages of each program's abbreviation given to set_program_help.
std::set<std::string> keywords_in_source()
{
    std::set<std::string> out{"contents", "index"};
    const std::regex keyword("\"(h_[a-z0-9_]+)\"");
    const std::regex abbrev("set_program_help\\([^;]*\"([a-z]{2})\"\\)");
    for (const char* top : {"foundation", "mapwindow", "programs"}) {
        for (const auto& e : fs::recursive_directory_iterator(fs::path(MARVIK_SOURCE_DIR) / top)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::string text;
            if (!read_file(e.path().string(), text)) continue;
            for (std::sregex_iterator m(text.begin(), text.end(), keyword), end; m != end; ++m) out.insert((*m)[1]);
            for (std::sregex_iterator m(text.begin(), text.end(), abbrev), end; m != end; ++m) {
                out.insert("cont_" + (*m)[1].str());
                out.insert("index_" + (*m)[1].str());
            }
        }
    }
    return out;
}

const std::string helpFolder = std::string(MARVIK_BIN_DIR) + "/help/";

TEST(InstalledHelp, EveryKeywordTheProgramsOpenHasAPageAndATip)
{
    test::RecordingPrompts prompts;
    const std::set<std::string> keywords = keywords_in_source();
    // Guards against a search that finds nothing and so checks nothing.
    ASSERT_GE(keywords.size(), 40u);
    for (const char* known : {"h_howbq", "h_llbox", "h_dlhdtm", "cont_bq", "index_rv", "h_colmap_pars"})
        EXPECT_TRUE(keywords.count(known)) << known;

    TFormMarvikHelp help;
    TFormMarvikHelpTip tip;
    help.state().helpFolder = helpFolder;
    tip.state().tipFolder = helpFolder;
    for (const std::string& k : keywords) {
        SCOPED_TRACE(k);
        help.show_help_item(k);
        EXPECT_EQ(help.browserHelp->source().fileName().toStdString(), k + ".htm");
        EXPECT_GT(help.browserHelp->toPlainText().size(), 40);
        ASSERT_NO_THROW(tip.show_help_item(k));
        // More than the trailer of blank lines and the bracketed file name.
        EXPECT_GT(tip.RichEditHelpTip->toPlainText().size(), 40 + static_cast<int>(k.size()));
        EXPECT_FALSE(tip.RichEditHelpTip->toPlainText().contains("\\rtf"));
        if (k == "h_howbq") test::grab_if_asked(help, "help_h_howbq");
        if (k == "h_bqqc") test::grab_if_asked(tip, "tip_h_bqqc");
    }
    EXPECT_EQ(prompts.beeps, 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(InstalledHelp, LinksOfThePagesLeadToInstalledPages)
{
    const std::regex link("href=\"([^\"#:]+)\"");
    int pages = 0;
    for (const auto& e : fs::directory_iterator(helpFolder)) {
        if (e.path().extension() != ".htm") continue;
        ++pages;
        std::string text;
        ASSERT_TRUE(read_file(e.path().string(), text));
        for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m)
            EXPECT_TRUE(fs::is_regular_file(helpFolder + (*m)[1].str())) << e.path() << " -> " << (*m)[1];
    }
    EXPECT_GE(pages, 40);
}

}  // namespace
}  // namespace marvik
