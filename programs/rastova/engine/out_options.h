// The rules of the output-options dialog over its controls, apart from the
// widgets: what the controls show when the dialog opens or a format is
// clicked, and what OK takes from them into the options.
#pragma once

#include "programs/rastova/engine/grid_translate.h"

#include <string>

namespace marvik::rastova {

// The controls' state. Formats: 0 binary, 1 ESRI ASCII, 2 XYZ, -1 none
// checked. Delimiters: 0 " Space", 1 " Tab", 2 " Comma", -1 none chosen.
struct OutOptionsControls {
    int format = -1;
    bool omitEnabled = false;
    bool omitChecked = false;
    bool delimiterEnabled = false;
    int delimiter = -1;
    bool operator==(const OutOptionsControls&) const = default;
};

inline constexpr int formatBinary = 0, formatAscii = 1, formatXyz = 2;

// The controls when the dialog opens over `options` (`current` is what
// they held before). The format last chosen is checked again (binary when
// none has been chosen yet).
OutOptionsControls out_options_show(const GridOutOptions& options, OutOptionsControls current);

// The controls after a click on one of the three format radios.
OutOptionsControls out_options_format_click(const GridOutOptions& options, OutOptionsControls current, int format);

// OK: an empty text when the options were taken from the controls, else
// the message to show (the dialog then stays open and nothing changes).
std::string out_options_ok(GridOutOptions& options, const OutOptionsControls& controls);

}  // namespace marvik::rastova
