#pragma once

#include "values/Outcome.h"

#include <QString>

#include <atomic>
#include <functional>

namespace bazarnova {

namespace BackupTexts {
inline const QString AskBackup = QStringLiteral("آيا ميخواهيداز اين اطلاعات پشتيبان تهيه نماييد؟");
inline const QString AskRestore = QStringLiteral("آيا ميخواهيد اطلاعات را بازيابي نماييد؟");
inline const QString NoRoom = QStringLiteral("اشتباه در ذخيره سازي");
inline const QString BackupDone = QStringLiteral("عمليات پشتيبانگيري به درستي انجام گرفت");
inline const QString NoBackupFile = QStringLiteral("فايل پشتيبان در اين مسير وجود ندارد");
inline const QString RestoreDone = QStringLiteral("عمليات بازيابي به درستي انجام گرفت");
inline const QString Failed = QStringLiteral("اشتباه در انجام عمليات رخ داد");
// The year file failed its integrity check while it was compressed: its backup is kept
// under its own name (%1), and the drive's last sound backup stays as it was.
inline const QString BackupOfDamagedFile = QStringLiteral(
    "بانک اطلاعاتي آسيب ديده است.\nپشتيبان آن با نام %1 جداگانه ذخيره شد\nو پشتيبان سالم قبلي دست نخورده ماند");
// The year file holds something the program does not make (%1 its kind, %2 its name),
// or its books disagree (%1 what is wrong): a restore refuses it, a backup keeps it apart
// as it keeps a damaged file's (%2 that backup's name).
inline const QString ForeignObject = QStringLiteral("پشتيبان بازيابي نشد:\nدر آن %1 «%2» هست\nکه اين برنامه نمي سازد");
inline const QString BooksDisagree = QStringLiteral("پشتيبان بازيابي نشد،\nدفاتر آن با هم نمي خواند:\n%1");
inline const QString BackupOfForeignObject =
    QStringLiteral("در بانک اطلاعاتي %1 «%2» هست\nکه اين برنامه نمي سازد.\nپشتيبان آن با نام %3 جداگانه ذخيره "
                   "شد\nو پشتيبان سالم قبلي دست نخورده ماند");
inline const QString BackupOfDisagreeingBooks =
    QStringLiteral("دفاتر بانک اطلاعاتي با هم نمي خواند:\n%1\nپشتيبان آن با نام %2 جداگانه ذخيره شد\nو پشتيبان "
                   "سالم قبلي دست نخورده ماند");
// The kinds of object a year file may hold, as the messages above name them.
inline const QString TableWord = QStringLiteral("جدول");
inline const QString IndexWord = QStringLiteral("ايندکس");
inline const QString ViewWord = QStringLiteral("نما");
inline const QString TriggerWord = QStringLiteral("تريگر");
} // namespace BackupTexts

// Backups of the year file: the whole file as one zlib stream (RFC 1950) at level 1,
// with no header of its own, named "BackupShop_<year>.Zip" in the root of a drive.
// Every step streams in blocks, so a year file of any size is never held in memory.
namespace Backup {

// How far the whole operation is, from 0 to 100. Called from the thread doing the work.
using Progress = std::function<void(int percent)>;

QString backupFileName(int year);
QString backupPath(const QString &driveRoot, int year);
QString workingCopyPath(const QString &workingFolder, int year);
// Where the backup of a year file that failed its check goes, beside the sound one.
QString damagedBackupFileName(int year);

// Reports its share of the work through progress(from .. to).
// The whole stream must be there: a missing end or a wrong Adler-32 sum is a failure.
// The result is written but not yet forced to the disk; restore() does that.
Status decompressFile(const QString &source, const QString &target, const Progress &progress = {}, int from = 0,
                      int to = 100);
// A year file worth restoring: its full integrity check (indexes against their tables
// too, see YearFileCheck) finds nothing; brought up to the current tables as opening it
// does (with no trigger of its own run), every table is there, it holds nothing the
// program does not make, and its books agree (BooksCheck). The error says what is wrong.
Status checkYearFile(const QString &path);

struct BackupRequest {
    QString yearFile; // the closed year file
    int year = 0;
    QString workingFolder; // "BackUp": keeps the compressed working copy
    QString driveRoot;
    // Free bytes on the drive; by default what the file system says.
    std::function<qint64(const QString &root)> bytesAvailable;
};

struct RestoreRequest {
    QString yearFile; // the closed year file of the database folder in use
    int year = 0;
    QString driveRoot;
};

// The year file compressed once, on every core, straight to the drive under a temporary
// name (and to the working copy), then renamed over the old backup: a failure or a full
// drive leaves the previous backup as it was. Meanwhile another thread holds the year
// file exclusively and runs the full integrity check on it, then checks its contents as
// a restore would. The value is the message to show: done, or (the file is damaged,
// holds something foreign or its books disagree) what is wrong and where its backup
// went instead of the sound one's place. The error is the message the screen shows.
Outcome<QString> backUp(const BackupRequest &request, const Progress &progress = {});
// The drive's backup of this year decompressed beside the year file, checked, and only
// then put in the year file's place. A damaged or foreign file leaves the year file as it was.
Status restore(const RestoreRequest &request, const Progress &progress = {});

} // namespace Backup
} // namespace bazarnova
