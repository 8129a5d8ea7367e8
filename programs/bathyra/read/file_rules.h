// The rules of Bathyra's File menu that need no window: which format an
// extension names, how a chosen format is opened, what the reference data
// may be beside the main data, and what opening a file clears.
#pragma once

#include "programs/bathyra/bathyra_state.h"

#include <string>

namespace marvik::bathyra {

// A shapefile field as the plotted parameter of reference data.
inline constexpr int shapeFieldParam = dtUNKNOWN;

// The lower-cased extension of `path` with its dot ("" without one).
std::string lower_extension(const std::string& path);

// The main file's format by its extension; dfNONE when the user must choose
// it. ".bil" and ".flt" name a binary grid only with a header `<name>.hdr`
// beside them.
TdataFormat main_format_by_extension(const std::string& path);
// The reference file's format by its extension (no header test); dfNONE when
// the user must choose it.
TdataFormat reference_format_by_extension(const std::string& path);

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
