/*
 * Checks the printed answers and refusals of the probe's tidy, julian and ie4mins commands.
 */
#include "probe_run.h"

#include <gtest/gtest.h>

namespace marvik::test {

TEST(ProbeStrings, TidyJulianAndMinutes)
{
    auto r = run_probe({"tidy", " 12.000 "});
    EXPECT_EQ(r.value("text"), "12.0");
    EXPECT_EQ(r.value("dropped"), "12");
    EXPECT_EQ(run_probe({"tidy", "-07"}).value("text"), "-07");

    r = run_probe({"julian", "2000", "60"});
    EXPECT_EQ(r.out, "month=2\nday=29\n");
    // 1900 is no leap year: January and February take 59 days.
    EXPECT_EQ(run_probe({"julian", "1900", "60"}).out, "month=3\nday=1\n");
    EXPECT_EQ(run_probe({"julian", "2001", "366"}).status, 1);

    r = run_probe({"ie4mins", "2000", "20010101", "0000.00", "0"});
    // Leap year 2000 gives 366 * 1440 = 527040 minutes, printed in ten-thousandths.
    EXPECT_EQ(r.value("minutes"), "5270400000");
    r = run_probe({"ie4mins", "2000", "19991231", "0000.00", "0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Date Year less than Start Year:1999  2000"), std::string::npos);
}

}  // namespace marvik::test
