// The sample inventory that the build installs as the application data:
// Quarion started on the installed settings loads it without a problem,
// searches it, and downloads its surveys from the sample archive through
// the network layer's file addresses, with no network.
#include "foundation/fake_system.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/textio.h"
#include "programs/quarion/criteria_dialogs.h"
#include "programs/quarion/engine/search_results.h"
#include "programs/quarion/engine/criteria.h"
#include "programs/quarion/quarion_window.h"
#include "programs/quarion/results_window.h"
#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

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

// "Open in Trakora" from the results window hands Trakora the survey's copy
// in the saved search's folder, never the archive's own file (a save in
// Trakora would rename that to a backup and log beside it): the downloaded
// copy, or one made from a local archive; with the archive on the web and
// no copy, or before a search is saved, it refuses and no status claims
// that Trakora has the file.
TEST_F(SampleInventory, OpenInTrakoraWorksOnACopyInTheSearchFolder)
{
    auto w = open({"allparameters"});
    QuarionState& st = w->search();
    std::vector<std::vector<std::string>> started;
    w->startProgram = [&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    };
    ASSERT_FALSE(st.marineSurveys.empty());
    const TtrkSurvData first = st.marineSurveys[0];
    const std::string lid = lower_ascii(first.invSurvid);
    const std::string archived = st.marinePublicRoot + first.platprojDir + lid + "/mgd77/" + lid + ".m77t";
    std::string archiveBytes;
    ASSERT_TRUE(read_file(archived, archiveBytes));
    const SurveyAction trakora = SurveyAction::OpenInTrakora;
    auto open_first = [&] {
        prompts_.messages.clear();
        w->results().StringGridActions->setCurrentCell(0, 0);
        w->results().PopUpActionsItemPopup(&trakora);
    };

    // No saved search yet: nothing to open, and the status says nothing.
    open_first();
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(prompts_.said("Sorry, Save the Search first")) << prompts_.last_text();
    EXPECT_EQ(w->results().status().find("is open in Trakora"), std::string::npos);

    w->execDialog = [](QDialog&) -> int { return QDialog::Rejected; };
    prompts_.fileAnswers.push_back(root_.file("demo"));
    fs::create_directories(root_.file("demo"));
    w->FileItemClick(Task::Download);
    ASSERT_EQ(st.searchKey, "demo");
    const std::string copy = st.mgd77tFolder + lid + ".m77t";
    ASSERT_TRUE(fs::is_regular_file(copy));

    // The downloaded copy.
    open_first();
    ASSERT_EQ(started.size(), 1u) << prompts_.last_text();
    EXPECT_EQ(started[0][1], copy);
    EXPECT_EQ(w->results().status(), first.invSurvid + " is open in Trakora: " + copy);

    // A copy gone: made again from the archive's own file.
    fs::remove(copy);
    open_first();
    ASSERT_EQ(started.size(), 2u) << prompts_.last_text();
    EXPECT_EQ(started[1][1], copy);
    std::string copied;
    ASSERT_TRUE(read_file(copy, copied));
    EXPECT_EQ(copied, archiveBytes);

    // The archive on the web and no copy: refused.
    fs::remove(copy);
    st.marinePublicRoot = "http://127.0.0.1:9/trackline/";
    open_first();
    EXPECT_EQ(started.size(), 2u);
    EXPECT_TRUE(prompts_.said("data file is not in the search folder")) << prompts_.last_text();
    EXPECT_EQ(w->results().status().find("is open in Trakora"), std::string::npos);
    std::string after;
    ASSERT_TRUE(read_file(archived, after));
    EXPECT_EQ(after, archiveBytes);
}

// The Source/Project dialog takes clicks as list boxes do: a plain click on
// CORALIN in the institutions and on DEMOAIR2 in the projects chooses those
// two alone ("All" goes off), and the search lists the surveys the engine
// finds with those sources and projects. Ctrl+click adds an item; a click on
// "All" takes the others off.
TEST_F(SampleInventory, SourceDialogClicksChooseWhatWasClicked)
{
    auto w = open({"allparameters"});
    QuarionState& st = w->search();
    auto click_item = [](QListWidget* list, const char* text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text;
        list->scrollToItem(found[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualItemRect(found[0]).center());
    };
    auto chosen = [](QListWidget* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) out.push_back(list->item(i)->text().toStdString());
        return out;
    };
    w->execDialog = [&](QDialog& dialog) -> int {
        auto* d = dynamic_cast<TdialogSourceProj*>(&dialog);
        EXPECT_NE(d, nullptr);
        if (!d) return QDialog::Rejected;
        d->show();
        QApplication::processEvents();
        click_item(d->listMarine, "CORALIN");
        click_item(d->listAirborne, "DEMOAIR2");
        EXPECT_EQ(chosen(d->listMarine), std::vector<std::string>{"CORALIN"});
        EXPECT_EQ(chosen(d->listAirborne), std::vector<std::string>{"DEMOAIR2"});
        // Ctrl adds; "All" takes the others off, another item takes "All" off.
        click_item(d->listAirborne, "All Projects", Qt::ControlModifier);
        EXPECT_EQ(chosen(d->listAirborne), std::vector<std::string>{"All Projects"});
        click_item(d->listAirborne, "DEMOAIR2", Qt::ControlModifier);
        EXPECT_EQ(chosen(d->listAirborne), std::vector<std::string>{"DEMOAIR2"});
        test::grab_if_asked(*d, "quarion_sources_clicked");
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == "OK") b->click();
        d->hide();
        return d->result();
    };
    QAction* item = w->findChild<QAction*>("menuCriteriaSourceProj");
    ASSERT_NE(item, nullptr);
    item->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(st.crit.critSources, std::vector<std::string>{"CORALIN"});
    EXPECT_EQ(st.crit.critProjects, std::vector<std::string>{"DEMOAIR2"});
    std::vector<std::string> listed;
    for (TdataPlatType p : {dptMARINE, dptAIRBORNE})
        for (const TtrkSurvData& s : st.surveys(p))
            if (s.selected()) listed.push_back(s.invSurvid);
    EXPECT_EQ(static_cast<int>(listed.size()), st.numMarineSelected + st.numAirborneSelected);

    // The engine's answer with sources=CORALIN projects=DEMOAIR2.
    // The other criteria as the window started them.
    QuarionState engine;
    engine.crit = st.crit;
    engine.userRole = st.userRole;
    engine.crit.sourceProjActive = true;
    engine.crit.critSources = {"CORALIN"};
    engine.crit.critProjects = {"DEMOAIR2"};
    std::vector<std::string> want;
    for (TdataPlatType p : {dptMARINE, dptAIRBORNE}) {
        TtrkSurvDataRay surveys = st.surveys(p);
        int matches = 0;
        setup_survdataray_survcriteria(engine, surveys, Tlimits{}, false, matches);
        for (const TtrkSurvData& s : surveys)
            if (s.selected()) want.push_back(s.invSurvid);
    }
    EXPECT_FALSE(want.empty());
    EXPECT_LT(want.size(), st.surveys(dptMARINE).size() + st.surveys(dptAIRBORNE).size());
    EXPECT_EQ(listed, want);
}

}  // namespace
}  // namespace marvik::quarion
