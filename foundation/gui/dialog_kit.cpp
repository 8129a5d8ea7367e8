#include "foundation/gui/dialog_kit.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace marvik {

void dialog_show_help(const std::string&) {}
void dialog_close_help() {}

MarvikDialog::MarvikDialog(QWidget* parent) : QDialog(parent)
{
    // A window-wide shortcut sees F1 whichever control has the focus.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { helpRequested(); });
}

void MarvikDialog::reject()
{
    dialog_close_help();
    QDialog::reject();
}

void MarvikDialog::helpRequested()
{
    if (!helpKeyword_.empty()) dialog_show_help(helpKeyword_);
}

void MarvikDialog::settleButtons(QPushButton* defaultButton)
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(b == defaultButton);
    }
}

QPushButton* MarvikDialog::makeButton(const char* objectName, const QString& text)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(objectName));
    return b;
}

}  // namespace marvik
