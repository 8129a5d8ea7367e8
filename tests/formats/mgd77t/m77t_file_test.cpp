// The MGD77T and MAG88T record stream: which lines are records, how they are
// numbered, and the verdicts on lines no program may take.
#include "formats/mgd77t/m77t_file.h"
#include "m77t_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::test {

namespace {

using mgd77t::Form;
using mgd77t::Reader;
using mgd77t::Titles;

// What a stream makes of a file: "n@line:LAT" per record, and the refusal
// as "!n@line:reason".
std::string read_all(const std::string& text, Form form = Form::Mgd77t, Titles titles = Titles::AtTop)
{
    TempDir dir;
    Reader in;
    EXPECT_TRUE(in.open(dir.write("x.m77t", text), form, titles));
    std::string out;
    Tm77tRay f77;
    Tm88tRay f88;
    try {
        while (in.next()) {
            std::string lat;
            if (form == Form::Mgd77t) in.split(f77), lat = f77[m77tLAT];
            else
                in.split(f88), lat = f88[m88tLAT];
            out += std::to_string(in.record_number()) + "@" + std::to_string(in.line_number()) + ":" + lat + " ";
        }
    } catch (const MyException& e) {
        out += "!" + std::to_string(in.record_number()) + "@" + std::to_string(in.line_number()) + ":" + e.what();
    }
    return out;
}

std::string fix(const std::string& lat)
{
    Tm77tRay r = m77t_fix();
    r[m77tLAT] = lat;
    return m77t_text(r);
}

}  // namespace

TEST(Mgd77tFile, RecognisedByExtension)
{
    Form f = Form::Mgd77t;
    EXPECT_TRUE(mgd77t::recognise("a/b.M88T", f));
    EXPECT_EQ(f, Form::Mag88t);
    EXPECT_TRUE(mgd77t::recognise("b.m77t", f));
    EXPECT_EQ(f, Form::Mgd77t);
    EXPECT_FALSE(mgd77t::recognise("b.a77", f));
    EXPECT_FALSE(mgd77t::recognise("m77t", f));
}

TEST(Mgd77tFile, RecordsAreNumberedAsTheyStandAfterTitlesAndAHeader)
{
    const std::string title = m77t_title_line() + "\r\n";
    const std::string header = h77t_title_line() + "\r\nGMT1\tMGD77T\t\t20140301\r\n";
    struct Case {
        const char* name;
        std::string text;
        std::string read;
    } cases[] = {
        {"no title line", fix("1") + fix("2"), "1@1:1 2@2:2 "},
        {"title line", title + fix("1") + fix("2"), "1@2:1 2@3:2 "},
        {"header as GMT writes it", header + title + fix("1"), "1@4:1 "},
        {"LF and a lone CR", "A\t\t\t\t1\r" + std::string("A\t\t\t\t2\n"), "1@1:1 2@2:2 "},
        {"no line end at the end", fix("1") + "A\t\t\t\t2", "1@1:1 2@2:2 "},
        {"empty lines at the end", fix("1") + "\r\n \t\r\n\r\n", "1@1:1 "},
        {"empty trailing fields and TABs past the last column", "A\t\t\t\t1" + std::string(30, '\t') + " \r\n",
         "1@1:1 "},
        {"title line in the middle is a record at the top's rules", fix("1") + title, "1@1:1 2@2:LAT "},
        {"empty line before a record", fix("1") + "  \r\n" + fix("2"), "1@1:1 !2@3:empty line before this record"},
        {"empty line after the title", title + "\r\n" + fix("1"), "!1@3:empty line before this record"},
        // Text after the 26th field is not read (the line was refused).
        {"27 fields", fix("1") + "A\t\t\t\t2" + std::string(22, '\t') + "x\r\n", "1@1:1 2@2:2 "},
    };
    for (const Case& c : cases) EXPECT_EQ(read_all(c.text), c.read) << c.name;
    // Files joined with their title lines.
    EXPECT_EQ(read_all(fix("1") + title + fix("2"), Form::Mgd77t, Titles::Anywhere), "1@1:1 2@3:2 ");
    // MAG88T: 25 columns.
    const std::string m88 = "A\t\t\t1" + std::string(21, '\t');
    EXPECT_EQ(read_all(m88 + "\r\n", Form::Mag88t), "1@1:1 ");
    EXPECT_EQ(read_all(m88 + "\tx\r\n", Form::Mag88t), "1@1:1 ");
}

TEST(Mgd77tFile, TheTopOfTheFileIsToldApart)
{
    TempDir dir;
    Reader in;
    EXPECT_FALSE(in.open(dir.file("none.m77t"), Form::Mgd77t));
    ASSERT_TRUE(in.open(dir.write("e.m77t", ""), Form::Mgd77t));
    EXPECT_TRUE(in.empty_file());
    EXPECT_FALSE(in.tab_separated());
    EXPECT_FALSE(in.next());
    ASSERT_TRUE(in.open(dir.write("n.m77t", "SURVEY_ID LAT LON\r\n"), Form::Mgd77t));
    EXPECT_FALSE(in.empty_file());
    EXPECT_FALSE(in.tab_separated());
    ASSERT_TRUE(in.open(dir.write("h.m77t", h77t_title_line() + "\r\nGMT1\tMGD77T\r\n" + fix("1")), Form::Mgd77t));
    EXPECT_TRUE(in.tab_separated());
    EXPECT_TRUE(in.had_title());
    EXPECT_EQ(in.header(), (std::vector<std::string>{h77t_title_line(), "GMT1\tMGD77T"}));
    ASSERT_TRUE(in.next());
    EXPECT_EQ(in.line(), fix("1").substr(0, fix("1").size() - 2));
    ASSERT_TRUE(in.open(dir.write("t.m77t", fix("1")), Form::Mgd77t));
    EXPECT_FALSE(in.had_title());
    EXPECT_TRUE(in.header().empty());
}

TEST(Mgd77tFile, ManyRecordsAcrossTheReadBuffer)
{
    // Records and their line ends cross the reader's blocks; every one is
    // read and numbered once.
    std::string text = m77t_title_line() + "\n";
    for (int i = 1; i <= 20000; ++i) text += fix(std::to_string(i % 90));
    TempDir dir;
    Reader in;
    ASSERT_TRUE(in.open(dir.write("m.m77t", text), Form::Mgd77t));
    Tm77tRay f;
    int n = 0;
    while (in.next()) {
        ++n;
        in.split(f);
        ASSERT_EQ(f[m77tLAT], std::to_string(n % 90)) << n;
        ASSERT_EQ(in.record_number(), n);
    }
    EXPECT_EQ(n, 20000);
    EXPECT_EQ(in.position(), in.size());
}

// The reader's split (from the TABs it found judging the line) and the
// plain split give every field as a model split at every TAB does, for
// lines of no TAB up to more than the columns, into fewer fields than the
// columns, as many, and more; as written and trimmed. A line is refused
// exactly when text other than blanks follows the last column's TAB.
TEST(Mgd77tFile, SplitFieldsAreTheTextBetweenTabsEveryWay)
{
    auto model = [](const std::string& line, std::size_t count, FieldText text) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        std::vector<std::string> out(count);
        for (std::size_t i = 0; i < count && i < parts.size(); ++i) {
            std::string f = parts[i];
            if (text == FieldText::Trimmed) {
                f.erase(0, f.find_first_not_of(" \t\r"));
                f.erase(f.find_last_not_of(" \t\r") + 1);
            }
            out[i] = f;
        }
        return out;
    };
    for (const Form form : {Form::Mgd77t, Form::Mag88t}) {
        const int columns = mgd77t::column_count(form);
        for (int tabs = 0; tabs <= columns + 3; ++tabs)
            for (const char* tail : {"", " ", " x ", "\t"}) {
                std::string line = "ID";
                for (int i = 1; i <= tabs; ++i)
                    line += "\t" + std::string(i % 3 == 0 ? " " : "") + std::to_string(i) + (i % 4 == 0 ? "  " : "");
                if (tabs > 0 && tabs % 5 == 0) line += "\t";  // an empty field
                line += tail;
                int lineTabs = 0;
                for (char c : line) lineTabs += c == '\t';
                std::size_t at = 0;
                for (int i = 0; i < columns && at != std::string::npos; ++i) at = line.find('\t', at) + 1;
                // Text after the last column's TAB is not read; the reader
                // tells it is there.
                const bool beyond = lineTabs >= columns && line.find_first_not_of(" \t", at) != std::string::npos;
                SCOPED_TRACE(line);
                TempDir dir;
                Reader in;
                ASSERT_TRUE(in.open(dir.write("s.m77t", line + "\r\n"), form));
                ASSERT_TRUE(in.next());
                EXPECT_EQ(in.beyond_last_field(), beyond);
                EXPECT_EQ(in.lines_beyond_last_field(), beyond ? 1 : 0);
                for (const FieldText text : {FieldText::AsWritten, FieldText::Trimmed})
                    for (const std::size_t count : {std::size_t{5}, std::size_t(columns), std::size_t{30}}) {
                        std::vector<std::string> fields(count, "old"), plain(count, "old");
                        in.split(fields, text);
                        split_tab_line(line, plain, text);
                        EXPECT_EQ(fields, model(line, count, text)) << count;
                        EXPECT_EQ(plain, model(line, count, text)) << count;
                    }
            }
    }
}

TEST(Mgd77tFile, ExtraFieldsAreTheTextAfterTheLastColumn)
{
    EXPECT_EQ(mgd77t::extra_fields("a\tb\tc", 2), "c");
    EXPECT_EQ(mgd77t::extra_fields("a\tb\t\t x", 2), "\t x");
    EXPECT_EQ(mgd77t::extra_fields("a\tb\t \t", 2), "");
    EXPECT_EQ(mgd77t::extra_fields("a\tb", 2), "");
    EXPECT_EQ(mgd77t::extra_fields("", 26), "");
}

}  // namespace marvik::test
