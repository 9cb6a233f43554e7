// The fake card terminal run for a test: on a loopback TCP port, or on a serial pseudo-terminal pair that socat makes.
#pragma once

#include "terminal/PaymentTerminal.h"

#include <QProcess>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace bazarnova::test {

class FakeTerminalProcess {
public:
    enum class Line { Tcp, Serial };
    // Started and listening (QVERIFY(ok())) in the given mode (approve, decline, wait, drop, twice, other).
    explicit FakeTerminalProcess(Line line, const QString &mode = QStringLiteral("approve"), int delayMs = 0);
    ~FakeTerminalProcess();
    bool ok() const { return m_ok; }
    // The till's driver for it, with this timeout.
    std::unique_ptr<PaymentTerminal> terminal(int timeoutMs = 5000) const;
    // How the settings name it (Terminal/Driver and Terminal/Endpoint).
    QString driver() const { return m_line == Line::Tcp ? QStringLiteral("tcp") : QStringLiteral("serial"); }
    QString address() const;
    // The till's settings made to use it.
    void configure(QSettings &settings) const;
    // The requests that reached it so far ("SALE 3 120000 approve").
    QStringList requests();

private:
    Line m_line;
    bool m_ok = false;
    quint16 m_port = 0;
    QTemporaryDir m_dir;
    QProcess m_socat;
    QProcess m_fake;
    QStringList m_seen;
};

} // namespace bazarnova::test
