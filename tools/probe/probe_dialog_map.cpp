// The map window's dialogs under `marvik-probe dialog`.
#include "probe_dialog.h"

#include "mapwindow/dialogs/latlon_box_dialog.h"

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

}  // namespace
}  // namespace marvik::probe
