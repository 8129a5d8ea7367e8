/*
 * Shows a run's messages and busy state while the work occupies the form's own thread. Events are
 * taken by hand, in set_busy and at most about every 100 ms in step, with user input excluded, so
 * no click can start a second command midway.
 */
#include "programs/columntools/form_kit.h"

#include <QApplication>
#include <QShowEvent>

namespace marvik::columntools {

MessageList::MessageList(QWidget* parent) : QListWidget(parent)
{
    setObjectName("ListBoxLines");
    QFont mono("Courier New");
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    setFont(mono);
}

void MessageList::add_line(const std::string& line)
{
    // Latin-1 maps each byte to one character, so lines() gives back the same bytes.
    addItem(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    scrollToBottom();
}

std::vector<std::string> MessageList::lines() const
{
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i) out.push_back(item(i)->text().toLatin1().toStdString());
    return out;
}

QString MessageList::text() const
{
    QString all;
    for (int i = 0; i < count(); ++i) all += item(i)->text() + "\n";
    return all;
}

EventProgress::EventProgress() { clock_.start(); }

bool EventProgress::step(double)
{
    if (clock_.elapsed() >= 100) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        clock_.restart();
    }
    return true;
}

RunForm::RunForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("TFormMain");
    ListBoxLines = new MessageList(this);
}

void RunForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A later show, as after hiding the window, must not repeat FormShow.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void RunForm::set_busy(bool busy)
{
    // Override cursors stack, so a repeated call must not set or restore one twice.
    if (busy == busy_) return;
    busy_ = busy;
    for (QWidget* b : runButtons()) b->setEnabled(!busy);
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace marvik::columntools
