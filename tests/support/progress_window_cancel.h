// Presses the Cancel of a program's progress window once its bar first
// moves past 0, as a user would while a long job runs, and keeps the label
// the window showed then.
#pragma once

#include "foundation/gui/form_progress.h"
#include "foundation/gui/standard_dialogs.h"

#include <QLabel>
#include <QObject>
#include <QProgressBar>
#include <QPushButton>

#include <string>

namespace marvik::test {

class CancelAtFirstMove {
public:
    explicit CancelAtFirstMove(TFormProgressOnly& form) : form_(form)
    {
        connection_ = QObject::connect(form.ProgressBarLoading, &QProgressBar::valueChanged, form.buttonCancel,
                                       [this](int v) {
                                           if (v <= 0 || pressed) return;
                                           pressed = true;
                                           label = form_.labelLoading->text().toStdString();
                                           form_.buttonCancel->click();
                                       });
    }
    ~CancelAtFirstMove() { QObject::disconnect(connection_); }
    CancelAtFirstMove(const CancelAtFirstMove&) = delete;
    CancelAtFirstMove& operator=(const CancelAtFirstMove&) = delete;

    bool pressed = false;
    std::string label;  // the window's label when Cancel was pressed

private:
    TFormProgressOnly& form_;
    QMetaObject::Connection connection_;
};

}  // namespace marvik::test
