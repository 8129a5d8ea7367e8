// A screen of its own for a test: an X server in memory (Xvfb) on a display
// number the server picks free, with the openbox window manager on it. Qt's
// offscreen platform gives a window its new size the moment it asks; under a
// window manager the size comes later, as on a user's desktop, and only there
// do the faults of that order show.
#pragma once

#include <cstdlib>
#include <string>

#include <sys/types.h>

namespace marvik::test {

class VirtualScreen {
public:
    // Starts Xvfb at `width` x `height` x 24 and openbox, whose Super+Up and
    // Super+Down maximize and restore the active window as its title-bar
    // button does. `folder` holds the window manager's settings.
    VirtualScreen(const std::string& folder, int width, int height);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // True when the server and the window manager run; else why() says why.
    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }
    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }

    // Whether Xvfb and openbox are installed (./test.sh installs them; a
    // test run by it fails without them, others skip).
    static bool tools_installed(std::string& missing);
    static bool required() { return std::getenv("MARVIK_NEED_XVFB") != nullptr; }

private:
    bool start_server(int width, int height);
    bool start_window_manager(const std::string& folder);

    pid_t server_ = -1;
    pid_t manager_ = -1;
    bool ready_ = false;
    std::string why_;
    std::string display_;
};

}  // namespace marvik::test
