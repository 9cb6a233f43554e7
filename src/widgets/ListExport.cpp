/*
 * Saves rows of cells as a sheet through the one installed destination, which asks for the file,
 * names the shop and reports the outcome. exportListRows() turns a model into columns and a cell
 * callback and passes them to exportSheetRows(), which drives the writer. With no destination, or
 * an empty path from it, nothing is written or reported.
 */
#include "widgets/ListExport.h"

#include "sheets/SheetWriter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace bazarnova {

namespace {

// Not owned: install() just swaps the pointer, so a destination has to outlive its installation.
SheetDestination *g_destination = nullptr;

} // namespace

void SheetDestination::install(SheetDestination *destination)
{
    g_destination = destination;
}

SheetDestination *SheetDestination::installed()
{
    return g_destination;
}

void exportListRows(const QAbstractItemModel &model, const QString &title, const QString &period,
                    const SummedColumn &summed)
{
    QList<SheetColumn> columns;
    for (int column = 0; column < model.columnCount(); ++column)
        columns << SheetColumn{
            model.headerData(column, Qt::Horizontal).toString().replace(QLatin1Char('\n'), QLatin1Char(' ')),
            summed && summed(column)};
    // The row count is taken once, here, so a model that loads in batches must be read to its end
    // beforehand, as ListGrid::exportRows() does.
    exportSheetRows(title, period, columns, model.rowCount(),
                    [&](int row, int column) { return sheetValueOf(model.index(row, column).data(Qt::DisplayRole)); });
}

void exportSheetRows(const QString &title, const QString &period, const QList<SheetColumn> &columns, int rowCount,
                     const std::function<SheetValue(int row, int column)> &cell)
{
    SheetDestination *destination = SheetDestination::installed();
    if (!destination)
        return;
    QString suggested = title.trimmed().isEmpty() ? QStringLiteral("list") : title.trimmed();
    // A title "Sales 1/2" is suggested as "Sales 1-2.xlsx".
    suggested.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("-"));
    const QString path = destination->chooseSheetFile(suggested + QStringLiteral(".xlsx"));
    if (path.isEmpty())
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<SheetWriter> writer = sheetWriterFor(path);
    Status written = failed(QString());
    int rows = 0;
    if (writer->begin({destination->shopName(), title, period}, columns)) {
        QList<SheetValue> values;
        for (; rows < rowCount; ++rows) {
            values.clear();
            for (int column = 0; column < columns.size(); ++column)
                values << cell(rows, int(column));
            writer->writeRow(values);
        }
    }
    // Called even when begin() failed, since this status decides which message is shown.
    written = writer->finish();
    QApplication::restoreOverrideCursor();
    destination->tell(written ? ListExportTexts::Saved.arg(rows).arg(QFileInfo(path).fileName()) : written.error());
}

} // namespace bazarnova
