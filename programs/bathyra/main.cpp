// Bathyra, the sounding plotter: bathyra [data file [reference data file]]
#include "foundation/gui/program_main.h"
#include "programs/bathyra/window/bathyra_window.h"
#include "programs/bathyra/window/qt_bathyra_dialogs.h"

#include <string>
#include <vector>

// Builds the application object first, hands the window its dialogs and the arguments after the
// program name, gives the dialogs their parent window, then returns the event loop's exit code.
int main(int argc, char** argv)
{
    marvik::ProgramApp program(argc, argv, "MARVIK Bathyra");
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    marvik::bathyra::QtBathyraDialogs dialogs;
    marvik::bathyra::BathyraWindow window(dialogs, args);
    dialogs.set_parent(&window);
    window.show();
    return program.app().exec();
}
