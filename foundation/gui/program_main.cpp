#include "foundation/gui/program_main.h"

#include "foundation/gui/builtin_icons.h"
#include "foundation/gui/help_windows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/gui/screen_fit.h"
#include "foundation/prompts.h"
#include "foundation/records.h"
#include "foundation/settings.h"
#include "foundation/system.h"

#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace marvik {

namespace {
QtPrompts& qt_prompts()
{
    static QtPrompts p;
    return p;
}
// Watches every event of the application until a window paints.
class StampAfterFirstPaint final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            parent()->removeEventFilter(this);
            // Once this paint is done, not in the middle of it.
            QTimer::singleShot(0, parent(), [] { release_start_stamp(); });
            deleteLater();
        }
        return false;
    }
};
// Watches a window until it paints, then runs the work once that paint is
// done; the latest time runs it as well when no paint came.
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> work) : QObject(&window), work_(std::move(work)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) fire();
        return false;
    }
    void fire()
    {
        if (fired_) return;
        fired_ = true;
        parent()->removeEventFilter(this);
        QTimer::singleShot(0, parent(), std::move(work_));
        deleteLater();
    }

private:
    std::function<void()> work_;
    bool fired_ = false;
};
}  // namespace

void run_after_first_paint(QWidget& window, std::function<void()> work, int latestMs)
{
    auto* watch = new AfterFirstPaint(window, std::move(work));
    window.installEventFilter(watch);
    QTimer::singleShot(latestMs, watch, [watch] { watch->fire(); });
}

void write_start_stamp_after_first_paint(QApplication& app)
{
    hold_start_stamp();
    app.installEventFilter(new StampAfterFirstPaint(&app));
}

bool deliver_guarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::exception& e) {
        beep();
        error_box(std::string("ERROR") + CRLF + message_of(e));
    } catch (...) {
        beep();
        error_box("ERROR");
    }
    return false;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return deliver_guarded([&] { return QApplication::notify(receiver, event); });
}

ProgramApp::ProgramApp(int& argc, char** argv, const std::string& programName) : app_(argc, argv)
{
    ignore_write_limit_signal();
    use_builtin_standard_icons();
    QApplication::setApplicationName(qs(programName));
    set_running_program_file(spath(QCoreApplication::applicationFilePath()));
    set_prompts(&qt_prompts());
    write_start_stamp_after_first_paint(app_);
    keep_windows_on_screen();
    offer_program_help_windows();
}

ProgramApp::~ProgramApp()
{
    release_start_stamp();
    release_program_help_windows();
    set_prompts(nullptr);
}

int run_placeholder_program(int argc, char** argv, const std::string& programName)
{
    ProgramApp program(argc, argv, programName);
    QMainWindow window;
    // Every program finds (or prepares) the shared settings file as its main
    // window is created, before anything reads a path or the user role.
    BoxWarnings told(MsgKind::Plain);
    open_suite_ini(true, &told);
    // Help and tips from [Path] HELP, by default "help" beside the programs.
    const SuiteSettings& st = suite_settings();
    std::string help = st.suiteIni ? st.suiteIni->read_string("Path", "HELP", "") : std::string();
    if (help.empty()) help = (st.softwareFolder.empty() ? get_program_dir() : st.softwareFolder) + "help";
    set_program_help(with_trailing_delim(help), "");
    window.setWindowTitle(qs(programName));
    window.resize(800, 600);
    window.show();
    return program.app().exec();
}

}  // namespace marvik
