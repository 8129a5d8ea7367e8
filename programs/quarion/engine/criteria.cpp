/*
 * Decides which surveys of the inventories match the search and keeps the criteria and the menu
 * marks in step. Each survey carries a row of marks in survCriteria, one position per test;
 * matching starts from a template and writes '0' at the test that fails. The functions for the
 * menu and dialogs change only the state, so a new match through select_surveys has to follow
 * before the marks agree with it. Mouse tools are armed here too, but the box or polygon they
 * yield is not stored by this code.
 */
#include "programs/quarion/engine/criteria.h"

#include "foundation/geometry.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "programs/quarion/engine/search_tools.h"

namespace marvik::quarion {

namespace {

// Latitudes and longitudes are whole numbers in millionths of a degree.
constexpr std::int32_t deg90 = 90000000;

// True when some navigation point lies inside: a box whatever numbering
// it and the tables use (a box from 180 to 190 holds -175, a box from 170 to
// -180 holds 175), a polygon by the polygon test.
bool any_point_inside(const TtrkSurvData& s, const Tlimits& box, const std::vector<TlatlonPoint>* polygon)
{
    // The point count is capped by the latitude table's size alone, so the longitude table must be
    // at least as long. Points are tested one by one and not the lines between them: a track that
    // crosses the area between two fixes is not found.
    for (int i = 0; i < s.numpoints && i < static_cast<int>(s.latmdegray.size()); ++i) {
        const std::int32_t lat = s.latmdegray[static_cast<std::size_t>(i)];
        std::int32_t lon = s.lonmdegray[static_cast<std::size_t>(i)];
        if (!polygon) {
            if (point_in_box_any_turn(lat, lon, box)) return true;
            continue;
        }
        // A polygon that runs past 180 degrees numbers its longitudes
        // 0..360; the tables write western longitudes negative.
        if (box.zero360 && lon <= 0) lon += deg360;
        if (point_in_polygon(lat, lon, *polygon, box.zero360)) return true;
    }
    return false;
}

}  // namespace

bool select_surveys(QuarionState& st, const Tlimits& mapLimits, bool areaChangeOnly)
{
    // Both counts start at zero, so a platform that is not searched reports none. Its surveys are
    // not touched either and keep the marks of an earlier search, which is why readers must also
    // look at critPlatform, as check_data_files does.
    st.numMarineSelected = st.numAirborneSelected = 0;
    const TdataPlatType p = st.crit.critPlatform;
    if ((p == dptMARINE || p == dptMARINEAIRBORNE) &&
        !setup_survdataray_survcriteria(st, st.marineSurveys, mapLimits, areaChangeOnly, st.numMarineSelected))
        return false;
    return !(
        (p == dptAIRBORNE || p == dptMARINEAIRBORNE) &&
        !setup_survdataray_survcriteria(st, st.airborneSurveys, mapLimits, areaChangeOnly, st.numAirborneSelected));
}

std::vector<TlatlonPoint> search_polygon_in_area_numbering(const CriteriaState& c)
{
    std::vector<TlatlonPoint> poly = c.searchPolygon;
    for (TlatlonPoint& p : poly) {
        // In a 0..360 box a vertex at -170000000 becomes 190000000; in a -180..180 box 190000000
        // becomes -170000000. Vertices at exactly 0 or 180 degrees stay as they are, and the
        // stored polygon is not altered, only the copy.
        if (c.searchArea.zero360 && p.lon < 0) p.lon += deg360;
        else if (!c.searchArea.zero360 && p.lon > deg180)
            p.lon -= deg360;
    }
    return poly;
}

bool is_whole_world(const Tlimits& b)
{
    if (b.top != deg90 || b.bottom != -deg90) return false;
    // Only these two numberings count as the whole world; another full turn, say -90 to 270, is
    // treated as an ordinary box.
    return (b.left == -deg180 && b.right == deg180) || (b.left == 0 && b.right == deg360);
}

bool setup_survdataray_survcriteria(const QuarionState& st, TtrkSurvDataRay& surveys, const Tlimits& mapLimits,
                                    bool areaChangeOnly, int& numSearchSurvs)
{
    const CriteriaState& c = st.crit;
    numSearchSurvs = 0;
    std::vector<std::string> fragments;
    // Only the wanted fragments are raised to upper case; the ids of the inventory are compared as
    // stored.
    for (const std::string& f : c.critSurvIds) fragments.push_back(upper_ascii(f));
    const std::vector<TlatlonPoint> polygon = search_polygon_in_area_numbering(c);
    for (TtrkSurvData& s : surveys) {
        if (!areaChangeOnly) {
            // The tests run in a fixed order and the first failure leaves the survey at once.
            // Later positions then still hold the template's marks, so a mark there does not show
            // that its test was made.
            s.survCriteria = st.criteriaTemplate;
            auto fail = [&](int pos) { s.survCriteria[static_cast<std::size_t>(pos)] = '0'; };
            if (c.accessActive) {
                // Only a survey marked public is public; one without a mark
                // is never shown as public data.
                const bool failed = (c.critAccess == 1 && s.publishme != 'Y') ||
                                    (c.critAccess == 2 && s.publishme == 'Y');
                if (failed) {
                    fail(1);
                    continue;
                }
            }
            if (c.platformActive && s.survPlatType != c.critPlatform) {
                fail(2);
                continue;
            }
            // Both ends of the range belong to it: a survey added on critDateFrom or on critDateTo
            // passes.
            if (c.dateActive && (s.addDate < c.critDateFrom || s.addDate > c.critDateTo)) {
                fail(8);
                continue;
            }
            // The survey's years need only touch the wanted range. For 2000 to 2005 a survey of
            // 1998 to 2000 passes, since 2000 is not below 2000 and 1998 is not above 2005; one
            // that starts in 2006 fails.
            if (c.yearActive && (s.endYear < c.critYearFrom || s.startYear > c.critYearTo)) {
                fail(5);
                continue;
            }
            if (c.survIdsActive) {
                bool found = false;
                // One matching fragment is enough and it may stand anywhere in the id, so "12"
                // finds both "AB12" and "1204".
                for (const std::string& f : fragments)
                    if (s.invSurvid.find(f) != std::string::npos) found = true;
                if (!found) {
                    fail(7);
                    continue;
                }
            }
            if (c.sourceProjActive) {
                const auto& list = s.survPlatType == dptAIRBORNE ? c.critProjects : c.critSources;
                // An empty list leaves its platform unrestricted. With sources chosen and no
                // projects, marine surveys are filtered and airborne ones pass; source_dialog_ok
                // returns such an empty list for its "All" row.
                if (!list.empty()) {
                    bool found = false;
                    for (const std::string& e : list)
                        if (e == s.shInstProj) found = true;
                    if (!found) {
                        fail(6);
                        continue;
                    }
                }
            }
            if (c.areaActive) {
                bool contained = false;
                // Comparing boxes is the cheap test that rules out distant surveys before their
                // points are read.
                if (!boxes_overlap(s.survLimits, c.searchArea, contained)) {
                    fail(3);
                    continue;
                }
                // A survey box inside a rectangular area settles the matter without looking at
                // points. For a polygon it does not, as the area's box also covers ground outside
                // the polygon; and where boxes merely overlap, a slanting track may still miss the
                // shared corner.
                if (!(contained && c.searchArea.style == lsZOOMED)) {
                    const bool poly = c.searchArea.style == lsPOLYGON;
                    if (!any_point_inside(s, c.searchArea, poly ? &polygon : nullptr)) {
                        fail(3);
                        continue;
                    }
                }
            }
        } else if (!s.selected()) {
            // Positions 1 to 8 are taken over from the last full match, so this mode needs one
            // made beforehand with the same criteria.
            continue;
        }
        if (c.viewActive) {
            bool contained = false;
            char v = '0';
            // The view is a plain rectangle, so no polygon is handed over even when the search
            // area is one.
            if (boxes_overlap(s.survLimits, mapLimits, contained))
                v = (contained || any_point_inside(s, mapLimits, nullptr)) ? '1' : '0';
            s.survCriteria[0] = v;
        } else {
            // Without the view criterion the position must be set to pass, or a '0' from an
            // earlier view would linger.
            s.survCriteria[0] = '1';
        }
        if (s.selected()) ++numSearchSurvs;
    }
    return true;
}

void choose_access(QuarionState& st, std::uint8_t access)
{
    st.menu.publicData = access == 1;
    st.menu.nonPublicData = access == 2;
    st.menu.publicNonPublic = access == 3;
    st.crit.critAccess = access;
    // 1 is public, 2 non-public and 3 both; with 3 the access test is skipped altogether.
    st.crit.accessActive = access != 3;
}

void choose_platform(QuarionState& st, TdataPlatType platform)
{
    st.menu.marine = platform == dptMARINE;
    st.menu.airborne = platform == dptAIRBORNE;
    st.menu.marineAirborne = platform == dptMARINEAIRBORNE;
    st.crit.critPlatform = platform;
    // Both platforms together need no test, and the comparison in the match would fail for each
    // survey, since it asks for an equal platform.
    st.crit.platformActive = platform != dptMARINEAIRBORNE;
}

void clear_area_criterion(QuarionState& st)
{
    // Only the marks and the switch go; the box and the polygon's vertices stay in searchArea and
    // searchPolygon.
    st.menu.area = st.menu.latLonDialog = st.menu.dragBox = st.menu.polyDefine = false;
    st.crit.areaActive = false;
}

void reset_search_criteria(QuarionState& st, const Tlimits& worldLimits)
{
    CriteriaState& c = st.crit;
    CriteriaMenu& m = st.menu;
    st.searchKey.clear();
    st.caption = "MARVIK-NG Quarion";
    // The counts are simply the inventory sizes; no survey is matched and no survCriteria is
    // rewritten here.
    st.numMarineSelected = static_cast<int>(st.marineSurveys.size());
    st.numAirborneSelected = static_cast<int>(st.airborneSurveys.size());
    c.viewActive = false;

    m.userAccess = true;
    // A run started for public data alone greys out the non-public item, and likewise a run
    // started for one platform greys out the other below.
    m.nonPublicEnabled = st.startAccess != 1;
    choose_access(st, st.startAccess);

    m.platDataType = true;
    m.marineEnabled = st.startPlatform != dptAIRBORNE;
    m.airborneEnabled = st.startPlatform != dptMARINE;
    m.marineAirborneEnabled = st.startPlatform == dptMARINEAIRBORNE;
    choose_platform(st, st.startPlatform);

    m.param = true;
    m.params.fill(false);
    m.paramsEnabled.fill(true);
    // The parameter criterion is taken as on, and only dtALL switches it off again. A mode without
    // a case of its own leaves it on with no item ticked.
    c.paramActive = true;
    switch (st.startParamMode) {
    case dtALL:
        m.params[piAll] = true;
        c.paramActive = false;
        break;
    case dtBATHY: m.params[piBathymetry] = true; break;
    case dtMAG: m.params[piMagnetics] = true; break;
    case dtGRAV: m.params[piGravity] = true; break;
    case dtSEISMICS:
        m.params[piShotPoint] = m.params[piSubbottom] = m.params[piSingleChannel] = m.params[piMultiChannel] = true;
        break;
    case dtMAGONLY:
        m.params[piMagnetics] = true;
        // This mode locks the choice: all items are disabled first and magnetics alone is enabled
        // again, so the order of the two lines matters.
        m.paramsEnabled.fill(false);
        m.paramsEnabled[piMagnetics] = true;
        break;
    default: break;
    }
    c.critParamMode = st.startParamMode;
    c.critParamCount = st.startParamCount;

    c.searchArea = worldLimits;
    // The style comes along with the copied world limits, so it has to be overwritten after the
    // assignment.
    c.searchArea.style = lsNONE;
    c.searchPolygon.clear();
    clear_area_criterion(st);
    m.year = m.dateAdded = m.surveyIds = m.sourceProj = false;
    c.yearActive = c.dateActive = c.survIdsActive = c.sourceProjActive = false;
    c.critSources.clear();
    c.critProjects.clear();
    // -1 stands for no range, the value set_range also takes as switching the criterion off.
    c.critDateFrom = c.critDateTo = c.critYearFrom = c.critYearTo = -1;
    c.critSurvIds.clear();
    end_search_tool(st);
}

bool untick_criterion(QuarionState& st, TickedItem item)
{
    CriteriaState& c = st.crit;
    CriteriaMenu& m = st.menu;
    switch (item) {
    case TickedItem::LatLonDialog:
        if (!m.latLonDialog) return false;
        m.latLonDialog = m.area = c.areaActive = false;
        return true;
    case TickedItem::DragBox:
        if (!m.dragBox) return false;
        m.dragBox = m.area = c.areaActive = false;
        return true;
    case TickedItem::PolyDefine:
        if (!m.polyDefine) return false;
        m.polyDefine = m.area = c.areaActive = false;
        // Unlike the two box items, a polygon gives up its geometry and any search tool is ended,
        // so that no further clicks go on adding to it.
        c.searchPolygon.clear();
        end_search_tool(st);
        return true;
    case TickedItem::DateAdded:
        if (!m.dateAdded) return false;
        m.dateAdded = c.dateActive = false;
        return true;
    case TickedItem::SurveyYear:
        if (!m.year) return false;
        m.year = c.yearActive = false;
        return true;
    case TickedItem::SourceProj:
        if (!m.sourceProj) return false;
        m.sourceProj = c.sourceProjActive = false;
        return true;
    case TickedItem::SurveyIds:
        if (!m.surveyIds) return false;
        m.surveyIds = c.survIdsActive = false;
        c.critSurvIds.clear();
        return true;
    }
    return false;
}

std::string other_area_item_ticked(const QuarionState& st, TickedItem item)
{
    const char* uncheckDrag = "Please First Uncheck \"Drag Box w/ Mouse\" Option";
    const char* uncheckPoly = "Please First Uncheck \"Define Polygon w/ Mouse\" Option";
    const char* uncheckDialog = "Please First Uncheck \"Dialog Lat/Lon Entry\" Option";
    const CriteriaMenu& m = st.menu;
    switch (item) {
    // If both other items were ticked, the message names the one tested first; items that are not
    // area items fall through to the empty answer.
    case TickedItem::LatLonDialog:
        if (m.dragBox || m.polyDefine) return m.dragBox ? uncheckDrag : uncheckPoly;
        break;
    case TickedItem::DragBox:
        if (m.latLonDialog || m.polyDefine) return m.latLonDialog ? uncheckDialog : uncheckPoly;
        break;
    case TickedItem::PolyDefine:
        if (m.dragBox || m.latLonDialog) return m.dragBox ? uncheckDrag : uncheckDialog;
        break;
    default: break;
    }
    return {};
}

Tlimits area_box_to_edit(const CriteriaState& c, const Tlimits& mapLimits)
{
    // A polygon's bounding box is not offered as a starting point; with any style but a rectangle
    // the dialog begins from the view.
    return c.searchArea.style == lsZOOMED ? c.searchArea : mapLimits;
}

void set_area_box(QuarionState& st, const Tlimits& box)
{
    CriteriaState& c = st.crit;
    c.searchArea = box;
    // The style is set even for the whole world, so the dialog will offer that box again although
    // the criterion is off and its item unticked.
    c.searchArea.style = lsZOOMED;
    c.areaActive = !is_whole_world(box);
    st.menu.latLonDialog = st.menu.area = c.areaActive;
}

namespace {

// A search tool is armed in the plain mode, or in place of the other one
// while that waits for its first press.
template <class Other>
bool may_arm(const QuarionState& st)
{
    if (!st.mapTools) return false;
    const SearchAreaTool* t = st.mapTools->find<SearchAreaTool>();
    // Other names the tool that may be replaced, not the one to be armed. A waiting tool of the
    // kind being armed therefore refuses too, and a drag or polygon already begun is not
    // interrupted.
    return !t || (dynamic_cast<const Other*>(t) && !t->under_way());
}

}  // namespace

std::string arm_drag_box(QuarionState& st)
{
    if (!may_arm<SearchPolygonTool>(st)) return {};
    st.mapTools->set(std::make_shared<SearchBoxTool>());
    return " Drag box to define rectangular limits to zoom to";
}

std::string arm_polygon(QuarionState& st)
{
    if (!may_arm<SearchBoxTool>(st)) return {};
    st.mapTools->set(std::make_shared<SearchPolygonTool>());
    // The area counts as a polygon from the moment the tool is armed, before any vertex exists;
    // areaActive is left as it was.
    st.crit.searchArea.style = lsPOLYGON;
    return " Click each pt of Polygon.  Double-Click last pt (do not repeat 1st pt).";
}

namespace {

// A range criterion from its dialog: on unless its first value is -1.
bool set_range(int from, int to, int& critFrom, int& critTo, bool& active, bool& ticked)
{
    if (from == critFrom && to == critTo) return false;
    critFrom = from;
    critTo = to;
    // The dialogs hand over -1 and -1 when the full range was chosen. From 19990101 to 20051231
    // the criterion and its tick go on together.
    active = ticked = critFrom != -1;
    return true;
}

}  // namespace

bool set_date_range(QuarionState& st, int from, int to)
{
    CriteriaState& c = st.crit;
    return set_range(from, to, c.critDateFrom, c.critDateTo, c.dateActive, st.menu.dateAdded);
}

bool set_year_range(QuarionState& st, int from, int to)
{
    CriteriaState& c = st.crit;
    return set_range(from, to, c.critYearFrom, c.critYearTo, c.yearActive, st.menu.year);
}

void set_sources_projects(QuarionState& st, const std::vector<std::string>& sources,
                          const std::vector<std::string>& projects)
{
    CriteriaState& c = st.crit;
    if (sources.empty() && projects.empty()) {
        // The earlier lists are kept and only the switch is cleared, which is enough because the
        // match reads them only while it is on.
        st.menu.sourceProj = c.sourceProjActive = false;
        return;
    }
    c.critSources = sources;
    c.critProjects = projects;
    st.menu.sourceProj = c.sourceProjActive = true;
}

void set_survey_ids(QuarionState& st, const std::vector<std::string>& ids)
{
    st.crit.critSurvIds = ids;
    // The switch follows from the stored list, so an active id criterion set here has at least one
    // fragment to look for.
    st.menu.surveyIds = st.crit.survIdsActive = !st.crit.critSurvIds.empty();
}

}  // namespace marvik::quarion
