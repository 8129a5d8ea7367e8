/*
 * Checks how inventory lines and data records are reshaped for MGD77T and MAG88T: a line is cut
 * down to its header, and a record is moved between the two layouts. The inventory tests build
 * lines whose fields name their own positions, so the expected ending shows where the cut fell.
 * The record tests mostly fill the output with "kept" first, so a column left alone can be told
 * from one that was written or blanked. Unusable input is expected to raise MyException.
 */
#include "formats/mgd77t/m77t_tables.h"
#include "formats/mgd77t/record_conversions.h"
#include "m77t_fixture.h"

#include <gtest/gtest.h>

namespace marvik {

namespace {

// An inventory line of `total` fields whose field i holds "f<i>", with
// chosen fields replaced.
std::string inventory_line(int total, std::initializer_list<std::pair<int, const char*>> set = {})
{
    std::vector<std::string> f(total);
    for (int i = 0; i < total; ++i) f[i] = "f" + std::to_string(i);
    // Each index must be below `total`, because the vector is not grown here.
    for (auto [i, v] : set) f[i] = v;
    std::string line;
    // Tabs go between fields only, so 96 fields give 95 tabs, and an empty last field leaves the
    // line ending in a tab.
    for (int i = 0; i < total; ++i) line += (i ? "\t" : "") + f[i];
    return line;
}

}  // namespace

TEST(InventoryToHeader, CutsTheLineAtItsHeaderFields)
{
    // Fields f0 to f57 stay, 58 in all, hence the 57 tabs counted below. The airborne line keeps
    // 30, f0 to f29.
    std::string h = reformat_h77tsrec_2_h77trec(inventory_line(96));
    EXPECT_TRUE(h.ends_with("\tf56\tf57")) << h;
    EXPECT_EQ(std::count(h.begin(), h.end(), '\t'), 57);

    std::string a = reformat_h88tsrec_2_h88trec(inventory_line(43));
    EXPECT_TRUE(a.ends_with("\tf28\tf29")) << a;
}

TEST(InventoryToHeader, EmptyTrailingHeaderFieldsAreDropped)
{
    // Indexes count from 0, so 49 to 57 are the last nine header fields. With all of them empty
    // the header must end at f48, with no tabs trailing after it.
    std::initializer_list<std::pair<int, const char*>> empty50to58 = {{49, ""}, {50, ""}, {51, ""}, {52, ""}, {53, ""},
                                                                      {54, ""}, {55, ""}, {56, ""}, {57, ""}};
    std::string h = reformat_h77tsrec_2_h77trec(inventory_line(96, empty50to58));
    EXPECT_TRUE(h.ends_with("\tf48")) << h;
}

TEST(InventoryToHeader, MissingDateAddedIsRefused)
{
    struct Case {
        std::string line;
        bool airborne;
        const char* message;
    };
    // The date added is the field right after the header: index 58, or 30 for airborne. A lone
    // space counts as missing, and so does a line of 58 fields, which ends at index 57.
    const Case cases[] = {
        {inventory_line(96, {{58, " "}}), false, "Error in  reformat_h77tsrec_2_h77trec, No Find h77tsDATE_ADDED"},
        {inventory_line(58), false, "Error in  reformat_h77tsrec_2_h77trec, No Find h77tsDATE_ADDED"},
        {inventory_line(43, {{30, ""}}), true, "Error in  reformat_h88tsrec_2_h88trec, No Find h88tsDATE_ADDED"},
    };
    for (const auto& c : cases) {
        try {
            c.airborne ? reformat_h88tsrec_2_h88trec(c.line) : reformat_h77tsrec_2_h77trec(c.line);
            // Reached only when the call above returns, so a conversion that accepts the line
            // fails the test.
            ADD_FAILURE() << "no error";
        } catch (const MyException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(RecordConversion, TimesAreReExpressed)
{
    struct Case {
        const char* m77t;
        const char* m88t;
    };
    // MGD77T to MAG88T, then MAG88T to MGD77T (five decimals of minutes).
    const Case there[] = {{"1230.25", "123015"}, {"0005.5", "000530"}, {"0000", "000000"}, {"", ""}};
    // The fraction of a minute becomes seconds: .25 of a minute is 15 s, so "1230.25" gives
    // "123015".
    for (const auto& c : there) EXPECT_EQ(m77t_time_to_m88t_time(c.m77t), c.m88t) << c.m77t;
    const Case back[] = {{"0830.50833", "083030.5"}, {"1230.25", "123015"}, {"", ""}};
    // Seconds become a fraction of a minute: 30.5 / 60 = 0.508333, cut to "0830.50833". Trailing
    // zeros are not written, so 15 s gives ".25".
    for (const auto& c : back) EXPECT_EQ(m88t_time_to_m77t_time(c.m88t), c.m77t) << c.m88t;
    EXPECT_THROW(m77t_time_to_m88t_time("12:30"), MyException);
    EXPECT_THROW(m88t_time_to_m77t_time("x"), MyException);
}

TEST(RecordConversion, Mgd77tToMag88tMovesTheSharedColumns)
{
    Tm77tRay in = test::m77t_named();
    // The other fields are expected to hold their column names, but the time is parsed, so it
    // needs a real value.
    in[m77tTIME] = "1230.25";
    Tm88tRay out;
    out.fill("kept");
    // With false as the last argument, columns that MGD77T cannot supply, such as ALT_GPS, keep
    // what `out` held. The call with true further down blanks them.
    m77t_rec_to_m88t_rec(in, out, false);
    EXPECT_EQ(out[m88tTIME], "123015");
    EXPECT_EQ(out[m88tFIDUCIAL], "POINTID");
    EXPECT_EQ(out[m88tMAG_TOTOBS], "MAG_TOT");
    EXPECT_EQ(out[m88tMAG_TOTCOR], "MAG_TOT2");
    EXPECT_EQ(out[m88tMAG_QUALCO], "MAG_QUALCO");
    EXPECT_EQ(out[m88tNAV_QUALCO], "NAV_QUALCO");
    EXPECT_EQ(out[m88tALT_GPS], "kept");
    EXPECT_EQ(out[m88tIGRF_CORR], "kept");
    m77t_rec_to_m88t_rec(in, out, true);
    EXPECT_EQ(out[m88tALT_GPS], "");
}

TEST(RecordConversion, Mag88tToMgd77tTakesTotalFieldsOnlyWhenPresent)
{
    const Tm88tRay in = test::m88t_rec(
        {{m88tSURVEY_ID, "AIR1"}, {m88tTIME, "083030.5"}, {m88tMAG_TOTCOR, "51234.5"}, {m88tFIDUCIAL, "17"}});
    Tm77tRay out;
    out.fill("kept");
    m88t_rec_to_m77t_rec(in, out, false);
    EXPECT_EQ(out[m77tTIME], "0830.50833");
    // The input has no MAG_TOTOBS, so the total already in `out` survives, unlike the empty date
    // below, which overwrites.
    EXPECT_EQ(out[m77tMAG_TOT], "kept");
    EXPECT_EQ(out[m77tMAG_TOT2], "51234.5");
    EXPECT_EQ(out[m77tPOINTID], "17");
    EXPECT_EQ(out[m77tDATE], "");  // shared columns are copied even when empty
    EXPECT_EQ(out[m77tCORR_DEPTH], "kept");
    m88t_rec_to_m77t_rec(in, out, true);
    EXPECT_EQ(out[m77tMAG_TOT], "");
    EXPECT_EQ(out[m77tCORR_DEPTH], "");
}

TEST(RecordConversion, AnEmptyTimeConvertsToAnEmptyTime)
{
    // A record without a time must not stop a whole download.
    Tm77tRay in = test::m77t_rec({{m77tSURVEY_ID, "AB"}, {m77tLAT, "1"}});
    Tm88tRay out;
    m77t_rec_to_m88t_rec(in, out, true);
    EXPECT_EQ(out[m88tTIME], "");
    EXPECT_EQ(out[m88tLAT], "1");

    // LAT holds "1" in the input, so finding "kept" afterwards shows that the refused time left
    // the output untouched.
    in[m77tTIME] = "noon";
    out.fill("kept");
    EXPECT_THROW(m77t_rec_to_m88t_rec(in, out, false), MyException);
    EXPECT_EQ(out[m88tLAT], "kept");  // nothing half-converted
}

}  // namespace marvik
