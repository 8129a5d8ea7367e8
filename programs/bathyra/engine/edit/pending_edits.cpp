#include "programs/bathyra/engine/edit/pending_edits.h"

#include "foundation/prompts.h"

#include <functional>

namespace marvik::bathyra {

namespace {

// One pending edit: Yes stores it, No drops it; false for Cancel or a
// refused store. Enter cancels the command: nothing stored, nothing dropped.
bool settle(const char* question, const std::function<bool()>& store, const std::function<void()>& drop)
{
    switch (ask(question, MsgButtons::YesNoCancel, MsgAnswer::Cancel)) {
    case MsgAnswer::Yes: return store();
    case MsgAnswer::No: drop(); return true;
    default: return false;
    }
}

}  // namespace

bool settle_pending_edits(PendingEdits& p)
{
    if (p.record_edit_pending() && !settle(
                                       "WAIT! Record was Changed.  Save Changes?", [&] { return p.save_record_edit(); },
                                       [&] { p.drop_record_edit(); }))
        return false;
    if (p.new_record_pending() && !settle(
                                      "WAIT! New Record Not Added!  Add the Record?",
                                      [&] { return p.add_new_record(); }, [&] { p.drop_new_record(); }))
        return false;
    return true;
}

}  // namespace marvik::bathyra
