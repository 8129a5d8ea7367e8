// Progress and cancel for long loops (reading a large file, a redraw, a save,
// a conversion). The engine reports a fraction and learns whether the user
// cancelled; it never knows about a window.
#pragma once

namespace marvik {

class Progress {
public:
    virtual ~Progress() = default;
    // `fraction` in 0..1; false when the user asked to cancel.
    virtual bool step(double fraction) = 0;
};

// A progress that never cancels and shows nothing.
class NoProgress final : public Progress {
public:
    bool step(double) override { return true; }
};

}  // namespace marvik
