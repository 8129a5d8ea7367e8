/*
 * Checks through the probe's fmt and tidy commands that numbers are written and read the same
 * under any locale tried, and that bad input ends with status 1.
 */
#include "probe_run.h"

#include <gtest/gtest.h>

namespace marvik::test {

TEST(ProbeFmt, WritesTheSuitesNumberText)
{
    auto r = run_probe({"fmt", "%8.3f", "5.5"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "text=   5.500\n");
    // The precision asks for six digits, the sign comes on top, and one space fills the width of
    // 8.
    r = run_probe({"fmt", "%8.6d", "-5"}, {"LC_ALL=de_DE.UTF-8"});
    EXPECT_EQ(r.value("text"), " -000005");
}

TEST(ProbeFmt, NumberTextIgnoresAGermanLocale)
{
    // The probe takes the locale from the environment as the programs do; a
    // comma-decimal locale changes neither writing nor reading.
    for (const char* locale : {"LC_ALL=de_DE.UTF-8", "LC_ALL=de_DE"}) {
        auto r = run_probe({"fmt", "%9.4f|%g|%e", "5.5", "0.25", "1234.5"}, {locale});
        EXPECT_EQ(r.status, 0) << locale << ": " << r.err;
        EXPECT_EQ(r.value("text"), "   5.5000|0.25|1.234500e+03") << locale;
        // A comma is refused even where the locale uses it as the decimal sign.
        EXPECT_EQ(run_probe({"fmt", "%f", "1,5"}, {locale}).status, 1) << locale;
        EXPECT_EQ(run_probe({"tidy", "12.500"}, {locale}).value("text"), "12.5") << locale;
    }
}

TEST(ProbeFmt, RefusesTextThatIsNoNumber)
{
    auto r = run_probe({"fmt", "%d", "12a"});
    EXPECT_EQ(r.status, 1);
    // The message must quote the rejected text.
    EXPECT_NE(r.err.find("12a"), std::string::npos);
    EXPECT_EQ(run_probe({"no-such-command"}).status, 1);
}

}  // namespace marvik::test
