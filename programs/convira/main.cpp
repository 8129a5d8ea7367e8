/*
 * Creates the application before the form, as Qt requires, then runs the event loop.
 */
#include "foundation/gui/program_main.h"
#include "programs/convira/main_form.h"

int main(int argc, char** argv)
{
    marvik::ProgramApp program(argc, argv, marvik::convira::programCaption);
    marvik::convira::TFormMain form;
    form.show();
    return program.app().exec();
}
