#include "programs/bathyra/window/bathyra_window.h"

#include <QGuiApplication>

namespace marvik::bathyra {

namespace {

// Polygon entry takes the presses, moves and double-clicks it needs while
// polygon mode is on.
class SelectionController : public MapMouseController {
public:
    explicit SelectionController(BathyraWindow& w) : w_(w) {}
    bool mouse_down(int x, int y, MouseButton button) override
    {
        return w_.selection_widgets().map_left_down(x, y, button);
    }
    bool mouse_move(int x, int y) override
    {
        w_.selection_widgets().map_mouse_move(x, y);
        return false;
    }
    bool double_click() override
    {
        w_.selection_widgets().map_double_click();
        return false;
    }

private:
    BathyraWindow& w_;
};

// A left press that no earlier controller took identifies the record under
// the mouse (or places a new record, or picks a seed) through the edit widgets.
class IdentifyController : public MapMouseController {
public:
    explicit IdentifyController(BathyraWindow& w) : w_(w) {}
    bool mouse_down(int x, int y, MouseButton button) override
    {
        if (button != MouseButton::Left) return false;
        w_.edit_widgets().map_left_down(x, y, QGuiApplication::keyboardModifiers());
        return true;
    }

private:
    BathyraWindow& w_;
};

}  // namespace

void install_map_controllers(BathyraWindow& window)
{
    // In the order they get the mouse: polygon entry first, then identify.
    window.add_controller(std::make_unique<SelectionController>(window));
    window.add_controller(std::make_unique<IdentifyController>(window));
}

}  // namespace marvik::bathyra
