/*
 * These tests check where a survey's master files are looked for, and what the data file check
 * reports and writes. Master builds four archive roots in a temporary folder and puts one-byte
 * files at the names survey_paths gives, so a file left out is a gap. check_data_files then runs
 * over the surveys held in the state, and the tests read its count, the diagnostics lines and the
 * files on disk. The answer to its question is queued in RecordingPrompts before the call, since
 * the check asks while it runs.
 */
#include "programs/quarion/inventory_fixtures.h"

#include "foundation/textio.h"
#include "programs/quarion/engine/check_data.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik::quarion {
namespace {

namespace fs = std::filesystem;

// The limits are in millionths of a degree, ordered top, bottom, left, right, and enclose the two
// points at 1,1 and 2,2 degrees. The counts must agree with the arrays: one track whose
// trkcountsray entry of 2 equals numpoints and the length of both coordinate arrays.
TtrkSurvData master_survey(const std::string& id, TdataPlatType plat, char publish)
{
    TtrkSurvData s;
    s.invSurvid = id;
    s.survPlatType = plat;
    s.publishme = publish;
    s.platprojDir = "vema/";
    s.survLimits = Tlimits{lsNONE, 2000000, 1000000, 1000000, 2000000, false};
    s.h7788tsrecord = plat == dptMARINE ? test::marine_survey(id, 2, 1, 1, 2) : test::airborne_survey(id, 2, 1, 1, 2);
    s.numtracks = 1;
    s.numpoints = 2;
    s.trkcountsray = {2};
    s.latmdegray = {1000000, 2000000};
    s.lonmdegray = {1000000, 2000000};
    return s;
}

struct Master {
    marvik::test::TempDir dir;
    QuarionState st;
    // Sets the roots only and creates no folder. Each root ends in a slash because the expected
    // paths are made by plain joining.
    Master()
    {
        st.marinePublicRoot = dir.path().string() + "/pub/trackline/";
        st.marineNonpublicRoot = dir.path().string() + "/np/trackline/";
        st.airbornePublicRoot = dir.path().string() + "/pub/aeromag/";
        st.airborneNonpublicRoot = dir.path().string() + "/np/aeromag/";
    }
    // The parent folders must exist before the write, so they are made first. A failed ASSERT
    // leaves only this function: the calling test is marked failed but runs on.
    void put(const std::string& path) const
    {
        fs::create_directories(fs::path(path).parent_path());
        std::string why;
        ASSERT_TRUE(write_file_replacing(path, "x", &why)) << why;
    }
};

TEST(CheckData, PathsByPlatformAndAccess)
{
    Master m;
    const SurveyPaths pm = survey_paths(m.st, master_survey("AB12", dptMARINE, 'Y'));
    // The survey id is lower case in folder and file names, AB12 giving ab12, while platprojDir is
    // taken as it stands.
    EXPECT_EQ(pm.data, m.st.marinePublicRoot + "vema/ab12/mgd77/ab12.m77t");
    EXPECT_EQ(pm.header, m.st.marinePublicRoot + "vema/ab12/mgd77/ab12.h77t");
    EXPECT_EQ(pm.quickPlot, m.st.marinePublicRoot + "vema/ab12/ab12_plot.pdf");
    const SurveyPaths pa = survey_paths(m.st, master_survey("AB12", dptAIRBORNE, 'N'));
    EXPECT_EQ(pa.data, m.st.airborneNonpublicRoot + "vema/ab12/data/mag88t/ab12.m88t");
    EXPECT_EQ(pa.trackPlot, m.st.airborneNonpublicRoot + "vema/ab12/ab12_plot.ps");
}

TEST(CheckData, ReportsGapsOnceAndWritesPlotsOnYes)
{
    // Each answer gets its own prompts, folder and state, because the Yes run writes plots that
    // would hide gaps from a later run.
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        marvik::test::RecordingPrompts prompts;
        prompts.answers.push_back(answer);
        Master m;
        auto noData = master_survey("M0", dptMARINE, 'Y');
        auto noPlot = master_survey("M1", dptMARINE, 'N');
        auto complete = master_survey("M2", dptMARINE, 'Y');
        auto airNoPlot = master_survey("A1", dptAIRBORNE, 'Y');
        auto notSelected = master_survey("M3", dptMARINE, 'Y');
        // A 0 at the third position leaves M3 unselected. It has no files either, so it would
        // raise both counts below if it were checked.
        notSelected.survCriteria = "110111111";
        m.st.marineSurveys = {noData, noPlot, complete, notSelected};
        m.st.airborneSurveys = {airNoPlot};
        m.put(survey_paths(m.st, noPlot).data);
        m.put(survey_paths(m.st, complete).data);
        m.put(survey_paths(m.st, complete).quickPlot);
        m.put(survey_paths(m.st, airNoPlot).data);
        // An old plot that is read-only is replaced.
        const std::string oldPs = survey_paths(m.st, noPlot).trackPlot;
        m.put(oldPs);
        fs::permissions(oldPs, fs::perms::owner_read);
        // The earlier line must be gone afterwards, as the heading is expected at D[0].
        m.st.diagnostics = {"old line"};
        std::vector<std::string> opened;
        CheckDataHooks hooks;
        hooks.openDocument = [&](const std::string& p) { opened.push_back(p); };
        const int written = check_data_files(m.st, hooks);
        const auto& D = m.st.diagnostics;
        EXPECT_EQ(D[0], std::string(19, ' ') + "Check Data Files (current Search)");
        EXPECT_EQ(D[2], "NO FIND Data:" + survey_paths(m.st, noData).data);
        EXPECT_EQ(D[3], "NO FIND Plot:" + survey_paths(m.st, noPlot).quickPlot);
        EXPECT_EQ(D[4], "NO FIND Plot:" + survey_paths(m.st, airNoPlot).quickPlot);
        // M0 lacks both data and plot but counts only as missing data. The two missing plots are
        // those of M1 and A1, whose data files exist.
        EXPECT_EQ(D[6], "1 (current Search) Data Files Not Found");
        EXPECT_EQ(D[7], "2 (current Search) PDF Plot Files Not Found");
        if (answer == MsgAnswer::No) {
            EXPECT_EQ(written, 0);
            EXPECT_EQ(D.size(), 9u);
            EXPECT_FALSE(fs::exists(survey_paths(m.st, airNoPlot).trackPlot));
            continue;
        }
        EXPECT_EQ(written, 2);
        // Marine plots come before airborne ones, and each is opened under its trackPlot name.
        EXPECT_EQ(opened, (std::vector<std::string>{oldPs, survey_paths(m.st, airNoPlot).trackPlot}));
        std::string ps;
        ASSERT_TRUE(read_file(oldPs, ps));
        EXPECT_EQ(ps.substr(0, 14), "%!PS-Adobe-3.0");
        EXPECT_NE(ps.find("%%EOF\r\n"), std::string::npos);
        EXPECT_EQ(D[9], "Marine PDF Plot File Created: M1");
        EXPECT_EQ(D[10], "   1 Marine PDF Plot Files Created!");
        EXPECT_EQ(D[11], "Airborne PDF Plot File Created: A1");
        EXPECT_EQ(D[12], "   1 Airborne PDF Plot Files Created!");
    }
}

// The first failed plot stops the run: M1 fails, so M2 gets no plot although its data is there,
// and the count stays 0.
TEST(CheckData, APlotThatCannotBeWrittenEndsTheCommandWithoutClaimingIt)
{
    marvik::test::RecordingPrompts prompts;
    prompts.answers.push_back(MsgAnswer::Yes);
    Master m;
    auto a = master_survey("M1", dptMARINE, 'Y');
    auto b = master_survey("M2", dptMARINE, 'Y');
    m.st.marineSurveys = {a, b};
    for (const auto& s : {a, b}) m.put(survey_paths(m.st, s).data);
    // A folder standing where the plot file goes: no file can take its name.
    fs::create_directories(survey_paths(m.st, a).trackPlot + "/x");
    CheckDataHooks hooks;
    const int written = check_data_files(m.st, hooks);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(m.st.diagnostics.back(), "Marine PDF Plot File NOT Created: M1");
    EXPECT_FALSE(fs::exists(survey_paths(m.st, b).trackPlot));
    EXPECT_TRUE(fs::exists(survey_paths(m.st, a).trackPlot + "/x"));
    // The last message has to be the error, coming after the question that was answered with Yes.
    EXPECT_EQ(prompts.messages.back().kind, MsgKind::Error);
}

}  // namespace
}  // namespace marvik::quarion
