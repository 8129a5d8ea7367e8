/*
 * Checks two ways of deriving parameter flags from MGD77T and MAG88T records, with the flags
 * compared as text, one character per slot. The marked path sets slots straight from one record
 * and adds to those already set. The counted path first tallies filled columns over several
 * records, then rewrites the flags from the tallies and a threshold.
 */
#include "formats/mgd77t/m77t_param_flags.h"
#include "formats/mgd77t/m77t_tables.h"

#include <gtest/gtest.h>

namespace marvik {

namespace {

// Columns not listed stay empty strings, so a test names just the fields that should count.
Tm77tRay m77t(std::initializer_list<std::pair<int, const char*>> values)
{
    Tm77tRay r;
    for (auto [c, v] : values) r[c] = v;
    return r;
}

Tm88tRay m88t(std::initializer_list<std::pair<int, const char*>> values)
{
    Tm88tRay r;
    for (auto [c, v] : values) r[c] = v;
    return r;
}

}  // namespace

TEST(ParamFlags, MarkedMgd77tPathSetsTheColumnsSlotsButNotDiurnal)
{
    TparamFlags f = paramFlagsNone;
    set_m77t_param_flags(m77t({{m77tSURVEY_ID, "A"},
                               {m77tLON, "12"},
                               {m77tCORR_DEPTH, "100"},
                               {m77tMAG_DICORR, "3"},
                               {m77tFREEAIR, " "},
                               {m77tPOINTID, "7"}}),
                         f);
    // A blank counts as text (no trimming); a position needs both halves;
    // the diurnal correction is left to the counted path.
    EXPECT_EQ(param_flags_text(f), "1000001000000000000101");
    set_m77t_param_flags(m77t({{m77tLAT, "1"}, {m77tLON, "2"}}), f);
    EXPECT_EQ(param_flags_text(f), "1001101000000000000101");  // slots are never cleared
}

TEST(ParamFlags, MarkedMag88tPathMapsEveryMagneticComponent)
{
    TparamFlags f = paramFlagsBase;
    set_m88t_param_flags(m88t({{m88tMAG_TOTCOR, "1"},
                               {m88tMAG_DECLIN, "1"},
                               {m88tMAG_INCLIN, "1"},
                               {m88tMAG_DICORR, "1"},
                               {m88tIGRF_CORR, "1"},
                               {m88tFIDUCIAL, "9"},
                               {m88tALT_GPS, "100"}}),
                         f);
    EXPECT_EQ(param_flags_text(f), "1001100010100001100001");
}

TEST(ParamFlags, CountedPathNeedsTheThreshold)
{
    Tm77tParamCounts c{};
    count_m77t_params(c, m77t({{m77tLAT, "1"}, {m77tMAG_DICORR, "2"}, {m77tTIME, "1200"}}));
    count_m77t_params(c, m77t({{m77tLAT, "1"}, {m77tLON, "2"}, {m77tMAG_DICORR, "2"}}));
    EXPECT_EQ(c[0], 1);  // latitude without longitude is no position
    // Starting from all flags set shows that the counted path also clears slots, unlike the marked
    // one: with threshold 2 only the diurnal correction, filled in both records, remains.
    TparamFlags f = paramFlagsAll;
    m77t_flags_from_counts(c, f, 2);
    EXPECT_EQ(param_flags_text(f), "0000000000000000100000");
    // With threshold 1 the single time and the single full position pass too; the one position
    // count turns on two slots, at indexes 3 and 4.
    m77t_flags_from_counts(c, f, 1);
    EXPECT_EQ(param_flags_text(f), "0011100000000000100000");

    Tm88tParamCounts c8{};
    count_m88t_params(c8, m88t({{m88tMAG_DECLIN, "5"}, {m88tIGRF_CORR, "1"}, {m88tFIDUCIAL, "1"}}));
    count_m88t_params(c8, m88t({{m88tIGRF_CORR, "1"}, {m88tFIDUCIAL, "2"}, {m88tMAG_Z_VERT, "1"}}));
    m88t_flags_from_counts(c8, f, 2);
    // One declination is not enough; IGRF_CORR is counted but has no slot.
    EXPECT_EQ(c8[13], 2);
    EXPECT_EQ(param_flags_text(f), "0000000000000000000001");
}

}  // namespace marvik
