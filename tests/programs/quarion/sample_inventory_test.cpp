// The sample inventory that the build installs as the application data:
// Quarion started on the installed settings loads it without a problem,
// searches it, and downloads its surveys from the sample archive through
// the network layer's file addresses, with no network.
#include "foundation/fake_system.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/textio.h"
#include "programs/quarion/quarion_window.h"
#include "programs/quarion/results_window.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include <filesystem>

namespace fs = std::filesystem;

namespace marvik::quarion {
namespace {

class SampleInventory : public ::testing::Test {
protected:
    SampleInventory()
        : env_{{"HOME", root_.file("home")},
               {"XDG_CONFIG_HOME", root_.file("user")},
               {"XDG_CONFIG_DIRS", root_.file("common")}}
    {
        // The installed program folder, so the installed settings file is
        // the one found, as on a fresh machine.
        sys_.programFile = std::string(MARVIK_BIN_DIR) + "/Quarion";
        sys_.folders[sfProgramFiles] = root_.file("opt");
        sys_.windowsDir = root_.file("etc");
        reset_suite_settings();
        cwd_ = fs::current_path();
        fs::current_path(root_.path());
    }
    ~SampleInventory() override
    {
        reset_suite_settings();
        fs::current_path(cwd_);
    }
    std::unique_ptr<QuarionWindow> open(std::vector<std::string> args)
    {
        auto w = std::make_unique<QuarionWindow>(args);
        w->resize(900, 640);
        w->show();
        QApplication::processEvents();
        EXPECT_TRUE(w->start_up()) << prompts_.last_text();
        return w;
    }

    test::TempDir root_;
    test::EnvGuard env_;
    test::FakeSystem sys_;
    test::RecordingPrompts prompts_;
    fs::path cwd_;
};

TEST_F(SampleInventory, LoadsWithoutProblemsInBothParameterModes)
{
    auto w = open({"allparameters"});
    QuarionState& st = w->search();
    EXPECT_EQ(suite_settings().suiteIniPath, std::string(MARVIK_BIN_DIR) + "/marvik-ng.ini");
    EXPECT_GE(st.marineSurveys.size(), 24u);
    EXPECT_GE(st.airborneSurveys.size(), 6u);
    EXPECT_EQ(st.loadProblemCount, 0);
    for (const auto& s : st.marineSurveys) EXPECT_GT(s.numpoints, 1) << s.invSurvid;
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.last_text();
    const std::size_t all = st.marineSurveys.size();
    w.reset();
    reset_suite_settings();

    // The magnetics-only start leaves out the surveys without magnetics.
    w = open({});
    EXPECT_LT(w->search().marineSurveys.size(), all);
    EXPECT_GT(w->search().marineSurveys.size(), 0u);
    EXPECT_EQ(w->search().loadProblemCount, 0);
}

TEST_F(SampleInventory, DownloadsEverySelectedSurveyFromTheSampleArchive)
{
    auto w = open({"allparameters"});
    QuarionState& st = w->search();
    w->execDialog = [](QDialog&) -> int {
        ADD_FAILURE() << "no dialog for outside users";
        return QDialog::Rejected;
    };
    prompts_.fileAnswers.push_back(root_.file("demo"));
    fs::create_directories(root_.file("demo"));
    w->FileItemClick(Task::Download);  // the real network layer
    EXPECT_EQ(st.searchKey, "demo");
    for (const std::string& l : st.diagnostics) EXPECT_EQ(l.rfind("NO ", 0), std::string::npos) << l;
    int marine = 0, airborne = 0;
    for (const auto& s : st.marineSurveys) {
        const std::string lid = lower_ascii(s.invSurvid);
        const std::string got = st.mgd77tFolder + lid + ".m77t";
        ASSERT_TRUE(fs::is_regular_file(got)) << got;
        std::string a, b;
        ASSERT_TRUE(read_file(got, a));
        ASSERT_TRUE(read_file(st.marinePublicRoot + s.platprojDir + lid + "/mgd77/" + lid + ".m77t", b));
        EXPECT_EQ(a, b) << lid;
        EXPECT_TRUE(fs::is_regular_file(st.mgd77tFolder + lid + ".h77t")) << lid;
        EXPECT_TRUE(fs::is_regular_file(st.mgd77tFolder + lid + "_plot.pdf")) << lid;
        ++marine;
    }
    for (const auto& s : st.airborneSurveys) {
        const std::string lid = lower_ascii(s.invSurvid);
        EXPECT_TRUE(fs::is_regular_file(st.mag88tFolder + lid + ".m88t")) << lid;
        EXPECT_TRUE(fs::is_regular_file(st.mag88tFolder + lid + ".h88t")) << lid;
        ++airborne;
    }
    EXPECT_GT(marine, 0);
    EXPECT_GT(airborne, 0);
    // Every file came: data, header and quick plot of each survey.
    const std::string all = std::to_string(3 * (marine + airborne));
    EXPECT_EQ(st.statusHint,
              "Data files Downloaded: " + all + " of " + all + " files. Search and Download Saved:" + st.searchFolder);
}

}  // namespace
}  // namespace marvik::quarion
