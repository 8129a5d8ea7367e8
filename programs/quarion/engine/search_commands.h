// The steps of the search window's commands apart from its widgets: the
// Task and Criteria menus' items, which pass of the search map a view
// change makes, the opening of a previous search, and the texts and paths
// of the results window's actions on one survey. The window turns menu
// items, clicks and dialog results into these calls and shows what comes
// back.
#pragma once

#include "mapwindow/core/view/map_state.h"
#include "programs/quarion/engine/quarion_state.h"

#include <cstdint>
#include <string>

namespace marvik {
class IniFile;
struct SuiteSettings;
}  // namespace marvik

namespace marvik::quarion {

enum class Task { ResetAll, Redraw, OpenSearch, SaveSearch, Download, CheckData, Exit };

enum class Crit {
    Public,
    NonPublic,
    PublicNonPublic,
    Marine,
    Airborne,
    MarineAirborne,
    LatLonDialog,
    DragBox,
    PolyDefine,
    DateAdded,
    SurveyYear,
    SourceProj,
    SurveyIds,
    Param0
};

// The items of the Parameter(s) menu, in the order of the parameter marks.
extern const char* const paramItemNames[piCount];

// The program's caption before a search has a key, and the note when the
// map has no coastline.
inline constexpr const char* quarionCaption = "MARVIK-NG Quarion";
inline constexpr const char* chooseCoastNote = "Choose Coastlines, etc. from \"Coastlines+\" Menu";
// The status while a search is shown and may be changed.
inline constexpr const char* changeCriteriaStatus = "Change Criteria to Modify Search, Or Click Save Search";

// The About box's text for the suite's version (see suite_version).
std::string about_text(const std::string& version);

// A new search window's search on the map `map`: the user's role and
// folders from the suite's settings, the search box the map's whole world,
// the search tools in the map's tool slot.
void start_search(QuarionState& st, const SuiteSettings& settings, MapState& map);
// A start-up that cannot go on: noted in the diagnostics; the message to
// show.
std::string terminate_start(QuarionState& st, const std::string& reason);
// The results window's caption: a magnetics-only run says so.
std::string results_caption(const QuarionState& st);
// The results page a finished start-up opens on: the diagnostics when the
// tables had problems, else the listing.
int start_up_page(const QuarionState& st);
// The note for a map drawn without a coastline; empty when it has one.
std::string coast_note(const MapState& ms);
// Plotted Data Info: the last draw's notes, handed out once (empty when
// there are none).
std::string take_plotted_info(MapState& ms);

// ------------------------------------------------------------ search map passes

// A pass of the search map for a view change: zoom, original area and world
// view select by area; an unknown reason is reported and drawn as a new map.
// A new map and an area selection make a new listing.
struct SearchPass {
    TuserMapType reason = mtUSERMAKEMAP;
    bool listing = false;
    bool openedFile = false;
};
SearchPass search_pass(TuserMapType usermaptype);

// ------------------------------------------------------------ Criteria menu

// The check mark and the enabling of each Criteria item as the menu state
// has them (the parameter items by their row).
struct CriteriaMark {
    Crit item;
    int param;
    bool checked;
    bool enabled;
};
std::vector<CriteriaMark> criteria_marks(const CriteriaMenu& m);

// Every Criteria item first ends the mouse modes of the view and of the
// target survey, and the search loses its key.
void begin_criteria_item(QuarionState& st, MapState& ms);
// The access and platform items. True when `item` is one of them (its
// choice made: the search is to be drawn again).
bool choose_listed_item(QuarionState& st, Crit item);
// The years the year dialog starts at: the criterion's when it has them,
// else (`from` and `to` untouched) where the user left the dialog.
void year_dialog_start(const CriteriaState& crit, int& from, int& to);
// The Target Survey button: the mode and the status it shows.
std::string target_survey_mode(MapState& ms, bool down);

// ------------------------------------------------------------ Task menu

// The end of Reset All once the map is drawn anew: no key, the plain
// caption; the status to show.
std::string finish_reset_all(QuarionState& st);

// Save Search As ends the view's mouse modes first; true when saved.
bool save_search_command(QuarionState& st, MapState& ms);

// Asks for a previous search's listing through the file chooser; empty
// when cancelled.
std::string choose_previous_search(const QuarionState& st);
// Reads the listing's criteria into a fresh search (the run's start
// criteria first); raises MyException when it cannot be read. Returns the
// view the search map takes: the listing's area, else the world.
Tlimits open_previous_search(QuarionState& st, const std::string& path, const Tlimits& worldLimits);
// The listing's folder becomes the search's; the caption names its key.
void settle_opened_search(QuarionState& st, const std::string& path);
// Once an opened search is drawn: it is saved already, so Save Search
// stays off.
void opened_search_drawn(QuarionState& st);

// The status while a download's file comes: its bytes so far and of how
// many, where the server said.
std::string download_progress_status(const std::string& file, long long received, long long total);
// The results page a finished download turns to: the diagnostics when
// files did not come, else -1 (the page stays).
int download_results_page(const QuarionState& st);

// ------------------------------------------------------------ actions on one survey

// The survey at `index` of the platform's inventory; nullptr for none.
const TtrkSurvData* survey_at(const QuarionState& st, TdataPlatType platform, int index);

// The quick plot of a survey and the status naming it (quoted for a public
// survey's address).
struct QuickPlot {
    std::string path;
    std::string status;
};
QuickPlot quick_plot_of(const QuarionState& st, const TtrkSurvData& s);
// The status once a survey's header view is up.
std::string header_up_status(const TtrkSurvData& s, TdataPlatType platform);
// The folder the in-house code lists may come from ([Path]
// ZQMCOMMONAPPDATA, with its delimiter), empty when not set.
std::string code_list_common_folder(const IniFile* suiteIni);
// The folder of the marine header views' code lists, for the list
// `probeFile` (see code_list_folder).
std::string marine_code_folder(const QuarionState& st, const IniFile* suiteIni, const std::string& probeFile);
// The file "Open in Trakora" hands to Trakora: the survey's data file in the
// saved search's folder, as a download left it or else copied there now from
// the archive's own file. Never the archive's file itself: a save in Trakora
// renames the file it opened to a backup and writes a change log beside it.
// Empty `path` with the reason in `refusal` when there is no such copy (no
// saved search, or an archive on the web that has not been downloaded).
struct TrakoraFile {
    std::string path;
    std::string refusal;
};
TrakoraFile trakora_working_copy(const QuarionState& st, const TtrkSurvData& s);
// Trakora beside the suite's programs (`softwareFolder`, else the folder of
// this program) and the arguments that open `file` in it.
std::vector<std::string> trakora_command(const std::string& file, const std::string& softwareFolder,
                                         const std::string& programDir);
std::string trakora_started_status(const TtrkSurvData& s, const std::string& file);
std::string trakora_refusal(const std::string& program);

}  // namespace marvik::quarion
