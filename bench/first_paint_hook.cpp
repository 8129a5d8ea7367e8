// Loaded into a program by the first-paint benchmark (LD_PRELOAD): when the
// program's application object is made, an event filter is installed that,
// at the first paint of a top-level window (not a dialog or a popup), writes
// "painted" to the descriptor named by MARVIK_BENCH_PAINT_FD and ends the
// process at once. The benchmark times from starting the process to that line.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <unistd.h>

#include <cstdlib>

namespace {

class FirstPaint final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->windowType() == Qt::Window) {
                const char* fd = std::getenv("MARVIK_BENCH_PAINT_FD");
                const int out = fd ? std::atoi(fd) : 1;
                static const char line[] = "painted\n";
                if (write(out, line, sizeof line - 1) < 0) _exit(2);
                _exit(0);
            }
        }
        return false;
    }
};

void install() { QCoreApplication::instance()->installEventFilter(new FirstPaint(QCoreApplication::instance())); }

struct Register {
    Register() { qAddPreRoutine(install); }
} registerAtLoad;

}  // namespace
