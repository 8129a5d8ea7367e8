/*
 * Checks how help keywords become page and tip paths, how the trailer appended to a tip is found
 * again among its paragraphs, and which of two folders receives the in-house copy of a tip. The
 * first two work on plain strings and state structs, with no window involved; the last looks at
 * real files in a temporary folder.
 */
#include "foundation/help_pages.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik {
namespace {

TEST(HelpPages, KeywordsNameThePageAndTheTipAnEmptyOneTheIndex)
{
    HelpPagesState pages;
    // A fresh state already points at ./help/, and an empty keyword falls back to the index.
    EXPECT_EQ(help_item_page(pages, ""), "./help/index.htm");
    EXPECT_EQ(pages.currentPage, "index");
    set_program_help_pages(pages, "/opt/marvik/help/", "bq");
    // The current page is a bare file name, while the contents and index pages carry the folder.
    EXPECT_EQ(pages.currentPage, "cont_bq.htm");
    EXPECT_EQ(pages.contentsPage, "/opt/marvik/help/cont_bq.htm");
    EXPECT_EQ(pages.indexPage, "/opt/marvik/help/index_bq.htm");
    EXPECT_EQ(help_item_page(pages, "h_llbox"), "/opt/marvik/help/h_llbox.htm");

    // Folder and keyword are joined as they stand, so the folder brings its own separator and an
    // empty one adds none. In the last row a backslash also ends the folder part: the name keeps
    // "sub\h_x" but the file name is "h_x.rtf".
    struct Case {
        const char* folder;
        const char* keyword;
        const char* name;
        const char* path;
        const char* fileName;
    } cases[] = {
        {"/h/", "h_llbox", "h_llbox", "/h/h_llbox.rtf", "h_llbox.rtf"},
        {"/h/", "", "index", "/h/index.rtf", "index.rtf"},
        {"", "h_qc", "h_qc", "h_qc.rtf", "h_qc.rtf"},
        {"C:\\help\\", "sub\\h_x", "sub\\h_x", "C:\\help\\sub\\h_x.rtf", "h_x.rtf"},
    };
    for (const Case& c : cases) {
        HelpTipState tip;
        tip.tipFolder = c.folder;
        EXPECT_EQ(select_help_tip(tip, c.keyword), c.name);
        // The keyword is kept as asked, even when empty, although the returned name is then
        // "index".
        EXPECT_EQ(tip.tipKeyword, c.keyword);
        EXPECT_EQ(tip.tipPath, c.path);
        EXPECT_EQ(tip.tipFileName, c.fileName);
    }
}

// Saving takes off the trailer the window appended and never a line of the
// user's: text typed after or on it stays, and a trailer the user removed
// leaves nothing to take off.
TEST(HelpPages, OnlyTheAppendedTrailerIsFound)
{
    using P = std::vector<std::string>;
    // firstBlank is where removal would start, bracketLine the paragraph holding the bracketed
    // name, and bracketAt its offset there. At most two blanks before the bracket are claimed:
    // with blanks at 1, 2 and 3 and the bracket at 4, firstBlank is 2 and the user's blank at 1
    // stays. With no blank before it, firstBlank equals bracketLine.
    struct Case {
        const char* what;
        P paragraphs;
        bool found;
        std::size_t firstBlank, bracketLine, bracketAt;
        bool lineIsTrailer;
    } cases[] = {
        {"intact", {"a", "b", " ", " ", "[x.rtf]"}, true, 2, 4, 0, true},
        {"typed after it", {"a", " ", " ", "[x.rtf]", "more", "and more"}, true, 1, 3, 0, true},
        {"typed on its line", {"a", " ", " ", "[x.rtf]more"}, true, 1, 3, 0, false},
        {"typed before it on its line", {"a", " ", " ", "so [x.rtf]"}, true, 1, 3, 3, false},
        {"deleted by the user", {"a", "b", "c"}, false, 0, 0, 0, false},
        {"blank lines edited", {"a", "typed", "[x.rtf]"}, true, 2, 2, 0, true},
        {"one blank left", {"a", " ", "[x.rtf]"}, true, 1, 2, 0, true},
        {"the user's own blank line stays", {"a", " ", " ", " ", "[x.rtf]"}, true, 2, 4, 0, true},
        {"an empty tip", {" ", " ", "[x.rtf]"}, true, 0, 2, 0, true},
        {"the name quoted in the tip", {"see [x.rtf]", "[x.rtf]", " ", " ", "[x.rtf]"}, true, 2, 4, 0, true},
        {"another tip's name", {"a", " ", " ", "[y.rtf]"}, false, 0, 0, 0, false},
        {"nothing at all", {}, false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        TrailerSpan t = find_help_tip_trailer(c.paragraphs, "x.rtf");
        EXPECT_EQ(t.found, c.found) << c.what;
        // The other fields are compared only for a trailer that was found.
        if (!c.found) continue;
        EXPECT_EQ(t.firstBlank, c.firstBlank) << c.what;
        EXPECT_EQ(t.bracketLine, c.bracketLine) << c.what;
        EXPECT_EQ(t.bracketAt, c.bracketAt) << c.what;
        // "[x.rtf]" is five characters and two brackets.
        EXPECT_EQ(t.bracketLength, 7u) << c.what;
        EXPECT_EQ(t.lineIsTrailer, c.lineIsTrailer) << c.what;
    }
    EXPECT_EQ(help_tip_trailer("x.rtf"), (P{" ", " ", "[x.rtf]"}));
}

TEST(HelpPages, TheInHouseCopyGoesToTheFolderThatHoldsTheTip)
{
    test::TempDir dir;
    const std::string common = dir.file("common"), dataman = dir.file("dataman");
    std::filesystem::create_directories(common);
    std::filesystem::create_directories(dataman);
    dir.write("dataman/only_dm.rtf", "x");
    dir.write("common/both.rtf", "x");
    dir.write("dataman/both.rtf", "x");

    EXPECT_EQ(help_tip_common_copy("only_dm.rtf", common, dataman), dataman + "/only_dm.rtf");
    // The common folder wins when both hold the tip, and its closing slash is not doubled.
    EXPECT_EQ(help_tip_common_copy("both.rtf", common + "/", dataman), common + "/both.rtf");
    EXPECT_EQ(help_tip_common_copy("neither.rtf", common, dataman), "");
    EXPECT_EQ(help_tip_common_copy("only_dm.rtf", common, ""), "");

    // An empty setting is no folder, not the current one.
    dir.write("here.rtf", "x");
    const auto before = std::filesystem::current_path();
    // Moves to where here.rtf lies, so an empty folder taken as a relative path would find it.
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(help_tip_common_copy("here.rtf", "", ""), "");
    EXPECT_EQ(help_tip_common_copy("here.rtf", "", dataman), "");
    // The current folder belongs to the whole process, so it is put back for later tests and
    // before the temporary folder goes.
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace marvik
