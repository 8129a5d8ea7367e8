/*
 * Carries one redraw of the map from the questions about pending edits to the finished picture.
 * draw_map leads: on a file open prepare_plot_options fills the plot options from the data, and on
 * other redraws follow_id_list brings them level with a changed id list. take_plot_settings or
 * take_colour_classes then copies the options into st.plot.settings, which has to happen before
 * the main pass takes its point size from there. The headless functions set the same options
 * without a dialog.
 */
#include "programs/bathyra/engine/edit/redraw.h"

#include "foundation/prompts.h"
#include "foundation/system.h"
#include "programs/bathyra/engine/edit/pending_edits.h"
#include "programs/bathyra/engine/read/grid_input.h"
#include "programs/bathyra/engine/read/shape_input.h"

#include <algorithm>

namespace marvik::bathyra {

namespace {

bool identifier_code(TdataType t) { return t == dtSURVID || t == dtLINEID || t == dtLINEID_PTID || t == dtID; }

// The identifiers as the legend's labels; the legend's width for the
// widest.
int take_id_labels(const BathyraState& st, PlotOptionsState& o, const std::function<int(const std::string&)>& textWidth)
{
    // The copy keeps the order of the sorted list, so a label's index is also the position that
    // IdPositions, built from the same list, gives the identifier.
    o.idLabels.assign(st.idList.begin(), st.idList.end());
    o.idLabelCount = static_cast<int>(o.idLabels.size());
    int widest = 0;
    for (const std::string& s : o.idLabels) widest = std::max(widest, textWidth ? textWidth(s) : 0);
    // The 72 is added even when there are no labels or no measuring function: a widest label of 40
    // gives 112, an empty list 72.
    return widest + 72;
}

std::string window_caption(const BathyraState& st, const std::string& head)
{
    return head + st.plot.paramCaption + ": " + extract_name(st.data.fileName) + "  " + st.ref.caption;
}

// Restores the cursor whatever way the redraw ends.
class BusyCursor {
public:
    explicit BusyCursor(RedrawHost& h) : h_(h) { h_.set_busy(true); }
    ~BusyCursor() { h_.set_busy(false); }

private:
    RedrawHost& h_;
};

}  // namespace

std::string param_caption(int code, const std::string& current, const std::string& fieldName)
{
    switch (code) {
    case 4: return "Uncorrected Depth";
    case 5: return "Topography";
    case 8: return "Total Field Magnetics";
    case 9: return "Total Field Magnetics 2";
    case 10: return "Mag Tot Field Observed";
    case 11: return "Mag Tot Field Corrected";
    case 12: return "Residual Field Magnetics";
    case 13: return "Magnetics Declination";
    case 14: return "Magnetics Horizontal Component";
    case 15: return "Magnetics North Component";
    case 16: return "Magnetics East Component";
    case 17: return "Magnetics Vertical Component";
    case 18: return "Magnetics Inclination";
    case 19: return "Magnetics Dirunal Correction";
    case 21: return "Observed Gravity";
    case 22: return "Free Air Gravity";
    case 25: return "Line Id/Point-Id";
    case 47: return fieldName;
    default: return current;
    }
}

PlotOptionsPrep prepare_plot_options(const BathyraState& st, PlotOptionsState& o,
                                     const std::function<int(const std::string&)>& textWidth)
{
    PlotOptionsPrep p;
    o.plotMinValue = st.data.extent.minTenths;
    o.plotMaxValue = st.data.extent.maxTenths;
    o.plotUnits = st.data.units;
    o.unitsText = units_word(st.data.units, st.units.text.empty() ? o.unitsText : st.units.text);
    // Cleared because the options outlive a file: an idMode left true would let follow_id_list put
    // identifier labels on a plot by value.
    o.colorCount = 0;
    o.idMode = false;
    o.contoursLocked = false;
    const std::string named = st.data.title + " " + st.data.shortName;
    // A format that falls to the default case never calls this, so changed stays false, draw_map
    // leaves the dialog's captions alone, and the scheme and features default keep what they held.
    auto row = [&](std::string range, std::string features, bool enabled, bool featuresDefault, const char* scheme) {
        p.changed = true;
        p.rangeCaption = std::move(range);
        p.featuresCaption = std::move(features);
        p.featuresEnabled = enabled;
        o.featuresDefault = featuresDefault;
        o.schemeName = scheme;
    };
    bool idRows = false;
    switch (st.data.format) {
    case dfA93:
    case dfB93: row(named, "Plot Hydro Features", true, true, "radioBlue"); break;
    case dfA77:
    case dfM77T:
    case dfM88T:
        row(named, "Plot No-Data Values", true, false, "radioAllColor");
        idRows = true;
        break;
    case dfXYA:
    case dfXYI:
    case dfXYD:
    case dfXYS: row(named, "", false, false, st.data.type == dtTOPO ? "radioLandSea" : "radioAllColor"); break;
    case dfBINARYGRID:
    case dfARCBINARYGRID:
    case dfBILBINARYGRID:
    case dfARCASCIIGRID: row("Grid: " + st.data.title, "Show Empty Cells", true, false, "radioAllColor"); break;
    case dfSHPT_POINT:
    case dfSHPT_POINTZ:
    case dfSHPT_MULTIPOINTZ:
    case dfSHPT_POINTM:
        if (st.data.desc.cartoField >= 0) row(named, "Plot Hydro Features", true, true, "radioBlue");
        else
            row(named, "Plot No-Data Values", true, false, "radioAllColor");
        break;
    case dfSHPT_ARC:
    case dfSHPT_ARCZ:
    case dfSHPT_ARCM:
        row(named, "", false, false, "radioAllColor");
        idRows = true;
        break;
    default: break;
    }
    // Both must hold: identifier data in a format that leaves idRows false, such as dfXYA, stays
    // out of idMode and keeps the legend width of 125.
    if (idRows && identifier_code(st.data.type)) {
        o.idMode = true;
        o.contoursLocked = true;
        p.legendWidth = take_id_labels(st, o, textWidth);
    }
    return p;
}

bool follow_id_list(const BathyraState& st, PlotOptionsState& o,
                    const std::function<int(const std::string&)>& textWidth, int& legendWidth)
{
    // With both ends given, std::equal compares lengths too, so an id added at the end counts as a
    // change, as does a change of letter case alone. On false, legendWidth is not touched.
    if (!o.idMode || std::equal(st.idList.begin(), st.idList.end(), o.idLabels.begin(), o.idLabels.end())) return false;
    o.plotMinValue = st.data.extent.minTenths;
    o.plotMaxValue = st.data.extent.maxTenths;
    legendWidth = take_id_labels(st, o, textWidth);
    return true;
}

void headless_plot_defaults(PlotOptionsState& o)
{
    // A saved scheme wins over the one chosen for the format, and is settled first because
    // headless_contours looks up schemeName again.
    if (!o.savedSchemeName.empty()) o.schemeName = o.savedSchemeName;
    const ColorSchemeKind scheme = scheme_from_name(o.schemeName);
    const HsvPreset h = scheme_preset(scheme);
    o.startHue = h.startHue;
    o.endHue = h.endHue;
    o.colorSaturation = h.saturation;
    o.colorLuminance = h.luminance;
    headless_contours(o);
    // Indexes count from 0 and sizes from 1, and -1 means no saved index: saved 2 gives 3, while
    // saved -1 with default 0 gives 1.
    o.pixelSize = (o.savedPixelIndex != -1 ? o.savedPixelIndex : o.defaultPixelIndex) + 1;
    o.plotFeatures = o.featuresDefault;
}

void headless_contours(PlotOptionsState& o)
{
    apply_contours(o);
    fill_color_table(o, scheme_from_name(o.schemeName));
}

void take_colour_classes(BathyraState& st, const PlotOptionsState& o)
{
    PlotSettings& s = st.plot.settings;
    // The clamped count also bounds the copy below: a negative count becomes 0 and copies no
    // colours, and one above maxColorClasses copies just that many.
    s.colorCount = std::clamp(o.colorCount, 0, maxColorClasses);
    s.colorInterval = o.colorInterval;
    s.startContour = o.startContour;
    s.endContour = o.endContour;
    // Without this, going from five classes to three would leave the old colours in entries 3 and
    // 4.
    s.colours.fill(0);
    for (int i = 0; i < s.colorCount; ++i)
        s.colours[static_cast<std::size_t>(i)] = o.colorTable[static_cast<std::size_t>(i)];
}

void take_plot_settings(BathyraState& st, const PlotOptionsState& o)
{
    PlotSettings& s = st.plot.settings;
    take_colour_classes(st, o);
    s.pixelSize = std::clamp(o.pixelSize, 1, 5);
    s.plotFeatures = o.plotFeatures;
    s.showHistogram = o.showHistogram;
    st.units.specify(o.plotUnits, o.unitsText);
    st.plot.paramCaption = param_caption(st.data.type, st.plot.paramCaption, st.data.paramName);
}

namespace {

// The redraw's questions about what waits in the editor. A store the
// editor refuses stays pending by the window's own flags, and the redraw
// draws on.
class RedrawPending : public PendingEdits {
public:
    explicit RedrawPending(RedrawHost& host) : host_(host) {}
    bool record_edit_pending() override { return host_.record_change_pending(); }
    bool save_record_edit() override
    {
        host_.save_record_changes();
        host_.drop_record_change();
        return true;
    }
    void drop_record_edit() override { host_.drop_record_change(); }
    bool new_record_pending() override { return host_.new_record_pending(); }
    bool add_new_record() override
    {
        host_.add_new_record();
        host_.drop_new_record();
        return true;
    }
    void drop_new_record() override { host_.drop_new_record(); }

private:
    RedrawHost& host_;
};

}  // namespace

bool draw_map(BathyraState& st, RedrawHost& host, TuserMapType reason)
{
    // Pending edits are asked about first; Cancel leaves everything as it is.
    RedrawPending pending(host);
    if (!settle_pending_edits(pending)) return false;
    host.choose_coastline();
    BusyCursor busy(host);
    Canvas& canvas = host.setup_frame();
    const bool grid = is_grid_format(st.data.format);
    // Point data is drawn over the coastline, while a grid, whose cells would cover it, gets its
    // coastline after the main pass.
    if (!grid) host.draw_coastline(canvas);

    PlotOptionsState& options = host.plot_options();
    int legendWidth = 0;
    // An open is left out because prepare_plot_options takes the labels itself. The order matters:
    // follow_id_list sets the new range, set_plot_contours makes classes from it, and
    // take_colour_classes copies them to the settings, which would otherwise keep the old classes.
    if (reason != mtUSEROPENFILE &&
        follow_id_list(
            st, options, [&](const std::string& s) { return host.legend_text_width(s); }, legendWidth)) {
        host.prepare_legend(legendWidth);
        host.set_plot_contours();
        take_colour_classes(st, options);
    }
    if (reason == mtUSEROPENFILE) {
        PlotOptionsPrep prep = prepare_plot_options(st, options,
                                                    [&](const std::string& s) { return host.legend_text_width(s); });
        host.prepare_legend(prep.legendWidth);
        if (prep.changed) host.set_plot_option_captions(prep.rangeCaption, prep.featuresCaption, prep.featuresEnabled);
        host.set_plot_defaults();
    }
    if (reason == mtUSEROPENFILE || reason == mtUSERPLOTOPTIONS) {
        host.set_caption(window_caption(st, "MARVIK Bathyra "));
        host.show_legend(strip_extension(extract_name(st.data.fileName)));
        // Cancel closes the data file for either reason, also when the user only asked for the
        // options of a file already open. The title is composed first, while st.data still names
        // the file.
        if (!host.show_plot_options()) {
            beep();
            host.set_caption(window_caption(st, "MARVIK Bathyra Canceled "));
            host.close_data_file();
            return false;
        }
        take_plot_settings(st, options);
    }
    // Set again because take_plot_settings may have changed paramCaption, which is part of the
    // title; redraws that skip the dialog set it only here.
    host.set_caption(window_caption(st, "MARVIK Bathyra "));
    st.plotted.start_pass();

    PlotOutcome outcome;
    if (st.ref.loaded) {
        // The reference goes first so that the main data lies over it. Its request carries the
        // fixed referenceSymbol in place of the point size chosen in the options.
        PlotRequest ref{st.ref.format, st.ref.fileName, st.ref.type, referenceSymbol, st.ref.valueScale, &st.ref.desc};
        PlotContext ctx = host.plot_context(canvas);
        if (!plot_data(st, ref, ctx, outcome)) return false;
        host.after_pass(outcome);
    }
    PlotRequest main{st.data.format,     st.data.fileName, st.data.type, st.plot.settings.pixelSize,
                     st.data.valueScale, &st.data.desc};
    PlotContext ctx = host.plot_context(canvas);
    // A failed pass returns before finish_picture, so the old picture stays on the screen and
    // lastDrawnStyle still describes it.
    if (!plot_data(st, main, ctx, outcome)) return false;
    host.after_pass(outcome);

    if (grid) host.draw_coastline(canvas);
    // The bounds are drawn first, as the argument, and the answer decides whether the list shows;
    // with none imported, the list is left as it was.
    if (host.bounds_imported()) host.show_bounds_list(host.draw_import_bounds(canvas));
    host.finish_picture(canvas);
    host.map().lastDrawnStyle = host.map().mapLimits.style;
    host.draw_overlays();
    host.show_histogram(st.plot.settings.showHistogram);
    return true;
}

}  // namespace marvik::bathyra
