// A prompt service for window tests that answers every question the way a
// user who presses Enter does: the suite's real message box is made, shown
// (not modally) and sent the Enter key, and its answer taken. What was asked
// is recorded as RecordingPrompts does. Header-only so that only GUI tests
// pull in widgets.
#pragma once

#include "foundation/gui/qt_prompts.h"
#include "support/recording_prompts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace marvik::test {

class EnterKeyPrompts : public RecordingPrompts {
public:
    using RecordingPrompts::message;
    MsgAnswer message(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons,
                      MsgAnswer enterAnswer) override
    {
        messages.push_back({kind, caption, text, buttons, enterAnswer});
        auto box = make_message_box(nullptr, kind, caption, text, buttons, enterAnswer);
        box->show();
        box->activateWindow();
        QApplication::setActiveWindow(box.get());
        QApplication::processEvents();
        QWidget* target = box.get();
        if (QWidget* f = QApplication::focusWidget(); f && box->isAncestorOf(f)) target = f;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
        const MsgAnswer a = answer_of(*box);
        box->hide();
        return a;
    }
};

}  // namespace marvik::test
