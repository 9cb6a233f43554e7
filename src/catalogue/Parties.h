#pragma once

#include "kernel/Messages.h"

#include "values/Outcome.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace bazarnova {

namespace PartyTexts {
inline const QString AskDelete = MessageTexts::AskDelete;
inline const QString NotSettled = QStringLiteral("حساب اين شخص تسويه نشده");
inline const QString CannotDelete = QStringLiteral("شما قادر به حذف آن نميباشيد");
inline const QString Incomplete = QStringLiteral("لطفا اطلاعات را بطور كامل وارد نماييد");
inline const QString NameMissing = QStringLiteral("لطفا نام  را وارد نماييد");
inline const QString FamilyMissing = QStringLiteral("لطفا فاميلي  را وارد نماييد");
inline const QString TooLong = QStringLiteral("متن يکي از خانه ها بيش از 255 حرف است");
inline const QString Failed = MessageTexts::OperationFailed;
} // namespace PartyTexts

// Customers (Data_cust) and sellers (Data_Person) have the same columns and rules; only
// the invoice kinds that name them differ.
enum class PartyKind { Customer, Seller };

struct Party {
    qint64 r = 0;
    qint64 code = 0;
    QString name;
    QString family;
    QString mobile;
    QString telephone;
    QString bank;
    QString address;
};

class Parties {
public:
    Parties(QSqlDatabase db, PartyKind kind) : m_db(std::move(db)), m_kind(kind) {}

    QString table() const;

    // Columns: Code, Name, Family, then R, mob, tel, bank, add.
    QSqlQuery all() const; // ordered by Code
    QSqlQuery findByCode(const QString &typedCode) const;
    QSqlQuery findByName(const QString &typedName) const;
    QSqlQuery findByNameAndFamily(const QString &typedName, const QString &typedFamily) const;
    static Party partyFromRow(const QSqlQuery &row);
    std::optional<Party> byR(qint64 r) const;

    // One more than the highest code ever given out in this table (1 for the first
    // party): a deleted party's code is never given again, since invoices name their
    // party by code alone.
    qint64 nextCode() const;
    // A new party with the next code, recorded as given out. Name and family are
    // required, as typed.
    Outcome<qint64> add(const Party &party);
    // The row with this R takes the six fields; code and R stay. A row no longer there
    // is left alone.
    Status change(qint64 r, const Party &party);
    // Refused with NotSettled while an invoice of this party's kinds still has a remainder.
    Status remove(qint64 code);

private:
    // Keeps code as the highest given out in this table.
    bool recordIssued(qint64 code);

    QSqlDatabase m_db;
    PartyKind m_kind;
};

} // namespace bazarnova
