// Start-up shared by the ten programs: the application object, the prompt
// service on widgets, the running program's file name and the two help
// windows (help_windows.h), which the program points at its help folder with
// set_program_help once it has read the settings.
#pragma once

#include <QApplication>

#include <memory>
#include <string>

namespace marvik {

class TFormMarvikHelp;
class TFormMarvikHelpTip;

// Creates the application, installs the widget prompt service and creates
// the help windows; call first.
class ProgramApp {
public:
    ProgramApp(int& argc, char** argv, const std::string& programName);
    ~ProgramApp();
    QApplication& app() { return app_; }
    TFormMarvikHelp& help() { return *help_; }
    TFormMarvikHelpTip& helpTip() { return *helpTip_; }

private:
    QApplication app_;
    std::unique_ptr<TFormMarvikHelp> help_;
    std::unique_ptr<TFormMarvikHelpTip> helpTip_;
};

// A program that has no window of its own yet: an empty main window captioned
// with the program's name, which opens the settings file on creation.
int run_placeholder_program(int argc, char** argv, const std::string& programName);

}  // namespace marvik
