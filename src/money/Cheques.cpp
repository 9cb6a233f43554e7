#include "money/Cheques.h"

#include "data/WriteFailure.h"
#include "values/Amount.h"
#include "data/BoundStatement.h"
#include "values/Dates.h"
#include "values/NumericInput.h"
#include "data/Transaction.h"
#include "kernel/Messages.h"

#include <QVariant>

namespace bazarnova {

namespace {

// The book's columns, the state's name among them (its texts bound to the statement).
BoundStatement selectCheques()
{
    BoundStatement statement{QString()};
    statement.append(QStringLiteral("SELECT R, AD, DateChD, TypeCh, NumCh, NF_Ch, PricedView, Code_Fact, Type_Fact, "
                                    "\"Desc\", Priced, Dc, %1 AS StateName, StateDate, %2 AS State FROM CheckBank")
                         .arg(ChequeStateSql::name(statement), ChequeStateSql::state()));
    return statement;
}

QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QString("")) : QVariant(value);
}

// A cheque number: digits only (Persian ones read as Latin), and not 0.
std::optional<QString> chequeNumber(const QString &typed)
{
    const QString digits = latinDigits(typed.trimmed());
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == '0'; }))
        return std::nullopt;
    return digits;
}

Cheque chequeOf(const QSqlQuery &query)
{
    Cheque cheque;
    cheque.key = query.value(0).toLongLong();
    cheque.settles = query.value(1).toInt() == kChequeOfSettlement;
    cheque.date = query.value(2).toString();
    cheque.direction = query.value(3).toString();
    cheque.number = query.value(4).toString();
    cheque.owner = query.value(5).toString();
    if (!query.value(7).isNull() && !query.value(7).toString().isEmpty())
        cheque.invoiceCode = query.value(7).toLongLong();
    cheque.invoiceKind = query.value(8).toString();
    cheque.description = query.value(9).toString();
    cheque.amount = query.value(10).toLongLong();
    cheque.stateDate = query.value(13).toString();
    cheque.state = ChequeState(query.value(14).toInt());
    return cheque;
}

} // namespace

struct ChequeBook::Statements {
    explicit Statements(const QSqlDatabase &db)
        : insert(db, QStringLiteral("INSERT INTO CheckBank (R, AD, Code_Fact, Type_Fact, TypeCh, NF_Ch, NumCh, "
                                    "DateChD, Dc, Priced, PricedView, \"Desc\", State, StateDate) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        , remove(db, QStringLiteral("DELETE FROM CheckBank WHERE R = ?"))
        , removeSteps(db, QStringLiteral("DELETE FROM ChequeSteps WHERE Cheque = ?"))
        , moveSteps(db, QStringLiteral("UPDATE ChequeSteps SET Cheque = ? WHERE Cheque = ?"))
        , release(db, QStringLiteral("UPDATE CheckBank SET AD = ?, Type_Fact = '', Code_Fact = NULL "
                                     "WHERE R = ? AND AD = ? AND Type_Fact = ? AND Code_Fact = ?"))
    {
    }
    PreparedStatement insert;
    PreparedStatement remove;
    PreparedStatement removeSteps;
    PreparedStatement moveSteps;
    PreparedStatement release;
};

ChequeBook::ChequeBook(QSqlDatabase db, CountedWrites *writes)
    : m_db(std::move(db)), m_statements(std::make_unique<Statements>(m_db)), m_writes(writes ? writes : &m_ownWrites)
{
}

ChequeBook::~ChequeBook() = default;

QSqlQuery ChequeBook::run(ChequeView view, int dayKey, int todayKey, const QString &column, const QString &typed,
                          const ChequeStateFilter &filter, bool byState) const
{
    BoundStatement statement = selectCheques();
    switch (view) {
    case ChequeView::OfDay:
        statement.where(QStringLiteral("Dc = %1").arg(statement.bind(dayKey)));
        break;
    case ChequeView::Past:
        statement.where(QStringLiteral("Dc < %1").arg(statement.bind(todayKey)));
        break;
    case ChequeView::Future:
        statement.where(QStringLiteral("Dc > %1").arg(statement.bind(todayKey)));
        break;
    case ChequeView::All:
        break;
    }
    if (!column.isEmpty())
        statement.where(PrefixSearch::nameCondition(statement, column, typed.trimmed()));
    statement.where(ChequeStateSql::filterCondition(statement, filter));
    statement.append(byState ? QStringLiteral("ORDER BY State, TypeCh, DateChD, R") : QStringLiteral("ORDER BY DateChD, R"));
    return statement.run(m_db);
}

QSqlQuery ChequeBook::listed(ChequeView view, int dayKey, int todayKey, const ChequeStateFilter &filter,
                             bool byState) const
{
    return run(view, dayKey, todayKey, {}, {}, filter, byState);
}

QSqlQuery ChequeBook::byNumber(ChequeView view, int dayKey, int todayKey, const QString &typed,
                               const ChequeStateFilter &filter, bool byState) const
{
    return run(view, dayKey, todayKey, QStringLiteral("NumCh"), latinDigits(typed), filter, byState);
}

QSqlQuery ChequeBook::byOwner(ChequeView view, int dayKey, int todayKey, const QString &typed,
                              const ChequeStateFilter &filter, bool byState) const
{
    return run(view, dayKey, todayKey, QStringLiteral("NF_Ch"), typed, filter, byState);
}

std::optional<Cheque> ChequeBook::find(qint64 key) const
{
    BoundStatement statement = selectCheques();
    statement.where(QStringLiteral("R = %1").arg(statement.bind(key)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    return chequeOf(query);
}

qint64 ChequeBook::nextKey() const
{
    QSqlQuery query = BoundStatement(QStringLiteral("SELECT COALESCE(MAX(R), 0) + 1 FROM CheckBank")).run(m_db);
    return query.next() ? query.value(0).toLongLong() : 0;
}

bool ChequeBook::isPaymentOfAnInvoice(qint64 key) const
{
    // A cheque passed on to a seller is a payment of the purchase though the book ties
    // it to no invoice.
    BoundStatement statement(QStringLiteral("SELECT 1 FROM Tasvehesab"));
    statement.where(QStringLiteral("R_ChB = %1").arg(statement.bind(key)));
    QSqlQuery query = statement.run(m_db);
    return query.next();
}

bool ChequeBook::insert(const Cheque &cheque)
{
    const QVariant code = cheque.invoiceCode ? QVariant(*cheque.invoiceCode) : QVariant(QMetaType(QMetaType::LongLong));
    return cheque.key > 0
           && m_writes->run(m_statements->insert,
                            {cheque.key, cheque.settles ? kChequeOfSettlement : kChequeOnItsOwn, code,
                             text(cheque.invoiceKind), text(cheque.direction), text(cheque.owner), text(cheque.number),
                             cheque.date, DateKey(cheque.date), cheque.amount, amountText(cheque.amount),
                             text(cheque.description), int(cheque.state),
                             cheque.stateDate.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                        : QVariant(cheque.stateDate)});
}

Outcome<qint64> ChequeBook::add(const ChequeEntry &entry)
{
    const Outcome<qint64> amount = parseAmount(entry.amount.trimmed());
    if (!amount && amount.problem() == Problem::BeyondLimit)
        return amount;
    const std::optional<QString> number = chequeNumber(entry.number);
    const bool knownDirection = entry.direction == ChequeTexts::Issued || entry.direction == ChequeTexts::Received;
    if (!amount || amount.value() <= 0 || !number || !knownDirection || !isValidDate(entry.date))
        return Outcome<qint64>::failure(ChequeTexts::EnterCorrectly);

    const CountedWrites::Operation operation(*m_writes);
    Transaction transaction(m_db);
    if (!transaction.isActive() || !lockBookWrites(m_db))
        return writeFailure<qint64>(MessageTexts::OperationFailed);
    Cheque cheque;
    cheque.key = nextKey();
    cheque.direction = entry.direction;
    cheque.owner = entry.owner.trimmed();
    cheque.date = entry.date;
    cheque.number = *number;
    cheque.amount = amount.value();
    cheque.description = entry.description;
    if (!insert(cheque) || !transaction.commit())
        return writeFailure<qint64>(MessageTexts::OperationFailed);
    return Outcome<qint64>::success(cheque.key);
}

Status ChequeBook::remove(qint64 key)
{
    const std::optional<Cheque> cheque = find(key);
    if (!cheque)
        return writeFailed(MessageTexts::OperationFailed);
    if (cheque->settles || isPaymentOfAnInvoice(key))
        return failed(ChequeTexts::DeleteThroughSettlement, Problem::InUse);
    const CountedWrites::Operation operation(*m_writes);
    Transaction transaction(m_db);
    if (!transaction.isActive() || !lockBookWrites(m_db) || !m_writes->run(m_statements->removeSteps, {key})
        || !m_writes->run(m_statements->remove, {key}) || !transaction.commit())
        return writeFailed(MessageTexts::OperationFailed);
    return succeeded();
}

Outcome<Cheque> ChequeBook::takeInto(qint64 key, InvoiceKind kind, qint64 code)
{
    std::optional<Cheque> cheque = find(key);
    if (!cheque)
        return Outcome<Cheque>::failure(MessageTexts::OperationFailed, Problem::Failed);
    if (cheque->settles)
        return Outcome<Cheque>::failure(ChequeTexts::AlreadySettles, Problem::InUse);
    const CountedWrites::Operation operation(*m_writes);
    Transaction transaction(m_db);
    cheque->key = nextKey();
    cheque->settles = true;
    cheque->invoiceKind = rulesOf(kind).name;
    cheque->invoiceCode = code;
    for (QString *field : {&cheque->direction, &cheque->owner, &cheque->number, &cheque->date, &cheque->description})
        *field = field->trimmed();
    if (!transaction.isActive() || !m_writes->run(m_statements->remove, {key}) || !insert(*cheque)
        || !m_writes->run(m_statements->moveSteps, {cheque->key, key}) || !transaction.commit())
        return Outcome<Cheque>::failure(MessageTexts::OperationFailed, Problem::Failed);
    return Outcome<Cheque>::success(*cheque);
}

bool ChequeBook::release(qint64 key, InvoiceKind kind, qint64 code)
{
    const CountedWrites::Operation operation(*m_writes);
    return m_writes->run(m_statements->release,
                         {kChequeOnItsOwn, key, kChequeOfSettlement, rulesOf(kind).name, code});
}

} // namespace bazarnova
