// A sale at the till with its thermal printer captured on a loopback port 9100: the receipt
// and the drawer's pulse after cash only, a printer that is down, a scale label scanned into the grid.
#include "catalogue/ScaleBarcode.h"
#include "invoices/ui/InvoiceEntryScreen.h"
#include "invoices/ui/InvoiceRegister.h"
#include "support/EntryKeys.h"
#include "support/KeyTyping.h"
#include "support/SaleScene.h"
#include "support/ScreenFixtures.h"
#include "till/EscPos.h"
#include "till/PoleDisplay.h"
#include "till/PrinterLine.h"
#include "till/Till.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// SQL in TillScene gives this barcode to goods 1 and the pen's to goods 2, so a scan of these
// digits finds a line to sell.
const QString Notebook = QStringLiteral("6260000000011"); // دفتر, 20,000
const QString Pen = QStringLiteral("6260000000028");      // قلم, 10,000
// The length is passed because the third byte is zero. Without it the array would end there and
// hold two bytes instead of five.
const QByteArray Pulse("\x1b\x70\x00\x19\xfa", 5);
// Here the zero is the last byte, kept by the explicit length. These are the first 4 of the 8
// header bytes that reprintStrip() and markedAsReprint() skip.
const QByteArray Raster("\x1d\x76\x30\x00", 4);

// The sale scene with barcodes, a till whose printer listens on a loopback port and has a
// drawer, and a scale whose labels weigh goods by their code.
struct TillScene : SaleScene {
    // Everything is saved here, before a test builds its screen. A test that needs other till
    // settings loads these, changes them and saves again before its own screen.
    TillScene()
    {
        for (const auto &[code, barcode] : QList<std::pair<int, QString>>{{1, Notebook}, {2, Pen}})
            exec(QStringLiteral("UPDATE Data_Anbar SET Barcode = '%1' WHERE Code = %2").arg(barcode).arg(code));
        ShopSettings shop;
        shop.quickSalePrint = 1;
        session.setSettings(shop);
        // No port is given, so the system picks a free one. Listening therefore has to come before
        // serverPort() is read for the printer's address.
        printer.listen(QHostAddress::LocalHost);
        TillSettings till;
        till.printer = QStringLiteral("tcp://127.0.0.1:%1").arg(printer.serverPort());
        till.drawer = true;
        // In 2100001012502 the pattern reads 21, then goods code 00001, then weight 01250 with 3
        // decimals, which is 1.250, then check digit 2.
        till.scalePatterns = {QStringLiteral("21,5,weight,3,check")};
        till.save(context.settings);
    }
    // What the printer received since the last call, every connection in turn.
    QByteArray printed()
    {
        // Each call empties what has come in, so a later call returns only newer bytes. With no
        // connection it gives an empty array after about 200 ms, which is how tests show that
        // nothing was sent.
        QByteArray bytes;
        while (printer.waitForNewConnection(200)) {
            QTcpSocket *socket = printer.nextPendingConnection();
            // The wait ends when the sender disconnects or stays quiet for 500 ms. A receipt may
            // come in several pieces, so one read would not do.
            while (socket->waitForReadyRead(500))
                bytes += socket->readAll();
            // Bytes may still be buffered when the wait ends, and they are taken here.
            bytes += socket->readAll();
            delete socket;
        }
        return bytes;
    }
    QTcpServer printer;
};

// The digits are typed and Return ends them, the same keys for goods barcodes and scale labels.
void scan(QDialog &screen, const QString &digits)
{
    type(screen, digits);
    press(screen, Qt::Key_Return);
}

// The raster rows of the «چاپ مجدد» strip, as a reprint's first band begins with them.
QByteArray reprintStrip()
{
    // With no receipt content passed in, the picture holds the mark alone, so its rows can be
    // compared with the top of a full reprint.
    const QImage strip = EscPos::receiptImage({}, EscPos::kDots58, TillTexts::ReprintMark);
    // Two start bytes and the 8-byte raster header are skipped. One dot is one bit, so a strip 40
    // rows high takes 40 * kDots58 / 8 bytes, and the cut drops whatever follows the rows.
    return EscPos::receipt(strip, false).mid(2 + 8, qsizetype(strip.height()) * EscPos::kDots58 / 8);
}

// Only the picture rows are compared. The raster header carries the height, which differs between
// the strip alone and a whole receipt, so comparing from the first byte would fail.
bool markedAsReprint(const QByteArray &bytes)
{
    return bytes.mid(2 + 8).startsWith(reprintStrip());
}

// Takes exactly twelve digits and adds the EAN-13 check digit. For 210000101250 the odd places sum
// to 9 and the even ones to 3, so 9 + 3 * 3 = 18, and 2 brings it to 20.
QString label(const QString &twelve)
{
    return twelve + QString::number(ean13CheckDigit(twelve));
}

} // namespace

// Every test builds its own TillScene, so sales, rights, messages and printed bytes do not carry
// over from one to the next.
class TillSaleTest : public QObject {
    Q_OBJECT
private slots:
    void receiptAndDrawer_data();
    void receiptAndDrawer();
    void printerDownKeepsTheSale();
    void drawerOnItsKey();
    void drawerKeyOnlyInANewSale();
    void reprintLastReceipt_data();
    void reprintLastReceipt();
    void reprintFromTheRegister();
    void poleShowsTheScannedLine();
    void poleThatFailsIsSaidOnce();
    void scaleLabelInTheGrid_data();
    void scaleLabelInTheGrid();
};

void TillSaleTest::receiptAndDrawer_data()
{
    QTest::addColumn<bool>("quickCashSale");
    QTest::addColumn<bool>("pulse");
    QTest::newRow("cash sale by scans and F4") << true << true;
    QTest::newRow("sale on credit, nothing received") << false << false;
}

void TillSaleTest::receiptAndDrawer()
{
    QFETCH(bool, quickCashSale);
    QFETCH(bool, pulse);
    TillScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    screen.startAtGoods();
    QVERIFY(showActive(&screen));
    if (!quickCashSale) {
        // A sale on credit is a customer's: back to the name, the customer picked.
        for (int back = 0; back < 3; ++back)
            press(screen, Qt::Key_Control);
        // The pick is arranged before the Return keys that lead to it.
        pickPartyWhenAsked("1");
        press(screen, Qt::Key_Return);
        press(screen, Qt::Key_Return);
    }
    // The notebook comes twice with the pen between, so the sale is worth 50,000.
    for (const QString &digits : {Notebook, Pen, Notebook})
        scan(screen, digits);
    if (quickCashSale) {
        press(screen, Qt::Key_F4);
    } else {
        QVERIFY(goToDiscount(screen));
        press(screen, Qt::Key_Return); // no discount
        type(screen, QStringLiteral("0"));
        // The answer has to be ready before Return stores the sale. The F4 path gives none, since
        // the scene sets quickSalePrint.
        scene.messages.answerYes(); // print
        press(screen, Qt::Key_Return);
    }
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Data_FactKh1").toInt(), 1);
    const QByteArray bytes = scene.printed();
    QVERIFY(bytes.startsWith(QByteArray("\x1b\x40", 2) + Raster));
    // The end check puts the pulse after the receipt, and the count below shows it is sent once
    // and not also earlier.
    QCOMPARE(bytes.endsWith(Pulse), pulse);
    QCOMPARE(bytes.count(Pulse), pulse ? 1 : 0);
    QCOMPARE(scene.reports.previews + scene.reports.prints, 0); // the thermal printer took it
}

void TillSaleTest::printerDownKeepsTheSale()
{
    TillScene scene;
    // The port is read before close(), because a closed server reports port 0 and the expected
    // message needs the real one.
    const quint16 port = scene.printer.serverPort();
    scene.printer.close();
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    screen.startAtGoods();
    QVERIFY(showActive(&screen));
    scan(screen, Notebook);
    press(screen, Qt::Key_F4);
    // Stored, the receipt's failure said, and no drawer either: the pulse goes by the same printer.
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Data_FactKh1").toInt(), 1);
    // The same text is expected twice, once inside the message about the unprinted receipt and
    // once alone for the drawer.
    const QString refused =
        PrinterTexts::Refused.arg(QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("Connection refused"));
    QCOMPARE(scene.messages.texts(),
             (QStringList{InvoiceTexts::Stored, TillTexts::StoredNotPrinted.arg(QStringLiteral("1"), refused),
                          refused}));
}

void TillSaleTest::drawerOnItsKey()
{
    TillScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    screen.startAtGoods();
    QVERIFY(showActive(&screen));
    press(screen, Qt::Key_F11);
    // Equality, not a search: the key sends the five pulse bytes and nothing of a receipt.
    QCOMPARE(scene.printed(), Pulse);
    QVERIFY(scene.messages.texts().isEmpty());
}

void TillSaleTest::drawerKeyOnlyInANewSale()
{
    TillScene scene;
    const qint64 code = scene.storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "1", "20,000"}}, "20000");
    for (const EntryMode mode : {EntryMode::View, EntryMode::Change}) {
        InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, mode, code);
        QVERIFY(showActive(&screen));
        press(screen, Qt::Key_F11);
        QVERIFY(scene.printed().isEmpty());
    }
    // A return is no sale at the counter either.
    InvoiceEntryScreen back(scene.context, InvoiceKind::SaleReturn, EntryMode::Add);
    QVERIFY(showActive(&back));
    press(back, Qt::Key_F11);
    QVERIFY(scene.printed().isEmpty());
    // In a new sale, without the right: refused, no pulse.
    scene.session.setRights(RightSet::of(Role::Accountant));
    InvoiceEntryScreen sale(scene.context, InvoiceKind::Sale, EntryMode::Add);
    QVERIFY(showActive(&sale));
    press(sale, Qt::Key_F11);
    QVERIFY(scene.printed().isEmpty());
    // Nothing clears the messages in this test, so a single text here also proves that the key
    // said nothing in the view, change and return screens.
    QCOMPARE(scene.messages.texts(), QStringList{TillTexts::NoRight.arg(TillTexts::DrawerRight)});
}

void TillSaleTest::reprintLastReceipt_data()
{
    QTest::addColumn<bool>("saleFirst");
    QTest::addColumn<bool>("mayReprint");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("the last sale, marked, no drawer") << true << true << true << QStringList();
    QTest::newRow("no sale stored at this till yet") << false << true << false << QStringList{TillTexts::NoLastReceipt};
    QTest::newRow("without the right, no supervisor")
        << true << false << false << QStringList{RightTexts::askOverride({Right::Reprint})};
}

void TillSaleTest::reprintLastReceipt()
{
    QFETCH(bool, saleFirst);
    QFETCH(bool, mayReprint);
    QFETCH(bool, printed);
    QFETCH(QStringList, messages);
    TillScene scene;
    QByteArray first;
    if (saleFirst) {
        InvoiceEntryScreen sale(scene.context, InvoiceKind::Sale, EntryMode::Add);
        sale.startAtGoods();
        QVERIFY(showActive(&sale));
        scan(sale, Notebook);
        press(sale, Qt::Key_F4);
        // Reading the first receipt here empties the printer, so the later read holds the reprint
        // alone.
        first = scene.printed();
        QVERIFY(first.endsWith(Pulse));
        QVERIFY(!markedAsReprint(first));
        scene.messages.clear();
    }
    // The right is taken away only after the first sale, so that sale prints normally and just the
    // reprint is refused.
    if (!mayReprint)
        scene.session.setRights(RightSet::of(Role::Cashier).with(Right::Reprint, false));
    // The screen that made the sale is gone by now, so the reprint cannot lean on it.
    InvoiceEntryScreen next(scene.context, InvoiceKind::Sale, EntryMode::Add);
    next.startAtGoods();
    QVERIFY(showActive(&next));
    if (!mayReprint)
        scene.messages.answerNo();
    press(next, Qt::Key_F10);
    const QByteArray again = scene.printed();
    QCOMPARE(!again.isEmpty(), printed);
    if (printed) {
        QVERIFY(markedAsReprint(again));
        QVERIFY(!again.contains(Pulse));
        // The first receipt less its 5 pulse bytes is the bare receipt. The reprint adds the strip
        // to it and must be longer.
        QVERIFY(again.size() > first.size() - Pulse.size());
    }
    QCOMPARE(scene.messages.texts(), messages);
}

void TillSaleTest::reprintFromTheRegister()
{
    TillScene scene;
    // Stored without an entry screen, so the bytes read below come from the register's key.
    scene.storeSale(scene.session.today(), "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}}, "40000");
    InvoiceRegister sales(scene.context, InvoiceKind::Sale);
    QVERIFY(showActive(&sales));
    press(sales, Qt::Key_F9);
    const QByteArray bytes = scene.printed();
    QVERIFY(markedAsReprint(bytes));
    QVERIFY(!bytes.contains(Pulse));
    QVERIFY(scene.messages.texts().isEmpty());
}

void TillSaleTest::poleShowsTheScannedLine()
{
    TillScene scene;
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("pole"));
    const QString captured = folder.filePath(QStringLiteral("pole.bin"));
    QProcess socat;
    // socat stands in for the serial line: it opens a pseudo-terminal linked at the device path
    // and copies what is written there to a file.
    socat.start(QStringLiteral("socat"), {QStringLiteral("-u"), QStringLiteral("pty,raw,echo=0,link=") + device,
                                          QStringLiteral("OPEN:") + captured + QStringLiteral(",creat,trunc")});
    QVERIFY(socat.waitForStarted());
    // A started process may not have made its link yet, and the pole needs the device to exist.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(device), 5000);
    // Loaded first, so that saving the pole keeps the scene's printer, drawer and scale pattern.
    TillSettings till = TillSettings::load(scene.context.settings);
    till.poleDisplay = QStringLiteral("serial:") + device;
    till.save(scene.context.settings);
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    screen.startAtGoods();
    QVERIFY(showActive(&screen));
    scan(screen, Notebook);
    scan(screen, Pen);
    scan(screen, Pen);
    // Each scan shows its own line and the sale's total so far.
    const QByteArray last = Pole::item(Quantity::fromWhole(1), 10000, 40000);
    // The file is opened afresh on each call, and a file not there yet counts as empty, so the
    // polling below can go on.
    const auto capturedBytes = [&] {
        QFile file(captured);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Totals run 20,000, 30,000, 40,000. Waiting for the last one means the earlier two have
    // arrived and need no wait of their own.
    QTRY_VERIFY_WITH_TIMEOUT(capturedBytes().endsWith(last), 5000);
    QVERIFY(capturedBytes().contains(Pole::item(Quantity::fromWhole(1), 20000, 20000)));
    QVERIFY(capturedBytes().contains(Pole::item(Quantity::fromWhole(1), 10000, 30000)));
    PoleDisplay::forTill(QString()); // the line let go before socat stops
    socat.kill();
    socat.waitForFinished();
}

void TillSaleTest::poleThatFailsIsSaidOnce()
{
    TillScene scene;
    TillSettings till = TillSettings::load(scene.context.settings);
    till.poleDisplay = QStringLiteral("serial:/dev/bazarnova-no-pole");
    till.save(scene.context.settings);
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    screen.startAtGoods();
    QVERIFY(showActive(&screen));
    scan(screen, Notebook);
    scan(screen, Pen);
    // No message box stops the scans; the status line says it.
    QVERIFY(scene.messages.texts().isEmpty());
    QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("statusLine"))->text(),
             PrinterTexts::PortMissing.arg(QStringLiteral("/dev/bazarnova-no-pole")));
    // The second scan reached row 1, so the failing pole held up neither line.
    QCOMPARE(cell(screen, 1, GridField::Name), QStringLiteral("قلم"));
}

void TillSaleTest::scaleLabelInTheGrid_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    // Weight 01250 is 1.25, and 1.25 * 20,000 gives 25,000.
    QTest::newRow("1.250 kg of notebooks") << label("210000101250") << "دفتر:1.25:20,000:25,000" << QString();
    QTest::newRow("wrong check digit") << QStringLiteral("2100001012509") << QString()
                                       << ScaleTexts::WrongCheckDigit.arg(QStringLiteral("2100001012509"));
    // The check digit is right and 00042 reads as code 42, so the refusal comes from the goods
    // lookup alone.
    QTest::newRow("goods code the shop lacks")
        << label("210004200500") << QString() << ScaleTexts::UnknownGoods.arg(label("210004200500")).arg(42);
}

void TillSaleTest::scaleLabelInTheGrid()
{
    QFETCH(QString, digits);
    QFETCH(QString, line);
    QFETCH(QString, message);
    TillScene scene;
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    screen.startAtGoods();
    QVERIFY(showActive(&screen));
    scan(screen, digits);
    const QString shown = QStringList{cell(screen, 0, GridField::Name), cell(screen, 0, GridField::Count),
                                      cell(screen, 0, GridField::SalePrice), cell(screen, 0, GridField::Total)}
                              .join(':');
    // Four empty cells joined by colons give three colons, which is what an untouched first row
    // looks like.
    QCOMPARE(shown, line.isEmpty() ? QStringLiteral(":::") : line);
    // An empty message must become an empty list, since a list holding one empty string would not
    // equal it.
    QCOMPARE(scene.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

// The Q_OBJECT class is defined in this .cpp, so its moc output is included after it.
QTEST_MAIN(TillSaleTest)
#include "tst_till_sale.moc"
