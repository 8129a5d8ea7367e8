/*
 * Checks the tables and choices that settle which metadata fields and parameters are used, and the
 * carto codes that decide whether a depth is dropped. Most tests fill a FormelleState by hand,
 * call one function and compare the names, codes or flags it gives. User choices come from a
 * ScriptedUi, and error boxes are caught by a RecordingPrompts object that has to exist before the
 * call. The carto-code table is read from disk by read_carto_codes and consulted by
 * carto_code_drops_depth, which are tested apart.
 */
#include "programs/formelle/formelle_fixture.h"

#include "programs/formelle/engine/formelle_tables.h"

#include "foundation/textio.h"

namespace marvik::formelle::test {
namespace {

TEST(FormelleTables, MetadataFieldsFollowTheSelectedItems)
{
    struct Case {
        TdataFormat format;
        std::vector<int> selectedItems;  // list indexes; 0 is the survey id
        std::vector<int> codes;
        std::vector<std::string> names;
        std::vector<int> widths;
    };
    // A field's code is its list index plus one: item 27 gives code 28, LAT_TOP. The survey id
    // leads the result even when it is not selected, as in the first and last rows. Codes, names
    // and widths run in parallel.
    const Case cases[] = {
        {dfM77T, {}, {1}, {"SURVEY_ID"}, {24}},
        {dfA77, {0, 2, 27, 54}, {1, 3, 28, 55}, {"SURVEY_ID", "CENTER_ID", "LAT_TOP", "G_ST_ARR"}, {24, 8, 7, 48}},
        {dfM88T, {2, 28}, {1, 3, 29}, {"SURVEY_ID", "PARAMS_CO", "REF_FIELD"}, {24, 10, 48}},
    };
    for (const Case& c : cases) {
        // The selection has one flag per list item, 29 for MAG88T and 55 for the MGD77 kinds, so
        // the highest indexes used here, 28 and 54, are the last items.
        std::vector<bool> selected(c.format == dfM88T ? 29 : 55, false);
        for (int i : c.selectedItems) selected[static_cast<std::size_t>(i)] = true;
        const MetaFields m = meta_fields_from_selection(c.format, selected);
        EXPECT_EQ(m.codes, c.codes);
        EXPECT_EQ(m.names, c.names);
        EXPECT_EQ(m.widths, c.widths);
    }
}

TEST(FormelleTables, MetadataListIsRebuiltOnlyWhenTheHeaderKindChanges)
{
    FormelleState s;
    s.inputDataFormat = dfM77T;
    fill_meta_list(s);
    ASSERT_EQ(s.metaListItems.size(), 55u);
    EXPECT_EQ(s.metaListCaption, "Choose MGD77-type Metadata Attributes");
    EXPECT_EQ(s.metaListItems[0], alwaysChosenItem);
    EXPECT_EQ(s.metaListItems[1], "MGD77 Format Acronym");
    EXPECT_EQ(s.metaListItems[54], "Grav Arrive Base Station");
    // A mark to follow through the next two calls: it survives a refill for the same header kind
    // and is gone once the list is rebuilt.
    s.metaListSelected[7] = true;

    s.inputDataFormat = dfA93;  // the same header kind: the choice stays
    fill_meta_list(s);
    EXPECT_TRUE(s.metaListSelected[7]);

    s.inputDataFormat = dfM88T;
    fill_meta_list(s);
    ASSERT_EQ(s.metaListItems.size(), 29u);
    EXPECT_EQ(s.metaListCaption, "Choose MAG88T Metadata Attributes");
    EXPECT_EQ(s.metaListItems[28], "Mag Reference Field");
    // The choice must not carry over, since index 7 is another attribute in the MAG88T list.
    EXPECT_FALSE(s.metaListSelected[7]);
}

TEST(FormelleTables, ParameterNamesByInputKind)
{
    struct Case {
        TdataFormat format;
        std::vector<int> chosen;
        TdataUnits units;
        bool positive;
        std::vector<std::string> names;
        double scale;
    };
    // Names follow the order chosen. dfA93 gets its one depth name with nothing chosen. For the XY
    // formats a depth name ends in its units, while gravity has none. Depths given as positive set
    // the scale to -1, so dfXYA in feet gives Corr_Depth_feet and -1.0.
    const Case cases[] = {
        {dfM77T, {dtTOPO, dtFREEAIR}, duNONE, false, {"Corr_Depth", "Free_Air_G"}, 1.0},
        {dfA77, {dtTTIME, dtLINEID, dtPTID}, duNONE, false, {"Unc_Depth", "Line_Id", "Point_Id"}, 1.0},
        {dfA93, {}, duNONE, false, {"Corr_Depth_meters"}, 1.0},
        {dfM88T,
         {dtTOTMAG, dtTOTMAG2, dtMAGDICORR, dtPTID},
         duNONE,
         false,
         {"Mag_TotObs", "Mag_TotCor", "Mag_Dicorr", "Point_Id"},
         1.0},
        {dfXYA, {dtTOPO}, duFEET, true, {"Corr_Depth_feet"}, -1.0},
        {dfXYS, {dtTTIME}, duFATHOMS, false, {"Unc_Depth_fathoms"}, 1.0},
        {dfXYD, {dtFREEAIR}, duNONE, false, {"Free_Air_Gravity"}, 1.0},
    };
    for (const Case& c : cases) {
        FormelleState s;
        s.inputDataFormat = c.format;
        UiScript script;
        script.paramCodes = c.chosen;
        script.depthUnits = c.units;
        script.depthsPositive = c.positive;
        ScriptedUi ui(script);
        ASSERT_TRUE(choose_parameters(s, ui)) << c.format;
        EXPECT_EQ(s.params.names, c.names) << c.format;
        EXPECT_EQ(s.params.scale, c.scale) << c.format;
    }
}

TEST(FormelleTables, RefusedParameterChoices)
{
    marvik::test::RecordingPrompts prompts;
    FormelleState s;
    s.inputDataFormat = dfM88T;
    UiScript script;
    // One unfitting code refuses the whole choice, although dtTOTMAG alone would be accepted.
    script.paramCodes = {dtTOTMAG, dtTOPO};  // depth is no MAG88T parameter
    ScriptedUi bad(script);
    EXPECT_FALSE(choose_parameters(s, bad));
    EXPECT_EQ(prompts.last_text(), "ERROR Bad MAG88T data type!");

    s.inputDataFormat = dfXYA;
    script.paramCodes = {dtTOPO};
    // Point-file depths need units, so duNONE ends the choice with false; for gravity in dfXYD the
    // same value is accepted.
    script.depthUnits = duNONE;  // the units chooser cancelled
    ScriptedUi cancelled(script);
    EXPECT_FALSE(choose_parameters(s, cancelled));
}

TEST(FormelleTables, CartoCodesDecideWhetherADepthIsKept)
{
    FormelleState s;
    // The mark of a line feature counts in any letter case, as the
    // plotter's carto-code table reads the same file.
    s.cartoCodeList = {"711 Sounding", "869 Pipeline (line feature)", "500 Rock awash", "512 Cable (Line Feature)",
                       "513 Wreck (LINE FEATURE) buried"};
    struct Case {
        bool loaded;
        const char* code;
        bool drops;
    };
    // With the table loaded, a code drops the depth only if its line carries the mark, so the
    // unlisted 112 keeps it. Without the table a built-in rule answers: 869 and 112 drop, while
    // 711, 500 and 512 keep.
    const Case cases[] = {{true, "711", false}, {true, "869", true},   {true, "500", false},  {true, "112", false},
                          {true, "512", true},  {true, "513", true},   {false, "711", false}, {false, "869", true},
                          {false, "112", true}, {false, "500", false}, {false, "512", false}};
    for (const Case& c : cases) {
        // The list stays filled in both states, so the flag alone must decide whether it is used:
        // 512 drops the depth when loaded and keeps it when not.
        s.cartoCodesLoaded = c.loaded;
        EXPECT_EQ(carto_code_drops_depth(s, c.code), c.drops) << c.code << " loaded " << c.loaded;
    }
}

TEST(FormelleTables, CartoCodeFileIsFoundOrReported)
{
    marvik::test::TempDir dir;
    marvik::test::RecordingPrompts prompts;
    FormelleState s;
    s.appDataFolder = dir.file("appdata");
    s.softwareFolder = dir.file("software");
    // The software folder exists but is empty and the appdata folder is never made, so the first
    // read finds no table in either place.
    std::filesystem::create_directories(s.softwareFolder);
    EXPECT_FALSE(read_carto_codes(s));
    EXPECT_NE(prompts.last_text().find("Error in Hydro Code Files Read"), std::string::npos);

    // The programs' folder stands in for a missing application-data copy.
    dir.write("software/tarnel.ccd", "711 Sounding\r\n869 Pipeline (line feature)\r\n");
    EXPECT_TRUE(read_carto_codes(s));
    // Entries are whole lines without their CR LF, in file order.
    EXPECT_EQ(s.cartoCodeList, (std::vector<std::string>{"711 Sounding", "869 Pipeline (line feature)"}));

    // The in-house role reads the common copy first.
    dir.write("common/tarnel.ccd", "530 Cable (line feature)\r\n");
    s.userRole = "zqm";
    s.zqmCommonAppDataFolder = dir.file("common");
    EXPECT_TRUE(read_carto_codes(s));
    // The list is replaced, not added to: the two entries of the earlier read are gone, and the
    // copy in the software folder is not merged in.
    EXPECT_EQ(s.cartoCodeList, (std::vector<std::string>{"530 Cable (line feature)"}));

    // A file that cannot be read to its end (here a line far longer than
    // any text line) gets the error box, and the run goes on without the
    // table, keeping the lines read before.
    dir.write("common/tarnel.ccd", "530 Cable (line feature)\r\n" + std::string(defaultLineLimit + 10, 'x') + "\r\n");
    // The first failed read showed the same text, so an old message could otherwise satisfy the
    // check below.
    prompts.messages.clear();
    EXPECT_FALSE(read_carto_codes(s));
    EXPECT_NE(prompts.last_text().find("Error in Hydro Code Files Read"), std::string::npos);
    EXPECT_EQ(s.cartoCodeList, (std::vector<std::string>{"530 Cable (line feature)"}));
}

}  // namespace
}  // namespace marvik::formelle::test
