/*
 * Reads the initial password from the installation settings, telling a missing key (nullopt) from
 * an empty value.
 */
#include "shell/InstallSettings.h"

namespace bazarnova::InstallSettings {

std::optional<QString> initialPassword(const QSettings &settings)
{
    if (!settings.contains(InitialPasswordKey))
        return std::nullopt;
    return settings.value(InitialPasswordKey).toString();
}

} // namespace bazarnova::InstallSettings
