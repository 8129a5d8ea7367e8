#include "probe_run.h"

#include "formats/mgd77t/m77t_tables.h"
#include "programs/quarion/dateline_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>
#include <map>

namespace marvik::test {
namespace {

std::string line_of(const std::map<std::string, std::string>& v)
{
    std::string line;
    for (int i = 0; i < mgd77InventoryFieldCount; ++i) {
        if (i) line += '\t';
        auto it = v.find(std::string(Mgd77InventoryFieldNames[static_cast<std::size_t>(i)]));
        if (it != v.end()) line += it->second;
    }
    return line + "\r\n";
}

std::string survey(const std::string& id, const std::string& box, const std::string& years, const std::string& publish)
{
    const auto comma1 = box.find(','), comma2 = box.find(',', comma1 + 1), comma3 = box.find(',', comma2 + 1);
    return line_of({{"SURVEY_ID", id},
                    {"LAT_TOP", box.substr(0, comma1)},
                    {"LAT_BOTTOM", box.substr(comma1 + 1, comma2 - comma1 - 1)},
                    {"LON_LEFT", box.substr(comma2 + 1, comma3 - comma2 - 1)},
                    {"LON_RIGHT", box.substr(comma3 + 1)},
                    {"DATE_ADDED", "05-NOV-99"},
                    {"INST_SHORT", "LDEO"},
                    {"PARAM_MAG", id == "C3" ? "ANALOG" : "DIGITAL"},
                    {"START_YR", years.substr(0, 4)},
                    {"END_YR", years.substr(5)},
                    {"PUBLISH", publish}});
}

std::string nav(const std::string& id, const std::string& pts)
{
    return "insert values ('" + id + "','MULTILINESTRING ((" + pts + "))');\r\n";
}

// Runs the deferred runs `n` at a time, each batch on threads of its own;
// their results wait in the futures.
void run_in_batches(std::vector<std::future<ProbeResult>>& runs, std::size_t n)
{
    for (std::size_t at = 0; at < runs.size(); at += n) {
        std::vector<std::thread> batch;
        for (std::size_t i = at; i < std::min(at + n, runs.size()); ++i)
            batch.emplace_back([&runs, i] { runs[i].wait(); });
        for (std::thread& t : batch) t.join();
    }
}

TEST(ProbeSearch, CriteriaSelectSurveysAndBadInputIsRefused)
{
    TempDir dir;
    const std::string table = dir.write("trk_survey.h77ts", survey("A1", "11,10,20,21", "1990-1995", "Y") +
                                                                survey("B2", "41,40,-71,-70", "2001-2003", "Y") +
                                                                survey("C3", "11,10,170,-170", "1980-1981", "N"));
    dir.write("trk_nav_cov.h77tn",
              "h1\r\nh2\r\n" + nav("A1", "20 10, 21 11") + nav("B2", "-71 40, -70 41") + nav("C3", "170 10, -170 11"));
    struct Case {
        std::vector<std::string> criteria;
        std::string out;
    } cases[] = {
        {{}, "matches=3\nsurvey=A1\nsurvey=B2\nsurvey=C3\n"},
        {{"access=public"}, "matches=2\nsurvey=A1\nsurvey=B2\n"},
        {{"years=1995-2001"}, "matches=2\nsurvey=A1\nsurvey=B2\n"},
        {{"area=12,9,165,-165"}, "matches=1\nsurvey=C3\n"},
        {{"polygon=39,-72;39,-69;42,-70"}, "matches=1\nsurvey=B2\n"},
        {{"ids=b,c"}, "matches=2\nsurvey=B2\nsurvey=C3\n"},
        {{"mode=magneticsonly", "platform=airborne"}, "matches=0\n"},
        {{"view=50,30,-80,-60"}, "matches=3\nsurvey=A1\nsurvey=B2\nsurvey=C3\ninview=B2\n"},
        {{"max=1"}, "matches=1\nleft_out=2\nsurvey=A1\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"search", table};
        args.insert(args.end(), c.criteria.begin(), c.criteria.end());
        const auto r = run_probe(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << (c.criteria.empty() ? "" : c.criteria[0]);
    }
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"search", table, "years=1990"},
                                                {"search", table, "colour=red"},
                                                {"search", dir.file("missing.h77ts")},
                                                {"search", table, "area=1,2,3"}}) {
        const auto r = run_probe(bad);
        EXPECT_EQ(r.status, 1) << bad.back();
        EXPECT_FALSE(r.err.empty());
    }
}

// A polygon across 180 degrees (its vertices written -180..180) selects the
// surveys with a navigation point inside, counted here in 0..360 longitudes.
TEST(ProbeSearch, PolygonAcross180SelectsTheSurveysWithAPointInside)
{
    struct Survey {
        std::string id;
        std::vector<std::pair<double, double>> pts;  // lon -180..180, lat
    };
    const Survey surveys[] = {
        {"D1", {{175, 10}, {178, 12}}}, {"D2", {{-175, 0}, {-172, 5}}},     {"D3", {{165, 0}, {168, 2}}},
        {"D4", {{-165, 0}, {-160, 3}}}, {"D5", {{179, 60}, {-179, 62}}},    {"D6", {{160, 0}, {-175, -10}}},
        {"D7", {{10, 10}, {12, 12}}},   {"D8", {{-178, -49}, {-176, -48}}},
    };
    TempDir dir;
    std::string table, navs, expected;
    int inside = 0;
    for (const Survey& s : surveys) {
        double lo = 999, hi = -999, n = -90, south = 90;
        bool in = false;
        std::string pts;
        for (auto [lon, lat] : s.pts) {
            const double east = lon < 0 ? lon + 360 : lon;
            if (east > 170 && east < 190 && lat > -50 && lat < 50) in = true;
            lo = std::min(lo, east), hi = std::max(hi, east), n = std::max(n, lat), south = std::min(south, lat);
            if (!pts.empty()) pts += ", ";
            pts += std::to_string(lon) + " " + std::to_string(lat);
        }
        auto west = [](double v) { return std::to_string(v > 180 ? v - 360 : v); };
        table += survey(s.id, std::to_string(n) + "," + std::to_string(south) + "," + west(lo) + "," + west(hi),
                        "1990-1995", "Y");
        navs += nav(s.id, pts);
        if (in) ++inside, expected += "survey=" + s.id + "\n";
    }
    ASSERT_EQ(inside, 4);
    const std::string path = dir.write("trk_survey.h77ts", table);
    dir.write("trk_nav_cov.h77tn", "h1\r\nh2\r\n" + navs);
    const auto r = run_probe({"search", path, "polygon=50,170;50,-170;-50,-170;-50,170"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "matches=" + std::to_string(inside) + "\n" + expected);
}

// Blank lines after the last survey (as an editor leaves them) end the
// table; the load must not read them as a survey and stop.
TEST(ProbeSearch, BlankLinesAtTheEndOfTheTablesArePassedOver)
{
    const std::string surveys = survey("A1", "11,10,20,21", "1990-1995", "Y") +
                                survey("B2", "41,40,-71,-70", "2001-2003", "Y");
    const std::string navs = "h1\r\nh2\r\n" + nav("A1", "20 10, 21 11") + nav("B2", "-71 40, -70 41");
    for (const std::string& tail : {std::string("\r\n"), std::string("\r\n \r\n\t\r\n"), std::string("\n\n")}) {
        SCOPED_TRACE(testing::PrintToString(tail));
        TempDir dir;
        const std::string table = dir.write("trk_survey.h77ts", surveys + tail);
        dir.write("trk_nav_cov.h77tn", navs + tail);
        const auto r = run_probe({"search", table});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "matches=2\nsurvey=A1\nsurvey=B2\n") << r.err;
    }
}

// A survey box that lies wholly inside the search area is selected whether
// or not the survey has navigation points, in whatever longitude form the
// box and the area are written: a box across 180 degrees lies inside the
// whole world written -180..180 as well as 0..360. The same holds for the
// in-view test against a whole-world map.
TEST(ProbeSearch, ABoxInsideTheAreaIsSelectedAcrossTheDateLine)
{
    TempDir dir;
    // N1 has no line in the navigation-coverage table; P1 has one, all of
    // whose points lie outside the box searched last.
    const std::string table = dir.write("trk_survey.h77ts", survey("N1", "-15,-20,175,-178", "1990-1995", "Y") +
                                                                survey("N2", "-15,-20,-179,-170", "1990-1995", "Y") +
                                                                survey("P1", "11,10,20,21", "1990-1995", "Y"));
    dir.write("trk_nav_cov.h77tn", "h1\r\nh2\r\n" + nav("P1", "20 10, 21 11"));
    struct Case {
        std::string criterion;
        std::string out;
    } cases[] = {
        {"area=90,-90,-180,180", "matches=3\nsurvey=N1\nsurvey=N2\nsurvey=P1\n"},
        {"area=90,-90,0,360", "matches=3\nsurvey=N1\nsurvey=N2\nsurvey=P1\n"},
        {"area=-10,-30,170,-160", "matches=2\nsurvey=N1\nsurvey=N2\n"},
        {"area=-10,-30,-180,-160", "matches=1\nsurvey=N2\n"},
        {"view=90,-90,-180,180", "matches=3\nsurvey=N1\nsurvey=N2\nsurvey=P1\ninview=N1\ninview=N2\ninview=P1\n"},
        {"view=90,-90,0,360", "matches=3\nsurvey=N1\nsurvey=N2\nsurvey=P1\ninview=N1\ninview=N2\ninview=P1\n"},
        // Overlap without containment still asks for a point inside.
        {"area=-10,-30,176,-160", "matches=1\nsurvey=N2\n"},
    };
    for (const Case& c : cases) {
        const auto r = run_probe({"search", table, c.criterion});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.criterion;
    }
}

// Every box with an edge on -180, 180, 0 or 360 or just inside one, typed
// in either numbering, selects the surveys a model of its arc finds, as the
// search area and as the map view ("In Plot"): a left edge of 180 starts at
// the date line and runs east from it, never over the eastern hemisphere.
TEST(ProbeSearch, BoxesAtTheDateLineAndGreenwichSelectWhatTheirArcHolds)
{
    using namespace quarion::test;
    TempDir dir;
    const std::string table = dir.write("trk_survey.h77ts", dateline_survey_table());
    dir.write("trk_nav_cov.h77tn", dateline_nav_table());
    const auto boxes = dateline_boxes();
    ASSERT_GT(boxes.size(), 100u);
    // The runs are many and each is a process of its own: eight at a time.
    std::vector<std::future<ProbeResult>> areas, views;
    for (const DatelineBox& b : boxes) {
        const std::string text = dateline_box_text(b);
        areas.push_back(std::async(std::launch::deferred, [=] {
            return run_probe({"search", table, "area=" + text});
        }));
        views.push_back(std::async(std::launch::deferred, [=] {
            return run_probe({"search", table, "view=" + text});
        }));
    }
    run_in_batches(areas, 8);
    run_in_batches(views, 8);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::string text = dateline_box_text(boxes[i]);
        const std::vector<std::string> want = dateline_model(boxes[i]);
        const ProbeResult area = areas[i].get(), view = views[i].get();
        ASSERT_EQ(area.status, 0) << area.err;
        EXPECT_EQ(area.values("survey"), want) << "area=" << text;
        EXPECT_EQ(area.value("matches"), std::to_string(want.size())) << "area=" << text;
        ASSERT_EQ(view.status, 0) << view.err;
        EXPECT_EQ(view.values("inview"), want) << "view=" << text;
    }
}

}  // namespace
}  // namespace marvik::test
