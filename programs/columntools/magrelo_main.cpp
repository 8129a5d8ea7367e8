/*
 * Opens the column converter window with the Magrelo texts and the command-line arguments, then
 * runs the event loop.
 */
#include "foundation/gui/program_main.h"
#include "programs/columntools/converter_window.h"

int main(int argc, char** argv)
{
    marvik::ProgramApp program(argc, argv, "Magrelo");
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    marvik::columntools::TFormConverter window(marvik::columntools::magreloTexts, args);
    window.show();
    return program.app().exec();
}
