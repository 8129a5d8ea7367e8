/*
 * Opens the converter window with Gravelo's texts and runs the event loop until the program ends.
 */
#include "foundation/gui/program_main.h"
#include "programs/columntools/converter_window.h"

int main(int argc, char** argv)
{
    marvik::ProgramApp program(argc, argv, "Gravelo");
    // Gravelo reads no command line.
    marvik::columntools::TFormConverter window(marvik::columntools::graveloTexts, {});
    window.show();
    return program.app().exec();
}
