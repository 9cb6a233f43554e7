// A stand-in for a bank's card terminal, for the tests and the demo: speaks the till's line protocol on a TCP port or a
// serial line.
//
//   bazarnova-fake-terminal (--tcp PORT | --serial PATH) [--mode MODE] [--delay MS]
//
// MODE is what it does with each request: approve (the default), decline, wait (never
// answers), drop (closes the line once the amount arrived), twice (approves, and sends
// the answer again), other (approves another amount). With --tcp 0 it takes a free
// port. It prints "PORT <n>" when it listens, then one line per request it answers:
// "<MSG> <ID> <AMT> <mode>", so that a test can count the amounts that reached it.
#include "terminal/TerminalProtocol.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

using namespace bazarnova;

namespace {

struct Behaviour {
    QString mode = QStringLiteral("approve");
    int delayMs = 0;
    qint64 nextRrn = 100000000001;
};

void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Answers the requests that come in on one line.
void serve(QIODevice *line, Behaviour &behaviour)
{
    QObject::connect(line, &QIODevice::readyRead, line, [line, &behaviour] {
        while (line->canReadLine()) {
            const std::optional<TerminalRequest> request = TerminalProtocol::readRequest(line->readLine());
            if (!request)
                continue;
            say(QStringLiteral("%1 %2 %3 %4")
                    .arg(request->purpose == TerminalRequest::Purpose::Refund ? QStringLiteral("REFUND")
                                                                              : QStringLiteral("SALE"))
                    .arg(request->payment)
                    .arg(request->amount)
                    .arg(behaviour.mode));
            if (behaviour.mode == QLatin1String("wait"))
                continue;
            if (behaviour.mode == QLatin1String("drop")) {
                line->close();
                return;
            }
            TerminalAnswer answer;
            answer.payment = request->payment;
            answer.amount = behaviour.mode == QLatin1String("other") ? request->amount + 1000 : request->amount;
            answer.approved = behaviour.mode != QLatin1String("decline");
            answer.reason = QStringLiteral("51");
            answer.rrn = QString::number(behaviour.nextRrn++);
            answer.stan = QString::number(behaviour.nextRrn % 1000000).rightJustified(6, QLatin1Char('0'));
            answer.card = QStringLiteral("603799******1234");
            answer.stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
            const QByteArray reply = TerminalProtocol::answerLine(answer);
            const bool twice = behaviour.mode == QLatin1String("twice");
            QPointer<QIODevice> guarded(line);
            QTimer::singleShot(behaviour.delayMs, line, [guarded, reply, twice] {
                if (!guarded)
                    return;
                guarded->write(reply);
                if (twice)
                    guarded->write(reply);
            });
        }
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("tcp"), QStringLiteral("Listen on this TCP port (0: any free one)."),
                      QStringLiteral("port")});
    parser.addOption({QStringLiteral("serial"), QStringLiteral("Speak on this serial line."), QStringLiteral("path")});
    parser.addOption({QStringLiteral("mode"), QStringLiteral("approve, decline, wait, drop, twice or other."),
                      QStringLiteral("mode"), QStringLiteral("approve")});
    parser.addOption({QStringLiteral("delay"), QStringLiteral("Milliseconds before each answer."), QStringLiteral("ms"),
                      QStringLiteral("0")});
    parser.addHelpOption();
    parser.process(app);

    Behaviour behaviour;
    behaviour.mode = parser.value(QStringLiteral("mode"));
    behaviour.delayMs = parser.value(QStringLiteral("delay")).toInt();

    QTcpServer server;
    QSerialPort serial;
    if (parser.isSet(QStringLiteral("tcp"))) {
        if (!server.listen(QHostAddress::LocalHost, quint16(parser.value(QStringLiteral("tcp")).toUInt()))) {
            say(QStringLiteral("ERROR %1").arg(server.errorString()));
            return 1;
        }
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, &behaviour] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                serve(socket, behaviour);
            }
        });
        say(QStringLiteral("PORT %1").arg(server.serverPort()));
    } else if (parser.isSet(QStringLiteral("serial"))) {
        serial.setPortName(parser.value(QStringLiteral("serial")));
        if (!serial.open(QIODevice::ReadWrite)) {
            say(QStringLiteral("ERROR %1").arg(serial.errorString()));
            return 1;
        }
        serve(&serial, behaviour);
        say(QStringLiteral("SERIAL %1").arg(serial.portName()));
    } else {
        parser.showHelp(2);
    }
    return app.exec();
}
