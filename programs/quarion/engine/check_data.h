// Master-data paths of a survey, and the Check Data Files command: which
// selected surveys miss their data file or their quick plot, and the track
// plots written for the missing quick plots.
#pragma once

#include "mapwindow/core/coast/coast_layers.h"
#include "programs/quarion/engine/ps_plot.h"
#include "programs/quarion/engine/quarion_state.h"

#include <functional>
#include <string>

namespace marvik::quarion {

struct SurveyPaths {
    std::string root;       // master-data root of the survey's platform and access
    std::string data;       // .m77t or .m88t
    std::string header;     // .h77t or .h88t
    std::string quickPlot;  // _plot.pdf
    std::string trackPlot;  // _plot.ps
};

// Paths of a survey in the master data: the public root of its platform
// for a public survey, the non-public root otherwise.
SurveyPaths survey_paths(const QuarionState& st, const TtrkSurvData& s);

struct CheckDataHooks {
    CoastPicker coast;
    // Hands a new track plot to the desktop ("open").
    std::function<void(const std::string& path)> openDocument;
    std::function<bool(const std::string& path)> fileExists;  // default: the file system
};

// The coastline of a track plot: the suite's default coastline for `box` as
// the map's layers choose it for a window of `width` by `height` pixels.
// False when there is none.
bool pick_default_coast(const CoastLayers& layers, const Tlimits& box, int width, int height, std::string& file,
                        int& divisor);

// The whole command: the diagnostics report, the question, the plots.
// Returns the number of plots written.
int check_data_files(QuarionState& st, const CheckDataHooks& hooks);

// Writes one survey's track plot to its "_plot.ps" (replacing an old one
// only when the new one is complete). Raises MyException on failure.
void write_track_plot(const std::string& path, const TtrkSurvData& s, const CoastPicker& coast);

}  // namespace marvik::quarion
