// A number edit with up-down buttons beside it, as the search dialogs'
// year, month and day edits: the edit takes any text, which the dialog's OK
// checks with its own messages, while the buttons, the Up and Down keys and
// the wheel step the number shown within its range and stop at its ends.
#pragma once

#include <QAbstractSpinBox>

class QLineEdit;

namespace marvik {

class UpDownEdit : public QAbstractSpinBox {
public:
    // `edit` becomes the box's edit (and its child); the buttons step it
    // over `low` .. `high`.
    UpDownEdit(QLineEdit* edit, int low, int high, QWidget* parent = nullptr);

    int low() const { return low_; }
    int high() const { return high_; }
    // One step up or down per unit of `steps`; a text that is no number
    // starts from the range's low end.
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    // Every text stands until OK: the buttons never rewrite what is typed.
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    bool number(int& value) const;
    int low_, high_;
};

}  // namespace marvik
