// The choice of coastline files for a view: the suite's own .b00 sets and the
// GSHHS shoreline / WDB2 river and border shapefile sets. Each has a default
// rule that picks a set and a resolution from the size of the view and of the
// window; the map programs run it at every redraw without showing a dialog,
// so the detail follows the zoom. The rules also find the coastline folders,
// asking the user when the data are not where the settings file says, and
// remember the folders in the settings file.
#pragma once

#include "foundation/records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace marvik {

// How the rules reach the settings file and the user. The defaults read and
// write [Path] keys of the suite's settings file and offer Browse through the
// prompt service; tests and the dialogs may replace them.
struct CoastFolderHooks {
    // The [Path] value of `key`, empty when not set.
    std::function<std::string(const std::string& key)> readPath;
    // Writes [Path] `key` and flushes the settings file.
    std::function<void(const std::string& key, const std::string& value)> writePath;
    // Shows the "not found" message with Browse, Cancel and Help; true for
    // Browse.
    std::function<bool(const std::string& text, const std::string& helpKeyword)> offerBrowse;

    static CoastFolderHooks defaults();
};

// The view's span scaled to an 800 x 600 window: the longitude span x 800 /
// width when the view is wider than high, else the latitude span x 600 /
// height (micro-degrees, rounded).
std::int32_t scaled_coast_span(const Tlimits& view, int width, int height);

// ---------------------------------------------------------------- suite .b00 sets

inline constexpr std::uint8_t coastNotSearched = 18;
inline constexpr const char* suiteCoastFiles[4] = {"", "tessel.b00", "wvs1mres.b00", "nosconus.b00"};
inline constexpr const char* suiteCoastNames[4] = {"", "Tessels World Coastline", "World Vector Shoreline",
                                                   "NOS U.S. Shoreline "};
// The resolution items of the suite dialog and their point-code divisors.
inline constexpr const char* suiteResolutionNames[7] = {"Full",       "High", "Medium-High", "Medium",
                                                        "Medium-Low", "Low",  "Crude"};
inline constexpr std::int16_t suiteResolutionDivisors[7] = {1, 2, 3, 5, 7, 11, 13};

struct SuiteCoastChoice {
    SuiteCoastChoice();
    Tlimits coastPickLimits;   // the view, set by the caller
    int coastPickWidth = 800;  // the map window's outer size
    int coastPickHeight = 600;
    std::uint8_t coastPickType = coastNotSearched;  // 1 world, 2 WVS, 3 NOS, 0 none
    std::string coastPickFile;                      // folder + the chosen set's file
    std::int16_t coastPickDivisor = 1;
    std::string coastFolder;  // folder of the .b00 files, with a trailing "/"
    // The dialog's three set buttons (index 1..3); a set whose file is
    // missing is disabled.
    std::array<bool, 4> setEnabled{false, true, true, true};
};

// True when one of the view's corners lies in the NOS coverage area and the
// view does not reach north of 49.3, south of 24.3 or past Point Conception.
bool view_in_nos_area(const Tlimits& view);

// The default choice for the view and window size. False when no suite set
// is known (the world file is missing and the search was cancelled).
bool get_default_coast(SuiteCoastChoice& c, const CoastFolderHooks& hooks);
// Finds `thefile` in the coastline folder, asking the user with a file
// chooser until it is found or the chooser is cancelled; a folder found
// elsewhere becomes the coastline folder and is written to [Path] COAST.
bool exists_coast(SuiteCoastChoice& c, const std::string& thefile, const CoastFolderHooks& hooks);
// The dialog's OK: `set` is the checked set button (0 none), `resolution`
// the selected resolution item (-1 none). False (the dialog stays open) when
// either is missing.
bool suite_coast_ok(SuiteCoastChoice& c, int set, int resolution);
// The resolution item showing `divisor`, -1 for a divisor of no item.
int suite_resolution_item(std::int16_t divisor);

// ---------------------------------------------------------------- GSHHS / WDB2 sets

// Entries of the layer flags.
enum GshhsFlag {
    gfWdb2State = 0,  // 18 not yet searched, 6 found, 0 none or excluded
    gfDetail = 1,     // 7 Full, 6 High, 4 Intermediate, 2 Low, 1 Crude
    gfLand = 2,
    gfLakes = 3,
    gfIslandsInLakes = 4,
    gfLakesOnIslands = 5,
    gfNoRivers = 6,
    gfMajorRivers = 7,
    gfMediumRivers = 8,
    gfSmallerRivers = 9,
    gfNoBorders = 10,
    gfCountryBorders = 11,
    gfStateBorders = 12,
    gfOceanicBorders = 13,
    gshhsFlagCount = 14
};
inline constexpr std::uint8_t wdb2Found = 6;

// The resolution items of the GSHHS dialog: codes, detail levels and the
// letters of the file names.
inline constexpr const char* gshhsResolutionNames[5] = {"Full", "High", "Intermediate", "Low", "Crude"};
inline constexpr std::int16_t gshhsResolutionCodes[5] = {1, 2, 5, 11, 13};
inline constexpr std::uint8_t gshhsDetailLevels[5] = {7, 6, 4, 2, 1};
inline constexpr char gshhsResolutionLetters[5] = {'f', 'h', 'i', 'l', 'c'};

struct GshhsChoice {
    GshhsChoice();
    Tlimits gshhsPickLimits;
    int gshhsPickWidth = 800;
    int gshhsPickHeight = 600;
    std::uint8_t gshhsPickType = coastNotSearched;  // 5 found and chosen, 0 none
    std::int16_t gshhsPickRes = 1;
    std::vector<std::string> gshhsPickFiles;
    std::string gshhsFolder;  // with a trailing "/"
    std::string wdb2Folder;
    std::array<std::uint8_t, gshhsFlagCount> gshhsLayerFlags{};
    bool gshhsIncludeWdb2 = true;
    int gshhsSpanDivisor = 1;
    bool gshhsFound = false;  // a GSHHS set has been found
};

// The resolution item (0..4) of a resolution code, -1 for none.
int gshhs_resolution_item(std::int16_t res);

// The default choice for the view and window size. False while no GSHHS set
// is known; the search runs (and may ask the user) until one is found.
bool get_default_gshhs_coast(GshhsChoice& c, const CoastFolderHooks& hooks);
// True when the GSHHS folder holds a set (its crude land file), without
// asking anybody.
bool gshhs_set_present(const GshhsChoice& c);
bool exists_gshhs_coast(GshhsChoice& c, const CoastFolderHooks& hooks);
bool exists_wdb2_coast(GshhsChoice& c, const CoastFolderHooks& hooks);
// The shapefiles of the current flags, in drawing order.
std::vector<std::string> gshhs_files(const GshhsChoice& c);
// The one message for a GSHHS choice whose files are not all installed: the
// resolution's name, what is missing and the folders looked in; empty when
// every file is there.
std::string missing_gshhs_set_text(const std::string& resolutionName, const std::vector<std::string>& files);
// The dialog's OK with the state of its controls; false (with the message,
// the choice unchanged) when no resolution is selected or its files are not
// installed.
bool gshhs_coast_ok(GshhsChoice& c, int resolution, const std::array<bool, 4>& levels,
                    const std::array<bool, 3>& rivers, const std::array<bool, 3>& borders);
// The map's "Exclude WDB2 Rivers and Political Bounds" item: excluding
// drops the WDB2 layers, including them again searches for the set anew.
void set_exclude_wdb2(GshhsChoice& c, bool exclude);

}  // namespace marvik
