#include "money/Settlements.h"

#include "data/WriteFailure.h"
#include "values/Amount.h"
#include "data/BoundStatement.h"
#include "values/Dates.h"
#include "data/Transaction.h"
#include "kernel/Messages.h"

#include <QVariant>

namespace bazarnova {

namespace {

QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QString("")) : QVariant(value);
}

// The rows of one invoice that count as its payments.
void ofInvoice(BoundStatement &statement, const SettledInvoice &invoice)
{
    statement.where(QStringLiteral("Type = %1").arg(statement.bind(int(invoice.kind))));
    statement.where(QStringLiteral("Code = %1").arg(statement.bind(invoice.code)));
    statement.where(QStringLiteral("DateChD >= %1").arg(statement.bind(invoice.date)));
}

Status failure() { return writeFailed(MessageTexts::OperationFailed); }

} // namespace

QString receivedCaption(InvoiceKind kind)
{
    static const QString paid = QStringLiteral("مبلغ پرداختي:");
    static const QString received = QStringLiteral("مبلغ دريافتي:");
    return byKind(kind, paid, received, received, paid);
}

QString remainderCaption(InvoiceKind kind)
{
    static const QString owed = QStringLiteral("بدهكار:");
    static const QString owing = QStringLiteral("بستانكار:");
    return byKind(kind, owed, owing, owing, owed);
}

struct Settlements::Row {
    qint64 r = 0;
    std::optional<qint64> cheque;
};

struct Settlements::Statements {
    explicit Statements(const QSqlDatabase &db)
        : insert(db, QStringLiteral("INSERT INTO Tasvehesab (R, Code, Type, TypeDP, R_ChB, TypeCh, NF_Ch, NumCh, "
                                    "DateChD, Priced, PricedView, \"Desc\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        , remove(db, QStringLiteral("DELETE FROM Tasvehesab WHERE Type = ? AND Code = ? AND R = ? AND DateChD >= ?"))
        , remainder(db, QStringLiteral("UPDATE Data_FactKh1 SET Rem = ?, RemView = ? WHERE Type = ? AND Code = ?"))
        , forgetPassingOn(db, ChequeStateSql::forgetPassingOn(true))
        , backInHand(db, ChequeStateSql::backInHand(true))
    {
    }
    PreparedStatement insert;
    PreparedStatement remove;
    PreparedStatement remainder;
    PreparedStatement forgetPassingOn;
    PreparedStatement backInHand;
};

Settlements::Settlements(QSqlDatabase db)
    : m_db(std::move(db)), m_statements(std::make_unique<Statements>(m_db)), m_cheques(m_db, &m_writes)
{
}

Settlements::~Settlements() = default;

Outcome<SettledInvoice> Settlements::invoice(InvoiceKind kind, qint64 code) const
{
    BoundStatement statement(QStringLiteral("SELECT DateS, PP, SumP, NameF, FamilyF FROM Data_FactKh1"));
    statement.where(QStringLiteral("Type = %1").arg(statement.bind(int(kind))));
    statement.where(QStringLiteral("Code = %1").arg(statement.bind(code)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return Outcome<SettledInvoice>::failure(MessageTexts::OperationFailed, Problem::Failed);
    SettledInvoice invoice;
    invoice.kind = kind;
    invoice.code = code;
    invoice.date = query.value(0).toString();
    invoice.paid = query.value(1).toLongLong();
    invoice.total = query.value(2).toLongLong();
    invoice.party = (query.value(3).toString() + QLatin1Char(' ') + query.value(4).toString()).trimmed();
    return Outcome<SettledInvoice>::success(invoice);
}

QSqlQuery Settlements::payments(const SettledInvoice &invoice) const
{
    // A cheque payment shows where its cheque stands: a bounced one no longer pays.
    BoundStatement statement(QString{});
    statement.append(QStringLiteral("SELECT R, TypeDP, DateChD, PricedView, TypeCh, NF_Ch, \"Desc\", Priced, R_ChB, "
                                    "NumCh, (SELECT %1 FROM CheckBank c WHERE c.R = Tasvehesab.R_ChB) AS ChequeState "
                                    "FROM Tasvehesab")
                         .arg(ChequeStateSql::name(statement, QStringLiteral("c"))));
    ofInvoice(statement, invoice);
    statement.append(QStringLiteral("ORDER BY R"));
    return statement.run(m_db);
}

Outcome<SettlementFigures> Settlements::figures(const SettledInvoice &invoice) const
{
    BoundStatement statement(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(Priced), 0) FROM Tasvehesab"));
    ofInvoice(statement, invoice);
    statement.where(ChequeStateSql::paymentCounts());
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return Outcome<SettlementFigures>::failure(MessageTexts::OperationFailed, Problem::Failed);
    SettlementFigures figures;
    figures.rows = query.value(0).toInt();
    const WideInt payments = query.value(1).toLongLong();
    const Outcome<qint64> sum = checkedAmount(payments);
    const Outcome<qint64> received = checkedAmount(payments + invoice.paid);
    if (!sum || !received)
        return Outcome<SettlementFigures>::failure(sum ? received.error() : sum.error(), Problem::BeyondLimit);
    const Outcome<qint64> remainder = checkedAmount(WideInt(invoice.total) - received.value());
    if (!remainder)
        return Outcome<SettlementFigures>::failure(remainder);
    figures.payments = sum.value();
    figures.received = received.value();
    figures.remainder = remainder.value();
    return Outcome<SettlementFigures>::success(figures);
}

qint64 Settlements::nextRow(const SettledInvoice &invoice) const
{
    // Over every row of the invoice's kind and code, so that no two rows share a number.
    BoundStatement statement(QStringLiteral("SELECT COALESCE(MAX(R), 0) + 1 FROM Tasvehesab"));
    statement.where(QStringLiteral("Type = %1").arg(statement.bind(int(invoice.kind))));
    statement.where(QStringLiteral("Code = %1").arg(statement.bind(invoice.code)));
    QSqlQuery query = statement.run(m_db);
    return query.next() ? query.value(0).toLongLong() : 0;
}

std::optional<Settlements::Row> Settlements::row(const SettledInvoice &invoice, qint64 r) const
{
    BoundStatement statement(QStringLiteral("SELECT R, R_ChB FROM Tasvehesab"));
    ofInvoice(statement, invoice);
    statement.where(QStringLiteral("R = %1").arg(statement.bind(r)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    Row found;
    found.r = query.value(0).toLongLong();
    if (!query.value(1).isNull())
        found.cheque = query.value(1).toLongLong();
    return found;
}

Status Settlements::checkPayment(const SettledInvoice &invoice, const QString &date, qint64 amount,
                                 const QString &beforeInvoice) const
{
    if (amount < 1)
        return failed(SettlementTexts::NotValid);
    if (const Outcome<qint64> within = checkedAmount(amount); !within)
        return failed(within.error(), within.problem());
    if (!isValidDate(date) || DateKey(date) < DateKey(invoice.date))
        return failed(beforeInvoice);
    const Outcome<SettlementFigures> now = figures(invoice);
    if (!now)
        return failed(now.error(), now.problem());
    if (amount > now.value().remainder)
        return failed(SettlementTexts::NotValid);
    return succeeded();
}

bool Settlements::insertPayment(const SettledInvoice &invoice, const QString &type, const Cheque &details)
{
    const qint64 r = nextRow(invoice);
    const bool cheque = details.key > 0;
    const QVariant none{QMetaType(QMetaType::LongLong)};
    return r > 0
           && m_writes.run(m_statements->insert,
                           {r, invoice.code, int(invoice.kind), type, cheque ? QVariant(details.key) : none,
                            text(details.direction), cheque ? text(details.owner) : QVariant(QMetaType(QMetaType::QString)),
                            text(details.number), details.date, details.amount, amountText(details.amount),
                            text(details.description)});
}

bool Settlements::storeRemainder(const SettledInvoice &invoice)
{
    const Outcome<SettlementFigures> now = figures(invoice);
    if (!now)
        return false;
    const qint64 remainder = now.value().remainder;
    return m_writes.run(m_statements->remainder, {remainder, amountText(remainder), int(invoice.kind), invoice.code})
           && m_statements->remainder.query().numRowsAffected() == 1;
}

Status Settlements::payCash(const SettledInvoice &invoice, const QString &date, qint64 amount,
                            const QString &description)
{
    const CountedWrites::Operation operation(m_writes);
    Transaction transaction(m_db);
    if (!transaction.isActive() || !lockBookWrites(m_db))
        return failure();
    if (Status allowed = checkPayment(invoice, date, amount, SettlementTexts::CashBeforeInvoice); !allowed)
        return allowed;
    Cheque cash;
    cash.date = date;
    cash.amount = amount;
    cash.description = description;
    if (!insertPayment(invoice, SettlementTexts::Cash, cash) || !storeRemainder(invoice) || !transaction.commit())
        return failure();
    return succeeded();
}

Status Settlements::payByCheque(const SettledInvoice &invoice, qint64 chequeKey)
{
    const CountedWrites::Operation operation(m_writes);
    Transaction transaction(m_db);
    if (!transaction.isActive() || !lockBookWrites(m_db))
        return failure();
    const std::optional<Cheque> cheque = m_cheques.find(chequeKey);
    if (!cheque)
        return failure();
    if (cheque->settles)
        return failed(ChequeTexts::AlreadySettles, Problem::InUse);
    if (cheque->state == ChequeState::Bounced || cheque->state == ChequeState::PassedOn)
        return failed(ChequeStateTexts::NotAllowed);
    if (Status allowed = checkPayment(invoice, cheque->date.trimmed(), cheque->amount,
                                      SettlementTexts::ChequeBeforeInvoice);
        !allowed)
        return allowed;
    const Outcome<Cheque> taken = m_cheques.takeInto(chequeKey, invoice.kind, invoice.code);
    if (!taken)
        return failed(taken.error(), taken.problem());
    if (!insertPayment(invoice, SettlementTexts::ByCheque, taken.value()) || !storeRemainder(invoice)
        || !transaction.commit())
        return failure();
    return succeeded();
}

Status Settlements::payWithChequeInHand(const SettledInvoice &invoice, qint64 chequeKey)
{
    const CountedWrites::Operation operation(m_writes);
    Transaction transaction(m_db);
    if (!transaction.isActive() || !lockBookWrites(m_db))
        return failure();
    const std::optional<Cheque> cheque = m_cheques.find(chequeKey);
    if (!cheque)
        return failure();
    Cheque paid = *cheque;
    for (QString *field : {&paid.direction, &paid.owner, &paid.number, &paid.date, &paid.description})
        *field = field->trimmed();
    if (Status allowed = checkPayment(invoice, paid.date, paid.amount, SettlementTexts::ChequeBeforeInvoice); !allowed)
        return allowed;
    if (!insertPayment(invoice, SettlementTexts::ByCheque, paid) || !storeRemainder(invoice) || !transaction.commit())
        return failure();
    return succeeded();
}

Status Settlements::deletePayment(const SettledInvoice &invoice, qint64 r)
{
    const CountedWrites::Operation operation(m_writes);
    Transaction transaction(m_db);
    if (!transaction.isActive() || !lockBookWrites(m_db))
        return failure();
    const std::optional<Row> payment = row(invoice, r);
    if (!payment)
        return failure();
    if (payment->cheque && !m_cheques.release(*payment->cheque, invoice.kind, invoice.code))
        return failure();
    // A cheque passed on to this purchase comes back into the shop's hands.
    if (payment->cheque && invoice.kind == InvoiceKind::Purchase
        && !(m_writes.run(m_statements->forgetPassingOn, {int(invoice.kind), invoice.code, r})
             && m_writes.run(m_statements->backInHand, {int(invoice.kind), invoice.code, r})))
        return failure();
    // Exactly this one row: an older file with two rows of one number keeps both.
    if (!m_writes.run(m_statements->remove, {int(invoice.kind), invoice.code, r, invoice.date})
        || m_statements->remove.query().numRowsAffected() != 1)
        return failure();
    if (!storeRemainder(invoice) || !transaction.commit())
        return failure();
    return succeeded();
}

Status Settlements::writeRemainder(const SettledInvoice &invoice)
{
    const CountedWrites::Operation operation(m_writes);
    Transaction transaction(m_db);
    if (!transaction.isActive() || !lockBookWrites(m_db))
        return failure();
    if (const Outcome<SettlementFigures> now = figures(invoice); !now)
        return failed(now.error(), now.problem());
    if (!storeRemainder(invoice) || !transaction.commit())
        return failure();
    return succeeded();
}

} // namespace bazarnova
