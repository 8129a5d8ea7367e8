// What the map's identify and record-editing commands keep between mouse
// clicks and menu choices: the record identified last, the point label, the
// record edit box, the status line, the armed click modes and which items of
// the map's right-click menu are offered. Plain data, part of the plotter's
// one state object; the window shows it, the editing engine changes it.
#pragma once

#include <cstdint>
#include <string>

namespace marvik::bathyra {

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

struct EditState {
    // The record identified last and the one before it (indexes into the
    // plotted records, 0 = none), and which hit under the click is shown.
    std::int32_t identIndex = 0;
    std::int32_t prevIdentIndex = 0;
    std::int32_t revealIndex = 1;
    // Pixel of the last identification, for the Alt-click re-run.
    int identX = 0, identY = 0;
    // Pixel of the record being created.
    int newRecX = 0, newRecY = 0;

    bool addRecordArmed = false;  // the next click places a new record
    bool seedingArmed = false;    // Ctrl-clicks pick interpolation seeds
    // Entries the current seeding run made (editLog.added.run()).
    std::int32_t interpRunCount = 0;

    // The point label: enabled by a plot that kept every record it counted.
    bool labelEnabled = false;
    bool labelVisible = false;
    std::string labelText;
    int labelLeft = 0, labelTop = 0;  // on the map image

    // The one-line record edit box above the label.
    bool editBoxVisible = false;
    std::string editText;
    std::string editHint;  // the field names of the text it holds

    std::string status;
    bool markPointEnabled = false;  // "Mark Labled Point"
    bool handCursor = false;        // placing a new record

    PopupMenuState menu;

    // The change in the edit box is given up: saved by the editor, or
    // declined.
    void drop_record_edit() { menu.saveRec = false; }
    // The new record waiting for "Add This Record" is given up.
    void drop_new_record() { menu.addRec = false; }
    // The file's changes were written, or the user chose to lose them.
    void changes_settled() { menu.saveChanges = false; }
    // The user dragged the point label to (left, top) of the map image.
    void label_moved_to(int left, int top)
    {
        labelLeft = left;
        labelTop = top;
    }
    // Clicks on the map neither place a new record nor pick seeds.
    void disarm_clicks()
    {
        addRecordArmed = seedingArmed = false;
        handCursor = false;
    }
    // No labelled point to mark: the file is gone.
    void file_closed() { markPointEnabled = false; }

    // The map was cleared: no point label, no edit box, no label to remove.
    void map_cleared()
    {
        labelVisible = labelEnabled = false;
        editBoxVisible = false;
        menu.hideLabel = false;
    }
};

}  // namespace marvik::bathyra
