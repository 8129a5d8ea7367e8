// Looking up a survey's line in a .h77t or .h88t header file. Convira takes
// the fields as they stand (it writes them on), Formelle trimmed (it shows
// and stores them); both find the same line on the same file.
#include "formats/mgd77t/header_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>

namespace marvik {

namespace {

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
    HeaderFile file;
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
        bool opened;
        std::optional<std::string> convira;   // fields as written
        std::optional<std::string> formelle;  // fields trimmed
    };
    const std::string title = h77t_title_line();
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
        test::TempDir dir;
        const std::string path = c.bytes ? dir.write("H.h77t", *c.bytes) : dir.file("H.h77t");
        bool opened = false;
        EXPECT_EQ(platform_of(path, c.id, FieldText::AsWritten, opened), c.convira) << c.what;
        EXPECT_EQ(opened, c.opened) << c.what;
        EXPECT_EQ(platform_of(path, c.id, FieldText::Trimmed, opened), c.formelle) << c.what;
    }
}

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
    EXPECT_EQ(f[h88PARAMS_CO], "");
}

}  // namespace marvik

namespace marvik {

// A header file written here is one that every reader finds its surveys in.
TEST(HeaderFile, WrittenWithItsTitleLineAndFoundAgain)
{
    test::TempDir dir;
    std::string why;
    ASSERT_TRUE(write_header_file(dir.file("S.h77t"), dptMARINE, {"S1\tMGD77T\tNGDC", "S2\tMGD77T"}, why)) << why;
    const std::string text = dir.read("S.h77t");
    EXPECT_EQ(text.substr(0, 30), "SURVEY_ID\tFORMAT_77\tCENTER_ID\t");
    EXPECT_EQ(text.substr(text.find("ADD_DOC")), "ADD_DOC\r\nS1\tMGD77T\tNGDC\r\nS2\tMGD77T\r\n");
    HeaderFile file;
    ASSERT_TRUE(file.open(dir.file("S.h77t")));
    ASSERT_NE(file.line_of("s1"), nullptr);
    EXPECT_EQ(*file.line_of("s1"), "S1\tMGD77T\tNGDC");

    ASSERT_TRUE(write_header_file(dir.file("A.h88t"), dptAIRBORNE, {}, why)) << why;
    EXPECT_EQ(dir.read("A.h88t").substr(0, 20), "SURVEY_ID\tFORMAT_88\t");
    EXPECT_FALSE(write_header_file(dir.file("no/A.h88t"), dptAIRBORNE, {}, why));

    TdataPlatType p = dptNONE;
    EXPECT_TRUE(recognise_header_file("x/K.H77T", p));
    EXPECT_EQ(p, dptMARINE);
    EXPECT_TRUE(recognise_header_file("k.h88t", p));
    EXPECT_EQ(p, dptAIRBORNE);
    EXPECT_FALSE(recognise_header_file("k.h77ts", p));
    EXPECT_FALSE(recognise_header_file(".h77t", p));
}

}  // namespace marvik
