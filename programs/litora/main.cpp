/*
 * Starts the program: the arguments after the program's name go to the window, then the event loop
 * runs.
 */
#include "foundation/gui/program_main.h"
#include "programs/litora/litora_window.h"

int main(int argc, char** argv)
{
    marvik::ProgramApp program(argc, argv, "MARVIK Litora");
    std::vector<std::string> params;
    for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
    marvik::litora::LitoraWindow window(params);
    window.show();
    return program.app().exec();
}
