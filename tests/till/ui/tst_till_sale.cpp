// A sale at the till with its thermal printer captured on a loopback port 9100: the receipt
// and the drawer's pulse after cash only, a printer that is down, a scale label scanned into the grid.
#include "catalogue/ScaleBarcode.h"
#include "invoices/ui/InvoiceEntryScreen.h"
#include "support/EntryKeys.h"
#include "support/KeyTyping.h"
#include "support/SaleScene.h"
#include "support/ScreenFixtures.h"
#include "till/PrinterLine.h"
#include "till/Till.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

const QString Notebook = QStringLiteral("6260000000011"); // دفتر, 20,000
const QString Pen = QStringLiteral("6260000000028");      // قلم, 10,000
const QByteArray Pulse("\x1b\x70\x00\x19\xfa", 5);
const QByteArray Raster("\x1d\x76\x30\x00", 4);

// The sale scene with barcodes, a till whose printer listens on a loopback port and has a
// drawer, and a scale whose labels weigh goods by their code.
struct TillScene : SaleScene {
    TillScene()
    {
        for (const auto &[code, barcode] : QList<std::pair<int, QString>>{{1, Notebook}, {2, Pen}})
            exec(QStringLiteral("UPDATE Data_Anbar SET Barcode = '%1' WHERE Code = %2").arg(barcode).arg(code));
        ShopSettings shop;
        shop.quickSalePrint = 1;
        session.setSettings(shop);
        printer.listen(QHostAddress::LocalHost);
        TillSettings till;
        till.printer = QStringLiteral("tcp://127.0.0.1:%1").arg(printer.serverPort());
        till.drawer = true;
        till.scalePatterns = {QStringLiteral("21,5,weight,3,check")};
        till.save(context.settings);
    }
    // What the printer received since the last call, every connection in turn.
    QByteArray printed()
    {
        QByteArray bytes;
        while (printer.waitForNewConnection(200)) {
            QTcpSocket *socket = printer.nextPendingConnection();
            while (socket->waitForReadyRead(500))
                bytes += socket->readAll();
            bytes += socket->readAll();
            delete socket;
        }
        return bytes;
    }
    QTcpServer printer;
};

void scan(QDialog &screen, const QString &digits)
{
    type(screen, digits);
    press(screen, Qt::Key_Return);
}

QString label(const QString &twelve)
{
    return twelve + QString::number(ean13CheckDigit(twelve));
}

} // namespace

class TillSaleTest : public QObject {
    Q_OBJECT
private slots:
    void receiptAndDrawer_data();
    void receiptAndDrawer();
    void printerDownKeepsTheSale();
    void drawerOnItsKey();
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
        pickPartyWhenAsked("1");
        press(screen, Qt::Key_Return);
        press(screen, Qt::Key_Return);
    }
    for (const QString &digits : {Notebook, Pen, Notebook})
        scan(screen, digits);
    if (quickCashSale) {
        press(screen, Qt::Key_F4);
    } else {
        QVERIFY(goToDiscount(screen));
        press(screen, Qt::Key_Return); // no discount
        type(screen, QStringLiteral("0"));
        scene.messages.answerYes(); // print
        press(screen, Qt::Key_Return);
    }
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Data_FactKh1").toInt(), 1);
    const QByteArray bytes = scene.printed();
    QVERIFY(bytes.startsWith(QByteArray("\x1b\x40", 2) + Raster));
    QCOMPARE(bytes.endsWith(Pulse), pulse);
    QCOMPARE(bytes.count(Pulse), pulse ? 1 : 0);
    QCOMPARE(scene.reports.previews + scene.reports.prints, 0); // the thermal printer took it
}

void TillSaleTest::printerDownKeepsTheSale()
{
    TillScene scene;
    const quint16 port = scene.printer.serverPort();
    scene.printer.close();
    InvoiceEntryScreen screen(scene.context, InvoiceKind::Sale, EntryMode::Add);
    screen.startAtGoods();
    QVERIFY(showActive(&screen));
    scan(screen, Notebook);
    press(screen, Qt::Key_F4);
    // Stored, the receipt's failure said, and no drawer either: the pulse goes by the same printer.
    QCOMPARE(scene.value("SELECT COUNT(*) FROM Data_FactKh1").toInt(), 1);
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
    QCOMPARE(scene.printed(), Pulse);
    QVERIFY(scene.messages.texts().isEmpty());
}

void TillSaleTest::scaleLabelInTheGrid_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("1.250 kg of notebooks") << label("210000101250") << "دفتر:1.25:20,000:25,000" << QString();
    QTest::newRow("wrong check digit") << QStringLiteral("2100001012509") << QString()
                                       << ScaleTexts::WrongCheckDigit.arg(QStringLiteral("2100001012509"));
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
    QCOMPARE(shown, line.isEmpty() ? QStringLiteral(":::") : line);
    QCOMPARE(scene.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

QTEST_MAIN(TillSaleTest)
#include "tst_till_sale.moc"
