// What the one-window forms of the converters and the merger share: the
// message list in bold Courier, the busy state of a run (hourglass, the
// run's buttons off) and a progress that keeps the list drawn while the
// work runs.
#pragma once

#include "programs/columntools/engine/run_view.h"

#include <QElapsedTimer>
#include <QListWidget>

#include <string>
#include <vector>

namespace marvik::columntools {

class MessageList : public QListWidget {
public:
    explicit MessageList(QWidget* parent = nullptr);
    // Adds a line at the end and keeps it in view.
    void add_line(const std::string& line);
    std::vector<std::string> lines() const;
    // The whole list for the clipboard, one line per item.
    QString text() const;
};

// Takes the form's events (but not the user's input) a few times a second.
class EventProgress final : public Progress {
public:
    EventProgress();
    bool step(double fraction) override;

private:
    QElapsedTimer clock_;
};

// A form with a message list that runs one long command at a time.
class RunForm : public QWidget, public RunView {
public:
    explicit RunForm(QWidget* parent = nullptr);

    std::vector<std::string> messages() const { return ListBoxLines->lines(); }
    bool busy() const { return busy_; }

    // RunView.
    void clear_messages() override { ListBoxLines->clear(); }
    void add_message(const std::string& line) override { ListBoxLines->add_line(line); }
    void set_busy(bool busy) override;
    Progress& progress() override { return progress_; }

    MessageList* ListBoxLines;

protected:
    void showEvent(QShowEvent* event) override;
    // The first show's work, once.
    virtual void FormShow() = 0;
    // The buttons that stay off while a command runs.
    virtual std::vector<QWidget*> runButtons() const = 0;

private:
    EventProgress progress_;
    bool shown_ = false;
    bool busy_ = false;
};

}  // namespace marvik::columntools
