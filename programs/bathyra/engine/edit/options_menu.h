// The rules of Bathyra's Options menu over the plotter's state: units of
// the data, the interpolation distance, taking the
// quality-control settings and the program preferences (the sizes of the
// four record arrays). The window shows the dialogs and calls these.
#pragma once

#include "mapwindow/core/tools/plot_colours.h"
#include "programs/bathyra/engine/bathyra_state.h"
#include "programs/bathyra/engine/read/data_read.h"

#include <string>

namespace marvik::bathyra {

// "Specify Units" after OK of the units chooser: the data's units and the
// plot options' units become the choice.
void take_specified_units(BathyraState& state, PlotOptionsState& options, const UnitsAnswer& chosen);

// "Set Interpolate Dist": asks (through the prompt service) until a whole
// number from 1 to 1000 or Cancel. True when a new distance was taken.
bool ask_interpolation_distance(BathyraState& state);

// "Quality Control" while a data file is open: the text that says why the
// settings cannot change now and whether quality control is on.
std::string quality_control_locked_text(const QcInForce& inForce);
// After OK of the quality-control dialog: the switch, and when it is on the
// limits, box and checks of the dialog.
void take_quality_control(BathyraState& state, const QcInForce& dialog);

// "Program Preferences" after OK. Sizes below the entries the arrays hold
// (pending edits, added records, markers) or below one are refused with a
// message and nothing changes: a smaller size must never drop an edit. A
// smaller plotted size takes effect at the next redraw, which fills the
// array again; `redrawNeeded` says a drawn map holds more than it now keeps.
bool apply_preferences(BathyraState& state, const Capacities& sizes, bool& redrawNeeded);

}  // namespace marvik::bathyra
