// The shift settings' boxes, read from and written to the till's configuration.
#include "money/ui/ShiftSettingsGroup.h"

#include "money/Shifts.h"
#include "values/Amount.h"
#include "values/NumericInput.h"
#include "widgets/NumericEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSettings>

namespace bazarnova {

namespace T = ShiftSettingsTexts;

// Shows the settings of a till's shifts and carries them between its boxes and the QSettings the
// caller hands in. load() fills the boxes, problem() checks the notes and the float without
// changing anything, and save() writes what the boxes hold. save() reports no errors, so problem()
// has to come back empty first, on the same text.
ShiftSettingsGroup::ShiftSettingsGroup(QWidget *parent) : QGroupBox(T::Title, parent)
{
    setObjectName(QStringLiteral("shiftSettings"));
    m_keep = new QCheckBox(T::Keep, this);
    m_keep->setObjectName(QStringLiteral("keepShifts"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("tillName"));
    m_name->setMaxLength(20);
    m_float = new NumericEdit(NumericEdit::Kind::WholeNumber, this);
    m_float->setObjectName(QStringLiteral("shiftFloat"));
    m_notes = new QLineEdit(this);
    m_notes->setObjectName(QStringLiteral("shiftNotes"));
    m_notes->setLayoutDirection(Qt::LeftToRight);
    auto *form = new QFormLayout(this);
    form->addRow(m_keep);
    form->addRow(T::Name, m_name);
    form->addRow(T::Float, m_float);
    form->addRow(T::Notes, m_notes);
}

void ShiftSettingsGroup::load(const QSettings &settings)
{
    m_keep->setChecked(settings.value(ShiftSettings::KeepKey, false).toBool());
    m_name->setText(settings.value(ShiftSettings::NameKey, ShiftSettings::DefaultName).toString());
    m_float->setText(QString::number(ShiftSettings::offeredFloat(settings)));
    QStringList notes;
    // The stored text goes through denominations(), so the box shows the notes as parsed, one
    // space apart, and not the text as it was typed.
    for (const qint64 note : denominations(settings.value(DenominationsKey).toString()))
        notes << QString::number(note);
    m_notes->setText(notes.join(QLatin1Char(' ')));
}

std::optional<QString> ShiftSettingsGroup::problem() const
{
    for (const QString &word : latinDigits(m_notes->text()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString digits = StripThousands(word);
        // toLongLong() gives 0 for a number too large for 64 bits, so the test against 0 refuses
        // overflow as well as a note of 0.
        if (!onlyLatinDigits(digits) || digits.toLongLong() <= 0)
            return T::BadNote.arg(word);
    }
    // An empty float box is no error; only typed text has to parse as an amount.
    if (!m_float->text().trimmed().isEmpty()) {
        if (const Outcome<qint64> typed = parseAmount(m_float->text()); !typed)
            return typed.error();
    }
    return std::nullopt;
}

void ShiftSettingsGroup::save(QSettings &settings) const
{
    settings.setValue(ShiftSettings::KeepKey, m_keep->isChecked());
    const QString name = m_name->text().trimmed();
    // A name of spaces alone is stored as the default name, not as a blank.
    settings.setValue(ShiftSettings::NameKey, name.isEmpty() ? ShiftSettings::DefaultName : name);
    settings.setValue(ShiftSettings::FloatKey, parseAmount(m_float->text()).valueOr(0));
    settings.setValue(DenominationsKey, m_notes->text().trimmed());
}

} // namespace bazarnova
