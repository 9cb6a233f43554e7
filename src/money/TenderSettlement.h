// An open invoice settled by a tender: its cash, card and transfer payments as settlement rows, in one transaction.
#pragma once

#include "data/Operation.h"
#include "money/CardPayments.h"
#include "money/Settlements.h"
#include "money/Shifts.h"
#include "money/Tender.h"

#include <QSqlDatabase>

namespace bazarnova {

// An open invoice (or opening balance) settled by a tender of at most its remainder: the
// cash kept and each card and transfer payment a settlement row dated paidOn, an approved
// card payment tied to its row in the terminal's journal; whatever is left stays owing.
// With a till keeping shifts, a sale's or a sale return's payments belong to its open
// shift, as the sale's own do.
class TenderSettlement {
public:
    explicit TenderSettlement(QSqlDatabase db) : m_db(db), m_cards(db), m_shifts(db), m_settlements(db) {}

    Status store(const SettledInvoice &invoice, qint64 cashKept, const QList<TenderPayment> &payments,
                 const QString &paidOn);
    // Without a till, shifts are not kept.
    void keepShiftsOf(const QString &till) { m_till = till; }

private:
    QSqlDatabase m_db;
    WriteCounter m_writes;
    CardPayments m_cards;
    Shifts m_shifts;
    Settlements m_settlements;
    QString m_till;
};

} // namespace bazarnova
