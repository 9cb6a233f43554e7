// The statements over the shop's settings row.
#include "books/SettingsRows.h"

#include "data/BoundStatement.h"
#include "data/SqlDialect.h"

#include <QSqlQuery>
#include <QVariant>

namespace bazarnova {

namespace {

// The first row is the one the program reads.
QString firstRow(const QSqlDatabase &db)
{
    // Each UPDATE ends with this, so that in a table of several rows only one changes. On an empty
    // table MIN gives NULL, which equals nothing, and the UPDATE changes no row: addRow has to
    // come first.
    return QStringLiteral("%1 = (SELECT MIN(%1) FROM Settings)").arg(SqlDialect::of(db).rowId());
}

} // namespace

// The condition is fixed as text here, but its inner SELECT runs anew with each UPDATE, so a row
// added later is still found.
SettingsRows::SettingsRows(QSqlDatabase db)
    : m_db(db)
    , m_addRow(db, QStringLiteral("INSERT INTO Settings (RowF) VALUES (0)"))
    , m_update(db,
               QStringLiteral("UPDATE Settings SET CompanyName = ?, MSG1 = ?, MSG2 = ?, Titr = ?, SMS = ?, Sait = ?, "
                              "Email = ?, RowF = ?, TypePrint = ?, STPrint = ?, Darsad = ?, InsK = ?, YN = ?, "
                              "V_Emza = ?, ScanCount = ?, QuickPrint = ?, ChequeDays = ?, ReceiptRoll = ? WHERE ")
                   + firstRow(db))
    , m_updateSignature(db, QStringLiteral("UPDATE Settings SET Emza = ? WHERE ") + firstRow(db))
    , m_updateLogo(db, QStringLiteral("UPDATE Settings SET Logo = ? WHERE ") + firstRow(db))
{
}

// The columns are read by position, and their order is not that of the UPDATE: Titr is second here
// and fourth there. A new column has to be placed in each list separately.
std::optional<StoredSettings> SettingsRows::first() const
{
    QSqlQuery query = BoundStatement(QStringLiteral("SELECT CompanyName, Titr, MSG1, MSG2, Sait, SMS, Email, RowF, "
                                                    "TypePrint, STPrint, Darsad, InsK, YN, V_Emza, ScanCount, "
                                                    "QuickPrint, ChequeDays, ReceiptRoll FROM Settings LIMIT 1"))
                          .run(m_db);
    if (!query.next())
        return std::nullopt;
    const auto text = [&](int column) { return query.value(column).toString(); };
    // Reading through double accepts a number stored as text with a fraction, such as "2.0", which
    // toInt would turn into 0. The fraction is cut off, and NULL gives 0.
    const auto number = [&](int column) { return static_cast<int>(query.value(column).toDouble()); };
    StoredSettings stored;
    ShopSettings &settings = stored.settings;
    settings.shopName = text(0);
    settings.invoiceHeading = text(1);
    settings.invoiceMessage = text(2);
    settings.addressAndPhone = text(3);
    settings.webSite = text(4);
    settings.smsNumber = text(5);
    settings.email = text(6);
    settings.invoiceRows = number(7);
    settings.printPaper = number(8);
    settings.printDestination = number(9);
    settings.discountKind = number(10);
    settings.goodsInsertion = number(11);
    settings.goodsRepetition = number(12);
    settings.signaturePrinted = number(13);
    settings.scanCount = number(14);
    settings.quickSalePrint = number(15);
    settings.chequeDays = number(16);
    // number(16) gives 0 both for a stored 0 and for NULL; this flag keeps the two apart.
    stored.chequeDaysEmpty = query.value(16).isNull();
    // Just two widths come out: 80 stays 80, while NULL, 0 or 72 become 58.
    settings.receiptRoll = number(17) == 80 ? 80 : 58;
    return stored;
}

// The picture is read by itself, not with the other settings. A missing row and an empty column
// both give an empty array, so the caller cannot tell them apart.
QByteArray SettingsRows::signature() const
{
    QSqlQuery query = BoundStatement(QStringLiteral("SELECT Emza FROM Settings LIMIT 1")).run(m_db);
    if (!query.next())
        return {};
    return query.value(0).toByteArray();
}

QByteArray SettingsRows::logo() const
{
    QSqlQuery query = BoundStatement(QStringLiteral("SELECT Logo FROM Settings LIMIT 1")).run(m_db);
    if (!query.next())
        return {};
    return query.value(0).toByteArray();
}

bool SettingsRows::updateLogo(Operation &operation, const QByteArray &picture)
{
    return operation.write(m_updateLogo, {picture});
}

// COUNT gives a row even for an empty table, so nullopt means that the query failed, which must
// not be taken for "no row" and answered with addRow.
std::optional<bool> SettingsRows::hasRow() const
{
    QSqlQuery query = BoundStatement(QStringLiteral("SELECT COUNT(*) FROM Settings")).run(m_db);
    if (!query.next())
        return std::nullopt;
    return query.value(0).toInt() > 0;
}

// Nothing here looks for an existing row, so a second call adds a second one; hasRow is the check
// to make before it.
bool SettingsRows::addRow(Operation &operation)
{
    return operation.write(m_addRow, QVariantList{});
}

// The values follow the question marks of m_update one for one, and two texts swapped would be
// stored without an error. The signature and the logo are not touched. chequeDays is written as a
// number, so a NULL there is gone after the first save.
bool SettingsRows::update(Operation &operation, const ShopSettings &settings)
{
    return operation.write(m_update,
                           {settings.shopName, settings.invoiceMessage, settings.addressAndPhone,
                            settings.invoiceHeading, settings.smsNumber, settings.webSite, settings.email,
                            settings.invoiceRows, settings.printPaper, settings.printDestination, settings.discountKind,
                            settings.goodsInsertion, settings.goodsRepetition, settings.signaturePrinted,
                            settings.scanCount, settings.quickSalePrint, settings.chequeDays, settings.receiptRoll});
}

// Only the picture changes; whether it is printed is signaturePrinted, saved by update.
bool SettingsRows::updateSignature(Operation &operation, const QByteArray &picture)
{
    return operation.write(m_updateSignature, {picture});
}

} // namespace bazarnova
