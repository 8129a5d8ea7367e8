// The view commands of the map window and the mouse tools behind them: zoom
// box, zoom out, the lat/lon box, one-level undo, Original, both world views,
// move plot, move plot image, locate and distance. Widget-free: the window
// mirrors ViewItems onto its menu items and buttons and hands the mouse
// events in; every view change goes through the draw callback, and when that
// returns false the previous view and its projection come back together, so
// the position readout keeps matching the picture on screen.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/view/canvas.h"
#include "mapwindow/core/view/map_state.h"
#include "mapwindow/core/view/map_tool.h"

#include <functional>
#include <string>

namespace marvik {

// Who asks for the located-position marker: a menu item or button toggles
// it; the program window redraws it on a new picture without toggling.
enum class LocateCaller { Command, ProgramWindow };

// Check marks and enabled states of the View items and buttons.
struct ViewItems {
    // "&Zoom", "&Move Plot", "&Locate Position", "Calculate &Distance",
    // "Resize Window (pixels)", "Move Plot Image in Plot Area", "&Original",
    // both world items and the zoom, move, locate and distance buttons.
    bool viewItemsEnabled = false;
    bool undoEnabled = false;  // "&Undo" and its button
    bool originalChecked = false;
    bool world180Checked = false;
    bool world360Checked = false;
    bool distanceDown = false;  // item checked and button down
    bool locateDown = false;
};

struct ViewHooks {
    std::function<bool(TuserMapType)> drawMap;            // the program window's draw_map
    std::function<void(const std::string&)> setHint;      // status bar hint
    std::function<void(const std::string&)> setPosition;  // status bar position readout
    std::function<void(MapCursor)> setCursor;
    std::function<Canvas*()> screenCanvas;  // canvas of the picture on screen (may be null)
    std::function<void()> screenChanged;    // the picture on screen was drawn on
    std::function<void()> startDistanceTimer;
    // The lat/lon box dialog preset with the view; false when not OK.
    std::function<bool(Tlimits&)> latLonBox;
    std::function<void()> hideHelpTip;
};

// Texts of the status bar and the Locate question.
std::string position_readout(const MapState& state, int x, int y);
std::string locate_default_text(const MapState& state);
std::string locate_prompt(std::uint8_t latLonFormat);
inline constexpr const char* locateCaption = "Locate a Postion on Map";
// Reads a Locate answer in the given format; false with `error` set when a
// part is not a number, does not fit its field or the position does not fit.
bool parse_locate_text(const std::string& text, std::uint8_t latLonFormat, std::int32_t& lat, std::int32_t& lon,
                       std::string& error);

// Zoom Out: the view widened by 20 % of its larger span on every side, kept
// within the world; `reason` is mtUSERWORLDMAP for a whole world.
Tlimits zoom_out_limits(const Tlimits& view, TuserMapType& reason);
// Move Plot: the view recentred on (lat, lon) with its spans, trimmed at the
// poles and the date line so that the centre stays.
Tlimits move_plot_limits(const Tlimits& view, std::int32_t lat, std::int32_t lon);
// The zoom box between two pixels of the picture, clipped to the view; false
// when nothing of it is left (no span).
bool zoom_box_limits(const MapState& state, int x1, int y1, int x2, int y2, Tlimits& out);

class ViewController {
public:
    ViewController(MapState& state, ViewItems& items, ViewHooks hooks);

    // View menu and buttons.
    void world_180();
    void world_360();
    void original();
    void zoom_out();
    void undo();
    void zoom_dialog();
    void arm_zoom_box();
    void arm_move_plot();
    void move_plot_image();
    void toggle_distance();
    // Another command takes the mouse: a distance measurement ends.
    void end_distance() { stop_distance(); }
    void locate_command();

    bool locate_position(LocateCaller caller);
    void enable_view_items();
    void disable_view_items();

    // Mouse on the map image, for the current tool.
    void mouse_down(int x, int y, MouseButton button);
    void mouse_move(int x, int y, bool leftOrRightHeld);
    void mouse_up(int x, int y);
    void double_click();
    // The 200 ms end-of-distance timer.
    void distance_timer_fired();

    // Makes `candidate` the view and draws it; on false the view and the
    // projection from before come back. True when drawn.
    bool show_view(const Tlimits& candidate, TuserMapType reason);

private:
    friend class ZoomBoxTool;
    friend class MovePlotTool;
    friend class DistanceTool;

    void begin_view_command();
    void stop_distance();
    void hint(const std::string& text);
    void cursor(MapCursor c);
    Canvas* screen();
    void screen_changed();
    void draw_box(Canvas& c, int x1, int y1, int x2, int y2);
    double segment_nm(int x1, int y1, int x2, int y2) const;
    void check_world_items(TlimitsStyle style, bool original);

    MapState& s_;
    ViewItems& items_;
    ViewHooks hooks_;
};

// The view's tools. The zoom box: a press starts the box, a drag draws it,
// the release zooms to it.
class ZoomBoxTool final : public MapTool {
public:
    explicit ZoomBoxTool(ViewController& view) : v_(view) {}
    bool press(int x, int y, MouseButton button) override;
    void move(int x, int y, bool leftOrRightHeld) override;
    void release(int x, int y) override;
    // A distance measured beneath the box takes its double-click.
    void double_click() override
    {
        if (beneath) beneath->double_click();
    }
    bool waits_for_view_click() const override { return true; }

private:
    ViewController& v_;
    bool pressed_ = false;
};

// Move Plot: the press recentres the view and gives the tool up.
class MovePlotTool final : public MapTool {
public:
    explicit MovePlotTool(ViewController& view) : v_(view) {}
    bool press(int x, int y, MouseButton button) override;
    bool waits_for_view_click() const override { return true; }

private:
    ViewController& v_;
};

// Calculate Distance: presses add points, a move draws the running segment,
// a double-click takes the last point; the press after it ends the
// measurement (the end-of-distance timer gives the tool up).
class DistanceTool final : public MapTool {
public:
    enum class Phase { FirstPoint, Measuring, LastTaken };
    explicit DistanceTool(ViewController& view) : v_(view) {}
    bool press(int x, int y, MouseButton button) override;
    void move(int x, int y, bool leftOrRightHeld) override;
    void double_click() override;
    bool measures() const override { return true; }
    Phase phase() const { return phase_; }

private:
    ViewController& v_;
    Phase phase_ = Phase::FirstPoint;
};

// Reads a "width X height" answer; false unless both are whole numbers in
// 200..screen size.
bool parse_window_size(const std::string& text, int screenWidth, int screenHeight, int& width, int& height);
// The Resize Window question, asked again until valid or cancelled.
bool ask_window_size(int currentWidth, int currentHeight, int screenWidth, int screenHeight, int& width, int& height);

}  // namespace marvik
