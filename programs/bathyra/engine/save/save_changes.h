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

#include <string>

namespace marvik::bathyra {

// The window's edit box and new-record box: what the save must settle
// before it starts. The default has nothing pending.
class PendingEdits {
public:
    virtual ~PendingEdits() = default;
    virtual bool record_edit_pending() { return false; }
    // Stores the pending edit into the edit log; false when it was refused.
    virtual bool save_record_edit() { return true; }
    virtual void drop_record_edit() {}
    virtual bool new_record_pending() { return false; }
    virtual bool add_new_record() { return true; }
    virtual void drop_new_record() {}
};

struct SaveOptions {
    // Folder of Carter's tables (the suite's programs folder); empty = the
    // running program's folder.
    std::string carterFolder;
    PendingEdits* pending = nullptr;
};

// Asks about a record edit and then a new record waiting in the map's
// popup: Yes stores it, No drops it. False when the user cancelled or the
// editor refused what was to be stored (it stays pending).
bool settle_pending_edits(PendingEdits& pending);

enum class SaveResult { Saved, Cancelled, Failed };

// Runs the whole command on `state`. On Saved the data file name names the
// corrected file and the edit log and added records are cleared; otherwise
// nothing on disk has changed except the change log, which records the
// failure.
SaveResult save_file_changes(BathyraState& state, const SaveOptions& options = {});

// Names the save forms, exposed for the window and the tests.
// The log: the file name of `dataName` up to its first ".", then ".log".
std::string change_log_name(const std::string& dataName);

}  // namespace marvik::bathyra
