// The tender of an invoice being entered: its total split among cash, card, transfer and what is left owing.
#pragma once

#include "books/InvoiceKind.h"
#include "money/PaymentKinds.h"
#include "money/Shifts.h"

#include <QList>
#include <QString>

#include <optional>

namespace bazarnova {

namespace TenderTexts {
inline const QString Title = QStringLiteral("پرداخت");
inline const QString ZeroAmount = QStringLiteral("مبلغ %1 بايد بيشتر از صفر باشد");
inline const QString BeyondRest = QStringLiteral("مبلغ %1 (%2) از مانده قابل پرداخت (%3) بيشتر است");
inline const QString BadReference = QStringLiteral("شماره مرجع انتقال (%1) بايد فقط رقم باشد");
inline const QString NoCredit =
    QStringLiteral("مانده %1 ريال پرداخت نشده است؛ نسيه فقط براي مشتري ثبت شده در فهرست مشتريان ممكن است");
inline const QString ChangeDue = QStringLiteral("باقي پول مشتري: %1 ريال؛ براي ثبت دوباره Enter بزنيد");
inline const QString Waiting = QStringLiteral("در انتظار كارتخوان: %1 ريال ...");
inline const QString ApprovedLeft =
    QStringLiteral("%1 پرداخت كارتي تاييد شده است و فاكتور ثبت نميشود؛ مبلغ را در كارتخوان برگردانيد. انصراف؟");
} // namespace TenderTexts

// One payment of the tender besides the cash: a card payment approved by the terminal
// (its journal row), or a transfer with its reference.
struct TenderPayment {
    PaymentKind kind = PaymentKind::Card;
    qint64 amount = 0;
    QString reference;             // the card payment's tracking number, a transfer's reference
    QString card;                  // the masked card number, when the terminal gave it
    std::optional<qint64> journal; // a card payment's row in the terminal's journal
};

// The total split: the cash handed over (change given back from it), the other payments,
// and what is left owing.
struct TenderFigures {
    qint64 others = 0; // the card and transfer payments
    qint64 cash = 0;   // the cash kept: what was handed less the change
    qint64 change = 0; // given back to the customer
    qint64 rest = 0;   // neither paid nor given: left owing (credit)
};

// What a card or transfer payment's settlement row says of it: the masked card and tracking
// number, the slip's tracking number, or the transfer's reference.
QString tenderDetails(const TenderPayment &payment);

TenderFigures tenderFigures(qint64 total, qint64 cashHanded, const QList<TenderPayment> &payments);
// What a new card or transfer line may carry: more than 0, and no more than what the other
// payments leave of the total (only cash gives change). Nothing when it may.
std::optional<QString> checkTenderAmount(PaymentKind kind, qint64 amount, qint64 total,
                                         const QList<TenderPayment> &payments);
std::optional<QString> checkTransferReference(const QString &typed);
// Whether an invoice of the kind, of this party, may leave a rest owing: only a party of the
// list (a sale's customer, a purchase's seller) has an account it is owed on.
bool allowsCredit(InvoiceKind kind, std::optional<qint64> party);

// Sales and their returns pass over the till's counter: their tender belongs to its shift.
bool overTheCounter(InvoiceKind kind);
// The role in the till's shift of a tender's payments: a sale's return pays back.
ShiftEntryRole tenderShiftRole(InvoiceKind kind);
// The moment a tender's payments are stored, as the shift's entries keep it.
QString tenderStamp();

} // namespace bazarnova
