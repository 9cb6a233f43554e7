// The rows of the invoice-line report: the goods lines of one invoice kind, whole or of one party and date.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace bazarnova {

// The columns of the listed goods lines (and of their printed rows).
namespace InvoiceLineColumns {
inline const QString Goods = QStringLiteral("N1");
inline const QString Month = QStringLiteral("Mah");
inline const QString Day = QStringLiteral("Roz");
inline const QString PurchasePrice = QStringLiteral("N2");
inline const QString SalePrice = QStringLiteral("N3");
inline const QString Count = QStringLiteral("N4");
// The line's total as it is written on the invoice, and as a number.
inline const QString Total = QStringLiteral("N5");
inline const QString TotalAmount = QStringLiteral("N6");
} // namespace InvoiceLineColumns

// The goods lines of one invoice kind (the empty rows of the grids left out), in the
// order of their invoices: every InvoiceLineColumns column.
class InvoiceLineRows {
public:
    InvoiceLineRows(QSqlDatabase db, int type) : m_db(std::move(db)), m_type(type) {}

    // Every line of the kind.
    QSqlQuery all() const;
    // One party's lines (none for no party), of one month (0: every month) and of one day
    // of it (0: every day; ignored without a month).
    QSqlQuery ofParty(std::optional<qint64> party, int month, int day) const;

private:
    QSqlDatabase m_db;
    int m_type;
};

} // namespace bazarnova
