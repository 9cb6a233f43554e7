/*
 * Adds, changes and removes customers or sellers, one kind per object. Typed fields are put into
 * storable form first and checked afterwards, so the limits apply to the text that is written. An
 * add runs its own Operation, since the row, the issued code and the journal entry belong together
 * and the caller wants the code back; change and remove hand one row write to writeWhole.
 */
#include "catalogue/Parties.h"

#include "data/Journal.h"
#include "data/WriteFailure.h"
#include "values/StoredText.h"

#include <QStringList>

#include <algorithm>

namespace bazarnova {

namespace {

constexpr int kTextLimit = 255;

// The fields as they are stored: as typed, less what the books would not keep as it is.
Party storable(Party party)
{
    // The list holds pointers so that the members of this by-value copy are rewritten; the
    // caller's party keeps its typed text.
    for (QString *text : {&party.name, &party.family, &party.mobile, &party.telephone, &party.bank, &party.address})
        *text = storableText(*text);
    return party;
}

Status checkFields(const Party &party)
{
    if (party.name.isEmpty() || party.family.isEmpty())
        return failed(PartyTexts::Incomplete);
    // size() counts UTF-16 units: 255 pass, 256 are refused.
    for (const QString &text : {party.name, party.family, party.mobile, party.telephone, party.bank, party.address})
        if (text.size() > kTextLimit)
            return failed(PartyTexts::TooLong);
    return succeeded();
}

} // namespace

// With 12 as the highest code issued and 9 as the highest row left, the next code is max(12, 9) +
// 1 = 13.
qint64 Parties::nextCode() const
{
    // The record, or a higher code in the table itself when something wrote rows without
    // keeping the record.
    return std::max(m_rows.highestIssued(), m_rows.highestPresent()) + 1;
}

Outcome<qint64> Parties::add(const Party &typed)
{
    const Party party = storable(typed);
    if (Status checked = checkFields(party); !checked)
        return Outcome<qint64>::failure(checked.error());
    Operation operation(m_db, m_writes, PartyTexts::Failed);
    if (!operation.begin())
        return operation.failureOf<qint64>();
    // Read after begin(), within the operation that also records the code as issued.
    const qint64 code = nextCode();
    const QString after = journalText({QString::number(code), party.name, party.family, party.mobile, party.telephone,
                                       party.bank, party.address});
    // The chain stops at the first write that fails, and commit() is then not reached.
    if (!m_rows.insert(operation, code, party) || !m_rows.recordIssued(operation, code)
        || !operation.record(m_kind == PartyKind::Customer ? Change::CustomerAdded : Change::SellerAdded,
                             party.name + QLatin1Char(' ') + party.family, {}, after))
        return operation.failureOf<qint64>();
    if (Status committed = operation.commit(); !committed)
        return Outcome<qint64>::failure(committed);
    return Outcome<qint64>::success(code);
}

Status Parties::change(qint64 key, const Party &typed)
{
    const Party party = storable(typed);
    if (Status checked = checkFields(party); !checked)
        return checked;
    return writeWhole(m_db, m_writes, PartyTexts::Failed,
                      [&](Operation &operation) { return m_rows.update(operation, key, party); });
}

Status Parties::remove(qint64 code)
{
    // Sales and sale returns name customers; purchases and purchase returns name sellers.
    const QList<int> kinds = m_kind == PartyKind::Customer ? QList<int>{3, 4} : QList<int>{1, 2};
    // Asked before any write begins, so a refusal leaves nothing to undo.
    if (m_rows.hasOpenInvoices(code, kinds))
        return failed(PartyTexts::NotSettled, Problem::InUse);
    return writeWhole(m_db, m_writes, PartyTexts::Failed,
                      [&](Operation &operation) { return m_rows.removeByCode(operation, code); });
}

} // namespace bazarnova
