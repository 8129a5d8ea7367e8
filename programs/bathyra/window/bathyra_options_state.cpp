/*
 * Converts four array sizes between stored integers and the texts a user edits, driven by one
 * table that ties each row to a size member. The marker count differs in both directions: showing
 * takes one off and accepting adds one.
 */
#include "programs/bathyra/window/bathyra_options_state.h"

#include "foundation/entry_text.h"
#include "foundation/numtext.h"
#include "foundation/records.h"

#include <limits>

namespace marvik {

const std::array<PreferenceEdit, 4> preferenceEdits{{
    {"EditSIZEOF_PLOTTED", "Size of Array for Individual Data Point Display", &BathyraSizes::SIZEOF_PLOTTED},
    {"EditSIZEOF_EDITED", "Size of Array for Edited and Deleted Data Points", &BathyraSizes::SIZEOF_EDITED},
    {"EditSIZEOF_NEWDATA", "Size of Array for Added Data Points", &BathyraSizes::SIZEOF_NEWDATA},
    {"EditSIZEOF_MARKERS", "Size of Array for Markers", &BathyraSizes::SIZEOF_MARKERS},
}};

namespace {

// Index of the markers row in preferenceEdits; it must change if that table is reordered.
constexpr std::size_t markersEdit = 3;

}  // namespace

PreferenceTexts preferences_show(const BathyraOptionsState& s)
{
    PreferenceTexts t;
    for (std::size_t i = 0; i < preferenceEdits.size(); ++i) {
        // A stored marker size of 10001 shows as 10000, while a plotted size of 200000 shows
        // unchanged.
        const std::int64_t shown = std::int64_t(s.*preferenceEdits[i].size) - (i == markersEdit ? 1 : 0);
        t[i] = format_int(shown);
    }
    return t;
}

PreferenceTexts preferences_default(BathyraOptionsState& s)
{
    // Assigns the base part only, so sizeDefaults itself is left alone.
    static_cast<BathyraSizes&>(s) = s.sizeDefaults;
    return preferences_show(s);
}

void preferences_ok(BathyraOptionsState& s, const PreferenceTexts& texts)
{
    for (std::size_t i = 0; i < preferenceEdits.size(); ++i) {
        const PreferenceEdit& e = preferenceEdits[i];
        const std::int32_t v = entry_to_int(texts[i]);
        // An array of no entries cannot hold the records the plotter keeps.
        if (v < 1) throw MyException(std::string(e.label) + " must be at least 1");
        if (i == markersEdit) {
            if (v == std::numeric_limits<std::int32_t>::max())
                throw MyException(std::string(e.label) + " must be less than " + format_int(v));
            // Typing 10000 stores 10001; the check above keeps this sum from overflowing.
            s.*e.size = v + 1;
        } else {
            s.*e.size = v;
        }
    }
}

}  // namespace marvik
