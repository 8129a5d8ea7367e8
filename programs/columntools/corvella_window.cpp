/*
 * Lays out the merge window and passes its switch and distance to corvella_go, with the form
 * itself as the place for messages. The constructor only stores the command line and reads the
 * folders into the state. The first show then takes the command line and fills in the distance, or
 * marks the form unusable. The main program checks that mark directly after show and ends with
 * code 1 instead of entering the event loop.
 */
#include "programs/columntools/corvella_window.h"

#include "foundation/gui/dialog_kit.h"
#include "foundation/gui/help_windows.h"
#include "foundation/prompts.h"
#include "foundation/records.h"
#include "programs/columntools/form_kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace marvik::columntools {

namespace {

QLabel* bold_label(QWidget* parent, const char* name, const char* text)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    // Qt hands out a widget's font read-only, so a copy is changed and set back.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

TFormCorvella::TFormCorvella(const std::vector<std::string>& args, QWidget* parent) : RunForm(parent), args_(args)
{
    setWindowTitle(QString::fromLatin1(corvellaCaption));

    buttonGO = new QPushButton("GO", this);
    buttonGO->setObjectName("buttonGO");
    buttonGO->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    buttonGO->setMinimumWidth(90);
    CheckBoxUsePrimaryNav = new QCheckBox("Interpolate Secondary Nav based on Primary:", this);
    CheckBoxUsePrimaryNav->setObjectName("CheckBoxUsePrimaryNav");
    QFont bold = CheckBoxUsePrimaryNav->font();
    bold.setBold(true);
    CheckBoxUsePrimaryNav->setFont(bold);
    CheckBoxUsePrimaryNav->setChecked(false);
    labelMaxInterpDist = bold_label(this, "labelMaxInterpDist", "Max Interpolation Dist:");
    EditMaxInterpDist = new QLineEdit(this);
    EditMaxInterpDist->setObjectName("EditMaxInterpDist");
    EditMaxInterpDist->setFixedWidth(64);
    labelNauticalMiles = bold_label(this, "labelNauticalMiles", "nautical miles");
    buttonHelp = new QPushButton("&Help", this);
    buttonHelp->setObjectName("buttonHelp");
    ListBoxLines->setMinimumSize(530, 180);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(5, 8, 5, 5);
    auto* row = new QHBoxLayout;
    row->addWidget(buttonGO);
    row->addSpacing(24);
    row->addWidget(CheckBoxUsePrimaryNav);
    row->addStretch();
    row->addWidget(buttonHelp);
    col->addLayout(row);
    // The distance under the switch it belongs to: in one row the controls
    // made the form 900 pixels wide at least, past an 800 pixel screen.
    auto* distance = new QHBoxLayout;
    // Reads the minimum width set above: 90 for GO, 24 for the gap beside it and 20 more give 134
    // pixels, which puts the distance a little inside the switch's left edge. A change to the gap
    // in the first row needs the same change here.
    distance->addSpacing(buttonGO->minimumWidth() + 24 + 20);
    distance->addWidget(labelMaxInterpDist);
    distance->addWidget(EditMaxInterpDist);
    distance->addWidget(labelNauticalMiles);
    distance->addStretch();
    col->addLayout(distance);
    col->addWidget(ListBoxLines, 1);
    resize(1071, 441);

    connect(buttonGO, &QPushButton::clicked, this, [this] { ButtonGoClick(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { buttonHelpClick(); });
    // F1 anywhere in the form does what Help does, while there is help.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [this] {
        if (!buttonHelp->isHidden()) buttonHelpClick();
    });

    folders_ = read_program_folders();
    // The state must know the folders before the first show, which works from it together with the
    // command line.
    s_.take_folders(folders_);
}

TFormCorvella::~TFormCorvella() = default;

// Fills the distance box with the text that corvella_first_show returns. Any standard exception
// from it is caught here, since it must not travel through Qt's event handling.
void TFormCorvella::FormShow()
{
    const bool help = !folders_.help.empty();
    if (help) set_program_help(folders_.help, "");
    buttonHelp->setVisible(help);
    try {
        EditMaxInterpDist->setText(QString::fromStdString(corvella_first_show(s_, args_)));
    } catch (const std::exception& e) {
        // The message list gets the plain message, the box the longer text made from it.
        add_message(message_of(e));
        error_box(corvella_failure_text(message_of(e)), corvellaCaption);
        // Set after the box, so the user has read the reason by the time the main program looks at
        // the flag and exits.
        usable_ = false;
    }
}

void TFormCorvella::ButtonGoClick()
{
    if (busy()) return;
    // The distance goes over as typed; nothing is checked or converted here, so corvella_go has to
    // deal with blank or wrong text.
    corvella_go(s_, CheckBoxUsePrimaryNav->isChecked(), EditMaxInterpDist->text().toStdString(), *this);
}

std::vector<QWidget*> TFormCorvella::runButtons() const { return {buttonGO}; }

void TFormCorvella::buttonHelpClick() { dialog_show_help("h_corvella"); }

}  // namespace marvik::columntools
