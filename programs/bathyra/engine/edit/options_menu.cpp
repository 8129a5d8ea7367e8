/*
 * Applies the answers of the option dialogs to the program state: units, interpolation distance,
 * quality control and array sizes. Distance and sizes are checked before anything is stored, so a
 * refused or cancelled answer leaves the old settings in force.
 */
#include "programs/bathyra/engine/edit/options_menu.h"

#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"

namespace marvik::bathyra {

// The unit is held by the data, the unit settings and the plot options, and all three must be set
// together or they would disagree.
void take_specified_units(BathyraState& st, PlotOptionsState& options, const UnitsAnswer& chosen)
{
    st.data.units = chosen.units;
    st.units.specify(chosen.units, chosen.text);
    options.plotUnits = chosen.units;
    options.unitsText = units_word(chosen.units, chosen.text);
}

// Asks until the answer is valid or the user cancels, which keeps the old distance. After an error
// the box starts again from the distance in force, not from the rejected text.
bool ask_interpolation_distance(BathyraState& st)
{
    std::string text = std::to_string(st.interpDistance);
    while (true) {
        if (!prompts().input_query("Bathyra Interpolation", "Enter Interpolation Distance in whole meters (1 to 1000)",
                                   text))
            return false;
        std::int32_t v = 0;
        std::string why;
        // The range is tested only once the text has parsed, so "abc" is reported as no integer
        // and 0 as out of range.
        if (!parse_int(trim(text), v)) why = "'" + text + "' is not a valid integer value";
        else if (v < 1 || v > 1000)
            why = "Distance must be between 1 and 1000 (whole) meters";
        if (why.empty()) {
            st.interpDistance = v;
            return true;
        }
        beep();
        error_box(std::string("Error in Interpolation Distance!") + CRLF + why);
        text = std::to_string(st.interpDistance);
    }
}

std::string quality_control_locked_text(const QcInForce& q)
{
    std::string t = std::string("Please Close current Plot File before Enabling or Revising Qualtity Control") + CRLF +
                    "(quality control operates upon opening the data file)" + CRLF + CRLF;
    if (q.qcEnabled)
        t += std::string("Quality Control Currently ON") + CRLF + "(To view QC Parameters click the Info button)";
    else
        t += "Quality Control Currently OFF";
    return t;
}

void take_quality_control(BathyraState& st, const QcInForce& dialog)
{
    // Switching off changes only the flag and keeps the earlier parameters; the dialog's values
    // are taken only when it switches checking on.
    if (dialog.qcEnabled) st.qcInForce = dialog;
    st.qcInForce.qcEnabled = dialog.qcEnabled;
}

// All sizes are checked before any is set, so one bad size rejects the whole set. Edits, added
// records and markers already held must still fit.
bool apply_preferences(BathyraState& st, const Capacities& sizes, bool& redrawNeeded)
{
    redrawNeeded = false;
    struct Check {
        std::int32_t size;
        std::int32_t held;
        const char* what;
    };
    const Check checks[] = {
        {sizes.plotted, 0, "Size of Array for Individual Data Point Display"},
        {sizes.edited, st.editLog.count(), "Size of Array for Edited and Deleted Data Points"},
        {sizes.added, st.editLog.added.count(), "Size of Array for Added Data Points"},
        {sizes.markers - 1, st.markers.count(), "Size of Array for Markers"},
    };
    for (const Check& c : checks) {
        if (c.size >= 1 && c.size >= c.held) continue;
        beep();
        std::string text = std::string("Bathyra Preferences ERROR!") + CRLF + c.what + " must be at least " +
                           std::to_string(std::max<std::int32_t>(c.held, 1));
        if (c.held > 0) text += " (" + std::to_string(c.held) + " entries are held)";
        text += std::string(CRLF) + "No sizes were changed.";
        error_box(text);
        return false;
    }
    // A drawn map that holds more records than the new size keeps comes back
    // through a redraw, which fills the array again and sets the controls.
    redrawNeeded = st.plotted.counted() > sizes.plotted;
    st.set_capacities(sizes);
    return true;
}

}  // namespace marvik::bathyra
