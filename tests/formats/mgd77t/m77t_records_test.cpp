#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/strings.h"
#include "m77t_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace marvik {

TEST(TrackTables, TitleLinesAreTheFileFormats)
{
    // Title lines are what other programs and the archive recognise; a name
    // out of place shifts every column after it.
    EXPECT_EQ(m77t_title_line(),
              "SURVEY_ID\tTIMEZONE\tDATE\tTIME\tLAT\tLON\tPOS_TYPE\tNAV_QUALCO\tBAT_TTIME\tCORR_DEPTH\t"
              "BAT_CPCO\tBAT_TYPCO\tBAT_QUALCO\tMAG_TOT\tMAG_TOT2\tMAG_RES\tMAG_RESSEN\tMAG_DICORR\t"
              "MAG_SDEPTH\tMAG_QUALCO\tGRA_OBS\tEOTVOS\tFREEAIR\tGRA_QUALCO\tLINEID\tPOINTID");
    EXPECT_EQ(m88t_title_line(),
              "SURVEY_ID\tDATE\tTIME\tLAT\tLON\tALT_BAROM\tALT_GPS\tALT_RADAR\tPOS_TYPE\tLINEID\t"
              "FIDUCIAL\tTRK_DIR\tNAV_QUALCO\tMAG_TOTOBS\tMAG_TOTCOR\tMAG_RES\tMAG_DECLIN\tMAG_HORIZ\t"
              "MAG_X_NRTH\tMAG_Y_EAST\tMAG_Z_VERT\tMAG_INCLIN\tMAG_DICORR\tIGRF_CORR\tMAG_QUALCO");
    EXPECT_EQ(h77t_title_line().rfind("SURVEY_ID\tFORMAT_77\tCENTER_ID\tPARAMS_CO\t", 0), 0u);
    EXPECT_TRUE(h88t_title_line().ends_with("\tSENSITIV\tREF_FIELD\tADD_DOC"));
}

TEST(TrackTables, EnumsMatchTheirNameTables)
{
    // Code indexes columns by these enums; each must name its own column.
    EXPECT_EQ(Mgd77tColumnNames[m77tPOINTID], "POINTID");
    EXPECT_EQ(Mgd77tColumnNames[m77tMAG_DICORR], "MAG_DICORR");
    EXPECT_EQ(Mag88tColumnNames[m88tFIDUCIAL], "FIDUCIAL");
    EXPECT_EQ(Mag88tColumnNames[m88tIGRF_CORR], "IGRF_CORR");
    EXPECT_EQ(Mgd77HeaderFieldNames[h77G_ST_ARR_G], "G_ST_ARR_G");
    EXPECT_EQ(Mgd77HeaderFieldNames[h77ADD_DOC], "ADD_DOC");
    EXPECT_EQ(Mag88HeaderFieldNames[h88REF_FIELD], "REF_FIELD");
    EXPECT_EQ(Mgd77InventoryFieldNames[h77tsDATE_ADDED], "DATE_ADDED");
    EXPECT_EQ(Mgd77InventoryFieldNames[81], "MILES_GRAV ");
    EXPECT_EQ(Mgd77InventoryFieldLabels[57], "Additonal Documentation");
    EXPECT_EQ(Mgd77InventoryFieldLabels[95], "PREVIOUS_STATE");
    EXPECT_EQ(Mag88InventoryFieldNames[h88tsDATE_ADDED], "DATE_ADDED");
    EXPECT_EQ(Mag88InventoryFieldNames[42], "PREVIOUS_STATE");
    EXPECT_EQ(InputFieldCatalogue[ifLON_dDDMMSSsssH].key, "LON_dDDMMSSsssH");
    EXPECT_EQ(InputFieldCatalogue[ifPOINTID].label, "Point Id");
    EXPECT_EQ(input_field_kind_of_key("NAVFIX_SECSTO"), ifNAVFIX_SECSTO);
    EXPECT_EQ(input_field_kind_of_key("navfix_secsto"), -1);
    EXPECT_EQ(Mgd77HeaderFieldWidths[h77ADD_DOC], 256);
    EXPECT_EQ(Mgd77HeaderFieldWidths[h77MAG_DRATE], 8);
    EXPECT_EQ(Mag88HeaderFieldWidths[h88PARAMS_CO], 10);
}

TEST(TrackTables, NamesAreUniqueWithinEachTable)
{
    auto unique = [](auto const& names) {
        return std::set<std::string_view>(names.begin(), names.end()).size() == names.size();
    };
    EXPECT_TRUE(unique(Mgd77tColumnNames));
    EXPECT_TRUE(unique(Mag88tColumnNames));
    EXPECT_TRUE(unique(Mgd77InventoryFieldNames));
    EXPECT_TRUE(unique(Mag88InventoryFieldNames));
    std::set<std::string_view> keys;
    for (const auto& k : InputFieldCatalogue) keys.insert(k.key);
    EXPECT_EQ(keys.size(), InputFieldCatalogue.size());
}

// Other tools read the missing columns of a trimmed line as zeros: every
// data line carries all its columns, the empty ones too, and no TAB after
// the last; trimmed lines are still read.
TEST(TrackLines, RecordsCarryEveryColumnAndTrimmedLinesStillReadBack)
{
    const Tm77tRay rec = test::m77t_fix();
    std::string line = join_m77t_line(rec);
    EXPECT_EQ(line, "AB12\t\t20010203\t1230\t45.5\t-12" + std::string(20, '\t'));  // 26 columns: 25 TABs

    Tm77tRay back;
    back.fill("stale");
    split_m77t_line(line, back);
    EXPECT_EQ(back, rec);  // 26 fields, 21 of them empty again
    back.fill("stale");
    split_m77t_line("AB12\t\t20010203\t1230\t45.5\t-12", back);
    EXPECT_EQ(back, rec);  // a trimmed line of an older file

    Tm88tRay air = test::m88t_rec({{m88tSURVEY_ID, "A1"}, {m88tMAG_QUALCO, "2"}});
    EXPECT_EQ(join_m88t_line(air), "A1" + std::string(24, '\t') + "2");
    air[m88tMAG_QUALCO].clear();
    EXPECT_EQ(join_m88t_line(air), "A1" + std::string(24, '\t'));

    // A line carried over as it stands is brought to its columns.
    struct Case {
        std::string in;
        int columns;
        std::string out;
    };
    const Case cases[] = {
        {"A\t1", 26, "A\t1" + std::string(24, '\t')},
        {"A\t1", 25, "A\t1" + std::string(23, '\t')},
        {"A\t 1 \t", 26, "A\t 1 \t" + std::string(23, '\t')},              // text kept as it stands
        {("A" + std::string(27, '\t')), 26, "A" + std::string(25, '\t')},  // TABs past the last column
        {("A" + std::string(25, '\t') + "x"), 26, "A" + std::string(25, '\t') + "x"},
        {("A" + std::string(25, '\t') + "\tx"), 26, "A" + std::string(26, '\t') + "x"},  // text past: kept
    };
    for (const Case& c : cases) EXPECT_EQ(pad_record_line(c.in, c.columns), c.out) << c.in;
}

TEST(TrackLines, SplitReadsExactlyTheRecordsColumns)
{
    // Text after the 25th TAB of a MAG88T line is not a 26th column.
    std::string line;
    for (int i = 0; i < 30; ++i) line += "f" + std::to_string(i) + "\t";
    Tm88tRay rec;
    split_m88t_line(line, rec);
    EXPECT_EQ(rec[0], "f0");
    EXPECT_EQ(rec[24], "f24");
    // Fields are kept as they stand; readers trim when they interpret them.
    split_m88t_line(" a \t b", rec);
    EXPECT_EQ(rec[0], " a ");
    EXPECT_EQ(rec[1], " b");
    EXPECT_EQ(rec[2], "");
}

TEST(TrackLines, SplitTakesTheFieldsTheGeneralSplitterTakes)
{
    // The record splitter is the suite's general splitter made fast for
    // data lines: the same fields, as written and trimmed, for every shape.
    const std::vector<std::string> lines = {"",
                                            "\t",
                                            "a",
                                            " a \t b ",
                                            "a\t\t\tb",
                                            std::string(30, '\t'),
                                            "x" + std::string(25, '\t') + "y\tz",
                                            "\r a\x01\t\x7f\t c \r",
                                            join_m77t_line(test::m77t_fix()),
                                            "a\t" + std::string(3, ' ') + "\t"};
    for (const std::string& line : lines) {
        for (const FieldText text : {FieldText::AsWritten, FieldText::Trimmed}) {
            for (std::size_t n : {1u, 2u, 25u, 26u}) {
                std::vector<std::string> fast(n, "stale"), model(n, "stale");
                split_tab_line(line, fast, text);
                split_delimited(line, model, "\t", text == FieldText::Trimmed);
                EXPECT_EQ(fast, model) << n << " fields of '" << line << "'";
            }
        }
    }
}

TEST(TrackLines, TitleLineIsRecognisedByItsFirstField)
{
    struct Case {
        const char* line;
        bool title;
    };
    const Case cases[] = {
        {"SURVEY_ID\tTIMEZONE", true},
        {"survey_id\tDATE", true},
        {"  SURVEY_ID \tDATE", true},
        {"SURVEY_ID", true},
        {"SURVEY_IDX\tDATE", false},
        {"AB12\tSURVEY_ID", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_title_line(c.line), c.title) << c.line;
}

// A file as GMT writes it: the header's title line and record at the top,
// then the data's title line. Neither header line is a record; a title line
// alone is no header.
TEST(TrackLines, HeaderAtTheTopIsNoRecord)
{
    const std::string headerTitle = h77t_title_line();
    const std::vector<std::pair<std::string, bool>> lines{
        {headerTitle, true},
        {"GMTST2\tMGD77T\t\t\t20200201", true},
        {m77t_title_line(), true},
        {"GMTST2\t0\t20200115\t1230\t41.5\t-69.25", false},
        {" survey_id \t format_88\tPARAMS_CO", true},
        {"AIR1\tMAG88T", true},
        {"AIR1\t20200115\t1230\t41.5\t-69.25", false},
        {m88t_title_line(), true},
        {"AIR1\t20200115\t1231\t41.5\t-69.25", false},
    };
    DataLineKinds kinds;
    for (const auto& [line, noRecord] : lines) EXPECT_EQ(kinds.no_record(line), noRecord) << line;

    EXPECT_TRUE(is_header_title_line(headerTitle));
    EXPECT_TRUE(is_header_title_line(h88t_title_line()));
    EXPECT_FALSE(is_header_title_line(m77t_title_line()));
    EXPECT_FALSE(is_header_title_line("GMTST2\tFORMAT_77"));

    // A MAG88T title has DATE second; an MGD77T one has TIMEZONE there.
    EXPECT_TRUE(is_m88t_title_line(m88t_title_line()));
    EXPECT_TRUE(is_m88t_title_line(" survey_id \t Date "));
    EXPECT_FALSE(is_m88t_title_line(m77t_title_line()));
    EXPECT_FALSE(is_m88t_title_line("AIR1\tDATE"));
    EXPECT_FALSE(is_m88t_title_line("SURVEY_ID"));
}

TEST(TrackLines, NonNumbersRaiseAConversionErrorNamingTheText)
{
    try {
        number_of("12,5");
        FAIL();
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "'12,5' is not a valid floating point value");
    }
    EXPECT_THROW(integer_of("7.5"), MyException);
    EXPECT_EQ(integer_of("+07"), 7);
}

}  // namespace marvik
