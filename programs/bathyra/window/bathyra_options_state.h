// The sounding plotter's program preferences: the sizes of its four record
// arrays (records plotted in the view, the edit log, added records and
// markers). The dialog (bathyra_options_dialog.h) owns one
// BathyraOptionsState for the whole run; nothing is stored in the settings
// file. The Options menu re-sizes the arrays after OK.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace marvik {

struct BathyraSizes {
    std::int32_t SIZEOF_PLOTTED = 200000;
    std::int32_t SIZEOF_EDITED = 5000;
    std::int32_t SIZEOF_NEWDATA = 1000;
    // One more than the number the user sees and types.
    std::int32_t SIZEOF_MARKERS = 10001;
};

struct BathyraOptionsState : BathyraSizes {
    BathyraSizes sizeDefaults;
};

// The edits in order: plotted, edited, added, markers.
struct PreferenceEdit {
    const char* widget;
    const char* label;
    std::int32_t BathyraSizes::*size;
};
extern const std::array<PreferenceEdit, 4> preferenceEdits;

using PreferenceTexts = std::array<std::string, 4>;

// Show: the four sizes as the user sees them.
PreferenceTexts preferences_show(const BathyraOptionsState& s);
// Default: the sizes become the defaults at once (a Cancel afterwards keeps
// them) and are shown.
PreferenceTexts preferences_default(BathyraOptionsState& s);
// OK: each size is stored as it is read. A text that is not a whole number,
// a size below 1, or a marker count at the top of the integer range (one
// more must still fit) raises MyException; the sizes read before it stay.
void preferences_ok(BathyraOptionsState& s, const PreferenceTexts& texts);

}  // namespace marvik
