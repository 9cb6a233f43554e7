// Qt's own dialogs speak Persian once Qt's translations are loaded.
#include "widgets/ApplicationLook.h"

#include <QApplication>
#include <QTest>

using namespace bazarnova;

// Asks the application's installed translators for one source text per data row, without opening a
// dialog, and accepts an answer that differs from the English and has at least one character of
// Arabic script.
class QtTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test skips the data rows when this fails, so a failed load shows up once here.
    void initTestCase() { QVERIFY(loadQtTranslations(*qApp)); }
    void qtDialogsArePersian_data();
    void qtDialogsArePersian();
};

void QtTranslationsTest::qtDialogsArePersian_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("english");
    // Context and source text together form the lookup key, so the ampersand has to stay: "Print"
    // would be another key.
    QTest::newRow("print dialog") << QByteArray("QPrintDialog") << QByteArray("&Print");
    QTest::newRow("PDF save dialog") << QByteArray("QFileDialog") << QByteArray("Save As");
    QTest::newRow("page set-up") << QByteArray("QPageSetupWidget") << QByteArray("Custom");
    QTest::newRow("dialog buttons") << QByteArray("QPlatformTheme") << QByteArray("Cancel");
}

void QtTranslationsTest::qtDialogsArePersian()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, english);
    const QString shown = QCoreApplication::translate(context.constData(), english.constData());
    // translate() hands back the source text when no translator has an entry, so equality means a
    // missing translation.
    QVERIFY2(shown != QString::fromLatin1(english), qPrintable(shown));
    // Persian letters, not a Latin text under another name.
    QVERIFY2(std::any_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.script() == QChar::Script_Arabic; }),
             qPrintable(shown));
}

QTEST_MAIN(QtTranslationsTest)
#include "tst_qt_translations.moc"
