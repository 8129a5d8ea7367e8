// A library loaded into a program (LD_PRELOAD) to drive it as a user would on
// its first start and write down what appeared: every modal box and dialog
// (its class, caption, icon and text) and pictures of the windows. It lets a
// test start the real program binary, as the README tells the user to, on
// the offscreen platform.
//
// MARVIK_HOOK_DIR     folder for log.txt and the pictures (NN_name.png)
// MARVIK_HOOK_SCRIPT  steps separated by ';', run in order:
//   dialog=enter|esc|click:TEXT|select:TEXT|file:PATH|set:NAME=TEXT|
//          check:NAME|none
//                       wait for a modal window not yet answered (on a
//                       screen with a window manager: framed by it and at
//                       rest), picture it, then press Enter or Escape, click
//                       the button captioned TEXT, select the list item
//                       TEXT, type PATH in a file dialog, put TEXT in the
//                       edit named NAME, tick the box named NAME, or leave
//                       it open (none); several joined by '+' run in turn
//   box=TEXT[@ANSWER]   wait for the message box whose text holds TEXT and
//                       answer it as dialog= does (Enter when not said)
//   idle                wait until the program has done what the steps
//                       before asked and its event loop has stood still: the
//                       steps' presses and clicks have run, no one-off timer
//                       of the program is still to fire (the map window's
//                       wait for a window manager's size, the end of a
//                       drag) and no event has reached any object over two
//                       ticks of the hook's timer (the work the programs
//                       leave for after a paint is queued as events, so it
//                       is done by then; a long task holding the loop ends
//                       before the next tick)
//   until=active|maximized|normal  wait until the main window is the
//                       active one, maximized, or neither maximized nor
//                       minimized (the window manager has done it)
//   key=F1              press a key (F1, Enter, Escape) in the active window
//   action=TEXT         trigger the main window's menu item captioned TEXT
//                       (#NAME: the item named NAME)
//   window=KIND         wait for a window whose class name holds KIND to be
//                       shown and at rest, and describe it
//   gone=KIND           wait until no window whose class name holds KIND is
//                       shown
//   clickat=FX,FY       click the first coloured point of the map image
//                       from the point at fractions FX, FY of its size
//   button=TEXT         click the main window's button captioned TEXT
//   help                the program's help command: the menu item whose
//                       caption ends in "Help", else the button "Help"
//   hidehelp            hide the help and tip windows
//   grab                picture and describe every visible window
//
// A window's description gives its class, caption, size and frame, where it
// stands against the program's main window (main_menu=, main_work=: the
// main window's menu bar and its map, or the whole of a main form; others=:
// the frames of the other windows shown, above=: those of them that stay on
// top) and what it cannot show: cut=[TEXT] for a text wider than its
// control, overflow=N for speed buttons put into the ">>" menu, outside=[NAME]
// for a control beyond the window's edges.
//   maximize, restore   maximize or restore the main window as a program
//                       does (Qt asks the window manager)
//   activate            make the main window the active one
//   xkey=KEYS           press KEYS on the X display with xdotool (as the
//                       user presses the window manager's keys)
//   mapsize             describe the main window's map: its client area,
//                       the plot area and the map image with its picture
//   clicktrack          click the first coloured point of the map image
//                       (a plotted record) from its centre outwards
//   ctrlclick=NAME      Ctrl+click the main window's control named NAME
//   screenshot=NAME     picture the whole screen, window manager's frames
//                       and all, as NAME.png
//   mark=NAME           write "mark NAME" in the log
//   geometry=L,T,W,H    place the main window as the user moves and sizes it
//   touch=PATH          create the empty file PATH (tells a test or another
//                       program that this one got here)
//   waitfile=PATH       wait until the file PATH exists
//   close               close the main window as the user does (its close
//                       handler runs, and the program ends on its own)
//   quit                end the program (exit status 0)
// MARVIK_HOOK_TIMEOUT seconds before a step that never comes ends the
//                       program with status 3 (default 30).
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenuBar>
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
#include <QToolButton>
#include <QWidget>
#include <QWindow>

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
    qint64 lastTick = 0;   // when the hook's timer last ticked
    qint64 lastEvent = 0;  // when an event last reached any object but the hook's timer
    int quietTicks = 0;    // ticks in a row with no such event since the one before
    int pending = 0;       // the steps' presses and clicks not yet run
    QPointer<QWidget> answered;
    int answeredShowing = 0;  // the showing of `answered` that was answered
    QHash<const QObject*, int> showings;
    QPointer<QWidget> firstWindow;  // the first window shown that is no dialog
    // Each window's frame at the last tick and for how many ticks it has
    // stood there.
    QHash<const QObject*, QPair<QRect, int>> rest;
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

QMainWindow* main_window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) return m;
    return nullptr;
}

// Runs `work` on `context` from the event loop after `ms`; `idle` waits
// for it.
template <typename Work>
void later(int ms, QObject* context, Work work)
{
    ++hook().pending;
    QPointer<QObject> alive(context);
    QTimer::singleShot(ms, qApp, [alive, work] {
        --hook().pending;
        if (alive) work();
    });
}

// The frame of `w` as the window manager drew it (asked of the platform:
// Qt's QWidget::frameGeometry is brought up to date only when the window
// moves after it was framed); without a window manager, the window.
QRect frame_of(const QWidget* w)
{
    const QWindow* h = w->windowHandle();
    return h && w->isVisible() ? h->frameGeometry() : w->frameGeometry();
}

bool framed(const QWidget* w)
{
    const QWindow* h = w->windowHandle();
    return h && w->isVisible() && !h->frameMargins().isNull();
}

QString rect_text(const QRect& r)
{
    return QString("%1,%2,%3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The widest line of `text` in `fm`.
int text_width(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The program's main window: its map window, else the first window it
// showed that is no dialog (a main form).
QWidget* program_main()
{
    if (QMainWindow* m = main_window()) return m;
    QWidget* first = hook().firstWindow;
    return first && first->isVisible() ? first : nullptr;
}

// Whether `c` lies inside a scrolled area of `w` (whose view legitimately
// shows only part of it) or in the speed-button row (reported as overflow).
bool scrolled_or_speed_button(const QWidget* c, const QWidget* w)
{
    for (const QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
        if (p->objectName() == "panelSpeedButtons") return true;
    }
    return false;
}

// What `w` cannot show of what it holds: texts wider than their controls,
// speed buttons put into the ">>" menu, controls beyond the window's edges.
QString hidden_parts(QWidget* w)
{
    QString out;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (l->window() != w || !l->isVisible() || l->wordWrap() || l->text().isEmpty() ||
            l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
            continue;
        // A label that draws itself (the map's status hint fits a long
        // text in a smaller font) shows its whole text as its tool tip once
        // it has had to cut it; a plain label is cut where its text is
        // wider than it.
        const bool ownDrawing = typeid(*l) != typeid(QLabel);
        if (ownDrawing) l->grab();
        if (ownDrawing ? l->toolTip() == l->text()
                       : text_width(l->fontMetrics(), l->text()) > l->contentsRect().width())
            out += " cut=[" + one_line(l->text()) + "]";
    }
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (b->window() != w || !b->isVisible() || b->text().isEmpty() || scrolled_or_speed_button(b, w)) continue;
        // The caption with the room the style keeps beside it: the box or
        // circle of a check or radio button, a push button's margins.
        const QString caption = QString(b->text()).remove('&');
        int need = text_width(b->fontMetrics(), caption);
        if (qobject_cast<QCheckBox*>(b))
            need += b->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                    b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        else if (qobject_cast<QRadioButton*>(b))
            need += b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                    b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
        else if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            need = std::max(need, t->iconSize().width()) + 6;
        else
            need += 6 + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        if (b->width() < need) out += " cut=[" + one_line(caption) + "]";
    }
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->window() != w || !c->isVisible() || scrolled_or_speed_button(c, w) || c->objectName() == "sbuttonMore" ||
            qobject_cast<QMenu*>(c))
            continue;
        if (!qobject_cast<QAbstractButton*>(c) && !qobject_cast<QLineEdit*>(c) && !qobject_cast<QLabel*>(c) &&
            !qobject_cast<QAbstractSpinBox*>(c) && !qobject_cast<QComboBox*>(c) && !qobject_cast<QGroupBox*>(c))
            continue;
        // The part of the control its parents let show.
        QRect shown(c->mapTo(w, QPoint(0, 0)), c->size());
        for (QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
            shown = shown.intersected(QRect(p->mapTo(w, QPoint(0, 0)), p->size()));
            if (p == w) break;
        }
        if (shown.width() < c->width() - 1 || shown.height() < c->height() - 1)
            out += " outside=[" + (c->objectName().isEmpty() ? kind_of(c) : c->objectName()) + "]";
    }
    for (QWidget* more : w->findChildren<QWidget*>("sbuttonMore"))
        if (more->isVisible()) {
            int n = 0;
            if (QWidget* panel = w->findChild<QWidget*>("panelSpeedButtons"))
                for (QAbstractButton* b : panel->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
                    if (b->isVisibleTo(panel) && b->geometry().right() >= more->x()) ++n;
            out += QString(" overflow=%1").arg(n);
        }
    return out;
}

// Where `w` stands against the program's main window and its other windows.
QString placement(QWidget* w)
{
    QString out;
    QWidget* main = program_main();
    if (!main || main == w) return out;
    if (auto* mw = qobject_cast<QMainWindow*>(main); mw && mw->menuBar() && mw->menuBar()->isVisible())
        out += " main_menu=" + rect_text(QRect(mw->menuBar()->mapToGlobal(QPoint(0, 0)), mw->menuBar()->size()));
    const QWidget* work = main->findChild<QWidget*>("plotArea");
    if (!work) work = main;
    out += " main_work=" + rect_text(QRect(work->mapToGlobal(QPoint(0, 0)), work->size()));
    out += " main_frame=" + rect_text(frame_of(main));
    QStringList others, above;
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (t == w || t == main || !t->isVisible() || t->windowType() == Qt::ToolTip || t->windowType() == Qt::Popup)
            continue;
        others << rect_text(frame_of(t));
        if (t->windowFlags() & Qt::WindowStaysOnTopHint) above << rect_text(frame_of(t));
    }
    out += " others=[" + others.join(';') + "] above=[" + above.join(';') + "]";
    return out;
}

QString describe(QWidget* w)
{
    const QRect f = frame_of(w);
    QString line = QString("class=%1 title=%2 size=%3x%4 frame=%5,%6,%7x%8")
                       .arg(kind_of(w), one_line(w->windowTitle()))
                       .arg(w->width())
                       .arg(w->height())
                       .arg(f.x())
                       .arg(f.y())
                       .arg(f.width())
                       .arg(f.height());
    {
        // What the caption needs in a title bar's bold font, what the
        // window cannot show, and where it stands.
        QFont bold = w->font();
        bold.setBold(true);
        line += QString(" title_px=%1").arg(QFontMetrics(bold).horizontalAdvance(w->windowTitle()));
        line += QString(" modal=%1 ontop=%2")
                    .arg(w->isModal() ? 1 : 0)
                    .arg(w->windowFlags() & Qt::WindowStaysOnTopHint ? 1 : 0);
        line += hidden_parts(w);
        line += placement(w);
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
    if (how == "none") return true;
    QPointer<QWidget> p(w);
    later(0, w, [p, parts] {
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
    if (how.startsWith("check:")) {
        auto* box = w->findChild<QAbstractButton*>(how.mid(6));
        if (!box) return false;
        if (!box->isChecked()) box->click();
        return true;
    }
    if (how.startsWith("set:")) {
        const QString name = how.mid(4).section('=', 0, 0), text = how.mid(4).section('=', 1);
        auto* edit = w->findChild<QLineEdit*>(name);
        if (!edit) return false;
        edit->setText(text);
        return true;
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
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            ++hook().showings[o];
            auto* w = static_cast<QWidget*>(o);
            if (!hook().firstWindow && !qobject_cast<QDialog*>(w) && w->windowType() != Qt::ToolTip &&
                w->windowType() != Qt::Popup)
                hook().firstWindow = w;
        }
        if (o != hook().timer) hook().lastEvent = QDateTime::currentMSecsSinceEpoch();
        return false;
    }
};

// Whether `w` is at rest where it will stay: under a window manager framed
// by it, and its frame unchanged over the last two ticks (the program and
// the manager place a window in a few steps after it is shown).
bool settled(QWidget* w)
{
    if (qEnvironmentVariableIsSet("NOSETTLEDBG")) return true;
    const bool managed = QGuiApplication::platformName() == "xcb";
    QPair<QRect, int>& r = hook().rest[w];
    return (!managed || framed(w)) && r.first == frame_of(w) && r.second >= 2;
}

// Counts the ticks each shown window's frame has stood still.
void note_rest()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        QPair<QRect, int>& r = hook().rest[w];
        if (r.first == frame_of(w)) ++r.second;
        else
            r = {frame_of(w), 0};
    }
}

// Whether a one-off timer of the program's windows or application is still
// to fire: what it starts is part of what the steps before asked for.
bool timer_to_fire()
{
    QList<QTimer*> timers = QCoreApplication::instance()->findChildren<QTimer*>();
    for (QWidget* w : QApplication::topLevelWidgets()) timers += w->findChildren<QTimer*>();
    for (const QTimer* t : timers)
        if (t != hook().timer && t->isActive() && t->isSingleShot()) return true;
    return false;
}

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
    note_rest();
    // A tick with no event since the one before: the loop stood still
    // between them (one delivered late, after a task that held the loop,
    // counts at its delivery).
    h.quietTicks = h.lastEvent < h.lastTick ? h.quietTicks + 1 : 0;
    h.lastTick = now;
    const QString s = h.steps[h.step];
    const QString key = s.section('=', 0, 0), value = s.section('=', 1);
    bool done = false;
    if (key == "dialog") {
        // A modal box, or a dialog the program shows without blocking.
        QWidget* m = QApplication::activeModalWidget();
        if (!m)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QDialog*>(w) && w->isVisible() && unanswered(w)) m = w;
        if (m && m->isVisible() && unanswered(m) && settled(m)) {
            say("modal " + picture_of(m, "modal") + " " + describe(m) + " answer=" + value);
            if (!answer(m, value)) {
                say("cannot answer " + value);
                finish(4);
            }
            // One left open is answered by a later step.
            if (value != "none") {
                h.answered = m;
                h.answeredShowing = h.showings.value(m);
            }
            done = true;
        }
    } else if (key == "box") {
        // Waits for the message box saying `value` (other modal windows on
        // the way, a progress window say, are left to close by themselves).
        const QString text = value.section('@', 0, 0);
        const QString how = value.contains('@') ? value.section('@', 1) : QString("enter");
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible() && unanswered(box) && box->text().contains(text) && settled(box)) {
            say("modal " + picture_of(box, "modal") + " " + describe(box) + " answer=" + how);
            if (!answer(box, how)) {
                say("cannot answer " + how);
                finish(4);
            }
            h.answered = box;
            h.answeredShowing = h.showings.value(box);
            done = true;
        }
    } else if (key == "idle") {
        done = h.pending == 0 && h.quietTicks >= 2 && !timer_to_fire();
    } else if (key == "until") {
        if (QMainWindow* mw = main_window()) {
            if (value == "active") done = QApplication::activeWindow() == mw;
            else if (value == "maximized")
                done = mw->isMaximized();
            else if (value == "normal")
                done = !(mw->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
            else {
                say("unknown step " + s);
                finish(4);
            }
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
            later(300, focus, [f, k] {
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
                const bool named = value.startsWith('#') ? a->objectName() == value.mid(1)
                                                         : QString(a->text()).remove('&') == value;
                if (named && a->isEnabled()) {
                    say("action " + value);
                    later(0, a, [a] { a->trigger(); });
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
                later(0, item, [item] { item->trigger(); });
                done = true;
            } else if (button) {
                say("button " + caption);
                later(0, button, [button] { button->click(); });
                done = true;
            }
        }
    } else if (key == "window") {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && kind_of(w).contains(value) && settled(w)) {
                say("window " + picture_of(w, "window") + " " + describe(w));
                done = true;
                break;
            }
    } else if (key == "gone") {
        done = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && kind_of(w).contains(value)) done = false;
    } else if (key == "hidehelp") {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QMainWindow*>(w) && !w->findChildren<QTextEdit*>().isEmpty()) w->hide();
        done = true;
    } else if (key == "mark") {
        say("mark " + value);
        done = true;
    } else if (key == "geometry") {
        const QStringList n = value.split(',');
        if (QMainWindow* mw = main_window(); mw && n.size() == 4) {
            mw->move(n[0].toInt(), n[1].toInt());
            mw->resize(n[2].toInt(), n[3].toInt());
            say("geometry " + describe(mw));
            done = true;
        }
    } else if (key == "touch") {
        QFile f(value);
        done = f.open(QIODevice::WriteOnly);
        say("touch " + value);
    } else if (key == "waitfile") {
        done = QFile::exists(value);
    } else if (key == "close") {
        if (QMainWindow* mw = main_window()) {
            say("close " + describe(mw));
            later(0, mw, [mw] { mw->close(); });
            done = true;
        }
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
    } else if (key == "clicktrack" || key == "clickat") {
        QMainWindow* mw = main_window();
        QWidget* image = mw ? mw->findChild<QWidget*>("imageMap") : nullptr;
        if (image) {
            const QImage picture = image->grab().toImage();
            const double fx = key == "clickat" ? value.section(',', 0, 0).toDouble() : 0.5;
            const double fy = key == "clickat" ? value.section(',', 1, 1).toDouble() : 0.5;
            const QPoint centre(int(picture.width() * fx), int(picture.height() * fy));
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
    } else if (key == "ctrlclick") {
        QMainWindow* mw = main_window();
        QWidget* target = mw ? mw->findChild<QWidget*>(value) : nullptr;
        if (target && target->isVisible()) {
            say("ctrlclick " + value);
            QTest::mouseClick(target, Qt::LeftButton, Qt::ControlModifier, target->rect().center());
            done = true;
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
