/*
 * Loads one survey inventory table with its nav-coverage table, narrows it by key=value criteria
 * and prints the surveys that stay selected. search passes its arguments in order to
 * search_criterion, which stores each either in the QuarionState that the selection reads or in
 * the SearchArgs that steer the load and the view. The load comes after the last argument, because
 * nav, mode and max must be settled by then. Bad input and a failed load both end in ProbeRefused.
 */
#include "probe.h"
#include "probe_search.h"

#include "formats/mgd77t/inventory.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "mapwindow/core/view/map_state.h"
#include "programs/quarion/engine/criteria.h"

#include <filesystem>

namespace marvik::probe {

namespace {

const char* const usage =
    "search TABLE.h77ts|TABLE.h88ts [nav=PATH] [mode=allparameters|magneticsonly] [max=N] "
    "[access=public|nonpublic|both] [platform=marine|airborne|both] [area=TOP,BOTTOM,LEFT,RIGHT] "
    "[polygon=LAT,LON;LAT,LON;...] [view=TOP,BOTTOM,LEFT,RIGHT] [years=FROM-TO] [dates=YYYYMMDD-YYYYMMDD] "
    "[ids=A,B,...] [sources=A,B,...] [projects=A,B,...]";

// Empty parts are kept, so callers can count fields: "A,,B" gives three parts, and an empty text
// gives one empty part.
std::vector<std::string> split_on(const std::string& s, char c)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(c, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

double degrees(const std::string& text, const std::string& key)
{
    // Trimmed first, so blanks around the commas of a list do no harm.
    double v = 0;
    if (!parse_double(trim(text), v)) throw ProbeRefused("bad number in " + key + ": " + text);
    return v;
}

// "TOP,BOTTOM,LEFT,RIGHT" in degrees; a right edge west of the left one
// carries +360.
Tlimits box_of(const std::string& text, const std::string& key)
{
    const auto parts = split_on(text, ',');
    if (parts.size() != 4) throw ProbeRefused(key + " wants TOP,BOTTOM,LEFT,RIGHT: " + text);
    Tlimits b;
    b.style = lsZOOMED;
    // Limits are held in whole micro-degrees: 45.5 becomes 45500000.
    b.top = round_to_int32(degrees(parts[0], key) * 1e6);
    b.bottom = round_to_int32(degrees(parts[1], key) * 1e6);
    b.left = round_to_int32(degrees(parts[2], key) * 1e6);
    b.right = round_to_int32(degrees(parts[3], key) * 1e6);
    // Keeps left <= right for a box across the date line: LEFT 170 and RIGHT -170 become 170000000
    // and 190000000, with zero360 telling that the right edge was moved.
    if (b.right < b.left) {
        b.right += deg360;
        b.zero360 = true;
    }
    return b;
}

void range_of(const std::string& text, const std::string& key, int& from, int& to)
{
    // The first dash separates the two numbers: "1990-2000" gives from = 1990 and to = 2000. For
    // dates each side is one number of the form YYYYMMDD.
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos || !parse_int(text.substr(0, dash), from) || !parse_int(text.substr(dash + 1), to))
        throw ProbeRefused(key + " wants FROM-TO: " + text);
}

}  // namespace

bool search_criterion(quarion::QuarionState& st, SearchArgs& args, const std::string& key, const std::string& value)
{
    using namespace quarion;
    // Criteria with an active flag take part once it is set here, so a new one must set its flag
    // along with its values. A repeated key overwrites what the earlier one stored.
    CriteriaState& c = st.crit;
    if (key == "nav") args.nav = value;
    else if (key == "mode") {
        if (value == "magneticsonly") args.mode = dtMAGONLY;
        else if (value == "allparameters")
            args.mode = dtALL;
        else
            throw ProbeRefused("unknown mode: " + value);
    } else if (key == "max") {
        if (!parse_int(value, args.maxSurveys)) throw ProbeRefused("bad max: " + value);
    } else if (key == "access") {
        if (value == "public") choose_access(st, 1);
        else if (value == "nonpublic")
            choose_access(st, 2);
        else if (value == "both")
            choose_access(st, 3);
        else
            throw ProbeRefused("unknown access: " + value);
    } else if (key == "platform") {
        if (value == "marine") choose_platform(st, dptMARINE);
        else if (value == "airborne")
            choose_platform(st, dptAIRBORNE);
        else if (value == "both")
            choose_platform(st, dptMARINEAIRBORNE);
        else
            throw ProbeRefused("unknown platform: " + value);
    } else if (key == "area") {
        // Shares searchArea with polygon; its style, lsZOOMED from box_of or lsPOLYGON, tells
        // which of the two was given last.
        c.searchArea = box_of(value, key);
        c.areaActive = true;
    } else if (key == "polygon") {
        // Both are emptied so that the vertices and the box around them do not build on an earlier
        // polygon or area.
        c.searchPolygon.clear();
        c.searchArea = Tlimits{};
        BoxGrower grower;
        for (const std::string& vertex : split_on(value, ';')) {
            const auto ll = split_on(vertex, ',');
            if (ll.size() != 2) throw ProbeRefused("polygon vertices are LAT,LON: " + vertex);
            TlatlonPoint p{round_to_int32(degrees(ll[0], key) * 1e6), round_to_int32(degrees(ll[1], key) * 1e6)};
            c.searchPolygon.push_back(p);
            // The vertex is already in the list, so the count passed is 1 for the first vertex, 2
            // for the second and so on.
            grower.grow_box_by_point(p.lat, p.lon, c.searchArea, lsPOLYGON,
                                     static_cast<std::int32_t>(c.searchPolygon.size()));
        }
        if (c.searchPolygon.size() < 3) throw ProbeRefused("a polygon needs at least 3 vertices");
        c.searchArea.style = lsPOLYGON;
        c.areaActive = true;
    } else if (key == "view") {
        // Kept out of the criteria state, because search hands the view to the selection as an
        // argument of its own.
        args.view = box_of(value, key);
        c.viewActive = true;
    } else if (key == "years") {
        range_of(value, key, c.critYearFrom, c.critYearTo);
        c.yearActive = true;
    } else if (key == "dates") {
        range_of(value, key, c.critDateFrom, c.critDateTo);
        c.dateActive = true;
    } else if (key == "ids") {
        // The parts are taken as typed; unlike the numbers of a box they are not trimmed.
        c.critSurvIds = split_on(value, ',');
        c.survIdsActive = true;
    } else if (key == "sources") {
        // Sources and projects share one flag, so either key alone switches the test on.
        c.critSources = split_on(value, ',');
        c.sourceProjActive = true;
    } else if (key == "projects") {
        c.critProjects = split_on(value, ',');
        c.sourceProjActive = true;
    } else {
        // An unknown key is left to the caller, which can add its own usage text to the refusal.
        return false;
    }
    return true;
}

namespace {

int search(const Args& a)
{
    need(a, 1, usage);
    using namespace quarion;
    QuarionState st;
    const std::string table = a[0];
    // A table of any other name is read as a marine one.
    TdataPlatType platform = dptMARINE;
    recognise_inventory_table(table, platform);
    const bool airborne = platform == dptAIRBORNE;
    SearchArgs args;
    // The default nav-coverage file lies beside the table. Its name has the first "survey"
    // replaced by "nav_cov" and its last letter by n: "survey.h77ts" gives "nav_cov.h77tn". It is
    // set before the arguments are read so that nav= can replace it.
    std::string name = extract_name(table);
    const std::size_t at = name.find("survey");
    if (at != std::string::npos) name.replace(at, 6, "nav_cov");
    if (!name.empty()) name.back() = 'n';
    args.nav = extract_dir(table) + name;
    for (std::size_t i = 1; i < a.size(); ++i) {
        // Only the first equals sign separates, so a value such as a path may hold others.
        const std::size_t eq = a[i].find('=');
        if (eq == std::string::npos) throw ProbeRefused("criteria are key=value: " + a[i] + "; usage: " + usage);
        if (!search_criterion(st, args, a[i].substr(0, eq), a[i].substr(eq + 1)))
            throw ProbeRefused("unknown criterion " + a[i].substr(0, eq) + "; usage: " + usage);
    }
    const std::string nav = args.nav;
    const TdataType mode = args.mode;
    const int maxSurveys = args.maxSurveys;
    const Tlimits view = args.view;
    LastMessage messages;
    // Catches what the load would show, so that a failure can be refused with that text.
    set_prompts(&messages);
    InventoryLoad load;
    load.appDataFolder = "";
    load.tableFile = table;
    load.navFile = nav;
    load.maxSurveysPerTable = maxSurveys;
    load.startParamMode = mode;
    std::vector<std::string> sources, diagnostics;
    int problems = 0;
    // The load gets pointers to these locals, which must therefore outlive the call. Of the
    // results collected this way, only leftOut is printed.
    load.sourceList = &sources;
    load.diagnostics = &diagnostics;
    load.loadProblemCount = &problems;
    int leftOut = 0;
    load.leftOut = &leftOut;
    TtrkSurvDataRay& surveys = st.surveys(airborne ? dptAIRBORNE : dptMARINE);
    const bool loaded = load_table_dumps(airborne ? dptAIRBORNE : dptMARINE, load, surveys);
    // Taken out before the throw below, since messages dies with this function and must not stay
    // installed.
    set_prompts(nullptr);
    if (!loaded) throw ProbeRefused(messages.last);
    int matches = 0;
    // Runs once all criteria are in st; the loops below rely on the selection marks it leaves in
    // surveys.
    setup_survdataray_survcriteria(st, surveys, view, false, matches);
    out("matches", matches);
    // Surveys beyond the limit were never searched.
    if (leftOut > 0) out("left_out", leftOut);
    for (const TtrkSurvData& s : surveys)
        if (s.selected()) out("survey", s.invSurvid);
    // The in-view test marks the surveys it finds in the view; it deselects none.
    if (st.crit.viewActive)
        for (const TtrkSurvData& s : surveys)
            if (s.selected() && !s.survCriteria.empty() && s.survCriteria[0] == '1') out("inview", s.invSurvid);
    return 0;
}

Register reg("search", usage, search);

}  // namespace

}  // namespace marvik::probe
