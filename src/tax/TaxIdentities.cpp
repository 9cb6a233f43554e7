// Checks and stores of the identities of the shop, parties and goods, and of the VAT rates.
#include "tax/TaxIdentities.h"

#include "values/TaxIdentity.h"

namespace bazarnova {

// Fields go across by position in the same order as in vatRateRowsOf, so a reordered struct has to
// be followed in both. Nothing is checked here; typed rates pass checkedVatRates in save before
// they are turned into rows.
QList<VatRate> vatRatesOf(const QList<VatRateRow> &rows)
{
    QList<VatRate> rates;
    for (const VatRateRow &row : rows)
        rates.append({row.from, row.to, row.percent});
    return rates;
}

QList<VatRateRow> vatRateRowsOf(const QList<VatRate> &rates)
{
    QList<VatRateRow> rows;
    for (const VatRate &rate : rates)
        rows.append({rate.from, rate.to, rate.percent});
    return rows;
}


namespace {

// The first problem of the checks in order, or none.
std::optional<QString> firstProblem(std::initializer_list<std::optional<QString>> problems)
{
    // All the checks have already run when the list gets here, so the order decides only which
    // message is shown, not which checks are made.
    for (const std::optional<QString> &problem : problems)
        if (problem)
            return problem;
    return std::nullopt;
}

// A kind that is neither person nor company is not refused; its identity goes to the combined
// check instead.
std::optional<QString> idProblem(int kind, const QString &id)
{
    if (kind == int(TaxPartyKind::Person))
        return nationalCodeProblem(id);
    if (kind == int(TaxPartyKind::Company))
        return nationalIdProblem(id);
    return personOrCompanyIdProblem(id);
}

} // namespace

// The row is taken by value, so the caller keeps what was typed and gets the normalized copy back
// on success. Normalizing comes before the checks because they and the store must see the same
// text.
Outcome<ShopTaxRow> checkedShop(ShopTaxRow typed)
{
    typed.economicCode = normalizedIdentity(typed.economicCode);
    typed.nationalId = normalizedIdentity(typed.nationalId);
    typed.postalCode = normalizedIdentity(typed.postalCode);
    typed.branchCode = normalizedIdentity(typed.branchCode);
    typed.memoryId = normalizedIdentity(typed.memoryId);
    // With several fields wrong only one message comes back, in the order national identity,
    // economic code, postal code, branch code, memory identity.
    if (const auto problem = firstProblem({idProblem(typed.kind, typed.nationalId),
                                           economicCodeProblem(typed.economicCode), postalCodeProblem(typed.postalCode),
                                           branchCodeProblem(typed.branchCode), memoryIdProblem(typed.memoryId)}))
        return Outcome<ShopTaxRow>::failure(*problem);
    return Outcome<ShopTaxRow>::success(typed);
}

// Works as checkedShop does, without the branch code and memory identity, which a party's row is
// not checked for.
Outcome<PartyTaxRow> checkedParty(PartyTaxRow typed)
{
    typed.nationalId = normalizedIdentity(typed.nationalId);
    typed.economicCode = normalizedIdentity(typed.economicCode);
    typed.postalCode = normalizedIdentity(typed.postalCode);
    if (const auto problem =
            firstProblem({idProblem(typed.kind, typed.nationalId), economicCodeProblem(typed.economicCode),
                          postalCodeProblem(typed.postalCode)}))
        return Outcome<PartyTaxRow>::failure(*problem);
    return Outcome<PartyTaxRow>::success(typed);
}

Outcome<GoodsTaxRow> checkedGoods(GoodsTaxRow typed)
{
    typed.goodsId = normalizedIdentity(typed.goodsId);
    // The unit is normalized for storing but has no check of its own.
    typed.unit = normalizedIdentity(typed.unit);
    if (const auto problem = goodsIdentityProblem(typed.goodsId))
        return Outcome<GoodsTaxRow>::failure(*problem);
    // A goods without its own rate skips this test. The limits are in thousandths of a percent: 9
    // percent is 9000, and 100'000 is 100 percent, so both 0 and 100 are accepted.
    if (typed.vatPercent && (typed.vatPercent->isNegative() || typed.vatPercent->thousandths() > 100'000))
        return Outcome<GoodsTaxRow>::failure(VatTexts::BadRate.arg(1));
    return Outcome<GoodsTaxRow>::success(typed);
}

QList<VatRate> TaxSettingsStore::rates() const
{
    // The choice rests on whether rates are stored, so once a table is saved the defaults no
    // longer take part, not even for periods the table leaves out.
    return m_rows.hasVatRates() ? vatRatesOf(m_rows.vatRates()) : defaultVatRates();
}

// Both checks finish before the write begins, so a refused rate also keeps a correct shop from
// being stored.
Status TaxSettingsStore::save(const ShopTaxRow &shop, const QList<VatRate> &rates)
{
    const Outcome<ShopTaxRow> checked = checkedShop(shop);
    if (!checked)
        return Status::failure(checked);
    const Outcome<QList<VatRate>> table = checkedVatRates(rates);
    if (!table)
        return Status::failure(table);
    // The shop and the rates share one operation. The rates are not tried when the shop's row
    // fails, and the false result reports the whole write as failed.
    return writeWhole(m_db, m_writes, TaxIdentityTexts::Failed, [&](Operation &operation) {
        return m_rows.setShop(operation, checked.value())
               && m_rows.setVatRates(operation, vatRateRowsOf(table.value()));
    });
}

Status TaxSettingsStore::saveParty(bool customers, qint64 code, const PartyTaxRow &party)
{
    const Outcome<PartyTaxRow> checked = checkedParty(party);
    if (!checked)
        return Status::failure(checked);
    // The checked row is written, not the typed one, so the store gets Latin digits. The customers
    // flag goes along with the code to say which party is meant.
    return writeWhole(m_db, m_writes, TaxIdentityTexts::Failed, [&](Operation &operation) {
        return m_rows.setParty(operation, customers, code, checked.value());
    });
}

Status TaxSettingsStore::saveGoods(const QString &name, const GoodsTaxRow &goods)
{
    const Outcome<GoodsTaxRow> checked = checkedGoods(goods);
    if (!checked)
        return Status::failure(checked);
    // The goods is found by its name, which is passed on as given; only the tax fields were
    // normalized.
    return writeWhole(m_db, m_writes, TaxIdentityTexts::Failed,
                      [&](Operation &operation) { return m_rows.setGoods(operation, name, checked.value()); });
}

} // namespace bazarnova
