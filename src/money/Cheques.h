#pragma once

#include "books/ChequeRows.h"
#include "books/InvoiceKind.h"
#include "books/OpeningBalanceRows.h"
#include "books/PaymentRows.h"
#include "data/Operation.h"
#include "money/ChequeStates.h"
#include "values/Outcome.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace bazarnova {

namespace ChequeTexts {
inline const QString Issued = ChequeDirection::Issued;
inline const QString Received = ChequeDirection::Received;
inline const QString EnterCorrectly = QStringLiteral("لطفا اطلاعات را درست وارد نماييد");
inline const QString DeleteThroughSettlement = QStringLiteral("براي حذف اين چك بايستي از طريق تسويه حساب عمل نماييد");
// A cheque that already settles an invoice cannot settle another one (it would count twice).
inline const QString AlreadySettles = QStringLiteral("اين چك قبلا براي تسويه يك فاكتور ثبت شده است");
inline const QString SayadNotSixteen = QStringLiteral("شناسه صيادي چك (%1) بايد ۱۶ رقم باشد");
inline const QString PayeeCodeWrong = QStringLiteral("كد ملي گيرنده چك (%1) بايد ۱۰ يا ۱۱ رقم باشد");
inline const QString TransferToMissing =
    QStringLiteral("چك صيادي %1 به نام چه كسي منتقل شد؟ نام گيرنده انتقال را بنويسيد");
inline const QString TransferCodeWrong = QStringLiteral("كد ملي گيرنده انتقال (%1) بايد ۱۰ يا ۱۱ رقم باشد");
inline const QString TransferDateWrong = QStringLiteral("تاريخ ثبت انتقال (%1) درست نيست");
} // namespace ChequeTexts

// A cheque as the payment dialog's cheque form gives it, before it is checked.
struct ChequeEntry {
    QString direction;
    QString owner;
    QString date;
    QString number;
    QString amount; // as typed, with or without separators
    QString description;
    SayadDetails sayad; // as typed: the identity (or its scan) and the payee's code in any digits
};

// The Sayad details as stored: digits made Latin, texts trimmed; or the refusal of an
// identity that is not 16 digits or a national code that is not 10 or 11 (either may be empty).
Outcome<SayadDetails> checkedSayad(const SayadDetails &typed);

// The registered transfer of a cheque passed on, as stored: the name trimmed, the national
// code's digits made Latin, the day the step's own when none is given. A Sayad cheque needs
// the one it went to and that one's national code (10 or 11 digits); for an older cheque
// the transfer may stay empty, but a code given is checked.
Outcome<SayadTransfer> checkedTransfer(const SayadTransfer &typed, const QString &sayadIdentity,
                                       const QString &stepDate);

// The cheque with its texts trimmed (and storable), as a settlement stores it.
Cheque withTextsTrimmed(Cheque cheque);

// The cheque book: what the cheque register lists and searches, standalone
// cheques added and deleted, and the two steps a settlement takes with a cheque. Those
// two join the transaction the settlement holds; add and remove run in their own.
class ChequeBook {
public:
    // The counter of a store whose operations this book's writes take part in, or none.
    explicit ChequeBook(QSqlDatabase db, WriteCounter *writes = nullptr);
    ~ChequeBook();

    // A cheque as the audit trail shows it.
    static QString textOf(const Cheque &cheque);

    // The cheques of a view in date order. dayKey is the register's day (for OfDay),
    // todayKey today's: a cheque due today is of its day only, neither past nor to come.
    // Its columns are ChequeListColumns. Only the cheques the state filter lets through; byState orders them by state
    // first (the printed list).
    QSqlQuery listed(ChequeView view, int dayKey, int todayKey, const ChequeStateFilter &filter = {},
                     bool byState = false) const;
    // The cheques of the same view whose number, or owner's name, begins with the text
    // (either yeh and kaf); an empty text finds the whole view.
    QSqlQuery byNumber(ChequeView view, int dayKey, int todayKey, const QString &typed,
                       const ChequeStateFilter &filter = {}, bool byState = false) const;
    QSqlQuery byOwner(ChequeView view, int dayKey, int todayKey, const QString &typed,
                      const ChequeStateFilter &filter = {}, bool byState = false) const;
    // By the beginning of the Sayad identity (typed or scanned, in any digits).
    QSqlQuery bySayad(ChequeView view, int dayKey, int todayKey, const QString &typed,
                      const ChequeStateFilter &filter = {}, bool byState = false) const;

    std::optional<Cheque> find(qint64 key) const;
    // A cheque carried from last year that paid last year's invoices: it pays nothing
    // again and is not deleted, since its bounce raises its party's opening balance.
    bool isCarriedPayment(qint64 key) const;

    // A cheque on its own (AD 2), after its checks: a type of the two, a number and an
    // amount above 0 (the amount within the limit), a real date. Returns its key, one
    // more than the largest in the book.
    Outcome<qint64> add(const ChequeEntry &entry);
    // Only a cheque on its own goes; one that settles an invoice (or was passed on to
    // one) goes with its payment. Its steps go with it.
    Status remove(qint64 key);

    // Within a settlement's transaction: the cheque taken into the settlement of an
    // invoice, stored again under a key above every other (AD 1, the invoice named),
    // its texts trimmed, its state and steps kept. Refused for a cheque that already
    // settles an invoice.
    // invoiceName: as a cheque names the invoice it settles (its kind's name).
    Outcome<Cheque> takeInto(qint64 key, const QString &invoiceName, qint64 code);
    // Within a settlement's transaction: a cheque of the invoice back on its own (AD 2,
    // no invoice). A cheque that the book does not tie to the invoice is left alone.
    bool release(qint64 key, const QString &invoiceName, qint64 code);
    // Within a settlement's transaction, before the purchase's payment row key goes: the
    // cheque it passed on back in the shop's hands, its passing on forgotten.
    bool backFromPurchase(qint64 purchaseCode, qint64 key);

    // For tests: the write (from 0) at which the next operation fails.
    void failAtStatement(int statement) { m_writes->failAt(statement); }

private:
    QSqlDatabase m_db;
    ChequeRows m_rows;
    PaymentRows m_payments;
    OpeningBalanceRows m_openingBalances;
    WriteCounter m_ownWrites;
    WriteCounter *m_writes;
};

} // namespace bazarnova
