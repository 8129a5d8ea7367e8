// Looking up a survey's line in a .h77t or .h88t header file. Convira takes
// the fields as they stand (it writes them on), Formelle trimmed (it shows
// and stores them); both find the same line on the same file.
#include "formats/mgd77t/header_file.h"

#include "foundation/dates.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace marvik {

namespace {

// Only the two named fields are set and no line end is added, so each case below chooses its own
// CR LF, LF or none.
std::string line(const std::string& id, const std::string& platform)
{
    Th77tRay f;
    f[h77SURVEY_ID] = id;
    f[h77PLATFORM] = platform;
    return join_tab_line(f);
}

// What a program gets for a survey: its platform field, or nothing.
std::optional<std::string> platform_of(const std::string& path, const std::string& id, FieldText text, bool& opened)
{
    // A new HeaderFile for each call, so no search position or text from an earlier lookup can
    // carry over into this one.
    HeaderFile file;
    // Set before the early return: a missing file and a missing survey both give nullopt, and this
    // flag alone tells them apart.
    opened = file.open(path);
    Th77tRay f;
    if (!opened || !file.find(id, f, text)) return std::nullopt;
    return f[h77PLATFORM];
}

}  // namespace

TEST(HeaderFile, EachProgramsVerdictOnTheSameFiles)
{
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // no file when empty
        const char* id;
        // The verdict of open, not of find: in "survey missing" the file opens and both lookups
        // still give nothing.
        bool opened;
        std::optional<std::string> convira;   // fields as written
        std::optional<std::string> formelle;  // fields trimmed
    };
    const std::string title = h77t_title_line();
    // The id is matched without regard to letter case or outer blanks in either mode; the mode
    // changes only the fields handed back. So "S1" finds the line of " s1 ", and its platform
    // comes back as " ONE " as written and "ONE" trimmed.
    const Case cases[] = {
        {"no header file", std::nullopt, "S1", false, std::nullopt, std::nullopt},
        {"survey missing", title + "\r\n" + line("S1", "ONE") + "\r\n", "S2", true, std::nullopt, std::nullopt},
        {"CR LF", title + "\r\n" + line("S1", "ONE") + "\r\n" + line("S2", "TWO") + "\r\n", "S2", true, "TWO", "TWO"},
        {"LF", title + "\n" + line("S1", "ONE") + "\n" + line("S2", "TWO") + "\n", "S2", true, "TWO", "TWO"},
        {"no title line, no line end at the end", line("S1", "ONE"), "S1", true, "ONE", "ONE"},
        {"letter case and blanks around the id", title + "\r\n" + line(" s1 ", " ONE ") + "\r\n", "S1", true, " ONE ",
         "ONE"},
        // Convira searched on from the survey found before and so could take
        // the second line; every program now takes the first.
        {"survey listed twice",
         title + "\r\n" + line("S1", "FIRST") + "\r\n" + line("S2", "TWO") + "\r\n" + line("S1", "SECOND") + "\r\n",
         "S1", true, "FIRST", "FIRST"},
        {"the title line is no survey", title + "\r\n", "SURVEY_ID", true, std::nullopt, std::nullopt},
        {"empty lines", title + "\r\n\r\n" + line("S1", "ONE") + "\r\n\r\n", "S1", true, "ONE", "ONE"},
    };
    for (const Case& c : cases) {
        // A fresh directory for each case, or "no header file" could find the H.h77t of another
        // case.
        test::TempDir dir;
        const std::string path = c.bytes ? dir.write("H.h77t", *c.bytes) : dir.file("H.h77t");
        bool opened = false;
        // Must run before opened is compared, since this call is what sets it.
        EXPECT_EQ(platform_of(path, c.id, FieldText::AsWritten, opened), c.convira) << c.what;
        EXPECT_EQ(opened, c.opened) << c.what;
        EXPECT_EQ(platform_of(path, c.id, FieldText::Trimmed, opened), c.formelle) << c.what;
    }
}

// Asks for the lower line first and then for the one above it through the same HeaderFile, so a
// find that went on from its last match would miss A2.
TEST(HeaderFile, TheSecondOfTwoSurveysIsFoundAfterTheFirst)
{
    test::TempDir dir;
    const std::string path = dir.write("H.h88t", h88t_title_line() + "\r\nA2\tMAG88T\r\nA1\tMAG88T\tcode\r\n");
    HeaderFile file;
    ASSERT_TRUE(file.open(path));
    Th88tRay f;
    ASSERT_TRUE(file.find("A1", f, FieldText::Trimmed));
    EXPECT_EQ(f[h88PARAMS_CO], "code");
    ASSERT_TRUE(file.find("A2", f, FieldText::Trimmed));
    // The array still holds "code" from A1, and the A2 line stops after two fields. The empty text
    // shows that find clears the fields a short line lacks instead of leaving the old ones.
    EXPECT_EQ(f[h88PARAMS_CO], "");
}

}  // namespace marvik

namespace marvik {

// A header file written here is one that every reader finds its surveys in.
TEST(HeaderFile, WrittenWithItsTitleLineAndFoundAgain)
{
    test::TempDir dir;
    std::string why;
    // The lines go in without line ends; the writer puts the title line on top and ends each line
    // with CR LF.
    ASSERT_TRUE(write_header_file(dir.file("S.h77t"), dptMARINE, {"S1\tMGD77T\tNGDC", "S2\tMGD77T"}, why)) << why;
    const std::string text = dir.read("S.h77t");
    // Three names of nine letters, each with its TAB, make the 30 characters.
    EXPECT_EQ(text.substr(0, 30), "SURVEY_ID\tFORMAT_77\tCENTER_ID\t");
    // ADD_DOC closes the title line, so this compares all that follows it. The S2 line has two
    // fields and is written as it is, not padded with TABs to the full column count.
    EXPECT_EQ(text.substr(text.find("ADD_DOC")), "ADD_DOC\r\nS1\tMGD77T\tNGDC\r\nS2\tMGD77T\r\n");
    HeaderFile file;
    ASSERT_TRUE(file.open(dir.file("S.h77t")));
    // Asserted rather than expected, because the next line reads through the pointer. The
    // lower-case id finds S1.
    ASSERT_NE(file.line_of("s1"), nullptr);
    EXPECT_EQ(*file.line_of("s1"), "S1\tMGD77T\tNGDC");

    // An empty list is no failure: the file is still written with its title line.
    ASSERT_TRUE(write_header_file(dir.file("A.h88t"), dptAIRBORNE, {}, why)) << why;
    EXPECT_EQ(dir.read("A.h88t").substr(0, 20), "SURVEY_ID\tFORMAT_88\t");
    // The directory "no" was never made, and the writer returns false rather than creating it.
    EXPECT_FALSE(write_header_file(dir.file("no/A.h88t"), dptAIRBORNE, {}, why));

    // Starts as dptNONE so that the first comparison proves the call set it. The extension is
    // matched in either letter case and the directory part does not matter.
    TdataPlatType p = dptNONE;
    EXPECT_TRUE(recognise_header_file("x/K.H77T", p));
    EXPECT_EQ(p, dptMARINE);
    EXPECT_TRUE(recognise_header_file("k.h88t", p));
    EXPECT_EQ(p, dptAIRBORNE);
    // The whole extension has to match, so the further "s" is refused, and so is a bare extension
    // with no name before it.
    EXPECT_FALSE(recognise_header_file("k.h77ts", p));
    EXPECT_FALSE(recognise_header_file(".h77t", p));
}

}  // namespace marvik

namespace marvik {
namespace {

// The texts header fields take from what a user typed in the header views
// (or an MGD77 card held), written out by hand.
TEST(HeaderFieldTexts, Mgd77tFieldsAsTyped)
{
    struct Case {
        const char* name;
        std::string got, want;
    };
    // Every got is worked out while the table is built. Blanks in the marine params become zeros,
    // "1 5 3" giving "10503", while air params keep their blanks and are filled up to ten
    // characters. Bounds are rounded to two decimals and lose trailing zeros: -40.004 becomes
    // -40.00 and then "-40". An empty documentation line keeps its separator: "||" for marine, two
    // blanks for air.
    const Case cases[] = {
        {"unknown date", h77t_date_field("99999999"), ""},
        {"date", h77t_date_field("19990412"), "19990412"},
        {"date of 9s and more", h77t_date_field("999999990"), "999999990"},
        {"empty params", h77t_params_field("     "), ""},
        {"params with blanks", h77t_params_field("1 5 3"), "10503"},
        {"params", h77t_params_field("12345"), "12345"},
        {"latitude", h77t_bound_field("41.5", true), "41.5"},
        {"whole latitude", h77t_bound_field("-40.004", true), "-40"},
        {"longitude rounded", h77t_bound_field("-70.257", false), "-70.26"},
        {"longitude beyond 100", h77t_bound_field("170.1", false), "170.1"},
        {"no bound", h77t_bound_field("", true), ""},
        {"one-letter code", h77t_code_field("3"), "03"},
        {"code", h77t_code_field("12"), "12"},
        {"no code", h77t_code_field(""), ""},
        {"count", h77t_count_field("007"), "7"},
        {"no count", h77t_count_field(""), ""},
        {"ten-degree ids", h77t_ten_degree_ids_field({"7404,7405,", "7504", ""}), "7404,7405,7504"},
        {"documentation", h77t_add_doc_field({"first line", "", "third"}), "first line||third"},
        {"no documentation", h77t_add_doc_field({""}), ""},
        {"air params", h88t_params_field("T   Z"), "T   Z     "},
        {"all air params", h88t_params_field("TRXYZDHIEO"), "TRXYZDHIEO"},
        {"air documentation", h88t_add_doc_field({"  flown low ", "", "at night  "}), "flown low  at night"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(HeaderFieldTexts, RefusalsGiveTheReason)
{
    struct Case {
        const char* name;
        // Held as a function so that the call happens inside the loop's try; called while the
        // table is built, the first refusal would end the test.
        std::function<void()> run;
        std::string message;
    };
    // Each air param letter has its own place in TRXYZDHIEO, so "R" in the first place, where T
    // belongs, is refused. The next year is worked out from current_year(), which keeps that case
    // in the future whenever the test runs.
    const Case cases[] = {
        {"bound", [] { h77t_bound_field("41N", true); }, "'41N' is not a valid floating point value"},
        {"count", [] { h77t_count_field("2.5"); }, "'2.5' is not a valid integer value"},
        {"blank air params", [] { h88t_params_field("   "); }, "STOP! Empty PARAMS_CO field!"},
        {"air param out of place", [] { h88t_params_field("R"); }, "STOP! Errors PARAMS_CO field characters!"},
        {"air param lower case", [] { h88t_params_field("t"); }, "STOP! Errors PARAMS_CO field characters!"},
        {"date month 13", [] { check_h88t_date_creat("19991301"); }, "Bad DATE_CREAT, muat be YYYYMMDD"},
        {"date before 1800", [] { check_h88t_date_creat("17990101"); }, "Bad DATE_CREAT, muat be YYYYMMDD"},
        {"short date", [] { check_h88t_date_creat("199901"); }, "Bad DATE_CREAT, muat be YYYYMMDD"},
        {"next year", [] { check_h88t_date_creat(std::to_string(current_year() + 1) + "0101"); },
         "Bad DATE_CREAT, muat be YYYYMMDD"},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.name << " accepted";
        } catch (const MyException& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
    // Blanks in a creation date read as zeros.
    EXPECT_NO_THROW(check_h88t_date_creat("1999 4 1"));
    // 2000 divides by 400 and so is a leap year, which makes 29 February a real date.
    EXPECT_NO_THROW(check_h88t_date_creat("20000229"));
}

}  // namespace
}  // namespace marvik
