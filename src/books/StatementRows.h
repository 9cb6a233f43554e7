// The rows of the statement of open balances: the parties' balances from the invoice headers, kept in Sorathesab.
#pragma once

#include "data/Operation.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace bazarnova {

// The columns of a listed statement (and of its printed rows).
namespace StatementColumns {
inline const QString Code = QStringLiteral("Code");
inline const QString Name = QStringLiteral("Name");
inline const QString Family = QStringLiteral("Family");
// The balance as a positive amount on its side, and as it is shown (1,250,000).
inline const QString Balance = QStringLiteral("Rem");
inline const QString BalanceView = QStringLiteral("RemView");
} // namespace StatementColumns

// Whose balances a statement reads: the invoice kind the parties' open amounts are owed
// to the shop on, the base kind and its returns, and the customers or the sellers.
struct StatementInvoices {
    int owedToShop = 0;
    int base = 0;
    int returns = 0;
    bool customers = false;
};

// A settlement row of a party's invoice (or opening balance) of a statement's kinds.
struct PartyPaymentRow {
    QString date;      // DateChD
    int type = 0;      // the invoice's kind, or 10 + it for an opening balance
    qint64 code = 0;   // the invoice's code
    QString form;      // TypeDP: the payment's kind as stored
    QString number;    // NumCh: a cheque's number, a card's tracking number, a transfer's reference
    QString details;   // Desc
    qint64 amount = 0; // Priced
};

class StatementRows {
public:
    explicit StatementRows(QSqlDatabase db);

    // Each party's balance, what it owes the shop less what the shop owes it, with its
    // kinds written in: Code, Name, Family, Owed.
    static QString balancesSql(const StatementInvoices &invoices);

    // Empties Sorathesab and writes into it, in code order, the parties whose balance
    // times sign (1: those who owe the shop; -1: those it owes) is above 0, with that
    // amount; the rows written, or none when a write failed.
    std::optional<int> rebuild(Operation &operation, const StatementInvoices &invoices, int sign);

    // The kept statement, whole or found by a typed prefix, in code order.
    QSqlQuery all() const;
    QSqlQuery byCode(const QString &typed) const;
    QSqlQuery byName(const QString &name) const;
    QSqlQuery byNameAndFamily(const QString &name, const QString &family) const;

    // The settlement rows of the party's invoices and opening balances of the statement's
    // kinds, by date, invoice and row.
    QList<PartyPaymentRow> partyPayments(const StatementInvoices &invoices, qint64 party) const;

private:
    QSqlDatabase m_db;
    PreparedStatement m_clear;
};

} // namespace bazarnova
