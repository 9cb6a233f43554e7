// The display group of the settings screen.
#include "shell/ui/DisplaySettingsGroup.h"

#include "widgets/DisplayTexts.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QFormLayout>
#include <QSettings>

namespace bazarnova {

// The two boxes belong to this group and are filled by load(); until then each stands on its first
// entry, No.
DisplaySettingsGroup::DisplaySettingsGroup(QWidget *parent) : QGroupBox(DisplayTexts::Group, parent)
{
    setObjectName(QStringLiteral("displayGroup"));
    // No is added first, so index 0 means no and index 1 means yes; load() and chosen() both count
    // on that order.
    const auto choice = [this](const QString &name) {
        auto *box = new SelectOnlyComboBox(this);
        box->setObjectName(name);
        box->addItems({DisplayTexts::No, DisplayTexts::Yes});
        return box;
    };
    m_digits = choice(QStringLiteral("persianDigits"));
    m_letters = choice(QStringLiteral("standardLetters"));
    auto *form = new QFormLayout(this);
    form->addRow(DisplayTexts::PersianDigits, m_digits);
    form->addRow(DisplayTexts::StandardLetters, m_letters);
}

// Turns each stored flag into an index, so a true persianDigits selects 1 and a false one 0.
// Choices not yet saved are overwritten.
void DisplaySettingsGroup::load(const QSettings &settings)
{
    const ShownText::Options options = DisplaySettings::load(settings);
    m_digits->setCurrentIndex(options.persianDigits ? 1 : 0);
    m_letters->setCurrentIndex(options.standardLetters ? 1 : 0);
}

// Reads the boxes as they stand, saved or not. Only index 1 counts as yes.
ShownText::Options DisplaySettingsGroup::chosen() const
{
    return {m_digits->currentIndex() == 1, m_letters->currentIndex() == 1};
}

void DisplaySettingsGroup::save(QSettings &settings) const
{
    DisplaySettings::save(settings, chosen());
}

QList<QWidget *> DisplaySettingsGroup::fields() const
{
    return {m_digits, m_letters};
}

} // namespace bazarnova
