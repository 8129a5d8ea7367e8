// quarion-download: a search of one inventory, its Save Search As and its
// download, run headless through Quarion's own command code; web addresses
// go through the program's network layer.
#include "probe.h"
#include "probe_search.h"

#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "programs/quarion/engine/criteria.h"
#include "programs/quarion/engine/download.h"
#include "programs/quarion/engine/listing.h"
#include "programs/quarion/engine/network_fetcher.h"
#include "programs/quarion/engine/startup.h"

#include <QCoreApplication>

#include <filesystem>
#include <memory>
#include <sstream>

namespace marvik::probe {

namespace {

const char* const usage =
    "quarion-download APPDATA_DIR SEARCH_DIR KEY [criterion=value ...] [--airborne] [--cancel-save] "
    "[web=URL] [stall=SECONDS] [master=DIR [save=single|whole|area] [format=own|mgd77t|mag88t|xyz] "
    "[params=ROW,...]]  (criteria as for search; web= the public trackline web folder; stall= how long "
    "a transfer may bring no byte before it fails, 60 by default; each report of bytes arriving is a line "
    "progress=FILE BYTES [of TOTAL]; master= runs as the in-house user with the master data in DIR and the "
    "non-public tables, answering the download options dialog with the save mode, the format (whole and own "
    "unless given) and the rows of its parameter list)";

// The user of the run: the folder browser of Save Search As is answered
// with the search's folder the first time (or Cancel), then with Cancel; the
// last message shown is kept for a refusal.
class DownloadPrompts : public LastMessage {
public:
    std::string choose_folder(const std::string&, const std::string&) override
    {
        std::string answer;
        answer.swap(folder);
        return answer;
    }
    std::string folder;
};

// Qt's network layer needs an application object.
std::unique_ptr<QCoreApplication> network_app()
{
    if (QCoreApplication::instance()) return nullptr;
    static int argc = 1;
    static char name[] = "marvik-probe";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

// The run's arguments: the folders, the key, the switches and the criteria
// in the order given.
struct DownloadArgs {
    std::string appData, searchDir, key;
    bool airborne = false, cancelSave = false;
    std::string web = quarion::publicTracklineWeb;
    int stallMs = 60000;
    std::string master;  // the in-house user's master data; empty: an outside user
    quarion::DownloadOptions options{1, 0, {}};
    std::vector<std::pair<std::string, std::string>> criteria;
};

int item_of(const std::string& key, const std::string& value, std::initializer_list<const char*> words)
{
    int i = 0;
    for (const char* w : words) {
        if (value == w) return i;
        ++i;
    }
    throw ProbeRefused("unknown " + key + ": " + value);
}

DownloadArgs download_args(const Args& a)
{
    need(a, 3, usage);
    DownloadArgs d;
    d.appData = with_trailing_delim(a[0]), d.searchDir = a[1], d.key = a[2];
    if (d.key.empty() || d.key.find('/') != std::string::npos) throw ProbeRefused("bad search key: " + d.key);
    for (std::size_t i = 3; i < a.size(); ++i) {
        if (a[i] == "--airborne") d.airborne = true;
        else if (a[i] == "--cancel-save")
            d.cancelSave = true;
        else {
            const std::size_t eq = a[i].find('=');
            if (eq == std::string::npos) throw ProbeRefused("criteria are key=value: " + a[i] + "; usage: " + usage);
            const std::string key = a[i].substr(0, eq), value = a[i].substr(eq + 1);
            if (key == "master") d.master = with_trailing_delim(value);
            else if (key == "save")
                d.options.saveModeItem = item_of(key, value, {"single", "whole", "area"});
            else if (key == "format")
                d.options.formatItem = item_of(key, value, {"own", "mgd77t", "mag88t", "xyz"});
            else if (key == "params") {
                d.options.chosen.clear();
                std::stringstream rows(value);
                for (std::string row; std::getline(rows, row, ',');) {
                    int n = 0;
                    if (!parse_int(row, n) || n < 0) throw ProbeRefused("params are rows of the list: " + value);
                    d.options.chosen.push_back(n);
                }
            } else if (a[i].substr(0, eq) == "web")
                d.web = with_trailing_delim(a[i].substr(eq + 1));
            else if (a[i].substr(0, eq) == "stall") {
                double seconds = 0;
                if (!parse_double(a[i].substr(eq + 1), seconds) || !(seconds > 0) || seconds > 3600)
                    throw ProbeRefused("stall is seconds, more than 0 and at most 3600: " + a[i]);
                d.stallMs = static_cast<int>(seconds * 1000 + 0.5);
            } else
                d.criteria.emplace_back(a[i].substr(0, eq), a[i].substr(eq + 1));
        }
    }
    return d;
}

// The user of the run: an outside user with the public tables and the
// public web folder, or the in-house user with the non-public tables and
// the master data in its folder.
void start_user(quarion::QuarionState& st, const DownloadArgs& d, const SearchArgs& args)
{
    using namespace quarion;
    const bool inHouse = !d.master.empty();
    st.userRole = inHouse ? inHouseRole : "user";
    st.masterRoot = inHouse ? d.master : d.web;
    set_role_folders(st);
    st.trackWebBase = track_web_base(st);
    st.tables = table_names_for_role(st.userRole);
    st.appDataFolder = d.appData;
    st.searchParentFolder = with_trailing_delim(d.searchDir);
    st.startParamMode = args.mode;
    st.maxSurveysPerTable = args.maxSurveys;
}

// The platform's inventory; false when the load failed (its message shown).
bool load_platform(quarion::QuarionState& st, TdataPlatType platform, const SearchArgs& args)
{
    using namespace quarion;
    const bool airborne = platform == dptAIRBORNE;
    InventoryLoad load;
    load.appDataFolder = st.appDataFolder;
    load.tableFile = airborne ? st.tables.airborneTable : st.tables.marineTable;
    load.navFile = airborne ? st.tables.airborneNav : st.tables.marineNav;
    if (!args.nav.empty()) load.navFile = args.nav;
    load.maxSurveysPerTable = st.maxSurveysPerTable;
    load.startParamMode = st.startParamMode;
    load.sourceList = airborne ? &st.allProjects : &st.allInstitutions;
    load.diagnostics = &st.diagnostics;
    load.loadProblemCount = &st.loadProblemCount;
    return load_table_dumps(platform, load, st.surveys(platform));
}

// The search as the window runs it after the start-up: the criteria, the
// selection and its listing. False when the selection failed (shown).
bool run_search(quarion::QuarionState& st, TdataPlatType platform, const DownloadArgs& d, SearchArgs& args)
{
    using namespace quarion;
    const bool airborne = platform == dptAIRBORNE;
    reset_search_criteria(st, world_limits_180());
    choose_platform(st, platform);
    for (const auto& [k, v] : d.criteria) search_criterion(st, args, k, v);
    list_user_criteria(st);
    int& selected = airborne ? st.numAirborneSelected : st.numMarineSelected;
    (airborne ? st.numMarineSelected : st.numAirborneSelected) = 0;
    if (!setup_survdataray_survcriteria(st, st.surveys(platform), args.view, false, selected)) return false;
    const std::string* previous = nullptr;
    if (selected > 0) list_selected_surveys(st, platform, previous);
    finish_listing(st);
    return true;
}

int quarion_download(const Args& a)
{
    using namespace quarion;
    const DownloadArgs d = download_args(a);
    // The criteria are read once for what the load needs, then applied to
    // the search after the start-up criteria of the run.
    SearchArgs args;
    {
        QuarionState scratch;
        for (const auto& [k, v] : d.criteria)
            if (!search_criterion(scratch, args, k, v))
                throw ProbeRefused("unknown criterion " + k + "; usage: " + usage);
    }
    auto app = network_app();
    QuarionState st;
    start_user(st, d, args);
    const TdataPlatType platform = d.airborne ? dptAIRBORNE : dptMARINE;

    DownloadPrompts user;
    set_prompts(&user);
    struct Restore {
        ~Restore() { set_prompts(nullptr); }
    } restore;
    if (!load_platform(st, platform, args) || !run_search(st, platform, d, args)) throw ProbeRefused(user.last);

    // The user makes the search's folder in the folder browser and picks it.
    if (!d.cancelSave) {
        user.folder = with_trailing_delim(d.searchDir) + d.key;
        std::error_code ec;
        std::filesystem::create_directories(user.folder, ec);
    }
    NetworkFetcher fetcher(d.stallMs);
    fetcher.progress = [](const std::string& file, long long received, long long total) {
        out("progress", extract_name(file) + " " + std::to_string(received) +
                            (total >= 0 ? " of " + std::to_string(total) : std::string()));
        return true;
    };
    DownloadCommandHooks hooks;
    // The download's own lines on the diagnostics page follow the save's.
    std::size_t diagnosticsBefore = st.diagnostics.size();
    hooks.saveSearchAs = [&st, &diagnosticsBefore] {
        const bool saved = save_search_as(st);
        diagnosticsBefore = st.diagnostics.size();
        return saved;
    };
    // The options dialog's OK with the choices given; a choice it refuses
    // keeps it open, which here refuses the run.
    hooks.chooseOptions = [&st, &d](DownloadResult& r) {
        const std::string refusal = download_options_ok(d.options, st.crit.critPlatform, r);
        if (!refusal.empty()) throw ProbeRefused(refusal);
        return true;
    };
    user.last.clear();
    const bool done = download_command(st, fetcher, hooks);
    if (!done && !user.last.empty()) throw ProbeRefused(user.last);
    out("surveys", d.airborne ? st.numAirborneSelected : st.numMarineSelected);
    out("downloaded", st.lastDownload.came);
    out("failed", st.lastDownload.files - st.lastDownload.came);
    out("status", st.statusHint);
    for (const std::string& f : st.lastDownload.written) out("file", f);
    // The download's lines on the diagnostics page: each file that did not
    // come, with its reason.
    for (std::size_t i = diagnosticsBefore; i < st.diagnostics.size(); ++i)
        if (!st.diagnostics[i].empty()) out("diagnostic", st.diagnostics[i]);
    return 0;
}

Register reg("quarion-download", usage, quarion_download);

}  // namespace

}  // namespace marvik::probe
