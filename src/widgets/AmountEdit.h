#pragma once

#include "values/Outcome.h"
#include "widgets/NumericEdit.h"

namespace bazarnova {

// An amount in rials: the digits are regrouped by three on every change, with the
// caret kept at the end (typing 1234567 shows 1, 12, 123, 1,234 … 1,234,567).
class AmountEdit : public NumericEdit {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget *parent = nullptr);

    // The stored form of the box's text, or the message for a text beyond the limit.
    Outcome<qint64> amount() const;
    void setAmount(qint64 amount);

private:
    void regroup();
    bool m_regrouping = false;
};

} // namespace bazarnova
