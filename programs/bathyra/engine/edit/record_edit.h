// Corrections held in memory until the user saves them: the one-line text
// of a record for the edit box, an edit of that text into the edit log, a
// deletion, the undo of everything done to one record, and a record typed in
// by hand into the new-record list. Nothing here writes the data file; the
// save applies the two lists later. A refused change logs nothing: every
// check runs before the first entry is stored.
//
// Widget-free: messages go through the prompt service.
#pragma once

#include "mapwindow/core/view/map_state.h"
#include "programs/bathyra/engine/bathyra_state.h"

#include <cstdint>
#include <string>

namespace marvik::bathyra {

// The text and the field names ("Lat  Lon  Depth ...") of the edit box.
struct EditText {
    std::string text;
    std::string hint;
};

// The text of plotted record `index`, or with `index` 0 the text of a new
// record at pixel (x, y) of the map, which ends with its insert position.
// Raises MyException with the "Sorry, ..." refusal for shapefile data and
// described layouts.
EditText record_to_edit_text(const BathyraState& state, const MapState& map, std::int32_t index, int x, int y);

// Stores the edited text of plotted record `index` in the edit log (one to
// three entries) and updates the plotted record. False after a refusal,
// which beeps and shows its message + "Edit Changes not Saved!".
bool apply_record_edit(BathyraState& state, const MapState& map, std::int32_t index, const std::string& text);

// Appends a record typed as a new-record text to the new-record list. False
// after a refusal ("... New-Record not Saved!").
bool apply_new_record(BathyraState& state, const std::string& text);

// Logs the deletion of plotted record `index` (grid cells: set empty) and
// marks the plotted record deleted.
bool delete_record(BathyraState& state, std::int32_t index);

// Cancels every change of the record shown at plotted `index`: all edit-log
// entries of a file record, or the added entries equal to an added record.
// False with "Unable to find record to Undo." when there was none.
bool undo_record(BathyraState& state, std::int32_t index);

// Whether "Save Changes to File" has anything to do: live edits or added
// records, polygons in delete mode, or a save-time correction switched on.
bool save_changes_offered(const BathyraState& state);

}  // namespace marvik::bathyra
