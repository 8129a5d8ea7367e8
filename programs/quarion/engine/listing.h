// The results listing of a search (its head of user criteria and its body of
// surveys), the listing file (.lst) that brings a search's criteria back,
// and the files of a saved search: the listing, the subset inventory tables
// and the combined header tables, in the search's own folder.
#pragma once

#include "foundation/settings.h"
#include "programs/quarion/engine/quarion_state.h"

#include <string>

namespace marvik::quarion {

// Clears the listing, the results memo and the actions grid (25 rows with
// the header) and writes the title and the block of user criteria.
void list_user_criteria(QuarionState& st);

// The body: for each selected survey of one inventory its group line (on a
// change of institution or project) and its own line, and its row in the
// actions grid. `previousSource` carries the last listed group across the
// two inventories of one redraw (empty pointer: none listed yet).
void list_selected_surveys(QuarionState& st, TdataPlatType platform, const std::string*& previousSource);

// The body for the selected surveys of both inventories, marine first, and
// the actions grid sized to them.
void list_selection(QuarionState& st);

// The totals that end the listing of a new search.
void finish_listing(QuarionState& st);

// Sets the key and the four folders from the search's folder.
void set_search_folders(QuarionState& st, const std::string& folder);

// True when any file or folder of the search named by the key exists
// already: its listing, subset tables or one of its three data folders.
bool search_key_taken(const QuarionState& st);

// Reads the criteria back from a listing file, after reset_search_criteria.
// Raises MyException on a number that does not read or a block cut short;
// the criteria read before stay set.
void read_listing_criteria(QuarionState& st, const std::string& path);

// Writes the listing, the subset tables and the header tables into the
// search's folders (which must exist where needed). False after an error,
// which has been shown; files already written stay.
bool save_search(QuarionState& st);

// The Save Search As command up to the saved files: asks for the search's
// folder (again while a search of that key exists already), creates the
// platform folders, remembers the parent as [Path] SEARCH, saves, and marks
// the listing as saved. False when cancelled or failed (shown); a cancel
// leaves the key and folders as they were.
bool save_search_as(QuarionState& st);

}  // namespace marvik::quarion
