// The map's mouse tools. The map has one current tool: the zoom box, Move
// Plot, the distance measurement or a program's own mode (a polygon being
// entered, a record being placed). The window hands every press, move,
// release and double-click on the map image to the current tool; making a
// tool current gives up the one before, so no two modes wait for the same
// click. Widget-free: the tools draw through the map core's canvas.
#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace marvik {

enum class MouseButton { Left, Right, Middle };
enum class MapCursor { Default, HandPoint };

class MapTool {
public:
    virtual ~MapTool() = default;

    // A left or right press (a middle press goes to no tool). True when the
    // tool used it: the program then picks and identifies nothing with it.
    virtual bool press(int x, int y, MouseButton button) = 0;
    virtual void move(int x, int y, bool leftOrRightHeld) {}
    virtual void release(int x, int y) {}
    // A double-click arrives as press, release, double_click, press, release
    // (the double-click's own press follows it).
    virtual void double_click() {}
    // A view tool that waits for one click (the zoom box, Move Plot): the
    // program leaves every press to it, and a program command that takes the
    // mouse gives it up.
    virtual bool waits_for_view_click() const { return false; }
    // A measurement: a program's tool armed meanwhile waits beneath it
    // until the measurement ends.
    virtual bool measures() const { return false; }
    // A program's tool that a zoom box or Move Plot armed meanwhile leaves
    // waiting beneath it instead of giving it up: the mode stays on until
    // the view's redraw or the program ends it.
    virtual bool waits_under_view_click() const { return false; }
    // The cursor of the map image while the tool is current, when it has
    // one of its own.
    virtual std::optional<MapCursor> cursor() const { return std::nullopt; }

    // The tool this one was armed over; it comes back when this one is
    // given up (the zoom box armed while a distance is being measured).
    std::shared_ptr<MapTool> beneath;
};

class MapToolSlot {
public:
    MapTool* current() const { return tool_.get(); }
    template <class T>
    T* current_as() const
    {
        return dynamic_cast<T*>(tool_.get());
    }
    // The current tool or the one it was armed over, when it is a T.
    template <class T>
    T* find() const
    {
        for (MapTool* t = tool_.get(); t; t = t->beneath.get())
            if (T* found = dynamic_cast<T*>(t)) return found;
        return nullptr;
    }

    // Makes `tool` current (null for none); the tool before is given up.
    void set(std::shared_ptr<MapTool> tool) { tool_ = std::move(tool); }
    // Makes `tool` current over the current one, which comes back when
    // `tool` is given up.
    void arm_over(std::shared_ptr<MapTool> tool)
    {
        tool->beneath = std::move(tool_);
        tool_ = std::move(tool);
    }
    // A program's own tool: current in place of the one before, or beneath
    // a measurement going on (in place of the tool that waited there).
    void arm_program_tool(std::shared_ptr<MapTool> tool)
    {
        if (tool_ && tool_->measures()) tool_->beneath = std::move(tool);
        else
            tool_ = std::move(tool);
    }
    // A view tool that waits for one click: over a tool that waits under
    // it (or, with `overMeasurement`, over a measurement going on), in
    // place of any other.
    void arm_view_click(std::shared_ptr<MapTool> tool, bool overMeasurement)
    {
        const bool over = tool_ && (tool_->waits_under_view_click() || (overMeasurement && tool_->measures()));
        if (over) arm_over(std::move(tool));
        else
            set(std::move(tool));
    }
    // Gives up the current tool; the one it was armed over comes back.
    void drop()
    {
        if (tool_) tool_ = tool_->beneath;
    }
    // A program command takes the mouse: a view tool waiting for its click
    // is given up.
    void drop_view_click()
    {
        if (tool_ && tool_->waits_for_view_click()) drop();
    }
    // Gives up a T, current or beneath the current tool.
    template <class T>
    void drop_found()
    {
        if (current_as<T>()) return drop();
        for (MapTool* t = tool_.get(); t && t->beneath; t = t->beneath.get())
            if (dynamic_cast<T*>(t->beneath.get())) t->beneath = t->beneath->beneath;
    }

    // Mouse events for the current tool. A tool may give itself up while it
    // handles one; it lives until its handler returns.
    void press(int x, int y, MouseButton button)
    {
        pressTaken_ = false;
        if (button == MouseButton::Middle) return;
        if (std::shared_ptr<MapTool> t = tool_) pressTaken_ = t->press(x, y, button);
    }
    void move(int x, int y, bool leftOrRightHeld)
    {
        if (std::shared_ptr<MapTool> t = tool_) t->move(x, y, leftOrRightHeld);
    }
    void release(int x, int y)
    {
        if (std::shared_ptr<MapTool> t = tool_) t->release(x, y);
    }
    void double_click()
    {
        if (std::shared_ptr<MapTool> t = tool_) t->double_click();
    }
    // The program's handlers have seen the press.
    void end_press() { pressTaken_ = false; }

    // While the program's handlers see a press: a view tool used it or
    // still waits for its click, so the program picks nothing with it.
    bool view_has_press() const { return pressTaken_ || (tool_ && tool_->waits_for_view_click()); }

private:
    std::shared_ptr<MapTool> tool_;
    bool pressTaken_ = false;
};

}  // namespace marvik
