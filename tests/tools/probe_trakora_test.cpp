#include "probe_run.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik::test {

TEST(ProbeTrakoraRead, ReportsRecordsBoundsAndFlags)
{
    TempDir dir;
    std::string title = "SURVEY_ID";
    for (const char* n : {"TIMEZONE", "DATE", "TIME", "LAT", "LON", "POS_TYPE", "NAV_QUALCO", "BAT_TTIME", "CORR_DEPTH",
                          "BAT_CPCO", "BAT_TYPCO", "BAT_QUALCO", "MAG_TOT", "MAG_TOT2", "MAG_RES", "MAG_RESSEN",
                          "MAG_DICORR", "MAG_SDEPTH", "MAG_QUALCO", "GRA_OBS", "EOTVOS", "FREEAIR", "GRA_QUALCO",
                          "LINEID", "POINTID"})
        title += std::string("\t") + n;
    // Survey, zone, date, time, lat, lon, position type, nav code, travel time.
    const std::string a = "S1\t\t20130105\t1200\t10\t20\t\t\t2.5\r\n";
    const std::string b = "S2\t\t20130105\t1201\t11\t21\t\t\t2.6\r\n";
    ProbeResult r = run_probe({"trakora-read", dir.write("t.M77T", title + "\r\n" + a + b)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("records"), "2");
    EXPECT_EQ(r.value("bounds"), "11050000,9950000,19950000,21050000");
    EXPECT_EQ(r.value("flags"), "1111110000000000000000");
    EXPECT_EQ(r.value("surveys"), "2");
    EXPECT_EQ(r.value("lines"), "0");
}

TEST(ProbeTrakoraRead, RefusedInputExitsWithTheMessage)
{
    TempDir dir;
    struct Case {
        std::string name, text, message;
    };
    const Case cases[] = {
        {"e.m88t", "", "Format of MGD77T or MAG88T data file is Incorrect: Primary Map Data"},
        {"b.m77t", "S\t\t\t\t1x\t2\r\n", "ERROR in Input Data File Read: 1  Primary Map Data\\n'1x' is not a valid floating point value"},
        {"c.xyz", "1\t2\t3\r\n", "Sorry, Only MGD77T (*.m77t) and MAG88T (*.m88t) data files at this time"},
    };
    for (const Case& c : cases) {
        ProbeResult r = run_probe({"trakora-read", dir.write(c.name, c.text)});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

}  // namespace marvik::test
