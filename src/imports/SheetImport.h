// Goods, customers and sellers taken in from a spreadsheet: the file's columns mapped to
// the program's fields, a dry run that says what each row would do, then the whole file
// written in one transaction.
#pragma once

#include "books/PartyRows.h"
#include "books/TaxRows.h"
#include "catalogue/SheetImportHook.h"
#include "sheets/SheetTable.h"
#include "values/Outcome.h"
#include "values/Quantity.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace bazarnova {

enum class ImportField {
    Group,
    Code,
    Name,
    Barcode,
    PurchasePrice,
    SalePrice,
    OpeningStock,
    MinStock,
    Family,
    Mobile,
    Telephone,
    Bank,
    Address,
    // The taxpayers' system's: of goods, then of customers and sellers.
    GoodsId,
    Unit,
    VatExempt,
    VatRate,
    TaxKind,
    NationalId,
    EconomicCode,
    PostalCode,
};

// The fields a target takes, in the order the mapping step lists them.
QList<ImportField> importFields(ImportTarget target);
QString fieldCaption(ImportField field);
// A stable name of the field for the remembered mapping.
QString fieldKey(ImportField field);
std::optional<ImportField> fieldOfKey(const QString &key);

// For each field, the file's column it comes from (a field that is not there has none).
using ColumnMapping = QHash<ImportField, int>;

// A header as it is compared: digits Latin, Arabic letters as Persian, no blanks, marks or
// words in brackets, lower case.
QString headerKey(const QString &header);

// The row of the file that holds the column titles: of the first ten, the one whose cells
// name the most fields (a list exported by the program has its title row above them).
int headerRowIndex(const SheetTable &table, ImportTarget target);

// The columns guessed from the titles, Persian or English; a title the user mapped before
// (remembered: headerKey → fieldKey) is taken as then. Each field and column is used once.
ColumnMapping guessMapping(ImportTarget target, const QStringList &headers,
                           const QHash<QString, QString> &remembered = {});
// What to remember of a mapping for the next import: headerKey → fieldKey.
QHash<QString, QString> mappingToRemember(const QStringList &headers, const ColumnMapping &mapping);

// A number cell as a person means it: Persian and Arabic-Indic digits, thousands
// separators of either kind (, ٬), the Arabic decimal point (٫), blanks and a trailing
// .0 of a spreadsheet's number.
QString numberTextOf(const QString &cell);
// A text cell as stored: the byte-order mark and blanks around it taken off.
QString textOf(const QString &cell);

enum class GoodsMatch { ByCode, ByBarcode, ByName };

struct ImportOptions {
    GoodsMatch match = GoodsMatch::ByCode;
    bool updateExisting = true; // else rows of goods or parties already there are skipped
    bool makeGroups = false;    // an unknown group is made rather than the row refused
    QString defaultGroup;       // for rows without a group (empty: such rows are refused)
    QString date;               // the opening purchase's date, yyyy/mm/dd
    bool headerRow = true;      // the file's first row (or the title row found) holds titles
};

enum class ImportAction { Added, Updated, Skipped, Refused };
QString actionCaption(ImportAction action);

struct ImportRowOutcome {
    int row = 0; // the row's number in the file
    ImportAction action = ImportAction::Refused;
    QString name;
    QString reason; // why it was refused or skipped, or what else it does (a group made)
};

// What a dry run found, and what the commit will write.
struct ImportPlan {
    ImportTarget target = ImportTarget::Goods;
    QList<ImportRowOutcome> rows;
    QStringList newGroups;

    struct GoodsRow {
        std::optional<qint64> key; // set: an update of this goods
        qint64 code = 0;
        QString name;
        QString group;
        QString price; // the sale price as stored (whole rials), empty: kept
        std::optional<QString> barcode;
        std::optional<QString> minStock;
        std::optional<Quantity> openingStock;
        qint64 purchasePrice = 0;
        std::optional<GoodsTaxRow> tax; // set: its identity and VAT as the file gives them
    };
    QList<GoodsRow> goods;

    struct PartyRow {
        std::optional<qint64> key; // set: an update of this party
        Party party;
        std::optional<PartyTaxRow> tax;
    };
    QList<PartyRow> parties;

    int count(ImportAction action) const;
    bool writesNothing() const { return goods.isEmpty() && parties.isEmpty(); }
    // "3 افزوده، 1 اصلاح، 0 رد، 2 نپذيرفت"
    QString summary() const;
};

namespace ImportTexts {
inline const QString NameMissing = QStringLiteral("نام ندارد");
inline const QString FamilyMissing = QStringLiteral("فاميلي ندارد");
inline const QString TooLong = QStringLiteral("متن ستون «%1» بيش از %2 حرف است");
inline const QString NotAmount = QStringLiteral("%1 «%2» مبلغ صحيح ريالي نيست");
inline const QString NotQuantity = QStringLiteral("%1 «%2» عدد با حداکثر سه رقم اعشار نيست");
inline const QString BadCode = QStringLiteral("کد «%1» عددي از 1 تا 2,147,483,647 نيست");
inline const QString BadBarcode = QStringLiteral("بارکد «%1» فقط رقم و حداکثر 32 رقم نيست");
inline const QString SalePriceMissing = QStringLiteral("قيمت فروش ندارد");
inline const QString PurchasePriceMissing = QStringLiteral("موجودي اول دوره بدون قيمت خريد است");
inline const QString OpeningTotalBeyond = QStringLiteral("موجودي اول دوره ضرب در قيمت خريد از حد مجاز بيشتر است");
inline const QString DuplicateInFile = QStringLiteral("%1 «%2» در سطر %3 هم آمده است");
inline const QString CodeTaken = QStringLiteral("کد «%1» مال کالاي «%2» است");
inline const QString BarcodeTaken = QStringLiteral("بارکد «%1» مال کالاي «%2» است");
inline const QString NameTaken = QStringLiteral("نام «%1» مال کالاي ديگري است");
inline const QString UnknownGroup = QStringLiteral("گروه «%1» وجود ندارد");
inline const QString GroupMissing = QStringLiteral("گروه ندارد");
inline const QString GroupMade = QStringLiteral("گروه «%1» ساخته ميشود");
inline const QString Exists = QStringLiteral("از قبل ثبت شده است");
inline const QString StockNotForUpdate =
    QStringLiteral("موجودي اول دوره فقط براي کالاي تازه ثبت ميشود؛ موجودي اين کالا تغيير نميکند");
inline const QString BadTaxKind = QStringLiteral("نوع شخص «%1» حقيقي يا حقوقي نيست");
inline const QString BadYesNo = QStringLiteral("%1 «%2» بله يا خير نيست");
inline const QString BadVatRate = QStringLiteral("نرخ ماليات «%1» درصدي از 0 تا 100 نيست");
inline const QString NameColumnMissing = QStringLiteral("ستون نام انتخاب نشده است");
inline const QString NothingToWrite = QStringLiteral("هيچ سطري براي ثبت نمانده است");
inline const QString Summary = QStringLiteral("%1 افزوده، %2 اصلاح، %3 رد، %4 نپذيرفت");
inline const QString OpeningName = QStringLiteral("موجودي اول دوره");
inline const QString OpeningDescription = QStringLiteral("ورود از صفحه گسترده");
inline const QString ReportTitle = QStringLiteral("گزارش ورود از صفحه گسترده: %1");
inline const QString Row = QStringLiteral("سطر");
inline const QString Outcome = QStringLiteral("نتيجه");
inline const QString Reason = QStringLiteral("توضيح");
inline const QString Added = QStringLiteral("افزوده");
inline const QString Updated = QStringLiteral("اصلاح");
inline const QString Skipped = QStringLiteral("رد شد");
inline const QString Refused = QStringLiteral("نپذيرفت");
} // namespace ImportTexts

// The dry run and the commit, over the year's books.
class SheetImport {
public:
    explicit SheetImport(QSqlDatabase db) : m_db(std::move(db)) {}

    // Reads nothing into the books: every row of the table below the header with what it
    // would do. Refused as a whole only when the name column is not mapped.
    Outcome<ImportPlan> dryRun(ImportTarget target, const SheetTable &table, const ColumnMapping &mapping,
                               const ImportOptions &options) const;
    // The plan written in one transaction: groups made, goods and parties added and
    // changed, the opening stock as opening purchases (stock comes only from invoices).
    // Nothing is written when any part fails.
    Status commit(const ImportPlan &plan, const ImportOptions &options);

private:
    ImportPlan goodsPlan(const QList<SheetRow> &rows, const ColumnMapping &mapping, const ImportOptions &options) const;
    ImportPlan partyPlan(ImportTarget target, const QList<SheetRow> &rows, const ColumnMapping &mapping,
                         const ImportOptions &options) const;
    Status writeOpeningPurchases(const ImportPlan &plan, const ImportOptions &options);
    QSqlDatabase m_db;
};

} // namespace bazarnova
