// The statements over the goods and their groups.
#include "books/GoodsRows.h"

#include "data/BoundStatement.h"

#include <QSqlError>

namespace bazarnova {

namespace {

// Reads and writes the goods and their groups, building each statement as it is needed. The goods'
// readings share this SELECT and turn rows into items in itemFromRow, which goes by column
// position, so the two must change together. Checks for taken names, codes and groups go through
// anyRow, and every low-stock reading uses the one condition of lowStockCondition. The writes do
// not look for duplicates or dependent rows themselves, so callers ask nameTaken, barcodeTaken,
// exists or hasGoods beforehand.
const QString kColumns =
    QStringLiteral("SELECT Code, Name, NumberK, PriceView, R, GroupK, Price, PKH, Barcode, MinStock, GoodsId, VatRate "
                   "FROM Data_Anbar");

// Takes the first row and ignores further ones; the statements passed in set no order, so among
// several matches the database decides which it is.
std::optional<GoodsItem> firstItem(const BoundStatement &statement, const QSqlDatabase &db)
{
    QSqlQuery query = statement.run(db);
    if (!query.next())
        return std::nullopt;
    return GoodsRows::itemFromRow(query);
}

// Whether a row of the table matches the condition (its one placeholder for the value), the
// goods with R exceptKey left out.
bool anyRow(const QSqlDatabase &db, const QString &table, const QString &condition, const QVariant &value,
            std::optional<qint64> exceptKey = std::nullopt)
{
    // The table and the condition become part of the SQL text and must come from the code's own
    // constants; only the value and the key are bound.
    BoundStatement statement(QStringLiteral("SELECT 1 FROM %1").arg(table));
    statement.where(condition.arg(statement.bind(value)));
    if (exceptKey)
        statement.where(QStringLiteral("R <> %1").arg(statement.bind(*exceptKey)));
    return statement.run(db).next();
}

const QString kGoods = QStringLiteral("Data_Anbar");
const QString kGroups = QStringLiteral("Group_Anbar");

// The unique index holds only the goods that have a barcode: the second term lets it serve.
const QString kBarcodeIs = QStringLiteral("Barcode = %1 AND Barcode <> ''");

} // namespace

// Gives the goods of one group, narrowed by the prefixes typed for code, name and barcode.
QSqlQuery GoodsRows::find(const GoodsQuery &request) const
{
    BoundStatement statement(kColumns);
    statement.where(QStringLiteral("GroupK = %1").arg(statement.bind(request.group)));
    statement.where(PrefixSearch::codeCondition(statement, QStringLiteral("Code"), request.codePrefix));
    statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Name"), request.namePrefix));
    statement.where(PrefixSearch::textCondition(statement, QStringLiteral("Barcode"), request.barcodePrefix));
    // Browsing shows the whole group. When picking goods, the excluded names drop out, and InStock
    // also hides goods whose stock is zero or negative.
    if (request.picking != GoodsPicking::Browse) {
        QStringList excluded;
        for (const QString &name : request.excludedNames)
            if (!name.isEmpty())
                excluded << statement.bind(name);
        // Tested after the empty names were skipped, because NOT IN with an empty list is not
        // standard SQL.
        if (!excluded.isEmpty())
            statement.where(QStringLiteral("Name NOT IN (%1)").arg(excluded.join(QLatin1String(", "))));
        // Only goods in stock can be sold or returned to a seller.
        if (request.picking == GoodsPicking::InStock)
            statement.where(QStringLiteral("NumberK > 0"));
    }
    statement.append(QStringLiteral("ORDER BY Code, Name"));
    return statement.run(m_db);
}

QList<GoodsItem> GoodsRows::all() const
{
    BoundStatement statement(kColumns);
    statement.append(QStringLiteral("ORDER BY Code, Name"));
    QSqlQuery rows = statement.run(m_db);
    QList<GoodsItem> items;
    while (rows.next())
        items.append(itemFromRow(rows));
    return items;
}

// Expects a row of kColumns: 0 is Code, 4 is R and 9 MinStock. GoodsId and VatRate, at 10 and 11,
// are not read into the item.
GoodsItem GoodsRows::itemFromRow(const QSqlQuery &row)
{
    GoodsItem item;
    item.code = row.value(0).toLongLong();
    item.name = row.value(1).toString();
    item.stock = Quantity::fromStored(row.value(2).toDouble());
    item.priceView = row.value(3).toString();
    item.key = row.value(4).toLongLong();
    item.group = row.value(5).toString();
    item.price = row.value(6).toLongLong();
    item.purchasePrice = row.value(7).toLongLong();
    item.barcode = row.value(8).toString();
    // NULL means that the goods have no minimum, which differs from a minimum of 0, so the field
    // is then left unset.
    if (const QVariant minStock = row.value(9); !minStock.isNull())
        item.minStock = Quantity::fromStored(minStock.toDouble());
    return item;
}

std::optional<GoodsItem> GoodsRows::byCode(qint64 code) const
{
    BoundStatement statement(kColumns);
    statement.where(QStringLiteral("Code = %1").arg(statement.bind(code)));
    return firstItem(statement, m_db);
}

std::optional<GoodsItem> GoodsRows::byName(const QString &name) const
{
    BoundStatement statement(kColumns);
    statement.where(QStringLiteral("Name = %1").arg(statement.bind(name)));
    return firstItem(statement, m_db);
}

std::optional<GoodsItem> GoodsRows::byBarcode(const QString &barcode) const
{
    BoundStatement statement(kColumns);
    statement.where(kBarcodeIs.arg(statement.bind(barcode)));
    return firstItem(statement, m_db);
}

bool GoodsRows::hasKey(qint64 key) const
{
    return anyRow(m_db, kGoods, QStringLiteral("R = %1"), key);
}

// Empty when there are no goods, so a caller can tell that from a key.
std::optional<qint64> GoodsRows::lastKey() const
{
    QSqlQuery query = BoundStatement(QStringLiteral("SELECT R FROM Data_Anbar ORDER BY R DESC LIMIT 1")).run(m_db);
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

// When goods are being edited, exceptKey is their own R; without it their unchanged name would
// count as taken.
bool GoodsRows::nameTaken(const QString &name, std::optional<qint64> exceptKey) const
{
    return anyRow(m_db, kGoods, QStringLiteral("Name = %1"), name, exceptKey);
}

bool GoodsRows::barcodeTaken(const QString &barcode, std::optional<qint64> exceptKey) const
{
    return anyRow(m_db, kGoods, kBarcodeIs, barcode, exceptKey);
}

bool GoodsRows::insert(Operation &operation, const NewGoods &goods)
{
    // The text ends inside the open parenthesis of VALUES; the joined placeholders and the closing
    // one are appended below.
    BoundStatement statement(QStringLiteral("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, "
                                            "Price, PriceView, PKH, Barcode, MinStock) VALUES ("));
    // In the order of the columns above; a braced list is evaluated left to right, so the binding
    // keeps that order too. The code is bound twice because new goods get the same number for R
    // and Code. Both stock columns and PKH start at 0.
    const QStringList values{statement.bind(goods.code),
                             statement.bind(goods.code),
                             statement.bind(goods.name),
                             statement.bind(goods.group),
                             statement.bind(0.0),
                             statement.bind(0.0),
                             statement.bind(goods.price),
                             statement.bind(goods.priceView),
                             statement.bind(0),
                             statement.bind(goods.barcode),
                             statement.bind(goods.minStock)};
    statement.append(values.join(QLatin1String(", ")) + QLatin1Char(')'));
    return operation.write(statement);
}

bool GoodsRows::update(Operation &operation, qint64 key, const GoodsChange &change)
{
    BoundStatement statement(QStringLiteral("UPDATE Data_Anbar SET"));
    const QString price = statement.bind(change.price);
    const QString priceView = statement.bind(change.priceView);
    const QString name = statement.bind(change.name);
    statement.append(QStringLiteral("Price = %1, PriceView = %2, Name = %3").arg(price, priceView, name));
    // The optional columns are written only when the change carries them, and otherwise keep their
    // stored value. Each can begin with a comma because three assignments always stand before it.
    if (change.barcode)
        statement.append(QStringLiteral(", Barcode = %1").arg(statement.bind(*change.barcode)));
    if (change.minStock)
        statement.append(QStringLiteral(", MinStock = %1").arg(statement.bind(*change.minStock)));
    statement.where(QStringLiteral("R = %1").arg(statement.bind(key)));
    return operation.write(statement);
}

bool GoodsRows::removeByCode(Operation &operation, qint64 code)
{
    BoundStatement statement(QStringLiteral("DELETE FROM Data_Anbar"));
    statement.where(QStringLiteral("Code = %1").arg(statement.bind(code)));
    return operation.write(statement);
}

QString GoodsRows::lowStockCondition()
{
    // Stock equal to the minimum is already low. Rounding drops the tiny remainders of
    // floating-point sums: with a minimum of 2, a stock of 2.0004 counts as 2 and is low, while
    // 2.001 is not. The outer parentheses let namesAtMinimum put NOT in front.
    return QStringLiteral("(MinStock IS NOT NULL AND round(NumberK, 3) <= MinStock)");
}

int GoodsRows::lowStockCount() const
{
    QSqlQuery query =
        BoundStatement(QStringLiteral("SELECT COUNT(*) FROM Data_Anbar WHERE ") + lowStockCondition()).run(m_db);
    if (!query.next())
        return 0;
    return query.value(0).toInt();
}

// Uses the same condition as lowStockCount, so the list and the count agree as long as the goods
// do not change in between.
QList<qint64> GoodsRows::lowStockCodes() const
{
    QSqlQuery query =
        BoundStatement(QStringLiteral("SELECT Code FROM Data_Anbar WHERE ") + lowStockCondition() + " ORDER BY Code")
            .run(m_db);
    QList<qint64> codes;
    while (query.next())
        codes << query.value(0).toLongLong();
    return codes;
}

QStringList GoodsRows::namesAtMinimum(const QStringList &goodsNames, bool low) const
{
    // Code is selected although only the name is returned, since with DISTINCT the ORDER BY may
    // name only selected columns. A name held under two codes therefore comes back twice.
    BoundStatement statement(QStringLiteral("SELECT DISTINCT Name, Code FROM Data_Anbar"));
    QStringList names;
    for (const QString &name : goodsNames)
        if (!name.isEmpty())
            names << statement.bind(name);
    // Without names there is nothing to ask, and the IN list would be empty.
    if (names.isEmpty())
        return {};
    statement.where(QStringLiteral("Name IN (%1)").arg(names.join(QLatin1String(", "))));
    // Needed when low is false: for goods without a minimum the condition is false, so its NOT
    // would be true and they would be reported as above a minimum they do not have.
    statement.where(QStringLiteral("MinStock IS NOT NULL"));
    statement.where(low ? lowStockCondition() : QStringLiteral("NOT ") + lowStockCondition());
    statement.append(QStringLiteral("ORDER BY Code, Name"));
    QSqlQuery query = statement.run(m_db);
    QStringList found;
    while (query.next())
        found << query.value(0).toString();
    return found;
}

// Sets no order, so the names come as the database gives them.
QStringList GoodsGroupRows::names(const QString &prefix) const
{
    BoundStatement statement(QStringLiteral("SELECT Name FROM Group_Anbar"));
    statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Name"), prefix));
    QSqlQuery query = statement.run(m_db);
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

bool GoodsGroupRows::exists(const QString &name) const
{
    return anyRow(m_db, kGroups, QStringLiteral("Name = %1"), name);
}

// Goods refer to their group by name in GroupK, so the search is in the goods' table and not in
// that of the groups.
bool GoodsGroupRows::hasGoods(const QString &name) const
{
    return anyRow(m_db, kGoods, QStringLiteral("GroupK = %1"), name);
}

bool GoodsGroupRows::insert(Operation &operation, const QString &name)
{
    BoundStatement statement(QStringLiteral("INSERT INTO Group_Anbar (Name) VALUES ("));
    statement.append(statement.bind(name) + QLatin1Char(')'));
    return operation.write(statement);
}

// Deletes the group's row alone. Goods that still name it keep the name in GroupK, which is what
// hasGoods can tell beforehand.
bool GoodsGroupRows::remove(Operation &operation, const QString &name)
{
    BoundStatement statement(QStringLiteral("DELETE FROM Group_Anbar"));
    statement.where(QStringLiteral("Name = %1").arg(statement.bind(name)));
    return operation.write(statement);
}

} // namespace bazarnova
