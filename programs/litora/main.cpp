#include "foundation/gui/program_main.h"

int main(int argc, char** argv)
{
    return marvik::run_placeholder_program(argc, argv, "Litora");
}
