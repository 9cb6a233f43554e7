#pragma once

#include "books/InvoiceKind.h"
#include "books/OpeningBalanceRows.h"
#include "books/PaymentRows.h"
#include "books/SettledInvoiceRows.h"
#include "data/Operation.h"
#include "money/Cheques.h"
#include "values/Outcome.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>

namespace bazarnova {

namespace SettlementTexts {
inline const QString Cash = QStringLiteral("نقدي");
// The cheque payment's own spelling (Persian kaf), unlike the payment dialog's "چكي".
inline const QString ByCheque = QStringLiteral("چکي");
inline const QString AlreadySettled = QStringLiteral("تسويه انجام شده ");
inline const QString NotValid = QStringLiteral("عدد معتبر نميباشد");
// A payment dated before the first day of its invoice's year (%2) would be taken for a
// row of last year's books and not counted: %1 is its date.
inline const QString CashBeforeYear = QStringLiteral("تاريخ پرداخت (%1) نميتواند قبل از اول سال (%2) باشد");
inline const QString ChequeBeforeYear = QStringLiteral("تاريخ چك (%1) نميتواند قبل از اول سال (%2) باشد");
// What a cheque settling an opening balance names as its invoice.
inline const QString OpeningBalance = OpeningBalanceTexts::Name;
inline const QString ComesFrom = QStringLiteral("مانده سال قبل از فاكتورهاي: ");
} // namespace SettlementTexts

// The invoice being settled, as its header gives it; or a party's opening balance carried
// from last year, settled as an invoice of its side's kind is.
struct SettledInvoice {
    InvoiceKind kind = InvoiceKind::Sale;
    qint64 code = 0;
    bool opening = false;
    QString date;                    // DateS
    qint64 paid = 0;                 // PP, paid or received when it was entered
    qint64 total = 0;                // SumP
    QString party;                   // NameF and FamilyF, trimmed
    std::optional<qint64> partyCode; // CodeF
};

// What the settlement screen's boxes show.
struct SettlementFigures {
    qint64 payments = 0;  // the sum of the settlement rows
    qint64 received = 0;  // the prepayment and the payments
    qint64 remainder = 0; // total − received; below 0 only on an invoice overpaid before
    int rows = 0;
};

// The payments recorded against invoices after they were entered, in cash or by a
// cheque of the cheque book, and each invoice's remainder kept with them. Each operation is one transaction, cheque
// steps included.
//
// A cheque payment whose cheque bounced stays listed but pays nothing.
//
// An invoice's payments are its rows of its kind and code dated in its year or later, as
// PaymentRows counts them for the invoice store too: a payment may be dated before its
// invoice (a cheque often is), and the invoice's date may change, but none dated
// before the year's first day is taken, since it would not count.
class Settlements {
public:
    explicit Settlements(QSqlDatabase db);
    ~Settlements();

    Outcome<SettledInvoice> invoice(InvoiceKind kind, qint64 code) const;
    // An opening balance on the side of this kind (see OpeningBalanceRows).
    Outcome<SettledInvoice> openingBalance(InvoiceKind kind, qint64 code) const;
    // Whichever of the two the Type its payments are stored under names.
    Outcome<SettledInvoice> settled(int storedType, qint64 code) const;

    // The invoice's payments in row order. Columns: R, TypeDP, DateChD, PricedView,
    // TypeCh, NF_Ch, Desc, Priced, R_ChB, NumCh, ChequeState (the cheque's state name).
    QSqlQuery payments(const SettledInvoice &invoice) const;
    // Refused with the amount-limit message when a sum passes the limit.
    Outcome<SettlementFigures> figures(const SettledInvoice &invoice) const;

    // On a till that keeps shifts, cash received on a sale and paid back on a sale return
    // belong to its open shift, written in the payment's transaction (refused without one).
    void keepShiftsOf(const QString &till) { m_till = till; }
    // A cash payment: at least 1, at most the remainder, dated in the invoice's year or later.
    Status payCash(const SettledInvoice &invoice, const QString &date, qint64 amount, const QString &description);
    // A cheque of the book taken into the settlement: one on its own, of at most the
    // remainder, due in the invoice's year or later.
    Status payByCheque(const SettledInvoice &invoice, qint64 chequeKey);
    // A cheque of the book paid on as it is (it keeps its key and its tie to the invoice
    // it came with): at most the remainder, due in the invoice's year or later. The
    // cheque's state is the caller's to change in the same transaction.
    Status payWithChequeInHand(const SettledInvoice &invoice, qint64 chequeKey);
    // A payment deleted; its cheque, if any, goes back to the book on its own, and a
    // cheque passed on to a purchase back into the shop's hands.
    Status deletePayment(const SettledInvoice &invoice, qint64 key);
    // The remainder written to the invoice as its payments make it.
    Status writeRemainder(const SettledInvoice &invoice);

    ChequeBook &cheques() { return m_cheques; }

    // For tests: the write (from 0) at which the next operation fails.
    void failAtStatement(int statement) { m_writes.failAt(statement); }

private:
    Outcome<SettledInvoice> invoice(const SettledInvoice &named) const;
    // Checks the amount against the remainder; the insert, the remainder's write and
    // the commit follow in one transaction the caller holds.
    Status checkPayment(const SettledInvoice &invoice, const QString &date, qint64 amount,
                        const QString &beforeYear) const;
    // A cheque payment of the invoice: the cheque read, made the payment by paid (or refused
    // there), the payment row and the remainder written, in one operation.
    Status payWithCheque(const SettledInvoice &invoice, qint64 chequeKey,
                         const std::function<Outcome<Cheque>(const Cheque &)> &paid);
    bool insertPayment(Operation &operation, const SettledInvoice &invoice, const QString &type, const Cheque &details);
    bool storeRemainder(Operation &operation, const SettledInvoice &invoice);

    QSqlDatabase m_db;
    WriteCounter m_writes;
    PaymentRows m_payments;
    SettledInvoiceRows m_invoices;
    ChequeBook m_cheques;
    QString m_till; // empty: no shifts kept
};

// The Type the payments of what is settled are stored under.
int storedTypeOf(const SettledInvoice &invoice);
// Where an opening balance comes from, as its settlement shows it: "مانده سال قبل از
// فاكتورهاي: فروش 1، برگشت از فروش 3" (last year's own opening balances by their name).
QString carriedFromText(const QList<std::pair<int, qint64>> &invoices);

// The wording of the settlement screen, which follows the way the money goes: the shop
// receives on a purchase return and a sale, and pays on a purchase and a sale return.
QString receivedCaption(InvoiceKind kind);
QString remainderCaption(InvoiceKind kind);

} // namespace bazarnova
