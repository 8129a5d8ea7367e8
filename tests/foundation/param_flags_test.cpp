#include "foundation/m77t_tables.h"
#include "foundation/param_flags.h"

#include <gtest/gtest.h>

namespace marvik {

namespace {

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

// A 120-character MGD77 record with every field at its absent value.
std::string absent_mgd77()
{
    std::string r(120, ' ');
    auto put = [&](int col, const std::string& s) { r.replace(col - 1, s.size(), s); };
    put(13, "9999");
    put(17, "99");
    put(19, "99");
    put(21, "99");
    put(23, "99999");
    put(46, "999999");
    put(52, "999999");
    put(61, "999999");
    put(67, "999999");
    put(73, "+99999");
    put(91, "9999999");
    put(98, "+99999");
    put(104, "+9999");
    return r;
}

std::string put(std::string r, int col, const std::string& s)
{
    r.replace(col - 1, s.size(), s);
    return r;
}

}  // namespace

TEST(ParamFlags, ConstantStrings)
{
    EXPECT_EQ(param_flags_text(paramFlagsBase), "1001100000000000000000");
    EXPECT_EQ(param_flags_text(paramFlagsAll), std::string(22, '1'));
    EXPECT_EQ(param_flags_text(paramFlagsNone), std::string(22, '0'));
}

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
    TparamFlags f = paramFlagsAll;
    m77t_flags_from_counts(c, f, 2);
    EXPECT_EQ(param_flags_text(f), "0000000000000000100000");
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

TEST(ParamFlags, Mgd77RecordFieldsAtTheirNinesAreAbsent)
{
    struct Case {
        std::string record;
        const char* flags;
    };
    const std::string none = absent_mgd77();
    const Case cases[] = {
        {none, "1001100000000000000000"},
        {put(none, 13, "2001"), "1001100000000000000000"},  // month still 99
        {put(put(put(none, 13, "2001"), 17, "02"), 19, "03"), "1101100000000000000000"},
        {put(put(none, 21, "12"), 23, "30000"), "1011100000000000000000"},
        {put(none, 73, "-99999"), "1001100000000000000000"},  // signed nines
        {put(none, 73, "  1234"), "1001100001000000000000"},
        {put(none, 46, "012345"), "1001110000000000000000"},
        {put(none, 91, "9801234"), "1001100000000000010000"},
        {put(none, 104, "-0012"), "1001100000000000000100"},
        {put(put(none, 109, "L0001"), 114, "000123"), "1001100000000000000011"},
        {put(none, 109, "99999"), "1001100000000000000000"},
        {none.substr(0, 60), "1001100000000000000000"},  // a short record reads nothing past its end
    };
    for (const auto& c : cases) {
        TparamFlags f = paramFlagsBase;
        set_mgd77_param_flags(c.record, f);
        EXPECT_EQ(param_flags_text(f), c.flags) << c.record;
    }
}

}  // namespace marvik
