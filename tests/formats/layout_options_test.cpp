/*
 * Feeds lists of key=value lines to the layout parser and checks the settings and field lists that
 * come back, or the text of the exception. The parsed options then go to column_ranges, which
 * turns texts such as "10-20" into start and width pairs. Those pairs drive split_fixed, while
 * lines without fixed columns go through sniff_delimiter and split_at. The tests share no state
 * and need no files, since lines are passed in directly.
 */
#include "formats/layout_options.h"
#include "foundation/m77t_tables.h"
#include "foundation/records.h"
#include "foundation/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::layout {

namespace {
// Blank-delimited fields keep the rest of a run of blanks; the parser trims.
std::vector<std::string> trim_all(const std::vector<std::string>& f)
{
    std::vector<std::string> out;
    for (const auto& s : f) out.push_back(trim(s));
    return out;
}

// Returns the refusal text, or "(accepted)" when nothing was thrown, so that a damaged list which
// gets through fails the search for its message and shows up plainly in the output.
std::string message_of(const std::vector<std::string>& lines)
{
    try {
        parse_layout_options(lines);
    } catch (const MyException& e) {
        return e.what();
    }
    return "(accepted)";
}
}  // namespace

TEST(LayoutOptions, SettingsInAnyOrderAndFieldsInInputOrder)
{
    const std::vector<std::string> lines = {
        "  charToSkip = #x ",
        "converterOnly=whatever",  // a key of the converter's own
        "noValueStr= -9999",
        "numFormatFields=4",
        "LAT = 1-9",
        "LON=10-20",
        "DEPTH_IN_FURLONGS=21-25",  // a kind this program does not know
        "CORR_DEPTH_M_POS=26-31",
        "inputFormat=2",
        "numToSkip=3",
        "survid_Ftype=7",
    };
    const LayoutOptions o = parse_layout_options(lines);
    EXPECT_EQ(o.inputFormat, fixedColumnInput);
    EXPECT_EQ(o.skipLines, 3);
    EXPECT_EQ(o.commentChar, "#");
    EXPECT_EQ(o.noValue, "-9999");
    // The id field types are fixed by the reader, whatever the file says.
    EXPECT_EQ(o.survidFieldType, 2);
    EXPECT_EQ(o.lineidFieldType, 3);
    // The unknown kind keeps its place as a skipped field, so the depth is
    // still the fourth field with its own columns.
    EXPECT_EQ(o.fieldKinds, (std::vector<int>{ifLAT, ifLON, ifSKIP_FIELD, ifCORR_DEPTH_M_POS}));
    EXPECT_EQ(o.fieldNames, (std::vector<std::string>{"Latitude Decimal Deg", "Longitude Decimal Deg", "Skip Field",
                                                      "Corrected Depth pos meters"}));
    EXPECT_EQ(o.columns, (std::vector<std::string>{"1-9", "10-20", "21-25", "26-31"}));
    const std::vector<ColumnRange> r = column_ranges(o);
    // Stops the test here if the count is wrong, because r[3] below would otherwise read past the
    // end.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[3].start, 26);
    // Both end columns count: 31 - 26 + 1 = 6.
    EXPECT_EQ(r[3].width, 6);
}

TEST(LayoutOptions, FieldKindsAreMatchedExactly)
{
    // Letter case counts: "lat" is no kind of the catalogue.
    const LayoutOptions o = parse_layout_options(std::vector<std::string>{"numFormatFields=2", "lat=", "LAT"});
    // Both spellings of a field line count towards the announced two: "lat=" with an empty column
    // text and a bare "LAT" with no equals sign.
    EXPECT_EQ(o.fieldKinds, (std::vector<int>{ifSKIP_FIELD, ifLAT}));
    EXPECT_TRUE(parse_layout_options(std::vector<std::string>{"inputFormat=1"}).empty());
}

TEST(LayoutOptions, DamagedFilesAreRefusedWithAReason)
{
    struct Case { std::vector<std::string> lines; const char* message; } cases[] = {
        {{"numFormatFields=3", "LAT=1-9", "LON=10-20"}, "announces 3 fields, but the file holds only 2 field lines"},
        {{"numFormatFields=", "LAT=1-9"}, "numFormatFields must be a whole number, not ''"},
        {{"numFormatFields=-1"}, "numFormatFields must be a whole number"},
        {{"numToSkip=two"}, "numToSkip must be a whole number, not 'two'"},
        {{"inputFormat=1.5"}, "inputFormat must be a whole number"},
    };
    for (const auto& c : cases) EXPECT_NE(message_of(c.lines).find(c.message), std::string::npos) << message_of(c.lines);
}

TEST(LayoutOptions, ColumnRangesNameTheirFault)
{
    struct Case { const char* text; const char* message; } cases[] = {
        {"12", "Missing dash in Field Column Numbers (start-end)"},
        {"0-5", "Error in Field Column numbers (start-end)"},
        {"x-5", "Error in Field Column numbers (start-end)"},
        {"5-3", "Error in Field Column Numbers (start-end)"},
        {"5-", "Error in Field Column Numbers (start-end)"},
    };
    for (const auto& c : cases) {
        // A fresh object for each text, with one kind and one column text, keeps the two lists the
        // same length.
        LayoutOptions o;
        o.fieldKinds = {ifLAT};
        o.columns = {c.text};
        try {
            column_ranges(o);
            ADD_FAILURE() << c.text << " accepted";
        } catch (const MyException& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
    LayoutOptions o;
    o.fieldKinds = {ifLAT};
    o.columns = {" 5 - 5 "};
    // Blanks around the numbers are ignored, and equal ends give one column: 5 - 5 + 1 = 1.
    EXPECT_EQ(column_ranges(o).at(0).width, 1);
}

TEST(LayoutOptions, LinesSplitByColumnsOrDelimiter)
{
    std::vector<std::string> f(3);
    // Each pair is a 1-based start and a width. The line has seven characters, so {4, 4} takes
    // "defg" up to its end and {20, 2} lies wholly beyond it and gives an empty field.
    const ColumnRange ranges[] = {{1, 3}, {4, 4}, {20, 2}};
    split_fixed("abcdefg", ranges, f);
    EXPECT_EQ(f, (std::vector<std::string>{"abc", "defg", ""}));

    // A tab wins over a comma and a comma over a blank, wherever they stand in the line.
    EXPECT_EQ(sniff_delimiter("1\t2,3 4"), Delimiter::Tab);
    EXPECT_EQ(sniff_delimiter("1,2 3"), Delimiter::Comma);
    EXPECT_EQ(sniff_delimiter("1 2"), Delimiter::Blank);
    // A run of blanks separates only once and leading blanks make no empty field. With commas,
    // below, two in a row do enclose an empty field, so later fields keep their places.
    split_at("  45.5   -70.25  12 ", Delimiter::Blank, f);
    EXPECT_EQ(trim_all(f), (std::vector<std::string>{"45.5", "-70.25", "12"}));
    split_at("45.5,,12", Delimiter::Comma, f);
    EXPECT_EQ(f, (std::vector<std::string>{"45.5", "", "12"}));
}

}  // namespace marvik::layout
