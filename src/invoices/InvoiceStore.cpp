#include "invoices/InvoiceStore.h"

#include "data/WriteFailure.h"

#include "values/Amount.h"
#include "data/BoundStatement.h"
#include "values/Dates.h"
#include "data/SqlDialect.h"
#include "data/Transaction.h"
#include "data/RowStatement.h"
#include "money/ChequeStates.h"

#include <QSet>
#include <QStringList>
#include <QVariant>

namespace bazarnova {

namespace {

// An empty text stored as '' (readers select N1 <> ''), never as NULL.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QString("")) : QVariant(value);
}

QVariant partyCode(const InvoiceHeader &header)
{
    return header.party ? QVariant(*header.party) : QVariant(QMetaType(QMetaType::LongLong));
}

} // namespace

QHash<QString, Quantity> stockCounts(const LineGrid &grid)
{
    QHash<QString, Quantity> counts;
    for (int index = 0; index < grid.rowCount(); ++index)
        if (grid.isStockRow(index))
            counts[grid.row(index).goods] += Quantity::parse(grid.row(index).count).value_or(Quantity());
    return counts;
}

// The statements of the hot paths, prepared once for the store's life. An invoice's goods,
// lines and stock moves go in one statement each on a server (RowStatement).
struct InvoiceStore::Statements {
    explicit Statements(const QSqlDatabase &db)
        : goods(db, QStringLiteral("SELECT NumberK, PKH FROM Data_Anbar WHERE Name = ?"))
        , goodsRows(db, QStringLiteral("SELECT Name, NumberK, PKH FROM Data_Anbar WHERE Name = ?"),
                    QStringLiteral("SELECT Name, NumberK, PKH FROM Data_Anbar WHERE Name = ANY (CAST(? AS TEXT[]))"))
        , setStocks(db, QStringLiteral("UPDATE Data_Anbar SET NumberK = ?, BNumberK = ? WHERE Name = ?"),
                    QStringLiteral("UPDATE Data_Anbar SET NumberK = m.stock, BNumberK = m.bstock "
                                   "FROM unnest(CAST(? AS NUMERIC[]), CAST(? AS NUMERIC[]), CAST(? AS TEXT[])) "
                                   "AS m(stock, bstock, name) WHERE Data_Anbar.Name = m.name"))
        , setStocksAndPrices(db,
                             QStringLiteral("UPDATE Data_Anbar SET NumberK = ?, BNumberK = ?, Price = ?, PriceView = ?, "
                                            "PKH = ? WHERE Name = ?"),
                             QStringLiteral("UPDATE Data_Anbar SET NumberK = m.stock, BNumberK = m.bstock, "
                                            "Price = m.price, PriceView = m.view, PKH = m.cost "
                                            "FROM unnest(CAST(? AS NUMERIC[]), CAST(? AS NUMERIC[]), CAST(? AS BIGINT[]), "
                                            "CAST(? AS TEXT[]), CAST(? AS BIGINT[]), CAST(? AS TEXT[])) "
                                            "AS m(stock, bstock, price, view, cost, name) WHERE Data_Anbar.Name = m.name"))
        , insertLines(db,
                      QStringLiteral("INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1, N2, N3, N4, N5, "
                                     "N6) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      QStringLiteral("INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1, N2, N3, N4, N5, "
                                     "N6) SELECT * FROM unnest(CAST(? AS BIGINT[]), CAST(? AS BIGINT[]), "
                                     "CAST(? AS BIGINT[]), CAST(? AS BIGINT[]), CAST(? AS BIGINT[]), CAST(? AS BIGINT[]), "
                                     "CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]), "
                                     "CAST(? AS TEXT[]), CAST(? AS NUMERIC[]))"))
        , lastOfKind(db, QStringLiteral("SELECT Code, Sh_F, EXISTS (SELECT 1 FROM Data_FactKh1 WHERE Type = ? AND "
                                        "Code = ?) FROM Data_FactKh1 WHERE Type = ? ORDER BY Code DESC LIMIT 1"))
        , insertHeader(db, QStringLiteral("INSERT INTO Data_FactKh1 (R, Type, Code, Sh_F, DateS, DS, NameF, FamilyF, "
                                          "DT, ShF, PP, Rem, SumP, PPView, RemView, SumPView, SumT, MainSum, Mah, "
                                          "Roz, CodeF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                          "?, ?, ?)"))
        // Found by Type and R; R always equals Code, and naming Code too lets the key index serve.
        , updateHeader(db, QStringLiteral("UPDATE Data_FactKh1 SET Sh_F = ?, DateS = ?, DS = ?, NameF = ?, "
                                          "FamilyF = ?, DT = ?, ShF = ?, PP = ?, Rem = ?, SumP = ?, PPView = ?, "
                                          "RemView = ?, SumPView = ?, SumT = ?, MainSum = ?, Mah = ?, Roz = ?, "
                                          "CodeF = ? WHERE Type = ? AND Code = ? AND R = ?"))
        , deleteHeader(db, QStringLiteral("DELETE FROM Data_FactKh1 WHERE Type = ? AND Code = ? AND Mah = ? AND Roz = ?"))
        , deleteLines(db, QStringLiteral("DELETE FROM Data_FactKh2 WHERE Type = ? AND Code = ? AND Mah = ? AND Roz = ?"))
        // All the lines of the invoice, as they were loaded (the key names one invoice).
        , deleteAllLines(db, QStringLiteral("DELETE FROM Data_FactKh2 WHERE Type = ? AND Code = ?"))
        // Year files made before settlement rows started empty each year may still hold
        // last year's rows of the same codes: only payments from the invoice's date on count.
        // A cheque that bounced pays nothing.
        , payments(db, QStringLiteral("SELECT COUNT(*), COALESCE(SUM(Priced), 0) FROM Tasvehesab "
                                      "WHERE Type = ? AND Code = ? AND DateChD >= ? AND ")
                           + ChequeStateSql::paymentCounts())
        // Only cheques that the book itself ties to this invoice go back to it.
        , releaseCheques(db, QStringLiteral("UPDATE CheckBank SET AD = 2, Type_Fact = '', Code_Fact = NULL "
                                            "WHERE AD = 1 AND Type_Fact = ? AND Code_Fact = ? AND R IN "
                                            "(SELECT R_ChB FROM Tasvehesab WHERE Type = ? AND Code = ? "
                                            "AND R_ChB IS NOT NULL)"))
        , deletePayments(db, QStringLiteral("DELETE FROM Tasvehesab WHERE Type = ? AND Code = ?"))
        , forgetPassingOn(db, ChequeStateSql::forgetPassingOn(false))
        , backInHand(db, ChequeStateSql::backInHand(false))
    {
    }
    PreparedStatement goods;
    RowStatement goodsRows;
    RowStatement setStocks;
    RowStatement setStocksAndPrices;
    RowStatement insertLines;
    PreparedStatement lastOfKind;
    PreparedStatement insertHeader;
    PreparedStatement updateHeader;
    PreparedStatement deleteHeader;
    PreparedStatement deleteLines;
    PreparedStatement deleteAllLines;
    PreparedStatement payments;
    PreparedStatement releaseCheques;
    PreparedStatement deletePayments;
    PreparedStatement forgetPassingOn;
    PreparedStatement backInHand;
};

InvoiceStore::InvoiceStore(QSqlDatabase db) : m_db(std::move(db)), m_statements(std::make_unique<Statements>(m_db)) {}

InvoiceStore::~InvoiceStore() = default;

bool InvoiceStore::write(PreparedStatement &statement, const QVariantList &values)
{
    if (m_written++ == m_failAt)
        return false;
    return statement.run(values);
}

bool InvoiceStore::writeRows(RowStatement &statement, const QList<QVariantList> &rows)
{
    return statement.run(rows, [this](PreparedStatement &prepared, const QVariantList &values) {
        return write(prepared, values);
    });
}

auto InvoiceStore::cacheGoods() -> GoodsCache
{
    m_caching = true;
    return GoodsCache(this);
}

InvoiceStore::GoodsCache::~GoodsCache()
{
    m_store->m_caching = false;
    m_store->m_goodsSeen.clear();
}

std::optional<InvoiceStore::GoodsRow> InvoiceStore::goodsRow(const QString &name)
{
    if (m_caching)
        if (const auto seen = m_goodsSeen.constFind(name); seen != m_goodsSeen.constEnd())
            return *seen;
    std::optional<GoodsRow> row;
    PreparedStatement &statement = m_statements->goods;
    if (statement.run({name}) && statement.query().next())
        row = GoodsRow{Quantity::fromStored(statement.query().value(0).toDouble()),
                       statement.query().value(1).toLongLong()};
    statement.query().finish();
    if (m_caching)
        m_goodsSeen.insert(name, row);
    return row;
}

bool InvoiceStore::readGoods(const QStringList &names)
{
    QList<QVariantList> unread;
    for (const QString &name : names)
        if (!name.isEmpty() && !m_goodsSeen.contains(name)) {
            unread.append({name});
            m_goodsSeen.insert(name, std::nullopt); // not in the catalogue unless read
        }
    return m_statements->goodsRows.run(unread, [this](PreparedStatement &statement, const QVariantList &values) {
        if (!statement.run(values))
            return false;
        while (statement.query().next()) {
            std::optional<GoodsRow> &row = m_goodsSeen[statement.query().value(0).toString()];
            if (!row)
                row = GoodsRow{Quantity::fromStored(statement.query().value(1).toDouble()),
                               statement.query().value(2).toLongLong()};
        }
        statement.query().finish();
        return true;
    });
}

auto InvoiceStore::nextOfKind(InvoiceKind kind, qint64 code) const -> NextOfKind
{
    PreparedStatement &statement = m_statements->lastOfKind;
    NextOfKind next;
    if (statement.run({int(kind), code, int(kind)}) && statement.query().next())
        next = NextOfKind{statement.query().value(0).toLongLong() + 1, statement.query().value(1).toDouble() + 1,
                          statement.query().value(2).toBool()};
    statement.query().finish();
    return next;
}

qint64 InvoiceStore::nextCode(InvoiceKind kind) const
{
    return nextOfKind(kind).code;
}

double InvoiceStore::nextNumber(InvoiceKind kind) const
{
    return nextOfKind(kind).number;
}

LoadedInvoice InvoiceStore::prepareNew(InvoiceKind kind, int rowCount, const QString &today) const
{
    LoadedInvoice fresh;
    fresh.grid = LineGrid(kind, rowCount > 0 ? rowCount : 15);
    InvoiceHeader &header = fresh.header;
    header.kind = kind;
    const NextOfKind next = nextOfKind(kind);
    header.code = next.code;
    // A return takes its number (the invoice it returns) and its date from that invoice.
    const bool isReturn = rulesOf(kind).returnOf.has_value();
    header.number = isReturn ? 0 : next.number;
    header.date = isReturn ? QString() : today;
    header.discount = QStringLiteral("0");
    fresh.storedMonth = DateMonth(header.date);
    fresh.storedDay = DateDay(header.date);
    return fresh;
}

qint64 InvoiceStore::costOfGoods(const QString &goods, const QString &count)
{
    const std::optional<Quantity> quantity = Quantity::parse(count);
    if (goods.trimmed().isEmpty() || !quantity)
        return 0;
    const std::optional<GoodsRow> row = goodsRow(goods.trimmed());
    return row ? lineTotal(*quantity, row->purchasePrice).valueOr(0) : 0;
}

Outcome<InvoiceHeader> InvoiceStore::header(InvoiceKind kind, qint64 code) const
{
    return readHeader(kind, code, nullptr);
}

Outcome<InvoiceHeader> InvoiceStore::readHeader(InvoiceKind kind, qint64 code, LoadedInvoice *storedDay) const
{
    // The numbers, not their display copies: files from older installations lack those.
    BoundStatement head(QStringLiteral("SELECT Code, Sh_F, DateS, ShF, DT, NameF, FamilyF, PP, Rem, SumT, "
                                       "SumP, CodeF, Mah, Roz FROM Data_FactKh1"));
    head.where(QStringLiteral("Type = %1").arg(head.bind(int(kind))));
    head.where(QStringLiteral("Code = %1").arg(head.bind(code)));
    QSqlQuery header = head.run(m_db);
    if (!header.next())
        return Outcome<InvoiceHeader>::failure(InvoiceTexts::Failed, Problem::Failed);
    InvoiceHeader h;
    h.kind = kind;
    h.code = header.value(0).toLongLong();
    h.number = header.value(1).toDouble();
    h.date = header.value(2).toString();
    h.description = header.value(3).toString();
    h.discount = header.value(4).toString();
    h.name = header.value(5).toString();
    h.family = header.value(6).toString();
    h.paid = header.value(7).toLongLong();
    h.remainder = header.value(8).toLongLong();
    h.count = Quantity::fromStored(header.value(9).toDouble());
    h.total = header.value(10).toLongLong();
    if (!header.value(11).isNull())
        h.party = header.value(11).toLongLong();
    if (storedDay) {
        storedDay->storedMonth = header.value(12).toInt();
        storedDay->storedDay = header.value(13).toInt();
    }
    return Outcome<InvoiceHeader>::success(h);
}

Outcome<LoadedInvoice> InvoiceStore::load(InvoiceKind kind, qint64 code, int rowCount)
{
    LoadedInvoice loaded;
    const Outcome<InvoiceHeader> head = readHeader(kind, code, &loaded);
    if (!head)
        return Outcome<LoadedInvoice>::failure(head);
    const InvoiceHeader &h = loaded.header = head.value();

    BoundStatement lines(QStringLiteral("SELECT N1, N2, N3, N4, N5 FROM Data_FactKh2"));
    lines.where(QStringLiteral("Type = %1").arg(lines.bind(int(kind))));
    lines.where(QStringLiteral("Code = %1").arg(lines.bind(code)));
    lines.append(QStringLiteral("ORDER BY R"));
    QSqlQuery stored = lines.run(m_db);
    QList<GridLine> rows;
    while (stored.next())
        rows.append({stored.value(0).toString(), stored.value(1).toString(), stored.value(2).toString(),
                     stored.value(3).toString(), stored.value(4).toString(), Quantity()});
    loaded.grid = LineGrid(kind, std::max(rowCount, int(rows.size())));
    for (int index = 0; index < rows.size(); ++index)
        loaded.grid.row(index) = rows[index];
    loaded.storedCounts = stockCounts(loaded.grid);
    // A loaded line's count is checked against the stock there would be without the
    // invoice: the goods' stocks read at once, the stored counts given back.
    QSet<QString> named;
    for (const GridLine &row : std::as_const(rows))
        if (!row.goods.isEmpty())
            named.insert(row.goods);
    if (isOutgoing(kind) && !named.isEmpty()) {
        BoundStatement goods(QStringLiteral("SELECT Name, NumberK FROM Data_Anbar"));
        QStringList names;
        for (const QString &name : std::as_const(named))
            names << goods.bind(name);
        goods.where(QStringLiteral("Name IN (%1)").arg(names.join(QStringLiteral(", "))));
        QSqlQuery stocks = goods.run(m_db);
        QHash<QString, Quantity> without;
        while (stocks.next()) {
            const QString name = stocks.value(0).toString();
            without.insert(name, Quantity::fromStored(stocks.value(1).toDouble()) + loaded.storedCounts.value(name));
        }
        for (int index = 0; index < rows.size(); ++index)
            loaded.grid.row(index).stockOnHand = without.value(rows[index].goods);
    }

    PreparedStatement &payments = m_statements->payments;
    if (payments.run({int(kind), code, h.date}) && payments.query().next()) {
        loaded.payments = payments.query().value(0).toInt();
        loaded.settled = payments.query().value(1).toLongLong();
        payments.query().finish();
    }
    QStringList image{QString::number(h.number, 'g', 17), h.date, h.description, h.discount, h.name, h.family,
                      QString::number(h.paid), QString::number(h.remainder), h.count.toText(), QString::number(h.total),
                      h.party ? QString::number(*h.party) : QString(), QString::number(loaded.storedMonth),
                      QString::number(loaded.storedDay), QString::number(loaded.payments),
                      QString::number(loaded.settled)};
    for (const GridLine &row : std::as_const(rows))
        image << row.goods << row.purchasePrice << row.salePrice << row.count << row.total;
    loaded.storedImage = image.join(QChar(0x1f)); // a separator no text holds
    return Outcome<LoadedInvoice>::success(loaded);
}

Quantity InvoiceStore::stockWithout(const LoadedInvoice &invoice, const QString &goods)
{
    const std::optional<GoodsRow> row = goodsRow(goods);
    if (!row)
        return Quantity();
    const Quantity stored = invoice.storedCounts.value(goods);
    return isOutgoing(invoice.header.kind) ? row->stock + stored : row->stock - stored;
}

QList<std::pair<QString, Quantity>> InvoiceStore::stockMoves(InvoiceKind kind, const QHash<QString, Quantity> &before,
                                                             const QHash<QString, Quantity> &after)
{
    // Every goods on the stored or the new stock rows: its stock without the invoice (the
    // stock on hand with the stored counts taken back), moved by its new counts (0 for
    // goods that left the invoice). Goods not in the catalogue move no stock.
    QStringList goods = before.keys();
    for (auto it = after.constBegin(); it != after.constEnd(); ++it)
        if (!before.contains(it.key()))
            goods << it.key();
    goods.sort(); // the same order on every run, for the message and the writes
    const bool outgoing = isOutgoing(kind);
    QList<std::pair<QString, Quantity>> moves;
    for (const QString &name : std::as_const(goods)) {
        const std::optional<GoodsRow> row = goodsRow(name);
        if (!row)
            continue;
        const Quantity without = outgoing ? row->stock + before.value(name) : row->stock - before.value(name);
        moves.append({name, outgoing ? without - after.value(name) : without + after.value(name)});
    }
    return moves;
}

Status InvoiceStore::checkStock(const LoadedInvoice &invoice, const LineGrid &grid)
{
    const InvoiceKind kind = grid.kind();
    for (const auto &[goods, moved] : stockMoves(kind, invoice.storedCounts, stockCounts(grid))) {
        if (!moved.isNegative())
            continue;
        // An outgoing invoice names what there is without it; an incoming one what is on hand.
        const bool outgoing = isOutgoing(kind);
        const Quantity shown = outgoing ? stockWithout(invoice, goods) : goodsRow(goods)->stock;
        return failed(QStringLiteral("%1\n%2: %3")
                          .arg(outgoing ? rulesOf(kind).overStock : InvoiceTexts::StockBelowZero, goods, shown.toText()),
                      Problem::OverStock);
    }
    return succeeded();
}

QHash<QString, Quantity> InvoiceStore::returnableCounts(const InvoiceHeader &header) const
{
    // What the original invoice holds, less what its other returns took back.
    const InvoiceKind original = *rulesOf(header.kind).returnOf;
    BoundStatement counts(QStringLiteral("SELECT l.N1, l.N4, l.Type FROM Data_FactKh2 l JOIN Data_FactKh1 h "
                                         "ON h.Type = l.Type AND h.Code = l.Code"));
    const QString originalCode = counts.bind(qint64(header.number));
    counts.where(QStringLiteral("((h.Type = %1 AND h.Code = %2) OR (h.Type = %3 AND h.Sh_F = %2 AND h.Code <> %4))")
                     .arg(counts.bind(int(original)), originalCode, counts.bind(int(header.kind)),
                          counts.bind(header.code)));
    counts.where(QStringLiteral("l.N1 <> ''"));
    QSqlQuery rows = counts.run(m_db);
    QHash<QString, Quantity> returnable;
    while (rows.next()) {
        const Quantity count = Quantity::parse(rows.value(1).toString()).value_or(Quantity());
        Quantity &left = returnable[rows.value(0).toString()];
        left = rows.value(2).toInt() == int(original) ? left + count : left - count;
    }
    return returnable;
}

Status InvoiceStore::checkReturned(const InvoiceHeader &header, const LineGrid &grid) const
{
    const InvoiceKindRules &rules = rulesOf(header.kind);
    if (rules.beyondOriginal.isEmpty())
        return succeeded();
    const QHash<QString, Quantity> returnable = returnableCounts(header);
    const QHash<QString, Quantity> returned = stockCounts(grid);
    QStringList goods = returned.keys();
    goods.sort();
    for (const QString &name : std::as_const(goods)) {
        const Quantity left = returnable.value(name);
        if (left < returned.value(name))
            return failed(QStringLiteral("%1\n%2: %3").arg(rules.beyondOriginal, name, left.toText()));
    }
    return succeeded();
}

Status InvoiceStore::checkPrices(const LineGrid &grid) const
{
    // A purchase writes its prices into the catalogue: one that cannot be read is refused,
    // never written as 0.
    if (!rulesOf(grid.kind()).setsGoodsPrices)
        return succeeded();
    for (int index = 0; index < grid.rowCount(); ++index)
        if (!grid.row(index).isEmpty())
            if (const std::optional<LineGrid::PriceProblem> problem = grid.priceProblem(index))
                return failed(QStringLiteral("%1\n%2: %3")
                                  .arg(problem->message, grid.row(index).goods, grid.row(index).price(problem->field)),
                              Problem::Unreadable);
    return succeeded();
}

bool InvoiceStore::writeLines(const InvoiceHeader &header, const LineGrid &grid, qint64 &cost)
{
    const InvoiceKindRules &rules = rulesOf(header.kind);
    const int month = DateMonth(header.date);
    const int day = DateDay(header.date);
    WideInt costSum = 0;
    QList<QVariantList> lines;
    lines.reserve(grid.rowCount());
    for (int index = 0; index < grid.rowCount(); ++index) {
        const GridLine &line = grid.row(index);
        if (rules.costsGoods)
            costSum += costOfGoods(line.goods, line.count);
        const QString plainTotal = StripThousands(line.total.trimmed());
        const QVariant numericTotal = plainTotal.isEmpty() ? QVariant(QMetaType(QMetaType::Double))
                                                           : QVariant(plainTotal.toDouble());
        lines.append({header.code, int(header.kind), index + 1, partyCode(header), month, day, text(line.goods),
                      text(rules.keepsPurchasePrice ? line.purchasePrice : QString()),
                      text(rules.keepsSalePrice ? line.salePrice : QString()), text(line.count), text(line.total),
                      numericTotal});
    }
    const Outcome<qint64> checked = checkedAmount(costSum);
    cost = checked.valueOr(0);
    return checked.ok() && writeRows(m_statements->insertLines, lines);
}

bool InvoiceStore::writeHeader(const InvoiceHeader &header, qint64 cost, qint64 settled, bool change)
{
    const WideInt remainder = WideInt(header.total) - header.paid - settled;
    if (remainder < 0 || !checkedAmount(remainder))
        return false; // Save refuses it first: payments beyond the total
    const QVariant mainSum = rulesOf(header.kind).costsGoods ? QVariant(cost) : QVariant(QMetaType(QMetaType::LongLong));
    const qint64 rem = qint64(remainder);
    if (change)
        return write(m_statements->updateHeader,
                     {header.number, header.date, DateKey(header.date), header.name, header.family,
                      header.discount.trimmed(), header.description, header.paid, rem, header.total,
                      amountText(header.paid), amountText(rem), amountText(header.total), header.count.toStored(),
                      mainSum, DateMonth(header.date), DateDay(header.date), partyCode(header), int(header.kind),
                      header.code, header.code});
    return write(m_statements->insertHeader,
                 {header.code, int(header.kind), header.code, header.number, header.date, DateKey(header.date),
                  header.name, header.family, header.discount.trimmed(), header.description, header.paid, rem,
                  header.total, amountText(header.paid), amountText(rem), amountText(header.total),
                  header.count.toStored(), mainSum, DateMonth(header.date), DateDay(header.date), partyCode(header)});
}

bool InvoiceStore::moveStock(InvoiceKind kind, const QHash<QString, Quantity> &before,
                             const QHash<QString, Quantity> &after, const LineGrid *pricesFrom)
{
    // The last row of a goods gives its prices.
    QHash<QString, const GridLine *> prices;
    if (pricesFrom)
        for (int index = 0; index < pricesFrom->rowCount(); ++index)
            if (pricesFrom->isStockRow(index))
                prices.insert(pricesFrom->row(index).goods, &pricesFrom->row(index));
    QList<QVariantList> stocks;
    QList<QVariantList> stocksAndPrices;
    const QList<std::pair<QString, Quantity>> moves = stockMoves(kind, before, after);
    for (const auto &[name, moved] : moves) {
        if (moved.isNegative())
            return false; // checkStock refuses it first; a stock is never clamped
        if (const GridLine *line = prices.value(name))
            stocksAndPrices.append({moved.toStored(), moved.toStored(), parseAmount(line->salePrice).valueOr(0),
                                    line->salePrice.trimmed(), parseAmount(line->purchasePrice).valueOr(0), name});
        else
            stocks.append({moved.toStored(), moved.toStored(), name});
    }
    if (!writeRows(m_statements->setStocks, stocks) || !writeRows(m_statements->setStocksAndPrices, stocksAndPrices))
        return false;
    for (const auto &move : moves)
        m_goodsSeen.remove(move.first); // its stock is no longer what was read
    return true;
}

bool InvoiceStore::dropPayments(InvoiceKind kind, qint64 code)
{
    // Cheques passed on to a purchase that loses its payments are the shop's again.
    const bool passedOnBack = kind != InvoiceKind::Purchase
                              || (write(m_statements->forgetPassingOn, {int(kind), code})
                                  && write(m_statements->backInHand, {int(kind), code}));
    return passedOnBack && write(m_statements->releaseCheques, {rulesOf(kind).name, code, int(kind), code})
           && write(m_statements->deletePayments, {int(kind), code});
}

bool InvoiceStore::deleteRows(InvoiceKind kind, qint64 code, int month, int day)
{
    return write(m_statements->deleteHeader, {int(kind), code, month, day})
           && write(m_statements->deleteLines, {int(kind), code, month, day});
}

Status InvoiceStore::storeNew(const InvoiceHeader &header, const LineGrid &grid)
{
    return write(header, grid, nullptr);
}

Status InvoiceStore::storeChange(const InvoiceHeader &header, const LineGrid &grid, const LoadedInvoice &loaded)
{
    return write(header, grid, &loaded);
}

Status InvoiceStore::write(const InvoiceHeader &prepared, const LineGrid &grid, const LoadedInvoice *changing)
{
    const LoadedInvoice nothingStored;
    const LoadedInvoice &stored = changing ? *changing : nothingStored;
    // Every goods the store reads, at once: those whose stock moves and those it costs.
    QStringList goods = stored.storedCounts.keys();
    for (int index = 0; index < grid.rowCount(); ++index)
        if (!grid.row(index).goods.isEmpty())
            goods << grid.row(index).goods << grid.row(index).goods.trimmed();
    goods.removeDuplicates();
    prepareWrites(prepared.kind, changing != nullptr);
    const auto forget = cacheGoods();
    Transaction transaction(m_db);
    m_written = 0;
    const int failAt = std::exchange(m_failAt, -1);
    if (!transaction.isActive() || !lockBookWrites(m_db))
        return writeFailed(InvoiceTexts::Failed);
    if (changing && !storedAsLoaded(*changing))
        return failed(InvoiceTexts::ChangedElsewhere);
    InvoiceHeader header = prepared;
    // Another till took the prepared code meanwhile: the next free one, read under the lock.
    if (!changing && SqlDialect::of(m_db).isPostgreSQL())
        if (const NextOfKind next = nextOfKind(header.kind, header.code); next.codeTaken) {
            header.code = next.code;
            if (!rulesOf(header.kind).returnOf)
                header.number = next.number;
        }
    m_storedCode = header.code;
    m_storedNumber = header.number;
    if (!readGoods(goods))
        return writeFailed(InvoiceTexts::Failed);
    if (Status readable = checkPrices(grid); !readable)
        return readable;
    if (Status returnable = checkReturned(header, grid); !returnable)
        return returnable;
    if (Status enough = checkStock(stored, grid); !enough)
        return enough;
    m_failAt = failAt;
    const InvoiceKindRules &rules = rulesOf(header.kind);
    const bool change = changing != nullptr;
    const bool drop = change && changing->dropPayments;
    const qint64 settled = change && !drop ? changing->settled : 0;
    bool written = true;
    qint64 cost = 0;
    // A purchase writes its header before its lines.
    if (rules.setsGoodsPrices)
        written = writeHeader(header, 0, settled, change);
    if (change)
        written = written && write(m_statements->deleteAllLines, {int(header.kind), header.code});
    written = written && writeLines(header, grid, cost)
              && moveStock(header.kind, stored.storedCounts, stockCounts(grid), rules.setsGoodsPrices ? &grid : nullptr)
              && (!drop || dropPayments(header.kind, header.code));
    if (!rules.setsGoodsPrices)
        written = written && writeHeader(header, cost, settled, change);
    m_failAt = -1;
    if (!written || !transaction.commit())
        return writeFailed(InvoiceTexts::Failed);
    return succeeded();
}

void InvoiceStore::prepareWrites(InvoiceKind kind, bool change)
{
    // One that fails here is prepared again when it runs, and fails the store there.
    Statements &statements = *m_statements;
    const bool setsPrices = rulesOf(kind).setsGoodsPrices;
    if (!change && SqlDialect::of(m_db).isPostgreSQL())
        statements.lastOfKind.prepare();
    statements.goodsRows.prepare();
    if (change)
        statements.deleteAllLines.prepare();
    statements.insertLines.prepare();
    if (setsPrices)
        statements.setStocksAndPrices.prepare();
    if (!setsPrices || change) // a purchase's goods that leave it keep their prices
        statements.setStocks.prepare();
    (change ? statements.updateHeader : statements.insertHeader).prepare();
}

bool InvoiceStore::storedAsLoaded(const LoadedInvoice &loaded)
{
    if (!SqlDialect::of(m_db).isPostgreSQL())
        return true; // the year file is this program's alone
    const Outcome<LoadedInvoice> stored = load(loaded.header.kind, loaded.header.code, 0);
    return stored && stored.value().storedImage == loaded.storedImage;
}

Status InvoiceStore::deleteLoaded(const LoadedInvoice &loaded)
{
    return deleteWhole(loaded, true);
}

Status InvoiceStore::deleteWhole(const LoadedInvoice &loaded, bool wasLoaded)
{
    Transaction transaction(m_db);
    m_written = 0;
    if (!transaction.isActive() || !lockBookWrites(m_db))
        return writeFailed(InvoiceTexts::Failed);
    if (wasLoaded && !storedAsLoaded(loaded))
        return failed(InvoiceTexts::ChangedElsewhere);
    const InvoiceKind kind = loaded.header.kind;
    const auto forget = cacheGoods();
    if (!readGoods(loaded.storedCounts.keys()))
        return writeFailed(InvoiceTexts::Failed);
    if (Status enough = checkStock(loaded, LineGrid(kind, 0)); !enough)
        return enough;
    const bool deleted = moveStock(kind, loaded.storedCounts, {}, nullptr) && dropPayments(kind, loaded.header.code)
                         && deleteRows(kind, loaded.header.code, loaded.storedMonth, loaded.storedDay);
    m_failAt = -1;
    if (!deleted || !transaction.commit())
        return writeFailed(InvoiceTexts::Failed);
    return succeeded();
}

Status InvoiceStore::deleteInvoice(InvoiceKind kind, qint64 code, int month, int day)
{
    LoadedInvoice nothing;
    nothing.header.kind = kind;
    nothing.header.code = code;
    nothing.storedMonth = month;
    nothing.storedDay = day;
    return deleteWhole(nothing, false);
}

} // namespace bazarnova
