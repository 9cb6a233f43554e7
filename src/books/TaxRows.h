// The rows of the tax: identities of the shop, parties and goods, the VAT rates, each invoice's VAT, the tax outbox.
#pragma once

#include "data/Operation.h"
#include "values/Quantity.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace bazarnova {

// The shop as the taxpayers' system knows it, and how it keeps VAT.
struct ShopTaxRow {
    int kind = 0; // 1 person, 2 company; 0 not given
    QString economicCode;
    QString nationalId; // national code of a person, national ID of a company
    QString postalCode;
    QString branchCode;
    QString memoryId; // the tax memory's unique identity
    bool vatOn = false;
    bool pricesIncludeVat = false;
    bool taxPurchases = false; // the shop registers its purchases too
};

// A customer or seller as the taxpayers' system knows them.
struct PartyTaxRow {
    int kind = 0; // 1 person, 2 company; 0 not given
    QString nationalId;
    QString economicCode;
    QString postalCode;
    bool identified() const { return !nationalId.isEmpty() || !economicCode.isEmpty(); }
};

// A goods' identity and tax.
struct GoodsTaxRow {
    QString goodsId; // 13 digits
    QString unit;    // the taxpayers' system's code of the unit of measure
    bool vatExempt = false;
    std::optional<Quantity> vatPercent; // its own rate
};

struct VatRateRow {
    QString from;
    QString to;
    Quantity percent;
};

// An invoice's totals without and with its VAT.
struct InvoiceVatRow {
    int type = 0;
    qint64 code = 0;
    int dateKey = 0;
    qint64 withoutVat = 0;
    qint64 vat = 0;
    qint64 withVat = 0;
};

// The VAT of one kind in one month.
struct MonthVatRow {
    int type = 0;
    int month = 0;
    int invoices = 0;
    qint64 withoutVat = 0;
    qint64 vat = 0;
};

struct TaxOutboxRow {
    qint64 serial = 0;
    int type = 0; // the invoice's kind
    qint64 code = 0;
    int invoiceType = 0;
    int subject = 0;
    QString taxNumber;
    QString refersTo;
    QString date;
    int dateKey = 0;
    QString party;
    qint64 withoutVat = 0;
    qint64 vat = 0;
    qint64 withVat = 0;
    int state = 0;
    QString reference;
    QString reason;
    QString packet;
    int fromYear = 0; // the year a tax invoice carried into this one was issued in; 0: this year's own
};

// Tax invoices are registered within 12 days of issue.
inline constexpr int kTaxDeadlineDays = 12;

// At the rollover, inside the new year's transaction: last year's tax invoices still to send
// (or rejected) whose 12 days run into the new year (issued on or after the day 12 days before
// `year` begins), into the new year's outbox with their serials, numbers, packets and states,
// marked with the year they came from. lastYears names last year's table on the new year's
// connection. The new year's own serials go on after theirs.
bool carryUnsentTaxInvoices(const QSqlDatabase &newYear, int year, int fromYear,
                            const std::function<QString(const QString &table)> &lastYears);

class TaxRows {
public:
    explicit TaxRows(QSqlDatabase db) : m_db(std::move(db)) {}

    ShopTaxRow shop() const;
    bool setShop(Operation &operation, const ShopTaxRow &shop);

    // customers: the customers' table, else the sellers'.
    std::optional<PartyTaxRow> party(bool customers, qint64 code) const;
    bool setParty(Operation &operation, bool customers, qint64 code, const PartyTaxRow &party);

    // The goods of those named that are in the catalogue.
    QHash<QString, GoodsTaxRow> goods(const QStringList &names) const;
    bool setGoods(Operation &operation, const QString &name, const GoodsTaxRow &goods);

    // In the order of their start; none stored is an empty list.
    QList<VatRateRow> vatRates() const;
    bool hasVatRates() const;
    bool setVatRates(Operation &operation, const QList<VatRateRow> &rates);

    bool setInvoiceVat(Operation &operation, const InvoiceVatRow &row);
    bool deleteInvoiceVat(Operation &operation, int type, qint64 code);
    std::optional<InvoiceVatRow> invoiceVat(int type, qint64 code) const;
    // Every kind's VAT by month between two days (yyyymmdd, both counted).
    QList<MonthVatRow> vatByMonth(int fromKey, int toKey) const;

    qint64 nextSerial() const;
    bool insertOutbox(Operation &operation, const TaxOutboxRow &row);
    bool dropOutbox(Operation &operation, qint64 serial);
    // Ordered by day and serial; stateAtMost -1: every state.
    QList<TaxOutboxRow> outbox(int stateAtMost = -1) const;
    // The invoice's last tax invoice (none when it has none).
    std::optional<TaxOutboxRow> lastOfInvoice(int type, qint64 code) const;
    std::optional<TaxOutboxRow> byTaxNumber(const QString &taxNumber) const;
    // Of the tax invoices still to send or rejected: how many, and how many issued on or before a day (yyyymmdd).
    std::pair<int, int> pendingCount(int issuedByKey) const;
    bool setState(Operation &operation, qint64 serial, int state, const QString &reference, const QString &reason);

private:
    QSqlDatabase m_db;
};

} // namespace bazarnova
