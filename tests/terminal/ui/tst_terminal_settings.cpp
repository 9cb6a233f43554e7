// The till's card terminal in the settings screen, and the unfinished card payments shown at the start.
#include "money/CardPayments.h"
#include "money/ui/UnfinishedCardPayments.h"
#include "shell/ui/SettingsScreen.h"
#include "support/AppFixture.h"
#include "support/EntryKeys.h"
#include "support/ScreenFixtures.h"
#include "support/YearFileFixtures.h"
#include "terminal/ui/TerminalSettingsGroup.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

class TerminalSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void theTerminalIsSetPerTill_data();
    void theTerminalIsSetPerTill();
    void unfinishedPaymentsAreSettledFromTheSlip();
};

void TerminalSettingsTest::theTerminalIsSetPerTill_data()
{
    QTest::addColumn<int>("driver");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored"); // Terminal/Driver and Terminal/Endpoint, when saved
    QTest::newRow("by hand") << 0 << "" << QString() << "hand ";
    QTest::newRow("network") << 1 << " 192.168.1.20:7000 " << QString() << "tcp 192.168.1.20:7000";
    QTest::newRow("network without a port")
        << 1 << "192.168.1.20" << TerminalSettingsTexts::BadNetworkAddress.arg("192.168.1.20") << QString();
    QTest::newRow("serial") << 2 << "/dev/ttyUSB0" << QString() << "serial /dev/ttyUSB0";
    QTest::newRow("serial without its port") << 2 << "" << TerminalSettingsTexts::NoSerialPort << QString();
}

void TerminalSettingsTest::theTerminalIsSetPerTill()
{
    QFETCH(int, driver);
    QFETCH(QString, address);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    AppFixture app;
    SettingsScreen screen(app.context);
    QVERIFY(showActive(&screen));
    screen.findChild<SelectOnlyComboBox *>("terminalDriver")->setCurrentIndex(driver);
    screen.findChild<QLineEdit *>("terminalAddress")->setText(address);
    screen.findChild<QPushButton *>("save")->click();
    QCOMPARE(app.messages.texts(), refusal.isEmpty() ? QStringList{} : QStringList{refusal});
    QCOMPARE(screen.isVisible(), !refusal.isEmpty());
    const QString saved = app.settings.contains(TerminalSettings::DriverKey)
                              ? app.settings.value(TerminalSettings::DriverKey).toString() + " "
                                    + app.settings.value(TerminalSettings::AddressKey).toString()
                              : QString();
    QCOMPARE(saved, stored);
    if (driver == 1 && refusal.isEmpty()) {
        QVERIFY(screen.grab().save(outputPath("settings-with-terminal.png")));
        // Read back when the screen opens again.
        SettingsScreen again(app.context);
        QCOMPARE(again.findChild<SelectOnlyComboBox *>("terminalDriver")->currentIndex(), 1);
        QCOMPARE(again.findChild<QLineEdit *>("terminalAddress")->text(), QStringLiteral("192.168.1.20:7000"));
    }
}

void TerminalSettingsTest::unfinishedPaymentsAreSettledFromTheSlip()
{
    AppFixture app;
    CardPayments cards(app.db());
    // Killed while waiting for the terminal, and approved with no invoice stored.
    const qint64 waiting = cards.open(TerminalRequest::Purpose::Sale, 70000, "tcp x:1", "3-4").value().payment;
    const qint64 approved = cards.open(TerminalRequest::Purpose::Sale, 20000, "tcp x:1", "3-5").value().payment;
    QVERIFY(cards.record(approved, TerminalOutcome{TerminalState::Approved, {true, approved, 20000, "99"}, {}}));
    UnfinishedCardPaymentsScreen screen(app.context);
    QVERIFY(showActive(&screen));
    auto *list = screen.findChild<QListWidget *>("unfinished");
    QCOMPARE(list->count(), 2);
    QVERIFY(list->item(0)->text().contains(QStringLiteral("70,000")));
    QVERIFY(screen.grab().save(outputPath("unfinished-card-payments.png")));
    // The waiting one: a tracking number that is not one is refused; the slip's is taken,
    // and the approval still pays no invoice, so it stays until it is given back.
    type(screen, "12");
    QTest::keyClick(screen.findChild<QLineEdit *>("slip"), Qt::Key_Return);
    QCOMPARE(app.messages.texts(), QStringList{UnfinishedTexts::ApprovedNoInvoice});
    QCOMPARE(cards.find(waiting)->state, int(JournalState::Approved));
    QCOMPARE(list->count(), 2);
    // F8 only for one with no answer; F9 gives an approved one back.
    list->setCurrentRow(1);
    press(screen, Qt::Key_F8);
    QCOMPARE(app.messages.lastText(), UnfinishedTexts::NotAnswered);
    press(screen, Qt::Key_F9);
    QCOMPARE(cards.find(approved)->state, int(JournalState::Voided));
    list->setCurrentRow(0);
    press(screen, Qt::Key_F9);
    QCOMPARE(cards.unfinished().size(), 0);
    QVERIFY(!screen.isVisible());
}

QTEST_MAIN(TerminalSettingsTest)
#include "tst_terminal_settings.moc"
