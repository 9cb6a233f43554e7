// The card terminal beside the till, as the program talks to it: by hand, over TCP or a serial line.
#pragma once

#include "terminal/TerminalProtocol.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class QIODevice;
class QSettings;

namespace bazarnova {

// Where a request to the terminal stands. Only Approved takes money; Unknown and
// TimedOut may have (the amount reached the terminal and no answer came back): the
// cashier reads the terminal's slip, and the program never sends the amount again.
enum class TerminalState {
    Sent = 1,      // the amount went to the terminal; waiting for its answer
    Approved = 2,  // the terminal took the money
    Declined = 3,  // the card or the customer refused; nothing taken
    TimedOut = 4,  // no answer within the time the till allows
    Cancelled = 5, // given up before the amount left the program: nothing taken
    Unknown = 6,   // the line dropped, or the answer did not fit the request
};

struct TerminalOutcome {
    TerminalState state = TerminalState::Unknown;
    TerminalAnswer answer; // as the terminal gave it, when it answered
    QString message;       // what went wrong, for the cashier
};

namespace TerminalTexts {
inline const QString NoAnswer = QStringLiteral("كارتخوان پاسخ نميدهد؛ مبلغ به آن نرسيد. اتصال كارتخوان را ببينيد");
inline const QString LineDropped =
    QStringLiteral("ارتباط با كارتخوان پس از ارسال مبلغ قطع شد. رسيد كارتخوان را ببينيد");
inline const QString TimedOut = QStringLiteral("كارتخوان در زمان مقرر پاسخ نداد. رسيد كارتخوان را ببينيد");
inline const QString OtherAmount = QStringLiteral("كارتخوان براي مبلغ %1 پاسخ داد، نه براي مبلغ ارسال شده %2");
inline const QString OtherRequest = QStringLiteral("كارتخوان به درخواست ديگري پاسخ داد. رسيد كارتخوان را ببينيد");
inline const QString Declined = QStringLiteral("كارتخوان پرداخت را رد كرد");
inline const QString ByHand = QStringLiteral("مبلغ %1 را در كارتخوان وارد كنيد و شماره پيگيري رسيد را بنويسيد");
} // namespace TerminalTexts

// One request at a time: start() sends it, finished() follows exactly once (a second
// answer from the terminal is dropped), cancel() gives up waiting.
class PaymentTerminal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // As the journal names it: "hand", "tcp 10.0.0.5:7000", "serial /dev/ttyUSB0".
    virtual QString name() const = 0;
    // The cashier types the amount on the terminal and its tracking number here.
    virtual bool byHand() const { return false; }
    virtual void start(const TerminalRequest &request) = 0;
    virtual void cancel() = 0;

signals:
    void finished(const bazarnova::TerminalOutcome &outcome);
};

// Nothing goes over a line: the outcome is Unknown at once, and the cashier's slip says.
class ByHandTerminal : public PaymentTerminal {
    Q_OBJECT
public:
    using PaymentTerminal::PaymentTerminal;
    QString name() const override { return QStringLiteral("hand"); }
    bool byHand() const override { return true; }
    void start(const TerminalRequest &request) override;
    void cancel() override {}
};

// The tagged-field protocol over a byte line that a subclass opens.
class LineTerminal : public PaymentTerminal {
    Q_OBJECT
public:
    LineTerminal(int timeoutMs, QObject *parent);
    ~LineTerminal() override;
    void start(const TerminalRequest &request) override;
    void cancel() override;

protected:
    // Opens the line; lineOpened() or lineFailed() follows.
    virtual QIODevice *openLine() = 0;
    void lineOpened();
    void lineFailed();

private:
    void readAnswers();
    void finish(TerminalState state, const QString &message, const TerminalAnswer &answer = {});

    int m_timeoutMs;
    TerminalRequest m_request;
    QPointer<QIODevice> m_line;
    QTimer m_timer;
    bool m_sent = false;
    bool m_waiting = false;
};

class TcpTerminal : public LineTerminal {
    Q_OBJECT
public:
    TcpTerminal(QString host, quint16 port, int timeoutMs, QObject *parent = nullptr);
    QString name() const override;

protected:
    QIODevice *openLine() override;

private:
    QString m_host;
    quint16 m_port;
};

class SerialTerminal : public LineTerminal {
    Q_OBJECT
public:
    SerialTerminal(QString port, int baud, int timeoutMs, QObject *parent = nullptr);
    QString name() const override;

protected:
    QIODevice *openLine() override;

private:
    QString m_port;
    int m_baud;
};

// The till's terminal as its configuration sets it (group "Terminal"): Driver "hand"
// (the default), "tcp" or "serial"; Endpoint "host:port" or the serial port's path;
// Baud (9600); Timeout in seconds (60).
namespace TerminalSettings {
inline const QString DriverKey = QStringLiteral("Terminal/Driver");
inline const QString AddressKey = QStringLiteral("Terminal/Endpoint");
inline const QString BaudKey = QStringLiteral("Terminal/Baud");
inline const QString TimeoutKey = QStringLiteral("Terminal/Timeout");
std::unique_ptr<PaymentTerminal> make(const QSettings &settings, QObject *parent = nullptr);
} // namespace TerminalSettings

} // namespace bazarnova
