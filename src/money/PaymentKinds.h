// The ways a payment is made (cash, card, transfer, cheque, credit) and how a settlement row names each.
#pragma once

#include <QString>

namespace bazarnova {

enum class PaymentKind { Cash, Card, Transfer, Cheque, Credit };

// What each kind is called on the screens, and what a settlement row stores as its TypeDP
// (cash and cheque keep the older rows' own words).
namespace PaymentKindTexts {
inline const QString Cash = QStringLiteral("نقدي");
inline const QString Card = QStringLiteral("كارتخوان");
inline const QString Transfer = QStringLiteral("انتقال وجه");
inline const QString Cheque = QStringLiteral("چکي");
inline const QString Credit = QStringLiteral("نسيه");
// The details a card or transfer row gives in its description.
// The masked card number reads left to right inside the Persian text (603799******1234,
// not 1234******603799): it is embedded as a left-to-right run.
inline const QString CardDetails = QStringLiteral("كارت \u202A%1\u202C، پيگيري %2");
inline const QString SlipDetails = QStringLiteral("پيگيري %1"); // by hand: the slip gives no card number
inline const QString TransferDetails = QStringLiteral("مرجع %1");
} // namespace PaymentKindTexts

QString paymentKindName(PaymentKind kind);
// The kind of a stored row by its TypeDP: a row of an older file is cash unless it is a cheque.
PaymentKind paymentKindOf(const QString &storedName);

} // namespace bazarnova
