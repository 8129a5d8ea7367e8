// Trakora, the trackline plotter: trakora [data file [reference data file]]
#include "foundation/gui/program_main.h"
#include "programs/trakora/qt_trakora_dialogs.h"
#include "programs/trakora/trakora_window.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    marvik::ProgramApp program(argc, argv, "MARVIK Trakora");
    std::vector<std::string> args;
    // Starts at 1 to leave out argv[0], the program's own name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    marvik::trakora::QtTrakoraDialogs dialogs;
    marvik::trakora::TrakoraWindow window(dialogs, args);
    // The window takes the dialogs in its constructor, so they are built first and get their
    // parent here; a dialog opened before this would have none.
    dialogs.set_parent(&window);
    window.show();
    return program.app().exec();
}
