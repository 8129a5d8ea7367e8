/*
 * Builds two dialogs: one for the layers and file type to write, one a list to pick from. The
 * options dialog borrows the caller's LayerOptions while it is open, and its OK button hands the
 * widget states to layer_options_ok, which decides whether the dialog may close. The list dialog
 * leaves its items and selection mode to its owner, and its OK button asks only that something is
 * selected.
 */
#include "programs/formelle/formelle_dialogs.h"

#include "foundation/gui/radio_group.h"
#include "foundation/prompts.h"
#include "foundation/standard_dialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace marvik::formelle {

TdialogShapeFileOptions::TdialogShapeFileOptions(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogShapeFileOptions");
    setWindowTitle("ShapeFile Options");
    setHelpKeyword("h_shpopt");
    groupLayers = new QGroupBox("Choose shape file Layers", this);
    chkbxData = new QCheckBox("Data Points", groupLayers);
    chkbxNavCov = new QCheckBox("Nav-Coverage Tracks", groupLayers);
    chkbxMeta = new QCheckBox("Metadata Table (for Joining)", groupLayers);
    for (QCheckBox* c : {chkbxData, chkbxNavCov, chkbxMeta}) c->setChecked(true);
    auto* boxes = new QVBoxLayout(groupLayers);
    boxes->addWidget(chkbxData);
    boxes->addWidget(chkbxNavCov);
    boxes->addWidget(chkbxMeta);
    radiogroupFileType = new RadioGroup("File Type for Data and Nav-coverage", this);
    // The OK rule receives the position of the chosen entry, not its text, so the order of these
    // two entries matters.
    radiogroupFileType->setItems({"Single shape file for all Surveys", "Mulitple shape files by Survey"});
    buttonOK = makeButton("buttonOK", "&OK");
    buttonCancel = makeButton("buttonCancel", "&Cancel");
    buttonHelp = makeButton("buttonHelp", "&Help");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    buttons->addWidget(buttonHelp);
    auto* col = new QVBoxLayout(this);
    col->addWidget(groupLayers);
    col->addWidget(radiogroupFileType);
    col->addLayout(buttons);
    settleButtons(buttonOK);
    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
}

// Ticks the data layer again at each show. The other two boxes and the file type keep what the
// last use of the same dialog object left in them.
void TdialogShapeFileOptions::showEvent(QShowEvent* event)
{
    chkbxData->setChecked(true);
    MarvikDialog::showEvent(event);
}

bool TdialogShapeFileOptions::run(LayerOptions& options, bool metaEnabled)
{
    options_ = &options;
    chkbxMeta->setEnabled(metaEnabled);
    const bool ok = exec() == QDialog::Accepted;
    // The pointer is lent to buttonOKClick only while exec() runs, so none is kept to an object
    // that may be gone later.
    options_ = nullptr;
    return ok;
}

void TdialogShapeFileOptions::buttonOKClick()
{
    LayerOptions scratch;
    LayerOptions& o = options_ ? *options_ : scratch;
    const std::string warning = layer_options_ok(o, chkbxData->isChecked(), chkbxNavCov->isChecked(),
                                                 chkbxMeta->isChecked(), radiogroupFileType->itemIndex());
    // A non-empty text is the reason for refusal: it is shown and the dialog stays open with the
    // user's choice intact.
    if (!warning.empty()) {
        warning_box(warning, "ShapeFile Options");
        return;
    }
    accept();
}

TdialogMyListBox::TdialogMyListBox(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogMyListBox");
    setWindowTitle("Choose");
    setHelpKeyword("h_listbx");
    resize(395, 234);
    listboxThings = new QListWidget(this);
    listboxThings->setObjectName("listboxThings");
    buttonOK = makeButton("buttonOK", "OK");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonBrowse = makeButton("buttonBrowse", "&Browse...");
    buttonHelp = makeButton("buttonHelp", "&Help");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {buttonOK, buttonCancel, buttonBrowse, buttonHelp}) buttons->addWidget(b);
    auto* col = new QVBoxLayout(this);
    col->addWidget(listboxThings);
    col->addLayout(buttons);
    settleButtons(buttonOK);
    connect(buttonOK, &QPushButton::clicked, this, [this] {
        if (okCheck()) accept();
    });
    connect(listboxThings, &QListWidget::itemDoubleClicked, this, [this] {
        okCheck();
        accept();
    });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonBrowse, &QPushButton::clicked, this, [this] { done(mrBrowse); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
}

bool TdialogMyListBox::okCheck()
{
    // With multiple selection a row can be current and yet not selected, so both conditions are
    // tested. Selecting a row and then deselecting it leaves it current, but OK then only beeps if
    // no other row is selected.
    if (listboxThings->currentItem() && !listboxThings->selectedItems().isEmpty()) return true;
    beep();
    return false;
}

}  // namespace marvik::formelle
