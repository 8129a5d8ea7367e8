// Start-up shared by the ten programs: the application object, the prompt
// service on widgets, and the running program's file name.
#pragma once

#include <QApplication>

#include <string>

namespace marvik {

// Creates the application and installs the widget prompt service; call first.
class ProgramApp {
public:
    ProgramApp(int& argc, char** argv, const std::string& programName);
    ~ProgramApp();
    QApplication& app() { return app_; }

private:
    QApplication app_;
};

// A program that has no window of its own yet: an empty main window captioned
// with the program's name, which opens the settings file on creation.
int run_placeholder_program(int argc, char** argv, const std::string& programName);

}  // namespace marvik
