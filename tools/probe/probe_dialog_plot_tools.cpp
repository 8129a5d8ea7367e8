// The map window's plot-tool dialogs of the sounding plotter under
// `marvik-probe dialog`: the not-for-navigation warning, quality control and
// the program preferences.
#include "probe_dialog.h"

#include "programs/bathyra/window/bathyra_options_dialog.h"
#include "mapwindow/dialogs/nav_warning_dialog.h"
#include "programs/bathyra/window/qual_control_dialog.h"

namespace marvik::probe {

namespace {

static RegisterDialog warning("TdialogWarning", [](const std::string&) {
    auto d = std::make_unique<TdialogWarning>();
    WarningState& s = d->state();
    DialogUnderProbe p;
    // Each variable is bound to a field of the dialog's state, so the printed switches are those
    // in force after the actions, not the ones the dialog opened with.
    p.vars = {var("warningKind", s.warningKind), var("navigationWarningOff", s.navigationWarningOff),
              var("datumWarningOff", s.datumWarningOff)};
    p.window = std::move(d);
    return p;
});

// Listed under the name scripts have always used for it.
static RegisterDialog qualControl("TdialogQualControl", [](const std::string&) {
    // The registered text is a lookup key and need not match the C++ class built here. Changing it
    // would break scripts that ask for the dialog by that name.
    auto d = std::make_unique<TdialogBathyraQualControl>();
    QualControlState& s = d->state();
    DialogUnderProbe p;
    // The switches come first, then the limits. Speed, Xyz, Depth, MagTot, GravObs and CartoCode
    // each have a Min and Max pair. qcDepthMaxDefault sits in the nested qcDefaults but is listed
    // without that prefix.
    p.vars = {var("qcEnabled", s.qcEnabled),
              var("qcSpeed", s.qcSpeed),
              var("qcXyz", s.qcXyz),
              var("qcDepth", s.qcDepth),
              var("qcMagTot", s.qcMagTot),
              var("qcGravObs", s.qcGravObs),
              var("qcLatLon", s.qcLatLon),
              var("qcFixFormat", s.qcFixFormat),
              var("qcCorrectDepths", s.qcCorrectDepths),
              var("qcCartoCode", s.qcCartoCode),
              var("qcResetSuspectSpeeds", s.qcResetSuspectSpeeds),
              var("qcSpeedMin", s.qcSpeedMin),
              var("qcSpeedMax", s.qcSpeedMax),
              var("qcXyzMin", s.qcXyzMin),
              var("qcXyzMax", s.qcXyzMax),
              var("qcDepthMin", s.qcDepthMin),
              var("qcDepthMax", s.qcDepthMax),
              var("qcMagTotMin", s.qcMagTotMin),
              var("qcMagTotMax", s.qcMagTotMax),
              var("qcGravObsMin", s.qcGravObsMin),
              var("qcGravObsMax", s.qcGravObsMax),
              var("qcCartoCodeMin", s.qcCartoCodeMin),
              var("qcCartoCodeMax", s.qcCartoCodeMax),
              var("qcLimits", s.qcLimits),
              var("qcDepthMaxDefault", s.qcDefaults.qcDepthMaxDefault)};
    p.window = std::move(d);
    return p;
});

static RegisterDialog preferences("TdialogBathyraOptions", [](const std::string&) {
    auto d = std::make_unique<TdialogBathyraOptions>();
    BathyraOptionsState& s = d->state();
    DialogUnderProbe p;
    // The order matches that of --sizes in the edit command: plotted, edited, added, markers. var
    // checks a preset against what the field's type can hold, so the minimum of 1 that --sizes
    // demands is not applied here.
    p.vars = {var("SIZEOF_PLOTTED", s.SIZEOF_PLOTTED), var("SIZEOF_EDITED", s.SIZEOF_EDITED),
              var("SIZEOF_NEWDATA", s.SIZEOF_NEWDATA), var("SIZEOF_MARKERS", s.SIZEOF_MARKERS)};
    p.window = std::move(d);
    return p;
});

}  // namespace
}  // namespace marvik::probe
