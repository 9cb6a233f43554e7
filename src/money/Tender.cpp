// The tender's arithmetic and its refusals.
#include "money/Tender.h"

#include "money/CardPayments.h"
#include "values/Amount.h"

#include <QDateTime>

namespace bazarnova {

QString tenderDetails(const TenderPayment &payment)
{
    // A card payment without a masked number gets the slip's text; a payment that is not a card's
    // gets the transfer's.
    return payment.kind != PaymentKind::Card ? PaymentKindTexts::TransferDetails.arg(payment.reference)
           : payment.card.isEmpty()          ? PaymentKindTexts::SlipDetails.arg(payment.reference)
                                             : PaymentKindTexts::CardDetails.arg(payment.card, payment.reference);
}

// With a total of 100, 40 by card and 80 handed in cash: 60 is owed in cash, so the change is 20,
// the cash kept 60 and the rest 0. With 30 handed there is no change and the rest is 30.
TenderFigures tenderFigures(qint64 total, qint64 cashHanded, const QList<TenderPayment> &payments)
{
    TenderFigures figures;
    for (const TenderPayment &payment : payments)
        figures.others += payment.amount;
    // Other payments above the total would make this negative; held at 0, it turns all the cash
    // handed into change.
    const qint64 owedInCash = qMax<qint64>(0, total - figures.others);
    figures.change = qMax<qint64>(0, cashHanded - owedInCash);
    figures.cash = qMax<qint64>(0, cashHanded - figures.change);
    figures.rest = qMax<qint64>(0, total - figures.others - figures.cash);
    return figures;
}

std::optional<QString> checkTenderAmount(PaymentKind kind, qint64 amount, qint64 total,
                                         const QList<TenderPayment> &payments)
{
    const QString name = paymentKindName(kind);
    if (amount < 1)
        return TenderTexts::ZeroAmount.arg(name);
    // Cash counts as 0 here, so only the other payments lower the limit: of 100 with 40 by card, a
    // new line may carry 60.
    const qint64 left = tenderFigures(total, 0, payments).rest;
    if (amount > left)
        return TenderTexts::BeyondRest.arg(name, amountText(amount), amountText(left));
    return std::nullopt;
}

std::optional<QString> checkTransferReference(const QString &typed)
{
    if (!isTrackingNumber(typed))
        return TenderTexts::BadReference.arg(typed.trimmed());
    return std::nullopt;
}

bool allowsCredit(InvoiceKind, std::optional<qint64> party)
{
    // The kind plays no part in the answer; a code of 0 or less counts as no party.
    return party.has_value() && *party > 0;
}

bool overTheCounter(InvoiceKind kind)
{
    return kind == InvoiceKind::Sale || kind == InvoiceKind::SaleReturn;
}

ShiftEntryRole tenderShiftRole(InvoiceKind kind)
{
    return kind == InvoiceKind::SaleReturn ? ShiftEntryRole::Refunded : ShiftEntryRole::Received;
}

QString tenderStamp()
{
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

} // namespace bazarnova
