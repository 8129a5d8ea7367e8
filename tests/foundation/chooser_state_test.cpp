/*
 * Checks the state behind four chooser dialogs, for data format, units, data type and the 88T data
 * types, without a window. Plain structs stand in for the controls: a test fills them with
 * indices, ticks and captions, calls the show, click, enable or OK function, then reads the choice
 * from the state struct. A control is known by its position in a list or table, so the expected
 * values depend on table order. OK functions report a missing choice by throwing MyException, and
 * the tests also check what the state holds after the throw.
 */
#include "foundation/chooser_state.h"

#include "foundation/param_flags.h"

#include <gtest/gtest.h>

namespace marvik {
namespace {

// ------------------------------------------------------------ format

TEST(DataFormatChooser, OkGivesEachButtonsFormatAndName)
{
    // Row order matters: the row number is passed to data_format_ok as the button index, so a
    // button added or moved in dataFormatButtons needs the same change here.
    const struct {
        const char* widget;
        TdataFormat format;
        const char* name;
    } want[] = {
        {"radioA93", dfA93, "MARVIK ASCII HYD93"},
        {"radioB93", dfB93, "MARVIK Binary HYD93"},
        {"radioA77", dfA77, "MARVIK ASCII MGD77"},
        {"radioM77T", dfM77T, "MARVIK Tab-Delimited MGD77T"},
        {"radioXYZ", dfXYZ, "ASCII or Binary XYZ"},
        {"radioASCGRID", dfASCIIGRID, "ASCII Grid"},
        {"radioBINGRID", dfBINARYGRID, "Binary Grid"},
        {"radioSHP", dfSHP, "Shapefile"},
        {"radioOTHER", dfOTHER, "Other"},
    };
    // An ASSERT rather than an EXPECT, because the loop below indexes dataFormatButtons by this
    // table's length and would run past its end if that table were shorter.
    ASSERT_EQ(std::size(want), dataFormatButtons.size());
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_STREQ(dataFormatButtons[i].widget, want[i].widget);
        DataFormatState s;
        // The last argument is the state of the YXZ box. It is true just for row 4, the XYZ
        // button, and must come back in chosenYXZOrder.
        data_format_ok(s, static_cast<int>(i), i == 4);
        EXPECT_EQ(s.chosenDataFormat, want[i].format) << want[i].widget;
        EXPECT_EQ(s.chosenDataFormatName, want[i].name);
        EXPECT_EQ(s.chosenYXZOrder, i == 4);
    }
}

TEST(DataFormatChooser, OkWithoutAChoiceStopsAndChangesNothing)
{
    DataFormatState s;
    s.chosenDataFormat = dfXYZ;
    s.chosenDataFormatName = "before";
    // -1 means no button is down, and 9 is one past the last of the nine valid indices 0 to 8.
    // Both must be refused before anything is stored; passing true for the box lets the check on
    // chosenYXZOrder below catch an early write.
    for (int none : {-1, 9}) {
        try {
            data_format_ok(s, none, true);
            ADD_FAILURE() << "accepted " << none;
        } catch (const MyException& e) {
            EXPECT_STREQ(e.what(), "Stop! Choose Data Format!");
        }
    }
    EXPECT_EQ(s.chosenDataFormat, dfXYZ);
    EXPECT_EQ(s.chosenDataFormatName, "before");
    EXPECT_FALSE(s.chosenYXZOrder);
}

// On show the answer comes from the stored format, on click from the index of the clicked button.
// The stored format stays dfXYZ while the other indices are clicked, so a click handler that
// looked at the state instead would fail here.
TEST(DataFormatChooser, YxzBoxOnlyForXyzWhenAllowed)
{
    DataFormatState s;
    s.chosenDataFormat = dfXYZ;
    EXPECT_FALSE(yxz_box_on_show(s));
    EXPECT_FALSE(yxz_box_on_click(s, 4));
    s.allowYXZOrder = true;
    EXPECT_TRUE(yxz_box_on_show(s));
    EXPECT_TRUE(yxz_box_on_click(s, 4));
    for (int other : {0, 1, 2, 3, 5, 6, 7, 8, -1}) EXPECT_FALSE(yxz_box_on_click(s, other)) << other;
    s.chosenDataFormat = dfA93;
    EXPECT_FALSE(yxz_box_on_show(s));
}

// ------------------------------------------------------------ units

TEST(UnitsChooser, ListsByFormat)
{
    // The lists are compared in full because other code uses positions in them as unitsIndex.
    // Position 3 is "nanoTeslas" for dfA00 and "Gammas" for dfXYZ, and both stand for duGAMMAS.
    EXPECT_EQ(units_items(dfA77), (std::vector<std::string>{"Meters", "Feet", "Fathoms"}));
    EXPECT_EQ(units_items(dfA00),
              (std::vector<std::string>{"Meters", "Feet", "Fathoms", "nanoTeslas", "Milligals", "Other"}));
    EXPECT_EQ(units_items(dfXYZ),
              (std::vector<std::string>{"Meters", "Feet", "Fathoms", "Gammas", "Milligals", "Other", "IDs"}));
}

// The stored sign and the sign index run opposite ways: sign 1 selects index 1, sign 2 (negative)
// selects index 0. Showing the group with a stored value that is neither, such as 0 or 7, selects
// index 0 and writes 2 back to the state. While the group is hidden the stored sign is left alone,
// as in the last row, where 1 stays 1.
TEST(UnitsChooser, ShowPresetsUnitsAndSign)
{
    struct Case {
        TdataFormat format;
        TdataUnits units;
        std::uint8_t sign;
        int unitsIndex;
        bool signShown;
        int signIndex;
        std::uint8_t signAfter;
    } cases[] = {
        {dfA77, duFEET, 1, 1, true, 1, 1},    {dfA77, duFATHOMS, 2, 2, true, 0, 2},
        {dfA77, duGAMMAS, 0, 0, true, 0, 2},   // the three-item list falls back on Meters
        {dfA77, duNONE, 7, 0, true, 0, 2},     // no sign yet: negative
        {dfA00, duGAMMAS, 1, 3, false, 0, 1},  // Specify Units: sign hidden on item 0
        {dfA00, duIDS, 0, -1, false, 0, 0},    // not in this list
        {dfXYZ, duIDS, 0, 6, false, -1, 0},   {dfXYZ, duMGALS, 0, 4, false, -1, 0},
        {dfXYZ, duMETERS, 0, 0, true, 0, 2},  {dfXYZ, duNONE, 1, -1, false, -1, 1},
    };
    for (const Case& c : cases) {
        ChooseUnitsState s;
        s.unitsDataFormat = c.format;
        s.chosenUnits = c.units;
        s.chosenDepthSign = c.sign;
        UnitsControls ctl;
        units_show(s, ctl);
        EXPECT_EQ(ctl.unitsIndex, c.unitsIndex) << int(c.format) << " " << int(c.units);
        EXPECT_EQ(ctl.signShown, c.signShown) << int(c.format) << " " << int(c.units);
        EXPECT_EQ(ctl.signIndex, c.signIndex) << int(c.format) << " " << int(c.units);
        EXPECT_EQ(s.chosenDepthSign, c.signAfter) << int(c.format) << " " << int(c.units);
    }
}

// The same controls go through show and two clicks, so each step starts from what the one before
// left. Picking Fathoms reveals the sign group and, with no sign chosen yet, also stores the
// negative default 2 at once, before OK is pressed.
TEST(UnitsChooser, ClickShowsTheSignGroupForDepthUnitsOnly)
{
    ChooseUnitsState s;
    s.unitsDataFormat = dfM77T;
    UnitsControls c;
    units_show(s, c);
    EXPECT_FALSE(c.signShown);
    c.unitsIndex = 3;  // Gammas
    units_clicked(s, c);
    EXPECT_FALSE(c.signShown);
    c.unitsIndex = 2;  // Fathoms
    units_clicked(s, c);
    EXPECT_TRUE(c.signShown);
    EXPECT_EQ(c.signIndex, 0);
    EXPECT_EQ(s.chosenDepthSign, 2);

    ChooseUnitsState specify;
    specify.unitsDataFormat = dfA00;
    UnitsControls d;
    units_show(specify, d);
    // Item 0 is Meters, a depth unit, yet for dfA00 the sign group stays hidden: the format
    // decides here, not the unit alone.
    d.unitsIndex = 0;
    units_clicked(specify, d);
    EXPECT_FALSE(d.signShown);
}

// The stored text is not the list caption: "Gammas" becomes "nanoTeslas", "Milligals" becomes
// "mgals" and "Other" becomes "units". For units that are not depths the sign ends as 2 whatever
// the sign index says, so the IDs row with index 1 still gives 2.
TEST(UnitsChooser, OkTakesTheUnitsSignAndText)
{
    struct Case {
        TdataFormat format;
        int unitsIndex;
        int signIndex;
        TdataUnits units;
        std::uint8_t sign;
        const char* text;
    } cases[] = {
        {dfA77, 2, 1, duFATHOMS, 1, "fathoms"},   {dfA77, 0, 0, duMETERS, 2, "meters"},
        {dfA77, 1, 1, duFEET, 1, "feet"},         {dfXYZ, 3, -1, duGAMMAS, 2, "nanoTeslas"},
        {dfXYZ, 6, 1, duIDS, 2, "IDs"},  // a sign left from before counts for depths only
        {dfXYZ, 4, -1, duMGALS, 2, "mgals"},      {dfXYZ, 5, -1, duOTHER, 2, "units"},
        {dfA00, 3, 0, duGAMMAS, 2, "nanoTeslas"}, {dfA00, 0, 0, duMETERS, 2, "meters"},
    };
    for (const Case& c : cases) {
        ChooseUnitsState s;
        s.unitsDataFormat = c.format;
        // The controls are built by hand instead of through units_show, so OK is tested on its
        // own. A sign index of -1 in the table also means the sign group is hidden.
        UnitsControls ctl{units_items(c.format), c.unitsIndex, c.signIndex >= 0, c.signIndex};
        units_ok(s, ctl);
        EXPECT_EQ(s.chosenUnits, c.units) << c.text;
        EXPECT_EQ(s.chosenDepthSign, c.sign) << c.text;
        EXPECT_EQ(s.chosenUnitsText, c.text);
    }
}

// The two refusals leave different states. Without units, chosenUnits is cleared to duNONE before
// the throw; without a sign, the earlier units and sign both survive, even though Meters was
// selected in the list. A caller that catches the exception can therefore not count on the old
// units being kept.
TEST(UnitsChooser, OkRefusesMissingUnitsOrSign)
{
    ChooseUnitsState s;
    s.unitsDataFormat = dfXYZ;
    s.chosenUnits = duFEET;
    try {
        units_ok(s, UnitsControls{units_items(dfXYZ), -1, false, -1});
        ADD_FAILURE();
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "You Must Select Units!");
    }
    EXPECT_EQ(s.chosenUnits, duNONE);

    // Set again because the first refusal cleared it; otherwise the check below could not tell a
    // kept value from a cleared one.
    s.chosenUnits = duFEET;
    s.chosenDepthSign = 1;
    try {
        units_ok(s, UnitsControls{units_items(dfXYZ), 0, true, -1});
        ADD_FAILURE();
    } catch (const MyException& e) {
        EXPECT_STREQ(e.what(), "You Must Select Sign for Depths!");
    }
    EXPECT_EQ(s.chosenUnits, duFEET);
    EXPECT_EQ(s.chosenDepthSign, 1);
}

// ------------------------------------------------------------ data type

DataTypeControls controls_of(const DataTypeControl* table, std::size_t n)
{
    // Three parallel vectors share the table's index: entry i of each describes control i.
    // Everything starts enabled and unticked, so a test changes just what it is about. n must not
    // exceed the table's length.
    DataTypeControls c;
    for (std::size_t i = 0; i < n; ++i) {
        c.enabled.push_back(true);
        c.checked.push_back(false);
        c.captions.push_back(table[i].caption);
    }
    return c;
}

// Each call returns a fresh set by value, so ticks made in one copy do not show up in another.
// Tests use this to pass a blank group next to a ticked one.
DataTypeControls radios77() { return controls_of(dataTypeRadios.data(), dataTypeRadios.size()); }
DataTypeControls checks77() { return controls_of(dataTypeChecks.data(), dataTypeChecks.size()); }

TEST(DataTypeChooser, AbsentParametersAreDisabledAndUnticked)
{
    // Mask positions count from 0 and are not box numbers: slot 17 belongs to box 4 and slot 20 to
    // box 6, which is why those two entries turn false below.
    TparamFlags mask = paramFlagsAll;
    mask[17] = '0';  // observed gravity
    mask[20] = '0';  // line id
    DataTypeControls checks = checks77();
    // All boxes are ticked first so that the call has something to clear. A box that was disabled
    // but left ticked could still be taken as chosen by OK.
    checks.checked.assign(8, true);
    data_type_enable(mask, dataTypeChecks.data(), checks);
    EXPECT_EQ(checks.enabled, (std::vector<bool>{true, true, true, true, false, true, false, true}));
    EXPECT_EQ(checks.checked, (std::vector<bool>{true, true, true, true, false, true, false, true}));

    // The line/point radio needs one of its two slots; the survey id radio
    // is always there in the MGD77 chooser and needs slot 0 in the MAG88T one.
    DataTypeControls radios = radios77();
    data_type_enable(paramFlagsNone, dataTypeRadios.data(), radios);
    EXPECT_EQ(radios.enabled, (std::vector<bool>{false, false, false, false, false, false, false, true}));
    TparamFlags pointOnly = paramFlagsNone;
    pointOnly[21] = '1';
    // The same radios were all but one disabled by the call before, so this also shows that
    // enabling works in both directions.
    data_type_enable(pointOnly, dataTypeRadios.data(), radios);
    EXPECT_TRUE(radios.enabled[6]);

    DataTypeControls radios88 = controls_of(dataType88TRadios.data(), dataType88TRadios.size());
    data_type_enable(paramFlagsNone, dataType88TRadios.data(), radios88);
    EXPECT_FALSE(radios88.enabled[11]);
    data_type_enable(paramFlagsBase, dataType88TRadios.data(), radios88);
    EXPECT_TRUE(radios88.enabled[11]);
    EXPECT_FALSE(radios88.enabled[0]);
}

// Matching ignores case and looks at parts of the caption, and order counts: "Unc Depth from
// Travel Time" contains "Travel Time" but must give Unc_Depth. Likewise "Corrected Depth" gives
// Corr_Depth, while a bare "Depth" stays Depth. Entries 0 and 1 and entries 8 and 9 hold the two
// pairs of names; entries such as 2 and 15 do not depend on captions.
TEST(DataTypeChooser, FieldNamesFollowTheCaptions)
{
    struct Case {
        const char* ttime;
        const char* topo;
        const char* ttimeField;
        const char* topoField;
    } cases[] = {
        {"2-way Travel Time", "Depth / Elevation", "2way_TTime", "Depth/Elev"},
        {"Un-Corrected Depth", "Corrected Depth", "Unc_Depth", "Corr_Depth"},
        {"Unc Depth from Travel Time", "Topography", "Unc_Depth", "Depth/Elev"},
        {"Sounding", "Depth", "Unc_Depth", "Depth"},
        {"TRAVEL TIME", "CORRECTED", "2way_TTime", "Corr_Depth"},
    };
    for (const Case& c : cases) {
        DataTypeState s;
        data_type_names_from_captions(s, c.ttime, c.topo, c.ttime, c.topo);
        EXPECT_EQ(s.dataTypeFieldNames[0], c.ttimeField) << c.ttime;
        EXPECT_EQ(s.dataTypeFieldNames[1], c.topoField) << c.topo;
        EXPECT_EQ(s.dataTypeFieldNames[8], c.ttimeField) << c.ttime;
        EXPECT_EQ(s.dataTypeFieldNames[9], c.topoField) << c.topo;
        EXPECT_EQ(s.dataTypeFieldNames[2], "Mag_Tot");
        EXPECT_EQ(s.dataTypeFieldNames[15], "Point_Id");
    }
}

TEST(DataTypeChooser, SingleChoiceGivesTypeUnitsCaptionAndField)
{
    DataTypeState s;
    DataTypeControls radios = radios77();
    radios.captions[1] = "Corrected Depth";
    // Must come before data_type_ok, which takes the field name from the state and not from the
    // caption. The second pair, "x" and "y", has no effect on a single choice.
    data_type_names_from_captions(s, radios.captions[0], radios.captions[1], "x", "y");
    radios.checked[1] = true;
    data_type_ok(s, radios, checks77());
    EXPECT_EQ(s.chosenDataType, dtTOPO);
    EXPECT_EQ(s.chosenDataTypeUnits, duMETERS);
    EXPECT_EQ(s.chosenDataTypeCaption, "Corrected Depth");
    EXPECT_EQ(s.chosenDataTypeField, "Corr_Depth");
    EXPECT_EQ(s.chosenDataTypeFields, (std::vector<std::string>{"Corr_Depth"}));
    EXPECT_EQ(s.chosenDataTypeCount, 1);

    // The old tick is removed by hand, since plain vectors do not keep a radio group to one
    // choice.
    radios.checked[1] = false;
    radios.checked[7] = true;
    data_type_ok(s, radios, checks77());
    EXPECT_EQ(s.chosenDataType, dtSURVID);
    EXPECT_EQ(s.chosenDataTypeUnits, duIDS);
    EXPECT_EQ(s.chosenDataTypeField, "Survey_Id");
}

// Mode 2 reads the boxes and ignores the radios. Names come from the captions as they are,
// trailing space included, while fields come from the state: the first is Unc_Depth beside "2-way
// Travel Time " because data_type_names_from_captions was not called.
TEST(DataTypeChooser, AllEightBoxesChosen)
{
    DataTypeState s;
    s.dataTypeChooserMode = 2;
    DataTypeControls checks = checks77();
    checks.checked.assign(8, true);
    data_type_ok(s, radios77(), checks);
    EXPECT_EQ(s.chosenDataTypeCount, 8);
    // Codes and mask slots are separate numberings. The boxes set slots 5, 6, 7, 9, 17, 19, 20 and
    // 21, while their codes are 4, 5, 8, 12, 21, 22, 23 and 24.
    EXPECT_EQ(param_flags_text(s.chosenDataTypeMask), "0000011101000000010111");
    EXPECT_EQ(s.chosenDataTypeCodes, (std::vector<int>{4, 5, 8, 12, 21, 22, 23, 24}));
    EXPECT_EQ(s.chosenDataTypeList,
              (std::vector<TdataType>{dtTTIME, dtTOPO, dtTOTMAG, dtRESMAG, dtOBSGRAV, dtFREEAIR, dtLINEID, dtPTID}));
    EXPECT_EQ(s.chosenDataTypeUnitsList,
              (std::vector<TdataUnits>{duSECONDS, duMETERS, duGAMMAS, duGAMMAS, duMGALS, duMGALS, duIDS, duIDS}));
    EXPECT_EQ(s.chosenDataTypeFields, (std::vector<std::string>{"Unc_Depth", "Corr_Depth", "Mag_Tot", "Mag_Res",
                                                                "Grav_Ons", "Free_Air_G", "Line_Id", "Point_Id"}));
    EXPECT_EQ(s.chosenDataTypeNames[0], "2-way Travel Time ");
    EXPECT_EQ(s.chosenDataTypeNames[7], "Point Id");
}

TEST(DataTypeChooser, SomeBoxesFillTheListsInBoxOrder)
{
    DataTypeState s;
    s.dataTypeChooserMode = 2;
    DataTypeControls checks = checks77();
    // Box 6 is named first on purpose of the result: the lists still come out as box 2 (code 8,
    // slot 7), then box 6 (code 23, slot 20).
    checks.checked[6] = checks.checked[2] = true;
    data_type_ok(s, radios77(), checks);
    EXPECT_EQ(s.chosenDataTypeCount, 2);
    EXPECT_EQ(s.chosenDataTypeCodes, (std::vector<int>{8, 23}));
    EXPECT_EQ(s.chosenDataTypeFields, (std::vector<std::string>{"Mag_Tot", "Line_Id"}));
    EXPECT_EQ(param_flags_text(s.chosenDataTypeMask), "0000000100000000000010");
}

// A valid choice is stored first, then OK is refused in both modes with blank controls. Type and
// count must still be those of radio 2, so the check has to come before any list is cleared.
TEST(DataTypeChooser, NothingChosenStopsAndKeepsTheLastChoice)
{
    DataTypeState s;
    DataTypeControls radios = radios77();
    radios.checked[2] = true;
    data_type_ok(s, radios, checks77());
    for (std::uint8_t mode : {1, 2}) {
        s.dataTypeChooserMode = mode;
        try {
            data_type_ok(s, radios77(), checks77());
            ADD_FAILURE();
        } catch (const MyException& e) {
            EXPECT_STREQ(e.what(), mode == 1 ? "Stop! Choose a Data Type!" : "Stop! Choose Data Type(s)!");
        }
        EXPECT_EQ(s.chosenDataType, dtTOTMAG);
        EXPECT_EQ(s.chosenDataTypeCount, 1);
    }
}

// The single choice has one radio, number 10, for line and point together, with field Line/Pt_Id;
// the boxes split it into two entries, codes 23 and 24.
TEST(DataType88TChooser, SingleAndMultipleChoices)
{
    DataType88TState s;
    DataTypeControls radios = controls_of(dataType88TRadios.data(), dataType88TRadios.size());
    DataTypeControls checks = controls_of(dataType88TChecks.data(), dataType88TChecks.size());
    radios.checked[8] = true;
    data_type_88t_ok(s, radios, checks);
    EXPECT_EQ(s.chosenDataType88T, dtMAGINCLIN);
    EXPECT_EQ(s.chosenDataType88TUnits, duDEGREES);
    EXPECT_EQ(s.chosenDataType88TField, "Mag_Inclin");
    EXPECT_EQ(s.chosenDataType88TCaption, "I: Magnetic Field Inclination");

    radios.checked[8] = false;
    radios.checked[10] = true;
    data_type_88t_ok(s, radios, checks);
    EXPECT_EQ(s.chosenDataType88TField, "Line/Pt_Id");

    // Radio 10 is still ticked here, but mode 2 takes the boxes alone, so the count is 12. Their
    // mask slots are 7 to 16, 20 and 21.
    s.dataType88TChooserMode = 2;
    checks.checked.assign(12, true);
    data_type_88t_ok(s, radios, checks);
    EXPECT_EQ(s.chosenDataType88TCount, 12);
    EXPECT_EQ(s.chosenDataType88TCodes, (std::vector<int>{8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 23, 24}));
    EXPECT_EQ(s.chosenDataType88TFields.front(), "Mag_TotObs");
    EXPECT_EQ(s.chosenDataType88TFields[9], "Mag_Dicorr");
    EXPECT_EQ(s.chosenDataType88TFields.back(), "Point_Id");
    EXPECT_EQ(s.chosenDataType88TNames.front(), "Mag Total Field Observed/Calculated/1st Sensor");
    EXPECT_EQ(param_flags_text(s.chosenDataType88TMask), "0000000111111111100011");
}

}  // namespace
}  // namespace marvik
