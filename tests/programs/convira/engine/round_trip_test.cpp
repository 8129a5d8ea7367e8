// Conversions there and back lose no record and no field the formats share.
#include "programs/convira/convira_fixture.h"

#include "foundation/binio.h"
#include "foundation/strings.h"

namespace marvik::convira::test {

namespace {

// Runs one step of a chain. The directory belongs to the caller, so the next step can read what
// this one wrote; each step has a fresh ChainRun, and only files pass between them. Errors are
// checked here, so callers that need just the file can ignore the returned text.
std::string convert(TempDir& dir, Script script, const std::string& in, const std::string& outName)
{
    ChainRun r(std::move(script));
    r.go(in, dir.file(outName));
    EXPECT_TRUE(r.prompts.errors().empty()) << r.listed();
    EXPECT_EQ(r.run.settings.filesReformatted, 1) << r.listed();
    return dir.read(outName);
}

}  // namespace

TEST(ConviraRoundTrip, Hyd93AsciiBinaryAndBack)
{
    TempDir dir;
    // These are edge values: a height (-50), a longitude just short of 180 degrees, a feature
    // record at 0, 0, and a depth of 0, which is a real depth and must not be taken for a missing
    // one.
    const std::string soundings = a93("SURV01", 45250000, -120500000, 12345) + a93("SURV01", -1000000, 179999999, -50) +
                                  a93("SURV01", 0, 0, 5, 2315) + a93("SURV01", 1, 2, 0);
    std::string in = dir.write("SURV01.a93", soundings);
    convert(dir, plain(dfA93, dfB93), in, "SURV01.b93");
    std::string back = convert(dir, plain(dfB93, dfA93), dir.file("SURV01.b93"), "back.a93");
    // Binary records hold no survey id; it comes back from the file's name.
    EXPECT_EQ(back, soundings);
}

TEST(ConviraRoundTrip, Hyd93ThroughMgd77tAndMgd77)
{
    TempDir dir;
    // The first two records have positions in whole steps of ten millionths, which MGD77 can hold.
    // The last, at 1 and 2 millionths, cannot be held there and shows the loss.
    const std::string soundings = a93("SURV01", 45250000, -120500000, 12345) + a93("SURV02", -1000000, 17999990, 7) +
                                  a93("SURV02", 1, 2, 0);
    std::string in = dir.write("in.a93", soundings);
    convert(dir, plain(dfA93, dfM77T), in, "mid.m77t");
    EXPECT_EQ(convert(dir, plain(dfM77T, dfA93), dir.file("mid.m77t"), "back.a93"), soundings);
    convert(dir, plain(dfA93, dfA77), in, "mid.a77");
    // 1 and 2 millionths are 0.1 and 0.2 of an MGD77 unit, so both round to 0.
    EXPECT_EQ(convert(dir, plain(dfA77, dfA93), dir.file("mid.a77"), "back2.a93"),
              a93("SURV01", 45250000, -120500000, 12345) + a93("SURV02", -1000000, 17999990, 7) +
                  a93("SURV02", 0, 0, 0))
        << "MGD77 positions hold 1/100,000 degree";
}

TEST(ConviraRoundTrip, WholeMgd77RecordsThroughMgd77tAndBack)
{
    TempDir dir;
    // The first record fills the fields, the second leaves nearly all of them absent, and the
    // third changes survey, hemisphere and sign. Absent fields must return as the same filler
    // characters, since whole records are compared.
    const std::string records = mgd77("CRUISE1", " 4525000", "-12050000",
                                      {{10, 3, "-05"},    {13, 8, "19840612"}, {21, 7, "1234567"}, {45, 1, "1"},
                                       {46, 6, " 16460"}, {52, 6, " 12345"},   {58, 2, "03"},      {60, 1, "1"},
                                       {61, 6, "512345"}, {67, 6, "512346"},   {73, 6, " -1234"},  {79, 1, "1"},
                                       {80, 5, " -123"},  {85, 6, "    12"},   {91, 7, "9801234"}, {98, 6, "  -345"},
                                       {104, 5, " -456"}, {109, 5, "L1234"},   {114, 6, "P12345"}, {120, 1, "5"}}) +
                                mgd77("CRUISE1", " 4526000", "-12051000", {{10, 3, "+00"}}) +
                                mgd77("CRUISE2", " -100000", " 17999999", {{10, 3, "+03"}, {52, 6, "   500"}});
    std::string in = dir.write("CRUISE.a77", records);
    // The header file lies beside the data under the same base name. The run is given only the
    // .a77 path and must find it there.
    dir.write("CRUISE.h77", h77("CRUISE1") + h77("CRUISE2", '4', "RV SECOND"));

    std::string mid = convert(dir, plain(dfA77, dfM77T), in, "out/CRUISE.m77t");
    EXPECT_EQ(lines_of(mid).size(), 4u) << "the title line and three records";
    std::string h77tOut = dir.read("out/CRUISE.h77t");
    ASSERT_EQ(lines_of(h77tOut).size(), 3u) << h77tOut;
    EXPECT_EQ(get_nth_tab_field(lines_of(h77tOut)[2], 1, true), "CRUISE2");
    EXPECT_EQ(get_nth_tab_field(lines_of(h77tOut)[2], h77PLATFORM + 1, true), "RV SECOND");

    // Each step writes to its own folder under the base name CRUISE, so header and data stay
    // paired and no step overwrites an earlier result.
    std::string back = convert(dir, plain(dfM77T, dfA77), dir.file("out/CRUISE.m77t"), "back/CRUISE.a77");
    EXPECT_EQ(back, records);
    // And once more through MGD77T: the header lines come back as they were.
    convert(dir, plain(dfA77, dfM77T), dir.file("back/CRUISE.a77"), "again/CRUISE.m77t");
    EXPECT_EQ(dir.read("again/CRUISE.h77t"), h77tOut);
    EXPECT_EQ(dir.read("again/CRUISE.m77t"), mid);
}

TEST(ConviraRoundTrip, XyzVariantsKeepTheirValues)
{
    TempDir dir;
    std::string text = "-120.500000,45.250000,-1234.5\r\n10.000001,-0.000001,0.1\r\n";
    std::string in = dir.write("grid.xyz", text);
    // A magnetic type keeps depth signs and units out of the test, so the numbers must come back
    // as they are.
    Script s = from_xyz(0, dtTOTMAG, dfXYZ);
    s.outXyz = 1;
    convert(dir, s, in, "b8.xyz");
    const std::string b8 = dir.read("b8.xyz");
    // Two records of three 8-byte numbers. The size is asserted first because the reads below go
    // straight into the buffer.
    ASSERT_EQ(b8.size(), 48u);
    // Offset 16 is the third number of the first record, its value; offset 24 is the first number
    // of the second, its longitude.
    EXPECT_EQ(binio::get_f64(reinterpret_cast<const unsigned char*>(b8.data()) + 16), -1234.5);
    EXPECT_EQ(binio::get_f64(reinterpret_cast<const unsigned char*>(b8.data()) + 24), 10.000001);

    Script back = from_xyz(1, dtTOTMAG, dfXYZ);
    back.outXyz = 0;
    // A program run that has read no ASCII XYZ file writes blanks between the numbers.
    EXPECT_EQ(convert(dir, back, dir.file("b8.xyz"), "back.xyz"),
              "-120.500000 45.250000 -1234.5\r\n10.000001 -0.000001 0.1\r\n");
}

}  // namespace marvik::convira::test
