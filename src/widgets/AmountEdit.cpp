/*
 * Keeps a whole-number box grouped by three as its text changes, and converts between that text
 * and a qint64.
 */
#include "widgets/AmountEdit.h"

#include "values/Amount.h"

namespace bazarnova {

AmountEdit::AmountEdit(QWidget *parent) : NumericEdit(Kind::WholeNumber, true, parent)
{
    connect(this, &QLineEdit::textChanged, this, &AmountEdit::regroup);
}

void AmountEdit::regroup()
{
    // setText below sends textChanged, which calls regroup again; the flag ends that nested call.
    if (m_regrouping)
        return;
    const QString grouped = InsertThousands(text());
    m_regrouping = true;
    if (grouped != text())
        setText(grouped);
    setCursorPosition(static_cast<int>(grouped.size()));
    m_regrouping = false;
}

Outcome<qint64> AmountEdit::amount() const
{
    return parseAmount(text());
}

void AmountEdit::setAmount(qint64 value)
{
    setText(QString::number(value));
}

} // namespace bazarnova
