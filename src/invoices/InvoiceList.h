#pragma once

#include "books/InvoiceRows.h"
#include "invoices/LineGrid.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>

namespace bazarnova {

// Which invoices of a range a list holds by what is left to pay on them.
using Settlement = InvoiceListSettlement;

// The invoices of one kind in a date range, as a register lists them: ordered by date
// and code, found by a code prefix or by the party's name and family prefixes; all of
// them, or only the settled or the unsettled ones.
// Columns: InvoiceListColumns.
class InvoiceList {
public:
    InvoiceList(QSqlDatabase db, InvoiceKind kind, Settlement settlement = Settlement::Any)
        : m_db(std::move(db)), m_kind(kind), m_settlement(settlement)
    {
    }

    // The lists read each invoice's VAT too (InvoiceListColumns::Vat).
    void readVat(bool on) { m_withVat = on; }

    // fromKey and toKey are DateKeys (yyyymmdd), both included.
    QSqlQuery inRange(int fromKey, int toKey) const;
    QSqlQuery byCode(int fromKey, int toKey, const QString &typedCode) const;
    QSqlQuery byName(int fromKey, int toKey, const QString &name) const;
    QSqlQuery byNameAndFamily(int fromKey, int toKey, const QString &name, const QString &family) const;

private:
    QSqlQuery run(int fromKey, int toKey, const std::function<void(BoundStatement &)> &condition) const;

    QSqlDatabase m_db;
    InvoiceKind m_kind;
    Settlement m_settlement;
    bool m_withVat = false;
};

} // namespace bazarnova
