// The rows of the customers (Data_cust) and sellers (Data_Person), and of the codes given out to them.
#pragma once

#include "data/Operation.h"
#include "data/PreparedStatement.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace bazarnova {

// The columns of a party list, as screens read them by name.
namespace PartyListColumns {
inline const QString Code = QStringLiteral("Code");
inline const QString Name = QStringLiteral("Name");
inline const QString Family = QStringLiteral("Family");
inline const QString R = QStringLiteral("R");
// The tax's identities, for the list's sheet.
inline const QString EconomicCode = QStringLiteral("EconomicCode");
inline const QString NationalId = QStringLiteral("NationalId");
inline const QString PostalCode = QStringLiteral("PostalCode");
} // namespace PartyListColumns

// Customers and sellers have the same columns and rules; only the invoice kinds that
// name them differ.
enum class PartyKind { Customer, Seller };

struct Party {
    qint64 key = 0;
    qint64 code = 0;
    QString name;
    QString family;
    QString mobile;
    QString telephone;
    QString bank;
    QString address;
};

class PartyRows {
public:
    PartyRows(QSqlDatabase db, PartyKind kind);

    // The table of this kind of party.
    const QString &table() const { return m_table; }

    // Columns: Code, Name, Family, then R, mob, tel, bank, add.
    QSqlQuery all() const; // ordered by Code
    QSqlQuery findByCode(const QString &typedCode) const;
    QSqlQuery findByName(const QString &typedName) const;
    QSqlQuery findByNameAndFamily(const QString &typedName, const QString &typedFamily) const;
    static Party partyFromRow(const QSqlQuery &row);
    std::optional<Party> byKey(qint64 key) const;

    // The highest code recorded as given out in this table; 0 when none is.
    qint64 highestIssued() const;
    // The highest code in the table itself (a code that is not a number counts as 0); 0 when empty.
    qint64 highestPresent() const;
    // Whether an invoice of these types (or an opening balance on their side) names the
    // party with this code and still has a remainder.
    bool hasOpenInvoices(qint64 code, const QList<int> &invoiceTypes) const;

    // The party with this code as its R and code.
    bool insert(Operation &operation, qint64 code, const Party &party);
    // Records code as the highest given out in this table.
    bool recordIssued(Operation &operation, qint64 code);
    // Single statements; false when they failed.
    bool update(Operation &operation, qint64 key, const Party &party);
    bool removeByCode(Operation &operation, qint64 code); // the first row of that code

private:
    QSqlDatabase m_db;
    QString m_table;
    PreparedStatement m_insert;
    PreparedStatement m_updateIssued;
    PreparedStatement m_insertIssued;
};

} // namespace bazarnova
