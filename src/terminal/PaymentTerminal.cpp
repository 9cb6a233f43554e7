// The terminal drivers: by hand, and the line protocol over TCP and a serial port.
#include "terminal/PaymentTerminal.h"

#include "values/Amount.h"

#include <QSerialPort>
#include <QSettings>
#include <QTcpSocket>

namespace bazarnova {

// Carries one payment request at a time to the card terminal and reports its outcome through
// finished. For a line, start() stores the request, starts the timer and has the subclass open a
// device; lineOpened() then writes the amount, readAnswers() matches the reply, and finish()
// closes up. Two flags steer this: m_waiting marks an open request, and m_sent decides whether a
// failure means Cancelled or an outcome left to the slip. By hand there is no line, so the outcome
// is queued directly.
void ByHandTerminal::start(const TerminalRequest &request)
{
    TerminalOutcome outcome;
    outcome.state = TerminalState::Unknown;
    outcome.message = TerminalTexts::ByHand.arg(amountText(request.amount));
    // After the caller has connected and returned to its loop, as a line's answer would come.
    QMetaObject::invokeMethod(
        this, [this, outcome] { emit finished(outcome); }, Qt::QueuedConnection);
}

LineTerminal::LineTerminal(int timeoutMs, QObject *parent) : PaymentTerminal(parent), m_timeoutMs(timeoutMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        finish(m_sent ? TerminalState::TimedOut : TerminalState::Cancelled,
               m_sent ? TerminalTexts::TimedOut : TerminalTexts::NoAnswer);
    });
}

LineTerminal::~LineTerminal()
{
    if (m_line)
        m_line->deleteLater();
}

void LineTerminal::start(const TerminalRequest &request)
{
    m_request = request;
    m_sent = false;
    m_waiting = true;
    if (m_line)
        m_line->deleteLater();
    // One timeout covers both opening the line and waiting for the answer; writing the amount does
    // not restart it.
    m_timer.start(m_timeoutMs);
    m_line = openLine();
    if (!m_line) {
        lineFailed();
        return;
    }
    connect(m_line, &QIODevice::readyRead, this, &LineTerminal::readAnswers);
}

void LineTerminal::cancel()
{
    // Once the amount is out, only the slip knows whether it was paid.
    finish(m_sent ? TerminalState::Unknown : TerminalState::Cancelled, m_sent ? TerminalTexts::LineDropped : QString());
}

void LineTerminal::lineOpened()
{
    if (!m_waiting || !m_line)
        return;
    const QByteArray line = TerminalProtocol::requestLine(m_request);
    // A positive count means the device took the bytes, not that the terminal has them. From here
    // on a failure can no longer be reported as Cancelled.
    m_sent = m_line->write(line) > 0;
    if (!m_sent)
        lineFailed();
}

void LineTerminal::lineFailed()
{
    // An answer may have come in just before the line closed.
    readAnswers();
    if (!m_waiting)
        return;
    finish(m_sent ? TerminalState::Unknown : TerminalState::Cancelled,
           m_sent ? TerminalTexts::LineDropped : TerminalTexts::NoAnswer);
}

void LineTerminal::readAnswers()
{
    // Half an answer stays buffered until its line feed arrives with a later readyRead. Lines that
    // do not parse are skipped without ending the wait.
    while (m_waiting && m_line && m_line->canReadLine()) {
        const std::optional<TerminalAnswer> answer = TerminalProtocol::readAnswer(m_line->readLine());
        if (!answer)
            continue; // noise on the line, or a line of another kind
        // For request 17 of 1200000, an answer with ID=18 is OtherRequest whatever its amount,
        // ID=17 with AMT=120000 is OtherAmount, and only when both match does RES decide.
        if (answer->payment != m_request.payment) {
            finish(TerminalState::Unknown, TerminalTexts::OtherRequest, *answer);
        } else if (answer->amount != m_request.amount) {
            // Money of another amount may have been taken: never counted as this payment.
            finish(TerminalState::Unknown,
                   TerminalTexts::OtherAmount.arg(amountText(answer->amount), amountText(m_request.amount)), *answer);
        } else {
            finish(answer->approved ? TerminalState::Approved : TerminalState::Declined,
                   answer->approved ? QString() : TerminalTexts::Declined, *answer);
        }
    }
}

void LineTerminal::finish(TerminalState state, const QString &message, const TerminalAnswer &answer)
{
    if (!m_waiting)
        return; // one outcome per request: a second answer is dropped
    m_waiting = false;
    m_timer.stop();
    if (m_line) {
        // Closing a socket can emit disconnected, which would lead back into lineFailed(), so the
        // signals are cut first. This may itself run inside a signal of the device, hence
        // deleteLater().
        m_line->disconnect(this);
        m_line->close();
        m_line->deleteLater();
    }
    emit finished(TerminalOutcome{state, answer, message});
}

TcpTerminal::TcpTerminal(QString host, quint16 port, int timeoutMs, QObject *parent)
    : LineTerminal(timeoutMs, parent), m_host(std::move(host)), m_port(port)
{
}

QString TcpTerminal::name() const
{
    return QStringLiteral("tcp %1:%2").arg(m_host).arg(m_port);
}

QIODevice *TcpTerminal::openLine()
{
    auto *socket = new QTcpSocket(this);
    connect(socket, &QTcpSocket::connected, this, &TcpTerminal::lineOpened);
    connect(socket, &QTcpSocket::disconnected, this, &TcpTerminal::lineFailed);
    connect(socket, &QTcpSocket::errorOccurred, this, [this] { lineFailed(); });
    socket->connectToHost(m_host, m_port);
    return socket;
}

SerialTerminal::SerialTerminal(QString port, int baud, int timeoutMs, QObject *parent)
    : LineTerminal(timeoutMs, parent), m_port(std::move(port)), m_baud(baud)
{
}

QString SerialTerminal::name() const
{
    return QStringLiteral("serial %1").arg(m_port);
}

QIODevice *SerialTerminal::openLine()
{
    auto *port = new QSerialPort(m_port, this);
    port->setBaudRate(m_baud);
    if (!port->open(QIODevice::ReadWrite)) {
        delete port;
        return nullptr;
    }
    connect(port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
            lineFailed();
    });
    // The port is already open, but m_line is set only after this function returns. Called
    // directly, lineOpened() would find no line and return without sending, so it is queued.
    QMetaObject::invokeMethod(this, &SerialTerminal::lineOpened, Qt::QueuedConnection);
    return port;
}

namespace TerminalSettings {

std::unique_ptr<PaymentTerminal> make(const QSettings &settings, QObject *parent)
{
    const QString driver = settings.value(DriverKey).toString().trimmed().toLower();
    const QString address = settings.value(AddressKey).toString().trimmed();
    // Zero, a negative number or text that is no number ends up as one second, 1000 ms.
    const int timeoutMs = qMax(1, settings.value(TimeoutKey, 60).toInt()) * 1000;
    if (driver == QLatin1String("tcp")) {
        // The last colon separates the port, so a host may hold colons itself. For "till:7000"
        // colon is 4, the host "till" and the port 7000; a bare "7000" gives -1 and is refused.
        const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const int port = address.mid(colon + 1).toInt(&ok);
        if (colon > 0 && ok && port > 0 && port < 65536)
            return std::make_unique<TcpTerminal>(address.left(colon), quint16(port), timeoutMs, parent);
    } else if (driver == QLatin1String("serial") && !address.isEmpty()) {
        return std::make_unique<SerialTerminal>(address, settings.value(BaudKey, 9600).toInt(), timeoutMs, parent);
    }
    // Reached also by an unknown driver name, a malformed tcp address or an empty serial path.
    return std::make_unique<ByHandTerminal>(parent);
}

} // namespace TerminalSettings
} // namespace bazarnova
