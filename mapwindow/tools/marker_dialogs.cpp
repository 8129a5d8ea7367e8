/*
 * Puts up two dialogs over marker state handed in by the caller: one gathers the criteria for
 * adding markers, the other lists the present markers and takes chosen ones out. In both,
 * showEvent runs formShow, which brings the widgets into line with the state, so the state must be
 * filled in before the dialog is shown. The rules about markers lie in plain functions called from
 * here (highlight_ok, marker_lines, remove_marker_line and others), and the classes only move text
 * and ticks between those and the widgets. The outcome reaches the caller through the changed
 * state together with accept or reject.
 */
#include "mapwindow/tools/marker_dialogs.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/prompts.h"
#include "mapwindow/tools/form_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace marvik {

namespace {

QCheckBox* make_check(QWidget* parent, const char* name, const char* text)
{
    auto* c = new QCheckBox(QString::fromLatin1(text), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

}  // namespace

// ---------------------------------------------------------------- Add Markers

TdialogHighlightWhat::TdialogHighlightWhat(HighlightState& state, QWidget* parent) : MarvikDialog(parent), s_(state)
{
    setObjectName("dialogHighlightWhat");
    setWindowTitle("Add Markers");
    setHelpKeyword("h_marker");

    labelNote = new QLabel("Create Markers to meet all these Criteria:", this);
    labelNote->setObjectName("labelNote");
    CheckBoxSurvId = make_check(this, "CheckBoxSurvId", "Survey Id");
    EditSurvId = named_edit(this, "EditSurvId", 120);
    CheckBoxValue = make_check(this, "CheckBoxValue", "Value");
    EditValue1 = named_edit(this, "EditValue1", 80);
    EditValue2 = named_edit(this, "EditValue2", 80);
    LabelUnits = new QLabel(this);
    LabelUnits->setObjectName("LabelUnits");
    CheckBoxCode = make_check(this, "CheckBoxCode", "Carto-Code ");
    EditCode = named_edit(this, "EditCode", 50);
    CheckBoxRecNum = make_check(this, "CheckBoxRecNum", "Record Number");
    EditRecNum1 = named_edit(this, "EditRecNum1", 80);
    EditRecNum2 = named_edit(this, "EditRecNum2", 80);
    CheckBoxEditedRecs = make_check(this, "CheckBoxEditedRecs",
                                    "Mark Edited and Deleted Records (including deleted fields)");

    buttonOK = makeButton("buttonOK", "Add Markers");
    buttonOK->setToolTip("Add Markers based on Selected Criteria");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonHelp = makeButton("buttonHelp", "&Help");
    buttonClear = makeButton("buttonClear", "Clear Current Markers First");
    buttonClear->setToolTip("First Remove All Current Markers");

    auto* grid = new QGridLayout;
    grid->addWidget(CheckBoxSurvId, 0, 0);
    grid->addWidget(EditSurvId, 0, 1);
    grid->addWidget(CheckBoxValue, 1, 0);
    grid->addWidget(EditValue1, 1, 1);
    grid->addWidget(new QLabel("to", this), 1, 2);
    grid->addWidget(EditValue2, 1, 3);
    grid->addWidget(LabelUnits, 1, 4);
    grid->addWidget(CheckBoxCode, 2, 0);
    grid->addWidget(EditCode, 2, 1);
    grid->addWidget(CheckBoxRecNum, 3, 0);
    grid->addWidget(EditRecNum1, 3, 1);
    grid->addWidget(new QLabel("to", this), 3, 2);
    grid->addWidget(EditRecNum2, 3, 3);
    // Column 5 holds no widget: it takes up the spare width when the rows below are wider than the
    // grid, so the edits stay beside their check boxes.
    grid->setColumnStretch(5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    buttons->addWidget(buttonHelp);
    buttons->addStretch();
    buttons->addWidget(buttonClear);
    auto* main = new QVBoxLayout(this);
    main->addWidget(labelNote);
    main->addLayout(grid);
    main->addWidget(CheckBoxEditedRecs);
    main->addLayout(buttons);
    // The window keeps to its layout's size hint, so it resizes itself when formShow puts in
    // longer or shorter texts, and the user cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);
    settleButtons(buttonOK);

    // Only these four boxes have edits to switch; CheckBoxEditedRecs has none and is left out.
    for (QCheckBox* c : {CheckBoxSurvId, CheckBoxValue, CheckBoxCode, CheckBoxRecNum})
        connect(c, &QCheckBox::toggled, this, [this] { enableEdits(); });
    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
    connect(buttonClear, &QPushButton::clicked, this, [this] { buttonClearClick(); });
    // The boxes start unticked without having sent toggled, so the edits have to be disabled here
    // once by hand.
    enableEdits();
}

void TdialogHighlightWhat::showEvent(QShowEvent* event)
{
    formShow();
    MarvikDialog::showEvent(event);
}

// Fits the choices to the state's data format and parameter. The texts typed in the edits are not
// touched, so they are still there if the same dialog is shown again.
void TdialogHighlightWhat::formShow()
{
    // The test is for at least 1, not for non-zero, because a count of -1 stands for a clear
    // already asked for, which leaves nothing more to clear.
    buttonClear->setEnabled(s_.markerCount >= 1);
    if (!marks_by_survey_id(s_.markDataFormat)) {
        // Disabling alone would not drop this criterion: edits() reads only the tick for the
        // survey id, so a tick left from before would still count. The same holds for CheckBoxCode
        // below.
        CheckBoxSurvId->setChecked(false);
        CheckBoxSurvId->setEnabled(false);
    } else {
        CheckBoxSurvId->setEnabled(true);
    }
    if (marks_by_carto_code(s_.markDataFormat)) {
        CheckBoxValue->setText("Depth/Elev");
        CheckBoxCode->setEnabled(true);
        CheckBoxEditedRecs->setText("Mark Edited and Deleted Records (including deleted Depth/Elevted fields)");
    } else {
        CheckBoxValue->setText(qs(s_.markParamName));
        CheckBoxCode->setChecked(false);
        CheckBoxCode->setEnabled(false);
        CheckBoxEditedRecs->setText(
            qs("Mark Edited and Deleted Records (including deleted " + s_.markParamName + " fields)"));
    }
    // Here the tick is left as it is, since edits() also asks whether this box is enabled. With
    // editedRecCount 0, a ticked box gives editedOn false.
    CheckBoxEditedRecs->setEnabled(s_.editedRecCount >= 1);
    LabelUnits->setText(qs(s_.markUnitsText));
    enableEdits();
}

// Makes each edit usable only while its box is ticked. A disabled edit keeps its text, so
// unticking and ticking again loses nothing.
void TdialogHighlightWhat::enableEdits()
{
    EditSurvId->setEnabled(CheckBoxSurvId->isChecked());
    EditValue1->setEnabled(CheckBoxValue->isChecked());
    EditValue2->setEnabled(CheckBoxValue->isChecked());
    EditCode->setEnabled(CheckBoxCode->isChecked());
    EditRecNum1->setEnabled(CheckBoxRecNum->isChecked());
    EditRecNum2->setEnabled(CheckBoxRecNum->isChecked());
}

// Takes the texts just as typed, with no conversion or range check; those of unticked criteria are
// included too, so a reader must look at the matching On flag first.
HighlightEdits TdialogHighlightWhat::edits() const
{
    HighlightEdits e;
    e.survIdOn = CheckBoxSurvId->isChecked();
    e.survId = ss(EditSurvId->text());
    e.valueOn = CheckBoxValue->isChecked();
    e.value1 = ss(EditValue1->text());
    e.value2 = ss(EditValue2->text());
    e.codeOn = CheckBoxCode->isChecked();
    e.code = ss(EditCode->text());
    e.recNumOn = CheckBoxRecNum->isChecked();
    e.recNum1 = ss(EditRecNum1->text());
    e.recNum2 = ss(EditRecNum2->text());
    e.editedOn = CheckBoxEditedRecs->isChecked() && CheckBoxEditedRecs->isEnabled();
    return e;
}

// Sets ticks and texts but not which boxes are enabled. If the dialog is shown afterwards,
// formShow may untick the survey id or code again where the data format does not have them.
void TdialogHighlightWhat::set_edits(const HighlightEdits& e)
{
    CheckBoxSurvId->setChecked(e.survIdOn);
    EditSurvId->setText(qs(e.survId));
    CheckBoxValue->setChecked(e.valueOn);
    EditValue1->setText(qs(e.value1));
    EditValue2->setText(qs(e.value2));
    CheckBoxCode->setChecked(e.codeOn);
    EditCode->setText(qs(e.code));
    CheckBoxRecNum->setChecked(e.recNumOn);
    EditRecNum1->setText(qs(e.recNum1));
    EditRecNum2->setText(qs(e.recNum2));
    CheckBoxEditedRecs->setChecked(e.editedOn);
    enableEdits();
}

void TdialogHighlightWhat::buttonOKClick()
{
    // When highlight_ok refuses the entries, the dialog stays open with everything as typed, and
    // the help stays open too.
    if (!highlight_ok(s_, edits())) return;
    dialog_close_help();
    accept();
}

void TdialogHighlightWhat::buttonClearClick()
{
    // The map clears its markers when it sees the count -1 after the dialog,
    // whichever way it closes. The dialog stays open for the criteria of the
    // markers to add: closing it here with none would mark every record.
    highlight_request_clear(s_);
    // Both controls stay off until formShow next works them out from the state; the other criteria
    // keep their ticks and texts.
    buttonClear->setEnabled(false);
    CheckBoxEditedRecs->setChecked(false);
    CheckBoxEditedRecs->setEnabled(false);
}

// ---------------------------------------------------------------- Data Markers

TdialogEditMarkers::TdialogEditMarkers(MarkerListState& state, QWidget* parent) : MarvikDialog(parent), s_(state)
{
    setObjectName("dialogEditMarkers");
    setWindowTitle("Data Markers");

    // The headings, the code label and the list share this one fixed-width font, because the
    // columns line up only by counting characters. A change in the spacing of the heading text
    // must match the lines that marker_lines gives.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* headings = new QLabel(this);
    headings->setObjectName("labelHeadings");
    headings->setFont(fixed);
    headings->setText(" Record #  Survey    Latitude   Longitude     Value");
    // A label apart from the other headings, so that formShow can hide it when the list format has
    // no code column.
    labelCode = new QLabel(" Code", this);
    labelCode->setObjectName("labelCode");
    labelCode->setFont(fixed);
    labelCode->setFrameShape(QFrame::Box);
    ListBoxMarkers = new QListWidget(this);
    ListBoxMarkers->setObjectName("ListBoxMarkers");
    // Several rows may be selected at once, which removeSelected and selectAll both rely on.
    ListBoxMarkers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBoxMarkers->setFont(fixed);
    ListBoxMarkers->setMinimumSize(560, 260);

    buttonOK = makeButton("buttonOK", "OK");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonCopy = makeButton("buttonCopy", "Copy All");
    buttonSelectAll = makeButton("buttonSelectAll", "&Select All Markers");
    buttonUnselectAll = makeButton("buttonUnselectAll", "&Unselect All Markers");
    buttonRemove = makeButton("buttonRemove", "Remove Selected Markers");

    auto* headRow = new QHBoxLayout;
    headRow->addWidget(headings);
    headRow->addWidget(labelCode);
    headRow->addStretch();
    auto* side = new QVBoxLayout;
    side->addWidget(buttonSelectAll);
    side->addWidget(buttonUnselectAll);
    side->addWidget(buttonRemove);
    side->addStretch();
    side->addWidget(buttonCopy);
    auto* middle = new QHBoxLayout;
    middle->addWidget(ListBoxMarkers, 1);
    middle->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(headRow);
    main->addLayout(middle);
    main->addLayout(buttons);
    settleButtons(buttonOK);

    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonCopy, &QPushButton::clicked, this, [this] { copyAll(); });
    connect(buttonSelectAll, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(buttonUnselectAll, &QPushButton::clicked, this, [this] { selectAll(false); });
    connect(buttonRemove, &QPushButton::clicked, this, [this] { removeSelected(); });
}

void TdialogEditMarkers::showEvent(QShowEvent* event)
{
    formShow();
    MarvikDialog::showEvent(event);
}

// Builds the list afresh from the state, one row for each line of marker_lines, and starts the
// count of removals again at 0 for buttonOKClick to test.
void TdialogEditMarkers::formShow()
{
    labelCode->setVisible(marker_list_shows_code(s_.markerListFormat));
    ListBoxMarkers->clear();
    for (const std::string& line : marker_lines(s_)) ListBoxMarkers->addItem(qs(line));
    s_.removedCount = 0;
}

void TdialogEditMarkers::removeSelected()
{
    if (ListBoxMarkers->selectedItems().isEmpty()) {
        beep();
        error_box("No Markers Selected for Removal!");
        return;
    }
    // Runs from the last row up, because taking a row out moves the later ones down by one. With
    // rows 1 and 2 selected, going upwards would take row 1, find the old row 2 now at 1, and step
    // past it to 2.
    for (int row = ListBoxMarkers->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = ListBoxMarkers->item(row);
        if (!item->isSelected()) continue;
        // The row's text is what identifies the marker to the state, so the rows must keep the
        // exact text formShow gave them. It has to be read before the item is deleted.
        remove_marker_line(s_, ss(item->text()));
        // takeItem only detaches the item and hands over its ownership, so it must be deleted
        // here.
        delete ListBoxMarkers->takeItem(row);
    }
}

void TdialogEditMarkers::selectAll(bool on)
{
    for (int row = 0; row < ListBoxMarkers->count(); ++row) ListBoxMarkers->item(row)->setSelected(on);
}

// Copies every row whether selected or not, without the headings.
void TdialogEditMarkers::copyAll()
{
    QStringList lines;
    for (int row = 0; row < ListBoxMarkers->count(); ++row) lines << ListBoxMarkers->item(row)->text();
    QClipboard* clip = QApplication::clipboard();
    clip->clear();
    // Each line ends in a newline, the last included: rows A and B give "A\nB\n". An empty list
    // gives empty text, not a lone newline.
    clip->setText(lines.join('\n') + (lines.isEmpty() ? "" : "\n"));
}

// The removals are already in the state by now, so the result only tells the caller whether there
// were any: OK with none removed ends just as Cancel does.
void TdialogEditMarkers::buttonOKClick()
{
    // Nothing removed: the caller has nothing to change.
    if (s_.removedCount == 0) reject();
    else
        accept();
}

}  // namespace marvik
