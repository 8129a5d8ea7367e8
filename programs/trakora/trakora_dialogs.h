// The modal dialogs the trackline plotter's main window shows, behind one
// interface: the window asks through it, the program hands in the widget
// dialogs, and tests hand in answers set in advance.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/tools/markers.h"
#include "programs/trakora/engine/trakora_qc_state.h"
#include "programs/trakora/engine/trakora_session.h"

#include <string>

namespace marvik {
class TdialogPlotOptions;
}

namespace marvik::trakora {

class TrakoraDialogs {
public:
    virtual ~TrakoraDialogs() = default;
    // The MGD77T or MAG88T parameter chooser offering the parameters of
    // `flags`, with the note naming the data; false on Cancel.
    virtual bool choose_parameter(bool mag88, const TparamFlags& flags, const std::string& note,
                                  ParameterChoice& choice) = 0;
    // The plot options dialog as the redraw prepared it; true on OK.
    virtual bool show_plot_options(TdialogPlotOptions& dialog) = 0;
    // "Specify Units" (the all-units list); false on Cancel.
    virtual bool choose_units(TdataUnits& units, std::string& text) = 0;
    // The quality-control dialog on the window's state; true on OK.
    virtual bool quality_control(QcDialogState& state) = 0;
    // "Add Markers" with the record number of an open editor (0 none).
    virtual AddMarkersAnswer add_markers(HighlightState& state, std::int32_t editorRecord) = 0;
    // "Data Markers"; true on OK with the list as the user left it.
    virtual bool edit_markers(MarkerListState& list) = 0;
    virtual void show_help_page(const std::string& keyword) = 0;
    virtual void show_about(const std::string& caption, const std::string& program, const std::string& version,
                            const std::string& application) = 0;
};

}  // namespace marvik::trakora
