/*
 * Turns a loop's fraction into a bar value, at most once per 50 ms until the fraction reaches 1.0.
 */
#include "foundation/gui/bar_progress.h"

#include <QApplication>
#include <QProgressBar>

#include <cmath>

namespace marvik {

void BarProgress::start(int steps)
{
    // Qt shows a busy indicator when a bar's minimum and maximum are both 0.
    bar_->setMaximum(steps > 0 ? steps : 1);
    bar_->setValue(0);
    clock_.start();
}

bool BarProgress::step(double fraction)
{
    if (clock_.elapsed() >= 50 || fraction >= 1.0) {
        bar_->setValue(static_cast<int>(std::lround(fraction * bar_->maximum())));
        QApplication::processEvents();
        clock_.restart();
    }
    return true;
}

}  // namespace marvik
