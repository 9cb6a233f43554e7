// The opening balances' rows: carried in from last year's invoices at the rollover, read for the settlement.
#include "books/OpeningBalanceRows.h"

#include "books/ChequeRows.h"
#include "books/PaymentRows.h"
#include "books/TaxRows.h"
#include "data/ProgramLog.h"
#include "values/Amount.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <map>

namespace bazarnova {

namespace {

// The kind (1 to 4) an invoice's or opening balance's Type stands for.
int kindOf(int type)
{
    return isOpeningBalanceType(type) ? type - kOpeningBalanceTypes : type;
}

bool ofCustomers(int kind)
{
    return kind == 3 || kind == 4;
}

// 1 for the kinds whose open amounts the party owes the shop (purchase returns, sales),
// -1 for those the shop owes (purchases, sale returns): the account statements' signs.
int owedSign(int kind)
{
    return kind == 2 || kind == 3 ? 1 : -1;
}

// The kind on the side a party's balance falls: owing the shop or owed by it.
int kindOfSide(bool customers, bool owesTheShop)
{
    if (customers)
        return owesTheShop ? 3 : 4;
    return owesTheShop ? 2 : 1;
}

// A cheque neither cleared (paid) nor bounced still counts as a payment, and may bounce.
QString stillCounting(const QString &table)
{
    return QStringLiteral("%1 NOT IN (%2, %3)")
        .arg(ChequeStateSql::state(table))
        .arg(int(ChequeState::Cleared))
        .arg(int(ChequeState::Bounced));
}

bool failedWith(const char *what, const QSqlQuery &query)
{
    qCWarning(sqlLog).noquote() << what << query.lastError().text();
    return false;
}

struct PartyKey {
    bool customers = false;
    qint64 code = 0;
    bool operator<(const PartyKey &other) const
    {
        return std::pair(!customers, code) < std::pair(!other.customers, other.code);
    }
};

// What one party left open: the net it owes the shop, where it comes from, and the
// cheques still out that paid it (with +1 when their bounce raises what it owes).
struct OpenAccount {
    WideInt owed = 0;
    QList<std::pair<int, qint64>> invoices;
    QList<std::pair<qint64, int>> cheques;
    QSet<qint64> chequeKeys;
    void addInvoice(int type, qint64 code)
    {
        const std::pair<int, qint64> invoice{type, code};
        if (!invoices.contains(invoice))
            invoices.append(invoice);
    }
    void addCheque(qint64 key, int sign)
    {
        if (!chequeKeys.contains(key)) {
            chequeKeys.insert(key);
            cheques.append({key, sign});
        }
    }
};

QString invoicesText(const QList<std::pair<int, qint64>> &invoices)
{
    QStringList parts;
    for (const auto &[type, code] : invoices)
        parts << QStringLiteral("%1:%2").arg(type).arg(code);
    return parts.join(QLatin1Char(' '));
}

QList<std::pair<int, qint64>> invoicesOf(const QString &text)
{
    QList<std::pair<int, qint64>> invoices;
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList typeAndCode = part.split(QLatin1Char(':'));
        if (typeAndCode.size() == 2)
            invoices.append({typeAndCode[0].toInt(), typeAndCode[1].toLongLong()});
    }
    return invoices;
}

// How SQL on last year's connection names last year's tables.
using LastYears = std::function<QString(const QString &table)>;

// The statement with each of its "%Table%" named as last year's table.
QString inLastYear(QString sql, const LastYears &named)
{
    for (const char *table :
         {"Data_FactKh1", "OpeningBalances", "Tasvehesab", "CheckBank", "CarriedCheques", "Data_cust", "Data_Person"}) {
        const QString name = QLatin1String(table);
        sql.replace(QLatin1Char('%') + name + QLatin1Char('%'), named ? named(name) : name);
    }
    return sql;
}

// Last year's open accounts by party, read whole before anything is written. Each
// reading gives a Type, Code and CodeF first; what it adds to the party's account is
// its own, and false leaves the row out.
std::optional<std::map<PartyKey, OpenAccount>> openAccounts(const QSqlDatabase &lastYear, const LastYears &named)
{
    struct Reading {
        const char *failure;
        QString sql;
        std::function<bool(const QSqlQuery &, int kind, OpenAccount &)> add;
    };
    const QList<Reading> readings{
        // The headers with something left on them, last year's own opening balances among them.
        {"open invoices not read:",
         QStringLiteral("SELECT Type, Code, CodeF, Rem FROM %Data_FactKh1% WHERE Type IN (1, 2, 3, 4) "
                        "AND CodeF IS NOT NULL AND Rem <> 0 UNION ALL "
                        "SELECT Type, Code, CodeF, Rem FROM %OpeningBalances% WHERE CodeF IS NOT NULL "
                        "AND Rem <> 0 ORDER BY 1, 2"),
         [](const QSqlQuery &row, int kind, OpenAccount &account) {
             account.owed += WideInt(owedSign(kind)) * row.value(3).toLongLong();
             return true;
         }},
        // The cheques still out that paid them: counted as the settlement counts its payments.
        {"cheque payments not read:",
         QStringLiteral("SELECT t.Type, t.Code, h.CodeF, h.DateS, t.DateChD, t.R_ChB FROM %Tasvehesab% t "
                        "JOIN (SELECT Type, Code, CodeF, DateS FROM %Data_FactKh1% UNION ALL "
                        "SELECT Type, Code, CodeF, DateS FROM %OpeningBalances%) h "
                        "ON h.Type = t.Type AND h.Code = t.Code "
                        "JOIN %CheckBank% c ON c.R = t.R_ChB WHERE h.CodeF IS NOT NULL AND %1 "
                        "ORDER BY t.Type, t.Code, t.R")
             .arg(stillCounting(QStringLiteral("c"))),
         [](const QSqlQuery &row, int kind, OpenAccount &account) {
             if (row.value(4).toString() < PaymentRows::countedFrom(row.value(3).toString()))
                 return false;
             account.addCheque(row.value(5).toLongLong(), owedSign(kind));
             return true;
         }},
        // The cheques carried into last year that may still bounce.
        {"carried cheques not read:",
         QStringLiteral("SELECT k.Type, k.Code, o.CodeF, k.Cheque, k.Sign FROM %CarriedCheques% k "
                        "JOIN %OpeningBalances% o ON o.Type = k.Type AND o.Code = k.Code "
                        "JOIN %CheckBank% c ON c.R = k.Cheque WHERE o.CodeF IS NOT NULL AND %1 "
                        "ORDER BY k.Type, k.Code, k.Cheque")
             .arg(stillCounting(QStringLiteral("c"))),
         [](const QSqlQuery &row, int kind, OpenAccount &account) {
             account.addCheque(row.value(3).toLongLong(), owedSign(kind) * row.value(4).toInt());
             return true;
         }},
    };
    std::map<PartyKey, OpenAccount> accounts;
    QSqlQuery query(lastYear);
    for (const Reading &reading : readings) {
        if (!query.exec(inLastYear(reading.sql, named))) {
            failedWith(reading.failure, query);
            return std::nullopt;
        }
        while (query.next()) {
            const int type = query.value(0).toInt();
            const int kind = kindOf(type);
            OpenAccount &account = accounts[{ofCustomers(kind), query.value(2).toLongLong()}];
            if (reading.add(query, kind, account))
                account.addInvoice(type, query.value(1).toLongLong());
        }
    }
    return accounts;
}

// The parties' names by code, customers and sellers.
std::optional<QHash<std::pair<bool, qint64>, std::pair<QString, QString>>> partyNames(const QSqlDatabase &db,
                                                                                      const LastYears &named)
{
    QHash<std::pair<bool, qint64>, std::pair<QString, QString>> names;
    QSqlQuery query(db);
    for (const bool customers : {true, false}) {
        if (!query.exec(inLastYear(customers ? QStringLiteral("SELECT Code, Name, Family FROM %Data_cust%")
                                             : QStringLiteral("SELECT Code, Name, Family FROM %Data_Person%"),
                                   named))) {
            failedWith("parties not read:", query);
            return std::nullopt;
        }
        while (query.next())
            names.insert({customers, query.value(0).toLongLong()},
                         {query.value(1).toString(), query.value(2).toString()});
    }
    return names;
}

} // namespace

OpeningBalanceRows::OpeningBalanceRows(QSqlDatabase db) : m_db(std::move(db)) {}

namespace {

QList<OpeningBalanceRow> openingBalances(const QSqlDatabase &db, const QString &condition, const QVariantList &values)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT Type, Code, CodeF, NameF, FamilyF, DateS, SumP, Rem, Invoices "
                                 "FROM OpeningBalances WHERE %1 ORDER BY Code")
                      .arg(condition));
    for (const QVariant &value : values)
        query.addBindValue(value);
    QList<OpeningBalanceRow> rows;
    if (!query.exec())
        return rows;
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toLongLong(), query.value(2).toLongLong(),
                     query.value(3).toString(), query.value(4).toString(), query.value(5).toString(),
                     query.value(6).toLongLong(), query.value(7).toLongLong(), invoicesOf(query.value(8).toString())});
    return rows;
}

} // namespace

std::optional<OpeningBalanceRow> OpeningBalanceRows::find(int type, qint64 code) const
{
    const QList<OpeningBalanceRow> rows = openingBalances(m_db, QStringLiteral("Type = ? AND Code = ?"), {type, code});
    return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
}

QList<OpeningBalanceRow> OpeningBalanceRows::ofParty(bool customers, qint64 party) const
{
    return openingBalances(m_db, QStringLiteral("Type IN (?, ?) AND CodeF = ?"),
                           {openingBalanceType(kindOfSide(customers, true)),
                            openingBalanceType(kindOfSide(customers, false)), party});
}

qint64 OpeningBalanceRows::owedToShop(bool customers, qint64 party) const
{
    qint64 owed = 0;
    for (const OpeningBalanceRow &balance : ofParty(customers, party))
        owed += owedSign(kindOf(balance.type)) * balance.remainder;
    return owed;
}

QList<std::pair<int, qint64>> OpeningBalanceRows::tiedTo(qint64 chequeKey) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT DISTINCT Type, Code FROM CarriedCheques WHERE Cheque = ?"));
    query.addBindValue(chequeKey);
    QList<std::pair<int, qint64>> balances;
    if (query.exec())
        while (query.next())
            balances.append({query.value(0).toInt(), query.value(1).toLongLong()});
    return balances;
}

std::optional<CarriedFromRow> OpeningBalanceRows::carriedFrom() const
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT FromYear, Source FROM CarriedFrom")) || !query.next())
        return std::nullopt;
    return CarriedFromRow{query.value(0).toInt(), query.value(1).toString()};
}

bool carryOpeningBalances(const QSqlDatabase &lastYear, const QSqlDatabase &newYear, int year,
                          const std::function<QString(const QString &table)> &lastYears)
{
    const auto accounts = openAccounts(lastYear, lastYears);
    const auto names = partyNames(lastYear, lastYears);
    if (!accounts || !names)
        return false;

    QSqlQuery query(newYear);
    for (const char *table : {"OpeningBalances", "CarriedCheques"})
        if (!query.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))))
            return failedWith("opening balances not emptied:", query);
    QSqlQuery balance(newYear);
    balance.prepare(QStringLiteral("INSERT INTO OpeningBalances (Type, Code, CodeF, NameF, FamilyF, DateS, SumP, PP, "
                                   "Rem, RemView, Invoices) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"));
    QSqlQuery cheque(newYear);
    cheque.prepare(QStringLiteral("INSERT INTO CarriedCheques (Cheque, Type, Code, Sign) VALUES (?, ?, ?, ?)"));
    const QString firstDay = QStringLiteral("%1/01/01").arg(year, 4, 10, QLatin1Char('0'));
    qint64 code = 0;
    for (const auto &[party, account] : *accounts) {
        if (account.owed == 0 && account.cheques.isEmpty())
            continue;
        // Nothing owed either way: the side is the one the cheques would raise on bouncing.
        const bool owesTheShop = account.owed != 0 ? account.owed > 0 : account.cheques.first().second > 0;
        const int kind = kindOfSide(party.customers, owesTheShop);
        const int type = openingBalanceType(kind);
        const auto [name, family] = names->value({party.customers, party.code});
        // More than one amount may hold is carried as several balances of the party, the
        // cheques tied to the first.
        WideInt left = account.owed * owedSign(kind);
        bool first = true;
        do {
            const qint64 part = qint64(std::min<WideInt>(left, kAmountLimit));
            left -= part;
            ++code;
            for (const QVariant &value : {QVariant(type), QVariant(code), QVariant(party.code), QVariant(name),
                                          QVariant(family), QVariant(firstDay), QVariant(part), QVariant(part),
                                          QVariant(amountText(part)), QVariant(invoicesText(account.invoices))})
                balance.addBindValue(value);
            if (!balance.exec())
                return failedWith("opening balance not written:", balance);
            for (const auto &[key, sign] : first ? account.cheques : QList<std::pair<qint64, int>>{}) {
                for (const QVariant &value :
                     {QVariant(key), QVariant(type), QVariant(code), QVariant(sign * owedSign(kind))})
                    cheque.addBindValue(value);
                if (!cheque.exec())
                    return failedWith("carried cheque not written:", cheque);
            }
            first = false;
        } while (left > 0);
    }
    return true;
}

bool recordCarriedFrom(const QSqlDatabase &newYear, int fromYear, const QString &source)
{
    QSqlQuery query(newYear);
    if (!query.exec(QStringLiteral("DELETE FROM CarriedFrom")))
        return failedWith("year's origin not emptied:", query);
    query.prepare(QStringLiteral("INSERT INTO CarriedFrom (FromYear, Source) VALUES (?, ?)"));
    query.addBindValue(fromYear);
    query.addBindValue(source);
    return query.exec() || failedWith("year's origin not written:", query);
}

const QList<CarriedRowsStep> &yearEndSteps()
{
    static const QList<CarriedRowsStep> steps = [] {
        QList<CarriedRowsStep> all = carriedRowsSteps();
        // Last year is read through the new year's connection, as every step reads it.
        all.append([](const CarryingYear &year) {
            const auto lastYears = [&year](const QString &table) { return year.lastYears(table); };
            const CarryingYear::Origin &origin = year.origin();
            return carryOpeningBalances(year.newYear(), year.newYear(), origin.year, lastYears)
                   && recordCarriedFrom(year.newYear(), origin.lastYear, origin.lastYearSource);
        });
        // Tax invoices of last year's last days still to send would stay unseen in last year's books.
        all.append([](const CarryingYear &year) {
            return !year.lastYearHas(QStringLiteral("Tax_Outbox"))
                   || carryUnsentTaxInvoices(year.newYear(), year.origin().year, year.origin().lastYear,
                                             [&year](const QString &table) { return year.lastYears(table); });
        });
        return all;
    }();
    return steps;
}

} // namespace bazarnova
