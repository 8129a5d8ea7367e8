/*
 * Checks the dialog that takes the criteria for marking records and the dialog that lists marked
 * records for removal. Both work on a state struct owned by the test, which is filled before the
 * dialog is opened and read again after a button is clicked. The outcome lies partly in that
 * struct and partly in result(), since a click may leave the dialog open or end it as rejected.
 * RecordingPrompts catches messages and beeps, so that they can be compared.
 */
#include "mapwindow/tools/marker_dialogs.h"

#include "support/dialog_driver.h"
#include "support/recording_prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace marvik {
namespace {

using test::RecordingPrompts;

TEST(AddMarkersDialog, ShowAdaptsToTheFileAndOkStaysOpenOnBadInput)
{
    RecordingPrompts prompts;
    HighlightState s;
    // This format has no survey id or code to mark by. The two zero counts below disable the box
    // for edited records and the Clear button.
    s.markDataFormat = dfM77T;
    s.markParamName = "Gravity";
    s.markUnitsText = "mgals";
    s.markerCount = 0;
    s.editedRecCount = 0;
    TdialogHighlightWhat d(s);
    test::open_dialog(d);
    EXPECT_FALSE(d.CheckBoxSurvId->isEnabled());
    EXPECT_FALSE(d.CheckBoxCode->isEnabled());
    EXPECT_FALSE(d.CheckBoxEditedRecs->isEnabled());
    EXPECT_FALSE(d.buttonClear->isEnabled());
    EXPECT_EQ(d.CheckBoxValue->text(), "Gravity");
    EXPECT_EQ(d.CheckBoxEditedRecs->text(), "Mark Edited and Deleted Records (including deleted Gravity fields)");
    EXPECT_EQ(d.LabelUnits->text(), "mgals");
    EXPECT_FALSE(d.EditValue1->isEnabled());
    d.CheckBoxValue->setChecked(true);
    EXPECT_TRUE(d.EditValue1->isEnabled());
    d.EditValue1->setText("-10");
    d.EditValue2->setText("-20");
    // The minimum -10 is above the maximum -20, so OK reports it and the dialog stays open for a
    // correction.
    d.buttonOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(prompts.last_text(), "ADD MARKERS ERROR!\r\nMin Value is greater than Max Value!");
    d.EditValue2->setText("5.5");
    d.buttonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(s.markByValue);
    // Values are kept in hundredths, so 5.5 is stored as 550.
    EXPECT_EQ(s.markMaxValue, 550);
}

TEST(AddMarkersDialog, EditsCanBePresetAndReadBack)
{
    HighlightState s;
    s.markDataFormat = dfA93;
    // One edited record is enough to make the box for them available, so editedOn can be read back
    // as true.
    s.editedRecCount = 1;
    TdialogHighlightWhat d(s);
    HighlightEdits e;
    e.valueOn = true;
    e.value1 = "-20";
    e.value2 = "-10";
    // The number is preset without recNumOn: the text must survive in the disabled edit and come
    // back from edits().
    e.recNum1 = "42";
    e.editedOn = true;
    d.set_edits(e);
    test::open_dialog(d);
    EXPECT_TRUE(d.EditValue2->isEnabled());
    EXPECT_FALSE(d.EditRecNum1->isEnabled());  // its box is not ticked
    EXPECT_EQ(d.EditRecNum1->text(), "42");
    const HighlightEdits back = d.edits();
    EXPECT_TRUE(back.valueOn && back.editedOn);
    EXPECT_FALSE(back.recNumOn || back.survIdOn || back.codeOn);
    EXPECT_EQ(back.value1, "-20");
    EXPECT_EQ(back.recNum1, "42");
}

TEST(AddMarkersDialog, SoundingFileOffersCodesAndClearAsksAndStaysOpen)
{
    RecordingPrompts prompts;
    HighlightState s;
    s.markDataFormat = dfA93;
    s.markerCount = 5;
    s.editedRecCount = 2;
    TdialogHighlightWhat d(s);
    test::open_dialog(d);
    EXPECT_EQ(d.CheckBoxValue->text(), "Depth/Elev");
    EXPECT_TRUE(d.CheckBoxSurvId->isEnabled());
    EXPECT_TRUE(d.CheckBoxCode->isEnabled());
    EXPECT_TRUE(d.CheckBoxEditedRecs->isEnabled());
    EXPECT_TRUE(d.buttonClear->isEnabled());
    test::grab_if_asked(d, "add_markers");
    // The clearing is asked for; the dialog stays open for the criteria.
    d.buttonClear->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.buttonClear->isEnabled());
    // The dialog does not end on Clear, so -1 carries the request in the state, distinct from the
    // 0 of a file without markers.
    EXPECT_EQ(s.markerCount, -1);
    EXPECT_EQ(s.editedRecCount, 0);
    EXPECT_FALSE(d.CheckBoxEditedRecs->isChecked());
}

// Makes a record that differs from the others in number and depth alone. Positions are in
// millionths of a degree and depths in hundredths: 41500000 is listed as 41.500000, and record 3
// with depth -1234 - 3 = -1237 as -12.37.
TplottedRecord marker(int numread, int depth)
{
    TplottedRecord r;
    r.numread = numread;
    r.survid = "H11";
    r.lat = 41500000;
    r.lon = -70250000;
    r.depth = depth;
    r.type_ccode = 711;
    return r;
}

TEST(DataMarkersDialog, ListsRemovesCopiesAndOkWithoutRemovalCancels)
{
    RecordingPrompts prompts;
    MarkerListState s;
    s.markerListFormat = dfB93;
    // The records go in unsorted, to show that the list sorts them. They are added behind an
    // element 0 the list already has, so markers count from index 1 and markerListCount leaves
    // element 0 out.
    for (int n : {12, 3, 450}) s.markerList.push_back(marker(n, -1234 - n));
    s.markerListCount = 3;
    TdialogEditMarkers d(s);
    test::open_dialog(d);
    ASSERT_EQ(d.ListBoxMarkers->count(), 3);
    EXPECT_TRUE(d.labelCode->isVisibleTo(&d));
    // Right-aligned numbers sort as text in number order.
    EXPECT_EQ(d.ListBoxMarkers->item(0)->text().toStdString(), "        3. H11  41.500000  -70.250000    -12.37 0 711");
    EXPECT_EQ(d.ListBoxMarkers->item(1)->text().left(10).toStdString(), "       12.");
    test::grab_if_asked(d, "data_markers");

    d.buttonRemove->click();
    EXPECT_EQ(prompts.last_text(), "No Markers Selected for Removal!");
    EXPECT_EQ(prompts.beeps, 1);

    d.buttonCopy->click();
    // Each copied marker ends with a line break, so three markers give three.
    EXPECT_EQ(QApplication::clipboard()->text().count('\n'), 3);

    d.buttonOK->click();  // nothing removed yet
    EXPECT_EQ(d.result(), QDialog::Rejected);

    test::open_dialog(d);
    // The rows are sorted by record number: 0 is record 3, 1 is record 12 and 2 is record 450.
    d.ListBoxMarkers->item(2)->setSelected(true);  // record 450
    d.ListBoxMarkers->item(0)->setSelected(true);  // record 3
    d.buttonRemove->click();
    ASSERT_EQ(d.ListBoxMarkers->count(), 1);
    EXPECT_EQ(s.markerList[1].numread, 12);
    // The one marker left stands at index 1, and the slots behind it are emptied, with numread 0.
    EXPECT_EQ(s.markerList[2].numread, 0);
    EXPECT_EQ(s.markerList[3].numread, 0);
    d.buttonSelectAll->click();
    EXPECT_EQ(d.ListBoxMarkers->selectedItems().size(), 1);
    d.buttonUnselectAll->click();
    EXPECT_TRUE(d.ListBoxMarkers->selectedItems().isEmpty());
    d.buttonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace marvik
