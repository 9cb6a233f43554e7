// Opening, moving cash in a shift, its figures and its close.
#include "money/Shifts.h"

#include "values/Amount.h"
#include "values/NumericInput.h"

#include <QStringList>

namespace bazarnova {

// Works from the entries alone and reads no stored totals. The screen, the drawer check, the close
// and a reprinted Z all come through here, so a changed rule changes all of them.
ShiftFigures shiftFigures(qint64 openingFloat, const QList<ShiftEntryRow> &entries)
{
    ShiftFigures figures;
    figures.openingFloat = openingFloat;
    for (const ShiftEntryRow &entry : entries) {
        const auto role = ShiftEntryRole(entry.role);
        const auto kind = PaymentKind(entry.kind);
        // The direction of an entry comes from its role; the amounts are added as they stand.
        const bool received = role == ShiftEntryRole::Received;
        switch (kind) {
        case PaymentKind::Cash:
            // Only cash tells all five roles apart, because only cash changes what the drawer
            // should hold.
            if (received)
                figures.cashReceived += entry.amount;
            else if (role == ShiftEntryRole::Refunded)
                figures.cashRefunded += entry.amount;
            else if (role == ShiftEntryRole::Expense)
                figures.cashExpenses += entry.amount;
            else if (role == ShiftEntryRole::CashIn)
                figures.cashIn += entry.amount;
            else if (role == ShiftEntryRole::CashOut)
                figures.cashOut += entry.amount;
            break;
        // For a card, any role but Received counts as refunded.
        case PaymentKind::Card:
            (received ? figures.cardReceived : figures.cardRefunded) += entry.amount;
            break;
        case PaymentKind::Transfer:
            // Only received transfers enter the sum, but every entry is listed, so one paid back
            // still shows on the report. Cheques below work the same way.
            if (received)
                figures.transfersReceived += entry.amount;
            figures.transfers.append(entry);
            break;
        case PaymentKind::Cheque:
            if (received)
                figures.chequesReceived += entry.amount;
            figures.cheques.append(entry);
            break;
        // Credit brings no money into the shift, and record() writes no entry for it.
        case PaymentKind::Credit:
            break;
        }
    }
    // A float of 1000000, 500000 received, 100000 refunded, 50000 of expenses, 200000 put in and
    // 300000 taken out leave 1250000.
    figures.expectedCash = figures.openingFloat + figures.cashReceived - figures.cashRefunded - figures.cashExpenses
                           + figures.cashIn - figures.cashOut;
    return figures;
}

QList<qint64> denominations(const QString &setting)
{
    QList<qint64> notes;
    // Words that are no positive number are skipped and repeats dropped: "200000 x 500000 200000"
    // gives 500000 and 200000.
    for (const QString &word : latinDigits(setting).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 note = StripThousands(word).toLongLong(&ok);
        if (ok && note > 0 && !notes.contains(note))
            notes.append(note);
    }
    // A setting that is empty or holds no usable note falls back to this list, so the count has
    // notes to offer.
    if (notes.isEmpty())
        notes = {2000000, 1000000, 500000, 200000, 100000, 50000, 20000, 10000, 5000};
    std::sort(notes.begin(), notes.end(), std::greater<>());
    return notes;
}

Outcome<qint64> countedTotal(const QList<NoteCount> &counts)
{
    qint64 total = 0;
    for (const NoteCount &count : counts) {
        const QString typed = latinDigits(count.typed).trimmed();
        // A box left empty means none of that note, not a mistake.
        if (typed.isEmpty())
            continue;
        bool ok = false;
        const qint64 notes = typed.toLongLong(&ok);
        // The number conversion would accept a leading plus, so it is refused by hand. The message
        // shows the text as typed.
        if (!ok || notes < 0 || typed.startsWith(QLatin1Char('+')))
            return Outcome<qint64>::failure(ShiftTexts::BadCount.arg(amountText(count.note), count.typed));
        // Product and sum are taken in the wide type and checked at each note, so a huge count is
        // refused instead of wrapping round. Three notes of 500000 and two of 200000 come to
        // 1900000.
        const Outcome<qint64> sum = checkedAmount(WideInt(total) + WideInt(notes) * WideInt(count.note));
        if (!sum)
            return sum;
        total = sum.value();
    }
    return Outcome<qint64>::success(total);
}

QString countsText(const QList<NoteCount> &counts)
{
    QStringList parts;
    for (const NoteCount &count : counts) {
        const QString typed = latinDigits(count.typed).trimmed();
        // Text that is no number reads as 0 and is dropped without a word, so countedTotal() is
        // the one to report it. The count is written from its number: "02" is kept as 2.
        if (!typed.isEmpty() && typed.toLongLong() > 0)
            parts << QStringLiteral("%1×%2").arg(count.note).arg(typed.toLongLong());
    }
    return parts.join(QLatin1Char(' '));
}

std::optional<QString> ShiftSettings::keptTill(const QSettings &settings)
{
    // No value means that shifts are not kept at all, which is different from a till without a
    // name.
    if (!settings.value(KeepKey, false).toBool())
        return std::nullopt;
    const QString name = settings.value(NameKey).toString().trimmed();
    return name.isEmpty() ? DefaultName : name;
}

qint64 ShiftSettings::offeredFloat(const QSettings &settings)
{
    const qint64 value = settings.value(FloatKey, 0).toLongLong();
    // A stored float that is negative, past the limit or no number is offered as 0.
    return value > 0 && checkedAmount(value) ? value : 0;
}

void ShiftSettings::keepForNewShop(QSettings &settings)
{
    // Set only where no choice is stored, so a shop that turned shifts off keeps them off.
    if (!settings.contains(KeepKey))
        settings.setValue(KeepKey, true);
}

Shifts::Shifts(QSqlDatabase db) : m_db(std::move(db)), m_rows(m_db) {}

Outcome<qint64> Shifts::open(const QString &till, const QString &cashier, const QString &day, const QString &stamp,
                             qint64 openingFloat)
{
    // A float of 0 is allowed: a shift may start with an empty drawer.
    if (openingFloat < 0)
        return Outcome<qint64>::failure(ShiftTexts::NegativeFloat);
    if (const Outcome<qint64> checked = checkedAmount(openingFloat); !checked)
        return checked;
    Operation operation(m_db, m_writes, ShiftTexts::Failed);
    if (!operation.begin())
        return operation.failureOf<qint64>();
    // Read under the lock: two tills of one name opening at once open one shift.
    if (const std::optional<ShiftRow> open = m_rows.openShift(till))
        return Outcome<qint64>::failure(ShiftTexts::AlreadyOpen.arg(till, open->opened, open->cashier));
    ShiftRow row;
    row.key = m_rows.nextShiftKey();
    row.till = till;
    row.cashier = cashier;
    row.day = day;
    row.opened = stamp;
    row.openingFloat = openingFloat;
    // The shift and its journal entry are one operation; a key below 1 is treated as a failed
    // read.
    if (row.key < 1 || !m_rows.insertShift(operation, row)
        || !operation.record(Change::ShiftOpened, till, {},
                             journalText({cashier, day, stamp, QString::number(openingFloat)})))
        return operation.failureOf<qint64>();
    if (Status committed = operation.commit(); !committed)
        return Outcome<qint64>::failure(committed);
    return Outcome<qint64>::success(row.key);
}

Status Shifts::move(const QString &till, bool inward, qint64 amount, const QString &reason, const QString &stamp)
{
    // The direction is given by inward, so the amount itself has to be positive.
    if (amount <= 0)
        return failed(ShiftTexts::MovementNotPositive);
    if (const Outcome<qint64> checked = checkedAmount(amount); !checked)
        return failed(checked.error());
    if (reason.trimmed().isEmpty())
        return failed(ShiftTexts::MovementReason);
    Operation operation(m_db, m_writes, ShiftTexts::Failed);
    if (!operation.begin())
        return operation.failure();
    const std::optional<ShiftRow> shift = m_rows.openShift(till);
    if (!shift)
        return failed(ShiftTexts::NoOpenShift.arg(till));
    // Only cash going out can run the drawer short; cash put in needs no check.
    if (!inward) {
        if (Status covered = coversCash(*shift, amount); !covered)
            return covered;
    }
    ShiftEntryRow row;
    row.key = m_rows.nextEntryKey();
    row.shift = shift->key;
    row.role = int(inward ? ShiftEntryRole::CashIn : ShiftEntryRole::CashOut);
    row.kind = int(PaymentKind::Cash);
    row.amount = amount;
    row.reason = reason.trimmed();
    row.stamp = stamp;
    if (row.key < 1 || !m_rows.insertEntry(operation, row))
        return operation.failure();
    return operation.commit();
}

Status Shifts::coversCash(const ShiftRow &shift, qint64 amount) const
{
    // Read under the operation's lock: nothing else pays out of this drawer meanwhile.
    const qint64 held = shiftFigures(shift.openingFloat, m_rows.entries(shift.key)).expectedCash;
    // Taking out exactly what is held is allowed and leaves the drawer at 0.
    if (amount > held)
        return failed(ShiftTexts::BelowZero.arg(shift.till, amountText(held), amountText(amount)));
    return succeeded();
}

Status Shifts::record(Operation &operation, const QString &till, ShiftEntryRole role, PaymentKind kind, qint64 amount,
                      std::optional<int> type, std::optional<qint64> code, const QString &stamp)
{
    // Answered before the shift is looked for, so a sale wholly on credit, or a part of 0, goes
    // through even with no shift open.
    if (amount == 0 || kind == PaymentKind::Credit)
        return succeeded();
    const std::optional<ShiftRow> shift = m_rows.openShift(till);
    if (!shift)
        return failed(ShiftTexts::NoOpenShift.arg(till));
    const bool paysOut =
        role == ShiftEntryRole::Refunded || role == ShiftEntryRole::Expense || role == ShiftEntryRole::CashOut;
    // Money returned by card, transfer or cheque does not come out of the drawer and is not held
    // against its cash.
    if (kind == PaymentKind::Cash && paysOut) {
        if (Status covered = coversCash(*shift, amount); !covered)
            return covered;
    }
    ShiftEntryRow row;
    row.key = m_rows.nextEntryKey();
    row.shift = shift->key;
    row.role = int(role);
    row.kind = int(kind);
    row.amount = amount;
    row.type = type;
    row.code = code;
    row.stamp = stamp;
    if (row.key < 1 || !m_rows.insertEntry(operation, row))
        return operation.failure();
    // Nothing is committed here: the entry belongs to the caller's operation, and on a failure the
    // caller must leave without committing.
    return succeeded();
}

Outcome<ShiftFigures> Shifts::current(const QString &till) const
{
    const std::optional<ShiftRow> shift = m_rows.openShift(till);
    if (!shift)
        return Outcome<ShiftFigures>::failure(ShiftTexts::NoOpenShift.arg(till));
    return Outcome<ShiftFigures>::success(shiftFigures(shift->openingFloat, m_rows.entries(shift->key)));
}

std::optional<Shifts::ZReport> Shifts::zReport(qint64 number) const
{
    const std::optional<ZCloseRow> z = m_rows.z(number);
    if (!z)
        return std::nullopt;
    const std::optional<ShiftRow> shift = m_rows.shift(z->shift);
    if (!shift)
        return std::nullopt;
    // The figures are worked out again from the shift's entries, while the count, the difference
    // and the reason are those stored at the close.
    return ZReport{*shift, shiftFigures(shift->openingFloat, m_rows.entries(shift->key)), *z};
}

Outcome<qint64> Shifts::close(const QString &till, const ZCount &count, const QString &stamp)
{
    if (count.counted < 0 || count.cardBatch < 0)
        return Outcome<qint64>::failure(AmountTexts::NotANumber);
    Operation operation(m_db, m_writes, ShiftTexts::Failed);
    bool busy = false;
    // A lock not obtained in the time allowed gets its own message, which tells the cashier that a
    // sale is being stored; other failures get the general one.
    if (!operation.beginWithin(CloseLockWaitMs, busy))
        return busy ? Outcome<qint64>::failure(ShiftTexts::StoreUnderway.arg(till)) : operation.failureOf<qint64>();
    // Under the books' write lock: a sale being stored on the till has committed before these
    // reads, or waits for the close and then finds no open shift.
    const std::optional<ShiftRow> shift = m_rows.openShift(till);
    if (!shift)
        return Outcome<qint64>::failure(ShiftTexts::NoOpenShift.arg(till));
    const ShiftFigures figures = shiftFigures(shift->openingFloat, m_rows.entries(shift->key));
    // Below 0 the drawer is short: 1240000 counted against 1250000 expected gives -10000, and a
    // reason is then required. Only cash is compared; the card total and the terminal's batch are
    // stored side by side.
    const qint64 difference = count.counted - figures.expectedCash;
    if (difference != 0 && count.reason.trimmed().isEmpty())
        return Outcome<qint64>::failure(ShiftTexts::DifferenceReason.arg(amountText(difference)));
    ZCloseRow z;
    z.number = m_rows.nextZNumber();
    z.shift = shift->key;
    z.till = till;
    z.cashier = shift->cashier;
    z.day = shift->day;
    z.closed = stamp;
    z.openingFloat = shift->openingFloat;
    z.expected = figures.expectedCash;
    z.counted = count.counted;
    z.cardTotal = figures.cardNet();
    z.cardBatch = count.cardBatch;
    z.difference = difference;
    // A reason typed when the count agrees is dropped, so a stored reason goes with a difference.
    z.reason = difference != 0 ? count.reason.trimmed() : QString();
    z.counts = count.counts;
    // Closing the shift, storing its Z and the journal entry stand or fall together, so no shift
    // is left closed without its Z. The number is read under the same lock.
    if (z.number < 1 || !m_rows.markClosed(operation, shift->key) || !m_rows.insertZ(operation, z)
        || !operation.record(Change::ShiftClosed, till, {},
                             journalText({QString::number(z.number), QString::number(z.expected),
                                          QString::number(z.counted), QString::number(z.difference), z.reason})))
        return operation.failureOf<qint64>();
    if (Status committed = operation.commit(); !committed)
        return Outcome<qint64>::failure(committed);
    return Outcome<qint64>::success(z.number);
}

} // namespace bazarnova
