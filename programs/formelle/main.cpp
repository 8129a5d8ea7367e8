/*
 * Runs the GUI event loop on one main window, or exits with 1 if creating it failed.
 */
#include "foundation/gui/program_main.h"
#include "programs/formelle/formelle_window.h"

int main(int argc, char** argv)
{
    marvik::ProgramApp program(argc, argv, "MARVIK Formelle");
    marvik::formelle::TFormMain window;
    if (!window.created()) return 1;
    window.show();
    return program.app().exec();
}
