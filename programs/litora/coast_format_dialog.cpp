/*
 * Shows the coastline formats as radio buttons, with a distance row that appears for the XYZ item.
 * Each showing loads the controls from the shared ChooseFormatState, and both OK and Cancel store
 * them back. OK then lets choose_format_ok() judge the stored values, and the dialog closes only
 * if they are accepted.
 */
#include "programs/litora/coast_format_dialog.h"

#include "foundation/gui/qt_prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSizePolicy>
#include <QVBoxLayout>

namespace marvik::litora {

// The state is held by reference and must outlive the dialog. The widgets have Qt parents, which
// delete them.
TdialogChooseFormat::TdialogChooseFormat(ChooseFormatState& state, QWidget* parent) : MarvikDialog(parent), s_(state)
{
    setObjectName("dialogChooseFormat");
    setWindowTitle("Output Coastline File Format");
    setHelpKeyword("h_cstfmt");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    radiogroupFormat = new QGroupBox("Choose Format", this);
    radiogroupFormat->setObjectName("radiogroupFormat");
    formatGroup = new QButtonGroup(this);
    auto* items = new QVBoxLayout(radiogroupFormat);
    for (int i = 0; i < coastFormatCount; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(coastFormatItems[static_cast<std::size_t>(i)]),
                                   radiogroupFormat);
        // The button's id is its item index, so checkedId() can serve directly as selectedItem.
        formatGroup->addButton(r, i);
        items->addWidget(r);
        formatItems[static_cast<std::size_t>(i)] = r;
    }

    CheckBoxInterpXYZ = new QCheckBox("Interpolate extra points at", this);
    CheckBoxInterpXYZ->setObjectName("CheckBoxInterpXYZ");
    EditInterpXYZ = new QLineEdit(this);
    EditInterpXYZ->setObjectName("EditInterpXYZ");
    EditInterpXYZ->setFixedWidth(70);
    LabelInterpXYZ = new QLabel("meters", this);
    LabelInterpXYZ->setObjectName("LabelInterpXYZ");

    buttonOK = makeButton("buttonOK", "OK");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonHelp = makeButton("buttonHelp", "&Help");

    auto* interp = new QHBoxLayout;
    interp->addWidget(CheckBoxInterpXYZ);
    interp->addWidget(EditInterpXYZ);
    interp->addWidget(LabelInterpXYZ);
    interp->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    buttons->addWidget(buttonHelp);
    // The distance row keeps its room while hidden, so the buttons stay put
    // as the choice changes; the dialog is as large as what it shows.
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxInterpXYZ, EditInterpXYZ, LabelInterpXYZ}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(radiogroupFormat);
    column->addLayout(interp);
    column->addSpacing(6);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    settleButtons(buttonOK);
    showXyzControls(false);

    // idClicked comes from user clicks, not from setChecked(), which is why select_item() calls
    // the click handler itself.
    connect(formatGroup, &QButtonGroup::idClicked, this, [this](int) { radiogroupFormatClick(); });
    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
}

int TdialogChooseFormat::selected_item() const { return formatGroup->checkedId(); }

// An item outside the list, such as the initial -1, clears the choice.
void TdialogChooseFormat::select_item(int item)
{
    if (item >= 0 && item < coastFormatCount) {
        formatItems[static_cast<std::size_t>(item)]->setChecked(true);
    } else if (QAbstractButton* b = formatGroup->checkedButton()) {
        // An exclusive group unchecks its last button only when it is not
        // exclusive for the moment.
        formatGroup->setExclusive(false);
        b->setChecked(false);
        formatGroup->setExclusive(true);
    }
    radiogroupFormatClick();
}

void TdialogChooseFormat::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Reloading the state then would overwrite what the user has entered since the
    // dialog opened.
    if (!event->spontaneous()) formShow();
    MarvikDialog::showEvent(event);
}

// On the first showing selectedItem is -1, so no button is checked and the distance row stays
// hidden.
void TdialogChooseFormat::formShow()
{
    select_item(s_.selectedItem);
    CheckBoxInterpXYZ->setChecked(s_.interpTicked);
    EditInterpXYZ->setText(qs(s_.interpText));
    showXyzControls(selected_item() == coastFormatXyzItem);
}

void TdialogChooseFormat::radiogroupFormatClick() { showXyzControls(coast_format_xyz_visible(selected_item())); }

void TdialogChooseFormat::showXyzControls(bool visible)
{
    CheckBoxInterpXYZ->setVisible(visible);
    EditInterpXYZ->setVisible(visible);
    LabelInterpXYZ->setVisible(visible);
}

void TdialogChooseFormat::keepControls()
{
    s_.keep_controls(selected_item(), CheckBoxInterpXYZ->isChecked(), ss(EditInterpXYZ->text()));
}

// Qt also routes Escape and the window's close button here, so those keep the controls as Cancel
// does. The chosen results in the state are not touched.
void TdialogChooseFormat::reject()
{
    // The controls stay as the user left them, as for a dialog kept open.
    keepControls();
    MarvikDialog::reject();
}

void TdialogChooseFormat::buttonOKClick()
{
    // Must come first: choose_format_ok() reads the state, not the widgets.
    keepControls();
    // On refusal the user has already seen the message, and the dialog stays open for a
    // correction.
    if (!choose_format_ok(s_)) return;
    dialog_close_help();
    accept();
}

}  // namespace marvik::litora
