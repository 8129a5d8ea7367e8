/*
 * Builds the window from the arguments after the program name; a window whose creation failed ends
 * the program with 1.
 */
#include "foundation/gui/program_main.h"
#include "programs/rastova/rastova_window.h"

int main(int argc, char** argv)
{
    marvik::ProgramApp program(argc, argv, "MARVIK Rastova");
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    marvik::rastova::TformRastova window(args);
    if (!window.created()) return 1;
    window.show();
    return program.app().exec();
}
