// The rows of what last year left open (OpeningBalances, CarriedCheques, CarriedFrom): carried in at the rollover.
#pragma once

#include "data/CarriedRows.h"
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace bazarnova {

// An opening balance is settled as an invoice is, under a Type of its own: 10 + the kind
// whose side it is on (a customer owing the shop: as a sale, 13; a seller the shop owes:
// as a purchase, 11). Its payments are stored under that Type and its code, so that they
// never meet this year's invoices of the same kind and code.
inline constexpr int kOpeningBalanceTypes = 10;
inline constexpr int openingBalanceType(int kind)
{
    return kOpeningBalanceTypes + kind;
}
inline constexpr bool isOpeningBalanceType(int type)
{
    return type > kOpeningBalanceTypes && type <= kOpeningBalanceTypes + 4;
}

namespace OpeningBalanceTexts {
// How a cheque names the opening balance it settles, or was carried with, as its invoice.
inline const QString Name = QStringLiteral("مانده سال قبل");
} // namespace OpeningBalanceTexts

// One party's opening balance: its side, its party, what it started at and what is left.
struct OpeningBalanceRow {
    int type = 0; // 10 + the kind of its side
    qint64 code = 0;
    qint64 party = 0; // CodeF
    QString name;
    QString family;
    QString date; // the new year's first day
    qint64 carried = 0;
    qint64 remainder = 0;
    // Last year's invoices it comes from, each as (Type, Code); an opening balance of
    // last year that was still open is named by its own Type (above 10).
    QList<std::pair<int, qint64>> invoices;
};

// Where a year was made from at its rollover.
struct CarriedFromRow {
    int year = 0;
    QString source; // the year file's path, or the server's schema
};

class OpeningBalanceRows {
public:
    explicit OpeningBalanceRows(QSqlDatabase db);

    std::optional<OpeningBalanceRow> find(int type, qint64 code) const;
    // The opening balances of a customer (customers) or a seller, in code order.
    QList<OpeningBalanceRow> ofParty(bool customers, qint64 party) const;
    // What the party's opening balances leave it owing the shop (below 0: what the shop owes it).
    qint64 owedToShop(bool customers, qint64 party) const;
    // The opening balances a carried cheque paid towards (Type, Code).
    QList<std::pair<int, qint64>> tiedTo(qint64 chequeKey) const;
    std::optional<CarriedFromRow> carriedFrom() const;

private:
    QSqlDatabase m_db;
};

// At the rollover, inside the caller's transaction on newYear: each customer's and each
// seller's open balance in lastYear, as the account statements net it (sales less sale
// returns; purchase returns less purchases; an opening balance of lastYear still open
// counting as its side's invoice), written into newYear as that party's opening balance
// (as several, when it is beyond what one amount holds), dated the first day of `year`,
// with the invoices it comes from. Every cheque that paid
// one of lastYear's invoices (or opening balances) and is neither cleared nor bounced is
// tied to the party's opening balance (one is made for it if none is owed), so that its
// bounce in the new year raises that balance again. newYear's own opening rows are
// replaced; lastYear is only read, and it may be newYear itself, read before it is written.
// lastYears says how SQL on lastYear names last year's table (its bare name when not
// given), for a last year read through the new year's own connection (attached, or a
// schema beside the new one).
bool carryOpeningBalances(const QSqlDatabase &lastYear, const QSqlDatabase &newYear, int year,
                          const std::function<QString(const QString &table)> &lastYears = {});

// The new year records the year and the file (or schema) it was made from.
bool recordCarriedFrom(const QSqlDatabase &newYear, int fromYear, const QString &source);

// What a shop's new year carries: the rollover's own steps (carriedRowsSteps), then the
// parties' opening balances with their cheques and the record of where the year came from,
// then the tax invoices of last year's last days still to send.
const QList<CarriedRowsStep> &yearEndSteps();

} // namespace bazarnova
