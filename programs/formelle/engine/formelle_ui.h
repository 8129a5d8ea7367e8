// What Formelle's commands ask of a user, apart from the message boxes and
// file choosers of the prompt service: the program's own dialogs and the
// suite's choosers, the status line and the progress bar. The main window
// answers with its widgets; the probe and the tests answer from a script.
#pragma once

#include "foundation/progress.h"
#include "programs/formelle/engine/formelle_state.h"

#include <string>
#include <vector>

namespace marvik::formelle {

class FormelleUi {
public:
    virtual ~FormelleUi() = default;

    // The radio-group dialog of the three XYZ variants; false on Cancel,
    // else dfXYA, dfXYD or dfXYS.
    virtual bool choose_xyz_format(TdataFormat& format) = 0;
    // The layer options dialog over `options`; `metaEnabled` says whether
    // its metadata box can be changed. True on OK.
    virtual bool show_layer_options(LayerOptions& options, bool metaEnabled) = 0;
    // The MGD77-type or MAG88T data-type chooser in its multiple-choice mode
    // with the parameters of `available` offered: the chosen TdataType codes
    // in the chooser's order. False on Cancel.
    virtual bool choose_m77_params(const TparamFlags& available, std::vector<int>& codes) = 0;
    virtual bool choose_m88_params(const TparamFlags& available, std::vector<int>& codes) = 0;
    // The data-type chooser in its single-choice mode with every parameter
    // offered, for XYZ files. False on Cancel.
    virtual bool choose_xyz_param(int& code) = 0;
    // The units chooser for the depths of XYZ files; `positive` when the
    // user declares the depths positive. False on Cancel.
    virtual bool choose_depth_units(TdataUnits& units, bool& positive) = 0;
    // The metadata attribute list with its caption; on OK `selected` holds
    // the selection. False on Cancel.
    virtual bool choose_meta_attributes(const std::string& caption, const std::vector<std::string>& items,
                                        std::vector<bool>& selected) = 0;

    virtual void set_status(const std::string& text) = 0;
    virtual void set_busy(bool busy) = 0;
    // The progress bar, at 0 for a new loop.
    virtual Progress& start_progress() = 0;
};

}  // namespace marvik::formelle
