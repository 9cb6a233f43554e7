// The tills' shifts: opened with a float, cash moved in and out, the X report at any time and the Z close.
#pragma once

#include "books/ShiftRows.h"
#include "data/Operation.h"
#include "money/PaymentKinds.h"
#include "values/Outcome.h"

#include <QList>
#include <QSettings>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bazarnova {

namespace ShiftTexts {
inline const QString Failed = QStringLiteral("ثبت شيفت صندوق انجام نشد");
inline const QString NoOpenShift = QStringLiteral("صندوق %1 شيفت باز ندارد؛ اول شيفت را باز كنيد");
inline const QString AlreadyOpen = QStringLiteral("صندوق %1 شيفت باز دارد (باز شده در %2 توسط %3)");
inline const QString NegativeFloat = QStringLiteral("موجودي اول شيفت نمي تواند منفي باشد");
inline const QString MovementNotPositive = QStringLiteral("مبلغ ورود يا خروج وجه بايد بيشتر از صفر باشد");
inline const QString MovementReason = QStringLiteral("علت ورود يا خروج وجه را بنويسيد");
inline const QString BadCount = QStringLiteral("تعداد اسكناس %1 ريالي (%2) عدد صحيح نيست");
inline const QString DifferenceReason =
    QStringLiteral("شمارش صندوق با مانده مورد انتظار %1 ريال اختلاف دارد؛ علت اختلاف را بنويسيد");
inline const QString ClosedBetween = QStringLiteral("شيفت صندوق %1 در اين فاصله بسته شده است");
inline const QString BelowZero =
    QStringLiteral("در صندوق %1 فقط %2 ريال نقد هست؛ پرداخت %3 ريال نقد از صندوق ممكن نيست");
inline const QString StoreUnderway =
    QStringLiteral("روي صندوق %1 فاكتوري در حال ثبت است؛ شيفت بسته نشد. چند لحظه بعد دوباره ببنديد");
inline const QString OpenOffer = QStringLiteral("صندوق %1 شيفت باز ندارد. شيفت با موجودي اول %2 ريال باز شود؟");
} // namespace ShiftTexts

// What an amount of a shift is; the numbers are stored.
enum class ShiftEntryRole { Received = 1, Refunded = 2, Expense = 3, CashIn = 4, CashOut = 5 };

// What a shift holds so far, by kind: the X report's figures, and the Z's before its count.
struct ShiftFigures {
    qint64 openingFloat = 0;
    qint64 cashReceived = 0;
    qint64 cashRefunded = 0;
    qint64 cashExpenses = 0;
    qint64 cashIn = 0;
    qint64 cashOut = 0;
    qint64 cardReceived = 0;
    qint64 cardRefunded = 0;
    qint64 transfersReceived = 0;
    qint64 chequesReceived = 0;
    // float + cash received − cash refunded − cash expenses + cash in − cash out
    qint64 expectedCash = 0;
    qint64 cardNet() const { return cardReceived - cardRefunded; }
    QList<ShiftEntryRow> transfers; // listed on the report one by one
    QList<ShiftEntryRow> cheques;
};

ShiftFigures shiftFigures(qint64 openingFloat, const QList<ShiftEntryRow> &entries);

// The notes a shop counts its drawer in, largest first: the setting's text ("1000000 500000 …")
// or the usual rial notes when it gives none.
QList<qint64> denominations(const QString &setting);
inline const QString DenominationsKey = QStringLiteral("Register/Notes");
// A count of the drawer by note: the typed counts beside their notes (empty: none).
struct NoteCount {
    qint64 note = 0;
    QString typed;
};
// The total counted, or which note's count is not a whole number.
Outcome<qint64> countedTotal(const QList<NoteCount> &counts);
// The counts as the Z keeps them ("500000×3 100000×2").
QString countsText(const QList<NoteCount> &counts);

// Whether this till keeps shifts, and its name among the tills of the books (group "Register"):
// KeepShifts true and a Name; the float a shift opened from the sale offer starts with.
namespace ShiftSettings {
inline const QString KeepKey = QStringLiteral("Register/KeepShifts");
inline const QString NameKey = QStringLiteral("Register/Label");
inline const QString FloatKey = QStringLiteral("Register/Float");
inline const QString DefaultName = QStringLiteral("1");
// The till's name when it keeps shifts.
std::optional<QString> keptTill(const QSettings &settings);
qint64 offeredFloat(const QSettings &settings);
// A new shop keeps shifts; an installation that has chosen either way keeps its choice.
void keepForNewShop(QSettings &settings);
} // namespace ShiftSettings

// What the cashier gives at the close.
struct ZCount {
    qint64 counted = 0;   // the drawer's cash
    QString counts;       // by note, as countsText(); empty when the total was typed
    qint64 cardBatch = 0; // the terminal's batch total, typed from its report
    QString reason;       // why the count differs, when it does
};

// One shop's shifts on one connection; each till names itself (its configured name).
class Shifts {
public:
    explicit Shifts(QSqlDatabase db);

    std::optional<ShiftRow> openShift(const QString &till) const { return m_rows.openShift(till); }
    Outcome<qint64> open(const QString &till, const QString &cashier, const QString &day, const QString &stamp,
                         qint64 openingFloat);
    // Cash put in (inward) or taken out to the safe or the bank, with its reason.
    Status move(const QString &till, bool inward, qint64 amount, const QString &reason, const QString &stamp);
    // An amount of a store that belongs to the till's open shift, written in the store's own
    // operation: the close and the store take the same lock, so it falls in exactly one shift.
    // Refused (the operation fails) when the till has no open shift, or when cash paid out
    // (a refund, an expense) is more than the drawer is expected to hold.
    Status record(Operation &operation, const QString &till, ShiftEntryRole role, PaymentKind kind, qint64 amount,
                  std::optional<int> type, std::optional<qint64> code, const QString &stamp);
    // The X report: what the open shift holds now; nothing is written.
    Outcome<ShiftFigures> current(const QString &till) const;
    // The Z close, in one transaction: the shift closed and its numbered Z written. The number.
    // A store holding the books' lock longer than a moment refuses it (StoreUnderway).
    Outcome<qint64> close(const QString &till, const ZCount &count, const QString &stamp);

    QList<ZCloseRow> closes(const ZCloseFilter &filter) const { return m_rows.closes(filter); }
    std::optional<ZCloseRow> z(qint64 number) const { return m_rows.z(number); }
    // A stored Z with its shift and the figures it closed, to print again.
    struct ZReport {
        ShiftRow shift;
        ShiftFigures figures;
        ZCloseRow z;
    };
    std::optional<ZReport> zReport(qint64 number) const;
    QList<ShiftEntryRow> entries(qint64 shift) const { return m_rows.entries(shift); }

    // For tests: the write (from 0) of the next operation at which it fails.
    void failAtStatement(int statement) { m_writes.failAt(statement); }
    // How long the close waits for a store that holds the books' lock.
    static constexpr int CloseLockWaitMs = 2000;

private:
    // Refuses cash paid out of the open shift beyond what it is expected to hold.
    Status coversCash(const ShiftRow &shift, qint64 amount) const;

    QSqlDatabase m_db;
    WriteCounter m_writes;
    ShiftRows m_rows;
};

} // namespace bazarnova
