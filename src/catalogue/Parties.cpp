/*
 * Reads and writes the people of one table, customers or sellers, chosen by the kind given at
 * construction. The queries that return parties select the same columns in the same order, and
 * partyFromRow() reads them back by position. add() takes its code from nextCode(), inserts the
 * row and records the code within one transaction; remove() deletes the row but leaves that
 * record, so the code stays used up.
 */
#include "catalogue/Parties.h"

#include "data/BoundStatement.h"
#include "data/SqlDialect.h"
#include "data/Schema.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QVariant>

#include <algorithm>

namespace bazarnova {

namespace {

constexpr int kTextLimit = 255;

// The order is a contract with partyFromRow(), which reads by index: R is 3 and the address is 7.
// The address column is in quotes because ADD is an SQL keyword.
QString columns(const QString &table)
{
    return QStringLiteral("SELECT Code, Name, Family, R, mob, tel, bank, \"add\" FROM %1").arg(table);
}

// Takes the fields as they come, without trimming. A text of 255 characters passes and one of 256
// is refused, for each of the six fields.
Status checkFields(const Party &party)
{
    if (party.name.isEmpty() || party.family.isEmpty())
        return failed(PartyTexts::Incomplete);
    for (const QString &text : {party.name, party.family, party.mobile, party.telephone, party.bank, party.address})
        if (text.size() > kTextLimit)
            return failed(PartyTexts::TooLong);
    return succeeded();
}

} // namespace

// The name goes straight into the SQL text and is also the key of this table's row among the
// issued codes, so changing it here alone would cut the table off from its recorded highest code.
QString Parties::table() const
{
    return m_kind == PartyKind::Customer ? QStringLiteral("Data_cust") : QStringLiteral("Data_Person");
}

QSqlQuery Parties::all() const
{
    return BoundStatement(columns(table())).append(QStringLiteral("ORDER BY Code")).run(m_db);
}

QSqlQuery Parties::findByCode(const QString &typedCode) const
{
    BoundStatement statement(columns(table()));
    statement.where(PrefixSearch::codeCondition(statement, QStringLiteral("Code"), typedCode));
    return statement.run(m_db);
}

QSqlQuery Parties::findByName(const QString &typedName) const
{
    BoundStatement statement(columns(table()));
    statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Name"), typedName));
    return statement.run(m_db);
}

QSqlQuery Parties::findByNameAndFamily(const QString &typedName, const QString &typedFamily) const
{
    BoundStatement statement(columns(table()));
    statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Name"), typedName));
    statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Family"), typedFamily));
    return statement.run(m_db);
}

Party Parties::partyFromRow(const QSqlQuery &row)
{
    Party party;
    party.code = row.value(0).toLongLong();
    party.name = row.value(1).toString();
    party.family = row.value(2).toString();
    party.r = row.value(3).toLongLong();
    party.mobile = row.value(4).toString();
    party.telephone = row.value(5).toString();
    party.bank = row.value(6).toString();
    party.address = row.value(7).toString();
    return party;
}

std::optional<Party> Parties::byR(qint64 r) const
{
    BoundStatement statement(columns(table()));
    statement.where(QStringLiteral("R = %1").arg(statement.bind(r)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    return partyFromRow(query);
}

qint64 Parties::nextCode() const
{
    // The record, or a higher code in the table itself when something wrote rows without
    // keeping the record. A code that is not a number counts as 0.
    BoundStatement recorded(QStringLiteral("SELECT Highest FROM %1").arg(Schema::quoted(Schema::IssuedCodes)));
    recorded.where(QStringLiteral("TableName = %1").arg(recorded.bind(table())));
    QSqlQuery record = recorded.run(m_db);
    const qint64 issued = record.next() ? record.value(0).toLongLong() : 0;

    QSqlQuery present(m_db);
    // MAX over an empty table still returns one row, holding NULL, which toLongLong() turns into
    // 0. If 12 was recorded and the highest code left is 9, the next is 13; with neither, it is 1.
    present.exec(QStringLiteral("SELECT MAX(CAST(Code AS INTEGER)) FROM %1").arg(table()));
    const qint64 highest = present.next() ? present.value(0).toLongLong() : 0;
    return std::max(issued, highest) + 1;
}

Outcome<qint64> Parties::add(const Party &party)
{
    if (Status checked = checkFields(party); !checked)
        return Outcome<qint64>::failure(checked.error());
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return Outcome<qint64>::failure(PartyTexts::Failed, Problem::Failed);
    const qint64 code = nextCode();
    BoundStatement statement(
        QStringLiteral("INSERT INTO %1 (R, Code, Name, Family, mob, tel, bank, \"add\") VALUES (").arg(table()));
    // A braced list is evaluated from left to right, so the values are bound in the order of the
    // columns above. R and Code of a new party start out the same.
    const QStringList values{statement.bind(code),         statement.bind(code),
                             statement.bind(party.name),   statement.bind(party.family),
                             statement.bind(party.mobile), statement.bind(party.telephone),
                             statement.bind(party.bank),   statement.bind(party.address)};
    statement.append(values.join(QLatin1String(", ")) + QLatin1Char(')'));
    // The order counts: the code is recorded after a good insert, and the commit comes last, once
    // both have worked.
    if (statement.run(m_db).lastError().isValid() || !recordIssued(code) || !transaction.commit())
        return Outcome<qint64>::failure(PartyTexts::Failed, Problem::Failed);
    return Outcome<qint64>::success(code);
}

// Updates the table's row and inserts one when none matched, as for the first party recorded. It
// has to run inside add()'s transaction, so that the record and the new party are kept together.
bool Parties::recordIssued(qint64 code)
{
    BoundStatement update(QStringLiteral("UPDATE %1 SET").arg(Schema::quoted(Schema::IssuedCodes)));
    update.append(QStringLiteral("Highest = %1").arg(update.bind(code)));
    update.where(QStringLiteral("TableName = %1").arg(update.bind(table())));
    QSqlQuery updated = update.run(m_db);
    if (updated.lastError().isValid())
        return false;
    if (updated.numRowsAffected() > 0)
        return true;
    BoundStatement insert(QStringLiteral("INSERT INTO %1 (TableName, Highest) VALUES (")
                              .arg(Schema::quoted(Schema::IssuedCodes)));
    // Bound in a statement of its own because C++ does not fix the order in which a call's
    // arguments are evaluated; two bind() calls inside arg() could run either way round.
    const QString name = insert.bind(table());
    insert.append(QStringLiteral("%1, %2)").arg(name, insert.bind(code)));
    return !insert.run(m_db).lastError().isValid();
}

Status Parties::change(qint64 r, const Party &party)
{
    if (Status checked = checkFields(party); !checked)
        return checked;
    BoundStatement statement(QStringLiteral("UPDATE %1 SET").arg(table()));
    const QStringList values{statement.bind(party.name), statement.bind(party.family), statement.bind(party.mobile),
                             statement.bind(party.telephone), statement.bind(party.bank),
                             statement.bind(party.address)};
    statement.append(QStringLiteral("Name = %1, Family = %2, mob = %3, tel = %4, bank = %5, \"add\" = %6")
                         .arg(values[0], values[1], values[2], values[3], values[4], values[5]));
    statement.where(QStringLiteral("R = %1").arg(statement.bind(r)));
    return statement.run(m_db).lastError().isValid() ? failed(PartyTexts::Failed, Problem::Failed) : succeeded();
}

Status Parties::remove(qint64 code)
{
    // Sales and sale returns name customers; purchases and purchase returns name sellers.
    const QString kinds = m_kind == PartyKind::Customer ? QStringLiteral("(3, 4)") : QStringLiteral("(1, 2)");
    BoundStatement open(QStringLiteral("SELECT 1 FROM Data_FactKh1"));
    open.where(QStringLiteral("Type IN %1").arg(kinds));
    open.where(QStringLiteral("CodeF = %1").arg(open.bind(code)));
    // A negative remainder stops the deletion just as a positive one does.
    open.where(QStringLiteral("Rem <> 0"));
    if (open.run(m_db).next())
        return failed(PartyTexts::NotSettled, Problem::InUse);
    BoundStatement statement(QStringLiteral("DELETE FROM %1").arg(table()));
    // The inner query picks one row by the database's own row id, so if two rows share the code
    // just one is deleted. With no such code it yields NULL, which equals nothing, and no row
    // goes.
    statement.where(QStringLiteral("%1 = (SELECT %1 FROM %2 WHERE Code = %3 LIMIT 1)")
                        .arg(SqlDialect::of(m_db).rowId(), table(), statement.bind(code)));
    return statement.run(m_db).lastError().isValid() ? failed(PartyTexts::Failed, Problem::Failed) : succeeded();
}

} // namespace bazarnova
