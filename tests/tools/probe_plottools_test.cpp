/*
 * Checks the probe's helpers for plotting: the choice of contour interval, the colour classes, HSV
 * conversion and the reading of an ASCII grid's header. Output is compared as exact text, so a
 * change in the printed layout fails here as well as a change in the values.
 */
#include "probe_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace marvik::test {

TEST(ProbePlotTools, ScaleColoursAndHsv)
{
    auto r = run_probe({"scale", "-50000", "-123"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The end is rounded up from -123 to the next multiple of the interval, 0, which gives 50000 /
    // 1000 = 50 classes.
    EXPECT_EQ(r.out, "interval=1000\nstart=-50000\nend=0\ncount=50\n");
    r = run_probe({"scale", "10", "3000", "--id"});
    EXPECT_EQ(r.value("interval"), "20");
    EXPECT_EQ(r.value("count"), "150");

    // -100 .. 100 by 5: the class just below the break is cyan, the top one
    // the land hue 0.
    r = run_probe({"colours", "landsea", "-1000", "1000"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("count=40\n0 0 0 26\n", 0), 0u);
    // A row is the class index, then red, green and blue. The newlines on both sides keep 19 from
    // matching inside a longer number.
    EXPECT_NE(r.out.find("\n19 0 255 255\n"), std::string::npos);
    EXPECT_NE(r.out.find("\n39 191 47 47\n"), std::string::npos);
    r = run_probe({"colours", "blue", "0", "1000"});
    EXPECT_NE(r.out.find("\n49 0 255 255\n"), std::string::npos);

    EXPECT_EQ(run_probe({"hsv", "0", "100", "100"}).out, "255 0 0\n");
    // Hue 360 is accepted but gives black, not the red of hue 0; 361 is refused.
    EXPECT_EQ(run_probe({"hsv", "360", "100", "100"}).out, "0 0 0\n");
    EXPECT_EQ(run_probe({"hsv", "361", "100", "100"}).status, 1);
    EXPECT_EQ(run_probe({"colours", "rainbow", "0", "10"}).status, 1);
}

TEST(ProbePlotTools, GridHeaderFieldsAndRefusal)
{
    TempDir dir;
    std::string grid = dir.write("g.asc", "ncols 4\nnrows 3\nxllcenter -10\nyllcenter 20\ncellsize 0.1\n"
                                          "1 2 3 4\n5 6 7 8\n9 10 11 12.5\n");
    auto r = run_probe({"grid-header", grid});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("format"), "dfARCASCIIGRID");
    EXPECT_EQ(r.value("Cell_Reg"), "1");
    EXPECT_EQ(r.value("CellsizeLat"), "0.1");
    EXPECT_EQ(r.value("CellsizeLat_Secs"), "360");
    // The corner is a cell centre, so the far edges lie one cell less than the count away: 20 + 2
    // * 0.1 and -10 + 3 * 0.1.
    EXPECT_EQ(r.value("TopLatDD"), "20.2");
    EXPECT_EQ(r.value("RightLonDD"), "-9.7");
    EXPECT_EQ(r.value("Grid_Limits"), "20200000,20000000,-10000000,-9700000");
    EXPECT_EQ(r.value("Min_Value"), "1");
    // The largest value, 12.5, is reported as a whole number.
    EXPECT_EQ(r.value("Max_Value"), "13");
    EXPECT_EQ(r.value("NumberType"), "ntASCII");

    std::string bad = dir.write("b.asc", "ncols 4\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 1\nskipbytes 2\n");
    r = run_probe({"grid-header", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ERROR in grid get_info routine\nSorry: Can Not handle SKIPBYTES at this time!\n");
    EXPECT_TRUE(r.out.empty());
}

}  // namespace marvik::test
