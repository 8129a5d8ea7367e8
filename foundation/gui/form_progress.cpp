#include "foundation/gui/form_progress.h"

#include "foundation/gui/standard_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace marvik {

FormProgress::FormProgress(QWidget* parent, const QString& caption)
    : form_(*new TFormProgressOnly(parent)), ownWindow_(true)
{
    form_.setWindowTitle(caption);
    form_.setWindowModality(Qt::ApplicationModal);
    connect_cancel();
}

FormProgress::FormProgress(TFormProgressOnly& form) : form_(form) { connect_cancel(); }

void FormProgress::connect_cancel()
{
    QObject::connect(form_.buttonCancel, &QPushButton::clicked, &form_, [this] { cancelled_ = true; });
}

void FormProgress::start(const QString& label)
{
    if (!label.isEmpty()) form_.labelLoading->setText(label);
    cancelled_ = false;
    form_.ProgressBarLoading->setValue(0);
    clock_.start();
    job_.start();
}

void FormProgress::hide() { form_.hide(); }

bool FormProgress::step(double fraction)
{
    const int value = static_cast<int>(fraction * 100.0 + 0.5);
    if (ownWindow_) {
        form_.ProgressBarLoading->setValue(value);
        // The long part is done: what follows (questions, the report) is not
        // to be shown behind the progress window.
        if (fraction >= 1.0) {
            form_.hide();
            return !cancelled_;
        }
        // No events are taken before the window is up: its modality is
        // what keeps another command from starting inside the job.
        if (!form_.isVisible() && job_.elapsed() >= 500) form_.show();
        if (form_.isVisible() && clock_.elapsed() >= 50) {
            QApplication::processEvents();
            clock_.restart();
        }
        return !cancelled_;
    }
    if (clock_.elapsed() >= 50 || fraction >= 1.0) {
        if (!form_.isVisible()) form_.show();
        form_.ProgressBarLoading->setValue(value);
        QApplication::processEvents();
        clock_.restart();
    }
    return !cancelled_;
}

}  // namespace marvik
