/*
 * Turns the rows of a sheet into goods, customers or sellers in two steps: dryRun reads the books
 * and decides on each row without writing, and commit writes what the plan holds inside one
 * transaction. Columns are tied to fields by comparing folded titles with a table of known ones,
 * after the choices remembered from before. Each row ends as added, updated, skipped or refused,
 * and just the added and updated ones are carried on as data. commit takes keys and codes from the
 * plan and does not match rows again. Opening stock comes last, as purchase invoices naming the
 * goods just added.
 */
#include "imports/SheetImport.h"

#include "books/GoodsRows.h"
#include "catalogue/Goods.h"
#include "catalogue/Parties.h"
#include "data/Transaction.h"
#include "invoices/InvoiceStore.h"
#include "tax/TaxIdentities.h"
#include "values/Amount.h"
#include "values/NumericInput.h"
#include "values/StoredText.h"
#include "values/TaxIdentity.h"
#include "values/TextSearch.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace bazarnova {

namespace {

// Lengths are compared with QString::size. This limit also holds for each text of a customer or
// seller.
constexpr int kNameLimit = 255;
constexpr int kGroupLimit = 50;
constexpr int kBarcodeLimit = 32;
// Titles need not be in the first row: a shop's name or a date may stand above them, within this
// many rows.
constexpr int kHeaderRowsLooked = 10;

struct FieldDescription {
    ImportField field;
    // What a remembered mapping holds for the field. Changing a key makes choices remembered under
    // the old one unknown to fieldOfKey.
    const char *key;
    QString caption;
    // Titles the field goes by in shops' files, Persian and English; compared by headerKey.
    QStringList titles;
};

// The table is built once, on first use. Titles may be written as people write them, since both
// sides go through headerKey before they are compared.
const QList<FieldDescription> &fieldDescriptions()
{
    static const QList<FieldDescription> fields{
        {ImportField::Group,
         "group",
         QStringLiteral("گروه"),
         {QStringLiteral("گروه"), QStringLiteral("گروه کالا"), QStringLiteral("دسته"), QStringLiteral("دسته بندي"),
          QStringLiteral("group"), QStringLiteral("category")}},
        {ImportField::Code,
         "code",
         QStringLiteral("کد"),
         {QStringLiteral("کد"), QStringLiteral("کد کالا"), QStringLiteral("شماره کالا"), QStringLiteral("code"),
          QStringLiteral("item code"), QStringLiteral("sku"), QStringLiteral("id")}},
        {ImportField::Name,
         "name",
         QStringLiteral("نام"),
         {QStringLiteral("نام"), QStringLiteral("نام کالا"), QStringLiteral("کالا"), QStringLiteral("شرح کالا"),
          QStringLiteral("عنوان"), QStringLiteral("name"), QStringLiteral("item"), QStringLiteral("product"),
          QStringLiteral("first name"), QStringLiteral("item name")}},
        {ImportField::Barcode,
         "barcode",
         QStringLiteral("بارکد"),
         {QStringLiteral("بارکد"), QStringLiteral("بارکد کالا"), QStringLiteral("barcode"), QStringLiteral("ean"),
          QStringLiteral("upc"), QStringLiteral("gtin")}},
        {ImportField::PurchasePrice,
         "purchase",
         QStringLiteral("قيمت خريد"),
         {QStringLiteral("قيمت خريد"), QStringLiteral("خريد"), QStringLiteral("بهاي خريد"),
          QStringLiteral("purchase price"), QStringLiteral("cost"), QStringLiteral("buy price"),
          QStringLiteral("cost price")}},
        {ImportField::SalePrice,
         "sale",
         QStringLiteral("قيمت فروش"),
         {QStringLiteral("قيمت فروش"), QStringLiteral("فروش"), QStringLiteral("قيمت"), QStringLiteral("sale price"),
          QStringLiteral("price"), QStringLiteral("sell price"), QStringLiteral("selling price")}},
        {ImportField::OpeningStock,
         "stock",
         QStringLiteral("موجودي اول دوره"),
         {QStringLiteral("موجودي اول دوره"), QStringLiteral("موجودي"), QStringLiteral("تعداد"), QStringLiteral("stock"),
          QStringLiteral("opening stock"), QStringLiteral("quantity"), QStringLiteral("qty"),
          QStringLiteral("on hand")}},
        {ImportField::MinStock,
         "minimum",
         QStringLiteral("حداقل موجودي"),
         {QStringLiteral("حداقل موجودي"), QStringLiteral("حداقل"), QStringLiteral("min stock"),
          QStringLiteral("minimum"), QStringLiteral("minimum stock"), QStringLiteral("reorder level")}},
        {ImportField::Family,
         "family",
         QStringLiteral("فاميلي"),
         {QStringLiteral("فاميلي"), QStringLiteral("نام خانوادگي"), QStringLiteral("family"), QStringLiteral("surname"),
          QStringLiteral("last name"), QStringLiteral("family name")}},
        {ImportField::Mobile,
         "mobile",
         QStringLiteral("همراه"),
         {QStringLiteral("همراه"), QStringLiteral("تلفن همراه"), QStringLiteral("موبايل"), QStringLiteral("mobile"),
          QStringLiteral("cell"), QStringLiteral("cell phone")}},
        {ImportField::Telephone,
         "telephone",
         QStringLiteral("تلفن تماس"),
         {QStringLiteral("تلفن تماس"), QStringLiteral("تلفن"), QStringLiteral("phone"), QStringLiteral("telephone"),
          QStringLiteral("TEL")}},
        {ImportField::Bank,
         "bankAccount",
         QStringLiteral("شماره بانکي"),
         {QStringLiteral("شماره بانکي"), QStringLiteral("شماره حساب"), QStringLiteral("حساب"), QStringLiteral("Bank"),
          QStringLiteral("Bank account"), QStringLiteral("account")}},
        {ImportField::Address,
         "address",
         QStringLiteral("آدرس"),
         {QStringLiteral("آدرس"), QStringLiteral("نشاني"), QStringLiteral("address")}},
        {ImportField::GoodsId,
         "goodsId",
         TaxIdentityTexts::GoodsIdTitle,
         {TaxIdentityTexts::GoodsIdTitle, QStringLiteral("شناسه کالا/خدمت"), QStringLiteral("شناسه عمومي"),
          QStringLiteral("goods id"), QStringLiteral("product id")}},
        {ImportField::Unit,
         "unit",
         QStringLiteral("واحد"),
         {QStringLiteral("واحد"), QStringLiteral("واحد اندازه گيري"), QStringLiteral("کد واحد"), QStringLiteral("unit"),
          QStringLiteral("unit of measure"), QStringLiteral("uom")}},
        {ImportField::VatExempt,
         "vatExempt",
         QStringLiteral("معاف از ماليات"),
         {QStringLiteral("معاف از ماليات"), QStringLiteral("معاف"), QStringLiteral("معافيت"),
          QStringLiteral("vat exempt"), QStringLiteral("tax exempt"), QStringLiteral("exempt")}},
        {ImportField::VatRate,
         "vatRate",
         TaxIdentityTexts::VatRateTitle,
         {TaxIdentityTexts::VatRateTitle, QStringLiteral("نرخ ارزش افزوده"), QStringLiteral("ماليات بر ارزش افزوده"),
          QStringLiteral("vat rate"), QStringLiteral("tax rate"), QStringLiteral("vat")}},
        {ImportField::TaxKind,
         "taxKind",
         QStringLiteral("نوع شخص"),
         {QStringLiteral("نوع شخص"), QStringLiteral("حقيقي/حقوقي"), QStringLiteral("حقيقي يا حقوقي"),
          QStringLiteral("person or company"), QStringLiteral("party type")}},
        {ImportField::NationalId,
         "nationalId",
         TaxIdentityTexts::NationalIdTitle,
         {TaxIdentityTexts::NationalIdTitle, QStringLiteral("کد ملي"), QStringLiteral("شناسه ملي"),
          QStringLiteral("national code"), QStringLiteral("national id")}},
        {ImportField::EconomicCode,
         "economicCode",
         TaxIdentityTexts::EconomicCodeTitle,
         {TaxIdentityTexts::EconomicCodeTitle, QStringLiteral("شماره اقتصادي"), QStringLiteral("economic code")}},
        {ImportField::PostalCode,
         "postalCode",
         TaxIdentityTexts::PostalCodeTitle,
         {TaxIdentityTexts::PostalCodeTitle, QStringLiteral("postal code"), QStringLiteral("postcode"),
          QStringLiteral("zip code"), QStringLiteral("zip")}},
    };
    return fields;
}

// A field without an entry in the table falls back to the first one, Group, so a new ImportField
// needs its entry there to get its own caption, key and titles.
const FieldDescription &describe(ImportField field)
{
    for (const FieldDescription &description : fieldDescriptions())
        if (description.field == field)
            return description;
    return fieldDescriptions().front();
}

// The form in which names are compared with those in the books.
QString nameKey(const QString &name)
{
    // simplified() also joins runs of blanks inside the name, so "Tea   bag" and "Tea bag" are the
    // same goods.
    return normalizeForSearch(textOf(name)).simplified();
}

// Takes whole numbers from 1 to kAmountLimit; "0", "-3" and "12a" give nothing. An empty text
// gives nothing too, so a caller that must tell blank from wrong tests for empty first.
std::optional<qint64> codeOf(const QString &text)
{
    bool ok = false;
    const qint64 code = text.toLongLong(&ok);
    if (!ok || code < 1 || code > kAmountLimit)
        return std::nullopt;
    return code;
}

// Just the digits 0 to 9 count, as numberTextOf has already turned Persian digits into these. An
// empty text passes, so callers test for it separately.
bool allDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// One row's cells by field, as the mapping takes them.
struct MappedRow {
    // Both members are references: a MappedRow must not outlive the row and the mapping it was
    // made from.
    const SheetRow &row;
    const ColumnMapping &mapping;
    // A field counts as mapped only with a column of 0 or above; a negative column means the same
    // as no entry.
    bool has(ImportField field) const { return mapping.contains(field) && mapping.value(field) >= 0; }
    // A field that is not mapped reads as an empty cell. Where a blank cell and a missing column
    // mean different things, has() must be asked as well.
    QString raw(ImportField field) const { return has(field) ? row.cell(mapping.value(field)) : QString(); }
    QString text(ImportField field) const { return textOf(raw(field)); }
    // For values to be parsed. Messages to the user quote text() instead, so that they see the
    // cell as they typed it.
    QString number(ImportField field) const { return numberTextOf(raw(field)); }
};

ImportRowOutcome refusal(int row, const QString &name, const QString &reason)
{
    return {row, ImportAction::Refused, name, reason};
}

bool anyMapped(const ColumnMapping &mapping, std::initializer_list<ImportField> fields)
{
    return std::any_of(fields.begin(), fields.end(), [&](ImportField field) { return mapping.value(field, -1) >= 0; });
}

// Whether a cell is one of these words, compared as titles are.
bool isOneOf(const QString &key, std::initializer_list<const char16_t *> words)
{
    // The words of the list are folded too, so they can be written with blanks and in their usual
    // spelling.
    return std::any_of(words.begin(), words.end(),
                       [&](const char16_t *word) { return headerKey(QString::fromUtf16(word)) == key; });
}

// A yes or no cell as a person writes it; empty is no.
std::optional<bool> yesNoOf(const QString &cell)
{
    // headerKey drops punctuation, so a cell holding just "-" has an empty key and counts as no. A
    // word in neither list gives nothing, and the row is refused.
    const QString key = headerKey(cell);
    if (key.isEmpty() || isOneOf(key, {u"0", u"خير", u"نه", u"no", u"false", u"n"}))
        return false;
    if (isOneOf(key, {u"1", u"بله", u"آري", u"معاف", u"yes", u"true", u"y", u"x"}))
        return true;
    return std::nullopt;
}

// A person or a company; empty is not given (the national ID's length then says which).
std::optional<int> taxKindOf(const QString &cell)
{
    // 0 stands for not given, which partyTaxOf relies on to work the kind out from the national
    // ID.
    const QString key = headerKey(cell);
    if (key.isEmpty())
        return 0;
    if (isOneOf(key, {u"حقيقي", u"شخص حقيقي", u"1", u"person", u"individual"}))
        return int(TaxPartyKind::Person);
    if (isOneOf(key, {u"حقوقي", u"شخص حقوقي", u"شرکت", u"2", u"company", u"legal"}))
        return int(TaxPartyKind::Company);
    return std::nullopt;
}

// The row's goods identity and VAT over what is stored (a column not in the file keeps its
// value); refused with the reason when a cell is wrong.
Outcome<GoodsTaxRow> goodsTaxOf(const MappedRow &cells, GoodsTaxRow tax)
{
    // tax arrives holding the stored values. A mapped column replaces its value even with a blank
    // cell, which clears it; a column missing from the file leaves it alone.
    if (cells.has(ImportField::GoodsId))
        tax.goodsId = cells.text(ImportField::GoodsId);
    if (cells.has(ImportField::Unit))
        tax.unit = cells.text(ImportField::Unit);
    if (cells.has(ImportField::VatExempt)) {
        const std::optional<bool> exempt = yesNoOf(cells.raw(ImportField::VatExempt));
        if (!exempt)
            return Outcome<GoodsTaxRow>::failure(ImportTexts::BadYesNo.arg(fieldCaption(ImportField::VatExempt),
                                                                           cells.text(ImportField::VatExempt)));
        tax.vatExempt = *exempt;
    }
    if (cells.has(ImportField::VatRate)) {
        // The Latin and the Arabic percent sign are both dropped, so "9%" is parsed as "9".
        QString text = cells.number(ImportField::VatRate);
        text.remove(QLatin1Char('%')).remove(QChar(0x066A));
        // Cleared before parsing, so that a blank cell means no rate of its own instead of keeping
        // the stored one.
        tax.vatPercent.reset();
        if (!text.isEmpty()) {
            tax.vatPercent = Quantity::parse(text);
            // 100'000 thousandths are 100 percent: "100" is the highest rate taken, and "120" or a
            // negative one is refused.
            if (!tax.vatPercent || tax.vatPercent->isNegative() || tax.vatPercent->thousandths() > 100'000)
                return Outcome<GoodsTaxRow>::failure(ImportTexts::BadVatRate.arg(cells.text(ImportField::VatRate)));
        }
    }
    return checkedGoods(tax);
}

// Works as goodsTaxOf does: stored values come in, mapped columns replace them, and a blank cell
// in a mapped column clears its value.
Outcome<PartyTaxRow> partyTaxOf(const MappedRow &cells, PartyTaxRow tax)
{
    if (cells.has(ImportField::TaxKind)) {
        const std::optional<int> kind = taxKindOf(cells.raw(ImportField::TaxKind));
        if (!kind)
            return Outcome<PartyTaxRow>::failure(ImportTexts::BadTaxKind.arg(cells.text(ImportField::TaxKind)));
        tax.kind = *kind;
    }
    if (cells.has(ImportField::NationalId))
        tax.nationalId = cells.text(ImportField::NationalId);
    if (cells.has(ImportField::EconomicCode))
        tax.economicCode = cells.text(ImportField::EconomicCode);
    if (cells.has(ImportField::PostalCode))
        tax.postalCode = cells.text(ImportField::PostalCode);
    const Outcome<PartyTaxRow> checked = checkedParty(tax);
    // The kind is worked out only when the check passed, no kind was given and there is a national
    // ID. A failure, a known kind or a missing ID goes back as checked.
    if (!checked || checked.value().kind != 0 || checked.value().nationalId.isEmpty())
        return checked;
    PartyTaxRow known = checked.value();
    // Ten characters make a person and any other length a company. This runs after checkedParty,
    // so it measures the ID as that returned it.
    known.kind = int(known.nationalId.size() == 10 ? TaxPartyKind::Person : TaxPartyKind::Company);
    return Outcome<PartyTaxRow>::success(known);
}

} // namespace

// Titles are matched against this list alone, so goods cannot get a family name, nor a customer a
// barcode. The order matters: when two fields fit a title equally well, fieldOfTitle keeps the
// earlier one.
QList<ImportField> importFields(ImportTarget target)
{
    if (target == ImportTarget::Goods)
        return {ImportField::Group,         ImportField::Code,      ImportField::Name,         ImportField::Barcode,
                ImportField::PurchasePrice, ImportField::SalePrice, ImportField::OpeningStock, ImportField::MinStock,
                ImportField::GoodsId,       ImportField::Unit,      ImportField::VatExempt,    ImportField::VatRate};
    return {ImportField::Name,         ImportField::Family,    ImportField::Mobile,  ImportField::Telephone,
            ImportField::Bank,         ImportField::Address,   ImportField::TaxKind, ImportField::NationalId,
            ImportField::EconomicCode, ImportField::PostalCode};
}

QString fieldCaption(ImportField field)
{
    return describe(field).caption;
}

QString fieldKey(ImportField field)
{
    return QString::fromLatin1(describe(field).key);
}

// The way back from fieldKey. An unknown key gives nothing, and guessMapping then passes over the
// remembered choice.
std::optional<ImportField> fieldOfKey(const QString &key)
{
    for (const FieldDescription &description : fieldDescriptions())
        if (key == QLatin1String(description.key))
            return description.field;
    return std::nullopt;
}

// The form in which titles and cell words are compared: folded, in lower case, with letters and
// digits only. "Sale Price [net]" and "sale-price" both become "saleprice".
QString headerKey(const QString &header)
{
    static const QRegularExpression bracketed(QStringLiteral("\\([^)]*\\)|\\[[^\\]]*\\]"));
    QString text = normalizeForSearch(latinDigits(storableText(header))).toLower();
    // Bracketed parts go while the brackets are still there to find them; after the loop below,
    // "Qty (pcs)" would have become "qtypcs" instead of "qty".
    text.remove(bracketed);
    text.replace(QChar(0x622), QChar(0x627)); // آ as ا
    text.replace(QChar(0x629), QChar(0x647)); // ة as ه
    QString key;
    for (const QChar c : std::as_const(text))
        if (c.isLetterOrNumber())
            key.append(c);
    return key;
}

namespace {

// The field a title names: one of its known titles exactly, else the longest known title
// it holds ("قيمت فروش (ريال)", "Sale price incl. VAT").
std::optional<ImportField> fieldOfTitle(const QList<ImportField> &fields, const QString &title)
{
    const QString key = headerKey(title);
    if (key.isEmpty())
        return std::nullopt;
    std::optional<ImportField> best;
    qsizetype bestLength = 0;
    for (const ImportField field : fields)
        for (const QString &known : describe(field).titles) {
            const QString knownKey = headerKey(known);
            // An exact title wins at once over a longer search. For customers, "Last name" first
            // fits Name by the "name" in it, then returns Family, whose title it is.
            if (knownKey == key)
                return field;
            // Known titles under three characters must match exactly, or "id" would be found in
            // "width". The longest one held wins: "Sale price incl. VAT" holds "price" (5),
            // "saleprice" (9) and "vat" (3), and so is the sale price.
            if (knownKey.size() >= 3 && knownKey.size() > bestLength && key.contains(knownKey)) {
                best = field;
                bestLength = knownKey.size();
            }
        }
    return best;
}

} // namespace

// Picks, among the first rows, the one whose cells name the most different fields. Without a
// single known title, or with an empty table, the answer is 0.
int headerRowIndex(const SheetTable &table, ImportTarget target)
{
    const QList<ImportField> fields = importFields(target);
    int best = 0;
    int bestCount = 0;
    for (int index = 0; index < std::min<int>(kHeaderRowsLooked, int(table.rows.size())); ++index) {
        // A set, so that two columns with the same title count once.
        QSet<ImportField> named;
        for (const QString &cell : table.rows[index].cells)
            if (const std::optional<ImportField> field = fieldOfTitle(fields, cell))
                named.insert(*field);
        // Strictly more, so the upper row wins a tie.
        if (named.size() > bestCount) {
            best = index;
            bestCount = int(named.size());
        }
    }
    return best;
}

// Gives each field at most one column and each column at most one field, the leftmost suitable
// column first. remembered goes from a title's headerKey to a fieldKey, as mappingToRemember
// writes it.
ColumnMapping guessMapping(ImportTarget target, const QStringList &headers, const QHash<QString, QString> &remembered)
{
    const QList<ImportField> fields = importFields(target);
    ColumnMapping mapping;
    QSet<int> used;
    // What the user chose before comes first, then the exact titles, then those that hold one.
    for (int column = 0; column < headers.size(); ++column) {
        const QString key = headerKey(headers[column]);
        if (!remembered.contains(key))
            continue;
        const std::optional<ImportField> field = fieldOfKey(remembered.value(key));
        // A remembered choice may name a field the target does not have, such as a stock column
        // when customers are imported; it is then left out.
        if (field && fields.contains(*field) && !mapping.contains(*field)) {
            mapping.insert(*field, column);
            used.insert(column);
        }
    }
    // Exact titles go through all columns first. With the headers "Price note" and "Price", a
    // single pass would give the sale price to the first column; this way the second one gets it.
    for (const bool exact : {true, false})
        for (int column = 0; column < headers.size(); ++column) {
            if (used.contains(column))
                continue;
            const std::optional<ImportField> field = fieldOfTitle(fields, headers[column]);
            if (!field || mapping.contains(*field))
                continue;
            const QString key = headerKey(headers[column]);
            // fieldOfTitle does not say how it found the field, so whether the title is exact is
            // worked out again here.
            const bool isExact = std::any_of(describe(*field).titles.cbegin(), describe(*field).titles.cend(),
                                             [&](const QString &known) { return headerKey(known) == key; });
            if (isExact != exact)
                continue;
            mapping.insert(*field, column);
            used.insert(column);
        }
    return mapping;
}

// Columns outside the headers and titles with an empty key are left out, since guessMapping could
// not find them again by title.
QHash<QString, QString> mappingToRemember(const QStringList &headers, const ColumnMapping &mapping)
{
    QHash<QString, QString> remembered;
    for (auto it = mapping.cbegin(); it != mapping.cend(); ++it)
        if (it.value() >= 0 && it.value() < headers.size() && !headerKey(headers[it.value()]).isEmpty())
            remembered.insert(headerKey(headers[it.value()]), fieldKey(it.key()));
    return remembered;
}

QString numberTextOf(const QString &cell)
{
    // A sheet may give a whole number as "1001.0", which neither a code nor a barcode could take.
    // Only zeros after the point are cut: "12.00" becomes "12", "12.50" stays.
    static const QRegularExpression wholeWithZeros(QStringLiteral("^(-?[0-9]+)\\.0+$"));
    QString text = latinDigits(storableText(cell));
    QString kept;
    kept.reserve(text.size());
    // Commas of either script are taken as separators and never as a decimal point: "1,250,000"
    // becomes "1250000". Letters and other signs are kept, so the parser that follows can refuse
    // the cell.
    for (const QChar c : std::as_const(text)) {
        if (c == QChar(0x66B)) // Arabic decimal separator
            kept.append(QLatin1Char('.'));
        else if (c == QLatin1Char(',') || c == QChar(0x66C) || c == QChar(0x60C) || c.isSpace() || c == QChar(0x200C)
                 || c == QChar(0x200F) || c == QChar(0x200E) || c == QLatin1Char('\''))
            continue; // thousands separators, blanks and direction marks
        else
            kept.append(c);
    }
    if (const QRegularExpressionMatch match = wholeWithZeros.match(kept); match.hasMatch())
        return match.captured(1);
    return kept;
}

QString textOf(const QString &cell)
{
    return storableText(cell).trimmed();
}

QString actionCaption(ImportAction action)
{
    switch (action) {
    case ImportAction::Added:
        return ImportTexts::Added;
    case ImportAction::Updated:
        return ImportTexts::Updated;
    case ImportAction::Skipped:
        return ImportTexts::Skipped;
    case ImportAction::Refused:
        return ImportTexts::Refused;
    }
    return {};
}

QString ImportPlan::summary() const
{
    // Each arg() fills the lowest placeholder left, so the order here is the order of the numbers
    // in the text.
    return ImportTexts::Summary.arg(count(ImportAction::Added))
        .arg(count(ImportAction::Updated))
        .arg(count(ImportAction::Skipped))
        .arg(count(ImportAction::Refused));
}

int ImportPlan::count(ImportAction action) const
{
    return int(std::count_if(rows.cbegin(), rows.cend(),
                             [&](const ImportRowOutcome &row) { return row.action == action; }));
}

// Reads the books and writes nothing. The same options should go to commit, which takes the date
// of the opening invoices from them.
Outcome<ImportPlan> SheetImport::dryRun(ImportTarget target, const SheetTable &table, const ColumnMapping &mapping,
                                        const ImportOptions &options) const
{
    // Rows are refused without a name, so with no column for it the whole run stops here with one
    // message.
    if (mapping.value(ImportField::Name, -1) < 0)
        return Outcome<ImportPlan>::failure(ImportTexts::NameColumnMissing);
    // Everything down to and including the title row is cut: titles at index 2 make the data start
    // at 3. Rows keep the number they carry in the table, so reports still point to the right
    // place.
    const int first = options.headerRow ? headerRowIndex(table, target) + 1 : 0;
    const QList<SheetRow> rows = table.rows.mid(first);
    return Outcome<ImportPlan>::success(target == ImportTarget::Goods ? goodsPlan(rows, mapping, options)
                                                                      : partyPlan(target, rows, mapping, options));
}

// Loads the goods and groups of the books once, then judges the rows in file order. Each row gets
// exactly one outcome in plan.rows, and plan.goods holds just the rows to be written.
ImportPlan SheetImport::goodsPlan(const QList<SheetRow> &rows, const ColumnMapping &mapping,
                                  const ImportOptions &options) const
{
    ImportPlan plan;
    plan.target = ImportTarget::Goods;
    const QList<GoodsItem> existing = GoodsRows(m_db).all();
    QHash<qint64, int> byCode;
    QHash<QString, int> byBarcode;
    QHash<QString, int> byName;
    qint64 highestCode = 0;
    // The three hashes hold positions in existing, not keys of the database; -1 stands for no
    // goods further down.
    for (int index = 0; index < existing.size(); ++index) {
        byCode.insert(existing[index].code, index);
        // Goods without a barcode stay out, or they would all share the empty one.
        if (!existing[index].barcode.isEmpty())
            byBarcode.insert(existing[index].barcode, index);
        byName.insert(nameKey(existing[index].name), index);
        // Keys count as well as codes, so a code handed out later lies above both.
        highestCode = std::max({highestCode, existing[index].code, existing[index].key});
    }
    // Lets a group in another spelling be found and replaced by the name as the books have it.
    QHash<QString, QString> groups; // by nameKey, as stored
    for (const QString &group : GoodsGroupRows(m_db).names(QString()))
        groups.insert(nameKey(group), group);

    // Codes the file gives: rows without one take codes after all of them.
    for (const SheetRow &row : rows)
        if (const std::optional<qint64> code = codeOf(MappedRow{row, mapping}.number(ImportField::Code)))
            highestCode = std::max(highestCode, *code);
    // With 120 the highest in the books and 500 in the file, rows without a code start at 501.
    // Codes of rows that are refused later have been counted too.
    qint64 nextCode = highestCode + 1;
    // With none of the four columns mapped, the rows carry no tax data and commit leaves the tax
    // settings untouched.
    const bool withTax =
        anyMapped(mapping, {ImportField::GoodsId, ImportField::Unit, ImportField::VatExempt, ImportField::VatRate});
    const TaxRows taxRows(m_db);

    // What earlier rows of the file took: by code, barcode and name, the row's number.
    QHash<qint64, int> fileCodes;
    QHash<QString, int> fileBarcodes;
    QHash<QString, int> fileNames;
    // The checks run from the cell's own form, to repeats in the file, to clashes with the books.
    // A failed check adds its refusal and goes on to the next row, so the first reason found is
    // the one reported.
    for (const SheetRow &sheetRow : rows) {
        const MappedRow cells{sheetRow, mapping};
        const int number = sheetRow.number;
        const QString name = cells.text(ImportField::Name);
        if (name.isEmpty()) {
            plan.rows.append(refusal(number, name, ImportTexts::NameMissing));
            continue;
        }
        if (name.size() > kNameLimit) {
            // Only the start of an overlong name goes into the report.
            plan.rows.append(refusal(number, name.left(40),
                                     ImportTexts::TooLong.arg(fieldCaption(ImportField::Name)).arg(kNameLimit)));
            continue;
        }
        std::optional<qint64> code;
        // A blank code is allowed and means one is handed out; a code that is there but unreadable
        // refuses the row.
        if (const QString codeText = cells.number(ImportField::Code); !codeText.isEmpty()) {
            code = codeOf(codeText);
            if (!code) {
                plan.rows.append(refusal(number, name, ImportTexts::BadCode.arg(cells.text(ImportField::Code))));
                continue;
            }
        }
        // Read as a number text, so blanks and a trailing ".0" go: "123 456.0" becomes "123456".
        const QString barcode = cells.number(ImportField::Barcode);
        if (!barcode.isEmpty() && (barcode.size() > kBarcodeLimit || !allDigits(barcode))) {
            plan.rows.append(refusal(number, name, ImportTexts::BadBarcode.arg(cells.text(ImportField::Barcode))));
            continue;
        }
        // Leaves the value unset for a blank cell and still succeeds, since whether a price is
        // needed depends on the goods being new. On a wrong or negative amount it adds the refusal
        // itself, so the caller only has to go on to the next row.
        auto amountOf = [&](ImportField field, std::optional<qint64> &into) -> bool {
            const QString text = cells.number(field);
            if (text.isEmpty())
                return true;
            const Outcome<qint64> amount = parseAmount(text);
            if (!amount || amount.value() < 0) {
                plan.rows.append(refusal(number, name,
                                         ImportTexts::NotAmount.arg(fieldCaption(field), cells.text(field))));
                return false;
            }
            into = amount.value();
            return true;
        };
        // Follows the same contract as amountOf: blank is fine and leaves the value unset, and a
        // failure has already been reported.
        auto quantityOf = [&](ImportField field, std::optional<Quantity> &into) -> bool {
            const QString text = cells.number(field);
            if (text.isEmpty())
                return true;
            into = Quantity::parse(text);
            if (!into) {
                plan.rows.append(refusal(number, name,
                                         ImportTexts::NotQuantity.arg(fieldCaption(field), cells.text(field))));
                return false;
            }
            return true;
        };
        std::optional<qint64> salePrice;
        std::optional<qint64> purchasePrice;
        std::optional<Quantity> stock;
        std::optional<Quantity> minimum;
        // The || stops at the first wrong cell, which keeps it to one refusal for the row even
        // when several cells are wrong.
        if (!amountOf(ImportField::SalePrice, salePrice) || !amountOf(ImportField::PurchasePrice, purchasePrice)
            || !quantityOf(ImportField::OpeningStock, stock) || !quantityOf(ImportField::MinStock, minimum))
            continue;

        // The same goods twice in the file: the first row counts.
        const QString key = nameKey(name);
        auto twice = [&](const QString &what, const QString &value, int earlier) {
            plan.rows.append(refusal(number, name, ImportTexts::DuplicateInFile.arg(what, value).arg(earlier)));
        };
        if (code && fileCodes.contains(*code)) {
            twice(fieldCaption(ImportField::Code), QString::number(*code), fileCodes.value(*code));
            continue;
        }
        if (!barcode.isEmpty() && fileBarcodes.contains(barcode)) {
            twice(fieldCaption(ImportField::Barcode), barcode, fileBarcodes.value(barcode));
            continue;
        }
        if (fileNames.contains(key)) {
            twice(fieldCaption(ImportField::Name), name, fileNames.value(key));
            continue;
        }

        // Stays -1 when the row is about new goods. That includes a blank cell in the column
        // chosen for matching, as with no code when matching by code.
        int matched = -1;
        switch (options.match) {
        case GoodsMatch::ByCode:
            matched = code ? byCode.value(*code, -1) : -1;
            break;
        case GoodsMatch::ByBarcode:
            matched = barcode.isEmpty() ? -1 : byBarcode.value(barcode, -1);
            break;
        case GoodsMatch::ByName:
            matched = byName.value(key, -1);
            break;
        }
        // Taken by a goods other than the one the row is about.
        const int nameOwner = byName.value(key, -1);
        // The positions of the goods that hold this row's name, barcode and code now; each may
        // differ from the one matched.
        const int barcodeOwner = barcode.isEmpty() ? -1 : byBarcode.value(barcode, -1);
        const int codeOwner = code ? byCode.value(*code, -1) : -1;
        // Matching by code, let 15 be "Tea" and 20 be "Coffee". A row 15 named "Coffee" is
        // refused, while a row 15 named "Green tea" passes and renames the goods.
        if (nameOwner >= 0 && nameOwner != matched) {
            plan.rows.append(refusal(number, name, ImportTexts::NameTaken.arg(name)));
            continue;
        }
        if (barcodeOwner >= 0 && barcodeOwner != matched) {
            plan.rows.append(refusal(number, name,
                                     ImportTexts::BarcodeTaken.arg(barcode, existing[barcodeOwner].name)));
            continue;
        }
        // When matching by name or barcode, a code of other goods refuses the row. A code that
        // nobody has passes, but the matched goods keep their own code below.
        if (codeOwner >= 0 && codeOwner != matched) {
            plan.rows.append(refusal(number, name, ImportTexts::CodeTaken.arg(*code).arg(existing[codeOwner].name)));
            continue;
        }

        std::optional<GoodsTaxRow> tax;
        if (withTax) {
            // The stored tax data is read under the name in the books, because the row may be
            // about to rename the goods.
            const Outcome<GoodsTaxRow> typed =
                goodsTaxOf(cells, matched >= 0 ? taxRows.goods({existing[matched].name}).value(existing[matched].name)
                                               : GoodsTaxRow{});
            if (!typed) {
                plan.rows.append(refusal(number, name, typed.error()));
                continue;
            }
            tax = typed.value();
        }

        // The group: given, or the default one; one the books do not have is made when asked.
        QString group = cells.text(ImportField::Group);
        // A blank cell takes the group of the matched goods, and the default group only for new
        // ones.
        if (group.isEmpty())
            group = matched >= 0 ? existing[matched].group : options.defaultGroup.trimmed();
        QString reason;
        if (group.isEmpty()) {
            plan.rows.append(refusal(number, name, ImportTexts::GroupMissing));
            continue;
        }
        if (group.size() > kGroupLimit) {
            plan.rows.append(refusal(number, name,
                                     ImportTexts::TooLong.arg(fieldCaption(ImportField::Group)).arg(kGroupLimit)));
            continue;
        }
        if (const QString stored = groups.value(nameKey(group)); !stored.isEmpty()) {
            group = stored;
        } else if (options.makeGroups) {
            // Entered at once, so that later rows with the same group find it and newGroups holds
            // it only once. Only the first of those rows tells that the group was made.
            groups.insert(nameKey(group), group);
            plan.newGroups << group;
            reason = ImportTexts::GroupMade.arg(group);
        } else {
            plan.rows.append(refusal(number, name, ImportTexts::UnknownGroup.arg(group)));
            continue;
        }

        ImportPlan::GoodsRow goods;
        goods.name = name;
        goods.group = group;
        goods.tax = tax;
        // Left unset for a blank cell, so commit can hand on "nothing given" as distinct from a
        // value.
        if (!cells.number(ImportField::Barcode).isEmpty())
            goods.barcode = barcode;
        if (minimum)
            goods.minStock = minimum->toText();
        if (matched >= 0) {
            // A skipped row stands in the report but not in plan.goods, and it does not take its
            // name, code or barcode for the rest of the file.
            if (!options.updateExisting) {
                plan.rows.append({number, ImportAction::Skipped, name, ImportTexts::Exists});
                continue;
            }
            const GoodsItem &item = existing[matched];
            goods.key = item.key;
            // Matched goods keep their code, and without a price in the row their price too.
            goods.code = item.code;
            goods.price = QString::number(salePrice.value_or(item.price));
            // Opening stock is taken for new goods only. The row is still an update, with this
            // reason in place of one about a new group.
            if (stock && !stock->isZero())
                reason = ImportTexts::StockNotForUpdate;
        } else {
            if (!salePrice) {
                plan.rows.append(refusal(number, name, ImportTexts::SalePriceMissing));
                continue;
            }
            // A purchase price is asked for only when there is stock to bring in; blank and zero
            // stock do without.
            if (stock && !stock->isZero()) {
                if (!purchasePrice) {
                    plan.rows.append(refusal(number, name, ImportTexts::PurchasePriceMissing));
                    continue;
                }
                // Makes sure the line's total exists, as writeOpeningPurchases takes its value
                // without asking.
                if (!lineTotal(*stock, *purchasePrice)) {
                    plan.rows.append(refusal(number, name, ImportTexts::OpeningTotalBeyond));
                    continue;
                }
                goods.openingStock = stock;
                goods.purchasePrice = *purchasePrice;
            }
            // The next code is used up only here, after the last check, so refused rows leave no
            // gaps in the codes handed out.
            goods.code = code ? *code : nextCode++;
            goods.price = QString::number(*salePrice);
        }
        // Recorded only for rows that will be written. A later row may therefore use the name or
        // barcode of one that was refused.
        fileNames.insert(key, number);
        // The final code, so one handed out or kept from the books is taken as well.
        fileCodes.insert(goods.code, number);
        if (!barcode.isEmpty())
            fileBarcodes.insert(barcode, number);
        // The key is set for matched goods only and so tells an update from an addition, here and
        // in commit.
        plan.rows.append({number, goods.key ? ImportAction::Updated : ImportAction::Added, name, reason});
        plan.goods.append(goods);
    }
    return plan;
}

// Customers and sellers are recognised by name and family together, without a choice of how to
// match. As in goodsPlan, each row gets one outcome and only rows to be written go into
// plan.parties.
ImportPlan SheetImport::partyPlan(ImportTarget target, const QList<SheetRow> &rows, const ColumnMapping &mapping,
                                  const ImportOptions &options) const
{
    ImportPlan plan;
    plan.target = target;
    const PartyKind kind = target == ImportTarget::Customers ? PartyKind::Customer : PartyKind::Seller;
    QHash<QString, std::pair<qint64, qint64>> existing; // by name and family, its R and code
    QSqlQuery all = PartyRows(m_db, kind).all();
    while (all.next()) {
        const Party party = PartyRows::partyFromRow(all);
        // The separator keeps the two parts apart: "A B" with "C" and "A" with "B C" would
        // otherwise give nearly the same key. The lookups below must build it the same way.
        existing.insert(nameKey(party.name) + QChar(1) + nameKey(party.family), {party.key, party.code});
    }
    const bool withTax = anyMapped(mapping, {ImportField::TaxKind, ImportField::NationalId, ImportField::EconomicCode,
                                             ImportField::PostalCode});
    const TaxRows taxRows(m_db);
    QHash<QString, int> inFile;
    for (const SheetRow &sheetRow : rows) {
        const MappedRow cells{sheetRow, mapping};
        const int number = sheetRow.number;
        Party party;
        party.name = cells.text(ImportField::Name);
        party.family = cells.text(ImportField::Family);
        // Only the digits are changed in these three. numberTextOf would also drop the blanks and
        // commas someone typed, and a trailing ".0".
        party.mobile = latinDigits(cells.text(ImportField::Mobile));
        party.telephone = latinDigits(cells.text(ImportField::Telephone));
        party.bank = latinDigits(cells.text(ImportField::Bank));
        party.address = cells.text(ImportField::Address);
        const QString shown = (party.name + QLatin1Char(' ') + party.family).trimmed();
        if (party.name.isEmpty()) {
            plan.rows.append(refusal(number, shown, ImportTexts::NameMissing));
            continue;
        }
        if (party.family.isEmpty()) {
            plan.rows.append(refusal(number, shown, ImportTexts::FamilyMissing));
            continue;
        }
        // The pointers lead into party, so the list is good only while it lives. The first text
        // over the limit in this order is the one named.
        const QList<std::pair<ImportField, const QString *>> texts{
            {ImportField::Name, &party.name},     {ImportField::Family, &party.family},
            {ImportField::Mobile, &party.mobile}, {ImportField::Telephone, &party.telephone},
            {ImportField::Bank, &party.bank},     {ImportField::Address, &party.address}};
        const auto tooLong = std::find_if(texts.cbegin(), texts.cend(),
                                          [](const auto &text) { return text.second->size() > kNameLimit; });
        if (tooLong != texts.cend()) {
            plan.rows.append(refusal(number, shown.left(40),
                                     ImportTexts::TooLong.arg(fieldCaption(tooLong->first)).arg(kNameLimit)));
            continue;
        }
        const QString key = nameKey(party.name) + QChar(1) + nameKey(party.family);
        if (inFile.contains(key)) {
            plan.rows.append(refusal(
                number, shown,
                ImportTexts::DuplicateInFile.arg(fieldCaption(ImportField::Name), shown).arg(inFile.value(key))));
            continue;
        }
        ImportPlan::PartyRow row{std::nullopt, party, std::nullopt};
        if (withTax) {
            // The tax data of a known party is looked up by its code, the second of the pair, and
            // starts empty when nothing is stored.
            const Outcome<PartyTaxRow> typed = partyTaxOf(
                cells,
                existing.contains(key)
                    ? taxRows.party(kind == PartyKind::Customer, existing.value(key).second).value_or(PartyTaxRow{})
                    : PartyTaxRow{});
            if (!typed) {
                plan.rows.append(refusal(number, shown, typed.error()));
                continue;
            }
            row.tax = typed.value();
        }
        // Set before the test for an existing party, so a second row for a skipped one is refused
        // as a repeat. goodsPlan differs: there, skipped rows are not recorded.
        inFile.insert(key, number);
        if (existing.contains(key)) {
            if (!options.updateExisting) {
                plan.rows.append({number, ImportAction::Skipped, shown, ImportTexts::Exists});
                continue;
            }
            // The key makes the row an update. A new party's code is not known yet; commit gets it
            // from the add.
            row.key = existing.value(key).first;
            row.party.code = existing.value(key).second;
        }
        plan.rows.append({number, row.key ? ImportAction::Updated : ImportAction::Added, shown, QString()});
        plan.parties.append(row);
    }
    return plan;
}

// Writes in the order the parts need one another: groups, goods with their tax data, parties with
// theirs, then the opening invoices. Each failure returns before transaction.commit() is reached,
// so success is reported only when everything went through.
Status SheetImport::commit(const ImportPlan &plan, const ImportOptions &options)
{
    if (plan.writesNothing())
        return failed(ImportTexts::NothingToWrite);
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return failed(MessageTexts::OperationFailed, Problem::Failed);
    GoodsGroups groups(m_db);
    // Before the goods, which are added under a group's name.
    for (const QString &group : plan.newGroups)
        if (Status made = groups.add(group); !made)
            return made;
    GoodsCatalogue catalogue(m_db);
    TaxSettingsStore taxSettings(m_db);
    for (const ImportPlan::GoodsRow &goods : plan.goods) {
        // goodsPlan made this text from a whole number, so it converts back without a check.
        const qint64 price = goods.price.toLongLong();
        // Existing goods are changed by key, with barcode and minimum still optional; new ones get
        // empty texts for what the file did not give. The code and the group go to add only.
        const Status written =
            goods.key ? catalogue.change(*goods.key, goods.name, amountText(price), goods.barcode, goods.minStock)
                      : catalogue.add(QString::number(goods.code), goods.name, amountText(price), goods.group,
                                      goods.barcode.value_or(QString()), goods.minStock.value_or(QString()));
        // The error is given the goods' name, as a plan may hold many and the message would not
        // show which one failed.
        if (!written)
            return failed(goods.name + QStringLiteral(": ") + written.error(), written.problem());
        // Saved under the goods' new name, so it has to follow the change or the add.
        if (goods.tax)
            if (Status taxed = taxSettings.saveGoods(goods.name, *goods.tax); !taxed)
                return failed(goods.name + QStringLiteral(": ") + taxed.error(), taxed.problem());
    }
    if (!plan.parties.isEmpty()) {
        const bool customers = plan.target == ImportTarget::Customers;
        Parties parties(m_db, customers ? PartyKind::Customer : PartyKind::Seller);
        for (const ImportPlan::PartyRow &row : plan.parties) {
            // For an existing party this is the code from the books; for a new one it is replaced
            // by what add returns. The tax data needs the right one.
            qint64 code = row.party.code;
            Status written = succeeded();
            if (row.key) {
                written = parties.change(*row.key, row.party);
            } else if (const Outcome<qint64> added = parties.add(row.party); added) {
                code = added.value();
            } else {
                written = failed(PartyTexts::Failed);
            }
            // Skipped when the party itself failed, so that the first error is the one returned
            // below.
            if (written && row.tax)
                written = taxSettings.saveParty(customers, code, *row.tax);
            if (!written)
                return written;
        }
    }
    // The invoice lines name the goods, so these must have been added first.
    if (Status opening = writeOpeningPurchases(plan, options); !opening)
        return opening;
    if (!transaction.commit())
        return failed(MessageTexts::OperationFailed, Problem::Failed);
    return succeeded();
}

// Spreads the stocked goods over as many purchase invoices as are needed, in the plan's order.
// With no opening stock it writes nothing and succeeds.
Status SheetImport::writeOpeningPurchases(const ImportPlan &plan, const ImportOptions &options)
{
    // Points into plan.goods, which stays unchanged for the whole call.
    QList<const ImportPlan::GoodsRow *> stocked;
    for (const ImportPlan::GoodsRow &goods : plan.goods)
        if (goods.openingStock)
            stocked.append(&goods);
    InvoiceStore store(m_db);
    // As many lines as an invoice holds, and no more than its total may reach.
    qsizetype at = 0;
    while (at < stocked.size()) {
        QList<GridLine> lines;
        // Wider than an amount, so the sum can be compared with the limit before it is put into
        // the header.
        WideInt total = 0;
        Quantity count;
        while (at < stocked.size() && lines.size() < LineGrid::kMaxRows) {
            const ImportPlan::GoodsRow &goods = *stocked[at];
            const qint64 lineSum = lineTotal(*goods.openingStock, goods.purchasePrice).value();
            // The first line is taken without this test, so each invoice gets at least one and the
            // outer loop moves on. Were the limit 100, totals of 60, 30 and 20 would make one
            // invoice of 90 and another of 20.
            if (!lines.isEmpty() && total + lineSum > kAmountLimit)
                break;
            GridLine line;
            line.goods = goods.name;
            line.count = goods.openingStock;
            line.purchasePrice = goods.purchasePrice;
            line.salePrice = goods.price.toLongLong();
            line.total = lineSum;
            lines.append(line);
            total += lineSum;
            count += *goods.openingStock;
            ++at;
        }
        // The prepared header supplies the fields not set below. Both it and the grid are made for
        // exactly the lines gathered, so no empty rows are left.
        LoadedInvoice invoice = store.prepareNew(InvoiceKind::Purchase, int(lines.size()), options.date);
        LineGrid grid(InvoiceKind::Purchase, int(lines.size()));
        for (qsizetype index = 0; index < lines.size(); ++index)
            grid.row(int(index)) = lines[index];
        InvoiceHeader header = invoice.header;
        header.name = ImportTexts::OpeningName;
        header.description = ImportTexts::OpeningDescription;
        header.total = qint64(total);
        // Paid in full with a remainder of 0, so bringing in the opening stock leaves no debt.
        header.paid = qint64(total);
        header.remainder = 0;
        header.count = count;
        // Invoices stored in earlier rounds are already written when a later one fails; the
        // failure goes up to commit, which then returns without committing.
        if (Status stored = store.storeNew(header, grid); !stored)
            return stored;
    }
    return succeeded();
}

} // namespace bazarnova
