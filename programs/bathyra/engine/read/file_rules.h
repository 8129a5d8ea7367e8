// The rules of Bathyra's File menu that need no window (the format an
// extension names is the codecs' to say, formats/recognise.h): how a chosen
// format is opened, what the reference data
// may be beside the main data, and what opening a file clears.
#pragma once

#include "programs/bathyra/engine/bathyra_state.h"

#include <string>

namespace marvik::bathyra {

// A shapefile field as the plotted parameter of reference data.
inline constexpr int shapeFieldParam = dtUNKNOWN;

// How a format is opened.
enum class OpenKind { Grid, Records, Shapefile, Layout, Unknown };
OpenKind open_kind(TdataFormat f);

// The parameters the reference chooser offers beside main data of
// parameter `main`: for MGD77 and MGD77T, MAG88T, and XYZ reference files.
TparamFlags reference_flags_m77(TdataType main);
TparamFlags reference_flags_m88(TdataType main);
TparamFlags reference_flags_xyz(TdataType main);

// Whether reference data of parameter `ref` (a TdataType, or
// shapeFieldParam) can be drawn beneath main data of parameter `main`.
bool reference_type_fits(TdataType main, int ref);

// What opening a main file clears: polygons (entry off until the file is
// read), markers, the edit log, the added and interpolated records, and the
// names of the last file. Nothing
// of an earlier file may reach the new one's save.
void clear_for_open(BathyraState& state);

}  // namespace marvik::bathyra
