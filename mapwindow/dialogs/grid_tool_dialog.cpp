/*
 * Shows a grid header as a form and, for an output grid, lets the user cut the area down, working
 * on a GridToolState shared with the caller. Each show fills the form from currentGridHeader,
 * disables the fields, then opens those the mode allows. In OutputGrid mode a finished bound edit
 * goes through reset_numcells, which snaps the area to the input grid and refreshes the counts. OK
 * sends the texts to grid_tool_ok, whose outcome decides whether the dialog closes. The flag
 * gridFormBusy keeps reset_numcells from running while the form is being filled or a snap is under
 * way.
 */
#include "mapwindow/dialogs/grid_tool_dialog.h"

#include "formats/grids/grid_rows.h"
#include "foundation/gui/qt_prompts.h"
#include "foundation/numtext.h"
#include "foundation/prompts.h"
#include "mapwindow/tools/form_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <charconv>

namespace marvik {

namespace {

QLabel* label(QWidget* parent, const char* text) { return new QLabel(QString::fromLatin1(text), parent); }

void set_bold(QWidget* w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

void set_red(QLineEdit* e, bool red)
{
    QPalette p = e->palette();
    // Switching red off takes the colour from the parent, because the edit's own palette may still
    // hold the red set earlier.
    p.setColor(QPalette::Text, red ? Qt::red : e->parentWidget()->palette().color(QPalette::Text));
    e->setPalette(p);
}

// Shortest decimal text that reads back as the same value.
std::string shortest(double v)
{
    char buf[64];
    // Without a precision argument to_chars writes the fewest digits that read back exactly, far
    // fewer than 64 characters for a double. It adds no terminating null, so the string is built
    // from the two pointers.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

TdialogGridTool::TdialogGridTool(GridToolState& state, QWidget* parent) : MarvikDialog(parent), s_(state)
{
    setObjectName("dialogGridTool");
    setWindowTitle("MARVIK Grid Tool");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setHelpKeyword("h_grdpar");

    // The order matters: the layout steps and connect_fields use the widget pointers, which hold
    // nothing valid until make_fields and make_buttons have set them.
    make_fields();
    make_buttons();
    QGroupBox* bounds = lay_out_bounds();
    QGridLayout* cells = lay_out_cells();
    lay_out(bounds, cells);
    connect_fields();
}

void TdialogGridTool::make_fields()
{
    EditTopLatDD = named_edit(this, "EditTopLatDD", 110);
    EditBottomLatDD = named_edit(this, "EditBottomLatDD", 110);
    EditLeftLonDD = named_edit(this, "EditLeftLonDD", 110);
    EditRightLonDD = named_edit(this, "EditRightLonDD", 110);
    EditCellSizeDDLat = named_edit(this, "EditCellSizeDDLat", 110);
    EditCellSizeSecsLat = named_edit(this, "EditCellSizeSecsLat", 60);
    EditCellSizeDDLon = named_edit(this, "EditCellSizeDDLon", 110);
    EditCellSizeSecsLon = named_edit(this, "EditCellSizeSecsLon", 60);
    editLatNumCellsDD = named_edit(this, "editLatNumCellsDD", 70);
    editLonNumCellsDD = named_edit(this, "editLonNumCellsDD", 70);
    // The counts are results of the bounds and cell sizes, so they start out closed to typing.
    editLatNumCellsDD->setEnabled(false);
    editLonNumCellsDD->setEnabled(false);
    editMinValue = named_edit(this, "editMinValue", 80);
    editMaxValue = named_edit(this, "editMaxValue", 80);
    comboboxNumberType = new QComboBox(this);
    comboboxNumberType->setObjectName("comboboxNumberType");
    // The item text itself is the key: the no-data lookup and the OK handler both pass the current
    // text on, not the index.
    for (const std::string& item : grid_number_type_items()) comboboxNumberType->addItem(qs(item));
    editNaN = named_edit(this, "editNaN", 80);
    ComboBoxCellRegType = new QComboBox(this);
    ComboBoxCellRegType->setObjectName("ComboBoxCellRegType");
    // The order of these items is fixed by the header: fillGridHeaderForm uses Cell_Reg 0 or 1
    // directly as the index, and buttonOKClick passes the index back.
    ComboBoxCellRegType->addItems({"Cell/Pixel Registered", "Grid/Node Registered"});
    ComboBoxCellRegType->setEnabled(false);
    comboboxPrecision = new QComboBox(this);
    comboboxPrecision->setObjectName("comboboxPrecision");
    comboboxPrecision->addItems({"whole units", "tenths of units"});
    // This box, the byte order group and EditHeaderSize are hidden but still placed by lay_out and
    // switched by disable_fields and enable_fields. A hidden widget takes no room in its layout.
    comboboxPrecision->hide();
    radiogroupByteOrder = new QGroupBox("Byte Order", this);
    radiogroupByteOrder->setObjectName("radiogroupByteOrder");
    auto* orderCol = new QVBoxLayout(radiogroupByteOrder);
    for (const char* item : {"Little Endian (Windows, Linux-X86)", "Big Endian (SUN, Mac, etc.)", "ASCII"})
        orderCol->addWidget(new QRadioButton(QString::fromLatin1(item), radiogroupByteOrder));
    radiogroupByteOrder->hide();
    EditHeaderSize = named_edit(this, "EditHeaderSize", 60);
    EditHeaderSize->hide();
}

void TdialogGridTool::make_buttons()
{
    buttonOK = makeButton("buttonOK", "OK");
    buttonCancel = makeButton("buttonCancel", "Cancel");
    buttonHelp = makeButton("buttonHelp", "&Help");
    buttonReset = makeButton("buttonReset", "&Reset");
    buttonEnableFields = makeButton("buttonEnableFields", "&Enable Most Fields");
    buttonEnableFields->hide();
}

// The grid's limits, placed as they lie on the map.
QGroupBox* TdialogGridTool::lay_out_bounds()
{
    auto* bounds = new QGroupBox("Grid Limits (Decimal Degrees)", this);
    // The bound edits were made as children of the dialog; adding them to this layout moves them
    // under the group box. The findChildren calls still reach them because that search is
    // recursive.
    auto* bg = new QGridLayout(bounds);
    bg->addWidget(label(bounds, "Top Lat"), 0, 1, Qt::AlignCenter);
    bg->addWidget(EditTopLatDD, 1, 1);
    bg->addWidget(label(bounds, "Left Lon"), 2, 0);
    bg->addWidget(EditLeftLonDD, 3, 0);
    bg->addWidget(label(bounds, "Right Lon"), 2, 2);
    bg->addWidget(EditRightLonDD, 3, 2);
    bg->addWidget(EditBottomLatDD, 4, 1);
    bg->addWidget(label(bounds, "Bottom Lat"), 5, 1, Qt::AlignCenter);
    return bounds;
}

// Cell size and count, the value range, number type, no-data value and
// registration.
QGridLayout* TdialogGridTool::lay_out_cells()
{
    // The layout has no parent yet. Its widgets already belong to the dialog, and lay_out passes
    // the layout on to the main one, which then owns it.
    auto* cells = new QGridLayout;
    cells->addWidget(label(this, "Y (Lat) Cell Size"), 0, 0);
    cells->addWidget(EditCellSizeDDLat, 0, 1);
    cells->addWidget(EditCellSizeSecsLat, 0, 2);
    cells->addWidget(label(this, "Sec"), 0, 3);
    cells->addWidget(label(this, "X (Lon) Cell Size"), 1, 0);
    cells->addWidget(EditCellSizeDDLon, 1, 1);
    cells->addWidget(EditCellSizeSecsLon, 1, 2);
    cells->addWidget(label(this, "Sec"), 1, 3);
    auto* counts = new QHBoxLayout;
    counts->addWidget(editLatNumCellsDD);
    counts->addWidget(label(this, "rows"));
    counts->addWidget(label(this, "X"));
    counts->addWidget(editLonNumCellsDD);
    counts->addWidget(label(this, "cols"));
    counts->addStretch();
    cells->addWidget(label(this, "Number of Cells  (Lat X Lon)"), 2, 0);
    // The row of counts spans the three columns that the degrees, the seconds and the unit label
    // take in the rows above.
    cells->addLayout(counts, 2, 1, 1, 3);
    auto* range = new QHBoxLayout;
    range->addWidget(editMinValue);
    range->addWidget(label(this, "Maximum"));
    range->addWidget(editMaxValue);
    range->addWidget(label(this, "units"));
    range->addStretch();
    cells->addWidget(label(this, "Minimum"), 3, 0);
    cells->addLayout(range, 3, 1, 1, 3);
    cells->addWidget(label(this, "Number Type:"), 4, 0);
    cells->addWidget(comboboxNumberType, 4, 1, 1, 3);
    cells->addWidget(label(this, "No-Data Grid-Cell (Integer) Value:"), 5, 0);
    cells->addWidget(editNaN, 5, 1);
    cells->addWidget(label(this, "Cell Registration:"), 6, 0);
    cells->addWidget(ComboBoxCellRegType, 6, 1, 1, 3);
    return cells;
}

void TdialogGridTool::lay_out(QGroupBox* bounds, QGridLayout* cells)
{
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    buttons->addWidget(buttonReset);
    buttons->addWidget(buttonEnableFields);
    buttons->addStretch();
    buttons->addWidget(buttonHelp);
    auto* main = new QVBoxLayout(this);
    main->addWidget(bounds);
    main->addLayout(cells);
    main->addWidget(comboboxPrecision);
    main->addWidget(radiogroupByteOrder);
    main->addWidget(EditHeaderSize);
    main->addLayout(buttons);
    // Ties the window to its size hint: the user cannot resize it, and it adapts by itself when a
    // row is shown or hidden.
    main->setSizeConstraint(QLayout::SetFixedSize);
    settleButtons(buttonOK);
}

void TdialogGridTool::connect_fields()
{
    // The signal editingFinished comes on Enter or when the edit loses the focus, so a bound is
    // snapped once per finished entry and not at every keystroke.
    for (QLineEdit* e : {EditTopLatDD, EditBottomLatDD, EditLeftLonDD, EditRightLonDD})
        connect(e, &QLineEdit::editingFinished, this, [this] { editLatLonDDExit(); });
    // The signal activated comes only from a choice by the user. Selecting the item in
    // fillGridHeaderForm does not trigger it, so the no-data value read from the header is not
    // replaced by the default of its number type.
    connect(comboboxNumberType, &QComboBox::activated, this,
            [this] { editNaN->setText(qs(grid_nodata_for_item(ss(comboboxNumberType->currentText())))); });
    connect(buttonOK, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonHelp, &QPushButton::clicked, this, [this] { helpRequested(); });
    connect(buttonReset, &QPushButton::clicked, this, [this] { buttonResetClick(); });
    connect(buttonEnableFields, &QPushButton::clicked, this, [this] { enable_fields(); });
}

TdialogGridTool::~TdialogGridTool()
{
    // Closing the dialog takes the focus from a bound edit, which reports
    // its editing finished; by then this part of the dialog is gone.
    for (QLineEdit* e : {EditTopLatDD, EditBottomLatDD, EditLeftLonDD, EditRightLonDD})
        disconnect(e, nullptr, this, nullptr);
}

void TdialogGridTool::clear_form()
{
    s_.gridFormBusy = true;
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->clear();
    comboboxNumberType->setCurrentIndex(-1);
    ComboBoxCellRegType->setCurrentIndex(-1);
    for (QRadioButton* rb : radiogroupByteOrder->findChildren<QRadioButton*>()) {
        // A checked button in an exclusive set cannot be unchecked by setChecked(false), so
        // exclusivity is lifted for the moment and then restored.
        rb->setAutoExclusive(false);
        rb->setChecked(false);
        rb->setAutoExclusive(true);
    }
    s_.gridFormBusy = false;
}

void TdialogGridTool::fillGridHeaderForm()
{
    clear_form();
    // This has to follow clear_form, which leaves the flag false when it returns.
    s_.gridFormBusy = true;
    const TheaderGRID& h = s_.currentGridHeader;
    // The flag must be cleared on an exception too; left set, it would make each later
    // reset_numcells return true without snapping anything.
    try {
        EditTopLatDD->setText(qs(bound_text(h.TopLatDD)));
        EditBottomLatDD->setText(qs(bound_text(h.BottomLatDD)));
        EditLeftLonDD->setText(qs(bound_text(h.LeftLonDD)));
        EditRightLonDD->setText(qs(bound_text(h.RightLonDD)));
        // The cell sizes in degrees keep their full precision: 1/60 shows as 0.016666666666666666,
        // where QString::number would cut it to 0.0166667.
        EditCellSizeDDLat->setText(qs(shortest(h.CellsizeLat)));
        EditCellSizeDDLon->setText(qs(shortest(h.CellsizeLon)));
        EditCellSizeSecsLat->setText(QString::number(h.CellsizeLat_Secs));
        EditCellSizeSecsLon->setText(QString::number(h.CellsizeLon_Secs));
        editLatNumCellsDD->setText(QString::number(h.Numrows));
        editLonNumCellsDD->setText(QString::number(h.Numcols));
        editMinValue->setText(QString::number(h.Min_Value));
        editMaxValue->setText(QString::number(h.Max_Value));
        comboboxNumberType->setCurrentText(qs(grid_number_type_item(h.NumberType)));
        editNaN->setText(qs(grid_no_data_text(h.NoData_Value)));
        // A registration other than 0 or 1 leaves the box without a selection.
        ComboBoxCellRegType->setCurrentIndex(h.Cell_Reg == 0 || h.Cell_Reg == 1 ? h.Cell_Reg : -1);
        if (h.Min_Value == -9999 || h.Max_Value == -9999) {
            editMinValue->setEnabled(true);
            editMaxValue->setEnabled(true);
        }
    } catch (...) {
        s_.gridFormBusy = false;
        throw;
    }
    s_.gridFormBusy = false;
    // This runs only after the flag is cleared, since reset_numcells does nothing while it is set.
    // A successful snap replaces the header's bounds and counts in the form with those of the
    // subset.
    if (s_.GridHeaderDialogMode == GridDialogMode::OutputGrid) {
        std::string errmess;
        reset_numcells(errmess);
    }
}

void TdialogGridTool::disable_fields()
{
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{comboboxNumberType, ComboBoxCellRegType, comboboxPrecision,
                                                      radiogroupByteOrder, EditHeaderSize})
        w->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{editLatNumCellsDD, editLonNumCellsDD, EditLeftLonDD,
                                                      EditBottomLatDD, comboboxNumberType, editNaN})
        set_bold(w, false);
}

void TdialogGridTool::enable_fields()
{
    // For an output grid only the area, the number type and the no-data value are open, with bold
    // marking them. The cell sizes stay closed because the subset keeps the rows and columns of
    // the input grid.
    if (s_.GridHeaderDialogMode == GridDialogMode::OutputGrid) {
        for (QWidget* w : std::initializer_list<QWidget*>{EditTopLatDD, EditBottomLatDD, EditLeftLonDD, EditRightLonDD,
                                                          comboboxNumberType, editNaN}) {
            w->setEnabled(true);
            set_bold(w, true);
        }
        return;
    }
    // The show path calls this function in OutputGrid mode only, so this part serves
    // buttonEnableFields and callers from outside.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setEnabled(e != EditCellSizeSecsLat && e != EditCellSizeSecsLon);
    for (QWidget* w : std::initializer_list<QWidget*>{comboboxNumberType, ComboBoxCellRegType, comboboxPrecision,
                                                      radiogroupByteOrder, EditHeaderSize})
        w->setEnabled(true);
}

SubsetEdits TdialogGridTool::boundEdits() const
{
    // The values are matched to the members of SubsetEdits by position. They are all texts, so two
    // swapped entries would still compile.
    return SubsetEdits{ss(EditTopLatDD->text()),      ss(EditBottomLatDD->text()),    ss(EditLeftLonDD->text()),
                       ss(EditRightLonDD->text()),    ss(EditCellSizeDDLat->text()),  ss(EditCellSizeSecsLat->text()),
                       ss(EditCellSizeDDLon->text()), ss(EditCellSizeSecsLon->text())};
}

void TdialogGridTool::writeBoundEdits(const SubsetEdits& e)
{
    // Only the four bounds go back to the form; the cell sizes in SubsetEdits are input to the
    // snap and their edits stay as they are.
    EditTopLatDD->setText(qs(e.top));
    EditBottomLatDD->setText(qs(e.bottom));
    EditLeftLonDD->setText(qs(e.left));
    EditRightLonDD->setText(qs(e.right));
}

void TdialogGridTool::colourBounds(const SubsetSnap& snap)
{
    set_red(EditTopLatDD, snap.redTop);
    set_red(EditBottomLatDD, snap.redBottom);
    set_red(EditLeftLonDD, snap.redLeft);
    set_red(EditRightLonDD, snap.redRight);
}

bool TdialogGridTool::reset_numcells(std::string& errmess)
{
    // A call made while the form is being filled counts as success and leaves errmess untouched.
    if (s_.gridFormBusy) return true;
    s_.gridFormBusy = true;
    SubsetSnap snap;
    try {
        SubsetEdits e = boundEdits();
        // The colours of the previous attempt go first, so that an exception from snap_subset does
        // not leave them standing beside the new text.
        colourBounds(SubsetSnap{});
        snap = snap_subset(s_.currentGridHeader, e);
        colourBounds(snap);
        if (snap.ok) {
            // The counts below are read from the state, so take_snap has to come first. When the
            // snap is refused, neither the state nor the typed texts are changed here, and the
            // user can correct them.
            take_snap(s_, e, snap);
            writeBoundEdits(e);
            editLatNumCellsDD->setText(QString::number(s_.subsetNumRows));
            editLonNumCellsDD->setText(QString::number(s_.subsetNumCols));
            update();
        } else {
            errmess = snap.errmess;
        }
    } catch (...) {
        s_.gridFormBusy = false;
        throw;
    }
    s_.gridFormBusy = false;
    return snap.ok;
}

void TdialogGridTool::showEvent(QShowEvent* event)
{
    MarvikDialog::showEvent(event);
    // Qt does not support exceptions passing out of an event handler, so a failure has to end
    // here.
    try {
        formShow();
    } catch (const std::exception& e) {
        // A header this dialog cannot show: say why and give the caller Cancel.
        beep();
        error_box(message_of(e));
        // The zero timer puts the reject off until the event loop runs again, so the dialog is not
        // closed in the middle of its own show event.
        QTimer::singleShot(0, this, [this] { reject(); });
    }
}

void TdialogGridTool::formShow()
{
    clear_form();
    fillGridHeaderForm();
    // Closing the fields before the mode is looked at means that a dialog shown again in another
    // mode does not keep fields open from the last time.
    disable_fields();
    switch (s_.GridHeaderDialogMode) {
    case GridDialogMode::OutputGrid:
        setWindowTitle("Grid Parameters for OUTPUT file");
        enable_fields();
        buttonReset->setEnabled(true);
        break;
    case GridDialogMode::InputGrid:
        setWindowTitle(qs("Grid Parameters for INPUT file: " + s_.gridFileName));
        buttonReset->setEnabled(false);
        break;
    default:
        setWindowTitle(qs("Grid Parameters for Opened file: " + s_.gridFileName));
        buttonReset->setEnabled(false);
        break;
    }
}

void TdialogGridTool::editLatLonDDExit()
{
    // Only an output grid has bounds to snap. The visibility test drops the signal that an edit
    // sends when it loses the focus because the dialog is being hidden.
    if (s_.GridHeaderDialogMode != GridDialogMode::OutputGrid || !isVisible()) return;
    // A text that is no number raises and brings up the error box, while an area that is refused
    // returns false and shows by the colours of the bounds.
    try {
        std::string errmess;
        reset_numcells(errmess);
    } catch (const std::exception& e) {
        beep();
        error_box(message_of(e));
    }
}

void TdialogGridTool::buttonOKClick()
{
    dialog_close_help();
    GridToolEdits e;
    e.bounds = boundEdits();
    e.minValue = ss(editMinValue->text());
    e.maxValue = ss(editMaxValue->text());
    e.noData = ss(editNaN->text());
    e.rows = ss(editLatNumCellsDD->text());
    e.cols = ss(editLonNumCellsDD->text());
    e.numberType = ss(comboboxNumberType->currentText());
    e.cellRegIndex = ComboBoxCellRegType->currentIndex();
    // Tells grid_tool_ok whether the user was able to type a value range, which takes both edits
    // being open.
    e.minMaxEnabled = editMinValue->isEnabled() && editMaxValue->isEnabled();
    s_.gridFormBusy = true;  // the edits written below must not snap again
    GridOkOutcome outcome = grid_tool_ok(s_, e);
    if (s_.GridHeaderDialogMode == GridDialogMode::OutputGrid) {
        // The texts and colours are written back whether or not the outcome was accepted, so a
        // dialog that stays open shows the bounds as grid_tool_ok left them.
        writeBoundEdits(e.bounds);
        editLatNumCellsDD->setText(qs(e.rows));
        editLonNumCellsDD->setText(qs(e.cols));
        colourBounds(outcome.snap);
    }
    s_.gridFormBusy = false;
    // With these two edits open the user can enter the range and press OK again, as the dialog
    // closes only on an accepted outcome.
    if (outcome.enableMinMax) {
        editMinValue->setEnabled(true);
        editMaxValue->setEnabled(true);
    }
    if (outcome.accepted) accept();
}

void TdialogGridTool::buttonResetClick()
{
    // Goes back to the header's own values but leaves the fields open or closed as they are.
    // formShow enables this button in OutputGrid mode only, so the refill ends with a fresh snap
    // of the header's full area.
    try {
        clear_form();
        fillGridHeaderForm();
    } catch (const std::exception& e) {
        beep();
        error_box(message_of(e));
    }
}

}  // namespace marvik
