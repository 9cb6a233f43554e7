// The export command every list has: the rows it shows, in its order and with its column
// titles, saved as an XLSX or CSV sheet.
#pragma once

#include "sheets/SheetWriter.h"

#include <QString>

#include <functional>

class QAbstractItemModel;

namespace bazarnova {

namespace ListExportTexts {
inline const QString Command = QStringLiteral("ذخيره در صفحه گسترده (XLSX / CSV)");
inline const QString ChooseFile = QStringLiteral("ذخيره فهرست در صفحه گسترده");
inline const QString Filter = QStringLiteral("XLSX (*.xlsx);;CSV (*.csv)");
inline const QString Saved = QStringLiteral("%1 سطر در فايل «%2» ذخيره شد");
inline const QString Period = QStringLiteral("از %1 تا %2");
inline const QString ChartFigures = QStringLiteral("ذخيره ارقام نمودار در صفحه گسترده (XLSX / CSV)");
} // namespace ListExportTexts

// Where the lists' sheets go: the file asked for, the shop's name for the title row, and
// the message that tells how it went. The program installs one once it has its books;
// before that (and in tests that install none) the command does nothing.
class SheetDestination {
public:
    virtual ~SheetDestination() = default;
    virtual QString chooseSheetFile(const QString &suggestedName) = 0;
    virtual QString shopName() const = 0;
    virtual void tell(const QString &message) = 0;

    static void install(SheetDestination *destination);
    static SheetDestination *installed();
};

// The columns a list sums in its sheet's totals row: by the column's index.
using SummedColumn = std::function<bool(int column)>;

// Writes every row of the model (its display texts, numbers read back as numbers) under
// the title and period, after asking the installed destination for the file.
void exportListRows(const QAbstractItemModel &model, const QString &title, const QString &period,
                    const SummedColumn &summed);
// The same for rows that are no list on a screen (a chart's figures): each cell by row and column.
void exportSheetRows(const QString &title, const QString &period, const QList<SheetColumn> &columns, int rowCount,
                     const std::function<SheetValue(int row, int column)> &cell);

} // namespace bazarnova
