// The rows of the payments recorded against invoices after they were entered (Tasvehesab).
#pragma once

#include "books/ChequeRows.h"
#include "data/Operation.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>
#include <utility>

namespace bazarnova {

// The columns of an invoice's payments, as the settlement screen and statement name them.
namespace PaymentListColumns {
inline const QString Row = QStringLiteral("R");
inline const QString Form = QStringLiteral("TypeDP");
inline const QString Date = QStringLiteral("DateChD");
inline const QString AmountText = QStringLiteral("PricedView");
inline const QString Direction = QStringLiteral("TypeCh");
inline const QString Owner = QStringLiteral("NF_Ch");
inline const QString Description = QStringLiteral("Desc");
inline const QString Amount = QStringLiteral("Priced");
inline const QString ChequeKey = QStringLiteral("R_ChB");
inline const QString Number = QStringLiteral("NumCh");
inline const QString StateName = QStringLiteral("ChequeState");
} // namespace PaymentListColumns

// A payment row: its number among the invoice's and the cheque it was made with, if any.
struct PaymentRow {
    qint64 key = 0;
    std::optional<qint64> cheque;
};

// What an invoice's payments add up to: the rows that count and their sum.
struct PaymentSum {
    int rows = 0;
    qint64 sum = 0;
};

// An invoice's payments are its rows (of its Type and Code) dated from the first day of
// its year on, whatever its own date: a cheque is often dated before the invoice it
// pays, and a stored invoice's date may change. Year files of earlier rollovers may
// hold last year's rows of the same codes, dated before that day; they are not its.
// invoiceDate is the invoice's date (DateS).
class PaymentRows {
public:
    explicit PaymentRows(const QSqlDatabase &db);

    // The first day a payment of an invoice of this date may have and still count.
    static QString countedFrom(const QString &invoiceDate);

    // In row order. Columns: R, TypeDP, DateChD, PricedView, TypeCh, NF_Ch, Desc, Priced,
    // R_ChB, NumCh, ChequeState (the cheque's state name).
    QSqlQuery listed(int type, qint64 code, const QString &invoiceDate) const;
    // Those that pay: a cheque payment whose cheque bounced pays nothing.
    std::optional<PaymentSum> counted(int type, qint64 code, const QString &invoiceDate) const;
    std::optional<PaymentRow> find(int type, qint64 code, const QString &invoiceDate, qint64 key) const;
    // The next key over every row of the type and code, so that no two share one.
    qint64 nextKey(int type, qint64 code) const;
    // Whether any payment was made with the cheque, and the invoices (Type, Code) it paid.
    bool anyWithCheque(qint64 chequeKey) const;
    QList<std::pair<int, qint64>> invoicesPaidWith(qint64 chequeKey) const;

    // A payment in this form with the cheque's details (a cash payment: a cheque of key 0).
    bool insert(Operation &operation, int type, qint64 code, qint64 key, const QString &form, const Cheque &details);
    // Exactly this one row (false unless one went): an older file with two rows of one number keeps both.
    bool remove(Operation &operation, int type, qint64 code, qint64 key, const QString &invoiceDate);

private:
    QSqlDatabase m_db;
    mutable PreparedStatement m_counted; // prepared on its first run
    PreparedStatement m_insert;
    PreparedStatement m_remove;
};

} // namespace bazarnova
