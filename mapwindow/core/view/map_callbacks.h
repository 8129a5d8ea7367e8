// The one interface through which the base map window and its tool windows
// reach the program window that owns the map. Each map program's main window
// implements it and registers with its MapWindow; the base never calls the
// program window any other way, and tool windows (boundaries list, profile
// window) hold a reference to it rather than a global.
#pragma once

#include "foundation/records.h"

#include <vector>

namespace marvik {

class MapProgramWindow {
public:
    virtual ~MapProgramWindow() = default;

    // Redraws the whole map for the current view: frame setup, coastline,
    // data, imported boundaries, finish, the located marker again, and sets
    // the last drawn style. False when the user abandoned the redraw or a
    // plot pass failed; the base then brings the previous view back.
    virtual bool draw_map(TuserMapType usermaptype) = 0;

    // The boundaries list asks to toggle the highlight of these groups
    // (0-based, ascending).
    virtual void hilite_imported_polyshapes(const std::vector<int>& polyshapes) = 0;

    // Switches the program's own view items on and then the base's.
    virtual void enable_view_items() = 0;

    // The profile window has closed: the program ends profile picking,
    // enables its profile item and button and redraws. Programs without
    // profiles do nothing.
    virtual void profile_window_closed() {}
};

}  // namespace marvik
