// The two-list chooser: the user moves items from a source list into a
// destination list, whose order is the order of the choice; an optional
// auxiliary list beside it takes one line per chosen item (the column range
// "start-end" of each chosen field, for instance). Items whose text begins
// with "skip" (any letter case) are copied rather than moved, so that a
// layout can hold several skipped fields.
//
// The dialog (gui/dual_list.h) owns one DualListState. The caller fills
// dualSourceItems (and, if it wants keys back, dualSourceKeys in parallel),
// sets the options, shows the dialog and reads the dualChosen... lists after
// OK. The two lists keep their contents between showings unless
// dualResetOnShow is set or both are empty.
#pragma once

#include <string>
#include <vector>

namespace marvik {

struct DualListState {
    // What the caller offers.
    std::vector<std::string> dualSourceItems;
    std::vector<std::string> dualSourceKeys;  // optional, one per item
    bool dualResetOnShow = false;
    bool dualAllowExclude = false;  // the single-item "<" button
    bool dualShowAux = false;       // the auxiliary list and its label

    // What the two list boxes and the auxiliary list hold now.
    std::vector<std::string> dualSourceList;
    std::vector<std::string> dualDestList;
    std::vector<std::string> dualAuxLines;
    // Whether ">", ">>", "<" and "<<" are enabled.
    bool includeOn = false, includeAllOn = false, excludeOn = false, excludeAllOn = false;

    // Results of OK, one entry per chosen item in destination order; the
    // index is that of the first offered item with the same text.
    std::vector<std::string> dualChosenItems;
    std::vector<std::string> dualChosenKeys;  // only when there is one key per item
    std::vector<std::string> dualChosenAux;
    std::vector<int> dualChosenIndexes;
};

// True for an item that is copied, not moved.
bool dual_is_skip_item(const std::string& item);

// Reset: every offered item back in the source list, the destination and the
// auxiliary list empty, ">" and ">>" on, "<" and "<<" off.
void dual_reset(DualListState& s);
// Show: resets when asked to or when both lists are empty.
void dual_show(DualListState& s);

// The selection to make in a list after a move: the item at `index`, 0 for
// -1, the last item for an index past the end; -1 for an empty list.
int dual_selection_after(const std::vector<std::string>& list, int index);
// Enables the buttons by the lists' contents; "<" only with the exclude option.
void dual_set_buttons(DualListState& s);

// ">": the selected source items (indexes in any order) go to the end of the
// destination, from the first to the last; "skip" items stay in the source
// too. Returns the source item to select next.
int dual_include(DualListState& s, std::vector<int> selected);
// "<": the selected destination items go back to the end of the source, from
// the last to the first. Returns the destination item to select next.
int dual_exclude(DualListState& s, std::vector<int> selected);
// ">>": every source item to the destination.
void dual_include_all(DualListState& s);
// "<<": everything back, as after a reset.
void dual_exclude_all(DualListState& s);

// A preset choice: resets, then moves the source items at `indexes` in that
// order into the destination. Indexes outside the source list are ignored,
// and an item named twice is removed from the source once (a "skip" item
// never). The buttons then follow the lists as after any move.
void dual_move_by_index(DualListState& s, const std::vector<int>& indexes);

// OK with the labels the dialog shows: raises MyException with "STOP! Please
// Choose at least one item (or Cancel)" or, when the auxiliary list is shown
// and its line count differs, "STOP! <aux label> must have same number of
// items as <destination label>"; otherwise fills the results.
void dual_ok(DualListState& s, const std::string& auxLabel, const std::string& destLabel);

// The lines of a memo text as a line list counts them: a final line break
// starts no further line.
std::vector<std::string> memo_lines(const std::string& text);

}  // namespace marvik
