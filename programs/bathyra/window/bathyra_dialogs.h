// The modal dialogs the sounding plotter's main window shows, behind one
// interface: the window's commands ask through it, the program hands in the
// widget dialogs, and tests hand in answers set in advance.
#pragma once

#include "programs/bathyra/engine/read/open_data.h"
#include "programs/bathyra/engine/edit/options_menu.h"
#include "programs/bathyra/window/bathyra_options_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marvik {
class TdialogPlotOptions;
}

namespace marvik::bathyra {

// The sizes the preferences dialog holds after its OK.
inline Capacities capacities_from(const BathyraSizes& sizes)
{
    return {sizes.SIZEOF_PLOTTED, sizes.SIZEOF_EDITED, sizes.SIZEOF_NEWDATA, sizes.SIZEOF_MARKERS};
}

// The texts of the about box.
struct AboutTexts {
    std::string caption;      // "About MARVIK-NG Bathyra"
    std::string program;      // "MARVIK-NG Bathyra"
    std::string version;      // "MARVIK Version " + the installation's version
    std::string application;  // "Bathyra Version " + the program's version
};

class BathyraDialogs : public OpenDialogs {
public:
    // The not-for-navigation warning before data is opened, shown with
    // "Continue to Receive this Warning" unticked: true on Accept. An Accept
    // with the box left unticked switches the warning off for the run, which
    // `navigation_warning_off` then tells.
    virtual bool navigation_warning_off() = 0;
    virtual bool show_navigation_warning() = 0;

    // The quality-control dialog: true on OK with the dialog's settings.
    virtual bool quality_control(QcInForce& settings) = 0;
    // The narrower limits of the "dez" role: soundings only (carto code
    // 711) and nothing above sea level.
    virtual void narrow_quality_control_for_role() = 0;

    // The plot options dialog, prepared by the redraw: true on OK.
    virtual bool show_plot_options(TdialogPlotOptions& dialog) = 0;

    // The program preferences: true on OK with the four sizes.
    virtual bool program_preferences(Capacities& sizes) = 0;

    // The HTML help window at the page of `keyword`.
    virtual void show_help_page(const std::string& keyword) = 0;
    virtual void show_about(const AboutTexts& texts) = 0;
};

}  // namespace marvik::bathyra
