/*
 * Builds the statement of open balances into a work table, searches it and turns the found rows or
 * a party's payments into printable pages. build() has to run first: it replaces the table's rows
 * in one transaction, and the searches then read what it left there. The numbers of the invoice
 * kinds to read come from one helper, shared by the build, the comparison query and the payments.
 * The page functions touch no table of their own; they take a query or a list, lay it out on a
 * template and fill the heading boxes by name.
 */
#include "reports/AccountStatement.h"

#include "books/InvoiceKind.h"
#include "books/OpeningBalanceRows.h"
#include "kernel/Messages.h"
#include "money/PaymentKinds.h"
#include "printing/ListReport.h"
#include "printing/QueryRows.h"

#include <functional>

namespace bazarnova {

namespace {

// The template renames the balance heading to this and statementPages fills it by the same name,
// so both must use the constant.
const QString kBalanceHeadingBox = QStringLiteral("Memo26");

// The kinds a statement reads: the base kind and its returns; and the one of them whose
// open amounts the party owes the shop (sales; purchase returns).
StatementInvoices invoicesOf(StatementKind kind)
{
    // The first number is the kind whose open amounts the party owes, 3 for sales or 2 for
    // purchase returns; the next two are the pair of kinds read, 3 and 4 or 1 and 2.
    return kind == StatementKind::Customers ? StatementInvoices{3, 3, 4, true} : StatementInvoices{2, 1, 2, false};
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
    // Uses the same kinds as build(), so the comparison covers the same invoices.
    return StatementRows::balancesSql(invoicesOf(kind));
}

Outcome<int> AccountStatement::build(StatementKind kind, BalanceSide side,
                                     const std::function<void(int done, int of)> &progress)
{
    // progress may be empty, hence the checks. The rows are made in one step, so it hears only 0
    // of 1 and 1 of 1, and the second call comes only after a successful commit.
    if (progress)
        progress(0, 1);
    Operation operation(m_db, m_writes, MessageTexts::OperationFailed);
    if (!operation.begin())
        return operation.failureOf<int>();
    // Debtors owe the shop (a positive balance), creditors are owed (a negative one).
    const std::optional<int> rows = m_rows.rebuild(operation, invoicesOf(kind), side == BalanceSide::Debtors ? 1 : -1);
    // No value means the rebuild failed, and the function leaves without committing. Zero rows is
    // a success: nobody has a balance on that side.
    if (!rows)
        return operation.failureOf<int>();
    if (const Status committed = operation.commit(); !committed)
        return Outcome<int>::failure(committed);
    if (progress)
        progress(1, 1);
    return Outcome<int>::success(*rows);
}

QSqlQuery AccountStatement::all() const
{
    return m_rows.all();
}

QSqlQuery AccountStatement::byCode(const QString &typed) const
{
    return m_rows.byCode(typed.trimmed());
}

QSqlQuery AccountStatement::byName(const QString &name) const
{
    return m_rows.byName(name.trimmed());
}

QSqlQuery AccountStatement::byNameAndFamily(const QString &name, const QString &family) const
{
    return m_rows.byNameAndFamily(name.trimmed(), family);
}

QList<StatementPayment> AccountStatement::payments(StatementKind kind, qint64 party) const
{
    QList<StatementPayment> payments;
    for (const PartyPaymentRow &row : m_rows.partyPayments(invoicesOf(kind), party)) {
        // The type of an opening balance is an invoice kind raised by kOpeningBalanceTypes. Such a
        // payment is labelled with the opening balance's name, while others get the kind's name
        // and the invoice code, such as "فروش 12".
        const bool opening = isOpeningBalanceType(row.type);
        const int invoiceKind = opening ? row.type - kOpeningBalanceTypes : row.type;
        const PaymentKind paidBy = paymentKindOf(row.form);
        StatementPayment payment;
        payment.date = row.date;
        payment.invoice = opening ? OpeningBalanceTexts::Name
                                  : QStringLiteral("%1 %2").arg(rulesOf(InvoiceKind(invoiceKind)).name).arg(row.code);
        payment.kind = paymentKindName(paidBy);
        // Cash shows no reference, even when the row holds a number.
        payment.reference = paidBy == PaymentKind::Cash ? QString() : row.number;
        payment.details = row.details;
        payment.amount = row.amount;
        payments << payment;
    }
    return payments;
}

ReportTemplate partyPaymentsTemplate()
{
    // The second text of each column is the field it prints and must match a name in the rows
    // partyPaymentPages builds. The final true on the amount asks for its total.
    return listReport({{QStringLiteral("تاريخ"), QStringLiteral("Date"), 20},
                       {QStringLiteral("فاكتور"), QStringLiteral("Invoice"), 22},
                       {QStringLiteral("نوع پرداخت"), QStringLiteral("PaidBy"), 20},
                       {QStringLiteral("شماره / مرجع"), QStringLiteral("Reference"), 26},
                       {QStringLiteral("شرح"), QStringLiteral("Details"), 78},
                       {QStringLiteral("مبلغ"), QStringLiteral("Amount"), 24, ColumnFormat::Amount, true}},
                      QSizeF(210, 280));
}

QList<ReportPage> partyPaymentPages(const QList<StatementPayment> &payments, const QString &shopName,
                                    const QString &party, const QString &today)
{
    ReportRows rows;
    // Values are matched to these names by position, so the append below must keep the same order.
    rows.fields = {QStringLiteral("Date"),      QStringLiteral("Invoice"), QStringLiteral("PaidBy"),
                   QStringLiteral("Reference"), QStringLiteral("Details"), QStringLiteral("Amount")};
    for (const StatementPayment &payment : payments)
        rows.rows.append({payment.date, payment.invoice, payment.kind, payment.reference, payment.details,
                          payment.amount});
    ReportLayout layout(partyPaymentsTemplate(), rows);
    // The boxes are filled before pages() is called, because that call lays out the finished
    // pages.
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), StatementTexts::PaymentsTitle.arg(party));
    layout.setText(QStringLiteral("Memo4"), QStringLiteral("تاريخ: ") + today);
    return layout.pages();
}

ReportTemplate statementTemplate()
{
    // The balance column gets no heading text here. Its box is Heading3, as columns count from
    // zero, and it is renamed below so that statementPages can fill it.
    ReportTemplate t = listReport({{QStringLiteral("كد"), StatementColumns::Code, 30},
                                   {QStringLiteral("نام"), StatementColumns::Name, 56},
                                   {QStringLiteral("فاميلي"), StatementColumns::Family, 70},
                                   {QString(), StatementColumns::Balance, 44, ColumnFormat::Amount, true}},
                                  QSizeF(210, 280));
    // The balance column's heading says the side.
    if (ReportText *heading = t.text(QStringLiteral("Heading3")))
        heading->name = kBalanceHeadingBox;
    return t;
}

QList<ReportPage> statementPages(QSqlQuery &&listed, const QString &shopName, StatementKind kind, BalanceSide side,
                                 const QString &today)
{
    // Reading the rows uses the query up, which is why it is taken as an rvalue. Whichever search
    // the caller ran decides the parties printed.
    ReportLayout layout(statementTemplate(), reportRowsOf(listed));
    layout.setText(QStringLiteral("Memo1"), shopName.trimmed());
    layout.setText(QStringLiteral("Memo3"), StatementTexts::statementCaption(kind, side));
    layout.setText(QStringLiteral("Memo4"), QStringLiteral("تاريخ: ") + today);
    // Without this the balance column would print with no heading, since the template leaves it
    // empty.
    layout.setText(kBalanceHeadingBox, StatementTexts::balanceHeading(side));
    return layout.pages();
}

} // namespace bazarnova
