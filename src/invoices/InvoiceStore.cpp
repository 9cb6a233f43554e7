/*
 * Loads, stores, changes and deletes whole invoices, keeping header, lines, goods stocks,
 * payments, VAT records and the journal in step. Storing and changing share write, and both ways
 * of deleting share deleteWhole; each runs its checks inside one Operation and commits after every
 * step has succeeded. A change or a deletion works from the LoadedInvoice that load returned,
 * whose stored counts give the stock difference and whose image shows whether another till changed
 * the invoice meanwhile. Goods rows are cached for the length of one such write, so checks and
 * stock moves work from the same figures.
 */
#include "invoices/InvoiceStore.h"

#include "books/InvoicePaymentRows.h"
#include "books/InvoiceRows.h"
#include "invoices/TaxInvoices.h"
#include "money/Tender.h"
#include "values/Amount.h"
#include "values/Dates.h"
#include "values/StoredText.h"

#include <QSet>
#include <QStringList>

namespace bazarnova {

namespace {

// The header as it is stored, under the key of its date.
InvoiceHeaderRow headerRow(const InvoiceHeader &header, qint64 remainder, std::optional<qint64> cost)
{
    // The values are matched to the row's fields by position, so their order must follow
    // InvoiceHeaderRow. Remainder and cost come from the caller; header.remainder is not used
    // here. Month and day are derived from the date, so they cannot disagree with it.
    return {int(header.kind),
            header.code,
            header.number,
            header.date,
            storableText(header.name),
            storableText(header.family),
            header.party,
            header.discount.trimmed(),
            storableText(header.description),
            header.paid,
            remainder,
            header.total,
            header.count,
            cost,
            DateMonth(header.date),
            DateDay(header.date)};
}

} // namespace

InvoiceStore::InvoiceStore(QSqlDatabase db)
    : m_db(std::move(db))
    , m_rows(std::make_unique<InvoiceRows>(m_db))
    , m_payments(std::make_unique<InvoicePaymentRows>(m_db))
    , m_tax(std::make_unique<TaxInvoices>(m_db))
{
}

// Defined here, where the headers of the classes held by unique_ptr are included, because deleting
// them needs their complete types.
InvoiceStore::~InvoiceStore() = default;

// The cache lasts as long as the returned guard, so the caller must keep it in a local variable; a
// discarded guard would end caching at once. Guards must not be nested, since the inner one would
// clear the cache of the outer.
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

// While caching, a name that is not in the catalogue is remembered as well, as an empty optional,
// so asking for it again costs no second query.
std::optional<GoodsStockRow> InvoiceStore::goodsRow(const QString &name)
{
    if (m_caching)
        if (const auto seen = m_goodsSeen.constFind(name); seen != m_goodsSeen.constEnd())
            return *seen;
    const std::optional<GoodsStockRow> row = m_rows->goods(name);
    if (m_caching)
        m_goodsSeen.insert(name, row);
    return row;
}

// Fills the cache with one query for all names not seen yet. It writes to the cache whether or not
// caching is on, so call it while a cacheGoods guard is alive. After a false return the unread
// names still stand as missing, so the caller must give up the write.
bool InvoiceStore::readGoods(const QStringList &names)
{
    QStringList unread;
    for (const QString &name : names)
        if (!name.isEmpty() && !m_goodsSeen.contains(name)) {
            unread << name;
            m_goodsSeen.insert(name, std::nullopt); // not in the catalogue unless read
        }
    if (unread.isEmpty())
        return true;
    const std::optional<QHash<QString, GoodsStockRow>> read = m_rows->goods(unread);
    if (!read)
        return false;
    // Fills entries that are still empty and leaves a row already held as it is. A key that comes
    // back in a form that was not asked for gets an entry of its own.
    for (auto it = read->constBegin(); it != read->constEnd(); ++it)
        if (std::optional<GoodsStockRow> &row = m_goodsSeen[it.key()]; !row)
            row = it.value();
    return true;
}

// Goods without a catalogue row are left out of the result, which keeps "unknown" apart from a
// stock of zero. Duplicate names do no harm, as the later insert replaces the earlier one.
QHash<QString, Quantity> InvoiceStore::onHand(const QStringList &names)
{
    QHash<QString, Quantity> stocks;
    for (const QString &name : names)
        if (const std::optional<GoodsStockRow> row = goodsRow(name))
            stocks.insert(name, row->stock);
    return stocks;
}

// Code and number each go one past the last invoice of the kind: after code 41 with number 40 come
// 42 and 41. With no such invoice the defaults of NextOfKind apply. codeTaken answers for the code
// passed in, which write uses to detect a collision.
auto InvoiceStore::nextOfKind(InvoiceKind kind, qint64 code) const -> NextOfKind
{
    const std::optional<LastInvoiceRow> last = m_rows->lastOfType(int(kind), code);
    return last ? NextOfKind{last->code + 1, last->number + 1, last->codeTaken} : NextOfKind{};
}

qint64 InvoiceStore::nextCode(InvoiceKind kind) const
{
    return nextOfKind(kind).code;
}

double InvoiceStore::nextNumber(InvoiceKind kind) const
{
    return nextOfKind(kind).number;
}

// Builds an unsaved invoice and reserves nothing: two tills may be given the same code, which
// write settles when the invoice is stored. A row count of zero or less gives 15 rows.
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

// A blank name costs nothing and is not looked up. The name is trimmed before the lookup, which is
// why write reads goods under their trimmed names too. For unknown goods the shared function gets
// no price and decides the result itself.
qint64 InvoiceStore::costOfGoods(const QString &goods, std::optional<Quantity> count)
{
    if (goods.trimmed().isEmpty())
        return 0;
    const std::optional<GoodsStockRow> row = goodsRow(goods.trimmed());
    return bazarnova::costOfGoods(count, row ? std::optional(row->purchasePrice) : std::nullopt);
}

Outcome<InvoiceHeader> InvoiceStore::header(InvoiceKind kind, qint64 code) const
{
    return readHeader(kind, code, nullptr);
}

// With storedDay given, it also receives the month and day held in the row, not ones worked out
// from the date; deleteWhole later passes them on to delete the invoice. A header that can't be
// read gives a failure, never an empty header.
Outcome<InvoiceHeader> InvoiceStore::readHeader(InvoiceKind kind, qint64 code, LoadedInvoice *storedDay) const
{
    const std::optional<InvoiceHeaderRow> row = m_rows->header(int(kind), code);
    if (!row)
        return Outcome<InvoiceHeader>::failure(InvoiceTexts::Failed, Problem::Failed);
    InvoiceHeader h;
    h.kind = kind;
    h.code = row->code;
    h.number = row->number;
    h.date = row->date;
    h.description = row->description;
    h.discount = row->discount;
    h.name = row->name;
    h.family = row->family;
    h.paid = row->paid;
    h.remainder = row->remainder;
    h.count = row->count;
    h.total = row->total;
    h.party = row->party;
    if (storedDay) {
        storedDay->storedMonth = row->month;
        storedDay->storedDay = row->day;
    }
    return Outcome<InvoiceHeader>::success(h);
}

// rowCount is a minimum for the grid. The callers in this class pass 0 and get exactly the stored
// lines.
Outcome<LoadedInvoice> InvoiceStore::load(InvoiceKind kind, qint64 code, int rowCount)
{
    LoadedInvoice loaded;
    const Outcome<InvoiceHeader> head = readHeader(kind, code, &loaded);
    if (!head)
        return Outcome<LoadedInvoice>::failure(head);
    const InvoiceHeader &h = loaded.header = head.value();

    QList<GridLine> rows;
    for (InvoiceLineRow &line : m_rows->lines(int(kind), code))
        rows.append(GridLine(std::move(line)));
    // Lines are never cut off: 20 stored lines with a rowCount of 15 give 20 rows, while 3 lines
    // give 15.
    loaded.grid = LineGrid(kind, std::max(rowCount, int(rows.size())));
    for (int index = 0; index < rows.size(); ++index)
        loaded.grid.row(index) = rows[index];
    // Taken before anyone edits the grid. Later stock differences are worked out against these
    // counts, so they must stay as loaded.
    loaded.storedCounts = stockCounts(loaded.grid);
    // A loaded line's count is checked against the stock there would be without the
    // invoice: the goods' stocks read at once, the stored counts given back.
    QSet<QString> named;
    for (const GridLine &row : std::as_const(rows))
        if (!row.goods.isEmpty())
            named.insert(row.goods);
    // Incoming kinds skip this, as their rows are not limited by what is on hand.
    if (isOutgoing(kind) && !named.isEmpty()) {
        const QHash<QString, Quantity> stocks = m_rows->stocks(named.values());
        QHash<QString, Quantity> without;
        // With 7 on hand and 3 on this stored sale, the row may go up to 10.
        for (auto it = stocks.constBegin(); it != stocks.constEnd(); ++it)
            without.insert(it.key(), bazarnova::stockWithout(kind, it.value(), loaded.storedCounts.value(it.key())));
        for (int index = 0; index < rows.size(); ++index)
            loaded.grid.row(index).stockOnHand = without.value(rows[index].goods);
    }

    const InvoicePaymentsRow payments = m_payments->payments(int(kind), code, h.date);
    loaded.payments = payments.payments;
    loaded.settled = payments.settled;
    // A text image of all that was read, compared by storedAsLoaded to notice changes made
    // elsewhere. Seventeen significant digits tell any two different doubles apart. Payments and
    // the settled sum are part of it, so a payment made elsewhere counts as a change; the goods'
    // stocks are not, so other sales don't. A new stored field must be added here to be noticed.
    QStringList image{QString::number(h.number, 'g', 17),
                      h.date,
                      h.description,
                      h.discount,
                      h.name,
                      h.family,
                      QString::number(h.paid),
                      QString::number(h.remainder),
                      h.count.toText(),
                      QString::number(h.total),
                      h.party ? QString::number(*h.party) : QString(),
                      QString::number(loaded.storedMonth),
                      QString::number(loaded.storedDay),
                      QString::number(loaded.payments),
                      QString::number(loaded.settled)};
    for (const GridLine &row : std::as_const(rows))
        image << row.goods << row.text(LineCell::PurchasePrice) << row.text(LineCell::SalePrice)
              << row.text(LineCell::Count) << row.text(LineCell::Total);
    loaded.storedImage = image.join(QChar(0x1f)); // a separator no text holds
    return Outcome<LoadedInvoice>::success(loaded);
}

// Gives zero for goods without a catalogue row. Goods the invoice did not hold when loaded have a
// stored count of zero.
Quantity InvoiceStore::stockWithout(const LoadedInvoice &invoice, const QString &goods)
{
    const std::optional<GoodsStockRow> row = goodsRow(goods);
    if (!row)
        return Quantity();
    return bazarnova::stockWithout(invoice.header.kind, row->stock, invoice.storedCounts.value(goods));
}

// Takes the names from both sides, so goods removed from the invoice are moved as well as goods
// added to it. checkStock and moveStock both go through here and so cannot reach different results
// from the same stocks.
Outcome<QList<StockMove>> InvoiceStore::stockMoves(InvoiceKind kind, const QHash<QString, Quantity> &before,
                                                   const QHash<QString, Quantity> &after)
{
    QStringList goods = before.keys();
    goods << after.keys();
    return movedStocks(kind, onHand(goods), before, after);
}

// Works out the moves and throws them away, keeping just whether they are possible. An empty grid
// checks the removal of the whole invoice.
Status InvoiceStore::checkStock(const LoadedInvoice &invoice, const LineGrid &grid)
{
    const Outcome<QList<StockMove>> moves = stockMoves(grid.kind(), invoice.storedCounts, stockCounts(grid));
    return moves ? succeeded() : Status::failure(moves);
}

// The kind must be a return, as returnOf is dereferenced unchecked. A return's number is the code
// of its original: a sale return numbered 120 is measured against sale 120. Its own code is passed
// so that its stored lines don't count against it when it is changed.
QHash<QString, Quantity> InvoiceStore::returnableCounts(const InvoiceHeader &header) const
{
    // What the original invoice holds, less what its other returns took back.
    const InvoiceKind original = *rulesOf(header.kind).returnOf;
    return bazarnova::returnableCounts(original, m_rows->returnableLines(int(original), qint64(header.number),
                                                                         int(header.kind), header.code));
}

Status InvoiceStore::checkReturned(const InvoiceHeader &header, const LineGrid &grid) const
{
    if (rulesOf(header.kind).beyondOriginal.isEmpty())
        return succeeded();
    return bazarnova::checkReturned(header.kind, returnableCounts(header), stockCounts(grid));
}

Status InvoiceStore::checkPrices(const LineGrid &grid) const
{
    return bazarnova::checkPrices(grid);
}

// Stores the lines and hands their summed cost back through cost, which writeHeader needs
// afterwards. If the sum can't be formed, cost is 0 and nothing is inserted.
bool InvoiceStore::writeLines(Operation &operation, const InvoiceHeader &header, const LineGrid &grid, qint64 &cost)
{
    const InvoiceKindRules &rules = rulesOf(header.kind);
    QList<qint64> costs;
    QList<InvoiceLineRow> lines;
    lines.reserve(grid.rowCount());
    for (int index = 0; index < grid.rowCount(); ++index) {
        const GridLine &line = grid.row(index);
        if (rules.costsGoods)
            costs.append(costOfGoods(line.goods, line.count));
        // Prices the kind does not keep are cleared on a copy, so the caller's grid still has them
        // for the stock prices and the journal.
        GridLine stored = line;
        if (!rules.keepsPurchasePrice)
            stored.clear(LineCell::PurchasePrice);
        if (!rules.keepsSalePrice)
            stored.clear(LineCell::SalePrice);
        lines.append(stored);
    }
    const Outcome<qint64> checked = invoiceCost(costs);
    cost = checked.valueOr(0);
    return checked.ok() && m_rows->insertLines(operation, headerRow(header, 0, std::nullopt), lines);
}

bool InvoiceStore::writeHeader(Operation &operation, const InvoiceHeader &header, qint64 cost, qint64 settled,
                               bool change)
{
    // Worked out in a wider type, so the subtraction can't overflow before the range check. A
    // total of 1000 with 300 paid and 200 settled leaves 500.
    const WideInt remainder = WideInt(header.total) - header.paid - settled;
    if (remainder < 0 || !checkedAmount(remainder))
        return false; // Save refuses it first: payments beyond the total
    // Kinds that don't cost goods store no cost at all, which differs from a cost of 0.
    const InvoiceHeaderRow row =
        headerRow(header, qint64(remainder), rulesOf(header.kind).costsGoods ? std::optional(cost) : std::nullopt);
    return change ? m_rows->updateHeader(operation, row) : m_rows->insertHeader(operation, row);
}

// pricesFrom is null for kinds that leave the goods' prices alone. The map keeps pointers into
// that grid, so it must not change during the call.
bool InvoiceStore::moveStock(Operation &operation, InvoiceKind kind, const QHash<QString, Quantity> &before,
                             const QHash<QString, Quantity> &after, const LineGrid *pricesFrom)
{
    // The last row of a goods gives its prices.
    QHash<QString, const GridLine *> prices;
    if (pricesFrom)
        for (int index = 0; index < pricesFrom->rowCount(); ++index)
            if (pricesFrom->isStockRow(index))
                prices.insert(pricesFrom->row(index).goods, &pricesFrom->row(index));
    const Outcome<QList<StockMove>> moves = stockMoves(kind, before, after);
    if (!moves)
        return false; // checkStock refuses it first; a stock is never clamped
    QList<GoodsStockWrite> stocks;
    QList<GoodsStockAndPricesWrite> stocksAndPrices;
    for (const StockMove &move : moves.value()) {
        // Goods taken off a changed purchase have no line in the grid any more: their stock moves,
        // but their prices stay as they are.
        if (const GridLine *line = prices.value(move.goods))
            stocksAndPrices.append({move.goods, move.stock, priceOfLine(line->salePrice),
                                    line->text(LineCell::SalePrice).trimmed(), priceOfLine(line->purchasePrice)});
        else
            stocks.append({move.goods, move.stock});
    }
    if (!m_rows->setStocks(operation, stocks) || !m_rows->setStocksAndPrices(operation, stocksAndPrices))
        return false;
    for (const StockMove &move : moves.value())
        m_goodsSeen.remove(move.goods); // its stock is no longer what was read
    return true;
}

bool InvoiceStore::dropPayments(Operation &operation, InvoiceKind kind, qint64 code)
{
    // Cheques passed on to a purchase that loses its payments are the shop's again.
    return m_payments->dropPayments(operation, int(kind), code, rulesOf(kind).name, kind == InvoiceKind::Purchase);
}

QString InvoiceStore::subjectOf(const InvoiceHeader &header)
{
    return journalText({rulesOf(header.kind).name, QString::number(header.code)});
}

// The first line describes the header, and each row that names goods adds one more; blank rows are
// left out.
QString InvoiceStore::journalTextOf(const InvoiceHeader &header, const LineGrid &grid)
{
    QStringList lines{journalText({QString::number(header.number, 'g', 17), header.date, header.name, header.family,
                                   header.discount, QString::number(header.total), QString::number(header.paid),
                                   QString::number(header.remainder), header.description})};
    for (int index = 0; index < grid.rowCount(); ++index)
        if (const GridLine &line = grid.row(index); !line.goods.isEmpty())
            lines << journalText({line.goods, line.text(LineCell::Count), line.text(LineCell::PurchasePrice),
                                  line.text(LineCell::SalePrice), line.text(LineCell::Total)});
    return lines.join(QLatin1Char('\n'));
}

// Reads the invoice again from the database, so it must run before its rows are rewritten. The
// result is empty when there is no journal or the load fails.
QString InvoiceStore::storedText(InvoiceKind kind, qint64 code)
{
    if (!journalOf(m_db))
        return {}; // no trail to show it in
    const Outcome<LoadedInvoice> stored = load(kind, code, 0);
    return stored ? journalTextOf(stored.value().header, stored.value().grid) : QString();
}

Status InvoiceStore::storeNew(const InvoiceHeader &header, const LineGrid &grid)
{
    return write(header, grid, nullptr);
}

// loaded must be the result of load for this invoice, as its counts, image and payments are what
// the change is measured against.
Status InvoiceStore::storeChange(const InvoiceHeader &header, const LineGrid &grid, const LoadedInvoice &loaded)
{
    return write(header, grid, &loaded);
}

// A null changing means a new invoice. All checks come before the first write, and the first one
// that fails decides the message returned.
Status InvoiceStore::write(const InvoiceHeader &prepared, const LineGrid &grid, const LoadedInvoice *changing)
{
    const LoadedInvoice nothingStored;
    // For a new invoice the stored counts are empty, so its full counts move the stock.
    const LoadedInvoice &stored = changing ? *changing : nothingStored;
    // Every goods the store reads, at once: those whose stock moves and those it costs.
    QStringList goods = stored.storedCounts.keys();
    for (int index = 0; index < grid.rowCount(); ++index)
        if (!grid.row(index).goods.isEmpty())
            goods << grid.row(index).goods << grid.row(index).goods.trimmed();
    goods.removeDuplicates();
    const InvoiceKindRules &rules = rulesOf(prepared.kind);
    const bool change = changing != nullptr;
    // Prepared before the lock is taken: on a server each is a round trip that would keep the other tills waiting.
    m_rows->prepareStore(change, rules.setsGoodsPrices, !rules.beyondOriginal.isEmpty());
    const bool taxed = m_tax->prepare(prepared, grid);
    // Declared before the operation and so destroyed after it, which keeps the cache alive for the
    // whole write.
    const auto forget = cacheGoods();
    Operation operation(m_db, m_writes, InvoiceTexts::Failed);
    if (!operation.begin())
        return operation.failure();
    if (changing && !storedAsLoaded(*changing))
        return failed(InvoiceTexts::ChangedElsewhere);
    // A copy, since the code, the number and the total may still change below.
    InvoiceHeader header = prepared;
    // Another till took the prepared code meanwhile: the next free one, read under the lock.
    if (!changing && m_rows->sharedWithTills())
        if (const NextOfKind next = nextOfKind(header.kind, header.code); next.codeTaken) {
            header.code = next.code;
            if (!rules.returnOf)
                header.number = next.number;
        }
    // Set before the checks, so they hold the code and number tried even when the write is then
    // refused.
    m_storedCode = header.code;
    m_storedNumber = header.number;
    // VAT must be in the total before writeHeader subtracts the payments, or the remainder would
    // lack it.
    if (taxed)
        header.total = m_tax->totalWithVat(header, grid);
    // Read after begin, so the checks see the stocks as they are under the lock and not as they
    // were when the grid was filled.
    if (!readGoods(goods))
        return operation.failure();
    if (Status lines = checkLines(grid); !lines)
        return lines;
    if (Status readable = checkPrices(grid); !readable)
        return readable;
    if (Status returnable = checkReturned(header, grid); !returnable)
        return returnable;
    if (Status enough = checkStock(stored, grid); !enough)
        return enough;
    // The trail shows the invoice as the books hold it, not the grid edited since it was loaded.
    const QString before = change ? storedText(header.kind, header.code) : QString();
    const bool drop = change && changing->dropPayments;
    // Dropped payments no longer reduce the remainder: with a total of 1000, 300 paid and 200
    // settled, it rises from 500 to 700.
    const qint64 settled = change && !drop ? changing->settled : 0;
    bool written = true;
    qint64 cost = 0;
    // A purchase writes its header before its lines.
    if (rules.setsGoodsPrices)
        written = writeHeader(operation, header, 0, settled, change);
    if (change)
        written = written && m_rows->deleteLines(operation, int(header.kind), header.code);
    // The chain stops at the first step that fails, and the later ones are not run.
    written = written && writeLines(operation, header, grid, cost)
              && moveStock(operation, header.kind, stored.storedCounts, stockCounts(grid),
                           rules.setsGoodsPrices ? &grid : nullptr)
              && (!drop || dropPayments(operation, header.kind, header.code));
    // The other kinds write the header last, because writeLines has to work out the cost first.
    if (!rules.setsGoodsPrices)
        written = written && writeHeader(operation, header, cost, settled, change);
    written = written && (!taxed || m_tax->stored(operation, header, grid, change))
              && operation.record(change ? Change::InvoiceChanged : Change::InvoiceStored, subjectOf(header), before,
                                  journalTextOf(header, grid));
    return written ? operation.commit() : operation.failure();
}

// Loads the invoice again and compares the images. An invoice that can't be loaded any more counts
// as changed, so the caller refuses.
bool InvoiceStore::storedAsLoaded(const LoadedInvoice &loaded)
{
    if (!m_rows->sharedWithTills())
        return true; // the year file is this program's alone
    const Outcome<LoadedInvoice> stored = load(loaded.header.kind, loaded.header.code, 0);
    return stored && stored.value().storedImage == loaded.storedImage;
}

Status InvoiceStore::deleteLoaded(const LoadedInvoice &loaded)
{
    return deleteWhole(loaded, true);
}

// wasLoaded tells whether there is an image to compare; without one the check for changes made
// elsewhere is skipped.
Status InvoiceStore::deleteWhole(const LoadedInvoice &loaded, bool wasLoaded)
{
    Operation operation(m_db, m_writes, InvoiceTexts::Failed);
    if (!operation.begin())
        return operation.failure();
    if (wasLoaded && !storedAsLoaded(loaded))
        return failed(InvoiceTexts::ChangedElsewhere);
    const InvoiceKind kind = loaded.header.kind;
    const auto forget = cacheGoods();
    if (!readGoods(loaded.storedCounts.keys()))
        return operation.failure();
    // The empty grid stands for the invoice once it is gone, so the check covers taking back all
    // its stored counts.
    if (Status enough = checkStock(loaded, LineGrid(kind, 0)); !enough)
        return enough;
    const QString before = storedText(kind, loaded.header.code);
    const bool deleted =
        moveStock(operation, kind, loaded.storedCounts, {}, nullptr)
        && dropPayments(operation, kind, loaded.header.code)
        && m_rows->deleteInvoice(operation, int(kind), loaded.header.code, loaded.storedMonth, loaded.storedDay)
        && m_tax->deleted(operation, loaded.header)
        && operation.record(Change::InvoiceDeleted, subjectOf(loaded.header), journalTextOf(loaded.header, loaded.grid),
                            {});
    return deleted ? operation.commit() : operation.failure();
}

// Deletes by key alone. The stored counts are empty, so no stock is moved, and the caller must
// supply the month and day under which the invoice is stored.
Status InvoiceStore::deleteInvoice(InvoiceKind kind, qint64 code, int month, int day)
{
    LoadedInvoice nothing;
    nothing.header.kind = kind;
    nothing.header.code = code;
    nothing.storedMonth = month;
    nothing.storedDay = day;
    return deleteWhole(nothing, false);
}

// With 500 paid, no tender gives true, a tender with 0 in cash gives false, and one with 200 in
// cash gives true. Kinds not handled over the counter give false whatever was paid.
bool paidInCash(const InvoiceHeader &header, std::optional<qint64> tenderedCash)
{
    // Through the tender only its cash moves the drawer (a card-only sale keeps it shut);
    // without one, all that was received is cash.
    return overTheCounter(header.kind) && (tenderedCash ? *tenderedCash > 0 : header.paid > 0);
}

} // namespace bazarnova
