// A long loop's progress shown on a progress bar. The window takes its
// events a few times a second while the loop runs, so the bar is drawn and
// a Cancel button can be pressed; the loop itself never waits for them.
#pragma once

#include "foundation/progress.h"

#include <QElapsedTimer>

class QProgressBar;

namespace marvik {

class BarProgress final : public Progress {
public:
    explicit BarProgress(QProgressBar* bar) : bar_(bar) {}
    // Empties the bar for a loop of `steps` steps (its maximum).
    void start(int steps);
    bool step(double fraction) override;

private:
    QProgressBar* bar_;
    QElapsedTimer clock_;
};

}  // namespace marvik
