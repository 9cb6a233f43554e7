// The cheque book's rows and state steps: its statements and the SQL of the cheques' states.
#include "books/ChequeRows.h"

#include "books/OpeningBalanceRows.h"
#include "data/BoundStatement.h"
#include "values/Amount.h"
#include "values/Dates.h"

#include <QVariant>

namespace bazarnova {

namespace {

// Assembles and runs the SQL that reads the cheque book and moves its cheques from state to state.
// Readings start from the SELECT of selectCheques, which listed narrows by view, search and
// filter, and find by key; find then has chequeOf turn the row into a Cheque by column position.
// Writes go through the caller's Operation with the statements set up in the constructor. A
// cheque's row and its steps are written apart, so a change of state takes both setState and
// addStep. Undoing a passing on needs the purchase's payment rows still in place, because it finds
// the cheques through them.
QString number(ChequeState state)
{
    return QString::number(int(state));
}

// Anything but the exact stored word counts as received, a null or empty direction included. The
// SQL conditions below follow the same rule.
bool isIssued(const QString &direction)
{
    return direction == ChequeDirection::Issued;
}

// Qt binds a null QString as SQL NULL, so a null text is replaced here by one that is not null and
// the column gets a text.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QString("")) : QVariant(value);
}

// The payment rows a passing on is undone for: those of the purchase, or one of them.
QString paymentsOf(bool oneRow)
{
    // The placeholders are positional: Type, then Code, then the payment's R when oneRow adds the
    // last condition. Payments that name no cheque are left out.
    return QStringLiteral("SELECT R_ChB FROM Tasvehesab WHERE Type = ? AND Code = ? AND R_ChB IS NOT NULL")
           + (oneRow ? QStringLiteral(" AND R = ?") : QString());
}

// The book's columns, the state's name among them (its texts bound to the statement).
// As listed, a cheque carried from last year names the opening balance it was carried
// with as its invoice, though the book ties it to none.
BoundStatement selectCheques(bool listed = false)
{
    // Starts without text because the pieces below bind their values before the SELECT that holds
    // them is appended.
    BoundStatement statement{QString()};
    QString invoice = QStringLiteral("Code_Fact, Type_Fact");
    if (listed) {
        // MIN brings the subquery down to one value: the smallest code when several rows carry the
        // cheque, NULL when none does.
        const QString carried =
            QStringLiteral("(SELECT MIN(k.Code) FROM CarriedCheques k WHERE k.Cheque = CheckBank.R)");
        // A stored invoice wins. With Code_Fact 12 the row keeps 12 and its own kind; with
        // Code_Fact NULL and a carried code 7 it shows 7 and the opening balance's name; with
        // neither, the code stays NULL and the stored kind is shown.
        invoice = QStringLiteral("COALESCE(Code_Fact, %1) AS Code_Fact, CASE WHEN Code_Fact IS NULL AND %1 IS NOT NULL "
                                 "THEN %2 ELSE Type_Fact END AS Type_Fact")
                      .arg(carried, statement.bind(OpeningBalanceTexts::Name));
    }
    // The registered transfer of the step that passed it on (a cheque back from its purchase has none).
    const auto transfer = [](const char *column) {
        // A cheque passed on more than once has several such steps; the highest R picks the
        // latest. The first arg fills both %1, the column and its alias, and the second the
        // state's number, 4.
        return QStringLiteral("(SELECT s.%1 FROM ChequeSteps s WHERE s.Cheque = CheckBank.R AND s.State = %2 "
                              "ORDER BY s.R DESC LIMIT 1) AS %1")
            .arg(QLatin1String(column))
            .arg(int(ChequeState::PassedOn));
    };
    // The order of the columns is a contract with chequeOf, which reads them by number from 0 (R)
    // to 24 (TransferOn). %3 stands for two columns, 7 and 8, so StateDate is 13 and State 14. A
    // column added in the middle shifts all those after it.
    statement.append(QStringLiteral("SELECT R, AD, DateChD, TypeCh, NumCh, NF_Ch, PricedView, %3, "
                                    "\"Desc\", Priced, Dc, %1 AS StateName, StateDate, %2 AS State, Sayad, SayadBank, "
                                    "SayadBranch, Payee, PayeeCode, SayadReg, SayadConf, %4, %5, %6 FROM CheckBank")
                         .arg(ChequeStateSql::name(statement), ChequeStateSql::state(), invoice, transfer("TransferTo"),
                              transfer("TransferCode"), transfer("TransferOn")));
    return statement;
}

// Takes a row of selectCheques. The texts of the amount and of the state's name and the date key
// (columns 6, 12 and 11) are passed over, since they can be derived from the other fields.
Cheque chequeOf(const QSqlQuery &query)
{
    Cheque cheque;
    cheque.key = query.value(0).toLongLong();
    // Only a stored 1 means a settlement; 2 does not, nor does NULL, which toInt reads as 0.
    cheque.settles = query.value(1).toInt() == kChequeOfSettlement;
    cheque.date = query.value(2).toString();
    cheque.direction = query.value(3).toString();
    cheque.number = query.value(4).toString();
    cheque.owner = query.value(5).toString();
    // Both NULL and an empty text mean no invoice. Without the second test an empty text would
    // convert to 0 and pass for an invoice with code 0.
    if (!query.value(7).isNull() && !query.value(7).toString().isEmpty())
        cheque.invoiceCode = query.value(7).toLongLong();
    cheque.invoiceKind = query.value(8).toString();
    cheque.description = query.value(9).toString();
    cheque.amount = query.value(10).toLongLong();
    cheque.stateDate = query.value(13).toString();
    // The column comes through COALESCE, so a row without a stored state arrives here as 0, Open.
    cheque.state = ChequeState(query.value(14).toInt());
    SayadDetails &sayad = cheque.sayad;
    // Pairs each of the columns 15 to 21 with the field it fills; the pointers lead into the
    // cheque being built.
    for (auto [column, field] : std::initializer_list<std::pair<int, QString *>>{{15, &sayad.identity},
                                                                                 {16, &sayad.bank},
                                                                                 {17, &sayad.branch},
                                                                                 {18, &sayad.payee},
                                                                                 {19, &sayad.payeeCode},
                                                                                 {20, &sayad.registeredOn},
                                                                                 {21, &sayad.confirmedOn}})
        *field = query.value(column).toString();
    // Without a passing-on step the subqueries give NULL, which toString turns into empty texts,
    // so the transfer's isEmpty holds.
    cheque.transfer = {query.value(22).toString(), query.value(23).toString(), query.value(24).toString()};
    return cheque;
}

} // namespace

// The direction matters for Open and Cleared only. ChequeStateSql::name relies on this when it
// asks for the other names with an empty direction, so a new name that depends on direction must
// be moved to its first loop.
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
    // Reached when a stored number outside the enum was cast to ChequeState; the SQL name has its
    // ELSE for the same case.
    return {};
}

namespace ChequeStateSql {

QString state(const QString &table)
{
    return QStringLiteral("COALESCE(%1.State, 0)").arg(table);
}

// Writes chequeStateName out as a CASE over the state, taking the texts from that function so that
// SQL and C++ give the same names. The state numbers stand in the SQL itself; the texts and the
// direction are bound.
QString name(BoundStatement &statement, const QString &table)
{
    QString sql = QStringLiteral("CASE %1").arg(state(table));
    for (ChequeState s : {ChequeState::Open, ChequeState::Cleared}) {
        // For a row with a NULL TypeCh this comparison is NULL, not true, so the inner CASE falls
        // to its ELSE and gives the received name, as isIssued would.
        const QString issued = QStringLiteral("%1.TypeCh = %2").arg(table, statement.bind(ChequeDirection::Issued));
        sql += QStringLiteral(" WHEN %1 THEN CASE WHEN %2 THEN %3 ELSE %4 END")
                   .arg(number(s), issued, statement.bind(chequeStateName(ChequeDirection::Issued, s)),
                        statement.bind(chequeStateName(ChequeDirection::Received, s)));
    }
    for (ChequeState s : {ChequeState::Deposited, ChequeState::Bounced, ChequeState::PassedOn})
        sql += QStringLiteral(" WHEN %1 THEN %2").arg(number(s), statement.bind(chequeStateName({}, s)));
    return sql + QStringLiteral(" ELSE '' END");
}

QString filterCondition(BoundStatement &statement, const ChequeStateFilter &filter)
{
    // Without a state the direction is ignored too, so such a filter lets every cheque through.
    if (!filter.state)
        return {};
    // Compares the state with NULL read as 0, so a filter for Open also finds the rows that have
    // none stored.
    QString condition =
        QStringLiteral("%1 = %2").arg(state(QStringLiteral("CheckBank")), statement.bind(int(*filter.state)));
    // Received is asked for as "not issued" rather than by its own word, which keeps cheques with
    // a NULL direction in the result. An empty direction adds no condition.
    if (isIssued(filter.direction))
        condition += QStringLiteral(" AND TypeCh = %1").arg(statement.bind(ChequeDirection::Issued));
    else if (!filter.direction.isEmpty())
        condition += QStringLiteral(" AND COALESCE(TypeCh, '') <> %1").arg(statement.bind(ChequeDirection::Issued));
    return condition;
}

QString paymentCounts()
{
    // Refers to Tasvehesab from inside the subquery, so it belongs in a statement over that table.
    // A payment with a NULL R_ChB matches no cheque and therefore counts, as does one whose cheque
    // has no state stored.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM CheckBank WHERE CheckBank.R = Tasvehesab.R_ChB "
                          "AND CheckBank.State = %1)")
        .arg(number(ChequeState::Bounced));
}

QString forgetPassingOn(bool oneRow)
{
    // Deletes all the passing-on steps of a cheque, but only while the cheque still stands at 4.
    // After backInHand has set it to 0 nothing would match, hence the order of the two. A cheque
    // that has since bounced keeps its steps.
    return QStringLiteral("DELETE FROM ChequeSteps WHERE State = %1 AND Cheque IN (SELECT R FROM CheckBank "
                          "WHERE State = %1 AND R IN (%2))")
        .arg(number(ChequeState::PassedOn), paymentsOf(oneRow));
}

QString backInHand(bool oneRow)
{
    // The test on the old state leaves alone a cheque that has gone on to another state since it
    // was given away. The day is cleared with it, as no change is left to date.
    return QStringLiteral("UPDATE CheckBank SET State = %1, StateDate = NULL WHERE State = %2 AND R IN (%3)")
        .arg(number(ChequeState::Open), number(ChequeState::PassedOn), paymentsOf(oneRow));
}

} // namespace ChequeStateSql

// The question marks are filled by position, so the value lists in the methods below must follow
// the order written here. The release statement repeats the old tie in its WHERE, so a cheque tied
// to another invoice matches nothing. The last two are built for one payment row and take Type,
// Code and the payment's R.
ChequeRows::ChequeRows(const QSqlDatabase &db)
    : m_db(db)
    , m_insert(db, QStringLiteral("INSERT INTO CheckBank (R, AD, Code_Fact, Type_Fact, TypeCh, NF_Ch, NumCh, "
                                  "DateChD, Dc, Priced, PricedView, \"Desc\", State, StateDate, Sayad, SayadBank, "
                                  "SayadBranch, Payee, PayeeCode, SayadReg, SayadConf) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
    , m_remove(db, QStringLiteral("DELETE FROM CheckBank WHERE R = ?"))
    , m_removeSteps(db, QStringLiteral("DELETE FROM ChequeSteps WHERE Cheque = ?"))
    , m_moveSteps(db, QStringLiteral("UPDATE ChequeSteps SET Cheque = ? WHERE Cheque = ?"))
    , m_release(db, QStringLiteral("UPDATE CheckBank SET AD = ?, Type_Fact = '', Code_Fact = NULL "
                                   "WHERE R = ? AND AD = ? AND Type_Fact = ? AND Code_Fact = ?"))
    , m_setState(db, QStringLiteral("UPDATE CheckBank SET State = ?, StateDate = ? WHERE R = ?"))
    , m_addStep(db, QStringLiteral("INSERT INTO ChequeSteps (Cheque, State, StateDate, Note, TransferTo, TransferCode, "
                                   "TransferOn) VALUES (?, ?, ?, ?, ?, ?, ?)"))
    , m_forgetPassingOn(db, ChequeStateSql::forgetPassingOn(true))
    , m_backInHand(db, ChequeStateSql::backInHand(true))
{
}

QSqlQuery ChequeRows::listed(ChequeView view, int dayKey, int todayKey, const QString &searched, const QString &typed,
                             const ChequeStateFilter &filter, bool byState) const
{
    BoundStatement statement = selectCheques(true);
    // dayKey serves OfDay alone, todayKey Past and Future. Both comparisons are strict: with today
    // at 14030515, a cheque due that day is in neither Past nor Future. A row with a NULL Dc
    // appears only under All.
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
    if (!searched.isEmpty())
        statement.where(PrefixSearch::nameCondition(statement, searched, typed));
    statement.where(ChequeStateSql::filterCondition(statement, filter));
    // State here is the column named in the SELECT, so rows without a stored state sort among the
    // open ones. R settles the order of cheques with the same date.
    statement.append(byState ? QStringLiteral("ORDER BY State, TypeCh, DateChD, R")
                             : QStringLiteral("ORDER BY DateChD, R"));
    return statement.run(m_db);
}

std::optional<Cheque> ChequeRows::find(qint64 key) const
{
    // Reads the invoice as stored, without the carried opening balance: insert writes invoiceCode
    // to Code_Fact, so a carried code read here could be saved as a real tie.
    BoundStatement statement = selectCheques();
    statement.where(QStringLiteral("R = %1").arg(statement.bind(key)));
    QSqlQuery query = statement.run(m_db);
    if (!query.next())
        return std::nullopt;
    return chequeOf(query);
}

// An empty book gives 1, and a largest key of 41 gives 42. If the query yields no row the result
// is 0, a key that insert refuses.
qint64 ChequeRows::nextKey() const
{
    QSqlQuery query = BoundStatement(QStringLiteral("SELECT COALESCE(MAX(R), 0) + 1 FROM CheckBank")).run(m_db);
    return query.next() ? query.value(0).toLongLong() : 0;
}

// Both date keys are included. The cheques returned carry only date, number, owner and amount;
// their other fields keep the defaults, so key is 0 and direction empty even for issued ones.
QList<Cheque> ChequeRows::openDue(bool issued, int fromKey, int toKey) const
{
    BoundStatement statement(QStringLiteral("SELECT DateChD, NumCh, NF_Ch, Priced FROM CheckBank"));
    statement.where(QStringLiteral("Dc BETWEEN %1 AND %2").arg(statement.bind(fromKey), statement.bind(toKey)));
    statement.where(QStringLiteral("%1 = %2").arg(ChequeStateSql::state(), statement.bind(int(ChequeState::Open))));
    const QString direction = issued ? QStringLiteral("TypeCh = %1") : QStringLiteral("COALESCE(TypeCh, '') <> %1");
    statement.where(direction.arg(statement.bind(ChequeDirection::Issued)));
    statement.append(QStringLiteral("ORDER BY DateChD, R"));
    QSqlQuery query = statement.run(m_db);
    QList<Cheque> cheques;
    while (query.next()) {
        Cheque cheque;
        cheque.date = query.value(0).toString();
        cheque.number = query.value(1).toString();
        cheque.owner = query.value(2).toString();
        cheque.amount = query.value(3).toLongLong();
        cheques.append(cheque);
    }
    return cheques;
}

// Counts cheques in every state and of both directions, cleared and bounced ones too. A query that
// gives no row also counts as 0.
int ChequeRows::dueOn(int dateKey) const
{
    BoundStatement due(QStringLiteral("SELECT COUNT(*) FROM CheckBank"));
    due.where(QStringLiteral("Dc = %1").arg(due.bind(dateKey)));
    QSqlQuery query = due.run(m_db);
    if (!query.next())
        return 0;
    return query.value(0).toInt();
}

// Dc and PricedView are worked out here from the date and the amount, so the stored pairs agree.
// An empty state date is stored as NULL. The transfer is not written, for it belongs to the step
// and goes in through addStep.
bool ChequeRows::insert(Operation &operation, const Cheque &cheque)
{
    const QVariant code = cheque.invoiceCode ? QVariant(*cheque.invoiceCode) : QVariant(QMetaType(QMetaType::LongLong));
    // A key of 0 or less ends the method before anything is written, so a failed nextKey cannot
    // become a row.
    return cheque.key > 0
           && operation.write(m_insert, {cheque.key,
                                         cheque.settles ? kChequeOfSettlement : kChequeOnItsOwn,
                                         code,
                                         text(cheque.invoiceKind),
                                         text(cheque.direction),
                                         text(cheque.owner),
                                         text(cheque.number),
                                         cheque.date,
                                         DateKey(cheque.date),
                                         cheque.amount,
                                         amountText(cheque.amount),
                                         text(cheque.description),
                                         int(cheque.state),
                                         cheque.stateDate.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                                    : QVariant(cheque.stateDate),
                                         text(cheque.sayad.identity),
                                         text(cheque.sayad.bank),
                                         text(cheque.sayad.branch),
                                         text(cheque.sayad.payee),
                                         text(cheque.sayad.payeeCode),
                                         text(cheque.sayad.registeredOn),
                                         text(cheque.sayad.confirmedOn)});
}

bool ChequeRows::remove(Operation &operation, qint64 key)
{
    return operation.write(m_remove, {key});
}

// nextKey gives a number out again once the cheque with the largest key is removed, and steps left
// under that number would then belong to the new cheque.
bool ChequeRows::removeSteps(Operation &operation, qint64 key)
{
    return operation.write(m_removeSteps, {key});
}

bool ChequeRows::moveSteps(Operation &operation, qint64 from, qint64 to)
{
    // The new key is bound first, for SET, and the old one second: moving from 12 to 40 binds 40,
    // 12.
    return operation.write(m_moveSteps, {to, from});
}

// Goes by the write's result alone, so true does not tell whether a cheque matched and was
// released.
bool ChequeRows::release(Operation &operation, qint64 key, const QString &invoiceKind, qint64 code)
{
    return operation.write(m_release, {kChequeOnItsOwn, key, kChequeOfSettlement, invoiceKind, code});
}

bool ChequeRows::setState(Operation &operation, qint64 key, ChequeState state, const QString &date)
{
    // An UPDATE that matches no row still succeeds as a statement; the row count is what shows
    // that the cheque exists.
    return operation.write(m_setState, {int(state), date, key}) && m_setState.query().numRowsAffected() == 1;
}

bool ChequeRows::addStep(Operation &operation, qint64 key, ChequeState state, const QString &date, const QString &note,
                         const SayadTransfer &transfer)
{
    return operation.write(m_addStep, {key, int(state), date, note, transfer.to, transfer.code, transfer.on});
}

bool ChequeRows::backFromPurchase(Operation &operation, int type, qint64 code, qint64 key)
{
    // Must run while the payment row is still there, since both statements look the cheque up
    // through it. The steps go first because their DELETE needs the state still at passed on; if
    // it fails, the cheque's state is not touched.
    return operation.write(m_forgetPassingOn, {type, code, key}) && operation.write(m_backInHand, {type, code, key});
}

} // namespace bazarnova
