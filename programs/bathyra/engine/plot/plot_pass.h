// One plot pass of a redraw: the data file is read again from its start,
// each record is decoded as the opening read decodes it, the pending edits,
// deletions and added records are laid over the records as they pass,
// markers are collected, and every record inside the view is coloured by its
// class, drawn through the canvas and kept in the plotted array for identify,
// editing and profiles. Plain C++; messages go through the prompt service.
#pragma once

#include "foundation/progress.h"
#include "foundation/records.h"
#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/map_state.h"
#include "mapwindow/core/tools/plot_colours.h"
#include "programs/bathyra/engine/bathyra_state.h"

#include <string>

namespace marvik {
class CartoCodeTable;
}

namespace marvik::bathyra {

inline constexpr int referenceSymbol = 99;

// What one pass reads.
struct PlotRequest {
    TdataFormat format = dfNONE;
    std::string path;
    TdataType dataType = dtNONE;  // the parameter taken from each record
    int symbolKind = 1;           // the point size 1..5, or referenceSymbol
    std::int32_t valueScale = 100;
    const DataDescriptor* desc = nullptr;  // grids and shapefiles
};

// Where it draws and what else it reads or fills.
struct PlotContext {
    const MapState& map;
    Canvas& canvas;
    CartoCodeTable* carto = nullptr;      // line or point features; null: all point features
    PlotOptionsState* options = nullptr;  // takes the range of the values drawn
    Progress* progress = nullptr;         // cancel abandons the pass
    bool polyDefineDown = false;          // polygon mode keeps its own status text
};

enum class MarkerOutcome { NotRequested, NoneFound, Shown, TooManyNoneSet, TooManyCleared, TooManyKeptPrevious };

// What the window shows after a pass.
struct PlotOutcome {
    MarkerOutcome markers = MarkerOutcome::NotRequested;
    bool statusSet = false;
    std::string statusHint;
    bool identifyEnabled = false;  // label, edit box and profile controls usable
    bool rangeSet = false;
    std::string minLabel, maxLabel;  // "Min Value: ..." and "Max Value: ... unit"
    bool cancelled = false;
};

// Runs one pass. True when the whole file was read and drawn; false after
// an error (reported as "Plot Soundings Error: ..."; what was drawn and
// stored before it stays) or a cancel. The edit log, the added records and
// everything the user changed are only read, never altered.
bool plot_data(BathyraState& state, const PlotRequest& request, PlotContext& context, PlotOutcome& outcome);

// Draws one plotted record as a pass draws it (its symbol in the colour of
// its value's class), without counting or storing it, and gives it the
// pixel it was drawn at: an edited record shows its new value at once,
// before the next redraw. Nothing is drawn outside the view.
void draw_plotted_record(BathyraState& state, const PlotRequest& request, PlotContext& context, TplottedRecord& record);

// Hundredths rounded down (minimum) or up (maximum) to tenths.
std::int32_t tenths_down(std::int32_t v);
std::int32_t tenths_up(std::int32_t v);

}  // namespace marvik::bathyra
