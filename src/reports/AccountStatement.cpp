#include "reports/AccountStatement.h"

#include "data/BoundStatement.h"
#include "data/ProgramLog.h"
#include "data/SqlDialect.h"
#include "data/Transaction.h"
#include "kernel/Messages.h"
#include "printing/ListReport.h"
#include "printing/QueryRows.h"

#include <functional>

namespace bazarnova {

namespace {

const QString kBalanceHeadingBox = QStringLiteral("Memo26");

// The kinds a statement reads: the base kind and its returns; and the one of them whose
// open amounts the party owes the shop (sales; purchase returns).
struct StatementKinds {
    int base;
    int returns;
    int owedToShop;
    QString parties;
};

StatementKinds kindsOf(StatementKind kind)
{
    return kind == StatementKind::Customers ? StatementKinds{3, 4, 3, QStringLiteral("Data_cust")}
                                            : StatementKinds{1, 2, 2, QStringLiteral("Data_Person")};
}

// Each party's balance, what it owes the shop less what the shop owes it (64-bit sums),
// by one pass over the invoice headers grouped by party. Parameters: the kind owed to
// the shop, the base kind and its returns. "+Type" keeps the kind out of the index
// choice, so that the pass runs over the party-ordered balance index alone rather than
// over the kinds' ranges with a sort after them.
QString groupedBalances(const StatementKinds &kinds, const QString &owed, const QString &base,
                        const QString &returns)
{
    return QStringLiteral("SELECT p.Code AS Code, p.Name AS Name, p.Family AS Family, b.Owed AS Owed FROM "
                          "(SELECT CodeF, SUM(CASE WHEN Type = %1 THEN Rem ELSE -Rem END) AS Owed "
                          "FROM Data_FactKh1 WHERE +Type IN (%2, %3) AND CodeF IS NOT NULL GROUP BY CodeF) b "
                          "JOIN %4 p ON p.Code = b.CodeF")
        .arg(owed, base, returns, kinds.parties);
}

QSqlQuery statementRows(const QSqlDatabase &db, const std::function<void(BoundStatement &)> &condition)
{
    BoundStatement statement(QStringLiteral("SELECT Code, Name, Family, RemView, Rem FROM Sorathesab"));
    if (condition)
        condition(statement);
    statement.append(QStringLiteral("ORDER BY Code"));
    return statement.run(db);
}

} // namespace

namespace StatementTexts {

QString filterCaption(StatementKind kind)
{
    return kind == StatementKind::Customers ? CustomersCaption : PurchasesCaption;
}

QString sideName(BalanceSide side)
{
    return side == BalanceSide::Debtors ? Debtors : Creditors;
}

QString statementCaption(StatementKind kind, BalanceSide side)
{
    return (kind == StatementKind::Customers ? QStringLiteral("ليست مشترياني كه ")
                                             : QStringLiteral("ليست خريدهايي كه "))
           + sideName(side);
}

QString balanceHeading(BalanceSide side)
{
    return side == BalanceSide::Debtors ? QStringLiteral("بدهكار") : QStringLiteral("بستانكار");
}

} // namespace StatementTexts

QString AccountStatement::balancesSql(StatementKind kind)
{
    const StatementKinds kinds = kindsOf(kind);
    return groupedBalances(kinds, QString::number(kinds.owedToShop), QString::number(kinds.base),
                           QString::number(kinds.returns));
}

Outcome<int> AccountStatement::build(StatementKind kind, BalanceSide side,
                                     const std::function<void(int done, int of)> &progress)
{
    const StatementKinds kinds = kindsOf(kind);
    BoundStatement fill(QStringLiteral("INSERT INTO Sorathesab (Code, Name, Family, Rem, RemView) "));
    const QString owed = fill.bind(kinds.owedToShop);
    const QString base = fill.bind(kinds.base);
    const QString returns = fill.bind(kinds.returns);
    const QString grouped = groupedBalances(kinds, owed, base, returns);
    // Debtors owe the shop (a positive balance), creditors are owed (a negative one); the
    // balance is written as a positive amount on its side.
    const QString sign = fill.bind(side == BalanceSide::Debtors ? 1 : -1);
    fill.append(QStringLiteral("SELECT Code, Name, Family, Balance, %3 FROM "
                               "(SELECT Code, Name, Family, %1 * Owed AS Balance FROM (%2) AS owed) AS balances "
                               "WHERE Balance > 0 ORDER BY Code")
                    .arg(sign, grouped, SqlDialect::of(m_db).groupedThousands(QStringLiteral("Balance"))));

    if (progress)
        progress(0, 1);
    Transaction transaction(m_db);
    QSqlQuery empty(m_db);
    empty.prepare(QStringLiteral("DELETE FROM Sorathesab"));
    if (!transaction.isActive() || !execLogged(empty))
        return Outcome<int>::failure(MessageTexts::OperationFailed, Problem::Failed);
    // A sum beyond 64 bits stops the statement here, as does a file that cannot be written.
    QSqlQuery filled = fill.run(m_db);
    if (!filled.isActive())
        return Outcome<int>::failure(MessageTexts::OperationFailed, Problem::Failed);
    const int rows = filled.numRowsAffected();
    if (!transaction.commit())
        return Outcome<int>::failure(MessageTexts::OperationFailed, Problem::Failed);
    if (progress)
        progress(1, 1);
    return Outcome<int>::success(rows);
}

QSqlQuery AccountStatement::all() const
{
    return statementRows(m_db, {});
}

QSqlQuery AccountStatement::byCode(const QString &typed) const
{
    return statementRows(m_db, [&](BoundStatement &statement) {
        statement.where(PrefixSearch::codeCondition(statement, QStringLiteral("Code"), typed.trimmed()));
    });
}

QSqlQuery AccountStatement::byName(const QString &name) const
{
    return statementRows(m_db, [&](BoundStatement &statement) {
        statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Name"), name.trimmed()));
    });
}

QSqlQuery AccountStatement::byNameAndFamily(const QString &name, const QString &family) const
{
    return statementRows(m_db, [&](BoundStatement &statement) {
        statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Name"), name.trimmed()));
        statement.where(PrefixSearch::nameCondition(statement, QStringLiteral("Family"), family));
    });
}

ReportTemplate statementTemplate()
{
    ReportTemplate t = listReport({{QStringLiteral("كد"), QStringLiteral("Code"), 30},
                                   {QStringLiteral("نام"), QStringLiteral("Name"), 56},
                                   {QStringLiteral("فاميلي"), QStringLiteral("Family"), 70},
                                   {QString(), QStringLiteral("Rem"), 44, ColumnFormat::Amount, true}},
                                  QSizeF(210, 280));
    // The balance column's heading says the side.
    if (ReportText *heading = t.text(QStringLiteral("Heading3")))
        heading->name = kBalanceHeadingBox;
    return t;
}

QList<ReportPage> statementPages(QSqlQuery &&listed, const QString &shopName, StatementKind kind, BalanceSide side,
                                 const QString &today)
{
    ReportLayout layout(statementTemplate(), reportRowsOf(listed));
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), StatementTexts::statementCaption(kind, side));
    layout.setText(QStringLiteral("Memo4"), QStringLiteral("تاريخ: ") + today);
    layout.setText(kBalanceHeadingBox, StatementTexts::balanceHeading(side));
    return layout.pages();
}

} // namespace bazarnova
