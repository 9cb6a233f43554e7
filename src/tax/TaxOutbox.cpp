// The tax outbox: deadlines, export, and the states that come back.
#include "tax/TaxOutbox.h"

#include "books/InvoiceKind.h"
#include "kernel/Messages.h"
#include "sheets/SheetWriter.h"
#include "tax/TaxPacket.h"
#include "values/Dates.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace bazarnova {

namespace {

// A rejected invoice counts as pending too, so it stays in the list to send and in the deadline
// warning.
bool pending(const TaxOutboxRow &row)
{
    return row.state == int(TaxState::ToSend) || row.state == int(TaxState::Rejected);
}

const QString &textOf(const QString *texts, int size, int index)
{
    // Static because a reference is returned; a local string would be gone when the caller reads
    // it.
    static const QString none;
    return index >= 0 && index < size ? texts[index] : none;
}

} // namespace

QDate taxDeadline(const QString &issued)
{
    // An unreadable date gives a null QDate, so callers test isValid before using the deadline.
    const std::optional<QDate> day = parseDate(issued);
    return day ? day->addDays(kTaxDeadlineDays) : QDate();
}

int nearDeadlineCount(const QList<TaxOutboxRow> &rows, QDate today)
{
    return int(std::count_if(rows.begin(), rows.end(), [&](const TaxOutboxRow &row) {
        const QDate deadline = taxDeadline(row.date);
        // The days are negative once the deadline has passed, so overdue invoices are counted as
        // well: two days late gives -2, which is within 3.
        return pending(row) && deadline.isValid() && today.daysTo(deadline) <= kTaxWarningDays;
    }));
}

Status writeOutboxSheet(const QString &path, const QString &shopName, const QList<TaxOutboxRow> &rows)
{
    const std::unique_ptr<SheetWriter> sheet = sheetWriterFor(path);
    QList<SheetColumn> columns;
    // Columns 9 to 11 are the three amounts, marked for totalling. These positions must move along
    // when SheetColumns gains or loses a title before them.
    for (int i = 0; i < TaxOutboxTexts::SheetColumns.size(); ++i)
        columns.append({TaxOutboxTexts::SheetColumns.at(i), i >= 9 && i <= 11});
    if (!sheet->begin({shopName, TaxOutboxTexts::SheetTitle, QString()}, columns))
        return failed(TaxOutboxTexts::NotWritten.arg(path), Problem::Failed);
    for (const TaxOutboxRow &row : rows) {
        const QDate deadline = taxDeadline(row.date);
        // The values must stand in the order of SheetColumns, one for each title. The 5 and 4
        // below are the sizes of Subjects and States; a number outside them gives an empty cell.
        sheet->writeRow({SheetValue::ofText(row.taxNumber), SheetValue::ofText(rulesOf(InvoiceKind(row.type)).name),
                         SheetValue::ofWhole(row.code), SheetValue::ofText(row.date),
                         SheetValue::ofText(deadline.isValid() ? formatDate(deadline) : QString()),
                         SheetValue::ofWhole(row.invoiceType),
                         SheetValue::ofText(textOf(TaxTexts::Subjects, 5, row.subject)),
                         SheetValue::ofText(row.refersTo), SheetValue::ofText(row.party),
                         SheetValue::ofWhole(row.withoutVat), SheetValue::ofWhole(row.vat),
                         SheetValue::ofWhole(row.withVat), SheetValue::ofText(textOf(TaxTexts::States, 4, row.state)),
                         SheetValue::ofText(row.reference), SheetValue::ofText(row.reason)});
    }
    return sheet->finish();
}

// The batch must not be empty, as the file is named after its first and last invoice.
// TaxOutboxStore::send keeps to this by refusing an empty list.
Outcome<QList<SendReceipt>> PacketFileSender::send(const QList<TaxOutboxRow> &batch)
{
    QList<QJsonObject> packets;
    QList<SendReceipt> receipts;
    for (const TaxOutboxRow &row : batch) {
        // The packet stored with the row is written out again, not built anew from the invoice.
        // The receipt has no reference because no service has answered yet.
        packets.append(QJsonDocument::fromJson(row.packet.toUtf8()).object());
        receipts.append({row.taxNumber, QString()});
    }
    const QString name = QStringLiteral("tax-%1-%2.json").arg(batch.first().taxNumber, batch.last().taxNumber);
    // Set before writing, so after a failure it names the file that was tried.
    m_lastFile = QDir(m_folder).filePath(name);
    // QSaveFile puts the content in place only on commit, so a failed write leaves an earlier file
    // of the same name as it was.
    QSaveFile file(m_lastFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(packetsFile(packets)) < 0 || !file.commit())
        return Outcome<QList<SendReceipt>>::failure(TaxOutboxTexts::NotWritten.arg(m_lastFile), Problem::Failed);
    return Outcome<QList<SendReceipt>>::success(receipts);
}

Outcome<QList<SendReceipt>> LoopbackSender::send(const QList<TaxOutboxRow> &batch)
{
    // A refused batch is not added to batches, so that list holds just what was taken.
    if (!refuseWith.isEmpty())
        return Outcome<QList<SendReceipt>>::failure(refuseWith);
    batches.append(batch);
    QList<SendReceipt> receipts;
    for (const TaxOutboxRow &row : batch)
        receipts.append({row.taxNumber, QStringLiteral("LOOP-%1").arg(row.serial)});
    return Outcome<QList<SendReceipt>>::success(receipts);
}

// One entry without a tax number refuses the whole file, so no partial list reaches applyResults.
// An entry that is not an object reads as an empty one and is refused the same way. An empty array
// is accepted and gives no results.
Outcome<QList<TaxResult>> readTaxResults(const QByteArray &file, const QString &fileName)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return Outcome<QList<TaxResult>>::failure(TaxOutboxTexts::NotRead.arg(fileName));
    QList<TaxResult> results;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        TaxResult result;
        result.taxNumber = object.value(QLatin1String("taxid")).toString();
        if (result.taxNumber.isEmpty())
            return Outcome<QList<TaxResult>>::failure(TaxOutboxTexts::NotRead.arg(fileName));
        const QString status = object.value(QLatin1String("status")).toString().toUpper();
        // Letter case does not matter. Any other status, or none at all, leaves the invoice as
        // sent, still waiting for an answer.
        result.state = status == QLatin1String("SUCCESS")  ? int(TaxState::Accepted)
                       : status == QLatin1String("FAILED") ? int(TaxState::Rejected)
                                                           : int(TaxState::Sent);
        result.reference = object.value(QLatin1String("referenceNumber")).toString();
        result.reason = object.value(QLatin1String("error")).toString();
        results.append(result);
    }
    return Outcome<QList<TaxResult>>::success(results);
}

TaxOutboxStore::TaxOutboxStore(QSqlDatabase db) : m_db(db), m_rows(db) {}

QList<TaxOutboxRow> TaxOutboxStore::rows(bool pendingOnly) const
{
    QList<TaxOutboxRow> all = m_rows.outbox();
    if (pendingOnly)
        all.removeIf([](const TaxOutboxRow &row) { return !pending(row); });
    return all; // by day, and the deadline follows the day
}

int TaxOutboxStore::nearDeadline(QDate today) const
{
    // The deadline is turned back into an issue day so the database can compare stored dates: 3 -
    // 12 = -9, and an invoice issued nine days ago has its deadline exactly three days from today.
    return m_rows.pendingCount(DateKey(formatDate(today.addDays(kTaxWarningDays - kTaxDeadlineDays)))).second;
}

std::optional<int> TaxOutboxStore::nearDeadlineInUse(QDate today) const
{
    const auto [pendingRows, near] =
        m_rows.pendingCount(DateKey(formatDate(today.addDays(kTaxWarningDays - kTaxDeadlineDays))));
    // Both must hold for none: invoices still pending keep the warning alive even when the memory
    // identity has been cleared.
    if (pendingRows == 0 && m_rows.shop().memoryId.isEmpty())
        return std::nullopt;
    return near;
}

Status TaxOutboxStore::send(TaxSender &sender, const QList<TaxOutboxRow> &rows, int batchSize)
{
    if (rows.isEmpty())
        return failed(TaxOutboxTexts::NothingToSend);
    // 250 rows with a batch size of 100 go as 100, 100 and 50. The batch size must be above zero,
    // or start would not advance.
    for (int start = 0; start < rows.size(); start += batchSize) {
        const QList<TaxOutboxRow> batch = rows.mid(start, batchSize);
        const Outcome<QList<SendReceipt>> receipts = sender.send(batch);
        // Batches before the refused one keep their sent state, since each was written on its own;
        // the rest are not tried.
        if (!receipts)
            return Status::failure(receipts);
        // A sender that only writes files leaves the states alone; markSent records the sending
        // later, by hand.
        if (!sender.sends())
            continue;
        const Status marked = writeWhole(m_db, m_writes, MessageTexts::OperationFailed, [&](Operation &operation) {
            // Receipts are matched to rows by position, so a sender must answer in the order of
            // the batch. A missing receipt gives an empty reference. The empty last text clears
            // the reason of an earlier rejection.
            for (int i = 0; i < batch.size(); ++i)
                if (!m_rows.setState(operation, batch.at(i).serial, int(TaxState::Sent),
                                     receipts.value().value(i).reference, QString()))
                    return false;
            return true;
        });
        if (!marked)
            return marked;
    }
    return succeeded();
}

Status TaxOutboxStore::markSent(const QList<qint64> &serials, const QString &reference)
{
    if (serials.isEmpty())
        return failed(TaxOutboxTexts::NothingToSend);
    // All the serials get the one reference in a single write, and the first that fails ends it
    // for all. An earlier rejection's reason is cleared here too.
    return writeWhole(m_db, m_writes, MessageTexts::OperationFailed, [&](Operation &operation) {
        for (const qint64 serial : serials)
            if (!m_rows.setState(operation, serial, int(TaxState::Sent), reference.trimmed(), QString()))
                return false;
        return true;
    });
}

Outcome<int> TaxOutboxStore::applyResults(const QList<TaxResult> &results)
{
    int named = 0;
    const Status written = writeWhole(m_db, m_writes, MessageTexts::OperationFailed, [&](Operation &operation) {
        for (const TaxResult &result : results) {
            const std::optional<TaxOutboxRow> row = m_rows.byTaxNumber(result.taxNumber);
            // A tax number these books do not have is passed over without failing the file, and is
            // not counted.
            if (!row)
                continue;
            ++named;
            // An answer without a reference keeps the one stored at sending, while the reason is
            // always replaced, so an acceptance with no error text clears an old one.
            const QString reference = result.reference.isEmpty() ? row->reference : result.reference;
            if (!m_rows.setState(operation, row->serial, result.state, reference, result.reason))
                return false;
        }
        return true;
    });
    // The count is given out only after the write succeeded. An invoice named twice counts twice
    // and ends with its last state.
    if (!written)
        return Outcome<int>::failure(written);
    return Outcome<int>::success(named);
}

} // namespace bazarnova
