/*
 * Checks how the carto-code table reads tarnel.ccd and names features from it. Each test writes
 * its own file to a temporary folder and asks through one helper, which gathers both output
 * strings into a value that can be compared and printed. Covered are the parsing of entries, the
 * answers after a file error, the default folder, and the two functions that split a line into
 * code and text.
 */
#include "formats/cartocodes/cartocodes.h"

#include "foundation/settings.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik {
namespace {

struct Name {
    std::string type, desc;
    bool operator==(const Name&) const = default;
};
// Lets a failed comparison print both fields; the quotes make trailing spaces visible, which some
// expected descriptions have.
std::ostream& operator<<(std::ostream& os, const Name& n) { return os << n.type << " / '" << n.desc << "'"; }

// Both strings start as "(unset)", so an answer that leaves one of them untouched fails the
// comparison instead of passing as empty text.
Name lookup(CartoCodeTable& t, std::int16_t code)
{
    Name n{"(unset)", "(unset)"};
    t.carto_feature_name(code, n.type, n.desc);
    return n;
}

// The file mixes CRLF, LF and lone CR line ends. Of two entries for 711 the first answers, yet
// both count among the six. The line feature mark is matched in either case and cuts the
// description there: "Cable (LINE FEATURE) buried" gives "Cable ", its space kept.
TEST(CartoCodeTable, ReadsEntriesAndFallsBackForUnknownCodes)
{
    test::TempDir dir;
    dir.write("tarnel.ccd",
              "711 Sounding\r\n"
              "512 Pipeline (Line Feature)\r\n"
              "711 Second sounding entry\n"
              "300\tRock, awash  \r"
              "420 Cable (LINE FEATURE) buried\r\n"
              "099 Wreck");  // last line unterminated
    test::RecordingPrompts rp;
    CartoCodeTable t(dir.path().string());
    struct Case {
        std::int16_t code;
        Name want;
    } cases[] = {
        {711, {"Point Feature", "Sounding"}},      {512, {"Line Feature", "Pipeline "}},
        {300, {"Point Feature", "Rock, awash  "}}, {420, {"Line Feature", "Cable "}},
        {99, {"Point Feature", "Wreck"}},          {712, {"Unknown", "Unknown Hydrographic Feature"}},
    };
    for (const auto& c : cases) EXPECT_EQ(lookup(t, c.code), c.want) << c.code;
    EXPECT_EQ(t.entries().size(), 6u);
    EXPECT_TRUE(rp.messages.empty());

    // Read once for the run: a changed file is not read again.
    dir.write("tarnel.ccd", "711 Changed\r\n");
    EXPECT_EQ(lookup(t, 711), (Name{"Point Feature", "Sounding"}));
}

// One bad line spoils the whole table: 711 stands before it and still gets the file error.
TEST(CartoCodeTable, FileErrorsAreReportedOnceAndAnsweredEveryTime)
{
    const Name fileError{"Feature", "Carto-Code File Error"};
    struct Case {
        const char* what;
        const char* content;  // nullptr: no file
        const char* firstLine;
    } cases[] = {
        {"missing file", nullptr, "Error, Cannot Open carto-code file tarnel.ccd\r\n"},
        {"code that is no number", "711 Sounding\r\nab1 Rock\r\n", "Error in carto-code file tarnel.ccd\r\n"},
        {"empty line", "711 Sounding\r\n\r\n512 Pipeline\r\n", "Error in carto-code file tarnel.ccd\r\n"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        if (c.content) dir.write("tarnel.ccd", c.content);
        // The failure goes to the owner's warnings, once; the table shows
        // nothing itself.
        test::RecordingPrompts rp;
        KeptFeedback owner;
        // The table is given the owner's address, so the owner is declared first and outlives it.
        CartoCodeTable t(dir.path().string(), &owner);
        EXPECT_EQ(lookup(t, 711), fileError) << c.what;
        EXPECT_EQ(lookup(t, 512), fileError) << c.what;
        EXPECT_TRUE(rp.messages.empty()) << c.what;
        // An ASSERT, because the next line indexes the first warning and must not run on an empty
        // list.
        ASSERT_EQ(owner.warnings.size(), 1u) << c.what;
        EXPECT_EQ(owner.warnings[0].rfind(c.firstLine, 0), 0u) << owner.warnings[0];
    }
}

// The settings are shared by the whole process, so they are reset before and after to keep this
// folder out of other tests.
TEST(CartoCodeTable, ReadsFromTheApplicationDataFolderByDefault)
{
    test::TempDir dir;
    dir.write("tarnel.ccd", "711 Sounding\r\n");
    reset_suite_settings();
    suite_settings().appDataFolder = dir.path().string() + "/";
    CartoCodeTable t;
    EXPECT_EQ(lookup(t, 711), (Name{"Point Feature", "Sounding"}));
    reset_suite_settings();
}

// An entry's fields as they stand in its line: the code, and what follows it.
TEST(CartoCodeLine, CodeAndTheTextAfterIt)
{
    // The code is the first three characters, digits or not, and a shorter line is all code. The
    // separator stays with the text after it.
    struct Case {
        const char* line;
        const char* code;
        const char* after;
    };
    const Case cases[] = {
        {"711 Sounding", "711", " Sounding"},
        {"869 Pipeline (line feature)", "869", " Pipeline (line feature)"},
        {"711Sounding", "711", "Sounding"},
        {"711", "711", ""},
        {"71", "71", ""},
        {"", "", ""},
        {" 12 Rock", " 12", " Rock"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(carto_code_text(c.line), c.code) << c.line;
        EXPECT_EQ(text_after_code(c.line), c.after) << c.line;
    }
}

}  // namespace
}  // namespace marvik
