/*
 * These tests drive the MAG88T record engine one record at a time: a list of field kinds makes a
 * layout, the engine opens a named input file with its header line, and the texts of one record
 * become the columns of a Tm88tRay. The date has to be settled before records are converted, by a
 * start date, by the question to the user or from the header of a pm- file. Layout, ids and hooks
 * stay outside the engine, so a test can change options or look at ids, log lines and messages
 * around a conversion. User answers are queued in RecordingPrompts before the call that asks.
 */
#include "engine_fixture.h"
#include "programs/columntools/engine/mag88t_fields.h"
#include "support/recording_prompts.h"

#include "foundation/records.h"

#include <gtest/gtest.h>

namespace marvik::columntools::test {

namespace {

// One engine with all it works on. The engine is built from the other three members, so it has to
// stay declared last: members are initialised in the order of their declaration, whatever the
// initialiser list says.
struct Mag {
    ConverterLayout layout;
    RunIds ids;
    CollectHooks hooks;
    Mag88tRecordEngine engine;

    // The file is opened inside the constructor, after the ids are set. For a pm- file this step
    // can already ask the user and throw, so such a test queues its answers before it builds a
    // Mag.
    explicit Mag(std::vector<int> kinds, const std::string& noValue = "", const std::string& file = "/d/ab12.txt",
                 const std::string& header = "", bool debug = false)
        : layout(
              layout_of(std::move(kinds), Mag88tInputFieldCatalogue, mag88tFirstDateKind, mag88tLastDateKind, noValue)),
          engine(layout, ids, hooks, debug)
    {
        ids.set_survey("ab12");
        ids.lineid = "L1";
        engine.start_file(file, header);
    }
    // Converts one record; false when it is skipped.
    bool rec(const std::vector<std::string>& fields, Tm88tRay& r, long line = 1)
    {
        return engine.convert_record(fields, line, r);
    }
    // For records that must be accepted. A skipped record fails the test here, but EXPECT_TRUE
    // does not stop it, so the caller still gets the ray back and its own comparisons run too.
    Tm88tRay rec(const std::vector<std::string>& fields)
    {
        Tm88tRay r;
        EXPECT_TRUE(rec(fields, r));
        return r;
    }
};

// Gives the message of the exception a record raises. The result of the conversion is ignored, so
// a record that is skipped without an exception also reads as "(accepted)".
std::string error_of(Mag& m, const std::vector<std::string>& fields)
{
    Tm88tRay r;
    try {
        m.rec(fields, r);
    } catch (const MyException& e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace

TEST(Mag88tFields, EachKindWritesItsColumn)
{
    // The two lists run in parallel: fields[i] is read as kinds[i], and one output column is
    // compared as exact text. For example 45, 30 and 36 give 45 + 30/60 + 36/3600 = 45.51, and
    // 3723.25 seconds give 01:02:03.25. In the kinds for minutes with a tenth, 305 means 30.5
    // minutes, hence 45.508333.
    struct Case {
        std::vector<int> kinds;
        std::vector<std::string> fields;
        // Index into the ray. Kinds that fill two columns have a case for each: 20140451230155 is
        // year 2014, day 045, 12:30:15 and 5 tenths, checked once as a time and once as 14
        // February.
        int column;
        // An empty text means the column is left blank because the input was a filler such as
        // 999999 or 9999. Fillers depend on the kind: a barometric altitude of 0 is blank, while a
        // radar altitude of 0 is kept. Longitudes are brought into -180 to 180, so 540 gives 180.
        // A hemisphere letter sets the sign and does not flip it: -45.5 with "s" stays -45.5.
        const char* expected;
    } cases[] = {
        {{mkTIME_HHMMSS}, {"83015.5"}, m88tTIME, "083015.5"},
        {{mkTIME_HHMMSS}, {"123456"}, m88tTIME, "123456"},
        {{mkTIME_HHMMSS}, {"999999"}, m88tTIME, ""},
        {{mkTIME_HHMM}, {"1234.5"}, m88tTIME, "123430"},
        {{mkTIME_HH_MM_SS}, {"12:34:30.25"}, m88tTIME, "123430.25"},
        {{mkTIME_HH_MM_SS}, {"08-05-01"}, m88tTIME, "080501"},
        {{mkHOUR_HH, mkMIN_MM}, {"7", "5"}, m88tTIME, "070500"},
        {{mkHOUR_HH, mkMIN_MM}, {"99", "99"}, m88tTIME, ""},
        {{mkHOUR_HH, mkMIN_MM, mkSEC_SS}, {"7", "5", "3.5"}, m88tTIME, "070503.5"},
        {{mkHOUR_HH, mkSECSPASTHR}, {"7", "185.5"}, m88tTIME, "070305.5"},
        {{mkTIMEINMIN}, {"61.5"}, m88tTIME, "010130"},
        {{mkTIMEINSEC}, {"3723.25"}, m88tTIME, "010203.25"},
        {{mkYYYYJJJHHMMSSs}, {"20140451230155"}, m88tTIME, "123015.5"},
        {{mkYYYYJJJHHMMSSs}, {"20140451230155"}, m88tDATE, "20140214"},
        {{mkYYYYJJJHHMMSSs}, {"2014045123015"}, m88tTIME, "123015"},
        {{mkDATE_YYYYMMDD}, {"20140214"}, m88tDATE, "20140214"},
        {{mkDATE_MMDDYY}, {"071595"}, m88tDATE, "19950715"},
        {{mkYEAR, mkMONTH, mkDAY}, {"95", "7", "15"}, m88tDATE, "19950715"},
        {{mkYEAR, mkMONTH, mkDAY}, {"1995", "7", "32"}, m88tDATE, ""},
        {{mkYEAR, mkJDAY}, {"2014", "45"}, m88tDATE, "20140214"},
        {{mkYEAR, mkJDAY}, {"2014", "999"}, m88tDATE, ""},
        {{mkYYJDAY}, {"14045"}, m88tDATE, "20140214"},
        {{mkYYJDAY}, {"95182"}, m88tDATE, "19950701"},
        {{mkYY_YYY}, {"95.500"}, m88tDATE, "19950701"},  // 182.5 days rounds to the even 182
        {{mkYY_YYY}, {"96.500"}, m88tDATE, "19960701"},  // 183 of a leap year
        {{mkLAT}, {"45.5"}, m88tLAT, "45.5"},
        {{mkCOLAT}, {"30"}, m88tLAT, "60"},
        {{mkLON}, {"190"}, m88tLON, "-170"},
        {{mkLON}, {"540"}, m88tLON, "180"},
        {{mkLON}, {"-200.25"}, m88tLON, "159.75"},
        {{mkLAT_sDD, mkLAT_sMM, mkLAT_sSS}, {"45", "30", "36"}, m88tLAT, "45.51"},
        {{mkLAT_sDD, mkLAT_sMM, mkLAT_sSS}, {"-45", "30", "36"}, m88tLAT, "-45.51"},
        // A minus sign on a degree part of zero still makes the position south.
        {{mkLAT_sDD, mkLAT_sMM, mkLAT_sSS}, {"-00", "30", "00"}, m88tLAT, "-0.5"},
        {{mkLAT_sDD, mkLAT_sMM, mkLAT_sSS}, {"00", "-30", "00"}, m88tLAT, "-0.5"},
        {{mkLON_sDDD, mkLON_sMM, mkLON_sSS}, {"190", "30", "0"}, m88tLON, "-169.5"},
        {{mkLAT_sDDMMSSsss}, {"-453036"}, m88tLAT, "-45.51"},
        {{mkLON_sDDDMMSSsss}, {"1233036"}, m88tLON, "123.51"},
        {{mkLAT_DDMMSSsssH}, {"453036S"}, m88tLAT, "-45.51"},
        {{mkLON_dDDMMSSsssH}, {"1233036w"}, m88tLON, "-123.51"},
        {{mkLAT_sDD, mkLAT_sMMm}, {"45", "305"}, m88tLAT, "45.508333"},
        {{mkLAT_sDD, mkLAT_sMMm}, {"-45", "305"}, m88tLAT, "-45.508333"},
        {{mkLAT, mkLAT_H}, {"45.5", "S"}, m88tLAT, "-45.5"},
        {{mkLAT, mkLAT_H}, {"-45.5", "s"}, m88tLAT, "-45.5"},
        {{mkLON, mkLON_H}, {"120", "W"}, m88tLON, "-120"},
        {{mkLON, mkLON_H}, {"120", "E"}, m88tLON, "120"},
        // A hemisphere letter counts wherever it stands in the line.
        {{mkLAT_H, mkLAT_sDD, mkLAT_sMM, mkLAT_sSS}, {"S", "45", "30", "0"}, m88tLAT, "-45.5"},
        {{mkLON_H, mkLON_sDDD, mkLON_sMM, mkLON_sSS}, {"W", "120", "15", "0"}, m88tLON, "-120.25"},
        {{mkLAT_H, mkLAT}, {"s", "45.5"}, m88tLAT, "-45.5"},
        {{mkLON_H, mkLON}, {"w", "120.5"}, m88tLON, "-120.5"},
        {{mkLAT_H, mkLON_H}, {"S", "W"}, m88tLAT, ""},
        {{mkNAVFIX_SECSTO}, {"0.004"}, m88tPOS_TYPE, "1"},
        {{mkNAVFIX_SECSTO}, {"1.5"}, m88tPOS_TYPE, "3"},
        {{mkALT_BAROM_FT}, {"1000"}, m88tALT_BAROM, "304.8"},
        {{mkALT_BAROM_KM}, {"1.5"}, m88tALT_BAROM, "1500"},
        {{mkALT_BAROM_M}, {"0"}, m88tALT_BAROM, ""},
        {{mkALT_BAROM_M}, {"0120.50"}, m88tALT_BAROM, "0120.5"},
        {{mkALT_GPS_M}, {"9999"}, m88tALT_GPS, ""},
        {{mkALT_RADAR_M}, {"0"}, m88tALT_RADAR, "0"},
        {{mkFIDUCIAL}, {"F-12"}, m88tFIDUCIAL, "F-12"},
        {{mkFIDUCIAL}, {"999"}, m88tFIDUCIAL, ""},
        {{mkMAG_TOTOBS}, {"50123.456"}, m88tMAG_TOTOBS, "50123.46"},
        {{mkMAG_TOTCOR}, {"99999"}, m88tMAG_TOTCOR, ""},
        {{mkMAG_TOTCOR}, {"50001.10"}, m88tMAG_TOTCOR, "50001.1"},
        {{mkMAG_RES}, {"-125.555"}, m88tMAG_RES, "-125.56"},
        {{mkMAG_DICORR}, {"12"}, m88tMAG_DICORR, "12"},
        {{mkIGRF_CORR}, {"9999"}, m88tIGRF_CORR, ""},
        {{mkMAG_DECLIN}, {"0.000"}, m88tMAG_DECLIN, "0"},
        {{mkMAG_INCLIN}, {"65.1230"}, m88tMAG_INCLIN, "65.123"},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps the date, hemisphere or ids of one case from reaching
        // the next.
        Mag m(c.kinds);
        // An empty start date settles the date question with "no date", so layouts that hold just
        // a time or a position can be converted.
        m.engine.use_start_date("");
        const Tm88tRay r = m.rec(c.fields);
        // The catalogue is indexed by the kind's number, so a failure names the last kind of the
        // case and its text.
        EXPECT_EQ(r[c.column], c.expected) << Mag88tInputFieldCatalogue[c.kinds.back()].key << " " << c.fields.back();
        // The ids are written with every record, also when the layout has no id column. The survey
        // id was set as "ab12" and comes out in upper case.
        EXPECT_EQ(r[m88tSURVEY_ID], "AB12");
        EXPECT_EQ(r[m88tLINEID], "L1");
    }
}

TEST(Mag88tFields, BadValuesStopTheRunWithTheirMessage)
{
    // Unlike the fillers above, these values end the conversion with an exception. The difference
    // can be small: day 999 is a filler and leaves the date blank, but day 366 of 2014, a year of
    // 365 days, is an error. A hemisphere letter of the other axis, such as E on a latitude, is
    // refused as well.
    struct Case {
        std::vector<int> kinds;
        std::vector<std::string> fields;
        // A part of the message is enough, because the comparison below searches for it in the
        // whole text.
        const char* message;
    } cases[] = {
        {{mkSURVEY_ID}, {""}, "ERROR: Bad or Blank Survey Id in recs"},
        {{mkDATE_YYYYMMDD}, {"2014021"}, "STOP! \"Date YYYYMMDD\" field must have 8 characters"},
        {{mkDATE_YYYYMMDD}, {"2014O214"}, "'2014O214' is not a valid integer value"},
        {{mkDATE_MMDDYY}, {"7159"}, "STOP! \"Date MMDDYY\" field must have 6 characters"},
        {{mkMONTH}, {"7"}, "Program Error: Month cannot be determined; (Year not known"},
        {{mkYEAR, mkDAY}, {"1995", "15"}, "Program Error: Day cannot be determined; (Year and/or Month not known"},
        {{mkYEAR, mkJDAY}, {"2014", "366"}, "Conversion to Julian Day from 2014366"},
        {{mkYYYYJJJHHMMSSs}, {"201404512301"}, "must have 13 or 14 chars (tenths of secs optional)"},
        {{mkYYYYJJJHHMMSSs}, {"2014400123015"}, "Conversion to Julian Day from 400  (2014400123015)"},
        {{mkLAT}, {""}, "ERROR: Missing Latitude"},
        {{mkCOLAT}, {""}, "ERROR: Missing Co-Latitude"},
        {{mkLON}, {""}, "ERROR: Missing Longitude"},
        {{mkLAT}, {"45,5"}, "'45,5' is not a valid floating point value"},
        {{mkLAT_DDMMSSsssH}, {"453036"}, "Latitude DDMMSS.sssH Error: 453036 does not have a hemisphere character"},
        {{mkLAT_DDMMSSsssH}, {"453036E"}, "Latitude DDMMSS.sssH Error: 453036E has bad hemisphere character"},
        {{mkLON_dDDMMSSsssH}, {"1233036N"}, "Longitude DDDMMSS.sssH Error: 1233036N has bad hemisphere character"},
        {{mkTRK_DIR}, {"N"}, "STOP! \"Track/Line Direction\" field Not set up in Program at this time"},
        {{mkALT_GPS_M}, {"high"}, "'high' is not a valid floating point value"},
        {{mkMAG_DECLIN}, {"12E"}, "'12E' is not a valid floating point value"},
        {{mkTIME_HH_MM_SS}, {"12"}, "'12' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        Mag m(c.kinds);
        m.engine.use_start_date("");
        // The text after << is evaluated just when the check fails, so the second conversion on
        // the same engine does not happen in a passing run.
        EXPECT_NE(error_of(m, c.fields).find(c.message), std::string::npos)
            << c.fields.back() << ": " << error_of(m, c.fields);
    }
}

TEST(Mag88tFields, PositionsOutsideTheEarthSkipTheRecordAndSayWhy)
{
    // The user's answers come from here, and the questions put to the user are kept in the order
    // they were asked.
    marvik::test::RecordingPrompts prompts;
    Mag m({mkLAT, mkLON, mkMAG_TOTOBS});
    m.engine.use_start_date("");
    Tm88tRay r;
    // 95 asks (OK skips the record); 99 and -999 are "no position" and are
    // left out without a question, but never without a log line.
    prompts.answers = {MsgAnswer::OK};
    EXPECT_FALSE(m.rec({"95.0", "10", "50000"}, r, 7));
    EXPECT_FALSE(m.rec({"99", "10", "50000"}, r, 8));
    EXPECT_FALSE(m.rec({"-999", "10", "50000"}, r, 9));
    EXPECT_FALSE(m.rec({"45", "999", "50000"}, r, 10));
    EXPECT_TRUE(m.rec({"45", "10", "50000"}, r, 11));
    EXPECT_EQ(r[m88tLAT], "45");
    // Four records were skipped but one question was asked, so the three filler positions went by
    // without stopping the user.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "AB12: Bad Latitude 95.0 at rec 7 Skip Record");
    // The question's text is logged too, so the log accounts for all four skipped records. The two
    // blanks before "Skip Record" in the longitude lines belong to the expected text.
    EXPECT_EQ(m.hooks.logLines, (std::vector<std::string>{"AB12: Bad Latitude 95.0 at rec 7 Skip Record",
                                                          "AB12: No Latitude 99 at rec 8 Skip Record",
                                                          "AB12: No Latitude -999 at rec 9 Skip Record",
                                                          "AB12: No Longitude 999 at rec 10  Skip Record"}));
    // A longitude of 600 (240 after the shift) asks; Cancel ends the run.
    prompts.answers = {MsgAnswer::Cancel};
    EXPECT_THROW(m.rec({"45", "600", "50000"}, r, 12), JobCancelled);
    // The message shows 600 as it stands in the input, not the shifted 240, so the user can find
    // the value in the file.
    EXPECT_EQ(prompts.last_text(), "AB12: Bad Longitude 600 at rec 12  Skip Record");
}

TEST(Mag88tFields, NoValueTextMatchesInsideOrWholeFields)
{
    // Unquoted, 9999 blanks every value holding it; quoted, only 9999 itself.
    Mag inside({mkMAG_RES, mkMAG_DICORR, mkIGRF_CORR}, "9999");
    inside.engine.use_start_date("");
    // Both 99990 and +99990 contain 9999 and are blanked; 12 does not and is kept.
    Tm88tRay r = inside.rec({"99990", "+99990", "12"});
    EXPECT_EQ(r[m88tMAG_RES], "");
    EXPECT_EQ(r[m88tMAG_DICORR], "");
    EXPECT_EQ(r[m88tIGRF_CORR], "12");
    // The inner quotation marks are part of the option's text and are what selects the comparison
    // with the whole field.
    Mag whole({mkMAG_RES, mkMAG_DICORR}, "\"9999\"");
    whole.engine.use_start_date("");
    r = whole.rec({"99990", "9999"});
    EXPECT_EQ(r[m88tMAG_RES], "99990");
    EXPECT_EQ(r[m88tMAG_DICORR], "");
    // Degree, minute and second parts are never taken for the no-value text.
    Mag parts({mkLAT_sDD, mkLAT_sMM, mkLAT_sSS}, "\"0\"");
    parts.engine.use_start_date("");
    EXPECT_EQ(parts.rec({"0", "30", "0"})[m88tLAT], "0.5");
}

TEST(Mag88tFields, TotalFieldOutsideTheEarthsRangeIsLeftOutWithALogLine)
{
    // A total field out of range costs just its own value: the record is still accepted, unlike
    // one with a bad position.
    Mag m({mkMAG_TOTOBS});
    m.engine.use_start_date("");
    Tm88tRay r;
    ASSERT_TRUE(m.rec({"18500"}, r, 4));
    EXPECT_EQ(r[m88tMAG_TOTOBS], "");
    EXPECT_EQ(m.hooks.logLines, (std::vector<std::string>{"AB12: Total Field out of range 18500 at rec 4 Set to nil"}));
}

TEST(Mag88tFields, VectorComponentsGiveTheMissingOnes)
{
    // The values make a 3-4-5 triangle: H = sqrt(3000² + 4000²) = 5000, and with Z = 0 the total
    // is 5000 too. The declination is the angle of Y over X, 53.1301 degrees, and the inclination
    // that of Z over H, 0.
    Mag m({mkMAG_X_NRTH, mkMAG_Y_EAST, mkMAG_Z_VERT});
    m.engine.use_start_date("");
    Tm88tRay r = m.rec({"3000", "4000", "0"});
    EXPECT_EQ(r[m88tMAG_TOTOBS], "5000");
    EXPECT_EQ(r[m88tMAG_HORIZ], "5000");
    EXPECT_EQ(r[m88tMAG_DECLIN], "53.1301");
    EXPECT_EQ(r[m88tMAG_INCLIN], "0");
    // Given components are kept; the inclination comes from the given H.
    Mag g({mkMAG_X_NRTH, mkMAG_Y_EAST, mkMAG_Z_VERT, mkMAG_HORIZ, mkMAG_DECLIN});
    g.engine.use_start_date("");
    r = g.rec({"3000", "4000", "5000", "5000", "50"});
    EXPECT_EQ(r[m88tMAG_DECLIN], "50");
    EXPECT_EQ(r[m88tMAG_INCLIN], "45");
    EXPECT_EQ(r[m88tMAG_TOTOBS], "7071.07");
    // Without Y nothing is derived.
    Mag n({mkMAG_X_NRTH, mkMAG_Z_VERT});
    n.engine.use_start_date("");
    r = n.rec({"3000", "5000"});
    EXPECT_EQ(r[m88tMAG_TOTOBS], "");
    EXPECT_EQ(r[m88tMAG_HORIZ], "");
}

TEST(Mag88tFields, DebugLinesCompareGivenAndDerivedValuesForTheFirstFiveRecords)
{
    // The last argument turns the debug lines on. They arrive among the hooks' messages, not in
    // the log lines.
    Mag m({mkMAG_X_NRTH, mkMAG_Y_EAST, mkMAG_Z_VERT, mkMAG_TOTOBS}, "", "/d/ab12.txt", "", true);
    m.engine.use_start_date("");
    for (int i = 0; i < 7; ++i) m.rec({"3000", "4000", "50000", "50100"});
    ASSERT_EQ(m.hooks.messages.size(), 15u);  // five records, three lines each
    // The derived total is sqrt(3000² + 4000² + 50000²) = 50249.38, shown beside the given 50100.
    // A component without an input column shows NIL as its given value.
    EXPECT_EQ(m.hooks.messages[0], "AB12 data-field vs. Calc TOTOBS: 50100  50249.38 ***DEBUG**");
    EXPECT_EQ(m.hooks.messages[1], "AB12 data-field vs. Calc HORIZ: NIL  5000 ***DEBUG**");
    EXPECT_EQ(m.hooks.messages[2], "AB12 data-field vs. Calc DECLIN: NIL  53.1301 ***DEBUG**");
}

TEST(Mag88tFields, RecordsWithoutADateColumnRollOverAtMidnight)
{
    // times[i] and dates[i] belong to the same record, so the two lists need the same length. A
    // time earlier than the one before it moves the date on by a day: 235930 to 000010 gives the
    // 15th, and 000020 stays there.
    struct Case {
        const char* what;
        const char* startDate;
        std::vector<const char*> times;
        std::vector<const char*> dates;
    } cases[] = {
        {"one midnight", "20140214", {"235930", "000010", "000020"}, {"20140214", "20140215", "20140215"}},
        {"the last day of a year goes on into the next year",
         "20141231",
         {"235930", "000010"},
         {"20141231", "20150101"}},
        {"no start date: no date", "", {"235930", "000010"}, {"", ""}},
    };
    for (const Case& c : cases) {
        // The rollover depends on the previous record's time, so each case starts with an engine
        // that has seen no record.
        Mag m({mkTIME_HHMMSS});
        ASSERT_TRUE(m.engine.needs_start_date());
        m.engine.use_start_date(c.startDate);
        // The order matters here: each record is judged against the one converted just before it.
        for (std::size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(m.rec({c.times[i]})[m88tDATE], c.dates[i]) << c.what << " " << i;
    }
}

TEST(Mag88tFields, TheStartDateQuestionTakesADateOrAYearAndDay)
{
    // The two answers are a date, or its year alone, and a day of the year. Day 45 of 2014 is 14
    // February. A day without a year cannot be converted, and 1799 with day 10 does become
    // 17990110 but is then refused as a date.
    struct Case {
        const char* date;
        const char* jday;
        const char* dateText;  // after the question; "-" for the no-date state
        // Null where the answers are accepted. Of dateText and error, one is always null, and the
        // test takes this pointer as the sign of which outcome to expect.
        const char* error;
    } cases[] = {
        {"20140214", "", "20140214", nullptr},
        {"2014", "45", "20140214", nullptr},
        {"20140101", "45", "20140214", nullptr},  // the day of the year wins
        {"", "", "-", nullptr},
        {"", "45", nullptr, "Conversion from user-entered Julian Day from  45"},
        {"2014", "367", nullptr, "Conversion from user-entered Julian Day from 2014 367"},
        {"1799", "10", nullptr, "Error in user-entered date:1799 10 -> 17990110"},
        {"20141345", "", nullptr, "Error in user-entered date:20141345"},
    };
    for (const Case& c : cases) {
        marvik::test::RecordingPrompts prompts;
        prompts.queryAnswers = {c.date, c.jday};
        Mag m({mkTIME_HHMMSS});
        try {
            m.engine.ask_start_date("/d/ab12.txt");
            // Reached when the question returned normally, so a case that expects an error fails
            // here.
            ASSERT_FALSE(c.error) << c.date << " " << c.jday;
            if (std::string(c.dateText) == "-") EXPECT_TRUE(m.engine.no_date());
            else
                EXPECT_EQ(m.engine.date_text(), c.dateText);
        } catch (const MyException& e) {
            ASSERT_TRUE(c.error) << e.what();
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    marvik::test::RecordingPrompts prompts;
    // No answers are queued this time, which stands for a user who cancels the question.
    Mag m({mkTIME_HHMMSS});
    EXPECT_THROW(m.engine.ask_start_date("/d/ab12.txt"), JobCancelled);
}

TEST(Mag88tFields, PmFilesTakeTheirDateFromTheHeaderAndRepairMissingValues)
{
    marvik::test::RecordingPrompts prompts;
    // The pm- at the start of the file name makes the engine look for YR= and JDY= in the header.
    // Day 045 of 2014 is 14 February, so no start date has to be asked for.
    Mag m({mkTIME_HHMMSS, mkMAG_RES}, "", "/d/pm-survey_flt12.txt", "PM aeromag YR=2014 JDY=045 more");
    EXPECT_FALSE(m.engine.needs_start_date());
    EXPECT_EQ(m.engine.date_text(), "20140214");
    // For a pm- file the line id is the part after the underscore; other files give their whole
    // name without the extension.
    EXPECT_EQ(m.engine.line_id_from_file_name("/d/pm-survey_flt12.txt"), "flt12");
    EXPECT_EQ(m.engine.line_id_from_file_name("/d/other_flt12.txt"), "other_flt12");
    // The replacement is padded to the ten characters of -9999.9999, so whatever follows on the
    // line keeps its position.
    EXPECT_EQ(m.engine.prepare_line("120000\t-9999.9999"), "120000\t    -99999");
    EXPECT_TRUE(prompts.messages.empty());

    // A header without the day asks; OK goes on without dates for the rest
    // of the run, Cancel ends it.
    prompts.answers = {MsgAnswer::OK};
    Mag nodate({mkTIME_HHMMSS}, "", "/d/pm-x.txt", "PM aeromag YR=2014");
    EXPECT_EQ(prompts.last_text(), "JDY= not found in pm- header:pm-x");
    // No date is known, yet none is needed either: the user's OK has settled the matter, and the
    // start date question does not follow.
    EXPECT_TRUE(nodate.engine.no_date());
    EXPECT_FALSE(nodate.engine.needs_start_date());
    prompts.answers = {MsgAnswer::Cancel};
    // The header lacks both marks, and the message names YR=, so the year is looked for first.
    EXPECT_THROW(Mag({mkTIME_HHMMSS}, "", "/d/pm-x.txt", "nothing"), JobCancelled);
    EXPECT_EQ(prompts.last_text(), "YR= not found in pm- header:pm-x");

    Mag navo({mkTIME_HH_MM_SS}, "", "/d/navo-1.txt");
    // The blanks around the double colons are removed, which leaves the time as one piece. The
    // five blanks before -99999 are the one already there and the four of the padding.
    EXPECT_EQ(navo.engine.prepare_line("12 :: 30:: 15 -9999.9999"), "12::30::15     -99999");
    EXPECT_EQ(file_source_of("NORDA-7"), FileSource::NrlNavoNorda);
    // The hyphen is part of the prefix, so a name that merely begins with pm is an ordinary file.
    EXPECT_EQ(file_source_of("pmx"), FileSource::None);
}

TEST(Mag88tFields, IdsFromFieldsFollowTheirSource)
{
    Mag m({mkSURVEY_ID, mkLINEID, mkLAT});
    // The options are set after the engine was built and still take effect, because it works on
    // this layout. They have to be in place before the first record.
    m.layout.options.survidFieldType = idField;
    m.layout.options.lineidFieldType = idField;
    m.engine.use_start_date("");
    Tm88tRay r = m.rec({"Cd34", "pm-world_53-70a", "10"});
    EXPECT_EQ(r[m88tSURVEY_ID], "CD34");
    // This line field comes out with flt put in front of its full text, unlike the file name
    // above, which was cut at the underscore.
    EXPECT_EQ(r[m88tLINEID], "fltpm-world_53-70a");
    // The id taken from the field replaces the one set at the start and is held in lower case,
    // while the column shows it in upper case.
    EXPECT_EQ(m.ids.survid, "cd34");
    // From another source the columns are read but the ids stay.
    Mag other({mkSURVEY_ID, mkLINEID});
    other.engine.use_start_date("");
    r = other.rec({"Cd34", "x"});
    EXPECT_EQ(r[m88tSURVEY_ID], "AB12");
    EXPECT_EQ(r[m88tLINEID], "L1");
}

}  // namespace marvik::columntools::test
