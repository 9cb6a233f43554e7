/*
 * Moves the single settings row between the Settings table and a ShopSettings value. Loading trims
 * the texts and brings two of the numbers into their limits, and the login variant also replaces a
 * row count of 0. Saving makes sure a row exists, updates it and, if asked, its signature picture,
 * all in one transaction that is committed only when each step succeeded.
 */
#include "kernel/ShopSettings.h"

#include "data/ProgramLog.h"
#include "data/SqlDialect.h"
#include "data/Transaction.h"
#include "kernel/Messages.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>

namespace bazarnova {

std::optional<ShopSettings> SettingsStore::load() const
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT CompanyName, Titr, MSG1, MSG2, Sait, SMS, Email, RowF, TypePrint, "
                                   "STPrint, Darsad, InsK, YN, V_Emza, ScanCount, QuickPrint, ChequeDays FROM Settings LIMIT 1"))
        || !query.next())
        return std::nullopt;
    const auto text = [&](int column) { return query.value(column).toString().trimmed(); };
    // Goes through double because a text such as "12.0" would fail a direct conversion to int; the
    // fraction is cut, so 12.7 becomes 12, and NULL becomes 0.
    const auto number = [&](int column) { return static_cast<int>(query.value(column).toDouble()); };
    ShopSettings settings;
    settings.companyName = text(0);
    settings.titr = text(1);
    settings.msg1 = text(2);
    settings.msg2 = text(3);
    settings.sait = text(4);
    settings.sms = text(5);
    settings.email = text(6);
    settings.rowF = number(7);
    settings.typePrint = number(8);
    settings.stPrint = number(9);
    settings.darsad = number(10);
    settings.insK = number(11);
    settings.yn = number(12);
    settings.vEmza = number(13);
    // A stored NULL or 0 reads as 1 and 5000 reads as 999; the row itself is not changed.
    settings.scanCount = std::clamp(number(14), SettingsLimits::MinScanCount, SettingsLimits::MaxScanCount);
    settings.quickPrint = number(15);
    // NULL has to be told apart from 0 before converting, since 0 is a valid number of days and
    // number() gives 0 for both.
    settings.chequeDays = query.value(16).isNull()
                              ? SettingsLimits::DefaultChequeDays
                              : std::clamp(number(16), 0, SettingsLimits::MaxChequeDays);
    return settings;
}

ShopSettings SettingsStore::loginCache() const
{
    // With no row, or when the query fails, the initial values of the struct's members stand in.
    // The 0 is replaced only here, so a direct caller of load() still sees it.
    ShopSettings settings = load().value_or(ShopSettings{});
    if (settings.rowF == 0)
        settings.rowF = SettingsLimits::DefaultRows;
    return settings;
}

QByteArray SettingsStore::signature() const
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT Emza FROM Settings LIMIT 1")) || !query.next())
        return {};
    return query.value(0).toByteArray();
}

Status SettingsStore::save(const ShopSettings &settings, const std::optional<QByteArray> &newSignature)
{
    Transaction transaction(m_db);
    QSqlQuery query(m_db);
    if (!transaction.isActive() || !query.exec(QStringLiteral("SELECT COUNT(*) FROM Settings")) || !query.next())
        return failed(MessageTexts::OperationFailed, Problem::Failed);
    const bool hasRow = query.value(0).toInt() > 0;
    query.finish();
    // The 0 is only a placeholder: the UPDATE below overwrites it within the same transaction.
    if (!hasRow && !query.exec(QStringLiteral("INSERT INTO Settings (RowF) VALUES (0)")))
        return failed(MessageTexts::OperationFailed, Problem::Failed);

    // The first row is the one the program reads.
    const QString firstRow = QStringLiteral("%1 = (SELECT MIN(%1) FROM Settings)").arg(SqlDialect::of(m_db).rowId());
    // The columns stand in another order than in load(): Titr is :P3 here but column 1 there. The
    // list of values must follow this statement, because the loop binds by position, values[3] to
    // :P3.
    query.prepare(QStringLiteral(
        "UPDATE Settings SET CompanyName = :P0, MSG1 = :P1, MSG2 = :P2, Titr = :P3, SMS = :P4, Sait = :P5, "
        "Email = :P6, RowF = :P7, TypePrint = :P8, STPrint = :P9, Darsad = :P10, InsK = :P11, YN = :P12, "
        "V_Emza = :P13, ScanCount = :P14, QuickPrint = :P15, ChequeDays = :P16 WHERE ") + firstRow);
    const QVariantList values{settings.companyName.trimmed(), settings.msg1.trimmed(), settings.msg2.trimmed(),
                              settings.titr.trimmed(),        settings.sms.trimmed(),  settings.sait.trimmed(),
                              settings.email.trimmed(),       settings.rowF,           settings.typePrint,
                              settings.stPrint,               settings.darsad,         settings.insK,
                              settings.yn,                    settings.vEmza,          settings.scanCount,
                              settings.quickPrint,            settings.chequeDays};
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(QStringLiteral(":P%1").arg(i), values[i]);
    if (!execLogged(query))
        return failed(MessageTexts::OperationFailed, Problem::Failed);
    // No value means the picture is left alone, whereas an empty array is still written and
    // replaces it.
    if (newSignature) {
        query.prepare(QStringLiteral("UPDATE Settings SET Emza = :P0 WHERE ") + firstRow);
        query.bindValue(QStringLiteral(":P0"), *newSignature);
        if (!execLogged(query))
            return failed(MessageTexts::OperationFailed, Problem::Failed);
    }
    query.finish();
    return transaction.commit() ? succeeded() : failed(MessageTexts::OperationFailed, Problem::Failed);
}

} // namespace bazarnova
