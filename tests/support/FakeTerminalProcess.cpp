// Running the fake terminal (and socat's pseudo-terminal pair) beside a test.
#include "support/FakeTerminalProcess.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace bazarnova::test {

// Failures do not throw: each early return leaves m_ok false, so ok() has to be checked before the
// terminal is used.
FakeTerminalProcess::FakeTerminalProcess(Line line, const QString &mode, int delayMs) : m_line(line)
{
    QStringList arguments{QStringLiteral("--mode"), mode, QStringLiteral("--delay"), QString::number(delayMs)};
    if (line == Line::Serial) {
        const QString terminalEnd = m_dir.filePath(QStringLiteral("terminal"));
        // The two linked ends are the fake's "terminal" and the till's "till", both in this
        // object's own temporary folder.
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + terminalEnd,
                                                QStringLiteral("pty,raw,echo=0,link=") + address()});
        // socat makes the links some time after it starts, so both are looked for every 20 ms for
        // up to 5 seconds before the fake is given its end.
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && !(QFileInfo::exists(terminalEnd) && QFileInfo::exists(address())))
            QThread::msleep(20);
        if (!QFileInfo::exists(terminalEnd) || !QFileInfo::exists(address()))
            return;
        arguments << QStringLiteral("--serial") << terminalEnd;
    } else {
        // Port 0 lets the system choose a free port; the fake tells which in its first line.
        arguments << QStringLiteral("--tcp") << QStringLiteral("0");
    }
    m_fake.start(QStringLiteral(FAKE_TERMINAL), arguments);
    if (!m_fake.waitForReadyRead(5000))
        return;
    const QString first = QString::fromLatin1(m_fake.readLine()).trimmed();
    // "PORT 40123" gives 40123 from the sixth character on. Text that is no number gives 0, which
    // leaves m_ok false.
    if (line == Line::Tcp && first.startsWith(QLatin1String("PORT ")))
        m_port = quint16(first.mid(5).toUInt());
    m_ok = line == Line::Tcp ? m_port > 0 : first.startsWith(QLatin1String("SERIAL "));
}

FakeTerminalProcess::~FakeTerminalProcess()
{
    // The fake is stopped before socat, so its serial line is still there while it ends. A process
    // that ignores terminate() for 2 seconds is killed.
    for (QProcess *process : {&m_fake, &m_socat}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(2000))
            process->kill();
        process->waitForFinished(2000);
    }
}

QString FakeTerminalProcess::address() const
{
    return m_line == Line::Tcp ? QStringLiteral("127.0.0.1:%1").arg(m_port) : m_dir.filePath(QStringLiteral("till"));
}

void FakeTerminalProcess::configure(QSettings &settings) const
{
    settings.setValue(TerminalSettings::DriverKey, driver());
    settings.setValue(TerminalSettings::AddressKey, address());
}

std::unique_ptr<PaymentTerminal> FakeTerminalProcess::terminal(int timeoutMs) const
{
    if (m_line == Line::Tcp)
        return std::make_unique<TcpTerminal>(QStringLiteral("127.0.0.1"), m_port, timeoutMs);
    return std::make_unique<SerialTerminal>(address(), 9600, timeoutMs);
}

QStringList FakeTerminalProcess::requests()
{
    // Gives a request just sent up to 50 ms to be reported. Only whole lines are taken, and m_seen
    // keeps the earlier ones, so each call returns the full list so far.
    m_fake.waitForReadyRead(50);
    while (m_fake.canReadLine())
        m_seen << QString::fromLatin1(m_fake.readLine()).trimmed();
    return m_seen;
}

} // namespace bazarnova::test
