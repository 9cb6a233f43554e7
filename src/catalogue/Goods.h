#pragma once

#include "kernel/Messages.h"

#include "books/GoodsRows.h"
#include "values/Outcome.h"
#include "values/Quantity.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace bazarnova {

namespace GoodsTexts {
inline const QString AskDelete = MessageTexts::AskDelete;
inline const QString InStock = QStringLiteral("اين كالا قابل حذف نميباشد چون در انبار موجوداست");
inline const QString CodeUsed = QStringLiteral("اين کد قبلا استفاده شده");
inline const QString NameMissing = QStringLiteral("لطفا نام كالا را وارد نماييد");
inline const QString Incomplete = QStringLiteral("لطفا اطلاعات را بطور كامل وارد نماييد");
inline const QString NameUsed = QStringLiteral("کالايي با اين نام قبلا ثبت شده است");
inline const QString BadCode = QStringLiteral("کد کالا بايد عددي از 1 تا 2,147,483,647 باشد");
inline const QString NameTooLong = QStringLiteral("نام کالا بيش از 255 حرف است");
inline const QString Failed = MessageTexts::OperationFailed;
inline const QString GroupInUse = QStringLiteral("اين گروه قابل حذف نميباشد چون داراي اطلاعات ميباشد");
inline const QString GroupMissing = QStringLiteral("لطفا گروه کالا را وارد نماييد");
inline const QString GroupUsed = QStringLiteral("اين گروه کالا قبلا ثبت شده است");
inline const QString GroupTooLong = QStringLiteral("نام گروه کالا بيش از 50 حرف است");
inline const QString BarcodeCaption = QStringLiteral("بارکد:");
inline const QString BarcodeUsed = QStringLiteral("اين بارکد براي کالاي ديگري ثبت شده است");
inline const QString BadBarcode = QStringLiteral("بارکد بايد فقط رقم و حداکثر 32 رقم باشد");
inline const QString MinStockCaption = QStringLiteral("حداقل موجودي:");
inline const QString BadMinStock = QStringLiteral("حداقل موجودي بايد عددي با حداکثر سه رقم اعشار باشد");
} // namespace GoodsTexts

// The goods: lists, searches, and the add, change and delete rules.
class GoodsCatalogue {
public:
    explicit GoodsCatalogue(QSqlDatabase db) : m_db(db), m_rows(std::move(db)) {}

    // Columns: GoodsListColumns, as GoodsRows::find gives them.
    QSqlQuery find(const GoodsQuery &query) const;
    static GoodsItem itemFromRow(const QSqlQuery &row) { return GoodsRows::itemFromRow(row); }

    std::optional<GoodsItem> byCode(qint64 code) const;
    std::optional<GoodsItem> byName(const QString &name) const;
    // What a scanner (or a person) typed into an invoice line: the goods with that
    // barcode, or else the goods with that code. Persian digits read as Latin.
    std::optional<GoodsItem> scanned(const QString &digits) const;
    bool codeUsed(const QString &codeText) const;
    // The last R in R order plus one; 1 for an empty table.
    qint64 nextCode() const;

    // A new item of the group with stock 0, its name trimmed. Refused: a code in use or
    // not a number, a missing name or price, a name of blanks only, a name another item
    // has, a text too long for its column, a barcode that is not digits or that another
    // item has (an empty barcode is none), a minimum stock that is not a quantity (an
    // empty one is none).
    Status add(const QString &codeText, const QString &name, const QString &priceText, const QString &group,
               const QString &barcode = QString(), const QString &minStock = QString());
    // Name (trimmed), price, barcode and minimum stock (each kept when not given) of the
    // item with this R; code, stock and group stay. Refused as add() refuses them.
    Status change(qint64 key, const QString &name, const QString &priceText,
                  const std::optional<QString> &barcode = std::nullopt,
                  const std::optional<QString> &minStock = std::nullopt);
    // Refused while the stock, rounded to a whole number (halves to even), is not 0.
    Status remove(qint64 code);

private:
    // The name as stored (trimmed), or why it cannot be.
    Outcome<QString> checkName(const QString &typedName, std::optional<qint64> exceptKey) const;
    // The barcode as stored (Latin digits, blanks taken off), or why it cannot be.
    Outcome<QString> checkBarcode(const QString &typed, std::optional<qint64> exceptKey) const;
    // The minimum as stored (NULL for an empty box), or why it cannot be.
    static Outcome<QVariant> checkMinStock(const QString &typed);
    QSqlDatabase m_db;
    GoodsRows m_rows;
    WriteCounter m_writes;
};

// The goods groups.
class GoodsGroups {
public:
    explicit GoodsGroups(QSqlDatabase db) : m_db(db), m_rows(std::move(db)) {}

    // Group names beginning with the typed text (all for an empty one), in Persian order.
    QStringList find(const QString &typedPrefix = QString()) const;
    // A new group; its name trimmed, refused when empty, too long or already there.
    Status add(const QString &name);
    // Refused while goods belong to the group.
    Status remove(const QString &name);

private:
    QSqlDatabase m_db;
    GoodsGroupRows m_rows;
    WriteCounter m_writes;
};

} // namespace bazarnova
