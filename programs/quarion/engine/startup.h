// The start-up of Quarion apart from its windows: the command line, where
// the master data lies for the user's role, the master-data folders, the
// refresh of the in-house role's local table copies, and the two inventory
// loads.
#pragma once

#include "programs/quarion/engine/quarion_state.h"

#include <functional>
#include <string>
#include <vector>

namespace marvik::quarion {

// The public trackline web folder and the archive of its marine surveys.
inline constexpr const char* publicTracklineWeb = "https://trackline.marvik-ng.org/zqm/trk/";
inline constexpr const char* publicTracklineArchive = "https://trackline.marvik-ng.org/zqm/trk/trackline/";

// The parameter mode (first argument) and surveys per table (second).
void read_command_line(QuarionState& st, const std::vector<std::string>& args);

// Chooses the master root by role. Other roles take [Path] ZQM_TRACKLINE
// when it is a web or file address (an installation's own archive), else
// the maker's public web folder. The in-house role reads [Path]
// ZQM_TRACKLINE ("Z:\zqm_trackline\" when empty, written back) and asks when
// that folder is missing: off-site (the public web folder, role
// "zqm_offsite"), a folder found by browsing, or cancel. Raises MyException
// for a cancel and for a browsed folder without "public/trackline/".
void choose_master_root(QuarionState& st);

// Sets the start access, platform and the four master-data folders. A
// master root that is a file address gives the folders on the disk.
void set_role_folders(QuarionState& st);

// The archive of public marine surveys: the master root's "trackline/" when
// the root is a web or file address, else the maker's.
std::string track_web_base(const QuarionState& st);

// The in-house role's table refresh: each local table older than the
// server's copy (or missing) is replaced by a copy of it, after asking
// unless a local table is missing. Returns the number of tables copied.
int refresh_local_tables(QuarionState& st);

// The start-up before the windows know the run: the master root, the
// role's table names and the command line.
void begin_run(QuarionState& st, const std::vector<std::string>& args);
// The rest of the start-up before the loads: the role's folders, the
// in-house table refresh, the web archive and a fresh search.
void settle_run_folders(QuarionState& st);

// Both inventory loads and the source lists; false when a load failed or
// was cancelled through `progress` (may be null). As each load starts,
// `captioned` (may be empty) is given the progress window's caption for it.
bool load_inventories(QuarionState& st, Progress* progress,
                      const std::function<void(const std::string&)>& captioned = {});

}  // namespace marvik::quarion
