/*
 * Turns the plotter's commands into changes of one shared state, `st`, and leaves the reading,
 * saving, marking and profile arithmetic to the engine functions it calls. A file passes from
 * track_format_of to its reader, then take_parameter sets what is plotted. Options next go through
 * `plotOptions`, which the fresh_plot and view_plot methods fill and take_plot_settings copies
 * into `st.plot`. Polygon drawing and profile picking are step-by-step modes held in `st.polygons`
 * and `st.profile`, so the meaning of a click depends on the calls before it. Quality control runs
 * in a fixed order: prepare, take the results, run, then quality_control_outcome on the count.
 */
#include "programs/trakora/engine/trakora_session.h"

#include "formats/mgd77t/m77t_file.h"
#include "foundation/dates.h"
#include "foundation/file_swap.h"
#include "foundation/geometry.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "foundation/system.h"
#include "programs/trakora/engine/track_edit.h"
#include "programs/trakora/engine/track_markers.h"
#include "programs/trakora/engine/track_plot.h"
#include "programs/trakora/engine/track_qc.h"
#include "programs/trakora/engine/track_read.h"
#include "programs/trakora/engine/track_save.h"
#include "programs/trakora/engine/track_values.h"
#include "programs/trakora/engine/track_views.h"

#include <algorithm>
#include <cmath>

namespace marvik::trakora {

namespace {

const char* const onlyTrackFiles = "Sorry, Only MGD77T (*.m77t) and MAG88T (*.m88t) data files at this time";

// Dividing by 10.0 and rounding explicitly matters for negative values: -15 gives -2 here, while
// integer division would give -1 and leave the lowest value outside the range. The partner below
// rounds upwards, 15 giving 2.
std::int32_t floor_tenths(std::int32_t v) { return static_cast<std::int32_t>(std::floor(v / 10.0)); }
std::int32_t ceil_tenths(std::int32_t v) { return static_cast<std::int32_t>(std::ceil(v / 10.0)); }

}  // namespace

// Goes by the file name without its directory; the file itself is not opened. `form` counts only
// when recognise returned true, and a recognised form other than Mgd77t is taken as dfM88T.
TdataFormat track_format_of(const std::string& path)
{
    mgd77t::Form form;
    if (!mgd77t::recognise(extract_name(path), form)) return dfNONE;
    return form == mgd77t::Form::Mgd77t ? dfM77T : dfM88T;
}

// Maps a redraw's reason to independent flags. For example, mtUSERPARAMCHANGE gives fresh and
// takeAtOnce without a dialog, mtUSERZOOMIN gives recontour and takeAtOnce, and mtUSEROPENFILE
// gives fresh, showLegend and ask.
PlotOptionsSteps plot_options_steps(TuserMapType reason)
{
    PlotOptionsSteps s;
    switch (reason) {
    case mtUSEROPENFILE:
    case mtUSERMAKEMAP:
    case mtUSERPARAMCHANGE:
        s.fresh = true;
        // A new parameter is drawn in its own classes at once.
        s.takeAtOnce = reason == mtUSERPARAMCHANGE;
        break;
    case mtUSERAREASELECT:
    case mtUSERZOOMIN:
    case mtUSERORIGINALAREA:
    case mtUSERWORLDMAP: s.recontour = s.takeAtOnce = true; break;
    // mtUSERPLOTOPTIONS ends up here: the present options are kept, and the line after the switch
    // that sets `ask` is what brings up the dialog.
    default: break;
    }
    s.showLegend = reason == mtUSEROPENFILE;
    s.ask = reason == mtUSEROPENFILE || reason == mtUSERMAKEMAP || reason == mtUSERPLOTOPTIONS;
    return s;
}

// ---------------------------------------------------------------- files

bool TrakoraSession::open_log(const std::string& path)
{
    const std::string base = strip_extension(path);
    const std::string logName = extract_dir(path) + base + ".log";
    // Asked before open_held, so that it tells of the log as it stood before this session. The
    // heading is then written once per log, while the dated line below is added at each opening.
    const bool existed = file_exists(logName);
    std::string why;
    // Held until the read is through: a cancelled read leaves the log as it was.
    if (!st.log.open_held(logName, why)) {
        // The file can still be looked at; its changes are saved elsewhere.
        warning_box("The change log cannot be written: " + why);
        return false;
    }
    if (!existed) st.log_text("    Log File for Survey(s) File: " + base + CRLF);
    // The number reads yyyymmdd: dividing by 10000 leaves the year, and a remainder of 307 splits
    // into month 3 and day 7.
    const int today = today_yyyymmdd();
    st.log_text(std::string(CRLF) + "Trakora log for " + base + ": " + std::to_string(today / 10000) + "/" +
                format_int((today % 10000) / 100, 2, 2) + "/" + format_int(today % 100, 2, 2) + CRLF);
    return true;
}

// Drops the old records and markers before the new name is even judged, so settle_unsaved_changes
// has to come before this call. A refused name therefore still ends with the old data gone and the
// format at dfNONE.
bool TrakoraSession::open_primary(const std::string& path, Progress* progress)
{
    // A fresh start for the file.
    st.primary.baseName = strip_extension(path);
    forget_records(st);
    st.polygons.set_entry(PolygonEntry::idle);
    trakora::clear_markers(st);
    st.primary.format = dfNONE;
    const TdataFormat format = track_format_of(path);
    if (format == dfNONE) {
        info_box(onlyTrackFiles);
        return false;
    }
    // `st.log` serves one file at a time, so the previous log is closed before open_log holds the
    // new one. The result of open_log is not needed: the user has been warned, and the file is
    // opened without a log.
    st.log.close();
    open_log(path);
    qc.defaults.depth.max = 0;
    st.primary.fileName = path;
    st.primary.format = format;
    CancelWatch watch(progress);
    // The result is kept while cancellation is asked first, because the two end differently. A
    // cancel closes the log with its text still held, so nothing of this opening is recorded; a
    // failed read goes on to release the text and only then returns false.
    const bool read = read_primary_data(st, &watch);
    if (watch.cancelled()) {
        // As before the command: no file open, no log entry.
        st.log.close();
        st.primary.format = dfNONE;
        st.primary.fileName.clear();
        forget_records(st);
        return false;
    }
    try {
        st.log.release();
    } catch (const std::exception&) {
        // The file can still be looked at; the log is a record of it, not its result.
    }
    if (!read) {
        st.primary.format = dfNONE;
        st.primary.recs.clear();
        return false;
    }
    // With no parameter set, a Cancel in the chooser makes take_parameter tell the user that none
    // is chosen, instead of carrying on with the previous file's parameter.
    st.primary.paramCode = dtNONE;
    st.polygons.set_entry(PolygonEntry::idle);
    return true;
}

bool TrakoraSession::open_reference(const std::string& path, Progress* progress)
{
    // The last reference's units must not linger, since accept_reference compares any units but
    // duNONE with the primary data's. take_parameter is expected to set them between the two
    // calls.
    st.reference.paramCode = dtNONE;
    st.reference.paramUnits = duNONE;
    st.polygons.forget();
    st.polygons.set_entry(PolygonEntry::idle);
    const TdataFormat format = track_format_of(path);
    if (format == dfNONE) {
        info_box(onlyTrackFiles);
        return false;
    }
    st.reference.format = format;
    st.reference.fileName = path;
    if (!read_reference_data(st, progress)) return false;
    st.referenceLoaded = st.referenceShown = true;
    return true;
}

// Comes after open_reference, which sets referenceLoaded, and after the parameter choice. A units
// mismatch clears the flags and so runs into the next check, which returns false; reference units
// of duNONE pass the comparison.
bool TrakoraSession::accept_reference(const std::string& path)
{
    if (st.reference.paramUnits != duNONE && st.reference.paramUnits != st.primary.paramUnits) {
        error_box(std::string("Stop! Data Units of Reference Data do not agree with current Plotted Data:") + CRLF +
                  "Use menu Options -> Specify Units to set main data units");
        st.referenceLoaded = st.referenceShown = false;
    }
    if (!st.referenceLoaded) {
        error_box("Stop!Reference Data Type will not work with current Plotted Data!");
        return false;
    }
    st.referenceTitle = "  Reference Data: " + extract_name(path);
    st.polygons.set_entry(PolygonEntry::idle);
    return true;
}

void TrakoraSession::close_reference()
{
    st.referenceLoaded = st.referenceShown = false;
    st.referenceTitle.clear();
    st.reference.recs.clear();
    st.polygons.set_entry(PolygonEntry::idle);
}

bool TrakoraSession::toggle_reference()
{
    st.referenceShown = !st.referenceShown;
    return st.referenceShown;
}

// An armed polygon has no vertex yet and does not hold up a redraw; the refusal starts with the
// drawing step.
bool TrakoraSession::may_refresh() const
{
    if (st.polygons.entry() != PolygonEntry::drawing) return true;
    info_box("Please complete current Polygon (or Undo it)!");
    return false;
}

// True means the caller may go on and close the file, whether the changes were saved, dropped or
// did not exist.
bool TrakoraSession::settle_unsaved_changes(Progress* progress)
{
    if (!st.changes_pending()) return true;
    const MsgAnswer a = prompts().message(MsgKind::Warning, "Warning",
                                          std::string("Stop! Edits, Deletes, etc. for File are Not Saved!") + CRLF +
                                              "Save File Changes before Closing File?",
                                          MsgButtons::YesNoCancel, MsgAnswer::Cancel);
    // Cancel goes back to the file with its changes, as every other
    // question about unsaved work of the suite allows.
    if (a == MsgAnswer::Cancel) return false;
    // A save that did not write the file keeps it open, changes and all.
    if (a == MsgAnswer::Yes) return save_file_changes(st, progress);
    // Nothing is undone here. Lines already written to the log stay there, which is why the user
    // is asked to remove them.
    info_box(std::string("File Changes Not Saved!") + CRLF + "Please Remove Messages from log file!");
    return true;
}

// Asks no question, so settle_unsaved_changes has to have returned true before it.
void TrakoraSession::forget_file()
{
    st.polygons.forget();
    st.polygons.set_entry(PolygonEntry::idle);
    trakora::clear_markers(st);
    st.referenceLoaded = st.referenceShown = false;
    st.referenceTitle.clear();
    st.reference.recs.clear();
    st.primary.format = dfNONE;
    forget_records(st);
    st.log.close();
}

bool TrakoraSession::save(Progress* progress)
{
    // Edits and markers are cleared after the file is written. A failed or cancelled save returns
    // first, leaving the edits in place so that the save can be tried again.
    if (!save_file_changes(st, progress)) return false;
    st.edits.clear();
    trakora::clear_markers(st);
    return true;
}

// ---------------------------------------------------------------- parameter

void TrakoraSession::take_parameter(bool reference, bool chosen, const ParameterChoice& choice)
{
    TrackFile& file = st.file(reference);
    // A Cancel with a parameter already in place keeps its code and field and goes on below, where
    // the units are taken again from param_info.
    if (chosen) {
        file.paramCode = choice.code;
        file.paramField = choice.field;
    } else if (st.primary.paramCode == dtNONE) {
        info_box(std::string("STOP! No data parameter has been chosen!") + CRLF +
                 "Use Options menu to choose Geo-Parameter");
        return;
    }
    // A code that param_info does not know leaves the units as they were.
    if (const ParamInfo p = param_info(file.paramCode); p.known) file.paramUnits = p.units;
    // The label names the plotted parameter; a reference parameter has none of its own.
    if (reference) return;
    if (const ParamInfo p = param_info(st.primary.paramCode); p.known) st.plotParamLabel = p.label;
}

// Writes both the state and the dialog's options. take_plot_settings copies the units from
// plotOptions back into the state after an answer, so changing `st` alone would let the old units
// return.
void TrakoraSession::set_units(TdataUnits units, const std::string& text)
{
    st.primary.paramUnits = units;
    st.plotUnitsText = text;
    plotOptions.plotUnits = units;
    plotOptions.unitsText = text;
}

// ---------------------------------------------------------------- plot options

void TrakoraSession::fresh_plot_range()
{
    // Rounds outwards so that the whole numbers enclose the data: a range of -123 to 456 becomes
    // -13 to 46.
    plotOptions.plotMinValue = floor_tenths(st.plotRangeMin);
    plotOptions.plotMaxValue = ceil_tenths(st.plotRangeMax);
    plotOptions.plotUnits = st.primary.paramUnits;
    plotOptions.colorCount = 0;
    plotOptions.idMode = plotOptions.contoursLocked = false;
}

// Has to follow fresh_plot_range, which switches off the idMode and contoursLocked that a
// categorical parameter sets here. The labels come from inViewIdList, so that list must already be
// filled for the view.
bool TrakoraSession::fresh_plot_scheme()
{
    plotOptions.featuresDefault = false;
    plotOptions.schemeName = "radioAllColor";
    if (!categorical(st.primary.paramCode)) return false;
    plotOptions.idMode = plotOptions.contoursLocked = true;
    plotOptions.idLabels = st.inViewIdList.items();
    plotOptions.idLabelCount = st.inViewIdList.count();
    return true;
}

// Touches the range alone. Unlike fresh_plot_range it keeps the units, the class count and the id
// mode, so a zoom does not undo the user's choices.
void TrakoraSession::view_plot_range()
{
    plotOptions.plotMinValue = floor_tenths(st.plotRangeMin);
    plotOptions.plotMaxValue = ceil_tenths(st.plotRangeMax);
}

void TrakoraSession::take_plot_settings(bool answered)
{
    TrackPlotSettings& p = st.plot;
    p.colorCount = plotOptions.colorCount;
    p.colorInterval = plotOptions.colorInterval;
    p.startContour = plotOptions.startContour;
    p.endContour = plotOptions.endContour;
    // A point is at least one pixel wide; record_under also derives its reach from this size.
    p.pixelSize = plotOptions.pixelSize < 1 ? 1 : plotOptions.pixelSize;
    p.plotNoDataValues = plotOptions.plotFeatures;
    p.showHisto = plotOptions.showHistogram;
    // The clamp keeps the copy inside the option's table: a count of 5 copies the first five
    // colours, a negative one copies none, and one above maxColorClasses stops at that limit.
    p.colorTable.assign(plotOptions.colorTable.begin(),
                        plotOptions.colorTable.begin() + std::clamp(plotOptions.colorCount, 0, maxColorClasses));
    p.unitsText = plotOptions.unitsText;
    // Without an answer the data's own units and the legend text stay, although the plot's
    // unitsText has already followed the options.
    if (!answered) return;
    st.primary.paramUnits = plotOptions.plotUnits;
    st.plotUnitsText = plotOptions.unitsText;
}

std::string TrakoraSession::options_cancelled_caption() const
{
    return "MARVIK Trakora Options Canceled " + st.plotParamLabel + ": " + st.primary.fileName + "  " +
           st.referenceTitle;
}

std::string TrakoraSession::plotted_caption() const
{
    return "MARVIK-NG Trakora " + st.plotParamLabel + ": " + st.primary.fileName + "  " + st.referenceTitle;
}

// ---------------------------------------------------------------- polygons

void TrakoraSession::arm_polygon()
{
    // Polygon drawing and profile picking both live on map clicks, so starting one ends the other;
    // start_profile does the reverse.
    st.polygons.set_entry(PolygonEntry::armed);
    st.profile.stop();
}

void TrakoraSession::stop_polygon_entry() { st.polygons.set_entry(PolygonEntry::idle); }

bool TrakoraSession::cancel_polygon()
{
    // Read before the entry is set to idle, as the answer would be lost afterwards. A polygon that
    // was armed but not begun is dropped without a message and gives false.
    const bool drawing = st.polygons.entry() == PolygonEntry::drawing || st.polygons.entry() == PolygonEntry::closing;
    if (drawing) info_box("Current Polygon Canceled!");
    st.polygons.set_entry(PolygonEntry::idle);
    return drawing;
}

bool TrakoraSession::undo_last_polygon()
{
    undo_polygon(st);
    st.polygons.set_entry(PolygonEntry::idle);
    return st.polygons.empty();
}

// Acts by the current step: an armed click starts the polygon, a drawing click adds a vertex, a
// closing click finishes it, and in any other step the click is left alone. `polyLast` holds the
// last accepted vertex, so a discarded click does not shift the point from which the next distance
// is measured.
PolygonClick TrakoraSession::polygon_click(TlatlonPoint here, bool zero360)
{
    switch (st.polygons.entry()) {
    case PolygonEntry::armed:
        polyLast = here;
        st.polygons.start(here);
        return PolygonClick::started;
    case PolygonEntry::drawing: {
        // Positions are in millionths of a degree, hence the division by 1e6. The limit of 0.002
        // nautical miles is about 3.7 metres: a step of 30 millionths in latitude is roughly
        // 0.0018 and is discarded, one of 40 is roughly 0.0024 and is added.
        const double nm = flat_distance_nm(zero360, polyLast.lat / 1e6, polyLast.lon / 1e6, here.lat / 1e6,
                                           here.lon / 1e6);
        if (nm < 0.002) {
            info_box("TOO CLOSE! Point Discarded!");
            return PolygonClick::tooClose;
        }
        st.polygons.add_vertex(here);
        polyLast = here;
        return PolygonClick::added;
    }
    case PolygonEntry::closing: close_polygon(st, here, zero360); return PolygonClick::closed;
    default: return PolygonClick::none;
    }
}

void TrakoraSession::polygon_double_click()
{
    // With fewer than two vertices the double click changes nothing and drawing goes on.
    if (st.polygons.entry() == PolygonEntry::drawing && st.polygons.open().polyLatLonPointRay.size() >= 2)
        st.polygons.set_entry(PolygonEntry::closing);
}

// ---------------------------------------------------------------- identify and profiles

std::int32_t TrakoraSession::record_under(int x, int y, bool& reference) const
{
    // The reach in pixels grows with the drawn point: size 1 gives 1, sizes 4 and 5 both give 3.
    const int t = st.plot.pixelSize / 2 + 1;
    reference = false;
    std::int32_t i = record_at(st.primary.recs, st.primary.firstInView, st.primary.lastInView, x, y, t);
    // Primary records win where both lie under the pixel. The reference is searched when it is
    // shown and no primary record was hit, and `reference` stays false when nothing is found.
    if (i < 0 && st.referenceShown) {
        i = record_at(st.reference.recs, st.reference.firstInView, st.reference.lastInView, x, y, t);
        reference = i >= 0;
    }
    return i;
}

void TrakoraSession::record_identified(std::int32_t i)
{
    // The old hit is saved before it is overwritten. Passing -1 for no record still keeps the last
    // one in prevHitIndex.
    st.prevHitIndex = st.hitIndex;
    st.hitIndex = i;
}

void TrakoraSession::forget_identified() { st.hitIndex = st.prevHitIndex = -1; }

// Moves the picking on by one click. A point without a value leaves the mode unchanged so the user
// can click again, and with no picking under way the result is empty. When makeProfile comes back
// true, the caller goes on to make_profile.
ProfilePick TrakoraSession::pick_profile_point(std::int32_t i, bool reference, const TplotData7788& r)
{
    ProfilePick pick;
    const TdataType param = st.file(reference).paramCode;
    // A parameter without a value field has nothing that could be absent, so its records pass;
    // otherwise noDataInteger marks a record without a value.
    const bool hasValue = !has_value_field(param) || record_value(r, param) != noDataInteger;
    if (st.profile.mode() == ProfileMode::pickStart) {
        if (!hasValue) {
            info_box("Sorry, this Start Profile Point contains No " + st.plotParamLabel + "Data! Try Again.");
        } else {
            st.profile.take_start(i, reference);
            pick.hint = "Click End Point of current Profile.";
        }
    } else if (st.profile.mode() == ProfileMode::pickEnd) {
        if (!hasValue) {
            info_box("Sorry, this End Profile Point contains No " + st.plotParamLabel + "Data! Try Again.");
        } else if (!st.profile.pairs_with_start(reference)) {
            // Where the start came from is read before begin() below starts the picking afresh.
            // Both ends must lie in the same store, because a profile is made from one set of
            // records.
            const char* mixed = st.profile.start_from_reference()
                                    ? "Sorry, Start Profile Point is Reference, End Point is Non-Reference!"
                                    : "Sorry, Start Profile Point is Non-Reference, End Point is Reference!";
            info_box(std::string(mixed) + CRLF + "Start Again.");
            st.profile.begin();
            pick.hint = "Click Start Point of current Profile.";
        } else {
            st.profile.take_end(i);
            pick.hint = "Displaying Profile(s).";
            pick.makeProfile = true;
        }
    }
    return pick;
}

bool TrakoraSession::may_start_profile() const
{
    // Series are numbered from 0, so index 8 is the ninth: at 7 one more profile is allowed, at 8
    // the command is refused.
    if (profileData.profileSeriesIndex >= 8) {
        info_box("Sorry, Only 9 Track Profiles allowed. Close Profile Window for more Profiles.");
        return false;
    }
    if (!has_value_field(st.primary.paramCode)) {
        info_box("Sorry, " + st.plotParamLabel + " has no values to profile.");
        return false;
    }
    return true;
}

void TrakoraSession::start_profile()
{
    st.polygons.set_entry(PolygonEntry::idle);
    st.profile.begin();
}

void TrakoraSession::make_profile(bool reference, TdataType param, const MapState& map, Canvas& canvas)
{
    // track_profile fills `path` with places in the store that `reference` selects, so the same
    // flag must pick `recs` below. An empty path draws nothing.
    std::vector<std::int32_t> path;
    const ProfileData p = track_profile(st, reference, param, st.profile.start(), st.profile.end(),
                                        map.mapLimits.zero360, &path);
    const TrackRecords& recs = st.file(reference).recs;
    canvas.pen = Pen{3, PenStyle::Solid, PenMode::Copy, reference ? rgb_colour(0, 128, 0) : clRed};
    canvas.brush.style = BrushStyle::Clear;
    for (std::size_t k = 0; k < path.size(); ++k) {
        const TplotValues7788& r = recs[static_cast<std::size_t>(path[k])];
        const int x = map.lon_to_x(r.lon), y = map.lat_to_y(r.lat);
        if (k == 0) canvas.move_to(x, y);
        else
            canvas.line_to(x, y);
    }
    // The profile window adds the new series after the last.
    const int series = profileData.profileSeriesIndex;
    // The assignment replaces the whole struct, its series index included, so the window's index
    // saved above is put back. may_start_profile relies on it to limit the number of profiles.
    profileData = p;
    profileData.profileSeriesIndex = series;
    // Has to come after track_profile, which still needs the picked start and end.
    st.profile.begin();
}

void TrakoraSession::stop_profile_pick() { st.profile.stop(); }

// ---------------------------------------------------------------- markers

HighlightState TrakoraSession::marker_criteria()
{
    stop_profile_pick();
    HighlightState h;
    h.markDataFormat = st.primary.format;
    h.markParamName = st.plotParamLabel;
    h.markUnitsText = unit_word(st.primary.paramUnits);
    h.markerCount = static_cast<std::int32_t>(st.markers.size());
    h.editedRecCount = st.edits.changed_count();
    return h;
}

// Cancel changes nothing, and Clear empties the markers and adds none. OK with a markerCount of -1
// clears and then marks, while OK with a count of 12 adds to the twelve present. Clearing must
// come first, or it would remove the new markers too.
bool TrakoraSession::take_marker_answer(AddMarkersAnswer a, const HighlightState& h)
{
    if (a == AddMarkersAnswer::Cancel) return false;
    if (a == AddMarkersAnswer::Clear || h.markerCount == -1) trakora::clear_markers(st);
    if (a == AddMarkersAnswer::OK) mark_by_criteria(st, h, st.primary.paramCode);
    return true;
}

void TrakoraSession::mark_edited()
{
    stop_profile_pick();
    // The namespace is spelled out because inside this class the plain name finds the member,
    // which takes no arguments. The same holds for the other marker methods that forward to a
    // function of their own name.
    trakora::mark_edited(st);
}

void TrakoraSession::mark_deleted()
{
    stop_profile_pick();
    trakora::mark_deleted(st);
}

void TrakoraSession::clear_markers()
{
    stop_profile_pick();
    trakora::clear_markers(st);
}

MarkerListState TrakoraSession::marker_list()
{
    stop_profile_pick();
    return marker_list_of(st);
}

void TrakoraSession::take_marker_list(const MarkerListState& list) { trakora::take_marker_list(st, list); }

// ---------------------------------------------------------------- quality control

void TrakoraSession::prepare_quality_control(const Tlimits& view)
{
    qc.trkQcDataBox = st.dataLimits;
    qc.trkQcViewBox = view;
    // The boxes above are renewed each time, but the defaults return only when the format or
    // parameter differs from the last visit, so the user's settings survive reopening the dialog
    // on the same data.
    if (st.primary.format != qc.trkQcFormat || st.primary.paramCode != qc.trkQcParam) {
        qc.trkQcFormat = st.primary.format;
        qc.trkQcParam = st.primary.paramCode;
        qc_set_defaults(qc);
    }
}

void TrakoraSession::take_qc_results() { st.qcRunSettings = qc.results; }

std::int32_t TrakoraSession::run_quality_control(bool zero360)
{
    // -1 for a run that is switched off stays distinct from 0, a run that set no markers;
    // quality_control_outcome depends on the difference. take_qc_results has to have stored the
    // settings first.
    if (!st.qcRunSettings.enabled) return -1;
    return mark_qc_failures(st, st.qcRunSettings, st.primary.paramCode, zero360);
}

std::string TrakoraSession::qc_report(std::int32_t markers)
{
    return markers > 0 ? std::to_string(markers) + " Markers for your Quality Control Criteria"
                       : std::string("Sorry, No Markers for your Quality Control Criteria");
}

// ------------------------------------------------------------ window steps

ParameterQuestion parameter_question(const TrakoraState& st, bool reference)
{
    ParameterQuestion q;
    const TrackFile& file = st.file(reference);
    q.ask = file.format == dfM77T || file.format == dfM88T;
    // For a file of another format the flags and caption keep their defaults, so the caller must
    // look at `ask` first.
    if (!q.ask) return q;
    q.mag88 = file.format == dfM88T;
    q.flags = file.paramFlags;
    q.caption = std::string("Choose MGD77T Geophysical Parameter for ") +
                (reference ? "Reference Data" : "Primary Map Data");
    return q;
}

// With markOnly set, a count of 3 shows the markers and reports them, and 0 reports that there are
// none without showing any. A count of -1 leaves everything off, and a run that does more than
// mark gives `ran` with an empty report.
QcOutcome quality_control_outcome(const TrakoraState& st, std::int32_t markers)
{
    QcOutcome out;
    out.ran = markers >= 0;
    if (!out.ran || !st.qcRunSettings.markOnly) return out;
    out.showMarkers = markers > 0;
    out.report = TrakoraSession::qc_report(markers);
    return out;
}

void TrakoraSession::make_histogram() { histogram = track_histogram(st); }

}  // namespace marvik::trakora
