// Formelle's Open command apart from its widgets: the input format from the
// first file's extension (as formats/recognise.h names it), the search key and data folder from its folder,
// and the pre-scan that reads every chosen file once to list the surveys,
// grow the data extent, note which parameters are present and find each
// survey's header for the metadata table.
#pragma once

#include "foundation/progress.h"
#include "programs/formelle/engine/formelle_state.h"
#include "programs/formelle/engine/formelle_ui.h"

#include <string>
#include <vector>

namespace marvik::formelle {

// dataFolder, searchKey and the folder that holds the key's folder (which
// becomes [Path] WORK), from the first chosen file. The layout
// <key>/data/mag88t/ names its key two folders up.
void find_search_key(FormelleState& s, const std::string& firstFile, std::string& keyParent);

// The whole preparation of a run from the chosen files: format, metadata
// list, search key, WORK, key header and the pre-scan. False when the user
// cancels the XYZ chooser. Raises MyException for input it refuses.
bool open_data_files(FormelleState& s, FormelleUi& ui, const std::vector<std::string>& files);

// The pre-scan alone, over s.inputFiles in s.inputDataFormat.
void prescan(FormelleState& s, Progress& progress);

}  // namespace marvik::formelle
