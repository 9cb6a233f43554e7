// The payment kinds' names.
#include "money/PaymentKinds.h"

namespace bazarnova {

QString paymentKindName(PaymentKind kind)
{
    switch (kind) {
    case PaymentKind::Cash:
        return PaymentKindTexts::Cash;
    case PaymentKind::Card:
        return PaymentKindTexts::Card;
    case PaymentKind::Transfer:
        return PaymentKindTexts::Transfer;
    case PaymentKind::Cheque:
        return PaymentKindTexts::Cheque;
    case PaymentKind::Credit:
        return PaymentKindTexts::Credit;
    }
    return PaymentKindTexts::Cash;
}

PaymentKind paymentKindOf(const QString &storedName)
{
    const QString name = storedName.trimmed();
    for (PaymentKind kind : {PaymentKind::Card, PaymentKind::Transfer, PaymentKind::Cheque})
        if (name == paymentKindName(kind))
            return kind;
    // The payment dialog's older spelling of a cheque, with the Arabic kaf.
    if (name == QStringLiteral("چكي"))
        return PaymentKind::Cheque;
    return PaymentKind::Cash;
}

} // namespace bazarnova
