// Start-up shared by the ten programs: the application object, the prompt
// service on widgets, the running program's file name and the offer of the
// two help windows (help_windows.h, made when first wanted), which the
// program points at its help folder with set_program_help once it has read
// the settings.
#pragma once

#include <QApplication>

#include <functional>
#include <memory>
#include <string>

namespace marvik {

// The application of every program: an exception that a handler lets out
// of an event (a menu item, a button, the mouse on the map) is shown in the
// error box instead of ending the program with whatever the user had open.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
// The guard: runs `deliver`, and shows an exception it lets out (after a
// beep) instead of passing it on; false then.
bool deliver_guarded(const std::function<bool()>& deliver);

// Holds the settings file's start stamp (settings.h) until a window of `app`
// first paints, and writes it just after that paint.
void write_start_stamp_after_first_paint(QApplication& app);

// Runs `work` once, just after `window` first paints (so that the window is
// on the screen before work it does not need), or after `latestMs` when no
// paint came by then (a window shown minimised paints later).
void run_after_first_paint(QWidget& window, std::function<void()> work, int latestMs = 1000);

// Creates the application, installs the widget prompt service and offers
// the help windows; call first. The start stamp waits for the first paint
// (or the end of the program, when nothing painted).
class ProgramApp {
public:
    ProgramApp(int& argc, char** argv, const std::string& programName);
    ~ProgramApp();
    QApplication& app() { return app_; }

private:
    GuardedApplication app_;
};

// A program that has no window of its own yet: an empty main window captioned
// with the program's name, which opens the settings file on creation.
int run_placeholder_program(int argc, char** argv, const std::string& programName);

}  // namespace marvik
