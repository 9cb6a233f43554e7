// The columns of the invoice list (InvoiceList's query) that its screen and printed list show.
#pragma once

#include <QString>

namespace bazarnova {

namespace InvoiceListColumns {
inline const QString Code = QStringLiteral("Code");
inline const QString Date = QStringLiteral("DateS");
inline const QString Name = QStringLiteral("NameF");
inline const QString Family = QStringLiteral("FamilyF");
inline const QString FirstPayment = QStringLiteral("PP");
inline const QString FirstPaymentView = QStringLiteral("PPView");
inline const QString Remainder = QStringLiteral("Rem");
inline const QString RemainderView = QStringLiteral("RemView");
inline const QString Count = QStringLiteral("SumT");
inline const QString Total = QStringLiteral("SumP");
inline const QString TotalView = QStringLiteral("SumPView");
} // namespace InvoiceListColumns

} // namespace bazarnova
