// The statements over invoice headers, lines and their goods' stock and prices.
#include "books/InvoiceRows.h"

#include "data/RowStatement.h"
#include "data/SqlDialect.h"
#include "values/Amount.h"
#include "values/Dates.h"

#include <QVariant>

namespace bazarnova {

namespace {

// An empty text stored as '' (readers select N1 <> ''), never as NULL.
QVariant text(const QString &value)
{
    // A default QString is null and would be bound as NULL; QString("") is empty but not null, so
    // it is stored as ''.
    return value.isNull() ? QVariant(QString("")) : QVariant(value);
}

// No party is stored as a NULL of integer type, not as 0, because header() leaves the party unset
// only when CodeF is NULL.
QVariant partyCode(const InvoiceHeaderRow &header)
{
    return header.party ? QVariant(*header.party) : QVariant(QMetaType(QMetaType::LongLong));
}

} // namespace

bool hasNumber(const InvoiceLineRow &line, LineCell cell)
{
    switch (cell) {
    case LineCell::PurchasePrice:
        return line.purchasePrice.has_value();
    case LineCell::SalePrice:
        return line.salePrice.has_value();
    case LineCell::Count:
        return line.count.has_value();
    case LineCell::Total:
        return line.total.has_value();
    }
    return false;
}

// A row counts as blank only when the goods and all four cells are empty. One unreadable text in a
// price cell is enough to keep the row, so insertLines stores it instead of dropping what was
// typed.
bool isBlank(const InvoiceLineRow &line)
{
    if (!line.goods.isEmpty())
        return false;
    for (const LineCell cell : {LineCell::PurchasePrice, LineCell::SalePrice, LineCell::Count, LineCell::Total})
        if (!lineText(line, cell).isEmpty())
            return false;
    return true;
}

// An empty cell gives an empty text here as well, so a non-empty result means that something was
// entered which could not be read as a number.
QString unreadableText(const InvoiceLineRow &line, LineCell cell)
{
    return hasNumber(line, cell) ? QString() : line.unreadable[int(cell)];
}

QString lineText(const InvoiceLineRow &line, LineCell cell)
{
    // Past this check the cell's optional holds a value, so the dereferences below are valid. The
    // cell's enum value is also its index in unreadable.
    if (!hasNumber(line, cell))
        return line.unreadable[int(cell)];
    switch (cell) {
    case LineCell::PurchasePrice:
        return amountText(*line.purchasePrice);
    case LineCell::SalePrice:
        return amountText(*line.salePrice);
    case LineCell::Count:
        return line.count->toText();
    case LineCell::Total:
        return amountText(*line.total);
    }
    return {};
}

// Afterwards the cell holds a number, or the unreadable text, or neither when the text is empty or
// only spaces. The old number and the old text are both cleared on the way, so a cell can be read
// again without leaving traces of its former content.
void readLineText(InvoiceLineRow &line, LineCell cell, const QString &text)
{
    const QString trimmed = text.trimmed();
    QString &kept = line.unreadable[int(cell)];
    kept.clear();
    if (cell == LineCell::Count) {
        line.count = trimmed.isEmpty() ? std::nullopt : Quantity::parse(trimmed);
        // The text is kept as typed, with its outer spaces, while only the trimmed copy is parsed.
        if (!trimmed.isEmpty() && !line.count)
            kept = text;
        return;
    }
    // The count has returned above, so whatever is neither of the two prices is the total.
    std::optional<qint64> &amount = cell == LineCell::PurchasePrice ? line.purchasePrice
                                    : cell == LineCell::SalePrice   ? line.salePrice
                                                                    : line.total;
    amount.reset();
    if (trimmed.isEmpty())
        return;
    if (const Outcome<qint64> read = parseAmount(trimmed))
        amount = read.value();
    else
        kept = text;
}

// Unreadable texts survive a load and a store: they are kept per cell here, lineText gives them
// back, and insertLines writes them as they were. Readable amounts are written again in
// amountText's form.
InvoiceLineRow lineFromTexts(const QString &goods, const QString &purchasePrice, const QString &salePrice,
                             const QString &count, const QString &total)
{
    InvoiceLineRow line;
    line.goods = goods;
    readLineText(line, LineCell::PurchasePrice, purchasePrice);
    readLineText(line, LineCell::SalePrice, salePrice);
    readLineText(line, LineCell::Count, count);
    readLineText(line, LineCell::Total, total);
    return line;
}

// The statements of the hot paths, prepared once for the store's life. An invoice's goods,
// lines and stock moves go in one statement each on a server (RowStatement).
struct InvoiceRows::Statements {
    // Each RowStatement has a text for one row and a text that takes one array per column. Both
    // must name their values in the same order, because the callers build a single list of values
    // for either: for setStocks it is stock, stock again, then name.
    explicit Statements(const QSqlDatabase &db)
        : goods(db, QStringLiteral("SELECT NumberK, PKH FROM Data_Anbar WHERE Name = ?"))
        , goodsRows(db, QStringLiteral("SELECT Name, NumberK, PKH FROM Data_Anbar WHERE Name = ?"),
                    QStringLiteral("SELECT Name, NumberK, PKH FROM Data_Anbar WHERE Name = ANY (CAST(? AS TEXT[]))"))
        , setStocks(db, QStringLiteral("UPDATE Data_Anbar SET NumberK = ?, BNumberK = ? WHERE Name = ?"),
                    QStringLiteral("UPDATE Data_Anbar SET NumberK = m.stock, BNumberK = m.bstock "
                                   "FROM unnest(CAST(? AS NUMERIC[]), CAST(? AS NUMERIC[]), CAST(? AS TEXT[])) "
                                   "AS m(stock, bstock, name) WHERE Data_Anbar.Name = m.name"))
        , setStocksAndPrices(
              db,
              QStringLiteral("UPDATE Data_Anbar SET NumberK = ?, BNumberK = ?, Price = ?, PriceView = ?, "
                             "PKH = ? WHERE Name = ?"),
              QStringLiteral("UPDATE Data_Anbar SET NumberK = m.stock, BNumberK = m.bstock, "
                             "Price = m.price, PriceView = m.view, PKH = m.cost "
                             "FROM unnest(CAST(? AS NUMERIC[]), CAST(? AS NUMERIC[]), CAST(? AS BIGINT[]), "
                             "CAST(? AS TEXT[]), CAST(? AS BIGINT[]), CAST(? AS TEXT[])) "
                             "AS m(stock, bstock, price, view, cost, name) WHERE Data_Anbar.Name = m.name"))
        , insertLines(
              db,
              QStringLiteral("INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1, N2, N3, N4, N5, "
                             "N6) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              QStringLiteral("INSERT INTO Data_FactKh2 (Code, Type, R, CodeF, Mah, Roz, N1, N2, N3, N4, N5, "
                             "N6) SELECT * FROM unnest(CAST(? AS BIGINT[]), CAST(? AS BIGINT[]), "
                             "CAST(? AS BIGINT[]), CAST(? AS BIGINT[]), CAST(? AS BIGINT[]), CAST(? AS BIGINT[]), "
                             "CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]), "
                             "CAST(? AS TEXT[]), CAST(? AS NUMERIC[]))"))
        , lastOfType(db, QStringLiteral("SELECT Code, Sh_F, EXISTS (SELECT 1 FROM Data_FactKh1 WHERE Type = ? AND "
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
        , deleteHeader(db,
                       QStringLiteral("DELETE FROM Data_FactKh1 WHERE Type = ? AND Code = ? AND Mah = ? AND Roz = ?"))
        , deleteLines(db,
                      QStringLiteral("DELETE FROM Data_FactKh2 WHERE Type = ? AND Code = ? AND Mah = ? AND Roz = ?"))
        // All the lines of the invoice, as they were loaded (the key names one invoice).
        , deleteAllLines(db, QStringLiteral("DELETE FROM Data_FactKh2 WHERE Type = ? AND Code = ?"))
        // The original's lines by its key, then those of its other returns: their headers
        // first (found by the original's code in Sh_F), then their lines by key. A join would
        // let SQLite start from the lines of the whole kind.
        , returnable(db, QStringLiteral("SELECT N1, N4, Type FROM Data_FactKh2 WHERE Type = ? AND Code = ? AND "
                                        "N1 <> '' UNION ALL SELECT N1, N4, Type FROM Data_FactKh2 WHERE Type = ? "
                                        "AND Code IN (SELECT Code FROM Data_FactKh1 WHERE Type = ? AND Sh_F = ? AND "
                                        "Code <> ?) AND N1 <> ''"))
    {
    }
    PreparedStatement goods;
    RowStatement goodsRows;
    RowStatement setStocks;
    RowStatement setStocksAndPrices;
    RowStatement insertLines;
    PreparedStatement lastOfType;
    PreparedStatement insertHeader;
    PreparedStatement updateHeader;
    PreparedStatement deleteHeader;
    // Also matches month and day, for deleteInvoice; deleteAllLines goes by type and code alone.
    PreparedStatement deleteLines;
    PreparedStatement deleteAllLines;
    PreparedStatement returnable;
};

// The statements are made from the member, since the parameter has been moved from by then; m_db
// must therefore be declared before m_statements.
InvoiceRows::InvoiceRows(QSqlDatabase db) : m_db(std::move(db)), m_statements(std::make_unique<Statements>(m_db)) {}

InvoiceRows::~InvoiceRows() = default;

// A PostgreSQL database is taken as one that other tills write to as well; prepareStore then makes
// ready to read the last code again for a new invoice.
bool InvoiceRows::sharedWithTills() const
{
    return SqlDialect::of(m_db).isPostgreSQL();
}

// Gives the invoice with the highest code of this type, and whether the asked code is already in
// use in it. There is no result when the type has no invoices or the statement fails. The type is
// bound twice, for the EXISTS part and for the outer query.
std::optional<LastInvoiceRow> InvoiceRows::lastOfType(int type, qint64 code) const
{
    PreparedStatement &statement = m_statements->lastOfType;
    std::optional<LastInvoiceRow> last;
    if (statement.run({type, code, type}) && statement.query().next())
        last = LastInvoiceRow{statement.query().value(0).toLongLong(), statement.query().value(1).toDouble(),
                              statement.query().value(2).toBool()};
    // Ends the read so that the prepared statement does not keep a cursor open until its next run;
    // LIMIT 1 alone does not close it.
    statement.query().finish();
    return last;
}

// MainSum is not read, so the cost keeps its default. A header loaded here needs its cost set
// before it goes to updateHeader, which writes that column too.
std::optional<InvoiceHeaderRow> InvoiceRows::header(int type, qint64 code) const
{
    // The values below are read by position, so a column added in the middle shifts each index
    // after it.
    BoundStatement head(QStringLiteral("SELECT Code, Sh_F, DateS, ShF, DT, NameF, FamilyF, PP, Rem, SumT, "
                                       "SumP, CodeF, Mah, Roz FROM Data_FactKh1"));
    head.where(QStringLiteral("Type = %1").arg(head.bind(type)));
    head.where(QStringLiteral("Code = %1").arg(head.bind(code)));
    QSqlQuery stored = head.run(m_db);
    if (!stored.next())
        return std::nullopt;
    InvoiceHeaderRow h;
    h.type = type;
    h.code = stored.value(0).toLongLong();
    h.number = stored.value(1).toDouble();
    h.date = stored.value(2).toString();
    h.description = stored.value(3).toString();
    h.discount = stored.value(4).toString();
    h.name = stored.value(5).toString();
    h.family = stored.value(6).toString();
    h.paid = stored.value(7).toLongLong();
    h.remainder = stored.value(8).toLongLong();
    h.count = Quantity::fromStored(stored.value(9).toDouble());
    h.total = stored.value(10).toLongLong();
    if (!stored.value(11).isNull())
        h.party = stored.value(11).toLongLong();
    h.month = stored.value(12).toInt();
    h.day = stored.value(13).toInt();
    return h;
}

// R is the line's number within its invoice, given by insertLines, so this order brings the lines
// back as they were entered. Each row is rebuilt from texts; N6 is not read because it is derived
// from the total when stored.
QList<InvoiceLineRow> InvoiceRows::lines(int type, qint64 code) const
{
    BoundStatement lines(QStringLiteral("SELECT N1, N2, N3, N4, N5 FROM Data_FactKh2"));
    lines.where(QStringLiteral("Type = %1").arg(lines.bind(type)));
    lines.where(QStringLiteral("Code = %1").arg(lines.bind(code)));
    lines.append(QStringLiteral("ORDER BY R"));
    QSqlQuery stored = lines.run(m_db);
    QList<InvoiceLineRow> rows;
    // Older files hold the grid's empty rows too: they come back as they were stored.
    while (stored.next())
        rows.append(lineFromTexts(stored.value(0).toString(), stored.value(1).toString(), stored.value(2).toString(),
                                  stored.value(3).toString(), stored.value(4).toString()));
    return rows;
}

// Gives the original's lines and those of its other returns in one list, told apart by their type.
// The return being edited is left out so that it does not count against itself. With a sale of 10,
// returned by 3 on return 5 and by 2 on return 7, asking for return 7 gives 10 of type 3 and 3 of
// type 4, which leaves 7 to return.
QList<ReturnableLineRow> InvoiceRows::returnableLines(int originalType, qint64 originalCode, int returnType,
                                                      qint64 returnCode) const
{
    PreparedStatement &statement = m_statements->returnable;
    QList<ReturnableLineRow> lines;
    // returnType is bound twice, for the lines and for the headers; originalCode returns as the
    // Sh_F to look for, and returnCode is the one excluded. A failed run gives an empty list, and
    // a count that cannot be parsed becomes a default Quantity.
    if (statement.run({originalType, originalCode, returnType, returnType, originalCode, returnCode}))
        while (statement.query().next())
            lines.append({statement.query().value(0).toString(),
                          Quantity::parse(statement.query().value(1).toString()).value_or(Quantity()),
                          statement.query().value(2).toInt()});
    statement.query().finish();
    return lines;
}

// No result means either that no goods has this name or that the read failed; the overload for
// several names tells the two apart.
std::optional<GoodsStockRow> InvoiceRows::goods(const QString &name)
{
    std::optional<GoodsStockRow> row;
    PreparedStatement &statement = m_statements->goods;
    if (statement.run({name}) && statement.query().next())
        row = GoodsStockRow{Quantity::fromStored(statement.query().value(0).toDouble()),
                            statement.query().value(1).toLongLong()};
    statement.query().finish();
    return row;
}

// A name that is not found is simply absent from the hash, while a failed read gives no hash at
// all.
std::optional<QHash<QString, GoodsStockRow>> InvoiceRows::goods(const QStringList &names)
{
    QList<QVariantList> asked;
    asked.reserve(names.size());
    for (const QString &name : names)
        asked.append({name});
    QHash<QString, GoodsStockRow> found;
    // The callback may be handed one name or a whole array of them, so it loops over all rows
    // returned and adds them to the same hash.
    const bool read =
        m_statements->goodsRows.run(asked, [&found](PreparedStatement &statement, const QVariantList &values) {
            if (!statement.run(values))
                return false;
            // Where several rows share a name the first one read counts, as in the overload for a
            // single name, which reads just one row.
            while (statement.query().next())
                if (const QString name = statement.query().value(0).toString(); !found.contains(name))
                    found.insert(name, GoodsStockRow{Quantity::fromStored(statement.query().value(1).toDouble()),
                                                     statement.query().value(2).toLongLong()});
            statement.query().finish();
            return true;
        });
    // After a failure the hash may already hold some names; it is dropped so that a partial read
    // cannot pass for missing goods.
    return read ? std::optional(found) : std::nullopt;
}

QHash<QString, Quantity> InvoiceRows::stocks(const QStringList &names) const
{
    QHash<QString, Quantity> stocks;
    // Without names the condition would be IN (), which PostgreSQL rejects.
    if (names.isEmpty())
        return stocks;
    BoundStatement goods(QStringLiteral("SELECT Name, NumberK FROM Data_Anbar"));
    QStringList bound;
    // Each name is bound as a value, and only the placeholders that bind returns are joined into
    // the SQL text.
    for (const QString &name : names)
        bound << goods.bind(name);
    goods.where(QStringLiteral("Name IN (%1)").arg(bound.join(QStringLiteral(", "))));
    QSqlQuery rows = goods.run(m_db);
    while (rows.next())
        stocks.insert(rows.value(0).toString(), Quantity::fromStored(rows.value(1).toDouble()));
    return stocks;
}

// Prepares the statements that storing one invoice runs, before the store begins. The flags must
// describe the same store: a new invoice or a change, whether it sets goods prices, and whether it
// is checked against an original.
void InvoiceRows::prepareStore(bool change, bool setsPrices, bool returns)
{
    Statements &statements = *m_statements;
    if (!change && sharedWithTills())
        statements.lastOfType.prepare(); // the code is read again under the lock
    statements.goodsRows.prepare();
    // A change replaces the lines as a whole, so it needs this deletion beside the insertion
    // below.
    if (change)
        statements.deleteAllLines.prepare();
    statements.insertLines.prepare();
    if (setsPrices)
        statements.setStocksAndPrices.prepare();
    // A new purchase thus prepares only setStocksAndPrices, a changed purchase both statements,
    // and a kind that sets no prices only setStocks.
    if (!setsPrices || change) // a purchase's goods that leave it keep their prices
        statements.setStocks.prepare();
    (change ? statements.updateHeader : statements.insertHeader).prepare();
    if (returns)
        statements.returnable.prepare();
}

namespace {

// The header's stored values from Sh_F to CodeF, in the order both header statements name them.
QVariantList headerValues(const InvoiceHeaderRow &h)
{
    // An unset cost is stored as NULL, which keeps it distinct from a cost of 0.
    const QVariant cost = h.cost ? QVariant(*h.cost) : QVariant(QMetaType(QMetaType::LongLong));
    // The date key and the three amount texts are derived here from the values beside them, so the
    // stored pairs agree. The list must stay at 18 values in this order, because both header
    // statements bind it by position.
    return {h.number,
            h.date,
            DateKey(h.date),
            h.name,
            h.family,
            h.discount,
            h.description,
            h.paid,
            h.remainder,
            h.total,
            amountText(h.paid),
            amountText(h.remainder),
            amountText(h.total),
            h.count.toStored(),
            cost,
            h.month,
            h.day,
            partyCode(h)};
}

} // namespace

bool InvoiceRows::insertHeader(Operation &operation, const InvoiceHeaderRow &h)
{
    // The code goes into R as well as into Code; updateHeader looks for both and would miss a
    // header where they differ.
    return operation.write(m_statements->insertHeader, QVariantList{h.code, h.type, h.code} + headerValues(h));
}

bool InvoiceRows::updateHeader(Operation &operation, const InvoiceHeaderRow &h)
{
    // Found by Type and R; R always equals Code, and naming Code too lets the key index serve.
    return operation.write(m_statements->updateHeader, headerValues(h) + QVariantList{h.type, h.code, h.code});
}

// Each line gets a copy of the header's party, month and day. deleteInvoice and the line report
// select by these copies, so a header that changes them needs its lines written again.
bool InvoiceRows::insertLines(Operation &operation, const InvoiceHeaderRow &header, const QList<InvoiceLineRow> &lines)
{
    QList<QVariantList> rows;
    rows.reserve(lines.size());
    // Only the filled rows, numbered from 1 without gaps (the grid is padded when loaded).
    for (const InvoiceLineRow &line : lines) {
        if (isBlank(line))
            continue;
        const QString total = lineText(line, LineCell::Total);
        // N6: the line total as a number, for the reports that add them up (an unreadable
        // text as far as it reads, as it always was).
        const QString plainTotal = StripThousands(total.trimmed());
        const QVariant numericTotal = line.total             ? QVariant(double(*line.total))
                                      : plainTotal.isEmpty() ? QVariant(QMetaType(QMetaType::Double))
                                                             : QVariant(plainTotal.toDouble());
        // The number comes from the rows collected so far, not from the grid: a filled, a blank
        // and a filled row are stored as R 1 and 2.
        rows.append({header.code, header.type, qint64(rows.size() + 1), partyCode(header), header.month, header.day,
                     text(line.goods), text(lineText(line, LineCell::PurchasePrice)),
                     text(lineText(line, LineCell::SalePrice)), text(lineText(line, LineCell::Count)), text(total),
                     numericTotal});
    }
    return operation.writeRows(m_statements->insertLines, rows);
}

bool InvoiceRows::deleteLines(Operation &operation, int type, qint64 code)
{
    // Uses deleteAllLines, not the statement called deleteLines: a change may have moved the
    // invoice to another day, and the old lines must go whatever day they carry.
    return operation.write(m_statements->deleteAllLines, {type, code});
}

// Month and day must be the stored ones, or no row matches. Only the header and the lines are
// deleted here; stock and payments are separate steps for the caller.
bool InvoiceRows::deleteInvoice(Operation &operation, int type, qint64 code, int month, int day)
{
    return operation.write(m_statements->deleteHeader, {type, code, month, day})
           && operation.write(m_statements->deleteLines, {type, code, month, day});
}

// Writes final stock figures, not differences, so the caller works them out from the current stock
// first. Each goods should appear once: when several array rows match one goods, PostgreSQL
// applies just one of them, and which one is not defined.
bool InvoiceRows::setStocks(Operation &operation, const QList<GoodsStockWrite> &stocks)
{
    QList<QVariantList> rows;
    rows.reserve(stocks.size());
    // The same figure goes to NumberK and BNumberK, and the name comes last because it is the key
    // of the WHERE.
    for (const GoodsStockWrite &stock : stocks)
        rows.append({stock.stock.toStored(), stock.stock.toStored(), stock.goods});
    return operation.writeRows(m_statements->setStocks, rows);
}

// Like setStocks, with the prices added. The sale price's text is taken from the caller as it is,
// so it has to match the number given with it.
bool InvoiceRows::setStocksAndPrices(Operation &operation, const QList<GoodsStockAndPricesWrite> &stocks)
{
    QList<QVariantList> rows;
    rows.reserve(stocks.size());
    for (const GoodsStockAndPricesWrite &stock : stocks)
        rows.append({stock.stock.toStored(), stock.stock.toStored(), stock.salePrice, stock.salePriceView,
                     stock.purchasePrice, stock.goods});
    return operation.writeRows(m_statements->setStocksAndPrices, rows);
}

// VatSum is appended as the last column, so the positions of the others are the same with and
// without it; it is NULL for an invoice that has no row in Vat_Invoices.
QSqlQuery InvoiceListRows::list(int type, int fromKey, int toKey, InvoiceListSettlement settlement,
                                const std::function<void(BoundStatement &)> &condition, bool withVat) const
{
    // The VAT by the invoice's key, one seek each; the search conditions name the header's columns bare.
    BoundStatement statement(
        QStringLiteral("SELECT Code, DateS, NameF, FamilyF, PPView, RemView, SumT, SumPView, R, PP, SumP, Rem")
        + (withVat ? QStringLiteral(", (SELECT v.VatSum FROM Vat_Invoices v WHERE v.Type = Data_FactKh1.Type "
                                    "AND v.Code = Data_FactKh1.Code) AS VatSum")
                   : QString())
        + QStringLiteral(" FROM Data_FactKh1"));
    statement.where(QStringLiteral("Type = %1").arg(statement.bind(type)));
    const QString from = statement.bind(fromKey);
    const QString to = statement.bind(toKey);
    // Both ends belong to the range, so equal keys list a single day. The keys are compared with
    // DS, which the header statements fill from DateKey.
    statement.where(QStringLiteral("DS >= %1 AND DS <= %2").arg(from, to));
    // Settled means a remainder of exactly 0. The other choice takes any remainder but 0, a
    // negative one included.
    if (settlement != InvoiceListSettlement::Any)
        statement.where((settlement == InvoiceListSettlement::Settled ? QStringLiteral("Rem = %1")
                                                                      : QStringLiteral("Rem <> %1"))
                            .arg(statement.bind(0)));
    // The caller's conditions narrow the ones above. The test is needed because calling an empty
    // std::function throws.
    if (condition)
        condition(statement);
    // Invoices of one day follow their codes, so the order is the same on each run.
    statement.append(QStringLiteral("ORDER BY DS, Code"));
    return statement.run(m_db);
}

} // namespace bazarnova
