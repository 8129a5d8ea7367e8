// A record edit or a new record waiting in the map's popup: the commands
// that would lose it (the save, a redraw, the File menu, the exit) ask about
// it first, with the same two questions.
#pragma once

namespace marvik::bathyra {

// The window's edit box and new-record box. The default has nothing pending.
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

// Asks about a record edit and then a new record: Yes stores it, No drops
// it. False when the user cancelled or the editor refused what was to be
// stored (it stays pending).
bool settle_pending_edits(PendingEdits& pending);

}  // namespace marvik::bathyra
