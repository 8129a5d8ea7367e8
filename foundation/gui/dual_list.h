// The two-list chooser ("Choices Dialog"); see dual_list_state.h. The caller
// sets the caption, the help keyword and the three labels on the widgets,
// and the items and options through state().
#pragma once

#include "foundation/dual_list_state.h"
#include "foundation/gui/dialog_kit.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace marvik {

class TdialogDualListBox : public MarvikDialog {
public:
    explicit TdialogDualListBox(QWidget* parent = nullptr);

    DualListState& state() { return state_; }

    // For callers that preset a choice (see dual_move_by_index).
    void MoveItemsByNdx(const std::vector<int>& indexes);
    void buttonResetClick();

    QLabel* labelSource;
    QLabel* labelDest;
    QLabel* LabelAux;
    QListWidget* SrcList;
    QListWidget* DstList;
    QPlainTextEdit* MemoAux;
    QPushButton* IncludeBtn;
    QPushButton* IncAllBtn;
    QPushButton* ExcludeBtn;
    QPushButton* ExAllBtn;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonHelp;
    QPushButton* buttonReset;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void formShow();
    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();
    void buttonOKClick();
    // Shows the lists, the memo and the buttons as the state holds them.
    void writeLists();
    void writeMemo();
    void SetItem(QListWidget* list, int index);

    DualListState state_;
    bool writingMemo_ = false;
};

}  // namespace marvik
