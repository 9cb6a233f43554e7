/*
 * Checks what was typed about a cheque and keeps the cheque book: listing, adding, deleting, and
 * moving cheques into and out of invoices. The checking functions touch no database; they give
 * back a normalised copy or a message that quotes the typed text. ChequeBook's writing methods
 * each run in their own operation and count their writes on one counter, which a caller may share.
 * The searches are all one query with a different column and a differently prepared text.
 */
#include "money/Cheques.h"

#include "data/WriteFailure.h"
#include "kernel/Messages.h"
#include "values/Amount.h"
#include "values/Dates.h"
#include "values/NumericInput.h"
#include "values/StoredText.h"

namespace bazarnova {

namespace {

// A cheque number: digits only (Persian ones read as Latin), and not 0.
std::optional<QString> chequeNumber(const QString &typed)
{
    // The number stays text, so leading zeros survive: " 0012 " gives "0012", while "000" and
    // "12a" are refused.
    const QString digits = latinDigits(typed.trimmed());
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == '0'; }))
        return std::nullopt;
    return digits;
}

// Expects digits already turned to Latin; the length must equal one of those given, so {10, 11}
// takes ten or eleven digits and nothing between or beyond.
bool digitsOfLength(const QString &digits, std::initializer_list<qsizetype> lengths)
{
    return std::find(lengths.begin(), lengths.end(), digits.size()) != lengths.end()
           && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

} // namespace

// Both numbers may be left empty and are checked only when given: the identity needs 16 digits,
// the payee's code 10 or 11. The first fault found is the one reported.
Outcome<SayadDetails> checkedSayad(const SayadDetails &typed)
{
    SayadDetails sayad;
    sayad.identity = latinDigits(typed.identity.trimmed());
    sayad.payeeCode = latinDigits(typed.payeeCode.trimmed());
    if (!sayad.identity.isEmpty() && !digitsOfLength(sayad.identity, {16}))
        return Outcome<SayadDetails>::failure(ChequeTexts::SayadNotSixteen.arg(typed.identity.trimmed()));
    if (!sayad.payeeCode.isEmpty() && !digitsOfLength(sayad.payeeCode, {10, 11}))
        return Outcome<SayadDetails>::failure(ChequeTexts::PayeeCodeWrong.arg(typed.payeeCode.trimmed()));
    sayad.bank = storableText(typed.bank).trimmed();
    sayad.branch = storableText(typed.branch).trimmed();
    sayad.payee = storableText(typed.payee).trimmed();
    // The two days are taken over as they came; no check is made on them here.
    sayad.registeredOn = typed.registeredOn;
    sayad.confirmedOn = typed.confirmedOn;
    return Outcome<SayadDetails>::success(sayad);
}

// A cheque with a sayad identity must name who it goes to and give that party's code. Without one
// both are optional, but a typed code must still have the right length. So a name alone is
// accepted for a cheque without an identity and refused for one with it.
Outcome<SayadTransfer> checkedTransfer(const SayadTransfer &typed, const QString &sayadIdentity,
                                       const QString &stepDate)
{
    SayadTransfer transfer;
    transfer.to = storableText(typed.to).trimmed();
    transfer.code = latinDigits(typed.code.trimmed());
    const bool sayad = !sayadIdentity.isEmpty();
    // With nothing to transfer the result is wholly empty, and a day typed by itself is dropped.
    if (!sayad && transfer.to.isEmpty() && transfer.code.isEmpty())
        return Outcome<SayadTransfer>::success({});
    if (sayad && transfer.to.isEmpty())
        return Outcome<SayadTransfer>::failure(ChequeTexts::TransferToMissing.arg(sayadIdentity));
    if ((sayad || !transfer.code.isEmpty()) && !digitsOfLength(transfer.code, {10, 11}))
        return Outcome<SayadTransfer>::failure(ChequeTexts::TransferCodeWrong.arg(typed.code.trimmed()));
    // An empty day takes the day of the step. The check comes after this, so a wrong step day is
    // reported here as well.
    transfer.on = typed.on.trimmed().isEmpty() ? stepDate : typed.on.trimmed();
    if (!isValidDate(transfer.on))
        return Outcome<SayadTransfer>::failure(ChequeTexts::TransferDateWrong.arg(transfer.on));
    return Outcome<SayadTransfer>::success(transfer);
}

// Works on its own copy and leaves the sayad details alone, which checkedSayad has its own rules
// for.
Cheque withTextsTrimmed(Cheque cheque)
{
    for (QString *field : {&cheque.direction, &cheque.owner, &cheque.number, &cheque.date, &cheque.description})
        *field = storableText(*field).trimmed();
    return cheque;
}

// With a counter passed in, writes made here and by its owner are counted together, so a test can
// make any one of them fail. The book keeps only the pointer, so that counter must outlive it;
// null means the book counts for itself.
ChequeBook::ChequeBook(QSqlDatabase db, WriteCounter *writes)
    : m_db(std::move(db))
    , m_rows(m_db)
    , m_payments(m_db)
    , m_openingBalances(m_db)
    , m_writes(writes ? writes : &m_ownWrites)
{
}

ChequeBook::~ChequeBook() = default;

// The empty column and text mean no search, only the view and the state filter.
QSqlQuery ChequeBook::listed(ChequeView view, int dayKey, int todayKey, const ChequeStateFilter &filter,
                             bool byState) const
{
    return m_rows.listed(view, dayKey, todayKey, {}, {}, filter, byState);
}

QSqlQuery ChequeBook::byNumber(ChequeView view, int dayKey, int todayKey, const QString &typed,
                               const ChequeStateFilter &filter, bool byState) const
{
    // Typed digits are turned to Latin because add stores numbers in that form; a Persian number
    // would otherwise find nothing.
    return m_rows.listed(view, dayKey, todayKey, ChequeListColumns::Number, latinDigits(typed).trimmed(), filter,
                         byState);
}

QSqlQuery ChequeBook::byOwner(ChequeView view, int dayKey, int todayKey, const QString &typed,
                              const ChequeStateFilter &filter, bool byState) const
{
    // An owner is free text, so digits in it are searched as typed.
    return m_rows.listed(view, dayKey, todayKey, ChequeListColumns::Owner, typed.trimmed(), filter, byState);
}

QSqlQuery ChequeBook::bySayad(ChequeView view, int dayKey, int todayKey, const QString &typed,
                              const ChequeStateFilter &filter, bool byState) const
{
    return m_rows.listed(view, dayKey, todayKey, ChequeListColumns::Sayad, latinDigits(typed).trimmed(), filter,
                         byState);
}

std::optional<Cheque> ChequeBook::find(qint64 key) const
{
    return m_rows.find(key);
}

// All checks come before the operation, so bad input never starts a transaction. The new key is
// returned only once the row and its audit entry are committed.
Outcome<qint64> ChequeBook::add(const ChequeEntry &entry)
{
    const Outcome<qint64> amount = parseAmount(entry.amount.trimmed());
    // An amount over the limit keeps its own message; other faults in the entry share one general
    // message below.
    if (!amount && amount.problem() == Problem::BeyondLimit)
        return amount;
    const std::optional<QString> number = chequeNumber(entry.number);
    const bool knownDirection = entry.direction == ChequeTexts::Issued || entry.direction == ChequeTexts::Received;
    // amount is tested before its value is read, as a failed outcome has none. The direction must
    // match one of the two texts exactly, without blanks.
    if (!amount || amount.value() <= 0 || !number || !knownDirection || !isValidDate(entry.date))
        return Outcome<qint64>::failure(ChequeTexts::EnterCorrectly);
    const Outcome<SayadDetails> sayad = checkedSayad(entry.sayad);
    if (!sayad)
        return Outcome<qint64>::failure(sayad);

    Operation operation(m_db, *m_writes, MessageTexts::OperationFailed);
    if (!operation.begin())
        return operation.failureOf<qint64>();
    Cheque cheque;
    cheque.key = m_rows.nextKey();
    cheque.direction = entry.direction;
    cheque.owner = storableText(entry.owner).trimmed();
    cheque.date = entry.date;
    cheque.number = *number;
    cheque.amount = amount.value();
    cheque.description = storableText(entry.description);
    cheque.sayad = sayad.value();
    if (!m_rows.insert(operation, cheque) || !operation.record(Change::ChequeAdded, cheque.number, {}, textOf(cheque)))
        return operation.failureOf<qint64>();
    if (Status committed = operation.commit(); !committed)
        return Outcome<qint64>::failure(committed);
    return Outcome<qint64>::success(cheque.key);
}

// The trail's form of a cheque, used for adding and deleting here and for state changes in
// ChequeStates. The state and the sayad details are not in it.
QString ChequeBook::textOf(const Cheque &cheque)
{
    return journalText({cheque.direction, cheque.number, cheque.owner, cheque.date, QString::number(cheque.amount),
                        cheque.description});
}

Status ChequeBook::remove(qint64 key)
{
    // Read before anything is deleted: the checks need it, and the trail needs its text after the
    // row is gone.
    const std::optional<Cheque> cheque = find(key);
    if (!cheque)
        return writeFailed(MessageTexts::OperationFailed, m_db);
    // A cheque passed on to a seller is a payment of the purchase though the book ties
    // it to no invoice.
    if (cheque->settles || m_payments.anyWithCheque(key))
        return failed(ChequeTexts::DeleteThroughSettlement, Problem::InUse);
    // A cheque carried from last year may pay an opening balance while neither its own mark nor a
    // payment row shows it, so this is asked separately.
    if (isCarriedPayment(key))
        return failed(ChequeTexts::AlreadySettles, Problem::InUse);
    // The steps go before their cheque so that none is left without one, and a failure anywhere in
    // the chain keeps the commit from being reached.
    Operation operation(m_db, *m_writes, MessageTexts::OperationFailed);
    if (!operation.begin() || !m_rows.removeSteps(operation, key) || !m_rows.remove(operation, key)
        || !operation.record(Change::ChequeDeleted, cheque->number, textOf(*cheque), {}))
        return operation.failure();
    return operation.commit();
}

bool ChequeBook::isCarriedPayment(qint64 key) const
{
    return !m_openingBalances.tiedTo(key).isEmpty();
}

// Ties a free cheque to an invoice by replacing its row with one under a new key. A cheque with
// key 7 may come back with key 42, and 7 then no longer exists, so callers must go on with the
// returned cheque.
Outcome<Cheque> ChequeBook::takeInto(qint64 key, const QString &invoiceName, qint64 code)
{
    std::optional<Cheque> cheque = find(key);
    if (!cheque)
        return Outcome<Cheque>::failure(MessageTexts::OperationFailed, Problem::Failed);
    // A cheque can settle only one thing at a time; without this check it would be counted as paid
    // twice.
    if (cheque->settles || isCarriedPayment(key))
        return Outcome<Cheque>::failure(ChequeTexts::AlreadySettles, Problem::InUse);
    Operation operation(m_db, *m_writes, MessageTexts::OperationFailed);
    cheque->key = m_rows.nextKey();
    cheque->settles = true;
    cheque->invoiceKind = invoiceName;
    cheque->invoiceCode = code;
    cheque = withTextsTrimmed(*cheque);
    // The old row is removed before the new one is inserted, and the steps are moved last, when
    // the cheque they are to belong to exists. The cheque's history thus follows it to the new
    // key.
    if (!operation.begin() || !m_rows.remove(operation, key) || !m_rows.insert(operation, *cheque)
        || !m_rows.moveSteps(operation, key, cheque->key))
        return operation.failureOf<Cheque>();
    if (Status committed = operation.commit(); !committed)
        return Outcome<Cheque>::failure(committed);
    return Outcome<Cheque>::success(*cheque);
}

// Undoes the tie to the named invoice. The caller learns only success or failure, and the commit
// is reached only when the release itself succeeded.
bool ChequeBook::release(qint64 key, const QString &invoiceName, qint64 code)
{
    Operation operation(m_db, *m_writes, MessageTexts::OperationFailed);
    return operation.begin() && m_rows.release(operation, key, invoiceName, code) && operation.commit();
}

// The counterpart of passing a cheque on to a seller. The purchase is given by its kind's number
// and code, where release goes by the invoice's name.
bool ChequeBook::backFromPurchase(qint64 purchaseCode, qint64 key)
{
    Operation operation(m_db, *m_writes, MessageTexts::OperationFailed);
    return operation.begin() && m_rows.backFromPurchase(operation, int(InvoiceKind::Purchase), purchaseCode, key)
           && operation.commit();
}

} // namespace bazarnova
