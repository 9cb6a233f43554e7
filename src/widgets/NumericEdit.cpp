/*
 * Marks, aligns and filters the boxes that hold numbers. A NumericEdit installs its validator,
 * then marks and aligns itself; other widgets get the mark and alignment through the free
 * functions. The validator rewrites characters in place, so the box receives the converted text.
 */
#include "widgets/NumericEdit.h"

#include "values/NumericInput.h"

#include <QAbstractSpinBox>

namespace bazarnova {

namespace {

const char *const kNumberBoxProperty = "bazarnovaNumberBox";

} // namespace

void markAsNumberBox(QWidget *box)
{
    box->setProperty(kNumberBoxProperty, true);
}

bool isNumberBox(const QWidget *box)
{
    // A spin box's own line edit counts as the spin box.
    return box->property(kNumberBoxProperty).toBool() || qobject_cast<const QAbstractSpinBox *>(box)
           || qobject_cast<const QAbstractSpinBox *>(box->parentWidget());
}

void alignAsNumber(QLineEdit *box)
{
    box->setLayoutDirection(Qt::LeftToRight);
    box->setAlignment(kNumberAlignment);
}

void alignAsNumber(QAbstractSpinBox *box)
{
    // The arrows stay on the screen's side; only the number is placed.
    box->setAlignment(kNumberAlignment);
}

NumericValidator::NumericValidator(bool allowDecimalPoint, bool allowGrouping, QObject *parent)
    : QValidator(parent), m_allowDecimalPoint(allowDecimalPoint), m_allowGrouping(allowGrouping)
{
}

// Characters are replaced one for one, so the cursor position stays right and its argument goes
// unused. One refused character refuses the whole string.
QValidator::State NumericValidator::validate(QString &input, int &) const
{
    for (QChar &c : input) {
        if (m_allowGrouping && c == QLatin1Char(','))
            continue;
        const std::optional<QChar> kept = NumericKeyFilter(c);
        if (!kept || *kept == QChar(u'\b') || *kept == QChar(u'\r'))
            return Invalid;
        if (*kept == QLatin1Char('.') && !m_allowDecimalPoint)
            return Invalid;
        c = *kept;
    }
    if (input.count(QLatin1Char('.')) > 1)
        return Invalid;
    // Empty text passes too, as does "." where a point is allowed: the checks cover characters and
    // the count of points, not whether a number can be read.
    return Acceptable;
}

NumericEdit::NumericEdit(Kind kind, QWidget *parent) : NumericEdit(kind, false, parent) {}

NumericEdit::NumericEdit(Kind kind, bool allowGrouping, QWidget *parent) : QLineEdit(parent)
{
    // setValidator takes no ownership; the box, as parent, deletes the validator.
    setValidator(new NumericValidator(kind == Kind::Decimal, allowGrouping, this));
    setAttribute(Qt::WA_InputMethodEnabled, false);
    markAsNumberBox(this);
    alignAsNumber(this);
}

} // namespace bazarnova
