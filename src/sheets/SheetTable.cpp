/*
 * Tells a spreadsheet file's kind by its first bytes and hands it to readXlsx or readCsv, which
 * give the same table of rows. A file that cannot be opened, is too large or is in the old Excel
 * format is refused before either runs. The refusals made here carry the bare file name, not the
 * path.
 */
#include "sheets/SheetTable.h"

#include "sheets/CsvSheet.h"
#include "sheets/XlsxReader.h"

#include <QFile>
#include <QFileInfo>

namespace bazarnova {

bool holdsSomething(const QStringList &cells)
{
    for (const QString &cell : cells)
        if (!cell.trimmed().isEmpty())
            return true;
    return false;
}

QString columnLetters(int column)
{
    QString letters;
    // Letters have no zero, hence the minus one at each step: column 27 gives rest 28, so B, then
    // rest 1, so A: AB.
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        letters.prepend(QChar(u'A' + (rest - 1) % 26));
    return letters;
}

Outcome<SheetTable> readSheetFile(const QString &path)
{
    using Result = Outcome<SheetTable>;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(SheetTexts::CannotOpen.arg(name), Problem::Failed);
    if (file.size() > SheetLimits::FileBytes)
        return Result::failure(SheetTexts::TooLarge.arg(name), Problem::BeyondLimit);
    // Peeking leaves the position at the start, so readAll below still gets these bytes.
    const QByteArray start = file.peek(8);
    Result read = Result::failure(SheetTexts::NotASheet.arg(name), Problem::Unreadable);
    if (start.startsWith("PK\x03\x04")) {
        file.close();
        read = readXlsx(path);
        // readXlsx puts the full path in its errors; the user is shown the name.
        if (!read && read.error().contains(path))
            read = Result::failure(QString(read.error()).replace(path, name), read.problem());
    } else if (start.startsWith("\xD0\xCF\x11\xE0")) {
        return Result::failure(SheetTexts::OldExcel.arg(name), Problem::Unreadable);
    } else {
        const QByteArray bytes = file.readAll();
        // A binary file (a picture, a program) is no CSV: text has no NUL outside UTF-16.
        if (bytes.contains('\0') && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF"))
            return Result::failure(SheetTexts::NotASheet.arg(name), Problem::Unreadable);
        read = readCsv(bytes);
    }
    if (read && read.value().rows.isEmpty())
        return Result::failure(SheetTexts::Empty.arg(name), Problem::Unreadable);
    return read;
}

} // namespace bazarnova
