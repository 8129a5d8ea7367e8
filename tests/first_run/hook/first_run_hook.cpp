// A library loaded into a program (LD_PRELOAD) to drive it as a user would on
// its first start and write down what appeared: every modal box and dialog
// (its class, caption, icon and text) and pictures of the windows. It lets a
// test start the real program binary, as the README tells the user to, on
// the offscreen platform.
//
// MARVIK_HOOK_DIR     folder for log.txt and the pictures (NN_name.png)
// MARVIK_HOOK_SCRIPT  steps separated by ';', run in order:
//   dialog=enter|esc|click:TEXT|select:TEXT|file:PATH  wait for a modal
//                       window not yet answered, picture it, then press Enter
//                       or Escape, click the button captioned TEXT, select the
//                       list item TEXT, or type PATH in a file dialog; several
//                       joined by '+' run in turn
//   box=TEXT[@ANSWER]   wait for the message box whose text holds TEXT and
//                       answer it as dialog= does (Enter when not said)
//   wait=MS             let the program run
//   key=F1              press a key (F1, Enter, Escape) in the active window
//   action=TEXT         trigger the main window's menu item captioned TEXT
//   button=TEXT         click the main window's button captioned TEXT
//   help                the program's help command: the menu item whose
//                       caption ends in "Help", else the button "Help"
//   hidehelp            hide the help and tip windows
//   grab                picture and describe every visible window
//   maximize, restore   maximize or restore the main window as a program
//                       does (Qt asks the window manager)
//   activate            make the main window the active one
//   xkey=KEYS           press KEYS on the X display with xdotool (as the
//                       user presses the window manager's keys)
//   mapsize             describe the main window's map: its client area,
//                       the plot area and the map image with its picture
//   clicktrack          click the first coloured point of the map image
//                       (a plotted record) from its centre outwards
//   screenshot=NAME     picture the whole screen, window manager's frames
//                       and all, as NAME.png
//   mark=NAME           write "mark NAME" in the log
//   quit                end the program (exit status 0)
// MARVIK_HOOK_TIMEOUT seconds before a step that never comes ends the
//                       program with status 3 (default 30).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace {

struct Hook {
    QString dir;
    QStringList steps;
    int step = 0;
    int picture = 0;
    qint64 stepStarted = 0;
    qint64 waitUntil = -1;
    QPointer<QWidget> answered;
    int answeredShowing = 0;  // the showing of `answered` that was answered
    QHash<const QObject*, int> showings;
    FILE* log = nullptr;
    QTimer* timer = nullptr;
};

Hook& hook()
{
    static Hook h;
    return h;
}

void say(const QString& line)
{
    if (!hook().log) return;
    std::fputs(line.toUtf8().constData(), hook().log);
    std::fputc('\n', hook().log);
    std::fflush(hook().log);
}

QString one_line(QString s)
{
    s.replace("\r\n", " | ").replace('\n', " | ").replace('\r', " | ");
    return s;
}

QString kind_of(const QWidget* w) { return QString::fromLatin1(typeid(*w).name()); }

QString picture_of(QWidget* w, const QString& what)
{
    Hook& h = hook();
    QString name = QString("%1_%2.png").arg(++h.picture, 2, 10, QChar('0')).arg(what);
    w->grab().save(h.dir + "/" + name);
    return name;
}

QString describe(QWidget* w)
{
    const QRect f = w->frameGeometry();
    QString line = QString("class=%1 title=%2 size=%3x%4 frame=%5,%6,%7x%8")
                       .arg(kind_of(w), one_line(w->windowTitle()))
                       .arg(w->width())
                       .arg(w->height())
                       .arg(f.x())
                       .arg(f.y())
                       .arg(f.width())
                       .arg(f.height());
    {
        // What the caption needs in a title bar's bold font, and labels
        // whose text is wider than the room they have.
        QFont bold = w->font();
        bold.setBold(true);
        line += QString(" title_px=%1").arg(QFontMetrics(bold).horizontalAdvance(w->windowTitle()));
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->window() == w && l->isVisible() && !l->wordWrap() && !l->text().isEmpty() &&
                l->textFormat() != Qt::RichText && !Qt::mightBeRichText(l->text()) &&
                l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
                line += " cut=[" + one_line(l->text()) + "]";
    }
    if (auto* box = qobject_cast<QMessageBox*>(w))
        line += QString(" icon=%1 text=%2").arg(int(box->icon())).arg(one_line(box->text()));
    for (QTextBrowser* b : w->findChildren<QTextBrowser*>())
        line += QString(" browser=%1 chars=%2").arg(b->source().toLocalFile()).arg(b->toPlainText().size());
    for (QTextEdit* e : w->findChildren<QTextEdit*>())
        if (!qobject_cast<QTextBrowser*>(e) && e->isVisible())
            line += QString(" edit_chars=%1").arg(e->toPlainText().size());
    for (QPlainTextEdit* e : w->findChildren<QPlainTextEdit*>())
        if (e->isVisible()) line += QString(" plain_chars=%1").arg(e->toPlainText().size());
    if (qobject_cast<QMainWindow*>(w) || !qobject_cast<QDialog*>(w))
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->window() == w && l->isVisible() && !l->text().isEmpty())
                line += " label=[" + one_line(l->text()) + "]";
    return line;
}

void finish(int status)
{
    say(QString("end status=%1").arg(status));
    if (hook().log) std::fclose(hook().log);
    std::_Exit(status);
}

// Through QTest, so that shortcuts (F1) work as a real key press does.
void press(QWidget* target, int key)
{
    if (target) QTest::keyClick(target, Qt::Key(key));
}

int key_named(const QString& name)
{
    if (name == "F1") return Qt::Key_F1;
    if (name == "Enter") return Qt::Key_Return;
    if (name == "Escape") return Qt::Key_Escape;
    return 0;
}

QMainWindow* main_window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) return m;
    return nullptr;
}

// Answers the modal window `w` as the step says; false when it cannot. The
// presses and clicks run from the event loop, not from the hook's timer: the
// program may open its next modal box from them.
bool answer_now(QWidget* w, const QString& how);
bool answer(QWidget* w, const QString& how)
{
    const QStringList parts = how.split('+');
    for (const QString& part : parts) {
        if (part.startsWith("click:")) {
            bool found = false;
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (QString(b->text()).remove('&') == part.mid(6) && b->isVisible() && b->isEnabled()) found = true;
            if (!found) return false;
        }
    }
    QPointer<QWidget> p(w);
    QTimer::singleShot(0, w, [p, parts] {
        for (const QString& part : parts)
            if (p) answer_now(p, part);
    });
    return true;
}

bool answer_now(QWidget* w, const QString& how)
{
    if (how == "enter") {
        QWidget* focus = w->focusWidget() ? w->focusWidget() : w;
        press(focus, Qt::Key_Return);
        return true;
    }
    if (how == "esc") {
        press(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        return true;
    }
    if (how.startsWith("click:")) {
        QString text = how.mid(6);
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (QString(b->text()).remove('&') == text && b->isVisible() && b->isEnabled()) {
                b->click();
                return true;
            }
        }
        return false;
    }
    if (how.startsWith("select:")) {
        for (QListWidget* list : w->findChildren<QListWidget*>()) {
            const auto found = list->findItems(how.mid(7), Qt::MatchExactly);
            if (found.isEmpty()) continue;
            list->setCurrentItem(found.first());
            found.first()->setSelected(true);
            return true;
        }
        return false;
    }
    if (how.startsWith("file:")) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        if (!fd) return false;
        // Typed into the name box and Enter pressed, as the user does.
        auto* name = fd->findChild<QLineEdit*>("fileNameEdit");
        if (!name) return false;
        name->setText(how.mid(5));
        press(name, Qt::Key_Return);
        return true;
    }
    return false;
}

// A window shown again after its last answer (dialogs are kept and reused)
// counts as a new one.
bool unanswered(QWidget* w)
{
    const Hook& h = hook();
    return w != h.answered || h.showings.value(w) != h.answeredShowing;
}

struct ShowCounter : QObject {
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            ++hook().showings[o];
        return false;
    }
};

void tick()
{
    Hook& h = hook();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (h.step >= h.steps.size()) return;
    const int limit = qEnvironmentVariableIsSet("MARVIK_HOOK_TIMEOUT")
                          ? qEnvironmentVariableIntValue("MARVIK_HOOK_TIMEOUT")
                          : 30;
    if (now - h.stepStarted > limit * 1000) {
        say(QString("timeout step=%1 %2").arg(h.step).arg(h.steps[h.step]));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) say("open " + picture_of(w, "timeout") + " " + describe(w));
        finish(3);
    }
    const QString s = h.steps[h.step];
    const QString key = s.section('=', 0, 0), value = s.section('=', 1);
    bool done = false;
    if (key == "dialog") {
        // A modal box, or a dialog the program shows without blocking.
        QWidget* m = QApplication::activeModalWidget();
        if (!m)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QDialog*>(w) && w->isVisible() && unanswered(w)) m = w;
        if (m && m->isVisible() && unanswered(m)) {
            say("modal " + picture_of(m, "modal") + " " + describe(m) + " answer=" + value);
            if (!answer(m, value)) {
                say("cannot answer " + value);
                finish(4);
            }
            h.answered = m;
            h.answeredShowing = h.showings.value(m);
            done = true;
        }
    } else if (key == "box") {
        // Waits for the message box saying `value` (other modal windows on
        // the way, a progress window say, are left to close by themselves).
        const QString text = value.section('@', 0, 0);
        const QString how = value.contains('@') ? value.section('@', 1) : QString("enter");
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible() && unanswered(box) && box->text().contains(text)) {
            say("modal " + picture_of(box, "modal") + " " + describe(box) + " answer=" + how);
            if (!answer(box, how)) {
                say("cannot answer " + how);
                finish(4);
            }
            h.answered = box;
            h.answeredShowing = h.showings.value(box);
            done = true;
        }
    } else if (key == "wait") {
        if (h.waitUntil < 0) h.waitUntil = now + value.toInt();
        if (now >= h.waitUntil) {
            h.waitUntil = -1;
            done = true;
        }
    } else if (key == "key") {
        QWidget* target = QApplication::activeModalWidget();
        if (!target) target = main_window();
        if (!target)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !qobject_cast<QDialog*>(w) && w->findChildren<QTextEdit*>().isEmpty()) target = w;
        if (target) {
            QWidget* focus = target->focusWidget() ? target->focusWidget() : target;
            say("key " + value + " to " + describe(target));
            // As the user clicks into the window before pressing the key.
            target->activateWindow();
            QPointer<QWidget> f(focus);
            const int k = key_named(value);
            QTimer::singleShot(300, focus, [f, k] {
                if (f)
                    say("press to " + kind_of(f) + " active=" +
                        (QApplication::activeWindow() ? kind_of(QApplication::activeWindow()) : QString("none")));
                press(f, k);
            });
            done = true;
        }
    } else if (key == "action") {
        if (QMainWindow* mw = main_window()) {
            for (QAction* a : mw->findChildren<QAction*>()) {
                if (QString(a->text()).remove('&') == value && a->isEnabled()) {
                    say("action " + value);
                    QTimer::singleShot(0, a, [a] { a->trigger(); });
                    done = true;
                    break;
                }
            }
        }
    } else if (key == "button" || key == "help") {
        {
            QWidget* top = main_window();
            if (!top)
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && !qobject_cast<QDialog*>(w)) top = w;
            QAction* item = nullptr;
            if (key == "help" && top)
                for (QAction* a : top->findChildren<QAction*>())
                    if (QString(a->text()).remove('&').endsWith("Help") && a->isEnabled() && !a->menu()) item = a;
            QAbstractButton* button = nullptr;
            const QString caption = key == "help" ? QString("Help") : value;
            if (!item && top)
                for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
                    if (b->window() == top && QString(b->text()).remove('&') == caption && b->isVisible() &&
                        b->isEnabled())
                        button = b;
            if (item) {
                say("menu " + QString(item->text()).remove('&'));
                QTimer::singleShot(0, item, [item] { item->trigger(); });
                done = true;
            } else if (button) {
                say("button " + caption);
                QTimer::singleShot(0, button, [button] { button->click(); });
                done = true;
            }
        }
    } else if (key == "hidehelp") {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QMainWindow*>(w) && !w->findChildren<QTextEdit*>().isEmpty()) w->hide();
        done = true;
    } else if (key == "mark") {
        say("mark " + value);
        done = true;
    } else if (key == "grab") {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) say("window " + picture_of(w, "window") + " " + describe(w));
        done = true;
    } else if (key == "maximize" || key == "restore" || key == "activate") {
        if (QMainWindow* mw = main_window()) {
            say(key + " " + describe(mw));
            if (key == "maximize") mw->showMaximized();
            else if (key == "restore")
                mw->showNormal();
            else {
                mw->raise();
                mw->activateWindow();
            }
            done = true;
        }
    } else if (key == "xkey") {
        say("xkey " + value);
        const int status = QProcess::execute("xdotool", {"key", "--clearmodifiers", value});
        if (status != 0) {
            say(QString("xdotool failed status=%1").arg(status));
            finish(4);
        }
        done = true;
    } else if (key == "mapsize") {
        if (QMainWindow* mw = main_window()) {
            const QWidget* area = mw->findChild<QWidget*>("plotArea");
            const QWidget* image = mw->findChild<QWidget*>("imageMap");
            const QScreen* screen = mw->screen();
            if (area && image && screen) {
                const QRect g = image->geometry();
                const QRect avail = screen->availableGeometry();
                // The part of the plot area's right side the program's
                // windows that stay on top (the legend) stand over: from the
                // left edge of one over its right half.
                const QRect areaOnScreen(area->mapToGlobal(QPoint(0, 0)), area->size());
                int clear = 0;
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t != mw && t->isVisible() && (t->windowFlags() & Qt::WindowStaysOnTopHint)) {
                        const QRect tf = t->frameGeometry();
                        if (tf.intersects(areaOnScreen) && tf.center().x() > areaOnScreen.center().x())
                            clear = std::max(clear, areaOnScreen.right() - tf.left() + 1);
                    }
                say(QString("map clear=%14 client=%1x%2 frame=%3x%4 area=%5x%6 image=%7,%8,%9x%10 screen=%11x%12 "
                            "state=%13")
                        .arg(mw->width())
                        .arg(mw->height())
                        .arg(mw->frameGeometry().width())
                        .arg(mw->frameGeometry().height())
                        .arg(area->width())
                        .arg(area->height())
                        .arg(g.x())
                        .arg(g.y())
                        .arg(g.width())
                        .arg(g.height())
                        .arg(avail.width())
                        .arg(avail.height())
                        .arg(int(mw->windowState()))
                        .arg(clear));
                done = true;
            }
        }
    } else if (key == "clicktrack") {
        QMainWindow* mw = main_window();
        QWidget* image = mw ? mw->findChild<QWidget*>("imageMap") : nullptr;
        if (image) {
            const QImage picture = image->grab().toImage();
            const QPoint centre(picture.width() / 2, picture.height() / 2);
            QPoint found(-1, -1);
            for (int r = 0; r < std::max(picture.width(), picture.height()) && found.x() < 0; ++r)
                for (int dy = -r; dy <= r && found.x() < 0; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        if (std::abs(dx) != r && std::abs(dy) != r) continue;
                        const QPoint p = centre + QPoint(dx, dy);
                        if (!picture.rect().contains(p)) continue;
                        const QColor c = picture.pixelColor(p);
                        if (c.hsvSaturation() > 120 && c.value() > 60) {
                            found = p;
                            break;
                        }
                    }
            if (found.x() >= 0) {
                say(QString("clicktrack at=%1,%2").arg(found.x()).arg(found.y()));
                QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, found);
                done = true;
            }
        }
    } else if (key == "screenshot") {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QString name = h.dir + "/" + value + ".png";
            screen->grabWindow(0).save(name);
            say("screenshot " + name);
            done = true;
        }
    } else if (key == "quit") {
        finish(0);
    } else {
        say("unknown step " + s);
        finish(4);
    }
    if (done) {
        ++h.step;
        h.stepStarted = now;
    }
}

void start_hook()
{
    Hook& h = hook();
    h.dir = qEnvironmentVariable("MARVIK_HOOK_DIR");
    if (h.dir.isEmpty()) return;
    h.log = std::fopen(QFile::encodeName(h.dir + "/log.txt").constData(), "w");
    h.steps = qEnvironmentVariable("MARVIK_HOOK_SCRIPT").split(';', Qt::SkipEmptyParts);
    h.stepStarted = QDateTime::currentMSecsSinceEpoch();
    say("start " + QCoreApplication::applicationFilePath());
    QCoreApplication::instance()->installEventFilter(new ShowCounter);
    h.timer = new QTimer(QCoreApplication::instance());
    QObject::connect(h.timer, &QTimer::timeout, [] { tick(); });
    h.timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start_hook)
