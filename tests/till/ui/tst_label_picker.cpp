// The label screen: goods and counts picked from a purchase, the low-stock list and the goods list, barcodes
// given to goods without one, then the A4 sheet (read back with zbarimg) or the roll.
#include "invoices/ui/LabelPicker.h"
#include "printing/ReportPainter.h"
#include "support/EntryKeys.h"
#include "support/LowStockScene.h"
#include "support/ScreenFixtures.h"
#include "till/TillSettings.h"

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

QStringList listed(const QList<LabelGoods> &labels)
{
    QStringList rows;
    for (const LabelGoods &label : labels)
        rows << QStringLiteral("%1:%2:%3").arg(label.name).arg(label.price).arg(label.count);
    return rows;
}

// Every code zbarimg finds on the pages, each once, sorted.
QStringList readBack(const QList<ReportPage> &pages)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    if (!ReportPainter::writePdf(pages, pdf))
        return {QStringLiteral("no PDF")};
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                                   pdf, folder.filePath(QStringLiteral("sheet"))});
    QStringList found;
    for (const QString &image : QDir(folder.path()).entryList({QStringLiteral("sheet*.pgm")})) {
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), folder.filePath(image)});
        zbar.waitForFinished(30000);
        found += QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    found.removeDuplicates();
    found.sort();
    return found;
}

} // namespace

class LabelPickerTest : public QObject {
    Q_OBJECT
private slots:
    void picksFromEverySourceAndPrintsTheSheet();
    void purchaseThatIsNotThere();
    void rollToAQueueThatRefuses();
};

void LabelPickerTest::picksFromEverySourceAndPrintsTheSheet()
{
    LowStockScene scene;
    // Half a pencil keeps it below its minimum; the notebooks bought take theirs above.
    const qint64 purchase = scene.storePurchase("1405/09/12", 2,
                                                {{"دفتر", "3", "15,000", "20,000"},
                                                 {"قلم", "1", "7,500", "10,000"},
                                                 {"مداد", "0.5", "20,000", "30,000"}});
    QVERIFY(scene.goods.change(2, QStringLiteral("قلم"), QStringLiteral("10,000"), QStringLiteral("4006381333931")));
    LabelPicker screen(scene.context);
    QVERIFY(showActive(&screen));
    // A label for each unit bought, and one for the part of a unit.
    press(screen, Qt::Key_F2);
    type(screen, QString::number(purchase));
    press(screen, Qt::Key_Return);
    QCOMPARE(listed(screen.labels()), (QStringList{"دفتر:20000:3", "قلم:10000:1", "مداد:30000:1"}));
    // The low-stock goods: the pencil, listed already, takes one more.
    press(screen, Qt::Key_F3);
    // And the eraser picked from the goods list, two of it.
    screen.addGoods(*scene.goods.byCode(4), 2);
    QCOMPARE(listed(screen.labels()), (QStringList{"دفتر:20000:3", "قلم:10000:1", "مداد:30000:2", "پاک کن:5000:2"}));
    press(screen, Qt::Key_Down);
    press(screen, Qt::Key_Down);
    QVERIFY(screen.grab().save(outputPath(QStringLiteral("label-picker.png"))));
    press(screen, Qt::Key_F9);
    QVERIFY(scene.messages.texts().isEmpty());
    // Goods without a barcode got one from the shop's prefix, stored; the pen kept its own.
    const QString notebook = scene.goods.byCode(1)->barcode;
    const QString pencil = scene.goods.byCode(3)->barcode;
    const QString eraser = scene.goods.byCode(4)->barcode;
    QVERIFY(notebook.startsWith(QStringLiteral("200")) && notebook.size() == 13);
    QCOMPARE(QSet<QString>({notebook, pencil, eraser}).size(), 3);
    QCOMPARE(scene.goods.byCode(2)->barcode, QStringLiteral("4006381333931"));
    QCOMPARE(scene.reports.previews, 1);
    const QList<ReportPage> pages = scene.reports.previewed;
    QCOMPARE(pages.size(), 1); // 8 labels of the 8 × 3 sheet
    QVERIFY(ReportPainter::writePdf(pages, outputPath(QStringLiteral("label-picker-sheet.pdf"))));
    QStringList expected{"EAN-13:" + notebook, "EAN-13:" + pencil, "EAN-13:" + eraser, "EAN-13:4006381333931"};
    expected.sort();
    QCOMPARE(readBack(pages), expected);
}

void LabelPickerTest::purchaseThatIsNotThere()
{
    LowStockScene scene;
    LabelPicker screen(scene.context);
    QVERIFY(showActive(&screen));
    press(screen, Qt::Key_F2);
    type(screen, QStringLiteral("999"));
    press(screen, Qt::Key_Return);
    QCOMPARE(scene.messages.texts(), QStringList{LabelPickerTexts::NoPurchase.arg(QStringLiteral("999"))});
    QVERIFY(screen.labels().isEmpty());
    // Nothing picked: nothing prints, and it says so.
    scene.messages.clear();
    press(screen, Qt::Key_F9);
    QCOMPARE(scene.messages.texts(), QStringList{LabelTexts::NoLabels});
    QCOMPARE(scene.reports.previews, 0);
}

void LabelPickerTest::rollToAQueueThatRefuses()
{
    LowStockScene scene;
    TillSettings till;
    till.labelRoll = LabelRoll{50, 30, QStringLiteral("bazarnova-no-such-queue")};
    till.save(scene.context.settings);
    LabelPicker screen(scene.context);
    QVERIFY(showActive(&screen));
    screen.addGoods(*scene.goods.byCode(1), 2);
    press(screen, Qt::Key_F10);
    const QString refused = LabelTexts::RollRefused.arg(QStringLiteral("bazarnova-no-such-queue"), QString());
    QCOMPARE(scene.messages.texts().size(), 1);
    QVERIFY2(scene.messages.lastText().startsWith(refused), qPrintable(scene.messages.lastText()));
    QVERIFY(scene.messages.lastText().size() > refused.size()); // and why, as lp said it
}

QTEST_MAIN(LabelPickerTest)
#include "tst_label_picker.moc"
