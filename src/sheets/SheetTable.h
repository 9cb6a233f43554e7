// The cells of a spreadsheet as read from a CSV or XLSX file, and the limits of what is read.
#pragma once

#include "values/Outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace bazarnova {

// One row that holds something, with its number in the file (1 for the first), so that
// messages name the row the user sees there. Rows of blanks only are not kept.
struct SheetRow {
    int number = 0;
    QStringList cells;

    QString cell(int column) const { return column >= 0 && column < cells.size() ? cells[column] : QString(); }
};

struct SheetTable {
    QList<SheetRow> rows;
};

// What a file may hold before it is refused rather than read: a shop's catalogue is far
// below these, a damaged or hostile file (a zip bomb, a sheet of a million rows) is not.
namespace SheetLimits {
inline constexpr int Rows = 200000;          // rows that hold something
inline constexpr int Columns = 256;          // a row's cells
inline constexpr int CellCharacters = 32767; // as Excel itself allows
inline constexpr qint64 FileBytes = 256LL * 1024 * 1024;
inline constexpr qint64 UnpackedBytes = 512LL * 1024 * 1024; // one part of an XLSX, unpacked
} // namespace SheetLimits

namespace SheetTexts {
inline const QString CannotOpen = QStringLiteral("فايل «%1» باز نشد");
inline const QString NotASheet = QStringLiteral("فايل «%1» صفحه گسترده XLSX يا CSV نيست");
inline const QString OldExcel =
    QStringLiteral("فايل «%1» به قالب قديمي XLS است؛ آن را در Excel با قالب XLSX يا CSV ذخيره کنيد");
inline const QString Damaged = QStringLiteral("فايل «%1» آسيب ديده است و خوانده نشد");
inline const QString TooLarge = QStringLiteral("فايل «%1» بزرگتر از آن است که خوانده شود");
inline const QString TooManyRows = QStringLiteral("فايل بيش از 200,000 سطر پر دارد");
inline const QString TooManyColumns = QStringLiteral("سطر %1 بيش از 256 ستون دارد");
inline const QString CellTooLong = QStringLiteral("خانه ستون %1 سطر %2 بيش از 32,767 حرف دارد");
inline const QString NotUtf8 =
    QStringLiteral("فايل CSV با نويسه هاي UTF-8 نوشته نشده است؛ آن را با قالب «CSV UTF-8» ذخيره کنيد");
inline const QString OpenQuote = QStringLiteral("نقل قولي که در سطر %1 باز شده بسته نشده است");
inline const QString Empty = QStringLiteral("فايل «%1» هيچ سطر پري ندارد");
inline const QString CannotWrite = QStringLiteral("فايل «%1» نوشته نشد");
} // namespace SheetTexts

// Whether any cell holds more than blanks (rows of blanks only are not kept).
bool holdsSomething(const QStringList &cells);

// A column's letters as a spreadsheet names it: 0 is A, 26 is AA.
QString columnLetters(int column);

// Reads a CSV or XLSX file, told apart by its content rather than its name.
Outcome<SheetTable> readSheetFile(const QString &path);

} // namespace bazarnova
