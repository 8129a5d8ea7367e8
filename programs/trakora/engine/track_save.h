// "Save Changes to File" of the trackline plotter: the deletions, edits,
// quality-control changes and Carter's corrections held in the records are
// written into a corrected copy of the data file. The copy is written
// completely under a temporary name beside the data file first; only then
// does the original become the first free numbered backup `<base>_<n><ext>`
// and the copy take the data file's name. A folder that takes no new file
// asks for another name instead (the original stays where it is). A summary
// goes to the open change log, and the user decides whether the backup
// stays. Widget-free: messages and the save-as chooser go through the prompt
// service.
#pragma once

#include "foundation/progress.h"
#include "foundation/records.h"
#include "programs/trakora/engine/trakora_state.h"

#include <string>

namespace marvik::trakora {

// Runs the save on `state`; true when the corrected file was written. On
// false every file is as it was and every change is still pending.
// `progress` (may be null) is told the part of the records written; a
// cancel there drops the corrected file before anything is moved.
bool save_file_changes(TrakoraState& state, Progress* progress = nullptr);

// The first free backup name of `path`: `<base>_<n><ext>` with n from 0,
// free together with the header's backup `<base>_<n>.hdr` (in either letter
// case) when the data file has a header beside it.
std::string first_free_backup(const std::string& path);

// One source line with the record's values put into the columns the editors,
// quality control and Carter's correction change; a column whose value is
// still the one read from the line, and every other column, keeps its text.
// `carterCode` is the code Carter's correction gave the record's corrected
// depth (0 for none), written to BAT_CPCO also after a later edit of the
// record that left that depth.
std::string rebuild_m77t_line(const std::string& line, const TplotData7788& r, std::int8_t carterCode = 0);
std::string rebuild_m88t_line(const std::string& line, const TplotData7788& r);

}  // namespace marvik::trakora
