/*
 * Shows a list of texts as radio buttons and keeps list, buttons and group ids in step, so that
 * one index means the same item in all three. A change of items or columns goes through rebuild(),
 * which loses the choice; setColumns() puts it back, while setItems() and addItem() leave none
 * chosen.
 */
#include "foundation/gui/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace marvik {

RadioGroup::RadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)), grid_(new QGridLayout(this))
{
    grid_->setContentsMargins(8, 4, 8, 4);
    grid_->setVerticalSpacing(0);
    // onClick is looked up at the click, so it may be set or changed after construction.
    connect(group_, &QButtonGroup::idClicked, this, [this](int) {
        if (onClick) onClick();
    });
}

void RadioGroup::setItems(const QStringList& items)
{
    items_ = items;
    rebuild();
}

void RadioGroup::addItem(const QString& item)
{
    items_.append(item);
    rebuild();
}

void RadioGroup::setColumns(int columns)
{
    columns_ = columns < 1 ? 1 : columns;
    // Read before rebuild(), which deletes the checked button.
    int chosen = itemIndex();
    rebuild();
    setItemIndex(chosen);
}

void RadioGroup::rebuild()
{
    // Deleting a button also takes it out of the grid.
    for (QRadioButton* b : buttons_) {
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();
    const int n = count();
    // Rounds up: 7 items in 3 columns need (7 + 2) / 3 = 3 rows, and item 4 lands in row 1, column
    // 1.
    const int rows = (n + columns_ - 1) / columns_;
    for (int i = 0; i < n; ++i) {
        auto* b = new QRadioButton(items_[i], this);
        group_->addButton(b, i);
        grid_->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
        buttons_.push_back(b);
    }
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < count()) {
        buttons_[index]->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button; lift that for a moment.
    if (QAbstractButton* b = group_->checkedButton()) {
        group_->setExclusive(false);
        b->setChecked(false);
        group_->setExclusive(true);
    }
}

QString RadioGroup::itemText() const
{
    int i = itemIndex();
    return i >= 0 ? items_[i] : QString();
}

QRadioButton* RadioGroup::button(int index) const { return index >= 0 && index < count() ? buttons_[index] : nullptr; }

}  // namespace marvik
