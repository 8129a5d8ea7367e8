// The column file that ships in samples/ converts as the README tells:
// delimited fields, the survey named after the file's folder, the line id
// from a field, one header line to skip.
#include "run_fixture.h"

#include "support/reference_tools.h"

#include "programs/columntools/engine/mag88t_fields.h"

#include "formats/mgd77t/m77t_tables.h"
#include "foundation/strings.h"

#include <gtest/gtest.h>

namespace marvik::columntools::test {

namespace {

std::string sample_text()
{
    std::string text;
    EXPECT_TRUE(read_file(std::string(MARVIK_SAMPLES) + "/columns/demoflt/flight_lines.csv", text));
    return text;
}

std::vector<std::string> fields(const std::string& line, char sep = '\t')
{
    std::vector<std::string> f;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = line.find(sep, at);
        f.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return f;
        at = end + 1;
    }
}

}  // namespace

TEST(SampleColumns, MagreloAndGraveloConvertTheShippedFlightLines)
{
    struct Case {
        OutputKind kind;
        std::vector<int> kinds;
        const char* output;
        int timeColumn, latColumn, magColumn, lineColumn;
        const char* firstTime;
    } cases[] = {
        {OutputKind::Mag88t,
         {mkLINEID, mkDATE_YYYYMMDD, mkTIME_HH_MM_SS, mkLAT, mkLON, mkMAG_TOTOBS},
         "Mag88t/demoflt.m88t",
         m88tTIME,
         m88tLAT,
         m88tMAG_TOTOBS,
         m88tLINEID,
         "100000"},
        {OutputKind::Mgd77t,
         {ifLINEID, ifDATE_YYYYMMDD, ifTIME_HH_MM_SS, ifLAT, ifLON, ifMAG_TOT},
         "Mgd77/demoflt.m77t",
         m77tTIME,
         m77tLAT,
         m77tMAG_TOT,
         m77tLINEID,
         "1000"},
    };
    const std::string text = sample_text();
    const std::vector<std::string> in = split_lines(text);
    ASSERT_EQ(in.size(), 181u);
    for (const Case& c : cases) {
        RunEnv env(c.kind);
        const std::string file = env.data("columns/demoflt/flight_lines.csv", text);
        env.dialogs.optionAnswers = {0, 0, 2};  // delimited; survey from the folder; line id from a field
        env.prompts.fileAnswers = {file};
        env.prompts.queryAnswers = {"1", ""};  // one header line, no no-value text
        env.dialogs.kinds = c.kinds;
        env.conv.convert_files();
        const std::vector<std::string> out = env.lines(c.output);
        ASSERT_EQ(out.size(), 181u) << c.output << " " << env.prompts.last_text();
        // The first data line, read field by field against the input.
        const std::vector<std::string> first = fields(out[1]);
        ASSERT_GT(first.size(), static_cast<std::size_t>(c.magColumn));
        EXPECT_EQ(first[0], "DEMOFLT");
        EXPECT_EQ(first[c.timeColumn], c.firstTime);
        EXPECT_EQ(first[c.latColumn], "45");
        EXPECT_EQ(first[c.magColumn], fields(in[1], ',')[5]);
        EXPECT_EQ(first[c.lineColumn], "1");
        EXPECT_TRUE(env.prompts.messages.size() <= 2u) << env.prompts.last_text();
    }
}

// Gravelo's MGD77T output read by GMT: every value of a column file comes
// back at its place, and the no-value text and empty fields as no value
// (not 0). Depths are given positive, gravity and anomaly in mGal.
TEST(SampleColumns, GraveloOutputIsReadByGmt)
{
    REQUIRE_TOOL("gmt");
    RunEnv env(OutputKind::Mgd77t);
    const std::string file = env.data("columns/grvtst/lines.csv",
                                      "line,date,time,lat,lon,depth,mag,gobs,faa,point\r\n"
                                      "L1,20200115,10:00:00,45.5,-120.25,1234.5,51234.5,980123.4,-34.5,P1\r\n"
                                      "L1,20200115,10:01:30,45.51,-120.24,-9999,-9999,980124,12.25,P2\r\n"
                                      "L2,20200115,10:03:00,45.52,-120.23,1500,,-9999,-9999,P3\r\n");
    env.dialogs.optionAnswers = {0, 0, 2};  // delimited; survey from the folder; line id from a field
    env.prompts.fileAnswers = {file};
    env.prompts.queryAnswers = {"1", "\"-9999\""};  // one title line; -9999 as a whole field is no value
    env.dialogs.kinds = {ifLINEID,           ifDATE_YYYYMMDD, ifTIME_HH_MM_SS, ifLAT,     ifLON,
                         ifCORR_DEPTH_M_POS, ifMAG_TOT,       ifGRA_OBS,       ifFREEAIR, ifPOINTID};
    env.conv.convert_files();
    ASSERT_TRUE(env.exists("Mgd77/grvtst.m77t")) << env.prompts.last_text();

    const marvik::test::Mgd77List g = marvik::test::mgd77list_m77t(env.dir.file("Mgd77/grvtst.m77t"), "",
                                                                   "atime,lat,lon,depth,mtf1,gobs,faa,sln,sspn,id");
    EXPECT_EQ(g.run.status, 0) << g.run.err;
    EXPECT_EQ(g.run.err, "");
    EXPECT_EQ(g.rows, (marvik::test::ToolRows{{"2020-01-15T10:00:00", "45.5", "-120.25", "1234.5", "51234.5",
                                               "980123.4", "-34.5", "L1", "P1", "GRVTST"},
                                              {"2020-01-15T10:01:30", "45.51", "-120.24", "NaN", "NaN", "980124",
                                               "12.25", "L1", "P2", "GRVTST"},
                                              {"2020-01-15T10:03:00", "45.52", "-120.23", "1500", "NaN", "NaN", "NaN",
                                               "L2", "P3", "GRVTST"}}));
}

}  // namespace marvik::columntools::test
