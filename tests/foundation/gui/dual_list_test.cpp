/*
 * Drives TdialogDualListBox, which moves items between SrcList and DstList and, on OK, writes the
 * chosen texts and their source indexes to state(). The source items and options are set before
 * test::open_dialog, and rows are selected before Include or Exclude is clicked. The second test
 * adds the auxiliary list, whose lines must match the chosen items in number.
 */
#include "foundation/gui/dual_list.h"

#include "support/dialog_driver.h"
#include "support/recording_prompts.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace marvik {
namespace {

QStringList texts(const QListWidget* l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
    return t;
}

// Replaces the whole selection; rows count in the list as it stands now, so they shift after each
// move.
void select(QListWidget* l, std::initializer_list<int> rows)
{
    l->clearSelection();
    for (int r : rows) l->item(r)->setSelected(true);
}

TEST(DualListDialog, MovesChoosesAndKeepsTheChoiceForTheNextShowing)
{
    test::RecordingPrompts prompts;
    TdialogDualListBox d;
    d.state().dualSourceItems = {"Skip Field", "Survey Id", "Latitude", "Longitude"};
    test::open_dialog(d);
    // Without the auxiliary list the dialog is 664 wide; the test below expects 780 with it.
    EXPECT_EQ(d.width(), 664);
    EXPECT_FALSE(d.MemoAux->isVisible());
    EXPECT_TRUE(d.IncludeBtn->isEnabled());
    EXPECT_FALSE(d.ExcludeBtn->isEnabled());
    EXPECT_FALSE(d.ExAllBtn->isEnabled());

    select(d.SrcList, {0, 2});
    d.IncludeBtn->click();
    // "Skip Field" stays in the source when it is included, so row 0 is the same item again and
    // can be chosen twice.
    select(d.SrcList, {0});
    d.IncludeBtn->click();
    EXPECT_EQ(texts(d.DstList), (QStringList{"Skip Field", "Latitude", "Skip Field"}));
    EXPECT_EQ(texts(d.SrcList), (QStringList{"Skip Field", "Survey Id", "Longitude"}));
    EXPECT_EQ(d.SrcList->currentRow(), 0);
    EXPECT_TRUE(d.ExAllBtn->isEnabled());
    EXPECT_FALSE(d.ExcludeBtn->isEnabled());
    test::grab_if_asked(d, "dual_list");

    d.buttonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.state().dualChosenItems, (std::vector<std::string>{"Skip Field", "Latitude", "Skip Field"}));
    // The indexes point into dualSourceItems, not into the shrunken list: Latitude is 2, and Skip
    // Field appears as 0 both times.
    EXPECT_EQ(d.state().dualChosenIndexes, (std::vector<int>{0, 2, 0}));

    test::open_dialog(d);
    EXPECT_EQ(texts(d.DstList).size(), 3);
    d.ExAllBtn->click();
    // Latitude returns to its old place between Survey Id and Longitude, and the two chosen Skip
    // Fields add no copies.
    EXPECT_EQ(texts(d.SrcList), (QStringList{"Skip Field", "Survey Id", "Latitude", "Longitude"}));
    EXPECT_EQ(d.DstList->count(), 0);
    d.buttonOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(prompts.last_text(), "STOP! Please Choose at least one item (or Cancel)");
    EXPECT_EQ(prompts.beeps, 1);
    d.buttonCancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST(DualListDialog, AuxiliaryListMustMatchTheChoice)
{
    test::RecordingPrompts prompts;
    TdialogDualListBox d;
    d.state().dualSourceItems = {"Survey Id", "Latitude", "Longitude"};
    d.state().dualShowAux = true;
    d.state().dualAllowExclude = true;
    d.labelDest->setText("Fields:");
    // The numbers are source indexes and their order is kept: 2, 0, 1 gives Longitude, Survey Id,
    // Latitude.
    d.MoveItemsByNdx({2, 0, 1});
    test::open_dialog(d);
    EXPECT_EQ(d.width(), 780);
    EXPECT_TRUE(d.MemoAux->isVisible());
    EXPECT_EQ(texts(d.DstList), (QStringList{"Longitude", "Survey Id", "Latitude"}));
    // The line end after the second entry does not count as a third item, so this is two against
    // three and OK refuses.
    d.MemoAux->setPlainText("1-8\n10-20\n");
    d.buttonOK->click();
    EXPECT_TRUE(d.isVisible());
    // The message ends with the caption of labelDest, set above.
    EXPECT_EQ(prompts.last_text(), "STOP! Auxillary List: must have same number of items as Fields:");

    d.MemoAux->setPlainText("1-8\n10-20\n22-30");
    test::grab_if_asked(d, "dual_list_aux");
    d.buttonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.state().dualChosenAux, (std::vector<std::string>{"1-8", "10-20", "22-30"}));

    test::open_dialog(d);
    select(d.DstList, {1});
    EXPECT_TRUE(d.ExcludeBtn->isEnabled());
    d.ExcludeBtn->click();
    EXPECT_EQ(texts(d.SrcList), (QStringList{"Survey Id"}));
    // Removing row 1 leaves Longitude and Latitude, and the current row stays at 1, now Latitude.
    EXPECT_EQ(d.DstList->currentRow(), 1);
    d.buttonReset->click();
    EXPECT_EQ(d.DstList->count(), 0);
    // Reset empties the auxiliary text together with the list it belongs to.
    EXPECT_EQ(d.MemoAux->toPlainText(), "");

    // Enter presses OK and no other button.
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        EXPECT_EQ(b->isDefault(), b == d.buttonOK) << b->objectName().toStdString();
    }
}

}  // namespace
}  // namespace marvik
