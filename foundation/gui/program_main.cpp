#include "foundation/gui/program_main.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/records.h"
#include "foundation/settings.h"

#include <QMainWindow>

namespace marvik {

namespace {
QtPrompts& qt_prompts()
{
    static QtPrompts p;
    return p;
}
}  // namespace

ProgramApp::ProgramApp(int& argc, char** argv, const std::string& programName) : app_(argc, argv)
{
    QApplication::setApplicationName(qs(programName));
    set_running_program_file(spath(QCoreApplication::applicationFilePath()));
    set_prompts(&qt_prompts());
}

ProgramApp::~ProgramApp() { set_prompts(nullptr); }

int run_placeholder_program(int argc, char** argv, const std::string& programName)
{
    ProgramApp program(argc, argv, programName);
    QMainWindow window;
    // Every program finds (or prepares) the shared settings file as its main
    // window is created, before anything reads a path or the user role.
    open_suite_ini(true);
    window.setWindowTitle(qs(programName));
    window.resize(800, 600);
    window.show();
    return program.app().exec();
}

}  // namespace marvik
