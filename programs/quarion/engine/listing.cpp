/*
 * Turns a search into text and files, and a saved listing back into search criteria. A listing is
 * built in QuarionState in a fixed order: list_user_criteria clears it and writes the head,
 * list_selection adds the selected surveys under their source headings, and finish_listing adds
 * the totals and copies the lines to resultsMemo. save_search writes that memo to disk with the
 * survey tables and headers, so it needs a finished listing and the search folders set.
 * save_search_as first gets a new key and folders from the user, then calls save_search.
 * read_listing_criteria goes the other way and fills the criteria and the menu flags from a
 * listing's head.
 */
#include "programs/quarion/engine/listing.h"

#include "formats/listing/listing_file.h"
#include "formats/mgd77t/header_file.h"
#include "formats/mgd77t/inventory.h"
#include "formats/mgd77t/record_conversions.h"
#include "foundation/geometry.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "programs/quarion/engine/criteria.h"
#include "programs/quarion/engine/search_tools.h"

#include <filesystem>

namespace marvik::quarion {

namespace {

bool folder_exists(const std::string& path)
{
    // With an error code given, a path that cannot be examined reads as "not a folder" instead of
    // raising a filesystem exception.
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

void make_folder(const std::string& path)
{
    std::error_code ec;
    // create_directory returns false for a folder that is already there, which the next line would
    // take for a failure. It also makes one level only, so the parent must exist.
    if (folder_exists(path)) return;
    if (!std::filesystem::create_directory(path, ec)) throw MyException("Unable to Create folder: " + path);
}

// A lone "/" is kept, so the root does not turn into an empty path: "/a/b//" gives "/a/b", "/"
// stays "/".
std::string without_trailing_delim(std::string s)
{
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

}  // namespace

void list_user_criteria(QuarionState& st)
{
    const CriteriaState& c = st.crit;
    std::vector<std::string>& L = st.listingLines;
    st.resultsMemo.clear();
    L.clear();
    // Only a search without a key gets the plain caption and can be saved; for a keyed search both
    // are left as they stand.
    if (st.searchKey.empty()) {
        st.caption = "MARVIK-NG Quarion ";
        st.saveSearchEnabled = true;
    }
    // Starts from 24 blank rows; list_selection later sets the grid to the number of selected
    // surveys.
    st.actionsGrid.assign(24, ActionsRow{});
    listing::Head h;
    h.key = st.searchKey;
    h.access = c.critAccess;
    h.platform = c.critPlatform;
    h.magneticsOnly = c.critParamMode == dtMAGONLY;
    h.parameterCount = c.critParamCount;
    // The head takes pointers into st.crit, not copies, so the criteria must not change before
    // encode_head below. Box and polygon exclude each other, and an active area of any other style
    // sets neither.
    if (c.areaActive && c.searchArea.style == lsZOOMED) h.box = &c.searchArea;
    else if (c.areaActive && c.searchArea.style == lsPOLYGON)
        h.polygon = &c.searchPolygon;
    if (c.sourceProjActive && !c.critSources.empty()) h.sources = &c.critSources;
    if (c.sourceProjActive && !c.critProjects.empty()) h.projects = &c.critProjects;
    h.years = c.yearActive, h.yearFrom = c.critYearFrom, h.yearTo = c.critYearTo;
    h.dates = c.dateActive, h.dateFrom = c.critDateFrom, h.dateTo = c.critDateTo;
    if (c.survIdsActive) h.surveyIds = &c.critSurvIds;
    listing::encode_head(h, L);
}

// previousSource is carried from one platform's call to the next, so the "first group" flag passed
// to encode_group is true just once per listing. A heading is written whenever the source differs
// from that of the survey before; surveys of one source get a single heading only where they stand
// together in the inventory.
void list_selected_surveys(QuarionState& st, TdataPlatType platform, const std::string*& previousSource)
{
    const bool marine = platform == dptMARINE;
    std::vector<std::string>& L = st.listingLines;
    for (const TtrkSurvData& s : st.surveys(platform)) {
        if (!s.selected()) continue;
        if (!previousSource || *previousSource != s.shInstProj)
            listing::encode_group(marine, s.shInstProj, !previousSource, L);
        // Points at the survey's own string, so the inventory must not be changed or moved until
        // both platforms are listed.
        previousSource = &s.shInstProj;
        L.push_back(
            listing::survey_line(s.invSurvid, InventoryLine(s.h7788tsrecord, platform).magnetics_count_as_written()));
        // Counted up before use: from 0, the first survey makes it 1 and lands at index 0. The
        // count runs on from marine to airborne.
        ++st.actionsRow;
        // A survey whose criteria are "011111111" is selected but out of view, so it is listed
        // with "-" where a drawn one has "Y".
        ActionsRow row{s.invSurvid, s.drawn() ? "  Y" : "  -", marine ? "Marine" : "Airborne", ""};
        const std::size_t at = static_cast<std::size_t>(st.actionsRow - 1);
        if (st.actionsGrid.size() <= at) st.actionsGrid.resize(at + 1);
        st.actionsGrid[at] = row;
    }
}

void list_selection(QuarionState& st)
{
    const std::string* prev = nullptr;
    if (st.numMarineSelected > 0) list_selected_surveys(st, dptMARINE, prev);
    if (st.numAirborneSelected > 0) list_selected_surveys(st, dptAIRBORNE, prev);
    // Drops the blank rows left over: 3 marine and 2 airborne surveys leave 5 of the 24. The two
    // counts must agree with selected(), or rows would be cut off or left blank.
    st.actionsGrid.resize(static_cast<std::size_t>(st.numMarineSelected + st.numAirborneSelected));
}

// Call it once, after list_selection: a second call would append the totals again.
void finish_listing(QuarionState& st)
{
    listing::encode_totals(st.numMarineSelected + st.numAirborneSelected, st.surveysPlotted, st.listingLines);
    st.resultsMemo = st.listingLines;
}

// The folder's last name becomes the search key, and the other paths are built from it: "/data/K1"
// gives key "K1" and "/data/K1/MGD77T_K1/". Nothing is created on disk here.
void set_search_folders(QuarionState& st, const std::string& folder)
{
    st.searchFolder = with_trailing_delim(folder);
    st.searchKey = extract_name(without_trailing_delim(folder));
    st.mgd77tFolder = st.searchFolder + "MGD77T_" + st.searchKey + "/";
    st.mag88tFolder = st.searchFolder + "MAG88T_" + st.searchKey + "/";
    st.xyzFolder = st.searchFolder + "XYZ_" + st.searchKey + "/";
}

// One existing file or folder of the six is enough to refuse the key. A path that cannot be
// examined counts as not there.
bool search_key_taken(const QuarionState& st)
{
    const std::string& k = st.searchKey;
    for (const std::string& p : {st.searchFolder + k + ".lst", st.searchFolder + k + ".h77ts",
                                 st.searchFolder + k + ".h88ts", without_trailing_delim(st.mgd77tFolder),
                                 without_trailing_delim(st.mag88tFolder), without_trailing_delim(st.xyzFolder)}) {
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return true;
    }
    return false;
}

void read_listing_criteria(QuarionState& st, const std::string& path)
{
    using listing::Entry;
    listing::HeadReader in(path);
    CriteriaState& c = st.crit;
    CriteriaMenu& m = st.menu;
    Entry entry;
    while (in.next(entry)) {
        switch (entry) {
        case Entry::Access:
            m.userAccess = true;
            // A result of 0 leaves the access choice as it was, though the menu flag is already
            // set.
            if (const int access = listing::access_of(in.line())) choose_access(st, static_cast<std::uint8_t>(access));
            break;
        case Entry::Platform:
            m.platDataType = true;
            if (const TdataPlatType p = listing::platform_of(in.line()); p != dptNONE) choose_platform(st, p);
            break;
        case Entry::Parameters: {
            m.param = true;
            const int n = in.count();
            // Each item must be read even when it is not "Magnetics", so that the reader stands
            // past the list afterwards.
            for (int i = 0; i < n; ++i)
                if (in.item() == "Magnetics") m.params[piMagnetics] = true;
            break;
        }
        case Entry::Box: {
            m.area = true;
            // Read into named variables because C++ does not fix the order in which call arguments
            // are evaluated, while the items must be taken in the file's order.
            const std::string top = in.item();
            const std::string leftRight = in.item();
            const std::string bottom = in.item();
            c.searchArea = listing::decode_box(top, leftRight, bottom);
            m.dragBox = false;
            m.latLonDialog = true;
            m.polyDefine = false;
            c.areaActive = true;
            break;
        }
        case Entry::Polygon: {
            m.area = true;
            // The vertices are kept as they are read: the count is the file's
            // word, and room for it is not set aside before the lines are there.
            const int n = in.count();
            c.searchPolygon.clear();
            // The box is grown anew from the vertices, which are numbered from 1. With a count of
            // 0 the style stays lsNONE, so list_user_criteria then names neither box nor polygon.
            c.searchArea.style = lsNONE;
            BoxGrower grower;
            for (int i = 0; i < n; ++i) {
                const TlatlonPoint p = listing::decode_vertex(in.item());
                c.searchPolygon.push_back(p);
                grower.grow_box_by_point(p.lat, p.lon, c.searchArea, lsPOLYGON, i + 1);
            }
            m.dragBox = m.latLonDialog = false;
            m.polyDefine = true;
            c.areaActive = true;
            break;
        }
        case Entry::Sources:
        case Entry::Projects: {
            m.sourceProj = true;
            std::vector<std::string>& list = entry == Entry::Sources ? c.critSources : c.critProjects;
            const int n = in.count();
            for (int i = 0; i < n; ++i) list.push_back(in.item());
            c.sourceProjActive = true;
            break;
        }
        case Entry::Years:
            m.year = true;
            in.range(c.critYearFrom, c.critYearTo);
            c.yearActive = true;
            break;
        case Entry::Dates:
            m.dateAdded = true;
            in.range(c.critDateFrom, c.critDateTo);
            c.dateActive = true;
            break;
        case Entry::SurveyIds: {
            m.surveyIds = true;
            const int n = in.count();
            c.critSurvIds.clear();
            for (int i = 0; i < n; ++i) c.critSurvIds.push_back(in.item());
            c.survIdsActive = true;
            break;
        }
        case Entry::None: break;
        }
    }
}

bool save_search(QuarionState& st)
{
    end_target_survey(st);
    end_search_tool(st);
    // Kept outside the try so that the error message can name the survey being converted.
    std::string id;
    try {
        struct Platform {
            int selected;
            TdataPlatType plat;
            std::string tablePath, headerPath;
            std::string (*reformat)(const std::string&);
        };
        const Platform platforms[] = {
            {st.numMarineSelected, dptMARINE, st.searchFolder + st.searchKey + ".h77ts",
             st.mgd77tFolder + "MGD77T_" + st.searchKey + ".h77t", reformat_h77tsrec_2_h77trec},
            {st.numAirborneSelected, dptAIRBORNE, st.searchFolder + st.searchKey + ".h88ts",
             st.mag88tFolder + "MAG88T_" + st.searchKey + ".h88t", reformat_h88tsrec_2_h88trec},
        };
        // The search's tables, headers and listing are one set: all are
        // written, or none is, never a table without its headers.
        std::vector<std::pair<std::string, std::string>> files;
        for (const Platform& p : platforms) {
            // A platform without selected surveys gets no table and no header file; the listing is
            // written in either case.
            if (p.selected <= 0) continue;
            std::vector<std::string> table, header;
            for (const TtrkSurvData& s : st.surveys(p.plat)) {
                if (!s.selected()) continue;
                id = s.invSurvid;
                table.push_back(s.h7788tsrecord);
                header.push_back(p.reformat(s.h7788tsrecord));
            }
            files.emplace_back(p.tablePath, inventory_table_text(p.plat, table));
            files.emplace_back(p.headerPath, header_file_text(p.plat, header));
        }
        files.emplace_back(st.searchFolder + st.searchKey + ".lst", listing::file_text(st.resultsMemo));
        std::string why;
        if (!write_files_replacing(files, &why)) throw MyException(why);
    } catch (const std::exception& e) {
        beep();
        error_box("save_search ERROR Survey:" + id + message_of(e));
        return false;
    }
    const std::string text = "\"" + st.searchKey + "\" Search Listing and Combined Headers Files Saved";
    st.statusHint = text;
    st.diagnostics.push_back("");
    st.diagnostics.push_back(text);
    return true;
}

bool save_search_as(QuarionState& st)
{
    // A refused key must not stay behind: a cancel after it leaves the
    // search as it was, and a download never goes into the earlier search.
    const std::string before[] = {st.searchKey, st.searchFolder, st.mgd77tFolder, st.mag88tFolder, st.xyzFolder};
    auto restore = [&] {
        st.searchKey = before[0], st.searchFolder = before[1], st.mgd77tFolder = before[2];
        st.mag88tFolder = before[3], st.xyzFolder = before[4];
    };
    try {
        std::string dir = st.searchParentFolder;
        while (true) {
            // A window title shows one line, and the folder browser's button
            // is named "Create New Folder".
            const std::string chosen =
                prompts().choose_folder("Create/Name Parent Folder for this Search (Use \"Create New Folder\" button)",
                                        dir);
            if (chosen.empty()) {
                restore();
                return false;
            }
            // Set before the check, since search_key_taken works on the paths in st. After a
            // refusal the loop asks again, starting from the folder just chosen.
            set_search_folders(st, chosen);
            dir = chosen;
            if (!search_key_taken(st)) break;
            warning_box("Search Results Folders already Exist for Search Key: " + st.searchKey + CRLF +
                        "Try Again with a new Search Key");
        }
        if (st.numMarineSelected > 0) make_folder(st.mgd77tFolder);
        if (st.numAirborneSelected > 0) make_folder(st.mag88tFolder);
        const std::string parent = extract_dir(without_trailing_delim(st.searchFolder));
        // Compared without trailing delimiters, so "/data" and "/data/" count as the same parent.
        // Without an ini file the new parent is held only in memory.
        if (!same_text(without_trailing_delim(parent), without_trailing_delim(st.searchParentFolder))) {
            st.searchParentFolder = parent;
            suite_settings().searchFolder = parent;
            if (IniFile* ini = suite_settings().suiteIni.get()) {
                ini->write_string("Path", "SEARCH", parent);
                ini_flush();
            }
        }
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("Save Search ERROR") + CRLF + message_of(e));
        return false;
    }
    // The title line, caption and save button change only after a successful save, so a failed one
    // leaves them alone.
    if (!save_search(st)) return false;
    const std::string keyed = listing::saved_title_line(st.searchKey);
    if (st.resultsMemo.empty()) st.resultsMemo.push_back(keyed);
    else
        st.resultsMemo[0] = keyed;
    st.saveSearchEnabled = false;
    st.statusHint = "Search Saved (data files not yet Downloaded).";
    st.caption = "MARVIK-NG Quarion    Search Key: " + st.searchKey;
    return true;
}

}  // namespace marvik::quarion
