// The identities the taxpayers' system asks for: check digits of national codes and IDs, lengths, Verhoeff.
#include "values/TaxIdentity.h"

#include <QTest>

using namespace bazarnova;

// Three layers: the Verhoeff digit by itself, the strict checks of finished identities, and the
// lenient path from what a user types to a normalized identity or a message.
class TaxIdentityTest : public QObject {
    Q_OBJECT
private slots:
    void verhoeff_data();
    void verhoeff();
    void identities_data();
    void identities();
    void typedIdentities_data();
    void typedIdentities();
};

void TaxIdentityTest::verhoeff_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("check");
    // The published vectors of the algorithm, and the decimal form of a tax number.
    QTest::newRow("236") << "236" << 3;
    QTest::newRow("12345") << "12345" << 1;
    // Zero is a proper check digit. The optional result keeps it apart from "no digit could be
    // computed".
    QTest::newRow("142857") << "142857" << 0;
    QTest::newRow("123456789012") << "123456789012" << 0;
    // With 27 digits the number is beyond any 64-bit integer, which is why the digits are passed
    // as text.
    QTest::newRow("tax number") << "651184188020168000000000001" << 1;
}

// Computes the digit, then validates the number with it appended. The wrong digit is the next one
// modulo 10, so that 9 wraps to 0 and the text keeps its length.
void TaxIdentityTest::verhoeff()
{
    QFETCH(QString, digits);
    QFETCH(int, check);
    QCOMPARE(verhoeffDigit(digits), std::optional<int>(check));
    QVERIFY(verhoeffValid(digits + QString::number(check)));
    // Any other last digit, or two neighbours swapped, is caught.
    QVERIFY(!verhoeffValid(digits + QString::number((check + 1) % 10)));
    // The first two digits change places while the check digit stays: 2363 becomes 3263.
    QString swapped = digits + QString::number(check);
    std::swap(swapped[0], swapped[1]);
    // Equal neighbours would give the same, still valid number, so a row starting with 11 must not
    // expect a refusal.
    if (swapped.at(0) != swapped.at(1))
        QVERIFY(!verhoeffValid(swapped));
    // A letter gives no digit at all, rather than being skipped or counted as zero.
    QCOMPARE(verhoeffDigit(QStringLiteral("12a")), std::nullopt);
}

// The first column names the check to call; identities() looks the function up by it.
void TaxIdentityTest::identities_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("identity");
    QTest::addColumn<bool>("valid");
    // 0013542419: 0×10 + 0×9 + 1×8 + 3×7 + 5×6 + 4×5 + 2×4 + 4×3 + 1×2 = 101, 101 mod 11 = 2, 11 − 2 = 9.
    QTest::newRow("national code") << "code"
                                   << "0013542419" << true;
    QTest::newRow("national code, remainder 0") << "code"
                                                << "0080000002" << true;
    QTest::newRow("national code, remainder 1") << "code"
                                                << "0000000019" << true;
    // The same nine digits as in the first row, but ending in 8 where the sum asks for 9.
    QTest::newRow("national code, wrong check") << "code"
                                                << "0013542418" << false;
    // The first code without one of its leading zeros: the missing zero is not filled in.
    QTest::newRow("national code, nine digits") << "code"
                                                << "013542419" << false;
    // The sum alone would accept this: 10 + 9 + … + 2 = 54, 54 mod 11 = 10, 11 − 10 = 1, which is
    // the last digit. Equal digits need a rule of their own.
    QTest::newRow("national code, equal digits") << "code"
                                                 << "1111111111" << false;
    // Ten characters long, so it has to be refused for the letter and not for its length.
    QTest::newRow("national code, letters") << "code"
                                            << "00135424a9" << false;
    // 14007650912: each of 1400765091 raised by its tenth digit + 2 = 3, weighted 29 27 23 19 17
    // 29 27 23 19 17: 116 + 189 + 69 + 57 + 170 + 261 + 216 + 69 + 228 + 68 = 1443, 1443 mod 11 = 2.
    QTest::newRow("national ID") << "id"
                                 << "14007650912" << true;
    // The tenth digit is 3, so each digit is raised by 5. The weighted sum is 2017, and 2017 mod
    // 11 = 4, the last digit.
    QTest::newRow("national ID, another") << "id"
                                          << "10862861234" << true;
    QTest::newRow("national ID, check 10 as 0") << "id"
                                                << "12345678906" << true;
    QTest::newRow("national ID, wrong check") << "id"
                                              << "14007650913" << false;
    // The ten digits of a good ID without its check digit.
    QTest::newRow("national ID, ten digits") << "id"
                                             << "1400765091" << false;
    QTest::newRow("postal code") << "postal"
                                 << "1234567890" << true;
    QTest::newRow("postal code, nine digits") << "postal"
                                              << "123456789" << false;
    QTest::newRow("postal code, eleven digits") << "postal"
                                                << "12345678901" << false;
    QTest::newRow("goods identity") << "goods"
                                    << "2710000123456" << true;
    QTest::newRow("goods identity, twelve digits") << "goods"
                                                   << "271000012345" << false;
    // 12 and 14 digits pass but the 13 between them do not, so the lengths are two separate cases
    // and not a range.
    QTest::newRow("economic code, 12 digits") << "economic"
                                              << "411111111111" << true;
    QTest::newRow("economic code, 14 digits") << "economic"
                                              << "14007650912000" << true;
    QTest::newRow("economic code, 13 digits") << "economic"
                                              << "4111111111111" << false;
    // Six characters with capital letters. The next row shows that lower case is refused rather
    // than raised.
    QTest::newRow("memory identity") << "memory"
                                     << "A11T1X" << true;
    QTest::newRow("memory identity, lower case") << "memory"
                                                 << "a11t1x" << false;
    QTest::newRow("memory identity, five") << "memory"
                                           << "A11T1" << false;
}

void TaxIdentityTest::identities()
{
    QFETCH(QString, what);
    QFETCH(QString, identity);
    QFETCH(bool, valid);
    // The checks share one signature, so plain function pointers will do. value() returns a null
    // pointer for an unknown name, and calling that would crash, so a new name in the rows needs
    // an entry here.
    const QHash<QString, bool (*)(const QString &)> checks{{"code", isNationalCode},     {"id", isNationalId},
                                                           {"postal", isPostalCode},     {"goods", isGoodsIdentity},
                                                           {"economic", isEconomicCode}, {"memory", isMemoryId}};
    QCOMPARE(checks.value(what)(identity), valid);
}

void TaxIdentityTest::typedIdentities_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalized");
    QTest::addColumn<bool>("accepted");
    // Persian digits, spaces and dashes as a user types them; empty is not asked for.
    QTest::newRow("persian digits") << "۰۰۱۳۵۴۲۴۱۹"
                                    << "0013542419" << true;
    // The dashes are dropped wherever they stand; their places need not follow a pattern.
    QTest::newRow("dashes") << "001-354241-9"
                            << "0013542419" << true;
    // The same check takes an 11-digit company ID as well as the ten digits of a person's code.
    QTest::newRow("company ID") << "14007650912"
                                << "14007650912" << true;
    // A blank normalizes to an empty text, which is no problem here; a screen that requires an
    // identity has to ask for it separately.
    QTest::newRow("empty") << " "
                           << "" << true;
    // Normalizing does not judge: the text still becomes Latin digits, and the refusal comes from
    // the check that follows.
    QTest::newRow("wrong") << "۰۰۱۳۵۴۲۴۱۸"
                           << "0013542418" << false;
}

void TaxIdentityTest::typedIdentities()
{
    QFETCH(QString, typed);
    QFETCH(QString, normalized);
    QFETCH(bool, accepted);
    QCOMPARE(normalizedIdentity(typed), normalized);
    // An empty optional means that there is nothing to complain about, hence the negation.
    QCOMPARE(!personOrCompanyIdProblem(typed).has_value(), accepted);
    // The message exists just for refused rows, and dereferencing an empty optional would be
    // undefined.
    if (!accepted)
        QCOMPARE(*personOrCompanyIdProblem(typed), TaxIdentityTexts::BadPersonOrCompanyId);
    // Independent of the row: five digits are too short for a postal code, even when typed in
    // Persian.
    QCOMPARE(postalCodeProblem(QStringLiteral("۱۲۳۴۵")), std::optional<QString>(TaxIdentityTexts::BadPostalCode));
}

QTEST_GUILESS_MAIN(TaxIdentityTest)
#include "tst_tax_identity.moc"
