/*
 * Shows a modal notice with read-only text, a check box and Accept, Abort and Help buttons. Each
 * time the program shows it, formShow takes the text, Accept caption and help settings from
 * warning_show and copies them into the widgets. Accept passes the check box to warning_accept
 * before the dialog closes, while Abort rejects without touching the state.
 */
#include "mapwindow/dialogs/nav_warning_dialog.h"

#include "foundation/gui/qt_prompts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace marvik {

TdialogWarning::TdialogWarning(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogWarning");
    setWindowTitle("MARVIK");

    memoWarning = new QPlainTextEdit(this);
    memoWarning->setObjectName("memoWarning");
    memoWarning->setReadOnly(true);
    memoWarning->setFocusPolicy(Qt::NoFocus);
    memoWarning->setFixedSize(440, 170);

    CheckBoxContinueWarning = new QCheckBox("Continue to Receive this Warning", this);
    CheckBoxContinueWarning->setObjectName("CheckBoxContinueWarning");
    // Set only here: formShow leaves the box alone, so an object shown a second time keeps the
    // user's last choice.
    CheckBoxContinueWarning->setChecked(true);
    QFont bold = CheckBoxContinueWarning->font();
    bold.setBold(true);
    CheckBoxContinueWarning->setFont(bold);
    CheckBoxContinueWarning->setStyleSheet("color: red");

    buttonAccept = makeButton("buttonAccept", "&Accept");
    buttonAbort = makeButton("buttonAbort", "Abort");
    buttonHelp = makeButton("buttonHelp", "&Help");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckBoxContinueWarning);
    buttons->addStretch();
    for (QPushButton* b : {buttonAccept, buttonAbort, buttonHelp}) buttons->addWidget(b);
    auto* top = new QVBoxLayout(this);
    top->addWidget(memoWarning);
    top->addLayout(buttons);
    // Ties the window to the layout's size hint, so the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);
    settleButtons(buttonAccept);

    connect(buttonAccept, &QPushButton::clicked, this, [this] { buttonAcceptClick(); });
    connect(buttonAbort, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
}

void TdialogWarning::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and must not reload the widgets.
    if (!event->spontaneous()) formShow();
    MarvikDialog::showEvent(event);
}

void TdialogWarning::formShow()
{
    const WarningShow w = warning_show(state_);
    QString text = qs(w.text);
    text.replace("\r\n", "\n");
    memoWarning->setPlainText(text);
    buttonAccept->setText(qs(w.acceptCaption));
    buttonHelp->setVisible(w.helpShown);
    setHelpKeyword(w.helpKeyword);
    // Sized to its text; placed, as every modal dialog is, where it leaves
    // the map in view (keep_windows_on_screen).
    adjustSize();
}

void TdialogWarning::buttonAcceptClick()
{
    // Stored before accept() ends the dialog, so the caller finds the choice already in state().
    warning_accept(state_, CheckBoxContinueWarning->isChecked());
    dialog_close_help();
    accept();
}

}  // namespace marvik
