/*
 * Asks for an invoice kind, a settlement status and a date range, then opens the matching invoices
 * in a PartySearchReport. report() checks the dates first and the user's right to the kind's
 * prices next, and only then builds the queries. It hands them to the list as a set of functions
 * bound to the chosen range, so searches in the list stay within it. When the list closes, the
 * filter is reset for the next report.
 */
#include "reports/ui/InvoiceListFilterScreen.h"

#include "access/ui/RightGuard.h"
#include "books/Books.h"
#include "books/InvoiceRows.h"
#include "invoices/ui/InvoiceRegister.h"
#include "kernel/Messages.h"
#include "kernel/Session.h"
#include "printing/ListReport.h"
#include "reports/InvoiceReports.h"
#include "reports/ui/PartySearchReport.h"
#include "values/Dates.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/Screen.h"
#include "widgets/SearchableList.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QFormLayout>

namespace bazarnova {

InvoiceListFilterScreen::InvoiceListFilterScreen(AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setUpScreen(this, QStringLiteral("invoiceListFilter"), InvoiceReportTexts::ListFilterCaption);
    setPlacement(this, Placement::Centred);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    QStringList kinds;
    // Both lists are filled in the order of their arrays, kAllInvoiceKinds and kSettlementChoices,
    // because report() turns the chosen indexes back into values through the same arrays.
    for (InvoiceKind kind : kAllInvoiceKinds)
        kinds << InvoiceReportTexts::kindName(kind);
    QStringList statuses;
    for (Settlement status : kSettlementChoices)
        statuses << InvoiceReportTexts::settlementName(status);
    m_kind = SelectOnlyComboBox::withItems(QStringLiteral("kind"), kinds, this);
    m_status = SelectOnlyComboBox::withItems(QStringLiteral("status"), statuses, this);
    m_from = new JalaliDateEdit(this);
    m_from->setObjectName(QStringLiteral("fromDate"));
    m_to = new JalaliDateEdit(this);
    m_to->setObjectName(QStringLiteral("toDate"));
    // Set once here and not in becomeActive(), so a to-date the user has entered is still there
    // after a report.
    m_to->setDateText(context.session.today());
    tellRefusedDates({m_from, m_to}, context.messages);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("فاكتور:"), m_kind);
    form->addRow(QStringLiteral("ليست:"), m_status);
    form->addRow(QStringLiteral("از تاريخ:"), m_from);
    form->addRow(QStringLiteral("تا تاريخ:"), m_to);
    layOutChoiceScreen(
        this, {form, {m_kind, m_status, m_from, m_to}, QStringLiteral("گزارش"), QStringLiteral("report"), [this] {
                   report();
               }});
}

void InvoiceListFilterScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    becomeActive();
}

void InvoiceListFilterScreen::becomeActive()
{
    m_kind->setCurrentIndex(0);
    m_status->setCurrentIndex(0);
    SearchableList::DateRange{m_from, m_to}.startOnFirstOfMonth(m_context.session.today());
    m_kind->setFocus();
}

void InvoiceListFilterScreen::report()
{
    const int fromKey = DateKey(m_from->dateText());
    const int toKey = DateKey(m_to->dateText());
    // The dates are compared as integer keys, so a later date must have the larger key. Equal
    // dates pass and give a report of one day.
    if (toKey < fromKey) {
        m_context.messages.showInfo(InvoiceReportTexts::DatesReversed);
        return;
    }
    // An index of -1, meaning nothing chosen, is read as the first kind; the status below is
    // treated the same way.
    const InvoiceKind kind = kAllInvoiceKinds[std::max(0, m_kind->currentIndex())];
    // Asked before any invoice is read. A refusal ends the report and leaves the filter as it was
    // filled in.
    const Allowance allowed = allowPricesOf(m_context, kind, this);
    if (!allowed)
        return;
    const Settlement status = kSettlementChoices[std::max(0, m_status->currentIndex())];
    const QString title = InvoiceReportTexts::listTitle(kind, status);
    const QString shop = m_context.session.settings().shopName;
    const QString today = m_context.session.today();
    const QString period = ListReportTexts::period(m_from->dateText(), m_to->dateText());
    // This one object, made for the kind and status, serves both the columns and the queries, so
    // neither has to be told them again.
    InvoiceList invoices = m_context.books.make<InvoiceList>(kind, status);
    const QList<ListColumn> columns =
        withVatColumn(m_context,
                      {{QStringLiteral("كد"), InvoiceListColumns::Code},
                       {QStringLiteral("تاريخ صدور"), InvoiceListColumns::Date},
                       {QStringLiteral("نام"), InvoiceListColumns::Name, 0, {}, true},
                       {QStringLiteral("فاميلي"), InvoiceListColumns::Family},
                       {QStringLiteral("پيش پرداخت"), InvoiceListColumns::PaidView, 0, kNumberAlignment},
                       {QStringLiteral("مانده"), InvoiceListColumns::RemainderView, 0, kNumberAlignment},
                       {QStringLiteral("تعداد"), InvoiceListColumns::Count, 0, kNumberAlignment},
                       {QStringLiteral("قيمت(ريال)"), InvoiceListColumns::TotalView, 0, kNumberAlignment}},
                      invoices);
    // The functions capture by value: each holds its own copy of the invoices, keys and texts it
    // uses, and none refers to this method's locals after the source is moved into the list. No
    // settle or payments action is given, so the list offers neither command.
    PartySearchSource source{
        [=] { return invoices.inRange(fromKey, toKey); },
        [=](const QString &code) { return invoices.byCode(fromKey, toKey, code.trimmed()); },
        [=](const QString &name) { return invoices.byName(fromKey, toKey, name.trimmed()); },
        [=](const QString &name, const QString &family) {
            return invoices.byNameAndFamily(fromKey, toKey, name.trimmed(), family);
        },
        [=](QSqlQuery &&listed) { return invoiceListPages(std::move(listed), shop, title, today, period); }};
    PartySearchReport list(m_context, QStringLiteral("invoiceListScreen"), title, columns, std::move(source), this);
    // Loaded before it is opened, so that an empty result gives a message over the filter and no
    // empty window.
    if (!list.load()) {
        m_context.messages.showInfo(InvoiceReportTexts::NothingFound);
        return;
    }
    list.exec();
    // The filter was visible all along and gets no new showEvent(), so it is brought forward and
    // reset here.
    activateWindow();
    becomeActive();
}

} // namespace bazarnova
