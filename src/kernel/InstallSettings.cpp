/*
 * Reads the installer's settings and puts defaults in place of missing or unusable numbers, so
 * callers need not check them again.
 */
#include "kernel/InstallSettings.h"

namespace bazarnova::InstallSettings {

std::optional<QString> initialPassword(const QSettings &settings)
{
    // Tells a missing key from one present with an empty value, which is returned as an empty
    // text.
    if (!settings.contains(InitialPasswordKey))
        return std::nullopt;
    return settings.value(InitialPasswordKey).toString();
}

void forgetInitialPassword(QSettings &settings)
{
    settings.remove(InitialPasswordKey);
    // Writes the removal out now instead of leaving it to QSettings' later automatic sync.
    settings.sync();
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

std::optional<ServerLocation> server(const QSettings &settings)
{
    const QString host = settings.value(ServerHostKey).toString().trimmed();
    if (host.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int port = settings.value(ServerPortKey).toInt(&ok);
    // A port that is missing, not a number or outside 1 to 65535 becomes 5432: 70000 does, 6000
    // stays.
    return ServerLocation{host, ok && port > 0 && port < 65536 ? port : 5432,
                          settings.value(ServerDatabaseKey, QStringLiteral("bazarnova")).toString().trimmed(),
                          settings.value(ServerUserKey).toString().trimmed()};
}

} // namespace bazarnova::InstallSettings
