// The rules of Bathyra's File menu that need no window (the format an
// extension names is the codecs' to say, formats/recognise.h): how a chosen
// format is opened, what the reference data
// may be beside the main data, and what opening a file clears.
#pragma once

#include "programs/bathyra/engine/bathyra_state.h"

#include <string>
#include <vector>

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

// The start-up's state: no layout loaded, and the main and reference files
// named on the command line (`args`), each reported when it is not a file
// (the open at the first showing reports it again).
void take_command_line(BathyraState& state, const std::vector<std::string>& args);

// The map menu's editing items all off, "Save Changes to File" included:
// no file, or none read yet.
void close_edit_menu(BathyraState& state);

// The open shapefiles of the main and the reference data let go.
void release_shapefiles(BathyraState& state);

// "Close", while the map is cleared: the shapefiles let go, the polygons
// and markers gone, the reference data out of the plot.
void close_main_data(BathyraState& state);
// "Close", once the window shows no file: no status, polygon entry waiting
// for the next file, and nothing to plot.
void main_data_closed(BathyraState& state);

// "Close Reference Data": the reference data out of the plot and polygon
// entry idle; the redraw then plots the main data alone (its shapefile is
// let go once that redraw succeeded).
void close_reference_data(BathyraState& state);

}  // namespace marvik::bathyra
