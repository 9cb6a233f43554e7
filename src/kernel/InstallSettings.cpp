#include "kernel/InstallSettings.h"

namespace bazarnova::InstallSettings {

std::optional<QString> initialPassword(const QSettings &settings)
{
    if (!settings.contains(InitialPasswordKey))
        return std::nullopt;
    return settings.value(InitialPasswordKey).toString();
}

int legacyPasswordShift(const QSettings &settings)
{
    bool ok = false;
    const int shift = settings.value(LegacyPasswordShiftKey).toInt(&ok);
    return ok ? shift : DefaultLegacyPasswordShift;
}

QString defaultWebAddress(const QSettings &settings)
{
    return settings.value(DefaultWebAddressKey, DefaultWebAddress).toString();
}

} // namespace bazarnova::InstallSettings
