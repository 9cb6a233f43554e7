// The rows of the goods (Data_Anbar) and of their groups (Group_Anbar).
#pragma once

#include "data/Operation.h"
#include "values/Quantity.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace bazarnova {

// The columns of the goods list, as screens and reports read them by name.
namespace GoodsListColumns {
inline const QString Code = QStringLiteral("Code");
inline const QString Name = QStringLiteral("Name");
inline const QString Stock = QStringLiteral("NumberK");
inline const QString PriceView = QStringLiteral("PriceView");
inline const QString Barcode = QStringLiteral("Barcode");
inline const QString R = QStringLiteral("R");
// The tax's fields, for the list's sheet.
inline const QString GoodsId = QStringLiteral("GoodsId");
inline const QString VatRate = QStringLiteral("VatRate");
} // namespace GoodsListColumns

// What the goods list is opened for: browsing the catalogue, or picking goods for an
// invoice's line, any goods (what comes into stock) or only goods in stock (what goes out).
enum class GoodsPicking { Browse, AnyGoods, InStock };

struct GoodsItem {
    qint64 key = 0;
    qint64 code = 0;
    QString name;
    QString group;
    Quantity stock;
    qint64 price = 0;
    QString priceView;
    qint64 purchasePrice = 0;         // PKH
    QString barcode;                  // empty when the goods has none
    std::optional<Quantity> minStock; // none: the goods is never reported as running low
};

// What the goods list shows: one group's goods, found by code or name prefix, and for
// an invoice the goods it may still take. Every list comes in code order, searches too,
// so that the same keys pick the same goods each time the list opens.
struct GoodsQuery {
    QString group;
    GoodsPicking picking = GoodsPicking::Browse;
    QStringList excludedNames; // goods already on the invoice (empty slots exclude nothing)
    QString codePrefix;
    QString namePrefix;
    // Ignored: every list is ordered by code. The searches used to clear it and came in
    // whatever order the index they ran on gave; the screens still set it.
    bool orderedByCode = true;
    QString barcodePrefix;
};

// A new goods as stored; its stock starts at 0.
struct NewGoods {
    qint64 code = 0; // its R too
    QString name;
    QString group;
    qint64 price = 0;
    QString priceView;
    QString barcode;
    QVariant minStock; // NULL: none
};

// The changes to a goods: name and price always, barcode and minimum when given.
struct GoodsChange {
    QString name;
    qint64 price = 0;
    QString priceView;
    std::optional<QString> barcode;
    std::optional<QVariant> minStock; // NULL: none
};

class GoodsRows {
public:
    explicit GoodsRows(QSqlDatabase db) : m_db(std::move(db)) {}

    // Columns: Code, Name, NumberK, PriceView, then R, GroupK, Price, PKH, Barcode, MinStock;
    // in code order (the name only orders duplicated codes of older files).
    QSqlQuery find(const GoodsQuery &query) const;
    static GoodsItem itemFromRow(const QSqlQuery &row);
    // Every goods of every group, in code order (an import matches its rows against them).
    QList<GoodsItem> all() const;

    std::optional<GoodsItem> byCode(qint64 code) const;
    std::optional<GoodsItem> byName(const QString &name) const;
    std::optional<GoodsItem> byBarcode(const QString &barcode) const;
    bool hasKey(qint64 key) const;
    // The last R in R order; none for an empty table.
    std::optional<qint64> lastKey() const;
    // Whether another goods (any but the one with exceptKey) has this name, or this barcode.
    bool nameTaken(const QString &name, std::optional<qint64> exceptKey) const;
    bool barcodeTaken(const QString &barcode, std::optional<qint64> exceptKey) const;

    // Each a single statement; false when it failed.
    bool insert(Operation &operation, const NewGoods &goods);
    bool update(Operation &operation, qint64 key, const GoodsChange &change);
    bool removeByCode(Operation &operation, qint64 code);

    // The condition, on the goods' own columns, of goods at or below their minimum stock.
    // The stock is read to the thousandth, as it is shown: 2.9999999999999996 of an older
    // file is 3. Goods without a minimum never run low.
    static QString lowStockCondition();
    int lowStockCount() const;
    // The codes of the goods at or below their minimum, in code order.
    QList<qint64> lowStockCodes() const;
    // The goods of these names with a minimum whose stock is (or is not) at or below it, in code order.
    QStringList namesAtMinimum(const QStringList &names, bool low) const;

private:
    QSqlDatabase m_db;
};

class GoodsGroupRows {
public:
    explicit GoodsGroupRows(QSqlDatabase db) : m_db(std::move(db)) {}

    // Group names beginning with the typed text (all for an empty one), in the table's order.
    QStringList names(const QString &prefix) const;
    bool exists(const QString &name) const;
    bool hasGoods(const QString &name) const;
    bool insert(Operation &operation, const QString &name);
    bool remove(Operation &operation, const QString &name);

private:
    QSqlDatabase m_db;
};

} // namespace bazarnova
