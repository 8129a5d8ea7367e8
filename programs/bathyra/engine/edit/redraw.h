// The redraw of Bathyra's map: pending record questions, coastline choice,
// frame, coastline (under the data, or over a grid), the plot options when a
// file is opened or the user asks for them, the reference pass, the main
// pass, imported boundaries, the finish of the picture and the overlays.
// Plain C++ over RedrawHost, which the main window implements (and tests
// implement with a recording canvas). Nothing of the previous picture is
// kept: every redraw reads the files again.
// The redraw first settles the edits waiting for an answer, so it stands
// above plotting and editing alike.
#pragma once

#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/map_state.h"
#include "mapwindow/core/tools/plot_colours.h"
#include "programs/bathyra/engine/bathyra_state.h"
#include "programs/bathyra/engine/plot/plot_pass.h"

#include <functional>
#include <string>

namespace marvik::bathyra {

// What the main window does for the redraw.
class RedrawHost {
public:
    virtual ~RedrawHost() = default;

    // "Save Record Changes" / "Add This Record" waiting in the map popup.
    virtual bool record_change_pending() = 0;
    virtual void save_record_changes() = 0;  // runs the command
    virtual void drop_record_change() = 0;   // disables the item
    virtual bool new_record_pending() = 0;
    virtual void add_new_record() = 0;
    virtual void drop_new_record() = 0;

    virtual void choose_coastline() = 0;   // the coastline defaults for the view
    virtual void set_busy(bool busy) = 0;  // hourglass cursor
    // Frame, graticule and a new picture; the old picture stays on screen
    // until finish_picture.
    virtual Canvas& setup_frame() = 0;
    virtual void draw_coastline(Canvas& canvas) = 0;
    virtual MapState& map() = 0;
    virtual PlotOptionsState& plot_options() = 0;

    // The legend window: its width, its colour bar width, caption and showing.
    virtual void prepare_legend(int legendWidth) = 0;
    virtual int legend_text_width(const std::string& text) = 0;
    virtual void show_legend(const std::string& caption) = 0;
    // The plot options dialog: its defaults, its format captions, and the
    // modal showing (true for OK).
    virtual void set_plot_defaults() = 0;
    virtual void set_plot_option_captions(const std::string& range, const std::string& features,
                                          bool featuresEnabled) = 0;
    virtual bool show_plot_options() = 0;
    // The dialog's "Set Contours": interval, range, classes and their
    // colours anew from the value range the plot options hold, the legend
    // painted with them.
    virtual void set_plot_contours() = 0;
    virtual void close_data_file() = 0;  // the File menu's Close
    virtual void set_caption(const std::string& caption) = 0;

    virtual PlotContext plot_context(Canvas& canvas) = 0;
    virtual void after_pass(const PlotOutcome& outcome) = 0;  // status, menus, labels

    // Imported boundaries: true when any are drawn.
    virtual bool bounds_imported() = 0;
    virtual bool draw_import_bounds(Canvas& canvas) = 0;
    virtual void show_bounds_list(bool show) = 0;
    // Margins, labels, and the picture onto the screen.
    virtual void finish_picture(Canvas& canvas) = 0;
    virtual void draw_overlays() = 0;  // located position, polygons, markers
    virtual void show_histogram(bool show) = 0;
};

// The caption of a parameter; other codes keep `current`. Code 47 (a
// shapefile field) takes `fieldName`.
std::string param_caption(int code, const std::string& current, const std::string& fieldName);

// What the plot options show for a newly opened file.
struct PlotOptionsPrep {
    bool changed = false;  // false: the format has no preparation of its own
    std::string rangeCaption;
    std::string featuresCaption;
    bool featuresEnabled = false;
    int legendWidth = 125;
};
// Prepares the plot options for the data just opened (range, units, scheme,
// features default, identifier labels). `textWidth` measures a label on the
// legend.
PlotOptionsPrep prepare_plot_options(const BathyraState& state, PlotOptionsState& options,
                                     const std::function<int(const std::string&)>& textWidth);

// The dialog's defaults without the dialog: interval, range, class count,
// the scheme's colours, point size and the features switch.
void headless_plot_defaults(PlotOptionsState& options);

// The dialog's "Set Contours" without the dialog: interval, range, class
// count and the scheme's colours from the value range.
void headless_contours(PlotOptionsState& options);

// Takes the confirmed plot options into the map's own copy.
void take_plot_settings(BathyraState& state, const PlotOptionsState& options);
// Takes only the colour classes (interval, contours, colours) of the plot
// options into the map's own copy.
void take_colour_classes(BathyraState& state, const PlotOptionsState& options);

// A plot by identifier whose id list has changed since the plot options
// took it (a save wrote ids the read had not met, or left none of one):
// the value range and the legend's labels follow the list as an open of the
// file sets them, and `legendWidth` is the legend's width for them. True
// when they changed: the classes are then to be set anew from the range.
bool follow_id_list(const BathyraState& state, PlotOptionsState& options,
                    const std::function<int(const std::string&)>& textWidth, int& legendWidth);

// The whole redraw. False when the user abandoned it (a pending question,
// the plot options without OK) or a pass failed; the picture on screen is
// then the previous one.
bool draw_map(BathyraState& state, RedrawHost& host, TuserMapType reason);

}  // namespace marvik::bathyra
