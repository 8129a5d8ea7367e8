/*
 * Feeds MGD77T records to repair_record, which changes the record in place and returns a bit mask
 * of fixes with a list of the changed fields. The first test puts one text at a time into an empty
 * record and checks the field, the mask, the list and the untouched columns. The second puts
 * several bad fields into one record and checks that their fixes add up.
 */
#include "formats/mgd77t/m77t_repair.h"

#include "foundation/dates.h"
#include "formats/mgd77t/m77t_tables.h"
#include "foundation/records.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik::mgd77t {

// One field of an otherwise empty record at a time: what the repair leaves
// in it and which fix it counts. A field the format allows keeps its text
// as it stands (positions and times of any width, codes without leading
// zeros); every field changed is reported with its text before and after.
TEST(Mgd77tRepair, EachFieldIsKeptMendedOrEmptied)
{
    struct Case {
        Mgd77tColumn column;
        const char* text;
        const char* after;
        int fix;  // a Fix, or -1 for none
    };
    constexpr int none = -1;
    // The latest year accepted moves with the clock, so the date limit is built at run time and
    // tested after the fixed rows.
    const std::string thisYear = std::to_string(current_year());
    const std::string nextYear = std::to_string(current_year() + 1);
    // Bad texts are emptied, except a date with blanks for leading zeros: "1995 4 2" becomes
    // 19950402. A date with the letter O in place of a zero is not mended. LINEID and POINTID
    // share one fix, Fix::SeisIds.
    const Case cases[] = {
        {m77tTIMEZONE, "-5", "-5", none},
        {m77tTIMEZONE, "13", "13", none},
        {m77tTIMEZONE, "14", "", int(Fix::TimeZone)},
        {m77tTIMEZONE, "99", "", int(Fix::TimeZone)},
        {m77tTIMEZONE, "+0x", "", int(Fix::TimeZone)},
        {m77tDATE, "19950412", "19950412", none},
        {m77tDATE, "1995 4 2", "19950402", int(Fix::Date)},
        {m77tDATE, "17991231", "", int(Fix::Date)},
        {m77tDATE, "19951301", "", int(Fix::Date)},
        {m77tDATE, "19950132", "", int(Fix::Date)},
        {m77tDATE, "1995041", "", int(Fix::Date)},
        {m77tDATE, "1995O412", "", int(Fix::Date)},
        {m77tTIME, "2359.9", "2359.9", none},
        {m77tTIME, "12.5", "12.5", none},
        {m77tTIME, "1230.12345678", "1230.12345678", none},
        {m77tTIME, "1200.000", "1200.000", none},
        {m77tTIME, "2400", "", int(Fix::Time)},
        {m77tTIME, "12h30", "", int(Fix::Time)},
        {m77tPOS_TYPE, "1", "1", none},
        {m77tPOS_TYPE, "3", "3", none},
        {m77tPOS_TYPE, "9", "", int(Fix::PosType)},
        {m77tNAV_QUALCO, "5", "5", none},
        {m77tNAV_QUALCO, "1", "1", none},
        {m77tNAV_QUALCO, "4", "4", none},
        {m77tNAV_QUALCO, "0", "", int(Fix::NavQual)},
        {m77tNAV_QUALCO, "9", "", int(Fix::NavQual)},
        {m77tBAT_CPCO, "7", "7", none},
        {m77tBAT_CPCO, "98", "98", none},
        {m77tBAT_CPCO, "0", "", int(Fix::CorrCode)},
        {m77tBAT_CPCO, "99", "", int(Fix::CorrCode)},
        {m77tBAT_TYPCO, "2", "", int(Fix::TypeCode)},
        {m77tBAT_QUALCO, "0", "0", none},
        {m77tBAT_QUALCO, "7", "", int(Fix::BathQual)},
        {m77tMAG_RESSEN, "2", "2", none},
        {m77tMAG_RESSEN, "3", "", int(Fix::MagSensor)},
        {m77tMAG_QUALCO, "x", "", int(Fix::MagQual)},
        {m77tGRA_QUALCO, "6", "6", none},
        {m77tGRA_QUALCO, "-1", "", int(Fix::GravQual)},
        {m77tLINEID, "99999", "", int(Fix::SeisIds)},
        {m77tLINEID, "9999", "9999", none},
        {m77tPOINTID, "999999", "", int(Fix::SeisIds)},
        {m77tLAT, "north", "north", none},  // positions are the caller's
        {m77tLAT, "45.12345678", "45.12345678", none},
        {m77tLON, "-70.00000001", "-70.00000001", none},
        {m77tCORR_DEPTH, "deep", "deep", none},
    };
    for (const Case& c : cases) {
        Tm77tRay f;
        f[c.column] = c.text;
        const Repair r = repair_record(f);
        EXPECT_EQ(f[c.column], c.after) << c.text;
        // A Fix is a bit position, not a mask: value n gives 1u << n, and an unchanged field must
        // leave the mask at 0.
        EXPECT_EQ(r.bits, c.fix == none ? 0u : 1u << c.fix) << c.text;
        if (c.fix == none) {
            EXPECT_TRUE(r.fields.empty()) << c.text;
        } else {
            ASSERT_EQ(r.fields.size(), 1u) << c.text;
            EXPECT_EQ(r.fields[0].column, int(c.column));
            EXPECT_EQ(r.fields[0].before, c.text);
            EXPECT_EQ(r.fields[0].after, c.after);
        }
        // A repair must not spill into other columns, such as emptying the time along with a bad
        // date.
        for (int i = 0; i < mgd77tColumnCount; ++i)
            if (i != c.column) {
                EXPECT_EQ(f[static_cast<std::size_t>(i)], "") << c.text << " column " << i;
            }
    }
    Tm77tRay f;
    f[m77tDATE] = thisYear + "0101";
    EXPECT_EQ(repair_record(f).bits, 0u);
    // The record is reused, so only the year differs between the two checks: January 1 of the
    // current year passes, the same day a year later counts as a date fix.
    f[m77tDATE] = nextYear + "0101";
    EXPECT_TRUE(repair_record(f).has(Fix::Date));
}

// Every bad field of one record is counted once, empty fields never.
TEST(Mgd77tRepair, ARecordOfManyFaultsCountsEachOnce)
{
    Tm77tRay f;
    f[m77tTIMEZONE] = "77";
    f[m77tDATE] = "2OO10101";
    f[m77tTIME] = "9999";
    f[m77tBAT_CPCO] = "x";
    f[m77tGRA_QUALCO] = "9";
    const Repair r = repair_record(f);
    EXPECT_EQ(r.bits, (1u << int(Fix::TimeZone)) | (1u << int(Fix::Date)) | (1u << int(Fix::Time)) |
                          (1u << int(Fix::CorrCode)) | (1u << int(Fix::GravQual)));
    ASSERT_EQ(r.fields.size(), 5u);
    // The date and time come at indexes 1 and 2, after the time zone, following column order. The
    // list keeps the original text although the record's own field is already empty.
    EXPECT_EQ(r.fields[1].before, "2OO10101");
    EXPECT_EQ(r.fields[2].before, "9999");
    for (const std::string& v : f) EXPECT_EQ(v, "");
    Tm77tRay empty;
    EXPECT_EQ(repair_record(empty).bits, 0u);
}

}  // namespace marvik::mgd77t
