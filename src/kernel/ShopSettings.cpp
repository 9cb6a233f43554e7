/*
 * Reads the shop's settings row into a usable form and writes it back together with its audit
 * entry. Texts are trimmed by the same helper on both ways, so the before and after texts of the
 * trail differ only where a setting does. loginCache and save both build on load, which brings
 * out-of-range numbers within their limits.
 */
#include "kernel/ShopSettings.h"

#include "books/SettingsRows.h"
#include "kernel/Messages.h"
#include "values/StoredText.h"

#include <algorithm>

namespace bazarnova {

namespace {

// The texts as the program reads and writes them: without the blanks around them, nor
// what storableText takes out.
ShopSettings withTextsTrimmed(ShopSettings settings)
{
    // The pointers reach into the by-value copy, so the caller's settings stay as they were.
    for (QString *text : {&settings.shopName, &settings.invoiceHeading, &settings.invoiceMessage,
                          &settings.addressAndPhone, &settings.webSite, &settings.smsNumber, &settings.email})
        *text = storableText(*text).trimmed();
    return settings;
}

} // namespace

std::optional<ShopSettings> SettingsStore::load() const
{
    const std::optional<StoredSettings> stored = SettingsRows(m_db).first();
    if (!stored)
        return std::nullopt;
    ShopSettings settings = withTextsTrimmed(stored->settings);
    settings.scanCount = std::clamp(settings.scanCount, SettingsLimits::MinScanCount, SettingsLimits::MaxScanCount);
    // An empty column and a stored 0 are different answers: empty takes the default number of
    // days, while 0 is within the limits and stays 0.
    settings.chequeDays = stored->chequeDaysEmpty ? SettingsLimits::DefaultChequeDays
                                                  : std::clamp(settings.chequeDays, 0, SettingsLimits::MaxChequeDays);
    return settings;
}

ShopSettings SettingsStore::loginCache() const
{
    ShopSettings settings = load().value_or(ShopSettings{});
    // The default is put in only here; load keeps the 0, so the trail shows what is really stored.
    if (settings.invoiceRows == 0)
        settings.invoiceRows = SettingsLimits::DefaultRows;
    return settings;
}

QByteArray SettingsStore::signature() const
{
    return SettingsRows(m_db).signature();
}

QString journalTextOf(const ShopSettings &settings)
{
    const auto number = [](int value) { return QString::number(value); };
    // A setting left out of this list would change without the trail showing it. The signature and
    // logo pictures are not part of it.
    return journalText({settings.shopName, settings.invoiceHeading, settings.invoiceMessage, settings.addressAndPhone,
                        settings.webSite, settings.smsNumber, settings.email, number(settings.invoiceRows),
                        number(settings.printPaper), number(settings.printDestination), number(settings.discountKind),
                        number(settings.goodsInsertion), number(settings.goodsRepetition),
                        number(settings.signaturePrinted), number(settings.scanCount), number(settings.quickSalePrint),
                        number(settings.chequeDays), number(settings.receiptRoll)});
}

QByteArray SettingsStore::logo() const
{
    return SettingsRows(m_db).logo();
}

Status SettingsStore::save(const ShopSettings &settings, const std::optional<QByteArray> &newSignature,
                           const std::optional<QByteArray> &newLogo)
{
    SettingsRows rows(m_db);
    Operation operation(m_db, m_writes, MessageTexts::OperationFailed);
    if (!operation.begin())
        return operation.failure();
    // No value means the question itself failed; false means an empty table, which needs a row
    // before the update has anything to change.
    const std::optional<bool> hasRow = rows.hasRow();
    if (!hasRow || (!*hasRow && !rows.addRow(operation)))
        return operation.failure();
    // Read before the update, or both texts of the trail would be the new ones. On a first save
    // the row was just added, so this sees the new row's starting values.
    const std::optional<ShopSettings> before = load();
    const ShopSettings after = withTextsTrimmed(settings);
    // The chain stops at the first failed write and so never reaches the commit. A picture that
    // was not given is skipped, but a given empty one is still written.
    if (!rows.update(operation, after) || (newSignature && !rows.updateSignature(operation, *newSignature))
        || (newLogo && !rows.updateLogo(operation, *newLogo))
        || !operation.record(Change::SettingsChanged, {}, before ? journalTextOf(*before) : QString(),
                             journalTextOf(after)))
        return operation.failure();
    return operation.commit();
}

} // namespace bazarnova
