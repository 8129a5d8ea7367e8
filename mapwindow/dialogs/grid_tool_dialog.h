// The grid-header dialog: shows the description get_info read for a grid and
// lets the user confirm it; for the output grid of a translation (mode 6)
// the user shrinks the area to whole rows and columns of the input grid and
// picks the number type and no-data value. Works on the program's
// GridToolState (grid_header.h, grid_subset.h).
#pragma once

#include "foundation/gui/dialog_kit.h"
#include "mapwindow/core/dialogs/grid_tool_state.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace marvik {

class TdialogGridTool : public MarvikDialog {
public:
    explicit TdialogGridTool(GridToolState& state, QWidget* parent = nullptr);
    ~TdialogGridTool() override;

    GridToolState& state() { return s_; }

    // Reads the header of state().gridPathName (see grid_header.h).
    bool get_info() { return marvik::get_info(s_); }
    void clear_form();
    // Raises MyException when the header's number type cannot be shown.
    void fillGridHeaderForm();
    void disable_fields();
    void enable_fields();
    // Snaps the bound edits onto the input grid (mode 6); false with the
    // reason in `errmess`. A bound that is no number raises MyException.
    bool reset_numcells(std::string& errmess);

    QLineEdit* EditTopLatDD;
    QLineEdit* EditBottomLatDD;
    QLineEdit* EditLeftLonDD;
    QLineEdit* EditRightLonDD;
    QLineEdit* EditCellSizeDDLat;
    QLineEdit* EditCellSizeSecsLat;
    QLineEdit* EditCellSizeDDLon;
    QLineEdit* EditCellSizeSecsLon;
    QLineEdit* editLatNumCellsDD;
    QLineEdit* editLonNumCellsDD;
    QLineEdit* editMinValue;
    QLineEdit* editMaxValue;
    QComboBox* comboboxNumberType;
    QLineEdit* editNaN;
    QComboBox* ComboBoxCellRegType;
    QComboBox* comboboxPrecision;
    QGroupBox* radiogroupByteOrder;
    QLineEdit* EditHeaderSize;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonHelp;
    QPushButton* buttonReset;
    QPushButton* buttonEnableFields;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The constructor's steps, in the order the controls are made.
    void make_fields();
    void make_buttons();
    QGroupBox* lay_out_bounds();
    QGridLayout* lay_out_cells();
    void lay_out(QGroupBox* bounds, QGridLayout* cells);
    void connect_fields();
    void formShow();
    void editLatLonDDExit();
    void buttonOKClick();
    void buttonResetClick();
    SubsetEdits boundEdits() const;
    void writeBoundEdits(const SubsetEdits& e);
    void colourBounds(const SubsetSnap& snap);

    GridToolState& s_;
};

}  // namespace marvik
