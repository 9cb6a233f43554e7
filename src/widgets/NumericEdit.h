#pragma once

#include <QLineEdit>
#include <QValidator>

namespace bazarnova {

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
