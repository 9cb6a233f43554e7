#pragma once

#include "books/StatementRows.h"
#include "data/Operation.h"
#include "printing/ReportLayout.h"
#include "values/Outcome.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>

namespace bazarnova {

// Whose open balances a statement lists: the sellers, from purchases and purchase
// returns, or the customers, from sales and sale returns.
enum class StatementKind { Purchases, Customers };
// Which side of their balance: those who owe the shop, or those the shop owes.
enum class BalanceSide { Debtors, Creditors };

namespace StatementTexts {
inline const QString PurchasesCaption = QStringLiteral("وضعيت صورتحساب خريدها");
inline const QString CustomersCaption = QStringLiteral("وضعيت صورتحساب مشتريان");
inline const QString ListOf = QStringLiteral("ليست كساني كه :");
inline const QString Debtors = QStringLiteral("بدهكارند");
inline const QString Creditors = QStringLiteral("بستانكارند");
inline const QString ChooseFromList = QStringLiteral("لطفا از ليست انتخاب نماييد");
inline const QString NothingFound = QStringLiteral("اطلاعاتي وجود ندارد");
// The statement's settlement reaches a party's opening balance carried from last year;
// this year's invoices are settled from their registers.
inline const QString NoOpeningBalance =
    QStringLiteral("اين شخص مانده سال قبل ندارد؛ فاكتورهاي امسال او را از ليست همان فاكتورها تسويه نماييد");
// A party's payments (F6 on the statement): each settlement row with its kind and reference.
inline const QString PaymentsTitle = QStringLiteral("پرداخت هاي %1");
inline const QString NoPayments = QStringLiteral("براي اين شخص پرداختي ثبت نشده است");
QString filterCaption(StatementKind kind);
// "بدهكارند" or "بستانكارند".
QString sideName(BalanceSide side);
// The statement screen's caption and printed title: "ليست مشترياني كه بدهكارند".
QString statementCaption(StatementKind kind, BalanceSide side);
// The balance column's heading: "بدهكار" or "بستانكار".
QString balanceHeading(BalanceSide side);
} // namespace StatementTexts

// A payment of a party's invoice as the statement shows it: its day, the invoice it pays
// ("فروش 12"), its kind (cash, card, transfer, cheque; an older row cash unless a cheque) and its
// reference (a cheque's number, a card's tracking number, a transfer's reference).
struct StatementPayment {
    QString date;
    QString invoice;
    QString kind;
    QString reference;
    QString details;
    qint64 amount = 0;
};

// The statement of open balances, kept in its work table: each party whose open
// invoices' remainders (which the settlement keeps net of every payment) less its open
// returns leave a balance on the chosen side, with that balance.
//
// The rows are made by one grouped query over the invoice headers, written into the
// work table by the same statement in one transaction. The table is kept (rather than
// running the grouped query again) because the screen searches and prints the
// statement many times per build: each search then reads only the listed parties, not
// the year's invoices, and what is printed is the statement that was built.
class AccountStatement {
public:
    explicit AccountStatement(QSqlDatabase db) : m_db(db), m_rows(std::move(db)) {}

    // Empties the work table and fills it with the statement; the rows written. progress
    // hears (done, of) as the parties are gone through.
    Outcome<int> build(StatementKind kind, BalanceSide side,
                       const std::function<void(int done, int of)> &progress = {});

    // The StatementColumns, in code order.
    QSqlQuery all() const;
    QSqlQuery byCode(const QString &typed) const;
    QSqlQuery byName(const QString &name) const;
    QSqlQuery byNameAndFamily(const QString &name, const QString &family) const;

    // The party's payments on the invoices (and opening balance) of the statement's kinds, by date.
    QList<StatementPayment> payments(StatementKind kind, qint64 party) const;

    // The grouped query alone (no table written), for comparison: Code, Name, Family, Owed.
    static QString balancesSql(StatementKind kind);

private:
    QSqlDatabase m_db;
    StatementRows m_rows;
    WriteCounter m_writes;
};

// The printed statement (210 × 280 mm): code, name, family and balance of each party
// listed, with the balances' page totals.
ReportTemplate statementTemplate();
QList<ReportPage> statementPages(QSqlQuery &&listed, const QString &shopName, StatementKind kind, BalanceSide side,
                                 const QString &today);

// The printed payments of a party (210 × 280 mm): date, invoice, kind, reference, details and
// amount of each, with the amounts' totals.
ReportTemplate partyPaymentsTemplate();
QList<ReportPage> partyPaymentPages(const QList<StatementPayment> &payments, const QString &shopName,
                                    const QString &party, const QString &today);

} // namespace bazarnova
