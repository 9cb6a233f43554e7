#include "money/ChequeStates.h"

#include "data/BoundStatement.h"
#include "values/Dates.h"
#include "data/Transaction.h"
#include "data/WriteFailure.h"
#include "kernel/Messages.h"
#include "money/Cheques.h"
#include "money/Settlements.h"

#include <QSqlQuery>
#include <QVariant>

namespace bazarnova {

namespace {

QString number(ChequeState state) { return QString::number(int(state)); }

bool isIssued(const QString &direction) { return direction == ChequeTexts::Issued; }

// The changes a state allows; an issued cheque is only paid or bounced.
bool allowed(const QString &direction, ChequeState from, ChequeState to)
{
    const bool stillOut = from == ChequeState::Open || (!isIssued(direction)
                                                        && (from == ChequeState::Deposited || from == ChequeState::PassedOn));
    switch (to) {
    case ChequeState::Deposited:
    case ChequeState::PassedOn:
        return !isIssued(direction) && from == ChequeState::Open;
    case ChequeState::Cleared:
    case ChequeState::Bounced:
        return stillOut;
    case ChequeState::Open:
        break;
    }
    return false;
}

// The payment rows a passing on is undone for: those of the purchase, or one of them.
QString paymentsOf(bool oneRow)
{
    return QStringLiteral("SELECT R_ChB FROM Tasvehesab WHERE Type = ? AND Code = ? AND R_ChB IS NOT NULL")
           + (oneRow ? QStringLiteral(" AND R = ?") : QString());
}

Status failure() { return writeFailed(MessageTexts::OperationFailed); }

} // namespace

QString chequeStateName(const QString &direction, ChequeState state)
{
    switch (state) {
    case ChequeState::Open:
        return isIssued(direction) ? ChequeStateTexts::Issued : ChequeStateTexts::InHand;
    case ChequeState::Deposited:
        return ChequeStateTexts::Deposited;
    case ChequeState::Cleared:
        return isIssued(direction) ? ChequeStateTexts::Paid : ChequeStateTexts::Cleared;
    case ChequeState::Bounced:
        return ChequeStateTexts::Bounced;
    case ChequeState::PassedOn:
        return ChequeStateTexts::PassedOn;
    }
    return {};
}

const QList<ChequeStateFilter> &chequeStateFilters()
{
    using namespace ChequeStateTexts;
    static const QList<ChequeStateFilter> filters{
        {AnyState, std::nullopt, {}},
        {InHand, ChequeState::Open, ChequeTexts::Received},
        {Deposited, ChequeState::Deposited, ChequeTexts::Received},
        {Cleared, ChequeState::Cleared, ChequeTexts::Received},
        {PassedOn, ChequeState::PassedOn, ChequeTexts::Received},
        {Issued, ChequeState::Open, ChequeTexts::Issued},
        {Paid, ChequeState::Cleared, ChequeTexts::Issued},
        {Bounced, ChequeState::Bounced, {}},
    };
    return filters;
}

namespace ChequeStateSql {

QString state(const QString &table)
{
    return QStringLiteral("COALESCE(%1.State, 0)").arg(table);
}

QString name(BoundStatement &statement, const QString &table)
{
    QString sql = QStringLiteral("CASE %1").arg(state(table));
    for (ChequeState s : {ChequeState::Open, ChequeState::Cleared}) {
        const QString issued = QStringLiteral("%1.TypeCh = %2").arg(table, statement.bind(ChequeTexts::Issued));
        sql += QStringLiteral(" WHEN %1 THEN CASE WHEN %2 THEN %3 ELSE %4 END")
                   .arg(number(s), issued, statement.bind(chequeStateName(ChequeTexts::Issued, s)),
                        statement.bind(chequeStateName(ChequeTexts::Received, s)));
    }
    for (ChequeState s : {ChequeState::Deposited, ChequeState::Bounced, ChequeState::PassedOn})
        sql += QStringLiteral(" WHEN %1 THEN %2").arg(number(s), statement.bind(chequeStateName({}, s)));
    return sql + QStringLiteral(" ELSE '' END");
}

QString filterCondition(BoundStatement &statement, const ChequeStateFilter &filter)
{
    if (!filter.state)
        return {};
    QString condition = QStringLiteral("%1 = %2").arg(state(QStringLiteral("CheckBank")), statement.bind(int(*filter.state)));
    if (isIssued(filter.direction))
        condition += QStringLiteral(" AND TypeCh = %1").arg(statement.bind(ChequeTexts::Issued));
    else if (!filter.direction.isEmpty())
        condition += QStringLiteral(" AND COALESCE(TypeCh, '') <> %1").arg(statement.bind(ChequeTexts::Issued));
    return condition;
}

QString paymentCounts()
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM CheckBank WHERE CheckBank.R = Tasvehesab.R_ChB "
                          "AND CheckBank.State = %1)")
        .arg(number(ChequeState::Bounced));
}

QString forgetPassingOn(bool oneRow)
{
    return QStringLiteral("DELETE FROM ChequeSteps WHERE State = %1 AND Cheque IN (SELECT R FROM CheckBank "
                          "WHERE State = %1 AND R IN (%2))")
        .arg(number(ChequeState::PassedOn), paymentsOf(oneRow));
}

QString backInHand(bool oneRow)
{
    return QStringLiteral("UPDATE CheckBank SET State = %1, StateDate = NULL WHERE State = %2 AND R IN (%3)")
        .arg(number(ChequeState::Open), number(ChequeState::PassedOn), paymentsOf(oneRow));
}

} // namespace ChequeStateSql

struct ChequeStates::Statements {
    explicit Statements(const QSqlDatabase &db)
        : setState(db, QStringLiteral("UPDATE CheckBank SET State = ?, StateDate = ? WHERE R = ?"))
        , step(db, QStringLiteral("INSERT INTO ChequeSteps (Cheque, State, StateDate, Note) VALUES (?, ?, ?, ?)"))
        , settlements(db)
    {
    }
    PreparedStatement setState;
    PreparedStatement step;
    Settlements settlements;
};

ChequeStates::ChequeStates(QSqlDatabase db) : m_db(std::move(db)), m_statements(std::make_unique<Statements>(m_db)) {}

ChequeStates::~ChequeStates() = default;

std::optional<ChequeState> ChequeStates::stateOf(qint64 key) const
{
    const std::optional<Cheque> cheque = m_statements->settlements.cheques().find(key);
    return cheque ? std::optional(cheque->state) : std::nullopt;
}

Status ChequeStates::canChange(qint64 key, ChequeState to) const
{
    const std::optional<Cheque> cheque = m_statements->settlements.cheques().find(key);
    if (!cheque)
        return failure();
    if (!allowed(cheque->direction.trimmed(), cheque->state, to))
        return failed(ChequeStateTexts::NotAllowed);
    return succeeded();
}

Status ChequeStates::change(qint64 key, ChequeState to, const QString &date, const QString &note,
                            const std::function<Status()> &alsoDo)
{
    const CountedWrites::Operation operation(m_writes);
    Transaction transaction(m_db);
    if (!transaction.isActive() || !lockBookWrites(m_db))
        return failure();
    if (Status allowedNow = canChange(key, to); !allowedNow)
        return allowedNow;
    if (!isValidDate(date))
        return failed(ChequeTexts::EnterCorrectly);
    if (alsoDo)
        if (Status done = alsoDo(); !done)
            return done;
    if (!m_writes.run(m_statements->setState, {int(to), date, key})
        || m_statements->setState.query().numRowsAffected() != 1
        || !m_writes.run(m_statements->step, {key, int(to), date, note.trimmed()}))
        return failure();
    if (to == ChequeState::Bounced && !refreshRemainders(key))
        return failure();
    return transaction.commit() ? succeeded() : failure();
}

bool ChequeStates::refreshRemainders(qint64 key)
{
    BoundStatement settled(QStringLiteral("SELECT DISTINCT Type, Code FROM Tasvehesab"));
    settled.where(QStringLiteral("R_ChB = %1").arg(settled.bind(key)));
    QSqlQuery query = settled.run(m_db);
    QList<std::pair<int, qint64>> invoices;
    while (query.next())
        invoices.append({query.value(0).toInt(), query.value(1).toLongLong()});
    query.finish();
    Settlements &settlements = m_statements->settlements;
    for (const auto &[type, code] : invoices) {
        if (type < int(InvoiceKind::Purchase) || type > int(InvoiceKind::SaleReturn))
            continue;
        const Outcome<SettledInvoice> invoice = settlements.invoice(InvoiceKind(type), code);
        if (invoice && !settlements.writeRemainder(invoice.value()))
            return false;
    }
    return true;
}

Status ChequeStates::deposit(qint64 key, const QString &date, const QString &note)
{
    return change(key, ChequeState::Deposited, date, note);
}

Status ChequeStates::clear(qint64 key, const QString &date, const QString &note)
{
    return change(key, ChequeState::Cleared, date, note);
}

Status ChequeStates::bounce(qint64 key, const QString &date, const QString &note)
{
    return change(key, ChequeState::Bounced, date, note);
}

Status ChequeStates::passOn(qint64 key, qint64 purchaseCode, const QString &date, const QString &note)
{
    return change(key, ChequeState::PassedOn, date, note, [&] {
        Settlements &settlements = m_statements->settlements;
        const Outcome<SettledInvoice> purchase = settlements.invoice(InvoiceKind::Purchase, purchaseCode);
        if (!purchase)
            return failed(ChequeStateTexts::NotAPurchase);
        return settlements.payWithChequeInHand(purchase.value(), key);
    });
}

} // namespace bazarnova
