// "Save Changes to File": makes the edits, deletions, added records and
// delete polygons held in memory permanent. The corrected file is written
// beside the data file under a temporary name, and only when it is complete
// the original moves to the first free numbered backup `<base>_<n><ext>` and
// the corrected file takes the data file's name. A summary is appended to
// the change log `<base>.log`; at the end the user decides whether the
// backup stays. Every question comes before any file is moved, and a failed
// save leaves every file as it was and every correction pending.
//
// Widget-free: all questions, messages and the save-as chooser go through
// the prompt service; the window hands in what it has pending.
#pragma once

#include "programs/bathyra/engine/bathyra_state.h"
#include "foundation/progress.h"
#include "programs/bathyra/engine/edit/pending_edits.h"

#include <string>

namespace marvik::bathyra {

struct SaveOptions {
    // Folder of Carter's tables (the suite's programs folder); empty = the
    // running program's folder.
    std::string carterFolder;
    // What the window holds in its edit boxes, settled before the save.
    PendingEdits* pending = nullptr;
    // Told the part of the data file written; a cancel there ends the save
    // as Cancelled, the corrected file dropped before anything moved.
    Progress* progress = nullptr;
};

enum class SaveResult { Saved, Cancelled, Failed };

// Runs the whole command on `state`. On Saved the data file name names the
// corrected file and the edit log and added records are cleared; otherwise
// nothing on disk has changed except the change log, which records a
// failure (a cancel leaves it as it was too).
SaveResult save_file_changes(BathyraState& state, const SaveOptions& options = {});

// Names the save forms, exposed for the window and the tests.
// The log: the file name of `dataName` up to its first ".", then ".log".
std::string change_log_name(const std::string& dataName);

}  // namespace marvik::bathyra
