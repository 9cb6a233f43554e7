/*
 * Asks for an invoice kind and opens that kind's goods lines over itself. report() checks the
 * user's right to the kind's prices, loads the lines, and runs the list as a modal dialog only
 * when there is something to show. Afterwards the choice starts afresh.
 */
#include "reports/ui/InvoiceLinesFilterScreen.h"

#include "access/ui/RightGuard.h"
#include "kernel/Messages.h"
#include "reports/InvoiceReports.h"
#include "reports/ui/InvoiceLinesScreen.h"
#include "widgets/Screen.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QFormLayout>

namespace bazarnova {

InvoiceLinesFilterScreen::InvoiceLinesFilterScreen(AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setUpScreen(this, QStringLiteral("invoiceLinesFilter"), InvoiceReportTexts::LinesFilterCaption);
    setPlacement(this, Placement::Centred);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    QStringList kinds;
    // Filled in the order of kAllInvoiceKinds, because report() uses the chosen index to look the
    // kind up there.
    for (InvoiceKind kind : kAllInvoiceKinds)
        kinds << InvoiceReportTexts::kindName(kind);
    m_kind = SelectOnlyComboBox::withItems(QStringLiteral("kind"), kinds, this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("فاكتور:"), m_kind);
    layOutChoiceScreen(this, {form, {m_kind}, QStringLiteral("گزارش"), QStringLiteral("report"), [this] { report(); }});
}

void InvoiceLinesFilterScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    becomeActive();
}

void InvoiceLinesFilterScreen::becomeActive()
{
    m_kind->setCurrentIndex(0);
    m_kind->setFocus();
}

void InvoiceLinesFilterScreen::report()
{
    // A combo box with nothing chosen has the index -1, which is read as the first kind.
    const InvoiceKind kind = kAllInvoiceKinds[std::max(0, m_kind->currentIndex())];
    const Allowance allowed = allowPricesOf(m_context, kind, this);
    if (!allowed)
        return;
    InvoiceLinesScreen lines(m_context, kind, this);
    if (!lines.loadEveryLine()) {
        m_context.messages.showInfo(InvoiceReportTexts::NothingFound);
        return;
    }
    lines.exec();
    // This screen stayed open behind the list, so showEvent() does not run again and the reset is
    // called by hand.
    activateWindow();
    becomeActive();
}

} // namespace bazarnova
