#include "formats/mgd77/mgd77.h"
#include "formats/mgd77t/m77t_params.h"
#include "formats/mgd77t/m77t_records.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik {

namespace {

std::string column_name(TdataType param)
{
    Mgd77tColumn column{};
    return mgd77t::m77t_column_of(param, column) ? std::string(Mgd77tColumnNames[column]) : "none";
}

std::string column_name(TdataType param, mgd77t::Mag88tTotal total)
{
    Mag88tColumn column{};
    return mgd77t::m88t_column_of(param, total, column) ? std::string(Mag88tColumnNames[column]) : "none";
}

}  // namespace

// One hand-written record of each format, and for each parameter the column
// every program takes it from and the text it finds there. The MGD77 record
// holds the same values in its own units; its field is the MGD77T column's.
TEST(ParamColumns, EachParameterNamesOneColumnInEachFormat)
{
    //                  SURVEY_ID TZ DATE     TIME   LAT  LON  POS NAVQ TTIME   DEPTH  CPCO TYPCO BQ
    const std::string m77t = "T1\t0\t20010203\t0430.5\t10.5\t20.5\t1\t\t1.2345\t 925.9 \t01\t1\t\t"
                             // MAG_TOT MAG_TOT2 MAG_RES RESSEN DICORR SDEPTH MQ GRA_OBS EOTVOS FREEAIR
                             "45678.9\t45600.1\t-123.4\t1\t2.5\t10\t\t981234.5\t7.5\t-12.3";
    Tm77tRay f77;
    split_m77t_line(m77t, f77, FieldText::Trimmed);
    // The same values in MGD77's columns and units (travel time in 1/10,000 s,
    // the others in tenths).
    std::string mgd77(120, '9');
    auto put = [&mgd77](int col, const std::string& text) { mgd77.replace(std::size_t(col - 1), text.size(), text); };
    put(1, "5");
    put(46, "012345");
    put(52, "  9259");
    put(61, "456789");
    put(67, "456001");
    put(73, " -1234");
    put(91, "9812345");
    put(104, " -123");

    struct Case {
        TdataType param;
        const char* column;  // MGD77T
        const char* text;
        int mgdColumn, mgdWidth;  // MGD77, 1-based
        std::int32_t mgdValue, mgdNoValue;
    };
    const Case cases[] = {
        {dtTTIME, "BAT_TTIME", "1.2345", 46, 6, 12345, 999999},
        {dtTOPO, "CORR_DEPTH", "925.9", 52, 6, 9259, 999999},
        {dtTOTMAG, "MAG_TOT", "45678.9", 61, 6, 456789, 999999},
        {dtRESMAG, "MAG_RES", "-123.4", 73, 6, -1234, 99999},
        {dtOBSGRAV, "GRA_OBS", "981234.5", 91, 7, 9812345, 9999999},
        {dtFREEAIR, "FREEAIR", "-12.3", 104, 5, -123, 9999},
        // The second total field: the sounding plotter reads and saves it.
        {dtTOTMAG2, "MAG_TOT2", "45600.1", 67, 6, 456001, 999999},
        // Kept in the format but taken by no program as its one value.
        {dtMAGDICORR, "none", "", 0, 0, 0, 0},
        // Not kept at all.
        {dtMAGDECLIN, "none", "", 0, 0, 0, 0},
        {dtLINEID, "none", "", 0, 0, 0, 0},
        {dtNONE, "none", "", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column + std::string(" of parameter ") + std::to_string(int(c.param)));
        EXPECT_EQ(column_name(c.param), c.column);
        EXPECT_EQ(mgd77t::m77t_param_text(c.param, f77), c.text);
        mgd77::Field field{};
        ASSERT_EQ(mgd77::field_of(c.param, field), c.mgdColumn > 0);
        if (c.mgdColumn == 0) continue;
        EXPECT_EQ(mgd77::info(field).col, c.mgdColumn);
        EXPECT_EQ(mgd77::info(field).width, c.mgdWidth);
        std::int32_t v = 0;
        EXPECT_EQ(mgd77::read_int(mgd77, field, v), mgd77::Read::Value);
        EXPECT_EQ(v, c.mgdValue);
        EXPECT_EQ(mgd77::no_value_number(field), c.mgdNoValue);
    }
    // The plotter offers the second total field for MAG88T data alone: an
    // MGD77 record plots none for it, though its field holds a value.
    std::int32_t plotted = 0;
    EXPECT_EQ(mgd77::plotted_value(mgd77, dtTOTMAG2, -999999, plotted), mgd77::Read::NoValue);
    EXPECT_EQ(plotted, -999999);
    // A record that ends early has its last columns empty.
    Tm77tRay shortRecord;
    split_m77t_line("T1\t0\t20010203\t0430.5\t10.5\t20.5\t1\t\t1.5", shortRecord, FieldText::Trimmed);
    EXPECT_EQ(mgd77t::m77t_param_text(dtTTIME, shortRecord), "1.5");
    EXPECT_EQ(mgd77t::m77t_param_text(dtFREEAIR, shortRecord), "");
}

// MAG88T keeps the total field twice; which one stands for it is the
// caller's named choice.
TEST(ParamColumns, Mag88tTotalFieldByEachChoice)
{
    //                        SURVEY_ID DATE TIME LAT LON ALTx3 POS LINE FID DIR NAVQ
    const std::string both = "A1\t20010203\t043000\t10.5\t20.5\t\t\t\t\t\t\t\t\t"
                             // TOTOBS TOTCOR RES DECLIN HORIZ X Y Z INCLIN DICORR IGRF QUALCO
                             "51000.5\t50990.1\t-85.2\t-3.5\t27000\t26900\t-2350\t44000\t58.1\t1.5\t50000\t";
    Tm88tRay f;
    split_m88t_line(both, f, FieldText::Trimmed);
    using mgd77t::Mag88tTotal;
    struct Case {
        TdataType param;
        Mag88tTotal total;
        const char* column;
        const char* text;
    };
    const Case cases[] = {
        {dtTOTMAG, Mag88tTotal::Observed, "MAG_TOTOBS", "51000.5"},
        {dtTOTMAG, Mag88tTotal::CorrectedElseObserved, "MAG_TOTCOR", "50990.1"},
        // A total field named observed or corrected (the second sensor's is
        // the corrected column) is that column whatever the choice.
        {dtTOTMAGOBS, Mag88tTotal::CorrectedElseObserved, "MAG_TOTOBS", "51000.5"},
        {dtTOTMAGCOR, Mag88tTotal::Observed, "MAG_TOTCOR", "50990.1"},
        {dtTOTMAG2, Mag88tTotal::Observed, "MAG_TOTCOR", "50990.1"},
        {dtTOTMAG2, Mag88tTotal::CorrectedElseObserved, "MAG_TOTCOR", "50990.1"},
        {dtRESMAG, Mag88tTotal::Observed, "MAG_RES", "-85.2"},
        {dtMAGDECLIN, Mag88tTotal::Observed, "MAG_DECLIN", "-3.5"},
        {dtMAGHORIZ, Mag88tTotal::Observed, "MAG_HORIZ", "27000"},
        {dtMAGXNRTH, Mag88tTotal::Observed, "MAG_X_NRTH", "26900"},
        {dtMAGYEAST, Mag88tTotal::Observed, "MAG_Y_EAST", "-2350"},
        {dtMAGZVERT, Mag88tTotal::Observed, "MAG_Z_VERT", "44000"},
        {dtMAGINCLIN, Mag88tTotal::Observed, "MAG_INCLIN", "58.1"},
        {dtMAGDICORR, Mag88tTotal::Observed, "MAG_DICORR", "1.5"},
        // Marine parameters have no MAG88T column.
        {dtTTIME, Mag88tTotal::Observed, "none", ""},
        {dtTOPO, Mag88tTotal::Observed, "none", ""},
        {dtOBSGRAV, Mag88tTotal::CorrectedElseObserved, "none", ""},
        {dtFREEAIR, Mag88tTotal::Observed, "none", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(column_name(c.param, c.total), c.column);
        EXPECT_EQ(mgd77t::m88t_param_text(c.param, f, c.total), c.text);
    }
    // Without a corrected total field (blank or missing) the observed one
    // stands in for the total field, never for the corrected field named;
    // without either there is none.
    f[m88tMAG_TOTCOR].clear();
    EXPECT_EQ(mgd77t::m88t_param_text(dtTOTMAG, f, Mag88tTotal::CorrectedElseObserved), "51000.5");
    EXPECT_EQ(mgd77t::m88t_param_text(dtTOTMAGCOR, f, Mag88tTotal::CorrectedElseObserved), "");
    EXPECT_EQ(mgd77t::m88t_param_text(dtTOTMAG2, f, Mag88tTotal::CorrectedElseObserved), "");
    f[m88tMAG_TOTOBS].clear();
    EXPECT_EQ(mgd77t::m88t_param_text(dtTOTMAG, f, Mag88tTotal::CorrectedElseObserved), "");
    EXPECT_EQ(mgd77t::m88t_param_text(dtTOTMAG, f, Mag88tTotal::Observed), "");
}

}  // namespace marvik
