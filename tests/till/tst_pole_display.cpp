// The customer pole display: what its two lines show (the bytes played on a small VFD model), and the bytes
// over a socat pseudo-terminal.
#include "till/PoleDisplay.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;

namespace {

// The two lines a pole of the common command set shows after these bytes: FF clears,
// US $ column row places the cursor, a character is written where it stands.
QStringList played(const QByteArray &bytes)
{
    QStringList lines{QString(Pole::kColumns, QLatin1Char(' ')), QString(Pole::kColumns, QLatin1Char(' '))};
    int column = 0, row = 0;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c == '\x0c') {
            lines = {QString(Pole::kColumns, QLatin1Char(' ')), QString(Pole::kColumns, QLatin1Char(' '))};
            column = row = 0;
        } else if (c == '\x1f' && bytes.mid(at + 1, 1) == "$" && at + 3 < bytes.size()) {
            column = bytes[at + 2] - 1;
            row = bytes[at + 3] - 1;
            at += 3;
        } else if (uchar(c) < 0x20 || uchar(c) > 0x7e) {
            return {QStringLiteral("byte %1 is no character").arg(uchar(c))};
        } else if (row >= 0 && row < 2 && column >= 0 && column < Pole::kColumns) {
            lines[row][column++] = QLatin1Char(c);
        } else {
            return {QStringLiteral("written past the pole's lines")};
        }
    }
    return lines;
}

} // namespace

class PoleDisplayTest : public QObject {
    Q_OBJECT
private slots:
    void linesShown_data();
    void linesShown();
    void overSerialLine();
    void faults_data();
    void faults();
};

void PoleDisplayTest::linesShown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("the line just scanned and the total") << Pole::item(Quantity::fromWhole(2), 40000, 90000)
                                                         << QStringList{"x2            40,000", "TOTAL         90,000"};
    QTest::newRow("a weighed line") << Pole::item(Quantity::fromThousandths(1250), 25000, 25000)
                                    << QStringList{"x1.25         25,000", "TOTAL         25,000"};
    QTest::newRow("paid in part") << Pole::payment(90000, 50000)
                                  << QStringList{"TOTAL         90,000", "PAID          50,000"};
    QTest::newRow("paid over: the change")
        << Pole::payment(90000, 100000) << QStringList{"PAID         100,000", "CHANGE        10,000"};
    QTest::newRow("the largest amount fills the line")
        << Pole::payment(0, 2147483647) << QStringList{"PAID   2,147,483,647", "CHANGE 2,147,483,647"};
    QTest::newRow("between sales") << Pole::welcome() << QStringList{"WELCOME             ", "                    "};
}

void PoleDisplayTest::linesShown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(played(bytes), lines);
}

void PoleDisplayTest::overSerialLine()
{
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("pole"));
    const QString captured = folder.filePath(QStringLiteral("captured.bin"));
    // The pole's end of a pseudo-terminal copied into a file (socat keeps the line, so it never ends by itself).
    QProcess socat;
    socat.start(QStringLiteral("socat"), {QStringLiteral("-u"), QStringLiteral("pty,raw,echo=0,link=") + device,
                                          QStringLiteral("OPEN:") + captured + QStringLiteral(",creat,trunc")});
    QVERIFY(socat.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(device), 5000);
    const QList<QByteArray> shown{Pole::welcome(), Pole::item(Quantity::fromWhole(1), 20000, 20000),
                                  Pole::item(Quantity::fromWhole(3), 30000, 50000), Pole::payment(50000, 60000)};
    const Outcome<PoleDisplay *> pole =
        PoleDisplay::forTill(QStringLiteral("serial:") + device + QStringLiteral("@9600"));
    QVERIFY2(pole, qPrintable(pole.error()));
    for (const QByteArray &bytes : shown) {
        const Status sent = pole.value()->show(bytes);
        QVERIFY2(sent, qPrintable(sent.error()));
    }
    // The same line stays open: one pole for every scan of the sale.
    QCOMPARE(PoleDisplay::forTill(QStringLiteral("serial:") + device + QStringLiteral("@9600")).value(), pole.value());
    QVERIFY(!PoleDisplay::forTill(QString()).value()); // no pole set: the line is let go
    // socat copies on as long as it runs: what reached the file is read until it is all there.
    const auto capturedBytes = [&] {
        QFile file(captured);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTRY_COMPARE_WITH_TIMEOUT(capturedBytes(), shown[0] + shown[1] + shown[2] + shown[3], 5000);
    socat.kill();
    socat.waitForFinished();
    const QByteArray bytes = capturedBytes();
    QCOMPARE(played(bytes), (QStringList{"PAID          60,000", "CHANGE        10,000"}));
}

void PoleDisplayTest::faults_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("message");
    QTest::newRow("a port that is not there")
        << "serial:/dev/bazarnova-no-pole" << PrinterTexts::PortMissing.arg("/dev/bazarnova-no-pole");
    QTest::newRow("a network path") << "tcp://127.0.0.1:9100" << PoleTexts::NotSerial.arg("tcp://127.0.0.1:9100");
    QTest::newRow("a path that does not read") << "COM3" << PrinterTexts::BadPath.arg("COM3");
}

void PoleDisplayTest::faults()
{
    QFETCH(QString, written);
    QFETCH(QString, message);
    const Outcome<PoleDisplay *> pole = PoleDisplay::forTill(written);
    const QString error = pole ? pole.value()->show(Pole::welcome()).error() : pole.error();
    QCOMPARE(error, message);
}

QTEST_MAIN(PoleDisplayTest)
#include "tst_pole_display.moc"
