// Receipts sent as ESC/POS raster to a captured printer (a loopback port 9100 and a socat
// pseudo-terminal), read back into a picture and held against the receipt page itself; the drawer's pulse.
#include "invoices/SaleInvoicePrint.h"
#include "money/ShiftPrints.h"
#include "printing/ReportPainter.h"
#include "support/YearFileFixtures.h"
#include "till/EscPos.h"
#include "till/PrinterLine.h"
#include "till/Till.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// What the printer made of the bytes: the picture of every GS v 0 band, and what came after it.
struct Printed {
    // The bands stacked top to bottom, black on white; empty when the bytes hold no band.
    QImage image;
    QByteArray tail; // cut, feed and pulse
    bool initialised = false;
};

// Plays the bytes back as a printer would: the reset, then raster bands for as long as they follow
// one another, then the rest. The first byte that starts no band ends the picture and goes to the
// tail, so an exact comparison of the tail also notices stray bytes.
Printed readBack(const QByteArray &bytes)
{
    Printed printed;
    // ESC @ resets the printer. Without it the bands are looked for from the first byte on.
    printed.initialised = bytes.startsWith(QByteArray("\x1b\x40", 2));
    QList<QImage> bands;
    qsizetype at = printed.initialised ? 2 : 0;
    while (bytes.mid(at, 4) == QByteArray("\x1d\x76\x30\x00", 4)) {
        // Width in bytes and height in dots follow the four command bytes, low byte first. A line
        // of 384 dots is 48 bytes, sent as 30 00.
        const int widthBytes = uchar(bytes[at + 4]) | uchar(bytes[at + 5]) << 8;
        const int rows = uchar(bytes[at + 6]) | uchar(bytes[at + 7]) << 8;
        at += 8;
        QImage band(widthBytes * 8, rows, QImage::Format_Grayscale8);
        band.fill(255);
        // Eight dots share a byte, the leftmost in the highest bit, and a set bit is black. Dot 10
        // is in byte 1 under the mask 0x80 >> 2 = 0x20.
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < widthBytes * 8; ++x)
                if (uchar(bytes[at + y * widthBytes + x / 8]) & (0x80 >> (x % 8)))
                    band.setPixel(x, y, qRgb(0, 0, 0));
        at += qsizetype(rows) * widthBytes;
        bands << band;
    }
    int height = 0;
    for (const QImage &band : bands)
        height += band.height();
    // The first band sets the width of the whole picture, so the bands are expected to be equally
    // wide.
    printed.image = QImage(bands.isEmpty() ? 0 : bands.first().width(), height, QImage::Format_Grayscale8);
    int top = 0;
    // Copied line by line, because QImage may pad its lines; at one byte a dot the width is also
    // the number of bytes.
    for (const QImage &band : bands) {
        for (int y = 0; y < band.height(); ++y)
            memcpy(printed.image.scanLine(top + y), band.constScanLine(y), size_t(band.width()));
        top += band.height();
    }
    printed.tail = bytes.mid(at);
    return printed;
}

// Paper 1 is the receipt roll; reprintMarkOnPrintedPages sets 0 for the A5 sheet.
ShopSettings receiptShop()
{
    ShopSettings settings;
    settings.invoiceHeading = QStringLiteral("فاكتور فروش");
    settings.shopName = QStringLiteral("فروشگاه نور");
    settings.invoiceMessage = QStringLiteral("از خريد شما سپاسگزاريم");
    settings.addressAndPhone = QStringLiteral("تهران، خيابان آزادي، تلفن 66001122");
    settings.printPaper = 1;
    return settings;
}

// The receipt printed by most of these tests. The header's amounts are set by hand and have to
// agree with the lines: 2 × 20,000 + 3 × 10,000 + 25,000 = 95,000.
QList<ReportPage> receiptPages()
{
    SalePrint sale;
    sale.header.code = 12;
    sale.header.date = QStringLiteral("1405/09/24");
    sale.header.total = 95000;
    sale.header.paid = 95000;
    sale.grid = LineGrid(InvoiceKind::Sale, 4);
    const QList<std::tuple<QString, int, qint64>> lines{{QStringLiteral("دفتر صد برگ"), 2, 20000},
                                                        {QStringLiteral("قلم آبي"), 3, 10000},
                                                        {QStringLiteral("مداد سياه"), 1, 25000}};
    for (int index = 0; index < lines.size(); ++index) {
        GridLine &row = sale.grid.row(index);
        row.goods = std::get<0>(lines[index]);
        row.count = Quantity::fromWhole(std::get<1>(lines[index]));
        row.salePrice = std::get<2>(lines[index]);
        row.total = std::get<1>(lines[index]) * std::get<2>(lines[index]);
    }
    return salePages(sale, receiptShop(), {}, QStringLiteral("www.bazarnova.ir"));
}

// The receipt page as its PDF prints, rasterised by poppler at the printer's dots.
QImage pageAsPrinted(const QList<ReportPage> &pages, int dots, const QString &folder)
{
    const QString pdf = folder + QStringLiteral("/receipt.pdf");
    if (!ReportPainter::writePdf(pages, pdf))
        return {};
    // The resolution comes from the page's own width in mm, so the picture gets the printer's dots
    // across whatever the paper. A page 80 mm wide at 576 dots needs 576 / 80 × 25.4 = 182.88 dpi.
    const double dpi = dots / pages.first().paper.width() * 25.4;
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi, 'f', 3),
                    QStringLiteral("-singlefile"), pdf, folder + QStringLiteral("/receipt")});
    if (!pdftoppm.waitForFinished(20000) || pdftoppm.exitCode() != 0)
        return {};
    // poppler rounds the page up to whole points: the dots past the printer's width are paper only.
    const QImage page(folder + QStringLiteral("/receipt.pgm"));
    // Cutting at the left edge keeps the dots aligned with the printed ones. When the image cannot
    // be loaded the result stays null.
    return page.copy(0, 0, dots, page.height()).convertToFormat(QImage::Format_Grayscale8);
}

// The share of dots that differ, over the larger picture: a black dot of one with no black
// dot of the other within one dot of it (poppler places the page half a dot apart here and there).
double differing(const QImage &printed, const QImage &page)
{
    // Taking the larger size makes ink on a strip that just one picture has count as a difference.
    const int width = qMax(printed.width(), page.width());
    const int height = qMax(printed.height(), page.height());
    // Outside the picture is blank paper, which lets the neighbour search run over the edges.
    const auto black = [](const QImage &image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
    };
    const auto near = [&](const QImage &image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (black(image, x + dx, y + dy))
                    return true;
        return false;
    };
    qint64 differ = 0;
    // Both directions are needed: the first half finds ink that should not be there, the second
    // finds ink that is missing.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differ += (black(printed, x, y) && !near(page, x, y)) || (black(page, x, y) && !near(printed, x, y));
    return double(differ) / (double(width) * height);
}

// Everything one connection to a loopback port 9100 brings, while `send` runs beside it.
QByteArray capturedOverTcp(const std::function<Status(const QString &path)> &send, Status &sent)
{
    // Printing blocks until its bytes are gone and the server blocks while it waits, so the two
    // need separate threads. The server stays on this one, where its sockets are made.
    QTcpServer server;
    // With no port given, the system picks a free one. If this fails, send never runs and sent
    // keeps what the caller put in it, which is why callers start it as a failure.
    if (!server.listen(QHostAddress::LocalHost))
        return {};
    std::thread sender([&] { sent = send(QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort())); });
    QByteArray bytes;
    if (server.waitForNewConnection(10000)) {
        QTcpSocket *socket = server.nextPendingConnection();
        // Ends when the sender closes the line or nothing has come for three seconds.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(3000))
            bytes += socket->readAll();
        // Bytes may still wait in the buffer after the connection has closed.
        bytes += socket->readAll();
    }
    // The thread writes sent and uses the server, both by reference. Joining here makes the result
    // ready for the caller and keeps the server alive until the sender is done, also when no
    // connection came.
    sender.join();
    return bytes;
}

TillSettings till(const QString &printer, int width, bool cut, bool drawer)
{
    TillSettings settings;
    settings.printer = printer;
    settings.rollWidth = width;
    settings.cut = cut;
    settings.drawer = drawer;
    return settings;
}

// The length is given because the third byte is zero and would end a plain C string. ESC p is the
// drawer's pulse.
const QByteArray Pulse("\x1b\x70\x00\x19\xfa", 5);
// This form of GS V feeds the paper to the cutter before it cuts.
const QByteArray Cut("\x1d\x56\x42\x40", 4);

} // namespace

// The bytes are caught at the far end of a real connection, or taken from receiptBytes where just
// the content matters. They are turned back into a picture and compared with the page drawn by its
// PDF, so the raster path is held against a separate one. Needs pdftoppm and socat.
class ThermalReceiptsTest : public QObject {
    Q_OBJECT
private slots:
    void overNetworkLikeThePage_data();
    void overNetworkLikeThePage();
    void overSerialLine();
    void drawerAfterCashOnly_data();
    void drawerAfterCashOnly();
    void reprintIsMarked();
    void zCloseOnTheReceiptPrinter();
    void reprintMarkOnPrintedPages_data();
    void reprintMarkOnPrintedPages();
    void printerFaults_data();
    void printerFaults();
};

void ThermalReceiptsTest::overNetworkLikeThePage_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("dots");
    QTest::addColumn<bool>("cut");
    // The heads print 8 dots to the mm over 48 and 72 mm, narrower than the paper. Both widths
    // divide by eight and fill whole bytes.
    QTest::newRow("58 mm, cut") << 58 << 384 << true;
    QTest::newRow("80 mm, torn off") << 80 << 576 << false;
}

void ThermalReceiptsTest::overNetworkLikeThePage()
{
    QFETCH(int, width);
    QFETCH(int, dots);
    QFETCH(bool, cut);
    const QList<ReportPage> pages = receiptPages();
    // Starts as a failure, so a send that never ran cannot pass for a success.
    Status sent = failed({});
    const QByteArray bytes =
        capturedOverTcp([&](const QString &path) { return printReceipt(pages, till(path, width, cut, true), false); },
                        sent);
    QVERIFY2(sent, qPrintable(sent.error()));
    const Printed printed = readBack(bytes);
    QVERIFY(printed.initialised);
    QCOMPARE(printed.image.width(), dots);
    // Checked both ways: a till without a cutter must not be sent the cut.
    QCOMPARE(printed.tail.startsWith(Cut), cut);
    QVERIFY(!printed.tail.contains(Pulse)); // no cash asked for
    QTemporaryDir folder;
    const QImage page = pageAsPrinted(pages, dots, folder.path());
    QVERIFY(!page.isNull());
    const double share = differing(printed.image, page);
    // Saved before the comparison, so the picture is there to look at when it fails.
    printed.image.save(outputPath(QStringLiteral("thermal-receipt-%1mm.png").arg(width)));

    // The share is taken over the whole paper, most of it white, so 1 % is small against the page
    // but not against its ink.
    QVERIFY2(share <= 0.01, qPrintable(QStringLiteral("%1 % of the dots differ").arg(share * 100)));
    // Not a blank roll: the receipt's text is there.
    qint64 black = 0;
    for (int y = 0; y < printed.image.height(); ++y)
        for (int x = 0; x < dots; ++x)
            black += qGray(printed.image.pixel(x, y)) < 128;
    // A page with little ink could differ from a blank roll by less than the limit above, so at
    // least 1 % of the dots must be black as well.
    QVERIFY(black > printed.image.width() * printed.image.height() / 100);
}

void ThermalReceiptsTest::overSerialLine()
{
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("printer"));
    const QString captured = folder.filePath(QStringLiteral("captured.bin"));
    // One pseudo-terminal whose other end socat copies into a file until the program closes it.
    QProcess socat;
    // With wait-slave socat waits for the program to open the line, and ends once the line is
    // closed again.
    socat.start(QStringLiteral("socat"),
                {QStringLiteral("-u"), QStringLiteral("pty,raw,echo=0,wait-slave,link=") + device,
                 QStringLiteral("OPEN:") + captured + QStringLiteral(",creat,trunc")});
    QVERIFY(socat.waitForStarted());
    // The link appears when the pseudo-terminal is ready; printing before that would find no port.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(device), 5000);
    const QList<ReportPage> pages = receiptPages();
    const TillSettings settings = till(QStringLiteral("serial:") + device + QStringLiteral("@19200"), 58, true, true);
    const Status sent = printReceipt(pages, settings, true);
    QVERIFY2(sent, qPrintable(sent.error()));
    // Once socat has ended, the file is complete and can be read in one go.
    QVERIFY(socat.waitForFinished(10000));
    QFile file(captured);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The line must change nothing. Raster data holds every sort of byte, so a terminal that
    // translated line ends or swallowed control characters would show here.
    QCOMPARE(bytes, receiptBytes(pages, settings, true));
    const Printed printed = readBack(bytes);
    // The last argument of printReceipt said cash, and the drawer opens after the cut.
    QCOMPARE(printed.tail, Cut + Pulse);
    const QImage page = pageAsPrinted(pages, 384, folder.path());
    QVERIFY(differing(printed.image, page) <= 0.01);
}

void ThermalReceiptsTest::drawerAfterCashOnly_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("paid");
    QTest::addColumn<bool>("drawerFitted");
    QTest::addColumn<bool>("pulse");
    QTest::addColumn<qint64>("tenderedCash"); // -1: stored without the tender
    QTest::newRow("cash sale") << int(InvoiceKind::Sale) << qint64(95000) << true << true << qint64(-1);
    // An invoice alone does not open the drawer; money has to change hands.
    QTest::newRow("sale on credit, nothing received")
        << int(InvoiceKind::Sale) << qint64(0) << true << false << qint64(-1);
    // Cash going out needs the drawer as much as cash coming in.
    QTest::newRow("cash paid back on a return")
        << int(InvoiceKind::SaleReturn) << qint64(20000) << true << true << qint64(-1);
    QTest::newRow("cash sale, no drawer on this till")
        << int(InvoiceKind::Sale) << qint64(95000) << false << false << qint64(-1);
    QTest::newRow("purchase paid to a supplier")
        << int(InvoiceKind::Purchase) << qint64(95000) << true << false << qint64(-1);
    // The invoice counts as paid in full, yet none of it is cash. When the tender is known it
    // decides, not the paid amount.
    QTest::newRow("tender paid all by card") << int(InvoiceKind::Sale) << qint64(95000) << true << false << qint64(0);
    // 45,000 of the 95,000 is cash, and any cash is enough.
    QTest::newRow("tender half cash, half card")
        << int(InvoiceKind::Sale) << qint64(95000) << true << true << qint64(45000);
}

void ThermalReceiptsTest::drawerAfterCashOnly()
{
    QFETCH(int, kind);
    QFETCH(qint64, paid);
    QFETCH(bool, drawerFitted);
    QFETCH(bool, pulse);
    QFETCH(qint64, tenderedCash);
    InvoiceHeader header;
    header.kind = InvoiceKind(kind);
    header.paid = paid;
    // Zero has to stay a known amount: "no cash in the tender" keeps the drawer shut, while "no
    // tender stored" falls back on the paid amount.
    const std::optional<qint64> tendered = tenderedCash < 0 ? std::nullopt : std::optional<qint64>(tenderedCash);
    Status sent = failed({});
    const QByteArray bytes = capturedOverTcp(
        [&](const QString &path) {
            // Two conditions meet here: the till's settings say whether a drawer is fitted,
            // paidInCash whether this invoice calls for it.
            return printReceipt(receiptPages(), till(path, 58, true, drawerFitted), paidInCash(header, tendered));
        },
        sent);
    QVERIFY(sent);
    // The whole tail is compared, so a second pulse or a pulse before the cut fails too.
    QCOMPARE(readBack(bytes).tail, pulse ? Cut + Pulse : Cut);
}

void ThermalReceiptsTest::reprintIsMarked()
{
    const QList<ReportPage> pages = receiptPages();
    // Nothing is sent in this test; the path just fills the settings from which receiptBytes makes
    // its bytes.
    const TillSettings settings = till(QStringLiteral("tcp://127.0.0.1"), 58, true, true);
    const Printed first = readBack(receiptBytes(pages, settings, false));
    const Printed again = readBack(receiptBytes(pages, settings, false, true));
    // The mark comes above, the receipt under it unchanged.
    QVERIFY(again.image.height() > first.image.height());
    // The added height is the height of the mark, so the receipt proper starts at this row.
    const int shift = again.image.height() - first.image.height();
    // Compared dot for dot with no tolerance, as both pictures come from the same raster.
    QCOMPARE(again.image.copy(0, shift, 384, first.image.height()), first.image);
    again.image.save(outputPath(QStringLiteral("thermal-reprint.png")));
}

void ThermalReceiptsTest::zCloseOnTheReceiptPrinter()
{
    // The shift's Z page at the roll's width, as the shift screen hands it to the till.
    ShiftRow shift{7,
                   QStringLiteral("صندوق 1"),
                   QStringLiteral("مريم"),
                   QStringLiteral("1405/09/24"),
                   QStringLiteral("1405/09/24 08:00"),
                   500000,
                   true};
    // The expected cash is 500,000 + 1,250,000 - 50,000 = 1,700,000. The 800,000 by card never
    // reach the drawer and are left out.
    ShiftFigures figures;
    figures.openingFloat = 500000;
    figures.cashReceived = 1250000;
    figures.cashRefunded = 50000;
    figures.cardReceived = 800000;
    figures.expectedCash = 1700000;
    ZCloseRow z;
    z.number = 3;
    z.shift = 7;
    z.till = shift.till;
    z.cashier = shift.cashier;
    z.day = shift.day;
    z.closed = QStringLiteral("1405/09/24 16:00");
    z.openingFloat = 500000;
    z.expected = 1700000;
    z.counted = 1690000;
    // Counted less expected: 1,690,000 - 1,700,000, so a shortage is negative.
    z.difference = -10000;
    // The page is laid out for 80 mm, the same as the roll width in the settings below.
    const QList<ReportPage> pages = shiftReportPages(shift, figures, z, QStringLiteral("فروشگاه نور"), 80);
    // A drawer is fitted on purpose: the missing pulse then comes from the way a Z is printed, not
    // from the till.
    const TillSettings settings = till({}, 80, true, true);
    Status sent = failed({});
    const QByteArray bytes = capturedOverTcp(
        [&](const QString &path) {
            // The port is known once the server listens, so the printer's path is filled into a
            // copy at that moment.
            TillSettings on = settings;
            on.printer = path;
            return printOnReceiptPrinter(pages, on);
        },
        sent);
    QVERIFY2(sent, qPrintable(sent.error()));
    const Printed printed = readBack(bytes);
    QVERIFY(printed.initialised);
    QCOMPARE(printed.image.width(), 576);
    QCOMPARE(printed.tail, Cut); // never the drawer with a Z
    QTemporaryDir folder;
    const QImage page = pageAsPrinted(pages, 576, folder.path());
    QVERIFY(differing(printed.image, page) <= 0.01);
    printed.image.save(outputPath(QStringLiteral("z-close-thermal-80.png")));
}

void ThermalReceiptsTest::reprintMarkOnPrintedPages_data()
{
    QTest::addColumn<bool>("roll");
    QTest::newRow("receipt roll: the page grows by the strip") << true;
    QTest::newRow("A5 sheet: the mark in the corner") << false;
}

// The mark is put on pages that may go to any printer, so places are checked on the page itself,
// not in printer bytes.
void ThermalReceiptsTest::reprintMarkOnPrintedPages()
{
    QFETCH(bool, roll);
    SalePrint sale;
    sale.header.code = 12;
    sale.header.date = QStringLiteral("1405/09/24");
    sale.header.total = sale.header.paid = 20000;
    sale.grid = LineGrid(InvoiceKind::Sale, 1);
    sale.grid.row(0).goods = QStringLiteral("دفتر");
    sale.grid.row(0).count = Quantity::fromWhole(1);
    sale.grid.row(0).salePrice = sale.grid.row(0).total = 20000;
    ShopSettings shop = receiptShop();
    shop.printPaper = roll ? 1 : 0;
    const QList<ReportPage> pages = salePages(sale, shop, {}, {});
    // Returns new pages; the unmarked ones are still needed below to compare with.
    const QList<ReportPage> marked = markedAsReprint(pages);
    QVERIFY(ReportPainter::writePdf(marked, outputPath(roll ? QStringLiteral("reprint-roll.pdf")
                                                            : QStringLiteral("reprint-a5.pdf"))));
    QCOMPARE(marked.size(), pages.size());
    QCOMPARE(marked.first().textsOf(QStringLiteral("ReprintMark")), QStringList{TillTexts::ReprintMark});
    // The mark is the first text of the page. The loop below relies on that when it skips one
    // entry.
    const QRectF mark = marked.first().texts.first().rect;
    // Nothing the page draws lies under the mark: on the roll every box moved below it, on a
    // sheet the corner it takes is blank paper on the page as it was.
    if (roll) {
        for (const PlacedText &text : marked.first().texts.mid(1))
            QVERIFY2(text.rect.top() >= mark.bottom(), qPrintable(text.text));
    } else {
        // Page measures are in mm; at 8 dots to the mm the corner is checked about as finely as a
        // receipt printer prints.
        constexpr double kDotsPerMm = 8;
        QImage page((pages.first().paper * kDotsPerMm).toSize(), QImage::Format_Grayscale8);
        // A new QImage holds arbitrary dots, which could be taken for ink.
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.scale(kDotsPerMm, kDotsPerMm);
        ReportPainter::paintPage(pages.first(), painter);
        // Painting has to be finished before the dots are read.
        painter.end();
        const QRect corner = QRectF(mark.topLeft() * kDotsPerMm, mark.size() * kDotsPerMm).toRect();
        // QRect's bottom and right are the last dots inside it, so both loops include them. The
        // limit of 200 also catches the pale edges of smoothed text.
        for (int y = corner.top(); y <= corner.bottom(); ++y)
            for (int x = corner.left(); x <= corner.right(); ++x)
                QVERIFY2(qGray(page.pixel(x, y)) > 200, qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
    }
    // One text more and no other lost.
    QCOMPARE(marked.first().texts.size(), pages.first().texts.size() + 1);
    // A roll can grow by the strip; a sheet has a fixed size and must keep it.
    QCOMPARE(marked.first().paper.height() > pages.first().paper.height(), roll);
}

void ThermalReceiptsTest::printerFaults_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTcpServer closed;
    // Listening for a moment finds a port that was free, and closing it makes a connection there
    // be refused at once instead of timing out.
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close(); // nothing listens there now
    // The message carries host and port as well as the system's own reason, in English.
    QTest::newRow("nothing listens") << QStringLiteral("tcp://127.0.0.1:%1").arg(port)
                                     << PrinterTexts::Refused.arg(QStringLiteral("127.0.0.1:%1").arg(port),
                                                                  QStringLiteral("Connection refused"));
    QTest::newRow("no such serial port") << QStringLiteral("serial:/dev/ttyBAZARNOVA9")
                                         << PrinterTexts::PortMissing.arg(QStringLiteral("/dev/ttyBAZARNOVA9"));
    QTest::newRow("not a path") << QStringLiteral("lpt1") << PrinterTexts::BadPath.arg(QStringLiteral("lpt1"));
    // An empty path means no printer was chosen, which is told apart from a path that cannot be
    // read.
    QTest::newRow("none set") << QString() << PrinterTexts::NoPrinter;
}

void ThermalReceiptsTest::printerFaults()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    // Cut, drawer and cash are all on, so nothing but the path can stand in the way. The fault
    // must come back as a message.
    const Status sent = printReceipt(receiptPages(), till(path, 58, true, true), true);
    QVERIFY(!sent);
    QCOMPARE(sent.error(), message);
}

QTEST_MAIN(ThermalReceiptsTest)
#include "tst_thermal_receipts.moc"
