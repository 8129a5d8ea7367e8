#include "dateline_fixture.h"
#include "inventory_fixtures.h"

#include "foundation/fake_system.h"
#include "foundation/gui/form_progress.h"
#include "foundation/gui/standard_dialogs.h"
#include "foundation/settings.h"
#include "foundation/textio.h"
#include "mapwindow/dialogs/latlon_box_dialog.h"
#include "programs/quarion/criteria_dialogs.h"
#include "programs/quarion/engine/search_tools.h"
#include "programs/quarion/header_views.h"
#include "programs/quarion/quarion_window.h"
#include "programs/quarion/results_window.h"
#include "support/dialog_driver.h"
#include "support/progress_window_cancel.h"
#include "support/isolated_settings.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace marvik::quarion {
namespace {

using marvik::test::EnvGuard;
using marvik::test::FakeSystem;
using marvik::test::RecordingPrompts;
using marvik::test::TempDir;

// Fetches nothing and remembers what it was asked for.
struct AskedFetcher : UrlFetcher {
    std::vector<std::string> urls;
    bool download_url_file(const std::string& url, const std::string&, const BodyCheck&, std::string& why) override
    {
        urls.push_back(url);
        why = "not fetched";
        return false;
    }
};

class QuarionWindowTest : public marvik::test::IsolatedSettingsTest {
protected:
    QuarionWindowTest() : IsolatedSettingsTest("Quarion")
    {
        std::filesystem::create_directories(root_.file("search"));
        write_user_ini("[General]\r\nVERSION=1.0\r\nUSER=user\r\n[Path]\r\nAPPDATA=" + root_.file("app") +
                       "/\r\nSEARCH=" + root_.file("search") + "/\r\n[Options]\r\nUSECOAST=NONE\r\n");
        using test::marine_survey;
        using test::nav_line;
        root_.write("app/trk_survey.h77ts",
                    test::survey_table({marine_survey("M1", 11, 10, 20, 21, {{"COUNT_MAG", "12"}}),
                                        marine_survey("M2", 41, 40, -71, -70, {{"INST_SHORT", "WHOI"}}),
                                        marine_survey("M3", 11, 10, 20, 21, {{"PUBLISH", "N"}})},
                                       true));
        root_.write("app/trk_nav_cov.h77tn",
                    test::nav_table({nav_line("M1", {"20 10, 21 11"}), nav_line("M2", {"-71 40, -70 41"}),
                                     nav_line("M3", {"20 10, 21 11"})}));
        root_.write("app/aeromag_survey.h88ts",
                    test::survey_table({test::airborne_survey("A1", -30, -31, 140, 141)}, true, false));
        root_.write("app/aeromag_nav_cov.h88tn", test::nav_table({nav_line("A1", {"140 -31, 141 -30"})}));
        root_.write("app/mosvit.cli", "Lamont-Doherty  \r\nWoods Hole\r\n");
        root_.write("app/mosvit.cpl", "Vema\r\n");
        root_.write("app/mosvit.cou", "USA\r\n");
        root_.write("app/mosvit.cin", "LDEO\r\nWHOI\r\n");
        root_.write("app/tilvar.cpr", "PROJ A\r\n");
    }
    std::unique_ptr<QuarionWindow> open(std::vector<std::string> args = {"allparameters"})
    {
        auto w = std::make_unique<QuarionWindow>(args);
        w->resize(900, 640);
        w->show();
        QApplication::processEvents();
        EXPECT_TRUE(w->start_up()) << prompts_.last_text();
        return w;
    }
    static std::string memo_line(const QuarionWindow& w, std::size_t i)
    {
        const auto& m = const_cast<QuarionWindow&>(w).search().resultsMemo;
        return i < m.size() ? m[i] : std::string();
    }
    static bool memo_has(QuarionWindow& w, const std::string& line)
    {
        for (const auto& l : w.search().resultsMemo)
            if (l == line) return true;
        return false;
    }
};

// The results window waits for the start-up, which runs once the main
// window is on the screen: made with the window it kept its first paint
// waiting.
TEST_F(QuarionWindowTest, TheResultsWindowIsMadeByTheStartUpAfterTheFirstShow)
{
    QuarionWindow w({"allparameters"});
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(marvik::test::children_of_type<TFormSearchResults>(&w), 0);
    ASSERT_TRUE(w.start_up()) << prompts_.last_text();
    EXPECT_EQ(marvik::test::children_of_type<TFormSearchResults>(&w), 1);
    EXPECT_TRUE(w.results().isVisible());
}

TEST_F(QuarionWindowTest, StartUpLoadsListsAndDrawsTheTracks)
{
    auto w = open();
    QuarionState& st = w->search();
    EXPECT_EQ(st.marineSurveys.size(), 3u);
    EXPECT_EQ(st.airborneSurveys.size(), 1u);
    EXPECT_EQ(st.startAccess, 1);
    EXPECT_TRUE(st.crit.accessActive);
    EXPECT_TRUE(memo_has(*w, "3 Surveys met Search Criteria"));  // the non-public M3 is not
    EXPECT_TRUE(memo_has(*w, "M1  magnetics 12 recs"));
    EXPECT_EQ(w->results().StringGridActions->item(2, 0)->text().toStdString(), "A1");
    EXPECT_EQ(w->results().StringGridActions->item(2, 2)->text().toStdString(), "Airborne");
    EXPECT_EQ(w->windowTitle().toStdString(), "MARVIK-NG Quarion");
    EXPECT_FALSE(w->criteria_action(Crit::NonPublic)->isEnabled());
    EXPECT_TRUE(w->criteria_action(Crit::Param0, piAll)->isChecked());
    // M1's track is drawn in the marine blue.
    const QImage& pic = w->imageMap()->picture();
    const MapState& ms = w->state();
    const QColor c(pic.pixel(ms.lon_to_x(20500000), ms.lat_to_y(10500000)));
    EXPECT_EQ(c, QColor(0, 0, 255));
    EXPECT_TRUE(w->results().isVisible());
    marvik::test::grab_if_asked(*w, "quarion_main");
    // The speed buttons do not set the window's minimum width: 66 % of an
    // 800 x 600 screen is 528 pixels.
    EXPECT_LE(w->minimumSizeHint().width(), 528);
    marvik::test::grab_if_asked(w->results(), "quarion_results");
    // F1 is the program's help, as in the other map programs.
    EXPECT_EQ(marvik::test::named<QAction>(*w, "menuHelpHelp")->shortcut(), QKeySequence(Qt::Key_F1));
}

// A table with more surveys than the limit loads up to the limit, and the
// status and the diagnostics page say how many were left out and how to
// load them all.
TEST_F(QuarionWindowTest, SurveysBeyondTheTableLimitAreToldInStatusAndDiagnostics)
{
    auto w = open({"allparameters", "2"});
    const QuarionState& st = w->search();
    EXPECT_EQ(st.marineSurveys.size(), 2u);
    const std::string note = "Survey Table Limit! trk_survey.h77ts holds 3 surveys: 2 loaded, 1 left out of every "
                             "search. Start Quarion with the most surveys per table as its second argument (Quarion "
                             "allparameters 3) to load them all.";
    EXPECT_EQ(marvik::test::named<QLabel>(*w, "statusbarHint")->text().toStdString(), note);
    EXPECT_NE(w->results().MemoDiagnostics->toPlainText().toStdString().find(note), std::string::npos);
    EXPECT_EQ(w->results().PageControlSearchResults->currentIndex(), 2);
}

TEST_F(QuarionWindowTest, MagneticsOnlyStartAndCriteriaMenuNarrowTheSearch)
{
    auto w = open({});
    EXPECT_EQ(w->results().windowTitle().toStdString(), "MARVIK-NG Magnetics Search Results");
    EXPECT_FALSE(w->criteria_action(Crit::Param0, piGravity)->isEnabled());
    w->menuCriteriaItemClick(Crit::Airborne);
    EXPECT_TRUE(memo_has(*w, "1 Surveys met Search Criteria"));
    EXPECT_TRUE(memo_has(*w, "Platform Data Type: AIRBORNE"));
    EXPECT_TRUE(w->criteria_action(Crit::Airborne)->isChecked());

    // Survey year through the dialog, answered by the test.
    w->menuCriteriaItemClick(Crit::MarineAirborne);
    w->execDialog = [](QDialog& d) {
        auto& y = static_cast<TdialogYear&>(d);
        y.editStart->setText("1991");
        y.editEnd->setText("2000");
        return y.try_ok() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    w->menuCriteriaItemClick(Crit::SurveyYear);
    EXPECT_TRUE(w->search().crit.yearActive);
    EXPECT_TRUE(memo_has(*w, "Survey Year: 1991 - 2000"));
    EXPECT_TRUE(memo_has(*w, "2 Surveys met Search Criteria"));
    // Clicking the ticked item turns it off again.
    w->menuCriteriaItemClick(Crit::SurveyYear);
    EXPECT_FALSE(w->search().crit.yearActive);
}

TEST_F(QuarionWindowTest, DraggedBoxBecomesTheAreaAndTargetPicksASurvey)
{
    auto w = open();
    w->menuCriteriaItemClick(Crit::DragBox);
    EXPECT_NE(w->state().tools.current_as<SearchBoxTool>(), nullptr);
    const MapState& ms = w->state();
    const int x1 = ms.lon_to_x(15000000), y1 = ms.lat_to_y(20000000);
    const int x2 = ms.lon_to_x(25000000), y2 = ms.lat_to_y(5000000);
    w->image_mouse_down(x1, y1, MouseButton::Left);
    w->image_mouse_up(x2, y2);
    const QuarionState& st = w->search();
    EXPECT_TRUE(st.crit.areaActive);
    EXPECT_EQ(st.crit.searchArea.style, lsZOOMED);
    EXPECT_NEAR(st.crit.searchArea.left, 15000000, 1000000);
    EXPECT_TRUE(w->criteria_action(Crit::DragBox)->isChecked());
    EXPECT_TRUE(memo_has(*w, "1 Surveys met Search Criteria"));

    w->sbuttonTargetSurvClick(true);
    const int px = ms.lon_to_x(20000000) + 2, py = ms.lat_to_y(10000000);
    w->image_mouse_down(px, py, MouseButton::Left);
    EXPECT_EQ(w->results().PageControlSearchResults->currentIndex(), 1);
    EXPECT_EQ(w->results().StringGridActions->currentRow(), 0);
    EXPECT_EQ(st.statusHint, "Survey M1 high-lighted! Use Seach Results Actions tab for options.");
}

TEST_F(QuarionWindowTest, LatLonEntryAndMousePolygonSetTheArea)
{
    auto w = open();
    w->areaBoxRunner = [](Tlimits& b) {
        b = Tlimits{lsZOOMED, 90000000, -90000000, 0, 360000000, true};
        return true;
    };
    w->menuCriteriaItemClick(Crit::LatLonDialog);
    EXPECT_FALSE(w->search().crit.areaActive);
    EXPECT_FALSE(w->criteria_action(Crit::LatLonDialog)->isChecked());
    w->areaBoxRunner = [](Tlimits& b) {
        b = Tlimits{lsZOOMED, 12000000, 9000000, 19000000, 22000000, false};
        return true;
    };
    w->menuCriteriaItemClick(Crit::LatLonDialog);
    EXPECT_TRUE(w->search().crit.areaActive);
    EXPECT_TRUE(memo_has(*w, "1 Surveys met Search Criteria"));
    w->menuCriteriaItemClick(Crit::DragBox);
    EXPECT_TRUE(prompts_.said("Please First Uncheck \"Dialog Lat/Lon Entry\" Option"));
    w->menuCriteriaItemClick(Crit::LatLonDialog);  // off again
    EXPECT_FALSE(w->search().crit.areaActive);

    w->menuCriteriaItemClick(Crit::PolyDefine);
    EXPECT_NE(w->state().tools.current_as<SearchPolygonTool>(), nullptr);
    const MapState& ms = w->state();
    const std::pair<double, double> pts[] = {{-80, 30}, {-60, 30}, {-70, 50}};  // lon, lat around M2
    for (auto [lon, lat] : pts)
        w->image_mouse_down(ms.lon_to_x(static_cast<std::int32_t>(lon * 1e6)),
                            ms.lat_to_y(static_cast<std::int32_t>(lat * 1e6)), MouseButton::Left);
    EXPECT_EQ(w->search().crit.searchPolygon.size(), 3u);
    w->image_double_click();
    EXPECT_TRUE(w->search().crit.areaActive);
    EXPECT_EQ(w->search().crit.searchArea.style, lsPOLYGON);
    EXPECT_TRUE(w->criteria_action(Crit::PolyDefine)->isChecked());
    EXPECT_TRUE(memo_has(*w, "Area: Polygon Points: 3"));
    EXPECT_TRUE(memo_has(*w, "M2  magnetics  recs"));
    EXPECT_TRUE(memo_has(*w, "1 Surveys met Search Criteria"));
}

// A polygon clicked across 180 degrees in a 0..360 view selects exactly the
// surveys with a navigation point inside it, counted here point by point in
// 0..360 longitudes; the dragged box over the same area agrees.
TEST_F(QuarionWindowTest, PolygonAcross180InA0To360ViewSelectsTheSurveysInside)
{
    // Surveys scattered over 150..210 degrees east, some crossing 180; the
    // tables hold western longitudes negative. Points keep a degree away from
    // the area's edges, so the click positions cannot decide a survey.
    const double top = 50, bottom = -50, left = 170, right = 190;
    auto near_edge = [&](double lon, double lat) {
        return std::abs(lon - left) < 1 || std::abs(lon - right) < 1 || std::abs(lat - top) < 1 ||
               std::abs(lat - bottom) < 1;
    };
    std::uint32_t seed = 12345;
    auto next = [&seed](double lo, double hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + (hi - lo) * ((seed >> 8) % 10000) / 10000.0;
    };
    std::vector<std::string> table, nav, inside;
    for (int i = 0; i < 60; ++i) {
        const std::string id = "S" + std::to_string(100 + i);
        std::vector<std::pair<double, double>> pts;  // lon 0..360, lat
        while (pts.size() < 3) {
            const double lon = pts.empty() ? next(150, 210) : pts.back().first + next(-4, 4);
            const double lat = pts.empty() ? next(-70, 70) : pts.back().second + next(-4, 4);
            if (!near_edge(lon, lat)) pts.emplace_back(lon, lat);
        }
        double lo = 400, hi = -400, n = -90, sth = 90;
        bool in = false;
        std::string track;
        for (auto [lon, lat] : pts) {
            lo = std::min(lo, lon), hi = std::max(hi, lon), n = std::max(n, lat), sth = std::min(sth, lat);
            if (lon > left && lon < right && lat > bottom && lat < top) in = true;
            if (!track.empty()) track += ", ";
            track += std::to_string(lon > 180 ? lon - 360 : lon) + " " + std::to_string(lat);
        }
        if (in) inside.push_back(id);
        table.push_back(test::marine_survey(id, n, sth, lo > 180 ? lo - 360 : lo, hi > 180 ? hi - 360 : hi));
        nav.push_back(test::nav_line(id, {track}));
    }
    ASSERT_GE(inside.size(), 8u);
    ASSERT_LE(inside.size(), 52u);
    root_.write("app/trk_survey.h77ts", test::survey_table(table, true));
    root_.write("app/trk_nav_cov.h77tn", test::nav_table(nav));
    auto w = open();
    w->menuCriteriaItemClick(Crit::Marine);
    w->state().mapLimits = Tlimits{lsZOOMED, 80000000, -80000000, 140000000, 220000000, true};
    ASSERT_TRUE(w->draw_map(mtUSERMAKEMAP));
    auto selected = [&] {
        std::vector<std::string> ids;
        for (const TtrkSurvData& s : w->search().marineSurveys)
            if (s.selected()) ids.push_back(s.invSurvid);
        return ids;
    };

    const MapState& ms = w->state();
    auto at = [&](double lon, double lat) {
        return std::pair{ms.lon_to_x(static_cast<std::int32_t>(lon * 1e6)),
                         ms.lat_to_y(static_cast<std::int32_t>(lat * 1e6))};
    };
    w->menuCriteriaItemClick(Crit::PolyDefine);
    for (auto [lon, lat] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}}) {
        const auto [x, y] = at(lon, lat);
        w->image_mouse_down(x, y, MouseButton::Left);
    }
    w->image_double_click();
    ASSERT_EQ(w->search().crit.searchArea.style, lsPOLYGON);
    EXPECT_EQ(selected(), inside);
    marvik::test::grab_if_asked(*w, "quarion_polygon_across_180");

    w->menuCriteriaItemClick(Crit::PolyDefine);  // off
    w->menuCriteriaItemClick(Crit::DragBox);
    const auto [x1, y1] = at(left, top);
    const auto [x2, y2] = at(right, bottom);
    w->image_mouse_down(x1, y1, MouseButton::Left);
    w->image_mouse_up(x2, y2);
    ASSERT_EQ(w->search().crit.searchArea.style, lsZOOMED);
    EXPECT_EQ(selected(), inside);
}

// Boxes at the date line and at Greenwich select what a model of their arc
// finds through every way a box is made: typed into the Lat/Lon dialog,
// saved in a listing and opened again, dragged in a 0..360 view (to its
// edge at 180 too); and "In Plot" marks the surveys a 0..360 view shows.
TEST_F(QuarionWindowTest, BoxesAtTheDateLineSelectWhatTheirArcHoldsFromEveryEntry)
{
    using namespace test;
    root_.write("app/trk_survey.h77ts", dateline_survey_table());
    root_.write("app/trk_nav_cov.h77tn", dateline_nav_table());
    auto w = open();
    w->menuCriteriaItemClick(Crit::Marine);
    auto selected = [&] {
        std::vector<std::string> ids;
        for (const TtrkSurvData& s : w->search().marineSurveys)
            if (s.selected()) ids.push_back(s.invSurvid);
        return ids;
    };
    auto three = [](double v) {
        char t[32];
        std::snprintf(t, sizeof t, "%.3f", v);
        return std::string(t);
    };

    // The Lat/Lon dialog takes -180..180; a saved search brings the box back.
    DatelineBox typed{};
    w->areaBoxRunner = [&](Tlimits& io) {
        TdialogLatLonBox dialog(w.get());
        dialog.state().latLonBoxMode = 3;
        dialog.state().latLonBoxLimits = io;
        marvik::test::open_dialog(dialog);
        dialog.editTopLat->setText(QString::fromStdString(three(typed.top)));
        dialog.editBottomLat->setText(QString::fromStdString(three(typed.bottom)));
        dialog.editLeftLon->setText(QString::fromStdString(three(typed.left)));
        dialog.editRightLon->setText(QString::fromStdString(three(typed.right)));
        dialog.buttonOK->click();
        if (dialog.result() != QDialog::Accepted) return false;
        io = dialog.state().latLonBoxLimits;
        return true;
    };
    int n = 0;
    for (const DatelineBox& b : dateline_boxes()) {
        if (b.left > 180 || b.right > 180) continue;
        SCOPED_TRACE(dateline_box_text(b));
        typed = b;
        // From the start-up view: an opened search shows its own area,
        // which may be too narrow a view for the next one.
        w->FileItemClick(Task::ResetAll);
        w->menuCriteriaItemClick(Crit::Marine);
        w->menuCriteriaItemClick(Crit::LatLonDialog);
        ASSERT_TRUE(w->criteria_action(Crit::LatLonDialog)->isChecked());
        EXPECT_EQ(selected(), dateline_model(b)) << "typed";
        const std::string key = "d" + std::to_string(++n);
        const std::string folder = root_.file("search/" + key);
        std::filesystem::create_directories(folder);
        prompts_.fileAnswers.push_back(folder);
        w->FileItemClick(Task::SaveSearch);
        ASSERT_EQ(w->search().searchKey, key);
        w->FileItemClick(Task::ResetAll);
        prompts_.fileAnswers.push_back(folder + "/" + key + ".lst");
        w->FileItemClick(Task::OpenSearch);
        ASSERT_TRUE(w->search().crit.areaActive) << prompts_.last_text();
        EXPECT_EQ(selected(), dateline_model(b)) << "saved and opened";
    }
    w->FileItemClick(Task::ResetAll);
    w->menuCriteriaItemClick(Crit::Marine);

    // Boxes dragged in 0..360 views, from edge to edge of the frame and in
    // between: the model takes the longitudes the view gives the pixels.
    MapState& ms = w->state();
    auto view = [&](double left, double right) {
        ms.mapLimits = Tlimits{lsZOOMED,
                               60000000,
                               -60000000,
                               static_cast<std::int32_t>(left * 1e6),
                               static_cast<std::int32_t>(right * 1e6),
                               true};
        EXPECT_TRUE(w->draw_map(mtUSERMAKEMAP));
    };
    bool draggedTo180 = false;
    for (auto [vl, vr] : {std::pair{90.0, 180.0}, {180.0, 270.0}, {0.0, 360.0}, {170.0, 190.0}}) {
        view(vl, vr);
        ASSERT_TRUE(ms.mapLimits.zero360);
        for (int drag = 0; drag < 3; ++drag) {
            w->menuCriteriaItemClick(Crit::DragBox);
            ASSERT_NE(w->state().tools.current_as<SearchBoxTool>(), nullptr);
            // From edge to edge of the frame, and from its middle to each edge.
            const int frameLeft = ms.mapOffsetX, frameRight = ms.imageWidth - ms.mapOffsetX;
            const int mid = (frameLeft + frameRight) / 2;
            const int x1 = drag == 1 ? mid : frameLeft, x2 = drag == 2 ? mid : frameRight;
            const int y1 = ms.lat_to_y(10000000), y2 = ms.lat_to_y(-30000000);
            const DatelineBox b{ms.y_to_lat(y1) / 1e6, ms.y_to_lat(y2) / 1e6, ms.x_to_lon_raw(x1) / 1e6,
                                ms.x_to_lon_raw(x2) / 1e6};
            SCOPED_TRACE("dragged " + dateline_box_text(b));
            draggedTo180 = draggedTo180 || ms.x_to_lon_raw(x2) == 180000000;
            w->image_mouse_down(x1, y1, MouseButton::Left);
            w->image_mouse_up(x2, y2);
            ASSERT_TRUE(w->search().crit.areaActive);
            EXPECT_EQ(selected(), dateline_model(b));
            w->menuCriteriaItemClick(Crit::DragBox);  // off
            view(vl, vr);
        }
    }
    EXPECT_TRUE(draggedTo180);

    // "In Plot" of every survey in 0..360 views, without an area.
    for (auto [vl, vr] : {std::pair{180.0, 360.0}, {0.0, 180.0}, {90.0, 270.0}, {170.0, 190.0}, {179.999, 359.999}}) {
        view(vl, vr);
        const Tlimits& m = ms.mapLimits;
        const DatelineBox b{m.top / 1e6, m.bottom / 1e6, m.left / 1e6, m.right / 1e6};
        SCOPED_TRACE("view " + dateline_box_text(b));
        std::vector<std::string> inPlot;
        const QTableWidget* grid = w->results().StringGridActions;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0) && grid->item(r, 1) && grid->item(r, 1)->text() == "  Y")
                inPlot.push_back(grid->item(r, 0)->text().toStdString());
        EXPECT_EQ(inPlot, dateline_model(b));
    }
}

TEST_F(QuarionWindowTest, SavedSearchOpensAgainWithItsCriteriaAndKey)
{
    auto w = open();
    w->menuCriteriaItemClick(Crit::Marine);
    const std::string folder = root_.file("search/north");
    std::filesystem::create_directories(folder);
    prompts_.fileAnswers.push_back(folder);
    w->FileItemClick(Task::SaveSearch);
    EXPECT_EQ(w->search().searchKey, "north");
    EXPECT_FALSE(w->task_action(Task::SaveSearch)->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(folder + "/north.lst"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/MGD77T_north/MGD77T_north.h77t"));

    w->FileItemClick(Task::ResetAll);
    EXPECT_FALSE(w->search().crit.platformActive);
    EXPECT_EQ(w->windowTitle().toStdString(), "MARVIK-NG Quarion");
    prompts_.fileAnswers.push_back(folder + "/north.lst");
    w->FileItemClick(Task::OpenSearch);
    EXPECT_TRUE(w->search().crit.platformActive);
    EXPECT_EQ(w->search().crit.critPlatform, dptMARINE);
    EXPECT_EQ(w->windowTitle().toStdString(), "MARVIK-NG Quarion    Search Key: north");
    EXPECT_EQ(memo_line(*w, 0), std::string(26, ' ') + "Search Results Listing   Key: north");
}

TEST_F(QuarionWindowTest, HeaderViewsShowTheSurveyLineWithCodeListColours)
{
    auto w = open();
    w->results().show_page(1);
    w->results().StringGridActions->setCurrentCell(0, 0);
    const SurveyAction view = SurveyAction::ViewHeader;
    ASSERT_TRUE(w->results().PopUpActionsItemPopup(&view));
    TchildMGD77T& h = w->marine_header();
    EXPECT_EQ(h.windowTitle().toStdString(), "MGD77T Header: M1");
    EXPECT_EQ(w->marine_extras().windowTitle().toStdString(), "MGD77T MetaData Extras: M1");
    EXPECT_EQ(h.edit("editTopLat")->text().toStdString(), "11.000");
    EXPECT_TRUE(combo_is_red(h.combo("ComboBoxInsts")));  // empty INST_SRC is not in the list
    EXPECT_FALSE(combo_is_red(h.combo("ComboBoxPlatforms")));
    EXPECT_EQ(w->marine_extras().combo("ComboBoxShortInsts")->currentText().toStdString(), "LDEO");
    EXPECT_EQ(w->results().status(), "M1 MGD77T Header is Up");
    marvik::test::grab_if_asked(h, "quarion_mgd77t_header");
    marvik::test::grab_if_asked(w->marine_extras(), "quarion_mgd77t_extras");

    w->results().StringGridActions->setCurrentCell(2, 0);
    ASSERT_TRUE(w->results().PopUpActionsItemPopup(&view));
    EXPECT_EQ(w->airborne_header().windowTitle().toStdString(), "MAG88T Header: A1");
    EXPECT_EQ(w->airborne_header().combo("ComboBoxPROJECT_ID")->currentText().toStdString(), "PROJ A");
    marvik::test::grab_if_asked(w->airborne_header(), "quarion_mag88t_header");

    // Each view opens as large as its fields need (the MGD77T header's are
    // wider than its 836 pixels), and can be made as small as an 800 x 600
    // screen: its fields then scroll instead of running off the screen.
    for (HeaderView* v : std::initializer_list<HeaderView*>{&h, &w->marine_extras(), &w->airborne_header()}) {
        SCOPED_TRACE(v->windowTitle().toStdString());
        auto* scroll = v->findChild<QScrollArea*>("scrollBody");
        ASSERT_NE(scroll, nullptr);
        EXPECT_GE(v->width(), scroll->widget()->sizeHint().width());
        EXPECT_LE(v->minimumSizeHint().width(), 800 - 8);
        EXPECT_LE(v->minimumSizeHint().height(), 600 - 38);
    }
    EXPECT_GT(h.width(), 836);

    // A selection outside the id column is refused.
    w->results().StringGridActions->setCurrentCell(0, 2);
    EXPECT_FALSE(w->results().PopUpActionsItemPopup(&view));
    EXPECT_TRUE(prompts_.said("Sorry, Please Select single survey in Survey-Id Column!"));
}

// When Save Search As before a download is refused and cancelled, or
// cancelled at once, nothing is downloaded: not into the earlier search of
// that key, not into the working folder.
TEST_F(QuarionWindowTest, DownloadAfterACancelledSaveDownloadsNothing)
{
    auto w = open();
    AskedFetcher fetcher;
    w->fetcher = &fetcher;
    root_.write("search/old1/old1.lst", "earlier\r\n");
    std::filesystem::create_directories(root_.file("search/old1/MGD77T_old1"));
    prompts_.fileAnswers.push_back(root_.file("search/old1"));  // refused, then Cancel
    w->FileItemClick(Task::Download);
    EXPECT_TRUE(prompts_.said("Search Results Folders already Exist for Search Key: old1"));
    EXPECT_TRUE(fetcher.urls.empty());
    QuarionState& st = w->search();
    EXPECT_EQ(st.searchKey, "");
    EXPECT_EQ(st.searchFolder, "");
    EXPECT_EQ(st.statusHint, "Search not Saved: No Data files Downloaded.");
    EXPECT_TRUE(std::filesystem::is_empty(root_.file("search/old1/MGD77T_old1")));

    std::filesystem::create_directories(root_.file("work"));
    std::filesystem::current_path(root_.file("work"));
    w->FileItemClick(Task::Download);  // Cancel at once
    EXPECT_TRUE(fetcher.urls.empty());
    EXPECT_TRUE(std::filesystem::is_empty(root_.file("work")));
    EXPECT_EQ(st.statusHint, "Search not Saved: No Data files Downloaded.");
}

// A key is taken when any file or folder of that search exists, also for
// a search of airborne surveys only.
TEST_F(QuarionWindowTest, SaveSearchAsKeepsAnEarlierAirborneOnlySearch)
{
    auto w = open();
    root_.write("search/k2/k2.lst", "airborne listing\r\n");
    root_.write("search/k2/MAG88T_k2/MAG88T_k2.h88t", "airborne headers\r\n");
    prompts_.fileAnswers.push_back(root_.file("search/k2"));
    w->FileItemClick(Task::SaveSearch);
    EXPECT_TRUE(prompts_.said("Search Results Folders already Exist for Search Key: k2"));
    EXPECT_EQ(root_.read("search/k2/k2.lst"), "airborne listing\r\n");
    EXPECT_EQ(root_.read("search/k2/MAG88T_k2/MAG88T_k2.h88t"), "airborne headers\r\n");
    EXPECT_FALSE(std::filesystem::exists(root_.file("search/k2/MGD77T_k2")));
    EXPECT_EQ(w->search().searchKey, "");
}

// The results window starts beside the map where the screen has room for
// it, on the right first, else on the left, narrowed to the room of a side
// where it must; only a screen too small for that puts it over the map.
TEST(ResultsWindowPlace, BesideTheMainWindowWhereTheScreenAllows)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize frame(575, 701);
    struct Case {
        QRect screen;
        QRect main;
        QRect want;
    } cases[] = {
        {screen, {100, 50, 900, 700}, {1000, 50, 575, 701}},   // room on the right
        {screen, {1000, 50, 900, 700}, {425, 50, 575, 701}},   // room on the left only
        {screen, {0, 500, 1000, 500}, {1000, 379, 575, 701}},  // level with it, but not below the screen
        {screen, {10, 0, 1900, 1000}, {1345, 55, 575, 701}},   // no room beside it
        // A laptop's 1366 x 768 with the map where it opens at first (10 %
        // from the corner, 66 % of the screen): the room on its right.
        {{0, 0, 1366, 768}, {137, 77, 910, 545}, {1047, 67, 319, 701}},
        // The map against the right edge: the room on its left.
        {{0, 0, 1366, 768}, {350, 0, 1016, 600}, {0, 0, 350, 701}},
        // Less room than the narrowest results window on either side.
        {{0, 0, 1366, 768}, {200, 100, 966, 600}, {791, 55, 575, 701}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(results_window_place(c.main, frame, c.screen), c.want) << c.main.x() << " " << c.screen.width();
}

TEST_F(QuarionWindowTest, ResultsWindowGoesBesideTheMap)
{
    auto w = open();
    TFormSearchResults& r = w->results();
    // The offscreen screen is narrower than the map and the results side by
    // side: a map frame at its right edge leaves room on its left.
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    const QRect map(screen.right() + 1 - 220, 0, 220, 500);
    r.place_on_screen(map);
    const QRect results = r.frameGeometry();
    EXPECT_FALSE(map.intersects(results));
    EXPECT_EQ(results.right() + 1, map.left());
    EXPECT_EQ(results.top(), map.top());
    if (!qEnvironmentVariableIsEmpty("MARVIK_GRAB_DIR")) {
        // A desktop of 1920 x 1080 as a user sees it at start.
        const QRect desk(0, 0, 1920, 1080);
        const QRect main(QPoint(40, 30), w->frameGeometry().size());
        QImage picture(desk.size(), QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        QPainter p(&picture);
        p.drawPixmap(main.topLeft(), w->grab());
        p.drawPixmap(results_window_place(main, results.size(), desk).topLeft(), r.grab());
        p.end();
        marvik::test::save_if_asked(picture, "quarion_start_placement");
    }
}

// The folder browser of Save Search As gets a one-line title naming the
// button it has.
TEST_F(QuarionWindowTest, SaveSearchFolderBrowserTitleIsOneLineNamingItsButton)
{
    auto w = open();
    w->FileItemClick(Task::SaveSearch);  // cancelled
    ASSERT_FALSE(prompts_.fileRequests.empty());
    const std::string caption = prompts_.fileRequests.back().caption;
    EXPECT_EQ(caption.find_first_of("\r\n"), std::string::npos) << caption;
    EXPECT_EQ(caption.find("Make New Folder"), std::string::npos);
    EXPECT_EQ(caption, "Create/Name Parent Folder for this Search (Use \"Create New Folder\" button)");
    // The folder dialog of the prompt service has that button.
    QFileDialog d(nullptr, QString::fromStdString(caption), QString::fromStdString(root_.file("search")));
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.show();
    QApplication::processEvents();
    bool button = false;
    for (const QToolButton* b : d.findChildren<QToolButton*>())
        if (b->toolTip() == "Create New Folder" && b->isVisible()) button = true;
    EXPECT_TRUE(button);
    marvik::test::grab_if_asked(d, "quarion_save_search_folder");
}

TEST_F(QuarionWindowTest, SurveyActionsOpenThePlotStartTrakoraAndDownload)
{
    auto w = open();
    std::vector<std::string> opened;
    std::vector<std::vector<std::string>> started;
    w->openDocument = [&](const std::string& p) { opened.push_back(p); };
    w->startProgram = [&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    };
    QuarionState& st = w->search();
    w->results().StringGridActions->setCurrentCell(0, 0);
    const SurveyAction plot = SurveyAction::QuickPlot, trakora = SurveyAction::OpenInTrakora;
    ASSERT_TRUE(w->results().PopUpActionsItemPopup(&plot));
    const std::string pdf = st.marinePublicRoot + "vema/m1/m1_plot.pdf";
    EXPECT_EQ(opened, std::vector<std::string>{pdf});
    EXPECT_EQ(w->results().status(), "Survey Quick Plot:\"" + pdf + "\"");  // a public survey: quoted
    // Trakora works on a copy in a saved search's folder, never on the
    // archive's own file: before a search is saved there is none.
    ASSERT_TRUE(w->results().PopUpActionsItemPopup(&trakora));
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(prompts_.said("Sorry, Save the Search first")) << prompts_.last_text();

    // An outside user's download: the public marine surveys from the web
    // archive, no options dialog; the airborne ones are not in the master
    // data.
    AskedFetcher fetcher;
    w->fetcher = &fetcher;
    const std::string folder = root_.file("search/dl");
    std::filesystem::create_directories(folder);
    prompts_.fileAnswers.push_back(folder);
    w->execDialog = [](QDialog&) -> int {
        ADD_FAILURE() << "no dialog for outside users";
        return QDialog::Rejected;
    };
    w->FileItemClick(Task::Download);
    EXPECT_EQ(st.searchKey, "dl");
    EXPECT_EQ(fetcher.urls.size(), 6u);  // M1 and M2: data, header, plot
    EXPECT_EQ(fetcher.urls[0], st.trackWebBase + "vema/m1/mgd77/m1.m77t");
    EXPECT_EQ(st.dlSaveMode, 3);
    bool airborneMissing = false;
    for (const auto& l : st.diagnostics)
        if (l.rfind("NO FIND DATA FILE:", 0) == 0 && l.find("a1.m88t") != std::string::npos) airborneMissing = true;
    EXPECT_TRUE(airborneMissing);
    // Nothing came: the status says so, and each address has its line.
    EXPECT_EQ(st.statusHint,
              "NO Data files Downloaded: 0 of 7 files came, failed: m1.m77t, m1.h77t, m1_plot.pdf and 4 more "
              "(see Diagnostics). Search Saved:" +
                  st.searchFolder);
    EXPECT_EQ(std::count(st.diagnostics.begin(), st.diagnostics.end(),
                         "DOWNLOAD FAILED:" + st.trackWebBase + "vema/m1/mgd77/m1.m77t  not fetched"),
              1);
    EXPECT_EQ(w->results().PageControlSearchResults->currentIndex(), 2);
    marvik::test::grab_if_asked(w->results(), "quarion_download_diagnostics");
}

// The start-up's loads in the suite's progress window, captioned for each
// table as it loads: its Cancel ends the start-up; run to its end, the
// window is gone and captioned for the program again.
TEST_F(QuarionWindowTest, TheTableLoadsShowTheProgressWindowAndItsCancelEndsThem)
{
    std::vector<std::string> surveys, tracks;
    for (int i = 0; i < 40; ++i) {
        const std::string id = "A" + std::to_string(i);
        surveys.push_back(test::airborne_survey(id, -30, -31, 140, 141));
        tracks.push_back(test::nav_line(id, {"140 -31, 141 -30"}));
    }
    root_.write("app/aeromag_survey.h88ts", test::survey_table(surveys, true, false));
    root_.write("app/aeromag_nav_cov.h88tn", test::nav_table(tracks));
    for (const bool cancelled : {true, false}) {
        QuarionWindow w({"allparameters"});
        w.show();
        QApplication::processEvents();
        TFormProgressOnly& form = w.job_progress().form();
        std::vector<std::string> captions;
        const QMetaObject::Connection seen = QObject::connect(&form, &QWidget::windowTitleChanged, &form,
                                                              [&](const QString& t) {
                                                                  captions.push_back(t.toStdString());
                                                              });
        std::optional<marvik::test::CancelAtFirstMove> cancel;
        if (cancelled) cancel.emplace(form);
        EXPECT_EQ(w.start_up(), !cancelled) << prompts_.last_text();
        QObject::disconnect(seen);
        EXPECT_EQ(captions, (std::vector<std::string>{"MARVIK-NG   Marine tables Loading...",
                                                      "MARVIK-NG   Airborne tables Loading...", "MARVIK-NG Quarion"}));
        EXPECT_EQ(form.labelLoading->text().toStdString(), "Loading.  Please Wait.");
        EXPECT_FALSE(form.isVisible());
        if (cancelled) {
            marvik::test::grab_if_asked(form, "quarion_load_progress");
            EXPECT_TRUE(cancel->pressed);
            EXPECT_TRUE(w.search().airborneSurveys.size() < 40u) << "the load ended at the cancel";
        } else {
            EXPECT_EQ(w.search().airborneSurveys.size(), 40u);
        }
    }
}

// A download in the progress window: its Cancel, pressed while the first
// file comes, stops the run there. The file under way is not kept or
// counted, the rest is not asked for, and the status says so.
TEST_F(QuarionWindowTest, TheProgressWindowsCancelStopsADownload)
{
    auto w = open();
    // Brings nothing, telling its progress in four steps on the way.
    struct SteppingFetcher : UrlFetcher {
        std::vector<std::string> urls;
        bool download_url_file(const std::string& url, const std::string& filename, const BodyCheck&,
                               std::string& why) override
        {
            urls.push_back(url);
            why = "not fetched";
            for (long long got = 250; got <= 1000; got += 250)
                if (progress && !progress(filename, got, 1000)) why = "the transfer was cancelled";
            return false;
        }
    } fetcher;
    w->fetcher = &fetcher;
    const std::string folder = root_.file("search/dl");
    std::filesystem::create_directories(folder);
    prompts_.fileAnswers.push_back(folder);
    TFormProgressOnly& form = w->job_progress().form();
    marvik::test::CancelAtFirstMove cancel(form);
    w->FileItemClick(Task::Download);
    QuarionState& st = w->search();
    EXPECT_EQ(cancel.label, "Downloading.  Please Wait.");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(fetcher.urls.size(), 1u) << "nothing asked for after the cancel";
    EXPECT_EQ(st.lastDownload.came, 0);
    EXPECT_EQ(st.lastDownload.files, 0);
    EXPECT_TRUE(st.lastDownload.cancelled);
    EXPECT_EQ(st.statusHint, "Download Canceled: 0 of 0 files came before the cancel. Search Saved:" + st.searchFolder);
    EXPECT_FALSE(std::filesystem::exists(st.mgd77tFolder + "m1.m77t"));
}

}  // namespace
}  // namespace marvik::quarion
