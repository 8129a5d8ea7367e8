// Small survey and nav-coverage tables for the tests, built field by field.
#pragma once

#include "formats/mgd77t/inventory.h"
#include "formats/mgd77t/m77t_tables.h"
#include "programs/quarion/engine/inventory.h"
#include "programs/quarion/engine/quarion_state.h"

#include <map>
#include <string>
#include <vector>

namespace marvik::quarion::test {

// One inventory line: the named fields set, every other field empty.
inline std::string marine_line(const std::map<std::string, std::string>& values)
{
    // The loop follows the field name table, not the map, so columns come out in inventory order
    // whatever order the caller used. The tab goes before each field but the first, which keeps an
    // empty field's column in place. A key that is not a field name is dropped without an error,
    // so a misspelt one shows up only as an empty column.
    std::string line;
    for (int i = 0; i < mgd77InventoryFieldCount; ++i) {
        if (i) line += '\t';
        auto it = values.find(std::string(Mgd77InventoryFieldNames[static_cast<std::size_t>(i)]));
        if (it != values.end()) line += it->second;
    }
    return line;
}

// Works as marine_line does, but on the Mag88 names, so a key known only to the marine table
// vanishes here.
inline std::string airborne_line(const std::map<std::string, std::string>& values)
{
    std::string line;
    for (int i = 0; i < mag88InventoryFieldCount; ++i) {
        if (i) line += '\t';
        auto it = values.find(std::string(Mag88InventoryFieldNames[static_cast<std::size_t>(i)]));
        if (it != values.end()) line += it->second;
    }
    return line;
}

// A marine survey with a box, years, source and publish mark; the rest
// plausible defaults.
inline std::string marine_survey(const std::string& id, double top, double bottom, double left, double right,
                                 std::map<std::string, std::string> extra = {})
{
    // std::to_string writes six decimals: a top of 10.5 goes in as "10.500000".
    std::map<std::string, std::string> v{{"SURVEY_ID", id},
                                         {"PLATFORM", "Vema"},
                                         {"LAT_TOP", std::to_string(top)},
                                         {"LAT_BOTTOM", std::to_string(bottom)},
                                         {"LON_LEFT", std::to_string(left)},
                                         {"LON_RIGHT", std::to_string(right)},
                                         {"DATE_ADDED", "05-NOV-99"},
                                         {"INST_SHORT", "LDEO"},
                                         {"PARAM_MAG", "DIGITAL"},
                                         {"START_YR", "1990"},
                                         {"END_YR", "1995"},
                                         {"COUNT_ALL", ""},
                                         {"PUBLISH", "Y"}};
    // The caller's values go in last and win: {"PUBLISH", "N"} replaces the "Y", and an empty
    // value blanks a default.
    for (auto& [k, val] : extra) v[k] = val;
    return marine_line(v);
}

// Airborne defaults differ from the marine ones: the survey carries a project, PROJ_A, where the
// marine one has an institution, and its magnetics are marked under PARAM_TOTF.
inline std::string airborne_survey(const std::string& id, double top, double bottom, double left, double right,
                                   std::map<std::string, std::string> extra = {})
{
    std::map<std::string, std::string> v{{"SURVEY_ID", id},
                                         {"LAT_TOP", std::to_string(top)},
                                         {"LAT_BOTTOM", std::to_string(bottom)},
                                         {"LON_LEFT", std::to_string(left)},
                                         {"LON_RIGHT", std::to_string(right)},
                                         {"DATE_ADDED", "01-JAN-05"},
                                         {"PROJECT_ID", "PROJ_A"},
                                         {"PARAM_TOTF", "DIGITAL"},
                                         {"START_YR", "2001"},
                                         {"END_YR", "2002"},
                                         {"PUBLISH", "Y"}};
    for (auto& [k, val] : extra) v[k] = val;
    return airborne_line(v);
}

// One nav-coverage line for a survey; tracks as "lon lat, lon lat" texts.
inline std::string nav_line(const std::string& id, const std::vector<std::string>& tracks)
{
    // For id "M1" and tracks "1 2, 3 4" and "5 6" the geometry text is ((1 2, 3 4), (5 6)). An
    // empty list leaves just ().
    std::string g = "(";
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (i) g += ", ";
        g += "(" + tracks[i] + ")";
    }
    g += ")";
    return "insert into nav_cov values ('" + id + "','MULTILINESTRING " + g + "');";
}

// Two heading lines come before the rows, and each line ends in CR LF.
inline std::string nav_table(const std::vector<std::string>& lines)
{
    std::string t = "-- nav coverage\r\ncolumns\r\n";
    for (const auto& l : lines) t += l + "\r\n";
    return t;
}

// The marine flag only picks the title line. Without a title it has no effect, and the rows are
// not checked against it.
inline std::string survey_table(const std::vector<std::string>& lines, bool title, bool marine = true)
{
    std::string t = title ? inventory_title_line(marine ? dptMARINE : dptAIRBORNE) + "\r\n" : std::string();
    for (const auto& l : lines) t += l + "\r\n";
    return t;
}

}  // namespace marvik::quarion::test
