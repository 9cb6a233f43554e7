// The program's own printing, through the system's default printer: a stored sale's
// receipt goes straight to the printer (print dialog, then Print), and an A5 invoice is
// printed with the preview's print command. Run by print_through_cups.sh, which gives it
// a CUPS server whose default queue writes PDF files into BAZARNOVA_PRINTED_FOLDER; the
// text of each printed file and its page, against the program's own PDF of the same
// pages, show that what reached the printer is the sale.
#include "invoices/ui/InvoiceEntryScreen.h"
#include "printing/ReportPainter.h"
#include "printing/ui/ReportPageView.h"
#include "printing/ui/ReportPreview.h"
#include "support/ModalDriver.h"
#include "support/SaleScene.h"
#include "till/Labels.h"
#include "widgets/ApplicationLook.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// The printer the script made the default; the print dialog must offer it.
QString expectedPrinter()
{
    return qEnvironmentVariable("BAZARNOVA_TEST_PRINTER");
}

void saveShot(QWidget *window, const QString &name)
{
    QVERIFY(window->grab().save(outputPath(name + QStringLiteral(".png"))));
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Answers the print dialog as a person does: looks at the printer it offers and presses Print.
void printWhenAsked(const QString &shotName, bool *printed)
{
    whenModalShown([shotName, printed](QWidget *modal) {
        auto *dialog = qobject_cast<QPrintDialog *>(modal);
        QVERIFY2(dialog, "no print dialog came up");
        QCOMPARE(dialog->printer()->printerName(), expectedPrinter());
        saveShot(dialog, shotName);
        QPushButton *print = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QVERIFY(print);
        QTest::mouseClick(print, Qt::LeftButton);
        *printed = true;
    });
}

// The program's own preview and printing, keeping the pages it was given.
class KeptPrinting : public ReportPreview {
public:
    void preview(const ReportPages &pages, double zoom) override
    {
        kept = pages.all();
        ReportPreview::preview(pages, zoom);
    }
    void print(const ReportPages &pages) override
    {
        kept = pages.all();
        ReportPreview::print(pages);
    }
    QList<ReportPage> kept;
};

// A sale of two goods, 2 × 20,000 + 1 × 10,000, with the print settings given.
struct PrintScene : SaleScene {
    PrintScene(int typePrint, int stPrint)
    {
        ShopSettings shop;
        shop.shopName = QStringLiteral("فروشگاه نمونه");
        shop.invoiceHeading = QStringLiteral("فاكتور فروش");
        shop.invoiceMessage = QStringLiteral("از خريد شما سپاسگزاريم");
        shop.addressAndPhone = QStringLiteral("تهران، خيابان آزادي");
        shop.webSite = QStringLiteral("www.example.ir");
        shop.printPaper = typePrint;
        shop.printDestination = stPrint;
        if (!SettingsStore(db()).save(shop, {}).ok())
            throw std::runtime_error("settings not stored");
        session.setSettings(shop);
        code = storeSale("1405/09/20", "علي", "رضايي", 1, {{"دفتر", "2", "20,000"}, {"قلم", "1", "10,000"}}, "30000");
    }
    qint64 code = 0;
    KeptPrinting output;
    AppContext printing{session, database, books, messages, drives, settings, files, output, kLegacyShift};
};

QStringList printedFiles()
{
    return QDir(qEnvironmentVariable("BAZARNOVA_PRINTED_FOLDER")).entryList({QStringLiteral("*.pdf")});
}

// The file the queue wrote for the one job sent after `before` was listed, once CUPS has
// finished every job.
void waitForPrintedFile(const QStringList &before, QString *printed)
{
    QStringList added;
    auto finished = [&] {
        added = printedFiles();
        for (const QString &name : before)
            added.removeAll(name);
        return !added.isEmpty() && run(QStringLiteral("lpstat"), {QStringLiteral("-o")}).trimmed().isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(finished(), 60000);
    QCOMPARE(added.size(), 1);
    *printed = QDir(qEnvironmentVariable("BAZARNOVA_PRINTED_FOLDER")).filePath(added.first());
}

// A PDF's text as a reader would copy it: Arabic presentation forms as plain letters,
// without the direction marks.
QString textOf(const QString &pdf)
{
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                             .normalized(QString::NormalizationForm_KC);
    QString plain;
    for (QChar c : text)
        if (c.category() != QChar::Other_Format)
            plain += c;
    return plain;
}

// A PDF's first page in grey at 60 dots per inch (a dot is 1.2 points).
QImage pageOf(const QString &pdf)
{
    const QString base = pdf + QStringLiteral(".page");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-gray"),
                                     QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".pgm"));
}

// Pixels of one page with nothing like them near the same place on the other (a dot
// either way, as centring on a printer's paper may shift a page), over the part the
// two share: a printer's named paper may be a point larger than the program asks for.
qint64 unmatchedPixels(const QImage &page, const QImage &other)
{
    const int width = qMin(page.width(), other.width());
    const int height = qMin(page.height(), other.height());
    auto matchedNearby = [&](int x, int y) {
        const int grey = qGray(page.pixel(x, y));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < height
                    && qAbs(grey - qGray(other.pixel(x + dx, y + dy))) <= 128)
                    return true;
        return false;
    };
    qint64 unmatched = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            unmatched += !matchedNearby(x, y);
    return unmatched;
}

// Unmatched pixels both ways for each inked pixel of the program's own page: 0 is the
// same drawing; a blank sheet or another page comes near 1 or above.
double differenceForInk(const QImage &printed, const QImage &own)
{
    qint64 inked = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            inked += qGray(own.pixel(x, y)) < 128;
    return inked == 0 ? 1.0 : double(unmatchedPixels(printed, own) + unmatchedPixels(own, printed)) / inked;
}

// The printed file holds the sale's words, and its page is the program's own page of
// the same sale: same paper, same drawing.
void checkPrinted(const QString &printed, const QList<ReportPage> &pages, const QStringList &words, const QString &name)
{
    QVERIFY2(!printed.isEmpty(), "the queue wrote no file for the job");
    QCOMPARE(run(QStringLiteral("pdfinfo"), {printed}).contains(QRegularExpression(QStringLiteral("Pages: +1\\n"))),
             true);
    const QString text = textOf(printed);
    for (const QString &word : words)
        QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" is not in the printed text:\n") + text));

    const QString own = outputPath(name + QStringLiteral("-own.pdf"));
    QVERIFY(ReportPainter::writePdf(pages, own).ok());
    const QImage printedPage = pageOf(printed);
    const QImage ownPage = pageOf(own);
    QVERIFY(!printedPage.isNull());
    // The same paper, to within the 2 points (0.7 mm) a printer's description rounds it to.
    QVERIFY2(qAbs(printedPage.width() - ownPage.width()) <= 2 && qAbs(printedPage.height() - ownPage.height()) <= 2,
             qPrintable(QStringLiteral("printed %1 × %2 dots, the program's own %3 × %4")
                            .arg(printedPage.width())
                            .arg(printedPage.height())
                            .arg(ownPage.width())
                            .arg(ownPage.height())));
    // Glyphs come out of the printer's converter smoothed a little differently.
    const double difference = differenceForInk(printedPage, ownPage);
    qInfo("%s: %.3f pixels differ from the program's own PDF for each inked one", qPrintable(name), difference);
    QVERIFY2(difference < 0.1, qPrintable(QString::number(difference)));
    // To look at.
    const QString kept = outputPath(name + QStringLiteral("-printed.pdf"));
    QFile::remove(kept);
    QVERIFY(QFile::copy(printed, kept));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), printed,
                                     outputPath(name + QStringLiteral("-printed"))});
}

} // namespace

class PrintThroughCupsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void receiptStraightToThePrinter();
    void a5InvoiceFromThePreview();
    void labelsOnTheRoll();
};

void PrintThroughCupsTest::initTestCase()
{
    // As the program starts: its look, right to left, Qt's own dialogs in Persian.
    applyApplicationLook(*qApp);
    qApp->setLayoutDirection(Qt::RightToLeft);
    loadQtTranslations(*qApp);
    QVERIFY2(!expectedPrinter().isEmpty(), "BAZARNOVA_TEST_PRINTER names the queue the script made the default");
    // The program takes the system's default printer; nothing in it names a printer.
    QCOMPARE(QPrinterInfo::defaultPrinterName(), expectedPrinter());
}

void PrintThroughCupsTest::receiptStraightToThePrinter()
{
    PrintScene scene(1, 1);
    InvoiceEntryScreen screen(scene.printing, InvoiceKind::Sale, EntryMode::View, scene.code);
    QVERIFY(showActive(&screen));
    const QStringList before = printedFiles();
    scene.messages.answerYes();
    bool printed = false;
    printWhenAsked(QStringLiteral("cups-receipt-print-dialog"), &printed);
    QTest::keyClick(screen.focusWidget(), Qt::Key_F9);
    QVERIFY(printed);
    QCOMPARE(scene.messages.texts(), QStringList{EntryTexts::AskPrint});
    QString file;
    waitForPrintedFile(before, &file);
    checkPrinted(file, scene.output.kept,
                 {"فاكتور فروش", "فروشگاه نمونه", "دفتر", "قلم", "سپاسگزاريم", "www.example.ir"},
                 QStringLiteral("cups-receipt"));
}

void PrintThroughCupsTest::a5InvoiceFromThePreview()
{
    PrintScene scene(0, 0);
    InvoiceEntryScreen screen(scene.printing, InvoiceKind::Sale, EntryMode::View, scene.code);
    QVERIFY(showActive(&screen));
    const QStringList before = printedFiles();
    scene.messages.answerYes();
    bool previewed = false;
    bool printed = false;
    whenModalShown([&](QWidget *modal) {
        auto *preview = qobject_cast<QDialog *>(modal);
        QVERIFY2(preview, "no preview came up");
        auto *view = preview->findChild<ReportPageView *>();
        QTRY_VERIFY(view->pageCount() == 1);
        saveShot(preview, QStringLiteral("cups-a5-preview"));
        // The preview's own print command, found by its key.
        QAction *print = nullptr;
        for (QAction *action : preview->findChild<QToolBar *>()->actions())
            if (action->shortcut() == QKeySequence(QKeySequence::Print))
                print = action;
        QVERIFY2(print, "the preview offers no print command");
        previewed = true;
        printWhenAsked(QStringLiteral("cups-a5-print-dialog"), &printed);
        print->trigger();
        // Printing from the preview closes it; close it here only when it did not.
        if (preview->isVisible())
            preview->reject();
    });
    QTest::keyClick(screen.focusWidget(), Qt::Key_F9);
    QVERIFY(previewed);
    QVERIFY(printed);
    QString file;
    waitForPrintedFile(before, &file);
    checkPrinted(file, scene.output.kept,
                 {"فاكتور فروش", "رضايي", "علي", "دفتر", "قلم", "سپاسگزاريم", "امضاء مشتري", "www.example.ir"},
                 QStringLiteral("cups-a5"));
}

void PrintThroughCupsTest::labelsOnTheRoll()
{
    // The label printer's roll: each label a page of the label's size, sent by lp to the queue.
    const QList<LabelGoods> goods{{QStringLiteral("دفتر صد برگ"), 20000, QStringLiteral("590123412345"), 2},
                                  {QStringLiteral("پاك كن"), 5000, QStringLiteral("PK-204"), 1}};
    const QStringList before = printedFiles();
    const Status sent = printLabelsOnRoll(goods, LabelRoll{50, 30, expectedPrinter()});
    QVERIFY2(sent, qPrintable(sent.error()));
    QString file;
    waitForPrintedFile(before, &file);
    const QString facts = run(QStringLiteral("pdfinfo"), {file});
    QVERIFY2(facts.contains(QRegularExpression(QStringLiteral("Pages: +3\\n"))), qPrintable(facts));
    // 50 × 30 mm is 141.7 × 85 points: the queue kept the label's size, not A4's.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts")).match(facts);
    QVERIFY2(size.hasMatch(), qPrintable(facts));
    // Ghostscript behind CUPS-PDF may keep it upright and turn it (Page rot: 90).
    const double width = size.captured(1).toDouble();
    const double height = size.captured(2).toDouble();
    QVERIFY2(qAbs(qMax(width, height) - 141.7) <= 2 && qAbs(qMin(width, height) - 85.0) <= 2, qPrintable(facts));
    const QString base = outputPath(QStringLiteral("cups-label-roll"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), file, base});
    QStringList found;
    for (int page = 1; page <= 3; ++page)
        found << run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), base + QStringLiteral("-%1.png").arg(page)})
                     .trimmed();
    QCOMPARE(found, (QStringList{"EAN-13:5901234123457", "EAN-13:5901234123457", "CODE-128:PK-204"}));
}

QTEST_MAIN(PrintThroughCupsTest)
#include "print_through_cups.moc"
