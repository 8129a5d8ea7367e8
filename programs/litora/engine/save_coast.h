// Saving the coastline that lies inside the map's view to a file: the
// dispatcher by coastline source, and the exporters of the suite's .b00
// files, of an imported ASCII coastline and of coastline shapefiles (GSHHS
// shorelines, WDB2 rivers and borders, imported shapefiles), to the seven
// text formats and to a PolyLine shapefile.
//
// Every output is written under a temporary name and put in place only when
// it is complete; a failure (a damaged input, a full disk, a read-only
// folder) is shown in its error box, leaves whatever stood under the name
// before, and makes the save count as failed.
#pragma once

#include "formats/coast/coast_text_writer.h"
#include "foundation/progress.h"
#include "mapwindow/core/coast/coast_layers.h"
#include "mapwindow/core/view/map_state.h"
#include "programs/litora/engine/litora_state.h"

#include <string>
#include <vector>

namespace marvik::litora {

struct SaveOutcome {
    bool ok = false;                 // the save ran to its end
    std::vector<std::string> files;  // outputs put in place, in order
    long segments = 0;               // segments (shapefile output: PolyLines) written
    long points = 0;                 // points (vertices) written
    bool cancelled = false;          // the user cancelled: the output under way was dropped
};

// Saves the coastline of the map's source (`map.coastType` with the files
// of `layers`) inside `map.mapLimits` to `apathfile` in `outformat`
// (dfA00, dfCST_GMTASC, dfCST_UNGEN, dfCST_MATLAB, dfCST_SPLUS,
// dfCST_MAPGEN, dfXYA or, for shapefile sources only, dfSHPT_ARC). With
// no coastline (source 0, or an ASCII file never drawn), or none inside the
// view, nothing is written and the outcome is ok with no files. A
// shapefile source of the wrong type switches the map's coastline off.
// `progress` (may be null) is told the part of the input gone through; a
// cancel there drops the output being written (outputs of a set of
// shapefiles finished before it stay) and the outcome is not ok.
SaveOutcome save_coast(MapState& map, CoastLayers& layers, const ExportState& ex, const std::string& apathfile,
                       TdataFormat outformat, Progress* progress = nullptr);

// ------------------------------------------------------------ the exporters

// Puts the writer's file in place and counts it into the outcome; a file
// that received no point is dropped instead, so the outcome lists no file
// for an area without coastline. Raises MyException (the file then
// dropped) when it cannot be completed.
void close_text_output(CoastTextWriter& writer, TdataFormat outformat, SaveOutcome& outcome);
// After an exporter's failure: drops the file being written, beeps and shows
// "save_marvik_coast " + the stage and the reason.
void report_text_export_failure(CoastTextWriter& writer, const std::string& stage, const std::exception& e);

// From the .b00 file `layers.coastFile` at the divisor `layers.coastResolution`
// (VCT00 takes every point). False after the error box.
bool save_marvik_coast(const MapState& map, const CoastLayers& layers, CoastTextWriter& writer,
                       const std::string& outpathfile, TdataFormat outformat, SaveOutcome& outcome,
                       Progress* progress = nullptr);

// From the imported ASCII file `layers.coastFile` with its delimiter. False
// after the error box.
bool save_ascii_coast(const MapState& map, const CoastLayers& layers, CoastTextWriter& writer,
                      const std::string& outpathfile, TdataFormat outformat, SaveOutcome& outcome,
                      Progress* progress = nullptr);

// From the shapefiles of `map.coastFileList`, one output per kind of input
// (shorelines, rivers, borders, other). False when it stopped early.
bool save_shapefile_coasts(MapState& map, CoastLayers& layers, const ExportState& ex, const std::string& apathfile,
                           TdataFormat outformat, SaveOutcome& outcome, Progress* progress = nullptr);

}  // namespace marvik::litora
