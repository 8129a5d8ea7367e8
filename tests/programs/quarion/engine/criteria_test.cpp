/*
 * These tests pin down how surveys are matched against the search criteria and how the criteria go
 * back to their starting values. Most of them build a survey in memory, change the criteria in a
 * QuarionState and call setup_survdataray_survcriteria, which writes a string of nine 1s and 0s
 * into each survey and counts the selected ones. The view is passed in beside the state and
 * affects drawing, not selection. Small helpers turn degrees into the millionths that the tables
 * hold.
 */
#include "programs/quarion/engine/criteria.h"

#include "mapwindow/core/view/map_state.h"
#include "programs/quarion/engine/search_tools.h"

#include <gtest/gtest.h>

#include <functional>

namespace marvik::quarion {
namespace {

// The cast cuts toward zero, so half a unit is added away from zero first: a product just short of
// 21200000 still gives 21200000, and negative degrees round the same way. Even 360 degrees,
// 360000000, fits in 32 bits.
std::int32_t md(double deg) { return static_cast<std::int32_t>(deg * 1e6 + (deg < 0 ? -0.5 : 0.5)); }

// Mind the order: top and bottom come before left and right, unlike the longitude-first points
// that survey takes.
Tlimits box(double top, double bottom, double left, double right, bool zero360 = false, TlimitsStyle style = lsZOOMED)
{
    return Tlimits{style, md(top), md(bottom), md(left), md(right), zero360};
}

// The fixed values are the baseline the case table relies on: marine, public, years 1990 to 1995,
// added 20000101, institution LDEO. Changing one shifts the expected results. The points are pairs
// of longitude, then latitude.
TtrkSurvData survey(const std::string& id, const Tlimits& limits, std::vector<std::pair<double, double>> lonlat)
{
    TtrkSurvData s;
    s.invSurvid = id;
    s.survLimits = limits;
    s.survPlatType = dptMARINE;
    s.publishme = 'Y';
    s.startYear = 1990;
    s.endYear = 1995;
    s.addDate = 20000101;
    s.shInstProj = "LDEO";
    s.numtracks = 1;
    s.numpoints = static_cast<int>(lonlat.size());
    s.trkcountsray = {s.numpoints};
    for (auto [lon, lat] : lonlat) {
        s.lonmdegray.push_back(md(lon));
        s.latmdegray.push_back(md(lat));
    }
    return s;
}

// One survey against one change of the criteria: the survCriteria it gets.
struct Case {
    const char* what;
    // Runs before the survey is copied into the list, so it may change the criteria, the survey
    // and the view alike.
    std::function<void(QuarionState&, TtrkSurvData&, Tlimits&)> setup;
    // Read from the left, position 1 is the view, 2 access, 3 platform, 4 area, 6 years, 7
    // institution or project, 8 survey id and 9 the date added. No case here turns position 5 to
    // 0.
    const char* want;
};

TEST(Criteria, EachCriterionPassesAndFailsAtItsPosition)
{
    const Case cases[] = {
        {"nothing active", [](QuarionState&, TtrkSurvData&, Tlimits&) {}, "111111111"},
        {"public only, non-public survey",
         [](QuarionState& st, TtrkSurvData& s, Tlimits&) { choose_access(st, 1), s.publishme = 'N'; }, "101111111"},
        {"public only, unmarked survey",
         [](QuarionState& st, TtrkSurvData& s, Tlimits&) { choose_access(st, 1), s.publishme = '\0'; }, "101111111"},
        {"non-public only, public survey", [](QuarionState& st, TtrkSurvData&, Tlimits&) { choose_access(st, 2); },
         "101111111"},
        {"both access", [](QuarionState& st, TtrkSurvData& s, Tlimits&) { choose_access(st, 3), s.publishme = 'N'; },
         "111111111"},
        {"airborne platform", [](QuarionState& st, TtrkSurvData&, Tlimits&) { choose_platform(st, dptAIRBORNE); },
         "110111111"},
        {"date after",
         [](QuarionState& st, TtrkSurvData&, Tlimits&) {
             // Dates are whole numbers in year, month, day order, so they compare as numbers:
             // 20000101 lies one day before the range.
             st.crit.dateActive = true, st.crit.critDateFrom = 20000102, st.crit.critDateTo = 20100101;
         },
         "111111110"},
        {"date inside",
         [](QuarionState& st, TtrkSurvData&, Tlimits&) {
             // With both ends on the survey's own date, this shows that the range includes its
             // ends.
             st.crit.dateActive = true, st.crit.critDateFrom = 20000101, st.crit.critDateTo = 20000101;
         },
         "111111111"},
        {"years touching 1995-2000",
         [](QuarionState& st, TtrkSurvData&, Tlimits&) {
             // Sharing one year is enough: the survey's 1990 to 1995 meets the range at 1995 and
             // need not lie inside it.
             st.crit.yearActive = true, st.crit.critYearFrom = 1995, st.crit.critYearTo = 2000;
         },
         "111111111"},
        {"years 1996-2000",
         [](QuarionState& st, TtrkSurvData&, Tlimits&) {
             st.crit.yearActive = true, st.crit.critYearFrom = 1996, st.crit.critYearTo = 2000;
         },
         "111110111"},
        {"id fragment ab in XAB12",
         [](QuarionState& st, TtrkSurvData& s, Tlimits&) {
             // Letter case is ignored, and one matching fragment is enough: zz misses, ab matches.
             s.invSurvid = "XAB12", st.crit.survIdsActive = true, st.crit.critSurvIds = {"zz", "ab"};
         },
         "111111111"},
        {"id fragment ab in XA-B12",
         [](QuarionState& st, TtrkSurvData& s, Tlimits&) {
             // The hyphen counts as a character, so A-B does not hold ab.
             s.invSurvid = "XA-B12", st.crit.survIdsActive = true, st.crit.critSurvIds = {"ab"};
         },
         "111111101"},
        {"other institution",
         [](QuarionState& st, TtrkSurvData&, Tlimits&) {
             st.crit.sourceProjActive = true, st.crit.critSources = {"WHOI"};
         },
         "111111011"},
        {"marine passes when only projects are chosen",
         [](QuarionState& st, TtrkSurvData&, Tlimits&) {
             // A marine survey is not measured against the project list, so LDEO passes although
             // it is neither P1 nor P2.
             st.crit.sourceProjActive = true, st.crit.critProjects = {"P1", "P2"};
         },
         "111111111"},
        {"airborne of another project",
         [](QuarionState& st, TtrkSurvData& s, Tlimits&) {
             s.survPlatType = dptAIRBORNE, s.shInstProj = "P3";
             st.crit.sourceProjActive = true, st.crit.critProjects = {"P1", "P2"};
         },
         "111111011"},
        {"area box apart",
         [](QuarionState& st, TtrkSurvData&, Tlimits&) {
             st.crit.areaActive = true, st.crit.searchArea = box(50, 40, 0, 10);
         },
         "111011111"},
        {"area box containing the survey",
         [](QuarionState& st, TtrkSurvData&, Tlimits&) {
             st.crit.areaActive = true, st.crit.searchArea = box(30, 0, 0, 30);
         },
         "111111111"},
        {"area box overlapping, points outside",
         [](QuarionState& st, TtrkSurvData&, Tlimits&) {
             // The boxes overlap, but the points are what decide. The second point, at longitude
             // 11.5, lies left of 11.6, and the third, at 12.5, lies right of 12.4. The straight
             // line between them crosses the area, at 11.6 E and 21.45 N for one, and that does
             // not count.
             st.crit.areaActive = true, st.crit.searchArea = box(25, 21.2, 11.6, 12.4);
         },
         "111011111"},
        {"area box overlapping, a point inside",
         [](QuarionState& st, TtrkSurvData&, Tlimits&) {
             // The point at 11.5 E, 21.5 N lies inside, and this one is enough.
             st.crit.areaActive = true, st.crit.searchArea = box(25, 19, 11.2, 11.8);
         },
         "111111111"},
        {"area polygon around a point",
         [](QuarionState& st, TtrkSurvData&, Tlimits&) {
             st.crit.areaActive = true;
             // Corners are latitude, then longitude. At longitude 11.5 the slanted side is at
             // latitude 21, so the point at 21.5 lies inside the triangle. searchArea holds the
             // box around the corners.
             st.crit.searchPolygon = {{md(22), md(11)}, {md(22), md(12)}, {md(20), md(12)}};
             st.crit.searchArea = box(22, 20, 11, 12, false, lsPOLYGON);
         },
         "111111111"},
        {"view apart: selected, not drawn",
         [](QuarionState& st, TtrkSurvData&, Tlimits& view) {
             // Only position 1 falls to 0. The survey still counts as selected, because selection
             // leaves the view out.
             st.crit.viewActive = true, view = box(80, 70, 100, 120);
         },
         "011111111"},
        {"view holding a point",
         [](QuarionState& st, TtrkSurvData&, Tlimits& view) { st.crit.viewActive = true, view = box(22, 21, 11, 12); },
         "111111111"},
    };
    for (const Case& c : cases) {
        QuarionState st;
        TtrkSurvData s = survey("S1", box(21.5, 20.5, 10.5, 12.5), {{10.5, 20.5}, {11.5, 21.5}, {12.5, 21}});
        Tlimits view = world_limits_180();
        c.setup(st, s, view);
        TtrkSurvDataRay surveys{s};
        // Starts at a value no count can have, so a call that never sets it fails the check below.
        int n = -1;
        ASSERT_TRUE(setup_survdataray_survcriteria(st, surveys, view, false, n));
        EXPECT_EQ(surveys[0].survCriteria, c.want) << c.what;
        EXPECT_EQ(n, surveys[0].selected() ? 1 : 0) << c.what;
    }
}

TEST(Criteria, BoxAcrossTheDateLineFindsWesternPointsInAnyView)
{
    // A search box from 170 E to 170 W (190) in a -180..180 view: the
    // western points are written negative in the tables.
    QuarionState st;
    st.crit.areaActive = true;
    st.crit.searchArea = box(10, 0, 170, 190, true);
    // The point at -175 is 185 in the numbering of the search box, which lies between 170 and 190.
    TtrkSurvDataRay surveys{survey("W", box(6, 4, 170, 190, true), {{178, 5}, {-175, 5}}),
                            survey("E", box(6, 4, 160, 179, false), {{165, 5}, {168, 5.5}})};
    // These limits reach 171 and so overlap the search box, but the points at 165 and 168 lie
    // outside it. The survey must therefore fail on its points, not on its box.
    surveys[1].survLimits = box(6, 4, 160, 171);
    int n = 0;
    ASSERT_TRUE(setup_survdataray_survcriteria(st, surveys, world_limits_180(), false, n));
    EXPECT_EQ(surveys[0].survCriteria, "111111111");
    EXPECT_EQ(surveys[1].survCriteria, "111011111");
    EXPECT_EQ(n, 1);
}

TEST(Criteria, AreaChangeOnlyRetestsTheViewOfSelectedSurveys)
{
    QuarionState st;
    st.crit.viewActive = true;
    TtrkSurvDataRay surveys{survey("A", box(1, 0, 0, 1), {{0.5, 0.5}}), survey("B", box(1, 0, 0, 1), {{0.5, 0.5}})};
    surveys[1].survCriteria = "111110111";  // failed the year before
    int n = 0;
    // With true as the fourth argument, a survey that already failed a criterion keeps its string.
    // B lies outside the view just as A does, yet its first position stays 1.
    ASSERT_TRUE(setup_survdataray_survcriteria(st, surveys, box(10, 5, 0, 1), true, n));
    EXPECT_EQ(surveys[0].survCriteria, "011111111");
    EXPECT_EQ(surveys[1].survCriteria, "111110111");
    EXPECT_EQ(n, 1);
}

TEST(Criteria, ResetRestoresTheStartUpCriteria)
{
    struct Start {
        std::uint8_t access;
        TdataType mode;
        bool accessActive, paramActive, nonPublicEnabled;
    } starts[] = {{1, dtMAGONLY, true, true, false}, {3, dtALL, false, false, true}};
    // The two starts are opposites: access 1 with magnetics only makes both criteria active, while
    // access 3 with all data leaves both off and enables the non-public menu entry.
    for (const Start& s : starts) {
        QuarionState st;
        st.startAccess = s.access;
        st.startParamMode = s.mode;
        st.crit.yearActive = st.crit.areaActive = st.crit.survIdsActive = true;
        st.crit.critSurvIds = {"X"};
        st.searchKey = "key";
        MapState ms;
        st.mapTools = &ms.tools;
        // A non-empty text shows that the tool was armed. Without this, the check for no current
        // tool after the reset would prove nothing.
        ASSERT_NE(arm_drag_box(st), "");
        reset_search_criteria(st, world_limits_180());
        EXPECT_EQ(st.crit.accessActive, s.accessActive);
        EXPECT_EQ(st.crit.critAccess, s.access);
        EXPECT_EQ(st.menu.nonPublicEnabled, s.nonPublicEnabled);
        EXPECT_EQ(st.crit.paramActive, s.paramActive);
        EXPECT_FALSE(st.crit.platformActive);
        EXPECT_TRUE(st.menu.marineAirborne);
        EXPECT_FALSE(st.crit.yearActive || st.crit.areaActive || st.crit.survIdsActive);
        EXPECT_TRUE(st.crit.critSurvIds.empty());
        // -1 stands for no year chosen.
        EXPECT_EQ(st.crit.critYearFrom, -1);
        EXPECT_EQ(st.crit.searchArea.style, lsNONE);
        EXPECT_TRUE(st.searchKey.empty());
        EXPECT_EQ(ms.tools.current(), nullptr);
        EXPECT_EQ(st.menu.paramsEnabled[piGravity], s.mode != dtMAGONLY);
    }
}

TEST(Criteria, WholeWorldInBothNumberings)
{
    // Both boxes are 360 degrees wide with zero360 false, so the edges alone decide. A width of
    // 359 is not enough.
    EXPECT_TRUE(is_whole_world(box(90, -90, -180, 180)));
    EXPECT_TRUE(is_whole_world(box(90, -90, 0, 360)));
    EXPECT_FALSE(is_whole_world(box(90, -90, 0, 359)));
}

}  // namespace
}  // namespace marvik::quarion
