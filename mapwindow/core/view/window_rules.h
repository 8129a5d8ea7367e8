// Placement and size handling of the map window, widget-free: where the
// window opens from its saved bounds, and which size changes redraw the map
// in the two behaviours of the map programs (A: Bathyra and Litora redraw
// once at the end of a border drag; B: Trakora and Quarion at every step).
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/view/map_state.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace marvik {

struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

// The saved bounds when they fit the screen (top and left from -20, at least
// 200 x 200, bottom and right edge on the screen); otherwise 10 % from the
// top-left corner and 66 % of the screen in each direction.
WindowRect window_placement(int top, int left, int width, int height, int screenWidth, int screenHeight);

// The [Options] USECOAST word of a coastline source: "GSHHS", "MARVIK" or
// "NONE".
std::string use_coast_word(int coastType);

// What a map window keeps in the settings file: its placement in the normal
// window state (none while maximized or minimized) and its coastline choice.
struct WindowChoices {
    std::optional<WindowRect> placement;
    std::optional<std::string> useCoast;  // use_coast_word
    std::optional<bool> excludeWdb2;
};

// One [section] key=value the window writes at close.
struct SettingWrite {
    std::string section, key, value;
    bool operator==(const SettingWrite&) const = default;
};

// The keys to write at close: each value that differs from the one the
// window started with (an unknown start counts as unchanged). Several
// programs hold the settings file at once, and a value written unchanged
// would put back over what another program saved meanwhile.
std::vector<SettingWrite> changed_window_settings(const WindowChoices& start, const WindowChoices& now);

enum class SizeBehaviour { A, B };
enum class SizeKind { Restored, Minimized, Maximized };

class SizeHandler {
public:
    SizeHandler(SizeBehaviour behaviour, MapState& state, std::function<bool(TuserMapType)> drawMap);

    SizeBehaviour behaviour() const { return behaviour_; }
    // The user starts moving or sizing the window.
    void enter_size_move();
    // The move or resize loop is over.
    void exit_size_move();
    // The window's size or state changed.
    void size_message(SizeKind kind);

private:
    void log(const char* line);
    bool drawn() const { return s_.lastDrawnStyle != lsNONE; }

    SizeBehaviour behaviour_;
    MapState& s_;
    std::function<bool(TuserMapType)> drawMap_;
};

}  // namespace marvik
