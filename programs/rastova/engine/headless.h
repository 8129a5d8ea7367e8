// A translation without windows, for the command-line probe, the tests and
// the benchmark: the input header read as the program reads it, and the
// output grid described by the same rules the output dialog applies to what
// a user enters (its refusals become exceptions instead of message boxes).
#pragma once

#include "programs/rastova/engine/grid_translate.h"

#include <optional>
#include <string>

namespace marvik::rastova {

struct HeadlessRequest {
    std::string input;                 // the grid (.asc, or a binary grid beside its .hdr)
    std::optional<GridWindow> window;  // default: the whole grid
    std::string numberType;            // an item of the dialog's list; default: the input's
    GridOutOptions options;
    std::string output;  // the default extension is added when it has none
};

// Everything translate_grid needs. Raises MyException with the message the
// program would show for an input or a window it refuses.
TranslateJob prepare_headless(const HeadlessRequest& request);

}  // namespace marvik::rastova
