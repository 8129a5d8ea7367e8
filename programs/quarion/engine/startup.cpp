/*
 * Settles where a run's data comes from and then fills the marine and airborne inventories.
 * begin_run picks the master root, then the table names and the arguments; settle_run_folders
 * derives the folders, refreshes the in-house tables and resets the search; load_inventories reads
 * the tables. They have to run in that order, since the later steps read what the earlier ones
 * left in QuarionState, and choosing the root may also change the user's role. A cancelled choice
 * of root leaves as a MyException, a cancelled load as false.
 */
#include "programs/quarion/engine/startup.h"

#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/settings.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/textio.h"

#include <filesystem>

namespace marvik::quarion {

namespace fs = std::filesystem;

namespace {

bool is_folder(const std::string& p)
{
    // With the error code a drive that cannot be reached does not throw; it counts as no folder.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::string ini_path(const std::string& key)
{
    IniFile* ini = suite_settings().suiteIni.get();
    // Without a suite ini the answer is the same empty text as for a key that is not set, so
    // callers need one test only.
    return ini ? ini->read_string("Path", key, "") : std::string();
}

void write_ini_path(const std::string& key, const std::string& value)
{
    // Without a suite ini nothing is stored, and the path holds for this run only.
    if (IniFile* ini = suite_settings().suiteIni.get()) {
        ini->write_string("Path", key, value);
        ini_flush();
    }
}

// A settings value naming the public archive: a web or file address.
bool is_address(const std::string& s)
{
    return starts_with_text(s, "http://") || starts_with_text(s, "https://") || starts_with_text(s, "file://");
}

// The local folder of a file address ("file:///data/" gives "/data/"); any
// other text as it is.
std::string local_folder_of(const std::string& root)
{
    if (!starts_with_text(root, "file://")) return root;
    const std::string rest = root.substr(7);
    return starts_with_text(rest, "localhost/") ? rest.substr(9) : rest;
}

const std::string canceled = std::string("User Canceled!") + CRLF +
                             "Setup ExpanDrive Access to NFS zqm_trackline\\ as Z:";

}  // namespace

void read_command_line(QuarionState& st, const std::vector<std::string>& args)
{
    // These values stand only when there is no first argument; any first argument replaces both.
    st.startParamMode = dtMAGONLY;
    st.startParamCount = 1;
    if (!args.empty()) {
        const std::string a = lower_ascii(args[0]);
        struct Mode {
            const char* word;
            TdataType mode;
            int count;
        };
        static constexpr Mode modes[] = {{"allparameters", dtALL, 0}, {"bathymetry", dtBATHY, 1},
                                         {"magnetics", dtMAG, 1},     {"gravity", dtGRAV, 1},
                                         {"seismics", dtSEISMICS, 1}, {"magneticsonly", dtMAGONLY, 1}};
        // Set before the lookup, so a word that is not in the table leaves all parameters with a
        // count of 0.
        st.startParamMode = dtALL;
        st.startParamCount = 0;
        for (const Mode& m : modes)
            if (a == m.word) st.startParamMode = m.mode, st.startParamCount = m.count;
    }
    std::int32_t n = 0;
    // A second argument that does not parse as a number leaves the limit as it was.
    if (args.size() > 1 && parse_int(lower_ascii(trim(args[1])), n)) st.maxSurveysPerTable = n;
}

void choose_master_root(QuarionState& st)
{
    if (st.userRole != inHouseRole) {
        // A public installation names its archive in the settings (the
        // suite's samples name a file address); else the maker's web site.
        const std::string named = ini_path("ZQM_TRACKLINE");
        // A plain folder path such as "D:/data/" is no address, so for these roles it is passed
        // over in favour of the web folder.
        st.masterRoot = is_address(named) ? with_trailing_delim(named) : publicTracklineWeb;
        return;
    }
    st.masterRoot = ini_path("ZQM_TRACKLINE");
    if (st.masterRoot.empty()) {
        st.masterRoot = "Z:\\zqm_trackline\\";
        // Stored before the folder is tested, so the settings hold the default even when the user
        // goes on to cancel.
        write_ini_path("ZQM_TRACKLINE", st.masterRoot);
    }
    if (is_folder(st.masterRoot)) {
        st.masterRoot = with_trailing_delim(st.masterRoot);
        return;
    }
    const MsgAnswer a = prompts().message(MsgKind::Information, "Confirm",
                                          "ZELK User Cannot access Master Data: " + st.masterRoot + CRLF +
                                              "Work Off-Site from ZELK?" + CRLF +
                                              "Click No to locate zqm_trackline\\ on local machine" + CRLF +
                                              "Click Cancel to setup ExpanDrive Access to NFS zqm_trackline\\ as Z:",
                                          MsgButtons::YesNoCancel);
    if (a == MsgAnswer::Yes) {
        // The new role carries through the later steps: set_role_folders gives start access 1 and
        // no nonpublic folders, and settle_run_folders skips the table refresh.
        st.userRole = "zqm_offsite";
        st.masterRoot = publicTracklineWeb;
        return;
    }
    // Cancel, or any answer but Yes and No, ends the start-up.
    if (a != MsgAnswer::No) throw MyException(canceled);
    const std::string chosen = prompts().choose_folder("Locate NFS Master Data Folder zqm_trackline\\ or Cancel",
                                                       st.masterRoot);
    if (chosen.empty()) throw MyException(canceled);
    st.masterRoot = with_trailing_delim(chosen);
    // The path reaches the settings only after this check, so a wrong folder is not remembered for
    // the next start.
    if (!is_folder(st.masterRoot + "public/trackline/"))
        throw MyException("ZELK Users: ExpanDrive access to ...zqm_trackline\\public\\trackline\\ Failed!");
    write_ini_path("ZQM_TRACKLINE", st.masterRoot);
}

void set_role_folders(QuarionState& st)
{
    st.startPlatform = dptMARINEAIRBORNE;
    if (st.userRole == inHouseRole) {
        st.startAccess = 3;
        // The subfolders are appended as they are, so masterRoot must already end in a delimiter;
        // each way out of choose_master_root that does not throw leaves it so.
        st.marinePublicRoot = st.masterRoot + "public/trackline/";
        st.airbornePublicRoot = st.masterRoot + "public/aeromag/";
        st.marineNonpublicRoot = st.masterRoot + "nonpublic/trackline/";
        st.airborneNonpublicRoot = st.masterRoot + "nonpublic/aeromag/";
        return;
    }
    // A run switched to "zqm_offsite" falls under the 1 here, like any other role but the in-house
    // one and "zqm_offline".
    st.startAccess = st.userRole == "zqm_offline" ? 3 : 1;
    // Master files are read from the disk, so an archive named by a file
    // address serves its airborne surveys as well.
    st.marinePublicRoot = local_folder_of(st.masterRoot) + "trackline/";
    st.airbornePublicRoot = local_folder_of(st.masterRoot) + "aeromag/";
    st.marineNonpublicRoot.clear();
    st.airborneNonpublicRoot.clear();
}

std::string track_web_base(const QuarionState& st)
{
    return (is_address(st.masterRoot) ? st.masterRoot : std::string(publicTracklineWeb)) + "trackline/";
}

int refresh_local_tables(QuarionState& st)
{
    const std::string names[4] = {st.tables.marineTable, st.tables.marineNav, st.tables.airborneTable,
                                  st.tables.airborneNav};
    // The first loop only marks the tables to copy and the second copies them, so a single
    // question covers them all.
    bool mark[4] = {};
    bool localMissing = false;
    for (int i = 0; i < 4; ++i) {
        const std::string local = st.appDataFolder + names[i];
        const std::string server = st.masterRoot + "nonpublic/" + names[i];
        std::error_code ec;
        const auto serverAge = fs::last_write_time(server, ec);
        // A missing local table is marked even when the server's file cannot be found; the read in
        // the second loop then fails and passes over it.
        if (!fs::exists(local)) {
            mark[i] = true;
            localMissing = true;
            if (ec) error_box("Program Error: Cannot find Server file:" + server);
            continue;
        }
        if (ec) {
            error_box("Program Error: Cannot find Server file:" + server);
            continue;
        }
        std::error_code ec2;
        const auto localAge = fs::last_write_time(local, ec2);
        // Only a strictly newer server file counts; equal times, or a local time that cannot be
        // read, leave the table alone.
        if (!ec2 && serverAge > localAge) mark[i] = true;
    }
    if (!(mark[0] || mark[1] || mark[2] || mark[3])) return 0;
    // One missing local table suppresses the question for all four, so older tables marked with it
    // are replaced unasked. Otherwise anything but Yes copies nothing.
    if (!localMissing &&
        prompts().message(MsgKind::Information, "Confirm",
                          std::string("New Versions of  Nav-Cov and Metadata Tables?") + CRLF + "Update Now?",
                          MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes)
        return 0;
    int copied = 0;
    for (int i = 0; i < 4; ++i) {
        if (!mark[i]) continue;
        std::string data, why;
        const std::string server = st.masterRoot + "nonpublic/" + names[i];
        if (!read_file(server, data)) continue;  // reported above
        // The local copy is replaced only by a complete copy.
        if (!write_file_replacing(st.appDataFolder + names[i], data, &why)) throw MyException(why);
        ++copied;
    }
    return copied;
}

bool load_inventories(QuarionState& st, Progress* progress, const std::function<void(const std::string&)>& captioned)
{
    st.loadProblemCount = 0;
    st.tableLimitNotes.clear();
    auto load = [&](TdataPlatType plat) {
        if (captioned)
            captioned(plat == dptMARINE ? "MARVIK-NG   Marine tables Loading..."
                                        : "MARVIK-NG   Airborne tables Loading...");
        // Asked before any reading, so a cancel during the marine load's turn also keeps the
        // airborne one from starting.
        if (progress && !progress->step(0.0)) return false;
        InventoryLoad l;
        l.appDataFolder = st.appDataFolder;
        l.tableFile = plat == dptMARINE ? st.tables.marineTable : st.tables.airborneTable;
        l.navFile = plat == dptMARINE ? st.tables.marineNav : st.tables.airborneNav;
        l.maxSurveysPerTable = st.maxSurveysPerTable;
        l.criteriaTemplate = st.criteriaTemplate;
        l.startParamMode = st.startParamMode;
        l.sourceList = plat == dptMARINE ? &st.allInstitutions : &st.allProjects;
        l.diagnostics = &st.diagnostics;
        l.loadProblemCount = &st.loadProblemCount;
        l.progress = progress;
        int leftOut = 0;
        l.leftOut = &leftOut;
        const bool loaded = load_table_dumps(plat, l, st.surveys(plat));
        // Noted before the result is looked at, so the limit is reported even when the load
        // returns false.
        if (leftOut > 0)
            st.tableLimitNotes.push_back(
                table_limit_note(l.tableFile, static_cast<int>(st.surveys(plat).size()), leftOut));
        return loaded;
    };
    // With dptMARINEAIRBORNE neither test excludes a load, so both run, marine first; a marine
    // load that returns false skips the airborne one.
    if (st.startPlatform != dptAIRBORNE && !load(dptMARINE)) return false;
    if (st.startPlatform != dptMARINE && !load(dptAIRBORNE)) return false;
    return true;
}

void begin_run(QuarionState& st, const std::vector<std::string>& args)
{
    // Comes first because it may change userRole, and the table names depend on the role.
    choose_master_root(st);
    st.tables = table_names_for_role(st.userRole);
    read_command_line(st, args);
}

void settle_run_folders(QuarionState& st)
{
    set_role_folders(st);
    if (st.userRole == inHouseRole) refresh_local_tables(st);
    st.saveSearchEnabled = false;
    // Has to be set before load_inventories, which hands this template to both loads.
    st.criteriaTemplate = criteriaTemplateAll;
    st.diagnostics.push_back("                   ---------------------------");
    st.trackWebBase = track_web_base(st);
    st.loadProblemCount = 0;
}

}  // namespace marvik::quarion
