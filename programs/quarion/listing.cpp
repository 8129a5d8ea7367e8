/*
 * Writes the text listing of a search, reads its criteria back, and saves the search under a key.
 * A listing is built in three steps that share the state's line list: the criteria open it, the
 * selected surveys of each platform follow, and the totals close it and copy it to the results
 * memo. The reader recognises the same labels the writer puts out, so the two must change
 * together. Saving takes its folders from the key, then writes the selected surveys' table lines,
 * their header records and the memo.
 */
#include "programs/quarion/listing.h"

#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "formats/mgd77t/inventory.h"
#include "formats/mgd77t/record_conversions.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/textio.h"
#include "programs/quarion/criteria.h"

#include <filesystem>

namespace marvik::quarion {

namespace {

// Also marks the end of the criteria for the reader, which stops at a line holding 18 dashes in a
// row; a shorter separator would let it run on into the survey list.
const std::string separator(39, '-');

std::string lat_text(std::int32_t mdeg) { return format_fixed_sig(mdeg / 1e6, 9, 3); }
std::string lon_text(std::int32_t mdeg) { return format_fixed_sig(mdeg / 1e6, 10, 3); }

// Reads the count that follows a label of k characters: "Survey Ids: 12" with k = 11 leaves " 12"
// and gives 12. A line no longer than the label yields empty text instead of an out-of-range
// substr.
int int_after(const std::string& line, std::size_t k)
{
    const std::string t = trim(line.size() > k ? line.substr(k) : std::string());
    std::int32_t v = 0;
    if (!parse_int(t, v)) throw MyException("'" + t + "' is not a valid integer value");
    return v;
}

double degrees_of(const std::string& text)
{
    double v = 0;
    if (!parse_double(trim(text), v)) throw MyException("'" + trim(text) + "' is not a valid floating point value");
    return v;
}

// The error code form reports an unreadable path as "not a folder" instead of throwing.
bool folder_exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Creates one level only, so the parent must exist already. A folder that is already there is
// accepted.
void make_folder(const std::string& path)
{
    std::error_code ec;
    if (folder_exists(path)) return;
    if (!std::filesystem::create_directory(path, ec)) throw MyException("Unable to Create folder: " + path);
}

// Stops at one character, so that the root "/" is not reduced to an empty path.
std::string without_trailing_delim(std::string s)
{
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

}  // namespace

// Starts a new listing and discards the old lines, so it has to run before list_selected_surveys
// and finish_listing. Only active criteria get a section, and the labels are those
// read_listing_criteria looks for at the start of a line.
void list_user_criteria(QuarionState& st)
{
    const CriteriaState& c = st.crit;
    std::vector<std::string>& L = st.listingLines;
    st.resultsMemo.clear();
    L.clear();
    // Without a key the search is unsaved, so the title is reset and saving is enabled;
    // save_search_as turns it off again once the search has a key.
    if (st.searchKey.empty()) {
        L.push_back(std::string(33, ' ') + "Search Results Listing");
        st.caption = "MARVIK-NG Quarion ";
        st.saveSearchEnabled = true;
    } else {
        L.push_back(std::string(26, ' ') + "Search Results Listing   Key: " + st.searchKey);
    }
    L.push_back("      User Criteria:");
    // Starts with 24 blank rows; list_selected_surveys overwrites them from the top and extends
    // the grid when more are needed.
    st.actionsGrid.assign(24, ActionsRow{});
    switch (c.critAccess) {
    case 1: L.push_back("User Access: PUBLIC"); break;
    case 2: L.push_back("User Access: NONPUBLIC"); break;
    case 3: L.push_back("User Access: PUBLIC and NONPUBLIC"); break;
    default: break;
    }
    switch (c.critPlatform) {
    case dptMARINE: L.push_back("Platform Data Type: MARINE"); break;
    case dptAIRBORNE: L.push_back("Platform Data Type: AIRBORNE"); break;
    case dptMARINEAIRBORNE: L.push_back("Platform Data Type: MARINE and AIRBORNE"); break;
    default: break;
    }
    if (c.critParamMode == dtMAGONLY) {
        // The reader takes as many following lines as this count says, looking for the name among
        // them.
        L.push_back("Data Parameters: " + std::to_string(c.critParamCount));
        L.push_back("    Magnetics");
    }
    // The box is laid out as on a map: top, then left and right on one line, then bottom. The
    // reader depends on that order and on the blanks between left and right.
    if (c.areaActive && c.searchArea.style == lsZOOMED) {
        L.push_back("Area: Latitude and Longitude Limits:");
        L.push_back(std::string(14, ' ') + lat_text(c.searchArea.top));
        L.push_back(std::string(4, ' ') + lon_text(c.searchArea.left) + std::string(10, ' ') +
                    lon_text(c.searchArea.right));
        L.push_back(std::string(16, ' ') + lat_text(c.searchArea.bottom));
    } else if (c.areaActive && c.searchArea.style == lsPOLYGON) {
        L.push_back("Area: Polygon Points: " + std::to_string(c.searchPolygon.size()));
        for (const TlatlonPoint& p : c.searchPolygon) L.push_back("    " + lat_text(p.lat) + "  " + lon_text(p.lon));
    }
    if (c.sourceProjActive && !c.critSources.empty()) {
        L.push_back("Marine Source Institutions: " + std::to_string(c.critSources.size()));
        for (const auto& s : c.critSources) L.push_back("    " + s);
    }
    if (c.sourceProjActive && !c.critProjects.empty()) {
        L.push_back("Airborne Projects: " + std::to_string(c.critProjects.size()));
        for (const auto& s : c.critProjects) L.push_back("    " + s);
    }
    if (c.yearActive)
        L.push_back("Survey Year: " + std::to_string(c.critYearFrom) + " - " + std::to_string(c.critYearTo));
    if (c.dateActive)
        L.push_back("Date Added: " + std::to_string(c.critDateFrom) + " - " + std::to_string(c.critDateTo));
    if (c.survIdsActive) {
        L.push_back("Survey Ids: " + std::to_string(c.critSurvIds.size()));
        // Ids are listed in upper case, so a listing read back gives upper-case ids whatever was
        // typed.
        for (const auto& s : c.critSurvIds) L.push_back("    " + upper_ascii(s));
    }
    L.push_back(separator);
    L.push_back("");
}

// Appends one platform's selected surveys, with a heading each time the source changes.
// previousSource is passed by reference so that a second call for the other platform continues
// from the first; it should be null at the start, which leaves out the separator before the first
// heading.
void list_selected_surveys(QuarionState& st, TdataPlatType platform, const std::string*& previousSource)
{
    const bool marine = platform == dptMARINE;
    std::vector<std::string>& L = st.listingLines;
    for (const TtrkSurvData& s : st.surveys(platform)) {
        if (!s.selected()) continue;
        if (!previousSource || *previousSource != s.shInstProj) {
            if (previousSource) {
                L.push_back("");
                L.push_back(separator);
            }
            L.push_back("");
            L.push_back((marine ? "       MARINE  " : "     AIRBORNE  ") + s.shInstProj);
            L.push_back(separator);
        }
        // Points at the survey's own string, not a copy, so the survey lists must not be changed
        // or reloaded while the pointer is still in use.
        previousSource = &s.shInstProj;
        L.push_back(s.invSurvid + "  magnetics " +
                    InventoryLine(s.h7788tsrecord, platform).magnetics_count_as_written() + " recs");
        ++st.actionsRow;
        ActionsRow row{s.invSurvid, s.drawn() ? "  Y" : "  -", marine ? "Marine" : "Airborne", ""};
        // actionsRow counts from 1 and the grid from 0: the first survey raises it from 0 to 1 and
        // lands at index 0.
        const std::size_t at = static_cast<std::size_t>(st.actionsRow - 1);
        if (st.actionsGrid.size() <= at) st.actionsGrid.resize(at + 1);
        st.actionsGrid[at] = row;
    }
}

// Closes the listing with totals taken from the state, not counted from the lines, so selection
// and plotting must be finished before. The copy in resultsMemo is what save_search writes to
// disk.
void finish_listing(QuarionState& st)
{
    std::vector<std::string>& L = st.listingLines;
    L.push_back(separator);
    L.push_back("");
    L.push_back(std::to_string(st.numMarineSelected + st.numAirborneSelected) + " Surveys met Search Criteria");
    L.push_back(std::to_string(st.surveysPlotted) + " Surveys Plotted on Map");
    st.resultsMemo = L;
}

// The last part of the folder's path is the search key, and every other name derives from it.
// "/data/atl1" gives key "atl1", search folder "/data/atl1/" and marine folder
// "/data/atl1/MGD77T_atl1/". The trailing delimiter is cut first so that the name taken is the
// folder's own.
void set_search_folders(QuarionState& st, const std::string& folder)
{
    st.searchFolder = with_trailing_delim(folder);
    st.searchKey = extract_name(without_trailing_delim(folder));
    st.mgd77tFolder = st.searchFolder + "MGD77T_" + st.searchKey + "/";
    st.mag88tFolder = st.searchFolder + "MAG88T_" + st.searchKey + "/";
    st.xyzFolder = st.searchFolder + "XYZ_" + st.searchKey + "/";
}

// Needs set_search_folders to have run. The chosen folder itself may exist; the key is taken only
// when one of the files or subfolders a search would use is already in it.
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

// Fills both the criteria and the menu marks that show which are in use. Lines with no known label
// are skipped, so the title and heading need no handling. Sections are applied as they are read,
// so an exception halfway leaves the earlier ones set.
void read_listing_criteria(QuarionState& st, const std::string& path)
{
    LineReader in;
    if (!in.open(path)) throw MyException("Cannot open file \"" + path + "\"");
    CriteriaState& c = st.crit;
    CriteriaMenu& m = st.menu;
    std::string line;
    // For lines a section has promised: running out of file here is an error, while the main loop
    // simply ends there.
    auto next = [&]() -> std::string {
        std::string l;
        if (!in.next(l)) throw MyException("Search listing ends inside its criteria: " + path);
        return l;
    };
    auto begins = [&](const char* p) { return line.rfind(p, 0) == 0; };
    while (in.next(line)) {
        if (line.find(std::string(18, '-')) != std::string::npos) break;
        if (begins("User Access:")) {
            m.userAccess = true;
            // The longest text is tested first, because "NONPUBLIC" contains "PUBLIC" and the
            // combined line contains both.
            if (line.find("PUBLIC and NONPUBLIC") != std::string::npos) choose_access(st, 3);
            else if (line.find("NONPUBLIC") != std::string::npos)
                choose_access(st, 2);
            else if (line.find("PUBLIC") != std::string::npos)
                choose_access(st, 1);
        } else if (begins("Platform Data Type:")) {
            m.platDataType = true;
            const bool mar = line.find("MARINE") != std::string::npos;
            const bool air = line.find("AIRBORNE") != std::string::npos;
            if (mar && air) choose_platform(st, dptMARINEAIRBORNE);
            else if (mar)
                choose_platform(st, dptMARINE);
            else if (air)
                choose_platform(st, dptAIRBORNE);
        } else if (begins("Data Parameters:")) {
            m.param = true;
            // The numbers passed to int_after are the label lengths, colon included; a changed
            // label needs its number changed too.
            const int n = int_after(line, 16);
            for (int i = 0; i < n; ++i)
                if (trim(next()) == "Magnetics") m.params[piMagnetics] = true;
        } else if (begins("Area: Latitude and Longitude Limits:")) {
            m.area = true;
            const std::string top = trim(next());
            const std::string lr = trim(next());
            const std::string bottom = trim(next());
            // Splits at the first blank; the rest of the gap goes when degrees_of trims the second
            // part.
            const std::size_t blank = lr.find(' ');
            if (blank == std::string::npos) throw MyException("'" + lr + "' is not a valid floating point value");
            Tlimits a;
            a.style = lsZOOMED;
            a.top = round_to_int32(degrees_of(top) * 1e6);
            a.bottom = round_to_int32(degrees_of(bottom) * 1e6);
            a.left = round_to_int32(degrees_of(lr.substr(0, blank)) * 1e6);
            a.right = round_to_int32(degrees_of(lr.substr(blank + 1)) * 1e6);
            // A right edge below the left means the box crosses 180 degrees: left 170 and right
            // -170 are stored as 170 to 190, the same form the survey limits use.
            if (a.right < a.left) {
                a.right += deg360;
                a.zero360 = true;
            } else {
                // A box saved in 0..360 numbering carries its right edge
                // past 180 degrees.
                a.zero360 = a.right > deg180;
            }
            c.searchArea = a;
            m.dragBox = false;
            m.latLonDialog = true;
            m.polyDefine = false;
            c.areaActive = true;
        } else if (begins("Area: Polygon Points:")) {
            m.area = true;
            const int n = int_after(line, 21);
            // A negative count is treated as no points; the loop below then does not run either.
            c.searchPolygon.assign(static_cast<std::size_t>(std::max(n, 0)), TlatlonPoint{});
            // Clears the style of any earlier area before the points are added to the box.
            c.searchArea.style = lsNONE;
            BoxGrower grower;
            for (int i = 0; i < n; ++i) {
                const std::string v = trim(next());
                const std::size_t blank = v.find(' ');
                if (blank == std::string::npos) throw MyException("'" + v + "' is not a valid floating point value");
                TlatlonPoint& p = c.searchPolygon[static_cast<std::size_t>(i)];
                p.lat = round_to_int32(degrees_of(v.substr(0, blank)) * 1e6);
                p.lon = round_to_int32(degrees_of(v.substr(blank + 1)) * 1e6);
                // The area's box is built in the same pass as the points, which are numbered from
                // 1.
                grower.grow_box_by_point(p.lat, p.lon, c.searchArea, lsPOLYGON, i + 1);
            }
            m.dragBox = m.latLonDialog = false;
            m.polyDefine = true;
            c.areaActive = true;
        } else if (begins("Marine Source Institutions:")) {
            m.sourceProj = true;
            const int n = int_after(line, 27);
            for (int i = 0; i < n; ++i) c.critSources.push_back(trim(next()));
            c.sourceProjActive = true;
        } else if (begins("Airborne Projects:")) {
            m.sourceProj = true;
            const int n = int_after(line, 18);
            for (int i = 0; i < n; ++i) c.critProjects.push_back(trim(next()));
            c.sourceProjActive = true;
        } else if (begins("Survey Year:")) {
            m.year = true;
            const std::string t = trim(line.substr(12));
            // Takes the first and last four characters, so "1985 - 2001" gives 1985 and 2001
            // without looking for the dash. Both years need four digits; a lone "1985" serves as
            // both ends.
            if (!parse_int(t.substr(0, 4), c.critYearFrom) ||
                !parse_int(t.size() >= 4 ? t.substr(t.size() - 4) : t, c.critYearTo))
                throw MyException("'" + t + "' is not a valid integer value");
            c.yearActive = true;
        } else if (begins("Date Added:")) {
            m.dateAdded = true;
            const std::string t = trim(line.substr(11));
            // The same method with eight digits: "19850101 - 20011231" gives 19850101 and
            // 20011231.
            if (!parse_int(t.substr(0, 8), c.critDateFrom) ||
                !parse_int(t.size() >= 8 ? t.substr(t.size() - 8) : t, c.critDateTo))
                throw MyException("'" + t + "' is not a valid integer value");
            c.dateActive = true;
        } else if (begins("Survey Ids:")) {
            m.surveyIds = true;
            const int n = int_after(line, 11);
            // The ids listed replace those held before.
            c.critSurvIds.clear();
            for (int i = 0; i < n; ++i) c.critSurvIds.push_back(trim(next()));
            c.survIdsActive = true;
        }
    }
}

// Writes the files of a search whose key and folders are already set; save_search_as sets them and
// makes the header folders first. A failure is shown in an error box and returns false, and files
// written before it stay on disk.
bool save_search(QuarionState& st)
{
    st.targetSurveyMode = false;
    st.mouseMode = 1;
    std::string id;
    try {
        struct Platform {
            int selected;
            TdataPlatType plat;
            std::string tablePath, headerPath, tableTitle, headerTitle;
            // Turns a table line into the header record of its platform, so one loop can serve
            // both.
            std::string (*reformat)(const std::string&);
        };
        const Platform platforms[] = {
            {st.numMarineSelected, dptMARINE, st.searchFolder + st.searchKey + ".h77ts",
             st.mgd77tFolder + "MGD77T_" + st.searchKey + ".h77t", h77ts_title(), h77t_title(),
             reformat_h77tsrec_2_h77trec},
            {st.numAirborneSelected, dptAIRBORNE, st.searchFolder + st.searchKey + ".h88ts",
             st.mag88tFolder + "MAG88T_" + st.searchKey + ".h88t", h88ts_title(), h88t_title(),
             reformat_h88tsrec_2_h88trec},
        };
        for (const Platform& p : platforms) {
            // A platform with nothing selected gets no files; save_search_as makes no header
            // folder for it either.
            if (p.selected <= 0) continue;
            std::string table = p.tableTitle, header = p.headerTitle;
            for (const TtrkSurvData& s : st.surveys(p.plat)) {
                if (!s.selected()) continue;
                id = s.invSurvid;
                // The table line goes out unchanged, so the saved table has the format of the
                // inventory it came from.
                table += s.h7788tsrecord + CRLF;
                header += p.reformat(s.h7788tsrecord) + CRLF;
            }
            std::string why;
            // Both texts are complete before the first write, so a record that fails to convert
            // leaves this platform's files untouched.
            if (!write_file_replacing(p.tablePath, table, &why)) throw MyException(why);
            if (!write_file_replacing(p.headerPath, header, &why)) throw MyException(why);
        }
        std::string why;
        // The listing comes last and is taken from resultsMemo, so finish_listing must have filled
        // it.
        if (!write_file_replacing(st.searchFolder + st.searchKey + ".lst", join_crlf(st.resultsMemo), &why))
            throw MyException(why);
    } catch (const std::exception& e) {
        beep();
        // The id is that of the last survey handled, and is empty when the failure came before
        // any.
        error_box("save_search ERROR Survey:" + id + message_of(e));
        return false;
    }
    const std::string text = "\"" + st.searchKey + "\" Search Listing and Combined Headers Files Saved";
    st.statusHint = text;
    st.diagnostics.push_back("");
    st.diagnostics.push_back(text);
    return true;
}

// Asks for a folder until its key is free or the user cancels, then makes the folders, remembers
// the parent for next time and saves. A cancel returns false without a message.
bool save_search_as(QuarionState& st)
{
    // A refused key must not stay behind: a cancel after it leaves the
    // search as it was, and a download never goes into the earlier search.
    const std::string before[] = {st.searchKey, st.searchFolder, st.mgd77tFolder, st.mag88tFolder, st.xyzFolder};
    // The indexes follow the order of the list above; a new folder field has to be added in both
    // places.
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
            // The key and folders must be in the state before the check, which reads them from
            // there.
            set_search_folders(st, chosen);
            // After a refusal the dialog opens again at the folder just chosen.
            dir = chosen;
            if (!search_key_taken(st)) break;
            warning_box("Search Results Folders already Exist for Search Key: " + st.searchKey + CRLF +
                        "Try Again with a new Search Key");
        }
        // Folders are made only for platforms with selected surveys, the same test save_search
        // uses for its files. The XYZ folder is not made here.
        if (st.numMarineSelected > 0) make_folder(st.mgd77tFolder);
        if (st.numAirborneSelected > 0) make_folder(st.mag88tFolder);
        const std::string parent = extract_dir(without_trailing_delim(st.searchFolder));
        // Trailing delimiters are cut on both sides, so that "/data/" and "/data" do not count as
        // a change and cause a needless settings write.
        if (!same_text(without_trailing_delim(parent), without_trailing_delim(st.searchParentFolder))) {
            st.searchParentFolder = parent;
            suite_settings().searchFolder = parent;
            // Without a settings file the new parent is kept in memory only.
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
    if (!save_search(st)) return false;
    // Replaces the title line of the unsaved search with one that shows the key, as
    // list_user_criteria would write it.
    const std::string keyed = std::string(36, ' ') + "Search Results Listing   Key: " + st.searchKey;
    if (st.resultsMemo.empty()) st.resultsMemo.push_back(keyed);
    else
        st.resultsMemo[0] = keyed;
    // The search now has its key, so saving stays off until a listing is started with an empty
    // key.
    st.saveSearchEnabled = false;
    st.statusHint = "Search Saved (data files not yet Downloaded).";
    st.caption = "MARVIK-NG Quarion    Search Key: " + st.searchKey;
    return true;
}

}  // namespace marvik::quarion
