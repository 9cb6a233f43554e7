/*
 * Checks what is typed about goods and their groups, and passes it on to the row classes only when
 * every check holds. Adding and changing goods share the same name, barcode and minimum stock
 * checks, which return either the cleaned value or the text of the error. The cleaned value is the
 * one stored, so later lookups by name or barcode compare like with like. Writes go through
 * writeWhole as one operation, in most cases together with a journal record.
 */
#include "catalogue/Goods.h"

#include "data/WriteFailure.h"
#include "values/Amount.h"
#include "values/NumericInput.h"
#include "values/StoredText.h"

#include <QCollator>
#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace bazarnova {

namespace {

// Lengths are measured after trimming, in QString's UTF-16 units; a text exactly at the limit
// passes.
constexpr int kNameLimit = 255;
constexpr int kGroupLimit = 50;
constexpr int kBarcodeLimit = 32;

// Accepts whole numbers from 1 to kAmountLimit, blanks around them ignored. Empty text, letters, 0
// and numbers too large for qint64 all give nullopt.
std::optional<qint64> parseCode(const QString &text)
{
    bool ok = false;
    const qint64 code = text.trimmed().toLongLong(&ok);
    if (!ok || code < 1 || code > kAmountLimit)
        return std::nullopt;
    return code;
}

} // namespace

// Only the barcode prefix is normalised, the same way checkBarcode does before storing, so that
// prefix and stored barcode can match. The other fields go on as they came.
QSqlQuery GoodsCatalogue::find(const GoodsQuery &request) const
{
    GoodsQuery query = request;
    query.barcodePrefix = latinDigits(request.barcodePrefix.trimmed());
    return m_rows.find(query);
}

std::optional<GoodsItem> GoodsCatalogue::byCode(qint64 code) const
{
    return m_rows.byCode(code);
}

std::optional<GoodsItem> GoodsCatalogue::byName(const QString &name) const
{
    return m_rows.byName(name);
}

// The barcode is tried before the code, so if one item has barcode 12 and another has code 12,
// typing 12 finds the first. Typing 0012 with no such barcode falls through to the code and finds
// item 12.
std::optional<GoodsItem> GoodsCatalogue::scanned(const QString &typed) const
{
    const QString digits = latinDigits(typed.trimmed());
    if (digits.isEmpty())
        return std::nullopt;
    if (std::optional<GoodsItem> item = m_rows.byBarcode(digits))
        return item;
    if (const std::optional<qint64> code = parseCode(digits))
        return byCode(*code);
    return std::nullopt;
}

// Text that is no number is looked up as 0, so add runs parseCode first.
bool GoodsCatalogue::codeUsed(const QString &codeText) const
{
    return m_rows.hasKey(codeText.trimmed().toLongLong());
}

// With no goods stored the first code is 1. This is a suggestion only: add still checks the code
// it is given.
qint64 GoodsCatalogue::nextCode() const
{
    return m_rows.lastKey().value_or(0) + 1;
}

Outcome<QString> GoodsCatalogue::checkName(const QString &typedName, std::optional<qint64> exceptKey) const
{
    // Invoice lines find their goods by the exact name and carry it trimmed: an item
    // stored with blanks around its name (or a pasted mark before it) would never have its
    // stock moved.
    const QString name = storableText(typedName).trimmed();
    if (name.isEmpty())
        return Outcome<QString>::failure(GoodsTexts::NameMissing);
    if (name.size() > kNameLimit)
        return Outcome<QString>::failure(GoodsTexts::NameTooLong);
    // For the same reason two items may not share a name.
    if (m_rows.nameTaken(name, exceptKey))
        return Outcome<QString>::failure(GoodsTexts::NameUsed);
    return Outcome<QString>::success(name);
}

// An empty barcode is a success and skips the duplicate check, so many goods can go without one.
// exceptKey leaves out the item being changed, which would otherwise clash with its own barcode.
Outcome<QString> GoodsCatalogue::checkBarcode(const QString &typed, std::optional<qint64> exceptKey) const
{
    const QString barcode = latinDigits(typed.trimmed());
    if (barcode.isEmpty())
        return Outcome<QString>::success(QString());
    // The explicit range from 0 to 9 is narrower than QChar::isDigit, which also accepts the
    // digits of other scripts. A blank or hyphen inside the barcode fails too.
    if (barcode.size() > kBarcodeLimit || !std::all_of(barcode.begin(), barcode.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return Outcome<QString>::failure(GoodsTexts::BadBarcode);
    // One scan must name one goods.
    if (m_rows.barcodeTaken(barcode, exceptKey))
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

// The first check that fails decides the message, and nothing is written until all have passed.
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

    // The price is kept twice, as the parsed number and as the trimmed text that was typed.
    const NewGoods goods{*code,           name.value(),    group, price.value(), priceText.trimmed(),
                         barcode.value(), minStock.value()};
    const QString after =
        journalText({QString::number(goods.code), goods.name, group, QString::number(goods.price), barcode.value()});
    // The journal record is made only after the insert succeeds, and a failure of either makes the
    // whole operation report false.
    return writeWhole(m_db, m_writes, GoodsTexts::Failed, [&](Operation &operation) {
        return m_rows.insert(operation, goods) && operation.record(Change::GoodsAdded, goods.name, {}, after);
    });
}

// For barcode and minimum stock, nullopt means the caller did not give the field, while empty text
// is a given value that means none.
Status GoodsCatalogue::change(qint64 key, const QString &typedName, const QString &priceText,
                              const std::optional<QString> &typedBarcode, const std::optional<QString> &typedMinStock)
{
    if (typedName.isEmpty() || priceText.trimmed().isEmpty())
        return failed(GoodsTexts::Incomplete);
    const Outcome<qint64> price = parseAmount(priceText);
    if (!price)
        return failed(price.error());
    const Outcome<QString> name = checkName(typedName, key);
    if (!name)
        return Status::failure(name);
    // A field that was not given gets a placeholder success so that the check below passes; its
    // value is not used.
    const Outcome<QString> barcode =
        typedBarcode ? checkBarcode(*typedBarcode, key) : Outcome<QString>::success(QString());
    if (!barcode)
        return Status::failure(barcode);
    const Outcome<QVariant> minStock =
        typedMinStock ? checkMinStock(*typedMinStock) : Outcome<QVariant>::success(QVariant());
    if (!minStock)
        return Status::failure(minStock);
    // Both optionals start empty and are set only for given fields. A cleared minimum is therefore
    // a set optional holding a null QVariant, distinct from an empty optional.
    GoodsChange goodsChange{name.value(), price.value(), priceText.trimmed(), std::nullopt, std::nullopt};
    if (typedBarcode)
        goodsChange.barcode = barcode.value();
    if (typedMinStock)
        goodsChange.minStock = minStock.value();
    const QString after =
        journalText({name.value(), QString::number(price.value()), goodsChange.barcode.value_or(QString())});
    return writeWhole(m_db, m_writes, GoodsTexts::Failed, [&](Operation &operation) {
        return m_rows.update(operation, key, goodsChange)
               && operation.record(Change::GoodsChanged, name.value(), {}, after);
    });
}

// The rounded stock is compared with zero, not tested for being above it, so a negative stock such
// as -3 also blocks removal.
Status GoodsCatalogue::remove(qint64 code)
{
    // Read before the delete, because the journal needs the name, stock and price of a row that
    // will be gone by then.
    const std::optional<GoodsItem> item = byCode(code);
    if (!item)
        return writeFailed(GoodsTexts::Failed, m_db);
    // The stock counts as a whole number, halves to even: 0.4 and 0.5 are nothing, 0.6 is one.
    if (divideRoundHalfEven(item->stock.thousandths(), Quantity::kScale) != 0)
        return failed(GoodsTexts::InStock);
    // A removal is recorded with only the text before, where a change records only the text after.
    return writeWhole(m_db, m_writes, GoodsTexts::Failed, [&](Operation &operation) {
        return m_rows.removeByCode(operation, code)
               && operation.record(Change::GoodsChanged, item->name,
                                   journalText({QString::number(item->code), item->name, item->stock.toText(),
                                                QString::number(item->price)}),
                                   {});
    });
}

QStringList GoodsGroups::find(const QString &typedPrefix) const
{
    QStringList names = m_rows.names(typedPrefix.trimmed());
    // Persian alphabetical order: code-point order would put پ چ ژ ک گ ی last.
    QCollator persian(QLocale(QLocale::Persian, QLocale::Iran));
    // std::sort needs a strict order, so names the collator finds equal must compare as not less;
    // hence < 0 and not <= 0.
    std::sort(names.begin(), names.end(),
              [&](const QString &a, const QString &b) { return persian.compare(a, b) < 0; });
    return names;
}

// The name is cleaned before the length and duplicate checks, so both judge exactly the text that
// is stored.
Status GoodsGroups::add(const QString &typedName)
{
    const QString name = storableText(typedName).trimmed();
    if (name.isEmpty())
        return failed(GoodsTexts::GroupMissing);
    if (name.size() > kGroupLimit)
        return failed(GoodsTexts::GroupTooLong);
    if (m_rows.exists(name))
        return failed(GoodsTexts::GroupUsed);
    return writeWhole(m_db, m_writes, GoodsTexts::Failed, [&](Operation &operation) {
        return m_rows.insert(operation, name) && operation.record(Change::GroupAdded, name, {}, name);
    });
}

// A group that goods still belong to is refused, which keeps those goods from naming a group that
// no longer exists.
Status GoodsGroups::remove(const QString &typedName)
{
    const QString name = typedName.trimmed();
    if (m_rows.hasGoods(name))
        return failed(GoodsTexts::GroupInUse);
    return writeWhole(m_db, m_writes, GoodsTexts::Failed,
                      [&](Operation &operation) { return m_rows.remove(operation, name); });
}

} // namespace bazarnova
