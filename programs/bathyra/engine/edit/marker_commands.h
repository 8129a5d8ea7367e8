// The Markers menu of the sounding plotter: records the user keeps an eye
// on, marked one by one from the point label or by the criteria of "Add
// Markers" (the next plot collects them), listed and pruned in "Data
// Markers", shown or hidden, cleared, and turned into deletions in the edit
// log. Widget-free: each command changes the state and answers the menu
// state the window applies and whether the map needs a redraw.
#pragma once

#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/map_state.h"
#include "mapwindow/core/tools/markers.h"
#include "programs/bathyra/engine/bathyra_state.h"
#include "programs/bathyra/engine/plot/plot_pass.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace marvik::bathyra {

// The Markers menu items that follow the markers.
struct MarkerMenu {
    bool clearItem = false;         // "Clear All Markers"
    bool editItem = false;          // "Edit Markers"
    bool deleteMarkedItem = false;  // "Delete Marked Recs"
    bool showItem = false;          // "Show Markers" / "Hide Markers"
    bool hideCaption = false;       // the item reads "Hide Markers"
    bool operator==(const MarkerMenu&) const = default;
};

// What a command asks of the window.
struct MarkerCommandResult {
    bool redraw = false;
    std::optional<MarkerMenu> menu;  // unset: the menu stays as it is
};

// The menu after a plot pass that collected markers.
std::optional<MarkerMenu> marker_menu_after_pass(MarkerOutcome outcome, TdataFormat format);

// "Add Marker(s)": what the dialog is shown with.
void preset_add_markers(const BathyraState& state, HighlightState& dialog);
// With the point label showing, the dialog offers the identified record:
// the four criterion boxes unticked, its number in the first record edit.
void preset_from_label(HighlightEdits& edits, std::int32_t numread);
// After the dialog: clears the markers when its "Clear Current Markers
// First" asked for it (OK or Cancel alike); after OK (`accepted`) takes the
// criteria and asks the next plot to collect markers.
MarkerCommandResult take_add_markers(BathyraState& state, const HighlightState& dialog, bool accepted = true);

// "Mark Labled Point": a copy of the identified record becomes a marker and
// its pointer is drawn on `screen` (when given) with the plot's symbol size.
// Refused when the marker list is full.
MarkerCommandResult mark_labeled_point(BathyraState& state, const TplottedRecord& identified, Canvas* screen);

// "Edit Markers": the list the "Data Markers" dialog shows, and the markers
// rebuilt from it after OK (entries cleared in the dialog go).
MarkerListState markers_for_editing(const BathyraState& state);
MarkerCommandResult take_edited_markers(BathyraState& state, const MarkerListState& list);

// "Clear All Markers", "Show Markers" and "Hide Markers".
MarkerCommandResult clear_all_markers(BathyraState& state);
MarkerCommandResult show_markers(BathyraState& state);
MarkerCommandResult hide_markers(BathyraState& state);

// "Delete Marked Recs": one edit-log entry per marked record of the file,
// as a deletion, or for MGD77 and MGD77T data, when the user chooses it, as
// a removal of the plotted value. Refused as a whole, with nothing logged,
// for data the editing commands cannot change and when the edit log has no
// room for every entry. `choose` shows the "Please Choose" question with
// its items and answers the index chosen, or -1 for Cancel.
using ChoiceQuestion = std::function<int(const std::string& caption, const std::vector<std::string>& items)>;
MarkerCommandResult delete_marked_records(BathyraState& state, const ChoiceQuestion& choose);

// Draws a "marker" pointer at every marker inside the view.
void draw_markers(const BathyraState& state, const MapState& map, Canvas& canvas);

}  // namespace marvik::bathyra
