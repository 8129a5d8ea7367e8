/*
 * Builds a fixed-size form with one text row per array size and moves texts between those rows and
 * the dialog's own state object. A show requested by the program refills the rows from the state,
 * and Default resets the state and shows the result. OK hands the texts back to be parsed, and the
 * dialog closes only if all of them are accepted. Number conversion and range checks sit in the
 * preferences functions, so this code handles nothing but strings.
 */
#include "programs/bathyra/window/bathyra_options_dialog.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/prompts.h"
#include "foundation/records.h"
#include "mapwindow/tools/form_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace marvik {

TdialogBathyraOptions::TdialogBathyraOptions(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogBathyraOptions");
    setWindowTitle("Bathyra Program Preferences");
    setHelpKeyword("h_bqpopt");

    auto* grid = new QGridLayout;
    // Row, edit and table entry share one index, which writeTexts and buttonOKClick rely on when
    // they pair texts with edits.
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        const int row = static_cast<int>(i);
        edits_[i] = named_edit(this, preferenceEdits[i].widget, 90);
        grid->addWidget(new QLabel(preferenceEdits[i].label, this), row, 0);
        grid->addWidget(edits_[i], row, 1);
        grid->addWidget(new QLabel("points", this), row, 2);
    }
    EditSIZEOF_PLOTTED = edits_[0];
    EditSIZEOF_EDITED = edits_[1];
    EditSIZEOF_NEWDATA = edits_[2];
    EditSIZEOF_MARKERS = edits_[3];

    buttonOK = makeButton("buttonOK", "&OK");
    buttonCancel = makeButton("buttonCancel", "&Cancel");
    buttonDefault = makeButton("buttonDefault", "&Default");
    buttonHelp = makeButton("buttonHelp", "Help");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {buttonOK, buttonCancel, buttonDefault, buttonHelp}) buttons->addWidget(b);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
    settleButtons(buttonOK);

    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonDefault, &QPushButton::clicked, this, [this] { writeTexts(preferences_default(state_)); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
}

void TdialogBathyraOptions::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; refilling then would wipe out what the user has typed.
    if (!event->spontaneous()) writeTexts(preferences_show(state_));
    MarvikDialog::showEvent(event);
}

void TdialogBathyraOptions::writeTexts(const PreferenceTexts& t)
{
    for (std::size_t i = 0; i < edits_.size(); ++i) edits_[i]->setText(qs(t[i]));
}

void TdialogBathyraOptions::buttonOKClick()
{
    dialog_close_help();
    PreferenceTexts t;
    for (std::size_t i = 0; i < edits_.size(); ++i) t[i] = ss(edits_[i]->text());
    try {
        // After a refused text the dialog stays open with the texts as typed.
        preferences_ok(state_, t);
    } catch (const MyException& e) {
        beep();
        error_box(std::string("Bathyra Preferences ERROR!") + CRLF + e.what());
        return;
    }
    accept();
}

}  // namespace marvik
