#include "foundation/gui/program_main.h"
#include "programs/columntools/corvella_window.h"

int main(int argc, char** argv)
{
    marvik::ProgramApp program(argc, argv, "Corvella");
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    marvik::columntools::TFormCorvella window(args);
    window.show();
    // A command line naming a missing file ends the program after its box.
    if (!window.usable()) return 1;
    return program.app().exec();
}
