// The terminal link against the fake terminal, over loopback TCP and a socat pseudo-terminal pair, with the journal.
#include "money/CardPayments.h"
#include "support/AppFixture.h"
#include "support/FakeTerminalProcess.h"
#include "terminal/TerminalProtocol.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace bazarnova;
using namespace bazarnova::test;

// Tries the terminal drivers against a fake terminal and follows each payment into the journal.
// CardPayments opens a payment first and gives the request with its number, the driver sends it
// and reports an outcome, and record writes that outcome beside the request. What matters
// throughout is whether the amount may have reached the terminal: if it did not, the payment is
// cancelled, and if that can't be known, it is unknown and settled from the slip. An amount is
// sent once and a driver answers once, whatever the line does. The serial tests use
// pseudo-terminals, so no device is needed.
Q_DECLARE_METATYPE(bazarnova::TerminalState)
Q_DECLARE_METATYPE(bazarnova::test::FakeTerminalProcess::Line)

namespace {

// One request through the driver: the outcomes it gave (exactly one is expected).
QList<TerminalOutcome> ask(PaymentTerminal &terminal, const TerminalRequest &request, int settleMs = 300)
{
    QList<TerminalOutcome> outcomes;
    // Connected before the start, so an outcome given from within start() is caught as well.
    QObject::connect(&terminal, &PaymentTerminal::finished, &terminal,
                     [&outcomes](const TerminalOutcome &outcome) { outcomes << outcome; });
    terminal.start(request);
    // Longer than the longest driver timeout used here, 8 seconds, so a driver can reach its own
    // timeout before this wait gives up.
    QDeadlineTimer deadline(10000);
    while (outcomes.isEmpty() && !deadline.hasExpired())
        QTest::qWait(10);
    // A second answer, had the driver let it through, would come within this.
    QTest::qWait(settleMs);
    // An empty list means that no outcome came within the ten seconds.
    return outcomes;
}

} // namespace

class PaymentTerminalTest : public QObject {
    Q_OBJECT
private slots:
    void linesRoundTrip();
    void outcomes_data();
    void outcomes();
    void aSilentTerminalTakesNothing();
    void aSerialLineThatDropsIsUnknown_data();
    void aSerialLineThatDropsIsUnknown();
    void anUnknownOutcomeIsSettledFromTheSlip_data();
    void anUnknownOutcomeIsSettledFromTheSlip();
    void byHandAsksForTheSlip();
    void settingsChooseTheDriver();
};

void PaymentTerminalTest::linesRoundTrip()
{
    const TerminalRequest request{TerminalRequest::Purpose::Refund, 18, 300000, QStringLiteral("4-2;x=y")};
    const QByteArray line = TerminalProtocol::requestLine(request);
    // The semicolon and the equals sign separate the fields of a line, so they are taken out of
    // the invoice's text: "4-2;x=y" goes out as "4-2xy".
    QCOMPARE(line, QByteArray("MSG=REFUND;ID=18;AMT=300000;INV=4-2xy\n"));
    const std::optional<TerminalRequest> read = TerminalProtocol::readRequest(line);
    QVERIFY(read);
    QCOMPARE(read->purpose, TerminalRequest::Purpose::Refund);
    QCOMPARE(read->amount, 300000);

    TerminalAnswer answer;
    answer.approved = true;
    answer.payment = 18;
    answer.amount = 300000;
    answer.rrn = QStringLiteral("123456789012");
    answer.card = QStringLiteral("603799******1234");
    // Written and read back by the same class, so the two directions are checked against each
    // other.
    const std::optional<TerminalAnswer> back = TerminalProtocol::readAnswer(TerminalProtocol::answerLine(answer));
    QVERIFY(back && back->approved);
    QCOMPARE(back->rrn, answer.rrn);
    QCOMPARE(back->card, answer.card);
    // A result without its amount, or of no known outcome, is no answer.
    QVERIFY(!TerminalProtocol::readAnswer("MSG=RESULT;ID=18;RES=APPROVED\n"));
    // The amount is present here, so it is the unknown result alone that makes the line
    // unreadable.
    QVERIFY(!TerminalProtocol::readAnswer("MSG=RESULT;ID=18;RES=MAYBE;AMT=5\n"));
}

void PaymentTerminalTest::outcomes_data()
{
    QTest::addColumn<FakeTerminalProcess::Line>("line");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<TerminalState>("state");
    QTest::addColumn<QString>("message");
    // Each case runs over both lines, because the drivers must give the same outcome for the same
    // answer.
    for (const auto &[line, name] :
         {std::pair{FakeTerminalProcess::Line::Tcp, "tcp"}, std::pair{FakeTerminalProcess::Line::Serial, "serial"}}) {
        // The terminal answers 121,000 to a request for 120,000, and the message shows both
        // amounts.
        const QString amounts = TerminalTexts::OtherAmount.arg(QStringLiteral("121,000"), QStringLiteral("120,000"));
        QTest::addRow("%s approves", name) << line << "approve" << TerminalState::Approved << QString();
        QTest::addRow("%s declines", name) << line << "decline" << TerminalState::Declined << TerminalTexts::Declined;
        QTest::addRow("%s waits past the timeout", name)
            << line << "wait" << TerminalState::TimedOut << TerminalTexts::TimedOut;
        // The second answer must not become a second outcome. The extra wait in ask() gives it
        // time to show up.
        QTest::addRow("%s answers twice", name) << line << "twice" << TerminalState::Approved << QString();
        // An approval of another amount is neither taken as paid nor as declined: money may have
        // moved, so a person has to decide.
        QTest::addRow("%s answers another amount", name) << line << "other" << TerminalState::Unknown << amounts;
    }
    // Over TCP only. The serial line's drop has its own test below, where the far end of a
    // pseudo-terminal is closed.
    QTest::addRow("tcp drops the line after the amount")
        << FakeTerminalProcess::Line::Tcp << "drop" << TerminalState::Unknown << TerminalTexts::LineDropped;
}

void PaymentTerminalTest::outcomes()
{
    QFETCH(FakeTerminalProcess::Line, line);
    QFETCH(QString, mode);
    QFETCH(TerminalState, state);
    QFETCH(QString, message);
    FakeTerminalProcess fake(line, mode);
    QVERIFY(fake.ok());
    AppFixture shop;
    CardPayments cards(shop.db());
    // The timeout is 1.5 seconds, which keeps the waiting case short and well within the ten
    // seconds of ask().
    const std::unique_ptr<PaymentTerminal> terminal = fake.terminal(1500);
    // The payment is in the journal before the amount goes out, so a request whose answer is lost
    // still has a row to settle.
    const Outcome<TerminalRequest> request =
        cards.open(TerminalRequest::Purpose::Sale, 120000, terminal->name(), QStringLiteral("3-1"));
    QVERIFY(request);
    const QList<TerminalOutcome> outcomes = ask(*terminal, request.value());
    QCOMPARE(outcomes.size(), 1);
    QCOMPARE(outcomes.first().state, state);
    QCOMPARE(outcomes.first().message, message);
    // The amount reached the terminal once.
    QCOMPARE(fake.requests().size(), 1);
    QVERIFY(cards.record(request.value().payment, outcomes.first()));
    const TerminalPaymentRow row = cards.find(request.value().payment).value();
    // The journal keeps the state under the same number as the driver's outcome.
    QCOMPARE(row.state, int(state));
    QCOMPARE(row.amount, 120000);
    // Only an approval brings a tracking number. In the other states the column must stay empty.
    QCOMPARE(!row.rrn.isEmpty(), state == TerminalState::Approved);
    // Only an approval, or no answer known, is left for the cashier.
    QCOMPARE(cards.unfinished().size(), state == TerminalState::Declined ? 0 : 1);
    // An answer is taken once: a late or repeated one changes nothing, but one with no
    // answer known yet may still learn it.
    const Status again = cards.record(request.value().payment, TerminalOutcome{TerminalState::Declined, {}, {}});
    QCOMPARE(bool(again), state == TerminalState::Unknown || state == TerminalState::TimedOut);
}

void PaymentTerminalTest::aSilentTerminalTakesNothing()
{
    // Nothing listens on the port: the amount never left, so it is cancelled, not unknown.
    FakeTerminalProcess fake(FakeTerminalProcess::Line::Tcp);
    QVERIFY(fake.ok());
    // Port 1 on the loopback address, where the connection is expected to fail at once and not run
    // into the timeout.
    TcpTerminal nowhere(QStringLiteral("127.0.0.1"), 1, 1000);
    const QList<TerminalOutcome> outcomes = ask(nowhere, TerminalRequest{TerminalRequest::Purpose::Sale, 1, 5000, {}});
    QCOMPARE(outcomes.size(), 1);
    QCOMPARE(outcomes.first().state, TerminalState::Cancelled);
    QCOMPARE(outcomes.first().message, TerminalTexts::NoAnswer);
    // The serial counterpart: a port that can't be opened has carried no amount either, so the
    // outcome is the same.
    SerialTerminal noPort(QStringLiteral("/nonexistent/tty"), 9600, 1000);
    QCOMPARE(ask(noPort, TerminalRequest{TerminalRequest::Purpose::Sale, 1, 5000, {}}).first().state,
             TerminalState::Cancelled);
}

void PaymentTerminalTest::aSerialLineThatDropsIsUnknown_data()
{
    // What the far end writes before it closes the line. Empty means that it closes without a
    // word.
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("the far end closes after the amount") << QByteArray();
    // The amount is cut short and there is no line end. Read as it stands, this would be an
    // approval of 90 and not of 90,000, so the driver must wait for the line end before it
    // believes an answer.
    QTest::newRow("the far end closes mid-answer") << QByteArray("MSG=RESULT;ID=1;RES=APPROVED;AMT=90");
}

void PaymentTerminalTest::aSerialLineThatDropsIsUnknown()
{
    // The far end of a pseudo-terminal is its master: closing it is what a cable pulled or a
    // bridge that died does to the port, and the driver must take it as the line dropped,
    // not wait for the timeout, nor take half an answer.
    QFETCH(QByteArray, said);
    int master = -1;
    int slave = -1;
    QVERIFY(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
    termios raw{};
    // The present settings are read first and then changed, so that tcsetattr gets a complete
    // structure.
    tcgetattr(slave, &raw);
    // Raw mode turns off echo, line editing and the translation of line ends. Otherwise the
    // request could be echoed back or its newline changed on the way.
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    // The name is asked for while the descriptor is still open, since ttyname needs an open one.
    const QString port = QString::fromLocal8Bit(ttyname(slave));
    ::close(slave); // the driver opens it by its name
    QByteArray heard;
    // Watches the master from the same thread, so the far end answers while ask() runs the event
    // loop and no second thread is needed.
    QSocketNotifier reading(master, QSocketNotifier::Read);
    connect(&reading, &QSocketNotifier::activated, &reading, [&] {
        char bytes[256];
        const ssize_t n = ::read(master, bytes, sizeof bytes);
        if (n > 0)
            heard.append(bytes, n);
        // A request may arrive in pieces. The far end does nothing until the newline shows that
        // the whole line is there.
        if (!heard.contains('\n'))
            return;
        // Turned off before the descriptor is closed, since a notifier must not go on watching a
        // closed one.
        reading.setEnabled(false);
        if (!said.isEmpty())
            QVERIFY(::write(master, said.constData(), size_t(said.size())) == said.size());
        ::close(master);
    });
    // The timeout is set far above the 4 seconds allowed below, so a drop that is noticed can be
    // told from one that merely timed out.
    SerialTerminal terminal(port, 9600, 8000);
    QElapsedTimer took;
    took.start();
    const QList<TerminalOutcome> outcomes =
        ask(terminal, TerminalRequest{TerminalRequest::Purpose::Sale, 1, 90000, {}});
    // The whole request arrived, so the amount had left the shop when the line dropped. That makes
    // the outcome unknown and not cancelled.
    QCOMPARE(heard, QByteArray("MSG=SALE;ID=1;AMT=90000;INV=\n"));
    QCOMPARE(outcomes.size(), 1);
    QCOMPARE(outcomes.first().state, TerminalState::Unknown);
    QCOMPARE(outcomes.first().message, TerminalTexts::LineDropped);
    // The time includes the 300 ms that ask() waits for a second answer.
    QVERIFY2(took.elapsed() < 4000, "the drop was noticed only at the timeout");
}

void PaymentTerminalTest::anUnknownOutcomeIsSettledFromTheSlip_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("state");
    // The number is typed in Persian digits and kept in Latin ones.
    QTest::newRow("the slip's tracking number") << "۱۲۳۴۵۶۷۸" << true << QString() << int(JournalState::Approved);
    // A refused number leaves the payment unknown, as it was before.
    QTest::newRow("not digits") << "12a4" << true << CardPaymentTexts::NotDigits.arg("12a4")
                                << int(JournalState::Unknown);
    // An empty number is refused in the same way: an approval needs the number from the slip.
    QTest::newRow("empty") << "" << true << CardPaymentTexts::NotDigits.arg("") << int(JournalState::Unknown);
    // Without a slip nothing is typed, and the payment is closed as declined.
    QTest::newRow("no slip: declined") << "" << false << QString() << int(JournalState::Declined);
}

void PaymentTerminalTest::anUnknownOutcomeIsSettledFromTheSlip()
{
    QFETCH(QString, typed);
    QFETCH(bool, paid);
    QFETCH(QString, refusal);
    QFETCH(int, state);
    // The fake drops the line after it has the amount, so every row starts from an unknown
    // outcome.
    FakeTerminalProcess fake(FakeTerminalProcess::Line::Tcp, QStringLiteral("drop"));
    QVERIFY(fake.ok());
    AppFixture shop;
    CardPayments cards(shop.db());
    const std::unique_ptr<PaymentTerminal> terminal = fake.terminal();
    const TerminalRequest request =
        cards.open(TerminalRequest::Purpose::Sale, 50000, terminal->name(), QStringLiteral("3-1")).value();
    // The unknown outcome is recorded first, since the slip settles a payment that is already in
    // the journal.
    QVERIFY(cards.record(request.payment, ask(*terminal, request).first()));
    const Status settled = paid ? cards.approvedBySlip(request.payment, typed) : cards.declinedBySlip(request.payment);
    // A settlement that went through has an empty error, which is why those rows expect an empty
    // refusal.
    QCOMPARE(settled.error(), refusal);
    const TerminalPaymentRow row = cards.find(request.payment).value();
    QCOMPARE(row.state, state);
    if (state == int(JournalState::Approved))
        QCOMPARE(row.rrn, QStringLiteral("12345678"));
    // Never sent again by itself.
    QCOMPARE(fake.requests().size(), 1);
}

void PaymentTerminalTest::byHandAsksForTheSlip()
{
    // There is no line at all here: the amount is shown for the cashier to key in, and the outcome
    // is unknown until the slip settles it.
    ByHandTerminal hand;
    const QList<TerminalOutcome> outcomes = ask(hand, TerminalRequest{TerminalRequest::Purpose::Sale, 1, 7000, {}});
    QCOMPARE(outcomes.size(), 1);
    QCOMPARE(outcomes.first().state, TerminalState::Unknown);
    QCOMPARE(outcomes.first().message, TerminalTexts::ByHand.arg(QStringLiteral("7,000")));
}

void PaymentTerminalTest::settingsChooseTheDriver()
{
    AppFixture shop;
    // With nothing set, the driver is the one by hand.
    QCOMPARE(TerminalSettings::make(shop.settings)->name(), QStringLiteral("hand"));
    shop.settings.setValue(TerminalSettings::DriverKey, QStringLiteral("tcp"));
    shop.settings.setValue(TerminalSettings::AddressKey, QStringLiteral("10.0.0.5:7000"));
    // The name carries the address, and it is this name that is handed to the journal when a
    // payment is opened.
    QCOMPARE(TerminalSettings::make(shop.settings)->name(), QStringLiteral("tcp 10.0.0.5:7000"));
    // An address without a port is no line: the cashier works by hand.
    shop.settings.setValue(TerminalSettings::AddressKey, QStringLiteral("10.0.0.5"));
    // The driver key still says "tcp", so it is the address alone that brings back the driver by
    // hand.
    QCOMPARE(TerminalSettings::make(shop.settings)->name(), QStringLiteral("hand"));
    shop.settings.setValue(TerminalSettings::DriverKey, QStringLiteral("serial"));
    shop.settings.setValue(TerminalSettings::AddressKey, QStringLiteral("/dev/ttyUSB0"));
    // A serial address is a device path and needs no port number after it.
    QCOMPARE(TerminalSettings::make(shop.settings)->name(), QStringLiteral("serial /dev/ttyUSB0"));
}

// No widgets are used, but the sockets and notifiers need an event loop, which the core
// application of this main provides.
QTEST_GUILESS_MAIN(PaymentTerminalTest)
#include "tst_payment_terminal.moc"
