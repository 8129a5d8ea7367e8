/*
 * Carries out the start-up, menu commands and single-survey actions of a search on a QuarionState
 * and the map's MapState. Most functions change fields or compose a value and hand back a status
 * text, caption, page number or path, which the caller has to put on screen. A saved search is
 * opened in steps: the chosen path goes to open_previous_search, which gives the box to map, and
 * to settle_opened_search, which sets the folders and caption. The steps share st.searchKey: a new
 * criterion or a reset clears it, and trakora_working_copy refuses to work without it.
 */
#include "programs/quarion/engine/search_commands.h"

#include "foundation/file_swap.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/temp_output.h"
#include "mapwindow/core/view/view_commands.h"
#include "programs/quarion/engine/check_data.h"
#include "programs/quarion/engine/criteria.h"
#include "programs/quarion/engine/header_forms.h"
#include "programs/quarion/engine/search_tools.h"
#include "programs/quarion/engine/listing.h"

#include <filesystem>

namespace marvik::quarion {

// Indexed by ParamItem, so the order must follow the enum. An extra name would not compile, but a
// missing one would leave a null pointer at the end.
const char* const paramItemNames[piCount] = {"All Parameters",
                                             "Bathymetry",
                                             "Magnetics",
                                             "Gravity",
                                             "Shot Point Navigation",
                                             "Subbottom Profile",
                                             "Single Channel Seismcis",
                                             "Multi-Channel Seismics",
                                             "Side Scan",
                                             "Refraction"};

std::string about_text(const std::string& version) { return "MARVIK-NG Quarion\nVersion " + version; }

void start_search(QuarionState& st, const SuiteSettings& settings, MapState& map)
{
    // Only the address is kept, so the map has to outlive every use of st.mapTools.
    st.mapTools = &map.tools;
    st.userRole = settings.userRole;
    st.appDataFolder = with_trailing_delim(settings.appDataFolder);
    st.searchParentFolder = settings.searchFolder;
    st.crit.searchArea = map.worldLimits;
    // Set after the copy, which brings along the style of worldLimits. The whole world thus counts
    // as a search box from the start.
    st.crit.searchArea.style = lsZOOMED;
}

std::string terminate_start(QuarionState& st, const std::string& reason)
{
    st.diagnostics.push_back(reason);
    st.diagnostics.push_back("Terminate Program");
    return reason + CRLF + "Terminate Program";
}

std::string results_caption(const QuarionState& st)
{
    // Looks at the start-up mode, not at crit.critParamMode, so choosing another parameter
    // criterion does not by itself change the caption.
    return st.startParamMode == dtMAGONLY ? "MARVIK-NG Magnetics Search Results" : "MARVIK-NG Search Results";
}

int start_up_page(const QuarionState& st) { return st.loadProblemCount > 0 ? 2 : 0; }

std::string coast_note(const MapState& ms) { return ms.coastType == 0 ? chooseCoastNote : std::string(); }

std::string take_plotted_info(MapState& ms)
{
    std::string info;
    // The swap leaves mapDebugText empty, so the same text is not handed out a second time.
    info.swap(ms.mapDebugText);
    return info;
}

// ------------------------------------------------------------ search map passes

SearchPass search_pass(TuserMapType usermaptype)
{
    TuserMapType reason = usermaptype;
    // These three change the area on view, so they are treated as an area selection and ask for a
    // new listing: mtUSERZOOMIN ends with reason mtUSERAREASELECT, listing true and openedFile
    // false.
    if (reason == mtUSERZOOMIN || reason == mtUSERORIGINALAREA || reason == mtUSERWORLDMAP) reason = mtUSERAREASELECT;
    switch (reason) {
    case mtUSERMAKEMAP:
    case mtUSERAREASELECT:
    case mtUSERREFRESHMAP:
    case mtUSERRESIZEMAP:
    case mtUSERCOASTCLICK:
    case mtUSEROPENFILE: break;
    // An unexpected type is reported and then handled as a new map, so the caller still gets a
    // usable pass, with listing set.
    default:
        plain_box("PROGRAM ERROR: a usermaptype not being addressed!");
        reason = mtUSERMAKEMAP;
        break;
    }
    SearchPass pass;
    pass.reason = reason;
    pass.listing = reason == mtUSERMAKEMAP || reason == mtUSERAREASELECT;
    pass.openedFile = reason == mtUSEROPENFILE;
    return pass;
}

// ------------------------------------------------------------ Criteria menu

std::vector<CriteriaMark> criteria_marks(const CriteriaMenu& m)
{
    std::vector<CriteriaMark> marks{{Crit::Public, 0, m.publicData, true},
                                    {Crit::NonPublic, 0, m.nonPublicData, m.nonPublicEnabled},
                                    {Crit::PublicNonPublic, 0, m.publicNonPublic, m.nonPublicEnabled},
                                    {Crit::Marine, 0, m.marine, m.marineEnabled},
                                    {Crit::Airborne, 0, m.airborne, m.airborneEnabled},
                                    {Crit::MarineAirborne, 0, m.marineAirborne, m.marineAirborneEnabled}};
    // All parameter rows carry Crit::Param0 and are told apart by the second field, the ParamItem
    // index; Gravity, for example, is 3.
    for (int i = 0; i < piCount; ++i)
        marks.push_back(
            {Crit::Param0, i, m.params[static_cast<std::size_t>(i)], m.paramsEnabled[static_cast<std::size_t>(i)]});
    // Naming std::pair in the first element gives the list its element type, which the bare braces
    // after it could not supply.
    for (const auto& [item, checked] : {std::pair{Crit::LatLonDialog, m.latLonDialog},
                                        {Crit::DragBox, m.dragBox},
                                        {Crit::PolyDefine, m.polyDefine},
                                        {Crit::DateAdded, m.dateAdded},
                                        {Crit::SurveyYear, m.year},
                                        {Crit::SourceProj, m.sourceProj},
                                        {Crit::SurveyIds, m.surveyIds}})
        marks.push_back({item, 0, checked, true});
    return marks;
}

void begin_criteria_item(QuarionState& st, MapState& ms)
{
    ms.tools.drop_view_click();
    end_target_survey(ms.tools);
    ms.tools.drop_found<DistanceTool>();
    // The key belongs to the search made with the former criteria, so it must not stay once they
    // are about to change.
    st.searchKey.clear();
}

void year_dialog_start(const CriteriaState& crit, int& from, int& to)
{
    // With no year set, from and to keep what the caller put there, so they need their defaults
    // beforehand.
    if (crit.critYearFrom == -1) return;
    from = crit.critYearFrom;
    to = crit.critYearTo;
}

bool choose_listed_item(QuarionState& st, Crit item)
{
    switch (item) {
    case Crit::Public:
    case Crit::NonPublic:
    case Crit::PublicNonPublic:
        // The distance from Crit::Public plus 1 is the critAccess value: Public gives 0 + 1 = 1,
        // and the others must give 2 and 3. This holds only while the three enumerators stay
        // consecutive in this order.
        choose_access(st, static_cast<std::uint8_t>(static_cast<int>(item) - static_cast<int>(Crit::Public) + 1));
        return true;
    case Crit::Marine: choose_platform(st, dptMARINE); return true;
    case Crit::Airborne: choose_platform(st, dptAIRBORNE); return true;
    case Crit::MarineAirborne: choose_platform(st, dptMARINEAIRBORNE); return true;
    // False tells the caller that the item was not handled here and nothing was changed.
    default: return false;
    }
}

std::string target_survey_mode(MapState& ms, bool down)
{
    ms.tools.drop_view_click();
    // A measurement going on keeps the clicks until it ends.
    if (down) ms.tools.arm_program_tool(std::make_shared<TargetSurveyTool>());
    else
        end_target_survey(ms.tools);
    return down ? "Click Survey at Start Pt, Turn, or End Pt" : changeCriteriaStatus;
}

// ------------------------------------------------------------ Task menu

std::string finish_reset_all(QuarionState& st)
{
    st.searchKey.clear();
    // Removes the search key that settle_opened_search may have added to the caption.
    st.caption = quarionCaption;
    return "Use Criteria menu to select surveys";
}

bool save_search_command(QuarionState& st, MapState& ms)
{
    ms.tools.drop_view_click();
    return save_search_as(st);
}

std::string choose_previous_search(const QuarionState& st)
{
    FileChoice choice;
    choice.caption = "Open Previous Search Results Listing";
    choice.folder = st.searchParentFolder;
    choice.filter = "Search Results Listing File (*.lst)";
    return prompts().choose_open_file(choice);
}

Tlimits open_previous_search(QuarionState& st, const std::string& path, const Tlimits& worldLimits)
{
    // Resetting first keeps criteria of the current search from mixing with those read from the
    // listing.
    reset_search_criteria(st, worldLimits);
    read_listing_criteria(st, path);
    return st.crit.searchArea.style != lsNONE ? st.crit.searchArea : worldLimits;
}

void settle_opened_search(QuarionState& st, const std::string& path)
{
    set_search_folders(st, extract_dir(path));
    // Composed after set_search_folders, so the caption shows the key as it stands once the
    // folders are set.
    st.caption = std::string(quarionCaption) + "    Search Key: " + st.searchKey;
}

void opened_search_drawn(QuarionState& st) { st.saveSearchEnabled = false; }

std::string download_progress_status(const std::string& file, long long received, long long total)
{
    // A negative total means the size is not known: 500 of 2000 gives "500 of 2000 bytes", while a
    // total of -1 gives "500 bytes".
    return "Downloading " + extract_name(file) + ": " + std::to_string(received) +
           (total >= 0 ? " of " + std::to_string(total) : std::string()) + " bytes";
}

// Compares counts only: 4 of 5 files gives page 2, while a full tally or 0 of 0 gives -1.
int download_results_page(const QuarionState& st) { return st.lastDownload.came < st.lastDownload.files ? 2 : -1; }

// ------------------------------------------------------------ actions on one survey

const TtrkSurvData* survey_at(const QuarionState& st, TdataPlatType platform, int index)
{
    // dptNONE must be refused here, because st.surveys() answers with the marine list for whatever
    // is not airborne. The pointer returned leads into that list and holds only until the list is
    // reloaded or resized.
    if (platform == dptNONE || index < 0) return nullptr;
    const TtrkSurvDataRay& surveys = st.surveys(platform);
    return static_cast<std::size_t>(index) < surveys.size() ? &surveys[static_cast<std::size_t>(index)] : nullptr;
}

QuickPlot quick_plot_of(const QuarionState& st, const TtrkSurvData& s)
{
    const SurveyPaths p = survey_paths(st, s);
    // The quotes go into the shown text only; the path in the first field stays bare.
    const std::string shown = s.publishme == 'Y' ? "\"" + p.quickPlot + "\"" : p.quickPlot;
    return {p.quickPlot, "Survey Quick Plot:" + shown};
}

std::string header_up_status(const TtrkSurvData& s, TdataPlatType platform)
{
    return s.invSurvid + (platform == dptMARINE ? " MGD77T Header is Up" : " MAG88T Header is Up");
}

std::string code_list_common_folder(const IniFile* suiteIni)
{
    const std::string f = suiteIni ? suiteIni->read_string("Path", "ZQMCOMMONAPPDATA", "") : std::string();
    // A missing ini file and a missing entry both end as an empty string, returned without a
    // delimiter so that it still reads as empty.
    return f.empty() ? f : with_trailing_delim(f);
}

std::string marine_code_folder(const QuarionState& st, const IniFile* suiteIni, const std::string& probeFile)
{
    return code_list_folder(st.userRole, code_list_common_folder(suiteIni), st.appDataFolder, probeFile);
}

TrakoraFile trakora_working_copy(const QuarionState& st, const TtrkSurvData& s)
{
    const bool airborne = s.survPlatType == dptAIRBORNE;
    const std::string folder = airborne ? st.mag88tFolder : st.mgd77tFolder;
    // Both are tested because the key can be cleared, as begin_criteria_item does, while the
    // folder fields keep their old paths.
    if (st.searchKey.empty() || folder.empty())
        return {"", std::string("Sorry, Save the Search first (Save Search or Download Data Files):") + CRLF +
                        "Trakora works on a copy of the data file in the search folder."};
    const std::string copy = folder + lower_ascii(s.invSurvid) + (airborne ? ".m88t" : ".m77t");
    std::error_code ec;
    // A copy already there is used as it is, so changes made to it in Trakora are not overwritten
    // from the archive.
    if (std::filesystem::is_regular_file(copy, ec)) return {copy, ""};
    const std::string archived = survey_paths(st, s).data;
    // An archive path holding "://" is a web address, which the file system calls cannot copy, so
    // the user is sent to the download command.
    if (archived.find("://") != std::string::npos || !std::filesystem::is_regular_file(archived, ec))
        return {"", "Sorry, " + s.invSurvid + " data file is not in the search folder:" + CRLF + copy + CRLF +
                        "Use Download Data Files first."};
    std::filesystem::create_directories(folder, ec);
    TempOutput out;
    std::string why;
    // The commit runs only after a complete copy. A partial file under the final name would pass
    // the check above next time and be opened as the survey's data.
    if (!copy_to_temp(archived, copy, out, why) || !out.commit(false, why))
        return {"", "Sorry, Unable to copy " + archived + " to " + copy + CRLF + why};
    return {copy, ""};
}

std::vector<std::string> trakora_command(const std::string& file, const std::string& softwareFolder,
                                         const std::string& programDir)
{
    // Without a configured software folder, Trakora is looked for in programDir.
    const std::string folder = softwareFolder.empty() ? programDir : softwareFolder;
    return {with_trailing_delim(folder) + "Trakora", file};
}

std::string trakora_started_status(const TtrkSurvData& s, const std::string& file)
{
    return s.invSurvid + " is open in Trakora: " + file;
}

std::string trakora_refusal(const std::string& program) { return "Sorry, Unable to run " + program; }

}  // namespace marvik::quarion
