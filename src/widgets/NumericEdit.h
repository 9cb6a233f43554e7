#pragma once

#include <QLineEdit>
#include <QValidator>

class QAbstractSpinBox;

namespace bazarnova {

// Where every number box holds its number: written left to right and standing at the
// right of the box, where the text of the screens' other boxes starts. Left to itself a
// box of a right-to-left screen takes its direction from its digits and sets them at
// the left.
inline constexpr Qt::Alignment kNumberAlignment = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
void alignAsNumber(QLineEdit *box);
void alignAsNumber(QAbstractSpinBox *box);

// Number boxes hold Latin digits whatever the keyboard layout types: the layout writes
// a digit typed into one as the Latin digit, and a NumericValidator does the same for
// pasted text. Number boxes are the NumericEdits, spin and date boxes, and the boxes
// marked as such (the invoice's date).
void markAsNumberBox(QWidget *box);
bool isNumberBox(const QWidget *box);

// Keeps only what a number box may hold: digits (Persian and Arabic-Indic digits are
// written as Latin ones), and where allowed the decimal point and the "," of grouping.
// Works for typing and pasting alike.
class NumericValidator : public QValidator {
    Q_OBJECT
public:
    NumericValidator(bool allowDecimalPoint, bool allowGrouping, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

private:
    bool m_allowDecimalPoint;
    bool m_allowGrouping;
};

// A box for codes, counts and other numbers: letters, "%" and "'" have no effect.
// Read-only number boxes (a stock shown, a code given) are NumericEdits too, so that
// they line up with the others.
class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { WholeNumber, Decimal };
    explicit NumericEdit(Kind kind = Kind::WholeNumber, QWidget *parent = nullptr);
    explicit NumericEdit(QWidget *parent) : NumericEdit(Kind::WholeNumber, parent) {}

protected:
    NumericEdit(Kind kind, bool allowGrouping, QWidget *parent);
};

} // namespace bazarnova
