#pragma once

#include "data/YearDatabase.h"

#include <QSettings>
#include <QString>

#include <optional>

namespace bazarnova {

// Settings an installer puts in the program's configuration file
// (QSettings, organisation and application "Bazarnova").
namespace InstallSettings {

// The password of the first account of a new installation. Read only when a year
// file is made from nothing; the file keeps it hashed, and the configuration forgets it.
inline const QString InitialPasswordKey = QStringLiteral("Install/InitialPassword");

std::optional<QString> initialPassword(const QSettings &settings);
// Removes it from the configuration file at once.
void forgetInitialPassword(QSettings &settings);

// How far an earlier installation raised each character code of a stored password.
inline const QString LegacyPasswordShiftKey = QStringLiteral("Install/LegacyPasswordShift");
inline constexpr int DefaultLegacyPasswordShift = 5;
int legacyPasswordShift(const QSettings &settings);

// The web address a receipt prints when the shop has not given its own.
inline const QString DefaultWebAddressKey = QStringLiteral("Install/DefaultWebAddress");
inline const QString DefaultWebAddress = QStringLiteral("www.bazarnova.ir");
QString defaultWebAddress(const QSettings &settings);

// Network mode: the books on a PostgreSQL server, shared by several tills. On when a host
// is given; the port, the database and the user have defaults (5432, "bazarnova", the
// user's own name). The password is never kept here: the server's own means give it
// (~/.pgpass, peer authentication).
inline const QString ServerHostKey = QStringLiteral("Network/Host");
inline const QString ServerPortKey = QStringLiteral("Network/Port");
inline const QString ServerDatabaseKey = QStringLiteral("Network/Database");
inline const QString ServerUserKey = QStringLiteral("Network/User");
std::optional<ServerLocation> server(const QSettings &settings);

} // namespace InstallSettings
} // namespace bazarnova
