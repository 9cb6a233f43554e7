// The statements over the customers, the sellers and the codes given out to them.
#include "books/PartyRows.h"

#include "books/OpeningBalanceRows.h"
#include "data/BoundStatement.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"

#include <QSqlError>
#include <QStringList>
#include <QVariant>

namespace bazarnova {

namespace {

// The name picked here goes into the statements as text, since SQL cannot bind a table name, and
// it is also the TableName value under which the codes given out are recorded. Renaming a table
// here would lose sight of its recorded highest code.
QString tableOf(PartyKind kind)
{
    return kind == PartyKind::Customer ? QStringLiteral("Data_cust") : QStringLiteral("Data_Person");
}

// partyFromRow reads these columns by position (Code is 0, R is 3, "add" is 7), so a new one
// belongs at the end. "add" is quoted because ADD is an SQL keyword.
QString columns(const QString &table)
{
    return QStringLiteral("SELECT Code, Name, Family, R, mob, tel, bank, \"add\", EconomicCode, NationalId, PostalCode "
                          "FROM %1")
        .arg(table);
}

const QString kIssuedCodes = Schema::quoted(Schema::issuedCodesTable());

} // namespace

// Members are initialised in the order the header declares them, so m_table has to stay declared
// before m_insert, whose text is built from it. The order of the question marks is the order in
// which insert and recordIssued list their values.
PartyRows::PartyRows(QSqlDatabase db, PartyKind kind)
    : m_db(db)
    , m_table(tableOf(kind))
    , m_insert(db, QStringLiteral("INSERT INTO %1 (R, Code, Name, Family, mob, tel, bank, \"add\") "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(m_table))
    , m_updateIssued(db, QStringLiteral("UPDATE %1 SET Highest = ? WHERE TableName = ?").arg(kIssuedCodes))
    , m_insertIssued(db, QStringLiteral("INSERT INTO %1 (TableName, Highest) VALUES (?, ?)").arg(kIssuedCodes))
{
}

QSqlQuery PartyRows::all() const
{
    return BoundStatement(columns(m_table)).append(QStringLiteral("ORDER BY Code")).run(m_db);
}

// The condition binds its values into the same statement it is added to, so the statement has to
// exist first. Unlike all(), the searches ask for no order.
QSqlQuery PartyRows::findByCode(const QString &typedCode) const
{
    BoundStatement statement(columns(m_table));
    statement.where(PrefixSearch::codeCondition(statement, QStringLiteral("Code"), typedCode));
    return statement.run(m_db);
}

QSqlQuery PartyRows::findByName(const QString &typedName) const
{
    BoundStatement statement(columns(m_table));
    statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Name"), typedName));
    return statement.run(m_db);
}

QSqlQuery PartyRows::findByNameAndFamily(const QString &typedName, const QString &typedFamily) const
{
    BoundStatement statement(columns(m_table));
    statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Name"), typedName));
    statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Family"), typedFamily));
    return statement.run(m_db);
}

// The query must already stand on a row, and its columns must be those of columns(). The three tax
// columns at positions 8 to 10 are not carried into Party.
Party PartyRows::partyFromRow(const QSqlQuery &row)
{
    Party party;
    party.code = row.value(0).toLongLong();
    party.name = row.value(1).toString();
    party.family = row.value(2).toString();
    party.key = row.value(3).toLongLong();
    party.mobile = row.value(4).toString();
    party.telephone = row.value(5).toString();
    party.bank = row.value(6).toString();
    party.address = row.value(7).toString();
    return party;
}

// R is the row's lasting key: insert sets it equal to the code, and update finds its row by it.
std::optional<Party> PartyRows::byKey(qint64 key) const
{
    BoundStatement statement(columns(m_table));
    statement.where(QStringLiteral("R = %1").arg(statement.bind(key)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    return partyFromRow(query);
}

// removeByCode leaves this record alone, so after the highest party is deleted the result can be
// above highestPresent().
qint64 PartyRows::highestIssued() const
{
    BoundStatement statement(QStringLiteral("SELECT Highest FROM %1").arg(kIssuedCodes));
    statement.where(QStringLiteral("TableName = %1").arg(statement.bind(m_table)));
    QSqlQuery query = statement.run(m_db);
    return query.next() ? query.value(0).toLongLong() : 0;
}

qint64 PartyRows::highestPresent() const
{
    // The cast makes the comparison one of numbers: as text, "9" would rank above "10". On an
    // empty table MAX still gives one row, holding NULL, which reads as 0.
    QSqlQuery query =
        BoundStatement(QStringLiteral("SELECT MAX(CAST(Code AS INTEGER)) FROM %1").arg(m_table)).run(m_db);
    return query.next() ? query.value(0).toLongLong() : 0;
}

bool PartyRows::hasOpenInvoices(qint64 code, const QList<int> &invoiceTypes) const
{
    // An opening balance carried from last year that is still open counts as its side's invoice.
    for (const bool opening : {false, true}) {
        // The first pass asks the invoices, the second the opening balances, and the first open
        // row found ends the search.
        BoundStatement statement(opening ? QStringLiteral("SELECT 1 FROM OpeningBalances")
                                         : QStringLiteral("SELECT 1 FROM Data_FactKh1"));
        QStringList types;
        // Each type gets its own placeholder. On the second pass the kind is shifted to its
        // opening balance Type, so 3 is looked up as 13.
        for (int type : invoiceTypes)
            types << statement.bind(opening ? openingBalanceType(type) : type);
        statement.where(QStringLiteral("Type IN (%1)").arg(types.join(QLatin1String(", "))));
        statement.where(QStringLiteral("CodeF = %1").arg(statement.bind(code)));
        // A remainder below zero counts as open too, not only one still to be paid.
        statement.where(QStringLiteral("Rem <> 0"));
        if (statement.run(m_db).next())
            return true;
    }
    return false;
}

bool PartyRows::insert(Operation &operation, qint64 code, const Party &party)
{
    // The code is passed twice, first for R and then for Code. It is not recorded as given out
    // here; that takes a call of recordIssued.
    return operation.write(m_insert, {code, code, party.name, party.family, party.mobile, party.telephone, party.bank,
                                      party.address});
}

// Highest is set to the code as it comes, without comparing it with the stored one, so a lower
// code would bring the record down.
bool PartyRows::recordIssued(Operation &operation, qint64 code)
{
    if (!operation.write(m_updateIssued, {code, m_table}))
        return false;
    // No row touched means that this table has no record yet, so its first one is inserted.
    if (m_updateIssued.query().numRowsAffected() > 0)
        return true;
    return operation.write(m_insertIssued, {m_table, code});
}

bool PartyRows::update(Operation &operation, qint64 key, const Party &party)
{
    BoundStatement statement(QStringLiteral("UPDATE %1 SET").arg(m_table));
    // A braced list is evaluated left to right, so the values are bound in the order their
    // placeholders take in the text, with the key last. R and Code are not among the columns
    // written, so a party keeps its code.
    const QStringList values{statement.bind(party.name),   statement.bind(party.family),
                             statement.bind(party.mobile), statement.bind(party.telephone),
                             statement.bind(party.bank),   statement.bind(party.address)};
    statement.append(QStringLiteral("Name = %1, Family = %2, mob = %3, tel = %4, bank = %5, \"add\" = %6")
                         .arg(values[0], values[1], values[2], values[3], values[4], values[5]));
    statement.where(QStringLiteral("R = %1").arg(statement.bind(key)));
    return operation.write(statement);
}

bool PartyRows::removeByCode(Operation &operation, qint64 code)
{
    BoundStatement statement(QStringLiteral("DELETE FROM %1").arg(m_table));
    // The inner SELECT picks a single row's id, so when two rows share a code only one goes. When
    // none has it, the comparison is with NULL and nothing is deleted.
    statement.where(QStringLiteral("%1 = (SELECT %1 FROM %2 WHERE Code = %3 LIMIT 1)")
                        .arg(SqlDialect::of(m_db).rowId(), m_table, statement.bind(code)));
    return operation.write(statement);
}

} // namespace bazarnova
