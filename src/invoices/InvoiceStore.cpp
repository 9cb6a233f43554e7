#include "invoices/InvoiceStore.h"

#include "data/BoundStatement.h"
#include "data/Amount.h"
#include "data/Dates.h"
#include "data/Transaction.h"

#include <QHash>
#include <QSqlError>
#include <QVariant>

namespace bazarnova {

namespace {

// An empty text stored as '' (readers select N1 <> ''), never as NULL.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QString("")) : QVariant(value);
}

bool sellsOrTakesBack(InvoiceKind kind)
{
    return kind == InvoiceKind::Sale || kind == InvoiceKind::SaleReturn;
}

// The counts of each goods on a grid's stock rows.
QHash<QString, Quantity> stockCounts(const LineGrid &grid)
{
    QHash<QString, Quantity> counts;
    for (int index = 0; index < grid.rowCount(); ++index)
        if (grid.isStockRow(index))
            counts[grid.row(index).n1] += Quantity::parse(grid.row(index).n4).value_or(Quantity());
    return counts;
}

// The goods' stock columns, read as exact quantities; nothing for goods not in the catalogue.
std::optional<std::pair<Quantity, Quantity>> stockOf(const QSqlDatabase &db, const QString &goods)
{
    BoundStatement statement(QStringLiteral("SELECT NumberK, BNumberK FROM Data_Anbar"));
    statement.where(QStringLiteral("Name = %1").arg(statement.bind(goods)));
    QSqlQuery query = statement.run(db);
    if (!query.next())
        return std::nullopt;
    return std::pair{Quantity::fromStored(query.value(0).toDouble()), Quantity::fromStored(query.value(1).toDouble())};
}

} // namespace

// Runs the statements of one store, counting them so that a test can make one fail.
class InvoiceStore::Writer {
public:
    Writer(QSqlDatabase db, int failAt) : m_db(std::move(db)), m_failAt(failAt) {}
    bool run(const BoundStatement &statement)
    {
        if (m_count++ == m_failAt)
            return false;
        return !statement.run(m_db).lastError().isValid();
    }
    QSqlDatabase db() const { return m_db; }

private:
    QSqlDatabase m_db;
    int m_failAt;
    int m_count = 0;
};

qint64 InvoiceStore::nextCode(InvoiceKind kind) const
{
    BoundStatement statement(QStringLiteral("SELECT Code FROM Data_FactKh1"));
    statement.where(QStringLiteral("Type = %1").arg(statement.bind(int(kind))));
    statement.append(QStringLiteral("ORDER BY Code DESC LIMIT 1"));
    QSqlQuery query = statement.run(m_db);
    return query.next() ? query.value(0).toLongLong() + 1 : 1;
}

double InvoiceStore::nextNumber(InvoiceKind kind) const
{
    BoundStatement statement(QStringLiteral("SELECT Sh_F FROM Data_FactKh1"));
    statement.where(QStringLiteral("Type = %1").arg(statement.bind(int(kind))));
    statement.append(QStringLiteral("ORDER BY Code DESC LIMIT 1"));
    QSqlQuery query = statement.run(m_db);
    return query.next() ? query.value(0).toDouble() + 1 : 1;
}

LoadedInvoice InvoiceStore::prepareNew(InvoiceKind kind, int rowCount, const QString &today) const
{
    LoadedInvoice fresh;
    fresh.grid = LineGrid(kind, rowCount > 0 ? rowCount : 15);
    InvoiceHeader &header = fresh.header;
    header.kind = kind;
    header.code = nextCode(kind);
    header.number = nextNumber(kind);
    header.date = today;
    header.discount = header.total = header.paid = header.remainder = header.count = QStringLiteral("0");
    fresh.storedMonth = DateMonth(today);
    fresh.storedDay = DateDay(today);
    return fresh;
}

qint64 InvoiceStore::costOfGoods(const QString &goods, const QString &count) const
{
    const std::optional<Quantity> quantity = Quantity::parse(count);
    if (goods.trimmed().isEmpty() || !quantity)
        return 0;
    BoundStatement statement(QStringLiteral("SELECT PKH FROM Data_Anbar"));
    statement.where(QStringLiteral("Name = %1").arg(statement.bind(goods.trimmed())));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return 0;
    return lineTotal(*quantity, query.value(0).toLongLong()).valueOr(0);
}

Outcome<LoadedInvoice> InvoiceStore::load(InvoiceKind kind, qint64 code, int rowCount, bool forChange)
{
    LoadedInvoice loaded;
    BoundStatement head(QStringLiteral("SELECT Code, Sh_F, DateS, ShF, DT, NameF, FamilyF, PPView, RemView, SumT, "
                                       "SumPView, CodeF, Mah, Roz FROM Data_FactKh1"));
    head.where(QStringLiteral("Type = %1").arg(head.bind(int(kind))));
    head.where(QStringLiteral("Code = %1").arg(head.bind(code)));
    QSqlQuery header = head.run(m_db);
    if (!header.next())
        return Outcome<LoadedInvoice>::failure(InvoiceTexts::Failed);
    InvoiceHeader &h = loaded.header;
    h.kind = kind;
    h.code = header.value(0).toLongLong();
    h.number = header.value(1).toDouble();
    h.date = header.value(2).toString();
    h.description = header.value(3).toString();
    h.discount = header.value(4).toString();
    h.name = header.value(5).toString();
    h.family = header.value(6).toString();
    h.paid = header.value(7).toString();
    h.remainder = header.value(8).toString();
    h.count = Quantity::fromStored(header.value(9).toDouble()).toText();
    h.total = header.value(10).toString();
    if (!header.value(11).isNull())
        h.party = header.value(11).toLongLong();
    loaded.storedMonth = header.value(12).toInt();
    loaded.storedDay = header.value(13).toInt();

    BoundStatement lines(QStringLiteral("SELECT N1, N2, N3, N4, N5 FROM Data_FactKh2"));
    lines.where(QStringLiteral("Code = %1").arg(lines.bind(code)));
    lines.where(QStringLiteral("Type = %1").arg(lines.bind(int(kind))));
    lines.append(QStringLiteral("ORDER BY R"));
    QSqlQuery stored = lines.run(m_db);
    QList<GridLine> rows;
    while (stored.next())
        rows.append({stored.value(0).toString(), stored.value(1).toString(), stored.value(2).toString(),
                     stored.value(3).toString(), stored.value(4).toString(), Quantity()});
    loaded.grid = LineGrid(kind, std::max(rowCount, int(rows.size())));
    for (int index = 0; index < rows.size(); ++index)
        loaded.grid.row(index) = rows[index];

    const QHash<QString, Quantity> counts = stockCounts(loaded.grid);
    loaded.stockGoods = counts.keys();
    if (!forChange)
        return Outcome<LoadedInvoice>::success(loaded);

    // The goods' stock as it would be without this invoice (it may read below 0).
    Transaction transaction(m_db);
    Writer writer(m_db, -1);
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        const std::optional<std::pair<Quantity, Quantity>> stock = stockOf(m_db, it.key());
        if (!stock)
            continue;
        const Quantity without = isOutgoing(kind) ? stock->first + it.value() : stock->first - it.value();
        BoundStatement statement(QStringLiteral("UPDATE Data_Anbar SET"));
        statement.append(QStringLiteral("BNumberK = %1").arg(statement.bind(without.toStored())));
        statement.where(QStringLiteral("Name = %1").arg(statement.bind(it.key())));
        if (!writer.run(statement))
            return Outcome<LoadedInvoice>::failure(InvoiceTexts::Failed);
    }
    if (!transaction.commit())
        return Outcome<LoadedInvoice>::failure(InvoiceTexts::Failed);
    return Outcome<LoadedInvoice>::success(loaded);
}

Status InvoiceStore::writeLines(Writer &writer, const InvoiceHeader &header, const LineGrid &grid, bool change,
                                const LoadedInvoice *loaded, qint64 &cost)
{
    const InvoiceKind kind = header.kind;
    const int month = DateMonth(header.date);
    const int day = DateDay(header.date);
    cost = 0;
    WideInt costSum = 0;
    for (int index = 0; index < grid.rowCount(); ++index) {
        const GridLine &line = grid.row(index);
        const int position = index + 1;
        if (sellsOrTakesBack(kind))
            costSum += costOfGoods(line.n1, line.n4);
        // Purchase returns keep no sale price; sales and sale returns no purchase price.
        const QString n2 = kind == InvoiceKind::Purchase || kind == InvoiceKind::PurchaseReturn ? line.n2 : QString();
        const QString n3 = kind == InvoiceKind::PurchaseReturn ? QString() : line.n3;
        bool rewritten = false;
        if (change) {
            BoundStatement exists(QStringLiteral("SELECT 1 FROM Data_FactKh2"));
            exists.where(QStringLiteral("Type = %1").arg(exists.bind(int(kind))));
            exists.where(QStringLiteral("Code = %1").arg(exists.bind(header.code)));
            exists.where(QStringLiteral("R = %1").arg(exists.bind(position)));
            exists.where(QStringLiteral("Mah = %1").arg(exists.bind(loaded->storedMonth)));
            exists.where(QStringLiteral("Roz = %1").arg(exists.bind(loaded->storedDay)));
            rewritten = exists.run(m_db).next();
        }
        if (rewritten) {
            BoundStatement statement(QStringLiteral("UPDATE Data_FactKh2 SET"));
            const QStringList values{statement.bind(text(line.n1)), statement.bind(text(n2)), statement.bind(text(n3)),
                                     statement.bind(text(line.n4)), statement.bind(text(line.n5)), statement.bind(month),
                                     statement.bind(day)};
            statement.append(QStringLiteral("N1 = %1, N2 = %2, N3 = %3, N4 = %4, N5 = %5, Mah = %6, Roz = %7")
                                 .arg(values[0], values[1], values[2], values[3], values[4], values[5], values[6]));
            statement.where(QStringLiteral("Type = %1").arg(statement.bind(int(kind))));
            statement.where(QStringLiteral("Code = %1").arg(statement.bind(header.code)));
            statement.where(QStringLiteral("R = %1").arg(statement.bind(position)));
            statement.where(QStringLiteral("Mah = %1").arg(statement.bind(loaded->storedMonth)));
            statement.where(QStringLiteral("Roz = %1").arg(statement.bind(loaded->storedDay)));
            if (!writer.run(statement))
                return failed(InvoiceTexts::Failed, Problem::Failed);
        } else {
            const QString plainTotal = StripThousands(line.n5.trimmed());
            BoundStatement statement(QStringLiteral(
                "INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1, N2, N3, N4, N5, N6) VALUES ("));
            const QStringList values{statement.bind(header.code), statement.bind(int(kind)), statement.bind(position),
                                     statement.bind(header.party ? QVariant(*header.party) : QVariant()),
                                     statement.bind(month), statement.bind(day), statement.bind(text(line.n1)),
                                     statement.bind(text(n2)), statement.bind(text(n3)), statement.bind(text(line.n4)),
                                     statement.bind(text(line.n5)),
                                     statement.bind(plainTotal.isEmpty() ? QVariant() : QVariant(plainTotal.toDouble()))};
            statement.append(values.join(QLatin1String(", ")) + QLatin1Char(')'));
            if (!writer.run(statement))
                return failed(InvoiceTexts::Failed, Problem::Failed);
        }
    }
    const Outcome<qint64> checked = checkedAmount(costSum);
    if (!checked)
        return failed(checked.error());
    cost = checked.value();
    return succeeded();
}

Status InvoiceStore::writeHeader(Writer &writer, const InvoiceHeader &header, qint64 cost, bool change)
{
    const Outcome<qint64> paid = parseAmount(header.paid);
    const Outcome<qint64> remainder = parseAmount(header.remainder);
    const Outcome<qint64> total = parseAmount(header.total);
    for (const Outcome<qint64> *amount : {&paid, &remainder, &total})
        if (!*amount)
            return failed(amount->error());
    const std::optional<Quantity> count = Quantity::parse(header.count.trimmed().isEmpty() ? QStringLiteral("0")
                                                                                            : header.count);
    const QVariant mainSum = sellsOrTakesBack(header.kind) ? QVariant(cost) : QVariant();
    BoundStatement statement(change ? QStringLiteral("UPDATE Data_FactKh1 SET")
                                    : QStringLiteral("INSERT INTO Data_FactKh1 (R, Type, Code, Sh_F, DateS, DS, NameF, "
                                                     "FamilyF, DT, ShF, PP, Rem, SumP, PPView, RemView, SumPView, "
                                                     "SumT, MainSum, Mah, Roz, CodeF) VALUES ("));
    const QList<std::pair<QString, QVariant>> columns{
        {"R", header.code},
        {"Type", int(header.kind)},
        {"Code", header.code},
        {"Sh_F", header.number},
        {"DateS", header.date},
        {"DS", DateKey(header.date)},
        {"NameF", header.name},
        {"FamilyF", header.family},
        {"DT", header.discount.trimmed()},
        {"ShF", header.description},
        {"PP", paid.value()},
        {"Rem", remainder.value()},
        {"SumP", total.value()},
        {"PPView", amountText(paid.value())},
        {"RemView", amountText(remainder.value())},
        {"SumPView", amountText(total.value())},
        {"SumT", count ? count->toStored() : 0.0},
        {"MainSum", mainSum},
        {"Mah", DateMonth(header.date)},
        {"Roz", DateDay(header.date)},
        {"CodeF", header.party ? QVariant(*header.party) : QVariant()},
    };
    QStringList parts;
    for (const auto &[column, value] : columns) {
        if (change && (column == "R" || column == "Code" || (column == "MainSum" && !sellsOrTakesBack(header.kind))))
            continue;
        const QString placeholder = statement.bind(value);
        parts << (change ? column + QStringLiteral(" = ") + placeholder : placeholder);
    }
    statement.append(parts.join(QLatin1String(", ")) + (change ? QString() : QStringLiteral(")")));
    if (change) {
        // Found by Type and R; R always equals Code, and naming Code too lets the key index serve.
        statement.where(QStringLiteral("Type = %1").arg(statement.bind(int(header.kind))));
        statement.where(QStringLiteral("Code = %1").arg(statement.bind(header.code)));
        statement.where(QStringLiteral("R = %1").arg(statement.bind(header.code)));
    }
    return writer.run(statement) ? succeeded() : failed(InvoiceTexts::Failed, Problem::Failed);
}

bool InvoiceStore::moveStock(Writer &writer, const QString &goods, StockBase base, InvoiceKind kind, Quantity count,
                             const GridLine *pricesFrom)
{
    const std::optional<std::pair<Quantity, Quantity>> stock = stockOf(m_db, goods);
    if (!stock)
        return true; // goods not in the catalogue move no stock
    const Quantity from = base == StockBase::OnHand ? stock->first : stock->second;
    Quantity moved = isOutgoing(kind) ? from - count : from + count;
    if (moved.isNegative())
        moved = Quantity(); // a stock is never written below 0
    BoundStatement statement(QStringLiteral("UPDATE Data_Anbar SET"));
    const QString value = statement.bind(moved.toStored());
    QString assignments = QStringLiteral("NumberK = %1, BNumberK = %1").arg(value);
    if (pricesFrom) {
        const QString price = statement.bind(StripThousands(pricesFrom->n3.trimmed()).toLongLong());
        const QString priceView = statement.bind(pricesFrom->n3.trimmed());
        const QString purchasePrice = statement.bind(StripThousands(pricesFrom->n2.trimmed()).toLongLong());
        assignments += QStringLiteral(", Price = %1, PriceView = %2, PKH = %3").arg(price, priceView, purchasePrice);
    }
    statement.append(assignments);
    statement.where(QStringLiteral("Name = %1").arg(statement.bind(goods)));
    return writer.run(statement);
}

Status InvoiceStore::storeNew(const InvoiceHeader &header, const LineGrid &grid)
{
    return write(header, grid, nullptr);
}

Status InvoiceStore::storeChange(const InvoiceHeader &header, const LineGrid &grid, const LoadedInvoice &loaded)
{
    return write(header, grid, &loaded);
}

Status InvoiceStore::write(const InvoiceHeader &header, const LineGrid &grid, const LoadedInvoice *changing)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return failed(InvoiceTexts::Failed, Problem::Failed);
    Writer writer(m_db, m_failAt);
    m_failAt = -1;
    const bool change = changing != nullptr;
    const bool purchase = header.kind == InvoiceKind::Purchase;
    qint64 cost = 0;
    // A purchase writes its header before its lines.
    if (purchase)
        if (Status written = writeHeader(writer, header, 0, change); !written)
            return written;
    if (Status written = writeLines(writer, header, grid, change, changing, cost); !written)
        return written;

    if (!change) {
        // Each stock row in row order moves its goods' stock.
        for (int index = 0; index < grid.rowCount(); ++index) {
            if (!grid.isStockRow(index))
                continue;
            const GridLine &line = grid.row(index);
            const Quantity count = Quantity::parse(line.n4).value_or(Quantity());
            if (!moveStock(writer, line.n1, StockBase::OnHand, header.kind, count, purchase ? &line : nullptr))
                return failed(InvoiceTexts::Failed, Problem::Failed);
        }
    } else {
        // Each goods of the loaded or stored stock rows: its stock without the invoice,
        // moved by its counts on the rows being stored (0 for goods that left the invoice).
        const QHash<QString, Quantity> counts = stockCounts(grid);
        QStringList goods = changing->stockGoods;
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            if (!goods.contains(it.key()))
                goods << it.key();
        for (const QString &name : std::as_const(goods)) {
            const GridLine *prices = nullptr;
            if (purchase)
                for (int index = 0; index < grid.rowCount(); ++index)
                    if (grid.isStockRow(index) && grid.row(index).n1 == name)
                        prices = &grid.row(index); // the last row of the goods gives the prices
            if (!moveStock(writer, name, StockBase::WithoutInvoice, header.kind, counts.value(name), prices))
                return failed(InvoiceTexts::Failed, Problem::Failed);
        }
    }
    if (!purchase)
        if (Status written = writeHeader(writer, header, cost, change); !written)
            return written;
    return transaction.commit() ? succeeded() : failed(InvoiceTexts::Failed, Problem::Failed);
}

Status InvoiceStore::deleteLoaded(const LoadedInvoice &loaded)
{
    Transaction transaction(m_db);
    Writer writer(m_db, m_failAt);
    m_failAt = -1;
    for (const QString &name : loaded.stockGoods)
        if (!moveStock(writer, name, StockBase::WithoutInvoice, loaded.header.kind, Quantity(), nullptr))
            return failed(InvoiceTexts::Failed, Problem::Failed);
    for (const QString &table : {QStringLiteral("Data_FactKh1"), QStringLiteral("Data_FactKh2")}) {
        BoundStatement statement(QStringLiteral("DELETE FROM %1").arg(table));
        statement.where(QStringLiteral("Code = %1").arg(statement.bind(loaded.header.code)));
        statement.where(QStringLiteral("Mah = %1").arg(statement.bind(loaded.storedMonth)));
        statement.where(QStringLiteral("Roz = %1").arg(statement.bind(loaded.storedDay)));
        statement.where(QStringLiteral("Type = %1").arg(statement.bind(int(loaded.header.kind))));
        if (!writer.run(statement))
            return failed(InvoiceTexts::Failed, Problem::Failed);
    }
    return transaction.commit() ? succeeded() : failed(InvoiceTexts::Failed, Problem::Failed);
}

Status InvoiceStore::deleteInvoice(InvoiceKind kind, qint64 code, int month, int day)
{
    LoadedInvoice nothing;
    nothing.header.kind = kind;
    nothing.header.code = code;
    nothing.storedMonth = month;
    nothing.storedDay = day;
    return deleteLoaded(nothing);
}

Status InvoiceStore::deleteSettlements(InvoiceKind kind, qint64 code)
{
    BoundStatement statement(QStringLiteral("DELETE FROM Tasvehesab"));
    statement.where(QStringLiteral("Type = %1").arg(statement.bind(int(kind))));
    statement.where(QStringLiteral("Code = %1").arg(statement.bind(code)));
    Writer writer(m_db, -1);
    return writer.run(statement) ? succeeded() : failed(InvoiceTexts::Failed, Problem::Failed);
}

} // namespace bazarnova
