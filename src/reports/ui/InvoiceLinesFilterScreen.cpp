#include "reports/ui/InvoiceLinesFilterScreen.h"

#include "kernel/Messages.h"
#include "reports/InvoiceReports.h"
#include "reports/ui/InvoiceLinesScreen.h"
#include "widgets/FocusChain.h"
#include "widgets/Screen.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace bazarnova {

InvoiceLinesFilterScreen::InvoiceLinesFilterScreen(AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setUpScreen(this, QStringLiteral("invoiceLinesFilter"), InvoiceReportTexts::LinesFilterCaption);
    setPlacement(this, Placement::Centred);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    QStringList kinds;
    for (InvoiceKind kind : kAllInvoiceKinds)
        kinds << InvoiceReportTexts::kindName(kind);
    m_kind = SelectOnlyComboBox::withItems(QStringLiteral("kind"), kinds, this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("فاكتور:"), m_kind);
    QPushButton *run = screenButton(QStringLiteral("گزارش"), QStringLiteral("report"), this);
    QPushButton *close = screenButton(CommandTexts::Cancel, QStringLiteral("close"), this);
    connect(run, &QPushButton::clicked, this, &InvoiceLinesFilterScreen::report);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(centredRow({run, close}));
    setMinimumWidth(360);

    auto *chain = new FocusChain(this);
    chain->setOrder({m_kind});
    chain->setOnLastEnter([this] { report(); });
    chain->setOnEscape([this] { reject(); });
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
    const InvoiceKind kind = kAllInvoiceKinds[std::max(0, m_kind->currentIndex())];
    InvoiceLinesScreen lines(m_context, kind, this);
    if (!lines.loadEveryLine()) {
        m_context.messages.showInfo(InvoiceReportTexts::NothingFound);
        return;
    }
    lines.exec();
    activateWindow();
    becomeActive();
}

} // namespace bazarnova
