/*
 * Drives the grid parameter dialog against small grid files written to a temporary directory. The
 * fixture writes a grid, points the shared GridToolState at it, lets get_info() read the header
 * and only then opens the dialog. The tests edit widgets and click buttons, then read results both
 * from the widgets and from the state, where OK leaves the output header. Recorded prompts stand
 * in for message boxes, so refusals can be checked by their text.
 */
#include "mapwindow/dialogs/grid_tool_dialog.h"

#include "support/dialog_driver.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace marvik {
namespace {

using test::RecordingPrompts;
using test::TempDir;

// 21 x 11 nodes at whole degrees, top 50, left -10; values -50 .. 120.
std::string write_grid(const TempDir& dir, const std::string& noData = "-9999")
{
    // The origin is the centre of the lowest left node, so the top latitude is 40 + 10 steps = 50
    // and the right longitude is -10 + 20 steps = 10.
    std::string text = "ncols 21\nnrows 11\nxllcenter -10\nyllcenter 40\ncellsize 1\nnodata_value " + noData + "\n";
    for (int r = 0; r < 11; ++r) {
        // The 231 nodes run through 171 different values, so the sequence starts again at -50 in
        // row 8, column 3 (8 * 21 + 3 = 171). That makes both -50 and 120 certain to occur, which
        // the minimum and maximum checks rely on.
        for (int c = 0; c < 21; ++c) text += std::to_string(-50 + (r * 21 + c) % 171) + " ";
        text += "\n";
    }
    return dir.write("depths.asc", text);
}

struct GridToolFixture : ::testing::Test {
    RecordingPrompts prompts;
    TempDir dir;
    GridToolState st;
    // Declared after st, so the dialog is destroyed before the state it works on.
    std::unique_ptr<TdialogGridTool> d;
    // Goes into the file header, so a test that wants another value must set it before open().
    std::string noData = "-9999";

    void open(GridDialogMode mode)
    {
        st.gridPathName = write_grid(dir, noData);
        st.gridDataFormat = dfASCIIGRID;
        st.GridHeaderDialogMode = mode;
        d = std::make_unique<TdialogGridTool>(st);
        ASSERT_TRUE(d->get_info());
        test::open_dialog(*d);
    }
    void leave(QLineEdit* e, const char* text)
    {
        e->setText(text);
        // In Qt, setText() does not emit editingFinished, so it is emitted by hand to run the
        // checks made on leaving an edit.
        emit e->editingFinished();
    }
};

TEST_F(GridToolFixture, InputModeShowsTheHeaderReadOnly)
{
    open(GridDialogMode::InputGrid);
    EXPECT_EQ(d->windowTitle(), "Grid Parameters for INPUT file: depths.asc");
    EXPECT_EQ(d->EditTopLatDD->text(), "50");
    EXPECT_EQ(d->EditRightLonDD->text(), "10");
    EXPECT_EQ(d->EditCellSizeSecsLat->text(), "3600");
    EXPECT_EQ(d->editLatNumCellsDD->text(), "11");
    EXPECT_EQ(d->editMinValue->text(), "-50");
    EXPECT_EQ(d->editMaxValue->text(), "120");
    EXPECT_EQ(d->comboboxNumberType->currentText(), "ASCII Values");
    EXPECT_EQ(d->ComboBoxCellRegType->currentText(), "Grid/Node Registered");
    EXPECT_FALSE(d->EditTopLatDD->isEnabled());
    EXPECT_FALSE(d->buttonReset->isEnabled());
    test::grab_if_asked(*d, "grid_tool_input");
    d->buttonOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(st.currentGridHeader.Numrows, 11);
}

TEST_F(GridToolFixture, OutputModeSnapsTheBoxAndBuildsTheOutputHeader)
{
    open(GridDialogMode::OutputGrid);
    EXPECT_EQ(d->windowTitle(), "Grid Parameters for OUTPUT file");
    EXPECT_TRUE(d->EditTopLatDD->isEnabled());
    EXPECT_TRUE(d->comboboxNumberType->isEnabled());
    EXPECT_FALSE(d->editMinValue->isEnabled());
    EXPECT_TRUE(d->buttonReset->isEnabled());
    // Both bounds move inwards to the next whole-degree node: 47.5 becomes 47 and 40.2 becomes 41.
    // Counted from the top at 50 these are rows 3 and 9, which makes 9 - 3 + 1 = 7 rows.
    leave(d->EditTopLatDD, "47.5");
    leave(d->EditBottomLatDD, "40.2");
    EXPECT_EQ(d->EditTopLatDD->text(), "47");
    EXPECT_EQ(d->EditBottomLatDD->text(), "41");
    EXPECT_EQ(d->editLatNumCellsDD->text(), "7");
    EXPECT_EQ(st.subsetFirstRow, 3);
    EXPECT_EQ(st.subsetLastRow, 9);

    d->comboboxNumberType->setCurrentIndex(3);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user. The emit runs the code that puts the no-data value of the new type into editNaN.
    emit d->comboboxNumberType->activated(3);
    EXPECT_EQ(d->comboboxNumberType->currentText(), "Binary 2-byte Integers");
    EXPECT_EQ(d->editNaN->text(), "-32768");
    test::grab_if_asked(*d, "grid_tool_output");
    d->buttonOK->click();
    ASSERT_EQ(d->result(), QDialog::Accepted) << prompts.last_text();
    EXPECT_EQ(st.currentGridHeader.NumberType, ntINT2);
    EXPECT_EQ(st.currentGridHeader.Numrows, 7);
    EXPECT_EQ(st.currentGridHeader.NoData_Value, -32768);
    // 21 columns of 2 bytes each.
    EXPECT_EQ(st.currentGridHeader.BANDROWBYTES, 42);
}

// A no-data value that is not a whole number is shown and kept as the file
// gives it (it was shown rounded, and the output took the rounded value);
// integer cells cannot hold it and say so.
TEST_F(GridToolFixture, ANoDataValueThatIsNotWholeIsShownAndKeptAsGiven)
{
    noData = "-9999.5";
    open(GridDialogMode::OutputGrid);
    EXPECT_EQ(d->editNaN->text(), "-9999.5");
    test::grab_if_asked(*d, "grid_tool_output_real_nodata");
    d->comboboxNumberType->setCurrentIndex(3);
    emit d->comboboxNumberType->activated(3);
    // Typed after the type is chosen, because choosing 2-byte integers writes its own no-data
    // value into this edit.
    d->editNaN->setText("-9999.5");
    d->buttonOK->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(prompts.said("NoData_Value Integer Error\nNo-Data value -9999.5 does not fit the Number Type\n"
                             "2-byte integers lie between -32768 and 32767 and are whole numbers"))
        << prompts.last_text();
    // The refused OK left the dialog open, so the same dialog can go back to ASCII, where the
    // fraction is accepted.
    d->comboboxNumberType->setCurrentIndex(0);
    emit d->comboboxNumberType->activated(0);
    d->editNaN->setText("-9999.5");
    d->buttonOK->click();
    ASSERT_EQ(d->result(), QDialog::Accepted) << prompts.last_text();
    EXPECT_EQ(st.currentGridHeader.NumberType, ntASCII);
    EXPECT_EQ(st.currentGridHeader.NoData_Value, -9999.5);
}

TEST_F(GridToolFixture, OutsideBoundTurnsRedAndOkStaysOpen)
{
    open(GridDialogMode::OutputGrid);
    // Only 0.00002 degrees above the top of the grid, yet it is marked as outside and not snapped
    // back to 50.
    leave(d->EditTopLatDD, "50.00002");
    EXPECT_EQ(d->EditTopLatDD->palette().color(QPalette::Text), QColor(Qt::red));
    d->buttonOK->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(prompts.said("Lat/Lon bound(s) Outside Input Grid Limits"));
    // Still the 11 rows of the input, since the refused OK built no output header.
    EXPECT_EQ(st.currentGridHeader.Numrows, 11);

    leave(d->EditTopLatDD, "4x");
    EXPECT_TRUE(prompts.said("'4x' is not a valid floating point value"));

    d->buttonReset->click();
    EXPECT_EQ(d->EditTopLatDD->text(), "50");
    // Reset has to clear the red mark as well as the text, or a valid bound would still look
    // refused.
    EXPECT_NE(d->EditTopLatDD->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST(GridToolDialog, HeaderItCannotShowIsReportedAndCancelled)
{
    RecordingPrompts prompts;
    TempDir dir;
    GridToolState st;
    // The header gives no bit count; the four data bytes written below match 2 x 2 cells of one
    // byte.
    dir.write("u.hdr", "LAYOUT BIL\nNROWS 2\nNCOLS 2\nULXMAP 0\nULYMAP 1\nMIN_VALUE 0\nMAX_VALUE 9\n");
    st.gridPathName = dir.write("u.bil", "abcd");
    st.gridDataFormat = dfBILBINARYGRID;
    TdialogGridTool d(st);
    // Reading the header succeeds even though its number type cannot be shown; the refusal comes
    // only when the dialog opens.
    ASSERT_TRUE(d.get_info());
    EXPECT_EQ(st.currentGridHeader.NumberType, ntUINT);
    test::open_dialog(d);
    // Runs pending events first, so that a rejection queued during opening is also seen by the
    // checks below.
    QApplication::processEvents();
    EXPECT_TRUE(prompts.said("ERROR in ARC Number type: Cannot Use!"));
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
}

}  // namespace
}  // namespace marvik
