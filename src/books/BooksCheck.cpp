// The books' own agreement: invoices with their lines and payments, cheques with their settlements, stock.
#include "books/BooksCheck.h"

#include "books/ChequeRows.h"
#include "books/OpeningBalanceRows.h"
#include "books/PaymentRows.h"
#include "values/Amount.h"
#include "values/Quantity.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>

namespace bazarnova {

// Compares the stored invoices, goods lines, settlements, cheques and stock with one another and
// lists what disagrees, without changing a row. The three checks run in turn over one connection
// and share one Faults collector, whose limit also ends their main loops. Lines, settled invoices
// and cheques are gathered in memory first and then matched by key. A cheque stores its invoice's
// kind as a name and an invoice as a number, so storedKindName joins the two; types 11 to 14 share
// one name, which therefore does not lead back to a single type.
QString storedKindName(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("خريد");
    case 2:
        return QStringLiteral("برگشت از خريد");
    case 3:
        return QStringLiteral("فروش");
    case 4:
        return QStringLiteral("برگشت از فروش");
    case 11:
    case 12:
    case 13:
    case 14: // an opening balance of a side, settled as an invoice is (10 + its kind)
        return OpeningBalanceTexts::Name;
    default:
        return {};
    }
}

namespace BooksCheck {

namespace {

// The one Type that checkCheques lets a passed-on cheque pay without being tied to it.
constexpr int kPurchase = 1;

using InvoiceKey = std::pair<int, qint64>; // Type, Code

// An unknown Type is shown by its number, so that the message still tells which invoice is meant.
QString invoiceName(const InvoiceKey &invoice)
{
    const QString kind = storedKindName(invoice.first);
    return BooksCheckTexts::Invoice.arg(kind.isEmpty() ? QString::number(invoice.first) : kind).arg(invoice.second);
}

// A stored amount that is a whole number of rials, or none.
std::optional<qint64> storedAmount(const QVariant &value)
{
    // An amount never filled in counts as zero and not as unreadable.
    if (value.isNull())
        return qint64(0);
    bool ok = false;
    const double number = value.toDouble(&ok);
    // The cast below is undefined for NaN, infinity and values beyond 64 bits, so they are turned
    // away first. Up to 9e15, under 2 to the power 53, a double holds every whole number exactly.
    // 1500 passes; 1500.5 gives none.
    if (!ok || !std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 9e15)
        return std::nullopt;
    return qint64(number);
}

// Whether a stored REAL holds a quantity as the program writes one: a whole number of
// thousandths, within the float noise of an older file's sums (a flipped bit of any
// weight moves it further).
bool exactQuantity(double stored)
{
    if (!Quantity::withinLimit(stored))
        return false;
    const double exact = Quantity::fromStored(stored).toStored();
    // The tolerance grows with the value and has a floor of 1e-12: at 5000 it is 5e-9. A stored
    // 2.5000000000000004 passes as 2.5, while 2.5004 is no whole number of thousandths and fails.
    return std::fabs(stored - exact) <= 1e-12 * std::max(1.0, std::fabs(exact));
}

// Gathers messages up to the limit. Adding to a full list does nothing, so a check may report
// several faults for one row without testing in between.
class Faults {
public:
    explicit Faults(int limit) : m_limit(limit) {}
    bool full() const { return m_found.size() >= m_limit; }
    void add(const QString &fault)
    {
        if (!full())
            m_found << fault;
    }
    QStringList found() const { return m_found; }

private:
    int m_limit;
    QStringList m_found;
};

// A statement run for its rows: one that fails, or stops part-way, is a fault of its own.
bool run(QSqlQuery &query, const QString &sql, Faults &faults)
{
    // Set before exec, where it takes effect: Qt then need not keep the rows already passed, and
    // the loops here only move forward.
    query.setForwardOnly(true);
    if (query.exec(sql))
        return true;
    faults.add(BooksCheckTexts::Unreadable);
    return false;
}

// To be called after the reading loop: next() returns false at the end and on an error alike, and
// only lastError tells them apart. Without it a table read half-way would pass as read whole.
void ranOut(const QSqlQuery &query, Faults &faults)
{
    if (query.lastError().isValid())
        faults.add(BooksCheckTexts::Unreadable);
}

// The sums of one invoice's lines. The defaults matter: an invoice without lines is compared with
// zero.
struct Lines {
    Quantity count;
    qint64 total = 0;
    bool unreadable = false; // a line's fault is named already: the sums are not compared
};

// The goods lines of every invoice, added up; a line whose count or total does not read is a fault.
QHash<InvoiceKey, Lines> addedLines(const QSqlDatabase &db, Faults &faults)
{
    QHash<InvoiceKey, Lines> lines;
    QSqlQuery query(db);
    // Lines of a file older than N6 hold their total as its text only.
    if (!run(query, QStringLiteral("SELECT Type, Code, R, N4, N6, N5 FROM Data_FactKh2 WHERE COALESCE(N1, '') <> ''"),
             faults))
        return lines;
    // Stopping here leaves the sums incomplete, but the loops of checkInvoices that use them stop
    // at the same limit.
    while (query.next() && !faults.full()) {
        const InvoiceKey invoice{query.value(0).toInt(), query.value(1).toLongLong()};
        Lines &added = lines[invoice];
        const std::optional<Quantity> count = Quantity::parseWritten(query.value(3).toString());
        // Once set, the mark stays, whatever later lines hold, so one bad line does not also bring
        // a fault about the invoice's sums.
        added.unreadable = added.unreadable || !count;
        if (!count)
            faults.add(BooksCheckTexts::UnreadableCount.arg(invoiceName(invoice), query.value(2).toString(),
                                                            query.value(3).toString()));
        else
            added.count += *count;
        // N6 is tested for NULL here because storedAmount would take it as 0. With N6 NULL, an N5
        // of "1500" gives 1500, and a text that does not parse gives -1, which the next step
        // counts as unreadable. A negative N6 is kept as an amount.
        const std::optional<qint64> total =
            query.value(4).isNull() ? std::optional<qint64>(parseAmount(query.value(5).toString()).valueOr(-1))
                                    : storedAmount(query.value(4));
        const bool totalUnreadable = !total || (query.value(4).isNull() && *total < 0);
        added.unreadable = added.unreadable || totalUnreadable;
        if (totalUnreadable)
            faults.add(BooksCheckTexts::UnreadableTotal.arg(invoiceName(invoice), query.value(2).toString(),
                                                            query.value(query.value(4).isNull() ? 5 : 4).toString()));
        else
            added.total += *total;
    }
    ranOut(query, faults);
    return lines;
}

// The invoices that have settlement rows: only theirs are summed one by one.
QSet<InvoiceKey> invoicesWithPayments(const QSqlDatabase &db, Faults &faults)
{
    QSet<InvoiceKey> settled;
    QSqlQuery query(db);
    if (!run(query, QStringLiteral("SELECT DISTINCT Type, Code FROM Tasvehesab"), faults))
        return settled;
    // Not cut short at the limit: an invoice left out of this set would have its payments taken as
    // zero.
    while (query.next())
        settled.insert({query.value(0).toInt(), query.value(1).toLongLong()});
    ranOut(query, faults);
    return settled;
}

// The total after the discount as typed: an amount, or a percentage.
bool totalMatches(qint64 linesTotal, const QString &discount, qint64 total)
{
    // An empty discount becomes "0", so that it can be parsed; both readings then leave the lines'
    // total as it is.
    const QString typed = StripThousands(discount.trimmed().isEmpty() ? QStringLiteral("0") : discount.trimmed());
    const Outcome<qint64> value = parseAmount(typed);
    if (!value)
        return false;
    // Which way the discount was meant is not stored with it, so either reading may match. With
    // lines of 200000 and a discount of "10", totals of 199990 and 180000 are both accepted. A
    // reading that fails is left out.
    const Outcome<qint64> lessAmount = subtractAmounts(linesTotal, value.value());
    const Outcome<qint64> lessPercent = netAfterPercent(linesTotal, value.value());
    return (lessAmount && lessAmount.value() == total) || (lessPercent && lessPercent.value() == total);
}

void checkInvoices(const QSqlDatabase &db, Faults &faults)
{
    // Not const, because each header takes its own entry out; what is left at the end are lines
    // without an invoice.
    QHash<InvoiceKey, Lines> lines = addedLines(db, faults);
    const QSet<InvoiceKey> settled = invoicesWithPayments(db, faults);
    const PaymentRows payments(db);
    QSqlQuery query(db);
    if (!run(query, QStringLiteral("SELECT Type, Code, SumT, SumP, PP, Rem, DateS, DT FROM Data_FactKh1"), faults))
        return;
    while (query.next() && !faults.full()) {
        const InvoiceKey invoice{query.value(0).toInt(), query.value(1).toLongLong()};
        const QString name = invoiceName(invoice);
        // take() gives zero sums for an invoice without lines. It comes before the skip below, so
        // an invoice with an unreadable line is not reported again as missing its header.
        const Lines added = lines.take(invoice);
        if (added.unreadable)
            continue;
        const Quantity count = Quantity::fromStored(query.value(2).toDouble());
        // The raw value is tested too, since the conversion to a Quantity could hide a small
        // deviation from the comparison.
        if (!exactQuantity(query.value(2).toDouble()) || count != added.count)
            faults.add(BooksCheckTexts::LinesCount.arg(name, added.count.toText(), query.value(2).toString()));
        const std::optional<qint64> total = storedAmount(query.value(3));
        const std::optional<qint64> paid = storedAmount(query.value(4));
        const std::optional<qint64> remainder = storedAmount(query.value(5));
        // Amounts as the registers show them; a stored value that is no amount as it stands.
        const auto shown = [&](const std::optional<qint64> &amount, int column) {
            return amount ? amountText(*amount) : query.value(column).toString();
        };
        if (!total || !totalMatches(added.total, query.value(7).toString(), *total))
            faults.add(BooksCheckTexts::LinesTotal.arg(name, amountText(added.total), shown(total, 3),
                                                       query.value(7).toString()));
        // Starts as a sum of zero, which stands for invoices without settlement rows and spares
        // them a query; an empty optional means the payments could not be read.
        std::optional<PaymentSum> counted = PaymentSum{};
        if (settled.contains(invoice))
            counted = payments.counted(invoice.first, invoice.second, query.value(6).toString());
        if (!counted) {
            faults.add(BooksCheckTexts::PaymentsUnreadable.arg(name));
            continue;
        }
        // A total of 1000000 with 300000 paid on entry and 200000 counted in settlements needs a
        // remainder of 500000. The three optionals are tested first, as the arithmetic reads them
        // unchecked.
        if (!total || !paid || !remainder || *remainder != *total - *paid - counted->sum)
            faults.add(BooksCheckTexts::Remainder.arg(name, shown(remainder, 5),
                                                      total && paid ? amountText(*total - *paid - counted->sum)
                                                                    : QString(),
                                                      shown(total, 3), shown(paid, 4), amountText(counted->sum)));
    }
    ranOut(query, faults);
    // If the header loop stopped at the limit, entries of unread headers are still here; the same
    // test keeps them from being reported.
    for (auto it = lines.cbegin(); it != lines.cend() && !faults.full(); ++it)
        faults.add(BooksCheckTexts::LinesWithoutInvoice.arg(invoiceName(it.key())));
}

// What a cheque's row says of itself: whether it settles an invoice, and which one, by code and
// kind name. A NULL code stays empty, so it is not mistaken for invoice 0.
struct ChequeTie {
    int settles = 0;
    std::optional<qint64> invoiceCode;
    QString invoiceKind;
    QString number;
    int state = 0;
};

// Checks the tie from both ends: each settlement row must find its cheque, then each settlement
// cheque must find its row. All cheques are loaded first, because one left out would be reported
// as missing.
void checkCheques(const QSqlDatabase &db, Faults &faults)
{
    QHash<qint64, ChequeTie> cheques;
    QSqlQuery query(db);
    if (!run(
            query,
            QStringLiteral("SELECT R, AD, Code_Fact, Type_Fact, NumCh, %1 FROM CheckBank").arg(ChequeStateSql::state()),
            faults))
        return;
    while (query.next()) {
        ChequeTie &cheque = cheques[query.value(0).toLongLong()];
        cheque.settles = query.value(1).toInt();
        if (!query.value(2).isNull())
            cheque.invoiceCode = query.value(2).toLongLong();
        cheque.invoiceKind = query.value(3).toString();
        cheque.number = query.value(4).toString();
        cheque.state = query.value(5).toInt();
    }
    ranOut(query, faults);
    // The settlement rows paid with a cheque: (cheque, Type, Code).
    std::set<std::tuple<qint64, int, qint64>> paidWith;
    if (!run(query,
             QStringLiteral("SELECT Type, Code, R, R_ChB FROM Tasvehesab WHERE R_ChB IS NOT NULL AND R_ChB <> 0"),
             faults))
        return;
    while (query.next() && !faults.full()) {
        const InvoiceKey invoice{query.value(0).toInt(), query.value(1).toLongLong()};
        const qint64 key = query.value(3).toLongLong();
        // Recorded before the tie is judged, as the last loop asks only whether the invoice named
        // by the cheque has a row with it.
        paidWith.insert({key, invoice.first, invoice.second});
        const auto cheque = cheques.constFind(key);
        if (cheque == cheques.constEnd()) {
            faults.add(
                BooksCheckTexts::ChequeMissing.arg(invoiceName(invoice)).arg(key).arg(query.value(2).toString()));
            continue;
        }
        // An empty invoiceCode equals no number, so a cheque without a code is not tied to
        // anything.
        const bool tied = cheque->settles == kChequeOfSettlement && cheque->invoiceCode == invoice.second
                          && cheque->invoiceKind == storedKindName(invoice.first);
        // A passed-on cheque need not name the purchase it pays, so its state is enough there; for
        // other kinds the tie is required.
        const bool passedOn = invoice.first == kPurchase && cheque->state == int(ChequeState::PassedOn);
        if (!tied && !passedOn)
            faults.add(BooksCheckTexts::ChequeNotTied.arg(invoiceName(invoice))
                           .arg(key)
                           .arg(cheque->number, query.value(2).toString()));
    }
    ranOut(query, faults);
    for (auto it = cheques.cbegin(); it != cheques.cend() && !faults.full(); ++it) {
        if (it->settles != kChequeOfSettlement)
            continue;
        // The four kinds, and the opening balances of the sides (which share one name).
        int type = 0;
        bool paid = false;
        // Every kind of that name is tried, since opening balances share theirs. If the row is of
        // Type 13, the match comes at 13, while type stays 11, the first of that name, and serves
        // only the message.
        for (const int kind : {1, 2, 3, 4, 11, 12, 13, 14}) {
            if (storedKindName(kind) != it->invoiceKind)
                continue;
            type = type == 0 ? kind : type;
            paid = paid || (it->invoiceCode && paidWith.count({it.key(), kind, *it->invoiceCode}));
        }
        const InvoiceKey invoice{type, it->invoiceCode.value_or(0)};
        // A type of 0 means the stored name fits no kind; the message then shows that name as it
        // stands, since no invoice can be named from it.
        if (type == 0 || !paid)
            faults.add(BooksCheckTexts::ChequeWithoutPayment.arg(it.key()).arg(it->number, type == 0
                                                                                               ? it->invoiceKind
                                                                                               : invoiceName(invoice)));
    }
}

void checkStock(const QSqlDatabase &db, Faults &faults)
{
    QSqlQuery query(db);
    if (!run(query, QStringLiteral("SELECT Code, Name, NumberK, typeof(NumberK) FROM Data_Anbar"), faults))
        return;
    while (query.next() && !faults.full()) {
        const QString type = query.value(3).toString();
        // A NaN is stored as no value at all.
        if (type != QLatin1String("real") && type != QLatin1String("integer"))
            faults.add(BooksCheckTexts::StockNotANumber.arg(query.value(0).toString(), query.value(1).toString()));
        else if (!Quantity::withinLimit(query.value(2).toDouble()))
            faults.add(BooksCheckTexts::StockBeyondLimit.arg(query.value(0).toString(), query.value(1).toString(),
                                                             QString::number(query.value(2).toDouble(), 'f', 0)));
        else if (!exactQuantity(query.value(2).toDouble()))
            faults.add(BooksCheckTexts::StockNotAQuantity.arg(query.value(0).toString(), query.value(1).toString(),
                                                              QString::number(query.value(2).toDouble(), 'g',
                                                                              QLocale::FloatingPointShortest)));
    }
    ranOut(query, faults);
}

} // namespace

// The order decides what is shown when much is wrong: with a limit of 5, five invoice faults leave
// no room for cheques or stock.
QStringList faults(const QSqlDatabase &db, int limit)
{
    Faults found(limit);
    checkInvoices(db, found);
    checkCheques(db, found);
    checkStock(db, found);
    return found.found();
}

} // namespace BooksCheck
} // namespace bazarnova
