#pragma once

#include "kernel/Messages.h"

#include "books/PartyRows.h"
#include "data/Operation.h"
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

// The customers and sellers: lists, searches, and the add, change and delete rules.
class Parties {
public:
    Parties(QSqlDatabase db, PartyKind kind) : m_db(db), m_kind(kind), m_rows(std::move(db), kind) {}

    QString table() const { return m_rows.table(); }

    // Columns: PartyListColumns first (Code, Name, Family), then R, mob, tel, bank, add.
    QSqlQuery all() const { return m_rows.all(); } // ordered by Code
    QSqlQuery findByCode(const QString &typedCode) const { return m_rows.findByCode(typedCode); }
    QSqlQuery findByName(const QString &typedName) const { return m_rows.findByName(typedName); }
    QSqlQuery findByNameAndFamily(const QString &typedName, const QString &typedFamily) const
    {
        return m_rows.findByNameAndFamily(typedName, typedFamily);
    }
    static Party partyFromRow(const QSqlQuery &row) { return PartyRows::partyFromRow(row); }
    std::optional<Party> byKey(qint64 key) const { return m_rows.byKey(key); }

    // One more than the highest code ever given out in this table (1 for the first
    // party): a deleted party's code is never given again, since invoices name their
    // party by code alone.
    qint64 nextCode() const;
    // A new party with the next code, recorded as given out. Name and family are
    // required; the fields are kept as typed but for what storableText takes out.
    Outcome<qint64> add(const Party &party);
    // The row with this R takes the six fields; code and R stay. A row no longer there
    // is left alone.
    Status change(qint64 key, const Party &party);
    // Refused with NotSettled while an invoice of this party's kinds still has a remainder.
    Status remove(qint64 code);
    // The write (from 0) of the next add at which it fails, as a full disk would.
    void failAtStatement(int statement) { m_writes.failAt(statement); }

private:
    QSqlDatabase m_db;
    PartyKind m_kind;
    PartyRows m_rows;
    WriteCounter m_writes;
};

} // namespace bazarnova
