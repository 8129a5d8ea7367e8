/*
 * Runs a two-list chooser whose data lives in state_, with the widgets only showing it. A move
 * button reads the selected rows, passes them to a dual_ function that works on state_, and then
 * has the lists redrawn from it. The memo also works the other way: typed text goes straight into
 * state_. Items and options belong in state() before the dialog is shown, because showing it runs
 * dual_show and redraws everything. OK closes the dialog only if dual_ok raises no MyException.
 */
#include "foundation/gui/dual_list.h"

#include "foundation/gui/qt_prompts.h"
#include "foundation/prompts.h"
#include "foundation/records.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace marvik {

namespace {

// Walks the rows from the top, so the numbers start at 0 and come out ascending: rows 1 and 3
// selected give {1, 3}, no selection gives an empty vector. They match positions in the state's
// lists because fill adds the items in that same order.
std::vector<int> selected_rows(const QListWidget* list)
{
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

// Clearing the list also drops its selection and current row, so callers read selected_rows before
// a redraw and call SetItem after it.
void fill(QListWidget* list, const std::vector<std::string>& items)
{
    list->clear();
    for (const std::string& item : items) list->addItem(qs(item));
}

QListWidget* make_list(QWidget* parent, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

}  // namespace

TdialogDualListBox::TdialogDualListBox(QWidget* parent) : MarvikDialog(parent)
{
    setObjectName("dialogDualListBox");
    setWindowTitle("Choices Dialog");
    setHelpKeyword("h_dual");

    labelSource = new QLabel("Source List:", this);
    labelSource->setObjectName("labelSource");
    labelDest = new QLabel("Destination List:", this);
    labelDest->setObjectName("labelDest");
    LabelAux = new QLabel("Auxillary List:", this);
    LabelAux->setObjectName("LabelAux");
    SrcList = make_list(this, "SrcList");
    DstList = make_list(this, "DstList");
    MemoAux = new QPlainTextEdit(this);
    MemoAux->setObjectName("MemoAux");
    MemoAux->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoAux->setFixedWidth(100);

    IncludeBtn = makeButton("IncludeBtn", ">");
    IncAllBtn = makeButton("IncAllBtn", ">>");
    ExcludeBtn = makeButton("ExcludeBtn", "<");
    ExAllBtn = makeButton("ExAllBtn", "<<");
    for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) b->setFixedWidth(32);
    buttonOK = makeButton("buttonOK", "OK");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonHelp = makeButton("buttonHelp", "&Help");
    buttonReset = makeButton("buttonReset", "&Reset");

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) moves->addWidget(b);
    moves->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(labelSource, 0, 0);
    grid->addWidget(labelDest, 0, 2);
    grid->addWidget(LabelAux, 0, 3);
    grid->addWidget(SrcList, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(DstList, 1, 2);
    grid->addWidget(MemoAux, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {buttonOK, buttonCancel, buttonHelp, buttonReset}) buttons->addWidget(b);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    resize(664, 360);
    settleButtons(buttonOK);

    connect(IncludeBtn, &QPushButton::clicked, this, [this] { IncludeBtnClick(); });
    connect(IncAllBtn, &QPushButton::clicked, this, [this] { IncAllBtnClick(); });
    connect(ExcludeBtn, &QPushButton::clicked, this, [this] { ExcludeBtnClick(); });
    connect(ExAllBtn, &QPushButton::clicked, this, [this] { ExcAllBtnClick(); });
    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
    connect(buttonReset, &QPushButton::clicked, this, [this] { buttonResetClick(); });
    // What the user types in the auxiliary list is part of the choice.
    connect(MemoAux, &QPlainTextEdit::textChanged, this, [this] {
        // Filling the editor from code emits textChanged too; the flag keeps writeMemo's own text
        // from being read back into the state.
        if (!writingMemo_) state_.dualAuxLines = memo_lines(ss(MemoAux->toPlainText()));
    });
    writeLists();
}

void TdialogDualListBox::showEvent(QShowEvent* event)
{
    // A spontaneous show event comes from the window system, such as restoring a minimized window.
    // Skipping it keeps dual_show from running again in the middle of a choice.
    if (!event->spontaneous()) formShow();
    MarvikDialog::showEvent(event);
}

void TdialogDualListBox::formShow()
{
    const bool aux = state_.dualShowAux;
    MemoAux->setVisible(aux);
    MemoAux->setEnabled(aux);
    LabelAux->setVisible(aux);
    LabelAux->setEnabled(aux);
    resize(aux ? 780 : 664, height());
    // Must come before the two writes, which show the lists, button flags and memo lines as
    // dual_show leaves them.
    dual_show(state_);
    writeLists();
    writeMemo();
}

void TdialogDualListBox::writeLists()
{
    fill(SrcList, state_.dualSourceList);
    fill(DstList, state_.dualDestList);
    IncludeBtn->setEnabled(state_.includeOn);
    IncAllBtn->setEnabled(state_.includeAllOn);
    ExcludeBtn->setEnabled(state_.excludeOn);
    ExAllBtn->setEnabled(state_.excludeAllOn);
}

// Each line gets its own line end, so {"a", "b"} becomes "a\nb\n" and the editor shows an empty
// paragraph last.
void TdialogDualListBox::writeMemo()
{
    writingMemo_ = true;
    std::string text;
    for (const std::string& line : state_.dualAuxLines) text += line + "\n";
    MemoAux->setPlainText(qs(text));
    writingMemo_ = false;
}

// An index outside the list, such as -1 or any index in an empty list, leaves the list focused
// with nothing selected.
void TdialogDualListBox::SetItem(QListWidget* list, int index)
{
    list->setFocus();
    list->clearSelection();
    if (index >= 0 && index < list->count()) {
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
}

void TdialogDualListBox::buttonResetClick()
{
    dual_reset(state_);
    writeLists();
    writeMemo();
    // Sets the dialog's result code only; the dialog stays open.
    setResult(0);
}

void TdialogDualListBox::MoveItemsByNdx(const std::vector<int>& indexes)
{
    dual_move_by_index(state_, indexes);
    writeLists();
    writeMemo();
}

void TdialogDualListBox::IncludeBtnClick()
{
    // The selection is read before writeLists wipes it, and the returned row is selected once the
    // list is filled again.
    const int next = dual_include(state_, selected_rows(SrcList));
    writeLists();
    SetItem(SrcList, next);
}

void TdialogDualListBox::ExcludeBtnClick()
{
    const int next = dual_exclude(state_, selected_rows(DstList));
    writeLists();
    SetItem(DstList, next);
}

void TdialogDualListBox::IncAllBtnClick()
{
    dual_include_all(state_);
    writeLists();
    // Looks at the source list as it stands after the move, so the row fits what is now shown.
    SetItem(SrcList, dual_selection_after(state_.dualSourceList, 0));
}

void TdialogDualListBox::ExcAllBtnClick()
{
    dual_exclude_all(state_);
    writeLists();
    writeMemo();
}

void TdialogDualListBox::buttonOKClick()
{
    try {
        // The label texts are passed as currently displayed, including captions the caller has
        // set. On MyException the early return keeps the dialog open with its state, so the user
        // can correct the choice.
        dual_ok(state_, ss(LabelAux->text()), ss(labelDest->text()));
    } catch (const MyException& e) {
        beep();
        warning_box(e.what());
        return;
    }
    dialog_close_help();
    accept();
}

}  // namespace marvik
