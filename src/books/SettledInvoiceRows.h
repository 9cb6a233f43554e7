// What a settlement reads and writes of an invoice's header (Data_FactKh1), or of an opening balance: its figures and
// remainder.
#pragma once

#include "data/Operation.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bazarnova {

// The figures of an invoice's header a settlement starts from.
struct SettledInvoiceRow {
    QString date;                // DateS
    qint64 paid = 0;             // PP, paid or received when it was entered
    qint64 total = 0;            // SumP
    QString name;                // NameF
    QString family;              // FamilyF
    std::optional<qint64> party; // CodeF
};

class SettledInvoiceRows {
public:
    explicit SettledInvoiceRows(const QSqlDatabase &db);

    // The header of the invoice of this Type and Code, or none when there is no such invoice;
    // for an opening balance's Type, the opening balance.
    std::optional<SettledInvoiceRow> find(int type, qint64 code) const;
    // The remainder (Rem, and RemView as its text); false unless the invoice is there.
    bool writeRemainder(Operation &operation, int type, qint64 code, qint64 remainder);

private:
    QSqlDatabase m_db;
    PreparedStatement m_remainder;
    PreparedStatement m_openingRemainder;
};

} // namespace bazarnova
