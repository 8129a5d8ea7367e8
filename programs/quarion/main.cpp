// Quarion, the survey search: quarion [parameter mode [surveys per table]]
#include "foundation/gui/program_main.h"
#include "programs/quarion/quarion_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    marvik::ProgramApp program(argc, argv, "MARVIK-NG Quarion");
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    marvik::quarion::QuarionWindow window(args);
    // The inventory loads once the window is on the screen: just after its
    // first paint.
    marvik::run_after_first_paint(window, [&window] {
        if (!window.start_up()) {
            window.close();
            QApplication::exit(1);
        }
    });
    window.show();
    return program.app().exec();
}
