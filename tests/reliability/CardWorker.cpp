// The till the card kill test kills: sales paid part in cash, part by card through the fake terminal, one after
// another. Usage: bazarnova_card_worker <year file> <terminal port> <seed>
#include "data/YearDatabase.h"
#include "invoices/InvoiceStore.h"
#include "invoices/TenderStore.h"
#include "money/CardPayments.h"
#include "terminal/PaymentTerminal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRandomGenerator>

#include <cstdio>

using namespace bazarnova;

// Each turn of the loop carries one sale through a fixed order of steps: the card request is
// opened, the terminal answers it, its outcome is recorded whatever it is, and only an approved
// one is stored with its invoice. A kill can fall between any two of them. The exit code tells
// what failed: 2 the set-up, 3 opening the request, 4 recording the outcome, 5 storing the sale.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 3)
        return 2;
    YearDatabase database(QStringLiteral("card-worker"));
    if (database.open(arguments[0]) != YearDatabase::OpenStatus::Opened || !database.upgradeSchema().ok)
        return 2;
    const QSqlDatabase db = database.connection();
    InvoiceStore invoices(db);
    TenderStore tenders(db);
    CardPayments cards(db);
    TcpTerminal terminal(QStringLiteral("127.0.0.1"), quint16(arguments[1].toUInt()), 5000);
    QRandomGenerator dice(arguments[2].toUInt());
    std::printf("ready\n");
    // A piped stdout is buffered in blocks and the loop below has no normal end, so without the
    // flush the word could stay unread.
    std::fflush(stdout);
    while (true) {
        LoadedInvoice sale = invoices.prepareNew(InvoiceKind::Sale, 3, QStringLiteral("1405/09/24"));
        const int goods = int(dice.bounded(1, 13));
        GridLine &line = sale.grid.row(0);
        line.goods = QStringLiteral("کالا %1").arg(goods);
        line.setText(LineCell::SalePrice, QString::number(1000 * goods + 500));
        line.setText(LineCell::Count, QStringLiteral("0.1"));
        sale.grid.computeLineTotal(0);
        InvoiceHeader &header = sale.header;
        header.name = QStringLiteral("مشتري");
        header.count = sale.grid.totals().value().count;
        header.total = sale.grid.totals().value().price;
        // bounded() leaves out its upper end, hence the + 1: 0.1 of goods 1 at 1500 comes to 150,
        // so the card takes 1 to 150 and cash the rest, which may be 0.
        const qint64 byCard = qint64(dice.bounded(1, int(header.total) + 1));
        const Outcome<TerminalRequest> request = cards.open(TerminalRequest::Purpose::Sale, byCard, terminal.name(),
                                                            QStringLiteral("3-%1").arg(header.code));
        if (!request)
            return 3;
        TerminalOutcome outcome;
        QEventLoop loop;
        QObject::connect(&terminal, &PaymentTerminal::finished, &loop, [&](const TerminalOutcome &given) {
            outcome = given;
            loop.quit();
        });
        terminal.start(request.value());
        loop.exec();
        QObject::disconnect(&terminal, nullptr, &loop, nullptr);
        if (!cards.record(request.value().payment, outcome))
            return 4;
        if (outcome.state != TerminalState::Approved)
            continue;
        // The invoice's payment is filled from the recorded row, not from the terminal's answer,
        // and its key ties the two together.
        const TerminalPaymentRow approved = cards.find(request.value().payment).value();
        TenderPayment payment;
        payment.kind = PaymentKind::Card;
        payment.amount = approved.amount;
        payment.reference = approved.rrn;
        payment.card = approved.card;
        payment.journal = approved.key;
        if (!tenders.storeNew(header, sale.grid, header.total - byCard, {payment}))
            return 5;
    }
}
