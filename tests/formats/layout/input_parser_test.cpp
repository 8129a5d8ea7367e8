/*
 * Checks the conversion of one input line, given as field texts with a kind for each, into the
 * text columns of a record. Two large tables carry most of it: one compares the columns written,
 * the other the exact message of a refusal. Small helpers build the labels from the catalogue and
 * turn an exception into text. The remaining tests cover what holds around a single conversion:
 * what a failure leaves behind, what must not pass from one line to the next, how many fields are
 * read, and how doubtful dates are reported.
 */
#include "formats/layout/input_parser.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/dates.h"

#include "foundation/fake_system.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace marvik {

namespace {

// One input line with its settings. kinds and fields run in parallel, so entry i of one describes
// entry i of the other. The constructor's defaults let the table rows leave out the last two
// values: no no-value text, and a match at the beginning of a field instead of on the whole field.
struct Layout {
    Layout(std::vector<int> k, std::vector<std::string> f, std::string nv = "", bool ex = false)
        : kinds(std::move(k)), fields(std::move(f)), noValue(std::move(nv)), exact(ex)
    {}
    std::vector<int> kinds;
    std::vector<std::string> fields;
    std::string noValue;
    bool exact = false;
};

// Builds one label for each kind, because the number of labels decides how many fields the parser
// converts. The result is the parser's note on doubtful dates, empty when there is none; refusals
// pass through as exceptions. The kinds index the catalogue directly, so they must be valid
// entries of it.
std::string labels_run(const Layout& r, Tm77tRay& rec)
{
    std::vector<std::string> labels;
    for (int k : r.kinds) labels.emplace_back(InputFieldCatalogue[k].label);
    return parse_input_line_to_rec(r.fields, r.kinds, labels, rec, r.exact, r.noValue);
}

// The record starts with every column the kinds may clear filled, so a
// column that should be cleared shows it.
Tm77tRay prefilled()
{
    Tm77tRay rec;
    rec.fill("old");
    return rec;
}

// Gives the text of the refusal, or a marker that equals none of the expected messages, so a line
// accepted by mistake fails the comparison. The record is new for each call and is thrown away.
std::string error_of(const Layout& r)
{
    Tm77tRay rec;
    try {
        labels_run(r, rec);
    } catch (const MyException& e) {
        return e.what();
    }
    return "<no error>";
}

}  // namespace

// Dates come out as YYYYMMDD and times as HHMM with a decimal fraction of a minute. In
// 2009123143015 day 123 of 2009 is May 3, since the first four months hold 120 days, and 15
// seconds are a quarter of a minute, giving 1430.25. A fourteenth digit is tenths of a second:
// 15.5 / 60 gives 1430.2583. Days 0 and 999 clear the date without an error, and a blank inside a
// YYYYMMDD text reads as a zero.
TEST(InputParser, KindsWriteTheirColumns)
{
    struct Case {
        const char* what;
        Layout run;
        // Columns not named here are not compared. An empty text means the column must have been
        // cleared, while "old" means it must have been left alone.
        std::map<int, std::string> expect;
    };
    // Signs are the delicate part of the angles. A minus on the degrees covers the whole value:
    // -120 30 36 is -(120 + 0.5 + 0.01) = -120.51. It has to be taken from the text, because -00
    // as a number is not below zero, yet -00 30 0 must give -0.5. Packed values split the same
    // way: 453012.5 is 45 + 30/60 + 12.5/3600 = 45.503472. Longitudes end up in -180..180, so 200
    // becomes -160, and 200 with a W becomes 160.
    const Case cases[] = {
        {"two-digit year", {{ifYEAR, ifMONTH, ifDAY}, {"98", "7", "4"}}, {{m77tDATE, "19980704"}}},
        {"julian leap day", {{ifYEAR, ifJDAY}, {"2004", "60"}}, {{m77tDATE, "20040229"}}},
        {"julian 0 clears", {{ifYEAR, ifJDAY}, {"2004", "0"}}, {{m77tDATE, ""}}},
        {"julian 999 clears", {{ifYEAR, ifJDAY}, {"2004", "999"}}, {{m77tDATE, ""}}},
        {"day out of range clears", {{ifYEAR, ifMONTH, ifDAY}, {"2004", "2", "32"}}, {{m77tDATE, ""}}},
        {"date-time 13", {{ifYYYYJJJHHMMSSs}, {"2009123143015"}}, {{m77tDATE, "20090503"}, {m77tTIME, "1430.25"}}},
        {"date-time 14", {{ifYYYYJJJHHMMSSs}, {"20091231430155"}}, {{m77tTIME, "1430.2583"}}},
        {"date-time empty", {{ifYYYYJJJHHMMSSs}, {""}}, {{m77tDATE, ""}, {m77tTIME, ""}}},
        {"delimited date-time",
         {{ifDATETIME_DELIM}, {"2004/02/29/13/05/30.5"}},
         {{m77tDATE, "20040229"}, {m77tTIME, "1305.5083"}}},
        {"date text", {{ifDATE_YYYYMMDD}, {"2001 203"}}, {{m77tDATE, "20010203"}}},
        {"hhmmss", {{ifTIME_HHMMSS}, {"010203.5"}}, {{m77tTIME, "0102.0583"}}},
        {"hh:mm:ss", {{ifTIME_HH_MM_SS}, {"01:02:03.5"}}, {{m77tTIME, "0102.0583"}}},
        {"time pieces", {{ifHOUR_HH, ifMIN_MM, ifSEC_SS}, {"0", "5", "30"}}, {{m77tTIME, "0005.5"}}},
        {"no hour, no time", {{ifHOUR_HH, ifMIN_MM, ifSEC_SS}, {"", "5", "30"}}, {{m77tTIME, ""}}},
        {"lon wrapped", {{ifLAT, ifLON}, {"12.5", "200"}}, {{m77tLAT, "12.5"}, {m77tLON, "-160"}}},
        {"lon -180 stays", {{ifLON}, {"-180"}}, {{m77tLON, "-180"}}},
        {"west positive", {{ifLON_SIGNSWITCH}, {"75.5"}}, {{m77tLON, "-75.5"}}},
        {"a minus sign on a degree part of zero",
         {{ifLAT_sDD, ifLAT_sMM, ifLAT_sSS}, {"-00", "30", "0"}},
         {{m77tLAT, "-0.5"}}},
        {"negative degrees", {{ifLON_sDDD, ifLON_sMM, ifLON_sSS}, {"-120", "30", "36"}}, {{m77tLON, "-120.51"}}},
        {"signed ddmmss",
         {{ifLAT_sDDMMSSsss, ifLON_sDDDMMSSsss}, {"-453012.5", "-1203000"}},
         {{m77tLAT, "-45.503472"}, {m77tLON, "-120.5"}}},
        {"hemisphere letter",
         {{ifLAT_DDMMSSsssH, ifLON_dDDMMSSsssH}, {"0453012.5n", "1203000W"}},
         {{m77tLAT, "45.503472"}, {m77tLON, "-120.5"}}},
        {"hemisphere field",
         {{ifLAT, ifLAT_H, ifLON, ifLON_H}, {"12.5", "S", "10", "w"}},
         {{m77tLAT, "-12.5"}, {m77tLON, "-10"}}},
        // A hemisphere letter counts wherever it stands in the line.
        {"hemisphere fields before their values",
         {{ifLAT_H, ifLAT_sDD, ifLAT_sMM, ifLAT_sSS, ifLON_H, ifLON_sDDD, ifLON_sMM, ifLON_sSS},
          {"S", "45", "30", "0", "W", "120", "15", "0"}},
         {{m77tLAT, "-45.5"}, {m77tLON, "-120.25"}}},
        {"hemisphere fields before decimal degrees",
         {{ifLAT_H, ifLON_H, ifLAT, ifLON}, {"s", "W", "12.5", "200"}},
         {{m77tLAT, "-12.5"}, {m77tLON, "160"}}},
        {"north and east before",
         {{ifLAT_H, ifLAT, ifLON_H, ifLON}, {"N", "12.5", "E", "10"}},
         {{m77tLAT, "12.5"}, {m77tLON, "10"}}},
        {"hemisphere without a value writes none",
         {{ifLAT_H, ifLON_H}, {"S", "W"}},
         {{m77tLAT, "old"}, {m77tLON, "old"}}},
        {"nav fix now", {{ifNAVFIX_SECSTO}, {"0.004"}}, {{m77tPOS_TYPE, "1"}}},
        {"nav fix later", {{ifNAVFIX_SECSTO}, {"0.2"}}, {{m77tPOS_TYPE, "3"}}},
        {"travel time of zero depth", {{ifUNCORR_DEPTH_M_POS}, {"0"}}, {{m77tBAT_TTIME, "0"}}},
        {"travel time", {{ifUNCORR_DEPTH_M_NEG}, {"-1500"}}, {{m77tBAT_TTIME, "2"}}},
        {"corrected depths",
         {{ifCORR_DEPTH_M_NEG, ifCORR_DEPTH_M_POS}, {"-100", "1234.567"}},
         {{m77tCORR_DEPTH, "1234.57"}}},
        {"zero total field is absent", {{ifMAG_TOT, ifGRA_OBS}, {"0", "0"}}, {{m77tMAG_TOT, ""}, {m77tGRA_OBS, ""}}},
        {"magnetics and gravity",
         {{ifMAG_RES, ifMAG_DICORR, ifEOTVOS, ifFREEAIR}, {"-12.345", "1", "7.5", "-0.001"}},
         {{m77tMAG_RES, "-12.35"}, {m77tMAG_DICORR, "1"}, {m77tEOTVOS, "7.5"}, {m77tFREEAIR, "0"}}},
        {"ids as they are",
         {{ifSURVEY_ID, ifSKIP_FIELD, ifLINEID, ifPOINTID}, {" ab12 ", "x", "  L 1 ", ""}},
         {{m77tSURVEY_ID, "AB12"}, {m77tLINEID, "L 1"}, {m77tPOINTID, ""}, {m77tTIMEZONE, "old"}}},
        {"no-value begins the field",
         {{ifMAG_TOT, ifMAG_RES}, {"99990", "+99990"}, "9999"},
         {{m77tMAG_TOT, ""}, {m77tMAG_RES, "99990"}}},
        {"no-value whole field",
         {{ifMAG_TOT, ifMAG_RES}, {"99990", "9999"}, "9999", true},
         {{m77tMAG_TOT, "99990"}, {m77tMAG_RES, ""}}},
        {"degree parts never blanked", {{ifLAT_sDD, ifLAT_sMM, ifLAT_sSS}, {"0", "30", "0"}, "0"}, {{m77tLAT, "0.5"}}},
    };
    // Further rules the table holds: both corrected depth kinds write the same column, so the
    // later field wins (100 is replaced by 1234.57). A zero total field or observed gravity means
    // absent and clears its column, but a zero uncorrected depth is a real depth with travel time
    // 0. A depth of 1500 m gives a travel time of 2. The value -0.001 rounds to 0 without keeping
    // its minus sign.
    for (const auto& c : cases) {
        // A new filled record for each row, so that no column written by one row can satisfy the
        // next.
        Tm77tRay rec = prefilled();
        labels_run(c.run, rec);
        // The column's name goes into the failure text, since one row may check several columns.
        for (const auto& [column, text] : c.expect)
            EXPECT_EQ(rec[column], text) << c.what << ": " << Mgd77tColumnNames[column];
    }
}

// Messages are compared in full, so a change of wording, spacing or quoted value shows up here.
// Where a message repeats the field, it may show it after conversion: 0453012.5x is reported with
// a capital X.
TEST(InputParser, BadFieldsRaiseTheirMessages)
{
    struct Case {
        Layout run;
        const char* message;
    };
    // Date pieces depend on one another: a month needs the year, and a day needs both. Month 13 is
    // not reported itself; it leaves the month unknown, and the day then complains. Day 366 is
    // refused for 2003, which has 365 days, although 999 merely clears the date. A longitude equal
    // to the no-value text is blanked first and so reported as missing. Zero is refused for the
    // corrected depths, unlike the uncorrected positive depth and the total field. Pieces cut from
    // beyond the end of a short field are empty and fail as numbers.
    const Case cases[] = {
        {{{ifSURVEY_ID}, {"  "}}, "ERROR: Bad or Blank Survey Id in recs"},
        {{{ifDATE_YYYYMMDD}, {"2001023"}}, "STOP! \"Date YYYYMMDD\" field must have 8 characters"},
        // Date pieces without the year in the same line must not make year 0.
        {{{ifMONTH, ifDAY}, {"7", "4"}}, "Program Error: Month cannot be determined; (Year not known"},
        {{{ifDAY}, {"4"}}, "Program Error: Day cannot be determined; (Year and/or Month not known"},
        {{{ifYEAR, ifDAY}, {"2004", "4"}}, "Program Error: Day cannot be determined; (Year and/or Month not known"},
        {{{ifJDAY}, {"60"}}, "Program Error: Julian Day cannot be determined; Year not known"},
        {{{ifYEAR, ifMONTH, ifDAY}, {"2003", "13", "4"}},
         "Program Error: Day cannot be determined; (Year and/or Month not known"},
        {{{ifYEAR, ifJDAY}, {"2003", "366"}}, "Conversion to Julian Day from 2003366"},
        {{{ifYYYYJJJHHMMSSs}, {"200912314301"}},
         "STOP! \"Date-Time YYYYJJJHHMMSSs\" field must have 13 or 14 chars (tenths of secs optional)"},
        {{{ifYYYYJJJHHMMSSs}, {"2009400143015"}}, "Conversion to Julian Day from 400  (2009400143015)"},
        {{{ifTIME_HHMM}, {"1230.5"}}, "STOP! \"\" field Not set up in Program at this time"},
        {{{ifLAT}, {""}}, "ERROR: Missing Latitude"},
        {{{ifLON_SIGNSWITCH}, {"9999"}, "9999"}, "ERROR: Missing Longitude"},
        {{{ifLAT_DDMMSSsssH}, {"0453012.5"}},
         "Latitude DDMMSS.sssH Error: 0453012.5 does not have a hemisphere character"},
        {{{ifLAT_DDMMSSsssH}, {"0453012.5x"}}, "Latitude DDMMSS.sssH Error: 0453012.5X has bad hemisphere character"},
        {{{ifLON_dDDMMSSsssH}, {"1203000N"}}, "Longitude DDDMMSS.sssH Error: 1203000N has bad hemisphere character"},
        {{{ifLON_dDDMMSSsssH}, {"1203000"}},
         "Longitude DDMMSS.sssH Error: 1203000 does not have a hemisphere character"},
        {{{ifUNCORR_DEPTH_M_POS}, {"-5"}}, "WARNING: Negative depth for \"Un-Corrected Depth positive meters\" -5"},
        {{{ifUNCORR_DEPTH_M_NEG}, {"5"}}, "WARNING: Non-Negative depth for \"Un-Corrected Depth negative meters\" 5"},
        {{{ifCORR_DEPTH_M_POS}, {"0"}}, "WARNING: Non-Positive depth for \"Corrected Depth positive meters\" 0"},
        {{{ifCORR_DEPTH_M_NEG}, {"0"}}, "WARNING: Non-Negative depth for \"Corrected Depth negative meters\" 0"},
        {{{ifMAG_TOT}, {"-0.5"}}, "WARNING: Non-Positive depth for \"Mag Total Field\": -0.5"},
        {{{ifMAG_TOT2}, {"-1"}}, "WARNING: Non-Positive depth for \"Mag Total Field 2\": -1"},
        {{{ifGRA_OBS}, {"-1"}}, "WARNING: Non-Positive depth for \"Grav Observed\": -1"},
        {{{ifLAT}, {"12,5"}}, "'12,5' is not a valid floating point value"},
        {{{ifYEAR}, {"20O4"}}, "'20O4' is not a valid integer value"},
        // Fixed-position kinds on fields too short for them.
        {{{ifTIME_HHMMSS}, {"12"}}, "'' is not a valid floating point value"},
        {{{ifTIME_HH_MM_SS}, {"1"}}, "'1' is not a valid floating point value"},
        {{{ifDATETIME_DELIM}, {"2004"}}, "'2004' is not a valid integer value"},
        {{{ifDATETIME_DELIM}, {"2004/02/29"}}, "'' is not a valid floating point value"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(c.run), c.message);
}

// Fields are converted from left to right and written at once, with no undo. After an exception
// the record is a mixture of new and old columns, so a caller must not take it as unchanged.
TEST(InputParser, ColumnsBeforeAFailureKeepTheirNewText)
{
    Tm77tRay rec = prefilled();
    // The id is stored in capitals, the latitude is no number, and the valid longitude after it is
    // never reached.
    Layout r{{ifSURVEY_ID, ifLAT, ifLON}, {"ab", "bad", "10"}};
    EXPECT_THROW(labels_run(r, rec), MyException);
    EXPECT_EQ(rec[m77tSURVEY_ID], "AB");
    EXPECT_EQ(rec[m77tLAT], "old");
    EXPECT_EQ(rec[m77tLON], "old");
}

// Guards against year, month or hemisphere being remembered inside the parser from one call to the
// next.
TEST(InputParser, NothingCarriesOverFromTheLineBefore)
{
    Tm77tRay rec;
    // The letter follows its value here and still turns 10 into -10.
    labels_run({{ifYEAR, ifLAT, ifLAT_H}, {"2004", "10", "S"}}, rec);
    EXPECT_EQ(rec[m77tLAT], "-10");
    // The year 2004 was given one line earlier and must not serve this month. The check runs on a
    // new record, so a year found here could come just from something the parser kept.
    EXPECT_EQ(error_of({{ifMONTH}, {"2"}}), "Program Error: Month cannot be determined; (Year not known");
    // The hemisphere of the earlier line does not flip a later latitude.
    labels_run({{ifLAT_sDD, ifLAT_sMM, ifLAT_sSS}, {"10", "0", "0"}}, rec);
    EXPECT_EQ(rec[m77tLAT], "10");
}

TEST(InputParser, OnlyTheLabelledFieldsAreConvertedAndShortLinesAreRefused)
{
    Tm77tRay rec = prefilled();
    std::vector<int> kinds{ifLAT, ifLON};
    std::vector<std::string> fields{"1", "2"};
    // One label for two fields: the latitude is converted and the longitude column stays as it
    // was.
    std::vector<std::string> oneLabel{"Latitude Decimal Deg"};
    parse_input_line_to_rec(fields, kinds, oneLabel, rec, false, "");
    EXPECT_EQ(rec[m77tLAT], "1");
    EXPECT_EQ(rec[m77tLON], "old");

    // Three labels for two fields would read past the end of the line, so the call must be
    // refused.
    std::vector<std::string> threeLabels{"a", "b", "c"};
    EXPECT_THROW(parse_input_line_to_rec(fields, kinds, threeLabels, rec, false, ""), MyException);
}

// A doubtful date is no refusal: the column is written all the same and the note, ended by CR LF,
// is returned. The second call uses the same record and must return an empty text, so notes do not
// pile up.
TEST(InputParser, ImplausibleDatesAreWrittenAndNoted)
{
    Tm77tRay rec;
    EXPECT_EQ(labels_run({{ifYEAR, ifJDAY}, {"1799", "1"}}, rec), "Error in date:17990101\r\n");
    EXPECT_EQ(rec[m77tDATE], "17990101");
    EXPECT_EQ(labels_run({{ifYEAR, ifJDAY}, {"1999", "1"}}, rec), "");
}

// The parser is given no clock; it finds today's date through the fake system, which therefore has
// to be alive during the calls.
TEST(InputParser, DatesAfterTodayAreNoted)
{
    test::FakeSystem sys;
    // One second before 2027 begins, so the first day of 2027 is still in the future.
    sys.now = LocalTime{2026, 12, 31, 23, 59, 59};
    const std::vector<std::string> fields{"2027", "1"};
    const std::vector<int> kinds{ifYEAR, ifJDAY};
    const std::vector<std::string> labels{"Year", "Julian Day"};
    Tm77tRay rec;
    EXPECT_EQ(parse_input_line_to_rec(fields, kinds, labels, rec, false, ""), "Error in date:20270101\r\n");
    // Only the clock changes, to the end of 2027. The same line is now in the past and the note
    // must vanish, which also shows that today is read anew for each call.
    sys.now.year = 2027;
    EXPECT_EQ(parse_input_line_to_rec(fields, kinds, labels, rec, false, ""), "");
}

}  // namespace marvik
