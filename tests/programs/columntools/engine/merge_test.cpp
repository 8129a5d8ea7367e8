#include "programs/columntools/engine/merge.h"
#include "support/recording_prompts.h"
#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include "formats/mgd77t/m77t_records.h"
#include "foundation/records.h"
#include "foundation/strings.h"
#include "foundation/textio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace marvik::columntools::test {

using marvik::test::TempDir;

namespace {

using Cols = std::map<int, std::string>;

// One MGD77T line of 14 February 2014 at `time` (HHMM.mmm).
std::string rec(const std::string& time, const std::string& lat, const std::string& lon, Cols more = {},
                const std::string& date = "20140214")
{
    Tm77tRay f;
    f[m77tSURVEY_ID] = "IN";
    f[m77tDATE] = date;
    f[m77tTIME] = time;
    f[m77tLAT] = lat;
    f[m77tLON] = lon;
    for (const auto& [c, v] : more) f[c] = v;
    return join_m77t_line(f) + CRLF;
}

std::string file(const std::vector<std::string>& lines, bool title = true)
{
    std::string s = title ? m77t_title_line() + CRLF : std::string();
    for (const auto& l : lines) s += l;
    return s;
}

struct Merged {
    MergeCounts counts;
    std::vector<Tm77tRay> recs;  // the output's records, title line left out
    std::string title;
};

Merged merge(const TempDir& dir, const std::string& primary, const std::string& secondary, bool interpolate = false,
             double maxDist = 1.0, const std::string& outName = "out.m77t")
{
    MergeJob job;
    job.primary = dir.write("p.m77t", primary);
    job.secondary = dir.write("s.m77t", secondary);
    job.output = dir.file(outName);
    job.interpolate = interpolate;
    job.maxInterpDist = maxDist;
    Merged m;
    NoProgress quiet;
    merge_m77t_files(job, m.counts, quiet);
    std::string text;
    EXPECT_TRUE(read_file(job.output, text));
    std::vector<std::string> lines = split_lines(text);
    EXPECT_FALSE(lines.empty());
    m.title = lines.empty() ? "" : lines[0];
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Tm77tRay f;
        split_m77t_line(lines[i], f);
        m.recs.push_back(f);
    }
    return m;
}

std::vector<std::string> column(const Merged& m, int c)
{
    std::vector<std::string> v;
    for (const auto& r : m.recs) v.push_back(r[c]);
    return v;
}

}  // namespace

// Inputs whose lines leave their empty last columns out still give records
// of all 26 columns: other tools read missing trailing columns as zeros.
TEST(Merge, RecordsCarryEveryColumnAlsoFromTrimmedInputs)
{
    TempDir dir;
    MergeJob job;
    job.primary = dir.write("p.m77t", "IN\t\t20140214\t1000\t10\t20\r\n");
    job.secondary = dir.write("s.m77t", "IN\t\t20140214\t1005\t11\t21\t\t\t\t\t\t\t\t50001\r\n");
    job.output = dir.file("out.m77t");
    MergeCounts counts;
    NoProgress quiet;
    merge_m77t_files(job, counts, quiet);
    std::string text;
    ASSERT_TRUE(read_file(job.output, text));
    EXPECT_EQ(text, m77t_title_line() + "\r\n" + "OUT\t\t20140214\t1000\t10\t20" + std::string(20, '\t') + "\r\n" +
                        "OUT\t\t20140214\t1005\t11\t21\t\t\t\t\t\t\t\t50001" + std::string(12, '\t') + "\r\n");
}

TEST(Merge, RecordsComeOutInTimeOrderAndEqualTimesFold)
{
    TempDir dir;
    const Merged m = merge(dir,
                           file({rec("1000", "10", "20"), rec("1010", "10.1", "20.1"), rec("1020", "10.2", "20.2")}),
                           file({rec("1005", "11", "21", {{m77tMAG_TOT, "50001"}}),
                                 rec("1010", "11.1", "21.1", {{m77tMAG_TOT, "50002"}, {m77tGRA_OBS, "980001"}}),
                                 rec("1025", "11.2", "21.2", {{m77tMAG_TOT, "50003"}})}));
    EXPECT_EQ(m.title, m77t_title_line());
    EXPECT_EQ(column(m, m77tTIME), (std::vector<std::string>{"1000", "1005", "1010", "1020", "1025"}));
    // The primary at 1010 keeps its own position and takes the secondary's data.
    EXPECT_EQ(m.recs[2][m77tLAT], "10.1");
    EXPECT_EQ(m.recs[2][m77tMAG_TOT], "50002");
    EXPECT_EQ(m.recs[2][m77tGRA_OBS], "980001");
    // Secondary records keep their own positions without interpolation.
    EXPECT_EQ(m.recs[1][m77tLAT], "11");
    EXPECT_EQ(column(m, m77tSURVEY_ID), std::vector<std::string>(5, "OUT"));
    EXPECT_EQ(m.counts.primary, 3);
    EXPECT_EQ(m.counts.secondary, 3);
    EXPECT_EQ(m.counts.merged, 5);
    EXPECT_EQ(m.counts.folded, 1);
}

// Inputs as GMT writes them, each with its header at the top: the header
// lines are no records. GMT reads the merge with every value and no value
// where neither input had one.
TEST(Merge, InputsWithAHeaderAtTheTopAndTheMergeReadByGmt)
{
    TempDir dir;
    auto gmt_laid_out = [](const std::vector<std::string>& lines) {
        return h77t_title_line() + CRLF + "IN\tMGD77T\t\t\t20200201" + CRLF + file(lines);
    };
    const Merged m = merge(dir,
                           gmt_laid_out({rec("1000", "10", "20", {{m77tCORR_DEPTH, "1500"}, {m77tPOINTID, "P1"}}),
                                         rec("1010", "10.1", "20.1", {{m77tPOINTID, "P2"}})}),
                           gmt_laid_out({rec("1005", "11", "21", {{m77tMAG_TOT, "50001"}, {m77tPOINTID, "S1"}})}),
                           false, 1.0, "MERGED01.m77t");
    EXPECT_EQ(column(m, m77tTIME), (std::vector<std::string>{"1000", "1005", "1010"}));
    EXPECT_EQ(m.counts.primary, 2);
    EXPECT_EQ(m.counts.secondary, 1);

    REQUIRE_TOOL("gmt");
    marvik::test::Mgd77List g = marvik::test::mgd77list_m77t(dir.file("MERGED01.m77t"), "",
                                                             "atime,lat,lon,depth,mtf1,sspn");
    EXPECT_EQ(g.run.err, "");
    EXPECT_EQ(g.rows, (marvik::test::ToolRows{{"2014-02-14T10:00:00", "10", "20", "1500", "NaN", "P1"},
                                              {"2014-02-14T10:05:00", "11", "21", "NaN", "50001", "S1"},
                                              {"2014-02-14T10:10:00", "10.1", "20.1", "NaN", "NaN", "P2"}}));
}

TEST(Merge, EqualTimesFillOnlyEmptyColumnsAndLoseNothing)
{
    TempDir dir;
    // Two secondaries at the primary's time: the first fills MAG_TOT, the
    // second fills FREEAIR; a third whose MAG_TOT differs from what the
    // primary then holds is written beside it rather than dropped.
    const Merged m = merge(dir, file({rec("1010", "10", "20", {{m77tGRA_OBS, "980000"}})}),
                           file({rec("1010", "11", "21", {{m77tMAG_TOT, "50001"}}),
                                 rec("1010", "11", "21", {{m77tFREEAIR, "12.5"}, {m77tGRA_OBS, "980000"}}),
                                 rec("1010", "11", "21", {{m77tMAG_TOT, "50099"}})}));
    ASSERT_EQ(m.recs.size(), 2u);
    EXPECT_EQ(m.recs[0][m77tMAG_TOT], "50001");
    EXPECT_EQ(m.recs[0][m77tFREEAIR], "12.5");
    EXPECT_EQ(m.recs[0][m77tGRA_OBS], "980000");
    EXPECT_EQ(m.recs[1][m77tMAG_TOT], "50099");
    EXPECT_EQ(m.recs[1][m77tLAT], "11");
    EXPECT_EQ(m.counts.folded, 2);
    EXPECT_EQ(m.counts.merged, 2);
}

TEST(Merge, NoRecordIsLostWhenInputsAreOutOfOrder)
{
    TempDir dir;
    const std::vector<std::string> p = {rec("1000", "10", "20", {{m77tPOINTID, "p1"}}),
                                        rec("1030", "10", "20", {{m77tPOINTID, "p2"}}),
                                        rec("1010", "10", "20", {{m77tPOINTID, "p3"}}),
                                        rec("1030", "10", "20", {{m77tPOINTID, "p4"}})};
    const std::vector<std::string> s = {rec("1020", "11", "21", {{m77tPOINTID, "s1"}}),
                                        rec("0900", "11", "21", {{m77tPOINTID, "s2"}}),
                                        rec("1030", "11", "21", {{m77tPOINTID, "s3"}, {m77tMAG_TOT, "5"}}),
                                        rec("1040", "11", "21", {{m77tPOINTID, "s4"}}),
                                        rec("1005", "11", "21", {{m77tPOINTID, "s5"}})};
    const Merged m = merge(dir, file(p), file(s), true, 100.0);
    // Every primary and every secondary either stands in the output or has
    // been folded into a primary record.
    EXPECT_EQ(m.counts.merged + m.counts.folded, static_cast<long>(p.size() + s.size()));
    EXPECT_EQ(m.counts.folded, 1);
    std::vector<std::string> ids = column(m, m77tPOINTID);
    EXPECT_EQ(ids, (std::vector<std::string>{"p1", "s1", "s2", "p2", "p3", "p4", "s4", "s5"}));
    EXPECT_EQ(m.recs[3][m77tMAG_TOT], "5");  // s3 folded into p2
    EXPECT_EQ(m.counts.outOfOrder, 2);       // p3 and s2; the rest after the primary's end is copied as it comes
    // An out-of-order secondary is not interpolated backwards.
    for (const auto& r : m.recs) {
        if (r[m77tPOINTID] == "s2") {
            EXPECT_EQ(r[m77tLAT], "11");
        }
    }
}

TEST(Merge, SecondaryPositionsAreInterpolatedBetweenCloseFixes)
{
    struct Case {
        const char* what;
        bool interpolate;
        const char* lat2;  // the second fix; 0.5 nm or 2 nm north of 10
        const char* expected;
    } cases[] = {
        {"fixes 0.5 nm apart give the midpoint", true, "10.008334", "10.004167"},
        {"fixes 2 nm apart are too far", true, "10.033333", "50"},
        {"interpolation off", false, "10.008334", "50"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Merged m = merge(dir, file({rec("1000", "10", "20"), rec("1010", c.lat2, "20")}),
                               file({rec("1005", "50", "60")}), c.interpolate, 1.0);
        ASSERT_EQ(m.recs.size(), 3u) << c.what;
        EXPECT_EQ(m.recs[1][m77tLAT], c.expected) << c.what;
        EXPECT_EQ(m.recs[1][m77tLON], c.interpolate && c.expected != std::string("50") ? "20" : "60") << c.what;
    }
}

// Two fixes either side of 180 degrees are a few hundred metres apart, not
// the width of the globe: a secondary between them is placed the short way
// round, in the fixes' own longitude form, as it is across Greenwich.
TEST(Merge, SecondaryPositionsBetweenFixesAcross180GoTheShortWay)
{
    struct Case {
        const char* lon1;
        const char* lon2;
        const char* between[3];  // at a quarter, half and three quarters of the time
    } cases[] = {
        {"179.996", "-179.996", {"179.998", "180", "-179.998"}},
        {"-179.996", "179.996", {"-179.998", "-180", "179.998"}},
        {"179.996", "180.004", {"179.998", "180", "180.002"}},
        {"-0.004", "0.004", {"-0.002", "0", "0.002"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Merged m = merge(dir, file({rec("1000", "0", c.lon1), rec("1004", "0", c.lon2)}),
                               file({rec("1001", "50", "60"), rec("1002", "50", "60"), rec("1003", "50", "60")}), true,
                               1.0);
        ASSERT_EQ(m.recs.size(), 5u) << c.lon1;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(m.recs[1 + i][m77tLON], c.between[i]) << c.lon1 << " to " << c.lon2;
            EXPECT_EQ(m.recs[1 + i][m77tLAT], "0") << c.lon1 << " to " << c.lon2;
        }
    }
}

TEST(Merge, EarlyAndLateSecondariesAndTitleLines)
{
    TempDir dir;
    // Without title lines; the secondary's first record has no position (an
    // empty position is a record, not a line of column names).
    const Merged m = merge(dir, file({rec("1000", "10", "20"), rec("1010", "10", "20")}, false),
                           file({rec("0900", "", "", {{m77tMAG_TOT, "1"}}), rec("0950", "11", "21"),
                                 rec("1100", "12", "22"), rec("1200", "13", "23", {{m77tMAG_RES, "-"}})},
                                false),
                           false, 1.0, "abc");
    EXPECT_EQ(column(m, m77tTIME), (std::vector<std::string>{"0900", "0950", "1000", "1010", "1100", "1200"}));
    EXPECT_EQ(m.recs[0][m77tMAG_TOT], "1");
    // After the primary's end the rest is copied with only the survey id
    // replaced (no test of MAG_RES there).
    EXPECT_EQ(m.recs[5][m77tMAG_RES], "-");
    EXPECT_EQ(m.recs[5][m77tSURVEY_ID], "ABC");
    // A text in the position of the first line makes it a title line; an
    // empty line at the end holds nothing.
    const Merged t = merge(dir, "id\tTZ\tDATE\tTIME\tLatitude\tLongitude\r\n" + rec("1000", "10", "20"),
                           file({}, true) + rec("0900", "11", "21") + "\r\n");
    EXPECT_EQ(column(t, m77tTIME), (std::vector<std::string>{"0900", "1000"}));
    // A first record with a date is a record whatever its position holds:
    // the secondary's keeps its text (the primary's is refused, below).
    const Merged b = merge(dir, file({rec("1000", "10", "20")}, false),
                           file({rec("0900", "abc", "21"), rec("0950", "11", "21")}, false));
    EXPECT_EQ(column(b, m77tTIME), (std::vector<std::string>{"0900", "0950", "1000"}));
    EXPECT_EQ(column(b, m77tLAT), (std::vector<std::string>{"abc", "11", "10"}));
    // An empty secondary merges the primary alone.
    EXPECT_EQ(merge(dir, file({rec("1000", "10", "20")}), "").recs.size(), 1u);
}

TEST(Merge, FailuresStopWithTheirMessageAndLeaveAnEarlierOutput)
{
    struct Case {
        const char* what;
        std::string primary, secondary;
        const char* message;
        long primaryCount, secondaryCount;
    } cases[] = {
        {"a secondary residual of a lone dash", file({rec("1000", "10", "20"), rec("1100", "10", "20")}),
         file({rec("0900", "11", "21"), rec("0950", "11", "21", {{m77tMAG_RES, "-"}})}),
         "STOP! Error, Res Field is only \"-\" character-", 1, 2},
        {"a primary without a position", file({rec("1000", "", "20")}), file({rec("0900", "11", "21")}),
         "'' is not a valid floating point value", 1, 1},
        {"a primary's first record with a position of text",
         file({rec("1000", "n/a", "20"), rec("1100", "10", "20")}, false), file({rec("0900", "11", "21")}),
         "'n/a' is not a valid floating point value", 1, 1},
        {"a secondary without a time key", file({rec("1000", "10", "20")}), file({rec("", "11", "21")}),
         "'' is not a valid floating point value", 0, 1},
        // Records after an empty line would be lost by a reader that stopped
        // there.
        {"an empty line before a primary record", file({rec("1000", "10", "20")}) + "\r\n" + rec("1100", "10", "20"),
         file({rec("0900", "11", "21")}), "empty line before this record", 2, 1},
        {"a record dated before the start year", file({rec("1000", "10", "20", {}, "20140214")}),
         file({rec("0900", "11", "21", {}, "20140214"), rec("0950", "11", "21", {}, "20130101")}),
         "Error in converting date/time to minutes from start year\r\ns.m77t  record 2\r\n"
         "ie4intmins_from_start_year Error:\r\nDate Year less than Start Year:2013  2014",
         1, 2},
    };
    for (const Case& c : cases) {
        marvik::test::RecordingPrompts prompts;
        TempDir dir;
        MergeJob job;
        job.primary = dir.write("p.m77t", c.primary);
        job.secondary = dir.write("s.m77t", c.secondary);
        job.output = dir.write("out.m77t", "earlier output\r\n");
        MergeCounts counts;
        NoProgress quiet;
        try {
            merge_m77t_files(job, counts, quiet);
            ADD_FAILURE() << c.what << ": merged";
        } catch (const MyException& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
            EXPECT_EQ(counts.primary, c.primaryCount) << c.what;
            EXPECT_EQ(counts.secondary, c.secondaryCount) << c.what;
            EXPECT_EQ(merge_error_text(job, counts, e.what()),
                      "Merge Error at:\r\np.m77t:" + std::to_string(c.primaryCount) +
                          "\r\ns.m77t:" + std::to_string(c.secondaryCount) + "\r\n" + c.message)
                << c.what;
        }
        // The engine shows nothing itself: the window's handler shows it once.
        EXPECT_TRUE(prompts.messages.empty()) << c.what << ": " << prompts.last_text();
        EXPECT_EQ(dir.read("out.m77t"), "earlier output\r\n") << c.what;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3) << c.what;
    }
}

TEST(Merge, NamesAndCommandLinePaths)
{
    EXPECT_EQ(merge_survey_id("/data/cruise/ab12x.m77t"), "AB12X");
    EXPECT_EQ(with_m77t_extension("/data/v1.2/abc"), "/data/v1.2/abc.m77t");
    EXPECT_EQ(with_m77t_extension("/data/abc.txt"), "/data/abc.txt");

    TempDir dir;
    const std::string p = dir.write("p.m77t", ""), s = dir.write("s.m77t", "");
    const MergeJob job = command_line_job({p, s, dir.file("new/out.m77t")});
    EXPECT_EQ(job.output, dir.file("new/out.m77t"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "new"));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{dir.file("none.m77t"), s, dir.file("o.m77t")}, "Unable to Find Primary Input File:" + dir.file("none.m77t")},
        {{p, dir.file("none.m77t"), dir.file("o.m77t")},
         "Unable to Find Secondary Input File:" + dir.file("none.m77t")},
        {{p, s, dir.file("a/b/o.m77t")}, "Unable to Create Output Folder: " + dir.file("a/b/")},
    };
    for (const Case& c : cases) {
        try {
            command_line_job(c.args);
            ADD_FAILURE() << c.message;
        } catch (const MyException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace marvik::columntools::test
