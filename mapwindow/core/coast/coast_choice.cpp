/*
 * Picks coastline files and a level of detail from the size of a view, scaled by the size of its
 * window. Both default rules first make sure that their data folder is known, asking the user if
 * need be, then compare the scaled span with fixed thresholds and fall back to coarser data where
 * the wanted file is not installed. The results stay in the choice struct, which also remembers
 * between redraws whether a search has been made. The dialog functions write the same fields from
 * the user's selection, and the folder hooks keep settings access out of the rules.
 */
#include "mapwindow/core/coast/coast_choice.h"

#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace marvik {

namespace {

Tlimits world_view()
{
    Tlimits w;
    w.style = lsWORLD180180;
    w.top = 90000000;
    w.bottom = -90000000;
    w.left = -deg180;
    w.right = deg180;
    return w;
}

bool file_exists(const std::string& path)
{
    // The error_code form makes an unreadable path count as a missing file instead of throwing in
    // the middle of a redraw.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string with_slash(std::string folder)
{
    // An empty folder stays empty; adding a slash would turn "not set" into the root directory.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string folder_of(const std::string& path)
{
    // The slash is kept so that a file name can be appended directly: "/data/tessel.b00" gives
    // "/data/", and a bare name gives an empty folder.
    const std::size_t at = path.find_last_of('/');
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string name_of(const std::string& path)
{
    const std::size_t at = path.find_last_of('/');
    return at == std::string::npos ? path : path.substr(at + 1);
}

// The NOS coverage polygon, (lat, lon) in micro-degrees.
constexpr TlatlonPoint nosArea[22] = {
    {47070000, -66620000},  {44460000, -66620000},  {42970000, -69960000},  {41610000, -69530000},
    {39930000, -73740000},  {36950000, -75540000},  {35030000, -75290000},  {30680000, -81110000},
    {26700000, -80000000},  {24600000, -80200000},  {24400000, -82400000},  {29200000, -83780000},
    {28700000, -89720000},  {29200000, -94000000},  {24970000, -96970000},  {32420000, -115050000},
    {32420000, -118520000}, {33910000, -121000000}, {40240000, -125270000}, {48680000, -124960000},
    {49120000, -121310000}, {49430000, -85450000},
};

constexpr const char* gshhsDownloadLines = "https://www.soest.hawaii.edu/pwessel/gshhg/\n"
                                           "ftp://ftp.soest.hawaii.edu/gshhg/";

// Level 1 at 'c' gives folder + "c/GSHHS_c_L1.shp", so `folder` must already end in a slash.
std::string gshhs_level_file(const std::string& folder, char r, int level)
{
    const std::string rs(1, r);
    return folder + rs + "/GSHHS_" + rs + "_L" + std::to_string(level) + ".shp";
}

}  // namespace

CoastFolderHooks CoastFolderHooks::defaults()
{
    CoastFolderHooks h;
    // These two do nothing until load_coast_folders replaces them with versions that use the
    // settings file; offerBrowse is left as set here, with the OK button standing for Browse.
    h.readPath = [](const std::string&) { return std::string(); };
    h.writePath = [](const std::string&, const std::string&) {};
    h.offerBrowse = [](const std::string& text, const std::string&) {
        return prompts().message(MsgKind::Information, "MARVIK", text, MsgButtons::OKCancel) == MsgAnswer::OK;
    };
    return h;
}

// A larger window lowers the result and so earns finer data: a view 20 degrees wide and less high
// gives 20000000 in an 800 pixel window but 10000000 in one of 1600. A width or height of zero or
// less leaves the span unscaled. If rounding fails, a positive span becomes maxInt32, which
// selects the coarsest data.
std::int32_t scaled_coast_span(const Tlimits& view, int width, int height)
{
    const double latSpan = static_cast<double>(view.top) - view.bottom;
    const double lonSpan = static_cast<double>(view.right) - view.left;
    double t = 0;
    if (latSpan < lonSpan) t = lonSpan * 800.0 / (width > 0 ? width : 800);
    else
        t = latSpan * 600.0 / (height > 0 ? height : 600);
    std::int32_t out = 0;
    if (!round_half_even(t, out)) out = t > 0 ? maxInt32 : 0;
    return out;
}

// ---------------------------------------------------------------- suite sets

SuiteCoastChoice::SuiteCoastChoice() : coastPickLimits(world_view()) {}

// One corner inside the polygon is enough to go on to the latitude limits, so a view may hang
// partly over the edge of the coverage. A view that encloses the whole area has no corner inside
// and is refused.
bool view_in_nos_area(const Tlimits& v)
{
    const TlatlonPoint corners[4] = {{v.top, v.left}, {v.top, v.right}, {v.bottom, v.right}, {v.bottom, v.left}};
    bool inside = false;
    for (const TlatlonPoint& p : corners)
        if (point_in_polygon(p.lat, p.lon, nosArea, false)) inside = true;
    if (!inside) return false;
    if (v.top > 49300000 || v.bottom < 24300000) return false;
    // Refuses a view that spans the 117 W meridian and also reaches south of 32.5 N; a view wholly
    // on one side of that meridian is not affected.
    if (v.right > -117000000 && v.left < -117000000 && v.bottom < 32500000) return false;
    return true;
}

bool exists_coast(SuiteCoastChoice& c, const std::string& thefile, const CoastFolderHooks& hooks)
{
    std::string folder = c.coastFolder;
    // The file is tested again after each answer. Choosing a file of another name leaves `folder`
    // as it was and reopens the chooser, and cancelling returns before the stored folder or the
    // settings are touched.
    while (!file_exists(folder + thefile)) {
        FileChoice fc;
        fc.caption = "Find MARVIK Coastlines File: " + thefile;
        fc.folder = c.coastFolder;
        fc.fileName = thefile;
        fc.filter = "MARVIK Coastlines (*.b00);;All files (*)";
        const std::string chosen = prompts().choose_open_file(fc);
        if (chosen.empty()) return false;
        if (!same_text(name_of(chosen), thefile)) continue;
        folder = folder_of(chosen);
    }
    if (!same_text(folder, c.coastFolder)) {
        c.coastFolder = folder;
        if (!folder.empty()) hooks.writePath("COAST", folder);
    }
    return true;
}

// The search runs just while the type is coastNotSearched, since this is called at redraws.
// Afterwards the enabled flags stand for what is on disk, and each call only measures the view and
// picks a set and divisor.
bool get_default_coast(SuiteCoastChoice& c, const CoastFolderHooks& hooks)
{
    if (c.coastPickType == coastNotSearched) {
        if (!exists_coast(c, suiteCoastFiles[1], hooks)) {
            // Type 0 with the flags cleared records the cancelled search: the next call skips this
            // block and returns false at the setEnabled[1] test, so the user is not asked again at
            // every redraw.
            c.coastPickType = 0;
            c.coastPickFile.clear();
            c.setEnabled = {false, false, false, false};
            return false;
        }
        c.setEnabled[1] = true;
        // The finer sets are optional, so they are looked for silently and in the world set's
        // folder alone.
        c.setEnabled[2] = file_exists(c.coastFolder + suiteCoastFiles[2]);
        c.setEnabled[3] = file_exists(c.coastFolder + suiteCoastFiles[3]);
    }
    // Without the world set nothing can be drawn: no choice rather than a
    // choice of files that are not there.
    if (!c.setEnabled[1]) return false;

    const bool nos = c.setEnabled[3] && view_in_nos_area(c.coastPickLimits);
    const std::int32_t t = scaled_coast_span(c.coastPickLimits, c.coastPickWidth, c.coastPickHeight);
    struct Row {
        std::int32_t above;
        int set;
        std::int16_t divisor;
    };
    // The order matters because the first row whose limit is exceeded wins, so the limits must
    // fall from top to bottom. A span of 100000000 fails the 120000000 row and passes the 90000000
    // one, giving set 2 with divisor 11. A span equal to a limit goes on to the next row.
    static constexpr Row rows[] = {
        {700000000, 1, 11}, {600000000, 1, 7}, {360000000, 1, 5}, {300000000, 1, 3}, {120000000, 1, 1},
        {90000000, 2, 11},  {60000000, 2, 7},  {30000000, 2, 5},  {15000000, 2, 3},  {5000000, 2, 2},
    };
    int set = 2;
    std::int16_t divisor = 1;
    bool found = false;
    for (const Row& r : rows)
        if (t > r.above) {
            set = r.set;
            divisor = r.divisor;
            found = true;
            break;
        }
    // Reached with spans of 5000000 or less, where the NOS set replaces set 2 if the view lies in
    // its area. Elsewhere set 2 keeps its starting divisor of 1.
    if (!found && nos) {
        set = 3;
        divisor = t <= 1000000 ? 1 : 2;
    }
    c.coastPickType = 0;
    c.coastPickFile.clear();
    // Steps down to the next coarser set that is installed: without set 2 the world file is used,
    // still with the divisor chosen for the span. Set 1 is known to be enabled here, so a file is
    // found.
    for (int s = set; s >= 1; --s)
        if (c.setEnabled[static_cast<std::size_t>(s)]) {
            c.coastPickType = static_cast<std::uint8_t>(s);
            c.coastPickFile = c.coastFolder + suiteCoastFiles[s];
            break;
        }
    c.coastPickDivisor = divisor;
    return true;
}

int suite_resolution_item(std::int16_t divisor)
{
    for (int i = 0; i < 7; ++i)
        if (suiteResolutionDivisors[i] == divisor) return i;
    return -1;
}

// The range test comes before the table lookups, which would otherwise read outside their arrays
// for the "none selected" values. A refusal leaves the previous choice as it was.
bool suite_coast_ok(SuiteCoastChoice& c, int set, int resolution)
{
    if (set < 1 || set > 3 || resolution < 0 || resolution > 6) {
        beep();
        return false;
    }
    c.coastPickType = static_cast<std::uint8_t>(set);
    c.coastPickFile = c.coastFolder + suiteCoastFiles[set];
    c.coastPickDivisor = suiteResolutionDivisors[resolution];
    return true;
}

// ---------------------------------------------------------------- GSHHS / WDB2

GshhsChoice::GshhsChoice() : gshhsPickLimits(world_view()) { gshhsLayerFlags[gfWdb2State] = coastNotSearched; }

// This is the reverse lookup of gshhsResolutionCodes: code 5 gives item 2.
int gshhs_resolution_item(std::int16_t res)
{
    for (int i = 0; i < 5; ++i)
        if (gshhsResolutionCodes[i] == res) return i;
    return -1;
}

// The crude land file stands for the whole set; finer resolutions may still be missing, and
// get_default_gshhs_coast allows for that.
bool gshhs_set_present(const GshhsChoice& c) { return file_exists(gshhs_level_file(c.gshhsFolder, 'c', 1)); }

// Repeats until the folder holds a set or the user gives up; a wrong folder brings the message
// back. Declining the message keeps the folder, while cancelling the folder chooser clears it.
// gshhsFound is set only on success, which lets later calls of the default rule skip the search.
bool exists_gshhs_coast(GshhsChoice& c, const CoastFolderHooks& hooks)
{
    // Only a folder the user chose is written to the settings file: one the
    // rule found by itself (the sets shipped beside the programs) is found
    // again at the next start.
    bool asked = false;
    for (;;) {
        if (gshhs_set_present(c)) {
            if (asked && !same_text(c.gshhsFolder, hooks.readPath("COASTGSHHS")))
                hooks.writePath("COASTGSHHS", c.gshhsFolder);
            c.gshhsFound = true;
            return true;
        }
        const std::string text = std::string("GSHHG Coastlines Not Found!\n") +
                                 "Please use Browse to locate GSHHS Coastline folder: GSHHS_shp\n" +
                                 "(Download and uncompress gshhg-shp-n.n.n.zip shapefiles)\n" + gshhsDownloadLines;
        if (!hooks.offerBrowse(text, "h_cstgsh")) return false;
        const std::string chosen = prompts().choose_folder("Locate GSHHS Coastline folder: GSHHS_shp", c.gshhsFolder);
        if (chosen.empty()) {
            c.gshhsFolder.clear();
            return false;
        }
        c.gshhsFolder = with_slash(chosen);
        asked = true;
    }
}

// Works like the shoreline search, with the crude level 1 border file standing for the whole set.
// It leaves the layer flags alone; the caller turns the result into gfWdb2State.
bool exists_wdb2_coast(GshhsChoice& c, const CoastFolderHooks& hooks)
{
    bool asked = false;  // as for the shorelines
    for (;;) {
        if (file_exists(c.wdb2Folder + "c/WDBII_border_c_L1.shp")) {
            if (asked && !same_text(c.wdb2Folder, hooks.readPath("COASTWDB2")))
                hooks.writePath("COASTWDB2", c.wdb2Folder);
            return true;
        }
        const std::string text = std::string("GSHHG WDB2 River and Political Boundaries Not Found!\n") +
                                 "Please use Browse to locate WDBII Boundaries folder: WDBII_shp\n" +
                                 "(Download and uncompress gshhg-shp-n.n.n.zip shapefiles)\n" + gshhsDownloadLines;
        if (!hooks.offerBrowse(text, "h_cstgsh")) return false;
        const std::string chosen = prompts().choose_folder("Locate WDBII Boundaries folder: WDBII_shp", "/");
        if (chosen.empty()) {
            c.wdb2Folder.clear();
            return false;
        }
        c.wdb2Folder = with_slash(chosen);
        asked = true;
    }
}

namespace {

// Sets the river and border layers for a resolution code, clearing the old ones first. Code 5
// gives major rivers and country borders, code 2 adds medium rivers, state and oceanic borders,
// code 1 adds the smaller rivers, and codes 11 and 13 give none.
void set_wdb2_by_resolution(GshhsChoice& c, std::int16_t res)
{
    auto& f = c.gshhsLayerFlags;
    for (int i = gfNoRivers; i <= gfOceanicBorders; ++i) f[static_cast<std::size_t>(i)] = 0;
    const bool wdb2 = c.gshhsIncludeWdb2 && f[gfWdb2State] == wdb2Found;
    const bool full = res == 1, high = res == 2, inter = res == 5;
    f[gfMajorRivers] = wdb2 && (full || high || inter);
    f[gfMediumRivers] = wdb2 && (full || high);
    f[gfSmallerRivers] = wdb2 && full;
    f[gfCountryBorders] = wdb2 && (full || high || inter);
    f[gfStateBorders] = wdb2 && (full || high);
    f[gfOceanicBorders] = wdb2 && (full || high);
    // The major rivers and country borders are on whenever a finer class is, so testing them alone
    // tells whether the group is empty.
    f[gfNoRivers] = !f[gfMajorRivers];
    f[gfNoBorders] = !f[gfCountryBorders];
}

}  // namespace

// Goes from the span to a resolution item, then to the layer flags, and last to the file list,
// which gshhs_files builds from those flags; the flags must therefore be complete before that
// call. A false return leaves the earlier pick and its files in place.
bool get_default_gshhs_coast(GshhsChoice& c, const CoastFolderHooks& hooks)
{
    if (c.gshhsPickType == coastNotSearched || !c.gshhsFound) {
        // No set known yet (or the last search failed): look for it again
        // rather than hand out paths to files that are not there.
        if (!exists_gshhs_coast(c, hooks)) return false;
    }
    std::int32_t t = scaled_coast_span(c.gshhsPickLimits, c.gshhsPickWidth, c.gshhsPickHeight);
    if (c.gshhsSpanDivisor > 0) t /= c.gshhsSpanDivisor;

    auto& f = c.gshhsLayerFlags;
    int item = 1;  // High
    f[gfLand] = 1;
    // The bands run from coarse to fine, and within some of them a layer comes in before the
    // resolution changes. A span of 100000000 takes Low with land and lakes; at 130000000 it is
    // still Low, but with land alone. The item counts down as detail rises, 4 being Crude and 0
    // Full.
    if (t > 180000000) {
        item = 4;
        f[gfLakes] = 0;
        f[gfIslandsInLakes] = 0;
        f[gfLakesOnIslands] = 0;
    } else if (t > 90000000) {
        item = 3;
        f[gfLakes] = t <= 120000000;
        f[gfIslandsInLakes] = 0;
        f[gfLakesOnIslands] = 0;
    } else if (t > 60000000) {
        item = 2;
        f[gfLakes] = 1;
        f[gfIslandsInLakes] = t <= 70000000;
        f[gfLakesOnIslands] = 0;
    } else if (t <= 15000000) {
        item = 0;
        f[gfLakes] = 1;
        f[gfIslandsInLakes] = 1;
        f[gfLakesOnIslands] = 1;
    } else {
        f[gfLakes] = 1;
        f[gfIslandsInLakes] = 1;
        f[gfLakesOnIslands] = t <= 18000000;
    }
    // The resolution the span calls for is kept apart from the one installed, because rivers and
    // borders follow the span. At 50000000 with only Intermediate and coarser installed,
    // shorelines drop to code 5, yet medium rivers stay on as for High and are read from the
    // Intermediate files.
    const std::int16_t wanted = gshhsResolutionCodes[item];
    // A set that lacks the finer resolutions (only some are installed) is
    // drawn at the finest one it holds.
    while (item < 4 && !file_exists(gshhs_level_file(c.gshhsFolder, gshhsResolutionLetters[item], 1))) ++item;
    c.gshhsPickRes = gshhsResolutionCodes[item];
    f[gfDetail] = gshhsDetailLevels[item];
    c.gshhsPickType = 5;

    // The search is made once: a cancelled one stores 0, which is not searched again until
    // set_exclude_wdb2 resets the state.
    if (f[gfWdb2State] == coastNotSearched) f[gfWdb2State] = exists_wdb2_coast(c, hooks) ? wdb2Found : 0;
    set_wdb2_by_resolution(c, wanted);
    c.gshhsPickFiles = gshhs_files(c);
    return true;
}

// The letter comes from gfDetail and not from gshhsPickRes, so the two must be set together; a
// detail that matches no entry gives the crude files. Shorelines come first, then rivers, then
// borders. The WDB2 files are added only while gfWdb2State is wdb2Found.
std::vector<std::string> gshhs_files(const GshhsChoice& c)
{
    const auto& f = c.gshhsLayerFlags;
    char r = 'c';
    for (int i = 0; i < 5; ++i)
        if (gshhsDetailLevels[i] == f[gfDetail]) r = gshhsResolutionLetters[i];
    const std::string rs(1, r);
    std::vector<std::string> files;
    for (int level = 1; level <= 4; ++level)
        if (f[static_cast<std::size_t>(gfLand + level - 1)]) files.push_back(gshhs_level_file(c.gshhsFolder, r, level));
    if (f[gfWdb2State] != wdb2Found) return files;
    const std::string rivers = c.wdb2Folder + rs + "/WDBII_river_" + rs + "_L";
    if (!f[gfNoRivers]) {
        // File levels covered by the major, medium and smaller river classes, in the order of
        // their flags; medium rivers alone add levels 3, 4 and 5.
        const std::pair<int, int> ranges[3] = {{1, 2}, {3, 5}, {6, 11}};
        for (int k = 0; k < 3; ++k)
            if (f[static_cast<std::size_t>(gfMajorRivers + k)])
                for (int l = ranges[k].first; l <= ranges[k].second; ++l)
                    files.push_back(rivers + format_int(l, 0, 2) + ".shp");
    }
    const std::string borders = c.wdb2Folder + rs + "/WDBII_border_" + rs + "_L";
    if (!f[gfNoBorders])
        for (int k = 0; k < 3; ++k)
            if (f[static_cast<std::size_t>(gfCountryBorders + k)])
                files.push_back(borders + std::to_string(k + 1) + ".shp");
    return files;
}

// An empty result is the signal to go ahead, and an empty file list gives it too. Each folder is
// named once however many of its files are missing, while the files are given as a count and the
// first name.
std::string missing_gshhs_set_text(const std::string& resolutionName, const std::vector<std::string>& files)
{
    std::vector<std::string> missing, folders;
    for (const std::string& file : files) {
        if (file_exists(file)) continue;
        missing.push_back(file);
        const std::string folder = file.substr(0, file.find_last_of('/') + 1);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    if (missing.empty()) return std::string();
    std::string text = "GSHHS " + resolutionName + " Resolution Coastlines Not Installed!\n";
    const std::string first = missing.front().substr(missing.front().find_last_of('/') + 1);
    text += missing.size() == 1 ? "Missing file: " + first + "\n"
                                : std::to_string(missing.size()) + " files missing, " + first + " the first\n";
    text += "Looked in:";
    for (const std::string& folder : folders) text += "\n" + folder;
    text += "\nChoose another resolution, or install the GSHHG shapefile set that holds it there.";
    return text;
}

bool gshhs_coast_ok(GshhsChoice& c, int resolution, const std::array<bool, 4>& levels,
                    const std::array<bool, 3>& rivers, const std::array<bool, 3>& borders)
{
    if (resolution < 0 || resolution > 4) {
        beep();
        plain_box("Please Choose Resolution");
        return false;
    }
    // The changes are made on a copy that replaces `c` only after the files have been checked, so
    // a refusal cannot leave flags and file list out of step.
    GshhsChoice next = c;
    auto& f = next.gshhsLayerFlags;
    next.gshhsPickRes = gshhsResolutionCodes[resolution];
    f[gfDetail] = gshhsDetailLevels[resolution];
    for (int i = 0; i < 4; ++i) f[static_cast<std::size_t>(gfLand + i)] = levels[static_cast<std::size_t>(i)];
    for (int i = 0; i < 3; ++i) {
        f[static_cast<std::size_t>(gfMajorRivers + i)] = rivers[static_cast<std::size_t>(i)];
        // gshhs_files skips the whole group while its "none" flag is set, so one checked class has
        // to clear it; the border flag works the same way.
        if (rivers[static_cast<std::size_t>(i)]) f[gfNoRivers] = 0;
        f[static_cast<std::size_t>(gfCountryBorders + i)] = borders[static_cast<std::size_t>(i)];
        if (borders[static_cast<std::size_t>(i)]) f[gfNoBorders] = 0;
    }
    next.gshhsPickFiles = gshhs_files(next);
    // A resolution this installation does not hold is said once, and the
    // choice (and so the map) stays as it was.
    const std::string missing = missing_gshhs_set_text(gshhsResolutionNames[resolution], next.gshhsPickFiles);
    if (!missing.empty()) {
        beep();
        plain_box(missing);
        return false;
    }
    c = next;
    return true;
}

// Storing coastNotSearched makes the next get_default_gshhs_coast look for the set and ask if need
// be, while 0 suppresses both the search and the layers.
void set_exclude_wdb2(GshhsChoice& c, bool exclude)
{
    c.gshhsIncludeWdb2 = !exclude;
    c.gshhsLayerFlags[gfWdb2State] = exclude ? 0 : coastNotSearched;
}

}  // namespace marvik
