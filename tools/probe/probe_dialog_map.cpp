// The map window's dialogs under `marvik-probe dialog`.
#include "probe_dialog.h"

#include "mapwindow/dialogs/grid_tool_dialog.h"
#include "mapwindow/dialogs/latlon_box_dialog.h"
#include "mapwindow/tools/colour_legend.h"
#include "mapwindow/tools/plot_options_dialog.h"
#include "mapwindow/view/map_window.h"

namespace marvik::probe {

namespace {

// A box in degrees as top,bottom,left,right,zero360.
DialogVar var(std::string name, LatLonDD& ref)
{
    LatLonDD* p = &ref;
    std::string n = name;
    return {std::move(name),
            [p] {
                return double_text(p->top) + "," + double_text(p->bottom) + "," + double_text(p->left) + "," +
                       double_text(p->right) + "," + bool_text(p->zero360);
            },
            [p, n](const std::string& t) {
                std::vector<std::string> f = split_text(t, ',');
                if (f.size() != 5) throw ProbeRefused(n + " wants top,bottom,left,right,zero360: '" + t + "'");
                *p = {parse_double_text(n, f[0]), parse_double_text(n, f[1]), parse_double_text(n, f[2]),
                      parse_double_text(n, f[3]), parse_bool_text(n, f[4])};
            }};
}

using probe::var;

static RegisterDialog latLonBox("TdialogLatLonBox", [](const std::string&) {
    auto d = std::make_unique<TdialogLatLonBox>();
    LatLonBoxState& s = d->state();
    DialogUnderProbe p;
    p.vars = {var("latLonBoxMode", s.latLonBoxMode),
              var("latLonBoxDD", s.latLonBoxDD),
              var("latLonBoxLimits", s.latLonBoxLimits),
              var("latLonBoxDefaultDD", s.latLonBoxDefaultDD),
              var("latLonBoxDefault2DD", s.latLonBoxDefault2DD),
              var("latLonBoxDefaultLimits", s.latLonBoxDefaultLimits),
              var("latLonBoxDefault2Limits", s.latLonBoxDefault2Limits)};
    p.window = std::move(d);
    return p;
});

// The plot options with their legend window, on the value range and units
// the caller presets; the defaults are applied as a program opens it.
static RegisterDialog plotOptions("TdialogPlotOptions", [](const std::string&) {
    auto state = std::make_shared<PlotOptionsState>();
    auto legend = std::make_shared<TformLegend>();
    auto d = std::make_unique<TdialogPlotOptions>(*state, legend.get(), "h_bqopt");
    PlotOptionsState& s = *state;
    s.plotMinValue = -50000;
    s.plotMaxValue = -123;
    DialogUnderProbe p;
    p.vars = {var("plotMinValue", s.plotMinValue),
              var("plotMaxValue", s.plotMaxValue),
              var("unitsText", s.unitsText),
              var("idMode", s.idMode),
              var("schemeName", s.schemeName),
              var("colorInterval", s.colorInterval),
              var("startContour", s.startContour),
              var("endContour", s.endContour),
              var("colorCount", s.colorCount),
              var("pixelSize", s.pixelSize),
              var("plotFeatures", s.plotFeatures),
              var("showHistogram", s.showHistogram),
              var("startHue", s.startHue),
              var("endHue", s.endHue),
              var("colorSaturation", s.colorSaturation),
              var("colorLuminance", s.colorLuminance)};
    TdialogPlotOptions* dialog = d.get();
    p.open = [dialog] {
        dialog->set_defaults();
        dialog->open();
    };
    p.keep = {state, legend};
    p.window = std::move(d);
    return p;
});

// The grid-header dialog as it opens before a grid is read, in the mode
// given by its number (1 opened file, 5 input grid, 6 output grid). The
// header is an ASCII grid's: without a number type the dialog refuses to
// open.
static RegisterDialog gridTool("TdialogGridTool", [](const std::string&) {
    auto state = std::make_shared<GridToolState>();
    GridToolState* s = state.get();
    s->currentGridHeader.NumberType = ntASCII;
    DialogUnderProbe p;
    p.vars = {DialogVar{"GridHeaderDialogMode",
                        [s] { return std::to_string(static_cast<int>(s->GridHeaderDialogMode)); },
                        [s](const std::string& t) {
                            s->GridHeaderDialogMode = static_cast<GridDialogMode>(
                                parse_whole("GridHeaderDialogMode", t, 0, 6));
                        }}};
    p.keep = {state};
    p.window = std::make_unique<TdialogGridTool>(*state);
    return p;
});

// The map programs' base window, empty, as it first opens.
static RegisterDialog mapWindow("MapWindow", [](const std::string&) {
    DialogUnderProbe p;
    p.window = std::make_unique<MapWindow>(SizeBehaviour::A);
    return p;
});

}  // namespace
}  // namespace marvik::probe
