// Surveys on both sides of 180 and of 0 degrees, some on the meridians
// themselves, and a model of the search box that says which of them a box
// holds: the box runs east from its left edge to its right one (a right edge
// west of the left carries a turn), edges included, and a survey is in it
// when one of its navigation points is, by some whole number of turns. The
// model works on the points alone, so it knows nothing of the program's
// longitude forms.
#pragma once

#include "inventory_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

namespace marvik::quarion::test {

struct DatelinePoint {
    double lon, lat;
};

struct DatelineSurvey {
    std::string id;
    double left, right;  // LON_LEFT and LON_RIGHT as the table writes them
    std::vector<DatelinePoint> points;
};

inline const std::vector<DatelineSurvey>& dateline_surveys()
{
    static const std::vector<DatelineSurvey> surveys = {
        {"W178", 178, 179.6, {{178, -5}, {179.6, -4}}},  // wholly west of 180, in the eastern hemisphere
        {"E24", 24, 24.5, {{24, -5}, {24.5, -6}}},
        {"X180", 179.5, -179.5, {{179.5, -5}, {-179.5, -6}}},  // across 180
        {"D179", -179.6, -178, {{-179.6, -5}, {-178, -4}}},
        {"G0", -0.5, 0.5, {{-0.5, -5}, {0.5, -4}}},  // across 0
        {"GE", 0.0005, 0.5, {{0.0005, -5}, {0.5, -4}}},
        {"GW", -0.5, -0.0005, {{-0.5, -5}, {-0.0005, -4}}},
        {"ON180", 179.99, 180, {{179.99, -4}, {180, -5}}},  // a point on 180
        {"ONM180", -180, -179.99, {{-180, -5}, {-179.99, -4}}},
        {"NE180", 179.9995, 179.9998, {{179.9995, -5}, {179.9998, -4}}},
        {"NW180", -179.9998, -179.9995, {{-179.9998, -5}, {-179.9995, -4}}},
        {"ON0", 0, 0.0002, {{0, -5}, {0.0002, -4}}},                     // a point on 0
        {"T185", 185, 186, {{185, -5}, {186, -4}}},                      // written 0..360
        {"T360", 359.9995, 359.9998, {{359.9995, -5}, {359.9998, -4}}},  // written 0..360
        {"FAR", -90, -89, {{-90, -5}, {-89, -4}}},
        {"NORTH", 179.5, 179.6, {{179.5, 20}, {179.6, 21}}},  // north of every box
    };
    return surveys;
}

inline std::int64_t dateline_micro(double degrees) { return std::llround(degrees * 1e6); }

// The box as a user gives it: top, bottom, left, right in degrees.
struct DatelineBox {
    double top, bottom, left, right;
};

inline bool dateline_model_holds(const DatelineBox& b, const DatelineSurvey& s)
{
    constexpr std::int64_t turn = 360000000;
    const std::int64_t left = dateline_micro(b.left);
    std::int64_t right = dateline_micro(b.right);
    if (right < left) right += turn;
    for (const DatelinePoint& p : s.points) {
        const std::int64_t lat = dateline_micro(p.lat);
        if (lat > dateline_micro(b.top) || lat < dateline_micro(b.bottom)) continue;
        if (right - left >= turn) return true;
        const std::int64_t east = ((dateline_micro(p.lon) - left) % turn + turn) % turn;
        if (left + east <= right) return true;
    }
    return false;
}

// The ids the model finds, in table order.
inline std::vector<std::string> dateline_model(const DatelineBox& b)
{
    std::vector<std::string> ids;
    for (const DatelineSurvey& s : dateline_surveys())
        if (dateline_model_holds(b, s)) ids.push_back(s.id);
    return ids;
}

inline std::string dateline_number(double v)
{
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", v);
    return t;
}

// The survey table and the navigation-coverage table of the surveys.
inline std::string dateline_survey_table()
{
    std::vector<std::string> lines;
    for (const DatelineSurvey& s : dateline_surveys()) {
        double top = -90, bottom = 90;
        for (const DatelinePoint& p : s.points) top = std::max(top, p.lat), bottom = std::min(bottom, p.lat);
        lines.push_back(marine_line({{"SURVEY_ID", s.id},
                                     {"PLATFORM", "Vema"},
                                     {"LAT_TOP", dateline_number(top)},
                                     {"LAT_BOTTOM", dateline_number(bottom)},
                                     {"LON_LEFT", dateline_number(s.left)},
                                     {"LON_RIGHT", dateline_number(s.right)},
                                     {"DATE_ADDED", "05-NOV-99"},
                                     {"INST_SHORT", "LDEO"},
                                     {"PARAM_MAG", "DIGITAL"},
                                     {"START_YR", "1990"},
                                     {"END_YR", "1995"},
                                     {"PUBLISH", "Y"}}));
    }
    return survey_table(lines, true);
}

inline std::string dateline_nav_table()
{
    std::vector<std::string> lines;
    for (const DatelineSurvey& s : dateline_surveys()) {
        std::string track;
        for (const DatelinePoint& p : s.points)
            track += (track.empty() ? "" : ", ") + dateline_number(p.lon) + " " + dateline_number(p.lat);
        lines.push_back(nav_line(s.id, {track}));
    }
    return nav_table(lines);
}

// Boxes with edges on -180, 180, 0 and 360 and just inside them, typed in
// -180..180 numbering (a right edge west of the left one runs across 180)
// and in 0..360 numbering, each between latitudes -30 and 10. Edges one
// meridian apart (a box of no width, or a turn given by two equal edges) are
// left out, but for the two whole worlds -180..180 and 0..360.
inline std::vector<DatelineBox> dateline_boxes()
{
    std::vector<DatelineBox> boxes;
    auto add = [&](double l, double r) {
        const std::int64_t d = dateline_micro(r) - dateline_micro(l);
        const bool oneMeridian = d % 360000000 == 0;
        const bool world = (l == -180 && r == 180) || (l == 0 && r == 360);
        if (!oneMeridian || world) boxes.push_back({10, -30, l, r});
    };
    const double e180[] = {-180, -179.999, -170, -0.001, 0, 0.001, 170, 179.999, 180};
    for (double l : e180)
        for (double r : e180) add(l, r);
    const double e360[] = {0, 0.001, 10, 179.999, 180, 180.001, 190, 350, 359.999, 360};
    for (double l : e360)
        for (double r : e360)
            if (l < r && !(l < 180 && r <= 180)) add(l, r);  // the 0..180 boxes are above
    return boxes;
}

inline std::string dateline_box_text(const DatelineBox& b)
{
    return dateline_number(b.top) + "," + dateline_number(b.bottom) + "," + dateline_number(b.left) + "," +
           dateline_number(b.right);
}

}  // namespace marvik::quarion::test
