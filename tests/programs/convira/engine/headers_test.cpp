// The survey headers that go with MGD77 and MGD77T data: found beside the
// data, attached to it or located by the user, and written beside the output.
#include "programs/convira/convira_fixture.h"

#include "foundation/strings.h"
#include "support/commit_fault.h"

#include <optional>
#include <set>

namespace marvik::convira::test {

namespace {

const std::string cruise1 = mgd77("CRUISE1", " 4525000", "-12050000", {{52, 6, " 12345"}});
const std::string cruise2 = mgd77("CRUISE2", " 4526000", "-12051000", {{52, 6, "   500"}});

// The survey ids of the header lines of a .h77t file.
std::vector<std::string> h77t_ids(const std::string& text)
{
    std::vector<std::string> ids;
    std::vector<std::string> lines = lines_of(text);
    for (std::size_t i = 1; i < lines.size(); ++i) ids.push_back(get_nth_tab_field(lines[i], 1, true));
    return ids;
}

// The survey ids of the cards of a .h77 file, header by header.
std::vector<std::string> h77_ids(const std::string& text)
{
    std::vector<std::string> ids;
    // Steps from header to header, 24 cards of 82 bytes or 1968 bytes each. The id stands after
    // the format digit, hence `at + 1`. A rest shorter than a whole header is not counted.
    for (std::size_t at = 0; at + mgd77HeaderBytes <= text.size(); at += mgd77HeaderBytes)
        ids.push_back(trim(text.substr(at + 1, 8)));
    return ids;
}

}  // namespace

TEST(ConviraHeaders, AttachedCardsAreKeptAndWritten)
{
    TempDir dir;
    std::string in = dir.write("CRUISE1.a77", h77("CRUISE1") + cruise1 + cruise1);
    ChainRun toMgd77(plain(dfA77, dfA77));
    toMgd77.go(in, dir.file("out/CRUISE1.a77"));
    EXPECT_TRUE(toMgd77.prompts.errors().empty()) << toMgd77.listed();
    // The attached cards must leave the data: the .a77 output holds the two records alone, and the
    // cards go unchanged into a .h77 file of the same stem.
    EXPECT_EQ(dir.read("out/CRUISE1.a77"), cruise1 + cruise1);
    EXPECT_EQ(dir.read("out/CRUISE1.h77"), h77("CRUISE1"));
    EXPECT_EQ(toMgd77.run.engine().header().headerState, dfH77EMBED80);

    ChainRun toM77t(plain(dfA77, dfM77T));
    toM77t.go(in, dir.file("out/CRUISE1.m77t"));
    EXPECT_EQ(h77t_ids(dir.read("out/CRUISE1.h77t")), std::vector<std::string>{"CRUISE1"});
    // The title line and two records.
    EXPECT_EQ(lines_of(dir.read("out/CRUISE1.m77t")).size(), 3u);
}

TEST(ConviraHeaders, AttachedLinesOf120CharactersArePassedOverWithAWarning)
{
    TempDir dir;
    std::string lines120;
    // Builds 16 lines of 1 + 117 + 2 = 120 characters, numbered 01 to 16. They hold 1920
    // characters, just as 24 cards of 80 do, so only the line length tells the two layouts apart.
    for (int i = 0; i < 16; ++i)
        lines120 += "4" + std::string(117, 'h') + (i < 9 ? "0" : "") + std::to_string(i + 1) + "\r\n";
    std::string in = dir.write("CRUISE1.a77", lines120 + cruise1);
    ChainRun r(plain(dfA77, dfA77));
    r.go(in, dir.file("out/CRUISE1.a77"));
    EXPECT_TRUE(r.prompts.said("Unable to process 120 char line MGD77 Header at this time"));
    // The long lines are left out of the data as well, not copied into it as records, and no
    // header file is made from them.
    EXPECT_EQ(dir.read("out/CRUISE1.a77"), cruise1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/CRUISE1.h77")));
}

TEST(ConviraHeaders, EveryFileOfABatchMustBeginAsTheFirstOne)
{
    TempDir dir;
    // A begins with cards and B directly with a record. A alone would convert, but as both go into
    // one output, the mismatch in B must leave no joined file at all.
    std::vector<std::string> in{dir.write("A.a77", h77("CRUISE1") + cruise1), dir.write("B.a77", cruise2)};
    ChainRun r(plain(dfA77, dfM77T));
    r.ui.script().singleFile = true;
    r.go(in, dir.file("out/ALL.m77t"));
    ASSERT_FALSE(r.prompts.errors().empty());
    EXPECT_TRUE(r.prompts.said("MGD77 file B.a77 does not begin with a header like the first file of the batch"))
        << r.listed();
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/ALL.m77t")));
}

TEST(ConviraHeaders, AHeaderFileIsLocatedWhenNoneLiesBeside)
{
    TempDir dir;
    std::string in = dir.write("data/CRUISE1.a77", cruise1);
    std::string elsewhere = dir.write("headers/CRUISE1.h77", h77("CRUISE1"));

    ChainRun cancelled(plain(dfA77, dfA77));
    cancelled.go(in, dir.file("out1/CRUISE1.a77"));
    // Input files, output name, header file. `go` queues one answer, which the save dialog takes,
    // so the third dialog counts as cancelled.
    ASSERT_EQ(cancelled.prompts.fileRequests.size(), 3u);
    EXPECT_EQ(cancelled.prompts.fileRequests[2].caption,
              "Locate MARVIK ASCII MGD77 Header File containing CRUISE1.a77 header(s)");
    EXPECT_EQ(dir.read("out1/CRUISE1.a77"), cruise1) << "the data is converted without headers";
    EXPECT_FALSE(std::filesystem::exists(dir.file("out1/CRUISE1.h77")));

    // A header file of the data file's name in another folder serves it.
    ChainRun located(plain(dfA77, dfA77));
    // The answers are taken in the order of the dialogs: first the output name, then the header
    // file. They are set by hand because `go` queues only the output name.
    located.prompts.fileAnswers = {dir.file("out2/CRUISE1.a77"), elsewhere};
    located.prompts.inputs = {in};
    located.run.proceed();
    EXPECT_TRUE(located.prompts.errors().empty()) << located.listed();
    EXPECT_EQ(dir.read("out2/CRUISE1.h77"), h77("CRUISE1"));
}

// A header card holding more than its 80 characters is never cut to fit:
// the header file is refused by its line, said in the message list, and the
// data goes out without headers. Blanks past column 80 are padding.
TEST(ConviraHeaders, AHeaderCardLongerThan80CharactersIsRefusedNotCut)
{
    struct Case {
        const char* past80;
        bool converted;
    };
    // Both cases make card 3 six characters longer, 86 instead of 80; only what stands in the
    // extra columns decides whether the header is accepted.
    const Case cases[] = {{"LEG 2B", false}, {"      ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.past80);
        TempDir dir;
        std::string cards = h77("CRUISE1");
        // Offset 2 * 82 + 80 = 244: past the two whole cards with their line ends and past the 80
        // columns of the third, just before its CR LF.
        cards.insert(2 * mgd77CardBytes + mgd77CardWidth, c.past80);  // after card 3's 80 columns
        const std::string header = dir.write("CRUISE1.h77", cards);
        const std::string in = dir.write("CRUISE1.a77", cruise1);
        ChainRun r(plain(dfA77, dfM77T));
        r.go(in, dir.file("out/CRUISE1.m77t"));
        // The title and one record come out in both cases, since a refused header does not stop
        // the data.
        EXPECT_EQ(lines_of(dir.read("out/CRUISE1.m77t")).size(), 2u) << r.listed();
        const std::string h77tPath = dir.file("out/CRUISE1.h77t");
        // A missing .h77t file and one with only a title both count as no headers.
        const std::vector<std::string> ids = std::filesystem::exists(h77tPath) ? h77t_ids(dir.read("out/CRUISE1.h77t"))
                                                                               : std::vector<std::string>{};
        if (c.converted) {
            EXPECT_EQ(ids, std::vector<std::string>{"CRUISE1"}) << r.listed();
            EXPECT_FALSE(r.said("Headers not output!")) << r.listed();
        } else {
            EXPECT_TRUE(ids.empty());
            EXPECT_TRUE(r.said("No MGD77 Header read from " + header + ": Stop! Line 3 of " + header +
                               " is longer than 80 characters, the length of an MGD77 header card.  Headers not "
                               "output!"))
                << r.listed();
        }
    }
}

TEST(ConviraHeaders, OldFormatHeadersAreBroughtToTheCurrentCards)
{
    TempDir dir;
    // Format digit '1' marks the old cards. The six digits put at offset 31 of card 1 are a date
    // with a two-digit year, which the conversion must widen to eight: 840612 becomes 19840612.
    std::string old = h77("CRUISE1", '1');
    old.replace(31, 6, "840612");
    std::string in = dir.write("CRUISE1.a77", cruise1);
    dir.write("CRUISE1.h77", old);
    ChainRun r(plain(dfA77, dfA77));
    r.go(in, dir.file("out/CRUISE1.a77"));
    std::string written = dir.read("out/CRUISE1.h77");
    ASSERT_EQ(written.size(), static_cast<std::size_t>(mgd77HeaderBytes)) << r.listed();
    EXPECT_EQ(written[0], '4');
    EXPECT_EQ(written.substr(31, 8), "19840612");
    // Card 4 holds no dates: no century is made up for them.
    EXPECT_EQ(written.substr(3 * 82, 82), std::string(78, ' ') + "04\r\n");
}

TEST(ConviraHeaders, OneCombinedHeaderFileServesABatchIntoOneFile)
{
    TempDir dir;
    // Each survey occurs in two of the three files, so a header written per file would appear
    // twice.
    std::vector<std::string> in{dir.write("A.a77", cruise1 + cruise2), dir.write("B.a77", cruise2),
                                dir.write("C.a77", cruise1)};
    // The headers stand in the opposite order to the data, where CRUISE1 comes first. The output
    // must follow the data, so a plain copy of this file would fail the check below.
    std::string all = dir.write("ALL.h77", h77("CRUISE2", '4', "RV TWO") + h77("CRUISE1", '4', "RV ONE"));
    ChainRun r(plain(dfA77, dfA77));
    r.ui.script().singleFile = true;
    r.prompts.fileAnswers = {dir.file("out/JOINED.a77"), all};
    r.prompts.inputs = in;
    r.run.proceed();
    EXPECT_TRUE(r.prompts.errors().empty()) << r.listed();
    EXPECT_EQ(r.prompts.fileRequests.size(), 3u) << "the header file is located once for the batch";
    EXPECT_EQ(dir.read("out/JOINED.a77"), cruise1 + cruise2 + cruise2 + cruise1);
    EXPECT_EQ(h77_ids(dir.read("out/JOINED.h77")), (std::vector<std::string>{"CRUISE1", "CRUISE2"}))
        << "each survey's header once, in the order the data brings them";

    // The same batch into a file named as the header file would replace it.
    ChainRun over(plain(dfA77, dfA77));
    over.ui.script().singleFile = true;
    // The header output takes its name from the data output, so ALL.a77 leads to ALL.h77, the very
    // file the headers are read from. The run must stop before it writes either one; the unchanged
    // order CRUISE2, CRUISE1 shows that the file was left alone.
    over.prompts.fileAnswers = {dir.file("ALL.a77"), all};
    over.prompts.inputs = in;
    over.run.proceed();
    EXPECT_TRUE(over.prompts.said("STOP! Header output would replace the header file read"));
    EXPECT_EQ(h77_ids(dir.read("ALL.h77")), (std::vector<std::string>{"CRUISE2", "CRUISE1"}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("ALL.a77")));
}

TEST(ConviraHeaders, Mgd77tHeadersAreFoundInAnyOrder)
{
    TempDir dir;
    const std::string data = m77t_title() + m77t({{m77tSURVEY_ID, "CRUISE1"}, {m77tLAT, "1"}, {m77tLON, "2"}}) +
                             m77t({{m77tSURVEY_ID, "CRUISE2"}, {m77tLAT, "1"}, {m77tLON, "2"}});
    std::string in = dir.write("CRUISE.m77t", data);
    // CRUISE2 is listed first although the data begins with CRUISE1, so the search for the second
    // survey must be able to go back above the line found for the first.
    dir.write("CRUISE.h77t", h77t_title() + h77t_line("CRUISE2", "RV TWO") + h77t_line("CRUISE1", "RV ONE"));
    ChainRun r(plain(dfM77T, dfM77T));
    r.go(in, dir.file("out/CRUISE.m77t"));
    EXPECT_TRUE(r.prompts.errors().empty()) << r.listed();
    EXPECT_EQ(h77t_ids(dir.read("out/CRUISE.h77t")), (std::vector<std::string>{"CRUISE1", "CRUISE2"}));
    // With the same format on both sides the data, title included, comes out byte for byte as it
    // went in.
    EXPECT_EQ(dir.read("out/CRUISE.m77t"), data);

    ChainRun toMgd77(plain(dfM77T, dfA77));
    toMgd77.go(in, dir.file("out/CRUISE.a77"));
    EXPECT_TRUE(toMgd77.prompts.errors().empty()) << toMgd77.listed();
    EXPECT_EQ(h77_ids(dir.read("out/CRUISE.h77")), (std::vector<std::string>{"CRUISE1", "CRUISE2"}));
}

TEST(ConviraHeaders, ASurveyListedTwiceTakesItsFirstLine)
{
    // After CRUISE2 was found, the search used to go on below it and take
    // CRUISE1's second line; Formelle takes the first, and so does Convira.
    TempDir dir;
    // CRUISE2 comes first in the data on purpose: its line lies between the two lines of CRUISE1,
    // so a search that only went forward from there would end at "RV SECOND".
    const std::string data = m77t_title() + m77t({{m77tSURVEY_ID, "CRUISE2"}, {m77tLAT, "1"}, {m77tLON, "2"}}) +
                             m77t({{m77tSURVEY_ID, "CRUISE1"}, {m77tLAT, "1"}, {m77tLON, "2"}});
    std::string in = dir.write("CRUISE.m77t", data);
    dir.write("CRUISE.h77t", h77t_title() + h77t_line("CRUISE1", "RV FIRST") + h77t_line("CRUISE2", "RV TWO") +
                                 h77t_line("CRUISE1", "RV SECOND"));
    ChainRun r(plain(dfM77T, dfM77T));
    r.go(in, dir.file("out/CRUISE.m77t"));
    EXPECT_TRUE(r.prompts.errors().empty()) << r.listed();
    const std::vector<std::string> lines = lines_of(dir.read("out/CRUISE.h77t"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(get_nth_tab_field(lines[2], 1, true), "CRUISE1");
    EXPECT_EQ(get_nth_tab_field(lines[2], h77PLATFORM + 1, true), "RV FIRST");
}

TEST(ConviraHeaders, AMissingSurveyHeaderStopsTheBatch)
{
    TempDir dir;
    std::string in = dir.write("CRUISE.m77t", m77t({{m77tSURVEY_ID, "CRUISE3"}, {m77tLAT, "1"}, {m77tLON, "2"}}));
    // A header file does lie beside the data but lacks the survey. Unlike a cancelled search for a
    // header file, where the data goes out without headers, this is an error and neither output
    // may appear.
    dir.write("CRUISE.h77t", h77t_title() + h77t_line("CRUISE1"));
    ChainRun r(plain(dfM77T, dfM77T));
    r.go(in, dir.file("out/CRUISE.m77t"));
    EXPECT_TRUE(r.said("CRUISE3: No-Find Correct Survey Header in file CRUISE.h77t"));
    EXPECT_TRUE(r.said("MGD77T Header Error in"));
    EXPECT_TRUE(r.said("Unable to ReFormat File:"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/CRUISE.m77t")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/CRUISE.h77t")));

    // The same rule for MGD77 cards, where the message is checked in the error box instead of the
    // list.
    std::string a77 = dir.write("CR.a77", mgd77("CRUISE3", " 1", " 2"));
    dir.write("CR.h77", h77("CRUISE1"));
    ChainRun r77(plain(dfA77, dfM77T));
    r77.go(a77, dir.file("out/CR.m77t"));
    ASSERT_FALSE(r77.prompts.errors().empty());
    EXPECT_EQ(r77.prompts.errors().front(), "CRUISE3: No-Find Header in file CR.h77");
}

TEST(ConviraHeaders, ALocatedMgd77tHeaderMustBeNamedAsTheData)
{
    TempDir dir;
    std::string in = dir.write("data/CRUISE.m77t", m77t({{m77tSURVEY_ID, "CRUISE1"}, {m77tLAT, "1"}, {m77tLON, "2"}}));
    // This file holds the right survey, so nothing but its name can be the reason to refuse it.
    std::string wrong = dir.write("h/OTHER.h77t", h77t_title() + h77t_line("CRUISE1"));
    std::string right = dir.write("h/CRUISE.h77t", h77t_title() + h77t_line("CRUISE1"));
    ChainRun r(plain(dfM77T, dfA77));
    // The wrong file is refused and the dialog comes again, taking the third answer. Without that
    // second chance the run could not end with one file converted.
    r.prompts.fileAnswers = {dir.file("out/CRUISE.a77"), wrong, right};
    r.prompts.inputs = {in};
    r.run.proceed();
    EXPECT_TRUE(r.prompts.said("File Prefix of MGD77T Header(s) must match prefix of MGD77T Data file(s)"));
    EXPECT_EQ(r.run.settings.filesReformatted, 1) << r.listed();
    EXPECT_EQ(h77_ids(dir.read("out/CRUISE.h77")), std::vector<std::string>{"CRUISE1"});
}

// The data file and its header file take their names together: when the
// header cannot be put in place, the data file written before it is not
// either, and both old files stay as they were.
TEST(ConviraHeaders, AHeaderThatCannotTakeItsNameLeavesTheOldDataFileToo)
{
    struct Case {
        const char* what;
        TdataFormat out;
        const char* data;
        const char* header;
        bool headerIsFolder;  // else the disk fails as the header is put in place
    } cases[] = {
        {"MGD77T, failing disk", dfM77T, "CRUISE1.m77t", "CRUISE1.h77t", false},
        {"MGD77, failing disk", dfA77, "CRUISE1.a77", "CRUISE1.h77", false},
        {"MGD77T, a folder under the header's name", dfM77T, "CRUISE1.m77t", "CRUISE1.h77t", true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The cards are attached to the data, so the run has a header to write without asking for
        // one.
        const std::string in = dir.write("CRUISE1.a77", h77("CRUISE1") + cruise1 + cruise1);
        const std::string oldData = "old data\r\n", oldHeader = "old header\r\n";
        dir.write(std::string("out/") + c.data, oldData);
        // The inner folder x keeps the header's name taken by a folder that is not empty, so it
        // cannot simply be removed to make room.
        if (c.headerIsFolder) std::filesystem::create_directories(dir.file(std::string("out/") + c.header + "/x"));
        else
            dir.write(std::string("out/") + c.header, oldHeader);
        {
            // The fault lasts only to the end of this block, so it is gone before the files are
            // read back. The folder case needs none, as the folder itself is in the way.
            std::optional<marvik::test::CommitFault> fault;
            if (!c.headerIsFolder) fault.emplace(c.header);
            ChainRun r(plain(dfA77, c.out));
            r.go(in, dir.file(std::string("out/") + c.data));
            EXPECT_FALSE(r.prompts.errors().empty()) << c.what;
            EXPECT_TRUE(r.prompts.said("Unable to Create " + dir.file(std::string("out/") + c.header)))
                << c.what << ": " << r.listed();
        }
        EXPECT_EQ(dir.read(std::string("out/") + c.data), oldData) << c.what;
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path() / "out"))
            names.insert(e.path().filename().string());
        // Exactly these two names may remain, so a temporary file left by the failed run would
        // show up here.
        EXPECT_EQ(names, (std::set<std::string>{c.data, c.header})) << c.what;
        if (c.headerIsFolder)
            EXPECT_TRUE(std::filesystem::is_directory(dir.file(std::string("out/") + c.header + "/x")));
        else
            EXPECT_EQ(dir.read(std::string("out/") + c.header), oldHeader) << c.what;
    }
}

}  // namespace marvik::convira::test
