// The settings screen's group of the till's hardware: what it reads back, and the values it refuses.
#include "support/ScreenFixtures.h"
#include "support/YearFileFixtures.h"
#include "till/PoleDisplay.h"
#include "till/ui/TillSettingsBox.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

// Drives a real box through load() and read(), first with settings it must hand back, then with
// one field at a time spoiled.
class TillSettingsBoxTest : public QObject {
    Q_OBJECT
private slots:
    void readsBackWhatItShows();
    void refuses_data();
    void refuses();
};

namespace {

// A set that read() accepts as it stands, so refuses() can change one field and know that the
// refusal comes from that field.
TillSettings sample()
{
    TillSettings till;
    till.printer = QStringLiteral("tcp://192.168.1.50:9100");
    till.rollWidth = 80;
    till.drawer = true;
    till.labelRoll = LabelRoll{40, 25, QStringLiteral("labels")};
    till.poleDisplay = QStringLiteral("serial:/dev/ttyUSB1@9600");
    till.scalePatterns = {QStringLiteral("21,5,weight,3,check")};
    return till;
}

} // namespace

void TillSettingsBoxTest::readsBackWhatItShows()
{
    TillSettingsBox box;
    box.load(sample());
    // At least 720 wide for the picture; a height of 0 leaves the hint's own height in force.
    box.resize(box.sizeHint().expandedTo(QSize(720, 0)));
    QVERIFY(showActive(&box));
    QVERIFY(box.grab().save(outputPath(QStringLiteral("till-settings-box.png"))));
    const Outcome<TillSettings> read = box.read();
    // This check comes before the first value(), so a refusal ends the test with the box's own
    // message.
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(read.value().printer, sample().printer);
    QCOMPARE(read.value().rollWidth, 80);
    QCOMPARE(read.value().labelRoll.width, 40.0);
    QCOMPARE(read.value().labelRoll.height, 25.0);
    QCOMPARE(read.value().labelRoll.queue, QStringLiteral("labels"));
    QCOMPARE(read.value().poleDisplay, sample().poleDisplay);
    QCOMPARE(read.value().scalePatterns, sample().scalePatterns);
}

void TillSettingsBoxTest::refuses_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The width becomes 20 while the height stays at the 25 of sample(), and the message quotes
    // both with one decimal.
    QTest::newRow("a label roll too narrow for a barcode")
        << "labelRollWidth"
        << "20" << LabelTexts::RollTooSmall.arg(QStringLiteral("20.0"), QStringLiteral("25.0"));
    // The same form of address is good for the printer in sample(), but a pole has to be serial.
    QTest::newRow("a pole on the network")
        << "poleDisplay"
        << "tcp://10.0.0.9:9100" << PoleTexts::NotSerial.arg(QStringLiteral("tcp://10.0.0.9:9100"));
}

void TillSettingsBoxTest::refuses()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TillSettingsBox settings;
    settings.load(sample());
    // The row gives an object name. A name that is not a spin box's must belong to a QLineEdit,
    // since the second search is used without a null check. setValue() clamps to the spin box's
    // range, so a number outside it would reach read() changed.
    if (auto *number = settings.findChild<QDoubleSpinBox *>(box))
        number->setValue(text.toDouble());
    else
        settings.findChild<QLineEdit *>(box)->setText(text);
    QCOMPARE(settings.read().error(), message);
}

QTEST_MAIN(TillSettingsBoxTest)
#include "tst_till_settings_box.moc"
