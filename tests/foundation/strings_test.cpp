/*
 * Compares the suite's text helpers with literal results: splitting and joining delimited fields,
 * tidying numbers held as text, filling fixed-width character arrays and parsing floats. Ordinary
 * inputs stand beside edge cases such as empty fields, runs of blanks, positions out of range and
 * text too long for its field. Refused input is expected as an exception, and its exact message is
 * compared, so rewording one breaks a test.
 */
#include "foundation/records.h"
#include "foundation/strings.h"
#include "support/raised.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace marvik {

TEST(Strings, SplitDelimitedKeepsEmptyFieldsAndFoldsBlankRuns)
{
    std::array<std::string, 4> f;
    split_delimited("a,,b", f, ",", false);
    EXPECT_EQ(f, (std::array<std::string, 4>{"a", "", "b", ""}));

    // Filled beforehand so that an element the call fails to write would show up as "stale".
    std::array<std::string, 2> g{"stale", "stale"};
    split_delimited("  a   b ", g, " ", false);
    // Leading blanks make no empty field. Of the three blanks after a, two stay in the field and
    // one is the delimiter, unless trimming is asked for.
    EXPECT_EQ(g[0], "a  ");
    EXPECT_EQ(g[1], "b");
    split_delimited("  a   b ", g, " ", true);
    EXPECT_EQ(g[0], "a");
    EXPECT_EQ(g[1], "b");

    // Text past the last element is not read; the last element stops at its
    // own delimiter.
    std::array<std::string, 2> h;
    split_delimited("1\t2\t3", h, "\t", false);
    EXPECT_EQ(h[1], "2");
}

TEST(Strings, JoinAndFieldPicking)
{
    std::vector<std::string> f{"a", "", ""};
    EXPECT_EQ(join_delimited(f, "\t", true, false), "a");
    // Here each of the three elements is followed by a tab, the last one included; with true the
    // empty tail and its tabs disappear.
    EXPECT_EQ(join_delimited(f, "\t", false, false), "a\t\t\t");
    std::vector<std::string> g{" x ", "y"};
    // Only the first character of ",;" ends up between the fields.
    EXPECT_EQ(join_delimited(g, ",;", true, true), "x,y");

    EXPECT_EQ(get_nth_tab_field("a\tb", 3, false), "");
    EXPECT_EQ(get_nth_tab_field("a\t b \tc", 2, true), "b");
    // Position 0 gives the first field, just as 1 would, while a position past the end gives empty
    // text.
    EXPECT_EQ(get_nth_tab_field("a\tb", 0, false), "a");

    // The third argument picks the delimiter: 5 splits at =, 1 at blanks with a run counted once,
    // 3 at commas with empty fields kept.
    EXPECT_EQ(get_nth_val_delim("x=5", 2, 5, false), "5");
    EXPECT_EQ(get_nth_val_delim("a   b  c", 3, 1, false), "c");
    EXPECT_EQ(get_nth_val_delim(",a", 1, 3, false), "");
    EXPECT_EQ(get_nth_val_delim("a,b", 4, 3, false), "");
    try {
        get_nth_val_delim("a", 1, 4, false);
        FAIL() << "kind 4 must be refused";
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "ERROR in function get_nth_val_delim.\r\nIllegal delimiter!");
    }
}

TEST(Strings, TidyNumberText)
{
    // With drop a whole number loses its point, so "12.000" gives "12"; without it one zero stays,
    // "12.0".
    struct Case {
        const char* in;
        bool trim, drop;
        const char* want;
    } cases[] = {
        {" 45.500000", true, true, "45.5"},
        {"12.000000", true, true, "12"},
        {"12.000", true, false, "12.0"},
        {"12.", true, false, "12.0"},
        {"-0.250", true, false, "-0.25"},
        {"+007", true, false, "7"},
        {"000", true, false, "0"},
        {"-07", true, false, "-07"},
        {"", true, false, ""},
        {" 5 ", false, false, " 5 "},
        // An exponent's zeros are digits, not padding.
        {"1.00000000000000E+020", true, true, "1.00000000000000E+020"},
        {"2.5E-010", true, false, "2.5E-010"},
        {"12.", true, true, "12"},
        {"  -3.", true, false, "-3.0"},
        {"100.0100", true, true, "100.01"},
        {"0.000", true, true, "0"},
        {"-0.0", true, false, "-0.0"},
        {"+", true, false, ""},
        {"+0012", true, true, "12"},
        {"0-5.0", true, true, "0-5"},  // a zero-filled negative, as it was made
        {"\t 7.50 \r", true, true, "7.5"},
        {" 7.50 ", false, true, " 7.50 "},
        {"7.50", false, true, "7.5"},
        {"   ", true, true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(tidy_number_str(c.in, c.trim, c.drop), c.want) << c.in;
}

TEST(Strings, FixedFieldsAndSmallHelpers)
{
    std::array<char, 5> field{};
    str2charray("ab", field, false);
    // The length is passed because the field is padded with blanks to its end and has no
    // terminator.
    EXPECT_EQ(std::string(field.data(), 5), "ab   ");
    EXPECT_EQ(chararray_to_str(field), "ab");
    // True allows cutting to the field's width; with false the same text raises.
    str2charray("abcdefg", field, true);
    EXPECT_EQ(std::string(field.data(), 5), "abcde");
    {
        // Raised for the caller to show once; no box of its own.
        test::RecordingPrompts prompts;
        EXPECT_EQ(test::raised_message([&] { str2charray("abcdefg", field, false); }),
                  "str2charray Error, String Too Large:abcdefg");
        EXPECT_TRUE(prompts.messages.empty()) << prompts.last_text();
    }
    const char raw[] = {'x', ' ', '\t', '\0'};
    EXPECT_EQ(chararray_to_str(raw), "x");

    std::string s = " 999 ";
    // The check trims its argument in place, so asking also changes s. Empty text passes as well.
    EXPECT_TRUE(is_all_char(s, '9'));
    EXPECT_EQ(s, "999");
    std::string e;
    EXPECT_TRUE(is_all_char(e, '9'));
    EXPECT_EQ(remove_tilde("~a~b"), "a~b");
    EXPECT_EQ(strip_trailing_char("ab\t\t", '\t'), "ab");
    std::string r = "a.b.c";
    EXPECT_TRUE(replace_char(r, '.', ','));
    EXPECT_EQ(r, "a,b,c");
    EXPECT_TRUE(same_text("SURVEY_ID", "survey_id"));
    // Only ASCII letters change; the byte 0xE9 passes through as it is.
    EXPECT_EQ(upper_ascii("ab\xe9"), "AB\xe9");
}

TEST(Strings, ParseSinglesStoresUntilTheFirstBadField)
{
    std::array<float, 3> v{0, 0, 0};
    parse_str_of_singles(" 1.5, -2 ,3e1", v, ",");
    EXPECT_EQ(v, (std::array<float, 3>{1.5f, -2.0f, 30.0f}));
    // The nines mark what the call leaves alone: 4 is stored before x raises, and the 6 is never
    // reached.
    std::array<float, 3> w{9, 9, 9};
    try {
        parse_str_of_singles("4,x,6", w, ",");
        FAIL();
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "parse_str_of_singles Error, Non-numeric Found");
    }
    EXPECT_EQ(w[0], 4.0f);
    EXPECT_EQ(w[2], 9.0f);
}

}  // namespace marvik
