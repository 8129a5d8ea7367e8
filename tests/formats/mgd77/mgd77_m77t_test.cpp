/*
 * Checks the conversion between the 120-character MGD77 record and the text fields of MGD77T, in
 * both directions. The helpers build a sound record or field set and lay a case's own texts over
 * it, so a table row names just what it varies. In the tables a record goes through
 * normalise_record before m77t_from_record reads it, and record_from_m77t writes into a record
 * that no_value_record has already filled. The last test joins these steps in a round trip and
 * compares whole records.
 */
#include "formats/mgd77/mgd77_m77t.h"

#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77/mgd77_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::mgd77 {

namespace {

std::string cols(const std::string& rec, int col, int width)
{
    // Columns count from 1, so column 10 is index 9. A width running past the end gives a shorter
    // text instead of an error, which then fails the comparison.
    return rec.substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(width));
}

// One text to lay into a record. The texts bring their own blanks, because alignment inside the
// field is part of what a case tests.
struct Put {
    int col;
    int width;
    const char* text;
};

std::string record_with(std::initializer_list<Put> puts, char type = '5')
{
    std::string r = no_value_record();
    r[0] = type;
    put_field(r, 2, 8, "SURV01");
    // Positions are whole numbers of 0.00001 degree: 4525000 is 45.25 and -12050000 is -120.5, the
    // same point that fields_with sets as text.
    put_field(r, 28, 8, " 4525000");
    put_field(r, 36, 9, "-12050000");
    // The case's texts go in last, so a case can also replace the defaults above.
    for (const Put& p : puts) put_field(r, p.col, p.width, p.text);
    return r;
}

Tm77tRay fields_with(std::initializer_list<std::pair<int, const char*>> values)
{
    Tm77tRay f;
    f[m77tSURVEY_ID] = "SURV01";
    f[m77tLAT] = "45.25";
    f[m77tLON] = "-120.5";
    // Assigned after the defaults, so {m77tLAT, ""} takes the latitude away again; the refusal
    // test depends on that.
    for (const auto& [i, v] : values) f[static_cast<std::size_t>(i)] = v;
    return f;
}

}  // namespace

TEST(Mgd77Record, NoValueRecordHoldsEveryFieldsNoValueText)
{
    const std::string& r = no_value_record();
    ASSERT_EQ(r.size(), 120u);
    EXPECT_EQ(r[0], '5');
    // The zone is the exception to the nines: it starts at +00, while a record made from fields
    // without a zone gets +99.
    EXPECT_EQ(cols(r, 10, 3), "+00");
    EXPECT_EQ(cols(r, 13, 15), "999999999999999");
    EXPECT_EQ(cols(r, 45, 16), "9999999999999999");
    EXPECT_EQ(cols(r, 61, 12), "999999999999");
    EXPECT_EQ(cols(r, 73, 6), "+99999");
    EXPECT_EQ(cols(r, 79, 1), "9");
    EXPECT_EQ(cols(r, 80, 5), "+9999");
    EXPECT_EQ(cols(r, 85, 6), "+99999");
    EXPECT_EQ(cols(r, 91, 7), "9999999");
    EXPECT_EQ(cols(r, 98, 6), "+99999");
    EXPECT_EQ(cols(r, 104, 5), "+9999");
    EXPECT_EQ(cols(r, 109, 12), "999999999999");
}

// A date stands or falls as a whole: 84 in an old type 3 record becomes 1984, but a year of nines
// or blanks, or a month or day of 99, turns all eight characters to nines. Signed fields have just
// their unsigned nines rewritten; -99999 differs by its sign and stays a measured value.
TEST(Mgd77Record, NormaliseTidiesZoneYearsAndSignedNoValues)
{
    struct Case {
        const char* name;
        std::string in;
        int col;
        int width;
        const char* expected;
    } cases[] = {
        {"zone 5 gets its sign", record_with({{10, 3, "  5"}}), 10, 3, "+05"},
        {"zone -5 keeps its sign", record_with({{10, 3, " -5"}}), 10, 3, "-05"},
        {"zone of letters", record_with({{10, 3, "abc"}}), 10, 3, "+99"},
        {"zone above 99", record_with({{10, 3, "150"}}), 10, 3, "+99"},
        {"old format year gets its century", record_with({{13, 8, "  840612"}}, '3'), 13, 8, "19840612"},
        {"old format nines year", record_with({{13, 8, "  990612"}}, '3'), 13, 8, "99999999"},
        {"old format blank year", record_with({{13, 8, "    0612"}}, '3'), 13, 8, "99999999"},
        {"missing month makes date nines", record_with({{13, 8, "19849912"}}), 13, 8, "99999999"},
        {"missing day makes date nines", record_with({{13, 8, "19840699"}}), 13, 8, "99999999"},
        {"residual unsigned nines", record_with({{73, 6, "999999"}}), 73, 6, "+99999"},
        {"residual blank-led nines", record_with({{73, 6, " 99999"}}), 73, 6, "+99999"},
        {"residual value stays", record_with({{73, 6, "-99999"}}), 73, 6, "-99999"},
        {"sensor depth nines", record_with({{85, 6, "999999"}}), 85, 6, "+99999"},
        {"eotvos nines", record_with({{98, 6, " 99999"}}), 98, 6, "+99999"},
        {"diurnal nines", record_with({{80, 5, "99999"}}), 80, 5, "+9999"},
        {"free-air nines", record_with({{104, 5, " 9999"}}), 104, 5, "+9999"},
    };
    for (Case& c : cases) {
        // The record is changed in place, so the loop needs its cases by non-const reference.
        normalise_record(c.in);
        EXPECT_EQ(cols(c.in, c.col, c.width), c.expected) << c.name;
    }
}

TEST(Mgd77Record, FromMgd77tFields)
{
    // Numbers become scaled integers, right-aligned in blanks: a depth of 1234.5 is stored as
    // 12345 tenths. Time splits into two hour digits and five digits of thousandths of a minute.
    // For 1259.9999 the minutes are 59999.9 thousandths, which round to 60000 and carry into
    // 13:00; at 2359.9999 the carry runs on through day, month and year to 20020101.
    struct Case {
        const char* name;
        Tm77tRay fields;
        int col;
        int width;
        const char* expected;
    } cases[] = {
        {"survey id", fields_with({}), 2, 8, "SURV01  "},
        {"position", fields_with({}), 28, 17, " 4525000-12050000"},
        {"time splits into hour and minutes", fields_with({{m77tTIME, "1234.5"}}), 21, 7, "1234500"},
        {"early time", fields_with({{m77tTIME, "0005.123"}}), 21, 7, "0005123"},
        {"no time", fields_with({}), 21, 7, "9999999"},
        {"date", fields_with({{m77tDATE, "19840612"}}), 13, 8, "19840612"},
        {"no date", fields_with({}), 13, 8, "99999999"},
        {"zone 5", fields_with({{m77tTIMEZONE, "5"}}), 10, 3, "+05"},
        {"zone -5", fields_with({{m77tTIMEZONE, "-5"}}), 10, 3, "-05"},
        {"no zone", fields_with({}), 10, 3, "+99"},
        {"travel time", fields_with({{m77tBAT_TTIME, "1.6460"}}), 46, 6, " 16460"},
        {"depth", fields_with({{m77tCORR_DEPTH, "1234.5"}}), 52, 6, " 12345"},
        {"shallow depth zero-filled", fields_with({{m77tCORR_DEPTH, "0.5"}}), 52, 6, "    05"},
        {"one-digit correction code", fields_with({{m77tBAT_CPCO, "3"}}), 58, 2, "03"},
        {"diurnal correction", fields_with({{m77tMAG_DICORR, "12.3"}}), 80, 5, "  123"},
        {"negative residual", fields_with({{m77tMAG_RES, "-123.4"}}), 73, 6, " -1234"},
        {"no residual", fields_with({}), 73, 6, "+99999"},
        {"sensor depth", fields_with({{m77tMAG_SDEPTH, "12"}}), 85, 6, "    12"},
        {"gravity", fields_with({{m77tGRA_OBS, "980123.4"}}), 91, 7, "9801234"},
        {"line id keeps its tail", fields_with({{m77tLINEID, "ABCDEFG"}}), 109, 5, "CDEFG"},
        {"short line id, right-aligned", fields_with({{m77tLINEID, "L1"}}), 109, 5, "   L1"},
        {"short point id, right-aligned", fields_with({{m77tPOINTID, "151"}}), 114, 6, "   151"},
        {"time just below the hour", fields_with({{m77tTIME, "1259.9999"}}), 21, 7, "1300000"},
        {"time just below midnight", fields_with({{m77tDATE, "20011231"}, {m77tTIME, "2359.9999"}}), 13, 15,
         "200201010000000"},
        {"point id keeps its tail", fields_with({{m77tPOINTID, "P1234567"}}), 114, 6, "234567"},
        {"nav quality", fields_with({{m77tNAV_QUALCO, "5"}}), 120, 1, "5"},
        {"quality codes not carried", fields_with({{m77tBAT_QUALCO, "1"}}), 45, 1, "9"},
    };
    for (const Case& c : cases) {
        // Starting from the no-value record shows what the conversion leaves alone: column 45
        // keeps its 9 although m77tBAT_QUALCO was set.
        std::string rec = no_value_record();
        record_from_m77t(c.fields, rec);
        EXPECT_EQ(cols(rec, c.col, c.width), c.expected) << c.name;
    }
}

TEST(Mgd77Record, FieldsThatDoNotFitAreRefusedNotCut)
{
    // Each entry breaks one rule: nine characters for an eight-wide id, a letter in a number,
    // 1234567 tenths for six columns, a date with dashes, a zone of four characters, and an empty
    // latitude, as a record must have a position.
    const Tm77tRay bad[] = {
        fields_with({{m77tSURVEY_ID, "SURVEY123"}}), fields_with({{m77tCORR_DEPTH, "12a"}}),
        fields_with({{m77tMAG_TOT, "123456.7"}}),    fields_with({{m77tDATE, "1984-06-12"}}),
        fields_with({{m77tTIMEZONE, "-100"}}),       fields_with({{m77tLAT, ""}}),
    };
    for (const Tm77tRay& f : bad) {
        // A fresh record for each case, since a refused conversion may have written some fields
        // before it threw.
        std::string rec = no_value_record();
        EXPECT_THROW(record_from_m77t(f, rec), MyException) << join_m77t_line(f);
    }
}

TEST(Mgd77Record, ToMgd77tFields)
{
    // The latest date accepted is passed in as yyyymmdd, so the result doesn't depend on the
    // clock: 20240102 is one day too late and comes back empty.
    const int today = 20240101;
    struct Case {
        const char* name;
        std::string rec;
        int field;
        const char* expected;
    } cases[] = {
        {"date kept", record_with({{13, 8, "19840612"}}), m77tDATE, "19840612"},
        {"date before 1800 dropped", record_with({{13, 8, "17991231"}}), m77tDATE, ""},
        {"date after today dropped", record_with({{13, 8, "20240102"}}), m77tDATE, ""},
        {"time", record_with({{21, 7, "1234500"}}), m77tTIME, "1234.5"},
        {"early time keeps leading zeros", record_with({{21, 7, "0005500"}}), m77tTIME, "0005.5"},
        {"no time", record_with({}), m77tTIME, ""},
        {"position", record_with({}), m77tLAT, "45.25"},
        {"longitude", record_with({}), m77tLON, "-120.5"},
        {"travel time", record_with({{46, 6, " 16460"}}), m77tBAT_TTIME, "1.646"},
        {"depth", record_with({{52, 6, " 12345"}}), m77tCORR_DEPTH, "1234.5"},
        {"blank depth is no value", record_with({{52, 6, "      "}}), m77tCORR_DEPTH, ""},
        {"diurnal correction", record_with({{80, 5, "  123"}}), m77tMAG_DICORR, "12.3"},
        {"residual nines", record_with({{73, 6, "+99999"}}), m77tMAG_RES, ""},
        {"negative residual", record_with({{73, 6, " -1234"}}), m77tMAG_RES, "-123.4"},
        {"sensor depth", record_with({{85, 6, "    12"}}), m77tMAG_SDEPTH, "12"},
        {"line id", record_with({{109, 5, "  L12"}}), m77tLINEID, "L12"},
        {"no line id", record_with({}), m77tLINEID, ""},
        {"nav quality 0 is none", record_with({{120, 1, "0"}}), m77tNAV_QUALCO, ""},
        {"nav quality 5", record_with({{120, 1, "5"}}), m77tNAV_QUALCO, "5"},
        {"correction code blanks to zeros", record_with({{58, 2, " 3"}}), m77tBAT_CPCO, "03"},
    };
    for (Case& c : cases) {
        // Expected texts are the result of normalising and converting together, so a failing case
        // can have its cause in either step.
        normalise_record(c.rec);
        Tm77tRay f;
        m77t_from_record(c.rec, today, f);
        EXPECT_EQ(f[static_cast<std::size_t>(c.field)], c.expected) << c.name;
    }
    Tm77tRay f;
    // Stray characters inside a number must throw; treating them as no value would silently lose a
    // measurement.
    EXPECT_THROW(m77t_from_record(record_with({{73, 6, " 12a4 "}}), today, f), MyException);
    EXPECT_THROW(m77t_from_record(record_with({{52, 6, "1x2345"}}), today, f), MyException);
}

// Every field an MGD77 record can hold comes back after a trip through the
// MGD77T fields.
TEST(Mgd77Record, EveryFieldSurvivesTheTripThroughMgd77t)
{
    // The numbers are written just as record_from_m77t pads them, and none is a no-value form,
    // because the final check compares every character.
    std::string rec = record_with({{10, 3, "-05"},    {13, 8, "19840612"}, {21, 7, "1234567"}, {45, 1, "1"},
                                   {46, 6, " 16460"}, {52, 6, " 12345"},   {58, 2, "03"},      {60, 1, "1"},
                                   {61, 6, "512345"}, {67, 6, "512346"},   {73, 6, " -1234"},  {79, 1, "1"},
                                   {80, 5, " -123"},  {85, 6, "    12"},   {91, 7, "9801234"}, {98, 6, "  -345"},
                                   {104, 5, " -456"}, {109, 5, "L1234"},   {114, 6, "P12345"}, {120, 1, "5"}});
    normalise_record(rec);
    Tm77tRay f;
    m77t_from_record(rec, 20240101, f);
    // Anything the fields failed to carry would show here as its no-value text.
    std::string back = no_value_record();
    record_from_m77t(f, back);
    EXPECT_EQ(back, rec);
}

}  // namespace marvik::mgd77
