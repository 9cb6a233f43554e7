// Cheques with their Sayad identity, on both engines: checked, stored, kept when a settlement takes the cheque, and
// searched.
#include "money/ChequeStates.h"
#include "money/Settlements.h"
#include "support/MoneyScene.h"
#include "values/Dates.h"

#include <QSqlQuery>
#include <QTest>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Builds a received cheque of 20,000 due 1405/10/20 that the tests vary only by identity and payee
// code. Without a payee code the cheque still counts as valid, which the transfer test relies on.
ChequeEntry sayadCheque(const QString &identity, const QString &payeeCode = QString())
{
    ChequeEntry entry{ChequeTexts::Received, QStringLiteral("حسن كريمي"), QStringLiteral("1405/10/20"),
                      QStringLiteral("123"), QStringLiteral("20,000"),    {}};
    // Filled by position, so the order must follow the struct: the last two are the registration
    // day and the confirmation day, the latter left empty. The spaces around the bank's name are
    // deliberate, as identities() checks that they are trimmed before storing.
    entry.sayad = {identity,
                   QStringLiteral(" ملت "),
                   QStringLiteral("ونك"),
                   QStringLiteral("فروشگاه"),
                   payeeCode,
                   QStringLiteral("1405/09/20"),
                   QString()};
    return entry;
}

} // namespace

class SayadChequesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt treats rows added here as global data: each test runs once per engine row, and a test
    // with its own rows runs once for each pairing of the two. currentBackend() is therefore only
    // meaningful inside a running test.
    void initTestCase_data() { addBackendRows(); }
    void identities_data();
    void identities();
    void keptThroughTheSettlementAndFound();
    void passingOnRecordsTheTransfer_data();
    void passingOnRecordsTheTransfer();
};

// An empty refusal means the cheque must be accepted. In refused rows the stored column is never
// compared, because the test returns before reading a cheque back.
void SayadChequesTest::identities_data()
{
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("payeeCode");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored");
    QTest::newRow("none: an older kind of cheque") << ""
                                                   << "" << QString() << "";
    QTest::newRow("16 digits") << "1234567890123456"
                               << "0012345678" << QString() << "1234567890123456";
    // The digits must come back as Latin ones, so the same cheque has one stored form whichever
    // keyboard layout was active.
    QTest::newRow("16 Persian digits, scanned on the Persian layout") << "۱۲۳۴۵۶۷۸۹۰۱۲۳۴۵۶"
                                                                      << "" << QString() << "1234567890123456";
    QTest::newRow("15 digits") << "123456789012345"
                               << "" << ChequeTexts::SayadNotSixteen.arg("123456789012345") << QString();
    // This text is 16 characters long, so a check of length alone would let it through; each
    // character must be a digit too.
    QTest::newRow("a letter") << "12345678901234a6"
                              << "" << ChequeTexts::SayadNotSixteen.arg("12345678901234a6") << QString();
    // Payee codes of 10 and of 11 digits are both accepted, while the row below shows 9 refused.
    QTest::newRow("a company's national code of 11 digits") << "1234567890123456"
                                                            << "10101234567" << QString() << "1234567890123456";
    QTest::newRow("a national code of 9 digits")
        << "1234567890123456"
        << "001234567" << ChequeTexts::PayeeCodeWrong.arg("001234567") << QString();
}

// Adds one cheque to a fresh book and either expects the exact refusal with nothing written, or
// reads the cheque back by the key that add returned.
void SayadChequesTest::identities()
{
    QFETCH(QString, identity);
    QFETCH(QString, payeeCode);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    MoneyScene scene(currentBackend());
    ChequeBook book(scene.db());
    const Outcome<qint64> added = book.add(sayadCheque(identity, payeeCode));
    // An accepted cheque has an empty error, so this one comparison covers both outcomes.
    QCOMPARE(added.error(), refusal);
    if (!refusal.isEmpty()) {
        QCOMPARE(scene.value("SELECT COUNT(*) FROM CheckBank").toInt(), 0);
        return;
    }
    const Cheque cheque = book.find(added.value()).value();
    QCOMPARE(cheque.sayad.identity, stored);
    // Stored without the spaces that sayadCheque() put around it.
    QCOMPARE(cheque.sayad.bank, QStringLiteral("ملت"));
    QCOMPARE(cheque.sayad.registeredOn, QStringLiteral("1405/09/20"));
    QCOMPARE(cheque.sayad.confirmedOn, QString());
}

// Takes a cheque of 20,000 into a sale of 100,000, then looks for it by the start of its identity,
// since the key it was added under no longer finds it.
void SayadChequesTest::keptThroughTheSettlementAndFound()
{
    MoneyScene scene(currentBackend());
    scene.addInvoice(InvoiceKind::Sale, 1, "1405/09/20", 100000, 0);
    Settlements settlements(scene.db());
    const qint64 key = settlements.cheques().add(sayadCheque("1234567890123456", "0012345678")).value();
    QVERIFY(settlements.payByCheque(settlements.invoice(InvoiceKind::Sale, 1).value(), key));
    // Taken into the settlement, the cheque is stored again under a new key, with its Sayad details.
    QSqlQuery found = settlements.cheques().bySayad(ChequeView::All, 0, DateKey("1405/09/24"), "۱۲۳۴۵");
    // The search text is the first five digits typed in Persian, yet it must match the Latin
    // digits stored.
    QVERIFY(found.next());
    // The key comes from the search result and not from add(), because taking the cheque in gave
    // it a new one.
    const Cheque taken = settlements.cheques().find(found.value(ChequeListColumns::Key).toLongLong()).value();
    QVERIFY(taken.settles);
    QCOMPARE(taken.sayad.identity, QStringLiteral("1234567890123456"));
    QCOMPARE(taken.sayad.payeeCode, QStringLiteral("0012345678"));
    QCOMPARE(taken.sayad.payee, QStringLiteral("فروشگاه"));
    // A second hit would mean that the record under the old key was left behind beside the new
    // one.
    QVERIFY(!found.next());
    // The identity has a 9 in its middle but does not begin with one, so finding nothing shows
    // that the search matches from the start only.
    QVERIFY(!settlements.cheques().bySayad(ChequeView::All, 0, DateKey("1405/09/24"), "9").next());
}

// Rows with a refusal leave storedCode and storedOn unread. An empty "on" stands for the day the
// cheque is passed on, which the test fixes at 1405/09/24.
void SayadChequesTest::passingOnRecordsTheTransfer_data()
{
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("storedCode");
    QTest::addColumn<QString>("storedOn");
    const QString sayad = QStringLiteral("1234567890123456");
    // The name has outer spaces and the code is in Persian digits: the first must be trimmed and
    // the second turned into Latin digits. The given day, 1405/09/25, is kept although it is a day
    // after the passing on.
    QTest::newRow("a Sayad cheque to the seller") << sayad << " رضا عطار "
                                                  << "۰۰۱۲۳۴۵۶۷۸"
                                                  << "1405/09/25" << QString() << "0012345678"
                                                  << "1405/09/25";
    QTest::newRow("registered the day it is passed on") << sayad << "رضا عطار"
                                                        << "10101234567"
                                                        << "" << QString() << "10101234567"
                                                        << "1405/09/24";
    // With an identity, both a name and a code are required. The code here is good, so the missing
    // name alone causes the refusal, which quotes the identity.
    QTest::newRow("a Sayad cheque to no one") << sayad << ""
                                              << "0012345678"
                                              << "" << ChequeTexts::TransferToMissing.arg(sayad) << ""
                                              << "";
    QTest::newRow("a Sayad cheque without the national code") << sayad << "رضا عطار"
                                                              << ""
                                                              << "" << ChequeTexts::TransferCodeWrong.arg("") << ""
                                                              << "";
    QTest::newRow("a national code of 9 digits") << sayad << "رضا عطار"
                                                 << "001234567"
                                                 << "" << ChequeTexts::TransferCodeWrong.arg("001234567") << ""
                                                 << "";
    // Month 13 and day 40 do not exist, so the text is refused and not replaced by the day of
    // passing on.
    QTest::newRow("a day that is no day") << sayad << "رضا عطار"
                                          << "0012345678"
                                          << "1405/13/40" << ChequeTexts::TransferDateWrong.arg("1405/13/40") << ""
                                          << "";
    QTest::newRow("an older cheque, nothing registered") << ""
                                                         << ""
                                                         << ""
                                                         << "" << QString() << ""
                                                         << "";
    // Without an identity the code may be left out, but once given it is still checked.
    QTest::newRow("an older cheque with a wrong code") << ""
                                                       << ""
                                                       << "12"
                                                       << "" << ChequeTexts::TransferCodeWrong.arg("12") << ""
                                                       << "";
}

// Passes a cheque on to purchase 2 and follows it through the book, the register and the
// purchase's payments, then deletes the payment to see everything undone.
void SayadChequesTest::passingOnRecordsTheTransfer()
{
    QFETCH(QString, identity);
    QFETCH(QString, to);
    QFETCH(QString, code);
    QFETCH(QString, on);
    QFETCH(QString, refusal);
    QFETCH(QString, storedCode);
    QFETCH(QString, storedOn);
    MoneyScene scene(currentBackend());
    // The purchase of 50,000 has room for the cheque of 20,000, so no refusal can come from the
    // remainder.
    scene.addInvoice(InvoiceKind::Purchase, 2, "1405/09/22", 50000, 0);
    ChequeBook book(scene.db());
    const qint64 key = book.add(sayadCheque(identity)).value();
    ChequeStates states(scene.db());
    const Status passed = states.passOn(key, 2, "1405/09/24", {}, SayadTransfer{to, code, on});
    QCOMPARE(passed.error(), refusal);
    // Passing on keeps the cheque's key, unlike taking it into a sale, so the same key serves
    // before, after and once it is given back.
    const Cheque cheque = book.find(key).value();
    if (!refusal.isEmpty()) {
        // Nothing stored: the cheque is still in hand, the purchase unpaid.
        QCOMPARE(cheque.state, ChequeState::Open);
        // A step or a payment left here would show that the transfer was checked only after
        // writing had begun.
        QCOMPARE(scene.value("SELECT COUNT(*) FROM ChequeSteps").toInt(), 0);
        QCOMPARE(scene.value("SELECT COUNT(*) FROM Tasvehesab").toInt(), 0);
        return;
    }
    QCOMPARE(cheque.state, ChequeState::PassedOn);
    QCOMPARE(cheque.transfer.to, to.trimmed());
    QCOMPARE(cheque.transfer.code, storedCode);
    // For the row with no day given this is 1405/09/24, the day handed to passOn().
    QCOMPARE(cheque.transfer.on, storedOn);
    // The register lists it with the one it went to.
    QSqlQuery listed = book.listed(ChequeView::All, 0, DateKey("1405/09/24"));
    QVERIFY(listed.next());
    QCOMPARE(listed.value(ChequeListColumns::TransferTo).toString(), to.trimmed());
    QCOMPARE(listed.value(ChequeListColumns::TransferCode).toString(), storedCode);
    // Given back by the purchase, the cheque is in hand again and its transfer forgotten.
    Settlements settlements(scene.db());
    const SettledInvoice purchase = settlements.invoice(InvoiceKind::Purchase, 2).value();
    QSqlQuery payments = settlements.payments(purchase);
    QVERIFY(payments.next());
    // The first column of the payments list is the row number that deletePayment() expects.
    // Deleting that row is what brings the cheque back; the test makes no call on the cheque
    // itself.
    QVERIFY(settlements.deletePayment(purchase, payments.value(0).toLongLong()));
    const Cheque back = book.find(key).value();
    QCOMPARE(back.state, ChequeState::Open);
    QVERIFY(back.transfer.isEmpty());
}

// Needs no display, as it starts a QCoreApplication only. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(SayadChequesTest)
#include "tst_sayad_cheques.moc"
