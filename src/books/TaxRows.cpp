// The statements over the tax's rows: identities, VAT rates, each invoice's VAT, the tax outbox.
#include "books/TaxRows.h"

#include "data/BoundStatement.h"
#include "data/ProgramLog.h"
#include "data/SqlDialect.h"
#include "values/Dates.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace bazarnova {

namespace {

// Reads and writes what the tax needs: the tax fields of the shop, the parties and the goods, the
// VAT rates, each invoice's VAT sums and the outbox of tax invoices. The class's reads use its own
// connection and its writes go through the caller's Operation, returning whether they succeeded.
// An outbox row gets its serial from nextSerial, is added by insertOutbox and then changes through
// setState. Rows in states 0 and 3 count as pending, and at the turn of the year
// carryUnsentTaxInvoices copies the recent ones of these into the new year's outbox.
QString partyTable(bool customers)
{
    return customers ? QStringLiteral("Data_cust") : QStringLiteral("Data_Person");
}

// No percent is stored as NULL, not 0, so goods without a rate of their own stay apart from goods
// with a rate of 0.
QVariant percentValue(const std::optional<Quantity> &percent)
{
    return percent ? QVariant(percent->toStored()) : QVariant(QMetaType(QMetaType::Double));
}

// outboxFromRow reads by position in this list and insertOutbox writes in the same order, so all
// three change together. FromYear must stay last with a comma and one space before it, because
// carryUnsentTaxInvoices cuts it out by that exact text.
const QString OutboxColumns = QStringLiteral(
    "TaxSerial, Type, Code, TaxType, TaxSubject, TaxNo, RefersTo, DateS, DS, PartyName, NetSum, VatSum, GrossSum, "
    "State, SentReference, RejectReason, PacketJson, FromYear");

TaxOutboxRow outboxFromRow(const QSqlQuery &query)
{
    TaxOutboxRow row;
    row.serial = query.value(0).toLongLong();
    row.type = query.value(1).toInt();
    row.code = query.value(2).toLongLong();
    row.invoiceType = query.value(3).toInt();
    row.subject = query.value(4).toInt();
    row.taxNumber = query.value(5).toString();
    row.refersTo = query.value(6).toString();
    row.date = query.value(7).toString();
    row.dateKey = query.value(8).toInt();
    row.party = query.value(9).toString();
    row.withoutVat = query.value(10).toLongLong();
    row.vat = query.value(11).toLongLong();
    row.withVat = query.value(12).toLongLong();
    row.state = query.value(13).toInt();
    row.reference = query.value(14).toString();
    row.reason = query.value(15).toString();
    row.packet = query.value(16).toString();
    // NULL, the mark of a row made in this year's file, reads as 0, and insertOutbox turns 0 back
    // into NULL.
    row.fromYear = query.value(17).toInt();
    return row;
}

// The statement must select OutboxColumns, as outboxFromRow goes by position. A query that fails
// gives an empty list, the same as one that finds nothing.
QList<TaxOutboxRow> outboxRows(const QSqlDatabase &db, const BoundStatement &statement)
{
    QSqlQuery query = statement.run(db);
    QList<TaxOutboxRow> rows;
    while (query.next())
        rows.append(outboxFromRow(query));
    return rows;
}

} // namespace

// Reads the row with the lowest row id, the same one setShop writes. When Settings has no row, the
// defaults of ShopTaxRow are returned.
ShopTaxRow TaxRows::shop() const
{
    QSqlQuery query = BoundStatement(QStringLiteral("SELECT TaxKind, EconomicCode, NationalId, PostalCode, "
                                                    "BranchCode, MemoryId, VatOn, VatIncluded, TaxPurchases "
                                                    "FROM Settings ORDER BY ")
                                     + SqlDialect::of(m_db).rowId() + QStringLiteral(" LIMIT 1"))
                          .run(m_db);
    ShopTaxRow shop;
    if (!query.next())
        return shop;
    shop.kind = query.value(0).toInt();
    shop.economicCode = query.value(1).toString();
    shop.nationalId = query.value(2).toString();
    shop.postalCode = query.value(3).toString();
    shop.branchCode = query.value(4).toString();
    shop.memoryId = query.value(5).toString();
    // Only a stored 1 turns a switch on; NULL, 0 and other numbers read as off.
    shop.vatOn = query.value(6).toInt() == 1;
    shop.pricesIncludeVat = query.value(7).toInt() == 1;
    shop.taxPurchases = query.value(8).toInt() == 1;
    return shop;
}

bool TaxRows::setShop(Operation &operation, const ShopTaxRow &shop)
{
    BoundStatement update(QStringLiteral("UPDATE Settings SET "));
    update.append(QStringLiteral("TaxKind = %1, EconomicCode = %2, NationalId = %3, PostalCode = %4, BranchCode = %5, "
                                 "MemoryId = %6, VatOn = %7, VatIncluded = %8, TaxPurchases = %9")
                      .arg(update.bind(shop.kind), update.bind(shop.economicCode), update.bind(shop.nationalId),
                           update.bind(shop.postalCode), update.bind(shop.branchCode), update.bind(shop.memoryId),
                           update.bind(int(shop.vatOn)), update.bind(int(shop.pricesIncludeVat)),
                           update.bind(int(shop.taxPurchases))));
    // The text %1 stands in two places and both become the row id's name, so the update reaches
    // only the first row. In an empty table MIN is NULL, which equals nothing, and no row is
    // changed.
    update.where(QStringLiteral("%1 = (SELECT MIN(%1) FROM Settings)").arg(SqlDialect::of(m_db).rowId()));
    return operation.write(update);
}

std::optional<PartyTaxRow> TaxRows::party(bool customers, qint64 code) const
{
    BoundStatement select(QStringLiteral("SELECT TaxKind, NationalId, EconomicCode, PostalCode FROM ")
                          + partyTable(customers));
    select.where(QStringLiteral("Code = %1").arg(select.bind(code)));
    QSqlQuery query = select.run(m_db);
    if (!query.next())
        return std::nullopt;
    // The values go into PartyTaxRow by position, and here NationalId comes before EconomicCode,
    // the other way round from shop's query.
    return PartyTaxRow{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                       query.value(3).toString()};
}

// All four fields are overwritten, so a caller changing one of them must pass the others as they
// stand.
bool TaxRows::setParty(Operation &operation, bool customers, qint64 code, const PartyTaxRow &party)
{
    BoundStatement update(QStringLiteral("UPDATE ") + partyTable(customers));
    update.append(QStringLiteral(" SET TaxKind = %1, NationalId = %2, EconomicCode = %3, PostalCode = %4")
                      .arg(update.bind(party.kind), update.bind(party.nationalId), update.bind(party.economicCode),
                           update.bind(party.postalCode)));
    update.where(QStringLiteral("Code = %1").arg(update.bind(code)));
    return operation.write(update);
}

// The result is keyed by the name as stored, and a name with no goods is simply missing from it,
// so callers must expect gaps. A name asked for twice still gives one entry.
QHash<QString, GoodsTaxRow> TaxRows::goods(const QStringList &names) const
{
    QHash<QString, GoodsTaxRow> found;
    // Without names the condition would become "IN ()", which is not standard SQL, and there would
    // be nothing to find anyway.
    if (names.isEmpty())
        return found;
    BoundStatement select(QStringLiteral("SELECT Name, GoodsId, GoodsUnit, VatExempt, VatRate FROM Data_Anbar"));
    QStringList marks;
    // Each name gets its own bound mark, so three names make a list of three marks and quotes
    // within a name do no harm.
    for (const QString &name : names)
        marks << select.bind(name);
    select.where(QStringLiteral("Name IN (%1)").arg(marks.join(QLatin1Char(','))));
    QSqlQuery query = select.run(m_db);
    while (query.next()) {
        GoodsTaxRow row;
        row.goodsId = query.value(1).toString();
        row.unit = query.value(2).toString();
        row.vatExempt = query.value(3).toInt() == 1;
        // NULL leaves vatPercent unset; reading it as a number would make it a rate of 0.
        if (!query.value(4).isNull())
            row.vatPercent = Quantity::fromStored(query.value(4).toDouble());
        found.insert(query.value(0).toString(), row);
    }
    return found;
}

// Goods are found by name, not by code. An unset vatPercent writes NULL and so clears a rate
// stored earlier.
bool TaxRows::setGoods(Operation &operation, const QString &name, const GoodsTaxRow &goods)
{
    BoundStatement update(QStringLiteral("UPDATE Data_Anbar SET "));
    update.append(QStringLiteral("GoodsId = %1, GoodsUnit = %2, VatExempt = %3, VatRate = %4")
                      .arg(update.bind(goods.goodsId), update.bind(goods.unit), update.bind(int(goods.vatExempt)),
                           update.bind(percentValue(goods.vatPercent))));
    update.where(QStringLiteral("Name = %1").arg(update.bind(name)));
    return operation.write(update);
}

// The order is that of the list last given to setVatRates, which numbers R from it, and not the
// order of the dates.
QList<VatRateRow> TaxRows::vatRates() const
{
    QSqlQuery query =
        BoundStatement(QStringLiteral("SELECT FromDate, ToDate, VatPercent FROM Vat_Rates ORDER BY R")).run(m_db);
    QList<VatRateRow> rates;
    while (query.next())
        rates.append({query.value(0).toString(), query.value(1).toString(),
                      Quantity::fromStored(query.value(2).toDouble())});
    return rates;
}

// False means either that there are no rates or that they could not be read.
bool TaxRows::hasVatRates() const
{
    QSqlQuery query = BoundStatement(QStringLiteral("SELECT COUNT(*) FROM Vat_Rates")).run(m_db);
    return query.next() && query.value(0).toInt() > 0;
}

// Replaces the whole list. The delete has to come first because R starts again from 1 and would
// otherwise meet the old rows' numbers. After a false result the table may stand empty or half
// filled within the Operation.
bool TaxRows::setVatRates(Operation &operation, const QList<VatRateRow> &rates)
{
    if (!operation.write(BoundStatement(QStringLiteral("DELETE FROM Vat_Rates"))))
        return false;
    for (int i = 0; i < rates.size(); ++i) {
        BoundStatement insert(QStringLiteral("INSERT INTO Vat_Rates (R, FromDate, ToDate, VatPercent) VALUES "));
        insert.append(QStringLiteral("(%1, %2, %3, %4)")
                          .arg(insert.bind(i + 1), insert.bind(rates.at(i).from), insert.bind(rates.at(i).to),
                               insert.bind(rates.at(i).percent.toStored())));
        if (!operation.write(insert))
            return false;
    }
    return true;
}

// The old row is removed before the new one is written, so saving an invoice again replaces its
// figures and vatByMonth does not count it twice.
bool TaxRows::setInvoiceVat(Operation &operation, const InvoiceVatRow &row)
{
    if (!deleteInvoiceVat(operation, row.type, row.code))
        return false;
    BoundStatement insert(
        QStringLiteral("INSERT INTO Vat_Invoices (Type, Code, DS, NetSum, VatSum, GrossSum) VALUES "));
    insert.append(QStringLiteral("(%1, %2, %3, %4, %5, %6)")
                      .arg(insert.bind(row.type), insert.bind(row.code), insert.bind(row.dateKey),
                           insert.bind(row.withoutVat), insert.bind(row.vat), insert.bind(row.withVat)));
    return operation.write(insert);
}

bool TaxRows::deleteInvoiceVat(Operation &operation, int type, qint64 code)
{
    BoundStatement remove(QStringLiteral("DELETE FROM Vat_Invoices"));
    remove.where(QStringLiteral("Type = %1").arg(remove.bind(type)));
    remove.where(QStringLiteral("Code = %1").arg(remove.bind(code)));
    return operation.write(remove);
}

std::optional<InvoiceVatRow> TaxRows::invoiceVat(int type, qint64 code) const
{
    BoundStatement select(QStringLiteral("SELECT DS, NetSum, VatSum, GrossSum FROM Vat_Invoices"));
    select.where(QStringLiteral("Type = %1").arg(select.bind(type)));
    select.where(QStringLiteral("Code = %1").arg(select.bind(code)));
    QSqlQuery query = select.run(m_db);
    if (!query.next())
        return std::nullopt;
    // Type and code come from the arguments, since the query selects only the figures; the rest
    // follow the order of the SELECT.
    return InvoiceVatRow{type,
                         code,
                         query.value(0).toInt(),
                         query.value(1).toLongLong(),
                         query.value(2).toLongLong(),
                         query.value(3).toLongLong()};
}

// The month is cut out of the date key: 20240315 / 100 is 202403, and its remainder by 100 is 3.
// Both ends of the range are included. The year is not part of the grouping, so a range longer
// than a year would add the same months of two years together.
QList<MonthVatRow> TaxRows::vatByMonth(int fromKey, int toKey) const
{
    BoundStatement select(QStringLiteral("SELECT Type, (DS / 100) % 100 AS Month, COUNT(*), SUM(NetSum), SUM(VatSum) "
                                         "FROM Vat_Invoices"));
    select.where(QStringLiteral("DS >= %1").arg(select.bind(fromKey)));
    select.where(QStringLiteral("DS <= %1").arg(select.bind(toKey)));
    // The numbers name result columns: rows come by month, then by Type within the month. A month
    // without invoices has no row.
    select.append(QStringLiteral(" GROUP BY Type, (DS / 100) % 100 ORDER BY 2, 1"));
    QSqlQuery query = select.run(m_db);
    QList<MonthVatRow> rows;
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(),
                     query.value(3).toLongLong(), query.value(4).toLongLong()});
    return rows;
}

qint64 TaxRows::nextSerial() const
{
    QSqlQuery query = BoundStatement(QStringLiteral("SELECT MAX(TaxSerial) FROM Tax_Outbox")).run(m_db);
    // MAX over an empty table still gives a row, holding NULL, which reads as 0 and makes the
    // first serial 1. With 41 as the highest, the next is 42.
    return query.next() ? query.value(0).toLongLong() + 1 : 1;
}

bool TaxRows::insertOutbox(Operation &operation, const TaxOutboxRow &row)
{
    BoundStatement insert(QStringLiteral("INSERT INTO Tax_Outbox (") + OutboxColumns + QStringLiteral(") VALUES ("));
    // Eighteen values in the order of OutboxColumns; a braced list is evaluated from left to
    // right, so they are also bound in that order. A fromYear of 0 is stored as NULL because
    // lastOfInvoice takes only rows where FromYear IS NULL.
    const QStringList values{
        insert.bind(row.serial),
        insert.bind(row.type),
        insert.bind(row.code),
        insert.bind(row.invoiceType),
        insert.bind(row.subject),
        insert.bind(row.taxNumber),
        insert.bind(row.refersTo),
        insert.bind(row.date),
        insert.bind(row.dateKey),
        insert.bind(row.party),
        insert.bind(row.withoutVat),
        insert.bind(row.vat),
        insert.bind(row.withVat),
        insert.bind(row.state),
        insert.bind(row.reference),
        insert.bind(row.reason),
        insert.bind(row.packet),
        insert.bind(row.fromYear != 0 ? QVariant(row.fromYear) : QVariant(QMetaType(QMetaType::Int)))};
    insert.append(values.join(QStringLiteral(", ")) + QLatin1Char(')'));
    return operation.write(insert);
}

bool TaxRows::dropOutbox(Operation &operation, qint64 serial)
{
    BoundStatement remove(QStringLiteral("DELETE FROM Tax_Outbox"));
    remove.where(QStringLiteral("TaxSerial = %1").arg(remove.bind(serial)));
    return operation.write(remove);
}

// A negative stateAtMost lists every row; otherwise the limit itself is included, so 1 lists
// states 0 and 1.
QList<TaxOutboxRow> TaxRows::outbox(int stateAtMost) const
{
    BoundStatement select(QStringLiteral("SELECT ") + OutboxColumns + QStringLiteral(" FROM Tax_Outbox"));
    if (stateAtMost >= 0)
        select.where(QStringLiteral("State <= %1").arg(select.bind(stateAtMost)));
    // Rows of the same date follow their serials. Those with a date key of 0 come before the dated
    // ones.
    select.append(QStringLiteral(" ORDER BY DS, TaxSerial"));
    return outboxRows(m_db, select);
}

std::optional<TaxOutboxRow> TaxRows::lastOfInvoice(int type, qint64 code) const
{
    BoundStatement select(QStringLiteral("SELECT ") + OutboxColumns + QStringLiteral(" FROM Tax_Outbox"));
    select.where(QStringLiteral("Type = %1").arg(select.bind(type)));
    select.where(QStringLiteral("Code = %1").arg(select.bind(code)));
    // A carried one belongs to last year's invoice of that code.
    select.where(QStringLiteral("FromYear IS NULL"));
    // An invoice can have several rows in the outbox; the highest serial is the one added last.
    select.append(QStringLiteral(" ORDER BY TaxSerial DESC LIMIT 1"));
    const QList<TaxOutboxRow> rows = outboxRows(m_db, select);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// Carried rows are found too, unlike in lastOfInvoice, since a tax number is looked up without
// regard to the year.
std::optional<TaxOutboxRow> TaxRows::byTaxNumber(const QString &taxNumber) const
{
    BoundStatement select(QStringLiteral("SELECT ") + OutboxColumns + QStringLiteral(" FROM Tax_Outbox"));
    select.where(QStringLiteral("TaxNo = %1").arg(select.bind(taxNumber)));
    const QList<TaxOutboxRow> rows = outboxRows(m_db, select);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// First the number of pending rows, then how many of them are dated up to and including
// issuedByKey. A row with a date key of 0 counts in the first only: keys 0, 20240310 and 20240320
// with a limit of 20240315 give 3 and 1. With nothing pending, SUM is NULL and reads as 0.
std::pair<int, int> TaxRows::pendingCount(int issuedByKey) const
{
    BoundStatement select(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN DS > 0 AND DS <= "));
    select.append(select.bind(issuedByKey) + QStringLiteral(" THEN 1 ELSE 0 END) FROM Tax_Outbox"));
    // carryUnsentTaxInvoices picks its rows by the same two states, so a change here belongs there
    // as well.
    select.where(QStringLiteral("State IN (0, 3)"));
    QSqlQuery query = select.run(m_db);
    return query.next() ? std::pair{query.value(0).toInt(), query.value(1).toInt()} : std::pair{0, 0};
}

// The reference and the reason are overwritten along with the state, so a caller that wants to
// keep them must pass them again.
bool TaxRows::setState(Operation &operation, qint64 serial, int state, const QString &reference, const QString &reason)
{
    BoundStatement update(QStringLiteral("UPDATE Tax_Outbox SET "));
    update.append(QStringLiteral("State = %1, SentReference = %2, RejectReason = %3")
                      .arg(update.bind(state), update.bind(reference), update.bind(reason)));
    update.where(QStringLiteral("TaxSerial = %1").arg(update.bind(serial)));
    return operation.write(update);
}

// Runs on the new year's connection, where lastYears turns a table's name into the SQL that
// reaches last year's copy. One INSERT with a SELECT copies all the rows, directly and not through
// an Operation.
bool carryUnsentTaxInvoices(const QSqlDatabase &newYear, int year, int fromYear,
                            const std::function<QString(const QString &table)> &lastYears)
{
    // The year is padded to four digits to make a full date. If that cannot be parsed, nothing has
    // been written yet.
    const std::optional<QDate> firstDay = parseDate(QStringLiteral("%1/01/01").arg(year, 4, 10, QLatin1Char('0')));
    if (!firstDay)
        return false;
    // Only the columns last year had: FromYear is the new year's mark.
    QString columns = OutboxColumns;
    columns.remove(QStringLiteral(", FromYear"));
    // The same list fills both places, so each value lands in the column it came from, and
    // FromYear, added last in both, takes the bound year.
    BoundStatement carry(QStringLiteral("INSERT INTO Tax_Outbox (%1, FromYear) SELECT %1, ").arg(columns));
    carry.append(carry.bind(fromYear) + QStringLiteral(" FROM ") + lastYears(QStringLiteral("Tax_Outbox")));
    carry.where(QStringLiteral("State IN (0, 3)"));
    // The days are taken off a real date and only then made into a key, because the key is no
    // count of days: 20240101 less 10 would be 20240091. The cutoff day itself is still carried,
    // while rows with a date key of 0 are left behind.
    carry.where(QStringLiteral("DS >= %1").arg(carry.bind(DateKey(formatDate(firstDay->addDays(-kTaxDeadlineDays))))));
    QSqlQuery query = carry.run(newYear);
    // The query is active once it has run, even if it copied no rows, so having nothing to carry
    // counts as success.
    if (!query.isActive())
        qCWarning(sqlLog).noquote() << "unsent tax invoices not carried:" << query.lastError().text();
    return query.isActive();
}

} // namespace bazarnova
