// Why a year file could not be made or opened, in words the staff can act on.
#pragma once

#include <QString>

namespace bazarnova {

// Each path stands isolated left to right (U+2066 to U+2069), as a path reads, not as
// "tmp/DataBase/1405.sqlite/".
namespace OpenFailureTexts {
inline const QString FolderNotWritable =
    QStringLiteral("برنامه اجازه نوشتن در پوشه بانک اطلاعاتي را ندارد:\n\u2066%1\u2069");
inline const QString OwnedByAnotherUser =
    QStringLiteral("فايل بانک اطلاعاتي مال کاربر «%2» است و برنامه اجازه باز کردن آن را ندارد:\n\u2066%1\u2069");
inline const QString NotPermitted =
    QStringLiteral("برنامه اجازه خواندن و نوشتن فايل بانک اطلاعاتي را ندارد:\n\u2066%1\u2069");
inline const QString NotAYearFile = QStringLiteral(
    "اين فايل بانک اطلاعاتي برنامه نيست يا آسيب ديده است:\n\u2066%1\u2069\nآن را از پشتيبان بازيابي کنيد");
inline const QString DiskFull = QStringLiteral("فضاي ديسک پوشه بانک اطلاعاتي پر است:\n\u2066%1\u2069");
} // namespace OpenFailureTexts

struct OpenFailure {
    enum class Cause { Unknown, FolderNotWritable, OwnedByAnotherUser, NotPermitted, NotAYearFile, DiskFull };
    Cause cause = Cause::Unknown;
    QString text; // empty when the cause is unknown
};

// What stands in the way of the file: its folder (missing or not writable), its
// permissions, its content (sqliteCode: SQLite's code of the failed opening, 0 for none),
// or the room left beside it (bytesNeeded: what making it takes). The checks are made as
// the running program, whose rights they are.
OpenFailure openFailureOf(const QString &filePath, int sqliteCode = 0, qint64 bytesNeeded = 0);

// The text with the cause on a line of its own when there is one.
QString withOpenFailure(const QString &text, const OpenFailure &failure);

} // namespace bazarnova
