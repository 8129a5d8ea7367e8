// Driving a dialog in a GUI test without a modal loop: open it, press keys,
// grab it to a picture. Header-only so that only GUI tests pull in widgets.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace marvik::test {

// How many of a window's children are of C++ type T. For classes without a
// meta-object of their own, which findChildren<T*> cannot tell apart.
template <class T>
int children_of_type(const QObject* w)
{
    int n = 0;
    for (QObject* o : w->findChildren<QObject*>()) n += dynamic_cast<T*>(o) != nullptr;
    return n;
}

// The child of `w` of type T with the object name `name`: a menu item,
// button or pane found by what it is, as a user finds it. None fails the
// test (GoogleTest reports the exception).
template <class T>
T* named(const QObject& w, const char* name)
{
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    if (!child) throw std::logic_error(std::string("no child named ") + name);
    return child;
}

// Opens `d` window-modally (returns at once) and makes it the active window,
// so focus changes inside it behave as for a user.
inline void open_dialog(QDialog& d)
{
    d.open();
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
}

// Sends a key press and release to the widget with the focus (or `to`).
inline void press_key(QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = to ? to : QApplication::focusWidget();
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

// Saves `picture` as NAME.png when MARVIK_GRAB_DIR names a folder, for
// looking at windows and maps as a user sees them.
inline void save_if_asked(const QImage& picture, const char* name)
{
    QByteArray dir = qgetenv("MARVIK_GRAB_DIR");
    if (dir.isEmpty()) return;
    picture.save(QString::fromLocal8Bit(dir) + "/" + QString::fromLatin1(name) + ".png");
}

// The same for a picture of the widget `w`.
inline void grab_if_asked(QWidget& w, const char* name)
{
    if (qEnvironmentVariableIsEmpty("MARVIK_GRAB_DIR")) return;
    save_if_asked(w.grab().toImage(), name);
}

}  // namespace marvik::test
