// "Add Markers" (the criteria by which the next plot marks records) and
// "Data Markers" (the current markers, some of which the user removes). Both
// work on state the map window owns (markers.h) and reads after OK.
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "mapwindow/core/tools/markers.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace marvik {

class TdialogHighlightWhat : public MarvikDialog {
public:
    explicit TdialogHighlightWhat(HighlightState& state, QWidget* parent = nullptr);

    HighlightState& state() { return s_; }
    // What the boxes and edits hold; they keep it between showings.
    HighlightEdits edits() const;
    void set_edits(const HighlightEdits& edits);

    QLabel* labelNote;
    QCheckBox* CheckBoxSurvId;
    QLineEdit* EditSurvId;
    QCheckBox* CheckBoxValue;
    QLineEdit* EditValue1;
    QLineEdit* EditValue2;
    QLabel* LabelUnits;
    QCheckBox* CheckBoxCode;
    QLineEdit* EditCode;
    QCheckBox* CheckBoxRecNum;
    QLineEdit* EditRecNum1;
    QLineEdit* EditRecNum2;
    QCheckBox* CheckBoxEditedRecs;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonHelp;
    QPushButton* buttonClear;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void formShow();
    void enableEdits();
    void buttonOKClick();
    void buttonClearClick();

    HighlightState& s_;
};

class TdialogEditMarkers : public MarvikDialog {
public:
    explicit TdialogEditMarkers(MarkerListState& state, QWidget* parent = nullptr);

    MarkerListState& state() { return s_; }

    QLabel* labelCode;
    QListWidget* ListBoxMarkers;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonCopy;
    QPushButton* buttonSelectAll;
    QPushButton* buttonUnselectAll;
    QPushButton* buttonRemove;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void formShow();
    void removeSelected();
    void selectAll(bool on);
    void copyAll();
    void buttonOKClick();

    MarkerListState& s_;
};

}  // namespace marvik
