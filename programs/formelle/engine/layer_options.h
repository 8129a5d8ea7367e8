// The OK rule of the layer options ("ShapeFile Options"): which layers a run
// makes, and the warnings that keep the dialog open.
#pragma once

#include "programs/formelle/engine/formelle_state.h"

#include <string>

namespace marvik::formelle {

inline constexpr const char* noLayerWarning = "Stop! Please Choose Data and/or Nav-Coverage Layer!";
inline constexpr const char* noFileTypeWarning =
    "Stop! Please choose Output File Type for Data ShapeFile and/or Nav-coverage ShapeFile Layer!";

// The OK step of the options dialog: the warning that keeps it open, or
// empty after storing the choice in `options` (file type -1 for none).
std::string layer_options_ok(LayerOptions& options, bool data, bool navCov, bool meta, int fileType);

}  // namespace marvik::formelle
