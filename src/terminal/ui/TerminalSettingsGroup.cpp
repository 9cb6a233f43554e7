// The card terminal's settings group.
#include "terminal/ui/TerminalSettingsGroup.h"

#include "terminal/PaymentTerminal.h"
#include "widgets/BoundedSpinBox.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSettings>

namespace bazarnova {

namespace {

// Lets the user choose how the terminal is reached and keeps that choice in the settings that
// TerminalSettings::make reads. load() fills the widgets, problem() checks them and save() writes
// them without checking, so problem() has to be asked first. The order of this list must match the
// items of the driver box, since the code works with their index: 0 by hand, 1 network, 2 serial.
const QStringList Drivers{QStringLiteral("hand"), QStringLiteral("tcp"), QStringLiteral("serial")};

} // namespace

TerminalSettingsGroup::TerminalSettingsGroup(QWidget *parent) : QGroupBox(TerminalSettingsTexts::Title, parent)
{
    setObjectName(QStringLiteral("terminalGroup"));
    m_driver = new SelectOnlyComboBox(this);
    m_driver->setObjectName(QStringLiteral("terminalDriver"));
    m_driver->addItems({TerminalSettingsTexts::ByHand, TerminalSettingsTexts::Network, TerminalSettingsTexts::Serial});
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("terminalAddress"));
    m_address->setLayoutDirection(Qt::LeftToRight);
    m_timeout = new BoundedSpinBox(this);
    m_timeout->setObjectName(QStringLiteral("terminalTimeout"));
    m_timeout->setRange(5, 600);
    m_timeout->setLocale(QLocale::c());
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("اتصال:"), m_driver);
    form->addRow(QStringLiteral("نشاني يا درگاه:"), m_address);
    form->addRow(QStringLiteral("زمان انتظار (ثانيه):"), m_timeout);
    connect(m_driver, &QComboBox::currentIndexChanged, this, [this](int index) { m_address->setEnabled(index > 0); });
}

void TerminalSettingsGroup::load(const QSettings &settings)
{
    const qsizetype driver = Drivers.indexOf(settings.value(TerminalSettings::DriverKey).toString().trimmed());
    m_driver->setCurrentIndex(driver < 0 ? 0 : int(driver));
    m_address->setText(settings.value(TerminalSettings::AddressKey).toString());
    // Set here as well because currentIndexChanged fires only on a change: loading "hand" while
    // the box already stands at 0 would otherwise leave the address enabled.
    m_address->setEnabled(m_driver->currentIndex() > 0);
    m_timeout->setValue(settings.value(TerminalSettings::TimeoutKey, 60).toInt());
}

std::optional<QString> TerminalSettingsGroup::problem() const
{
    const QString address = m_address->text().trimmed();
    if (m_driver->currentIndex() == 1) {
        // Follows the same rule as TerminalSettings::make, which would fall back to by hand on a
        // bad address. "till:70000" is refused for its port, ":7000" for its empty host.
        const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const int port = address.mid(colon + 1).toInt(&ok);
        if (colon < 1 || !ok || port < 1 || port > 65535)
            return TerminalSettingsTexts::BadNetworkAddress.arg(address);
    }
    if (m_driver->currentIndex() == 2 && address.isEmpty())
        return TerminalSettingsTexts::NoSerialPort;
    return std::nullopt;
}

void TerminalSettingsGroup::save(QSettings &settings) const
{
    // An index outside the list is saved as an empty name, which make() takes as by hand.
    settings.setValue(TerminalSettings::DriverKey, Drivers.value(m_driver->currentIndex()));
    settings.setValue(TerminalSettings::AddressKey, m_address->text().trimmed());
    settings.setValue(TerminalSettings::TimeoutKey, m_timeout->value());
}

} // namespace bazarnova
