// What the trackline plotter's commands decide, without a window: opening
// and closing the data and reference files with their change log, the
// unsaved-changes question, the plot options a redraw asks for, the clicks
// that draw a deletion polygon, picking profile points, the markers' criteria
// and quality control's steps. The main window shows the menus,
// buttons and dialogs and hands each command here; every message goes through
// the prompt service. Records are named by their 0-based place in their
// store; the window shows the record numbers a user sees.
#pragma once

#include "foundation/progress.h"
#include "foundation/records.h"
#include "mapwindow/core/tools/markers.h"
#include "mapwindow/core/tools/plot_colours.h"
#include "mapwindow/core/tools/plot_windows_data.h"
#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/map_state.h"
#include "programs/trakora/engine/trakora_qc_state.h"
#include "programs/trakora/engine/trakora_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik::trakora {

// The parameter the user chose in the parameter chooser.
struct ParameterChoice {
    TdataType code = dtNONE;
    std::string field;  // the chosen parameter's field name
};

// How "Add Markers" closed: Cancel, OK (after "Clear Current Markers First"
// too, the dialog's count then -1), or Cancel after that button (Clear).
enum class AddMarkersAnswer { Cancel, OK, Clear };

// The format of a trackline file by its name; dfNONE for any other file.
TdataFormat track_format_of(const std::string& path);

// What a redraw for a reason does with the plot options: fresh options for a
// new file or parameter, the new range's classes for a new view, the legend
// shown, and the dialog shown to the user.
struct PlotOptionsSteps {
    bool fresh = false;
    bool recontour = false;
    bool takeAtOnce = false;
    bool showLegend = false;
    bool ask = false;
};
PlotOptionsSteps plot_options_steps(TuserMapType reason);

// What a click on the map did to the polygon being drawn.
enum class PolygonClick { none, started, added, tooClose, closed };

// What a record identified while a profile is being picked did.
struct ProfilePick {
    std::string hint;          // the status line's new text; empty for none
    bool makeProfile = false;  // the end point was taken
};

class TrakoraSession {
public:
    TrakoraState st;
    QcDialogState qc;
    PlotOptionsState plotOptions;
    HistogramData histogram;
    // The profile window's series; st.profile is the picking of the next.
    ProfileData profileData;

    // ------------------------------------------------------------ files
    // A fresh start for the data file at `path`, its change log opened and
    // the file read; false (told to the user) when it is no trackline file
    // or could not be read. The read tells `progress` (may be null) how far
    // it came; a cancel there leaves no file open and the change log as it
    // was.
    bool open_primary(const std::string& path, Progress* progress = nullptr);
    // The reference file at `path` read; false when it is none or unread
    // (or the read was cancelled through `progress`).
    bool open_reference(const std::string& path, Progress* progress = nullptr);
    // After its parameter was chosen: false (told) when its units do not
    // agree with the plotted data's, else the reference is shown.
    bool accept_reference(const std::string& path);
    void close_reference();
    // Show or Hide Reference Data: true when it is now shown.
    bool toggle_reference();
    // A redraw asked for while a polygon is being drawn is refused (told).
    bool may_refresh() const;
    // Before a file closes with changes waiting: the user saves them, drops
    // them or goes back (false; also when the save did not write the file).
    bool settle_unsaved_changes(Progress* progress = nullptr);
    // What closing the file forgets: polygons, markers, the reference, the
    // records and the change log.
    void forget_file();
    // "Save Changes to File": true when the file was written (it then
    // closes). A cancel through `progress` keeps every file as it was and
    // every change pending.
    bool save(Progress* progress = nullptr);

    // ------------------------------------------------------------ parameter
    // The choice of the parameter chooser (`chosen` false on Cancel) for the
    // primary or the reference data taken with its units (and, for the
    // primary data, the label); a Cancel with no parameter yet is told.
    void take_parameter(bool reference, bool chosen, const ParameterChoice& choice);
    void set_units(TdataUnits units, const std::string& text);

    // ------------------------------------------------------------ plot options
    // A new file's or parameter's options: the range and units (before the
    // dialog shows them), then the scheme and the id labels of a categorical
    // parameter (true then).
    void fresh_plot_range();
    bool fresh_plot_scheme();
    // A new view's range, for the dialog's new classes.
    void view_plot_range();
    // The options the dialog left, for the picture; with `answered` also
    // the units the user gave.
    void take_plot_settings(bool answered = false);
    // The caption of a window whose options the user cancelled.
    std::string options_cancelled_caption() const;
    std::string plotted_caption() const;
    // The histogram window's classes from the records in view.
    void make_histogram();

    // ------------------------------------------------------------ polygons
    // Define pressed: the clicks start a polygon.
    void arm_polygon();
    // Clicks draw no polygon (the buttons reset, the plot moved).
    void stop_polygon_entry();
    // Define released: true when a polygon being drawn was dropped (told).
    bool cancel_polygon();
    // Undo of the last polygon; true when none is left.
    bool undo_last_polygon();
    // A click at `here` (the view's numbering, `zero360` its flag).
    PolygonClick polygon_click(TlatlonPoint here, bool zero360);
    // A double click: the next click closes the polygon being drawn.
    void polygon_double_click();

    // ------------------------------------------------------------ identify and profiles
    // The primary (else the shown reference) record drawn within reach of
    // pixel (x, y); -1 for none.
    std::int32_t record_under(int x, int y, bool& reference) const;
    // Record `i` identified (the editor shows it), or none any more.
    void record_identified(std::int32_t i);
    void forget_identified();
    // Record `i` taken as a profile point while one is being picked.
    ProfilePick pick_profile_point(std::int32_t i, bool reference, const TplotData7788& r);
    // The profile command: false (told) when no more profiles or no values.
    bool may_start_profile() const;
    void start_profile();
    // The profile between the picked points into `profileData`; the records of
    // its path drawn on `canvas` in the view `map`. The next click picks the
    // start of another.
    void make_profile(bool reference, TdataType param, const MapState& map, Canvas& canvas);
    // No profile is picked any more (its window closed, a Markers command).
    void stop_profile_pick();

    // ------------------------------------------------------------ markers
    // Every Markers command ends the picking of a profile.
    // The criteria "Add Markers" starts with.
    HighlightState marker_criteria();
    // Its answer applied: the markers cleared when the dialog asked for it,
    // then on OK those of the criteria added; false on a plain Cancel.
    bool take_marker_answer(AddMarkersAnswer a, const HighlightState& h);
    void mark_edited();
    void mark_deleted();
    void clear_markers();
    // The list "Data Markers" shows, and the list it leaves.
    MarkerListState marker_list();
    void take_marker_list(const MarkerListState& list);

    // ------------------------------------------------------------ quality control
    // Quality control's dialog set up for the data and the view, and its
    // results taken after OK.
    void prepare_quality_control(const Tlimits& view);
    void take_qc_results();
    // Its results run after the dialog's OK (the markers cleared before):
    // the markers set, or -1 when quality control is off.
    std::int32_t run_quality_control(bool zero360);
    // The message of a marking run with `markers` set.
    static std::string qc_report(std::int32_t markers);

    // The polygon being drawn: its last vertex.
    TlatlonPoint polyLast{};

private:
    bool open_log(const std::string& path);
};

// ------------------------------------------------------------ window steps

// The parameter chooser for the primary or the reference data: asked only
// of an MGD77T or MAG88T file, with that data's parameters and caption.
struct ParameterQuestion {
    bool ask = false;
    bool mag88 = false;
    TparamFlags flags{};
    std::string caption;
};
ParameterQuestion parameter_question(const TrakoraState& st, bool reference);

// What a quality-control run leaves to show once run_quality_control gave
// `markers`: nothing when it did not run; a marking run shows its markers
// (when it set any) and reports their number.
struct QcOutcome {
    bool ran = false;
    bool showMarkers = false;
    std::string report;  // empty: none
};
QcOutcome quality_control_outcome(const TrakoraState& st, std::int32_t markers);

}  // namespace marvik::trakora
