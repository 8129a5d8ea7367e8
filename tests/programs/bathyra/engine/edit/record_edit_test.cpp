/*
 * Checks how a plotted record becomes a line of text, how the edited line becomes entries in the
 * edit log, and how deletions, additions and undo work on that log. The plotted record shows the
 * present state, while the log holds what is to be written to the file, so most tests compare
 * both. Depths are held in hundredths and positions in micro-degrees, and a type and carto code
 * share one number, type * 1000 + code, with 10000 added for a deletion. Refused input must leave
 * log, plot and menu untouched and name the reason. Two limits shape the entries: a quality code
 * is logged only when it changes, and longitudes are logged within 180 degrees whatever the view
 * shows.
 */
#include "edit_fixture.h"
#include "list_fixture.h"

#include "programs/bathyra/engine/edit/record_edit.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

namespace marvik::bathyra {

using namespace fixture;
using marvik::test::RecordingPrompts;

namespace {

// Record 3 at pixel (30, 40): 40.6 N, 69.7 W, -12.5 m.
TplottedRecord rec3(std::int16_t ident = 0, std::int16_t ident2 = 9)
{
    TplottedRecord r = plotted_rec(3, 30, 40, -1250);
    r.ident = ident;
    r.ident2 = ident2;
    return r;
}

// Joins number, survey id, latitude, longitude, depth, joined type and carto code, data code and
// navigation code, so one string comparison covers the whole entry and a failure shows every
// field.
std::string entry_text(const TplottedRecord& e)
{
    return std::to_string(e.numread) + " " + e.survid + " " + std::to_string(e.lat) + " " + std::to_string(e.lon) +
           " " + std::to_string(e.depth) + " " + std::to_string(e.type_ccode) + " " + std::to_string(e.ident) + " " +
           std::to_string(e.ident2);
}

std::vector<std::string> log_of(const BathyraState& s)
{
    std::vector<std::string> out;
    for (const TplottedRecord& e : s.editLog) out.push_back(entry_text(e));
    return out;
}

}  // namespace

TEST(RecordText, FieldsByFormat)
{
    struct Case {
        TdataFormat format;
        TdataType param;
        TplottedRecord rec;
        const char* text;
        const char* hint;
    };
    // Carries both the number that marks a missing value and the flag. The next record has the
    // number without the flag, and must be shown as a depth.
    TplottedRecord noValue = rec3();
    noValue.depth = -999999;
    noValue.noValue = true;
    // A real value that is the number marking none: a depth of 9999.99 m.
    TplottedRecord deep = rec3();
    deep.depth = -999999;
    TplottedRecord far = rec3();
    far.lon = 190000000;  // as plotted in a 0..360 view
    TplottedRecord whole = rec3(1, 9);
    whole.depth = -1200;
    // The stored 711 appears as type 0 and carto code 711. Trailing zeros of a value are dropped
    // except in the XYZ formats, which show two decimals, and in MGD77T a navigation code of 9 is
    // shown empty.
    const std::vector<Case> cases = {
        {dfB93, dtTOPO, rec3(), "40.600000 | -69.700000 | -12.5 | 0 | 711", "Lat  Lon  Depth  Type  CartoCode"},
        {dfA93, dtTOPO, rec3(), "S1 | 40.600000 | -69.700000 | -12.5 | 0 | 711",
         "Surv-Id  Lat  Lon  Depth  Type  CartoCode"},
        {dfA93, dtTOPO, far, "S1 | 40.600000 | -170.000000 | -12.5 | 0 | 711",
         "Surv-Id  Lat  Lon  Depth  Type  CartoCode"},
        {dfA77, dtTOPO, rec3(0, 5), "S1 | 40.600000 | -69.700000 | -12.5 | 5",
         "Surv-Id  Lat  Lon  Value  Nav-Qual-Code"},
        // A value-less MGD77 record reads back as one.
        {dfA77, dtTOPO, noValue, "S1 | 40.600000 | -69.700000 | -99999 | 9", "Surv-Id  Lat  Lon  Value  Nav-Qual-Code"},
        {dfM77T, dtTOPO, whole, "S1 | 40.600000 | -69.700000 | -12 |  | 1",
         "Surv-Id  Lat  Lon  Value  Nav-Qual-Code  Data-Qual-Code"},
        {dfM77T, dtTOPO, noValue, "S1 | 40.600000 | -69.700000 |  |  | 0",
         "Surv-Id  Lat  Lon  Value  Nav-Qual-Code  Data-Qual-Code"},
        {dfM77T, dtTOPO, deep, "S1 | 40.600000 | -69.700000 | -9999.99 |  | 0",
         "Surv-Id  Lat  Lon  Value  Nav-Qual-Code  Data-Qual-Code"},
        {dfM88T, dtLINEID_PTID, rec3(0, 3), "S1 | 40.600000 | -69.700000 | -12.5 | 3",
         "Surv-Id  Lat  Lon  LineValue  Nav-Qual-Code"},
        {dfXYA, dtTOPO, rec3(), "-69.700000 | 40.600000 | -12.50", "Lon  Lat  Depth"},
        {dfXYS, dtTOPO, rec3(), "-69.700000 | 40.600000 | -12.50", "Lon  Lat  Depth"},
        {dfARCASCIIGRID, dtTOPO, rec3(), " -12.5 ", "Depth"},
    };
    for (const Case& c : cases) {
        BathyraState s = edit_state(c.format, {c.rec}, c.param);
        // The 1 is the place in the plotted array, counted from one, and not the file's record
        // number, which is 3. The pixel is of no account when a record is given.
        EditText t = record_to_edit_text(s, view_40_70(), 1, 0, 0);
        EXPECT_EQ(t.text, c.text) << c.format;
        EXPECT_EQ(t.hint, c.hint) << c.format;
    }
}

TEST(RecordText, NewRecordAtAPixelAndRefusedFormats)
{
    // The survey id and the value are left blank for the user, the position comes from the pixel,
    // and a last field is added that says where to insert, with EOF as the preset.
    struct Case {
        TdataFormat format;
        const char* text;
        const char* hint;
    };
    const std::vector<Case> cases = {
        {dfA93, "  | 40.600000 | -69.700000 |     | 0 | 711 |  EOF  ",
         "Surv-Id  Lat  Lon  Depth  Type  CartoCode Insert-Before-Rec#"},
        {dfB93, "40.600000 | -69.700000 |     | 0 | 711 |  EOF  ",
         "Lat  Lon  Depth  Type  CartoCode Insert-Before-Rec#"},
        {dfA77, "  | 40.600000 | -69.700000 |     | 9 |  EOF  ",
         "Surv-Id  Lat  Lon  Value  Nav-Qual-Code Insert-Before-Rec#"},
        {dfM77T, "  | 40.600000 | -69.700000 |     |  |  |  EOF  ",
         "Surv-Id  Lat  Lon  Value  Nav-Qual-Code  Data-Qual-Code Insert-Before-Rec#"},
        {dfXYD, "-69.700000 | 40.600000 |     |  EOF  ", "Lon  Lat  Depth Insert-Before-Rec#"},
    };
    for (const Case& c : cases) {
        BathyraState s = edit_state(c.format, {});
        // Record 0 asks for a new one, so there is nothing to read and the position is taken from
        // pixel 30,40, that is 40.6 N, 69.7 W.
        EditText t = record_to_edit_text(s, view_40_70(), 0, 30, 40);
        EXPECT_EQ(t.text, c.text) << c.format;
        EXPECT_EQ(t.hint, c.hint) << c.format;
    }
    for (auto [f, msg] : {std::pair{dfSHPT_POINTZ, "Sorry, Cannot Edit/Add/Delete Shape File Format at this time!"},
                          {dfOTHER, "Sorry, Cannot Edit/Add/Delete \"Other\" File Format at this time!"}}) {
        BathyraState s = edit_state(f, {rec3()});
        // The refusal comes as an exception and not as a prompt. It is caught here so that its
        // exact text can be compared.
        try {
            record_to_edit_text(s, view_40_70(), 1, 0, 0);
            ADD_FAILURE() << "not refused: " << f;
        } catch (const MyException& e) {
            EXPECT_EQ(std::string(e.what()), msg);
        }
    }
}

TEST(RecordEdit, HydrographicEditIsLoggedAndShown)
{
    RecordingPrompts prompts;
    BathyraState s = edit_state(dfA93, {rec3()});
    ASSERT_TRUE(apply_record_edit(s, view_40_70(), 1, "S2 | 40.5 | -69.5 | -15.04 | 0 | 711"));
    // The typed -15.04 is kept to a tenth of a metre in this format, giving -1500. The codes are 0
    // in the entry because this format has none to change, while the plotted record keeps its 9.
    EXPECT_EQ(log_of(s), std::vector<std::string>{"3 S2 40500000 -69500000 -1500 711 0 0"});
    const TplottedRecord& p = s.plotted.numbered(1);
    EXPECT_EQ(entry_text(p), "3 S2 40500000 -69500000 -1500 711 0 9");
    EXPECT_TRUE(s.edit.menu().saveChanges);
    EXPECT_TRUE(prompts.messages.empty());

    // The field's 999999 (99999.9 m) is the missing depth; a depth or a
    // height whose digits hold nines is a value.
    EXPECT_TRUE(apply_record_edit(s, view_40_70(), 1, "S2 | 40.5 | -69.5 | -99999.9 | 0 | 711"));
    EXPECT_EQ(s.editLog[1].depth, -999999);
    EXPECT_TRUE(apply_record_edit(s, view_40_70(), 1, "S2 | 40.5 | -69.5 | 9999.9 | 0 | 711"));
    EXPECT_EQ(s.editLog[2].depth, 999990);
    EXPECT_TRUE(apply_record_edit(s, view_40_70(), 1, "S2 | 40.5 | -69.5 | -9999.9 | 0 | 711"));
    EXPECT_EQ(s.editLog[3].depth, -999990);
    // Carto code 999 is accepted outside the quality-control carto limits.
    s.qcInForce.qcEnabled = s.qcInForce.qcCartoCode = true;
    s.qcInForce.qcCartoCodeMax = 400;
    EXPECT_TRUE(apply_record_edit(s, view_40_70(), 1, "S2 | 40.5 | -69.5 | -15 | 1 | 999"));
    // Type 1 and code 999 combine to 1 * 1000 + 999. The limit of 400 would have refused any
    // ordinary code this high.
    EXPECT_EQ(s.editLog[4].type_ccode, 1999);
}

TEST(RecordEdit, RefusedEditsLogNothing)
{
    // Two kinds of refusal are covered: ERROR for input that the format itself does not allow, and
    // STOP for values that are valid but outside the quality-control limits in force. Text that is
    // no number gives the conversion's own message, and a missing field is read as empty text.
    struct Case {
        TdataFormat format;
        TdataType param;
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {dfA93, dtTOPO, "S1 | 40.6 | -69.7 | -12.5 | 2 | 711", "ERROR: Carto Code 711 must have Record Type of 0"},
        {dfA93, dtTOPO, "S1 | 40.6 | -69.7 | -12.5 | 4 | 350", "ERROR: HYD93 Type must be between 0 and 3, or 9"},
        {dfA93, dtTOPO, "S1 | 40.6 | -69.7 | -12.5 | 0 | 1", "ERROR: Carto Code must be between 2 and 988, or 999"},
        {dfA93, dtTOPO, "S1 | 40.6 | -69.7 | -12.5 | 0 | 800", "STOP: Carto Code is outside Quality Control Limits"},
        {dfA93, dtTOPO, " | 40.6 | -69.7 | -12.5 | 0 | 711", "ERROR: Empty Survey-Id"},
        {dfA93, dtTOPO, "S 1 | 40.6 | -69.7 | -12.5 | 0 | 711", "ERROR: No Spaces allowed within Survey-Id"},
        {dfA93, dtTOPO, "S1 | 95 | -69.7 | -12.5 | 0 | 711", "ERROR: Latitude must be between -90 and 90"},
        {dfA93, dtTOPO, "S1 | 40.6 | 400 | -12.5 | 0 | 711", "ERROR: Longitude must be between -360 and 360"},
        {dfA93, dtTOPO, "S1 | 42.5 | -69.7 | -12.5 | 0 | 711",
         "STOP: Latitude/Longitude is outside Quality Control Limits"},
        {dfA93, dtTOPO, "S1 | 40.6 | -69.7 | -12000 | 0 | 711", "STOP: Depth is outside Quality Control Limits"},
        {dfA93, dtTOPO, "S1 | 40.6 | -69.7 | deep | 0 | 711", "'deep' is not a valid floating point value"},
        {dfA93, dtTOPO, "S1 | 40.6", "'' is not a valid floating point value"},
        {dfA77, dtTOPO, "S1 | 40.6 | -69.7 | -12.5 | 7", "ERROR: Nav Qual Code must be 5 or 6 or 9"},
        {dfM77T, dtTOPO, "S1 | 40.6 | -69.7 | -12.5 | 9 | 1", "ERROR: Nav Qual Code must be 1 thru 6, or blank"},
        {dfM77T, dtTOPO, "S1 | 40.6 | -69.7 | -12.5 |  | 0", "ERROR: Data Qual Code must be 1 thru 6, or blank"},
    };
    for (const Case& c : cases) {
        RecordingPrompts prompts;
        // With data code 1 and navigation code 9 in the record, the 0 and the 7 typed in the code
        // rows are real changes and so are checked. In MGD77T a typed 9 is refused too, although 9
        // is what a blank is stored as.
        BathyraState s = edit_state(c.format, {rec3(1, 9)}, c.param);
        QcInForce& q = s.qcInForce;
        q.qcEnabled = q.qcCartoCode = q.qcLatLon = q.qcDepth = true;
        // Lies between the codes used: 711 passes, and 800 is a valid carto code that only this
        // limit stops.
        q.qcCartoCodeMax = 720;
        // The box runs from 40 to 42 north and from 70 to 69 west, so latitude 42.5 is a proper
        // latitude but outside it, while the record's own position is inside.
        q.qcLimits = Tlimits{lsNONE, 42000000, 40000000, -70000000, -69000000, false};
        const TplottedRecord before = s.plotted.numbered(1);
        EXPECT_FALSE(apply_record_edit(s, view_40_70(), 1, c.text)) << c.text;
        EXPECT_EQ(prompts.last_text(), std::string(c.message) + "\r\nEdit Changes not Saved!") << c.text;
        EXPECT_EQ(prompts.beeps, 1);
        EXPECT_EQ(s.editLog.count(), 0) << c.text;
        // The plotted record must not change before every check has passed, or the map would show
        // an edit that is not in the log.
        EXPECT_EQ(entry_text(s.plotted.numbered(1)), entry_text(before));
        EXPECT_FALSE(s.edit.menu().saveChanges);
    }

    // A full log takes no further edit.
    RecordingPrompts prompts;
    BathyraState s = edit_state(dfA93, {rec3()});
    // At 18 entries the log of this state refuses another edit. The refusal must come before
    // anything is added, so the count stays at 18.
    test_lists::fill_to(s.editLog, 18);
    EXPECT_FALSE(apply_record_edit(s, view_40_70(), 1, "S1 | 40.6 | -69.7 | -13 | 0 | 711"));
    EXPECT_EQ(prompts.last_text(), "STOP! Maximum number of Edited Records reached!\r\n"
                                   "Save Changes to File and then re-do this edit\r\nEdit Changes not Saved!");
    EXPECT_EQ(s.editLog.count(), 18);
}

TEST(RecordEdit, DepthLimitsLeaveOtherParametersAlone)
{
    RecordingPrompts prompts;
    // The same format carries depths or magnetics. The depth limits are switched on but must be
    // applied only when the parameter is a depth, or a field value such as 51234.5 would be
    // refused.
    BathyraState s = edit_state(dfA77, {rec3()}, dtTOTMAG);
    s.data.paramName = "Magnetics";
    s.qcInForce.qcEnabled = s.qcInForce.qcDepth = true;
    EXPECT_TRUE(apply_record_edit(s, view_40_70(), 1, "S1 | 40.6 | -69.7 | 51234.5 | 9")) << prompts.last_text();
    EXPECT_EQ(s.editLog[0].depth, 5123450);
}

TEST(RecordEdit, MgdValuesAndQualityCodes)
{
    RecordingPrompts prompts;
    // MGD77: "-99999..." is the missing value; an empty navigation field is 9.
    BathyraState a = edit_state(dfA77, {rec3()});
    ASSERT_TRUE(apply_record_edit(a, view_40_70(), 1, "S1 | 40.6 | -69.7 | -99999.5 | "));
    // The value becomes the missing-value number and the type becomes 9, giving 9711. The empty
    // navigation field means 9, which the record already had, so the entry's code is 0, for
    // unchanged.
    EXPECT_EQ(log_of(a), std::vector<std::string>{"3 S1 40600000 -69700000 -999999 9711 0 0"});
    // A navigation code alone: one entry.
    ASSERT_TRUE(a.plotted.numbered(1).ident2 == 9);
    ASSERT_TRUE(apply_record_edit(a, view_40_70(), 1, "S1 | 40.6 | -69.7 | -99999 | 6"));
    // The value typed is still the missing one, so the code is the only change, and no separate
    // value entry may be added.
    EXPECT_EQ(a.editLog.count(), 2);
    EXPECT_EQ(entry_text(a.editLog[1]), "3 S1 40600000 -69700000 -999999 9711 0 6");

    // MGD77T: data code, navigation code and value change: three entries in
    // that order, each with the whole edited record.
    BathyraState t = edit_state(dfM77T, {rec3(1, 1)});
    ASSERT_TRUE(apply_record_edit(t, view_40_70(), 1, "S1 | 40.6 | -69.7 | -13 | 5 | 2"));
    // A code entry has only its own code filled in, and the entry with both codes 0 is the one for
    // the value. Splitting them lets each change be told apart later.
    EXPECT_EQ(log_of(t), (std::vector<std::string>{"3 S1 40600000 -69700000 -1300 711 2 0",
                                                   "3 S1 40600000 -69700000 -1300 711 0 5",
                                                   "3 S1 40600000 -69700000 -1300 711 0 0"}));
    // The plotted record gathers all three changes, so the next edit is compared with codes 2 and
    // 5.
    EXPECT_EQ(entry_text(t.plotted.numbered(1)), "3 S1 40600000 -69700000 -1300 711 2 5");
    // Only the navigation code, given as empty (9): one entry.
    ASSERT_TRUE(apply_record_edit(t, view_40_70(), 1, "S1 | 40.6 | -69.7 | -13 |  | 2"));
    EXPECT_EQ(t.editLog.count(), 4);
    // Clearing the field is logged as 9 and not as 0, since 0 in an entry means that the code was
    // not changed.
    EXPECT_EQ(entry_text(t.editLog[3]), "3 S1 40600000 -69700000 -1300 711 0 9");
    // Nothing changed at all: the value entry still records the edit.
    ASSERT_TRUE(apply_record_edit(t, view_40_70(), 1, "S1 | 40.6 | -69.7 | -13 |  | 2"));
    EXPECT_EQ(t.editLog.count(), 5);
    // An empty MGD77T value is no value.
    ASSERT_TRUE(apply_record_edit(t, view_40_70(), 1, "S1 | 40.6 | -69.7 |  |  | 2"));
    EXPECT_EQ(entry_text(t.editLog[5]), "3 S1 40600000 -69700000 -999999 9711 0 0");
}

// A quality code is checked only when the user types another one: the
// file's own code (GMT's 0 in MGD77T, the 1 GMT writes into an MGD77 record,
// a code outside the editor's range) stays as it is through an edit of the
// value or the position, which logs no code entry. A code absent from the
// line is shown empty, never as a code.
TEST(RecordEdit, QualityCodesAreCheckedOnlyWhenChanged)
{
    struct Case {
        const char* what;
        TdataFormat format;
        TdataType param;
        std::int16_t data, nav;  // the record's codes as the plot read them
        std::size_t part;        // the part typed over: 1 latitude, 3 value
        const char* typed;
    };
    const std::vector<Case> cases = {
        {"MGD77T data code 0, value", dfM77T, dtTOPO, 0, 1, 3, "-13"},
        {"MGD77T data code 0, position", dfM77T, dtTOPO, 0, 1, 1, "40.65"},
        {"MGD77T data code 7, value", dfM77T, dtTOPO, 7, 1, 3, "-13"},
        {"MGD77T navigation code 0", dfM77T, dtTOPO, 2, 0, 3, "-13"},
        {"MAG88T without a quality column", dfM88T, dtTOTMAGOBS, 9, 9, 3, "-13"},
        {"MGD77 navigation code 1", dfA77, dtTOPO, 0, 1, 3, "-13"},
        {"MGD77 navigation code 4", dfA77, dtTOPO, 0, 4, 1, "40.65"},
    };
    for (const Case& c : cases) {
        RecordingPrompts prompts;
        BathyraState s = edit_state(c.format, {rec3(c.data, c.nav)}, c.param);
        // The test starts from the text a user would see and types over a single part, so the
        // codes go back exactly as they were shown.
        const std::string shown = record_to_edit_text(s, view_40_70(), 1, 0, 0).text;
        // Starts with one empty part, so that the first characters have somewhere to go. Spaces
        // around the bars are kept, as they would be in the edit field.
        std::vector<std::string> parts{""};
        for (char ch : shown) {
            if (ch == '|') parts.emplace_back();
            else
                parts.back() += ch;
        }
        parts[c.part] = c.typed;
        std::string typed = parts[0];
        for (std::size_t i = 1; i < parts.size(); ++i) typed += "|" + parts[i];
        EXPECT_TRUE(apply_record_edit(s, view_40_70(), 1, typed)) << c.what << ": " << prompts.last_text();
        ASSERT_EQ(s.editLog.count(), 1) << c.what;
        // Both codes 0 and a single entry mean that the edit was logged as one of value or
        // position alone. Otherwise saving would write a code nobody typed.
        EXPECT_EQ(s.editLog[0].ident, 0) << c.what;
        EXPECT_EQ(s.editLog[0].ident2, 0) << c.what;
        EXPECT_EQ(s.plotted.numbered(1).ident, c.data) << c.what;
        EXPECT_EQ(s.plotted.numbered(1).ident2, c.nav) << c.what;
    }
    // Typed over, a code is checked: 0 is no code a user gives.
    RecordingPrompts prompts;
    BathyraState s = edit_state(dfM77T, {rec3(2, 1)});
    // The navigation code 1 is the record's own and passes; the data code changes from 2 to 0 and
    // is refused. The trailing space shows that blanks around a field do not matter.
    EXPECT_FALSE(apply_record_edit(s, view_40_70(), 1, "S1 | 40.6 | -69.7 | -13 | 1 | 0 "));
    // Value and navigation code are as before, so the data code is the only change and yields the
    // only entry.
    EXPECT_TRUE(apply_record_edit(s, view_40_70(), 1, "S1 | 40.6 | -69.7 | -12.5 | 1 | 3"));
    EXPECT_EQ(log_of(s), std::vector<std::string>{"3 S1 40600000 -69700000 -1250 711 3 0"});
}

TEST(RecordEdit, LongitudesInTheLogStayWithin180)
{
    RecordingPrompts prompts;
    MapState m = view_40_70();
    m.mapLimits.zero360 = true;
    // Both spellings name the same meridian and must give the same result.
    for (const char* lon : {"-170", "190"}) {
        BathyraState s = edit_state(dfB93, {rec3()});
        ASSERT_TRUE(apply_record_edit(s, m, 1, std::string("40.6 | ") + lon + " | -12.5 | 0 | 711"));
        EXPECT_EQ(s.editLog[0].lon, -170000000) << lon;
        EXPECT_EQ(s.plotted.numbered(1).lon, 190000000) << lon;  // where the 0..360 view shows it
    }
    // A deletion copies the plotted record: its shifted longitude is put back.
    BathyraState d = edit_state(dfB93, {rec3()});
    // Puts the record where a 0..360 view would have plotted it. The deletion has no typed
    // longitude to go by, so it must bring 190 back to -170 itself.
    d.plotted.numbered(1).lon = 190000000;
    ASSERT_TRUE(delete_record(d, 1));
    EXPECT_EQ(entry_text(d.editLog[0]), "3 S1 40600000 -170000000 -1250 10711 0 9");
    // 10000 + 711 marks the record as deleted on the plot as well, while the carto code can still
    // be read from it.
    EXPECT_EQ(d.plotted.numbered(1).type_ccode, 10711);
    EXPECT_TRUE(d.edit.menu().saveChanges);
    // So does a grid edit, which keeps the cell's position.
    BathyraState g = edit_state(dfARCASCIIGRID, {rec3()});
    g.plotted.numbered(1).lon = 190000000;
    ASSERT_TRUE(apply_record_edit(g, m, 1, " -7.54 "));
    // The grid line holds only the value, so the position comes from the plotted record and needs
    // the same correction. The -7.54 is kept to a tenth, as -750.
    EXPECT_EQ(entry_text(g.editLog[0]), "3 S1 40600000 -170000000 -750 711 0 0");
}

TEST(RecordEdit, GridCells)
{
    RecordingPrompts prompts;
    BathyraState g = edit_state(dfARCASCIIGRID, {rec3()});
    // The grid's own empty value, -999999 in hundredths. A typed value equal to it is logged as
    // this number with type 9, and not as the general -999999 mark.
    g.units.noValue = -99999900;
    ASSERT_TRUE(apply_record_edit(g, view_40_70(), 1, "-999999"));
    EXPECT_EQ(entry_text(g.editLog[0]), "3 S1 40600000 -69700000 -99999900 9711 0 0");
    // "Set Cell to Empty": the cell's value goes, its code is marked deleted.
    BathyraState d = edit_state(dfARCASCIIGRID, {rec3()});
    ASSERT_TRUE(delete_record(d, 1));
    // Deleting a cell also clears its value, because a grid cannot lose a cell. A deleted
    // sounding, by contrast, keeps its depth in the entry.
    EXPECT_EQ(entry_text(d.editLog[0]), "3 S1 40600000 -69700000 -999999 10711 0 9");
    EXPECT_EQ(d.plotted.numbered(1).depth, -999999);
}

TEST(RecordEdit, UndoCancelsEverythingDoneToTheRecord)
{
    RecordingPrompts prompts;
    // Two records are needed to show that undo picks entries by record number, as their edits are
    // mixed in the log.
    BathyraState s = edit_state(dfA93, {rec3(), plotted_rec(4, 60, 60, -800)});
    const MapState m = view_40_70();
    ASSERT_TRUE(apply_record_edit(s, m, 1, "S1 | 40.6 | -69.7 | -13 | 0 | 711"));
    ASSERT_TRUE(apply_record_edit(s, m, 2, "S1 | 40.4 | -69.4 | -9 | 0 | 711"));
    ASSERT_TRUE(apply_record_edit(s, m, 1, "S1 | 40.6 | -69.7 | -14 | 0 | 711"));
    ASSERT_TRUE(delete_record(s, 1));
    // Entries 0, 2 and 3 belong to record 3 and entry 1 to record 4.
    ASSERT_EQ(s.editLog.count(), 4);

    ASSERT_TRUE(undo_record(s, 1));
    EXPECT_EQ(s.editLog.undone(), 3);
    // Entries taken back stay in the log under their old index and are only marked, so the
    // positions of the others do not shift.
    for (int i : {0, 2, 3}) EXPECT_TRUE(s.editLog.taken_back(static_cast<std::size_t>(i))) << i;
    EXPECT_FALSE(s.editLog.taken_back(1));
    EXPECT_EQ(s.editLog[1].numread, 4);
    // The deletion is lifted too: 10711 is 711 again.
    EXPECT_EQ(s.plotted.numbered(1).type_ccode, 711);
    EXPECT_TRUE(s.edit.menu().saveChanges);  // record 4's edit is still there

    ASSERT_TRUE(undo_record(s, 2));
    // No live entry is left, so there is nothing to save and the menu item goes off.
    EXPECT_FALSE(s.edit.menu().saveChanges);
    // ... unless a save-time correction is switched on.
    s.edit.changes_made();
    s.qcInForce.qcEnabled = s.qcInForce.qcCorrectDepths = true;
    EXPECT_FALSE(undo_record(s, 2));
    EXPECT_EQ(prompts.last_text(), "Unable to find record to Undo.\r\nUndo Unsuccessful!");
    EXPECT_TRUE(s.edit.menu().saveChanges);
}

TEST(RecordEdit, UndoOfAnAddedRecord)
{
    RecordingPrompts prompts;
    BathyraState s = edit_state(dfA93, {});
    // The first two differ only in the place of insertion, 12 and the end of the file; the third
    // differs from the first only in its survey id.
    for (const char* text : {"N1 | 40.5 | -170 | -3 | 0 | 711 | 12", "N1 | 40.5 | -170 | -3 | 0 | 711 | EOF",
                             "N2 | 40.5 | -170 | -3 | 0 | 711 | 12"})
        ASSERT_TRUE(apply_new_record(s, text));
    // As the plot shows the first one in a 0..360 view.
    TplottedRecord shown = s.editLog.added[0];
    // An added record is plotted with its insertion number negated, which tells it from a record
    // read from the file.
    shown.numread = -12;
    // The shown longitude is now 190 while the log has -170, so undo has to bring the two to the
    // same range before comparing, or it would find no match.
    shown.lon += 360000000;
    *s.plotted.next() = shown;
    ASSERT_TRUE(undo_record(s, 1));
    // The place of insertion does not count in the comparison, so the entry for EOF goes as well,
    // although its number is not 12.
    EXPECT_EQ(s.editLog.added.live(), 1);  // the two equal records go together
    EXPECT_TRUE(s.editLog.added.taken_back(0));
    EXPECT_TRUE(s.editLog.added.taken_back(1));
    EXPECT_EQ(s.editLog.added[2].numread, 12);
}

TEST(RecordEdit, NewRecords)
{
    // EOF, in capitals or not, becomes 51 in this state. Hydrographic depths are kept to a tenth,
    // so -3.24 gives -320, while MGD77T and the XYZ formats keep -324. A new record has no former
    // codes to compare with, so both codes go into one entry and no separate code entries arise.
    struct Case {
        TdataFormat format;
        const char* text;
        const char* entry;  // or the refusal
    };
    const std::vector<Case> cases = {
        {dfA93, "NEW | 40.5 | -69.5 | -3.24 | 0 | 711 | EOF", "51 NEW 40500000 -69500000 -320 711 0 0"},
        {dfA93, "NEW | 40.5 | -69.5 | -3.2 | 1 | 350 | eof", "51 NEW 40500000 -69500000 -320 1350 0 0"},
        {dfA93, "NEW | 40.5 | -69.5 | -99999.9 | 9 | 711 | 7", "7 NEW 40500000 -69500000 -999999 9711 0 0"},
        {dfB93, "40.5 | 190 | -3.2 | 0 | 711 | 1", "1  40500000 -170000000 -320 711 0 0"},
        {dfA77, "NEW | 40.5 | -69.5 | -3.2 | 5 | 4", "4 NEW 40500000 -69500000 -320 711 0 5"},
        {dfA77, "NEW | 40.5 | -69.5 | -99999.9 |  | 4", "4 NEW 40500000 -69500000 -999999 9711 0 9"},
        {dfM77T, "NEW | 40.5 | -69.5 | -3.24 | 2 | 3 | 4", "4 NEW 40500000 -69500000 -324 711 3 2"},
        {dfXYA, "-69.5 | 40.5 | -3.24 | EOF", "51  40500000 -69500000 -324 711 0 0"},
        {dfA93, "NEW | 40.5 | -69.5 | -3.2 | 0 | 711 | 0", "ERROR: Insert-Before-Rec# field must be greater than 0"},
        {dfA93, "NEW | 40.5 | -69.5 | -3.2 | 0 | 711 | end", "'end' is not a valid integer value"},
        {dfA93, "NEW | 40.5 | -69.5 | -3.2 | 10 | 711 | EOF", "ERROR: Record Type must be between 0 and 9"},
        {dfA93, "NEW | 40.5 | -69.5 | -3.2 | 0 | 1000 | EOF", "ERROR: Carto Code must be between 0 and 999"},
        {dfA93, " | 40.5 | -69.5 | -3.2 | 0 | 711 | EOF", "ERROR: Empty Survey-Id"},
        {dfA93, "NEW | 40.5 | -69.5 |     | 0 | 711 | EOF", "'' is not a valid floating point value"},
        {dfM77T, "NEW | 40.5 | -69.5 | -3.2 | 9 | 3 | 4", "ERROR: Nav Qual Code must be 1 thru 6, or blank"},
    };
    for (const Case& c : cases) {
        RecordingPrompts prompts;
        BathyraState s = edit_state(c.format, {});
        const bool ok = apply_new_record(s, c.text);
        // The expected text itself tells the two kinds of case apart: a refusal starts with ERROR
        // or with a quoted word, an entry with its record number.
        if (std::string(c.entry).find("ERROR") == 0 || c.entry[0] == '\'') {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_EQ(prompts.last_text(), std::string(c.entry) + "\r\nNew-Record not Saved!") << c.text;
            EXPECT_EQ(s.editLog.added.count(), 0);
            // The live count is checked beside the total, as a refused record may not even leave
            // an entry marked as undone.
            EXPECT_EQ(s.editLog.added.live(), 0);
        } else {
            ASSERT_TRUE(ok) << c.text << ": " << prompts.last_text();
            EXPECT_EQ(entry_text(s.editLog.added[0]), c.entry) << c.text;
            EXPECT_EQ(s.editLog.added.count(), 1);
            EXPECT_EQ(s.editLog.added.live(), 1);
            EXPECT_TRUE(s.edit.menu().saveChanges);
        }
    }
    RecordingPrompts prompts;
    BathyraState s = edit_state(dfA93, {});
    // Added records have a capacity of their own, apart from that of the edits. At the limit the
    // valid text used in the first case is refused, so only the full list can be the reason.
    test_lists::fill_added_to(s.editLog, s.editLog.added.capacity);
    EXPECT_FALSE(apply_new_record(s, "NEW | 40.5 | -69.5 | -3.2 | 0 | 711 | EOF"));
    EXPECT_EQ(prompts.last_text(), "STOP! Maximum number of New Recs exceeded!\r\n"
                                   "Save Changes to File and then re-do this new record\r\nNew-Record not Saved!");
}

}  // namespace marvik::bathyra
