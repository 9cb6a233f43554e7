// Typing the identities of the shop, a party and a goods, and the VAT rates: checked, then stored whole or not at all.
#pragma once

#include "books/TaxRows.h"
#include "data/Operation.h"
#include "kernel/Messages.h"
#include "tax/Vat.h"
#include "values/Outcome.h"

#include <QSqlDatabase>

namespace bazarnova {

// The stored rates as the rules read them, and back.
QList<VatRate> vatRatesOf(const QList<VatRateRow> &rows);
QList<VatRateRow> vatRateRowsOf(const QList<VatRate> &rates);

namespace TaxIdentityTexts {
inline const QString Failed = MessageTexts::OperationFailed;
// The fields' titles in spreadsheets: the lists' sheets write them, the import reads them.
inline const QString GoodsIdTitle = QStringLiteral("شناسه کالا");
inline const QString VatRateTitle = QStringLiteral("نرخ ماليات");
inline const QString NationalIdTitle = QStringLiteral("کد/شناسه ملي");
inline const QString EconomicCodeTitle = QStringLiteral("کد اقتصادي");
inline const QString PostalCodeTitle = QStringLiteral("کد پستي");
} // namespace TaxIdentityTexts

// The typed identities with Persian digits made Latin; refused with the first one wrong: a
// person's national code or a company's national ID by its check digit, the lengths of the
// economic, postal and branch codes, the memory identity.
Outcome<ShopTaxRow> checkedShop(ShopTaxRow typed);
Outcome<PartyTaxRow> checkedParty(PartyTaxRow typed);
Outcome<GoodsTaxRow> checkedGoods(GoodsTaxRow typed);

// The shop's tax settings and rates, as the settings screen shows and stores them.
class TaxSettingsStore {
public:
    explicit TaxSettingsStore(QSqlDatabase db) : m_db(db), m_rows(db) {}

    ShopTaxRow shop() const { return m_rows.shop(); }
    // The stored rates; the law's when none are stored.
    QList<VatRate> rates() const;
    // Checked (identities, then rates) and stored together; nothing is stored when one is refused.
    Status save(const ShopTaxRow &shop, const QList<VatRate> &rates);

    std::optional<PartyTaxRow> party(bool customers, qint64 code) const { return m_rows.party(customers, code); }
    Status saveParty(bool customers, qint64 code, const PartyTaxRow &party);
    GoodsTaxRow goods(const QString &name) const { return m_rows.goods({name}).value(name); }
    Status saveGoods(const QString &name, const GoodsTaxRow &goods);

private:
    QSqlDatabase m_db;
    TaxRows m_rows;
    WriteCounter m_writes;
};

} // namespace bazarnova
