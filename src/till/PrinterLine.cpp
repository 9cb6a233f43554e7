/*
 * Carries raw bytes to a till device over TCP, a serial line or a CUPS queue. The written setting
 * is parsed into a path, whose kind then picks the sender. Network and serial sending share one
 * routine that writes in pieces, while the queue is fed through the lp program. Opening and
 * writing a serial line are also offered separately, for a caller that keeps its port open between
 * writes. All of it blocks the calling thread until the bytes are gone or a wait runs out.
 */
#include "till/PrinterLine.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTcpSocket>
#include <QUrl>

namespace bazarnova {

namespace {

constexpr int kPrinterPort = 9100;
constexpr int kSerialBaud = 9600;

// Writes in pieces and waits for each: a printer whose paper ran out stops reading
// and the wait tells it from one that is merely slow.
template <typename Device>
bool writeAll(Device &device, const QByteArray &bytes, int timeoutMs)
{
    // The timeout covers each wait, not the whole job, so a long receipt may take far longer as
    // long as bytes keep moving. 10000 bytes go as 4096, 4096 and 1808.
    constexpr qsizetype kPiece = 4096;
    for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
        if (device.write(bytes.mid(at, kPiece)) < 0)
            return false;
        // One wait may send only part of a piece, hence the loop until Qt's buffer is empty.
        while (device.bytesToWrite() > 0)
            if (!device.waitForBytesWritten(timeoutMs))
                return false;
    }
    return true;
}

Status sendByNetwork(const PrinterPath &path, const QByteArray &bytes, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(path.place, quint16(path.number));
    if (!socket.waitForConnected(timeoutMs))
        return failed(PrinterTexts::Refused.arg(path.shown(), socket.errorString()), Problem::Failed);
    if (!writeAll(socket, bytes, timeoutMs))
        return failed(PrinterTexts::NoAnswer.arg(path.shown()), Problem::Failed);
    socket.disconnectFromHost();
    // The socket may already be closed at this point, and then there is nothing to wait for. The
    // result of the wait is ignored because the bytes have left the buffer by now.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return succeeded();
}

Status sendBySerial(const PrinterPath &path, const QByteArray &bytes, int timeoutMs)
{
    QSerialPort port;
    if (const Status opened = openSerialLine(path, port); !opened)
        return opened;
    // On this early return the port is closed by its destructor.
    if (const Status written = writeToSerialLine(port, path, bytes, timeoutMs); !written)
        return written;
    port.close();
    return succeeded();
}

Status sendToQueue(const PrinterPath &path, const QByteArray &bytes, int timeoutMs)
{
    QProcess lp;
    // No file is named, so lp reads the job from its standard input; raw tells CUPS not to convert
    // the bytes.
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), path.place, QStringLiteral("-o"), QStringLiteral("raw")});
    if (!lp.waitForStarted(timeoutMs))
        return failed(PrinterTexts::QueueFailed.arg(path.place, lp.errorString()), Problem::Failed);
    lp.write(bytes);
    // Ends lp's input. Without it lp would go on waiting for more and the wait below would run
    // out.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(timeoutMs) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        return failed(PrinterTexts::QueueFailed.arg(path.place,
                                                    QString::fromLocal8Bit(lp.readAllStandardError()).trimmed()),
                      Problem::Failed);
    return succeeded();
}

} // namespace

Status openSerialLine(const PrinterPath &path, QSerialPort &port)
{
    // Tested first so that an unplugged device gets its own message instead of a general failure
    // to open.
    if (!QFileInfo::exists(path.place))
        return failed(PrinterTexts::PortMissing.arg(path.place), Problem::Failed);
    port.setPortName(path.place);
    port.setBaudRate(path.number);
    if (!port.open(QIODevice::WriteOnly)) {
        // QSerialPort gives PermissionError both for a port that another process holds and for
        // missing access rights, so both lead to this message.
        if (port.error() == QSerialPort::PermissionError || port.error() == QSerialPort::ResourceError)
            return failed(PrinterTexts::PortBusy.arg(path.place), Problem::Failed);
        return failed(PrinterTexts::PortFailed.arg(path.place, port.errorString()), Problem::Failed);
    }
    return succeeded();
}

// Leaves the port open even after a failure. PoleDisplay::show relies on this and closes its port
// itself, to open it afresh next time.
Status writeToSerialLine(QSerialPort &port, const PrinterPath &path, const QByteArray &bytes, int timeoutMs)
{
    if (!writeAll(port, bytes, timeoutMs))
        return failed(PrinterTexts::NoAnswer.arg(path.shown()), Problem::Failed);
    return succeeded();
}

// Blank text counts as no printer set, anything unrecognised as a bad path. The prefixes are
// matched in lower case only.
Outcome<PrinterPath> PrinterPath::parse(const QString &text)
{
    const QString written = text.trimmed();
    if (written.isEmpty())
        return Outcome<PrinterPath>::failure(PrinterTexts::NoPrinter);
    const auto bad = [&] { return Outcome<PrinterPath>::failure(PrinterTexts::BadPath.arg(written)); };
    PrinterPath path;
    if (written.startsWith(QLatin1String("tcp://"))) {
        const QUrl url(written);
        if (!url.isValid() || url.host().isEmpty())
            return bad();
        path.kind = Kind::Network;
        path.place = url.host();
        path.number = url.port(kPrinterPort);
        return Outcome<PrinterPath>::success(path);
    }
    if (written.startsWith(QLatin1String("serial:"))) {
        const QString rest = written.mid(7);
        // The last @ separates the baud: serial:/dev/ttyUSB0@19200 gives the device /dev/ttyUSB0
        // and 19200. An @ with nothing or no positive number after it is refused.
        const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
        path.kind = Kind::Serial;
        path.place = at < 0 ? rest : rest.left(at);
        path.number = kSerialBaud;
        if (at >= 0) {
            bool number = false;
            path.number = rest.mid(at + 1).toInt(&number);
            if (!number || path.number <= 0)
                return bad();
        }
        return path.place.isEmpty() ? bad() : Outcome<PrinterPath>::success(path);
    }
    if (written.startsWith(QLatin1String("cups:"))) {
        // The number stays 0, as a queue has neither port nor baud.
        path.kind = Kind::CupsRaw;
        path.place = written.mid(5).trimmed();
        return path.place.isEmpty() ? bad() : Outcome<PrinterPath>::success(path);
    }
    return bad();
}

// The name used in messages; a serial line's baud is left out.
QString PrinterPath::shown() const
{
    switch (kind) {
    case Kind::Network:
        return QStringLiteral("%1:%2").arg(place).arg(number);
    case Kind::Serial:
        return place;
    case Kind::CupsRaw:
        return place;
    }
    return place;
}

Status sendToPrinter(const PrinterPath &path, const QByteArray &bytes, int timeoutMs)
{
    switch (path.kind) {
    case PrinterPath::Kind::Network:
        return sendByNetwork(path, bytes, timeoutMs);
    case PrinterPath::Kind::Serial:
        return sendBySerial(path, bytes, timeoutMs);
    case PrinterPath::Kind::CupsRaw:
        return sendToQueue(path, bytes, timeoutMs);
    }
    // Reached only if kind holds a value outside the enumeration.
    return failed(PrinterTexts::NoPrinter);
}

} // namespace bazarnova
