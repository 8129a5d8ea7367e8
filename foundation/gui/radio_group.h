// A captioned group of radio buttons holding one list of items, of which at
// most one is chosen: itemIndex() is -1 until the user or the caller picks
// one. The buttons are made afresh whenever the items change, laid out top
// to bottom in as many columns as asked.
#pragma once

#include <QGroupBox>
#include <QStringList>

#include <functional>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace marvik {

class RadioGroup : public QGroupBox {
public:
    explicit RadioGroup(const QString& title = QString(), QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    void addItem(const QString& item);
    void clearItems() { setItems({}); }
    QStringList items() const { return items_; }
    int count() const { return static_cast<int>(items_.size()); }

    // The chosen item, -1 for none; an index out of range chooses none.
    int itemIndex() const;
    void setItemIndex(int index);
    QString itemText() const;

    void setColumns(int columns);
    int columns() const { return columns_; }

    QRadioButton* button(int index) const;

    // Called when the user clicks an item (not when the caller sets one).
    std::function<void()> onClick;

private:
    void rebuild();

    QStringList items_;
    int columns_ = 1;
    QButtonGroup* group_;
    QGridLayout* grid_;
    std::vector<QRadioButton*> buttons_;
};

}  // namespace marvik
