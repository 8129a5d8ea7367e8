// A long job's progress shown in the suite's progress window
// (TFormProgressOnly): the bar moves and the window takes its events a few
// times a second while the job runs, so its Cancel can be pressed; the job
// learns of the Cancel at its next step. A window of the progress's own
// shows once the job has run half a second (a shorter job would only flash
// it), and is application-modal, so no other command starts in the
// middle of the job. A window of the progress's own hides when the job's
// loop reaches its end, before the job's questions and report.
#pragma once

#include "foundation/progress.h"

#include <QElapsedTimer>
#include <QString>

class QWidget;

namespace marvik {

class TFormProgressOnly;

class FormProgress final : public Progress {
public:
    // Over a progress window of `parent`'s own, captioned `caption`.
    FormProgress(QWidget* parent, const QString& caption);
    // Over a progress window the caller made.
    explicit FormProgress(TFormProgressOnly& form);
    // Before each job: the label, the bar at 0, no Cancel pressed.
    void start(const QString& label);
    // Hides the window after the job.
    void hide();
    bool step(double fraction) override;
    bool cancelled() const { return cancelled_; }
    TFormProgressOnly& form() { return form_; }

    // One job from start() to hide().
    class Job {
    public:
        Job(FormProgress& p, const QString& label) : p_(p) { p_.start(label); }
        ~Job() { p_.hide(); }
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        Progress& progress() { return p_; }

    private:
        FormProgress& p_;
    };

private:
    void connect_cancel();

    TFormProgressOnly& form_;
    QElapsedTimer clock_;  // since the events were last taken
    QElapsedTimer job_;    // since the job started
    bool cancelled_ = false;
    bool ownWindow_ = false;
};

}  // namespace marvik
