// A scanner told from a person: digits of a code, and keys that come faster than anyone types.
#include "invoices/ScanInput.h"

#include <QTest>

using namespace bazarnova;

// Covers the two separate signs of a scan: whether a text is purely digits, and whether the keys
// came quickly enough.
class ScanInputTest : public QObject {
    Q_OBJECT
private slots:
    void scannedDigits_data();
    void scannedDigits();
    void burst_data();
    void burst();
};

// Persian and Arabic-Indic digits come back as Latin ones. One other character rejects the whole
// text: "62a0" gives no code, not "620".
void ScanInputTest::scannedDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits"); // empty: no code
    QTest::newRow("Latin digits") << "6260000000011"
                                  << "6260000000011";
    QTest::newRow("Persian digits") << "۶۲۶۰"
                                    << "6260";
    QTest::newRow("Arabic-Indic digits") << "٤٥"
                                         << "45";
    QTest::newRow("a letter among them") << "62a0"
                                         << "";
    QTest::newRow("a point") << "1.5"
                             << "";
    QTest::newRow("nothing") << ""
                             << "";
}

void ScanInputTest::scannedDigits()
{
    QFETCH(QString, text);
    QFETCH(QString, digits);
    // The namespace is spelled out because the test method of the same name would hide the
    // function.
    QCOMPARE(bazarnova::scannedDigits(text).value_or(QString()), digits);
}

void ScanInputTest::burst_data()
{
    // Keys as "text@ms", Enter as "@ms"; Backspace as "<@ms".
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("burst");
    QTest::addColumn<QList<bool>>("begins"); // whether each typed key began a burst
    QTest::newRow("a scanner") << QStringList{"6@1000", "2@1004", "6@1008", "@1012"} << true
                               << QList<bool>{true, false, false};
    QTest::newRow("one digit and Enter at once") << QStringList{"5@1000", "@1010"} << true << QList<bool>{true};
    QTest::newRow("a person") << QStringList{"1@1000", "0@1150", "@1300"} << false << QList<bool>{true, true};
    // The limit applies between neighbouring keys, not to the whole run. The 0 comes 150 ms after
    // the 1 and begins anew, and Enter follows it by 10 ms, so this counts as a burst.
    QTest::newRow("a person's Enter right after the last digit")
        << QStringList{"1@1000", "0@1150", "@1160"} << true << QList<bool>{true, true};
    QTest::newRow("a scanner after a person's digits")
        << QStringList{"1@1000", "6@2000", "2@2004", "@2008"} << true << QList<bool>{true, true, false};
    QTest::newRow("a pause before Enter")
        << QStringList{"6@1000", "2@1004", "@1100"} << false << QList<bool>{true, false};
    QTest::newRow("a pause in the middle begins anew")
        << QStringList{"6@1000", "2@1200", "6@1204", "@1208"} << true << QList<bool>{true, true, false};
    // This row and the next fix the limit: gaps of 34 ms still belong to a burst, 35 ms does not.
    QTest::newRow("just under a person's gap")
        << QStringList{"6@1000", "2@1034", "@1068"} << true << QList<bool>{true, false};
    QTest::newRow("at a person's gap") << QStringList{"6@1000", "2@1035", "@1070"} << false << QList<bool>{true, true};
    QTest::newRow("Backspace is a person's")
        << QStringList{"6@1000", "<@1002", "@1004"} << false << QList<bool>{true, false};
    // The point ends the run, so the 5 begins a new one although it comes only 2 ms later.
    QTest::newRow("a point is no code") << QStringList{"1@1000", ".@1002", "5@1004", "@1006"} << true
                                        << QList<bool>{true, false, true};
    // A time of 0 means unknown. Without that rule the gaps of 0 ms would look like the fastest
    // scanner.
    QTest::newRow("keys whose time is unknown")
        << QStringList{"6@0", "2@0", "@0"} << false << QList<bool>{false, false};
    QTest::newRow("Enter alone") << QStringList{"@1000"} << false << QList<bool>{};
}

void ScanInputTest::burst()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, burst);
    QFETCH(QList<bool>, begins);
    KeyBurst keyBurst;
    QList<bool> began;
    // Stops before the last key, which is the Enter; with Enter alone nothing is typed at all.
    for (int index = 0; index + 1 < keys.size(); ++index) {
        const QStringList key = keys[index].split(QLatin1Char('@'));
        // Backspace is passed as an empty text, which ends the run.
        began << keyBurst.typed(key[0] == QStringLiteral("<") ? QString() : key[0], key[1].toULongLong());
    }
    QCOMPARE(began, begins);
    QCOMPARE(keyBurst.enter(keys.last().split(QLatin1Char('@'))[1].toULongLong()), burst);
    // Enter clears the run whatever it answered, so a second Enter 1 ms later finds nothing to
    // finish.
    QVERIFY(!keyBurst.enter(keys.last().split(QLatin1Char('@'))[1].toULongLong() + 1)); // begun anew
}

QTEST_GUILESS_MAIN(ScanInputTest)
#include "tst_scan_input.moc"
