#include "catalogue/Goods.h"

#include "data/WriteFailure.h"
#include "values/Amount.h"
#include "values/NumericInput.h"
#include "data/Transaction.h"

#include <QCollator>
#include <QLocale>
#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace bazarnova {

namespace {

constexpr int kNameLimit = 255;
constexpr int kGroupLimit = 50;
constexpr int kBarcodeLimit = 32;
const QString kColumns =
    QStringLiteral("SELECT Code, Name, NumberK, PriceView, R, GroupK, Price, PKH, Barcode, MinStock FROM Data_Anbar");

std::optional<qint64> parseCode(const QString &text)
{
    bool ok = false;
    const qint64 code = text.trimmed().toLongLong(&ok);
    if (!ok || code < 1 || code > kAmountLimit)
        return std::nullopt;
    return code;
}

} // namespace

QSqlQuery GoodsCatalogue::find(const GoodsQuery &request) const
{
    BoundStatement statement(kColumns);
    statement.where(QStringLiteral("GroupK = %1").arg(statement.bind(request.group)));
    statement.where(PrefixSearch::codeCondition(statement, QStringLiteral("Code"), request.codePrefix));
    statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Name"), request.namePrefix));
    statement.where(PrefixSearch::textCondition(statement, QStringLiteral("Barcode"), latinDigits(request.barcodePrefix.trimmed())));
    if (request.picking != GoodsPicking::Browse) {
        QStringList excluded;
        for (const QString &name : request.excludedNames)
            if (!name.isEmpty())
                excluded << statement.bind(name);
        if (!excluded.isEmpty())
            statement.where(QStringLiteral("Name NOT IN (%1)").arg(excluded.join(QLatin1String(", "))));
        // Only goods in stock can be sold or returned to a seller.
        if (request.picking == GoodsPicking::InStock)
            statement.where(QStringLiteral("NumberK > 0"));
    }
    // The name, after the code, only puts duplicated codes of older files in one order.
    statement.append(QStringLiteral("ORDER BY Code, Name"));
    return statement.run(m_db);
}

GoodsItem GoodsCatalogue::itemFromRow(const QSqlQuery &row)
{
    GoodsItem item;
    item.code = row.value(0).toLongLong();
    item.name = row.value(1).toString();
    item.stock = Quantity::fromStored(row.value(2).toDouble());
    item.priceView = row.value(3).toString();
    item.r = row.value(4).toLongLong();
    item.group = row.value(5).toString();
    item.price = row.value(6).toLongLong();
    item.purchasePrice = row.value(7).toLongLong();
    item.barcode = row.value(8).toString();
    if (const QVariant minStock = row.value(9); !minStock.isNull())
        item.minStock = Quantity::fromStored(minStock.toDouble());
    return item;
}

std::optional<GoodsItem> GoodsCatalogue::byCode(qint64 code) const
{
    BoundStatement statement(kColumns);
    statement.where(QStringLiteral("Code = %1").arg(statement.bind(code)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    return itemFromRow(query);
}

std::optional<GoodsItem> GoodsCatalogue::byName(const QString &name) const
{
    BoundStatement statement(kColumns);
    statement.where(QStringLiteral("Name = %1").arg(statement.bind(name)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    return itemFromRow(query);
}

std::optional<GoodsItem> GoodsCatalogue::scanned(const QString &typed) const
{
    const QString digits = latinDigits(typed.trimmed());
    if (digits.isEmpty())
        return std::nullopt;
    BoundStatement statement(kColumns);
    // The unique index holds only the goods that have a barcode: the second term lets it serve.
    statement.where(QStringLiteral("Barcode = %1 AND Barcode <> ''").arg(statement.bind(digits)));
    QSqlQuery query = statement.run(m_db);
    if (query.next())
        return itemFromRow(query);
    if (const std::optional<qint64> code = parseCode(digits))
        return byCode(*code);
    return std::nullopt;
}

bool GoodsCatalogue::codeUsed(const QString &codeText) const
{
    BoundStatement statement(QStringLiteral("SELECT 1 FROM Data_Anbar"));
    statement.where(QStringLiteral("R = %1").arg(statement.bind(codeText.trimmed().toLongLong())));
    QSqlQuery query = statement.run(m_db);
    return query.next();
}

qint64 GoodsCatalogue::nextCode() const
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT R FROM Data_Anbar ORDER BY R DESC LIMIT 1")) || !query.next())
        return 1;
    return query.value(0).toLongLong() + 1;
}

Outcome<QString> GoodsCatalogue::checkName(const QString &typedName, std::optional<qint64> exceptR) const
{
    // Invoice lines find their goods by the exact name and carry it trimmed: an item
    // stored with blanks around its name would never have its stock moved.
    const QString name = typedName.trimmed();
    if (name.isEmpty())
        return Outcome<QString>::failure(GoodsTexts::NameMissing);
    if (name.size() > kNameLimit)
        return Outcome<QString>::failure(GoodsTexts::NameTooLong);
    BoundStatement statement(QStringLiteral("SELECT R FROM Data_Anbar"));
    statement.where(QStringLiteral("Name = %1").arg(statement.bind(name)));
    if (exceptR)
        statement.where(QStringLiteral("R <> %1").arg(statement.bind(*exceptR)));
    QSqlQuery query = statement.run(m_db);
    // For the same reason two items may not share a name.
    if (query.next())
        return Outcome<QString>::failure(GoodsTexts::NameUsed);
    return Outcome<QString>::success(name);
}

Outcome<QString> GoodsCatalogue::checkBarcode(const QString &typed, std::optional<qint64> exceptR) const
{
    const QString barcode = latinDigits(typed.trimmed());
    if (barcode.isEmpty())
        return Outcome<QString>::success(QString());
    if (barcode.size() > kBarcodeLimit || !std::all_of(barcode.begin(), barcode.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return Outcome<QString>::failure(GoodsTexts::BadBarcode);
    BoundStatement statement(QStringLiteral("SELECT R FROM Data_Anbar"));
    statement.where(QStringLiteral("Barcode = %1 AND Barcode <> ''").arg(statement.bind(barcode)));
    if (exceptR)
        statement.where(QStringLiteral("R <> %1").arg(statement.bind(*exceptR)));
    // One scan must name one goods.
    if (statement.run(m_db).next())
        return Outcome<QString>::failure(GoodsTexts::BarcodeUsed);
    return Outcome<QString>::success(barcode);
}

Outcome<QVariant> GoodsCatalogue::checkMinStock(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return Outcome<QVariant>::success(QVariant()); // NULL: no minimum
    const std::optional<Quantity> minimum = Quantity::parse(typed);
    if (!minimum)
        return Outcome<QVariant>::failure(GoodsTexts::BadMinStock);
    return Outcome<QVariant>::success(minimum->toStored());
}

Status GoodsCatalogue::add(const QString &codeText, const QString &typedName, const QString &priceText,
                           const QString &group, const QString &typedBarcode, const QString &typedMinStock)
{
    if (typedName.isEmpty() || priceText.trimmed().isEmpty())
        return failed(GoodsTexts::Incomplete);
    const std::optional<qint64> code = parseCode(codeText);
    if (!code)
        return failed(GoodsTexts::BadCode);
    if (codeUsed(codeText))
        return failed(GoodsTexts::CodeUsed);
    const Outcome<qint64> price = parseAmount(priceText);
    if (!price)
        return failed(price.error());
    const Outcome<QString> name = checkName(typedName, std::nullopt);
    if (!name)
        return Status::failure(name);
    const Outcome<QString> barcode = checkBarcode(typedBarcode, std::nullopt);
    if (!barcode)
        return Status::failure(barcode);
    const Outcome<QVariant> minStock = checkMinStock(typedMinStock);
    if (!minStock)
        return Status::failure(minStock);

    BoundStatement statement(QStringLiteral("INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, "
                                            "Price, PriceView, PKH, Barcode, MinStock) VALUES ("));
    const QStringList values{statement.bind(*code), statement.bind(*code), statement.bind(name.value()),
                             statement.bind(group), statement.bind(0.0), statement.bind(0.0),
                             statement.bind(price.value()), statement.bind(priceText.trimmed()),
                             statement.bind(0), statement.bind(barcode.value()), statement.bind(minStock.value())};
    statement.append(values.join(QLatin1String(", ")) + QLatin1Char(')'));
    QSqlQuery query = statement.run(m_db);
    return query.lastError().isValid() ? writeFailed(GoodsTexts::Failed) : succeeded();
}

Status GoodsCatalogue::change(qint64 r, const QString &typedName, const QString &priceText,
                              const std::optional<QString> &typedBarcode,
                              const std::optional<QString> &typedMinStock)
{
    if (typedName.isEmpty() || priceText.trimmed().isEmpty())
        return failed(GoodsTexts::Incomplete);
    const Outcome<qint64> price = parseAmount(priceText);
    if (!price)
        return failed(price.error());
    const Outcome<QString> name = checkName(typedName, r);
    if (!name)
        return Status::failure(name);
    const Outcome<QString> barcode =
        typedBarcode ? checkBarcode(*typedBarcode, r) : Outcome<QString>::success(QString());
    if (!barcode)
        return Status::failure(barcode);
    const Outcome<QVariant> minStock =
        typedMinStock ? checkMinStock(*typedMinStock) : Outcome<QVariant>::success(QVariant());
    if (!minStock)
        return Status::failure(minStock);
    BoundStatement statement(QStringLiteral("UPDATE Data_Anbar SET"));
    const QString priceValue = statement.bind(price.value());
    const QString priceView = statement.bind(priceText.trimmed());
    const QString nameValue = statement.bind(name.value());
    statement.append(QStringLiteral("Price = %1, PriceView = %2, Name = %3").arg(priceValue, priceView, nameValue));
    if (typedBarcode)
        statement.append(QStringLiteral(", Barcode = %1").arg(statement.bind(barcode.value())));
    if (typedMinStock)
        statement.append(QStringLiteral(", MinStock = %1").arg(statement.bind(minStock.value())));
    statement.where(QStringLiteral("R = %1").arg(statement.bind(r)));
    QSqlQuery query = statement.run(m_db);
    return query.lastError().isValid() ? writeFailed(GoodsTexts::Failed) : succeeded();
}

Status GoodsCatalogue::remove(qint64 code)
{
    const std::optional<GoodsItem> item = byCode(code);
    if (!item)
        return writeFailed(GoodsTexts::Failed);
    // The stock counts as a whole number, halves to even: 0.4 and 0.5 are nothing, 0.6 is one.
    if (divideRoundHalfEven(item->stock.thousandths(), Quantity::kScale) != 0)
        return failed(GoodsTexts::InStock);
    BoundStatement statement(QStringLiteral("DELETE FROM Data_Anbar"));
    statement.where(QStringLiteral("Code = %1").arg(statement.bind(code)));
    QSqlQuery query = statement.run(m_db);
    return query.lastError().isValid() ? writeFailed(GoodsTexts::Failed) : succeeded();
}

QStringList GoodsGroups::find(const QString &typedPrefix) const
{
    BoundStatement statement(QStringLiteral("SELECT Name FROM Group_Anbar"));
    statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Name"), typedPrefix.trimmed()));
    QSqlQuery query = statement.run(m_db);
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    // Persian alphabetical order: code-point order would put پ چ ژ ک گ ی last.
    QCollator persian(QLocale(QLocale::Persian, QLocale::Iran));
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) { return persian.compare(a, b) < 0; });
    return names;
}

Status GoodsGroups::add(const QString &typedName)
{
    const QString name = typedName.trimmed();
    if (name.isEmpty())
        return failed(GoodsTexts::GroupMissing);
    if (name.size() > kGroupLimit)
        return failed(GoodsTexts::GroupTooLong);
    BoundStatement exists(QStringLiteral("SELECT 1 FROM Group_Anbar"));
    exists.where(QStringLiteral("Name = %1").arg(exists.bind(name)));
    if (exists.run(m_db).next())
        return failed(GoodsTexts::GroupUsed);
    BoundStatement insert(QStringLiteral("INSERT INTO Group_Anbar (Name) VALUES ("));
    insert.append(insert.bind(name) + QLatin1Char(')'));
    return insert.run(m_db).lastError().isValid() ? writeFailed(GoodsTexts::Failed) : succeeded();
}

Status GoodsGroups::remove(const QString &typedName)
{
    const QString name = typedName.trimmed();
    BoundStatement used(QStringLiteral("SELECT 1 FROM Data_Anbar"));
    used.where(QStringLiteral("GroupK = %1").arg(used.bind(name)));
    if (used.run(m_db).next())
        return failed(GoodsTexts::GroupInUse);
    BoundStatement statement(QStringLiteral("DELETE FROM Group_Anbar"));
    statement.where(QStringLiteral("Name = %1").arg(statement.bind(name)));
    return statement.run(m_db).lastError().isValid() ? writeFailed(GoodsTexts::Failed) : succeeded();
}

} // namespace bazarnova
