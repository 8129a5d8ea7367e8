#include "probe_run.h"

#include <gtest/gtest.h>

namespace marvik::test {

TEST(ProbeFmt, WritesTheSuitesNumberText)
{
    auto r = run_probe({"fmt", "%8.3f", "5.5"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "text=   5.500\n");
    r = run_probe({"fmt", "%8.6d", "-5"}, {"LC_ALL=de_DE.UTF-8"});
    EXPECT_EQ(r.value("text"), " -000005");
}

TEST(ProbeFmt, RefusesTextThatIsNoNumber)
{
    auto r = run_probe({"fmt", "%d", "12a"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("12a"), std::string::npos);
    EXPECT_EQ(run_probe({"no-such-command"}).status, 1);
}

}  // namespace marvik::test
