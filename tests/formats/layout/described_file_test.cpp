/*
 * Checks how one line of a described data file becomes fields: which texts count as no value, how
 * a line is cut by delimiter or by columns, and which lines are data at all. The matching and
 * cutting rules work on text in memory, while the line reader gets real files in a temporary
 * directory. One set of options, with two header lines to skip and # for comments, serves all of
 * the reader's cases and the delimiter checks after them.
 */
#include "formats/layout/described_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::layout {
namespace {

// The no-value verdicts of each way of matching on the same fields.
TEST(DescribedFile, NoValueVerdictsOnTheSameFields)
{
    // Entering 9999 blanks 99990 both ways, but +99990 just when the match may stand anywhere.
    // Quotes around the entered text ask for a whole-field match and are not part of the text
    // sought, so a field that itself reads "9999" in quotes is not blanked. An empty rule blanks
    // nothing, not even an empty field.
    struct Case {
        const char* entered;
        const char* field;
        bool prefix, anywhere;
    } cases[] = {
        {"9999", "9999", true, true},
        {"9999", "99990", true, true},
        {"9999", "+99990", false, true},
        {"\"9999\"", "9999", true, true},
        {"\"9999\"", "99990", false, false},
        {"\"9999\"", "\"9999\"", false, false},
        {"", "", false, false},
        {"\"", "", false, false},
        {" NA ", "NA", true, true},
    };
    for (const Case& c : cases) {
        const NoValueRule r = no_value_rule(c.entered);
        EXPECT_EQ(r.blanks(c.field, PartialNoValue::Prefix), c.prefix) << c.entered << " / " << c.field;
        EXPECT_EQ(r.blanks(c.field, PartialNoValue::Anywhere), c.anywhere) << c.entered << " / " << c.field;
    }
}

TEST(DescribedFile, FieldsOfADelimitedLineAreTrimmedAndFixedColumnsKeptAsTheyStand)
{
    DescribedLayout d;
    d.options.inputFormat = delimitedInput;
    d.options.fieldKinds = {0, 0, 0, 0};
    d.delimiter = Delimiter::Comma;
    std::vector<std::string> f;
    split_fields(" a ,\tb, ,", d, f);
    EXPECT_EQ(f, (std::vector<std::string>{"a", "b", "", ""}));
    // Two of the four described fields are present; the result still has four entries, the absent
    // ones empty.
    split_fields("a,b", d, f);
    EXPECT_EQ(f, (std::vector<std::string>{"a", "b", "", ""}));

    DescribedLayout x;
    x.options.inputFormat = fixedColumnInput;
    x.options.fieldKinds = {0, 0};
    x.options.columns = {"1-3", "4-8"};
    // The columns are set before settle() and the line is cut after it. Columns 4-8 of the eight
    // characters are " 3456", leading blank included.
    x.settle();
    split_fields(" 12 3456", x, f);
    EXPECT_EQ(f, (std::vector<std::string>{" 12", " 3456"}));
}

TEST(DescribedFile, HeaderCommentAndEmptyLines)
{
    test::TempDir dir;
    LayoutOptions o;
    o.inputFormat = delimitedInput;
    o.skipLines = 2;
    o.commentChar = "#";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;  // the data lines given
        std::vector<std::uint64_t> lineNumbers;
        bool refused;  // the next data line after those is refused
        std::int32_t refusedRecord;
    } cases[] = {
        {"header, comments", "h1\r\nh2\r\n#c\r\na\r\n#c\r\nb\r\n", {"a", "b"}, {4, 6}, false, 0},
        {"empty lines at the end", "h1\r\nh2\r\na\r\n\r\n  \r\n", {"a"}, {3}, false, 0},
        {"empty header lines", "\r\n\r\na\r\n", {"a"}, {3}, false, 0},
        {"empty line between records", "h1\r\nh2\r\na\r\n\r\nb\r\n", {"a"}, {3}, true, 2},
        {"comment after an empty line", "h1\r\nh2\r\na\r\n\t\r\n#c\r\nb\r\n", {"a"}, {3}, true, 2},
        {"file shorter than its header", "h1\r\n", {}, {}, false, 0},
    };
    for (const Case& c : cases) {
        // The reader lives inside the loop body, so it is gone before the next case writes d.txt
        // again.
        LineReader in;
        ASSERT_TRUE(in.open(dir.write("d.txt", c.text)));
        DescribedLines lines(in, o);
        std::vector<std::string> got;
        std::vector<std::uint64_t> numbers;
        std::string line;
        bool refused = false;
        // An empty line is harmless until another record follows it, so the refusal comes after
        // the records before it were handed out. They stay in got and are compared below.
        try {
            while (lines.next(line)) {
                got.push_back(line);
                numbers.push_back(lines.line_number());
            }
        } catch (const formats::LineRefused& e) {
            refused = true;
            EXPECT_STREQ(e.what(), "empty line before this record") << c.name;
            EXPECT_EQ(lines.record_number(), c.refusedRecord) << c.name;
        }
        EXPECT_EQ(got, c.lines) << c.name;
        EXPECT_EQ(numbers, c.lineNumbers) << c.name;
        // The checks in the handler run just when something was thrown; this one catches a row
        // that should have been refused and was not.
        EXPECT_EQ(refused, c.refused) << c.name;
    }
    EXPECT_EQ(first_data_line(dir.write("e.txt", "h1\r\nh2\r\n#c\r\n1\t2,3\r\n"), o), "1\t2,3");
    // Reads the e.txt written by the line above, so the order matters. The tab wins over the comma
    // in the same line; a line with neither, as in f.txt, gives back the delimiter passed in.
    EXPECT_EQ(file_delimiter(dir.file("e.txt"), o, Delimiter::Blank), Delimiter::Tab);
    EXPECT_EQ(file_delimiter(dir.write("f.txt", "h1\r\nh2\r\n12\r\n"), o, Delimiter::Comma), Delimiter::Comma);
}

}  // namespace
}  // namespace marvik::layout
