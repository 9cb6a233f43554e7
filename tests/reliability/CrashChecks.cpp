// The crash tests' shop and their checks of the files a crash left.
#include "reliability/CrashChecks.h"

#include "books/ChequeRows.h"

#include <QPair>
#include <QSqlQuery>

namespace bazarnova::test {

// A small stocked year is built here, and after a crash its stored lines are added up again and
// held against what the headers and the stock say. The stock makeShop returns is the starting
// point faultsOfInvoices needs later, so it has to be kept from before the first invoice. Each
// disagreement becomes one text in the returned list, and an empty list means the books agree. The
// row counts are a coarser measure, for comparing whole files.
int countFromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue(name, &ok);
    return ok && count > 0 ? count : fallback;
}

QString integrityOf(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // SQLite answers a sound file with the single row "ok", otherwise with its problems, of which
    // the first is returned. A check that cannot run gives a text other than "ok", so it counts as
    // a fault too.
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next())
        return QStringLiteral("integrity check did not run");
    return query.value(0).toString();
}

QHash<QString, Quantity> openingStock(const QSqlDatabase &db)
{
    QHash<QString, Quantity> stock;
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT Name, NumberK FROM Data_Anbar"));
    while (query.next())
        stock.insert(query.value(0).toString(), Quantity::fromStored(query.value(1).toDouble()));
    return stock;
}

QHash<QString, Quantity> makeShop(const YearFiles &files)
{
    if (!files.createFresh(kCrashYear, QStringLiteral("مدير"), QStringLiteral("not-a-real-hash")))
        return {};
    YearDatabase database(QStringLiteral("crash-setup"));
    if (database.open(files.pathFor(kCrashYear)) != YearDatabase::OpenStatus::Opened || !database.upgradeSchema().ok)
        return {};
    const QSqlDatabase db = database.connection();
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH) "
                       "VALUES (?, ?, ?, '', ?, ?, ?, ?, ?)"));
    // Goods 1 gets a stock of 7.5, a price of 1500 and a PKH of 1200; goods 12 gets 90, 12500 and
    // 12200.
    for (int code = 1; code <= 12; ++code) {
        const double stock = code * 7.5;
        const qint64 price = 1000 * code + 500;
        query.addBindValue(code);
        query.addBindValue(code);
        query.addBindValue(QStringLiteral("کالا %1").arg(code));
        query.addBindValue(stock);
        query.addBindValue(stock);
        query.addBindValue(price);
        query.addBindValue(QString::number(price));
        query.addBindValue(price - 300);
        if (!query.exec())
            return {};
    }
    return openingStock(db);
}

QStringList faultsOfInvoices(const QSqlDatabase &db, const QHash<QString, Quantity> &opening)
{
    QStringList faults;
    // Sums read from a damaged file would prove nothing, so the damage is reported alone.
    if (const QString integrity = integrityOf(db); integrity != QLatin1String("ok"))
        return {QStringLiteral("integrity: ") + integrity};
    QSqlQuery query(db);

    struct Lines {
        int rows = 0;
        int highestRow = 0;
        Quantity count;
    };
    QHash<QPair<int, qint64>, Lines> lines;
    QHash<QString, Quantity> expected = opening;
    query.exec(QStringLiteral("SELECT Type, Code, R, N1, N4 FROM Data_FactKh2"));
    while (query.next()) {
        const int kind = query.value(0).toInt();
        Lines &invoice = lines[{kind, query.value(1).toLongLong()}];
        ++invoice.rows;
        invoice.highestRow = std::max(invoice.highestRow, query.value(2).toInt());
        const QString goods = query.value(3).toString();
        const std::optional<Quantity> count = Quantity::parse(query.value(4).toString());
        // Such a line still counts as a row above, but it moves no stock.
        if (goods.isEmpty() || !count)
            continue;
        invoice.count += *count;
        if (kind == 1 || kind == 4)
            expected[goods] += *count;
        else
            expected[goods] -= *count;
    }
    query.exec(QStringLiteral("SELECT Type, Code, SumT, SumP, PP, Rem, DateS FROM Data_FactKh1"));
    QSqlQuery paid(db);
    // Payments with a DateChD before the header's DateS are left out, as are those whose cheque
    // has bounced.
    paid.prepare(QStringLiteral("SELECT COALESCE(SUM(Priced), 0) FROM Tasvehesab WHERE Type = ? AND Code = ? "
                                "AND DateChD >= ? AND NOT EXISTS (SELECT 1 FROM CheckBank "
                                "WHERE CheckBank.R = Tasvehesab.R_ChB AND CheckBank.State = %1)")
                     .arg(int(ChequeState::Bounced)));
    while (query.next()) {
        const QPair<int, qint64> key{query.value(0).toInt(), query.value(1).toLongLong()};
        const QString name = QStringLiteral("invoice %1/%2").arg(key.first).arg(key.second);
        // Taking the entry out leaves only lines without a header for the loop further down. A
        // header without lines gets an empty entry, whose 0 rows are a fault.
        const Lines invoice = lines.take(key);
        if (invoice.rows == 0 || invoice.rows != invoice.highestRow)
            faults << name + QStringLiteral(": %1 lines, last row %2").arg(invoice.rows).arg(invoice.highestRow);
        if (Quantity::fromStored(query.value(2).toDouble()) != invoice.count)
            faults
                << name + QStringLiteral(": SumT %1, lines %2").arg(query.value(2).toString(), invoice.count.toText());
        paid.addBindValue(key.first);
        paid.addBindValue(key.second);
        paid.addBindValue(query.value(6));
        paid.exec();
        paid.next();
        // A SumP of 15000 with a PP of 5000 and later payments of 4000 must leave a Rem of 6000.
        const qint64 remainder = query.value(3).toLongLong() - query.value(4).toLongLong() - paid.value(0).toLongLong();
        if (query.value(5).toLongLong() != remainder)
            faults << name + QStringLiteral(": Rem %1, expected %2").arg(query.value(5).toLongLong()).arg(remainder);
    }
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        faults << QStringLiteral("lines without a header: %1/%2").arg(it.key().first).arg(it.key().second);
    query.exec(QStringLiteral("SELECT Name, NumberK FROM Data_Anbar"));
    while (query.next()) {
        const QString goods = query.value(0).toString();
        const Quantity stock = Quantity::fromStored(query.value(1).toDouble());
        // An opening stock of 7.5 with 2 brought in and 3 taken out must now be 6.5.
        if (stock != expected.value(goods))
            faults
                << goods
                       + QStringLiteral(": stock %1, lines say %2").arg(stock.toText(), expected.value(goods).toText());
    }
    return faults;
}

qint64 rowsOf(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    // A table's name cannot be a bound value in SQL, so it is joined to the text. The -1 tells a
    // failed count from an empty table's 0.
    query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return query.next() ? query.value(0).toLongLong() : -1;
}

Content contentOf(const QSqlDatabase &db)
{
    return {rowsOf(db, QStringLiteral("Data_Anbar")), rowsOf(db, QStringLiteral("Data_FactKh1")),
            rowsOf(db, QStringLiteral("Data_FactKh2"))};
}

Opened::Opened(const QString &path) : m_database(QStringLiteral("crash-check"))
{
    m_ok = m_database.open(path) == YearDatabase::OpenStatus::Opened;
}

} // namespace bazarnova::test
