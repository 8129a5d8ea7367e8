/*
 * Checks the key=value lines that describe an input layout, and the pieces that apply such a
 * description to a data line. Lines are parsed into options and options are written back to lines;
 * one test closes that circle. A field kind is a position in a catalogue, so options have to be
 * written with the same catalogue they were parsed with. Other tests cover column ranges, the
 * no-value rule and the cutting of lines, and what a damaged description is refused with.
 */
#include "formats/layout/layout_options.h"
#include "formats/mgd77t/m77t_tables.h"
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

// Gives the refusal's text, or "(accepted)", which contains none of the expected fragments, so a
// damaged layout that is let through fails with a readable result.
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
    // The order of the field lines is the order of the input fields, while settings may stand
    // before or after them. The four announced fields are LAT, LON, DEPTH_IN_FURLONGS and
    // CORR_DEPTH_M_POS; converterOnly, though unknown too, takes no field's place. Of the comment
    // text "#x" just the first character is kept.
    const std::vector<std::string> lines = {
        "  charToSkip = #x ",
        "converterOnly=whatever",  // a key of the converter's own
        "noValueStr= -9999",       "numFormatFields=4", "LAT = 1-9",   "LON=10-20",
        "DEPTH_IN_FURLONGS=21-25",  // a kind this program does not know
        "CORR_DEPTH_M_POS=26-31",  "inputFormat=2",     "numToSkip=3", "survid_Ftype=7",
    };
    const LayoutOptions o = parse_layout_options(lines);
    EXPECT_EQ(o.inputFormat, fixedColumnInput);
    EXPECT_EQ(o.skipLines, 3);
    EXPECT_EQ(o.commentChar, "#");
    EXPECT_EQ(o.noValue, "-9999");
    // The id sources are the converter's answers, kept as written.
    EXPECT_EQ(o.survidFieldType, 7);
    // No line gave this value, so it keeps its default.
    EXPECT_EQ(o.lineidFieldType, 0);
    // The unknown kind keeps its place as a skipped field, so the depth is
    // still the fourth field with its own columns.
    EXPECT_EQ(o.fieldKinds, (std::vector<int>{ifLAT, ifLON, ifSKIP_FIELD, ifCORR_DEPTH_M_POS}));
    EXPECT_EQ(o.fieldNames, (std::vector<std::string>{"Latitude Decimal Deg", "Longitude Decimal Deg", "Skip Field",
                                                      "Corrected Depth pos meters"}));
    EXPECT_EQ(o.columns, (std::vector<std::string>{"1-9", "10-20", "21-25", "26-31"}));
    const std::vector<ColumnRange> r = column_ranges(o);
    // Stops the test here if the count is wrong, because r[3] is read next. Columns count from 1
    // with both ends included: 26-31 is 31 - 26 + 1 = 6 wide.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[3].start, 26);
    EXPECT_EQ(r[3].width, 6);
}

TEST(LayoutOptions, FieldKindsAreMatchedExactly)
{
    // Letter case counts: "lat" is no kind of the catalogue.
    const LayoutOptions o = parse_layout_options(std::vector<std::string>{"numFormatFields=2", "lat=", "LAT"});
    // A key without an equals sign is still a field line, and the unmatched one before it holds
    // the first place.
    EXPECT_EQ(o.fieldKinds, (std::vector<int>{ifSKIP_FIELD, ifLAT}));
    // Without field lines the options count as empty, even though the input format is set.
    EXPECT_TRUE(parse_layout_options(std::vector<std::string>{"inputFormat=1"}).empty());
}

TEST(LayoutOptions, DamagedFilesAreRefusedWithAReason)
{
    // The announced count is compared with the field lines found, so a file cut short is noticed.
    // An empty number is refused, not read as 0, and so are negative and fractional ones. The
    // messages are fragments, looked up inside the full text.
    struct Case {
        std::vector<std::string> lines;
        const char* message;
    } cases[] = {
        {{"numFormatFields=3", "LAT=1-9", "LON=10-20"}, "announces 3 fields, but the file holds only 2 field lines"},
        {{"numFormatFields=", "LAT=1-9"}, "numFormatFields must be a whole number, not ''"},
        {{"numFormatFields=-1"}, "numFormatFields must be a whole number"},
        {{"numToSkip=two"}, "numToSkip must be a whole number, not 'two'"},
        {{"inputFormat=1.5"}, "inputFormat must be a whole number"},
    };
    for (const auto& c : cases)
        EXPECT_NE(message_of(c.lines).find(c.message), std::string::npos) << message_of(c.lines);
}

// Two of the messages differ in one capital letter: a start that is zero or no number gives
// "numbers", an end that is missing or lies before the start gives "Numbers". The comparison is
// exact, so it keeps them apart.
TEST(LayoutOptions, ColumnRangesNameTheirFault)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"12", "Missing dash in Field Column Numbers (start-end)"},
        {"0-5", "Error in Field Column numbers (start-end)"},
        {"x-5", "Error in Field Column numbers (start-end)"},
        {"5-3", "Error in Field Column Numbers (start-end)"},
        {"5-", "Error in Field Column Numbers (start-end)"},
    };
    for (const auto& c : cases) {
        LayoutOptions o;
        o.fieldKinds = {ifLAT};
        o.columns = {c.text};
        try {
            column_ranges(o);
            // Reached when the bad range raised nothing; without it such a row would pass
            // unnoticed.
            ADD_FAILURE() << c.text << " accepted";
        } catch (const MyException& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
    LayoutOptions o;
    o.fieldKinds = {ifLAT};
    // Blanks around both numbers are ignored, and a field may be one column wide.
    o.columns = {" 5 - 5 "};
    EXPECT_EQ(column_ranges(o).at(0).width, 1);
}

TEST(LayoutOptions, WrittenFilesReadBackAsTheyWere)
{
    struct Case {
        const char* what;
        // The rows fill this by position: format, the two id sources, lines to skip, comment,
        // no-value text, kinds, names, columns. A new or moved member shifts the values after it.
        // The names are left empty because the writer takes its keys from the kinds.
        LayoutOptions o;
        std::vector<std::string> lines;
    } cases[] = {
        {"fixed columns keep their ranges, a quoted no-value keeps its quotes",
         {fixedColumnInput, 2, 6, 1, "", "\"-999\"", {ifLAT, ifLON, ifMAG_TOT}, {}, {" 1-10", "12-22", "24-32 "}},
         {"inputFormat=2", "survid_Ftype=2", "lineid_Ftype=6", "numToSkip=1", "charToSkip=", "noValueStr=\"-999\"",
          "numFormatFields=3", "LAT=1-10", "LON=12-22", "MAG_TOT=24-32"}},
        {"a delimited layout writes its kinds alone; '=' in the no-value text survives",
         {delimitedInput, 3, 0, 0, "#", "a=b", {ifSKIP_FIELD, ifSURVEY_ID}, {}, {"1-2", "3-4"}},
         {"inputFormat=1", "survid_Ftype=3", "lineid_Ftype=0", "numToSkip=0", "charToSkip=#", "noValueStr=a=b",
          "numFormatFields=2", "SKIP_FIELD=", "SURVEY_ID="}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = layout_options_lines(c.o);
        EXPECT_EQ(lines, c.lines) << c.what;
        // The no-value text a=b survives because a line is split at its first equals sign.
        const LayoutOptions back = parse_layout_options(lines);
        EXPECT_EQ(back.inputFormat, c.o.inputFormat) << c.what;
        EXPECT_EQ(back.survidFieldType, c.o.survidFieldType) << c.what;
        EXPECT_EQ(back.lineidFieldType, c.o.lineidFieldType) << c.what;
        EXPECT_EQ(back.skipLines, c.o.skipLines) << c.what;
        EXPECT_EQ(back.commentChar, c.o.commentChar) << c.what;
        EXPECT_EQ(back.noValue, c.o.noValue) << c.what;
        // Columns are not compared: the writer trims " 1-10" to 1-10 and drops the ranges of a
        // delimited layout, so they need not come back as they were.
        EXPECT_EQ(back.fieldKinds, c.o.fieldKinds) << c.what;
    }
}

TEST(LayoutOptions, OtherCataloguesNameTheirOwnKinds)
{
    // A converter to another format passes its own kinds; a key of the
    // MGD77T catalogue is then unknown and keeps its place as a skip field.
    static constexpr InputFieldKindInfo other[] = {{"SKIP_FIELD", "Skip Field"},
                                                   {"COLAT", "CoLatitude Decimal Deg"},
                                                   {"FIDUCIAL", "Fiducial Id"}};
    const std::vector<std::string> lines = {"inputFormat=1", "numFormatFields=3", "FIDUCIAL=", "MAG_TOT=", "COLAT="};
    // The same catalogue goes into reading and writing. FIDUCIAL is entry 2 and COLAT entry 1,
    // while the unknown MAG_TOT falls back to entry 0, the skip field.
    const LayoutOptions o = parse_layout_options(lines, other);
    EXPECT_EQ(o.fieldKinds, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(o.fieldNames, (std::vector<std::string>{"Fiducial Id", "Skip Field", "CoLatitude Decimal Deg"}));
    EXPECT_EQ(layout_options_lines(o, other).back(), "COLAT=");

    LayoutOptions bad;
    // One past the last of three entries; the writer must refuse it instead of reading beyond the
    // catalogue.
    bad.fieldKinds = {3};
    EXPECT_THROW(layout_options_lines(bad, other), MyException);
}

TEST(LayoutOptions, QuotesMakeANoValueMatchWholeFields)
{
    // After trimming, the text must both begin and end with a quote to mean the whole field. A
    // lone quote is both at once, which leaves an empty text; a quote at the beginning alone stays
    // part of the text.
    struct Case {
        const char* entered;
        const char* text;
        bool whole;
    } cases[] = {
        {"9999", "9999", false}, {" \"9999\" ", "9999", true}, {"\"", "", true},
        {"\"\"", "", true},      {"\"-99", "\"-99", false},    {"", "", false},
    };
    for (const Case& c : cases) {
        const NoValueRule r = no_value_rule(c.entered);
        EXPECT_EQ(r.text, c.text) << c.entered;
        EXPECT_EQ(r.wholeField, c.whole) << c.entered;
    }
}

TEST(LayoutOptions, LinesSplitByColumnsOrDelimiter)
{
    // Sized beforehand, with one entry for each field expected; the same vector is refilled by
    // each cut below.
    std::vector<std::string> f(3);
    // Pairs of start and width, not start and end: {4, 4} takes "defg". The third range begins
    // beyond the seven characters and gives an empty field.
    const ColumnRange ranges[] = {{1, 3}, {4, 4}, {20, 2}};
    split_fixed("abcdefg", ranges, f);
    EXPECT_EQ(f, (std::vector<std::string>{"abc", "defg", ""}));

    // The order of preference is tab, then comma, then blank, whichever stands first in the line.
    EXPECT_EQ(sniff_delimiter("1\t2,3 4"), Delimiter::Tab);
    EXPECT_EQ(sniff_delimiter("1,2 3"), Delimiter::Comma);
    EXPECT_EQ(sniff_delimiter("1 2"), Delimiter::Blank);
    split_at("  45.5   -70.25  12 ", Delimiter::Blank, f);
    EXPECT_EQ(trim_all(f), (std::vector<std::string>{"45.5", "-70.25", "12"}));
    // Two commas in a row enclose an empty field, whereas a run of blanks above separates just
    // once.
    split_at("45.5,,12", Delimiter::Comma, f);
    EXPECT_EQ(f, (std::vector<std::string>{"45.5", "", "12"}));
}

}  // namespace marvik::layout
