// The tax outbox: tax invoices by their deadline, export as packets or a spreadsheet file, and what came back.
#pragma once

#include "books/TaxRows.h"
#include "data/Operation.h"
#include "values/Outcome.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace bazarnova {

// The states of a tax invoice in the outbox.
enum class TaxState { ToSend = 0, Sent = 1, Accepted = 2, Rejected = 3 };

namespace TaxTexts {
inline const QString States[] = {QStringLiteral("براي ارسال"), QStringLiteral("ارسال شده"),
                                 QStringLiteral("پذيرفته شده"), QStringLiteral("رد شده")};
inline const QString Subjects[] = {QString(), QStringLiteral("اصلي"), QStringLiteral("اصلاحي"),
                                   QStringLiteral("ابطالي"), QStringLiteral("برگشتي")};
} // namespace TaxTexts

namespace TaxOutboxTexts {
inline const QString NothingToSend = QStringLiteral("هيچ صورتحساب مالياتي براي ارسال انتخاب نشده است");
// %1 the file.
inline const QString NotWritten = QStringLiteral("فايل %1 نوشته نشد");
inline const QString NotRead = QStringLiteral("فايل %1 خوانده نشد يا پاسخ سامانه موديان نيست");
// %1 the count of tax invoices near or past their limit.
inline const QString NearDeadline =
    QStringLiteral("%1 صورتحساب مالياتي تا ۳ روز ديگر به مهلت ۱۲ روزه ارسال ميرسد يا از آن گذشته است");
inline const QString SheetTitle = QStringLiteral("صورتحسابهاي مالياتي");
inline const QStringList SheetColumns{QStringLiteral("شماره مالياتي"),
                                      QStringLiteral("نوع فاكتور"),
                                      QStringLiteral("كد فاكتور"),
                                      QStringLiteral("تاريخ"),
                                      QStringLiteral("مهلت ارسال"),
                                      QStringLiteral("نوع صورتحساب"),
                                      QStringLiteral("موضوع"),
                                      QStringLiteral("مرجع"),
                                      QStringLiteral("طرف حساب"),
                                      QStringLiteral("مبلغ بدون ماليات"),
                                      QStringLiteral("ماليات بر ارزش افزوده"),
                                      QStringLiteral("مبلغ با ماليات"),
                                      QStringLiteral("وضعيت"),
                                      QStringLiteral("شماره پيگيري"),
                                      QStringLiteral("علت رد")};
} // namespace TaxOutboxTexts

// Tax invoices are registered within 12 days of issue (kTaxDeadlineDays); the login warns 3 days before.
inline constexpr int kTaxWarningDays = 3;

// The last day a tax invoice issued on a day (yyyy/mm/dd) may be registered.
QDate taxDeadline(const QString &issued);
// The tax invoices still to send (or rejected) whose deadline is at most 3 days after today.
int nearDeadlineCount(const QList<TaxOutboxRow> &rows, QDate today);

// The rows as a spreadsheet for intermediary programs (XLSX, or CSV by the file's ending),
// one line a tax invoice with its deadline and state, the amounts totalled.
Status writeOutboxSheet(const QString &path, const QString &shopName, const QList<TaxOutboxRow> &rows);

// What a sender reports of each tax invoice it took.
struct SendReceipt {
    QString taxNumber;
    QString reference; // the service's reference; empty when only written out
};

// Where tax invoices go: a file for a service company or intermediary program, or (later) the
// taxpayers' system itself.
class TaxSender {
public:
    virtual ~TaxSender() = default;
    // The packets of one batch; refused with the reason when they did not go.
    virtual Outcome<QList<SendReceipt>> send(const QList<TaxOutboxRow> &batch) = 0;
    // Whether what it took is sent (a direct sender) or only written out for sending.
    virtual bool sends() const = 0;
};

// Writes each batch as one JSON file of packets into a folder.
class PacketFileSender : public TaxSender {
public:
    explicit PacketFileSender(QString folder) : m_folder(std::move(folder)) {}
    Outcome<QList<SendReceipt>> send(const QList<TaxOutboxRow> &batch) override;
    bool sends() const override { return false; }
    // The file the last batch went to.
    QString lastFile() const { return m_lastFile; }

private:
    QString m_folder;
    QString m_lastFile;
};

// For tests: takes every batch, answers each invoice with a reference of its own.
class LoopbackSender : public TaxSender {
public:
    Outcome<QList<SendReceipt>> send(const QList<TaxOutboxRow> &batch) override;
    bool sends() const override { return true; }
    QList<QList<TaxOutboxRow>> batches;
    QString refuseWith; // when set, every batch is refused with it
};

// A result the service returns for one tax invoice: a JSON array of objects with taxid,
// status (SUCCESS, FAILED or anything else: still pending), referenceNumber and error.
struct TaxResult {
    QString taxNumber;
    int state = 0;
    QString reference;
    QString reason;
};
Outcome<QList<TaxResult>> readTaxResults(const QByteArray &file, const QString &fileName);

// The outbox of the year's books.
class TaxOutboxStore {
public:
    explicit TaxOutboxStore(QSqlDatabase db);

    // Ordered by deadline (then serial); pendingOnly: those still to send or rejected.
    QList<TaxOutboxRow> rows(bool pendingOnly = false) const;
    int nearDeadline(QDate today) const;
    // The same while tax invoices are in use (the shop's memory identity is set, or some are
    // still to send); none when they are not.
    std::optional<int> nearDeadlineInUse(QDate today) const;
    // The batch through the sender (in batches of at most batchSize), the sent ones marked
    // sent with their reference when the sender sends.
    Status send(TaxSender &sender, const QList<TaxOutboxRow> &rows, int batchSize = 100);
    // By hand: the tax invoices marked sent with the reference the service gave.
    Status markSent(const QList<qint64> &serials, const QString &reference);
    // A result file read back: each tax invoice it names takes its state; how many it named.
    Outcome<int> applyResults(const QList<TaxResult> &results);

private:
    QSqlDatabase m_db;
    TaxRows m_rows;
    WriteCounter m_writes;
};

} // namespace bazarnova
