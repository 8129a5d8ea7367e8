/*
 * Steps the number in a caller's line edit by reading and rewriting its text; no separate value is
 * kept, so typed text counts at the next step.
 */
#include "foundation/gui/up_down_edit.h"

#include <QLineEdit>

#include <algorithm>

namespace marvik {

UpDownEdit::UpDownEdit(QLineEdit* edit, int low, int high, QWidget* parent)
    : QAbstractSpinBox(parent), low_(low), high_(std::max(low, high))
{
    // Saved and put back so that the caller's limit holds whatever setLineEdit() does.
    const int maxLength = edit->maxLength();
    setLineEdit(edit);
    edit->setMaxLength(maxLength);
    setAccelerated(true);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
}

bool UpDownEdit::number(int& value) const
{
    bool ok = false;
    value = lineEdit()->text().trimmed().toInt(&ok);
    return ok;
}

void UpDownEdit::stepBy(int steps)
{
    int v = 0;
    // Starts one outside low so a single step lands on it: for 1 .. 12, up gives 0 + 1, down 2 -
    // 1.
    if (!number(v)) v = steps > 0 ? low_ - 1 : low_ + 1;
    const long long next = std::clamp<long long>(static_cast<long long>(v) + steps, low_, high_);
    lineEdit()->setText(QString::number(next));
}

QAbstractSpinBox::StepEnabled UpDownEdit::stepEnabled() const
{
    int v = 0;
    if (!number(v)) return StepUpEnabled | StepDownEnabled;
    StepEnabled e = StepNone;
    if (v < high_) e |= StepUpEnabled;
    if (v > low_) e |= StepDownEnabled;
    return e;
}

QValidator::State UpDownEdit::validate(QString&, int&) const { return QValidator::Acceptable; }

void UpDownEdit::fixup(QString&) const {}

}  // namespace marvik
