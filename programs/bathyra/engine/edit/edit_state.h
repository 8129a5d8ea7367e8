// What the map's identify and record-editing commands keep between mouse
// clicks and menu choices: the record identified last, the point label, the
// record edit box, the status line and which items of the map's right-click
// menu are offered. Part of the plotter's one state object; the window
// shows it through the const accessors, and the editing engine changes it
// only through the operations below, each named for what happened, so
// that what goes together (a label shown offers "Mark Labled Point", a
// record placed opens its box and offers "Add This Record", creating and
// interpolating come back together) is kept here and nowhere else.
#pragma once

#include "mapwindow/core/editing/profile_picking.h"

#include <cstdint>
#include <string>

namespace marvik::bathyra {

inline constexpr const char* idleStatus = "Click Mouse on Point to display value!";
// The label of a record being created.
inline constexpr const char* newRecordLabel = "Create New Record\r\nby editing fields!";

// The editing items of the map's right-click menu.
struct PopupMenuState {
    bool editRec = false;     // "Edit Record"
    bool saveRec = false;     // "Save Record Changes"
    bool deleteRec = false;   // "Delete Record" / "Set Cell to Empty"
    bool undoRec = false;     // "Undo Edit/Add/Delete"
    bool createRec = false;   // "Create Record"
    bool interpRecs = false;  // "Interpolate New Recs"
    bool saveInterp = false;  // "Save Iterpolated Recs"
    bool addRec = false;      // "Add This Record"
    bool hideLabel = false;   // "Cancel / Remove Labels"
    // "Save Changes to File": the read's corrections or the user's edits
    // wait for the save.
    bool saveChanges = false;

    // Which items the data format and the user role offer at all.
    bool editingVisible = true;  // edit, save-record, delete, undo, save-changes
    bool createVisible = true;   // "Create Record"
    bool addVisible = true;      // "Add This Record"
    bool interpVisible = false;  // the two interpolation items
    bool createOffered = true;   // "Create Record" for the plotted parameter
    std::string deleteCaption = "Delete Record";
};

// The items a record's label offers: what its text says it is.
struct LabelMenu {
    bool deleteRec = false;
    bool editRec = false;
    bool undoRec = false;
};

// What the open file and the user's role allow of the editing items.
struct EditMenuOffer {
    bool grid = false;           // a grid: "Set Cell to Empty", no records created
    bool editable = true;        // the format may be edited at all
    bool identifier = false;     // the plotted parameter is a line or survey id
    bool interpolation = false;  // the role may interpolate
    bool saveChanges = false;    // something waits for "Save Changes to File"
};

// Where the point label stands on the map image.
struct LabelPlace {
    int left = 0, top = 0;
};

// The record identified last and the one before it (indexes into the
// plotted records, 0 = none), which hit under the click is shown, and the
// pixel of the last identification, for the Alt-click re-run.
struct Identification {
    std::int32_t index = 0;
    std::int32_t previous = 0;
    std::int32_t reveal = 1;
    int x = 0, y = 0;
    // Identifications made; a click that finds nothing leaves it.
    std::uint32_t made = 0;
};

// The point label, on the map image; enabled by a plot that kept every
// record it counted.
struct LabelState {
    bool enabled = false;
    bool visible = false;
    std::string text;
    int left = 0, top = 0;
    bool markPoint = false;  // "Mark Labled Point"
};

// The one-line record edit box above the label.
struct EditBoxState {
    bool visible = false;
    std::string text;
    std::string hint;  // the field names of the text it holds
};

class EditState {
public:
    // ------------------------------------------------ reading
    const Identification& ident() const { return ident_; }
    std::int32_t identified() const { return ident_.index; }
    const LabelState& label() const { return label_; }
    const EditBoxState& box() const { return box_; }
    const PopupMenuState& menu() const { return menu_; }
    const std::string& status() const { return status_; }
    // The pixel of the record being created.
    int new_record_x() const { return newRecX_; }
    int new_record_y() const { return newRecY_; }

    // ------------------------------------------------ identification
    // A click starts from the first hit under it, an Alt-click on the
    // label from the next one hidden there.
    void start_reveal(bool next) { ident_.reveal = next ? ident_.reveal + 1 : 1; }
    // A click at (x, y) found plotted record `index`.
    void identified(std::int32_t index, int x, int y);
    // The click found no further record under it: the status says so
    // (nothing while seeds are picked).
    void no_further_point(editing::ProfileMode mode, bool seeding);
    // The label shows the record identified, with the items its text
    // offers (none while seeds are picked) and the status for `mode`.
    void record_labelled(const std::string& text, LabelPlace place, const LabelMenu& items, editing::ProfileMode mode,
                         bool seeding);
    // A seed identified for interpolation: its label, no menu change.
    void seed_labelled(const std::string& text, LabelPlace place);

    // ------------------------------------------------ the label and the box
    void label_moved_to(int left, int top)
    {
        label_.left = left;
        label_.top = top;
    }
    // The record's fields are in the box to be changed.
    void record_box_opened(const std::string& text, const std::string& hint);
    // The box holds the record without its value (for "Delete Record" with
    // only the value): the change waits for "Save Record Changes".
    void value_removal_opened(const std::string& text, const std::string& hint, const std::string& paramName);
    // The user typed in the box: a change of an identified record waits
    // for "Save Record Changes".
    void text_typed(const std::string& text);
    // The record identified was deleted.
    void record_deleted();

    // ------------------------------------------------ creating records
    // "Create Record": the next click places the record.
    void placing_started();
    // The click placed the record at (x, y): its label, its box with
    // `text`, and "Add This Record"; no item for the record identified
    // before.
    void new_record_placed(int x, int y, LabelPlace place, const std::string& text, const std::string& hint);
    // "Add This Record" added it.
    void new_record_added();
    // "Interpolate New Recs": Ctrl-clicks pick seeds.
    void seeding_started();
    // The first seed of a run: "Save Iterpolated Recs" waits for its end.
    void seeding_run_begun() { menu_.saveInterp = false; }
    // The seeding run ended, its records `kept` or not.
    void seeding_ended(bool kept);
    void interpolations_saved() { menu_.saveInterp = false; }
    // A mode that switched "Create Record" and "Interpolate New Recs" off
    // has ended: both are offered again where the file and role allow.
    void creating_ends();

    // ------------------------------------------------ "Cancel / Remove Labels"
    // The record placed and not added is given up.
    void new_record_given_up();
    // Placing a record is given up before the click.
    void placing_given_up();
    // Seeding is given up; interpolated records `waiting` for their save.
    void seeding_given_up(bool waiting);
    // The label and the edit box go; no point left to mark.
    void hide_label_and_box();
    // No record-editing item is left; the idle status.
    void labels_removed();

    // ------------------------------------------------ pending changes
    // The change in the edit box is given up: saved by the editor, or
    // declined.
    void drop_record_edit() { menu_.saveRec = false; }
    // The new record waiting for "Add This Record" is given up.
    void drop_new_record() { menu_.addRec = false; }
    // Changes wait for "Save Changes to File".
    void changes_made() { menu_.saveChanges = true; }
    // The file's changes were written, or the user chose to lose them.
    void changes_settled() { menu_.saveChanges = false; }
    // Changes were taken back: the save item stays only while `waiting`.
    void changes_taken_back(bool waiting)
    {
        if (!waiting) menu_.saveChanges = false;
    }
    // The read decided whether its corrections wait for the save.
    void offer_save_changes(bool offered) { menu_.saveChanges = offered; }

    // ------------------------------------------------ the file and the map
    // The editing items for a file, at the end of every File command.
    void offer_items(const EditMenuOffer& offer);
    // No file: no editing item.
    void close_menu() { menu_ = PopupMenuState{}; }
    // A plot pass ended: its status, the label enabled when every record
    // counted is kept, nothing identified or shown; creating is offered
    // again unless `creatingGoesOn` (polygon mode, or a record placed).
    void plotted(const std::string& status, bool labelEnabled, bool creatingGoesOn);
    // The map was cleared: no point label, no edit box, no label to remove.
    void map_cleared();
    // No labelled point to mark: the file is gone.
    void file_closed() { label_.markPoint = false; }
    // The status line's own text (a profile pick, a file command).
    void say(const std::string& status) { status_ = status; }

    // ------------------------------------------------ modes of the map
    // Polygon mode: the polygons' items; the record items are off.
    void polygon_items(bool deleteItem, bool undeleteItem, bool saveItem);
    void selection_mode_entered();
    // Polygon mode ended with `counted` records plotted and `capacity`
    // kept at most; `saveChanges` when changes wait.
    void selection_mode_left(std::int32_t counted, std::int32_t capacity, bool saveChanges);
    // Picking a profile started: no label and no edit box; a change in the
    // box was settled before.
    void profile_started(const std::string& status);

private:
    void show_label(const std::string& text, LabelPlace place);

    Identification ident_;
    LabelState label_;
    EditBoxState box_;
    PopupMenuState menu_;
    std::string status_;
    int newRecX_ = 0, newRecY_ = 0;
};

}  // namespace marvik::bathyra
